// The document file writer: one program-wide object that writes a document's values and
// rows as a ".tm1" (root "TamselCfm") or ".rv5" (root "RavlenCfm") file.
//
// The file is windows-1252 text: the XML declaration line, then one element per line,
// one TAB per level, CR LF line ends, no attributes, every value the text of a leaf
// element (an Unknown or empty value is an empty element). Elements come in a fixed
// order, so saving the same document twice gives the same bytes. Numbers and dates use
// the regional settings the writer was given.
#pragma once

#include "cash_buffer.h"
#include "regional_settings.h"
#include "tamsel_file_data.h"

#include <filesystem>
#include <string>
#include <vector>

class TTamselFileReadWrite {
public:
    static constexpr const char* kTamselVersion = "1.00.1";
    static constexpr const char* kRavlenVersion = "5.05.1";

    explicit TTamselFileReadWrite(RegionalSettings regional);

    const RegionalSettings& regional() const { return m_regional; }
    void setRegional(RegionalSettings regional) { m_regional = std::move(regional); }

    // True when the ".rv5" flavour can hold the document's options: its odd-days interest
    // is amortized and its short-period interest reduces all payments.
    static bool fitsRavlen(const TTamselFileData& data);

    // The bytes of the file for `data` (flavour by data.fileKind) and `rows`. A ".rv5"
    // of a document that does not fit that flavour is refused
    // (EDocumentFileError::notRavlenCompatible): it would reopen as another cash flow.
    std::string fileBytes(const TTamselFileData& data,
                          const std::vector<TBufferInputClass>& rows) const;
    // Writes the file atomically: a temporary file in the same folder, flushed, then
    // renamed over `path`. Throws EDocumentFileError (the old file stays as it was).
    void save(const TTamselFileData& data, const std::vector<TBufferInputClass>& rows,
              const std::filesystem::path& path) const;

private:
    RegionalSettings m_regional;
};
