// Solving for the unknown. The final balance is linear in an unknown amount, so amounts
// come from two present-value sums at the first input's date; a number of occurrences
// comes from a closed form or from counting trial schedules; a rate from a search inside
// a bracket where the final balance, discounted to the start, changes sign. Rates are
// annual fractions; a rate per period must stay above -100 %.
#include "cash_schedule.h"

#include "bracketed_search.h"
#include "engine_exceptions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {
constexpr long double kRateSearchStart = 0.1L;
// The rate bracket: a probe a hair above the start for the first widening's aim, which
// goes a little past the zero it points at (at most 1,000 %); widenings of 10 % where the
// aim finds nothing. Each further widening doubles.
constexpr long double kRateProbe = 0.0001L;
constexpr long double kRateAimPast = 1.1L;
constexpr long double kRateAimMost = 10;
constexpr long double kRateBracketStep = 0.1L;
constexpr int kBracketWidenings = 64;
// The rate bracket closes at the precision of the rate itself (or below this width near
// 0 %), unless a residual below a twentieth of a cent is met first.
constexpr long double kRateTolerance = 1e-18L;
constexpr long double kRateResidualZero = 0.0005L;
// A solved value settles the cash flow when its residual is within a cent a payment.
constexpr long double kSettledPerPayment = 0.01L;
// The most evaluations the rate search makes once bracketed.
constexpr int kSearchIterationLimit = 200;
// The growth factor of the rate search stays within e^±11,000 (long double reaches e^11,356).
constexpr long double kGrowthExponentCap = 11000;
// A residual that leaves no cent, and how many cents beyond an amount's first estimate are
// looked at for a smaller residual.
constexpr long double kResidualZero = 0.005L;
constexpr int kCentWalkLimit = 8;
constexpr int kNumberSearchLimit = 1560;

long long wholeDay(double serial) {
    return static_cast<long long>(std::trunc(serial));
}

// The balance still owed by (or to) the series' owner: its sign says "keep going".
bool unpaidForCountDown(const TCashInputClass& s, long double u) {
    const bool positive = s.amount > 0;
    if ((s.isRepayment() && positive) || (s.isAdvance() && !positive))
        return u < 0;
    return u > 0;
}

bool unpaidForCountUp(const TCashInputClass& s, long double a) {
    const bool positive = s.amount > 0;
    if ((s.isRepayment() && positive) || (s.isAdvance() && !positive))
        return a > 0;
    return a < 0;
}

// A count below one (the balance is already settled before the series) is refused the
// way a series of no occurrences is.
std::int16_t checkedCount(long long n) {
    if (n < 1)
        throw ECashScheduleException(1046);
    if (n > std::numeric_limits<std::int16_t>::max())
        throw ECashScheduleException(1054);
    return static_cast<std::int16_t>(n);
}
} // namespace

// Present value at the first input's date of the flows after it, each flow chosen by
// `flowOf`. An Interest Only input neither adds its flow nor discounts (its payments carry
// exactly the interest); the interval ending at a Fixed Principal input is not discounted.
long double
TCash_Schedule_Base::discountFlows(const std::function<long double(const TCashInputClass&)>& flowOf,
                                   bool compoundOddDays) {
    auto& in = m_inputs->items;
    long double sum = 0;
    for (std::size_t k = in.size() - 1; k >= 1; --k) {
        const TCashInputClass& x = in[k];
        const TCashInputClass& p = in[k - 1];
        if (x.specialSeries == SpecialSeries::InterestOnly)
            continue;
        const bool fixedPrincipal = x.specialSeries == SpecialSeries::FixedPrincipal;
        const long double periodic = fixedPrincipal ? 0 : p.periodicRate;
        const long double daily = fixedPrincipal ? 0 : p.dailyRate;
        sum += flowOf(x);
        const int c = code(p.compounding);
        if (c >= 2 && c <= 11) {
            sum = TequFinancial::discount(x.wholePeriods, false, sum, periodic);
            sum = TequFinancial::discount(x.oddDays, !compoundOddDays, sum, daily);
        } else if (c == 1) {
            sum = TequFinancial::discount(x.oddDays, false, sum, daily);
        } else if (c == 12) {
            sum = TequFinancial::discount(x.oddDays, true, sum, daily);
        } else if (c == 0) {
            sum *= std::exp(-daily * x.oddDays * std::log(kTruncatedE));
        }
    }
    return sum;
}

long double TCash_Schedule_Base::discountKnown() {
    return discountFlows(
        [](const TCashInputClass& x) -> long double {
            return x.isRateChange() ? 0.0L : static_cast<long double>(x.sign()) * x.amount;
        },
        false);
}

long double TCash_Schedule_Base::discountUnknown() {
    return discountFlows(
        [](const TCashInputClass& x) -> long double {
            return x.amountUnknown != 0 ? -static_cast<long double>(x.sign()) * x.amount : 0.0L;
        },
        false);
}

bool TCash_Schedule_Base::closedFormAmountApplies(bool shapingSeries) const {
    const auto& in = m_inputs->items;
    bool allUnknownRegular = in.size() > 2;
    for (std::size_t k = 1; k < in.size() && allUnknownRegular; ++k)
        allUnknownRegular = in[k].amountUnknown != 0 && in[k].oddDays == 0 &&
                            in[k].wholePeriods == 1 &&
                            in[k].specialSeries != SpecialSeries::FixedPrincipal;
    const bool twoInputSeries = in.size() == 2 && in[1].number >= 2 && in[1].amountUnknown != 0;
    const bool firstPeriodFits =
        m_firstPeriod == FirstPeriod::Regular ||
        (m_firstPeriod == FirstPeriod::Short &&
         settings.shortPeriodPaid < ShortPeriodPaid::ReduceAll) ||
        (m_firstPeriod == FirstPeriod::Long && settings.oddDaysPaid < OddDaysPaid::Amortized);
    return (allUnknownRegular || twoInputSeries) && !shapingSeries && settings.nominalRate > 0 &&
           firstPeriodFits;
}

// True when every interval of the cash flow is charged the periodic rate i.
bool TCash_Schedule_Base::chargesRateThroughout(long double i) const {
    const auto& in = m_inputs->items;
    const std::size_t last = in.size() == 2 ? 1 : in.size() - 2;
    for (std::size_t k = 0; k <= last; ++k)
        if (std::fabs(in[k].periodicRate - i) > 1e-15L * std::max(1.0L, std::fabs(i)))
            return false;
    return true;
}

// The rate one occurrence interval of a series earns (periodic compounding): its periodic
// rate compounded over the counting periods of one step when the series is less frequent
// than the compounding.
long double TCash_Schedule_Base::seriesPeriodicRate(const TCashInputClass& s) const {
    const Frequency unit = std::min(s.period, s.compounding);
    if (unit == s.period)
        return s.periodicRate;
    const long double steps = static_cast<long double>(periodsPerYear(unit)) /
                              static_cast<long double>(periodsPerYear(s.period));
    return std::pow(1 + s.periodicRate, steps) - 1;
}

// The Canadian rates are per the input's own period.
long double TCash_Schedule_Canadian::seriesPeriodicRate(const TCashInputClass& s) const {
    return s.periodicRate;
}

long double TCash_Schedule_Base::solveAmount() {
    auto& in = m_inputs->items;
    bool anyUnknown = false;
    for (auto& x : in)
        if (x.amountUnknown != 0) {
            x.amount = 0;
            anyUnknown = true;
        }
    const bool shaping = hasAmountShapingSeries();

    if (closedFormAmountApplies(shaping)) {
        const long double f = periodsPerYear(in[0].period);
        const long double g = isPeriodic(settings.compounding)
                                  ? periodsPerYear(settings.compounding)
                                  : settings.daysInYear;
        const long double i = TequRate::equivalentRate(f, g, settings.nominalRate) / f;
        // The annuity settles the cash flow only at the rate the schedule charges on every
        // interval; another rate (payments of another period than the loan, a Canadian
        // annual basis charging x/12 a month) is left to the present-value sums.
        if (chargesRateThroughout(i)) {
            long double n = 0;
            for (const auto& x : in)
                if (x.isRepayment() && x.amountUnknown != 0)
                    n += x.number;
            return roundCents(TequFinancial::levelPayment(n, i, in[0].amount));
        }
    }
    if (!anyUnknown)
        return 0;

    // Odd days paid with the first payment are not part of the amortized amount: an
    // entered first payment carries them, so they come off it for the solve. A payment
    // solved earlier (the loan solved again for "First Loan") carries none yet: Amortize
    // adds them to it.
    TCashInputClass* firstRepayment =
        m_firstRepaymentIndex > 0 ? &in[static_cast<std::size_t>(m_firstRepaymentIndex)] : nullptr;
    long double subtracted = 0;
    if (firstRepayment && m_firstPeriod == FirstPeriod::Long &&
        settings.oddDaysPaid == OddDaysPaid::WithFirst && m_oddDays > 0 &&
        firstRepayment->wasUnknown == 0 &&
        (firstRepayment->amountUnknown == 0 || m_unknownKind == UnknownKind::FirstAmount)) {
        subtracted = m_oddDaysInterest;
        firstRepayment->amount -= static_cast<double>(subtracted);
    }
    if (shaping)
        applySeriesToKnownForSolve();
    const TCashInputClass& first = in[0];
    const long double e = first.amountUnknown == 0
                              ? static_cast<long double>(first.sign()) * first.amount
                              : -static_cast<long double>(first.sign());
    const long double d = discountKnown();
    for (auto& x : in)
        if (x.amountUnknown != 0)
            x.amount = 1;
    if (shaping)
        applySeriesToUnitsForSolve();
    const long double g = discountUnknown();
    if (firstRepayment)
        firstRepayment->amount += static_cast<double>(subtracted);

    long double result;
    if (first.amountUnknown == 0)
        result = g != 0 ? (d + e) / g : d + e;
    else
        result = d / (g + e);
    return roundCents(result);
}

// A rate trial changes no date, interval or flow, only the rates of the inputs the unknown
// rate is in force at: the lines are built once for the whole search, and each trial
// takes them as built with the trial's rates and amortizes them again. Amortizing writes
// into the inputs only where a solved payment goes back to its row, which a rate search
// has none of; a search that did would build its lines anew for every trial.
void TCash_Schedule_Base::buildTrialLines() {
    TTransactionsList& built = m_inputs->spare.lines;
    built.clear();
    m_lines.clear();
    buildTransactions();
    for (const TTransactionClass& t : m_lines)
        if (t.solvedAmount != 0 && t.flowKind == FlowKind::Repayment)
            return;
    built.assign(m_lines.begin(), m_lines.end());
}

void TCash_Schedule_Base::amortizeTrial() {
    const TTransactionsList& built = m_inputs->spare.lines;
    if (built.empty()) {
        m_lines.clear();
        buildTransactions();
        amortize();
        return;
    }
    m_lines.assign(built.begin(), built.end());
    std::size_t n = 0;
    for (const TCashInputClass& x : m_inputs->items)
        for (int occurrence = 0; occurrence < x.number; ++occurrence, ++n) {
            m_lines[n].periodicRate = x.periodicRate;
            m_lines[n].dailyRate = x.dailyRate;
        }
    amortize();
}

// The residual of one rate trial: the schedule amortized at `rate` with its interest
// unrounded and its residual left open.
long double TCash_Schedule_Base::residualAtRate(long double rate) {
    setTrialRate(rate);
    const bool first = m_inputs->spare.lines.empty() && m_lines.empty();
    if (first)
        buildTrialLines();
    amortizeTrial();
    if (first) {
        // The periods and days the unknown rate is charged over, for trialGrowth().
        m_trialPeriods = m_trialDays = 0;
        for (std::size_t k = 1; k < m_lines.size(); ++k)
            if (m_lines[k - 1].rateUnknown) {
                m_trialPeriods += m_lines[k].wholePeriods;
                m_trialDays += m_lines[k].oddDays;
            }
    }
    return m_results.residual;
}

// About what one unit grows to over the schedule at `rate`: the final balance is the cash
// flow's value at its start grown by this much, so the residual over it is near that
// value, which moves with the rate nearly along a line. Taken at the rates of the first
// input the rate is unknown at; capped where the factor would leave the range of numbers.
long double TCash_Schedule_Base::trialGrowth(long double rate) const {
    const auto& in = m_inputs->items;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i].rateUnknown != 0) {
            const TPeriodicRates r = ratesFor(ratePeriod(i), in[i].compounding, rate);
            const long double exponent =
                m_trialPeriods * std::log1p(r.periodic) + m_trialDays * std::log1p(r.daily);
            return std::exp(std::clamp(exponent, -kGrowthExponentCap, kGrowthExponentCap));
        }
    return 1;
}

// What the rate search settles: the residual at `rate` discounted to the start. It has
// the residual's sign and zeros.
long double TCash_Schedule_Base::settlingValue(long double rate) {
    const long double residual = residualAtRate(rate);
    return residual / trialGrowth(rate);
}

// Whether `rate` charges every interval of an unknown rate more than -100 %: below, a
// balance would change its sign from interest alone and the residual would mean nothing.
bool TCash_Schedule_Base::rateKeepsBalancesSigned(long double rate) {
    setTrialRate(rate);
    int longestOdd = 1;
    for (const TCashInputClass& x : m_inputs->items)
        longestOdd = std::max(longestOdd, x.oddDays);
    for (const TCashInputClass& x : m_inputs->items)
        if (x.rateUnknown != 0 &&
            !(x.periodicRate > -1 && x.dailyRate > -1 && 1 + x.dailyRate * longestOdd > 0))
            return false;
    return true;
}

// Widens an interval from the search start until the settling value changes sign in it.
// The first widening aims a little past where the line through the value at the start and
// at a hair above it crosses zero: the value is nearly linear in the rate, so that mostly
// brackets the rate at once. Further widenings double. Where that aim finds nothing (a
// value that bends back), the widening starts over by 10 % steps, first the way the flows
// of the first date point: at high rates they outweigh the rest, so a start of their sign
// lies above the rate. Downwards the widening approaches -100 % a period without reaching.
TBracket TCash_Schedule_Base::bracketRate() {
    const long double start = kRateSearchStart;
    const long double atStart = settlingValue(start);
    if (atStart == 0)
        return {start, atStart, start, atStart};
    auto value = [this](long double rate) { return settlingValue(rate); };
    // Below, a step that passes -100 % a period is pulled back half way, again and again.
    auto admit = [this](long double next, long double from) {
        for (int halving = 0; halving < 64 && !rateKeepsBalancesSigned(next); ++halving)
            next = (from + next) / 2;
        return rateKeepsBalancesSigned(next) ? next : from;
    };
    const long double nearby = start + kRateProbe;
    const long double atNearby = value(nearby);
    if (atNearby == 0 || (atNearby > 0) != (atStart > 0))
        return {start, atStart, nearby, atNearby};
    const long double aim = -atStart * kRateProbe / (atNearby - atStart) * kRateAimPast;
    long double opening = 0;
    for (const TTransactionClass& t : m_lines)
        if (t.date == m_lines.front().date)
            opening += t.advance - t.payment;
    const bool startAbove = (atStart > 0) == (opening > 0) && opening != 0;
    const long double fixed = startAbove ? -kRateBracketStep : kRateBracketStep;
    const bool aimed = std::isfinite(aim) && aim != 0;
    const long double firstSteps[] = {aimed ? std::clamp(aim, -kRateAimMost, kRateAimMost) : 0,
                                      fixed, -fixed};
    for (const long double step : firstSteps) {
        if (step == 0)
            continue;
        auto bracket = widenBracket(value, start, atStart, step, kBracketWidenings, admit);
        if (!bracket)
            continue;
        if (bracket->a == start) {
            bracket->hasEarlier = true;
            bracket->earlier = nearby;
            bracket->fEarlier = atNearby;
        }
        return *bracket;
    }
    throw ECashScheduleException(1020);
}

long double TCash_Schedule_Base::solveRate() {
    // Money that only goes one way has no rate: payments of 0 repay nothing at any rate.
    bool repays = false, advances = false;
    for (const auto& x : m_inputs->items) {
        if (x.amount == 0 || x.specialSeries == SpecialSeries::InterestOnly)
            continue;
        repays = repays || x.isRepayment();
        advances = advances || x.isAdvance();
    }
    if (!repays || !advances)
        throw ECashScheduleException(1020);
    prepareRates();
    TBracketedRoot found;
    std::size_t payments = 0;
    {
        // Trials leave their residual open: the rounding option would settle it.
        const TScopedRounding openBalance(settings.roundingOption, RoundingOption::OpenBalance);
        struct DropTrialLines {
            TCashInputsList& inputs;
            ~DropTrialLines() { inputs.spare.lines.clear(); }
        } dropTrialLines{*m_inputs};
        m_lines.clear();
        m_inputs->spare.lines.clear();
        const TBracket bracket = bracketRate();
        // The residual at a rate the search has met: its discounted value grown again.
        auto residualOf = [this](long double rate, long double value) {
            return value * trialGrowth(rate);
        };
        found = bracket.fb == 0
                    ? TBracketedRoot{bracket.b, 0, 0, true}
                    : brentRoot([this](long double rate) { return settlingValue(rate); }, bracket,
                                kRateTolerance,
                                [&](long double rate, long double value) {
                                    return std::fabs(residualOf(rate, value)) < kRateResidualZero;
                                },
                                kSearchIterationLimit);
        found.value = residualOf(found.root, found.value);
        for (const TTransactionClass& t : m_lines)
            payments += t.flowKind == FlowKind::Repayment ? 1 : 0;
    }
    // A rate is one at which the schedule settles: within a cent a payment. A bracket that
    // closed on a jump of the residual instead of a zero holds no such rate.
    if (!found.converged ||
        std::fabs(found.value) >
            kSettledPerPayment * static_cast<long double>(std::max<std::size_t>(payments, 1)))
        throw ECashScheduleException(1020);
    const long double r = found.root;

    for (auto& x : m_inputs->items) {
        if (x.amountUnknown != 0) {
            x.amount = static_cast<double>(r);
            x.amountUnknown = 0;
        }
        x.rateUnknown = 0;
    }
    if (settings.rateUnknown) {
        settings.nominalRate = r;
        settings.rateUnknown = false;
        m_results.solvedRate = r;
        m_results.rateSolved = true;
    }
    if (m_rateChangeRateSolved) {
        m_results.solvedRateChangeRate = r;
        m_results.rateChangeRateSolved = true;
    }
    m_lines.clear();
    prepareRates();
    return r;
}

// Re-splits and re-measures the inputs after a number was set.
void TCash_Schedule_Base::remeasure() {
    expandInputs(*m_inputs, 0, 0, settings.simpleInterest);
    measureIntervals();
    // The rate before a series' last occurrence follows the interval after it.
    prepareRates();
}

int TCash_Schedule_Base::solveNumber() {
    auto& in = m_inputs->items;
    const std::size_t count = in.size();
    const bool series = hasAnySeries();

    // The closed forms need one periodic rate for every occurrence interval; counted in days
    // (daily, exact or continuous compounding) months differ, so the count is searched.
    const bool periodicRate = isPeriodic(settings.compounding) && !settings.simpleInterest;
    // Two inputs: a loan and a series of payments.
    if (periodicRate && m_firstPeriod == FirstPeriod::Regular && count == 2 &&
        in[1].number == -1 && in[0].isAdvance() && in[1].isRepayment() && !series) {
        const long double i = seriesPeriodicRate(in[1]);
        const long long n = TequFinancial::numberOfPeriods(m_sameDayStart ? 1 : 0, 0, m_firstAmount,
                                                           -in[1].amount, i);
        in[1].number = checkedCount(n);
        remeasure();
        return static_cast<int>(n);
    }

    // The last series: the balance before it decides the count in closed form.
    if (periodicRate && count > 2 && in.back().number == -1 && in[0].isAdvance() &&
        in.back().isRepayment() && !series) {
        const TCashInputsList saved = *m_inputs;
        in.back().amountUnknown = 0;
        in.back().number = 1;
        remeasure();
        m_lines.clear();
        buildTransactions();
        m_inputs->back().number = -1; // keeps the rounding step out of this trial
        amortize();
        const std::size_t k = m_inputs->size();
        const long double before = m_lines.size() >= 2 ? m_lines[m_lines.size() - 2].balance : 0;
        const long long n = TequFinancial::numberOfPeriods(m_sameDayStart ? 1 : 0, 0, before,
                                                           -m_inputs->back().amount,
                                                           seriesPeriodicRate((*m_inputs)[k - 1]));
        *m_inputs = saved;
        m_inputs->back().number = checkedCount(n);
        remeasure();
        m_lines.clear();
        return static_cast<int>(n);
    }

    std::size_t si = 0;
    while (si < count && in[si].number != -1)
        ++si;
    if (si == count)
        return 0;
    std::size_t next = si + 1;
    while (next < count && in[next].isRateChange() && next + 1 < count)
        ++next;
    const int n = next < count ? countBeforeNextFlow(si, next) : countUpLastSeries(si);
    m_lines.clear();
    return n;
}

int TCash_Schedule_Base::countBeforeNextFlow(std::size_t si, std::size_t next) {
    auto& in = m_inputs->items;
    const TCashInputClass s0 = in[si];
    const TPeriodCount room = TcalcDateMathEx::count(s0.period, in[next].date, s0.date, s0.anchor());
    // Daily and continuous counts come back as days, not periods: each day is one.
    int c = s0.period == Frequency::Daily || s0.period == Frequency::Continuous ? room.oddDays
                                                                                : room.whole;
    if (c == 0 && wholeDay(s0.date) <= wholeDay(in[next].date))
        c = 1;

    if (s0.isAdvance() && !in.back().isRepayment() && !hasAnySeries()) {
        in[si].number = checkedCount(c);
        remeasure();
        return c;
    }
    const TCashInputsList saved = *m_inputs;
    bool signCrossed = false;
    auto trial = [&](int t, bool trialMode) {
        ++m_results.trialSchedules;
        *m_inputs = saved;
        (*m_inputs)[si].amountUnknown = 0;
        (*m_inputs)[si].number = checkedCount(t);
        remeasure();
        for (std::size_t k = si; k < si + static_cast<std::size_t>(t); ++k) {
            const double amount = (*m_inputs)[k].amount;
            if (s0.amount > 0 ? amount <= 0 : amount >= 0)
                signCrossed = true;
        }
        m_lines.clear();
        buildTransactions();
        const std::size_t built = m_lines.size();
        m_trialMode = trialMode;
        amortize();
        m_trialMode = false;
        return built;
    };
    const std::size_t built = trial(c, true);
    if ((m_lines.size() < built && s0.isAdvance()) || (m_lines.size() > built && s0.isRepayment()))
        throw ECashScheduleException(1060);
    const long double atFullCount = m_results.residual;
    // Every occurrence there is time for still leaves the balance unsettled: more would be
    // needed before the next flow. The rounding option settles cents, not a failed count.
    if (!unpaidForCountDown(s0, atFullCount) &&
        std::fabs(atFullCount) >= 0.01L * static_cast<long double>(m_lines.size()))
        throw ECashScheduleException(1060);
    auto residual = [&](int t) {
        trial(t, false);
        return m_results.residual;
    };
    const CountStop stop = signCrossed ? countDownByWalk(s0, c, atFullCount, residual)
                                       : countDownBySearch(s0, c, atFullCount, residual);
    const int n =
        (((s0.isRepayment() || s0.amount < 0) && std::fabs(stop.u) < std::fabs(stop.o)) ||
         stop.t == c)
            ? stop.t
            : stop.t + 1;
    *m_inputs = saved;
    (*m_inputs)[si].number = checkedCount(n);
    remeasure();
    return n;
}

// The count-down one count at a time from the full count c: stops at the first count
// that no longer overshoots (or at 1), with the residuals there (u) and one count above (o).
TCash_Schedule_Base::CountStop
TCash_Schedule_Base::countDownByWalk(const TCashInputClass& s0, int c, long double atFullCount,
                                     const std::function<long double(int)>& residual) {
    CountStop stop{c, atFullCount, 0};
    while (stop.t > 1 && unpaidForCountDown(s0, stop.u)) {
        --stop.t;
        stop.o = stop.u;
        stop.u = residual(stop.t);
    }
    return stop;
}

// The same stop found by stepping down from c in doubling steps and bisecting: while the
// series' occurrences keep one sign, the residual moves one way with the count, so a count
// that overshoots has only overshooting counts above it.
TCash_Schedule_Base::CountStop
TCash_Schedule_Base::countDownBySearch(const TCashInputClass& s0, int c, long double atFullCount,
                                       const std::function<long double(int)>& residual) {
    if (c <= 1 || !unpaidForCountDown(s0, atFullCount))
        return {c, atFullCount, 0};
    int high = c; // overshoots
    long double highResidual = atFullCount;
    int low = 0;
    long double lowResidual = 0;
    for (int step = 1;; step = std::min(step * 2, c)) {
        const int candidate = std::max(1, c - step);
        const long double r = residual(candidate);
        if (!unpaidForCountDown(s0, r) || candidate == 1) {
            low = candidate;
            lowResidual = r;
            break;
        }
        high = candidate;
        highResidual = r;
    }
    if (unpaidForCountDown(s0, lowResidual)) {
        // Even one occurrence overshoots: the walk would stop at 1, with o taken at 2.
        return {1, lowResidual, high == 2 ? highResidual : residual(2)};
    }
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        const long double r = residual(mid);
        if (unpaidForCountDown(s0, r)) {
            high = mid;
            highResidual = r;
        } else {
            low = mid;
            lowResidual = r;
        }
    }
    return {low, lowResidual, highResidual};
}

// Counts occurrences of the last series until its balance is paid. While every
// occurrence keeps the sign of the first, a balance that has stopped the count stays
// stopped with one more occurrence, so the first count that stops the walk is found by
// doubling and bisection instead of one trial schedule per count. A series whose stepped
// amounts cross zero is walked one count at a time.
int TCash_Schedule_Base::countUpLastSeries(std::size_t seriesIndex) {
    const TCashInputsList saved = *m_inputs;
    const TCashInputClass series = saved[seriesIndex];
    const TScopedRounding openBalance(settings.roundingOption, RoundingOption::OpenBalance);
    bool signCrossed = false;
    auto lastBalanceAt = [&](int count) {
        ++m_results.trialSchedules;
        *m_inputs = saved;
        (*m_inputs)[seriesIndex].amountUnknown = 0;
        (*m_inputs)[seriesIndex].number = checkedCount(count);
        remeasure();
        for (std::size_t k = seriesIndex; k < m_inputs->size(); ++k) {
            const double amount = (*m_inputs)[k].amount;
            if (series.amount > 0 ? amount < 0 : amount > 0)
                signCrossed = true;
        }
        m_lines.clear();
        buildTransactions();
        amortize();
        return m_lines.back().balance;
    };
    auto keepsGoing = [&](int count, long double balance) {
        return count < kNumberSearchLimit && unpaidForCountUp(series, balance);
    };
    // The smallest count in [1, limit] at which the walk stops (`stop`), with the balances
    // there and one count below.
    int lastGoing = 1;
    long double balanceLastGoing = lastBalanceAt(1);
    int stop = 1;
    long double balanceAtStop = balanceLastGoing;
    if (keepsGoing(1, balanceLastGoing)) {
        int firstStopped = 2;
        long double balanceFirstStopped = 0;
        while (!signCrossed) {
            balanceFirstStopped = lastBalanceAt(firstStopped);
            if (!keepsGoing(firstStopped, balanceFirstStopped))
                break;
            lastGoing = firstStopped;
            balanceLastGoing = balanceFirstStopped;
            firstStopped = std::min(firstStopped * 2, kNumberSearchLimit);
        }
        while (firstStopped - lastGoing > 1 && !signCrossed) {
            const int middle = lastGoing + (firstStopped - lastGoing) / 2;
            const long double balance = lastBalanceAt(middle);
            if (keepsGoing(middle, balance)) {
                lastGoing = middle;
                balanceLastGoing = balance;
            } else {
                firstStopped = middle;
                balanceFirstStopped = balance;
            }
        }
        stop = firstStopped;
        balanceAtStop = balanceFirstStopped;
    }
    long double balanceBelowStop = stop > 1 ? balanceLastGoing : 0;
    if (signCrossed) {
        // Amounts of both signs: the balance need not keep stopping, so walk count by count.
        stop = 1;
        balanceBelowStop = 0;
        balanceAtStop = lastBalanceAt(1);
        while (keepsGoing(stop, balanceAtStop)) {
            ++stop;
            balanceBelowStop = balanceAtStop;
            balanceAtStop = lastBalanceAt(stop);
        }
    }
    // Still owed at the limit and not shrinking: the payment never covers the interest.
    if (stop >= kNumberSearchLimit && unpaidForCountUp(series, balanceAtStop) &&
        std::fabs(balanceAtStop) >= std::fabs(balanceBelowStop)) {
        *m_inputs = saved;
        throw EFinanceException(426);
    }
    // The count whose balance is nearer to settled.
    const int n = (std::fabs(balanceAtStop) < std::fabs(balanceBelowStop) || stop == 1) ? stop
                                                                                       : stop - 1;
    *m_inputs = saved;
    (*m_inputs)[seriesIndex].number = checkedCount(n);
    remeasure();
    return n;
}

// The rounding option "First Loan": the loan absorbs the residual by solving it again
// against the payments as they now stand, to the cent that leaves the least behind.
void TCash_Schedule_Base::resolveFirstLoanRounding() {
    auto& in = m_inputs->items;
    std::size_t target = in.size() - 1;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i].isAdvance()) {
            target = i;
            break;
        }
    for (auto& x : in)
        x.amountUnknown = 0;
    in[target].amountUnknown = -1;
    in[target].amount = 0;
    const UnknownKind savedKind = m_unknownKind;
    m_unknownKind = UnknownKind::FirstAmount;
    long double a = solveAmount();
    if (amortizeIsTheSchedule()) {
        const TCashInputsList base = *m_inputs;
        const TScopedRounding openBalance(settings.roundingOption, RoundingOption::OpenBalance);
        a = bestCent(a, [&](long double loan) { return residualWithAmount(loan, base); });
        m_lines.clear();
    }
    in[target].amount = static_cast<double>(a);
    in[target].amountUnknown = 0;
    m_unknownKind = savedKind;
    computeOddDaysInterest();
}

long double TCash_Schedule_Base::residualWithAmount(long double amount,
                                                    const TCashInputsList& base) {
    *m_inputs = base;
    for (auto& x : m_inputs->items)
        if (x.amountUnknown != 0)
            x.amount = static_cast<double>(amount);
    // The interest of the odd days follows the loan.
    computeOddDaysInterest();
    if (hasAnySeries())
        applySeriesAmounts();
    m_lines.clear();
    buildTransactions();
    amortize();
    const long double residual = m_results.residual;
    *m_inputs = base;
    return residual;
}

// The residual moves with the cents of the amount: the cents either side of `start` are
// tried, then on in the direction where it shrinks, while it shrinks.
long double TCash_Schedule_Base::bestCent(long double start,
                                          const std::function<long double(long double)>& residual) {
    long double best = roundCents(start);
    long double least = std::fabs(residual(best));
    if (least < kResidualZero)
        return best;
    for (const long double step : {0.01L, -0.01L}) {
        bool moved = false;
        for (int k = 0; k < kCentWalkLimit; ++k) {
            const long double next = roundCents(best + step);
            const long double r = std::fabs(residual(next));
            if (!(r < least))
                break;
            best = next;
            least = r;
            moved = true;
        }
        if (moved)
            break;
    }
    return best;
}

double dateForBalance(const TTransactionsList& lines, long double amount, bool growing) {
    if (lines.empty())
        throw ECashScheduleException(1017);
    constexpr long double kNear = 0.000001L;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TTransactionClass& line = lines[i];
        const bool near = std::fabs(line.balance - amount) <= kNear;
        const bool reached = growing ? line.balance >= amount : line.balance <= amount;
        if (!reached && !near)
            continue;
        if (near || i == 0)
            return line.date;
        const TTransactionClass& p = lines[i - 1];
        const long double divisor = p.dailyRate * p.balance;
        // Only interest moves a balance between lines. Without interest growth toward the
        // amount (a falling balance, no interest) it is reached at the line itself.
        if (divisor <= 0)
            return line.date;
        const long double days = std::trunc((amount - p.balance) / divisor);
        if (days < 0)
            return line.date;
        const double date = std::trunc(p.date) + static_cast<double>(days);
        return std::min(date, line.date);
    }
    throw ECashScheduleException(1018);
}

double TCash_Schedule_Base::dateForBalance(long double amount) const {
    return ::dateForBalance(m_lines, amount, settings.balanceSearchByDate);
}
