// The document file reader: one per calculator window. It reads a ".tm1" or ".rv5" file
// in two steps, the header (every document value) and then the rows one by one, so the
// caller can report an event that fails and go on with the next.
//
// The reader finds elements by name, in any order, and ignores names it does not know.
// Values it takes (memory codes, percent rates, currency amounts, day serials) are those
// of TTamselFileData. Numbers and dates are read in the regional settings it was given,
// or in those of another writer (setFileSettings); the rows' texts always follow the
// settings it was given.
// Every failure is an EDocumentFileError with a text for the user: a file that is not
// XML ("Bad file format."), a version it does not read, a missing required number, text
// that is not a number or date, a number out of its range.
#pragma once

#include "cash_buffer.h"
#include "regional_settings.h"
#include "tamsel_file_data.h"
#include "text_marker.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TXMLReadWrite {
public:
    // The caller's report of an event that could not be read: this text, a blank and the
    // error's text.
    static constexpr const char* kEventErrorText =
        N_("Error reading the Last.rv5, Could not load all the details:");
    // Rows are numbered with 16 bits.
    static constexpr int kMaxEvents = 32767;

    explicit TXMLReadWrite(RegionalSettings regional);

    // Reads the file's numbers and dates as `file` writes them. `strict` takes only dates
    // exactly as `file` prints them (its separators and leading zeros), which tells apart
    // settings whose tolerant readings would both accept "2/1/2025".
    void setFileSettings(RegionalSettings file, bool strict);

    struct Header {
        FileKind kind = FileKind::Tm1;
        int eventCount = 0;       // "Event" elements of the root
        int defaultEventType = 0; // "DefaultEventType", 0 when absent
    };

    // Whether `bytes` are a cash-flow document of a version this reader reads (its
    // values are not looked at).
    static bool isDocument(std::string_view bytes);

    // Reads the file and its header into `data`; values the file leaves out keep what
    // `data` holds. On failure `data` is unchanged. The file itself is never changed.
    Header openHeader(const std::filesystem::path& path, TTamselFileData& data);
    // The same from the file's bytes.
    Header parseHeader(std::string_view bytes, TTamselFileData& data);

    // The row of the "Event" at `index` (0-based), nothing past the last. `carried` is
    // the compounding in force: the caller starts it at the Canadian basis under the
    // Canadian method, else at the document compounding; a rate change moves it on (only
    // when the event reads without failure). Event 0 sets data.firstLoanAmount and
    // data.pointsAmount.
    std::optional<TBufferInputClass> readEvent(int index, Frequency& carried,
                                               TTamselFileData& data) const;

private:
    void parse(std::string_view bytes);
    FileKind decideFlavour(pugi::xml_node root) const;

    RegionalSettings m_regional;     // the user's: the rows' texts
    RegionalSettings m_fileRegional; // the file's numbers and dates
    bool m_strict = false;
    std::unique_ptr<pugi::xml_document> m_doc;
    std::vector<pugi::xml_node> m_events;
    FileKind m_kind = FileKind::Tm1;
};
