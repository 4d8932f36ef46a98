/*
 * Lays out the spreadsheet and word-processor export as numbered rows of cells. A Builder walks
 * the input once: page header and footer texts, the heading block, the cash-flow data and the
 * schedule in the order the options choose, the closing block, and last the column widths, which
 * scan every line already laid out. Each section advances the shared row counter m_row and tags
 * each line it appends with that row, so gaps between sections are skipped row numbers. The
 * schedule keeps running quarter, year and grand totals that each total row prints and resets.
 */
#include "office_report.h"

#include "calc_date_math_ex.h"
#include "equations.h"
#include "report_language.h"
#include "schedule_report.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCaptionSeparator = " : ";

// Drops spaces, tabs, CR and LF at both ends, e.g. "  12 " gives begin 2 and end 3, so "12"; a
// text of only those characters, or an empty one, gives an empty string, which the callers treat
// as absent.
std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Running totals of one period: the six event columns, interest and principal, and the
// three U.S. Rule sums.
struct Totals {
    // Indexed by type column minus one, so a layout's type columns must number at most six.
    std::array<double, 6> type{};
    // interest and principal are summed for ordinary layouts, intAcc, intPaid and prnPaid for U.S.
    // Rule layouts; totalRow prints the matching set.
    double interest = 0, principal = 0, intAcc = 0, intPaid = 0, prnPaid = 0;
};

// Holds references to the input and masks, which must outlive it, plus the row counter and
// schedule state the section methods share; build() moves its result out, so one Builder serves
// one build.
class Builder {
public:
    Builder(const TOfficeReportInput& in, const TMasks& masks) : m_in(in), m_masks(masks) {}

    // The sections run in a fixed order because each takes its rows from m_row where the previous
    // one left it; columnWidths comes last since it reads every line.
    TOfficeReport build() {
        TAmortScheduleReportClass captions(m_masks);
        TScheduleReportInput captionInput;
        captionInput.layout = m_in.schedule.layout;
        captionInput.options = m_in.schedule.options;
        captionInput.compute = m_in.schedule.compute;
        // prepare must precede buildCaptions, and both must run before any section reads a caption
        // through m_captions.
        captions.prepare(captionInput);
        captions.buildCaptions();
        // Points at the local captions object, so it is valid only while build runs and is cleared
        // before returning.
        m_captions = &captions;

        m_out.layoutCode = m_in.schedule.layout.code;
        m_out.wholeDollar = m_in.schedule.options.wholeDollar;
        // Column A (line number or label) and the date column B, the type columns, then six U.S.
        // Rule amount columns or three others: with four type columns that is 12 or 9.
        m_out.scheduleColumns = 2 + m_in.schedule.layout.typeColumns() + (m_in.schedule.layout.usRule() ? 6 : 3);
        m_out.fonts = captions.reportFonts();
        pageHeader();
        heading();
        // 0 puts the cash-flow data above the schedule, 1 below it, and any other value leaves it
        // out.
        switch (m_in.schedule.options.cashFlowPosition) {
        case 0:
            cashFlow();
            schedule();
            break;
        case 1:
            schedule();
            cashFlow();
            break;
        default:
            schedule();
            break;
        }
        closing();
        columnWidths();
        m_captions = nullptr;
        return std::move(m_out);
    }

private:
    // ---- cells ----
    TOfficeCell number(long double value, TOfficeFormat format) const {
        // The value is what the spreadsheet stores and the text its display form; dates are
        // floored to whole day serials, e.g. 45000.7 becomes 45000, and Percent3 keeps percent
        // units, e.g. 7.5 for 7.5 %.
        TOfficeCell c;
        c.kind = TOfficeCell::Kind::Number;
        c.value = static_cast<double>(value);
        c.format = format;
        switch (format) {
        case TOfficeFormat::Amount:
            // The cents stay in the cell, so sums over the sheet match the schedule's.
            c.value = static_cast<double>(roundTo(2, value));
            c.text = amountText(value);
            break;
        case TOfficeFormat::Count:
            c.text = m_masks.formatNumber(value, 0, false);
            break;
        case TOfficeFormat::Date:
            c.value = std::floor(c.value);
            // Date uses the schedule's own date mask, ShortDate the regional short date.
            c.text = TMasks::formatDate(c.value, m_masks.dateMask());
            break;
        case TOfficeFormat::ShortDate:
            c.value = std::floor(c.value);
            c.text = m_masks.formatDate(c.value);
            break;
        case TOfficeFormat::Percent3:
            c.text = m_masks.formatNumber(value, 3, true) + "%";
            break;
        }
        return c;
    }
    TOfficeCell amount(long double v) const { return number(v, TOfficeFormat::Amount); }
    // Two decimals, or none with WholeDollar; the cell value keeps its cents either way.
    std::string amountText(long double v) const {
        return m_masks.formatNumber(v, m_in.schedule.options.wholeDollar ? 0 : 2, true);
    }
    std::string currencyText(long double v) const {
        return m_masks.regional().currencySymbol + " " + amountText(v);
    }

    // Appends an empty line at the current row and returns it; the reference is invalidated by the
    // next append to m_out.lines, so callers fill a line before starting another.
    TOfficeLine& line(TOfficeLineKind kind) {
        m_out.lines.push_back({m_row, kind, {}});
        return m_out.lines.back();
    }
    // Columns are 1-based and must be at least 1; the cells grow with Empty cells as needed, e.g.
    // putting column 4 on an empty line gives four cells with the first three empty, and a smaller
    // column later overwrites in place.
    static void put(TOfficeLine& l, int column, TOfficeCell c) {
        if (static_cast<int>(l.cells.size()) < column)
            l.cells.resize(static_cast<std::size_t>(column));
        l.cells[static_cast<std::size_t>(column - 1)] = std::move(c);
    }
    void textLine(TOfficeLineKind kind, std::string text) {
        put(line(kind), 1, TOfficeCell::label(std::move(text)));
    }

    // ---- page header and heading block ----
    void pageHeader() {
        const TReportOptions& o = m_in.schedule.options;
        if (o.displayDate)
            m_out.rightHeader += m_in.todayText + "  ";
        if (o.displayTime)
            m_out.rightHeader += m_in.nowText + "  ";
        if (o.showHeader)
            m_out.leftHeader = o.headerText;
        if (o.showFooter)
            m_out.leftFooter = o.footerText;
    }

    std::string compoundingName(Frequency f, bool exactDays) const {
        // ExactSimple compounding is always named with the exact-days flag set.
        return reportFrequencyName(f, exactDays || f == Frequency::ExactSimple);
    }

    void heading() {
        const TReportOptions& o = m_in.schedule.options;
        const std::string label = trimmed(m_in.schedule.label);
        // A blank label adds no rows. The label and compounding lines each move one row down
        // before writing and one after, leaving an empty row after each; the rate lines move only
        // before, so they sit on consecutive rows.
        if (o.displayLabel && !label.empty()) {
            ++m_row;
            textLine(TOfficeLineKind::Label, label);
            ++m_row;
        }
        if (o.displayCompound) {
            ++m_row;
            textLine(TOfficeLineKind::Heading,
                     m_captions->periodCaption() + compoundingName(m_in.schedule.compute.compounding, false));
            ++m_row;
        }
        const auto rate = [&](bool on, const char* caption, double percent, int decimals) {
            if (!on)
                return;
            ++m_row;
            textLine(TOfficeLineKind::Heading, reportText(caption) + kCaptionSeparator +
                                                   m_masks.formatNumber(percent, decimals, true) +
                                                   " %");
        };
        rate(o.includeNominalRate, N_("Nominal Annual Rate"), m_in.schedule.compute.nominalRate, 3);
        rate(o.includeEffectiveRate, N_("Effective Annual Rate"), m_in.effectiveRate, 3);
        rate(o.includePeriodicRate, N_("Periodic Rate"), m_in.periodicRate, 5);
        rate(o.includeDailyRate, N_("Daily Rate:"), m_in.dailyRate, 5);
    }

    // ---- cash-flow data ----
    void cashFlow() {
        // The title sits two rows below the previous content, the captions two below the title and
        // the first data row two below the captions; each later row follows the last detail line
        // of the one before.
        m_row += 2;
        textLine(TOfficeLineKind::SectionTitle, reportText(N_("CASH FLOW DATA")));
        m_row += 2;
        TOfficeLine& header = line(TOfficeLineKind::CashFlowHeader);
        int column = 1;
        for (const char* caption :
             {"", N_("Event"), N_("Date"), N_("Amount"), N_("Number"), N_("Period"), N_("EndDate")})
            put(header, column++, TOfficeCell::label(reportText(caption)));
        m_row += 2;
        for (const TReportRowClass& r : m_in.rows.items) {
            cashFlowRow(r);
            ++m_row;
        }
    }

    void cashFlowRow(const TReportRowClass& r) {
        // Columns A to G: line number, event name, date, amount, number, period and end date,
        // matching the captions above.
        TOfficeLine& l = line(TOfficeLineKind::CashFlowRow);
        put(l, 1, number(r.lineNumber, TOfficeFormat::Count));
        put(l, 2, TOfficeCell::label(m_in.schedule.eventNames.nameOf(r.eventType)));
        put(l, 3, number(r.date, TOfficeFormat::ShortDate));
        // A rate change fills column D with one text holding the rate and compounding, and skips
        // the number, period and detail lines.
        if (r.isRateChange()) {
            put(l, 4,
                TOfficeCell::label(reportText(N_("Rate:")) + " " +
                                   m_masks.formatNumber(r.amount, 3, true) + " %    " +
                                   m_captions->compoundingCaption() + kCaptionSeparator +
                                   compoundingName(r.compounding, r.simpleInterest != 0)));
            return;
        }
        if (static_cast<SpecialSeries>(r.seriesKind) == SpecialSeries::InterestOnly)
            put(l, 4, TOfficeCell::label(reportText(kInterestOnlyText)));
        else
            put(l, 4, amount(r.amount));
        const std::string count = trimmed(r.numberText);
        // A numeric count only when number is non-negative and the text is blank or exactly its
        // digits, e.g. 360 with "360"; any other text stays a label in its own words.
        if (r.number >= 0 && (count.empty() || count == std::to_string(r.number)))
            put(l, 5, number(r.number, TOfficeFormat::Count));
        else
            put(l, 5, TOfficeCell::label(count));
        // A single occurrence (number 1) has no period or end date.
        if (r.number != 1) {
            put(l, 6, TOfficeCell::label(reportFrequencyName(r.period)));
            put(l, 7, number(r.endDate, TOfficeFormat::ShortDate));
        }
        if (r.description == kPointsAndFeesText)
            pointsAndFees(r);
        seriesDetail(r);
    }

    // Each detail takes the next row, caption in column B and value in column D; a null value
    // leaves D empty.
    void detail(std::string caption, const TOfficeCell* value) {
        ++m_row;
        TOfficeLine& l = line(TOfficeLineKind::CashFlowDetail);
        put(l, 2, TOfficeCell::label(std::move(caption)));
        if (value)
            put(l, 4, *value);
    }

    void pointsAndFees(const TReportRowClass& r) {
        // Points are a percent of the row amount, e.g. 2 on 200000 gives 4000.
        const long double points = m_in.pointsPercent * static_cast<long double>(r.amount) / 100;
        // The per-diem is charged in cents, as the schedule charges it.
        const long double perDay = roundTo(2, m_in.schedule.compute.nominalRate /
                                                  daysInYearFromIndex(m_in.schedule.compute.yearLength) /
                                                  100.0L * r.amount);
        // E.g. 6 % on 100000 over a 360-day year is 16.666…, charged as 16.67, so 15 prepaid days
        // give 250.05.
        const long double prepaid = m_in.prepaidDays * perDay;
        const TOfficeCell pointsCell = amount(points), prepaidCell = amount(prepaid),
                          otherCell = amount(m_in.otherCharges);
        detail("    " + withValue(reportText(N_("Points %1 %")),
                                  m_masks.formatNumber(m_in.pointsPercent, 3, true)),
               &pointsCell);
        detail("    " + withValues(reportText(N_("Prepaid Days %1 days @ %2")),
                                   {std::to_string(m_in.prepaidDays), amountText(perDay)}),
               &prepaidCell);
        detail("    " + reportText(N_("Other Charges")) + " ", &otherCell);
    }

    // The captions of a special series, each with its value beside it in the amount
    // column, so the sheet shows what the series does.
    void seriesDetail(const TReportRowClass& r) {
        // A row without series data reads as a default series.
        const TSpecialSeriesClass s = r.series.value_or(TSpecialSeriesClass{});
        const auto count = [&](int n) { return number(n, TOfficeFormat::Count); };
        const auto pct = [&](double p) { return number(p, TOfficeFormat::Percent3); };
        std::vector<TOfficeCell> values;
        switch (static_cast<SpecialSeries>(r.seriesKind)) {
        case SpecialSeries::ExistingFixed:
            values = {amount(s.existingNoteBalance), pct(s.existingNoteRate)};
            break;
        case SpecialSeries::AmountStep:
            values = {amount(s.amountStep), count(s.amountStepCount)};
            break;
        case SpecialSeries::PercentStep:
            values = {pct(s.percentStep), count(s.percentStepCount)};
            break;
        case SpecialSeries::SkipSeries:
            values = {count(s.skipPayCount), amount(s.skipAmount), count(s.skipCount)};
            break;
        case SpecialSeries::MonthlySkip:
            values = {TOfficeCell{}, amount(s.monthlySkipAmount)};
            break;
        default:
            break;
        }
        // The k-th caption pairs with the k-th value; an empty caption is skipped but still uses
        // its index, so the pairing holds. Captions past the values, and MonthlySkip's first one,
        // get no value.
        for (std::size_t k = 0; k < r.ssTexts.size(); ++k) {
            if (r.ssTexts[k].empty())
                continue;
            const TOfficeCell* v = k < values.size() && !values[k].empty() ? &values[k] : nullptr;
            detail("   " + r.ssTexts[k], v);
        }
    }

    // ---- schedule ----
    int typeColumn(int k) const { return 2 + k; } // k 1-based: C..H
    // Amount columns follow the type columns, e.g. with four type columns amountColumn(1) is 7,
    // column G.
    int amountColumn(int k) const { return 2 + m_in.schedule.layout.typeColumns() + k; }

    void schedule() {
        m_row += 2;
        textLine(TOfficeLineKind::SectionTitle, m_captions->title());
        m_row += 2;
        TOfficeLine& header = line(TOfficeLineKind::ScheduleHeader);
        put(header, 1, TOfficeCell::label(""));
        put(header, 2, TOfficeCell::label(reportText(N_("Date"))));
        for (int k = 1; k <= m_in.schedule.layout.typeColumns(); ++k)
            put(header, typeColumn(k), TOfficeCell::label(m_captions->typeCaption(k)));
        const char* principal = m_in.schedule.layout.principalHeading.c_str();
        const std::vector<const char*> amounts =
            m_in.schedule.layout.usRule()
                ? std::vector<const char*>{N_("Interest Accrued"), N_("Interest Paid"),
                                           N_("Principal Paid"), N_("Interest"), principal,
                                           N_("Total")}
                : std::vector<const char*>{N_("Interest"), principal, N_("Balance")};
        for (std::size_t k = 0; k < amounts.size(); ++k)
            put(header, amountColumn(static_cast<int>(k) + 1),
                TOfficeCell::label(reportText(amounts[k])));
        m_row += 2;

        // Only transactions inside the report range are copied, and the numbering and totals below
        // count these alone.
        m_lines.clear();
        for (const TTransactionClass& t : m_in.schedule.transactions)
            if (m_in.schedule.options.inRange(t.date))
                m_lines.push_back(t);
        m_index = 1;
        m_unnumbered = 0;
        m_rateRow = 0;
        m_quarter = m_year = m_grand = Totals{};
        m_quarterEnd = m_yearEnd = false;
        // Each line takes one step, a rate change two.
        const std::size_t cap = 2 * m_lines.size() + 2;
        // The two extra steps are a margin; the loop also ends when the last line is done or when
        // scheduleLine cannot resolve a line's event type, which drops the remaining lines and
        // their totals.
        for (std::size_t step = 0; step < cap && m_index <= m_lines.size(); ++step)
            if (!scheduleLine())
                break;
    }

    void addUp(int column, long double v) {
        // Rounds to cents before adding, so totals equal the sum of the shown figures: 1.004 twice
        // adds 2.00, not 2.008, which would show as 2.01.
        const double cents = static_cast<double>(roundTo(2, v));
        for (Totals* s : {&m_quarter, &m_year, &m_grand})
            s->type[static_cast<std::size_t>(column)] += cents;
    }
    // Adds to one field of one sums set; callers loop over the quarter, year and grand sets.
    static void addUp(double Totals::*field, Totals& s, long double v) {
        s.*field += static_cast<double>(roundTo(2, v));
    }

    bool scheduleLine() {
        // m_index is 1-based, so this is the current line and m_lines[m_index] the next one.
        const TTransactionClass& t = m_lines[m_index - 1];
        EventType type{};
        if (!TAmortScheduleReportClass::lineEventType(t, m_in.schedule.rowEventTypes, m_in.schedule.layout.category,
                                                      type))
            return false;
        const std::string eventName = m_in.schedule.eventNames.nameOf(type);
        const bool last = m_index == m_lines.size();
        const TReportOptions& o = m_in.schedule.options;
        // On the last line the period flags keep their earlier values, but the totals below fire
        // anyway because last is tested beside them.
        if (!last) {
            const auto ends = TAmortScheduleReportClass::periodEnds(o.fiscalYearEnd, t.date,
                                                                    m_lines[m_index].date);
            m_quarterEnd = ends.quarter;
            m_yearEnd = ends.year;
        }

        TOfficeLine l{m_row, TOfficeLineKind::ScheduleLine, {}};
        const bool cash = t.flowKind != FlowKind::RateChange;
        if (cash) {
            // Numbered payments show m_index minus the unnumbered lines so far, e.g. payment,
            // unnumbered event, payment shows 1, the event's name, 2.
            if (TAmortScheduleReportClass::isNumberedPayment(type)) {
                put(l, 1, number(static_cast<long double>(m_index) - m_unnumbered,
                                 TOfficeFormat::Count));
            } else {
                put(l, 1, TOfficeCell::label(eventName));
                ++m_unnumbered;
            }
            m_rateRow = 0;
        } else {
            // A rate change takes two calls: the first row (1) shows "Rate", the date and the
            // line's amounts and counts as unnumbered since it uses an index; the second (2) shows
            // the new rate and compounding and no amounts.
            m_rateRow = m_rateRow == 1 ? 2 : 1;
            if (m_rateRow == 1) {
                put(l, 1, TOfficeCell::label(reportText(N_("Rate"))));
                ++m_unnumbered;
            } else {
                put(l, 2, number(t.date, TOfficeFormat::Date));
                put(l, 3, TOfficeCell::label(reportText(N_("Rate:"))));
                put(l, 4, number(t.rate * 100, TOfficeFormat::Percent3));
                put(l, 5, TOfficeCell::label(m_captions->compoundingCaption() + kCaptionSeparator));
                put(l, 6, TOfficeCell::label(compoundingName(t.compounding, t.simpleInterest != 0)));
            }
        }
        if (m_rateRow != 2) {
            put(l, 2, number(t.date, TOfficeFormat::Date));
            if (cash) {
                const auto amounts =
                    TAmortScheduleReportClass::typeColumnAmounts(m_in.schedule.layout, t, eventName);
                for (int k = 1; k <= m_in.schedule.layout.typeColumns(); ++k) {
                    put(l, typeColumn(k), amount(amounts[static_cast<std::size_t>(k - 1)]));
                    addUp(k - 1, amounts[static_cast<std::size_t>(k - 1)]);
                }
            }
            lineAmounts(l, t);
        }
        // TotalsOnly hides every line row and IncludeRateChanges governs rate-change rows, but
        // hidden lines still add to the totals.
        const bool shown = !o.totalsOnly && (cash || o.includeRateChanges);
        if (shown)
            m_out.lines.push_back(std::move(l));

        // The index moves on after a cash line or a rate change's second row; only then can a
        // period close.
        if (cash || m_rateRow == 2)
            ++m_index;
        const bool closes = cash || m_rateRow == 2;
        if (closes && o.qtrTotals && (m_quarterEnd || last)) {
            const int q = TAmortScheduleReportClass::fiscalQuarter(o.fiscalYearEnd, t.date);
            // Each total row goes on the next row and leaves an empty row after it, e.g. a line at
            // row 20 with quarter and year totals puts them at rows 21 and 23 and the next line at
            // 25.
            totalRow(m_row + 1, TAmortScheduleReportClass::quarterLabel(q), m_quarter, t);
            m_row += 2;
        }
        if (closes && o.yearTotals && (m_yearEnd || last)) {
            // The year label is the civil year of the fiscal year end computed for the line's
            // date.
            const int year = civilFromSerial(TMasks::fiscalYearEnd(o.fiscalYearEnd, t.date)).year;
            totalRow(m_row + 1,
                     withValue(reportText(N_("%1 Totals")), std::to_string(year)) + kCaptionSeparator,
                     m_year, t);
            m_row += 2;
        }
        if (closes && last && o.grandTotals) {
            ++m_row;
            totalRow(m_row, reportText(N_("Grand  Totals")) + kCaptionSeparator, m_grand, t, true);
        }
        if (!o.totalsOnly)
            ++m_row;
        return true;
    }

    void lineAmounts(TOfficeLine& l, const TTransactionClass& t) {
        if (!m_in.schedule.layout.usRule()) {
            const int category = m_in.schedule.layout.category;
            // For categories 2 and 4 the principal column shows the line's net change, and that
            // figure is what the totals add.
            const long double principal =
                category == 2 || category == 4 ? t.netChange : t.principal;
            put(l, amountColumn(1), amount(t.interest));
            put(l, amountColumn(2), amount(principal));
            put(l, amountColumn(3), amount(t.balance));
            for (Totals* s : {&m_quarter, &m_year, &m_grand}) {
                addUp(&Totals::interest, *s, t.interest);
                addUp(&Totals::principal, *s, principal);
            }
            return;
        }
        // U.S. Rule: six columns, of which only accrued interest, interest paid and principal paid
        // are summed; the other three are balances.
        put(l, amountColumn(1), amount(t.interest));
        put(l, amountColumn(2), amount(t.interestPaid));
        put(l, amountColumn(3), amount(t.principal));
        put(l, amountColumn(4), amount(t.unpaidInterest));
        put(l, amountColumn(5), amount(t.principalBalance));
        put(l, amountColumn(6), amount(t.balance));
        // A rate change accrues interest up to its date, shown or not; its second row
        // repeats the same line and adds nothing.
        for (Totals* s : {&m_quarter, &m_year, &m_grand}) {
            addUp(&Totals::intAcc, *s, t.interest);
            addUp(&Totals::intPaid, *s, t.interestPaid);
            addUp(&Totals::prnPaid, *s, t.principal);
        }
    }

    // A total row: the period's sums; with "TotalsOnly" (no line rows above it) also the
    // balances at the end of the period. The grand row carries sums only.
    void totalRow(int row, std::string caption, Totals& sums, const TTransactionClass& t,
                  bool grand = false) {
        // Balances come from t, the line that closed the period, and only with TotalsOnly on a
        // non-grand row; otherwise those columns stay empty.
        TOfficeLine l{row, TOfficeLineKind::TotalRow, {}};
        put(l, 1, TOfficeCell::label(std::move(caption)));
        for (int k = 1; k <= m_in.schedule.layout.typeColumns(); ++k)
            put(l, typeColumn(k), amount(sums.type[static_cast<std::size_t>(k - 1)]));
        const bool balances = m_in.schedule.options.totalsOnly && !grand;
        if (m_in.schedule.layout.usRule()) {
            put(l, amountColumn(1), amount(sums.intAcc));
            put(l, amountColumn(2), amount(sums.intPaid));
            put(l, amountColumn(3), amount(sums.prnPaid));
            if (balances) {
                put(l, amountColumn(4), amount(t.unpaidInterest));
                put(l, amountColumn(5), amount(t.principalBalance));
                put(l, amountColumn(6), amount(t.balance));
            }
        } else {
            put(l, amountColumn(1), amount(sums.interest));
            put(l, amountColumn(2), amount(sums.principal));
            if (balances)
                put(l, amountColumn(3), amount(t.balance));
        }
        // Clears the printed set so the next period starts from zero; the other two sets keep
        // running.
        sums = Totals{};
        m_out.lines.push_back(std::move(l));
    }

    // ---- closing block ----
    void closing() {
        // The rounding message needs both the option and a non-empty text and sits three rows
        // down.
        if (m_in.schedule.options.roundingMessage != 0 && !m_in.roundingMessage.empty()) {
            m_row += 3;
            textLine(TOfficeLineKind::Rounding, m_in.roundingMessage);
        }
        if (!m_in.schedule.options.aprInfo)
            return;
        const TDisclosureFigures& f = m_in.disclosure;
        // Each box's title and sentence take consecutive rows; the first box is five rows down,
        // the rest two below the previous sentence.
        const auto box = [&](int gap, const char* title, const std::string& text) {
            m_row += gap;
            textLine(TOfficeLineKind::AprTitle, reportText(title));
            ++m_row;
            textLine(TOfficeLineKind::AprText, text);
        };
        box(5, N_("ANNUAL PERCENTAGE RATE"),
            reportText(N_("The cost of your credit as a yearly rate")) + kCaptionSeparator +
                m_masks.formatNumber(static_cast<double>(f.apr), 3, true) + " %");
        box(2, N_("FINANCE CHARGE"),
            reportText(N_("The dollar amount the credit will cost you")) + kCaptionSeparator +
                currencyText(f.financeCharge));
        box(2, N_("Amount Financed"),
            reportText(N_("The amount of credit provided to you or on your behalf")) + kCaptionSeparator +
                currencyText(f.amountFinanced));
        box(2, N_("Total of Payments"),
            reportText(N_("The amount you will have paid after you have made all payments as "
                          "scheduled")) +
                kCaptionSeparator + currencyText(f.totalOfPayments));
    }

    // The given widths, widened where a figure would not fit (a spreadsheet shows a
    // number too wide for its column as "###").
    void columnWidths() {
        // Starting widths for A to H; columns past H start at 10.
        std::vector<double> widths = {8, 20, 10, 15, 10, 10, 10, 10};
        for (const TOfficeLine& l : m_out.lines) {
            for (std::size_t c = 0; c < l.cells.size(); ++c) {
                if (l.cells[c].kind != TOfficeCell::Kind::Number)
                    continue;
                if (widths.size() <= c)
                    widths.resize(c + 1, 10);
                // Only numeric cells widen a column, to their text length plus two: a 14-character
                // amount in column D raises its 15 to 16, while labels may overflow.
                widths[c] = std::max(widths[c], static_cast<double>(l.cells[c].text.size()) + 2);
            }
        }
        m_out.columnWidths = std::move(widths);
    }

    const TOfficeReportInput& m_in;
    const TMasks& m_masks;
    const TAmortScheduleReportClass* m_captions = nullptr;
    TOfficeReport m_out;
    // Starts at 0 and every section advances it before writing, so no line lands on row 0.
    int m_row = 0;

    TTransactionsList m_lines; // inside the report range
    // 1-based index of the next transaction in m_lines.
    std::size_t m_index = 1;
    // Lines that used an index without getting a payment number.
    int m_unnumbered = 0;
    // 0 outside a rate change, 1 or 2 for its first or second row.
    int m_rateRow = 0;
    Totals m_quarter, m_year, m_grand;
    bool m_quarterEnd = false, m_yearEnd = false;
};

} // namespace

// Searches lines in order and returns the cell of the first line at that row holding that column;
// a column below 1, or a row no line reaches, gives nullptr.
const TOfficeCell* TOfficeReport::cell(int row, int column) const {
    for (const TOfficeLine& l : lines)
        if (l.row == row && column >= 1 && column <= static_cast<int>(l.cells.size()))
            return &l.cells[static_cast<std::size_t>(column - 1)];
    return nullptr;
}

int TOfficeReport::pageWidthPoints() const {
    // Layout codes not listed get the widest page.
    switch (layoutCode) {
    case 0:
    case 1:
        return 600;
    case 2:
    case 3:
    case 6:
    case 7:
        return 752;
    case 4:
    case 5:
        return 952;
    default:
        return 1100;
    }
}

TOfficeReport buildOfficeReport(const TOfficeReportInput& in, const TMasks& masks) {
    return Builder(in, masks).build();
}

// Bijective base 26, last letter first: column 28 gives (28 - 1) % 26 = 1, 'B', then c = 27 / 26 =
// 1 gives 'A', so row 5 yields "AB5"; a column of 0 or less yields the row number alone.
std::string cellName(int row, int column) {
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}
