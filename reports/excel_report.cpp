/*
 * Writes an office report into one worksheet with libxlsxwriter. TExcelReport::write opens the
 * workbook in the temporary path that writeOfficeFile passes in. SheetWriter then sets the header,
 * footer, print fit and column widths, and writes each line's cells. The workbook is closed last
 * so that its error surfaces. Number formats come from numberFormat, which turns the masks' date
 * patterns into spreadsheet ones, and every libxlsxwriter failure becomes an EOfficeExportError.
 */
#include "excel_report.h"

#include "office_file.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Header and footer texts: "&" starts a code there, so a literal one is doubled; the
// format allows at most 255 characters.
std::string headerText(const std::string& text) {
    std::string out;
    // Line breaks become spaces, since a header is one line, and each & gains a second one.
    // Example: "P & I" becomes "P && I".
    for (char c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

std::string limited(std::string text) {
    // The cut counts bytes and applies to the whole assembled text, after the &L and &R codes are
    // added.
    if (text.size() > 255)
        text.resize(255);
    return text;
}

bool isTitle(TOfficeLineKind k) {
    return k == TOfficeLineKind::SectionTitle || k == TOfficeLineKind::CashFlowHeader ||
           k == TOfficeLineKind::ScheduleHeader || k == TOfficeLineKind::AprTitle ||
           k == TOfficeLineKind::Label;
}

struct WorkbookCloser {
    void operator()(lxw_workbook* w) const {
        if (w)
            workbook_close(w);
    }
};

class SheetWriter {
public:
    SheetWriter(const TExcelReport& excel, const TOfficeReport& report, lxw_workbook* book,
                lxw_worksheet* sheet)
        : m_excel(excel), m_report(report), m_book(book), m_sheet(sheet) {}

    void write() {
        pageSetup();
        for (std::size_t c = 0; c < m_report.columnWidths.size(); ++c)
            check(worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c),
                                       static_cast<lxw_col_t>(c), m_report.columnWidths[c], nullptr));
        for (const TOfficeLine& l : m_report.lines)
            writeLine(l);
        worksheet_activate(m_sheet);
        worksheet_set_selection(m_sheet, 0, 0, 0, 0);
    }

private:
    void check(lxw_error e) const {
        if (e != LXW_NO_ERROR)
            throw EOfficeExportError(std::string("Cannot write the workbook: ") + lxw_strerror(e));
    }

    void pageSetup() {
        std::string header;
        if (!m_report.leftHeader.empty())
            header += "&L" + headerText(m_report.leftHeader);
        if (!m_report.rightHeader.empty())
            header += "&R" + headerText(m_report.rightHeader);
        // Both sides share one header string, and the footer has only a left part.
        if (!header.empty())
            check(worksheet_set_header(m_sheet, limited(header).c_str()));
        if (!m_report.leftFooter.empty())
            check(worksheet_set_footer(m_sheet,
                                       limited("&L" + headerText(m_report.leftFooter)).c_str()));
        // Wide schedules print across the page.
        if (m_report.scheduleColumns > 8)
            worksheet_set_landscape(m_sheet);
        // The sheet prints one page wide and as many pages tall as needed.
        worksheet_fit_to_pages(m_sheet, 1, 0);
    }

    lxw_format* format(const TOfficeCell& c, bool bold) {
        // Each combination of cell format and boldness gets its own key: text is 0, and a number
        // with format index f is 2 + 2f, plus one when bold. This adds each combination to the
        // workbook once and then reuses it.
        const int key = (c.kind == TOfficeCell::Kind::Number ? 1 + static_cast<int>(c.format) : 0) *
                            2 +
                        (bold ? 1 : 0);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_book);
        if (bold)
            format_set_bold(f);
        if (c.kind == TOfficeCell::Kind::Number)
            format_set_num_format(f,
                                  m_excel.numberFormat(c.format, m_report.wholeDollar).c_str());
        // A rate stands inside a line of text ("Rate:", the rate, the compounding).
        if (c.kind == TOfficeCell::Kind::Number && c.format == TOfficeFormat::Percent3)
            format_set_align(f, LXW_ALIGN_LEFT);
        m_formats.emplace(key, f);
        return f;
    }

    void writeLine(const TOfficeLine& l) {
        // Titles and total rows are bold, and the report's 1-based row number becomes the sheet's
        // 0-based row.
        const bool bold = isTitle(l.kind) || l.kind == TOfficeLineKind::TotalRow;
        const auto row = static_cast<lxw_row_t>(l.row - 1);
        for (std::size_t c = 0; c < l.cells.size(); ++c) {
            const TOfficeCell& cell = l.cells[c];
            const auto col = static_cast<lxw_col_t>(c);
            // Numbers always carry their format. Text is written only when non-empty and gets a
            // format only when bold, and cells of any other kind stay blank.
            if (cell.kind == TOfficeCell::Kind::Number)
                check(worksheet_write_number(m_sheet, row, col, cell.value, format(cell, bold)));
            else if (cell.kind == TOfficeCell::Kind::Text && !cell.text.empty())
                check(worksheet_write_string(m_sheet, row, col, cell.text.c_str(),
                                             bold ? format(cell, true) : nullptr));
        }
    }

    const TExcelReport& m_excel;
    const TOfficeReport& m_report;
    lxw_workbook* m_book;
    lxw_worksheet* m_sheet;
    std::map<int, lxw_format*> m_formats;
};

} // namespace

std::string TExcelReport::dateFormatOf(std::string_view mask) {
    std::string out;
    for (char c : mask) {
        // Day and year letters and separators pass through, both month cases become m, and any
        // other character is escaped as a literal. Example: "MMM d, yyyy" becomes "mmm d\, yyyy".
        switch (c) {
        case 'd':
        case 'y':
            out += c;
            break;
        case 'M':
        case 'm':
            out += 'm';
            break;
        case '/':
        case '-':
        case '.':
        case ' ':
            out += c;
            break;
        default:
            out += '\\';
            out += c;
            break;
        }
    }
    return out;
}

std::string TExcelReport::numberFormat(TOfficeFormat format, bool wholeDollar) const {
    switch (format) {
    case TOfficeFormat::Amount:
        return wholeDollar ? "#,##0" : "#,##0.00";
    case TOfficeFormat::Count:
        return "0";
    case TOfficeFormat::Date:
        return dateFormatOf(m_masks.dateMask());
    case TOfficeFormat::ShortDate:
        return dateFormatOf(m_masks.regional().shortDateFormat);
    case TOfficeFormat::Percent3:
        // The percent sign is a quoted literal because a bare % would multiply the value by 100,
        // and these values are already in percent.
        return "#,##0.000\"%\"";
    }
    return "General";
}

void TExcelReport::write(const TOfficeReport& report, const std::filesystem::path& path) const {
    writeOfficeFile(path, [&](const std::filesystem::path& temp) {
        // The closer frees the workbook if a later step throws. Releasing it before the explicit
        // close keeps it from being closed twice and lets the close error be checked.
        std::unique_ptr<lxw_workbook, WorkbookCloser> book(workbook_new(temp.c_str()));
        if (!book)
            throw EOfficeExportError("Cannot create the workbook.");
        lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
        if (!sheet)
            throw EOfficeExportError("Cannot create the worksheet.");
        SheetWriter(*this, report, book.get(), sheet).write();
        const lxw_error e = workbook_close(book.release());
        if (e != LXW_NO_ERROR)
            throw EOfficeExportError(std::string("Cannot write the workbook: ") + lxw_strerror(e));
    });
}
