// Which regional settings to read a document file under.
//
// A file stores its numbers and dates as the writer's regional settings printed them
// ("0.065" and "2/1/2025" in the United States, "0,065" and "01.02.2025" in Germany), and
// records nothing that says which settings those were. The user's own settings come
// first: a file whose every number and date reads exactly as they print it opens as
// always. Otherwise the settings of the other writers the program knows are tried, each
// taking only the texts that writer would print; when exactly one fits (or all that fit
// give the same cash flow) the file opens under it, and when several give different
// cash flows the file is refused, naming them. When none fits, the user's settings read
// it as before, leniently, and report what does not parse.
#pragma once

#include "regional_settings.h"
#include "tamsel_file_data.h"
#include "xml_read_write.h"

#include <string>
#include <string_view>
#include <vector>

// The settings of the writers a file is tried against, each named by a locale that has
// them; no two read a file the same way.
const std::vector<RegionalSettings>& knownFileReadings();

// Whether two settings read and write a document file's numbers and dates alike.
bool sameFileReading(const RegionalSettings& a, const RegionalSettings& b);

// A whole document file read under one choice of settings.
struct TDocumentReading {
    TTamselFileData data;
    TXMLReadWrite::Header header;
    std::vector<TBufferInputClass> rows;
    // One text per event that could not be read (and was left out).
    std::vector<std::string> eventErrors;
    // Some event held a number or date that does not parse under the settings used.
    bool regionalMismatch = false;
    // The locale name of the settings the file was read under when they are not the
    // user's own; empty otherwise.
    std::string readAs;
};

// Reads the bytes of a document file, starting from the values in `start`, choosing the
// settings as the header comment says; the rows' texts follow `own`. Throws
// EDocumentFileError as the reader does, and AmbiguousReading when several readings give
// different cash flows.
TDocumentReading readDocumentBytes(std::string_view bytes, const RegionalSettings& own,
                                   const TTamselFileData& start);
