// The content of the spreadsheet and word-processor exports: the heading block, the
// cash-flow data, the amortization schedule with its quarter, year and grand totals, the
// rounding message and the APR box, laid out as the rows and columns of one worksheet.
// The workbook writes the cells where they stand; the word-processor document writes the
// same lines as paragraphs and two tables, so both carry the same content line for line.
//
// Conventions: rows and columns are 1-based (row 1, column 1 is A1). Amounts, counts,
// dates and rates are numeric cells with a display format; their display text (for the
// word processor) follows the user's regional settings. Dates are day serials, which are
// also the spreadsheet's date serials (days since 30 December 1899). Texts that combine a
// caption and a figure in one sentence (the rate lines, the APR box) stay texts.
#pragma once

#include "cash_buffer.h"
#include "column_layout.h"
#include "masks.h"
#include "report_options.h"
#include "schedule_report.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// An export file could not be written; the text says why.
class EOfficeExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a numeric cell is shown.
enum class TOfficeFormat : std::uint8_t {
    Amount,    // "###,###,##0.00", or whole units with "WholeDollar"
    Count,     // a whole number
    Date,      // the schedule's date mask
    ShortDate, // the regional short date format (cash-flow data)
    Percent3,  // three decimals followed by "%"
};

struct TOfficeCell {
    enum class Kind : std::uint8_t { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text; // the text, or a number as the user's settings show it
    double value = 0;
    TOfficeFormat format = TOfficeFormat::Amount;

    static TOfficeCell label(std::string text) { return {Kind::Text, std::move(text), 0, {}}; }
    bool empty() const { return kind == Kind::Empty; }
};

enum class TOfficeLineKind : std::uint8_t {
    Label,          // the document's label
    Heading,        // compounding and rate lines
    SectionTitle,   // "CASH FLOW DATA", the schedule title
    CashFlowHeader, // the captions of the cash-flow table
    CashFlowRow,    // one document row
    CashFlowDetail, // points and fees, special-series captions under a row
    ScheduleHeader, // the captions of the schedule table
    ScheduleLine,   // one computed line (or one row of a rate change)
    TotalRow,       // a quarter, year or grand total
    Rounding,       // the rounding message
    AprTitle,       // the four captions of the APR box
    AprText,        // its four sentences with their figures
};

struct TOfficeLine {
    int row = 0;
    TOfficeLineKind kind = TOfficeLineKind::Heading;
    std::vector<TOfficeCell> cells; // from column A
};

// Everything the exports copy from the document.
struct TOfficeReportInput {
    // The lines, the event types of their rows, layout, names, options, label.
    TScheduleReportInput schedule;
    TReportRowsList rows; // the cash-flow rows with their report texts
    double effectiveRate = 0, periodicRate = 0, dailyRate = 0; // percent
    double pointsPercent = 0;
    int prepaidDays = 0;
    double otherCharges = 0;
    std::string roundingMessage;
    // The APR box: the document's disclosure figures.
    TDisclosureFigures disclosure;
    // Texts of the right-hand page header ("DisplayDate", "DisplayTime").
    std::string todayText, nowText;
};

struct TOfficeReport {
    std::string leftHeader, rightHeader, leftFooter; // page header and footer
    int layoutCode = 0;
    bool wholeDollar = false; // amounts shown without cents
    int scheduleColumns = 0; // of the schedule table
    std::vector<TOfficeLine> lines;
    // Column widths in characters, A first.
    std::vector<double> columnWidths;
    // The schedule's six report fonts (header, label, titles, body, totals, footer).
    std::array<TReportFont, kScheduleFontCount> fonts{};

    // The cell at a row and column, or nullptr.
    const TOfficeCell* cell(int row, int column) const;
    // The page width of the word-processor document in points, by the layout.
    int pageWidthPoints() const;
};

// Lays out the export. `masks` gives the regional formats of the display texts.
TOfficeReport buildOfficeReport(const TOfficeReportInput& in, const TMasks& masks);

// "A1" notation of a cell.
std::string cellName(int row, int column);
