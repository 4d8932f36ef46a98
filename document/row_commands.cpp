#include "row_commands.h"

#include "equations.h"
#include "series_amount_rule.h"
#include "text_marker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace {


bool isStepOrSkip(SpecialSeries kind) {
    return code(kind) >= code(SpecialSeries::AmountStep) &&
           code(kind) <= code(SpecialSeries::MonthlySkip);
}

void removeSeries(TBufferInputClass& r) {
    r.seriesKind = 0;
    r.specialSeries = SpecialSeries::None;
    r.description.clear();
}

} // namespace

// ---------------------------------------------------------------------------------
// Append, insert, delete

TBufferInputClass TRowCommands::newRow() const {
    TBufferInputClass r;
    r.amount = 0;
    r.amountText = "0";
    r.number = 1;
    r.numberText = "1";
    r.rateChangeCompounding = -1;
    r.seriesKind = 0;
    r.series = TSpecialSeriesClass{};
    r.period = m_doc.paymentFrequency();
    r.periodIndex = code(r.period) - 1;
    r.simpleInterest = m_doc.compounding() == Frequency::ExactSimple ? 1 : 0;
    return r;
}

int TRowCommands::appendRow() { return appendRow(m_doc.rows()); }

int TRowCommands::appendRow(TBufferInputsList& list) {
    const bool isDocument = &list == &m_doc.rows();
    TBufferInputClass r = newRow();
    if (!list.empty()) {
        const TBufferInputClass& last = list.items.back();
        r.lineNumber = static_cast<std::int16_t>(last.lineNumber + 1);
        r.rateChangeCompounding = last.rateChangeCompounding;
        r.enteredCompounding = last.enteredCompounding;
        r.date = last.date;
        r.eventIndex = 1;
        r.eventType = m_doc.eventTypeForIndex(1);
    } else {
        r.lineNumber = 1;
        r.rateChangeCompounding = -1;
        r.eventType = EventType::Loan;
        r.eventIndex = std::max(m_doc.defaultEventIndex(), 0);
        r.enteredCompounding = m_doc.defaultCompounding();
        r.date = m_doc.today();
        // A new document takes the compounding of its first row; later rows inherit the
        // compounding in force and leave the document's alone.
        if (isDocument)
            m_doc.setCompounding(r.enteredCompounding);
    }
    r.compounding = compoundingCounted(r.enteredCompounding);
    r.simpleInterest = m_doc.compounding() == Frequency::ExactSimple ? 1 : 0;
    r.lineNumberText = std::to_string(r.lineNumber);
    r.dateText = m_doc.textFormat().dateText(r.date);
    list.items.push_back(std::move(r));
    const int count = list.count();
    if (isDocument && count > 1)
        m_doc.defaultDate(count);
    TBufferInputClass& added = list.items.back();
    added.scheduledDate = added.date;
    return count;
}

void TRowCommands::insertRow(int k) {
    TBufferInputsList& rows = m_doc.rows();
    const TBufferInputClass* q = rows.row(k);
    TBufferInputClass r = newRow();
    r.lineNumber = q != nullptr ? q->lineNumber : 1;
    r.eventIndex = q != nullptr ? 1 : 0;
    r.eventType = q != nullptr ? m_doc.eventTypeForIndex(1) : EventType::Loan;
    r.enteredCompounding = q != nullptr ? q->enteredCompounding : m_doc.defaultCompounding();
    r.compounding = compoundingCounted(r.enteredCompounding);
    r.date = q != nullptr ? q->date : m_doc.today();
    r.dateText = m_doc.textFormat().dateText(r.date);
    r.scheduledDate = r.date;
    const int at = std::clamp(k, 1, rows.count() + 1);
    rows.items.insert(rows.items.begin() + (at - 1), std::move(r));
    rows.renumber();
}

void TRowCommands::deleteRow(int k) {
    TBufferInputsList& rows = m_doc.rows();
    if (k < 1 || k > rows.count())
        return;
    rows.items.erase(rows.items.begin() + (k - 1));
    rows.renumber();
}

// ---------------------------------------------------------------------------------
// Clipboard

void TRowCommands::copyToClipboard(int k) {
    if (const TBufferInputClass* r = m_doc.row(k))
        m_doc.rowClipboard().items.push_back(r->duplicate());
}

void TRowCommands::clearClipboard() { m_doc.rowClipboard().clear(); }

void TRowCommands::paste(int k, CellKind kind, const std::string& text) {
    TBufferInputsList& rows = m_doc.rows();
    const TBufferInputsList& clipboard = m_doc.rowClipboard();
    if (!clipboard.empty()) {
        const int at = std::clamp(k, 1, rows.count() + 1);
        for (auto it = clipboard.items.rbegin(); it != clipboard.items.rend(); ++it) {
            TBufferInputClass copy = it->duplicate();
            copy.scheduledDate = copy.date;
            rows.items.insert(rows.items.begin() + (at - 1), std::move(copy));
            rows.renumber();
        }
        return;
    }
    TBufferInputClass* r = m_doc.row(k);
    if (r == nullptr)
        return;
    const TRowTextFormat& format = m_doc.textFormat();
    switch (kind) {
    case CellKind::Date: {
        double date = 0;
        if (!format.parseDate(cutText(text, 10), date))
            return;
        r->dateText = cutText(text, 10);
        r->date = date;
        m_doc.recomputeEndDate(k);
        break;
    }
    case CellKind::Amount: {
        double amount = 0;
        if (!format.parseNumber(cutText(text, 15), amount))
            return;
        r->amountText = cutText(text, 15);
        r->amount = amount;
        break;
    }
    case CellKind::Number: {
        int number = 0;
        if (!format.parseInteger(cutText(text, 8), number) || number < 0 || number > 32767)
            return;
        r->numberText = cutText(text, 8);
        r->number = static_cast<std::int16_t>(number);
        m_doc.recomputeEndDate(k);
        break;
    }
    default:
        return;
    }
    // A value typed over an Unknown is no longer the unknown.
    r->valueUnknown = r->amountIsUnknown() || r->numberIsUnknown() ? -1 : 0;
}

std::string TRowCommands::copyCell(int k, CellKind kind) const {
    const TBufferInputClass* r = m_doc.row(k);
    if (r == nullptr)
        return {};
    switch (kind) {
    case CellKind::Date: return r->dateText;
    case CellKind::Amount: return r->amountText;
    case CellKind::Number: return r->numberText;
    default: return {};
    }
}

// ---------------------------------------------------------------------------------
// Expand

template <class Row> bool TRowCommands::isRateChangeByName(const TRowList<Row>& list, int i) const {
    if constexpr (std::is_same_v<Row, TBufferInputClass>) {
        if (&list == &m_doc.rows())
            return m_doc.isRateChangeByName(i);
    }
    const Row* r = list.row(i);
    return r != nullptr && r->isRateChange();
}

template <class Row> void TRowCommands::prepareForExpand(TRowList<Row>& list) {
    const TRowTextFormat& format = m_doc.textFormat();
    bool exactDays = m_doc.compounding() == Frequency::ExactSimple;
    for (Row& r : list.items) {
        if (r.seriesShape() != SpecialSeries::None && r.series && !r.amountIsUnknown())
            r.series->amountText = cutText(format.generalNumber(r.amount), 15);
        if (r.isRateChange())
            exactDays = r.simpleInterest != 0;
        else
            r.simpleInterest = exactDays ? 1 : 0;
        r.dayOfMonth = civilFromSerial(r.date).day;
        r.monthEnd = TCash_Buffer::keepsMonthEnd(r.date, list.monthEndRule) ? 1 : 0;
    }
}

template <class Row>
int TRowCommands::splitRows(TRowList<Row>& list, int first, int last, bool offPeriodOnly) {
    const TRowTextFormat& format = m_doc.textFormat();
    TSeriesAmountRule rule;
    // The record of the Monthly Skip row split last, while no other row was split since.
    std::optional<TSpecialSeriesClass> monthlySkip;
    const Frequency firstPeriod = list.empty() ? Frequency::Monthly : list.items[0].period;
    auto skipMonth = [&](Row& r, const TSpecialSeriesClass& series) {
        if (!TSeriesAmountRule::skipsMonth(series, r.date))
            return;
        r.amount = series.monthlySkipAmount;
        if (!r.amountIsUnknown())
            r.amountText = cutText(format.generalNumber(r.amount), 15);
    };

    for (int i = std::max(first, 1); i <= last && i <= list.count(); ++i) {
        Row& r = list.items[i - 1];
        const bool split = r.number > 1 && (!offPeriodOnly || (!isRateChangeByName(list, i) &&
                                                               r.period != firstPeriod));
        if (!split) {
            if (r.number == 1 && monthlySkip && !r.amountIsUnknown())
                skipMonth(r, *monthlySkip);
            monthlySkip.reset();
            continue;
        }
        Row n = r;
        n.wholePeriods = 0;
        n.number = static_cast<std::int16_t>(r.number - 1);
        n.rateChangeCompounding = -1;
        const SpecialSeries kind = r.seriesShape();
        const bool known = !r.amountIsUnknown();
        monthlySkip.reset();
        if (known && r.series) {
            if (kind == SpecialSeries::MonthlySkip) {
                skipMonth(r, *r.series);
                monthlySkip = *r.series;
            } else if (isStepOrSkip(kind)) {
                double regular = r.amount;
                if (!format.parseNumber(r.series->amountText, regular))
                    regular = r.amount;
                n.amount = rule.next(kind, *r.series, r.amount, regular);
            }
        }
        if (!n.amountIsUnknown() && kind != SpecialSeries::InterestOnly)
            n.amountText = cutText(format.generalNumber(n.amount), 15);
        n.numberText = std::to_string(n.number);
        r.number = 1;
        r.numberText = "1";
        r.rateChangeCompounding = -1;
        r.endDate = r.date;
        r.endDateText = r.dateText;
        if (known && isStepOrSkip(kind)) {
            removeSeries(r);
            if (n.number == 1) {
                removeSeries(n);
                rule.restartStep();
            }
        }
        n.date = TCash_Buffer::stepDate(r.date, r.period, 1, n.monthEnd != 0,
                                        n.dayOfMonth);
        n.dateText = format.dateText(n.date);
        n.scheduledDate = TCash_Buffer::stepDate(r.scheduledDate, r.period, 1,
                                                 n.monthEnd != 0, n.dayOfMonth);
        if (n.number == 1) {
            n.endDate = n.date;
            n.endDateText = n.dateText;
        }
        list.items.insert(list.items.begin() + i, std::move(n));
        ++last;
    }
    return last;
}

template <class Row> void TRowCommands::expandList(int first, int last, TRowList<Row>& list) {
    if constexpr (std::is_same_v<Row, TBufferInputClass>) {
        if (&list == &m_doc.rows()) {
            m_doc.clearUnknownMarkers();
            m_doc.snapshot(m_doc.rowClipboard());
        }
    }
    if (list.empty())
        return;
    prepareForExpand(list);
    if (first == 0 && last == 0) {
        first = 1;
        last = list.count();
    }
    splitRows(list, first, last, false);
    list.renumber();
}

void TRowCommands::expand(int first, int last) { expandList(first, last, m_doc.rows()); }

void TRowCommands::expand(int first, int last, TBufferInputsList& list) {
    expandList(first, last, list);
}

void TRowCommands::expand(int first, int last, TReportRowsList& list) {
    expandList(first, last, list);
}

void TRowCommands::expandOffPeriodRows() {
    TBufferInputsList& rows = m_doc.rows();
    if (rows.empty())
        return;
    splitRows(rows, 1, rows.count(), true);
    rows.renumber();
    TBufferInputClass& lastRow = rows.items.back();
    if (lastRow.number == 1 && !lastRow.amountIsUnknown() && isStepOrSkip(lastRow.seriesShape()))
        removeSeries(lastRow);
}

// ---------------------------------------------------------------------------------
// Sort and compress

void TRowCommands::sortAndCompress() {
    TBufferInputsList& rows = m_doc.rows();
    m_doc.clearUnknownMarkers();
    m_doc.snapshot(m_doc.rowClipboard());
    if (rows.empty())
        return;
    std::stable_sort(rows.items.begin(), rows.items.end(),
                     [](const TBufferInputClass& a, const TBufferInputClass& b) {
                         const double da = std::trunc(a.date), db = std::trunc(b.date);
                         return da != db ? da < db : a.lineNumber < b.lineNumber;
                     });
    rows.renumber();
    expandOffPeriodRows();

    Frequency current = rows.items[0].period;
    std::size_t i = 0;
    // Every pass either merges (one row fewer) or moves on, so the walk ends.
    while (i + 1 < rows.items.size()) {
        TBufferInputClass& p = rows.items[i];
        const TBufferInputClass& n = rows.items[i + 1];
        if (m_doc.isRateChangeByName(static_cast<int>(i) + 1))
            current = p.period;
        const bool alike = n.eventIndex == p.eventIndex && !p.numberIsUnknown() &&
                           !n.numberIsUnknown() && n.seriesKind == p.seriesKind &&
                           n.specialSeries == p.specialSeries &&
                           n.amountIsUnknown() == p.amountIsUnknown();
        if (alike && !p.isRateChange()) {
            const TSeriesAnchor anchor{p.monthEnd != 0,
                                       p.dayOfMonth > 0 ? p.dayOfMonth : civilFromSerial(p.date).day};
            const int g = TcalcDateMathEx::count(p.period, n.date, p.date, anchor).whole;
            // A row joins the run only where the run's next occurrence falls, and only
            // while the joined count still fits the 16-bit number.
            if (g == p.number && p.period == current && n.amount == p.amount &&
                p.number + n.number <= std::numeric_limits<std::int16_t>::max()) {
                p.number = static_cast<std::int16_t>(p.number + n.number);
                p.endDate = TCash_Buffer::stepDate(p.date, p.period, p.number - 1,
                                                   p.monthEnd != 0, p.dayOfMonth);
                p.endDateText = m_doc.textFormat().dateText(p.endDate);
                rows.items.erase(rows.items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                continue;
            }
        }
        ++i;
    }
    rows.renumber();
    for (TBufferInputClass& r : rows.items)
        if (!r.numberIsUnknown())
            r.numberText = std::to_string(r.number);
}

// ---------------------------------------------------------------------------------
// Restore

void TRowCommands::restoreUnknowns() {
    // Before any calculation there is nothing to go back to.
    if (m_doc.previousUnknowns().empty())
        return;
    m_doc.previousUnknowns().copyTo(&m_doc.rows());
    m_doc.rows().renumber();
}

void TRowCommands::restoreRows() {
    if (m_doc.rowClipboard().empty())
        return;
    m_doc.rowClipboard().copyTo(&m_doc.rows());
    m_doc.rows().renumber();
}

// ---------------------------------------------------------------------------------
// Report rows

bool TRowCommands::defaultReportRange(double& start, double& end) const {
    const double today = std::trunc(m_doc.today());
    if (std::trunc(start) != today || std::trunc(end) != today || m_doc.rowCount() == 0)
        return false;
    start = m_doc.row(1)->date;
    end = m_doc.row(m_doc.rowCount())->lastDate();
    return true;
}

std::string TRowCommands::rateCaption(ComputeMethod method) {
    switch (method) {
    case ComputeMethod::USRule: return N_("Rate Period");
    case ComputeMethod::Canadian: return N_("Interval");
    default: return N_("Compounding");
    }
}

void TRowCommands::fillSeriesTexts(TReportRowClass& rr) const {
    const TRowTextFormat& f = m_doc.textFormat();
    const TSpecialSeriesClass s = rr.series.value_or(TSpecialSeriesClass{});
    const TTextTranslation tr = m_translate;
    switch (static_cast<SpecialSeries>(rr.seriesKind)) {
    case SpecialSeries::InterestOnly: rr.amountText = tr(kInterestOnlyText); break;
    case SpecialSeries::FixedPrincipal: rr.ssTexts[0] = tr(N_("Fixed Principal (+Int.)")); break;
    case SpecialSeries::ExistingFixed:
        rr.ssTexts = {tr(N_("Note Balance")), tr(N_("Rate For Note")), ""};
        rr.ssAmounts = {f.amountText(s.existingNoteBalance),
                        f.maskedNumber("###,##0.000", s.existingNoteRate) + "%", ""};
        break;
    case SpecialSeries::PrincipalFirst: rr.ssTexts[0] = tr(N_("Principal First Allocation")); break;
    case SpecialSeries::AmountStep:
        rr.ssTexts = {tr(N_("Amount Change")), tr(N_("Number Per Level")), ""};
        rr.ssAmounts = {f.amountText(s.amountStep), f.maskedNumber("###,##0", s.amountStepCount),
                        ""};
        break;
    case SpecialSeries::PercentStep:
        rr.ssTexts = {tr(N_("Percent Change")), tr(N_("Number Per Level")), ""};
        rr.ssAmounts = {f.maskedNumber("###,##0.000", s.percentStep) + "%",
                        f.maskedNumber("###,##0", s.percentStepCount), ""};
        break;
    case SpecialSeries::SkipSeries:
        rr.ssTexts = {tr(N_("Number To Make")), tr(N_("Amount During Skip")),
                      tr(N_("Number To Skip"))};
        rr.ssAmounts = {f.maskedNumber("###,##0", s.skipPayCount), f.amountText(s.skipAmount),
                        f.maskedNumber("###,##0", s.skipCount)};
        break;
    case SpecialSeries::MonthlySkip: {
        static constexpr const char* kMonths[12] = {
            N_("Jan"),  N_("Feb"), N_("Mar"),  N_("Apr"), N_("May"), N_("June"),
            N_("July"), N_("Aug"), N_("Sept"), N_("Oct"), N_("Nov"), N_("Dec")};
        std::string text = tr(N_("Months To Skip:")) + " ";
        for (int m = 0; m < 12; ++m)
            if (s.skipMonths[m] != 0)
                text += (m == 0 ? "" : " ") + tr(kMonths[m]);
        const auto begin = text.find_first_not_of(' ');
        const auto end = text.find_last_not_of(' ');
        rr.ssTexts = {text.substr(begin, end - begin + 1), tr(N_("Amount During Skip")), ""};
        rr.ssAmounts = {"", f.amountText(s.monthlySkipAmount), ""};
        break;
    }
    default: break;
    }
}

void TRowCommands::fillReportTexts(TReportRowClass& rr, const std::string& caption) {
    const TRowTextFormat& f = m_doc.textFormat();
    if (!rr.amountIsUnknown())
        rr.amountText = f.amountText(rr.amount);
    if (rr.isRateChange()) {
        const std::string basis = rr.simpleInterest != 0
                                      ? std::string(kExactDaysText)
                                      : std::string(frequencyName(rr.compounding));
        rr.rateText = m_translate(N_("Rate")) + " : " + f.maskedNumber("###,##0.000", rr.amount) +
                      " %    " + m_translate(caption.c_str()) + "  : " +
                      m_translate(basis.c_str());
        return;
    }
    if (rr.number != 1)
        rr.periodText = m_translate(std::string(frequencyName(rr.period)).c_str());
    if (rr.description == kPointsAndFeesText) {
        const TComputeSettings& s = m_doc.computeSettings();
        const long double points = s.pointsPercent * rr.amount / 100;
        // The per-diem is charged in cents, as the schedule charges it.
        const long double perDay =
            roundCents(m_doc.nominalRate() / daysInYearFromIndex(s.yearLength) / 100.0 * rr.amount);
        const long double prepaid = s.prepaidDays * perDay;
        m_doc.setPointsAmount(points);
        m_doc.setPrepaidInterest(perDay, prepaid);
        rr.aprTexts = {
            withValue(m_translate(N_("Points %1 %")),
                      f.maskedNumber("###,##0.000", static_cast<double>(s.pointsPercent))),
            withValues(m_translate(N_("Prepaid Days %1 days @ %2")),
                       {std::to_string(s.prepaidDays), f.amountText(static_cast<double>(perDay))}),
            m_translate(N_("Other Charges")) + " "};
        rr.aprAmounts = {f.amountText(static_cast<double>(points)),
                         f.amountText(static_cast<double>(prepaid)),
                         f.amountText(static_cast<double>(s.otherCharges))};
    }
    fillSeriesTexts(rr);
}

void TRowCommands::buildReportRows(TTextTranslation translate) {
    m_translate = translate;
    TReportRowsList& report = m_doc.reportRows();
    report.clear();
    report.monthEndRule = m_doc.rows().monthEndRule;
    const std::string caption = rateCaption(m_doc.computeMethod());
    for (const TBufferInputClass& r : m_doc.rows().items) {
        TReportRowClass rr(r);
        fillReportTexts(rr, caption);
        report.items.push_back(std::move(rr));
    }
}
