// Amount-shaping special series: how a stepped, skipped or month-skipped series sets the
// amount of each occurrence, while splitting and after solving.
#include "cash_schedule_base.h"

#include <cstdlib>
#include <sstream>

namespace {
bool sameRun(const TCashInputClass& a, const TCashInputClass& b) {
    return a.specialSeries == b.specialSeries && a.flowKind == b.flowKind && a.period == b.period &&
           a.compounding == b.compounding;
}

bool monthFlagged(const TSpecialSeriesClass& s, double date) {
    const int month = civilFromSerial(date).month;
    return s.skipMonths[static_cast<std::size_t>(month - 1)] != 0;
}

std::string amountText(long double amount) {
    std::ostringstream out;
    out.precision(15);
    out << static_cast<double>(amount);
    return out.str().substr(0, 15);
}
} // namespace

long double seriesRegularAmount(const TCashInputClass& input, long double fallback) {
    if (!input.series || input.series->amountText.empty())
        return fallback;
    const char* text = input.series->amountText.c_str();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    return end == text ? fallback : v;
}

void TSeriesExpansion::nextAmount(TCashInputClass& current, TCashInputClass& next) {
    if (!current.series)
        return;
    TSpecialSeriesClass& s = *current.series;
    switch (current.specialSeries) {
    case SpecialSeries::AmountStep:
        if (++m_stepCounter == s.amountStepCount) {
            next.amount = current.amount + s.amountStep;
            m_stepCounter = 0;
        }
        break;
    case SpecialSeries::PercentStep:
        if (++m_stepCounter == s.percentStepCount) {
            next.amount = current.amount * (1 + s.percentStep);
            m_stepCounter = 0;
        }
        break;
    case SpecialSeries::SkipSeries:
        if (s.amountText.empty() && !m_skipping)
            s.amountText = amountText(current.amount);
        if (m_skipping) {
            if (++m_skipCounter == s.skipCount) {
                next.amount = static_cast<double>(seriesRegularAmount(current, current.amount));
                m_skipping = false;
                m_skipCounter = 0;
            }
        } else if (++m_payCounter == s.skipPayCount) {
            next.amount = s.skipAmount;
            m_skipping = true;
            m_payCounter = 0;
        }
        break;
    case SpecialSeries::MonthlySkip: {
        if (s.amountText.empty())
            s.amountText = amountText(current.amount);
        const double regular = static_cast<double>(seriesRegularAmount(current, current.amount));
        if (monthFlagged(s, current.date))
            current.amount = s.monthlySkipAmount;
        next.amount = monthFlagged(s, next.date) ? s.monthlySkipAmount : regular;
        break;
    }
    default:
        break;
    }
    if (next.series)
        next.series->amountText = s.amountText;
}

bool TCash_Schedule_Base::hasAnySeries() const {
    for (const auto& x : m_inputs->items)
        if (x.specialSeries != SpecialSeries::None)
            return true;
    return false;
}

bool TCash_Schedule_Base::hasAmountShapingSeries() const {
    for (const auto& x : m_inputs->items)
        if (x.specialSeries != SpecialSeries::None &&
            x.specialSeries != SpecialSeries::FixedPrincipal)
            return true;
    return false;
}

// Walks the runs of inputs with the same series, flow kind, period and compounding and
// hands each run of one of `kinds` to `apply`.
template <class Apply>
static void forEachRun(std::vector<TCashInputClass>& in, std::initializer_list<SpecialSeries> kinds,
                       Apply apply) {
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t end = i + 1;
        while (end < in.size() && sameRun(in[i], in[end]))
            ++end;
        bool wanted = false;
        for (SpecialSeries k : kinds)
            wanted = wanted || in[i].specialSeries == k;
        if (wanted && in[i].series)
            apply(i, end);
        i = end;
    }
}

// Amount Step and Percent Step: each level adds the step to (or multiplies by) the
// previous amount; with `onlyUnknown` only the inputs still marked unknown change.
static void applyStepRun(std::vector<TCashInputClass>& in, std::size_t i, std::size_t end,
                         bool onlyUnknown) {
    TCashInputClass& first = in[i];
    const TSpecialSeriesClass& s = *first.series;
    const bool amountStep = first.specialSeries == SpecialSeries::AmountStep;
    const int count = amountStep ? s.amountStepCount : s.percentStepCount;
    auto stepped = [&](double previous) {
        return amountStep ? previous + s.amountStep : previous * (1 + s.percentStep);
    };
    if (count == 0 && (!onlyUnknown || first.amountUnknown != 0))
        first.amount = stepped(first.amount);
    for (std::size_t k = i + 1, r = 2; k < end; ++k, ++r) {
        if (onlyUnknown && in[k].amountUnknown == 0)
            continue;
        const double previous = in[k - 1].amount;
        const bool newLevel = count == 0 || count == 1 || r % static_cast<std::size_t>(count) == 1;
        in[k].amount = newLevel ? stepped(previous) : previous;
    }
}

// Skip Series: the run's first amount is paid `pay count` times, then `skip count`
// occurrences take the skip amount and stop being unknown, and so on.
static void applySkipRun(std::vector<TCashInputClass>& in, std::size_t i, std::size_t end) {
    const TSpecialSeriesClass& s = *in[i].series;
    const double regular = in[i].amount;
    int r = 1;
    int skipped = 0;
    for (std::size_t k = i; k < end; ++k) {
        if (r <= s.skipPayCount || s.skipCount <= 0) {
            if (in[k].amountUnknown == 0)
                in[k].amount = regular;
            ++r;
        } else {
            in[k].amount = s.skipAmount;
            in[k].amountUnknown = 0;
            if (++skipped == s.skipCount) {
                skipped = 0;
                r = 1;
            }
        }
    }
}

// Monthly Skip: inputs dated in a flagged month take the skip amount (and, while an
// amount is solved, stop being unknown).
static void applyMonthlySkipRun(std::vector<TCashInputClass>& in, std::size_t i, std::size_t end,
                                bool clearUnknown) {
    const TSpecialSeriesClass& s = *in[i].series;
    for (std::size_t k = i; k < end; ++k)
        if (monthFlagged(s, in[k].date)) {
            in[k].amount = s.monthlySkipAmount;
            if (clearUnknown)
                in[k].amountUnknown = 0;
        }
}

void TCash_Schedule_Base::applySeriesAmounts() {
    auto& in = m_inputs->items;
    forEachRun(in, {SpecialSeries::AmountStep, SpecialSeries::PercentStep},
               [&](std::size_t i, std::size_t end) { applyStepRun(in, i, end, false); });
    forEachRun(in, {SpecialSeries::SkipSeries},
               [&](std::size_t i, std::size_t end) { applySkipRun(in, i, end); });
    forEachRun(in, {SpecialSeries::MonthlySkip},
               [&](std::size_t i, std::size_t end) { applyMonthlySkipRun(in, i, end, false); });
}

// Before the known flows are discounted (unknown amounts at 0): step increments, skip
// amounts and skipped-month amounts become known flows.
void TCash_Schedule_Base::applySeriesToKnownForSolve() {
    auto& in = m_inputs->items;
    forEachRun(in, {SpecialSeries::AmountStep},
               [&](std::size_t i, std::size_t end) { applyStepRun(in, i, end, false); });
    forEachRun(in, {SpecialSeries::SkipSeries},
               [&](std::size_t i, std::size_t end) { applySkipRun(in, i, end); });
    forEachRun(in, {SpecialSeries::MonthlySkip},
               [&](std::size_t i, std::size_t end) { applyMonthlySkipRun(in, i, end, false); });
}

// The unknown inputs hold the unit amount: a percent step multiplies the unit, a skipped
// occurrence or a flagged month is no longer part of the unknown.
void TCash_Schedule_Base::applySeriesToUnitsForSolve() {
    auto& in = m_inputs->items;
    forEachRun(in, {SpecialSeries::PercentStep},
               [&](std::size_t i, std::size_t end) { applyStepRun(in, i, end, true); });
    forEachRun(in, {SpecialSeries::SkipSeries},
               [&](std::size_t i, std::size_t end) { applySkipRun(in, i, end); });
    forEachRun(in, {SpecialSeries::MonthlySkip},
               [&](std::size_t i, std::size_t end) { applyMonthlySkipRun(in, i, end, true); });
}
