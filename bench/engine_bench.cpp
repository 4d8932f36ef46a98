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
