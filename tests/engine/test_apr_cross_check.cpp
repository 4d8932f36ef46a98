// The APR of computed loans against an Appendix J implementation of its own.
//
// Regulation Z, Appendix J, the actuarial method: each payment's time is the number of
// whole unit periods counted back from its own date toward the advance, plus the days
// left over as a fraction of a unit period (a month counts 30 days, a quarter 90); the
// APR is the rate x at which
//     advance - prepaid finance charges = sum of payment / ((1 + i)^t (1 + f i)),
// i = x / unit periods a year. The rate is found here by bisection, the calendar is
// std::chrono's, and the prepaid finance charges are worked out from the case (points of
// the loan, fees, per-diem interest of 10,000 x rate / 360 rounded to the cent for the
// prepaid days and for odd days paid at closing). Nothing of the engine's APR routine is
// used: only the schedule's dates and payments are read from the computation. Regulation
// Z allows 1/8 of a point; every APR here must be within 0.005 of a point.
#include "apr.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using namespace fixture;

namespace {

namespace chr = std::chrono;

// Day serials count from 30 December 1899; sys_days from 1 January 1970.
constexpr int kSerialOfEpoch = 25569;

chr::year_month_day calendarOf(double serial) {
    return chr::year_month_day{chr::sys_days{chr::days{static_cast<int>(serial) - kSerialOfEpoch}}};
}

double serialOf(chr::year_month_day ymd) {
    return chr::sys_days{ymd}.time_since_epoch().count() + kSerialOfEpoch;
}

// The date k calendar months before `date`, on its own day or the last day of a shorter
// month.
double monthsBefore(double date, int k) {
    const chr::year_month_day ymd = calendarOf(date);
    const chr::year_month ym = chr::year_month{ymd.year(), ymd.month()} - chr::months{k};
    const chr::day last = chr::year_month_day_last{ym.year(), chr::month_day_last{ym.month()}}.day();
    return serialOf(chr::year_month_day{ym.year(), ym.month(), std::min(ymd.day(), last)});
}

// Unit periods from the advance to a payment: whole months back from the payment, the
// rest in days of 30 to the month, in months of `monthsPerUnit`.
long double unitPeriods(double advance, double payment, int monthsPerUnit) {
    int k = 0;
    while (monthsBefore(payment, k + 1) >= advance)
        ++k;
    const long double days = monthsBefore(payment, k) - advance;
    return (30.0L * k + days) / (30.0L * monthsPerUnit);
}

struct JFlow {
    double date;
    long double amount; // paid by the borrower (+), received (-)
};

// The nominal rate in percent at which the flows are worth nothing, by bisection.
long double appendixJRate(const std::vector<JFlow>& flows, int monthsPerUnit) {
    const long double perYear = 12.0L / monthsPerUnit;
    auto value = [&](long double x) {
        const long double i = x / perYear;
        long double sum = flows.front().amount;
        for (std::size_t k = 1; k < flows.size(); ++k) {
            const long double t = unitPeriods(flows.front().date, flows[k].date, monthsPerUnit);
            const long double whole = std::floor(t);
            sum += flows[k].amount / (std::pow(1 + i, whole) * (1 + (t - whole) * i));
        }
        return sum;
    };
    long double lo = -0.5L, hi = 2.0L;
    const bool negativeAtLo = value(lo) < 0;
    for (int n = 0; n < 200; ++n) {
        const long double mid = (lo + hi) / 2;
        if ((value(mid) < 0) == negativeAtLo)
            lo = mid;
        else
            hi = mid;
    }
    return 100 * (lo + hi) / 2;
}

long double round2(long double x) {
    return std::round(x * 100) / 100;
}

struct Case {
    const char* name;
    double loanDate;
    double firstPayment;
    int count = 12;
    double ratePercent = 12;
    double loan = 10000;       // 0: the loan is Unknown
    double payment = 0;        // 0: the payment is Unknown
    double pointsPercent = 0;
    double fees = 0;
    int prepaidDays = 0;
    OddDaysPaid oddDays = OddDaysPaid::Amortized;
    int oddDaysAtClosing = 0; // odd days the case pays at origination
    ShortPeriodPaid shortPeriod = ShortPeriodPaid::ReduceAll;
    Frequency compounding = Frequency::Monthly;
    Frequency period = Frequency::Monthly;
    int monthsPerUnit = 1;
};

std::vector<Case> cases() {
    std::vector<Case> c;
    auto add = [&](Case x) { c.push_back(x); };
    add({.name = "regular, day 1", .loanDate = d(2024, 1, 1), .firstPayment = d(2024, 2, 1)});
    add({.name = "long first period, day 1", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1)});
    add({.name = "short first period, Reduce All", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 2, 1)});
    add({.name = "short first period, Reduce First", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 2, 1), .shortPeriod = ShortPeriodPaid::ReduceFirst});
    add({.name = "short first period, No Reduction", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 2, 1), .shortPeriod = ShortPeriodPaid::NoReduction});
    add({.name = "day 15, long", .loanDate = d(2024, 1, 3), .firstPayment = d(2024, 2, 15)});
    add({.name = "day 28, long, 18 %", .loanDate = d(2024, 6, 21),
         .firstPayment = d(2024, 7, 28), .ratePercent = 18});
    add({.name = "day 30 through February", .loanDate = d(2023, 12, 20),
         .firstPayment = d(2024, 1, 30), .count = 24});
    add({.name = "day 31, month ends", .loanDate = d(2023, 12, 10),
         .firstPayment = d(2024, 1, 31), .count = 24});
    add({.name = "day 31, short", .loanDate = d(2024, 1, 20), .firstPayment = d(2024, 1, 31),
         .count = 18});
    add({.name = "points 2 %", .loanDate = d(2024, 1, 15), .firstPayment = d(2024, 2, 15),
         .pointsPercent = 2});
    add({.name = "fees 150", .loanDate = d(2024, 1, 15), .firstPayment = d(2024, 2, 15),
         .fees = 150});
    add({.name = "points and fees, long", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .pointsPercent = 1, .fees = 100});
    add({.name = "5 prepaid days, short", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 2, 1), .prepaidDays = 5});
    add({.name = "10 prepaid days, regular, daily", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 2, 15), .prepaidDays = 10, .compounding = Frequency::Daily});
    add({.name = "odd days With Origination", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .oddDays = OddDaysPaid::WithOrigination,
         .oddDaysAtClosing = 17});
    add({.name = "odd days With First", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .oddDays = OddDaysPaid::WithFirst});
    add({.name = "odd days None", .loanDate = d(2024, 1, 15), .firstPayment = d(2024, 3, 1),
         .oddDays = OddDaysPaid::None});
    add({.name = "daily, long, None", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .oddDays = OddDaysPaid::None,
         .compounding = Frequency::Daily});
    add({.name = "continuous, long, With First", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .oddDays = OddDaysPaid::WithFirst,
         .compounding = Frequency::Continuous});
    add({.name = "exact, long, With Origination", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .oddDays = OddDaysPaid::WithOrigination,
         .oddDaysAtClosing = 17, .compounding = Frequency::ExactSimple});
    add({.name = "loan Unknown, points 2 %", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 2, 15), .count = 24, .ratePercent = 9, .loan = 0,
         .payment = 456.85, .pointsPercent = 2});
    add({.name = "loan Unknown, long, With Origination, fees", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 3, 1), .count = 24, .ratePercent = 9, .loan = 0,
         .payment = 470, .fees = 100, .oddDays = OddDaysPaid::WithOrigination,
         .oddDaysAtClosing = 17});
    add({.name = "quarterly on monthly, short, Reduce First", .loanDate = d(2024, 1, 15),
         .firstPayment = d(2024, 4, 1), .count = 8,
         .shortPeriod = ShortPeriodPaid::ReduceFirst, .period = Frequency::Quarterly,
         .monthsPerUnit = 3});
    return c;
}

TComputeResults compute(const Case& c) {
    TCashInputClass advance = loan(c.loanDate, c.loan);
    if (c.loan == 0)
        advance = unknownAmount(advance);
    TCashInputClass paid = payments(c.firstPayment, c.payment, c.count, c.period);
    if (c.payment == 0)
        paid = unknownAmount(paid);
    TCashInputsList in = list({advance, paid}, c.compounding);
    TComputeSettings s = settings(c.ratePercent, c.compounding);
    s.pointsPercent = c.pointsPercent;
    s.otherCharges = c.fees;
    s.prepaidDays = c.prepaidDays;
    s.oddDaysPaid = c.oddDays;
    s.shortPeriodPaid = c.shortPeriod;
    return computeCashFlow(in, s);
}

} // namespace

TEST(AprCrossCheck, EveryAprWithinFiveThousandthsOfAppendixJ) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const TComputeResults r = compute(c);
        SCOPED_TRACE(describe(r));
        ASSERT_GE(r.lines.size(), 3u);
        const long double loanAmount = r.lines[0].advance;
        const long double perDiem = round2(loanAmount * c.ratePercent / 100 / 360);
        const long double charges = loanAmount * c.pointsPercent / 100 + c.fees +
                                    (c.prepaidDays + c.oddDaysAtClosing) * perDiem;
        std::vector<JFlow> flows;
        for (const TTransactionClass& t : r.lines)
            flows.push_back({t.date, t.payment - t.advance});
        flows.front().amount += charges;
        const long double expected = appendixJRate(flows, c.monthsPerUnit);
        EXPECT_NEAR(static_cast<double>(r.apr), static_cast<double>(expected), 0.005);

        // The disclosure of the same loan: the credit is the loan less those charges.
        const TDisclosureFigures f = disclosureFigures(r.lines, r.prepaidCharges, r.apr);
        long double paid = 0;
        for (const TTransactionClass& t : r.lines)
            paid += t.payment;
        EXPECT_NEAR(static_cast<double>(f.amountFinanced),
                    static_cast<double>(round2(loanAmount - charges)), 0.0051);
        EXPECT_NEAR(static_cast<double>(f.totalOfPayments), static_cast<double>(round2(paid)),
                    1e-9);
        EXPECT_EQ(round2(f.amountFinanced + f.financeCharge), f.totalOfPayments);
        EXPECT_EQ(f.apr, r.apr);
    }
}

// The audit's case: 10,000 at 18 % on 21 June 2024, twelve payments on the 28th from
// 28 July. Counted back from each payment, every payment is a whole number of months and
// the same 7 days from the advance (21 to 28 June); a count anchored on the advance's
// 21st lost those 7 days from February's payment on and gave 18.2605 %.
TEST(AprCrossCheck, UnitPeriodsAreCountedBackFromEachPayment) {
    Case c;
    c.name = "28th";
    c.loanDate = d(2024, 6, 21);
    c.firstPayment = d(2024, 7, 28);
    c.ratePercent = 18;
    const TComputeResults r = compute(c);
    SCOPED_TRACE(describe(r));
    std::vector<JFlow> flows;
    for (const TTransactionClass& t : r.lines)
        flows.push_back({t.date, t.payment - t.advance});
    for (std::size_t k = 1; k < flows.size(); ++k) {
        const long double t = unitPeriods(flows[0].date, flows[k].date, 1);
        EXPECT_NEAR(static_cast<double>(t - std::floor(t)), 7.0 / 30, 1e-12) << k;
    }
    EXPECT_NEAR(static_cast<double>(r.apr), static_cast<double>(appendixJRate(flows, 1)), 1e-4);
    EXPECT_NEAR(static_cast<double>(r.apr), 18.0003, 1e-4);
}
