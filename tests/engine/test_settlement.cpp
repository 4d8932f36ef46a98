// A solved value must settle the cash flow under the schedule's own rates: the payment,
// the number and the rate found by the solvers, amortized again, leave no more than a
// cent per payment. Figures come from the annuity formulas written out in each comment
// (L i / (1 - (1 + i)^-n), n = -ln(1 - L i / A) / ln(1 + i)) with the rate each interval
// is charged.
#include "engine_exceptions.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixture;

namespace {

long double annuity(long double loan, long double i, int n) {
    return loan * i / (1 - std::pow(1 + i, -static_cast<long double>(n)));
}

long double periodsToRepay(long double loan, long double payment, long double i) {
    return -std::log(1 - loan * i / payment) / std::log(1 + i);
}

TCashInputClass loanOfPeriod(double date, double amount, Frequency period) {
    TCashInputClass x = loan(date, amount);
    x.period = period;
    return x;
}

} // namespace

// Weekly and twice-monthly payments after a loan dated monthly, first payment four days
// after the loan, "Reduce First". The payment is the annuity of the payment period's
// equivalent rate (the first period counted as a full one), 52 weeks at
// w = 1.01^(12/52) - 1: 204.2517; 24 half months at h = 1.01^(1/2) - 1: 443.1389. The
// first payment is that less a full period's interest (10,000 w = 22.99, 10,000 h =
// 49.88) plus the 4 days at 12 %/360 (4 x 3.33 = 13.32). The closed form at the loan's 1 %
// a month gave 247.56 and 470.73, and a last payment of -2,055.10.
TEST(SolvedPaymentSettles, PaymentsOfAnotherPeriodThanTheLoanUnderReduceFirst) {
    struct Case {
        const char* name;
        Frequency period;
        int n;
        long double i;
        double payment, firstPayment;
    };
    const Case cases[] = {
        {"weekly", Frequency::Weekly, 52, std::pow(1.01L, 12.0L / 52) - 1, 204.25,
         204.25 - 22.99 + 13.32},
        {"twice monthly", Frequency::TwiceMonthly, 24, std::sqrt(1.01L) - 1, 443.14,
         443.14 - 49.88 + 13.32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(annuity(10000, c.i, c.n), c.payment, 0.005);
        auto l = list({loan(d(2024, 1, 1), 10000),
                       unknownAmount(payments(d(2024, 1, 5), 0, c.n, c.period))});
        TComputeSettings s = settings(12);
        s.shortPeriodPaid = ShortPeriodPaid::ReduceFirst;
        const auto r = computeCashFlow(l, s);
        SCOPED_TRACE(describe(r));
        EXPECT_NEAR(r.solvedAmount, c.payment, 1e-9);
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.n) + 1);
        EXPECT_NEAR(r.lines[1].interest, 13.32, 1e-9);
        EXPECT_NEAR(r.lines[1].payment, c.firstPayment, 1e-9);
        EXPECT_LT(std::fabs(r.roundingResidual), 0.01 * c.n);
        EXPECT_NEAR(r.lines.back().payment, c.payment, 0.01 * c.n);
    }
}

// Canadian, annual basis: the schedule charges 5 %/12 a month, so the payment is the
// annuity of 300,000 at i = 0.05/12 over 300 months, 1,753.7717 (the closed form at
// 1.05^(1/12) - 1 gave 1,734.41 and left 11,529.31). Entering it and solving the loan
// gives the loan back to within the cent the payment was rounded by (300 months at most
// 0.005 each, discounted: below 0.005 x 300).
TEST(SolvedPaymentSettles, CanadianAnnualBasisPaysAtTheRateItCharges) {
    TComputeSettings s = settings(5);
    s.computeMethod = ComputeMethod::Canadian;
    s.canadianBasis = Frequency::Annually;
    EXPECT_NEAR(annuity(300000, 0.05L / 12, 300), 1753.77, 0.005);
    auto l = list({loan(d(2024, 1, 1), 300000), unknownAmount(payments(d(2024, 2, 1), 0, 300))});
    const auto r = computeCashFlow(l, s);
    EXPECT_NEAR(r.solvedAmount, 1753.77, 1e-9);
    EXPECT_LT(std::fabs(r.roundingResidual), 3.0);
    EXPECT_NEAR(r.lines[1].interest, 1250.00, 1e-9);

    auto back = list({unknownAmount(loan(d(2024, 1, 1), 0)), payments(d(2024, 2, 1), 1753.77, 300)});
    const auto loanBack = computeCashFlow(back, s);
    EXPECT_NEAR(loanBack.solvedAmount, 300000, 1.5);
}

// ---- Payments more frequent than the compounding -----------------------------------

// A loan row dated at the compounding (semiannual, annual, quarterly) and repaid monthly
// from one month later: the first month is a regular month at the equivalent monthly rate
// i = (1 + x/c)^(c/12) - 1, not 31 odd days of simple interest (1,506.94 and 2.58).
//   350,000 at 5 % semiannually: i = 1.025^(1/6) - 1, interest 1,443.37; with 2,035.62
//     a month, n = -ln(1 - 350,000 i / 2,035.62) / ln(1 + i) = 300.0;
//   500 at 6 % annually: i = 1.06^(1/12) - 1, interest 2.43;
//   100,000 at 6 % quarterly: i = 1.015^(1/3) - 1, interest 497.52; with 700 a month,
//     n = 249.7, so 250.
// The same loans with the loan row dated monthly give the same figures.
TEST(PaymentsMoreFrequentThanCompounding, ARegularFirstMonthAndTheNumberSolve) {
    struct Case {
        const char* name;
        double loan, ratePercent;
        Frequency compounding;
        int perYear;
        double firstInterest, payment;
        int n;
    };
    const Case cases[] = {
        {"350,000 semiannual", 350000, 5, Frequency::Semiannually, 2, 1443.37, 2035.62, 300},
        {"500 annual", 500, 6, Frequency::Annually, 1, 2.43, 0, 0},
        {"100,000 quarterly", 100000, 6, Frequency::Quarterly, 4, 497.52, 700, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long double i =
            std::pow(1 + c.ratePercent / 100 / c.perYear, c.perYear / 12.0L) - 1;
        EXPECT_NEAR(c.loan * i, c.firstInterest, 0.005);
        for (Frequency loanPeriod : {c.compounding, Frequency::Monthly}) {
            SCOPED_TRACE(code(loanPeriod));
            auto l = list({loanOfPeriod(d(2024, 1, 1), c.loan, loanPeriod),
                           unknownAmount(payments(d(2024, 2, 1), 0, 300))},
                          c.compounding);
            const auto paid = computeCashFlow(l, settings(c.ratePercent, c.compounding));
            EXPECT_NEAR(paid.lines[1].interest, c.firstInterest, 1e-9);
            EXPECT_NEAR(paid.solvedAmount, roundCents(annuity(c.loan, i, 300)), 1e-9);
            EXPECT_LT(std::fabs(paid.roundingResidual), 3.0);
            if (c.n == 0)
                continue;
            EXPECT_NEAR(periodsToRepay(c.loan, c.payment, i), c.n, 0.5);
            auto counted = list({loanOfPeriod(d(2024, 1, 1), c.loan, loanPeriod),
                                 unknownNumber(payments(d(2024, 2, 1), c.payment, 1))},
                                c.compounding);
            const auto r = computeCashFlow(counted, settings(c.ratePercent, c.compounding));
            EXPECT_EQ(r.totalPeriods, c.n);
            ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.n) + 1);
            EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 1e-9);
            // The last payment takes what is left: a whole regular one when the count
            // comes out whole (350,000), a part of one otherwise.
            const long double exact = periodsToRepay(c.loan, c.payment, i);
            if (std::fabs(exact - c.n) < 0.01) {
                EXPECT_NEAR(r.lines.back().payment, c.payment, 0.01 * c.n);
            }
            EXPECT_GT(r.lines.back().payment, 0);
            EXPECT_LE(r.lines.back().payment, c.payment + 0.01 * c.n);
            EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        }
    }
}
