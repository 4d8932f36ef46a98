// The U.S. Rule method: simple interest on the principal balance. Interest a payment
// does not cover is carried as unpaid interest and never earns interest itself; the
// next payment pays it first. The balance column is principal balance + unpaid interest.
// Amounts are solved by a secant search on the final balance with unrounded payments,
// since the unpaid-interest rule makes the balance only piecewise linear in the amount.
#include "cash_schedule.h"

#include "engine_exceptions.h"

#include <cmath>

namespace {
constexpr int kAmountSearchLimit = 200;
// Unpaid interest below this counts as none.
constexpr long double kNoUnpaidInterest = 0.009L;
} // namespace

void TCash_Schedule_USRule::calculate() {
    if (m_inputs->size() < 2)
        return;
    solveAndBuild();
}

// Simple interest of the interval ending at k on the principal balance of p.
long double TCash_Schedule_USRule::periodInterest(TTransactionClass& k,
                                                  const TTransactionClass& p) {
    TequFinancial& fin = m_equFinancial[0];
    long double interest = 0;
    if (k.simpleInterest) {
        interest = fin.interestFor(k.oddDays, Frequency::ExactSimple, p.principalBalance, p.dailyRate);
    } else {
        interest = wholePeriodsInterest(static_cast<int>(k.wholePeriods), p);
        if (k.oddDays != 0)
            interest +=
                fin.interestFor(k.oddDays, Frequency::ExactSimple, p.principalBalance, p.dailyRate);
    }
    long double pending = 0;
    return firstPeriodOddDaysStep(k, p, interest, pending);
}

// Interest never earns interest here.
long double TCash_Schedule_USRule::oddDaysBase(const TTransactionClass& p, long double) const {
    return p.balance;
}

// Whole periods earn simple interest on the principal balance.
long double TCash_Schedule_USRule::wholePeriodsInterest(int n, const TTransactionClass& p) {
    return m_equFinancial[1].interestFor(n, Frequency::ExactSimple, p.principalBalance,
                                         p.periodicRate);
}

// Splits the interest I of line k into the part paid and the part carried unpaid.
void TCash_Schedule_USRule::splitInterest(TTransactionClass& k, const TTransactionClass& p,
                                          bool advanceAfterSecondLine) {
    const long double i = k.interest;
    const long double pay = k.payment;
    long double u = p.unpaidInterest;
    if (std::fabs(u) < kNoUnpaidInterest)
        u = 0;
    if (advanceAfterSecondLine) {
        k.interestPaid = 0;
        k.unpaidInterest = u + i;
    } else if (u == 0) {
        if (i > pay) {
            k.interestPaid = i > 0 ? pay : pay - p.principalBalance;
            k.unpaidInterest = i > 0 ? i - pay + u : i - k.interestPaid;
        } else {
            k.interestPaid = i;
            k.unpaidInterest = 0;
        }
    } else if (pay > u + i) {
        k.interestPaid = u + i;
        k.unpaidInterest = 0;
    } else {
        k.interestPaid = pay;
        k.unpaidInterest = u + i - pay;
    }
}

// Principal First: the payment goes to the principal balance before any interest.
void TCash_Schedule_USRule::principalFirstLine(TTransactionClass& k, const TTransactionClass& p) {
    const long double pb = p.principalBalance;
    const long double u = p.unpaidInterest;
    const long double i = k.interest;
    const long double pay = k.payment;
    const long double a = k.advance;
    if (pb > pay) {
        k.principal = pay;
        k.interestPaid = 0;
        // The advance already raises the principal balance; it is no interest.
        k.unpaidInterest = u + i;
        k.principalBalance = pb + a - pay;
        k.balance = p.balance + a - pay + i;
        return;
    }
    k.principal = pb;
    if (pay >= u + i) {
        k.principal = pay - k.interestPaid;
        k.principalBalance = pb + a - k.principal;
    } else {
        k.interestPaid = pay - pb;
        k.principalBalance = 0;
    }
    // What is not paid of the interest owed stays unpaid, also when nothing was owed before.
    if (pay > u + i) {
        k.unpaidInterest = 0;
        k.interestPaid = u + i;
    } else {
        k.unpaidInterest = u + i - k.interestPaid;
    }
    k.balance = p.balance + a - (k.interestPaid - i + k.principal);
}

void TCash_Schedule_USRule::amortize() {
    if (m_lines.empty())
        return;
    originationLine();
    for (std::size_t n = 1; n < m_lines.size(); ++n) {
        TTransactionClass& k = m_lines[n];
        const TTransactionClass& p = m_lines[n - 1];
        long double interest = periodInterest(k, p);
        if (!p.rateUnknown)
            interest = roundCents(interest);
        k.advance = roundCents(k.advance);
        k.interest = interest;
        if (k.specialSeries == SpecialSeries::InterestOnly)
            k.payment = interest;
        splitInterest(k, p, k.advance != 0 && n > 1);
        const long double a = k.advance;
        switch (k.specialSeries) {
        case SpecialSeries::InterestOnly:
            k.principal = 0;
            k.interestPaid = interest;
            k.principalBalance = p.principalBalance + a;
            k.balance = p.balance + a;
            break;
        case SpecialSeries::FixedPrincipal:
            k.principal = k.payment;
            k.payment = k.principal + interest;
            if (k.interestPaid != interest)
                k.unpaidInterest -= interest - k.interestPaid;
            k.interestPaid = interest;
            k.principalBalance = p.principalBalance + a - k.principal;
            k.balance = p.balance + interest - k.payment + a;
            break;
        case SpecialSeries::PrincipalFirst:
            principalFirstLine(k, p);
            break;
        default:
            k.balance = p.balance + interest - k.payment + a;
            k.principal = k.payment - k.interestPaid;
            k.principalBalance = p.principalBalance + a - k.principal;
            break;
        }
        k.netChange = a - k.payment + interest;
        addRunningTotals(k, p);
    }
    finishAmortize({.roundingWaitsForNumber = true, .splitLastLine = false});
}

// Final balance of the schedule with every unknown amount set to `amount`. The inputs are
// put back as they were, so the search can try again.
long double TCash_Schedule_USRule::residualAt(long double amount, const TCashInputsList& base) {
    *m_inputs = base;
    for (auto& x : m_inputs->items)
        if (x.amountUnknown != 0)
            x.amount = static_cast<double>(amount);
    if (hasAnySeries())
        applySeriesAmounts();
    m_lines.clear();
    buildTransactions();
    amortize();
    const long double residual = m_results.residual;
    *m_inputs = base;
    return residual;
}

long double TCash_Schedule_USRule::solveAmount() {
    bool anyUnknown = false;
    for (const auto& x : m_inputs->items)
        if (x.amountUnknown != 0)
            anyUnknown = true;
    if (!anyUnknown)
        return TCash_Schedule_Base::solveAmount();

    // Each trial starts from the inputs as they are now, unknown amounts unset.
    const TCashInputsList base = *m_inputs;
    long double a = TCash_Schedule_Base::solveAmount();
    *m_inputs = base;
    const RoundingOption savedOption = settings.roundingOption;
    const bool savedTrial = m_trialMode;
    // The residual must stay on the last line while the search looks at it.
    settings.roundingOption = RoundingOption::OpenBalance;
    m_trialMode = false;
    struct Restore {
        TCash_Schedule_USRule& s;
        RoundingOption option;
        bool trial;
        ~Restore() {
            s.settings.roundingOption = option;
            s.m_trialMode = trial;
            s.m_exactAmounts = false;
            s.m_lines.clear();
        }
    } restore{*this, savedOption, savedTrial};

    const long double first = residualAt(a, base);
    if (std::fabs(first) < 0.01L)
        return a;
    if (first < 0 && m_firstPeriod == FirstPeriod::Short &&
        settings.shortPeriodPaid == ShortPeriodPaid::NoReduction)
        return a;

    m_exactAmounts = true;
    const bool firstAmountUnknown = base[0].amountUnknown != 0;
    long double c = a + 1;
    int iterations = 0;
    bool firstRound = true;
    while (iterations < kAmountSearchLimit) {
        const long double d = residualAt(c, base);
        a = c + 0.0001L;
        const long double e = residualAt(a, base);
        if (e != d) {
            c = a - d * 0.00001L / (e - d);
            ++iterations;
            if (std::fabs(e) < 0.005L || std::fabs(a - c) < 0.0001L)
                break;
        } else {
            if (!firstRound && std::fabs(d) < 0.005L)
                break;
            c = firstAmountUnknown ? a - d : a + d;
            if (!firstRound)
                ++iterations;
        }
        firstRound = false;
    }
    if (iterations >= kAmountSearchLimit && std::fabs(a - c) > 0.99L)
        throw ECashScheduleException(1020);
    return roundCents(c);
}
