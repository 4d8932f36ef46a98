/*
 * Lays out the amortization schedule report twice at once: as pages for the painter and as the
 * flow the text exports read. layoutSchedule runs one ScheduleLayout. It sets the margins and
 * fonts, then adds bands to a TPageComposer: the rate lines, the cash-flow table before or after
 * the schedule table, the rounding message and the APR box. Each section also pushes its headings,
 * paragraphs and table rows to the document's flow. Column widths come from measuring every
 * caption and cell through the TTextMeasurer and spreading what is left. Page headers and footers
 * are built once and copied.
 */
#include "schedule_layout.h"

#include "page_composer.h"
#include "report_language.h"
#include "schedule_columns.h"
#include "text_wrap.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Each column gets its measured width plus an equal whole-unit share of what is left of width. The
// first column gives up firstColumnLess of its share, never dropping below its measure, and that
// part goes to no other column. Gaps of 5 units after the first column and 3 after each later one
// come on top of width. Example: measured {50, 100, 100}, width 300, firstColumnLess 7 give share
// 16 and boxes x 0 w 59, x 64 w 116, x 183 w 116.
std::vector<TColumnBox> spreadColumns(const std::vector<double>& measured, double width,
                                      double firstColumnLess) {
    std::vector<TColumnBox> boxes(measured.size());
    if (measured.empty())
        return boxes;
    double sum = 0;
    for (double m : measured)
        sum += m;
    // When the texts fill or overrun width, no share is given and the columns keep their measured
    // widths, which may run past width.
    const double spare = sum > width - 1 ? 0 : width - sum;
    const double share = std::floor(spare / static_cast<double>(measured.size()));
    double x = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        double w = measured[i] + share;
        if (i == 0) // never narrower than its own texts
            w = measured[i] + std::max(0.0, share - firstColumnLess);
        if (i > 0)
            x += i == 1 ? 5 : 3;
        boxes[i] = {x, w};
        x += w;
    }
    return boxes;
}

// The first column gives up 20 units when there is a single type column and 7 otherwise, the same
// values scheduleTable uses.
std::vector<TColumnBox> fitScheduleColumns(const std::vector<double>& measured, int typeColumns,
                                           double width) {
    return spreadColumns(measured, width, typeColumns == 1 ? 20 : 7);
}

TPageFont pageFontOf(const TReportFont& f) {
    TPageFont p;
    p.family = f.name.empty() ? "Arial" : f.name;
    p.pointSize = f.size;
    p.bold = f.bold;
    p.italic = f.italic;
    p.underline = f.underline;
    p.strikeOut = f.strikeOut;
    const auto c = static_cast<std::uint32_t>(f.color);
    // Swaps the outer bytes, so a stored 0x0000FF becomes 0xFF0000.
    p.rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); // stored blue-green-red
    return p;
}

namespace {

std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

// Every code point is taken as equally wide: the count times the point size times m_perPoint.
double TFixedPitchMeasurer::textWidth(const TPageFont& font, std::string_view text) const {
    return static_cast<double>(characters(text)) * font.pointSize * m_perPoint;
}

double TFixedPitchMeasurer::lineHeight(const TPageFont& font) const {
    // Converts points to units (96/72) and adds 20% leading, so 10 points give 16 units.
    return font.pointSize * kUnitsPerInch / 72.0 * 1.2;
}

namespace {

constexpr std::uint32_t kShade = 0xE8E8E8;     // alternate rows
constexpr std::uint32_t kHeadShade = 0xF0F0F0; // behind column captions
constexpr std::uint32_t kRuleGrey = 0x808080;

// Alignment codes from the options: 1 is right, 2 is centre, and anything else is left.
TTextAlign alignmentOf(int code) {
    return code == 1 ? TTextAlign::Right : code == 2 ? TTextAlign::Center : TTextAlign::Left;
}

// A table of the page: its columns and the texts of its caption row.
struct Table {
    // The boxes are already placed on the paper; align has one entry per column, in the same
    // order.
    std::vector<TColumnBox> cols;
    std::vector<TTextAlign> align;
    double x0 = 0, x1 = 0; // left and right edge on the paper
};

// A schedule column's report fields, found by name once for all rows.
struct ColumnFields {
    explicit ColumnFields(const TScheduleColumn& c)
        : detail(c.detail), quarter(c.quarter), year(c.year), grand(c.grand) {}
    TScheduleField detail, quarter, year, grand;
};

class ScheduleLayout {
public:
    // m_composer starts with a default sheet. run replaces it once the margins are known, before
    // any band is added.
    ScheduleLayout(const TScheduleReportData& data, const TTextMeasurer& measurer)
        : m_data(data), m_model(*data.model), m_opt(data.options()), m_vars(data),
          m_measure(measurer), m_composer(TPageSetup{}) {}

    TReportDocument run();

private:
    using Kind = TScheduleFontKind;
    // A font kind's index in m_doc.fonts is its enum value, so reportFonts() must list the fonts
    // in TScheduleFontKind order. fontOf and the measures below work only after run has pushed
    // them.
    int font(Kind k) const { return static_cast<int>(k); }
    const TPageFont& fontOf(Kind k) const { return m_doc.fonts[static_cast<std::size_t>(k)]; }
    double width(Kind k, std::string_view s) const { return m_measure.textWidth(fontOf(k), s); }
    // Heights are rounded up to whole units; a row takes 25% more than a bare line.
    double lineH(Kind k) const { return std::ceil(m_measure.lineHeight(fontOf(k))); }
    double rowH(Kind k) const { return std::ceil(m_measure.lineHeight(fontOf(k)) * 1.25); }
    double left() const { return m_doc.setup.left; }
    double usable() const { return m_doc.setup.usableWidth(); }

    // `s` wrapped to width `w` from (x, y), a line of height `h` each; the height taken.
    double wrapped(TBand& b, double x, double y, double w, double h, const std::string& s, Kind k,
                   TTextAlign align = TTextAlign::Left) const;
    TBand pageHeader(int page) const;
    TBand headerTemplate() const;
    TBand pageFooter() const;
    void memoLines(TBand& band, double& y, const std::string& text, int alignment, Kind k) const;
    void rateLines();
    void cashFlowSection();
    std::vector<std::string> cashFlowCells(const TReportRowClass& r) const;
    TBand pairsLine(const Table& t, std::size_t columns, const std::array<std::string, 3>& texts,
                    const std::array<std::string, 3>& values, TFlowTable& flow) const;
    void scheduleSection();
    Table scheduleTable(const std::vector<TScheduleColumn>& cols) const;
    void detailLines(const Table& t, const std::vector<TScheduleColumn>& cols,
                     const TScheduleClass& r, TFlowTable& flow);
    void summary();
    void aprBox();

    Table fitTable(const std::vector<double>& measured, double firstLess) const;
    TBand captionBand(const Table& t, const std::vector<TScheduleColumn>& cols,
                      bool balanceDue) const;
    void cell(TBand& b, const Table& t, std::size_t i, double y, double h, std::string s,
              Kind k) const;
    TBand scheduleLine(const Table& t, const std::vector<TScheduleColumn>& cols,
                       const TScheduleClass& r, TScheduleField ColumnFields::*field,
                       TFlowRowKind kind, TFlowTable& flow);
    void totalRule(TBand& b, const Table& t, TFlowRowKind kind) const;

    const TScheduleReportData& m_data;
    const TAmortScheduleReportClass& m_model;
    const TReportOptions& m_opt;
    TScheduleVariables m_vars;
    const TTextMeasurer& m_measure;
    TReportDocument m_doc;
    TPageComposer m_composer;
    std::vector<ColumnFields> m_fields; // of the schedule's columns
    // Header and footer are built on first use from the const pageHeader and pageFooter, which is
    // why these members are mutable.
    mutable std::optional<TBand> m_header, m_footer;
    mutable std::size_t m_pageNumberText = 0; // in m_header's texts
    // Counts detail and rate-change bands across the whole schedule, so every fourth one can be
    // shaded.
    int m_shadeCount = 0;
};

TReportDocument ScheduleLayout::run() {
    m_doc.setup = TPageSetup::fromInches(m_opt.topMargin, m_opt.bottomMargin, m_opt.leftMargin,
                                         m_opt.rightMargin);
    for (const TReportFont& f : m_model.reportFonts())
        m_doc.fonts.push_back(pageFontOf(f));
    m_doc.title = m_model.title();
    // The composer is rebuilt with the sheet just worked out, and the header and footer callbacks
    // are set on this new one.
    m_composer = TPageComposer(m_doc.setup);
    m_composer.setPageHeader([this](int page, int) { return pageHeader(page); });
    // A footer is set only when its text has lines; otherwise pages get none.
    if (m_opt.showFooter && !splitLines(m_opt.footerText).empty())
        m_composer.setPageFooter([this](int, int) { return pageFooter(); });

    // The label goes into the flow as heading lines only; on paper it is part of every page header
    // (see headerTemplate).
    if (m_opt.displayLabel && !m_model.input().label.empty())
        for (const std::string& l : splitLines(m_model.input().label))
            m_doc.flow.push_back({TFlowBlock::Kind::Heading, l, {}, false});
    if (m_opt.showHeader)
        rateLines();
    // cashFlowPosition 0 puts the cash-flow table before the schedule and 1 after it; any other
    // value leaves it out.
    if (m_opt.cashFlowPosition == 0)
        cashFlowSection();
    scheduleSection();
    if (m_opt.cashFlowPosition == 1)
        cashFlowSection();
    summary();
    if (m_opt.aprInfo)
        aprBox();
    // Pagination comes last, once every band has been added.
    m_doc.pages = m_composer.paginate();
    return std::move(m_doc);
}

// Each wrapped line sits h below the one before it, all at width w. A text that wraps to no lines
// takes 0.
double ScheduleLayout::wrapped(TBand& b, double x, double y, double w, double h,
                               const std::string& s, Kind k, TTextAlign align) const {
    double taken = 0;
    for (std::string& l : wrapText(m_measure, fontOf(k), s, w)) {
        b.text(x, y + taken, w, h, std::move(l), font(k), align);
        taken += h;
    }
    return taken;
}

void ScheduleLayout::memoLines(TBand& band, double& y, const std::string& text, int alignment,
                               Kind k) const {
    y += wrapped(band, left(), y, usable(), lineH(k), text, k, alignmentOf(alignment));
}

// Every page's header is the same but for its number: laid out once.
TBand ScheduleLayout::pageHeader(int page) const {
    if (!m_header)
        m_header = headerTemplate();
    // The copy's page number slot is overwritten, while the template keeps the widest placeholder
    // text.
    TBand b = *m_header;
    b.texts[m_pageNumberText].text = withValue(reportText(N_("Page: %1")), std::to_string(page));
    return b;
}

TBand ScheduleLayout::headerTemplate() const {
    TBand b;
    double y = 0;
    if (m_opt.showHeader)
        memoLines(b, y, m_opt.headerText, m_opt.headerAlignment, Kind::Header);
    const double h = lineH(Kind::Header);
    const std::string stamp = m_vars.value("DateAndTime");
    // A five-digit page number is measured, so the choice below holds on every page up to that
    // count.
    const std::string widestPage = withValue(reportText(N_("Page: %1")), "88888");
    // Side by side when they fit beside each other on every page, else one under the
    // other; the header keeps one height on all pages.
    const bool sideBySide =
        width(Kind::Header, stamp) + width(Kind::Header, widestPage) + 12 <= usable();
    // Side by side, the stamp and the right-aligned page number share one line and y stays put.
    // Otherwise the stamp wraps and the number goes on the line below it.
    if (sideBySide)
        b.text(left(), y, usable(), h, stamp, font(Kind::Header));
    else
        y += wrapped(b, left(), y, usable(), h, stamp, Kind::Header);
    // Its own slot, filled with each page's number (TBand::text drops empty texts).
    m_pageNumberText = b.texts.size();
    b.texts.push_back({left(), y, usable(), h, widestPage, font(Kind::Header), TTextAlign::Right});
    // The rule sits 3 units below the text line, followed by 6 units of room.
    y += h + 3;
    b.line(left(), y, left() + usable(), y, 1.0);
    y += 6;
    if (m_opt.displayLabel && !m_model.input().label.empty()) {
        y +=
            wrapped(b, left(), y, usable(), lineH(Kind::Label), m_model.input().label, Kind::Label);
        y += 6;
    }
    // The band's height is where its last item ends, the same on every page.
    b.height = y;
    return b;
}

TBand ScheduleLayout::pageFooter() const {
    if (m_footer)
        return *m_footer;
    // The first call builds and caches the footer; later calls return copies of it.
    TBand& b = m_footer.emplace();
    double y = 6;
    // A thin grey rule at y 3, and the footer text from y 6.
    b.line(left(), 3, left() + usable(), 3, 0.5, kRuleGrey);
    memoLines(b, y, m_opt.footerText, m_opt.footerAlignment, Kind::Footer);
    b.height = y;
    return b;
}

void ScheduleLayout::rateLines() {
    struct Line {
        bool shown;
        const char* caption;
        const char* value;
    };
    const Line lines[] = {
        {m_opt.displayCompound, "Compounding", "Compounding Value"},
        {m_opt.includeNominalRate, "Nominal Annual Rate", "Nominal Annual Rate Value"},
        {m_opt.includeEffectiveRate, "Effective Annual Rate", "Effective Annual Rate Value"},
        {m_opt.includePeriodicRate, "Periodic Rate", "Periodic Rate Value"},
        {m_opt.includeDailyRate, "Daily Rate", "Daily Rate Value"},
    };
    // All captions share one width, that of the widest caption shown, so the values line up.
    double captionWidth = 0;
    for (const Line& l : lines)
        if (l.shown)
            captionWidth = std::max(captionWidth, width(Kind::Body, m_vars.value(l.caption)));
    // Captions in a large font leave the values at least half the line.
    captionWidth = std::min(captionWidth, usable() / 2);
    const double h = rowH(Kind::Body);
    for (const Line& l : lines) {
        if (!l.shown)
            continue;
        TBand b;
        const std::string caption = m_vars.value(l.caption), value = m_vars.value(l.value);
        // Caption and value wrap in their own columns, 4 units apart. The band is as tall as the
        // taller of the two, and never shorter than a row.
        const double captionHeight = wrapped(b, left(), 0, captionWidth, h, caption, Kind::Body);
        const double valueHeight = wrapped(b, left() + captionWidth + 4, 0,
                                           usable() - captionWidth - 4, h, value, Kind::Body);
        b.height = std::max({h, captionHeight, valueHeight});
        m_composer.add(std::move(b));
        // In the flow, caption and value are joined with no separator.
        m_doc.flow.push_back({TFlowBlock::Kind::Paragraph, caption + value, {}, false});
    }
    // 8 units of room follow the rate lines, even when none is shown.
    TBand gap;
    gap.height = 8;
    m_composer.add(gap);
}

Table ScheduleLayout::fitTable(const std::vector<double>& measured, double firstLess) const {
    Table t;
    // The gaps spreadColumns adds (5, then 3 each) are taken off first, so the table fits the
    // usable width: four columns leave usable() - 11.
    const double gaps = measured.size() < 2 ? 0 : 5 + 3 * static_cast<double>(measured.size() - 2);
    t.cols = spreadColumns(measured, usable() - gaps, firstLess);
    // Texts wider than the paper: the columns shrink together rather than run off it.
    const double right = t.cols.empty() ? 0 : t.cols.back().right();
    // Example: columns ending at 770 on a usable width of 700 are scaled by 700/770, gaps
    // included, and then shifted right by the left margin.
    const double scale = right > usable() ? usable() / right : 1.0;
    for (TColumnBox& c : t.cols) {
        c.x = left() + c.x * scale;
        c.width *= scale;
    }
    t.x0 = left();
    // x1 is the last column's right edge; shading, rules and the caption box all stop there.
    t.x1 = t.cols.empty() ? left() : t.cols.back().right();
    return t;
}

void ScheduleLayout::cell(TBand& b, const Table& t, std::size_t i, double y, double h,
                          std::string s, Kind k) const {
    const TColumnBox& c = t.cols[i];
    b.text(c.x, y, c.width, h, std::move(s), font(k), t.align[i]);
}

TBand ScheduleLayout::captionBand(const Table& t, const std::vector<TScheduleColumn>& cols,
                                  bool balanceDue) const {
    TBand b;
    const double h = lineH(Kind::Titles);
    // If any column has a second caption line, every column's caption area is two lines tall.
    bool twoLines = false;
    for (const TScheduleColumn& c : cols)
        twoLines = twoLines || !c.caption2.empty();
    double top = 2;
    if (balanceDue) {
        // "Balance Due" over the three balance columns, with its bracket.
        const TColumnBox& a = t.cols[cols.size() - 3];
        const TColumnBox& z = t.cols[cols.size() - 1];
        b.text(a.x, top, z.right() - a.x, h, m_vars.value("Balance Due"), font(Kind::Titles),
               TTextAlign::Center);
        const double y = top + h + 1;
        // The bracket is a line under the heading with a 3-unit tick down at each end.
        b.line(a.x + 2, y, z.right(), y, 0.75);
        b.line(a.x + 2, y, a.x + 2, y + 3, 0.75);
        b.line(z.right(), y, z.right(), y + 3, 0.75);
        top += h + 4;
    }
    const double rows = twoLines ? 2 : 1;
    // The shaded box runs from 2 units above the first caption row to 2 below the last, with a
    // rule along its top.
    b.box({t.x0, top - 2, t.x1 - t.x0, rows * h + 4, true, kHeadShade, false, 0.75, 0});
    b.line(t.x0, top - 2, t.x1, top - 2, 0.75);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].caption2.empty()) {
            // One-line captions sit on the lower row, so they line up with the second lines of
            // two-line captions.
            cell(b, t, i, top + (rows - 1) * h, h, cols[i].caption, Kind::Titles);
        } else {
            cell(b, t, i, top, h, cols[i].caption, Kind::Titles);
            cell(b, t, i, top + h, h, cols[i].caption2, Kind::Titles);
        }
    }
    // Example: h 16, two lines, no Balance Due: top 2, box from 0 to 36, bottom rule at 36, band
    // height 39.
    const double bottom = top + rows * h + 2;
    b.line(t.x0, bottom, t.x1, bottom, 1.0);
    b.height = bottom + 3;
    return b;
}

void ScheduleLayout::totalRule(TBand& b, const Table& t, TFlowRowKind kind) const {
    // The rules start at the third column, because the number and date columns hold the label. A
    // table of two columns or fewer is ruled from its left edge.
    const double x0 = t.cols.size() > 2 ? t.cols[2].x : t.x0;
    // Grand totals get a double rule at 1 and 3, year totals a black 0.75 rule, and quarter totals
    // a grey 0.5 rule.
    if (kind == TFlowRowKind::Grand) {
        b.line(x0, 1, t.x1, 1, 0.75);
        b.line(x0, 3, t.x1, 3, 0.75);
    } else {
        b.line(x0, 1, t.x1, 1, kind == TFlowRowKind::Year ? 0.75 : 0.5,
               kind == TFlowRowKind::Year ? 0 : kRuleGrey);
    }
}

// field picks which of a column's four fields fills the line, for example &ColumnFields::quarter
// for a quarter total.
TBand ScheduleLayout::scheduleLine(const Table& t, const std::vector<TScheduleColumn>& cols,
                                   const TScheduleClass& r, TScheduleField ColumnFields::*field,
                                   TFlowRowKind kind, TFlowTable& flow) {
    const bool total = kind != TFlowRowKind::Detail;
    const Kind k = total ? Kind::Totals : Kind::Body;
    TBand b;
    // Total lines start 5 units down to clear their rule, and the band grows by 7.
    const double top = total ? 5 : 0;
    b.height = rowH(k) + (total ? 7 : 0);
    if (total)
        totalRule(b, t, kind);
    TFlowRow row{kind, std::vector<std::string>(cols.size())};
    for (std::size_t i = 0; i < cols.size(); ++i) {
        std::string s = (m_fields[i].*field).of(r);
        // On the grand line, the first cell's field text is replaced by the "Grand" text.
        if (kind == TFlowRowKind::Grand && i == 0)
            s = m_vars.value("Grand");
        // The label box spans columns 0 and 1, so this needs at least two columns.
        if (total && i == 0) {
            // The label reaches over the date column.
            b.text(t.cols[0].x, top, t.cols[1].right() - t.cols[0].x, rowH(k), s, font(k));
        } else {
            cell(b, t, i, top, rowH(k), s, k);
        }
        // The flow row gets the same texts as the page, one per column.
        row.cells[i] = std::move(s);
    }
    flow.rows.push_back(std::move(row));
    return b;
}

// The schedule's table: every column as wide as its caption or its widest text,
// whichever is more.
Table ScheduleLayout::scheduleTable(const std::vector<TScheduleColumn>& cols) const {
    const std::vector<TScheduleClass>& rows = m_model.rows();
    std::vector<double> measured(cols.size(), 0);
    // Every column is at least as wide as the wider of its two caption lines.
    for (std::size_t i = 0; i < cols.size(); ++i)
        measured[i] =
            std::max(width(Kind::Titles, cols[i].caption), width(Kind::Titles, cols[i].caption2));
    // Row by row: each row is read once, while it is in the cache.
    for (const TScheduleClass& r : rows)
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const ColumnFields& f = m_fields[i];
            double& w = measured[i];
            w = std::max(w, width(Kind::Body, f.detail.text(r)));
            if (i == 0)
                continue; // total labels span the number and date columns
            for (const TScheduleField* total : {&f.quarter, &f.year, &f.grand})
                if (!total->empty())
                    w = std::max(w, width(Kind::Totals, total->text(r)));
        }
    // Every measure gets 5 units of room.
    for (double& w : measured)
        w += 5;
    Table t = fitTable(measured, m_model.layout().typeColumns() == 1 ? 20 : 7);
    for (const TScheduleColumn& c : cols)
        t.align.push_back(c.leftAligned() ? TTextAlign::Left : TTextAlign::Right);
    return t;
}

// A schedule line's own rows: the detail line and the rate change's note, shaded every
// fourth row when alternate shading is on.
void ScheduleLayout::detailLines(const Table& t, const std::vector<TScheduleColumn>& cols,
                                 const TScheduleClass& r, TFlowTable& flow) {
    // Each band passed in counts only while shading is on; the fourth, eighth and so on get a
    // full-width grey box placed before the band's other boxes.
    auto shade = [&](TBand& b) {
        if (m_data.alternateShading && ++m_shadeCount % 4 == 0)
            b.boxes.insert(b.boxes.begin(),
                           {t.x0, 0, t.x1 - t.x0, b.height, true, kShade, false, 0.75, 0});
    };
    // The second row of a rate change prints as its rate text alone.
    if (!r.dAmortNo.empty() || (!r.dAmortDate.empty() && r.dRateChangeStr.empty())) {
        TBand b = scheduleLine(t, cols, r, &ColumnFields::detail, TFlowRowKind::Detail, flow);
        shade(b);
        m_composer.add(std::move(b));
    }
    // The note is indented 20 units past column 0 and wraps to the right margin, not the table's
    // edge. Its flow row holds the text in cell 1, where the exports look for it.
    if (!r.dRateChangeStr.empty()) {
        TBand b;
        const double x = t.cols[0].x + 20;
        b.height =
            wrapped(b, x, 0, left() + usable() - x, rowH(Kind::Body), r.dRateChangeStr, Kind::Body);
        TFlowRow note{TFlowRowKind::Note, std::vector<std::string>(cols.size())};
        note.cells[1] = r.dRateChangeStr;
        flow.rows.push_back(std::move(note));
        shade(b);
        m_composer.add(std::move(b));
    }
}

void ScheduleLayout::scheduleSection() {
    const std::vector<TScheduleColumn> cols = scheduleColumns(m_model);
    // m_fields must match cols index for index before scheduleTable and scheduleLine read it, so
    // it is rebuilt for this call.
    m_fields.clear();
    for (const TScheduleColumn& c : cols)
        m_fields.emplace_back(c);
    const std::vector<TScheduleClass>& rows = m_model.rows();
    // The title and captions are shown unless only totals are asked for and no kind of total is
    // turned on.
    const bool headerShown =
        m_opt.qtrTotals || m_opt.yearTotals || m_opt.grandTotals || !m_opt.totalsOnly;

    const Table t = scheduleTable(cols);

    // flow refers into block.table; rows are added through it during the loop, and the block is
    // moved into m_doc.flow only afterwards.
    TFlowBlock block{TFlowBlock::Kind::Table, {}, {}, true};
    for (const TScheduleColumn& c : cols) {
        block.table.headers.push_back(c.fullCaption());
        block.table.align.push_back(c.leftAligned() ? TTextAlign::Left : TTextAlign::Right);
    }
    TFlowTable& flow = block.table;

    TBand title;
    title.height = wrapped(title, t.x0, 0, usable(), rowH(Kind::Titles),
                           m_vars.value("AMORTIZATION SCHEDULE"), Kind::Titles) +
                   2;
    // The schedule starts a new page only when asked to and the cash-flow table comes before it.
    title.breakBefore = m_opt.amortPageBreak && m_opt.cashFlowPosition == 0;
    const TBand captions = captionBand(t, cols, m_model.usRuleColumnsVisible());
    m_doc.flow.push_back({TFlowBlock::Kind::Heading, m_model.title(), {}, false});

    bool first = true;
    for (const TScheduleClass& r : rows) {
        // Each schedule row's lines form one group; the first group also carries the title and
        // captions.
        m_composer.beginGroup();
        if (first && headerShown) {
            m_composer.add(title);
            m_composer.add(captions);
        }
        if (!m_opt.totalsOnly)
            detailLines(t, cols, r, flow);
        // Quarter and year lines print whenever the row has their numbers; the grand line also
        // needs the grandTotals option.
        if (!r.dQtrNo.empty())
            m_composer.add(
                scheduleLine(t, cols, r, &ColumnFields::quarter, TFlowRowKind::Quarter, flow));
        if (!r.dYrNo.empty())
            m_composer.add(scheduleLine(t, cols, r, &ColumnFields::year, TFlowRowKind::Year, flow));
        if (m_opt.grandTotals && !r.dPrincipalGrand.empty())
            m_composer.add(
                scheduleLine(t, cols, r, &ColumnFields::grand, TFlowRowKind::Grand, flow));
        m_composer.endGroup();
        // The captions become the repeated header only after the first group, which already holds
        // them. Clearing it after the loop keeps it out of the sections that follow.
        if (first && headerShown)
            m_composer.setRepeatedHeader(captions);
        first = false;
    }
    m_composer.clearRepeatedHeader();
    TBand gap;
    gap.height = 10;
    m_composer.add(gap);
    m_doc.flow.push_back(std::move(block));
}

// A cash-flow line's cells: no., event, date, amount, number, period, end date.
std::vector<std::string> ScheduleLayout::cashFlowCells(const TReportRowClass& r) const {
    // Rate changes leave amount and number blank. Period and end date appear only for a series
    // (number 2 or more) that is not a rate change.
    const bool rate = r.isRateChange();
    const bool series = r.number >= 2;
    // A line number text, when there is one, takes the place of the number.
    return std::vector<std::string>{r.lineNumberText.empty() ? std::to_string(r.lineNumber)
                                                             : r.lineNumberText,
                                    m_vars.eventName(r),
                                    r.dateText,
                                    rate ? std::string() : r.amountText,
                                    rate ? std::string() : r.numberText,
                                    series && !rate ? r.periodText : std::string(),
                                    series && !rate ? r.endDateText : std::string()};
}

// Points and fees or series-kind captions with their values, three to a line.
TBand ScheduleLayout::pairsLine(const Table& t, std::size_t columns,
                                const std::array<std::string, 3>& texts,
                                const std::array<std::string, 3>& values, TFlowTable& flow) const {
    const double h = rowH(Kind::Body);
    // Pairs start at the second column's left edge and may run to the right margin.
    const double start = t.cols[1].x, right = left() + usable();
    TBand b;
    double x = start, y = 0;
    std::string joined;
    for (std::size_t k = 0; k < 3; ++k) {
        if (texts[k].empty() && values[k].empty())
            continue;
        // Each caption and its value, one after the other; a pair that does not fit in
        // what is left of the line starts the next one.
        const double cw = width(Kind::Body, texts[k]);
        const double vw = width(Kind::Body, values[k]);
        const double pairWidth = cw + 6 + vw;
        // Example: start 100, right 700, three pairs 250 wide. The first goes at 100, the second
        // at 374, the third would overrun from 648 so it starts at 100 one row down, and the band
        // is 2h tall.
        if (x > start && x + pairWidth > right) {
            x = start;
            y += h;
        }
        if (x + pairWidth <= right) {
            b.text(x, y, cw, h, texts[k], font(Kind::Body));
            b.text(x + cw + 6, y, vw, h, values[k], font(Kind::Body));
            x += pairWidth + 24;
        } else {
            // Wider than a whole line: the caption wrapped, its value under it.
            y += wrapped(b, start, y, right - start, h, texts[k], Kind::Body);
            // The value's last line is the band's last row, which the "+ h" in b.height covers,
            // hence "- h". x = right sends the next pair to a new line.
            y += wrapped(b, start, y, right - start, h, values[k], Kind::Body) - h;
            x = right;
        }
        // In the flow, the pairs go into cell 1 of a note row, three blanks apart.
        joined +=
            (joined.empty() ? "" : "   ") + texts[k] + (texts[k].empty() ? "" : " ") + values[k];
    }
    b.height = y + h;
    TFlowRow note{TFlowRowKind::Note, std::vector<std::string>(columns)};
    note.cells[1] = joined;
    flow.rows.push_back(std::move(note));
    return b;
}

void ScheduleLayout::cashFlowSection() {
    // With no rows there is no heading, no table and no gap.
    if (m_data.cashFlowRows.empty())
        return;
    struct Col {
        const char* caption;
        bool left;
    };
    // The empty caption becomes the translated "No."; left columns are given Date kind and the
    // others Amount only so that leftAligned reports their alignment.
    const Col columnDefs[] = {{"", true},        {"Event", true},   {"Date1", true},
                              {"Amount", false}, {"Number", false}, {"Period", true},
                              {"End Date", true}};
    std::vector<TScheduleColumn> cols;
    for (const Col& c : columnDefs)
        cols.push_back({c.left ? TScheduleColumn::Kind::Date : TScheduleColumn::Kind::Amount,
                        c.caption[0] ? m_vars.value(c.caption) : reportText(N_("No.")), "", "", "", "", ""});
    std::vector<double> measured(cols.size(), 0);
    for (std::size_t i = 0; i < cols.size(); ++i)
        measured[i] = width(Kind::Titles, cols[i].caption);
    for (const TReportRowClass& r : m_data.cashFlowRows) {
        const std::vector<std::string> cells = cashFlowCells(r);
        for (std::size_t i = 0; i < cols.size(); ++i)
            measured[i] = std::max(measured[i], width(Kind::Body, cells[i]));
    }
    for (double& m : measured)
        m += 5;
    // The first column keeps its full share here.
    Table t = fitTable(measured, 0);
    // The count is centred, so that it stands apart from the period name after it.
    for (std::size_t i = 0; i < cols.size(); ++i)
        t.align.push_back(i == 4                  ? TTextAlign::Center
                          : cols[i].leftAligned() ? TTextAlign::Left
                                                  : TTextAlign::Right);

    // The flow aligns the count column right, while the page centres it.
    TFlowBlock block{TFlowBlock::Kind::Table, {}, {}, false};
    for (const TScheduleColumn& c : cols) {
        block.table.headers.push_back(c.caption);
        block.table.align.push_back(c.leftAligned() ? TTextAlign::Left : TTextAlign::Right);
    }
    const std::string heading = m_vars.value("CASH FLOW DATA");
    m_doc.flow.push_back({TFlowBlock::Kind::Heading, heading, {}, false});

    TBand title;
    title.height = wrapped(title, t.x0, 0, usable(), rowH(Kind::Titles), heading, Kind::Titles) + 2;
    const TBand captions = captionBand(t, cols, false);
    const double h = rowH(Kind::Body);
    bool first = true;
    for (const TReportRowClass& r : m_data.cashFlowRows) {
        m_composer.beginGroup();
        if (first) {
            m_composer.add(title);
            m_composer.add(captions);
        }
        TBand b;
        b.height = h;
        std::vector<std::string> cells = cashFlowCells(r);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cell(b, t, i, 0, h, cells[i], Kind::Body);
        // For a rate change, the rate text runs from the amount column to the right margin, over
        // the cells cashFlowCells left blank. In the flow it takes the amount cell.
        if (r.isRateChange()) {
            const double x = t.cols[3].x;
            b.height =
                std::max(h, wrapped(b, x, 0, left() + usable() - x, h, r.rateText, Kind::Body));
            cells[3] = r.rateText;
        }
        block.table.rows.push_back({TFlowRowKind::Detail, std::move(cells)});
        m_composer.add(std::move(b));
        // The pair lines appear only when their first caption is set, and they stay in the same
        // group as their row.
        if (!r.aprTexts[0].empty())
            m_composer.add(pairsLine(t, cols.size(), r.aprTexts, r.aprAmounts, block.table));
        if (!r.ssTexts[0].empty())
            m_composer.add(pairsLine(t, cols.size(), r.ssTexts, r.ssAmounts, block.table));
        m_composer.endGroup();
        if (first)
            m_composer.setRepeatedHeader(captions);
        first = false;
    }
    m_composer.clearRepeatedHeader();
    TBand gap;
    gap.height = 14;
    m_composer.add(gap);
    m_doc.flow.push_back(std::move(block));
}

void ScheduleLayout::summary() {
    // Option 0 shows no message. Option 3 starts a new page before the message, when there is one.
    if (m_opt.roundingMessage == 0)
        return;
    const std::string& msg = m_data.roundingMessage;
    TBand b;
    b.breakBefore = m_opt.roundingMessage == 3 && !msg.empty();
    if (!msg.empty()) {
        // The message starts at y 6 and has 6 units of room below it.
        b.height = wrapped(b, left(), 6, usable(), rowH(Kind::Body), msg, Kind::Body) + 6;
        m_doc.flow.push_back({TFlowBlock::Kind::Paragraph, msg, {}, false});
    }
    m_composer.add(std::move(b));
}

void ScheduleLayout::aprBox() {
    struct Cell {
        std::vector<const char*> heading, text;
        const char* value;
    };
    const Cell cells[] = {
        {{"Annual", "Percentage", "Rate"}, {"Cost of your credit", "As yearly Rate"}, "APR"},
        {{"Finance", "Charges"}, {"TheDollarAmt", "CreditCost", "You"}, "FinanceCharge"},
        {{"Amount", "Financed"}, {"CreditAmt", "Provided", "behalf"}, "AmountFinanced"},
        {{"DateOfPmt", "Payments"},
         {"AmountYouWill", "PaidAfterYou", "allPmts", "asScheduled"},
         "DateOfPayments"},
    };
    const double th = lineH(Kind::Titles), bh = lineH(Kind::Body), vh = rowH(Kind::Totals);
    // The box is split into four equal cells across the usable width.
    const double w = usable() / 4;
    // Every text keeps this much room from the cell's rules, in any language; what does
    // not fit on a line wraps and the box grows.
    constexpr double kPad = 8;
    const double inside = w - 2 * kPad;
    struct Lines {
        std::vector<std::string> heading, text, value;
    };
    std::array<Lines, 4> lines;
    // The minimum row counts keep the box at its designed height when the texts are short. A
    // longer wrap in any cell grows every cell alike.
    std::size_t headingRows = 3, textRows = 4, valueRows = 1;
    for (std::size_t i = 0; i < 4; ++i) {
        // The designed lines while each fits; else the cell's words flow as one text.
        const auto wrap = [&](const std::vector<const char*>& names, Kind k) {
            std::vector<std::string> out;
            std::string all;
            for (const char* v : names) {
                const std::string text = m_vars.value(v);
                all += (all.empty() ? "" : " ") + text;
                for (std::string& l : wrapText(m_measure, fontOf(k), text, inside))
                    out.push_back(std::move(l));
            }
            // If any designed line wrapped, there are more lines than names, and the cell's whole
            // text is rewrapped as one run of words.
            return out.size() > names.size() ? wrapText(m_measure, fontOf(k), all, inside) : out;
        };
        lines[i].heading = wrap(cells[i].heading, Kind::Titles);
        lines[i].text = wrap(cells[i].text, Kind::Body);
        lines[i].value = wrap({cells[i].value}, Kind::Totals);
        headingRows = std::max(headingRows, lines[i].heading.size());
        textRows = std::max(textRows, lines[i].text.size());
        valueRows = std::max(valueRows, lines[i].value.size());
    }
    const auto rows = [](std::size_t n) { return static_cast<double>(n); };
    const double textTop = 6 + rows(headingRows) * th + 4;
    // Example: th and bh 16, vh 20, rows 3/4/1 give textTop 58, inner 156 and a band height of 176
    // (10 above the frame, 10 below).
    const double inner = textTop + rows(textRows) * bh + rows(valueRows) * vh + 14;
    TBand b;
    // The APR box always starts a new page.
    b.breakBefore = true;
    b.height = inner + 20;
    const double top = 10;
    b.box({left(), top, usable(), inner, false, 0xFFFFFF, true, 1.5, 0});
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = left() + w * static_cast<double>(i) + kPad;
        if (i > 0)
            b.line(x - kPad, top, x - kPad, top + inner, 0.75);
        const auto place = [&](const std::vector<std::string>& texts, double y, double h, Kind k) {
            for (const std::string& l : texts) {
                b.text(x, y, inside, h, l, font(k), TTextAlign::Center);
                y += h;
            }
        };
        place(lines[i].heading, top + 6, th, Kind::Titles);
        place(lines[i].text, top + textTop, bh, Kind::Body);
        // Value lines sit at the bottom, their last one ending 6 units above the frame's lower
        // edge.
        place(lines[i].value, top + inner - rows(lines[i].value.size()) * vh - 6, vh, Kind::Totals);
        const auto joined = [](const std::vector<const char*>& names, const TScheduleVariables& v) {
            std::string out;
            for (const char* n : names)
                out += (out.empty() ? "" : " ") + v.value(n);
            return out;
        };
        // Each cell becomes one flow paragraph: its heading words, a colon, its text words, then
        // its value.
        m_doc.flow.push_back({TFlowBlock::Kind::Paragraph,
                              joined(cells[i].heading, m_vars) + ": " +
                                  joined(cells[i].text, m_vars) + " " +
                                  m_vars.value(cells[i].value),
                              {},
                              false});
    }
    m_composer.add(std::move(b));
}

} // namespace

// Each call lays out with a new ScheduleLayout, so the header, footer and shading state start
// afresh.
TReportDocument layoutSchedule(const TScheduleReportData& data, const TTextMeasurer& measurer) {
    return ScheduleLayout(data, measurer).run();
}
