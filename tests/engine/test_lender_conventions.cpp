// Lender conventions: the rounding modes, whole schedules under each convention against
// independent computations written here (integer arithmetic in cents or units, or the
// exact recurrence), and solving the payment then the rate back under every convention.
#include "engine_fixture.h"
#include "rounding_convention.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace fixture;

namespace {

TComputeSettings withConvention(double ratePercent, TRoundingConvention c) {
    TComputeSettings s = settings(ratePercent);
    s.convention = c;
    return s;
}

// 360 monthly payments from 1 Feb 2027 on a loan of 1 Jan 2027.
TCashInputsList mortgage(double amount, double payment) {
    return list({loan(d(2027, 1, 1), amount), payment == 0
                                                  ? unknownAmount(payments(d(2027, 2, 1), 0, 360))
                                                  : payments(d(2027, 2, 1), payment, 360)});
}

// An integer a/b rounded in `mode` (a, b > 0): the independent rounding of the tests.
std::int64_t divideRounded(std::int64_t a, std::int64_t b, RoundMode mode) {
    const std::int64_t q = a / b;
    const std::int64_t r = a % b;
    switch (mode) {
    case RoundMode::HalfAwayFromZero:
        return q + (2 * r >= b ? 1 : 0);
    case RoundMode::HalfEven:
        return q + (2 * r > b || (2 * r == b && q % 2 != 0) ? 1 : 0);
    case RoundMode::Up:
        return q + (r != 0 ? 1 : 0);
    case RoundMode::Down:
        break;
    }
    return q;
}

RoundMode modeOf(InterestRounding r) {
    constexpr RoundMode modes[] = {RoundMode::HalfAwayFromZero, RoundMode::HalfEven, RoundMode::Up,
                                   RoundMode::Down};
    return modes[static_cast<int>(r)];
}

// The closed-form level payment and its inverse by bisection.
long double annuity(long double present, long double monthlyRate, int n) {
    return present * monthlyRate / (1 - std::pow(1 + monthlyRate, -static_cast<long double>(n)));
}
long double annualRateFor(long double present, long double payment, int n) {
    long double lo = 1e-9L, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const long double mid = (lo + hi) / 2;
        (annuity(present, mid / 12, n) < payment ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

// Ties, steps and binary noise: 400.005 is stored as 400.00499999..., which every mode
// must read as the tie it is written as; 0.1 + 0.2 is 0.30000000000000004, which rounding
// up must not push to 0.31.
TEST(RoundToMode, TiesStepsAndNoise) {
    struct Case {
        int decimals;
        long double x;
        RoundMode mode;
        long double expected;
    };
    const Case cases[] = {
        {2, 400.005L, RoundMode::HalfAwayFromZero, 400.01L},
        {2, 400.005L, RoundMode::HalfEven, 400.00L},
        {2, 400.015L, RoundMode::HalfEven, 400.02L},
        {2, 400.005L, RoundMode::Up, 400.01L},
        {2, 400.005L, RoundMode::Down, 400.00L},
        {2, 400.0000001L, RoundMode::Up, 400.00L},
        {2, 400.000001L, RoundMode::Up, 400.01L},
        {2, 0.1L + 0.2L, RoundMode::Up, 0.30L},
        {2, -2.345L, RoundMode::HalfEven, -2.34L},
        {2, -2.341L, RoundMode::Up, -2.35L},
        {2, -2.349L, RoundMode::Down, -2.34L},
        {0, 2.5L, RoundMode::HalfEven, 2.0L},
        {0, 3.5L, RoundMode::HalfEven, 4.0L},
        {0, 96491.856L, RoundMode::Down, 96491.0L},
        {0, 96491.001L, RoundMode::Up, 96492.0L},
        {0, 25000.0L, RoundMode::Up, 25000.0L},
        {2, 1.0e13L + 0.125L, RoundMode::HalfEven, 1.0e13L + 0.12L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.x)) + " mode " +
                     std::to_string(static_cast<int>(c.mode)));
        EXPECT_EQ(roundToMode(c.decimals, c.x, c.mode), roundTo(c.decimals, c.expected));
    }
}

// The default convention rounds exactly as roundCents does.
TEST(RoundingConvention, DefaultIsCents) {
    const TRoundingConvention c;
    EXPECT_TRUE(c.isDefault());
    for (long double x : {400.005L, 0.125L, 123456.785L, -7.005L, 1e13L + 0.005L}) {
        EXPECT_EQ(c.roundInterest(x), roundCents(x));
        EXPECT_EQ(c.roundPayment(x), roundCents(x));
        EXPECT_EQ(c.roundAmount(x), roundCents(x));
    }
    TRoundingConvention full;
    full.balance = BalanceTracking::FullPrecision;
    EXPECT_EQ(full.roundInterest(400.0051234L), 400.0051234L);
    EXPECT_EQ(full.roundPayment(524.6719L), 524.6719L);
}

TEST(RoundingConvention, CodesReadBackAndUnknownCodesReadAsNothing) {
    for (int i = 0; i < 4; ++i) {
        const auto r = static_cast<InterestRounding>(i);
        EXPECT_EQ(interestRoundingFromCode(interestRoundingCode(r)), r);
    }
    for (int i = 0; i < 3; ++i) {
        const auto r = static_cast<PaymentRounding>(i);
        EXPECT_EQ(paymentRoundingFromCode(paymentRoundingCode(r)), r);
    }
    EXPECT_EQ(balanceTrackingFromCode("full-precision"), BalanceTracking::FullPrecision);
    EXPECT_EQ(currencyUnitFromCode("whole-units"), CurrencyUnit::WholeUnits);
    EXPECT_FALSE(interestRoundingFromCode("bankers").has_value());
    EXPECT_FALSE(paymentRoundingFromCode("").has_value());
    EXPECT_FALSE(currencyUnitFromCode("yen").has_value());
}

// 100,001.25 at 4.80 % over 360 months (30/360): the monthly rate is 4/1000, so month 1's
// interest is exactly 400.005: 400.01 half away from zero, 400.00 half to even. The
// closed-form payment 524.6719 is 524.67 to the nearest cent and 524.68 rounded up.
// Every line is checked against the schedule in integer cents: interest = balance x 4 /
// 1000 rounded in the mode, balance = balance + interest - payment.
TEST(LenderConvention, HalfCentInterestWholeSchedule) {
    struct Case {
        InterestRounding interest;
        PaymentRounding payment;
        std::int64_t paymentCents;
        double firstPrincipal;
    };
    const Case cases[] = {
        {InterestRounding::HalfAwayFromZero, PaymentRounding::Nearest, 52467, 124.66},
        {InterestRounding::HalfEven, PaymentRounding::Nearest, 52467, 124.67},
        {InterestRounding::Up, PaymentRounding::Up, 52468, 124.67},
        {InterestRounding::Down, PaymentRounding::Down, 52467, 124.67},
    };
    const long double closedForm = annuity(100001.25L, 0.004L, 360);
    EXPECT_EQ(std::llround(std::floor(closedForm * 100)), 52467);
    for (const Case& c : cases) {
        SCOPED_TRACE("interest mode " + std::to_string(static_cast<int>(c.interest)) +
                     ", payment mode " + std::to_string(static_cast<int>(c.payment)));
        TRoundingConvention conv;
        conv.interest = c.interest;
        conv.payment = c.payment;
        auto l = mortgage(100001.25, 0);
        const auto r = computeCashFlow(l, withConvention(4.8, conv));
        ASSERT_EQ(r.lines.size(), 361u);
        EXPECT_EQ(r.solvedAmount, roundTo(2, c.paymentCents / 100.0L));
        EXPECT_NEAR(r.lines[1].principal, c.firstPrincipal, 1e-9);

        std::int64_t balance = 10000125;
        for (std::size_t k = 1; k < 360; ++k) {
            const std::int64_t interest = divideRounded(balance * 4, 1000, modeOf(c.interest));
            balance += interest - c.paymentCents;
            ASSERT_NEAR(r.lines[k].interest, interest / 100.0, 1e-9) << "line " << k;
            ASSERT_NEAR(r.lines[k].balance, balance / 100.0, 1e-9) << "line " << k;
        }
        const std::int64_t lastInterest = divideRounded(balance * 4, 1000, modeOf(c.interest));
        EXPECT_NEAR(r.lines[360].interest, lastInterest / 100.0, 1e-9);
        EXPECT_NEAR(r.lines[360].payment, (balance + lastInterest) / 100.0, 1e-9);
        EXPECT_NEAR(r.lines[360].balance, 0, 1e-9);
        EXPECT_NEAR(r.totalPrincipal, 100001.25, 1e-6);
    }
}

// ¥30,000,000 at 1.000 % over 360 months in whole yen, payment and interest rounded down:
// the closed-form payment 96,491.856 is ¥96,491, month 1's interest exactly ¥25,000. Every
// line against the schedule in whole yen: interest = balance / 1200 rounded down.
TEST(LenderConvention, WholeYenRoundedDownWholeSchedule) {
    TRoundingConvention conv;
    conv.unit = CurrencyUnit::WholeUnits;
    conv.interest = InterestRounding::Down;
    conv.payment = PaymentRounding::Down;
    auto l = mortgage(30000000, 0);
    const auto r = computeCashFlow(l, withConvention(1.0, conv));
    ASSERT_EQ(r.lines.size(), 361u);
    EXPECT_EQ(r.solvedAmount, 96491);
    EXPECT_EQ(r.lines[1].interest, 25000);
    std::int64_t balance = 30000000;
    for (std::size_t k = 1; k < 360; ++k) {
        const std::int64_t interest = balance / 1200;
        balance += interest - 96491;
        ASSERT_EQ(r.lines[k].interest, interest) << "line " << k;
        ASSERT_EQ(r.lines[k].balance, balance) << "line " << k;
    }
    const std::int64_t lastInterest = balance / 1200;
    EXPECT_EQ(r.lines[360].payment, balance + lastInterest);
    EXPECT_EQ(r.lines[360].balance, 0);
}

// 1,000,000 at 12 % over 360 months with the balance carried at full precision: the
// payment is the unrounded annuity (10,286.126, shown 10,286.13) and every line follows
// b' = b x 1.01 - payment exactly. Published figures: row 180 interest 8,587.56, principal
// 1,698.57, balance 857,057.13; row 291 balance 510,913.93; row 359 balance 10,184.28.
// Rounding each line with a 10,286.13 payment instead gives 857,055.02 at row 180.
TEST(LenderConvention, FullPrecisionWholeSchedule) {
    TRoundingConvention conv;
    conv.balance = BalanceTracking::FullPrecision;
    auto l = mortgage(1000000, 0);
    const auto r = computeCashFlow(l, withConvention(12, conv));
    ASSERT_EQ(r.lines.size(), 361u);
    const long double payment = annuity(1000000, 0.01L, 360);
    EXPECT_NEAR(r.solvedAmount, payment, 1e-8);
    EXPECT_EQ(roundCents(r.solvedAmount), roundCents(10286.13L));
    long double balance = 1000000;
    for (std::size_t k = 1; k <= 360; ++k) {
        const long double interest = balance * 0.01L;
        balance += interest - payment;
        ASSERT_NEAR(r.lines[k].interest, interest, 1e-6) << "line " << k;
        ASSERT_NEAR(r.lines[k].balance, balance, 1e-6) << "line " << k;
    }
    struct Shown {
        std::size_t row;
        double interest, principal, balance;
    };
    for (const Shown& s : {Shown{180, 8587.56, 1698.57, 857057.13}, Shown{291, 0, 0, 510913.93},
                           Shown{359, 0, 0, 10184.28}}) {
        SCOPED_TRACE("row " + std::to_string(s.row));
        const TTransactionClass& t = r.lines[s.row];
        if (s.interest != 0) {
            EXPECT_EQ(roundCents(t.interest), roundCents(s.interest));
            EXPECT_EQ(roundCents(t.principal), roundCents(s.principal));
        }
        EXPECT_EQ(roundCents(t.balance), roundCents(s.balance));
    }
    EXPECT_NEAR(r.lines[360].balance, 0, 1e-6);
    EXPECT_NEAR(r.residual, 0, 1e-6);

    auto eachLine = mortgage(1000000, 10286.13);
    const auto rounded = computeCashFlow(eachLine, settings(12));
    EXPECT_NEAR(rounded.lines[180].balance, 857055.02, 1e-9);
}

// Solve the payment, then solve the rate back with that payment, under every convention
// and for both methods. The rate comes back within the rates whose closed-form payments
// lie two rounding units either side of the exact payment: less than one unit from
// rounding the payment, and less than one from rounding each line's interest, which the
// U.S. Rule's search for the payment prices in (a shift of under one unit in every line's
// interest moves a level payment by under one unit). Under full precision the payment is
// exact, so the rate returns to the search's precision.
TEST(LenderConvention, PaymentThenRateBackUnderEveryConvention) {
    const long double present = 100001.25L;
    const long double exact = annuity(present, 0.004L, 360);
    for (ComputeMethod method : {ComputeMethod::Normal, ComputeMethod::USRule})
        for (int i = 0; i < 4; ++i)
            for (int p = 0; p < 3; ++p)
                for (int b = 0; b < 2; ++b)
                    for (int u = 0; u < 2; ++u) {
                        TRoundingConvention conv{
                            static_cast<InterestRounding>(i), static_cast<PaymentRounding>(p),
                            static_cast<BalanceTracking>(b), static_cast<CurrencyUnit>(u)};
                        SCOPED_TRACE("method " + std::to_string(code(method)) + " convention " +
                                     std::to_string(i) + std::to_string(p) + std::to_string(b) +
                                     std::to_string(u));
                        auto s = withConvention(4.8, conv);
                        s.computeMethod = method;
                        auto l = mortgage(100001.25, 0);
                        const auto paid = computeCashFlow(l, s);
                        EXPECT_NEAR(paid.lines.back().balance, 0, 1e-6);

                        auto l2 = mortgage(100001.25, static_cast<double>(paid.solvedAmount));
                        s.nominalRatePercent = 0;
                        s.rateUnknown = true;
                        const auto back = computeCashFlow(l2, s);
                        const long double unit =
                            conv.fullPrecision() ? 0 : (conv.decimals() == 2 ? 0.02L : 2);
                        const long double lo = annualRateFor(present, exact - unit, 360);
                        const long double hi = annualRateFor(present, exact + unit, 360);
                        EXPECT_GE(back.solvedRate, lo - 1e-7L);
                        EXPECT_LE(back.solvedRate, hi + 1e-7L);
                    }
}
