// Interest of the first period: every day that no option waives is charged.
//
// All loans are 10,000 at 12 % on a 360-day year, borrowed on 15 January 2024, so the
// daily interest is 3.3333 and the rounded per-diem 3.33. Expected figures are computed
// here from closed forms (compound, daily, continuous and simple interest over the days
// named in each comment), not taken from the engine.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixture;

namespace {

constexpr double kDaily = 0.12 / 360;
constexpr double kPerDiem = 3.33;

double round2(double x) {
    return std::round(x * 100) / 100;
}

TComputeResults run(TCashInputsList& l, const TComputeSettings& s) {
    TComputeResults r = computeCashFlow(l, s);
    SCOPED_TRACE(describe(r));
    return r;
}

TCashInputsList twelvePayments(double first, Frequency compounding,
                               Frequency period = Frequency::Monthly, int count = 12) {
    return list({loan(d(2024, 1, 15), 10000),
                 unknownAmount(payments(first, 0, count, period))},
                compounding);
}

} // namespace

// Prepaid days are interest paid at closing, on top of the schedule: 5 x 3.33 = 16.65 on
// the origination line, and the first period accrues exactly as without them.
// - Short first period (15 Jan to 1 Feb, "Reduce All"): 17 days of simple interest,
//   10,000 x 0.12 / 360 x 17 = 56.67.
// - Daily compounding, regular first period (15 Jan to 15 Feb): 31 days,
//   10,000 ((1 + 0.12/360)^31 - 1) = 103.85.
// The closing charge is a prepaid finance charge, so the APR rises above the note rate.
TEST(FirstPeriod, PrepaidDaysAreChargedAtClosingOnTopOfTheFirstPeriod) {
    struct Case {
        const char* name;
        double firstPayment;
        Frequency compounding;
        double firstInterest;
    };
    const Case cases[] = {
        {"short first period", d(2024, 2, 1), Frequency::Monthly, round2(10000 * kDaily * 17)},
        {"daily, regular first period", d(2024, 2, 15), Frequency::Daily,
         round2(10000 * (std::pow(1 + kDaily, 31) - 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputsList withDays = twelvePayments(c.firstPayment, c.compounding);
        TCashInputsList without = twelvePayments(c.firstPayment, c.compounding);
        TComputeSettings s = settings(12, c.compounding);
        const TComputeResults plain = run(without, s);
        s.prepaidDays = 5;
        const TComputeResults r = run(withDays, s);
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(r.lines[0].interest, 5 * kPerDiem, 1e-9);
        EXPECT_NEAR(r.prepaidCharges.prepaidInterest, 5 * kPerDiem, 1e-9);
        EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 1e-9);
        for (std::size_t k = 1; k < r.lines.size(); ++k) {
            EXPECT_EQ(r.lines[k].payment, plain.lines[k].payment) << k;
            EXPECT_EQ(r.lines[k].interest, plain.lines[k].interest) << k;
        }
        EXPECT_GT(r.apr, plain.apr + 0.25L);
        EXPECT_GT(r.apr, 12.2L);
    }
}

// Daily, continuous and exact interest count the first interval in days, but only the
// days before the regular first period are odd. 15 January to 1 March 2024: the regular
// month 1 Feb to 1 Mar (29 days) accrues; the 17 days 15 Jan to 1 Feb are the odd days,
// 17 x 3.33 = 56.61 where an option charges them apart.
// - Daily, "None": the month accrues, 10,000 ((1 + 0.12/360)^29 - 1) = 97.12, and the odd
//   days are waived.
// - Continuous, "With First": 10,000 (e^(0.12 x 29 / 360) - 1) = 97.14 plus the 56.61,
//   and the solved first payment carries the 56.61 on top of the regular payment.
// - Exact/Simple, "With Origination": 56.61 at closing, 10,000 x 0.12 / 360 x 29 = 96.67
//   in the first payment.
// - Daily, "Amortized": all 46 days accrue, 10,000 ((1 + 0.12/360)^46 - 1) = 154.50.
TEST(FirstPeriod, DayCountedCompoundingChargesTheRegularPartOfALongFirstPeriod) {
    struct Case {
        const char* name;
        Frequency compounding;
        OddDaysPaid option;
        double atClosing;
        double firstInterest;
        double firstPaymentExtra;
    };
    const double month29Daily = round2(10000 * (std::pow(1 + kDaily, 29) - 1));
    const double month29Continuous = round2(10000 * (std::exp(0.12 * 29 / 360) - 1));
    const double oddDays = 17 * kPerDiem;
    const Case cases[] = {
        {"daily, None", Frequency::Daily, OddDaysPaid::None, 0, month29Daily, 0},
        {"continuous, With First", Frequency::Continuous, OddDaysPaid::WithFirst, 0,
         month29Continuous + oddDays, oddDays},
        {"exact, With Origination", Frequency::ExactSimple, OddDaysPaid::WithOrigination,
         oddDays, round2(10000 * kDaily * 29), 0},
        {"daily, Amortized", Frequency::Daily, OddDaysPaid::Amortized, 0,
         round2(10000 * (std::pow(1 + kDaily, 46) - 1)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputsList l = twelvePayments(d(2024, 3, 1), c.compounding);
        TComputeSettings s = settings(12, c.compounding);
        s.oddDaysPaid = c.option;
        const TComputeResults r = run(l, s);
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(r.lines[0].interest, c.atClosing, 1e-9);
        EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 0.005);
        EXPECT_NEAR(r.lines[1].payment - r.lines[2].payment, c.firstPaymentExtra, 0.005);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
    }
}

// Quarterly payments from 1 April on monthly compounding: the first period is a quarter
// cut short, two whole months (1 Feb to 1 Apr) and 17 days, and all of it is charged:
// 10,000 (1.01^2 - 1) = 201.00, then 17 x 10,201 x 0.12 / 360 = 17 x 3.40 = 57.80;
// 258.80 in all. The level payment is the annuity of the quarterly rate
// q = 1.01^3 - 1 over 8 quarters. "Reduce First" takes a full quarter's interest
// (10,000 q = 303.01) off the first payment and adds the 258.80 it is charged; "No
// Reduction" keeps the payment.
TEST(FirstPeriod, AShortFirstPeriodKeepsItsWholePeriods) {
    const double q = std::pow(1.01, 3) - 1;
    const double level = round2(10000 * q / (1 - std::pow(1 + q, -8)));
    const double charged = 201.00 + 17 * 3.40;
    struct Case {
        ShortPeriodPaid option;
        double firstPayment;
    };
    const Case cases[] = {
        {ShortPeriodPaid::ReduceFirst, level - round2(10000 * q) + charged},
        {ShortPeriodPaid::NoReduction, level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        TCashInputsList l =
            twelvePayments(d(2024, 4, 1), Frequency::Monthly, Frequency::Quarterly, 8);
        TComputeSettings s = settings(12);
        s.shortPeriodPaid = c.option;
        s.roundingOption = RoundingOption::OpenBalance;
        const TComputeResults r = run(l, s);
        ASSERT_EQ(r.lines.size(), 9u);
        EXPECT_NEAR(r.solvedAmount, level, 1e-9);
        EXPECT_NEAR(r.lines[1].interest, charged, 1e-9);
        EXPECT_NEAR(r.lines[1].payment, c.firstPayment, 1e-9);
        EXPECT_NEAR(r.lines[2].payment, level, 1e-9);
        // The second quarter is regular: three months at 1 % on the balance.
        EXPECT_NEAR(r.lines[2].interest, round2(r.lines[1].balance * q), 1e-9);
    }
}
