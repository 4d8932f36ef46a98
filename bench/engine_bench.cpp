#include "calc_date_math_ex.h"
#include "cash_compute.h"
#include "equations.h"

#include <benchmark/benchmark.h>

static void BM_RoundCents(benchmark::State& state) {
    long double x = 1234.5678L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roundCents(x));
        x += 0.0001L;
    }
}
BENCHMARK(BM_RoundCents);

// Rounding of varied amounts, negative ones included, as the schedule lines see them.
static void BM_RoundCentsMixed(benchmark::State& state) {
    long double x = -5000.123456L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roundCents(x));
        x += 0.37L;
        if (x > 5000)
            x = -5000.123456L;
    }
}
BENCHMARK(BM_RoundCentsMixed);

// Dates of a 30-year monthly series from a month end, forward and back.
static void BM_StepMonthly360(benchmark::State& state) {
    TcalcDateMathEx stepper;
    const double first = serialFromCivil(2024, 1, 31);
    stepper.setReference(first);
    for (auto _ : state) {
        double date = first;
        for (int i = 0; i < 360; ++i)
            date = stepper.stepForward(Frequency::Monthly, date);
        for (int i = 0; i < 360; ++i)
            date = stepper.stepBack(Frequency::Monthly, date);
        benchmark::DoNotOptimize(date);
    }
    state.SetItemsProcessed(state.iterations() * 720);
}
BENCHMARK(BM_StepMonthly360);

// Counting the periods of a 30-year monthly series walks back 360 steps.
static void BM_CountPeriodsMonthly360(benchmark::State& state) {
    TcalcDateMathEx stepper;
    const double earlier = serialFromCivil(2024, 1, 15);
    const double later = serialFromCivil(2054, 1, 20);
    stepper.setReference(earlier);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepper.countPeriods(Frequency::Monthly, later, earlier));
}
BENCHMARK(BM_CountPeriodsMonthly360);

// ---- Whole computations through the compute entry (cash flow built in the loop) ----

namespace {
TCashInputClass benchFlow(FlowKind kind, double date, double amount, int number, Frequency period,
                          Frequency compounding) {
    TCashInputClass x;
    x.flowKind = kind;
    x.date = date;
    x.amount = amount;
    x.number = static_cast<std::int16_t>(number);
    x.period = period;
    x.compounding = compounding;
    return x;
}

// 200,000 from `loanDate`, then `number` payments of `payment` from `firstPayment`; the
// payment amount, their number or the rate may be the unknown.
TCashInputsList benchLoan(double loanDate, double firstPayment, double payment, int number,
                          Frequency period, Frequency compounding, bool amountUnknown,
                          bool numberUnknown) {
    TCashInputsList l;
    l.add(benchFlow(FlowKind::Advance, loanDate, 200000, 1, period, compounding));
    TCashInputClass p =
        benchFlow(FlowKind::Repayment, firstPayment, payment, number, period, compounding);
    if (amountUnknown) {
        p.amountUnknown = -1;
        p.amount = 0;
    }
    if (numberUnknown) {
        p.amountUnknown = -1;
        p.number = -1;
    }
    l.add(p);
    return l;
}

TComputeSettings benchSettings(double ratePercent, Frequency compounding, int yearLength,
                               bool rateUnknown) {
    TComputeSettings s;
    s.nominalRatePercent = ratePercent;
    s.compounding = compounding;
    s.yearLength = yearLength;
    s.rateUnknown = rateUnknown;
    return s;
}

enum class BenchUnknown { None, Payment, Rate, Number };

void runMonthly30(benchmark::State& state, BenchUnknown unknown, double loanDay) {
    const double loanDate = serialFromCivil(2027, 1, static_cast<int>(loanDay));
    const double firstPayment =
        serialFromCivil(2027, loanDay == 1 ? 2 : 3, 1); // day 15: a long first period
    std::size_t lines = 0;
    for (auto _ : state) {
        TCashInputsList l =
            benchLoan(loanDate, firstPayment, 1264.14, 360, Frequency::Monthly, Frequency::Monthly,
                      unknown == BenchUnknown::Payment, unknown == BenchUnknown::Number);
        const TComputeResults r =
            computeCashFlow(l, benchSettings(unknown == BenchUnknown::Rate ? 0 : 6.5,
                                             Frequency::Monthly, 0, unknown == BenchUnknown::Rate));
        lines = r.lines.size();
        benchmark::DoNotOptimize(r.totalInterest);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
} // namespace

// A 30-year monthly loan (361 lines), everything known: setup, lines, amortization, APR.
static void BM_Compute30YearMonthlyKnown(benchmark::State& state) {
    runMonthly30(state, BenchUnknown::None, 1);
}
BENCHMARK(BM_Compute30YearMonthlyKnown)->Unit(benchmark::kMicrosecond);

static void BM_Compute30YearMonthlyPaymentUnknown(benchmark::State& state) {
    runMonthly30(state, BenchUnknown::Payment, 1);
}
BENCHMARK(BM_Compute30YearMonthlyPaymentUnknown)->Unit(benchmark::kMicrosecond);

static void BM_Compute30YearMonthlyRateUnknown(benchmark::State& state) {
    runMonthly30(state, BenchUnknown::Rate, 1);
}
BENCHMARK(BM_Compute30YearMonthlyRateUnknown)->Unit(benchmark::kMicrosecond);

// Number unknown on the last series: the closed form (regular first period) and the
// count-up of trial schedules (a long first period keeps the closed form out).
static void BM_Compute30YearMonthlyNumberUnknownClosedForm(benchmark::State& state) {
    runMonthly30(state, BenchUnknown::Number, 1);
}
BENCHMARK(BM_Compute30YearMonthlyNumberUnknownClosedForm)->Unit(benchmark::kMicrosecond);

static void BM_Compute30YearMonthlyNumberUnknownCountUp(benchmark::State& state) {
    runMonthly30(state, BenchUnknown::Number, 15);
}
BENCHMARK(BM_Compute30YearMonthlyNumberUnknownCountUp)->Unit(benchmark::kMicrosecond);

// 30 years of daily payments (10,950 lines), daily compounding on a 365-day year, rate
// unknown: every secant step builds and amortizes the whole schedule twice.
static void BM_Compute30YearDailyRateUnknown(benchmark::State& state) {
    const double loanDate = serialFromCivil(2027, 1, 1);
    std::size_t lines = 0;
    for (auto _ : state) {
        TCashInputsList l = benchLoan(loanDate, loanDate + 1, 39.39, 10950, Frequency::Daily,
                                      Frequency::Daily, false, false);
        const TComputeResults r = computeCashFlow(l, benchSettings(0, Frequency::Daily, 2, true));
        lines = r.lines.size();
        benchmark::DoNotOptimize(r.solvedNominalRate);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Compute30YearDailyRateUnknown)->Unit(benchmark::kMillisecond);

// Number unknown on a middle series: payments of 2,000 counted down from the 359 months
// before a last payment 30 years on (they settle the loan after about 145).
static void BM_Compute30YearMonthlyNumberUnknownMiddle(benchmark::State& state) {
    const double loanDate = serialFromCivil(2027, 1, 1);
    std::size_t lines = 0;
    for (auto _ : state) {
        TCashInputsList l = benchLoan(loanDate, serialFromCivil(2027, 2, 1), 2000, 1,
                                      Frequency::Monthly, Frequency::Monthly, false, true);
        l.add(benchFlow(FlowKind::Repayment, serialFromCivil(2057, 1, 1), 1000, 1,
                        Frequency::Monthly, Frequency::Monthly));
        const TComputeResults r =
            computeCashFlow(l, benchSettings(6.5, Frequency::Monthly, 0, false));
        lines = r.lines.size();
        benchmark::DoNotOptimize(r.totalInterest);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Compute30YearMonthlyNumberUnknownMiddle)->Unit(benchmark::kMicrosecond);
