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
    const TSeriesAnchor anchor = TSeriesAnchor::of(first);
    double date = first;
    // A step past the last day lands beyond it (the stepper clamps only what it converts).
    for (int k = 1; k < number; ++k) {
        date = TcalcDateMathEx::next(period, date, anchor);
        if (date > kLastDate)
            return false;
    }
    return true;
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
