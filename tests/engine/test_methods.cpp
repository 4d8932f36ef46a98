// The U.S. Rule, Rule of 78 and Canadian schedules, and the refusals of those methods.
//
// Expected figures are computed by hand along the schedule (interest of each month on
// the stated balance, rounded to cents half away from zero) or from closed forms written
// out in the comments; none is read back from the engine.
#include "cash_compute.h"
#include "engine_exceptions.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace fixture;

namespace {

constexpr long double kCent = 0.005L;

TComputeSettings methodSettings(ComputeMethod method, double ratePercent,
                                Frequency compounding = Frequency::Monthly) {
    TComputeSettings s = settings(ratePercent, compounding);
    s.computeMethod = method;
    return s;
}

int codeOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const EEngineException& e) {
        return e.code();
    }
    return 0;
}

} // namespace

// ---- U.S. Rule ----

// 10,000 at 12 % (1 % a month, simple on the principal balance). Feb: 50 paid against
// 100 of interest leaves 50 unpaid, principal balance 10,000, balance 10,050. Mar: the
// interest is again 1 % of 10,000 = 100 (a compounding schedule would charge 100.50);
// 500 pays the 50 unpaid and the 100 first, 350 reduces the principal to 9,650.
// Apr: 96.50 of interest, so 9,746.50 closes the loan.
TEST(USRuleSchedule, UnpaidInterestIsPaidFirstAndNeverEarnsInterest) {
    TCashInputsList in = list({loan(d(2024, 1, 1), 10000), payments(d(2024, 2, 1), 50, 1),
                               payments(d(2024, 3, 1), 500, 1),
                               payments(d(2024, 4, 1), 9746.50, 1)});
    const TComputeResults r = computeCashFlow(in, methodSettings(ComputeMethod::USRule, 12));
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 4u);

    struct Expected {
        long double interest, paid, unpaid, principal, principalBalance, balance;
    };
    const Expected expected[] = {
        {100.00L, 50.00L, 50.00L, 0.00L, 10000.00L, 10050.00L},
        {100.00L, 150.00L, 0.00L, 350.00L, 9650.00L, 9650.00L},
        {96.50L, 96.50L, 0.00L, 9650.00L, 0.00L, 0.00L},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        const TTransactionClass& t = r.lines[k + 1];
        const Expected& e = expected[k];
        EXPECT_NEAR(t.interest, e.interest, kCent);
        EXPECT_NEAR(t.interestPaid, e.paid, kCent);
        EXPECT_NEAR(t.unpaidInterest, e.unpaid, kCent);
        EXPECT_NEAR(t.principal, e.principal, kCent);
        EXPECT_NEAR(t.principalBalance, e.principalBalance, kCent);
        EXPECT_NEAR(t.balance, e.balance, kCent);
    }
    EXPECT_NEAR(r.totalInterest, 296.50L, kCent);
    EXPECT_NEAR(r.totalPrincipal, 10000.00L, kCent);
}

// Same loan, 40 paid in February, then eleven equal payments P from March. March pays
// the 60 unpaid and 100 of interest first, so the principal balance after March is
// 10,160 - P, which ten payments P at 1 % amortize:
//   P = (10,160 - P) a,  a = 0.01 / (1 - 1.01^-10),  so P = 10,160 a / (1 + a) = 970.27
// (970.2712...); a compounding schedule would need more (interest on the 60).
TEST(USRuleSchedule, SolvedPaymentBalancesWithinACent) {
    TCashInputsList in = list({loan(d(2024, 1, 1), 10000), payments(d(2024, 2, 1), 40, 1),
                               unknownAmount(payments(d(2024, 3, 1), 0, 11))});
    TComputeSettings s = methodSettings(ComputeMethod::USRule, 12);
    s.roundingOption = RoundingOption::OpenBalance;
    const TComputeResults r = computeCashFlow(in, s);
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 970.27L, kCent);
    EXPECT_LT(std::fabs(r.residual), 0.11L); // eleven payments, each within a cent
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[2].interestPaid, 160.00L, kCent);
    EXPECT_NEAR(r.lines[2].principalBalance, 10160.00L - 970.27L, kCent);
}

namespace {

// U.S. Rule along a schedule written here: line k charges Round(pb x f[k]) (the engine's
// rounding to cents, of the value rounded to millionths first) on the
// principal balance pb (f[k] the periods' and odd days' simple rate of its interval); a
// payment pays the unpaid interest and the interest first and the rest reduces pb. The
// final balance is pb plus the interest still unpaid.
long double usRuleResidual(long double loan, const std::vector<long double>& f,
                           long double firstPayment, long double payment) {
    long double pb = loan, unpaid = 0;
    for (std::size_t k = 0; k < f.size(); ++k) {
        const long double interest = roundCents(pb * f[k]);
        const long double pay = k == 0 ? firstPayment : payment;
        if (pay >= unpaid + interest) {
            pb -= pay - unpaid - interest;
            unpaid = 0;
        } else {
            unpaid += interest - pay;
        }
    }
    return pb + unpaid;
}

// The cent (within `reach` of `around`) whose residual is smallest.
long double bestCentByScan(const std::function<long double(long double)>& residual,
                           long double around, long double reach) {
    long double best = roundCents(around), least = std::fabs(residual(best));
    for (long double x = roundCents(around - reach); x <= around + reach; x = roundCents(x + 0.01L))
        if (std::fabs(residual(x)) < least) {
            best = x;
            least = std::fabs(residual(x));
        }
    return best;
}

} // namespace

// An amount solved under U.S. Rule is the cent whose schedule leaves the smallest
// residual, by the reference schedule above (its zero found by bisection on the amount,
// then the cents around it scanned). 12 % a year, 360-day year:
// - the loan of 360 payments of 600 from 1 February, regular months (f = 0.01): the
//   present value 58,331.00 leaves +0.24 after cents, 58,330.99 leaves -0.21; the search
//   failed with "Can't calculate unknown rate";
// - the loan of 40 quarterly payments of 3,000 from 10 March, "No Reduction" (the
//   first interval two months and 9 days, f = 0.02 + 9 x 0.12/360 = 0.023, then 0.03):
//   69,818.81 leaves -0.01, where 69,489.75 left -1,066.10;
// - the payment of 100,000 over 360 months from 10 February, a first interval of one
//   month and 9 days (f = 0.013, so 1,300 of interest against the payment; the unpaid part
//   is carried): 1,031.54 leaves +6.81 where the search stopped on 1,031.55, -27.19.
TEST(USRuleSolve, AmountIsTheCentThatLeavesTheLeastBehind) {
    struct Case {
        const char* name;
        bool loanUnknown;
        double known; // the payment, or the loan
        double firstPayment;
        int n;
        Frequency period;
        long double firstFactor, factor;
        ShortPeriodPaid shortPeriod;
    };
    const Case cases[] = {
        {"loan, regular months", true, 600, d(2024, 2, 1), 360, Frequency::Monthly, 0.01L, 0.01L,
         ShortPeriodPaid::ReduceAll},
        {"loan, short quarter not reduced", true, 3000, d(2024, 3, 10), 40, Frequency::Quarterly,
         0.02L + 9 * 0.12L / 360, 0.03L, ShortPeriodPaid::NoReduction},
        {"payment, long first month", false, 100000, d(2024, 2, 10), 360, Frequency::Monthly,
         0.01L + 9 * 0.12L / 360, 0.01L, ShortPeriodPaid::ReduceAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long double> f(static_cast<std::size_t>(c.n), c.factor);
        f[0] = c.firstFactor;
        auto residual = [&](long double x) {
            return c.loanUnknown ? usRuleResidual(x, f, c.known, c.known)
                                 : usRuleResidual(c.known, f, x, x);
        };
        // The residual rises with the loan and falls with the payment.
        long double low = 0, high = c.loanUnknown ? 1e6L : 1e5L;
        for (int k = 0; k < 100; ++k) {
            const long double mid = (low + high) / 2;
            ((residual(mid) > 0) == c.loanUnknown ? high : low) = mid;
        }
        const long double expected = bestCentByScan(residual, low, 0.10L);

        TCashInputsList in =
            c.loanUnknown
                ? list({unknownAmount(loan(d(2024, 1, 1), 0)),
                        payments(c.firstPayment, c.known, c.n, c.period)})
                : list({loan(d(2024, 1, 1), c.known),
                        unknownAmount(payments(c.firstPayment, 0, c.n, c.period))});
        TComputeSettings s = methodSettings(ComputeMethod::USRule, 12);
        s.shortPeriodPaid = c.shortPeriod;
        s.roundingOption = RoundingOption::OpenBalance;
        const TComputeResults r = computeCashFlow(in, s);
        SCOPED_TRACE(describe(r));
        EXPECT_NEAR(r.solvedAmount, expected, 1e-9);
        EXPECT_NEAR(r.residual, residual(expected), 1e-9);
        EXPECT_NEAR(r.lines[1].interest, roundCents(f[0] * (c.loanUnknown ? expected : c.known)), 1e-9);
    }
}

// ---- Rule of 78 ----

// 10,000 with twelve payments of 888.49: finance charge F = 12 x 888.49 - 10,000 =
// 661.88. Payment k carries (13 - k)/78 of it: 12/78 F = 101.83, 11/78 F = 93.34, ...,
// 1/78 F = 8.49; the twelve rounded shares add up to 661.89.
TEST(Rule78Schedule, SumOfDigitsSharesOfTheFinanceCharge) {
    TCashInputsList in =
        list({loan(d(2024, 1, 1), 10000), payments(d(2024, 2, 1), 888.49, 12)});
    TComputeSettings s = methodSettings(ComputeMethod::Rule78, 12);
    s.roundingOption = RoundingOption::OpenBalance;
    const TComputeResults r = computeCashFlow(in, s);
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 13u);
    const long double f = 12 * 888.49L - 10000;
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("payment " + std::to_string(k));
        const long double share = f * (13 - k) / 78;
        EXPECT_NEAR(r.lines[static_cast<std::size_t>(k)].interest, roundCents(share), kCent);
    }
    EXPECT_NEAR(r.lines[1].interest, 101.83L, kCent);
    EXPECT_NEAR(r.lines[12].interest, 8.49L, kCent);
    EXPECT_NEAR(r.lines[1].principal, 888.49L - 101.83L, kCent);
    // The rounded shares overshoot F by one cent; that cent is the open balance.
    EXPECT_NEAR(r.residual, 0.01L, kCent);
    EXPECT_NEAR(r.totalInterest, 661.89L, kCent);
}

// The payment is solved by the compound computation first (888.49, the level payment
// 10,000 x 0.01 / (1 - 1.01^-12) = 888.4879), then spread by the digits.
TEST(Rule78Schedule, SolvedPaymentComesFromTheCompoundComputation) {
    TCashInputsList in =
        list({loan(d(2024, 1, 1), 10000), unknownAmount(payments(d(2024, 2, 1), 0, 12))});
    const TComputeResults r = computeCashFlow(in, methodSettings(ComputeMethod::Rule78, 12));
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 888.49L, kCent);
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[1].interest, 101.83L, kCent);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
}

// 1,000 at 1 % a month repaid by 100 a month: the compound schedule by hand charges
// 10.00, 9.10, 8.19, 7.27, 6.35, 5.41, 4.46, 3.51, 2.54, 1.57 and 0.58, so eleven
// payments, the last one 58.98, and a finance charge of 58.98 to spread by the digits.
TEST(Rule78Schedule, SolvedNumberSettlesTheLastPaymentFirst) {
    TCashInputsList in =
        list({loan(d(2024, 1, 1), 1000), unknownNumber(payments(d(2024, 2, 1), 100, 1))});
    const TComputeResults r = computeCashFlow(in, methodSettings(ComputeMethod::Rule78, 12));
    SCOPED_TRACE(describe(r));
    EXPECT_EQ(r.totalPeriods, 11);
    ASSERT_EQ(r.lines.size(), 12u);
    EXPECT_NEAR(r.totalInterest, 58.98L, 0.015L);
    EXPECT_NEAR(r.lines.back().payment, 58.98L, 0.015L);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
}

// ---- Canadian ----

// 100,000 over 25 years of monthly payments at 6 % compounded semiannually: the monthly
// rate is i = 1.03^(1/6) - 1 = 0.0049386220 and the standard Canadian mortgage payment
// 100,000 i / (1 - (1 + i)^-300) = 639.8066..., so 639.81.
TEST(CanadianSchedule, MortgagePaymentMatchesTheCanadianFormula) {
    TCashInputsList in =
        list({loan(d(2024, 1, 1), 100000), unknownAmount(payments(d(2024, 2, 1), 0, 300))});
    TComputeSettings s = methodSettings(ComputeMethod::Canadian, 6);
    s.canadianBasis = Frequency::Semiannually;
    s.canadianOddDays = CanadianOddDays::Compounded;
    const TComputeResults r = computeCashFlow(in, s);
    EXPECT_NEAR(r.solvedAmount, 639.81L, kCent);
    ASSERT_EQ(r.lines.size(), 301u);
    const long double i = std::pow(1.03L, 1.0L / 6) - 1;
    EXPECT_NEAR(r.lines[1].periodicRate, i, 1e-15L);
    // First month: 100,000 x i = 493.86 of interest.
    EXPECT_NEAR(r.lines[1].interest, 493.86L, kCent);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
}

// A document opened under the Canadian method carries the basis as the rows'
// compounding; the monthly payments still count in months, so the payment is the same
// closed-form 639.81 (and 300,000 at 5.25 % over 25 years: 1,787.75, i = 1.02625^(1/6) - 1).
TEST(CanadianSchedule, RowsCompoundedAtTheBasisStillCountPaymentPeriods) {
    struct Case { double loan; double rate; double payment; };
    for (const Case c : {Case{100000, 6, 639.81}, Case{300000, 5.25, 1787.75}}) {
        SCOPED_TRACE(c.loan);
        TCashInputsList in =
            list({loan(d(2024, 1, 1), c.loan), unknownAmount(payments(d(2024, 2, 1), 0, 300))},
                 Frequency::Semiannually);
        TComputeSettings s = methodSettings(ComputeMethod::Canadian, c.rate);
        s.compounding = Frequency::Semiannually;
        s.canadianBasis = Frequency::Semiannually;
        s.canadianOddDays = CanadianOddDays::Compounded;
        const TComputeResults r = computeCashFlow(in, s);
        EXPECT_NEAR(r.solvedAmount, c.payment, kCent);
        EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
    }
}

// A loan dated at the basis (its period Semiannually) repaid monthly: the payments take the
// monthly rate i = 1.03^(1/6) - 1, not the loan's 3 % a half year. The 31 days to the
// first payment are counted in the loan's period and compound at d = 1.0609^(1/360) - 1
// (360-day year): x = 100,000 (1 + d)^31 / sum of (1 + i)^-k for k = 0..299 = 639.9117,
// so 639.91; the first interest is 100,000 ((1 + d)^31 - 1) = 510.37. (Carrying the
// loan's rate gave 2,927.90.)
TEST(CanadianSchedule, MonthlyPaymentsAfterALoanDatedAtTheBasis) {
    TCashInputClass advance = loan(d(2024, 1, 1), 100000);
    advance.period = Frequency::Semiannually;
    TCashInputsList in = list({advance, unknownAmount(payments(d(2024, 2, 1), 0, 300))},
                              Frequency::Semiannually);
    TComputeSettings s = methodSettings(ComputeMethod::Canadian, 6, Frequency::Semiannually);
    s.canadianBasis = Frequency::Semiannually;
    const TComputeResults r = computeCashFlow(in, s);
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 639.91L, kCent);
    ASSERT_EQ(r.lines.size(), 301u);
    const long double i = std::pow(1.03L, 1.0L / 6) - 1;
    EXPECT_NEAR(r.lines[1].interest, 510.37L, kCent);
    EXPECT_NEAR(r.lines[2].periodicRate, i, 1e-15L);
    EXPECT_NEAR(r.lines[2].interest, roundCents(r.lines[1].balance * i), kCent);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
}

// A long first period under "Amortized": 100,000 advanced on 15 January, payments from
// 1 March, 6 % on a semiannual basis, 365-day year. The month from 1 February earns
// 100,000 i = 493.8622 (i = 1.03^(1/6) - 1); the 17 days from 15 January accrue on
// 100,493.8622 at the daily rate of the odd-days method: compounded, d = 1.0609^(1/365) - 1
// and 100,493.8622 ((1 + d)^17 - 1) = 277.0833, so 770.95; simple, 100,493.8622 x 0.06 /
// 365 x 17 = 280.8322, so 774.69 (mpmath at 30 digits). Paid apart ("With Origination"
// or "With First") the odd days cost 17 days of the daily interest on the advance, 100,000
// d = 16.1979 rounded 16.20, so 275.40, on the origination line or on top of the 493.86.
TEST(CanadianSchedule, OddDaysOfALongFirstPeriod) {
    struct Case {
        OddDaysPaid option;
        CanadianOddDays method;
        long double originationInterest;
        long double firstInterest;
    };
    const Case cases[] = {
        {OddDaysPaid::Amortized, CanadianOddDays::Compounded, 0, 770.95L},
        {OddDaysPaid::Amortized, CanadianOddDays::Simple, 0, 774.69L},
        {OddDaysPaid::WithOrigination, CanadianOddDays::Compounded, 275.40L, 493.86L},
        {OddDaysPaid::WithFirst, CanadianOddDays::Compounded, 0, 769.26L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.option)) + " " +
                     std::to_string(static_cast<int>(c.method)));
        TCashInputsList in = list({loan(d(2024, 1, 15), 100000), payments(d(2024, 3, 1), 639.81, 300)});
        TComputeSettings s = methodSettings(ComputeMethod::Canadian, 6);
        s.yearLength = 2; // 365 days
        s.canadianBasis = Frequency::Semiannually;
        s.canadianOddDays = c.method;
        s.oddDaysPaid = c.option;
        s.roundingOption = RoundingOption::OpenBalance;
        const TComputeResults r = computeCashFlow(in, s);
        SCOPED_TRACE(describe(r));
        ASSERT_EQ(r.lines.size(), 301u);
        EXPECT_NEAR(r.lines[0].interest, c.originationInterest, kCent);
        EXPECT_NEAR(r.lines[1].interest, c.firstInterest, kCent);
        EXPECT_NEAR(r.lines[1].balance, 100000 + c.firstInterest - 639.81L, kCent);
        // The second month is regular: i on the balance, to the cent.
        const long double i = std::pow(1.03L, 1.0L / 6) - 1;
        EXPECT_NEAR(r.lines[2].interest, roundCents(r.lines[1].balance * i), kCent);
    }
}

// ---- Refusals ----

TEST(MethodRefusals, EachMethodRefusesWhatItCannotCompute) {
    auto series = [](TCashInputClass x, SpecialSeries kind) {
        x.specialSeries = kind;
        x.series = TSpecialSeriesClass{};
        return x;
    };
    auto allPeriods = [](TCashInputsList l, Frequency f) {
        for (auto& x : l.items) x.period = f;
        return l;
    };
    const double jan = d(2024, 1, 1), feb = d(2024, 2, 1);
    struct Case {
        const char* name;
        ComputeMethod method;
        TCashInputsList inputs;
        CanadianOddDays oddDays;
        int code;
    };
    const Case cases[] = {
        {"Rule of 78 with a rate change", ComputeMethod::Rule78,
         list({loan(jan, 1000), payments(feb, 100, 3), rateChange(d(2024, 4, 15), 0.1),
               payments(d(2024, 5, 1), 100, 3)}),
         CanadianOddDays::Compounded, 1013},
        {"Rule of 78 with a second loan", ComputeMethod::Rule78,
         list({loan(jan, 1000), loan(d(2024, 1, 15), 500), payments(feb, 100, 12)}),
         CanadianOddDays::Compounded, 1014},
        {"Rule of 78 with a special series", ComputeMethod::Rule78,
         list({loan(jan, 1000), series(payments(feb, 100, 12), SpecialSeries::AmountStep)}),
         CanadianOddDays::Compounded, 1016},
        {"Normal with Principal First", ComputeMethod::Normal,
         list({loan(jan, 1000), series(payments(feb, 100, 12), SpecialSeries::PrincipalFirst)}),
         CanadianOddDays::Compounded, 1016},
        {"Canadian with Principal First", ComputeMethod::Canadian,
         list({loan(jan, 1000), series(payments(feb, 100, 12), SpecialSeries::PrincipalFirst)}),
         CanadianOddDays::Compounded, 1016},
        {"Canadian with Exact payments", ComputeMethod::Canadian,
         allPeriods(list({loan(jan, 1000), payments(feb, 100, 3)}), Frequency::ExactSimple),
         CanadianOddDays::Compounded, 433},
        {"Canadian with straight-line odd days and Daily payments", ComputeMethod::Canadian,
         allPeriods(list({loan(jan, 1000), payments(feb, 100, 3)}), Frequency::Daily),
         CanadianOddDays::Simple, 434},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputsList in = c.inputs;
        TComputeSettings s = methodSettings(c.method, 10);
        s.canadianOddDays = c.oddDays;
        EXPECT_EQ(codeOf([&] { computeCashFlow(in, s); }), c.code);
    }
}
