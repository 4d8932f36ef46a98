// The rules of a window's file commands that are not about widgets: which flavour a path
// is written in, the name check of the save dialog, the name it proposes, what Save does
// with a document in a given state, and the list of recent files.
//
// Paths are UTF-8 strings as the settings store keeps them.
#pragma once

#include <string>

class TbufTamsel;

class TDocumentFiles {
public:
    static constexpr const char* kLastFileName = "Last.tm1";
    static constexpr const char* kNewFileName = "Schedule1.tm1";
    static constexpr int kRecentCount = 4;
    static constexpr std::size_t kProposedNameLength = 50;

    // Whether `path` is written in the system's own flavour: its extension, upper-cased,
    // is ".TM1". Any other path is written in the exchange flavour.
    static bool isOwnFlavour(const std::string& path);

    // The save dialog's name check: a name without an extension, or ending in ".", gets
    // "TM1" (filter 1) or "RV5" (any other filter). An empty name stays empty.
    static std::string completedFileName(const std::string& path, int filterIndex);

    // The name Save As proposes: the label's first line cut to 50 characters, without
    // the characters a file name cannot hold; "Schedule1.tm1" for an empty label.
    static std::string proposedFileName(const std::string& label);

    // What Save does.
    enum class SaveStep {
        SaveNow,        // write the file (or ask for a name first)
        AskCalculate,   // the results are out of date: ask to calculate first
        Nothing,        // not modified
    };
    // `hasUnknowns`: the rate box or some row holds an Unknown (such a document is saved
    // as it is, without calculating).
    static SaveStep saveStep(bool hasUnknowns, bool modified, bool resultsCurrent,
                             bool pathEmpty);
    // Whether the rate text or any row of `doc` holds an Unknown amount or number.
    static bool hasUnknowns(const TbufTamsel& doc, const std::string& rateText);

    // Puts `path` first in the document's recent files (newest first, four kept) unless
    // it is empty, names the last document or is already among them. Returns whether the
    // list changed.
    static bool addRecentFile(TbufTamsel& doc, const std::string& path);
};
