// Filling the three charts on the offscreen platform: a 30-year daily schedule (one point
// per year) and two years of daily lines (one point per line, drawn as lines).
#include "charts_view.h"
#include "daily_schedule.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void fill(benchmark::State& state, const TTransactionsList& lines) {
    TChartsView view;
    view.resize(1000, 650);
    state.counters["lines"] = static_cast<double>(lines.size());
    for (auto _ : state) {
        view.showValues(chartValues(lines, false));
        view.clear();
    }
}

} // namespace

static void BM_FillChartsDaily30y(benchmark::State& state) {
    static const TTransactionsList lines = dailyLoanLines(10950, 41.60);
    fill(state, lines);
}
BENCHMARK(BM_FillChartsDaily30y)->Unit(benchmark::kMillisecond);

static void BM_FillChartsDaily2y(benchmark::State& state) {
    static const TTransactionsList lines = dailyLoanLines(700, 300);
    fill(state, lines);
}
BENCHMARK(BM_FillChartsDaily2y)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
