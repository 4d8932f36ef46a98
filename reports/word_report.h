// The word-processor export: the lines of the office report as a real .docx
// (WordprocessingML in a zip): page header with the date, time, header text and page
// number, the footer, the heading lines, the cash-flow data and the schedule as two
// tables whose caption row repeats on every page, the rounding message and the APR box,
// in the report fonts.
#pragma once

#include "office_report.h"

#include <filesystem>
#include <string>

class TWordReport {
public:
    // Writes the document to `path`, replacing it atomically (a failed write leaves the
    // old file). Throws EOfficeExportError with the reason.
    void write(const TOfficeReport& report, const std::filesystem::path& path) const;

    // The main part ("word/document.xml") alone, for checks.
    std::string documentXml(const TOfficeReport& report) const;
};
