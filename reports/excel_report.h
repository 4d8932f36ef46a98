// The spreadsheet export: the lines of the office report written cell for cell into a
// real .xlsx workbook (libxlsxwriter), with the column widths, the page header and
// footer, and every figure a numeric cell with its display format.
#pragma once

#include "office_report.h"

#include <filesystem>

class TExcelReport {
public:
    explicit TExcelReport(const TMasks& masks) : m_masks(masks) {}

    // Writes the workbook to `path`, replacing it atomically (a failed write leaves the
    // old file). Throws EOfficeExportError with the reason.
    void write(const TOfficeReport& report, const std::filesystem::path& path) const;

    // The spreadsheet number format of a cell format ("#,##0.00", "m/d/yyyy", ...).
    std::string numberFormat(TOfficeFormat format, bool wholeDollar) const;
    // A date mask ("MM/dd/yyyy") as a spreadsheet date format ("mm/dd/yyyy").
    static std::string dateFormatOf(std::string_view mask);

private:
    const TMasks& m_masks;
};
