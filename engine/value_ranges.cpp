#include "value_ranges.h"

#include "engine_exceptions.h"

#include <cmath>

namespace value_ranges {

namespace {
// Half a cent above the largest amount still rounds to it.
constexpr long double kAmountLimit = kMaxAmount + 0.005L;

constexpr int kInvalidInputs = 1046;
} // namespace

bool dateInRange(double serial) {
    const double day = std::trunc(serial);
    return day >= kFirstDate && day <= kLastDate; // false for NaN too
}

bool amountInRange(long double amount) {
    return std::fabs(amount) < kAmountLimit; // false for NaN and infinities
}

bool seriesInRange(double first, Frequency period, int number) {
    if (!dateInRange(first))
        return false;
    if (number <= 1)
        return true;
    // Worked out, not stepped: a file may hold thousands of rows of 32,767 occurrences.
    const long long steps = number - 1;
    const CivilDate c = civilFromSerial(first);
    const long long month = c.year * 12LL + (c.month - 1);
    constexpr long long kLastMonth = 9999 * 12LL + 11;
    const int perYear = periodsPerYear(period);
    if (period == Frequency::TwiceMonthly) {
        // Up to the 15th a step stays in the month, after it the step moves to the next:
        // every second step starts a month.
        return month + (c.day <= 15 ? steps / 2 : (steps + 1) / 2) <= kLastMonth;
    }
    if (perYear > 0 && perYear <= 12 && 12 % perYear == 0) {
        // Month steps land in their month, whatever day the series keeps.
        return month + steps * (12 / perYear) <= kLastMonth;
    }
    // Steps of a fixed number of days.
    const double days = TcalcDateMathEx::next(period, first, TSeriesAnchor::of(first)) - first;
    return std::trunc(first) + days * static_cast<double>(steps) <= kLastDate;
}

namespace {
// The amounts of a special series are amounts of the row as well.
bool seriesAmountsInRange(const std::optional<TSpecialSeriesClass>& s) {
    return !s || (amountInRange(s->existingNoteBalance) && amountInRange(s->amountStep) &&
                  amountInRange(s->skipAmount) && amountInRange(s->monthlySkipAmount));
}
} // namespace

void requireInputsInRange(const TCashInputsList& inputs) {
    for (const TCashInputClass& x : inputs.items) {
        const bool amountOk = x.isRateChange() || amountInRange(x.amount);
        if (!amountOk || !seriesAmountsInRange(x.series) ||
            !seriesInRange(x.date, x.period, x.number))
            throw ECashScheduleException(kInvalidInputs);
    }
}

void requireResultsInRange(const TCashInputsList& inputs, const TScheduleResults& results,
                           const TTransactionsList& lines) {
    if (!amountInRange(results.solvedAmount))
        throw ECashScheduleException(kInvalidInputs);
    requireInputsInRange(inputs);
    for (const TTransactionClass& line : lines)
        if (!dateInRange(line.date))
            throw ECashScheduleException(kInvalidInputs);
}

} // namespace value_ranges
