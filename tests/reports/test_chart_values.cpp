#include "chart_values.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using rfix::d;

std::vector<double> ys(const TChartValues& v, const char* series) {
    std::vector<double> out;
    for (const TChartPoint& p : v.series(series)->points)
        out.push_back(p.y);
    return out;
}
std::vector<double> xs(const TChartValues& v, const char* series) {
    std::vector<double> out;
    for (const TChartPoint& p : v.series(series)->points)
        out.push_back(p.x);
    return out;
}

void expectCents(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i + 1));
        EXPECT_NEAR(got[i], want[i], 0.005);
    }
}

// 1,200 lent on 1 Jan 2024 at 12 % (1 % a month), twelve monthly payments of 106.62 from
// 1 Feb 2024. By hand, each interest is 1 % of the balance rounded to the cent:
//   1: interest 12.00, principal 94.62, balance 1,105.38
//   2: interest 11.05, principal 95.57, balance 1,009.81
//   ...
//  12: interest 1.06, principal 105.54 (the balance left), payment 106.60
// cumulative interest 79.42, principal 1,200.00, payments 1,279.42.
TTransactionsList twelvePaymentLoan() {
    return rfix::compute({{EventType::Loan, d(2024, 1, 1), 1200},
                          {EventType::Payment, d(2024, 2, 1), 106.62, 12}},
                         12)
        .results.lines;
}

TEST(ChartValues, TwelvePaymentLoanPerLineByHand) {
    const TChartValues v = chartValues(twelvePaymentLoan(), false);
    EXPECT_FALSE(v.perYear);
    // The loan line and twelve payments: x 1 to 13.
    std::vector<double> x13;
    for (int i = 1; i <= 13; ++i)
        x13.push_back(i);
    for (const char* s : {"Series1", "Series2", "Series3", "Series4", "Series5", "Series6",
                          "Series7", "Series8", "Series9"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(xs(v, s), x13);
    }
    expectCents(ys(v, "Series1"), {0, 12.00, 11.05, 10.10, 9.13, 8.16, 7.17, 6.18, 5.17, 4.16,
                                   3.14, 2.10, 1.06});
    expectCents(ys(v, "Series2"), {0, 94.62, 95.57, 96.52, 97.49, 98.46, 99.45, 100.44, 101.45,
                                   102.46, 103.48, 104.52, 105.54});
    expectCents(ys(v, "Series3"), {0, 106.62, 106.62, 106.62, 106.62, 106.62, 106.62, 106.62,
                                   106.62, 106.62, 106.62, 106.62, 106.60});
    expectCents(ys(v, "Series6"), {0, 12.00, 23.05, 33.15, 42.28, 50.44, 57.61, 63.79, 68.96,
                                   73.12, 76.26, 78.36, 79.42});
    expectCents(ys(v, "Series7"), {0, 94.62, 190.19, 286.71, 384.20, 482.66, 582.11, 682.55,
                                   784.00, 886.46, 989.94, 1094.46, 1200.00});
    EXPECT_NEAR(ys(v, "Series9").back(), 1279.42, 0.005);
    // Only the loan line has an advance bar; the yearly advance series stays empty.
    ASSERT_EQ(v.series("Series10")->points.size(), 1u);
    EXPECT_EQ(v.series("Series10")->points[0].x, 1);
    EXPECT_NEAR(v.series("Series10")->points[0].y, 1200, 0.005);
    EXPECT_TRUE(v.series("Series10")->points[0].mark);
    EXPECT_TRUE(v.series("Series11")->points.empty());
    // Percent of the payment: the loan line has none (0 %); payment 1 is 12.00 / 106.62.
    const std::vector<double> interestPct = ys(v, "Series4");
    EXPECT_EQ(interestPct[0], 0);
    EXPECT_NEAR(interestPct[1], 12.00 / 106.62 * 100, 1e-9);
    EXPECT_NEAR(ys(v, "Series5")[12], 105.54 / 106.60 * 100, 1e-9);
    for (double p : ys(v, "Series8"))
        EXPECT_EQ(p, 100);
}

TEST(ChartValues, LoanTitlesSeriesKindsAndColours) {
    const TChartValues v = chartValues(twelvePaymentLoan(), false);
    EXPECT_EQ(v.charts[0].title, "Amount of Payment Allocated to Principal & Interest Per Year");
    EXPECT_EQ(v.charts[1].leftAxisTitle, "Percentage");
    EXPECT_EQ(v.charts[2].bottomAxisTitle, "Year");
    struct Case {
        const char* name;
        const char* title;
        TChartKind kind;
        TChartColour colour;
    };
    const Case cases[] = {
        {"Series11", "Advance", TChartKind::Bar, TChartColour::Blue},
        {"Series2", "Principal", TChartKind::Bar, TChartColour::Green},
        {"Series3", "Payment", TChartKind::Line, TChartColour::Yellow},
        {"Series1", "Interest", TChartKind::Bar, TChartColour::Red},
        {"Series8", "Payment", TChartKind::Line, TChartColour::Yellow},
        {"Series4", "Interest", TChartKind::Line, TChartColour::Red},
        {"Series5", "Principal", TChartKind::Line, TChartColour::Green},
        {"Series9", "Payment", TChartKind::Line, TChartColour::Yellow},
        {"Series6", "Interest", TChartKind::Bar, TChartColour::Red},
        {"Series7", "Principal", TChartKind::Bar, TChartColour::Green},
        {"Series10", "Advances", TChartKind::Bar, TChartColour::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TChartSeries* s = v.series(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->title, c.title);
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_EQ(s->colour, c.colour);
    }
    EXPECT_EQ(v.charts[0].series.size() + v.charts[1].series.size() + v.charts[2].series.size(),
              11u);
}

// 200,000 at 6.5 % from 1 Jan 2025, 360 monthly payments of 1,264.14 from 1 Feb 2025.
// Closed form: after k payments the balance is P(1+i)^k - A((1+i)^k - 1)/i, i = 6.5 %/12;
// the year's interest is its payments less the fall of the balance. Each line's interest
// is rounded to the cent, so the closed form holds to a few cents over a year (stated
// precision 0.15).
TEST(ChartValues, ThirtyYearLoanPerYear) {
    const TTransactionsList lines = rfix::compute({{EventType::Loan, d(2025, 1, 1), 200000},
                                                   {EventType::Payment, d(2025, 2, 1), 1264.14, 360}},
                                                  6.5)
                                        .results.lines;
    const TChartValues v = chartValues(lines, false);
    ASSERT_TRUE(v.perYear);
    std::vector<double> years;
    for (int y = 2025; y <= 2055; ++y)
        years.push_back(y);
    for (const char* s : {"Series1", "Series2", "Series3", "Series6", "Series7", "Series9",
                          "Series4", "Series5", "Series8"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(xs(v, s), years);
    }
    const long double i = 0.065L / 12, a = 1264.14L;
    const auto balance = [&](int k) {
        const long double f = std::pow(1 + i, k);
        return 200000 * f - a * (f - 1) / i;
    };
    // 2025 holds 11 payments, 2026 the next 12.
    EXPECT_NEAR(ys(v, "Series3")[0], 11 * 1264.14, 0.005);
    EXPECT_NEAR(ys(v, "Series1")[0], static_cast<double>(11 * a - (200000 - balance(11))), 0.15);
    EXPECT_NEAR(ys(v, "Series1")[1], static_cast<double>(12 * a - (balance(11) - balance(23))),
                0.15);
    // Each year's payments are its interest plus its principal, to the cent.
    const auto interest = ys(v, "Series1"), principal = ys(v, "Series2"), paid = ys(v, "Series3");
    for (std::size_t k = 0; k < years.size(); ++k)
        EXPECT_NEAR(interest[k] + principal[k], paid[k], 0.005) << years[k];
    // Running totals end at the schedule's totals: all principal repaid.
    EXPECT_NEAR(ys(v, "Series7").back(), 200000, 0.005);
    EXPECT_NEAR(ys(v, "Series6").back() + 200000, ys(v, "Series9").back(), 0.005);
    // The advance appears in its year only, on both advance series.
    ASSERT_EQ(v.series("Series10")->points.size(), 1u);
    EXPECT_EQ(v.series("Series11")->points.at(0).x, 2025);
    // The interest share of the payment falls year by year.
    const auto pct = ys(v, "Series4");
    for (std::size_t k = 1; k < pct.size(); ++k)
        EXPECT_LT(pct[k], pct[k - 1]) << years[k];
}

// The savings plan of the examples: 50,000 deposited on 1 Jan 2025 at 4 %, withdrawals of
// 1,000 a month from 1 Feb 2025 until it is spent (55, the last 787.88). By hand (each
// month's interest 4 %/12 of the balance, rounded to the cent), per calendar year:
//   interest 1,679.02  1,434.86  1,004.43  556.46  113.11
//   balance 40,679.02 30,113.88 19,118.31 7,674.77    0.00
//   withdrawn  11,000    12,000    12,000  12,000 7,787.88
TEST(ChartValues, SavingsPerYear) {
    const TTransactionsList lines =
        rfix::compute({{EventType::Deposit, d(2025, 1, 1), 50000},
                       {EventType::Withdrawal, d(2025, 2, 1), 1000, 54},
                       {EventType::Withdrawal, d(2029, 8, 1), 787.88}},
                      4)
            .results.lines;
    const TChartValues v = chartValues(lines, true);
    ASSERT_TRUE(v.perYear);
    EXPECT_EQ(v.charts[0].title, "Change in Deposits, Withdrawals, Interest and Balance");
    EXPECT_EQ(v.series("Series10")->title, "Cumulative Withdrawals");
    EXPECT_EQ(v.series("Series6")->kind, TChartKind::Line);
    expectCents(ys(v, "Series1"), {1679.02, 1434.86, 1004.43, 556.46, 113.11});
    expectCents(ys(v, "Series3"), {40679.02, 30113.88, 19118.31, 7674.77, 0});
    expectCents(ys(v, "Series11"), {-11000, -12000, -12000, -12000, -7787.88});
    expectCents(ys(v, "Series10"), {-11000, -23000, -35000, -47000, -54787.88});
    expectCents(ys(v, "Series6"), {1679.02, 3113.88, 4118.31, 4674.77, 4787.88});
    expectCents(ys(v, "Series7"), {50000, 50000, 50000, 50000, 50000});
    // One deposit, in the first year; its value is not marked (only a last year's is).
    ASSERT_EQ(v.series("Series2")->points.size(), 1u);
    EXPECT_FALSE(v.series("Series2")->points[0].mark);
    EXPECT_TRUE(v.series("Series9")->points[0].mark);
    EXPECT_FALSE(v.series("Series10")->points[0].mark);
    // Percent of the balance: 2025 withdrew 11,000 of 40,679.02 and deposited 50,000; the
    // plan ends spent, so its last year is all withdrawals.
    const auto out = ys(v, "Series4"), in = ys(v, "Series5");
    EXPECT_NEAR(out[0], 11000 / 40679.02 * 100, 1e-6);
    EXPECT_NEAR(in[0], 50000 / 40679.02 * 100, 1e-6);
    EXPECT_EQ(out.back(), 100);
    EXPECT_EQ(in.back(), 0);
}

// A short plan: 1,000 deposited on 15 Jan 2024 at 12 %, three withdrawals of 340.02 (the
// last one 340.03): balances 1,000, 669.98, 336.66, 0 (report fixture, by hand). The
// per-line charts read as savings: deposits, withdrawals below zero and the balance.
TEST(ChartValues, ShortSavingsPerLineShowDepositsWithdrawalsAndBalance) {
    const TTransactionsList lines = rfix::compute({{EventType::Deposit, d(2024, 1, 15), 1000},
                                                   {EventType::Withdrawal, d(2024, 2, 15), 340.02, 3}},
                                                  12)
                                        .results.lines;
    const TChartValues v = chartValues(lines, true);
    ASSERT_FALSE(v.perYear);
    EXPECT_EQ(xs(v, "Series2"), std::vector<double>{1});
    expectCents(ys(v, "Series2"), {1000});
    expectCents(ys(v, "Series3"), {1000, 669.98, 336.66, 0});
    expectCents(ys(v, "Series11"), {-340.02, -340.02, -340.03});
    expectCents(ys(v, "Series9"), {1000, 669.98, 336.66, 0});
    expectCents(ys(v, "Series7"), {1000, 1000, 1000, 1000});
    expectCents(ys(v, "Series10"), {0, -340.02, -680.04, -1020.07});
    EXPECT_NEAR(ys(v, "Series4")[1], 340.02 / 669.98 * 100, 1e-9);
    EXPECT_EQ(ys(v, "Series4")[3], 0); // nothing left to measure against
    EXPECT_EQ(ys(v, "Series5")[0], 100);
}

TEST(ChartAxis, SpansTheValuesInRoundSteps) {
    // By hand: the step is the smallest of 1, 2, 2.5 and 5 times a power of ten that
    // spans the values in at most eight steps from a multiple of it below them.
    struct Case {
        double low, high;
        bool withZero;
        double min, max, step;
    };
    const Case cases[] = {
        {0, 100, true, 0, 100, 20},                // percentages
        {0, 37500, true, 0, 40000, 5000},          // a year of payments with room above
        {-30.14, 30000, true, -5000, 30000, 5000}, // a small negative: one step below 0
        {-600, -100, true, -600, 0, 100},          // all below zero: up to 0
        {0, 0, true, 0, 1, 0.2},                   // nothing to show
        {1, 700, false, 0, 700, 100},              // line numbers
        {2025, 2055, false, 2025, 2055, 5},        // years need not reach 0
        {0.5, 0.75, true, 0, 0.8, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
        const TAxisScale a = roundAxis(c.low, c.high, 8, c.withZero);
        EXPECT_DOUBLE_EQ(a.step, c.step);
        EXPECT_DOUBLE_EQ(a.min, c.min);
        EXPECT_DOUBLE_EQ(a.max, c.max);
        EXPECT_LE(a.ticks(), 9);
        EXPECT_LE(a.min, c.low);
        EXPECT_GE(a.max, c.high);
    }
}

TEST(ChartValues, NoLinesNoPoints) {
    const TChartValues v = chartValues({}, false);
    for (const TChart& c : v.charts)
        for (const TChartSeries& s : c.series)
            EXPECT_TRUE(s.points.empty()) << s.name;
}

} // namespace
