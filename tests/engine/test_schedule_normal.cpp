// The Normal (compound interest) schedule: first-period classes and odd days, day-counted
// compounding, rate changes, and the coded failures of the setup.
#include "engine_exceptions.h"
#include "cash_schedule.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {
TComputeResults run(TCashInputsList& l, TComputeSettings s) {
    return computeCashFlow(l, s);
}

int codeOf(TCashInputsList l, TComputeSettings s) {
    try {
        computeCashFlow(l, s);
    } catch (const EEngineException& e) {
        return e.code();
    }
    return 0;
}
} // namespace

// 10,000 at 12 % monthly, 12 payments of 888.49 (the closed-form annuity 888.4879 rounded
// up). By hand: month 1 interest 100.00, balance 9,211.51; month 2 interest 92.12 (92.1151),
// balance 8,415.14. Paying 0.0021 too much each month leaves -0.02, which the last payment
// gives back under "Last Payment": 888.47; total interest = 11 x 888.49 + 888.47 - 10,000.
TEST(NormalSchedule, RegularMonthlyLoanBalancesToZero) {
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 888.49, 12)});
    const auto r = run(l, settings(12));
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_DOUBLE_EQ(r.lines[1].date, d(2027, 2, 1));
    EXPECT_DOUBLE_EQ(r.lines[12].date, d(2028, 1, 1));
    EXPECT_NEAR(r.lines[1].interest, 100.00, 1e-9);
    EXPECT_NEAR(r.lines[1].principal, 788.49, 1e-9);
    EXPECT_NEAR(r.lines[1].balance, 9211.51, 1e-9);
    EXPECT_NEAR(r.lines[2].interest, 92.12, 1e-9);
    EXPECT_NEAR(r.lines[2].balance, 8415.14, 1e-9);
    EXPECT_NEAR(r.lines[12].payment, 888.47, 1e-9);
    EXPECT_NEAR(r.lines[12].balance, 0, 1e-9);
    EXPECT_NEAR(r.residual, -0.02, 1e-9);
    EXPECT_NEAR(r.totalPrincipal, 10000.00, 1e-6);
    EXPECT_NEAR(r.totalInterest, 661.86, 1e-6);
    EXPECT_NEAR(r.totalPayments, 10661.86, 1e-6);
    EXPECT_EQ(r.roundingMessage, "");
}

// Loan on 15 January, first payment on 1 March: one whole month plus 17 odd days
// (15 Jan to 1 Feb). At 12 % on a 360-day year the daily interest is 3.3333, rounded 3.33,
// so the separate odd-days interest is 17 x 3.33 = 56.61. "Amortized" accrues simple
// interest on the odd days over balance plus the month's interest: 100 + 10,100 x 0.12 /
// 360 x 17 = 157.2333.
TEST(NormalSchedule, LongFirstPeriodUnderEachOddDaysOption) {
    struct Case {
        OddDaysPaid option;
        double originationInterest;
        double firstInterest;
    };
    const Case cases[] = {
        {OddDaysPaid::WithOrigination, 56.61, 100.00},
        {OddDaysPaid::WithFirst, 0.00, 156.61},
        {OddDaysPaid::Amortized, 0.00, 157.23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        auto l = list({loan(d(2027, 1, 15), 10000), payments(d(2027, 3, 1), 1000, 10)});
        auto s = settings(12);
        s.oddDaysPaid = c.option;
        s.roundingOption = RoundingOption::OpenBalance;
        const auto r = run(l, s);
        EXPECT_NEAR(r.lines[0].interest, c.originationInterest, 1e-9);
        EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 1e-9);
        EXPECT_NEAR(r.lines[1].balance, 10000 + c.firstInterest - 1000, 1e-9);
        // The second month is regular: 1 % of the balance, to the cent.
        EXPECT_NEAR(r.lines[2].interest, cents(r.lines[1].balance * 0.01L), 1e-9);
    }
}

// Loan on 15 January, first payment on 1 February: a short first period of 17 days.
// Known payments: the first interest is simple interest for 17 days, 10,000 x 0.12 / 360 x
// 17 = 56.67. A solved payment under "No Reduction" keeps the full closed-form payment
// (888.49) and charges 17 x 3.33 = 56.61; "Reduce First" lowers that first payment by the
// month's interest it no longer carries: 888.49 - 100.00 + 56.61 = 845.10. "Reduce All"
// solves with the short period itself: with a12 = (1 - 1.01^-12) / 0.01 = 11.2550775,
// x = 10,000 (1 + 0.12 x 17 / 360) / (1.01 a12) = 884.6759, 884.68, and the first interest
// is the 56.67 of the 17 days. Residuals by hand along each schedule (1 % a month, to
// cents): -48.43, -0.02 and -0.05.
TEST(NormalSchedule, ShortFirstPeriod) {
    {
        auto l = list({loan(d(2027, 1, 15), 10000), payments(d(2027, 2, 1), 888.49, 12)});
        auto s = settings(12);
        s.roundingOption = RoundingOption::OpenBalance;
        const auto r = run(l, s);
        EXPECT_NEAR(r.lines[1].interest, 56.67, 1e-9);
    }
    struct Case {
        ShortPeriodPaid option;
        double firstInterest;
        double firstPayment;
        double laterPayment;
        double residual;
    };
    const Case cases[] = {
        {ShortPeriodPaid::NoReduction, 56.61, 888.49, 888.49, -48.43},
        {ShortPeriodPaid::ReduceFirst, 56.61, 845.10, 888.49, -0.02},
        {ShortPeriodPaid::ReduceAll, 56.67, 884.68, 884.68, -0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        auto l = list({loan(d(2027, 1, 15), 10000), unknownAmount(payments(d(2027, 2, 1), 0, 12))});
        auto s = settings(12);
        s.shortPeriodPaid = c.option;
        s.roundingOption = RoundingOption::OpenBalance;
        const auto r = run(l, s);
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 1e-9);
        EXPECT_NEAR(r.lines[1].payment, c.firstPayment, 1e-9);
        EXPECT_NEAR(r.lines[1].balance, 10000 + c.firstInterest - c.firstPayment, 1e-9);
        EXPECT_NEAR(r.lines[2].payment, c.laterPayment, 1e-9);
        EXPECT_NEAR(r.residual, c.residual, 1e-9);
    }
}

// The long first period of 15 January to 1 March with the payments solved. "With
// Origination" and "With First" move the 17 odd days (17 x 3.33 = 56.61) out of the
// solve, so the level payment is the closed-form 888.49; "With First" adds them to the
// first payment, 945.10, whose balance is then the regular 9,211.51. "Amortized" keeps
// them in the solve: x = 10,000 (1 + 0.12 x 17 / 360) / a12 = 893.5136, 893.52, with a
// first interest of 157.23 (as above). By hand the last balances are -0.02, -0.02 and
// +0.05, which "Last Payment" takes off or adds to the last payment.
TEST(NormalSchedule, SolvedPaymentWithALongFirstPeriod) {
    struct Case {
        OddDaysPaid option;
        double originationInterest;
        double firstInterest;
        double firstPayment;
        double level;
        double lastPayment;
    };
    const Case cases[] = {
        {OddDaysPaid::WithOrigination, 56.61, 100.00, 888.49, 888.49, 888.47},
        {OddDaysPaid::WithFirst, 0.00, 156.61, 945.10, 888.49, 888.47},
        {OddDaysPaid::Amortized, 0.00, 157.23, 893.52, 893.52, 893.57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        auto l = list({loan(d(2027, 1, 15), 10000), unknownAmount(payments(d(2027, 3, 1), 0, 12))});
        auto s = settings(12);
        s.oddDaysPaid = c.option;
        const auto r = run(l, s);
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(r.lines[0].interest, c.originationInterest, 1e-9);
        EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 1e-9);
        EXPECT_NEAR(r.lines[1].payment, c.firstPayment, 1e-9);
        EXPECT_NEAR(r.lines[1].balance, 10000 + c.firstInterest - c.firstPayment, 1e-9);
        EXPECT_NEAR(r.lines[2].payment, c.level, 1e-9);
        EXPECT_NEAR(r.lines[12].payment, c.lastPayment, 1e-9);
        EXPECT_NEAR(r.lines[12].balance, 0, 1e-9);
    }
}

// Payments whose period differs from the loan's each take the rate of their own period,
// and a payment period shorter than the compounding also measures the first interval: a
// first payment one period after the loan is a regular period, not 7, 15 or 31 odd days.
// The payment is then the plain annuity L i / (1 - (1 + i)^-n):
//   weekly payments, monthly compounding:   i = 1.01^(12/52) - 1, 52:  204.2517;
//   twice monthly, monthly compounding:      i = 1.01^(1/2) - 1,   24:  443.1389;
//   monthly payments after a loan dated at the quarterly compounding: i = 1.03^(1/3) - 1,
//   12: 887.9358.
// Carrying the loan's periodic rate instead charged a month's 1 % per week or per half
// month, and 3 % a month; counting the first interval in the loan's period charged it as
// odd days of simple interest (204.26, 443.14, 888.32).
TEST(NormalSchedule, PaymentsOfAnotherPeriodThanTheLoanTakeTheirOwnRate) {
    struct Case {
        const char* name;
        Frequency loanPeriod, period, compounding;
        double firstPayment;
        int n;
        long double rate;
        double payment;
    };
    const Case cases[] = {
        {"weekly", Frequency::Monthly, Frequency::Weekly, Frequency::Monthly, d(2027, 1, 8), 52,
         std::pow(1.01L, 12.0L / 52) - 1, 204.25},
        {"twice monthly", Frequency::Monthly, Frequency::TwiceMonthly, Frequency::Monthly,
         d(2027, 1, 16), 24, std::sqrt(1.01L) - 1, 443.14},
        {"monthly after a quarterly loan", Frequency::Quarterly, Frequency::Monthly,
         Frequency::Quarterly, d(2027, 2, 1), 12, std::cbrt(1.03L) - 1, 887.94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputClass advance = loan(d(2027, 1, 1), 10000);
        advance.period = c.loanPeriod;
        auto l = list({advance, unknownAmount(payments(c.firstPayment, 0, c.n, c.period))},
                      c.compounding);
        const auto r = run(l, settings(12, c.compounding));
        EXPECT_NEAR(r.solvedAmount, c.payment, 1e-9);
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.n) + 1);
        EXPECT_NEAR(r.lines[2].periodicRate, c.rate, 1e-15L);
        EXPECT_NEAR(r.lines[2].interest, cents(r.lines[1].balance * c.rate), 1e-9);
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        // Each line's rounded payment and rounded interest move the balance by at most half
        // a cent each.
        EXPECT_NEAR(r.residual, 0, 0.01 * c.n);
    }
}

// Day-counted compounding. Daily at 10 % on a 365-day year over 30 days:
// 10,000 x ((1 + 0.1/365)^30 - 1) = 82.519. Exact/Simple at 12 % over 31 days:
// 10,000 x 0.12 / 365 x 31 = 101.918. Continuous at 12 % over 31 days on 360:
// 10,000 x (e^(0.12 x 31 / 360) - 1) = 103.87.
TEST(NormalSchedule, DailySimpleAndContinuousCompounding) {
    struct Case {
        Frequency compounding;
        double rate;
        int yearLength;
        double payDay;
        double interest;
    };
    const Case cases[] = {
        {Frequency::Daily, 10, 2, 31, 82.52},
        {Frequency::ExactSimple, 12, 2, 32, 101.92},
        {Frequency::Continuous, 12, 0, 32, 103.87},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(frequencyName(c.compounding));
        auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 1, 1) + c.payDay - 1, 500, 1)},
                      c.compounding);
        auto s = settings(c.rate, c.compounding, c.yearLength);
        s.roundingOption = RoundingOption::OpenBalance;
        const auto r = run(l, s);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_NEAR(r.lines[1].interest, c.interest, 1e-9);
        EXPECT_NEAR(r.lines[1].balance, 10000 + c.interest - 500, 1e-9);
    }
}

// A rate change to 24 % on 1 March shows as a line with no amounts; the interval after it
// runs at 2 % a month. By hand: 10,000 -> +100 - 2,000 = 8,100 -> +81 - 2,000 = 6,181;
// then 6,181 x 0.02 = 123.62 -> 4,304.62.
TEST(NormalSchedule, RateChangeMidStream) {
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 2, 1), 2000, 2),
                   rateChange(d(2027, 3, 1), 0.24), payments(d(2027, 4, 1), 2000, 1)});
    auto s = settings(12);
    s.roundingOption = RoundingOption::OpenBalance;
    const auto r = run(l, s);
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_NEAR(r.lines[2].balance, 6181.00, 1e-9);
    EXPECT_EQ(r.lines[3].flowKind, FlowKind::RateChange);
    EXPECT_EQ(r.lines[3].payment, 0);
    EXPECT_EQ(r.lines[3].advance, 0);
    EXPECT_NEAR(r.lines[3].balance, 6181.00, 1e-9);
    EXPECT_NEAR(r.lines[3].rate, 0.24, 1e-12);
    EXPECT_NEAR(r.lines[4].interest, 123.62, 1e-9);
    EXPECT_NEAR(r.lines[4].balance, 4304.62, 1e-9);
    EXPECT_NEAR(r.lines[2].rate, 0.12, 1e-12);
}

// Inputs out of date order are sorted, and identical neighbours merge into one series.
TEST(NormalSchedule, OutOfOrderInputsAreSortedBeforeBuilding) {
    auto l = list({loan(d(2027, 1, 1), 10000), payments(d(2027, 3, 1), 5000, 1),
                   payments(d(2027, 2, 1), 5000, 1)});
    auto s = settings(12);
    s.roundingOption = RoundingOption::OpenBalance;
    const auto r = run(l, s);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(r.lines[1].date, d(2027, 2, 1));
    EXPECT_DOUBLE_EQ(r.lines[2].date, d(2027, 3, 1));
    EXPECT_NEAR(r.lines[1].balance, 5100.00, 1e-9);
    EXPECT_NEAR(r.lines[2].balance, 151.00, 1e-9);
}

TEST(NormalSchedule, EmptyAndSingleInputCashFlowsGiveNoLines) {
    TCashInputsList empty;
    EXPECT_TRUE(run(empty, settings(12)).lines.empty());
    auto one = list({loan(d(2027, 1, 1), 10000)});
    EXPECT_TRUE(run(one, settings(12)).lines.empty());
    TCash_Schedule_Normal schedule;
    EXPECT_THROW(schedule.setup(nullptr, false, false, 360, Frequency::Monthly, 0.12),
                 ECashScheduleException);
    EXPECT_THROW(schedule.copyTransactions(nullptr), ECashScheduleException);
}

TEST(NormalSchedule, SetupRefusesWithItsCodes) {
    const double jan = d(2027, 1, 1), feb = d(2027, 2, 1);
    struct Case {
        const char* what;
        TCashInputsList inputs;
        int prepaidDays;
        OddDaysPaid oddDays;
        bool rateUnknown;
        int code;
    };
    const Case cases[] = {
        {"rate change first", list({rateChange(jan, 0.1), payments(feb, 100, 1)}), 0,
         OddDaysPaid::Amortized, false, 1010},
        {"rate change last", list({loan(jan, 1000), rateChange(feb, 0.1)}), 0,
         OddDaysPaid::Amortized, false, 1011},
        {"prepaid days beyond the second input",
         list({loan(jan, 1000), payments(jan + 10, 100, 1)}), 11, OddDaysPaid::Amortized, false,
         1019},
        {"number zero", list({loan(jan, 1000), payments(feb, 100, 0)}), 0, OddDaysPaid::Amortized,
         false, 1046},
        {"two numbers unknown",
         list({loan(jan, 1000), unknownNumber(payments(feb, 100, 1)),
               unknownNumber(payments(d(2028, 1, 1), 100, 1))}),
         0, OddDaysPaid::Amortized, false, 1006},
        {"rate and amount unknown", list({loan(jan, 1000), unknownAmount(payments(feb, 0, 12))}), 0,
         OddDaysPaid::Amortized, true, 1007},
        {"rate and number unknown", list({loan(jan, 1000), unknownNumber(payments(feb, 100, 1))}),
         0, OddDaysPaid::Amortized, true, 1008},
        {"number and amount unknown",
         list({loan(jan, 1000), unknownNumber(payments(feb, 100, 1)),
               unknownAmount(payments(d(2028, 1, 1), 0, 2))}),
         0, OddDaysPaid::Amortized, false, 1009},
        {"with origination and a second loan",
         list({loan(jan, 1000), loan(jan + 5, 1000), payments(d(2027, 3, 1), 100, 5)}), 0,
         OddDaysPaid::WithOrigination, false, 1072},
        {"more lines than a schedule can number",
         list({loan(jan, 1000), payments(feb, 1, 20000, Frequency::Daily),
               payments(d(2090, 1, 1), 1, 20000, Frequency::Daily)}),
         0, OddDaysPaid::Amortized, false, 1054},
        {"loan unknown with odd days paid with the first payment",
         list({unknownAmount(loan(d(2027, 1, 15), 0)), payments(d(2027, 3, 1), 100, 5)}), 0,
         OddDaysPaid::WithFirst, false, 1074},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = settings(12);
        s.prepaidDays = c.prepaidDays;
        s.oddDaysPaid = c.oddDays;
        s.rateUnknown = c.rateUnknown;
        EXPECT_EQ(codeOf(c.inputs, s), c.code);
    }
}

// Two payments share one unknown amount: both get the same solved value and the loan
// is repaid. 10,000 at 1 % a month over two months: 10,000 / (1/1.01 + 1/1.01^2) = 5,075.12.
TEST(NormalSchedule, SeveralRowsShareTheUnknownAmount) {
    auto l = list({loan(d(2027, 1, 1), 10000), unknownAmount(payments(d(2027, 2, 1), 0, 1)),
                   unknownAmount(payments(d(2027, 3, 1), 0, 1))});
    const auto r = run(l, settings(12));
    EXPECT_NEAR(r.solvedAmount, 5075.12, 1e-9);
    EXPECT_NEAR(l[1].amount, 5075.12, 1e-9);
    EXPECT_NEAR(r.lines[1].payment, 5075.12, 1e-9);
    EXPECT_NEAR(r.lines[2].balance, 0, 1e-9);
}
