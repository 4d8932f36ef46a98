// Speed of the engine: rounding and date steps, and whole computations against two floors
// that amortize the same 361-line loan in 80-bit arithmetic with cent rounding: the bare
// loop (the balance and a running total, nothing else) and the floor loop (which also
// writes a line record). Every benchmark reports, besides its time,
//   x_bare   its CPU time per calculation over the bare loop's, measured in the same run;
//   x_floor  its CPU time per calculation over the floor loop's, likewise;
//   allocs   heap allocations per calculation;
//   faults   minor page faults per calculation (after the first, which warms up).
// Run under glibc's default allocator settings: no MALLOC_* variables, no tuning.
#include "apr.h"
#include "calc_date_math_ex.h"
#include "cash_compute.h"
#include "cash_schedule.h"
#include "engine_fixture.h"
#include "equations.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

// ---- allocation counting ------------------------------------------------------------

static std::atomic<long long> g_allocations{0};

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// ---- the floor ------------------------------------------------------------------------

struct FloorLine {
    long double interest, principal, balance;
};

// 200,000 at 6.5 % a month, 360 payments of 1,264.14: the loan of the benchmarks, with
// only the arithmetic and the cent rounding every engine line needs.
long double floorLoop(std::array<FloorLine, 361>& lines) {
    const long double rate = 0.065L / 12;
    long double balance = 200000;
    lines[0] = {0, 0, balance};
    for (std::size_t k = 1; k <= 360; ++k) {
        const long double interest = roundCents(balance * rate);
        const long double principal = roundCents(1264.14L - interest);
        balance = roundCents(balance - principal);
        lines[k] = {interest, principal, balance};
    }
    return balance;
}

// The plainest schedule of the same loan: 360 times the interest in cents and the new
// balance, nothing stored but the balance and the interest so far.
long double bareLoop(long double payment) {
    const long double rate = 0.065L / 12;
    long double balance = 200000, total = 0;
    for (int k = 1; k <= 360; ++k) {
        const long double interest = roundCents(balance * rate);
        balance += interest - payment;
        total += interest;
    }
    return balance + total;
}

// CPU seconds of one run of `loop`: the median of five runs of 20 ms each.
template <class Loop> double medianSeconds(Loop loop) {
    std::array<double, 5> runs{};
    for (double& run : runs) {
        long long count = 0;
        const double start = cpuSeconds();
        double now = start;
        while (now - start < 0.02) {
            for (int i = 0; i < 100; ++i)
                loop();
            count += 100;
            now = cpuSeconds();
        }
        run = (now - start) / static_cast<double>(count);
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

double floorSeconds() {
    static const double seconds = [] {
        std::array<FloorLine, 361> lines{};
        return medianSeconds([&] {
            benchmark::DoNotOptimize(floorLoop(lines));
            benchmark::ClobberMemory();
        });
    }();
    return seconds;
}

double bareSeconds() {
    static const double seconds = [] {
        long double payment = 1264.14L;
        return medianSeconds([&] {
            benchmark::DoNotOptimize(payment);
            benchmark::DoNotOptimize(bareLoop(payment));
        });
    }();
    return seconds;
}

// Measures the loop of `state` and sets the counters; `body` is one calculation.
template <class Body> void measured(benchmark::State& state, Body body) {
    body(); // the first calculation of a document may fault its buffers in
    const double floor = floorSeconds();
    const double bare = bareSeconds();
    const long long allocsBefore = g_allocations.load();
    const long faultsBefore = minorFaults();
    const double start = cpuSeconds();
    for (auto _ : state)
        body();
    const double seconds = cpuSeconds() - start;
    const double n = static_cast<double>(state.iterations());
    state.counters["x_floor"] = seconds / n / floor;
    state.counters["x_bare"] = seconds / n / bare;
    state.counters["allocs"] = static_cast<double>(g_allocations.load() - allocsBefore) / n;
    state.counters["faults"] = static_cast<double>(minorFaults() - faultsBefore) / n;
}

// ---- the cash flows -------------------------------------------------------------------

using fixture::flow;

struct Case {
    TCashInputsList inputs;
    TComputeSettings settings;
};

// 200,000 on `day` January 2027, then `number` payments from `first`.
Case loan(int day, double first, double payment, int number, Frequency period) {
    Case c;
    c.inputs.add(flow(FlowKind::Advance, serialFromCivil(2027, 1, day), 200000, 1, period));
    c.inputs.add(flow(FlowKind::Repayment, first, payment, number, period));
    for (TCashInputClass& x : c.inputs.items)
        x.compounding = period;
    c.settings.compounding = period;
    c.settings.nominalRatePercent = 6.5L;
    return c;
}

Case monthly361(int day = 1) {
    return loan(day, serialFromCivil(2027, 2, day), 1264.14, 360, Frequency::Monthly);
}

// Calculations of one document: its inputs list and results record are kept from one
// calculation to the next, as the document keeps them.
void compute(benchmark::State& state, const Case& c) {
    TCashInputsList inputs;
    TComputeResults r;
    measured(state, [&] {
        inputs = c.inputs;
        computeCashFlow(inputs, c.settings, r);
        benchmark::DoNotOptimize(r.apr);
    });
    state.counters["lines"] = static_cast<double>(r.lines.size());
}

// The Normal schedule without the APR: its calculation alone.
class ScheduleOnly : public TCash_Schedule_Normal {
public:
    using TCash_Schedule_Normal::calculate;
};

} // namespace

// ---- the benchmarks ---------------------------------------------------------------------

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

static void BM_Floor361(benchmark::State& state) {
    std::array<FloorLine, 361> lines{};
    measured(state, [&] {
        benchmark::DoNotOptimize(floorLoop(lines));
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_Floor361)->Unit(benchmark::kMicrosecond);

static void BM_BareLoop361(benchmark::State& state) {
    long double payment = 1264.14L;
    measured(state, [&] {
        benchmark::DoNotOptimize(payment);
        benchmark::DoNotOptimize(bareLoop(payment));
    });
}
BENCHMARK(BM_BareLoop361)->Unit(benchmark::kMicrosecond);

static void BM_Loan361NoApr(benchmark::State& state) {
    const Case c = monthly361();
    TCashInputsList inputs;
    TTransactionsList lines;
    measured(state, [&] {
        inputs = c.inputs;
        ScheduleOnly s;
        s.reuseLineStorage(std::move(lines));
        s.setup(&inputs, false, false, 360, Frequency::Monthly, 0.065L);
        s.calculate();
        lines = s.takeTransactions();
        benchmark::DoNotOptimize(lines.data());
    });
}
BENCHMARK(BM_Loan361NoApr)->Unit(benchmark::kMicrosecond);

static void BM_Loan361WithApr(benchmark::State& state) {
    compute(state, monthly361());
}
BENCHMARK(BM_Loan361WithApr)->Unit(benchmark::kMicrosecond);

static void BM_Loan361On31stWithApr(benchmark::State& state) {
    compute(state, loan(31, serialFromCivil(2027, 2, 28), 1264.14, 360, Frequency::Monthly));
}
BENCHMARK(BM_Loan361On31stWithApr)->Unit(benchmark::kMicrosecond);

// The APR of the computed lines, by itself.
void aprAlone(benchmark::State& state, Case c) {
    const TTransactionsList lines = computeCashFlow(c.inputs, c.settings).lines;
    measured(state, [&] { benchmark::DoNotOptimize(computeAprPercent(lines, 0, 0)); });
}

static void BM_AprAlone361(benchmark::State& state) {
    aprAlone(state, monthly361());
}
BENCHMARK(BM_AprAlone361)->Unit(benchmark::kMicrosecond);

static void BM_AprAlone361On31st(benchmark::State& state) {
    aprAlone(state, loan(31, serialFromCivil(2027, 2, 28), 1264.14, 360, Frequency::Monthly));
}
BENCHMARK(BM_AprAlone361On31st)->Unit(benchmark::kMicrosecond);

static void BM_RateUnknown361(benchmark::State& state) {
    Case c = monthly361();
    c.settings.nominalRatePercent = 0;
    c.settings.rateUnknown = true;
    compute(state, c);
}
BENCHMARK(BM_RateUnknown361)->Unit(benchmark::kMicrosecond);

// A long first period keeps the closed form out: trial schedules count the number up.
static void BM_NumberUnknownCountedUp(benchmark::State& state) {
    Case c = loan(15, serialFromCivil(2027, 3, 1), 1264.14, 360, Frequency::Monthly);
    c.inputs[1].amountUnknown = -1;
    c.inputs[1].number = -1;
    compute(state, c);
}
BENCHMARK(BM_NumberUnknownCountedUp)->Unit(benchmark::kMicrosecond);

// Payments of 2,000 counted down from the 359 months before a last payment 30 years on.
static void BM_MiddleSeriesCountedDown(benchmark::State& state) {
    Case c = loan(1, serialFromCivil(2027, 2, 1), 2000, 1, Frequency::Monthly);
    c.inputs[1].amountUnknown = -1;
    c.inputs[1].number = -1;
    c.inputs.add(
        flow(FlowKind::Repayment, serialFromCivil(2057, 1, 1), 1000, 1, Frequency::Monthly));
    c.inputs.back().compounding = Frequency::Monthly;
    compute(state, c);
}
BENCHMARK(BM_MiddleSeriesCountedDown)->Unit(benchmark::kMicrosecond);

// 30 years of daily payments (10,951 lines) on a 365-day year, the rate unknown.
static void BM_Daily30YearsRateUnknown(benchmark::State& state) {
    const double start = serialFromCivil(2027, 1, 1);
    Case c = loan(1, start + 1, 39.39, 10950, Frequency::Daily);
    c.settings.yearLength = 2;
    c.settings.nominalRatePercent = 0;
    c.settings.rateUnknown = true;
    compute(state, c);
}
BENCHMARK(BM_Daily30YearsRateUnknown)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
