// Special series (steps, skips, interest only, existing fixed notes) and the rounding
// options, driven through the compute entry.
//
// Expected figures are computed by hand or from closed forms stated beside each case:
// v = 1/1.01 is the monthly discount factor at 12 % nominal, a(n) = (1 - v^n)/0.01 the
// present value of n monthly payments of 1. Schedules at 12 % charge 1 % of the balance
// each month, rounded to cents half away from zero.
#include "cash_compute.h"
#include "engine_exceptions.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace fixture;

namespace {

constexpr long double kCent = 0.005L;

TCashInputClass withSeries(TCashInputClass x, SpecialSeries kind, const TSpecialSeriesClass& s) {
    x.specialSeries = kind;
    x.series = s;
    return x;
}

long double v(int n) { return std::pow(1 / 1.01L, n); }
long double annuity(int n) { return (1 - v(n)) / 0.01L; }

TComputeSettings openBalance(double ratePercent) {
    TComputeSettings s = settings(ratePercent);
    s.roundingOption = RoundingOption::OpenBalance;
    return s;
}

// Payments of lines 1..n.
std::vector<long double> paymentsOf(const TComputeResults& r) {
    std::vector<long double> out;
    for (std::size_t k = 1; k < r.lines.size(); ++k) out.push_back(r.lines[k].payment);
    return out;
}

} // namespace

// ---- Series amounts while splitting ----

TEST(SpecialSeries, AmountStepRaisesEachLevel) {
    // 36 payments of 500, +50 every 12: 12 x 500, 12 x 550, 12 x 600. The loan is
    // solved: 500 a(12) + 550 a(12) v^12 + 600 a(12) v^24 = 16,439.58.
    TSpecialSeriesClass s;
    s.amountStep = 50;
    s.amountStepCount = 12;
    TCashInputsList in = list({unknownAmount(loan(d(2024, 1, 1), 0)),
                               withSeries(payments(d(2024, 2, 1), 500, 36),
                                          SpecialSeries::AmountStep, s)});
    const TComputeResults r = computeCashFlow(in, openBalance(12));
    SCOPED_TRACE(describe(r));
    const std::vector<long double> pay = paymentsOf(r);
    ASSERT_EQ(pay.size(), 36u);
    for (std::size_t k = 0; k < 36; ++k) {
        SCOPED_TRACE("payment " + std::to_string(k + 1));
        EXPECT_NEAR(pay[k], 500 + 50 * static_cast<long double>(k / 12), kCent);
    }
    const long double pv = annuity(12) * (500 + 550 * v(12) + 600 * v(24));
    EXPECT_NEAR(r.solvedAmount, roundCents(pv), kCent);
    EXPECT_NEAR(r.solvedAmount, 16439.58L, kCent);
}

TEST(SpecialSeries, PercentStepMultipliesEachLevel) {
    // 24 payments of 1,000, +3 % every 12: the 13th payment is 1.03 x 1,000 = 1,030.
    TSpecialSeriesClass s;
    s.percentStep = 0.03;
    s.percentStepCount = 12;
    TCashInputsList in = list({loan(d(2024, 1, 1), 20000),
                               withSeries(payments(d(2024, 2, 1), 1000, 24),
                                          SpecialSeries::PercentStep, s)});
    const TComputeResults r = computeCashFlow(in, openBalance(12));
    SCOPED_TRACE(describe(r));
    const std::vector<long double> pay = paymentsOf(r);
    ASSERT_EQ(pay.size(), 24u);
    for (std::size_t k = 0; k < 24; ++k) {
        SCOPED_TRACE("payment " + std::to_string(k + 1));
        EXPECT_NEAR(pay[k], k < 12 ? 1000.00L : 1030.00L, kCent);
    }
}

TEST(SpecialSeries, SkipSeriesPaysNineAndSkipsThree) {
    // 24 payments of 1,000 paying 9 and skipping 3 at 0: 9 x 1,000, 3 x 0, 9 x 1,000, 3 x 0.
    TSpecialSeriesClass s;
    s.skipPayCount = 9;
    s.skipCount = 3;
    s.skipAmount = 0;
    TCashInputsList in = list({loan(d(2024, 1, 1), 15000),
                               withSeries(payments(d(2024, 2, 1), 1000, 24),
                                          SpecialSeries::SkipSeries, s)});
    const TComputeResults r = computeCashFlow(in, openBalance(12));
    SCOPED_TRACE(describe(r));
    const std::vector<long double> pay = paymentsOf(r);
    ASSERT_EQ(pay.size(), 24u);
    for (std::size_t k = 0; k < 24; ++k) {
        SCOPED_TRACE("payment " + std::to_string(k + 1));
        EXPECT_NEAR(pay[k], k % 12 < 9 ? 1000.00L : 0.00L, kCent);
    }
}

TEST(SpecialSeries, MonthlySkipLeavesJuneAndJulyUnpaid) {
    // 24 monthly payments from January 2024: June and July of both years pay 0.
    TSpecialSeriesClass s;
    s.monthlySkipAmount = 0;
    s.skipMonths[5] = 1;
    s.skipMonths[6] = 1;
    TCashInputsList in = list({loan(d(2023, 12, 1), 18000),
                               withSeries(payments(d(2024, 1, 1), 1000, 24),
                                          SpecialSeries::MonthlySkip, s)});
    const TComputeResults r = computeCashFlow(in, openBalance(12));
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 25u);
    for (std::size_t k = 1; k < r.lines.size(); ++k) {
        const int month = civilFromSerial(r.lines[k].date).month;
        SCOPED_TRACE("month " + std::to_string(month));
        EXPECT_NEAR(r.lines[k].payment, month == 6 || month == 7 ? 0.00L : 1000.00L, kCent);
    }
}

// ---- Series while solving ----

TEST(SpecialSeries, SolvedPaymentWithAmountStepIsTheFirstLevel) {
    // 20,000 over 36 payments rising 50 every 12: P a(36) + 50 (a(24) v^12 + a(12) v^24)
    // = 20,000 gives P = 618.2569, so 618.26, then 668.26 and 718.26.
    TSpecialSeriesClass s;
    s.amountStep = 50;
    s.amountStepCount = 12;
    TCashInputsList in = list({loan(d(2024, 1, 1), 20000),
                               withSeries(unknownAmount(payments(d(2024, 2, 1), 0, 36)),
                                          SpecialSeries::AmountStep, s)});
    const TComputeResults r = computeCashFlow(in, settings(12));
    SCOPED_TRACE(describe(r));
    const long double p =
        (20000 - 50 * (annuity(24) * v(12) + annuity(12) * v(24))) / annuity(36);
    EXPECT_NEAR(r.solvedAmount, roundCents(p), kCent);
    EXPECT_NEAR(r.solvedAmount, 618.26L, kCent);
    ASSERT_EQ(r.lines.size(), 37u);
    EXPECT_NEAR(r.lines[1].payment, 618.26L, kCent);
    EXPECT_NEAR(r.lines[13].payment, 668.26L, kCent);
    EXPECT_NEAR(r.lines[25].payment, 718.26L, kCent);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
}

TEST(SpecialSeries, SolvedPaymentWithSkipsEndingTheSeries) {
    // 15,000 over 24 months paying 9 and skipping 3: P (a(9) + a(9) v^12) = 15,000 gives
    // P = 927.7629, so 927.76. The series ends with three skipped months; the cents the
    // rounded lines leave go to the last (skipped) month as its payment.
    TSpecialSeriesClass s;
    s.skipPayCount = 9;
    s.skipCount = 3;
    s.skipAmount = 0;
    TCashInputsList in = list({loan(d(2024, 1, 1), 15000),
                               withSeries(unknownAmount(payments(d(2024, 2, 1), 0, 24)),
                                          SpecialSeries::SkipSeries, s)});
    const TComputeResults r = computeCashFlow(in, settings(12));
    SCOPED_TRACE(describe(r));
    const long double p = 15000 / (annuity(9) * (1 + v(12)));
    EXPECT_NEAR(r.solvedAmount, roundCents(p), kCent);
    EXPECT_NEAR(r.solvedAmount, 927.76L, kCent);
    ASSERT_EQ(r.lines.size(), 25u);
    long double paid = 0;
    for (std::size_t k = 1; k < r.lines.size(); ++k) paid += r.lines[k].payment;
    EXPECT_NEAR(r.totalPayments, paid, kCent);
    EXPECT_NEAR(r.lines.back().payment, r.residual, kCent);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
    EXPECT_NEAR(r.lines[22].payment, 0.0L, kCent);
}

TEST(SpecialSeries, InterestOnlyMonthsThenSolvedPayments) {
    // 10,000 at 1 % a month: twelve interest-only payments of 100 leave the balance at
    // 10,000; the twelve payments after them amortize it: 10,000 x 0.01 / (1 - 1.01^-12)
    // = 888.4879, so 888.49.
    TSpecialSeriesClass io;
    TCashInputsList in = list(
        {loan(d(2024, 1, 1), 10000),
         withSeries(payments(d(2024, 2, 1), 0, 12), SpecialSeries::InterestOnly, io),
         unknownAmount(payments(d(2025, 2, 1), 0, 12))});
    const TComputeResults r = computeCashFlow(in, settings(12));
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 888.49L, kCent);
    ASSERT_EQ(r.lines.size(), 25u);
    for (std::size_t k = 1; k <= 12; ++k) {
        SCOPED_TRACE("interest-only month " + std::to_string(k));
        EXPECT_NEAR(r.lines[k].payment, 100.00L, kCent);
        EXPECT_NEAR(r.lines[k].principal, 0.00L, kCent);
        EXPECT_NEAR(r.lines[k].balance, 10000.00L, kCent);
    }
    EXPECT_NEAR(r.lines[13].payment, 888.49L, kCent);
    EXPECT_NEAR(r.lines.back().balance, 0.0L, kCent);
}

// ---- Existing Fixed ----

// An existing note is a level-payment note: a 12-month note of 5,000 at 8 % pays
// 5,000 (0.08/12) / (1 - (1 + 0.08/12)^-12) = 434.9421, so 434.94 a month. Bought at a
// 10 % yield the day before the first payment's month, its price is
// 434.94 (1 - (1 + 0.1/12)^-12) / (0.1/12) = 4,947.2287, so 4,947.23. Reading the payment
// as a principal part with the note's interest on top priced it at 5,148.24.
TEST(ExistingFixed, NotePaymentsAreValuedInTheWholeCashFlow) {
    TSpecialSeriesClass note;
    note.existingNoteBalance = 5000;
    note.existingNoteRate = 8;
    TCashInputsList in = list({unknownAmount(loan(d(2024, 1, 1), 0)),
                               withSeries(payments(d(2024, 2, 1), 434.94, 12),
                                          SpecialSeries::ExistingFixed, note)});
    const TComputeResults r = computeCashFlow(in, openBalance(10));
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 13u);
    for (std::size_t k = 1; k <= 12; ++k)
        EXPECT_NEAR(r.lines[k].payment, 434.94L, 1e-9);
    EXPECT_NEAR(r.solvedAmount, 4947.23L, 1e-9);
    for (const auto& x : in.items) EXPECT_NE(x.specialSeries, SpecialSeries::ExistingFixed);
}

// The note's payment Unknown: the note's own schedule solves it (434.94, as above), and
// it is the cash flow's solved amount. A loan of 4,947.23 at 10 % is then repaid to within
// the cent the payment was rounded by.
TEST(ExistingFixed, UnknownNotePaymentIsTheLevelPaymentOfTheNote) {
    TSpecialSeriesClass note;
    note.existingNoteBalance = 5000;
    note.existingNoteRate = 8;
    const TCashInputClass notePayments = withSeries(unknownAmount(payments(d(2024, 2, 1), 0, 12)),
                                                    SpecialSeries::ExistingFixed, note);
    TCashInputsList in = list({loan(d(2024, 1, 1), 4947.23), notePayments});
    const TComputeResults r = computeCashFlow(in, openBalance(10));
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 434.94L, 1e-9);
    ASSERT_EQ(r.lines.size(), 13u);
    for (std::size_t k = 1; k <= 12; ++k)
        EXPECT_NEAR(r.lines[k].payment, 434.94L, 1e-9);
    EXPECT_NEAR(in[1].amount, 434.94, 1e-9);
    EXPECT_LT(std::fabs(r.residual), 0.12L);
}

// The note's payment Unknown with a second Unknown: refused, not a schedule of zeros, and
// the message names the second Unknown (no term is Unknown with the loan).
TEST(ExistingFixed, ASecondUnknownIsNamedInTheRefusal) {
    TSpecialSeriesClass note;
    note.existingNoteBalance = 5000;
    note.existingNoteRate = 8;
    const TCashInputClass notePayments = withSeries(unknownAmount(payments(d(2024, 2, 1), 0, 12)),
                                                    SpecialSeries::ExistingFixed, note);
    struct Case {
        const char* name;
        TCashInputsList inputs;
        bool rateUnknown;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"the loan",
         list({unknownAmount(loan(d(2024, 1, 1), 0)), notePayments}), false, 1021,
         "Both the existing note's payment and PV can't be unknowns."},
        {"a number of payments",
         list({loan(d(2024, 1, 1), 9000), notePayments,
               unknownNumber(payments(d(2025, 2, 1), 500, 1))}),
         false, 1022, "Both the existing note's payment and term can't be unknowns."},
        {"another payment",
         list({loan(d(2024, 1, 1), 9000), notePayments,
               unknownAmount(payments(d(2025, 2, 1), 0, 6))}),
         false, 1023, "Both the existing note's payment and another amount can't be unknowns."},
        {"the rate", list({loan(d(2024, 1, 1), 4947.23), notePayments}), true, 1007,
         "Both rate and amount can't be unknown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputsList in = c.inputs;
        TComputeSettings s = openBalance(10);
        s.rateUnknown = c.rateUnknown;
        try {
            computeCashFlow(in, s);
            ADD_FAILURE() << "two unknowns were computed";
        } catch (const ECashScheduleException& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The same kind of note inside a cash flow: a loan of 15,000 at 12 % on 1 January 2024 is
// repaid by a note's twelve level payments of 1,000 (worth 1,000 a(12) at 1 %) and one
// payment on 1 March 2025, fourteen months out, that is unknown:
// x = (15,000 - 1,000 a(12)) / v^14 = 4,304.69.
TEST(ExistingFixed, NoteAmongOtherFlows) {
    TSpecialSeriesClass note;
    note.existingNoteBalance = 12000;
    note.existingNoteRate = 6;
    TCashInputsList in =
        list({loan(d(2024, 1, 1), 15000),
              withSeries(payments(d(2024, 2, 1), 1000, 12), SpecialSeries::ExistingFixed, note),
              unknownAmount(payments(d(2025, 3, 1), 0, 1))});
    const TComputeResults r = computeCashFlow(in, openBalance(12));
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 14u);
    for (std::size_t k = 1; k <= 12; ++k)
        EXPECT_NEAR(r.lines[k].payment, 1000, 1e-9);
    const long double expected = roundCents((15000 - 1000 * annuity(12)) / v(14));
    EXPECT_NEAR(r.solvedAmount, expected, 1e-9);
    EXPECT_EQ(r.lines[13].date, d(2025, 3, 1));
    EXPECT_NEAR(r.lines[13].payment, expected, 1e-9);
    EXPECT_NEAR(in.back().amount, static_cast<double>(expected), 1e-9);
    EXPECT_NEAR(r.lines[13].balance, 0.0L, 0.05L);
}

// ---- Rounding options ----

// 10,000 at 12 % with twelve payments of 888.49: interest 100.00, 92.12, ..., 8.80 (hand
// schedule), balance after the twelfth payment -0.02. With payments of 888.48 the same
// schedule leaves +0.10.
class RoundingOptions : public ::testing::Test {
protected:
    static TComputeResults run(RoundingOption option, double payment, TCashInputsList* out = nullptr) {
        TCashInputsList in =
            list({loan(d(2024, 1, 1), 10000), payments(d(2024, 2, 1), payment, 12)});
        TComputeSettings s = settings(12);
        s.roundingOption = option;
        TComputeResults r = computeCashFlow(in, s);
        if (out) *out = in;
        return r;
    }
};

TEST_F(RoundingOptions, LastPaymentAbsorbsTheResidual) {
    TCashInputsList in;
    const TComputeResults r = run(RoundingOption::LastPayment, 888.49, &in);
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.residual, -0.02L, kCent);
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[11].payment, 888.49L, kCent);
    EXPECT_NEAR(r.lines[12].payment, 888.47L, kCent);
    EXPECT_NEAR(r.lines[12].balance, 0.0L, kCent);
    EXPECT_NEAR(in.back().amount, 888.47, kCent);
    EXPECT_NEAR(r.totalPayments, 11 * 888.49L + 888.47L, kCent);
    EXPECT_TRUE(r.roundingMessage.empty());
}

TEST_F(RoundingOptions, BalloonAddsALineOrReducesTheLastPayment) {
    {
        SCOPED_TRACE("residual +0.10: a thirteenth payment one month after the last");
        TCashInputsList in;
        const TComputeResults r = run(RoundingOption::Balloon, 888.48, &in);
        SCOPED_TRACE(describe(r));
        EXPECT_NEAR(r.residual, 0.10L, kCent);
        ASSERT_EQ(r.lines.size(), 14u);
        const TTransactionClass& balloon = r.lines.back();
        EXPECT_EQ(balloon.date, d(2025, 2, 1));
        // Interest 0.10 x 1 % = 0.001, nothing at cents.
        EXPECT_NEAR(balloon.payment, 0.10L, kCent);
        EXPECT_NEAR(balloon.principal, 0.10L, kCent);
        EXPECT_NEAR(balloon.balance, 0.0L, kCent);
        EXPECT_NEAR(r.lines[12].payment, 888.48L, kCent);
        // The loan, the twelve split payments and the balloon's own input.
        EXPECT_EQ(in.size(), 14u);
        EXPECT_NEAR(in.back().amount, 0.10, kCent);
        EXPECT_EQ(in.back().date, d(2025, 2, 1));
    }
    {
        SCOPED_TRACE("residual -0.02: the last payment is reduced");
        const TComputeResults r = run(RoundingOption::Balloon, 888.49);
        SCOPED_TRACE(describe(r));
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(r.lines[12].payment, 888.47L, kCent);
        EXPECT_NEAR(r.lines[12].balance, 0.0L, kCent);
    }
}

TEST_F(RoundingOptions, IgnoreMovesTheLastInterest) {
    const TComputeResults r = run(RoundingOption::Ignore, 888.49);
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[12].payment, 888.49L, kCent);
    // 8.80 of interest by hand; the 0.02 overpaid is taken as interest.
    EXPECT_NEAR(r.lines[12].interest, 8.82L, kCent);
    EXPECT_NEAR(r.lines[12].balance, 0.0L, kCent);
    // The message says what happened to the interest: it went up by the 0.02 overpaid.
    EXPECT_EQ(r.roundingMessage,
              "Last interest amount increased by            0.020 due to rounding");
    EXPECT_EQ(roundingMessage(RoundingOption::Ignore, 1234.5L),
              "Last interest amount decreased by        1,234.500 due to rounding");
    EXPECT_EQ(roundingMessage(RoundingOption::Ignore, 0.004L), "");
}

TEST_F(RoundingOptions, OpenBalanceStaysAndIsReported) {
    const TComputeResults r = run(RoundingOption::OpenBalance, 888.49);
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[12].payment, 888.49L, kCent);
    EXPECT_NEAR(r.lines[12].balance, -0.02L, kCent);
    EXPECT_EQ(r.roundingMessage.rfind("An open balance of", 0), 0u) << r.roundingMessage;
    EXPECT_EQ(roundingMessage(RoundingOption::OpenBalance, 0.005L), "");
}

// Both signs of the residual. By hand the schedule's last interest is 8.80 whether the
// payments are 888.49 (residual -0.02) or 888.48 (residual +0.10): "Last Payment" adds the
// +0.10 to the last payment (888.58); "Ignore" takes it off the last interest (8.70) and
// says so; "Open Balance" leaves either residual on the last line and reports it as a
// number of 16 characters with three decimals.
TEST_F(RoundingOptions, EachSignOfTheResidual) {
    struct Case {
        const char* name;
        RoundingOption option;
        double payment;
        long double lastPayment, lastInterest, lastBalance;
        std::string message;
    };
    const Case cases[] = {
        {"last payment, +0.10", RoundingOption::LastPayment, 888.48, 888.58L, 8.80L, 0, ""},
        {"ignore, +0.10", RoundingOption::Ignore, 888.48, 888.48L, 8.70L, 0,
         "Last interest amount decreased by            0.100 due to rounding"},
        {"open balance, -0.02", RoundingOption::OpenBalance, 888.49, 888.49L, 8.80L, -0.02L,
         "An open balance of           -0.020 still remains."},
        {"open balance, +0.10", RoundingOption::OpenBalance, 888.48, 888.48L, 8.80L, 0.10L,
         "An open balance of            0.100 still remains."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TComputeResults r = run(c.option, c.payment);
        SCOPED_TRACE(describe(r));
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(r.lines[12].payment, c.lastPayment, kCent);
        EXPECT_NEAR(r.lines[12].interest, c.lastInterest, kCent);
        EXPECT_NEAR(r.lines[12].balance, c.lastBalance, kCent);
        EXPECT_EQ(r.roundingMessage, c.message);
    }
}

// "First Loan" after a solved payment: the payment is solved first (888.49), then the loan
// is solved again as the present value of twelve payments of 888.49, 888.49 x a(12) =
// 10,000.0238, so 10,000.02 and a zero last balance; the solved amount reported is still
// the payment's.
TEST_F(RoundingOptions, FirstLoanAfterASolvedPayment) {
    TCashInputsList in =
        list({loan(d(2024, 1, 1), 10000), unknownAmount(payments(d(2024, 2, 1), 0, 12))});
    TComputeSettings s = settings(12);
    s.roundingOption = RoundingOption::FirstLoan;
    const TComputeResults r = computeCashFlow(in, s);
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 888.49L, kCent);
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[0].advance, roundCents(888.49L * annuity(12)), kCent);
    EXPECT_NEAR(r.lines[0].advance, 10000.02L, kCent);
    for (std::size_t k = 1; k <= 12; ++k) EXPECT_NEAR(r.lines[k].payment, 888.49L, kCent);
    EXPECT_NEAR(r.lines[12].balance, 0.0L, kCent);
}

TEST_F(RoundingOptions, FirstLoanIsSolvedAgain) {
    // The loan the payments repay: 888.49 a(12) = 10,000.0238, so 10,000.02; the hand
    // schedule of 10,000.02 with 888.49 a month ends at 0.00.
    TCashInputsList in;
    const TComputeResults r = run(RoundingOption::FirstLoan, 888.49, &in);
    SCOPED_TRACE(describe(r));
    ASSERT_EQ(r.lines.size(), 13u);
    EXPECT_NEAR(r.lines[0].advance, 10000.02L, kCent);
    EXPECT_NEAR(in[0].amount, 10000.02, kCent);
    for (std::size_t k = 1; k <= 12; ++k) EXPECT_NEAR(r.lines[k].payment, 888.49L, kCent);
    EXPECT_NEAR(r.lines[12].balance, 0.0L, kCent);
}

// "First Loan" with the odd days of a long first period paid "With First": 100,000 at 6 %
// on 15 January, 360 payments Unknown from 1 March. The payment is the annuity 599.55
// (100,000 x 0.005 / (1 - 1.005^-360) = 599.5505); the first payment adds the 17 odd days
// of the daily interest round(L x 0.06/360) on top. Solving the loan again must not take
// those days off the solved first payment, which does not carry them yet: the loan came
// out 99,717.93 and left -1,698.12. Expected by the schedule written here (line 1 charges
// round(L x 0.005) plus the odd days against 599.55 plus the odd days, then 359 payments
// of 599.55 at 0.5 %): the cent of the loan that leaves the least on the last line.
TEST(FirstLoanRounding, OddDaysPaidWithTheFirstPaymentAreNotTakenTwice) {
    auto residual = [](long double loan) {
        const long double oddDays = 17 * roundCents(loan * 0.06L / 360);
        long double b = loan + roundCents(loan * 0.005L) + oddDays - (599.55L + oddDays);
        for (int k = 2; k <= 360; ++k)
            b += roundCents(b * 0.005L) - 599.55L;
        return b;
    };
    long double expected = 99999.00L;
    for (long double x = 99999.00L; x <= 100001.00L; x = roundCents(x + 0.01L))
        if (std::fabs(residual(x)) < std::fabs(residual(expected)))
            expected = x;

    TCashInputsList in =
        list({loan(d(2024, 1, 15), 100000), unknownAmount(payments(d(2024, 3, 1), 0, 360))});
    TComputeSettings s = settings(6);
    s.oddDaysPaid = OddDaysPaid::WithFirst;
    s.roundingOption = RoundingOption::FirstLoan;
    const TComputeResults r = computeCashFlow(in, s);
    SCOPED_TRACE(describe(r));
    EXPECT_NEAR(r.solvedAmount, 599.55L, 1e-9);
    ASSERT_EQ(r.lines.size(), 361u);
    EXPECT_NEAR(r.lines[0].advance, expected, 1e-9);
    EXPECT_NEAR(expected, 100000, 1.0);
    EXPECT_NEAR(r.lines[1].payment, 599.55L + 17 * roundCents(expected * 0.06L / 360), 1e-9);
    EXPECT_NEAR(r.lines.back().balance, residual(expected), 1e-9);
    // A cent of the loan moves the last balance by 0.01 x 1.005^360 = 0.06.
    EXPECT_LT(std::fabs(r.lines.back().balance), 0.031);
}

// ---- A loan paid off early ----

namespace {

// A compound schedule written here: the first line's interest given, then round(b i) on
// the balance b; payments of `payment` until one covers the balance and its interest,
// which is paid as it stands. The payments, the last one what was owed.
std::vector<long double> paidOff(long double loan, long double firstInterest, long double i,
                                 long double payment) {
    std::vector<long double> paid;
    long double b = loan;
    for (int k = 1; k <= 1000; ++k) {
        const long double interest = k == 1 ? firstInterest : roundCents(b * i);
        if (b + interest <= payment) {
            paid.push_back(b + interest);
            return paid;
        }
        paid.push_back(payment);
        b += interest - payment;
    }
    return paid;
}

} // namespace

// Payments that repay more than is owed: the last payment would be negative. The loan is
// paid off early instead; the payment that settles it is what is owed, and the payments
// after it are not needed (their lines and inputs go).
// - "No Reduction" with a short first period: 10,000 at 12 % on 15 January, 360 payments
//   Unknown from 1 February. The payment is that of a full first period, 102.86 (10,000 x
//   0.01 / (1 - 1.01^-360) = 102.8613); the first line charges the 17 days, 17 x 3.33 =
//   56.61, so it overpays, the overpayment compounds and the 360th payment was -1,438.14;
// - twelve payments of 1,000 on 10,000 at 12 % from 1 February (the level payment is
//   888.49): under "Last Payment" the twelfth was -414.25, under "Balloon" likewise.
TEST(EarlyPayoff, NoScheduleEndsWithANegativePayment) {
    struct Case {
        const char* name;
        double loanDate, firstPayment;
        double payment; // 0: Unknown
        ShortPeriodPaid shortPeriod;
        RoundingOption rounding;
        long double firstInterest, level;
    };
    const Case cases[] = {
        {"no reduction, solved payment", d(2024, 1, 15), d(2024, 2, 1), 0,
         ShortPeriodPaid::NoReduction, RoundingOption::LastPayment, 56.61L, 102.86L},
        {"overpaying payments, last payment", d(2024, 1, 1), d(2024, 2, 1), 1000,
         ShortPeriodPaid::ReduceAll, RoundingOption::LastPayment, 100.00L, 1000},
        {"overpaying payments, balloon", d(2024, 1, 1), d(2024, 2, 1), 1000,
         ShortPeriodPaid::ReduceAll, RoundingOption::Balloon, 100.00L, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.payment == 0 ? 360 : 12;
        TCashInputClass pay = payments(c.firstPayment, c.payment, n);
        TCashInputsList in = list({loan(c.loanDate, 10000),
                                   c.payment == 0 ? unknownAmount(pay) : pay});
        TComputeSettings s = settings(12);
        s.shortPeriodPaid = c.shortPeriod;
        s.roundingOption = c.rounding;
        const TComputeResults r = computeCashFlow(in, s);
        SCOPED_TRACE(describe(r));
        const std::vector<long double> expected = paidOff(10000, c.firstInterest, 0.01L, c.level);
        ASSERT_LT(expected.size(), static_cast<std::size_t>(n));
        ASSERT_EQ(r.lines.size(), expected.size() + 1);
        for (std::size_t k = 1; k < r.lines.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(r.lines[k].payment, expected[k - 1], 1e-9);
        }
        EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        EXPECT_NEAR(r.totalPrincipal, 10000, 1e-6);
        EXPECT_TRUE(r.paidOffEarly);
        // The inputs end with the payment that settled the loan.
        ASSERT_EQ(in.size(), r.lines.size());
        EXPECT_NEAR(in.back().amount, static_cast<double>(expected.back()), 1e-9);
    }
}
