/*
 * Keeps the document rows and drives a computation over them. Rows become engine inputs with rates
 * as fractions, computeCashFlow runs inside compute(), and the solved values are written back into
 * the rows. compute() copies rows and settings first and restores them on any exception, so a
 * failed run leaves the entries as they were. Write-back first splits an adjusted first payment,
 * then fills each row from the inputs it consumes in order, and finally appends rows for any
 * inputs left over. Helpers step dates by period with month-end handling and keep end dates,
 * descriptions and compounding in step with the rows.
 */
#include "cash_buffer.h"

#include "engine_exceptions.h"
#include "equations.h"
#include "series_amount_rule.h"
#include "text_marker.h"
#include "value_ranges.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace {

constexpr const char* kPendingText = "Pending";

bool contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}


// Codes 0 to 12 count as frequencies. The -1 carried by rows that are not rate changes does not.
bool isFrequencyCode(int c) { return c >= 0 && c <= 12; }

// The separator of the rounding message: one byte, a blank for multi-byte ones.
char singleByte(const std::string& separator, char fallback) {
    return separator.size() == 1 ? separator[0] : fallback;
}

double localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below. localtime_r fills the
    // local struct rather than a shared static one.
    localtime_r(&now, &local);
    return serialFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

// ---------------------------------------------------------------------------------
// Rows

TBufferInputClass TBufferInputClass::duplicate() const {
    TBufferInputClass copy = *this;
    copy.wholePeriods = 0;
    return copy;
}

bool TBufferInputClass::amountIsUnknown() const { return contains(amountText, kUnknownText); }

bool TBufferInputClass::numberIsUnknown() const {
    // A negative number counts as unknown even when its text does not say so.
    return number < 0 || contains(numberText, kUnknownText);
}

SpecialSeries TBufferInputClass::seriesShape() const {
    if (specialSeries != SpecialSeries::None)
        return specialSeries;
    // Stored kinds 0 to 8 map onto the SpecialSeries value of the same code; any other kind gives
    // None.
    return seriesKind >= 0 && seriesKind <= 8 ? static_cast<SpecialSeries>(seriesKind)
                                              : SpecialSeries::None;
}

void TBufferInputsList::copyTo(TBufferInputsList* target) const {
    if (target == nullptr)
        throw ECashScheduleException(1003);
    target->clear();
    target->monthEndRule = monthEndRule;
    for (const TBufferInputClass& r : items)
        target->items.push_back(r.duplicate());
}

// ---------------------------------------------------------------------------------
// Buffer

TCash_Buffer::TCash_Buffer() : m_format(std::make_shared<TRowTextFormat>()) {}

TCash_Buffer::~TCash_Buffer() = default;

void TCash_Buffer::setTextFormat(std::shared_ptr<const TRowTextFormat> format) {
    // A null format falls back to a default one, so neither the constructor nor this setter leaves
    // m_format null for textFormat() to dereference.
    m_format = format ? std::move(format) : std::make_shared<TRowTextFormat>();
}

double TCash_Buffer::today() const { return m_clock ? m_clock() : localToday(); }

bool TCash_Buffer::isRateChange(int i) const {
    const TBufferInputClass* r = row(i);
    return r != nullptr && r->isRateChange();
}

bool TCash_Buffer::hasPointsOrFees() const {
    return m_settings.pointsPercent != 0 || m_settings.prepaidDays != 0 ||
           m_settings.otherCharges != 0;
}

EventType TCash_Buffer::eventTypeForIndex(int index) const {
    switch (index) {
    case 1: return EventType::Payment;
    case 2: return EventType::RateChange;
    default: return EventType::Loan;
    }
}

bool TCash_Buffer::keepsMonthEnd(double date, bool monthEndRule) {
    const CivilDate d = civilFromSerial(date);
    // Example: a date of April 30 keeps month ends under the month-end rule but not without it;
    // the 31st of any month keeps them either way.
    return d.day == 31 || (monthEndRule && d.day == daysInMonth(d.year, d.month));
}

double TCash_Buffer::stepDate(double from, Frequency period, int steps, bool monthEnd,
                              int preferredDay) {
    // The same anchor is used for every step, so each step aims at the preferred day rather than
    // the day the previous step landed on; a preferred day of 0 or less means the day of `from`.
    const TSeriesAnchor anchor{monthEnd, preferredDay > 0 ? preferredDay : civilFromSerial(from).day};
    double date = from;
    for (int k = 0; k < steps; ++k) // steps <= 32767: a row's number is 16-bit
        date = TcalcDateMathEx::next(period, date, anchor);
    return date;
}

void TCash_Buffer::addRow(const TBufferInputClass& newRow, bool first) {
    if (first)
        m_rows.clear();
    m_rows.items.push_back(newRow);
    const int i = rowCount();
    TBufferInputClass& r = *row(i);
    // lineNumber is the row count after the push, which keeps the rule that a row's line number
    // equals its position.
    r.lineNumber = static_cast<std::int16_t>(i);
    r.lineNumberText = std::to_string(i);
    r.periodIndex = code(r.period) - 1;
    recomputeEndDate(i);
    setDescription(i);
}

void TCash_Buffer::defaultDate(int i) {
    TBufferInputClass* r = row(i);
    if (r == nullptr)
        return;
    if (i == 1) {
        r->date = today();
    } else {
        const TBufferInputClass& prev = *row(i - 1);
        // Row 2 takes row 1's date unless the one-period-after option is on.
        if (i == 2 && !m_dateOnePeriodAfter)
            r->date = prev.date;
        else
            // One period after the previous row's last occurrence: step as its series does.
            r->date = stepDate(prev.date, prev.period, std::max<int>(prev.number, 1),
                               keepsMonthEnd(prev.date, m_rows.monthEndRule),
                               civilFromSerial(prev.date).day);
    }
    r->dateText = m_format->dateText(r->date);
}

void TCash_Buffer::dateAfterPrevious(int i, Frequency period) {
    TBufferInputClass* r = row(i);
    const TBufferInputClass* prev = row(i - 1);
    if (r == nullptr || prev == nullptr)
        return;
    // Unlike defaultDate, a number of 0 or an unknown -1 steps zero times here, so the row gets
    // the previous row's date.
    r->date = stepDate(prev->date, period, std::max<int>(prev->number, 0),
                       r->monthEnd != 0, r->dayOfMonth);
    r->dateText = m_format->dateText(r->date);
}

void TCash_Buffer::setEndDateText(TBufferInputClass& r) const {
    // An unknown number has no end date yet; the row shows the pending text until write-back fills
    // in the number.
    if (r.numberIsUnknown())
        r.endDateText = kPendingText;
    else
        r.endDateText = r.endDate > 0 ? m_format->dateText(r.endDate) : std::string{};
}

void TCash_Buffer::recomputeEndDate(int i) {
    TBufferInputClass* r = row(i);
    if (r == nullptr)
        return;
    // The day of month is taken again from the date, so an edited date drives later steps from its
    // own day.
    r->dayOfMonth = civilFromSerial(r->date).day;
    // A single flow has no end date: one left from the series it was would put the row
    // out of date order for the engine.
    r->endDate = r->number > 1 ? stepDate(r->date, r->period, r->number - 1,
                                          keepsMonthEnd(r->date, m_rows.monthEndRule),
                                          r->dayOfMonth)
                               : 0;
    setEndDateText(*r);
}

void TCash_Buffer::setDescription(int i) {
    TBufferInputClass* r = row(i);
    if (r == nullptr)
        return;
    r->description.clear();
    // On a rate change, Exact Days takes precedence over the frequency, and a frequency equal to
    // the document compounding gives no description. A rate change with compounding -1 falls
    // through and gets nothing either.
    if (r->isRateChange() && r->rateChangeCompounding != -1) {
        const Frequency f = frequencyFromCode(r->rateChangeCompounding);
        if (r->simpleInterest != 0)
            r->description = kExactDaysText;
        else if (f == m_settings.compounding)
            r->description.clear();
        else if (m_settings.computeMethod == ComputeMethod::Canadian)
            r->description = std::string(frequencyName(f)) + " " + "Interval";
        else
            r->description = std::string(frequencyName(f)) + " Compound";
        return;
    }
    if (i == 1 && hasPointsOrFees()) {
        r->description = kPointsAndFeesText;
        return;
    }
    if (r->isRateChange())
        return;
    const int kind = r->seriesKind;
    // Interest-only rows show their caption in the amount text, not the description; kinds 2 to 8
    // are named in the description.
    if (kind == code(SpecialSeries::InterestOnly))
        r->amountText = kInterestOnlyText;
    else if (kind >= 2 && kind <= 8)
        r->description = std::string(specialSeriesName(static_cast<SpecialSeries>(kind)));
}

void TCash_Buffer::propagateCompounding() {
    Frequency inForce = m_settings.compounding;
    // Rows are walked in order, so each rate change sets the compounding for itself and every
    // later row until the next one.
    for (TBufferInputClass& r : m_rows.items) {
        if (r.isRateChange() && isFrequencyCode(r.rateChangeCompounding))
            inForce = frequencyFromCode(r.rateChangeCompounding);
        r.enteredCompounding = inForce;
        // ExactSimple goes to the engine as Monthly, while enteredCompounding keeps what the user
        // chose.
        r.compounding = inForce == Frequency::ExactSimple ? Frequency::Monthly : inForce;
    }
}

void TCash_Buffer::setSinglePeriods() {
    const Frequency document = m_settings.compounding;
    // An ExactSimple document has no period to hand out, so the entered compounding starts the
    // walk.
    Frequency inForce = document == Frequency::ExactSimple ? m_enteredCompounding : document;
    const bool canadian = m_settings.computeMethod == ComputeMethod::Canadian;
    for (TBufferInputClass& r : m_rows.items) {
        bool keepAsIs = false;
        if (r.isRateChange()) {
            if (canadian && isFrequencyCode(r.rateChangeCompounding)) {
                inForce = frequencyFromCode(r.rateChangeCompounding);
                keepAsIs = true;
            } else if (!canadian) {
                inForce = r.enteredCompounding;
            }
        }
        // Series rows keep their own period; only single flows and rate changes take the
        // compounding in force.
        if (r.number > 1 && !r.isRateChange())
            continue;
        Frequency period = inForce;
        // Codes outside 1 to 11, and every row of a Daily document, fall back to Monthly unless a
        // Canadian rate change just set the period.
        if (!keepAsIs && (code(period) == 0 || code(period) > 11 || document == Frequency::Daily))
            period = Frequency::Monthly;
        r.period = period;
        r.periodIndex = code(period) - 1;
    }
}

bool TCash_Buffer::datesOutOfOrder(int i) const {
    const TBufferInputClass* r = row(i);
    if (i <= 1 || r == nullptr)
        return false;
    const TBufferInputClass& prev = *row(i - 1);
    // Dates compare by whole day. A row is out of order when it starts before the previous row's
    // last occurrence, or when it ends after the next row starts.
    if (std::trunc(r->date) < std::trunc(prev.lastDate()))
        return true;
    const TBufferInputClass* next = row(i + 1);
    return next != nullptr && std::trunc(r->lastDate()) > std::trunc(next->date);
}

// ---------------------------------------------------------------------------------
// Unknown markers and snapshots

std::string TCash_Buffer::unknownMarkerOf(const TBufferInputClass& r) const {
    // A rate change with an unknown amount is solving for its rate, so it is marked "13" before
    // the amount test below could mark it "11".
    if (r.rateUnknown != 0 || (r.isRateChange() && r.valueUnknown != 0 && r.amountIsUnknown()))
        return "13";
    if (r.valueUnknown != 0 && r.amountIsUnknown())
        return "11";
    if (r.valueUnknown != 0 && contains(r.numberText, kUnknownText))
        return "12";
    return "0";
}

void TCash_Buffer::snapshot(TBufferInputsList& target) const { m_rows.copyTo(&target); }

void TCash_Buffer::snapshotPreviousUnknowns() {
    m_previousUnknowns.clear();
    m_previousUnknowns.monthEndRule = m_rows.monthEndRule;
    m_unknownMarkers.clear();
    for (const TBufferInputClass& r : m_rows.items) {
        m_previousUnknowns.items.push_back(r.duplicate());
        m_unknownMarkers.push_back(unknownMarkerOf(r));
    }
}

// ---------------------------------------------------------------------------------
// Conversion into engine inputs

TCashInputClass TCash_Buffer::engineInputOf(const TBufferInputClass& r, int position) const {
    TCashInputClass in;
    in.number = r.number;
    in.amountUnknown = r.valueUnknown;
    // The rate of a rate change is its amount for the engine.
    if (r.isRateChange() && r.rateUnknown != 0)
        in.amountUnknown = -1;
    in.rateUnknown = r.rateUnknown;
    in.flowKind = flowKindOfEvent(code(r.eventType));
    in.period = r.period;
    in.compounding = r.compounding;
    in.specialSeries = r.seriesShape();
    // Rows hold rate-change rates in percent, and the engine takes fractions: 8.5 goes in as
    // 0.085.
    in.amount = in.isRateChange() ? r.amount / 100.0 : r.amount;
    in.date = r.date;
    in.endDate = r.endDate;
    in.wholePeriods = r.wholePeriods;
    in.oddDays = r.oddDays;
    in.periodicRate = r.periodicRate;
    in.dailyRate = r.dailyRate;
    in.simpleInterest = r.simpleInterest;
    in.monthEnd = r.monthEnd;
    in.dayOfMonth = r.dayOfMonth;
    in.intBal = r.intBal;
    in.series = r.series;
    // The series' percent step also goes to the engine as a fraction.
    if (in.series)
        in.series->percentStep /= 100.0;
    in.escrow = r.escrow;
    in.lateFee = r.lateFee;
    in.ccInterest = r.ccInterest;
    in.rowNumber = position;
    return in;
}

void TCash_Buffer::toEngineInputs() {
    m_inputs.clear();
    m_inputs.monthEndRule = m_rows.monthEndRule;
    for (int i = 1; i <= rowCount(); ++i)
        m_inputs.add(engineInputOf(*row(i), i));
    for (std::size_t k = 0; k < m_inputs.size(); ++k) {
        TCashInputClass& in = m_inputs[k];
        if (k == 0) {
            // The first input carries the document compounding, Exact/Simple included.
            in.compounding = m_settings.compounding;
            if (in.compounding == Frequency::ExactSimple)
                in.simpleInterest = 1;
        } else if (in.compounding == Frequency::ExactSimple) {
            in.compounding = Frequency::Monthly;
            in.simpleInterest = 1;
        }
    }
}

// ---------------------------------------------------------------------------------
// Compute entry

void TCash_Buffer::clearResults() {
    m_transactions.clear();
    m_existingFixed = false;
    m_totalPeriods = 0;
    m_solvedAmount = 0;
    m_totalPrincipal = m_totalPayments = m_totalInterest = 0;
    m_roundingMessage.clear();
    m_roundingResidual = 0;
    m_rateChangeRate = 0;
    m_apr = 0;
    m_pointsAmount = 0;
    m_prepaidCharges = {};
    m_finalPrincipal = m_interestDue = 0;
}

void TCash_Buffer::applyResults(const TComputeResults& res) {
    if (res.rateSolved) {
        // Kept as a fraction; the Calculate command shows it in percent.
        m_settings.nominalRatePercent = res.solvedRate;
        m_settings.rateUnknown = false;
    }
    if (res.rateChangeRateSolved)
        m_rateChangeRate = static_cast<double>(res.solvedRateChangeRate);
    m_transactions = res.lines;
    m_solvedAmount = res.solvedAmount;
    m_apr = static_cast<double>(res.apr);
    m_totalPrincipal = static_cast<double>(res.totalPrincipal);
    m_totalPayments = static_cast<double>(res.totalPayments);
    m_totalInterest = static_cast<double>(res.totalInterest);
    m_roundingResidual = res.residual;
    m_totalPeriods = res.totalPeriods;
    m_pointsAmount = res.prepaidCharges.points;
    m_prepaidCharges = res.prepaidCharges;
    m_roundingMessage = res.roundingMessage;
    m_finalPrincipal = res.finalPrincipal;
    m_interestDue = res.interestDue;
}

void TCash_Buffer::compute() {
    // Full copies taken before snapshotPreviousUnknowns or write-back touch anything; the catch
    // puts them back.
    const TBufferInputsList rowsBefore = m_rows;
    const TComputeSettings settingsBefore = m_settings;
    try {
        m_existingFixed = false;
        snapshotPreviousUnknowns();
        // Either the engine's series shape or the stored kind can mark an existing fixed series.
        for (const TBufferInputClass& r : m_rows.items)
            if (r.seriesShape() == SpecialSeries::ExistingFixed ||
                r.seriesKind == code(SpecialSeries::ExistingFixed))
                m_existingFixed = true;
        if (TBufferInputClass* first = row(1))
            first->compounding = m_settings.compounding;
        toEngineInputs();
        // Nothing outside the ranges the grid and the file reader keep goes in or out:
        // a result out of them would give rows no window shows and no file reads back.
        value_ranges::requireInputsInRange(m_inputs);

        TComputeSettings settings = m_settings;
        // Separators longer than one byte are replaced here; only the copy handed to the engine
        // changes, not m_settings.
        settings.thousandsSeparator = singleByte(m_format->regional().thousandsSeparator, ' ');
        settings.decimalSeparator = singleByte(m_format->regional().decimalSeparator, '.');
        computeCashFlow(m_inputs, settings, m_results);
        value_ranges::requireResultsInRange(m_inputs, m_results, m_results.lines);
        applyResults(m_results);
        writeBack();
    } catch (...) {
        // The rows and settings go back to what the user entered.
        m_rows = rowsBefore;
        m_settings = settingsBefore;
        m_transactions.clear();
        throw;
    }
}

void TCash_Buffer::rateChangeRowsToPercent() {
    for (TBufferInputClass& r : m_rows.items) {
        if (!r.isRateChange() || r.amountIsUnknown())
            continue;
        // Ten decimals are far below any rate anyone types, and drop the binary noise
        // of the fraction-and-back round trip.
        r.amount = std::round(r.amount * 100.0 * 1e10) / 1e10;
        r.amountText = cutText(m_format->generalNumber(r.amount), 15);
    }
}

// ---------------------------------------------------------------------------------
// Write-back

void TCash_Buffer::setAmountFromEngine(TBufferInputClass& r, double amount) const {
    r.amount = amount;
    // Interest-only rows keep their caption instead of the number.
    if (r.seriesShape() == SpecialSeries::InterestOnly)
        r.amountText = kInterestOnlyText;
    else
        r.amountText = cutText(m_format->generalNumber(amount), 15);
    if (r.series && !r.isRateChange())
        r.series->amountText = cutText(m_format->generalNumber(amount), 15);
}

// Splits the series at `position` into a single first occurrence holding `amount`, inserted before
// it, and the remaining number - 1 occurrences starting one period later. Example: 360 monthly
// payments from January 1 become one on January 1 and 359 from February 1. Callers only split rows
// whose number is above 1.
void TCash_Buffer::splitRowBefore(int position, double amount) {
    TBufferInputClass& original = *row(position);
    const double next = stepDate(original.date, original.period, 1,
                                 original.monthEnd != 0, original.dayOfMonth);
    TBufferInputClass first = original.duplicate();
    first.number = 1;
    first.numberText = "1";
    setAmountFromEngine(first, amount);
    first.endDate = next;
    first.endDateText = m_format->dateText(next);

    original.number = static_cast<std::int16_t>(original.number - 1);
    original.numberText = std::to_string(original.number);
    original.date = next;
    original.dateText = m_format->dateText(next);

    m_rows.items.insert(m_rows.items.begin() + (position - 1), std::move(first));
    m_rows.renumber();
}

void TCash_Buffer::splitAdjustedFirstPayment() {
    if (m_inputs.size() <= 2)
        return;
    std::size_t j = 0;
    // Finds the first repayment input the engine solved, i.e. whose amount was unknown.
    while (j < m_inputs.size() && !(m_inputs[j].isRepayment() && m_inputs[j].wasUnknown != 0))
        ++j;
    if (j == m_inputs.size())
        return;
    // Amounts are whole cents: anything beyond half a cent is a real difference.
    if (std::fabs(static_cast<long double>(m_inputs[j].amount) - m_solvedAmount) < 0.005L)
        return;
    const int n = rowCount();
    const int index = static_cast<int>(j);
    // Only a series row is split; a single row already holds its own amount.
    if (index < n) {
        if (row(index + 1)->number > 1)
            splitRowBefore(index + 1, m_inputs[j].amount);
    } else if (index == n && n >= 1 && row(n)->number > 1) {
        splitRowBefore(n, m_inputs[n - 1].amount);
    }
}

namespace {

// The amount the last occurrence of a series row should have by its series rules.
double expectedLastAmount(const TBufferInputClass& r) {
    const SpecialSeries kind = r.seriesShape();
    if (!r.series || r.number <= 1)
        return r.amount;
    switch (kind) {
    case SpecialSeries::AmountStep:
    case SpecialSeries::PercentStep:
    case SpecialSeries::SkipSeries: {
        TSeriesAmountRule rule;
        double amount = r.amount;
        // The amount rule runs number - 1 times from the row's amount, so a series of 3 calls
        // rule.next twice.
        for (int k = 1; k < r.number; ++k)
            amount = rule.next(kind, *r.series, amount, r.amount);
        return amount;
    }
    case SpecialSeries::MonthlySkip: {
        // MonthlySkip depends only on whether the last occurrence's date falls in a skipped month.
        const double last = TCash_Buffer::stepDate(r.date, r.period, r.number - 1,
                                                   r.monthEnd != 0, r.dayOfMonth);
        return TSeriesAmountRule::skipsMonth(*r.series, last) ? r.series->monthlySkipAmount
                                                              : r.amount;
    }
    default:
        return r.amount;
    }
}

} // namespace

int TCash_Buffer::writeBackRows() {
    const std::size_t n = m_inputs.size();
    const RoundingOption option = m_settings.roundingOption;
    // With these rounding options the engine may adjust the final occurrence. A differing last
    // occurrence is then given back and appended as its own row.
    const bool givesUpLast = option == RoundingOption::FirstLoan ||
                             option == RoundingOption::Balloon ||
                             option == RoundingOption::SpecificLine;
    // k indexes m_inputs and advances by each row's number of occurrences.
    std::size_t k = 0;
    const int rows = rowCount();
    for (int i = 1; i <= rows; ++i) {
        TBufferInputClass* r = row(i);
        if (r == nullptr)
            throw std::runtime_error(N_("Error in calculation "));
        if (r->numberIsUnknown()) {
            // The solved period count fills an unknown number before k advances by it.
            r->number = static_cast<std::int16_t>(m_totalPeriods);
            r->numberText = std::to_string(m_totalPeriods);
            r->valueUnknown = 0;
        }
        // A loan paid off early: the engine dropped the occurrences after the one that
        // paid it off, so the series ends there and later rows are not needed.
        if (k >= n && m_results.paidOffEarly) {
            m_rows.items.erase(m_rows.items.begin() + (i - 1), m_rows.items.end());
            m_rows.renumber();
            break;
        }
        if (k >= n)
            throw std::runtime_error("Error");
        const TCashInputClass& in = m_inputs[k];
        // After an early payoff the series keeps only the inputs left. Example: k 5, number 12 and
        // 10 inputs cut the series to 5.
        if (r->number > 1 && k + static_cast<std::size_t>(r->number) > n && m_results.paidOffEarly)
            r->number = static_cast<std::int16_t>(n - k);
        // A single row takes exactly one input and clears both unknown flags.
        if (r->number <= 1) {
            setAmountFromEngine(*r, in.amount);
            r->valueUnknown = 0;
            r->rateUnknown = 0;
            ++k;
            continue;
        }
        // A series row's solved amount is its first occurrence's input amount.
        if (r->valueUnknown != 0 || r->amountIsUnknown()) {
            setAmountFromEngine(*r, in.amount);
            r->valueUnknown = 0;
        }
        // Only the last row can give an occurrence back: step 5 turns the inputs after
        // the last one consumed into rows.
        const std::size_t lastOfSeries = k + static_cast<std::size_t>(r->number) - 1;
        // Example: on the last row of 12 payments, a 12th input of 1003.12 against an expected
        // 1000 makes the row 11. That input is then left unconsumed for appendRowsFromInputs.
        if (givesUpLast && i == rows && lastOfSeries < n &&
            std::fabs(m_inputs[lastOfSeries].amount - expectedLastAmount(*r)) > 0.01)
            r->number = static_cast<std::int16_t>(r->number - 1);
        k += static_cast<std::size_t>(r->number);
        r->numberText = std::to_string(r->number);
        recomputeEndDate(i);
    }
    // More occurrences than inputs means the rows and the engine inputs disagree.
    if (k > n)
        throw std::runtime_error(N_("Error expanding cash flows."));
    return static_cast<int>(k);
}

void TCash_Buffer::appendRowsFromInputs(std::size_t firstUnconsumed) {
    for (std::size_t j = firstUnconsumed; j < m_inputs.size(); ++j) {
        const TCashInputClass& in = m_inputs[j];
        TBufferInputClass r;
        const bool repayment = in.isRepayment();
        // Repayment inputs come back as payments, everything else as loans. rateChangeCompounding
        // -1 below marks the new row as no rate change.
        r.eventType = repayment ? EventType::Payment : EventType::Loan;
        r.eventIndex = repayment ? 1 : 0;
        r.period = in.period;
        r.periodIndex = code(in.period) - 1;
        r.compounding = in.compounding;
        r.enteredCompounding = in.compounding;
        r.rateChangeCompounding = -1;
        r.amount = in.amount;
        r.amountText = cutText(m_format->generalNumber(in.amount), 15);
        // An input number below 1 becomes 1.
        r.number = std::max<std::int16_t>(in.number, 1);
        r.numberText = std::to_string(r.number);
        r.date = in.date;
        r.wholePeriods = in.wholePeriods;
        r.oddDays = in.oddDays;
        r.periodicRate = in.periodicRate;
        r.dailyRate = in.dailyRate;
        r.simpleInterest = in.simpleInterest;
        r.monthEnd = in.monthEnd;
        r.dayOfMonth = in.dayOfMonth;
        m_rows.items.push_back(std::move(r));
        const int i = rowCount();
        TBufferInputClass& added = *row(i);
        added.lineNumber = static_cast<std::int16_t>(i);
        added.lineNumberText = std::to_string(i);
        // defaultDate dates the row from the row before it, replacing the input's date set above.
        defaultDate(i);
        // A single occurrence ends on its own date.
        added.endDate = added.date;
        added.endDateText = added.dateText;
        added.scheduledDate = added.date;
    }
}

void TCash_Buffer::writeBack() {
    // The order matters. The markers record the rows as computed, the split must be in place
    // before writeBackRows walks the rows, and appending starts at the count of inputs
    // writeBackRows consumed.
    snapshotPreviousUnknowns();
    splitAdjustedFirstPayment();
    const int consumed = writeBackRows();
    appendRowsFromInputs(static_cast<std::size_t>(consumed));
}

void TCash_Buffer::updateRateDisplay() {
    // The effective, periodic and daily rates all come from the nominal rate, the compounding and
    // the year length; call this after any of them changes.
    const TRateDisplay d = TRateDisplay::fromNominal(
        m_settings.nominalRatePercent, m_settings.compounding,
        daysInYearFromIndex(m_settings.yearLength));
    m_effectiveRate = static_cast<double>(d.effective);
    m_periodicRate = static_cast<double>(d.periodic);
    m_dailyRate = static_cast<double>(d.daily);
}
