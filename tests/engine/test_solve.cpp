// Solving for the unknown: the payment by the closed form and by the present-value sums,
// the loan amount, the rate by the secant search, the number of occurrences in each of
// its branches, the loan that absorbs the residual, and the date at which a balance is
// reached. Expected figures come from the annuity formulas, from amortizing by hand with
// interest rounded to cents, or from solvers written here independently of the engine.
#include "engine_exceptions.h"
#include "cash_schedule.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

using namespace fixture;

namespace {

int codeOf(TCashInputsList l, const TComputeSettings& s) {
    try {
        computeCashFlow(l, s);
    } catch (const EEngineException& e) {
        return e.code();
    }
    return 0;
}

TComputeSettings withRounding(TComputeSettings s, RoundingOption option) {
    s.roundingOption = option;
    return s;
}

// The balance left after n payments of `payment` on `loan` at `i` per period, interest
// not rounded (the engine does not round while the rate is the unknown).
long double annuityBalance(long double loan, long double payment, int n, long double i) {
    long double b = loan;
    for (int k = 0; k < n; ++k)
        b = b * (1 + i) - payment;
    return b;
}

// The root of `f` in [low, high] by bisection, `f` rising through it.
long double bisect(const std::function<long double(long double)>& f, long double low,
                   long double high) {
    for (int k = 0; k < 200; ++k) {
        const long double mid = (low + high) / 2;
        (f(mid) > 0 ? high : low) = mid;
    }
    return (low + high) / 2;
}

// Nominal annual rate (monthly compounding) at which n monthly payments repay the loan,
// by bisection: the present value of the payments falls as the rate rises, so the loan
// less that value rises through zero (the final balance itself is not monotone: it is
// that value grown by (1 + i)^n). `high` bounds the annual rate searched.
long double rateByBisection(long double loan, long double payment, int n,
                            long double high = 2.0L) {
    return bisect(
        [&](long double r) {
            return annuityBalance(loan, payment, n, r / 12) / std::pow(1 + r / 12, n);
        },
        -0.5L, high);
}

// The count-up walk one occurrence at a time: t grows while the balance after t
// occurrences is still owed; the count closest to a zero balance wins. `lastBalance(t)`
// computes the cash flow with the number fixed at t.
int countByWalk(const std::function<long double(int)>& lastBalance) {
    int t = 1;
    long double o = 0;
    long double a = lastBalance(1);
    while (t < 1560 && a > 0) {
        ++t;
        o = a;
        a = lastBalance(t);
    }
    return (std::fabs(a) < std::fabs(o) || t == 1) ? t : t - 1;
}

std::string describe(long double x) {
    std::ostringstream out;
    out.precision(12);
    out << static_cast<double>(x);
    return out.str();
}

} // namespace

// ---- The amount ------------------------------------------------------------------

// Every payment unknown, one month apart, regular first period: the closed-form annuity
// L·i / (1 - (1 + i)^-n), rounded to cents. 10,000 at 1 %/month over 12: 888.4879;
// quarterly compounding turns 12 % into i = 1.03^(1/3) - 1 = 0.990163 %/month: 887.9358;
// 200,000 at 0.5 %/month over 360: 1,199.1011. Payments more frequent than the monthly
// compounding take the equivalent rate per payment: twice monthly i = 1.01^(1/2) - 1 over
// 24, 443.1389; weekly i = 1.01^(12/52) - 1 over 52, 204.2517.
TEST(SolveAmount, ClosedFormAnnuity) {
    struct Case {
        const char* name;
        double loan;
        double ratePercent;
        Frequency compounding;
        int n;
        double payment;
        Frequency period = Frequency::Monthly;
        double firstPayment = fixture::d(2027, 2, 1);
    };
    const Case cases[] = {
        {"12 months at 12 % monthly", 10000, 12, Frequency::Monthly, 12, 888.49},
        {"12 months at 12 % quarterly", 10000, 12, Frequency::Quarterly, 12, 887.94},
        {"30 years at 6 % monthly", 200000, 6, Frequency::Monthly, 360, 1199.10},
        {"24 half months at 12 % monthly", 10000, 12, Frequency::Monthly, 24, 443.14,
         Frequency::TwiceMonthly, d(2027, 1, 16)},
        {"52 weeks at 12 % monthly", 10000, 12, Frequency::Monthly, 52, 204.25, Frequency::Weekly,
         d(2027, 1, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputClass advance = loan(d(2027, 1, 1), c.loan);
        advance.period = c.period;
        auto l = list({advance, unknownAmount(payments(c.firstPayment, 0, c.n, c.period))},
                      c.compounding);
        const auto r = computeCashFlow(l, settings(c.ratePercent, c.compounding));
        EXPECT_NEAR(r.solvedAmount, c.payment, 1e-9);
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.n) + 1);
        EXPECT_NEAR(r.lines[1].payment, c.payment, 1e-9);
        EXPECT_EQ(r.lines[1].solvedAmount, 1);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        EXPECT_NEAR(r.totalPrincipal, c.loan, 1e-6);
    }
}

// One payment of the twelve is fixed at 2,000 (the 6th), the others unknown. With
// v = 1/1.01 and a12 = (1 - v^12)/0.01: x = (10,000 - 2,000·v^6) / (a12 - v^6) = 786.9567,
// 786.96 to the cent. Amortizing by hand with interest rounded to cents leaves -0.04.
TEST(SolveAmount, GeneralFormWithOneFixedPayment) {
    auto l = list({loan(d(2027, 1, 1), 10000), unknownAmount(payments(d(2027, 2, 1), 0, 5)),
                   payments(d(2027, 7, 1), 2000, 1), unknownAmount(payments(d(2027, 8, 1), 0, 6))});
    const auto r = computeCashFlow(l, withRounding(settings(12), RoundingOption::OpenBalance));
    EXPECT_NEAR(r.solvedAmount, 786.96, 1e-9);
    ASSERT_EQ(r.lines.size(), 13u);
    for (std::size_t k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.lines[k].payment, k == 6 ? 2000 : 786.96, 1e-9);
    }
    EXPECT_NEAR(r.residual, -0.04, 1e-9);
    EXPECT_NEAR(r.lines.back().balance, -0.04, 1e-9);
}

// Three interest-only months in front of 24 unknown payments at 9 % monthly: the loan is
// still 10,000 when the payments start, so the payment is the annuity on 24 payments,
// 10,000·0.0075 / (1 - 1.0075^-24) = 456.8474, 456.85. The interest-only lines pay 75.00.
TEST(SolveAmount, InterestOnlyMonthsInFrontStayOutOfTheSums) {
    TCashInputClass interestOnly = payments(d(2027, 2, 1), 0, 3);
    interestOnly.specialSeries = SpecialSeries::InterestOnly;
    auto l = list(
        {loan(d(2027, 1, 1), 10000), interestOnly, unknownAmount(payments(d(2027, 5, 1), 0, 24))});
    const auto r = computeCashFlow(l, settings(9));
    EXPECT_NEAR(r.solvedAmount, 456.85, 1e-9);
    ASSERT_EQ(r.lines.size(), 28u);
    for (std::size_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.lines[k].interest, 75.00, 1e-9);
        EXPECT_NEAR(r.lines[k].payment, 75.00, 1e-9);
        EXPECT_NEAR(r.lines[k].balance, 10000, 1e-9);
    }
    EXPECT_NEAR(r.lines[4].payment, 456.85, 1e-9);
    EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
    EXPECT_NEAR(r.totalPrincipal, 10000, 1e-6);
}

// The loan amount unknown: the present value of the payments, P·a_n rounded to cents.
// 888.49 × 11.2550775 = 10,000.0238; 1,199.10 × (1 - 1.005^-360)/0.005 = 199,999.8248.
TEST(SolveAmount, LoanAmountUnknown) {
    struct Case {
        const char* name;
        double ratePercent;
        double payment;
        int n;
        double loan;
    };
    const Case cases[] = {
        {"12 months at 12 %", 12, 888.49, 12, 10000.02},
        {"30 years at 6 %", 6, 1199.10, 360, 199999.82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l =
            list({unknownAmount(loan(d(2027, 1, 1), 0)), payments(d(2027, 2, 1), c.payment, c.n)});
        const auto r = computeCashFlow(l, settings(c.ratePercent));
        EXPECT_NEAR(r.solvedAmount, c.loan, 1e-9);
        EXPECT_NEAR(r.lines[0].advance, c.loan, 1e-9);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
    }
}

// "First Loan" rounding with nothing unknown: the loan becomes the present value of the
// payments (10,000.02, as above); amortizing 10,000.02 by hand leaves 0.00. Nothing was
// solved, so the reported solved amount stays 0.
TEST(SolveAmount, FirstLoanRoundingResolvesTheLoan) {
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 888.49, 12)});
    const auto r = computeCashFlow(l, withRounding(settings(12), RoundingOption::FirstLoan));
    EXPECT_NEAR(r.lines[0].advance, 10000.02, 1e-9);
    EXPECT_NEAR(r.residual, 0, 1e-9);
    EXPECT_NEAR(r.lines.back().payment, 888.49, 1e-9);
    EXPECT_NEAR(r.solvedAmount, 0, 1e-12);
}

// ---- The rate ----------------------------------------------------------------------

// Rate unknown on regular monthly loans: the engine's search against a bisection on the
// annuity balance written above, to 6 significant digits. For reference the roots are
// 6.006990 %, 6.999460 %, 12.000452 %, 5.999992 % and 12.085709 %. The high rates are
// ordinary loans too: each payment is the annuity of 10,000 at the rate and term named,
// L i / (1 - (1 + i)^-n) with i the rate / 12, to the cent (154.33 is 18 % over 240
// months); a search that began at 10 % on the final balance, which is not monotone in the
// rate, wandered off from about 30 % over 10 years, 20 % over 15, 16 % over 25 and 14 %
// over 40 ("Can't calculate unknown rate").
TEST(SolveRate, AgreesWithAnIndependentSolve) {
    struct Case {
        const char* name;
        double loan;
        double payment;
        int n;
    };
    const Case cases[] = {
        {"30-year mortgage", 250000, 1500.00, 360},
        {"5-year car loan", 25000, 495.00, 60},
        {"12-month loan", 10000, 888.49, 12},
        {"30-year mortgage near 6 %", 300000, 1798.65, 360},
        {"12-month loan, 12 payments of 1,600", 18000, 1600.00, 12},
        {"18 % over 20 years", 10000, 154.33, 240},
        {"30 % over 10 years", 10000, 263.62, 120},
        {"20 % over 15 years", 10000, 175.63, 180},
        {"16 % over 25 years", 10000, 135.89, 300},
        {"14 % over 40 years", 10000, 117.11, 480},
        {"60 % over 40 years", 10000, 500.00, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = list({loan(d(2027, 1, 1), c.loan), payments(d(2027, 2, 1), c.payment, c.n)});
        auto s = settings(0);
        s.rateUnknown = true;
        const auto r = computeCashFlow(l, s);
        const long double expected = rateByBisection(c.loan, c.payment, c.n);
        SCOPED_TRACE("expected " + describe(expected) + ", solved " +
                     describe(r.solvedRate));
        ASSERT_TRUE(r.rateSolved);
        EXPECT_NEAR(r.solvedRate, expected, 5e-7L * expected);
        // The schedule is rebuilt at the solved rate and balances to zero.
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        EXPECT_NEAR(r.totalPrincipal, c.loan, 1e-6);
    }
}

// The unknown rate of a rate change goes through the same search as the nominal rate.
// Payments at 1 % a month up to the rate change (its day's interest still at 1 %, the
// payment of that day included), then the rest at the unknown rate (its interest
// unrounded). The balance at the rate change is amortized by hand to cents; the rest is
// solved by bisection here. The nominal rate stays 12 %.
// - Five payments of 900 from 1 February, the change on 1 July, seven more of 900;
// - eleven payments of 110, the change on 1 January, 241 payments of 180: about 21.7 % over
//   twenty years, which the secant search from 10 % on the final balance did not reach.
TEST(SolveRate, RateChangeRateUnknown) {
    struct Case {
        const char* name;
        double before;
        int beforeCount;
        double change;
        double after;
        int afterCount;
    };
    const Case cases[] = {
        {"seven months after the change", 900, 5, d(2027, 7, 1), 900, 7},
        {"twenty years after the change", 110, 11, d(2028, 1, 1), 180, 241},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double balance = 10000;
        for (int k = 0; k <= c.beforeCount; ++k)
            balance = balance + roundCents(balance * 0.01L) - (k < c.beforeCount ? c.before : c.after);
        const long double expected = bisect(
            [&](long double r) {
                return annuityBalance(balance, c.after, c.afterCount - 1, r / 12) /
                       std::pow(1 + r / 12, c.afterCount - 1);
            },
            0, 2);
        auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), c.before, c.beforeCount),
                       unknownAmount(rateChange(c.change, 0)),
                       payments(c.change, c.after, c.afterCount)});
        const auto r = computeCashFlow(l, settings(12));
        SCOPED_TRACE("expected " + describe(expected) + ", solved " +
                     describe(r.solvedRateChangeRate));
        EXPECT_FALSE(r.rateSolved);
        ASSERT_TRUE(r.rateChangeRateSolved);
        EXPECT_NEAR(r.solvedRateChangeRate, expected, 5e-7L * expected);
        EXPECT_LT(std::fabs(r.residual), 0.01 * c.afterCount);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
    }
}

// A rate exists for every ordinary loan, however high, and the search reaches it. Twelve
// payments of 500 on 1,000 repay it at 49.9 % a month and 120 payments of 10,500 on
// 100,000 at about 10.4 % a month; a secant search from 10 % a year ran to a root below
// -100 % a month for the first, where a balance changes sign each month, and away for
// the second. Ten years of 50 a month on 10,000 repay less than was lent: the rate is
// negative, and still above -100 % a month. Expected rates by bisection as above.
TEST(SolveRate, RatesOfAnyHeightAreFound) {
    struct Case {
        const char* name;
        double loan;
        double payment;
        int n;
    };
    const Case cases[] = {
        {"49.9 % a month", 1000, 500, 12},
        {"10.4 % a month over 10 years", 100000, 10500, 120},
        {"a negative rate", 10000, 50, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = settings(0);
        s.rateUnknown = true;
        auto l = list({loan(d(2027, 1, 1), c.loan), payments(d(2027, 2, 1), c.payment, c.n)});
        const long double expected = [&] {
            // The present value falls with the rate for i above -1 a month: bisect on it.
            return bisect(
                [&](long double r) {
                    long double pv = 0, v = 1;
                    for (int k = 0; k < c.n; ++k)
                        pv += (v /= 1 + r / 12) * c.payment;
                    return c.loan - pv;
                },
                -11.99L, 12.0L);
        }();
        const auto r = computeCashFlow(l, s);
        SCOPED_TRACE("expected " + describe(expected) + ", solved " + describe(r.solvedRate));
        ASSERT_TRUE(r.rateSolved);
        EXPECT_NEAR(r.solvedRate, expected, 5e-7L * std::fabs(expected));
    }
}

// The odd days of a long first period paid "With First" while the rate is searched:
// 10,000 on 15 January 2027 repaid by one payment of 10,156.75 on 1 March, a month and 17
// odd days later. The line charges 10,000 x/12 for the month and 17 days of the daily
// interest 10,000 x/360 on top, so the rate is 156.75 / (10,000/12 + 17 x 10,000/360) =
// 12.0064 %, where the daily interest is 3.3351. Rounded to cents during the search, the
// daily interest jumped from 3.33 to 3.34 right there and the residual from -0.09 to
// +0.08, never within the cent a one-payment schedule must settle to: no rate was found.
TEST(SolveRate, OddDaysPaidWithTheFirstPaymentDuringTheSearch) {
    auto l = list({loan(d(2027, 1, 15), 10000), payments(d(2027, 3, 1), 10156.75, 1)});
    auto s = settings(0);
    s.rateUnknown = true;
    s.oddDaysPaid = OddDaysPaid::WithFirst;
    const auto r = computeCashFlow(l, s);
    const long double expected = 156.75L / (10000.0L / 12 + 17 * 10000.0L / 360);
    ASSERT_TRUE(r.rateSolved);
    // The search stops within a twentieth of a cent: 0.0005 / 1,305.56 a unit of rate.
    EXPECT_NEAR(r.solvedRate, expected, 4e-7);
    // The schedule at that rate charges the odd days in cents: 17 x 3.34.
    EXPECT_NEAR(r.lines[1].interest, roundCents(10000 * expected / 12) + 17 * 3.34L, 1e-9);
}

// Where no rate above -100 % a period settles the cash flow, the search says so (1020)
// and reports no rate. 10,000 lent, twelve payments of 1,000, and 5,000 lent again a
// month after the last: the present value 10,000 - 1,000 a12 + 5,000 v^13 stays above
// zero for every i above -1 a month (checked below on a fine grid), so the balance never
// settles.
TEST(SolveRate, NoRateWhereTheBalanceNeverSettles) {
    for (long double i = -0.99L; i < 10; i += 0.0005L) {
        long double pv = 10000, v = 1;
        for (int k = 1; k <= 12; ++k)
            pv -= 1000 * (v /= 1 + i);
        pv += 5000 * v / (1 + i);
        ASSERT_GT(pv, 0) << static_cast<double>(i);
    }
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 1000, 12),
                   loan(d(2028, 2, 1), 5000)});
    auto s = settings(0);
    s.rateUnknown = true;
    EXPECT_EQ(codeOf(l, s), 1020);
}

// Daily compounding (360-day year) with 100 quarterly payments of 628.99 on 10,000, the
// loan on 17 July 2024: the program's own payment at 24 % is 628.99, and the rate must
// come back. The search ended on -12,596.71 % instead, a root where the first line's
// interest was -10,000.00, and reported it as a success. Expected by bisection on the
// present value at daily compounding, each payment discounted by (1 + r/360)^-days.
TEST(SolveRate, DailyCompoundingQuarterlyPaymentsFindTheRealRate) {
    const double start = d(2024, 7, 17);
    auto l = list({loan(start, 10000), payments(d(2024, 10, 17), 628.99, 100, Frequency::Quarterly)},
                  Frequency::Daily);
    l[0].period = Frequency::Quarterly;
    auto s = settings(0, Frequency::Daily);
    s.rateUnknown = true;
    const long double expected = bisect(
        [&](long double r) {
            long double pv = 0;
            for (int k = 1; k <= 100; ++k) {
                const int months = 6 + 3 * k; // July + 3k months, on the 17th
                const double date = d(2024 + (months) / 12, months % 12 + 1, 17);
                pv += 628.99L * std::pow(1 + r / 360, -(date - start));
            }
            return 10000 - pv;
        },
        -1, 2);
    const auto r = computeCashFlow(l, s);
    SCOPED_TRACE("expected " + describe(expected) + ", solved " + describe(r.solvedRate));
    ASSERT_TRUE(r.rateSolved);
    EXPECT_NEAR(expected, 0.24, 0.0001);
    EXPECT_NEAR(r.solvedRate, expected, 1e-7L);
    EXPECT_GT(r.lines[1].interest, 0);

    auto paid = list({loan(start, 10000),
                      unknownAmount(payments(d(2024, 10, 17), 0, 100, Frequency::Quarterly))},
                     Frequency::Daily);
    paid[0].period = Frequency::Quarterly;
    EXPECT_NEAR(computeCashFlow(paid, settings(24, Frequency::Daily)).solvedAmount, 628.99, 1e-9);
}

// Payments that exactly repay the loan without interest: the search settles at 0 %.
TEST(SolveRate, ConvergesNearZero) {
    auto l = list({loan(d(2027, 1, 1), 12000), payments(d(2027, 2, 1), 1000, 12)});
    auto s = settings(0);
    s.rateUnknown = true;
    const auto r = computeCashFlow(l, s);
    ASSERT_TRUE(r.rateSolved);
    EXPECT_NEAR(r.solvedRate, 0, 1e-7);
    for (std::size_t k = 1; k < r.lines.size(); ++k)
        EXPECT_NEAR(r.lines[k].interest, 0, 1e-9);
    EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
}

// Solving the payment at 6.5 % and then the rate with that payment returns 6.5 % up to
// the cent rounding of the payment (1,264.136 paid as 1,264.14 moves the rate by less
// than 0.0001 %). Weekly payments after a loan dated monthly: the first week is a regular
// week, so the payment is the annuity of w = (1 + 0.065/12)^(12/52) - 1 for 520 weeks,
// 522.9793, so 522.98; the rate search must price the weeks with the same rate as the
// known-rate schedule.
TEST(SolveRate, PaymentThenRateRoundTrip) {
    struct Case {
        const char* name;
        Frequency period;
        double firstPayment;
        int n;
        double payment;
    };
    const Case cases[] = {
        {"monthly", Frequency::Monthly, d(2027, 2, 1), 360, 1264.14},
        {"weekly", Frequency::Weekly, d(2027, 1, 8), 520, 522.98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = list({loan(d(2027, 1, 1), 200000),
                       unknownAmount(payments(c.firstPayment, 0, c.n, c.period))});
        const auto paid = computeCashFlow(l, settings(6.5));
        EXPECT_NEAR(paid.solvedAmount, c.payment, 1e-9);
        auto l2 = list({loan(d(2027, 1, 1), 200000), payments(c.firstPayment, c.payment, c.n, c.period)});
        auto s = settings(0);
        s.rateUnknown = true;
        const auto r = computeCashFlow(l2, s);
        EXPECT_NEAR(r.solvedRate, 0.065, 1e-6);
    }
}

// A document keeps its input list (and the storage the list carries) from one
// calculation to the next. A search on a list that searched before, on another cash flow
// of another length, period or method, must give exactly what a fresh list gives: nothing
// of the earlier search may reach the later one.
struct ReusedCase {
    const char* name;
    std::function<TCashInputsList()> make;
    TComputeSettings settings;
};

void expectReusedListAsFresh(const std::vector<ReusedCase>& cases) {
    TCashInputsList reused;
    for (const ReusedCase& earlier : cases)
        for (const ReusedCase& later : cases) {
            SCOPED_TRACE(std::string(earlier.name) + ", then " + later.name);
            auto take = [&reused](TCashInputsList l) {
                reused.items = std::move(l.items);
                reused.monthEndRule = l.monthEndRule;
            };
            take(earlier.make());
            computeCashFlow(reused, earlier.settings);
            take(later.make());
            const auto again = computeCashFlow(reused, later.settings);
            auto fresh = later.make();
            const auto expected = computeCashFlow(fresh, later.settings);
            EXPECT_EQ(again.solvedRate, expected.solvedRate);
            EXPECT_EQ(again.solvedRateChangeRate, expected.solvedRateChangeRate);
            EXPECT_EQ(again.totalPeriods, expected.totalPeriods);
            ASSERT_EQ(again.lines.size(), expected.lines.size());
            for (std::size_t k = 0; k < again.lines.size(); ++k) {
                EXPECT_EQ(again.lines[k].date, expected.lines[k].date) << "line " << k;
                EXPECT_EQ(again.lines[k].balance, expected.lines[k].balance) << "line " << k;
                EXPECT_EQ(again.lines[k].interest, expected.lines[k].interest) << "line " << k;
            }
        }
}

TComputeSettings byMethod(double ratePercent, bool rateUnknown, ComputeMethod method) {
    auto s = settings(ratePercent);
    s.rateUnknown = rateUnknown;
    s.computeMethod = method;
    return s;
}

TEST(SolveRate, ReusedListSearchesAsAFreshOne) {
    expectReusedListAsFresh({
        {"30-year mortgage",
         [] { return list({loan(d(2027, 1, 1), 250000), payments(d(2027, 2, 1), 1500, 360)}); },
         byMethod(0, true, ComputeMethod::Normal)},
        {"Canadian 5-year loan",
         [] { return list({loan(d(2027, 1, 1), 25000), payments(d(2027, 2, 1), 495, 60)}); },
         byMethod(0, true, ComputeMethod::Canadian)},
        {"rate change rate",
         [] {
             return list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 900, 5),
                          unknownAmount(rateChange(d(2027, 7, 1), 0)),
                          payments(d(2027, 7, 1), 900, 7)});
         },
         byMethod(12, false, ComputeMethod::Normal)},
        {"U.S. Rule 12-month loan",
         [] { return list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 888.49, 12)}); },
         byMethod(0, true, ComputeMethod::USRule)},
    });
}

// ---- The number ------------------------------------------------------------------

// Series counted up on the same first date, a month end, with other periods and anchors:
// the dates a series stepped to in an earlier search are not those of another series.
TEST(SolveNumber, ReusedListCountsAsAFreshOne) {
    auto counted = [](Frequency period, double firstPay, double payment) {
        return [=] {
            return list({loan(d(2027, 1, 15), 10000),
                         unknownNumber(payments(firstPay, payment, 1, period))});
        };
    };
    const auto s = byMethod(12, false, ComputeMethod::Normal);
    expectReusedListAsFresh({
        {"monthly from 31 January", counted(Frequency::Monthly, d(2027, 1, 31), 500), s},
        {"quarterly from 31 January", counted(Frequency::Quarterly, d(2027, 1, 31), 1500), s},
        {"twice monthly from 31 January", counted(Frequency::TwiceMonthly, d(2027, 1, 31), 250), s},
        {"monthly from 28 February", counted(Frequency::Monthly, d(2027, 2, 28), 500), s},
        {"monthly from 30 April", counted(Frequency::Monthly, d(2027, 4, 30), 500), s},
        {"monthly from 30 April, no month-end rule",
         [] {
             auto l = list({loan(d(2027, 1, 15), 10000),
                            unknownNumber(payments(d(2027, 4, 30), 500, 1))});
             l.monthEndRule = false;
             return l;
         },
         s},
    });
}

// Two inputs, regular first period: NumberOfPeriods(0, 0, 1,000, -100, 1 %) =
// ln(100/90)/ln(1.01) = 10.59, so 11 payments. By hand (interest to cents) the balance
// after 10 payments is 58.40; the 11th carries 0.58 interest and leaves -41.02, which
// "Last Payment" takes off the last payment: 58.98. Total interest 58.98.
TEST(SolveNumber, TwoInputClosedForm) {
    auto l = list({loan(d(2027, 1, 1), 1000), unknownNumber(payments(d(2027, 2, 1), 100, 1))});
    const auto r = computeCashFlow(l, settings(12));
    EXPECT_EQ(r.totalPeriods, 11);
    ASSERT_EQ(r.lines.size(), 12u);
    EXPECT_NEAR(r.lines[10].balance, 58.40, 1e-9);
    EXPECT_NEAR(r.residual, -41.02, 1e-9);
    EXPECT_NEAR(r.lines[11].payment, 58.98, 1e-9);
    EXPECT_NEAR(r.lines[11].balance, 0, 1e-9);
    EXPECT_NEAR(r.totalInterest, 58.98, 1e-6);
    EXPECT_DOUBLE_EQ(r.lines[11].date, d(2027, 12, 1));
}

// More than two inputs: three payments of 1,000 bring 10,000 at 1 % to 7,272.91 (by hand);
// NumberOfPeriods(0, 0, 7,272.91, -500, 1 %) = ln(500/(500 - 72.7291))/ln(1.01) = 15.80,
// so 16 payments of 500; by hand the 16th leaves -100.87 and is paid as 399.13.
TEST(SolveNumber, LastSeriesClosedForm) {
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 1000, 3),
                   unknownNumber(payments(d(2027, 5, 1), 500, 1))});
    const auto r = computeCashFlow(l, settings(12));
    EXPECT_EQ(r.totalPeriods, 16);
    ASSERT_EQ(r.lines.size(), 20u);
    EXPECT_NEAR(r.lines[3].balance, 7272.91, 1e-9);
    EXPECT_NEAR(r.residual, -100.87, 1e-9);
    EXPECT_NEAR(r.lines.back().payment, 399.13, 1e-9);
    EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
    EXPECT_DOUBLE_EQ(r.lines.back().date, d(2028, 8, 1));
}

// The count-up of the last series (a long first period, or a special series in front,
// keeps the closed forms out). Expected counts by hand, interest rounded to cents:
// - 10,000 on 15 January, 500 from 1 March at 12 %: the first interest is
//   100 + 10,100 × 0.12/360 × 17 = 157.23; after 22 payments 281.89 is owed, after 23
//   the balance is -215.29, nearer to zero: 23 payments, the last one 284.71;
// - three interest-only months, then 500 a month on 10,000 at 12 %: 211.37 owed after
//   22, -286.52 after 23: 22 payments, the remainder 211.37 added to the last (711.37);
// - 150,000 on 15 January at 6 %, 1,000 from 1 March (first interest 750 + 150,750 ×
//   0.06/360 × 17 = 1,177.13): 660.22 after 279, -336.48 after 280: 280, the last 663.52;
// - 12,000 from 1 March on the first loan: one payment overshoots, so 1 payment, 10,157.23;
// - 1,000 at 12 %, 500 a month stepping down by 1,200 every third payment (500, 500, 500,
//   -700, ...): 510.00 and 15.10 owed after one and two, -484.75 after three, so 2
//   payments, the last one 515.10 (the stepped amounts would bring the balance back above
//   zero after four).
// Each count is also checked against the one-by-one walk, computed with the number fixed.
TEST(SolveNumber, CountUpMatchesTheWalk) {
    TCashInputClass interestOnly = payments(d(2027, 2, 1), 0, 3);
    interestOnly.specialSeries = SpecialSeries::InterestOnly;
    TCashInputClass steppedDown = payments(d(2027, 2, 1), 500, 1);
    steppedDown.specialSeries = SpecialSeries::AmountStep;
    steppedDown.series = TSpecialSeriesClass{};
    steppedDown.series->amountStep = -1200;
    steppedDown.series->amountStepCount = 3;
    struct Case {
        const char* name;
        std::function<TCashInputsList(TCashInputClass last)> make;
        TCashInputClass last;
        double ratePercent;
        int expected;
        double lastPayment;
    };
    const Case cases[] = {
        {"long first period",
         [](TCashInputClass last) {
             return list({loan(d(2027, 1, 15), 10000), last});
         },
         payments(d(2027, 3, 1), 500, 1), 12, 23, 284.71},
        {"interest-only months in front",
         [&](TCashInputClass last) {
             return list({loan(d(2027, 1, 1), 10000), interestOnly, last});
         },
         payments(d(2027, 5, 1), 500, 1), 12, 22, 711.37},
        {"long mortgage",
         [](TCashInputClass last) {
             return list({loan(d(2027, 1, 15), 150000), last});
         },
         payments(d(2027, 3, 1), 1000, 1), 6, 280, 663.52},
        {"one payment overshoots",
         [](TCashInputClass last) {
             return list({loan(d(2027, 1, 15), 10000), last});
         },
         payments(d(2027, 3, 1), 12000, 1), 12, 1, 10157.23},
        {"stepped amounts crossing zero",
         [](TCashInputClass last) {
             return list({loan(d(2027, 1, 1), 1000), last});
         },
         steppedDown, 12, 2, 515.10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = c.make(unknownNumber(c.last));
        const auto r = computeCashFlow(l, settings(c.ratePercent));
        EXPECT_EQ(r.totalPeriods, c.expected);
        EXPECT_NEAR(r.lines.back().payment, c.lastPayment, 1e-9);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);

        const int walked = countByWalk([&](int t) {
            TCashInputClass fixed = c.last;
            fixed.number = static_cast<std::int16_t>(t);
            auto w = c.make(fixed);
            const auto wr = computeCashFlow(
                w, withRounding(settings(c.ratePercent), RoundingOption::OpenBalance));
            return wr.lines.back().balance;
        });
        EXPECT_EQ(r.totalPeriods, walked);
    }
}

// The count-up walk and the solver agree over a sweep of payment amounts around the
// boundaries where one more payment starts to be nearer to zero.
TEST(SolveNumber, CountUpSweepMatchesTheWalk) {
    for (double payment = 430; payment <= 1300; payment += 37.5) {
        SCOPED_TRACE(payment);
        auto make = [&](int number) {
            TCashInputClass p = payments(d(2027, 3, 1), payment, 1);
            p.number = static_cast<std::int16_t>(number);
            if (number == -1)
                p = unknownNumber(p);
            return list({loan(d(2027, 1, 15), 10000), p});
        };
        auto l = make(-1);
        const auto r = computeCashFlow(l, settings(12));
        const int walked = countByWalk([&](int t) {
            auto w = make(t);
            return computeCashFlow(w, withRounding(settings(12), RoundingOption::OpenBalance))
                .lines.back()
                .balance;
        });
        EXPECT_EQ(r.totalPeriods, walked);
    }
}

// A payment that never covers the interest: 1,000 at 1 % a month needs more than 10.00.
// The closed form refuses it with 426, equal (10.00) or smaller (9.00); so does the
// count-up (a long first period), whose balance keeps growing up to the search limit.
TEST(SolveNumber, PaymentNotAboveInterestRaises426) {
    struct Case {
        const char* name;
        TCashInputsList inputs;
    };
    const Case cases[] = {
        {"closed form, payment equals interest",
         list({loan(d(2027, 1, 1), 1000), unknownNumber(payments(d(2027, 2, 1), 10, 1))})},
        {"closed form, payment below interest",
         list({loan(d(2027, 1, 1), 1000), unknownNumber(payments(d(2027, 2, 1), 9, 1))})},
        {"count-up, payment below interest",
         list({loan(d(2027, 1, 15), 1000), unknownNumber(payments(d(2027, 3, 1), 5, 1))})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(c.inputs, settings(12)), 426);
    }
}

// A middle series counted before the next event, by hand at 12 % with interest to cents.
// 300 a month before 50 on 1 July: five would overpay. Three leave 121.27 after 1 April;
//   three months of interest (3.67) and the 50 leave 74.94 owed, while four leave -231.09,
//   so three payments, and "Last Payment" raises the 1 July payment to 124.94.
TEST(SolveNumber, MiddleSeriesCountedBeforeTheNextEvent) {
    struct Case {
        double payment;
        int expected;
        double lastPayment;
        double lastDue;
    };
    const Case cases[] = {
        {300, 3, 124.94, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payment);
        auto l =
            list({loan(d(2027, 1, 1), 1000), unknownNumber(payments(d(2027, 2, 1), c.payment, 1)),
                  payments(d(2027, 7, 1), c.lastDue, 1)});
        const auto r = computeCashFlow(l, settings(12));
        EXPECT_EQ(r.totalPeriods, c.expected);
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.expected) + 2);
        EXPECT_DOUBLE_EQ(r.lines.back().date, d(2027, 7, 1));
        EXPECT_NEAR(r.lines.back().payment, c.lastPayment, 1e-9);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
    }
}

// A daily series before the next event counts days: 30 fit between 2 January and
// 1 February. At 12 % compounded daily (365-day year, interest to cents) payments of 100
// on 1,000 leave 52.52 owed on 1 February after nine and -48.18 after ten (with the 50
// due then), so ten payments, and the 1 February payment drops to 1.82.
TEST(SolveNumber, DailyMiddleSeriesCountsDays) {
    auto l = list({loan(d(2027, 1, 1), 1000),
                   unknownNumber(payments(d(2027, 1, 2), 100, 1, Frequency::Daily)),
                   payments(d(2027, 2, 1), 50, 1, Frequency::Daily)},
                  Frequency::Daily);
    const auto r = computeCashFlow(l, settings(12, Frequency::Daily, 2));
    EXPECT_EQ(r.totalPeriods, 10);
    ASSERT_EQ(r.lines.size(), 12u);
    EXPECT_NEAR(r.lines[1].balance, 900.33, 1e-9);
    EXPECT_DOUBLE_EQ(r.lines[10].date, d(2027, 1, 11));
    EXPECT_NEAR(r.residual, -48.18, 1e-9);
    EXPECT_NEAR(r.lines.back().payment, 1.82, 1e-9);
}

// 1060: more occurrences would be needed than fit before the next event.
// - Deposits of 100 repaying an overdraft of 1,000 (a withdrawal first): the five that fit
//   before 1 July leave the balance negative, the trial drops its lines;
// - payments of 100 on 10,000 under "Balloon": five leave a balance, the trial adds a
//   balloon line;
// - 100 a month on 1,000 before 500 on 1 July: the five that fit (February to June) leave
//   540.91 owed on 1 July (by hand), 46.32 more than the 500 due then;
// - 100 a month on 100,000 at 12 % before 12 x 5,000 from 1 June: four fit and leave
//   about 58,388 to the last payment.
// A rounding option settles cents; a count that leaves more than that is not a solution.
TEST(SolveNumber, MiddleSeriesThatCannotFitRaises1060) {
    struct Case {
        const char* name;
        TCashInputsList inputs;
        RoundingOption rounding;
    };
    TCashInputClass overdraft = payments(d(2027, 1, 1), 1000, 1);
    TCashInputClass deposits = flow(FlowKind::Advance, d(2027, 2, 1), 100);
    const Case cases[] = {
        {"deposits after an overdraft",
         list({overdraft, unknownNumber(deposits), payments(d(2027, 7, 1), 50, 1)}),
         RoundingOption::LastPayment},
        {"payments under Balloon",
         list({loan(d(2027, 1, 1), 10000), unknownNumber(payments(d(2027, 2, 1), 100, 1)),
               payments(d(2027, 7, 1), 500, 1)}),
         RoundingOption::Balloon},
        {"a balance owed at the next event",
         list({loan(d(2027, 1, 1), 1000), unknownNumber(payments(d(2027, 2, 1), 100, 1)),
               payments(d(2027, 7, 1), 500, 1)}),
         RoundingOption::LastPayment},
        {"a later series of 12",
         list({loan(d(2024, 1, 1), 100000), unknownNumber(payments(d(2024, 2, 1), 100, 1)),
               payments(d(2024, 6, 1), 5000, 12)}),
         RoundingOption::LastPayment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(c.inputs, withRounding(settings(12), c.rounding)), 1060);
    }
}

// The count before the next flow is searched, not walked down one count at a time: a
// daily series over six years has 2,191 counts to try. At 0 % the balance after t
// payments of 100 on 100,000 is 100,000 - 100 t, and the last payment of 70 or 30 on
// 1 January 2030 leaves 100,000 - 100 t - 70 (or - 30): t = 999 leaves 30 (70) owed,
// t = 1,000 overpays 70 (30); the count nearer zero wins, 999 and 1,000.
// Stepping down in doubling steps from 2,191 and bisecting takes about 2 log2(2,191) = 23
// trial schedules, where the walk built 1,192 of 1,000 lines each.
TEST(SolveNumber, LongCountDownIsSearched) {
    struct Case {
        double lastPayment;
        int expected;
    };
    for (const Case& c : {Case{70, 999}, Case{30, 1000}}) {
        SCOPED_TRACE(c.lastPayment);
        auto l = list({loan(d(2024, 1, 1), 100000),
                       unknownNumber(payments(d(2024, 1, 2), 100, 1, Frequency::Daily)),
                       payments(d(2030, 1, 1), c.lastPayment, 1)});
        TCash_Schedule_Normal schedule;
        schedule.setup(&l, false, false, 360, Frequency::Monthly, 0);
        schedule.compute();
        EXPECT_LE(schedule.results().trialSchedules, 2 * 12 + 2);
        EXPECT_EQ(schedule.results().totalPeriods, c.expected);

        l = list({loan(d(2024, 1, 1), 100000),
                  unknownNumber(payments(d(2024, 1, 2), 100, 1, Frequency::Daily)),
                  payments(d(2030, 1, 1), c.lastPayment, 1)});
        const auto r = computeCashFlow(l, settings(0));
        EXPECT_EQ(r.totalPeriods, c.expected);
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.expected) + 2);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        EXPECT_NEAR(r.lines.back().payment, c.lastPayment == 70 ? 100 : 0, 1e-9);
    }
}

// Payments of 0 repay nothing at any rate: there is no rate to find (1020), not a rate of
// -1,199.98 %.
TEST(SolveRate, NoRateWhenPaymentsRepayNothing) {
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 0, 12)});
    auto s = settings(0);
    s.rateUnknown = true;
    EXPECT_EQ(codeOf(l, s), 1020);
}

// ---- The date for a balance ---------------------------------------------------------

namespace {
struct Computed {
    TCashInputsList inputs;
    std::unique_ptr<TCash_Schedule_Base> schedule;
};

std::unique_ptr<Computed> computeSchedule(TCashInputsList inputs, double ratePercent, bool growing,
                                          RoundingOption rounding) {
    auto c = std::make_unique<Computed>();
    c->inputs = std::move(inputs);
    c->schedule = createSchedule(ComputeMethod::Normal);
    c->schedule->settings.balanceSearchByDate = growing;
    c->schedule->settings.roundingOption = rounding;
    c->schedule->setup(&c->inputs, false, false, 360, Frequency::Monthly, ratePercent / 100);
    c->schedule->compute();
    return c;
}

int dateCodeOf(const TCash_Schedule_Base& s, long double amount) {
    try {
        s.dateForBalance(amount);
    } catch (const EEngineException& e) {
        return e.code();
    }
    return 0;
}
} // namespace

TEST(DateForBalance, WithoutLinesRaises1017) {
    auto c =
        computeSchedule(list({loan(d(2027, 1, 1), 1000)}), 12, false, RoundingOption::LastPayment);
    EXPECT_EQ(dateCodeOf(*c->schedule, 500), 1017);
}

// 10,000 at 12 %, 12 payments of 888.49 from 1 February. Balances by hand: 9,211.51,
// 8,415.14, 7,610.80, 6,798.42, 5,977.91, 5,149.20, 4,312.20 (1 August), ... 0 after the
// last-payment rounding. A falling balance drops at a payment, so the date is the date of
// the first line at or below the amount.
TEST(DateForBalance, FallingBalance) {
    auto c =
        computeSchedule(list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 888.49, 12)}), 12,
                        false, RoundingOption::LastPayment);
    struct Case {
        double amount;
        double date;
    };
    const Case cases[] = {
        {10000, d(2027, 1, 1)},                           // the first line already is at the amount
        {12000, d(2027, 1, 1)},                           // the first line is below it
        {9500, d(2027, 2, 1)},  {7610.80, d(2027, 4, 1)}, // exactly a line's balance
        {5000, d(2027, 8, 1)},  {0, d(2028, 1, 1)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.amount);
        EXPECT_DOUBLE_EQ(c->schedule->dateForBalance(k.amount), k.date);
    }
    EXPECT_EQ(dateCodeOf(*c->schedule, -1), 1018);
}

// At 0 % the balance only moves at the payments: 12,000 repaid by 1,000 a month reaches
// 5,500 with the payment that brings it to 5,000 (1 August), not at the line before.
TEST(DateForBalance, FallingBalanceWithoutInterest) {
    auto c = computeSchedule(list({loan(d(2027, 1, 1), 12000), payments(d(2027, 2, 1), 1000, 12)}),
                             0, false, RoundingOption::LastPayment);
    EXPECT_DOUBLE_EQ(c->schedule->dateForBalance(5500), d(2027, 8, 1));
}

// A savings plan: 10,000 on 1 January and 100 a month at 12 %, 360-day year. Balances by
// hand: 10,200.00 (1 February), 10,402.00 (1 March), ... 12,536.49 after twelve deposits.
// Between lines the balance grows by the daily interest 10,200 × 0.12/360 = 3.40 a day:
// 10,250 is reached trunc(50/3.40) = 14 days after 1 February; 10,390 would take 55 days,
// later than the next line, so the next line's date.
TEST(DateForBalance, GrowingSavingsBalance) {
    auto c = computeSchedule(list({flow(FlowKind::Advance, d(2027, 1, 1), 10000),
                                   flow(FlowKind::Advance, d(2027, 2, 1), 100, 12)}),
                             12, true, RoundingOption::OpenBalance);
    ASSERT_NEAR(c->schedule->lines().back().balance, 12536.49, 1e-9);
    struct Case {
        double amount;
        double date;
    };
    const Case cases[] = {
        {5000, d(2027, 1, 1)},  {10200, d(2027, 2, 1)}, {10250, d(2027, 2, 15)},
        {10390, d(2027, 3, 1)}, {10402, d(2027, 3, 1)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.amount);
        EXPECT_DOUBLE_EQ(c->schedule->dateForBalance(k.amount), k.date);
    }
    EXPECT_EQ(dateCodeOf(*c->schedule, 13000), 1018);
}
