// APR of computed lines: unit-period choice, time of each flow, and the rate itself.
//
// Expected rates come from two independent sources:
// - a bisection in this file on the same net flows (amount, whole periods, fraction),
//   written without the routine's code, for the loans built here by hand;
// - the worked examples of the actuarial method published in US Truth in Lending
//   Regulation Z, Appendix J, paragraph (c), whose rates are printed to two decimals.
#include "apr.h"
#include "calc_date_math_ex.h"
#include "cash_compute.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

double day(int y, int m, int d) {
    return serialFromCivil(y, m, d);
}

// Same day of month k months later (the tests use days that every month has).
double monthsLater(int y, int m, int d, int k) {
    const int index = (m - 1) + k;
    return serialFromCivil(y + index / 12, index % 12 + 1, d);
}

TTransactionClass line(double date, long double advance, long double payment) {
    TTransactionClass t;
    t.date = date;
    t.advance = advance;
    t.payment = payment;
    t.flowKind = advance > 0 ? FlowKind::Advance : FlowKind::Repayment;
    return t;
}

// A flow measured by hand: amount at t whole unit periods plus a fraction f.
struct HandFlow {
    long double amount;
    long double t;
    long double f;
};

// Nominal annual rate x (percent) with b unit periods a year at which the flows are
// worth nothing, by bisection between -50 % and 500 %.
long double bisectRate(const std::vector<HandFlow>& flows, long double b) {
    auto value = [&](long double x) {
        long double sum = 0;
        for (const HandFlow& fl : flows)
            sum += fl.amount * std::pow(1 + x / b, -fl.t) / (1 + fl.f * x / b);
        return sum;
    };
    long double lo = -0.5L, hi = 5.0L;
    const bool risingAtLo = value(lo) < 0;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        if ((value(mid) < 0) == risingAtLo)
            lo = mid;
        else
            hi = mid;
    }
    return 100 * (lo + hi) / 2;
}

std::string describe(const TTransactionsList& lines) {
    std::ostringstream out;
    for (const TTransactionClass& t : lines) {
        const CivilDate c = civilFromSerial(t.date);
        out << c.year << '-' << c.month << '-' << c.day << " adv " << static_cast<double>(t.advance)
            << " pay " << static_cast<double>(t.payment) << "; ";
    }
    return out.str();
}

// 10,000 at 12 % nominal, monthly, first payment one month after the advance: eleven
// payments of 888.49 and the last one 888.47 (the balance 879.67 plus 1 % of it,
// 8.80, computed by hand along the schedule).
TTransactionsList twelveMonthLoan(long double advance = 10000) {
    TTransactionsList lines{line(day(2023, 1, 15), advance, 0)};
    for (int k = 1; k <= 12; ++k)
        lines.push_back(line(monthsLater(2023, 1, 15, k), 0, k < 12 ? 888.49L : 888.47L));
    return lines;
}

std::vector<HandFlow> twelveMonthLoanByHand(long double flow0) {
    std::vector<HandFlow> flows{{flow0, 0, 0}};
    for (int k = 1; k <= 12; ++k)
        flows.push_back({k < 12 ? 888.49L : 888.47L, static_cast<long double>(k), 0});
    return flows;
}

} // namespace

// The nominal rate comes back for a regular monthly loan; prepaid charges raise it to
// the rate at which the net 9,800 (or 9,850) is repaid by the same payments.
TEST(Apr, MonthlyLoanWithAndWithoutPrepaidCharges) {
    struct Case {
        const char* name;
        long double points;
        long double otherCharges;
        long double flow0;
    };
    const Case cases[] = {
        {"no charges", 0, 0, -10000},
        {"points 2 %", 200, 0, -9800},
        {"points 100 and other charges 50", 100, 50, -9850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long double expected = bisectRate(twelveMonthLoanByHand(c.flow0), 12);
        const long double apr = computeAprPercent(twelveMonthLoan(), c.points, c.otherCharges);
        EXPECT_NEAR(static_cast<double>(apr), static_cast<double>(expected), 1e-4);
        if (c.flow0 == -10000) {
            EXPECT_NEAR(static_cast<double>(apr), 12.00, 0.005);
        } else {
            EXPECT_GT(apr, 12.01L);
        }
    }
}

// The compute entry states the APR of the schedule it delivers: 10,000 at 12 % from
// 15 January 2023, twelve payments of 888.49 (the last 888.47, as above). Points of 2 %
// are 200, shown as the origination line's interest, and the APR is the bisection's rate
// on the net 9,800; without points it is the nominal 12 %.
TEST(Apr, ComputeEntryStatesTheAprOfItsSchedule) {
    struct Case {
        const char* name;
        double pointsPercent;
        long double points;
    };
    for (const Case c : {Case{"no points", 0, 0}, Case{"points 2 %", 2, 200}}) {
        SCOPED_TRACE(c.name);
        TCashInputsList in = fixture::list(
            {fixture::loan(day(2023, 1, 15), 10000), fixture::payments(day(2023, 2, 15), 888.49, 12)});
        TComputeSettings s = fixture::settings(12);
        s.pointsPercent = c.pointsPercent;
        const TComputeResults r = computeCashFlow(in, s);
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(static_cast<double>(r.prepaidCharges.points), static_cast<double>(c.points), 1e-9);
        EXPECT_NEAR(static_cast<double>(r.lines[0].interest), static_cast<double>(c.points), 1e-9);
        EXPECT_NEAR(static_cast<double>(r.lines[0].balance), 10000, 1e-9);
        EXPECT_NEAR(static_cast<double>(r.lines.back().payment), 888.47, 1e-9);
        const long double expected = bisectRate(twelveMonthLoanByHand(-10000 + c.points), 12);
        EXPECT_NEAR(static_cast<double>(r.apr), static_cast<double>(expected), 1e-4);
    }
}

// Interest paid at closing is a prepaid finance charge, as points are.
// - 10,000 at 9 % on 15 January 2024, payments from 1 March: the 17 odd days cost
//   17 x 2.50 = 42.50. Paid "With Origination" they raise flow 0 to -9,957.50; with
//   "None" nobody pays them and flow 0 stays -10,000. Payment k sits at k whole months
//   and 17 days (17/30 of a unit period) from the advance.
// - 10,000 at 9 % on 1 January, payments from 1 February, 5 prepaid days: 5 x 2.50 =
//   12.50 paid at closing, shown on the origination line, flow 0 -9,987.50.
// The expected rate is the bisection's on those flows and the schedule's own payments.
TEST(Apr, InterestPaidAtClosingIsAPrepaidFinanceCharge) {
    struct Case {
        const char* name;
        double loanDate, firstPayment;
        OddDaysPaid oddDays;
        int prepaidDays;
        long double charge, fraction;
    };
    const Case cases[] = {
        {"odd days with origination", day(2024, 1, 15), day(2024, 3, 1),
         OddDaysPaid::WithOrigination, 0, 42.50L, 17.0L / 30},
        {"odd days not charged", day(2024, 1, 15), day(2024, 3, 1), OddDaysPaid::None, 0, 0,
         17.0L / 30},
        {"5 prepaid days", day(2024, 1, 1), day(2024, 2, 1), OddDaysPaid::Amortized, 5, 12.50L,
         0},
    };
    std::vector<long double> aprs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashInputsList in = fixture::list(
            {fixture::loan(c.loanDate, 10000),
             fixture::unknownAmount(fixture::payments(c.firstPayment, 0, 12))});
        TComputeSettings s = fixture::settings(9);
        s.oddDaysPaid = c.oddDays;
        s.prepaidDays = c.prepaidDays;
        const TComputeResults r = computeCashFlow(in, s);
        SCOPED_TRACE(describe(r.lines));
        ASSERT_EQ(r.lines.size(), 13u);
        EXPECT_NEAR(static_cast<double>(r.lines[0].interest), static_cast<double>(c.charge), 1e-9);
        std::vector<HandFlow> flows{{-10000 + c.charge, 0, 0}};
        for (std::size_t k = 1; k <= 12; ++k)
            flows.push_back({r.lines[k].payment, static_cast<long double>(k), c.fraction});
        const long double expected = bisectRate(flows, 12);
        EXPECT_NEAR(static_cast<double>(r.apr), static_cast<double>(expected), 1e-4);
        aprs.push_back(r.apr);
    }
    // The same loan and payments: odd days paid at closing cost more than odd days not
    // charged at all.
    EXPECT_GT(aprs[0], aprs[1] + 0.3L);
}

// Points are a share of the loan, so an Unknown loan carries them once it is solved.
// 9 % with 2 points, 24 payments of 456.85 monthly from 15 February 2024 for a loan of
// 15 January: the loan is 456.85 a24 at 0.75 %, a24 = (1 - 1.0075^-24) / 0.0075 =
// 21.889146, so 10,000.06 (to the cent), and the points are 2 % of it, 200.0012. The APR
// is the rate at which the 9,800.06 the borrower gets is repaid by the payments.
TEST(Apr, PointsOfAnUnknownLoanComeFromTheSolvedLoan) {
    TCashInputsList in =
        fixture::list({fixture::unknownAmount(fixture::loan(day(2024, 1, 15), 0)),
                       fixture::payments(day(2024, 2, 15), 456.85, 24)});
    TComputeSettings s = fixture::settings(9);
    s.pointsPercent = 2;
    const TComputeResults r = computeCashFlow(in, s);
    SCOPED_TRACE(describe(r.lines));
    ASSERT_EQ(r.lines.size(), 25u);
    EXPECT_NEAR(static_cast<double>(r.solvedAmount), 10000.06, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.prepaidCharges.points), 200.0012, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.lines[0].interest), 200.0012, 1e-9);
    std::vector<HandFlow> flows{{-10000.06L + 200.0012L, 0, 0}};
    for (std::size_t k = 1; k <= 24; ++k)
        flows.push_back({r.lines[k].payment, static_cast<long double>(k), 0});
    const long double expected = bisectRate(flows, 12);
    EXPECT_NEAR(static_cast<double>(r.apr), static_cast<double>(expected), 1e-4);
    EXPECT_NEAR(static_cast<double>(r.apr), 11.02, 0.005);
}

// No rate exists for a payment on the advance's own date; the schedule is still delivered
// (interest 0, balance 0) and the APR is 0.
TEST(Apr, ComputeEntryDeliversTheScheduleWhenNoAprExists) {
    TCashInputsList in = fixture::list(
        {fixture::loan(day(2023, 1, 1), 1000), fixture::payments(day(2023, 1, 1), 1000, 1)});
    const TComputeResults r = computeCashFlow(in, fixture::settings(12));
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NEAR(static_cast<double>(r.lines[1].interest), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.lines[1].balance), 0, 1e-9);
    EXPECT_EQ(r.apr, 0.0L);
}

TEST(Apr, FlowsCarryPrepaidChargesOnFlowZero) {
    const TAPRCashFlowList flows = apr::buildFlows(twelveMonthLoan(), 200, 0);
    ASSERT_EQ(flows.size(), 13u);
    EXPECT_EQ(flows[0].amount, -9800.0L);
    EXPECT_EQ(flows[1].amount, 888.49L);
    EXPECT_EQ(flows[12].amount, 888.47L);
}

// Unit periods and times of the flows, measured by hand from the calendar.
TEST(Apr, UnitPeriodAndTimesOfFlows) {
    // Monthly loan advanced 1 January, first payment 16 February: 1 month and 15 days.
    TTransactionsList lines{line(day(2023, 1, 1), 10000, 0)};
    for (int k = 0; k < 12; ++k)
        lines.push_back(line(monthsLater(2023, 2, 16, k), 0, 890));
    TAPRCashFlowList flows = apr::buildFlows(lines, 0, 0);
    ASSERT_EQ(apr::chooseUnitPeriod(flows), Frequency::Monthly);
    apr::measureFlowTimes(flows, Frequency::Monthly);
    EXPECT_EQ(flows[1].wholePeriods, 1);
    EXPECT_DOUBLE_EQ(flows[1].fraction, 15.0 / 30);
    EXPECT_EQ(flows[12].wholePeriods, 12);
    EXPECT_DOUBLE_EQ(flows[12].fraction, 15.0 / 30);

    // Flows every 3 days match no standard period; the average spacing makes it daily,
    // and each flow is then timed in days from the advance.
    TTransactionsList every3{line(day(2023, 5, 1), 1000, 0)};
    for (int k = 1; k <= 10; ++k)
        every3.push_back(line(day(2023, 5, 1) + 3 * k, 0, 101));
    TAPRCashFlowList daily = apr::buildFlows(every3, 0, 0);
    ASSERT_EQ(apr::chooseUnitPeriod(daily), Frequency::Daily);
    apr::measureFlowTimes(daily, Frequency::Daily);
    EXPECT_EQ(daily[1].days, 3);
    EXPECT_EQ(daily[10].days, 30);
}

// One advance and one payment: the term (under a year) or the year is the unit period.
TEST(Apr, SinglePaymentTimes) {
    struct Case {
        const char* name;
        double advanced;
        double paid;
        double whole;
        double fraction;
        double periodsPerYear;
    };
    const Case cases[] = {
        // 89 days (31 + 28 + 30), different day of month: the 89 days are the unit period.
        {"31 Mar for 1 Jan", day(2023, 1, 1), day(2023, 3, 31), 1, 0, 365.0 / 89},
        // Same day of month, 3 months: a quarter.
        {"15 Apr for 15 Jan", day(2023, 1, 15), day(2023, 4, 15), 1, 0, 4},
        // Both month ends, 1 month.
        {"28 Feb for 31 Jan", day(2023, 1, 31), day(2023, 2, 28), 1, 0, 12},
        {"two years, same day", day(2021, 3, 15), day(2023, 3, 15), 2, 0, 1},
        // Two years and three months, same day: 3 months are a quarter of a year.
        {"two years and a quarter", day(2020, 1, 15), day(2022, 4, 15), 2, 0.25, 1},
        // Two years and 74 days (1 Jan to 15 Mar 2020: 31 + 29 + 14) on another day of
        // the month: the 74 days are 74/365 of a year.
        {"two years and 74 days", day(2020, 1, 1), day(2022, 3, 15), 2, 74.0 / 365, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAPRCashFlowList flows =
            apr::buildFlows({line(c.advanced, 1000, 0), line(c.paid, 0, 1100)}, 0, 0);
        apr::measureSinglePayment(flows);
        EXPECT_EQ(flows[1].wholePeriods, c.whole);
        EXPECT_NEAR(flows[1].fraction, c.fraction, 1e-12);
        EXPECT_NEAR(flows[1].periodsPerYear, c.periodsPerYear, 1e-12);
    }
}

// Rates of the single-payment and daily cases against closed forms and the bisection.
TEST(Apr, SinglePaymentAndDailyRates) {
    struct Case {
        const char* name;
        TTransactionsList lines;
        long double expected;
    };
    std::vector<HandFlow> dailyByHand{{-1000, 0, 0}};
    TTransactionsList every3{line(day(2023, 5, 1), 1000, 0)};
    for (int k = 1; k <= 10; ++k) {
        every3.push_back(line(day(2023, 5, 1) + 3 * k, 0, 101));
        dailyByHand.push_back({101, 3.0L * k, 0});
    }
    const Case cases[] = {
        // 1,020 for 1,000 over 89 days: 2 % per 89 days, x = 0.02 x 365 / 89.
        {"89 days",
         {line(day(2023, 1, 1), 1000, 0), line(day(2023, 3, 31), 0, 1020)},
         100 * 0.02L * 365 / 89},
        // 1,210 for 1,000 after exactly two years: (1 + x)^2 = 1.21, x = 10 %.
        {"two years", {line(day(2021, 3, 15), 1000, 0), line(day(2023, 3, 15), 0, 1210)}, 10},
        // Two years and 74/365 of a year: (1 + x)^2 (1 + 74/365 x) = 1.25.
        {"two years and 74 days",
         {line(day(2020, 1, 1), 1000, 0), line(day(2022, 3, 15), 0, 1250)},
         bisectRate({{-1000, 0, 0}, {1250, 2, 74.0L / 365}}, 1)},
        // Daily unit period: each flow discounted by (1 + x/365)^-days.
        {"every 3 days", every3, bisectRate(dailyByHand, 365)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + describe(c.lines));
        const long double apr = computeAprPercent(c.lines, 0, 0);
        EXPECT_NEAR(static_cast<double>(apr), static_cast<double>(c.expected), 1e-4);
    }
}

// A payment on the advance's own date is paid with no time elapsed: in a longer cash
// flow it counts at its face value; alone with the advance no rate exists.
TEST(Apr, PaymentOnTheAdvanceDate) {
    TTransactionsList lines = twelveMonthLoan();
    lines.insert(lines.begin() + 1, line(lines[0].date, 0, 200));
    const long double expected = bisectRate(twelveMonthLoanByHand(-9800), 12);
    EXPECT_NEAR(static_cast<double>(computeAprPercent(lines, 0, 0)), static_cast<double>(expected),
                1e-4);

    const TTransactionsList sameDay{line(day(2023, 1, 1), 1000, 0), line(day(2023, 1, 1), 0, 1000)};
    EXPECT_EQ(computeAprPercent(sameDay, 0, 0), 0.0L);
}

TEST(Apr, NoRateWithoutTwoWaysOfMoney) {
    struct Case {
        const char* name;
        TTransactionsList lines;
    };
    const Case cases[] = {
        {"no lines", {}},
        {"advance only", {line(day(2023, 1, 1), 1000, 0)}},
        {"advances only",
         {line(day(2023, 1, 1), 1000, 0), line(day(2023, 2, 1), 500, 0),
          line(day(2023, 3, 1), 500, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeAprPercent(c.lines, 0, 0), 0.0L);
    }
}

// Regulation Z, Appendix J, (c) Examples for the actuarial method. Every example below
// is a single advance followed by payments; the appendix measures each payment in
// whole unit periods plus a fraction (odd days over 30 per month, 15 per half month,
// 7 per week) and discounts by (1 + i)^-t / (1 + f i), the method of this routine.
TEST(Apr, RegulationZAppendixJExamples) {
    struct Case {
        const char* name;
        TTransactionsList lines;
        Frequency unit;
        double published; // percent, two decimals
    };
    auto series = [](TTransactionsList& lines, int count, long double amount, auto dateOf) {
        for (int k = 0; k < count; ++k)
            lines.push_back(line(dateOf(k), 0, amount));
    };
    std::vector<Case> cases;
    { // (c)(1)(i) Monthly payments, regular first period: 5,000 on 1-10-78, 24 x 230.
        TTransactionsList l{line(day(1978, 1, 10), 5000, 0)};
        series(l, 24, 230, [](int k) { return monthsLater(1978, 2, 10, k); });
        cases.push_back({"(c)(1)(i)", l, Frequency::Monthly, 9.69});
    }
    { // (c)(1)(ii) Monthly payments, long first period: 6,000 on 2-10-78, 36 x 200 from
        // 4-1-78 (1 month and 19 days).
        TTransactionsList l{line(day(1978, 2, 10), 6000, 0)};
        series(l, 36, 200, [](int k) { return monthsLater(1978, 4, 1, k); });
        cases.push_back({"(c)(1)(ii)", l, Frequency::Monthly, 11.82});
    }
    { // (c)(1)(iii) Semimonthly payments, short first period: 5,000 on 2-23-78,
        // 24 x 219.17 on the 1st and 16th from 3-1-78 (6 days: 6/15).
        TTransactionsList l{line(day(1978, 2, 23), 5000, 0)};
        series(l, 24, 219.17L,
               [](int k) { return monthsLater(1978, 3, k % 2 == 0 ? 1 : 16, k / 2); });
        cases.push_back({"(c)(1)(iii)", l, Frequency::TwiceMonthly, 10.34});
    }
    { // (c)(1)(iv) Quarterly payments, long first period: 10,000 on 5-23-78, 40 x 385
        // from 10-1-78 (1 quarter and 39 days).
        TTransactionsList l{line(day(1978, 5, 23), 10000, 0)};
        series(l, 40, 385, [](int k) { return monthsLater(1978, 10, 1, 3 * k); });
        cases.push_back({"(c)(1)(iv)", l, Frequency::Quarterly, 8.97});
    }
    { // (c)(1)(v) Weekly payments, long first period: 500 on 3-20-78, 30 x 17.60 from
        // 4-21-78 (4 weeks and 4 days).
        TTransactionsList l{line(day(1978, 3, 20), 500, 0)};
        series(l, 30, 17.60L, [](int k) { return day(1978, 4, 21) + 7 * k; });
        cases.push_back({"(c)(1)(v)", l, Frequency::Weekly, 14.96});
    }
    { // (c)(2)(i) Monthly, irregular first payment: 5,000 on 1-10-78, 250 on 2-10-78,
        // then 23 x 230.
        TTransactionsList l{line(day(1978, 1, 10), 5000, 0), line(day(1978, 2, 10), 0, 250)};
        series(l, 23, 230, [](int k) { return monthsLater(1978, 3, 10, k); });
        cases.push_back({"(c)(2)(i)", l, Frequency::Monthly, 10.08});
    }
    { // (c)(2)(ii) Every 4 weeks, long first period and irregular first payment: 400 on
        // 3-18-78, 39.50 on 4-20-78, then 11 x 38.31 from 5-18-78.
        TTransactionsList l{line(day(1978, 3, 18), 400, 0), line(day(1978, 4, 20), 0, 39.50L)};
        series(l, 11, 38.31L, [](int k) { return day(1978, 5, 18) + 28 * k; });
        cases.push_back({"(c)(2)(ii)", l, Frequency::Every4Weeks, 28.50});
    }
    { // (c)(3)(i) Monthly, irregular final payment: 5,000 on 1-10-78, 23 x 230, 280.
        TTransactionsList l{line(day(1978, 1, 10), 5000, 0)};
        series(l, 23, 230, [](int k) { return monthsLater(1978, 2, 10, k); });
        l.push_back(line(monthsLater(1978, 2, 10, 23), 0, 280));
        cases.push_back({"(c)(3)(i)", l, Frequency::Monthly, 10.50});
    }
    { // (c)(3)(ii) Every 2 weeks, short first period, irregular final payment: 200 on
        // 4-3-78, 19 x 9.50 from 4-11-78, then 30.
        TTransactionsList l{line(day(1978, 4, 3), 200, 0)};
        series(l, 19, 9.50L, [](int k) { return day(1978, 4, 11) + 14 * k; });
        l.push_back(line(day(1978, 4, 11) + 14 * 19, 0, 30));
        cases.push_back({"(c)(3)(ii)", l, Frequency::BiWeekly, 12.22});
    }
    { // (c)(4)(i) Monthly, irregular first and final payments: 250, 22 x 230, 280.
        TTransactionsList l{line(day(1978, 1, 10), 5000, 0), line(day(1978, 2, 10), 0, 250)};
        series(l, 22, 230, [](int k) { return monthsLater(1978, 3, 10, k); });
        l.push_back(line(monthsLater(1978, 3, 10, 22), 0, 280));
        cases.push_back({"(c)(4)(i)", l, Frequency::Monthly, 10.90});
    }
    { // (c)(4)(ii) Every two months, short first period, irregular first and final
        // payments: 8,000 on 1-10-78, 449.36 on 3-1-78 (1 month and 22 days: 52/60),
        // 18 x 465 from 5-1-78, 200 on 5-1-81.
        TTransactionsList l{line(day(1978, 1, 10), 8000, 0), line(day(1978, 3, 1), 0, 449.36L)};
        series(l, 18, 465, [](int k) { return monthsLater(1978, 5, 1, 2 * k); });
        l.push_back(line(day(1981, 5, 1), 0, 200));
        cases.push_back({"(c)(4)(ii)", l, Frequency::BiMonthly, 7.30});
    }
    { // (c)(5)(i) Single advance, single payment, term under a year in days: 1,000 on
        // 1-3-78, 1,080 on 9-15-78 (255 days; 365/255 unit periods a year).
        TTransactionsList l{line(day(1978, 1, 3), 1000, 0), line(day(1978, 9, 15), 0, 1080)};
        cases.push_back({"(c)(5)(i)", l, Frequency::Annually, 11.45});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lines.size() >= 3) {
            EXPECT_EQ(apr::chooseUnitPeriod(apr::buildFlows(c.lines, 0, 0)), c.unit);
        }
        const long double apr = computeAprPercent(c.lines, 0, 0);
        EXPECT_NEAR(static_cast<double>(apr), c.published, 0.005);
    }
}
