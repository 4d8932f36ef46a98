// The Normal (compound interest) method: interest accrues on the full balance, earlier
// unpaid interest included. Odd days beyond the whole periods of an interval accrue
// simple interest on the balance plus the whole-period interest (daily compounding
// compounds them instead).
#include "cash_schedule.h"

#include <cmath>

void TCash_Schedule_Normal::calculate() {
    if (m_inputs->size() < 2)
        return;
    // Principal First has no rule under compound interest: the balance chain would restart.
    refuseSeries(SpecialSeries::PrincipalFirst);
    solveAndBuild();
}

long double TCash_Schedule_Normal::periodInterest(const TTransactionClass& k,
                                                  const TTransactionClass& p) {
    TequFinancial& fin = m_equFinancial[0];
    if (p.simpleInterest || p.compounding == Frequency::Continuous) {
        const Frequency c =
            p.compounding == Frequency::Continuous ? Frequency::Continuous : Frequency::ExactSimple;
        return fin.interestFor(k.oddDays, c, p.balance, p.dailyRate);
    }
    long double interest =
        fin.interestFor(k.wholePeriods, p.compounding, p.balance, p.periodicRate);
    if (k.oddDays != 0) {
        if (p.compounding == Frequency::Daily)
            interest =
                fin.interestFor(k.oddDays, Frequency::Daily, interest + p.balance, p.dailyRate);
        else
            interest += fin.interestFor(k.oddDays, Frequency::ExactSimple, interest + p.balance,
                                        p.dailyRate);
    }
    return interest;
}

void TCash_Schedule_Normal::amortize() {
    if (m_lines.empty())
        return;
    originationLine();
    for (std::size_t i = 1; i < m_lines.size(); ++i) {
        TTransactionClass& k = m_lines[i];
        const TTransactionClass& p = m_lines[i - 1];
        long double pending = 0;
        const long double interest = firstPeriodOddDaysStep(k, p, periodInterest(k, p), pending);
        settleCompoundLine(k, p, interest);
    }
    finishAmortize({.roundingWaitsForNumber = true, .splitLastLine = true});
}
