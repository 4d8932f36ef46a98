// Rows on their way to another window through the system clipboard: the bytes of our
// own clipboard format and the plain text a spreadsheet takes.
//
// The bytes are a document file holding only the rows, written and read by the same
// code as the ".tm1" files, so rows pasted into another window are exactly the rows a
// save and reopen would give, and bytes from elsewhere are checked like a file is.
#pragma once

#include "buf_tamsel.h"

#include <string>
#include <string_view>
#include <vector>

class TGridRules;

class TRowTransfer {
public:
    // The document file of `doc`'s settings with `rows` as its events.
    static std::string toBytes(const TbufTamsel& doc, const std::vector<TBufferInputClass>& rows);
    // The rows of such bytes, read in `doc`'s regional settings. Throws
    // EDocumentFileError for bytes that are no document file or hold a row that does not
    // read; the document is never changed.
    static std::vector<TBufferInputClass> fromBytes(const TbufTamsel& doc, std::string_view bytes);
    // Rows first..last as the grid shows them: one line per row ("\n" after each), the
    // texts of the event to the special-series column separated by tabs.
    static std::string plainText(const TGridRules& rules, int first, int last);
};
