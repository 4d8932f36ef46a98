// The Canadian method: interest compounds at the Canadian basis (semiannually or
// annually), so the rate per payment period is the basis rate spread over the payments
// of a basis period, e.g. (1 + x/2)^(2/12) - 1 a month on a semiannual basis. Intervals
// are counted in the more frequent of the previous input's period and compounding (the
// payment period, as that rate is per payment period); odd days accrue at
// a daily rate that is either compounded or simple (straight-line), by the odd-days
// method.
#include "cash_schedule.h"

#include "engine_exceptions.h"

#include <algorithm>
#include <cmath>

// The basis codes the Canadian rates are defined for.
bool TCash_Schedule_Canadian::acceptsCompounding(Frequency compounding) const {
    return code(compounding) >= 1 && code(compounding) <= 11;
}

// The basis rate spread over the payments of a basis period; the input's own compounding
// has no part in it.
TPeriodicRates TCash_Schedule_Canadian::ratesFor(Frequency period, Frequency,
                                                 long double rate) const {
    const TCanadianRates r = TequRate::canadianRates(
        period, settings.canadianOddDays, settings.compounding, settings.daysInYear, rate);
    return {r.periodic, r.daily};
}

// Every unknown takes the rate per the first input's period.
void TCash_Schedule_Canadian::setTrialRate(long double rate) {
    requireCompounding(settings.compounding);
    const TPeriodicRates r = ratesFor((*m_inputs)[0].period, settings.compounding, rate);
    for (auto& x : m_inputs->items) {
        if (x.rateUnknown == 0)
            continue;
        x.periodicRate = r.periodic;
        x.dailyRate = r.daily;
    }
}

// The Canadian rates are per the input's own period, so an interval is counted in the
// previous input's period (annual payments on a monthly document compounding are one
// year at the annual rate, not twelve months at it); a daily compounding counts days.
Frequency TCash_Schedule_Canadian::countingPeriod(const TCashInputClass& p,
                                                  const TCashInputClass&) const {
    if (p.compounding == Frequency::Daily || !isPeriodic(p.period))
        return std::min(p.period, p.compounding);
    return p.period;
}

void TCash_Schedule_Canadian::measureIntervals() {
    auto& in = *m_inputs;
    for (const auto& x : in.items)
        requireCompounding(x.compounding);
    // The periodic rate is per payment period, so a payment period shorter than the
    // compounding (monthly payments on a semiannual basis) is what counts; a Daily
    // compounding counts days.
    measureEachInterval();
    findFirstRepayment();
    const TCashInputClass& second = in[1];
    // Days are counted under a Daily compounding, but the regular first period is still
    // one payment period.
    Frequency unit = countingPeriod(second, second);
    if (!isPeriodic(unit))
        unit = second.period;
    const double reference = TcalcDateMathEx::previous(unit, second.date, second.anchor());
    classifyFirstPeriod(reference);
    splitOddDays(reference);
}

long double TCash_Schedule_Canadian::discountKnown() {
    return discountFlows(
        [](const TCashInputClass& x) -> long double {
            return x.isRateChange() ? 0.0L : static_cast<long double>(x.sign()) * x.amount;
        },
        settings.canadianOddDays == CanadianOddDays::Compounded);
}

long double TCash_Schedule_Canadian::discountUnknown() {
    return discountFlows(
        [](const TCashInputClass& x) -> long double {
            return x.amountUnknown != 0 ? -static_cast<long double>(x.sign()) * x.amount : 0.0L;
        },
        settings.canadianOddDays == CanadianOddDays::Compounded);
}

void TCash_Schedule_Canadian::calculate() {
    if (m_inputs->size() < 2)
        return;
    // Principal First has no rule under compound interest: the balance chain would restart.
    refuseSeries(SpecialSeries::PrincipalFirst);
    solveAndBuild();
}

// Interest of the interval ending at k: whole periods compound at the periodic rate, odd
// days accrue at the daily rate by the odd-days method on the balance plus that interest.
long double TCash_Schedule_Canadian::periodInterest(TTransactionClass& k,
                                                    const TTransactionClass& p) {
    TequFinancial& fin = m_equFinancial[0];
    long double interest = 0;
    if (k.simpleInterest) {
        interest = fin.interestFor(k.oddDays, Frequency::ExactSimple, p.balance, p.dailyRate);
    } else {
        interest = fin.interestFor(k.wholePeriods, p.compounding, p.balance, p.periodicRate);
        if (k.oddDays != 0) {
            const Frequency oddDaysCode = settings.canadianOddDays == CanadianOddDays::Compounded
                                              ? Frequency::Daily
                                              : Frequency::ExactSimple;
            interest += fin.interestFor(k.oddDays, oddDaysCode, interest + p.balance, p.dailyRate);
        }
    }
    // The odd days of the first period: the step puts them into the interest and into a
    // solved first payment, so nothing is left pending for a later line.
    interest = firstPeriodOddDaysStep(k, p, interest, m_pendingOddDaysInterest);
    m_pendingOddDaysInterest = 0;
    return interest;
}

void TCash_Schedule_Canadian::amortize() {
    if (m_lines.empty())
        return;
    originationLine();
    m_pendingOddDaysInterest = 0;
    for (std::size_t n = 1; n < m_lines.size(); ++n) {
        TTransactionClass& k = m_lines[n];
        const TTransactionClass& p = m_lines[n - 1];
        settleCompoundLine(k, p, periodInterest(k, p));
    }
    finishAmortize({.roundingWaitsForNumber = true, .splitLastLine = false});
}
