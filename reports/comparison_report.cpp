/*
 * Builds the scenario comparison once as an office table and reuses it. comparisonOfficeReport
 * lays out a title, a header of scenario names and one line per comparison figure. comparisonPages
 * draws that table on a single page and repeats it as a flow table. exportComparisonWorkbook hands
 * the same table to the spreadsheet writer.
 */
#include "comparison_report.h"

#include "excel_report.h"

#include <algorithm>

namespace {

TOfficeCell numberCell(double value, TOfficeFormat format, const std::string& text) {
    TOfficeCell c;
    c.kind = TOfficeCell::Kind::Number;
    c.value = value;
    c.format = format;
    c.text = text;
    return c;
}

// The value is computed for every line, but Text lines show the scenario's label instead. Counts
// drop any fraction, and percents carry three decimals and a literal percent sign.
TOfficeCell figureCell(const TScenario& s, ComparisonLine line, const TMasks& masks) {
    const double v = comparisonValue(s, line);
    switch (comparisonValueKind(line)) {
    case ComparisonValueKind::Text:
        return TOfficeCell::label(s.label);
    case ComparisonValueKind::Amount:
        return numberCell(v, TOfficeFormat::Amount, masks.formatNumber(v, 2));
    case ComparisonValueKind::Count:
        return numberCell(v, TOfficeFormat::Count, std::to_string(static_cast<long long>(v)));
    case ComparisonValueKind::Date:
        return numberCell(v, TOfficeFormat::Date, masks.formatDate(v));
    case ComparisonValueKind::Percent:
        return numberCell(v, TOfficeFormat::Percent3, masks.formatNumber(v, 3) + "%");
    }
    return {};
}

// A text cut to what a column of `width` units holds at 9 points (a label can be long).
std::string fitted(const std::string& text, double width) {
    // A column holds width / 5.5 bytes, but never fewer than four. Example: width 110 allows 20,
    // so a 25-byte text keeps 17 bytes and gains the ellipsis, 20 in all.
    const auto most = static_cast<std::size_t>(std::max(4.0, width / 5.5));
    if (text.size() <= most)
        return text;
    std::size_t cut = most - 3;
    // Continuation bytes have the top bits 10, so stepping back to a lead byte may shorten the
    // text by a few more bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 character
    return text.substr(0, cut) + "...";
}

} // namespace

TOfficeReport comparisonOfficeReport(const TScenarioComparison& comparison,
                                     const std::vector<std::string>& names, const TMasks& masks,
                                     TTextTranslation translate) {
    TOfficeReport r;
    int row = 1;
    r.lines.push_back({row++, TOfficeLineKind::SectionTitle,
                       {TOfficeCell::label(translate(kComparisonTitle))}});
    TOfficeLine head{row++, TOfficeLineKind::ScheduleHeader, {TOfficeCell::label("")}};
    // A scenario beyond the given names gets an empty heading.
    for (std::size_t i = 0; i < comparison.scenarios().size(); ++i)
        head.cells.push_back(TOfficeCell::label(i < names.size() ? names[i] : std::string()));
    r.lines.push_back(std::move(head));
    // The caption column is the longest caption in bytes plus two, and at least 14 wide. Every
    // scenario column gets 18, so three scenarios give four columns.
    std::size_t widest = 12;
    for (const TComparisonLineInfo& info : kComparisonLines) {
        TOfficeLine l{row++, TOfficeLineKind::ScheduleLine, {TOfficeCell::label(translate(info.caption))}};
        widest = std::max(widest, l.cells.front().text.size());
        for (const TScenario& s : comparison.scenarios())
            l.cells.push_back(figureCell(s, info.line, masks));
        r.lines.push_back(std::move(l));
    }
    r.scheduleColumns = static_cast<int>(comparison.scenarios().size()) + 1;
    r.columnWidths.assign(static_cast<std::size_t>(r.scheduleColumns), 18);
    r.columnWidths.front() = static_cast<double>(widest) + 2;
    r.leftHeader = translate(kComparisonTitle);
    return r;
}

TReportDocument comparisonPages(const TOfficeReport& table) {
    TReportDocument doc;
    doc.setup = TPageSetup::fromInches(0.5, 0.5, 0.5, 0.5);
    TPageFont body;
    body.pointSize = 9;
    TPageFont bold = body;
    bold.bold = true;
    TPageFont title = bold;
    title.pointSize = 14;
    const int fBody = doc.addFont(body), fBold = doc.addFont(bold), fTitle = doc.addFont(title);
    TReportPage page;
    const double left = doc.setup.left, width = doc.setup.usableWidth();
    const double captionWidth = 1.9 * kUnitsPerInch;
    double y = doc.setup.top;
    TFlowBlock flow;
    flow.kind = TFlowBlock::Kind::Table;
    for (const TOfficeLine& l : table.lines) {
        if (l.kind == TOfficeLineKind::SectionTitle) {
            doc.title = l.cells.front().text;
            page.texts.push_back({left, y, width, 24, doc.title, fTitle, TTextAlign::Left});
            y += 34;
            continue;
        }
        // A line with a single cell still divides the figure area by one, never by zero. The
        // caption column keeps a fixed 1.9 inches.
        const std::size_t columns = std::max<std::size_t>(l.cells.size(), 2) - 1;
        const double columnWidth = (width - captionWidth) / static_cast<double>(columns);
        const bool head = l.kind == TOfficeLineKind::ScheduleHeader;
        TFlowRow row;
        for (std::size_t c = 0; c < l.cells.size(); ++c) {
            const double x = c == 0 ? left : left + captionWidth + columnWidth * (c - 1);
            // Figure cells leave 6 units of gap before the next column.
            const double w = c == 0 ? captionWidth : columnWidth - 6;
            // Figures right-aligned under their scenario; captions and the label left.
            const bool number = l.cells[c].kind == TOfficeCell::Kind::Number;
            page.texts.push_back({x, y, w, 16, fitted(l.cells[c].text, w),
                                  head || c == 0 ? fBold : fBody,
                                  number ? TTextAlign::Right : TTextAlign::Left});
            row.cells.push_back(l.cells[c].text);
        }
        // Each row moves down 18 units. Its rule is black and heavier under the header, and light
        // gray under figures. Every line goes on the one page.
        y += 18;
        page.lines.push_back({left, y - 1, left + width, y - 1, head ? 1.0 : 0.5,
                              head ? 0x000000u : 0xC0C0C0u});
        // The header line becomes the flow table's headers, with captions left-aligned and figures
        // right-aligned. Every other line becomes a row, in order.
        if (head) {
            flow.table.headers = row.cells;
            flow.table.align.assign(row.cells.size(), TTextAlign::Right);
            flow.table.align.front() = TTextAlign::Left;
        } else {
            flow.table.rows.push_back(std::move(row));
        }
    }
    doc.pages.push_back(std::move(page));
    // The flow repeats the title as a heading before the table, so the text exports carry what the
    // page shows.
    doc.flow.push_back({TFlowBlock::Kind::Heading, doc.title, {}, false});
    doc.flow.push_back(std::move(flow));
    return doc;
}

void exportComparisonWorkbook(const TScenarioComparison& comparison,
                              const std::vector<std::string>& names, const TMasks& masks,
                              const std::filesystem::path& file, TTextTranslation translate) {
    TExcelReport(masks).write(comparisonOfficeReport(comparison, names, masks, translate), file);
}
