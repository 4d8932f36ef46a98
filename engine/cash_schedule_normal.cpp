// The Normal (compound interest) method: interest accrues on the full balance, earlier
// unpaid interest included. Odd days beyond the whole periods of an interval accrue
// simple interest on the balance plus the whole-period interest (daily compounding
// compounds them instead).
#include "cash_schedule.h"

#include "engine_exceptions.h"

#include <cmath>

void TCash_Schedule_Base::refuseSeries(SpecialSeries kind) const {
    for (const auto& x : m_inputs->items)
        if (x.specialSeries == kind)
            throw ECashScheduleException(1016);
}

// Solves the unknown the setup found; every input that carried an unknown amount takes
// the solved value.
void TCash_Schedule_Base::solveUnknown() {
    switch (m_unknownKind) {
    case UnknownKind::FirstAmount:
    case UnknownKind::OtherAmount: {
        const long double a = solveAmount();
        for (auto& x : m_inputs->items)
            if (x.amountUnknown != 0)
                x.amount = static_cast<double>(a);
        m_results.solvedAmount = a;
        // A solved loan changes the daily interest of the odd days.
        computeOddDaysInterest();
        break;
    }
    case UnknownKind::Number:
        m_results.totalPeriods = solveNumber();
        break;
    case UnknownKind::Rate:
        solveRate();
        break;
    case UnknownKind::None:
        break;
    }
}

void TCash_Schedule_Base::finishInputsAfterSolve() {
    for (auto& x : m_inputs->items)
        x.amountUnknown = 0;
    if (hasAnySeries())
        applySeriesAmounts();
}

// Measure, solve, then build and amortize the lines: the common course of Calculate.
void TCash_Schedule_Base::solveAndBuild() {
    measureIntervals();
    if (m_unknownKind != UnknownKind::Rate)
        prepareRates();
    solveUnknown();
    if (settings.roundingOption == RoundingOption::FirstLoan)
        resolveFirstLoanRounding();
    finishInputsAfterSolve();
    buildTransactions();
    amortize();
}

void TCash_Schedule_Normal::calculate() {
    if (m_inputs->size() < 2)
        return;
    // Principal First has no rule under compound interest: the balance chain would restart.
    refuseSeries(SpecialSeries::PrincipalFirst);
    solveAndBuild();
}

// The line's interest is rounded and the line settled on the full balance: Interest Only
// pays exactly the interest, Fixed Principal pays its principal plus the interest.
void TCash_Schedule_Base::settleCompoundLine(TTransactionClass& k, const TTransactionClass& p,
                                             long double interest) {
    if (!p.rateUnknown)
        interest = roundCents(interest);
    k.advance = roundCents(k.advance);
    k.interest = interest;
    switch (k.specialSeries) {
    case SpecialSeries::InterestOnly:
        k.principal = 0;
        k.payment = interest;
        k.balance = p.balance + k.advance;
        break;
    case SpecialSeries::FixedPrincipal:
        k.principal = k.payment;
        k.payment = k.principal + interest;
        k.balance = p.balance + interest - k.payment + k.advance;
        break;
    default:
        k.balance = p.balance + interest - k.payment + k.advance;
        k.principal = k.payment - interest;
        break;
    }
    k.netChange = k.advance - k.payment + interest;
    k.interestPaid = interest;
    k.principalBalance = k.balance;
    addRunningTotals(k, p);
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
        long double interest = periodInterest(k, p);
        if (k.oddDays == 0 && !p.simpleInterest && p.compounding != Frequency::Continuous) {
            long double pending = 0;
            interest = firstPeriodOddDaysStep(k, p, interest, pending);
        }
        settleCompoundLine(k, p, interest);
    }
    trialModeCleanup();
    const std::size_t lastLoopLine = m_lines.size() - 1;
    if (m_inputs->back().number != -1)
        applyRounding();
    setPrincipalInterestSplit(lastLoopLine);
    setTotalsFromLastLine(m_lines.back());
}
