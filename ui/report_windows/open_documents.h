// The documents open in the program's windows, for File > Compare...: every calculator
// window registers its controller while it lives, and each running instance of the
// program answers the others on a local socket in a folder of its own, with its windows'
// documents as they stand in memory (saved or not). The folder is $TAMSEL_RUNTIME_DIR, else
// "tamsel-documents" in the user's runtime folder; a socket is named after its process.
#pragma once

#include "cash_buffer.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class TbufTamsel;
class TcalcController;

struct TOpenDocument {
    QString fileName; // the file's name; empty for a document never saved
    bool modified = false;
    std::string label; // the first line of its label
    std::unique_ptr<TCash_Buffer> doc; // a copy, free to calculate
};

// Registers the window's document while `c` lives.
void registerOpenDocument(TcalcController& c);
// Starts answering the program's other instances with the registered documents (the
// program does at start; a test may, for a process of its own).
void serveOpenDocuments();
// The documents of every other window: this program's (but `self`'s) first, then those of
// its other running instances. An instance that does not answer in time is left out.
std::vector<TOpenDocument> otherOpenDocuments(const TcalcController* self);
// The first line of a document's label, the label a scenario carries.
std::string firstLabelLine(const TbufTamsel& doc);
