// The U.S. Rule method: simple interest on the principal balance. Interest a payment
// does not cover is carried as unpaid interest and never earns interest itself; the
// next payment pays it first. The balance column is principal balance + unpaid interest.
// Amounts are searched on the final balance, since the unpaid-interest rule makes the
// balance only piecewise linear in the amount.
#include "cash_schedule.h"

#include "engine_exceptions.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {
constexpr int kAmountSearchLimit = 200;
// A residual below a cent settles the cash flow.
constexpr long double kSettled = 0.01L;
// The bracket of the exact amount widens from one unit of money, doubling each time; it
// closes within a ten-thousandth of a cent.
constexpr long double kFirstAmountStep = 1;
constexpr int kAmountWidenings = 64;
constexpr long double kAmountTolerance = 0.000001L;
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

// The amount is searched: the residual is only piecewise linear in it (interest a payment
// does not cover is carried apart). First the exact zero of the residual with amounts
// unrounded, inside a bracket; then the cent whose schedule, as it will be built, leaves
// the smallest residual.
long double TCash_Schedule_USRule::solveAmount() {
    bool anyUnknown = false;
    for (const auto& x : m_inputs->items)
        if (x.amountUnknown != 0)
            anyUnknown = true;
    if (!anyUnknown)
        return TCash_Schedule_Base::solveAmount();

    // Each trial starts from the inputs as they are now, unknown amounts unset.
    const TCashInputsList base = *m_inputs;
    const long double estimate = TCash_Schedule_Base::solveAmount();
    *m_inputs = base;
    const bool savedTrial = m_trialMode;
    // The residual must stay on the last line while the search looks at it.
    const TScopedRounding openBalance(settings.roundingOption, RoundingOption::OpenBalance);
    m_trialMode = false;
    struct Restore {
        TCash_Schedule_USRule& s;
        bool trial;
        ~Restore() {
            s.m_trialMode = trial;
            s.m_exactAmounts = false;
            s.m_lines.clear();
        }
    } restore{*this, savedTrial};

    auto inCents = [&](long double amount) {
        m_exactAmounts = false;
        return residualWithAmount(amount, base);
    };
    const long double atEstimate = inCents(estimate);
    if (std::fabs(atEstimate) < kSettled)
        return estimate;
    // A first payment solved as a full one over a short first period that is not reduced
    // overpays by design; the payments stay level and the loan is paid off early.
    const int s = m_firstRepaymentIndex;
    if (atEstimate < 0 && m_firstPeriod == FirstPeriod::Short &&
        settings.shortPeriodPaid == ShortPeriodPaid::NoReduction && s > 0 &&
        base[static_cast<std::size_t>(s)].amountUnknown != 0)
        return estimate;

    return bestCent(roundCents(exactZero(estimate, base)), inCents);
}

// The amount at which the residual of the schedule with unrounded amounts is zero.
long double TCash_Schedule_USRule::exactZero(long double estimate, const TCashInputsList& base) {
    auto exact = [&](long double amount) {
        m_exactAmounts = true;
        return residualWithAmount(amount, base);
    };
    auto anywhere = [](long double next, long double) { return next; };
    const long double atEstimate = exact(estimate);
    if (atEstimate == 0)
        return estimate;
    // The slope over one unit of money points the way to the zero; a flat residual (an
    // amount that changes nothing) is tried in both directions.
    const long double slope = exact(estimate + 1) - atEstimate;
    const long double towards = slope == 0 ? 1 : (atEstimate > 0) == (slope > 0) ? -1 : 1;
    std::optional<TBracket> bracket;
    for (const long double direction : {towards, -towards}) {
        bracket = widenBracket(exact, estimate, atEstimate, direction * kFirstAmountStep,
                               kAmountWidenings, anywhere);
        if (bracket)
            break;
    }
    if (!bracket)
        throw ECashScheduleException(1020);
    const TBracketedRoot found = brentRoot(
        exact, *bracket, kAmountTolerance, [](long double, long double) { return false; },
        kAmountSearchLimit);
    if (!found.converged)
        throw ECashScheduleException(1020);
    return found.root;
}
