/*
 * Turns a model's transactions into the rows of the printed amortization schedule, each row a
 * TScheduleClass of formatted texts. build() resets the state, keeps the transactions whose dates
 * are in the report's range, then calls buildRow() once per step. Each step turns one transaction,
 * or one half of a rate change, into a row. Every row adds its amounts to the running quarter,
 * year and grand sums, and a quarter or year total written onto a row zeroes that period's sums.
 * TScheduleField looks up a row member from a case-insensitive name, so layout code can read any
 * row text by name.
 */
#include "schedule_report.h"

#include "calc_date_math_ex.h"
#include "equations.h"
#include "report_language.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace {

// Put between a label and its value, both after the quarter and year total labels and inside the
// rate-change text.
constexpr const char* kSeparator = " : ";
// Passed as the tail to reportCaptionWithLeader for every rate caption that buildTitle makes.
constexpr const char* kLeaderTail = "  :   ";

// Case-insensitive equality of whole strings. Different lengths return false before any character
// is compared. The cast to unsigned char keeps std::tolower defined for bytes above 127.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// std::floor drops the time of day, so dates compare by calendar day. Unlike a plain cast, it also
// moves a negative serial down to the earlier day.
int wholeDay(double serial) {
    return static_cast<int>(std::floor(serial));
}

// Only writeQuarterTotal, writeYearTotal and writeGrandTotal set these labels, so an empty label
// means that kind of total is absent.
bool hasTotals(const TScheduleClass& r) {
    return !r.dQtrNo.empty() || !r.dYrNo.empty() || !r.dGrandNo.empty();
}

// Moves the quarter, year and grand totals of `from` onto `to`; false when `to`
// already carries totals of the same kind.
bool moveTotals(TScheduleClass& from, TScheduleClass& to) {
    // Any single clash rejects the whole move before anything is touched. The caller then never
    // has to deal with a half-moved row.
    if ((!from.dQtrNo.empty() && !to.dQtrNo.empty()) ||
        (!from.dYrNo.empty() && !to.dYrNo.empty()) ||
        (!from.dGrandNo.empty() && !to.dGrandNo.empty()))
        return false;
    if (!from.dQtrNo.empty()) {
        to.dQtrNo = std::move(from.dQtrNo);
        to.dQtrN = from.dQtrN;
        to.dTypeQtr = std::move(from.dTypeQtr);
        to.dIntAccQtr = std::move(from.dIntAccQtr);
        to.dIntPaidQtr = std::move(from.dIntPaidQtr);
        to.dPrinPaidQtr = std::move(from.dPrinPaidQtr);
        to.dPrincipalQtr = std::move(from.dPrincipalQtr);
        to.dinterestQtr = std::move(from.dinterestQtr);
        to.dTotalQtr = std::move(from.dTotalQtr);
    }
    if (!from.dYrNo.empty()) {
        to.dYrNo = std::move(from.dYrNo);
        to.dYrN = from.dYrN;
        to.dTypeYr = std::move(from.dTypeYr);
        to.dIntAccYr = std::move(from.dIntAccYr);
        to.dIntPaidYr = std::move(from.dIntPaidYr);
        to.dPrinPaidYr = std::move(from.dPrinPaidYr);
        to.dPrincipalYr = std::move(from.dPrincipalYr);
        to.dinterestYr = std::move(from.dinterestYr);
        to.dTotalYr = std::move(from.dTotalYr);
    }
    if (!from.dGrandNo.empty()) {
        to.dGrandNo = std::move(from.dGrandNo);
        to.dTypeGrand = std::move(from.dTypeGrand);
        to.dIntAccGrand = std::move(from.dIntAccGrand);
        to.dIntPaidGrand = std::move(from.dIntPaidGrand);
        to.dPrnPaidGrand = std::move(from.dPrnPaidGrand);
        to.dPrincipalGrand = std::move(from.dPrincipalGrand);
        to.dinterestGrand = std::move(from.dinterestGrand);
    }
    return true;
}

// A row kept only for the totals it carries: its detail texts are cleared.
void clearDetail(TScheduleClass& r) {
    // The date and all totals are kept. Only the event, amount and rate texts are emptied, so the
    // row prints as a totals line under its date.
    r.dAmortNo.clear();
    r.dType = {};
    r.dIntAcc.clear();
    r.dIntPaid.clear();
    r.dPrincPaid.clear();
    r.dinterest.clear();
    r.dPrincipal.clear();
    r.dTotal.clear();
    r.dRateChangeStr.clear();
}

} // namespace

// ---------------------------------------------------------------------------------
// TScheduleClass

TScheduleField::TScheduleField(std::string_view name) {
    // Each entry pairs a field name with a pointer to a string member of TScheduleClass.
    struct Entry {
        const char* name;
        std::string TScheduleClass::*text;
    };
    // "dGrand" and "dGrandNo" both resolve to dGrandNo, so either name reads the grand-total
    // label.
    static const Entry kTexts[] = {
        {"dAmortNo", &TScheduleClass::dAmortNo},
        {"dAmortDate", &TScheduleClass::dAmortDate},
        {"dIntAcc", &TScheduleClass::dIntAcc},
        {"dIntPaid", &TScheduleClass::dIntPaid},
        {"dPrincPaid", &TScheduleClass::dPrincPaid},
        {"dinterest", &TScheduleClass::dinterest},
        {"dPrincipal", &TScheduleClass::dPrincipal},
        {"dTotal", &TScheduleClass::dTotal},
        {"dQtrNo", &TScheduleClass::dQtrNo},
        {"dIntAccQtr", &TScheduleClass::dIntAccQtr},
        {"dIntPaidQtr", &TScheduleClass::dIntPaidQtr},
        {"dPrinPaidQtr", &TScheduleClass::dPrinPaidQtr},
        {"dPrincipalQtr", &TScheduleClass::dPrincipalQtr},
        {"dinterestQtr", &TScheduleClass::dinterestQtr},
        {"dTotalQtr", &TScheduleClass::dTotalQtr},
        {"dYrNo", &TScheduleClass::dYrNo},
        {"dIntAccYr", &TScheduleClass::dIntAccYr},
        {"dIntPaidYr", &TScheduleClass::dIntPaidYr},
        {"dPrinPaidYr", &TScheduleClass::dPrinPaidYr},
        {"dPrincipalYr", &TScheduleClass::dPrincipalYr},
        {"dinterestYr", &TScheduleClass::dinterestYr},
        {"dTotalYr", &TScheduleClass::dTotalYr},
        {"dGrand", &TScheduleClass::dGrandNo},
        {"dGrandNo", &TScheduleClass::dGrandNo},
        {"dIntAccGrand", &TScheduleClass::dIntAccGrand},
        {"dIntPaidGrand", &TScheduleClass::dIntPaidGrand},
        {"dPrnPaidGrand", &TScheduleClass::dPrnPaidGrand},
        {"dPrincipalGrand", &TScheduleClass::dPrincipalGrand},
        {"dinterestGrand", &TScheduleClass::dinterestGrand},
        {"dRateChangeStr", &TScheduleClass::dRateChangeStr},
    };
    // Text members are searched first and the first match wins. A name found here never reaches
    // the number or dType checks.
    for (const Entry& e : kTexts)
        if (sameText(name, e.name)) {
            m_text = e.text;
            return;
        }
    // These three members are ints. of() turns them into decimal text.
    static const std::pair<const char*, int TScheduleClass::*> kNumbers[] = {
        {"dYrN", &TScheduleClass::dYrN},
        {"dQtrN", &TScheduleClass::dQtrN},
        {"iFinYear", &TScheduleClass::iFinYear},
    };
    for (const auto& [n, number] : kNumbers)
        if (sameText(name, n)) {
            m_number = number;
            return;
        }
    // "dType<k>" with an optional "Qtr", "Yr" or "Grand".
    if (name.size() >= 6 && sameText(name.substr(0, 5), "dType") && name[5] >= '1' &&
        name[5] <= '6') {
        // The digit picks the column: '1' gives index 0 and '6' gives index 5. For example,
        // "dType3Yr" resolves to index 2 of dTypeYr.
        m_index = static_cast<std::size_t>(name[5] - '1');
        const std::string_view rest = name.substr(6);
        // An unknown suffix such as "dType2Month" assigns no member pointer, so text() falls
        // through to its empty string.
        if (rest.empty())
            m_types = &TScheduleClass::dType;
        else if (sameText(rest, "Qtr"))
            m_types = &TScheduleClass::dTypeQtr;
        else if (sameText(rest, "Yr"))
            m_types = &TScheduleClass::dTypeYr;
        else if (sameText(rest, "Grand"))
            m_types = &TScheduleClass::dTypeGrand;
    }
}

// A numeric field is printed with std::to_string, for example dQtrN 3 becomes "3". Any other field
// returns its text, copied.
std::string TScheduleField::of(const TScheduleClass& row) const {
    return m_number != nullptr ? std::to_string(row.*m_number) : text(row);
}

// For a name that matched nothing, a function-local static empty string is returned, so the
// reference stays valid after the call.
const std::string& TScheduleField::text(const TScheduleClass& row) const {
    static const std::string none;
    if (m_text != nullptr)
        return row.*m_text;
    if (m_types != nullptr)
        return (row.*m_types)[m_index];
    return none;
}

// The name is resolved again on every call, with a scan of the tables each time. Layout code
// reading many rows can build one TScheduleField and reuse it.
std::string TScheduleClass::field(std::string_view name) const {
    return TScheduleField(name).of(*this);
}

// ---------------------------------------------------------------------------------
// TAmortScheduleReportClass

TAmortScheduleReportClass::TAmortScheduleReportClass(TMasks masks) : m_masks(std::move(masks)) {}

// Only stores the input. build() must run afterwards to produce any rows.
void TAmortScheduleReportClass::prepare(TScheduleReportInput input) {
    m_in = std::move(input);
}

// k counts from 1. A column the layout hides gets an empty caption instead of its stored one.
const std::string& TAmortScheduleReportClass::typeCaption(int k) const {
    static const std::string none;
    if (!m_in.layout.columnVisible(k))
        return none;
    return m_in.layout.captions[static_cast<std::size_t>(k - 1)];
}

// Whole-dollar reports drop the two decimals, matching the 0 or 2 decimals that amount() uses.
std::string TAmortScheduleReportClass::numberMask() const {
    return m_in.options.wholeDollar ? "###,###,##0" : "###,###,##0.00";
}

// Reads each of the kScheduleFontCount fonts from the options and then adjusts them in order:
// unreadable sizes are fixed first, the layout code is applied next, and the size cap comes last.
std::array<TReportFont, kScheduleFontCount> TAmortScheduleReportClass::reportFonts() const {
    std::array<TReportFont, kScheduleFontCount> fonts;
    for (int k = 0; k < kScheduleFontCount; ++k)
        fonts[static_cast<std::size_t>(k)] =
            m_in.options.font(documentFontOf(static_cast<TScheduleFontKind>(k)));
    // A font under 5 points cannot be read on paper: it prints at 11 points, regular.
    for (TReportFont& f : fonts)
        if (f.size < 5) {
            // All styles are cleared as well as the size being reset, so the replacement prints
            // plain.
            f.bold = f.italic = f.underline = f.strikeOut = false;
            f.setSize(11);
        }
    const int code = m_in.layout.code;
    // When the layout code modulo 6 is 2 or more, every font becomes plain. Codes 9 and above get
    // 8 points and the rest get 10. For example, code 8 gives 8 % 6 = 2, so 10 points, and code 14
    // gives 2, so 8 points. Returning here skips the 16-point cap.
    if (code % 6 >= 2) {
        // Three or more event columns only fit in a plain, small face.
        for (TReportFont& f : fonts) {
            f.bold = f.italic = f.underline = f.strikeOut = false;
            f.setSize(code >= 9 ? 8 : 10);
        }
        return fonts;
    }
    // Otherwise only the titles, body and totals are capped at 16 points. Header, label and footer
    // fonts keep their sizes.
    for (TScheduleFontKind k :
         {TScheduleFontKind::Titles, TScheduleFontKind::Body, TScheduleFontKind::Totals}) {
        TReportFont& f = fonts[static_cast<std::size_t>(k)];
        if (f.size > 16)
            f.setSize(16);
    }
    return fonts;
}

// Rows of these four event codes get a running payment number in buildRow. Every other event shows
// its name in the number column instead.
bool TAmortScheduleReportClass::isNumberedPayment(EventType t) {
    switch (code(t)) {
    case 9:
    case 11:
    case 13:
    case 15:
        return true;
    default:
        return false;
    }
}

// The clamp makes an out-of-range quarter print as the 1st or 4th label instead of indexing past
// the table.
std::string TAmortScheduleReportClass::quarterLabel(int quarter) {
    static const std::array<const char*, 4> names = {N_("1st Q Totals"), N_("2nd Q Totals"),
                                                     N_("3rd Q Totals"), N_("4th Q Totals")};
    return reportText(names[static_cast<std::size_t>(std::clamp(quarter, 1, 4) - 1)]) +
           kSeparator;
}

// A period closes on this row when its end day falls on or after this row's day and before the
// next row's day. For example, day 100, quarter end 105 and next day 110 closes the quarter here.
// If the next row falls on day 105, the end belongs to that row instead.
TAmortScheduleReportClass::PeriodEnds
TAmortScheduleReportClass::periodEnds(int yearEndMonth, double date, double nextDate) {
    const int next = wholeDay(nextDate);
    const int day = wholeDay(date);
    const int quarterEnd = wholeDay(TMasks::fiscalQuarterEnd(yearEndMonth, date));
    const int yearEnd = wholeDay(TMasks::fiscalYearEnd(yearEndMonth, date));
    return {day <= quarterEnd && quarterEnd < next, day <= yearEnd && yearEnd < next};
}

// Counts the months from the fiscal year-end month to the month of the date's quarter end. With a
// June year end, a quarter ending in September gives (9 - 6 + 12) % 12 = 3, and 3 / 3 = 1. A
// quarter ending in June gives 0, which is mapped to 4.
int TAmortScheduleReportClass::fiscalQuarter(int yearEndMonth, double date) {
    const int e = std::clamp(yearEndMonth, 1, 12);
    const int endMonth = civilFromSerial(TMasks::fiscalQuarterEnd(e, date)).month;
    const int monthsAfterYearEnd = (endMonth - e + 12) % 12;
    return monthsAfterYearEnd == 0 ? 4 : monthsAfterYearEnd / 3;
}

std::string TAmortScheduleReportClass::amount(long double value) const {
    return m_masks.formatNumber(value, m_in.options.wholeDollar ? 0 : 2, true);
}

// The value is rounded to 2 decimals before it is added to the quarter, year and grand sums alike.
void TAmortScheduleReportClass::addTo(int column, double value) {
    const double v = static_cast<double>(roundTo(2, value));
    for (Totals* t : {&m_quarter, &m_year, &m_grand})
        t->type[static_cast<std::size_t>(column)] += v;
}

// Under the US rule, three extra two-part captions head the accrued, paid and principal-paid
// columns. Otherwise those captions are emptied, so captions from an earlier build do not remain.
void TAmortScheduleReportClass::setCaptions() {
    const bool us = m_in.layout.usRule();
    m_interestCaption = reportText(N_("Interest"));
    m_principalCaption = reportText(m_in.layout.principalHeading.c_str());
    m_balanceCaption = reportText(us ? N_("Total") : N_("Balance"));
    if (us) {
        m_intAccCaption = {reportText(N_("Interest")), reportText(N_("Accrued"))};
        m_intPaidCaption = {reportText(N_("Interest")), reportText(N_("Paid"))};
        m_prnPaidCaption = {reportText(N_("Principal")), reportText(N_("Paid"))};
    } else {
        m_intAccCaption = m_intPaidCaption = m_prnPaidCaption = {};
    }
}

void TAmortScheduleReportClass::buildTitle() {
    const TReportComputeInfo& c = m_in.compute;
    m_title = reportText(N_("AMORTIZATION SCHEDULE")) + " - " +
              TMasks::computeSettingsDescription(code(c.computeMethod), code(c.canadianBasis),
                                                 code(c.canadianOddDays), c.yearLength,
                                                 reportText);
    // The compute method picks both the period caption with its leader and the word printed before
    // the compounding name in rateChangeText.
    switch (c.computeMethod) {
    case ComputeMethod::USRule:
        m_periodCaption = reportCaptionWithLeader(N_("Rate Period"), 14, kLeaderTail);
        m_compoundingCaption = reportText(N_("Rate Period"));
        break;
    case ComputeMethod::Canadian:
        m_periodCaption = reportCaptionWithLeader(N_("Interval"), 17, kLeaderTail);
        m_compoundingCaption = reportText(N_("Interval"));
        break;
    default:
        m_periodCaption = reportCaptionWithLeader(N_("Compound Period"), 10, kLeaderTail);
        m_compoundingCaption = reportText(N_("Compounding"));
        break;
    }
    m_nominalCaption = reportCaptionWithLeader(N_("Nominal Annual Rate"), 5, kLeaderTail);
    m_effectiveCaption = reportCaptionWithLeader(N_("Effective Annual Rate"), 4, kLeaderTail);
    m_periodicCaption = reportCaptionWithLeader(N_("Periodic Rate"), 17, kLeaderTail);
    m_dailyCaption = reportCaptionWithLeader(N_("Daily Rate:"), 22, kLeaderTail);
}

// Keeps the input order. Rows, totals and the period-end tests all depend on the transactions
// staying in date order.
void TAmortScheduleReportClass::filterRange() {
    m_lines.clear();
    for (const TTransactionClass& t : m_in.transactions)
        if (m_in.options.inRange(t.date))
            m_lines.push_back(t);
}

// Refreshes captions and title from the stored input without touching rows, sums or the filtered
// lines.
void TAmortScheduleReportClass::buildCaptions() {
    setCaptions();
    buildTitle();
}

// m_index counts from 1 into m_lines. filterRange must run before buildRow, because buildRow reads
// m_lines through that index.
void TAmortScheduleReportClass::reset() {
    m_rows.clear();
    m_index = 1;
    m_unnumbered = 0;
    m_rateRow = RateRow::None;
    m_quarter = m_year = m_grand = Totals{};
    m_quarterEnd = m_yearEnd = false;
    m_lastRow = false;
    setCaptions();
    filterRange();
    buildTitle();
}

// rowNumber 1..n picks the event type from rowEventTypes, and -1 marks a line the engine made. Any
// other value, such as 0 or n + 1, returns false, and that stops build().
bool TAmortScheduleReportClass::lineEventType(const TTransactionClass& t,
                                              const std::vector<EventType>& rowEventTypes,
                                              int category, EventType& type) {
    const int n = static_cast<int>(rowEventTypes.size());
    if (t.rowNumber >= 1 && t.rowNumber <= n) {
        type = rowEventTypes[static_cast<std::size_t>(t.rowNumber - 1)];
        return true;
    }
    if (t.rowNumber != -1)
        return false;
    // A line the engine made itself (a balloon): the first payment or loan name of the
    // schedule's event group.
    static const std::array<std::pair<int, int>, 4> kFirstTypes = {
        {{8, 9}, {10, 11}, {12, 13}, {14, 15}}};
    // The category is clamped to 1..4. For example, a repayment in category 3 gets code 13 and any
    // other flow gets 12. A rate change overrides both.
    const auto& pair =
        kFirstTypes[static_cast<std::size_t>(std::clamp(category, 1, 4) - 1)];
    if (t.flowKind == FlowKind::RateChange)
        type = EventType::RateChange;
    else
        type = static_cast<EventType>(t.flowKind == FlowKind::Repayment ? pair.second : pair.first);
    return true;
}

// The rate is scaled to percent with three decimals, so a rate of 0.0525 prints as 5.250 followed
// by " %".
std::string TAmortScheduleReportClass::rateChangeText(const TTransactionClass& t) const {
    const std::string compounding = reportFrequencyName(t.compounding, t.simpleInterest != 0);
    return reportText(N_("Rate")) + kSeparator + m_masks.formatNumber(t.rate * 100.0L, 3, true) +
           " %    " + m_compoundingCaption + kSeparator + compounding;
}

// Each of the six amounts defaults to zero. A transaction that is neither an advance nor a
// repayment leaves every column zero.
std::array<long double, 6>
TAmortScheduleReportClass::typeColumnAmounts(const TColumnLayout& layout, const TTransactionClass& t,
                                             const std::string& eventName) {
    std::array<long double, 6> amounts{};
    const bool advance = t.flowKind == FlowKind::Advance;
    const bool payment = t.flowKind == FlowKind::Repayment;
    if (layout.combined) {
        // Two columns: every advance in the first, every payment in the second.
        if (advance)
            amounts[0] = t.advance;
        else if (payment)
            amounts[1] = t.payment;
        return amounts;
    }
    // Columns with empty names stay zero. A named column takes the advance or payment whose event
    // name equals its own. Column 0 also takes the payment of an advance with a positive payment
    // when its name does not match.
    for (std::size_t k = 0; k < 6; ++k) {
        const std::string& name = layout.columnNames[k];
        if (name.empty())
            continue;
        if (advance && eventName == name)
            amounts[k] = t.advance;
        else if (payment && eventName == name)
            amounts[k] = t.payment;
        else if (k == 0 && advance && t.payment > 0)
            amounts[0] = t.payment;
    }
    return amounts;
}

void TAmortScheduleReportClass::fillTypeColumns(TScheduleClass& row, const TTransactionClass& t,
                                                const std::string& eventName) {
    // All six columns are formatted and summed, zero amounts included, so dType always holds six
    // texts.
    const std::array<long double, 6> amounts = typeColumnAmounts(m_in.layout, t, eventName);
    for (std::size_t k = 0; k < 6; ++k) {
        row.dType[k] = amount(amounts[k]);
        addTo(static_cast<int>(k), static_cast<double>(amounts[k]));
    }
}

void TAmortScheduleReportClass::fillAmounts(TScheduleClass& row, const TTransactionClass& t) {
    const auto add = [](double& sum, long double value) {
        sum += static_cast<double>(roundTo(2, value));
    };
    // Outside the US rule only interest, principal and balance are shown. Categories 2 and 4 show
    // the net change as principal, and every other category shows the principal.
    if (!m_in.layout.usRule()) {
        const int category = m_in.layout.category;
        const long double principal = category == 2 || category == 4 ? t.netChange : t.principal;
        row.dinterest = amount(t.interest);
        row.dPrincipal = amount(principal);
        row.dTotal = amount(t.balance);
        for (Totals* s : {&m_quarter, &m_year, &m_grand}) {
            add(s->interest, t.interest);
            add(s->principal, principal);
        }
        return;
    }
    // Under the US rule, interest accrued, interest paid and principal paid are summed. The
    // unpaid-interest and principal balances are shown but never summed.
    row.dIntAcc = amount(t.interest);
    row.dIntPaid = amount(t.interestPaid);
    row.dPrincPaid = amount(t.principal);
    row.dinterest = amount(t.unpaidInterest);
    row.dPrincipal = amount(t.principalBalance);
    row.dTotal = amount(t.balance);
    // A rate change accrues interest up to its date, shown or not; its second row
    // repeats the same line and adds nothing.
    for (Totals* s : {&m_quarter, &m_year, &m_grand}) {
        add(s->intAcc, t.interest);
        add(s->intPaid, t.interestPaid);
        add(s->prnPaid, t.principal);
    }
}

// The amounts of a quarter or year total: the period's sums, and the balance at its end.
void TAmortScheduleReportClass::writePeriodAmounts(const PeriodFields& f, Totals& sums,
                                                   const TTransactionClass& t) {
    // The fields in f refer into the row, so these writes land directly on the row being built.
    for (std::size_t k = 0; k < 6; ++k)
        f.type[k] = amount(sums.type[k]);
    f.total = amount(t.balance);
    if (m_in.layout.usRule()) {
        f.interest = amount(sums.intAcc);
        f.principal = amount(sums.prnPaid);
        f.intPaid = amount(sums.intPaid);
        // Under the two balance columns: the balances at the end of the period.
        f.intAcc = amount(t.unpaidInterest);
        f.prinPaid = amount(t.principalBalance);
    } else {
        f.interest = amount(sums.interest);
        f.principal = amount(sums.principal);
    }
    // Only the period's own sums are zeroed, so the next period starts from nothing. The grand
    // sums are never passed here and keep growing.
    sums = Totals{};
}

// The quarter number is kept in dQtrN next to its label, so that field can be read by name through
// TScheduleField.
void TAmortScheduleReportClass::writeQuarterTotal(TScheduleClass& row, const TTransactionClass& t) {
    const int quarter = fiscalQuarter(m_in.options.fiscalYearEnd, t.date);
    row.dQtrNo = quarterLabel(quarter);
    row.dQtrN = quarter;
    writePeriodAmounts({row.dTypeQtr, row.dTotalQtr, row.dinterestQtr, row.dPrincipalQtr,
                        row.dIntPaidQtr, row.dIntAccQtr, row.dPrinPaidQtr},
                       m_quarter, t);
}

// The label uses the calendar year in which the date's fiscal year ends. For a fiscal year ending
// in month 6 of year Y, every date in it is labelled "Y Totals" plus the separator.
void TAmortScheduleReportClass::writeYearTotal(TScheduleClass& row, const TTransactionClass& t) {
    const int year =
        civilFromSerial(TMasks::fiscalYearEnd(m_in.options.fiscalYearEnd, t.date)).year;
    row.dYrNo = withValue(reportText(N_("%1 Totals")), std::to_string(year)) + kSeparator;
    row.dYrN = year;
    writePeriodAmounts({row.dTypeYr, row.dTotalYr, row.dinterestYr, row.dPrincipalYr,
                        row.dIntPaidYr, row.dIntAccYr, row.dPrinPaidYr},
                       m_year, t);
}

// Called only once, on the row of the last transaction. There is no grand balance field, and the
// sums are not reset.
void TAmortScheduleReportClass::writeGrandTotal(TScheduleClass& row) {
    row.dGrandNo = reportText(N_("Grand  Totals"));
    for (std::size_t k = 0; k < 6; ++k)
        row.dTypeGrand[k] = amount(m_grand.type[k]);
    row.dIntAccGrand = amount(m_grand.intAcc);
    row.dIntPaidGrand = amount(m_grand.intPaid);
    row.dPrnPaidGrand = amount(m_grand.prnPaid);
    row.dPrincipalGrand = amount(m_grand.principal);
    row.dinterestGrand = amount(m_grand.interest);
}

// Returns false when the index has run past the lines or the line's event type cannot be resolved.
// Either case ends build().
bool TAmortScheduleReportClass::buildRow() {
    if (m_index < 1 || m_index > m_lines.size())
        return false;
    const TTransactionClass& t = m_lines[m_index - 1];
    EventType type{};
    if (!lineEventType(t, m_in.rowEventTypes, m_in.layout.category, type))
        return false;
    const std::string eventName = m_in.eventNames.nameOf(type);
    // On the last line there is no next date to compare, so both periods are forced to close.
    const bool last = m_index == m_lines.size();
    const int fiscalEnd = m_in.options.fiscalYearEnd;

    if (!last) {
        const PeriodEnds ends = periodEnds(fiscalEnd, t.date, m_lines[m_index].date);
        m_quarterEnd = ends.quarter;
        m_yearEnd = ends.year;
    } else {
        // The schedule ends here: the running quarter and year close on this row.
        m_quarterEnd = m_yearEnd = true;
    }

    TScheduleClass row;
    row.dAmortDate = TMasks::formatDate(t.date, m_masks.dateMask());
    // The number is m_index minus the rows counted so far as unnumbered. For example, a payment at
    // index 1 shows 1, then a named event at index 2 raises m_unnumbered to 1, so a payment at
    // index 3 shows 2.
    if (t.flowKind != FlowKind::RateChange) {
        if (isNumberedPayment(type)) {
            row.dAmortNo = std::to_string(static_cast<long long>(m_index) - m_unnumbered);
        } else {
            row.dAmortNo = eventName;
            ++m_unnumbered;
        }
        m_rateRow = RateRow::None;
    } else {
        // A rate change is visited twice because m_index is not advanced on its first pass. The
        // first row shows "Rate" with its accrued amounts, and the second row, for the same line,
        // shows the rate text. Two consecutive rate changes still alternate, because a Second
        // state resets to First.
        m_rateRow = m_rateRow == RateRow::First ? RateRow::Second : RateRow::First;
        if (m_rateRow == RateRow::First) {
            row.dAmortNo = reportText(N_("Rate"));
            ++m_unnumbered;
        } else {
            row.dRateChangeStr = rateChangeText(t);
        }
    }

    // The second rate row gets no amounts, so nothing from that line is added twice.
    if (m_rateRow == RateRow::None) {
        fillTypeColumns(row, t, eventName);
        fillAmounts(row, t);
    } else if (m_rateRow == RateRow::First) {
        fillAmounts(row, t);
    }

    // Only a row that finishes its line may close periods and advance the index. The first half of
    // a rate change does neither.
    const bool closesPeriods = m_rateRow != RateRow::First;
    if (closesPeriods && m_in.options.qtrTotals && m_quarterEnd)
        writeQuarterTotal(row, t);
    if (closesPeriods && m_in.options.yearTotals && m_yearEnd)
        writeYearTotal(row, t);
    if (closesPeriods) {
        ++m_index;
        if (last) {
            writeGrandTotal(row);
            m_lastRow = true;
        }
    }

    // With rate changes excluded, the first rate row is dropped, and so is any row whose number
    // column is empty. That includes the second rate row, which holds only the rate text.
    const bool shown =
        m_in.options.includeRateChanges || (m_rateRow != RateRow::First && !row.dAmortNo.empty());
    if (shown) {
        m_rows.push_back(std::move(row));
    } else if (hasTotals(row)) {
        // Totals that end on a hidden rate change go to the row before it, or stand on a
        // row of their own when that one carries totals of the same kind.
        if (m_rows.empty() || !moveTotals(row, m_rows.back())) {
            // The totals could not move onto the previous row, so this row keeps only its date and
            // totals and stands on its own.
            clearDetail(row);
            m_rows.push_back(std::move(row));
        }
    }
    return true;
}

void TAmortScheduleReportClass::build() {
    reset();
    // The reserve is only a size hint. Rate-change rows may push more rows than this, and hidden
    // rows fewer.
    m_rows.reserve(m_lines.size() + 1);
    // Each transaction takes one step, a rate change two.
    const std::size_t cap = 2 * m_lines.size() + 2;
    for (std::size_t step = 0; step < cap && m_index <= m_lines.size(); ++step)
        if (!buildRow())
            break;
}
