#include "calc_date_math_ex.h"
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
