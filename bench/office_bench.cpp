// Writing the spreadsheet and word-processor exports of the 30-year mortgage, and the
// chart values of a 30-year daily schedule.
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "daily_schedule.h"
#include "excel_report.h"
#include "report_from_document.h"
#include "word_report.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A document opened and calculated, with a folder for its exports.
struct Exported {
    explicit Exported(const char* file = TAMSEL_EXAMPLES "/mortgage-30y-payment-unknown.tm1")
        : doc(nullptr) {
        ::setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
        doc.openFromFile(file);
        calculateDocument(doc, false);
        report = officeReportOf(doc);
        out = std::filesystem::temp_directory_path() / "tamsel-office-bench";
        std::filesystem::create_directories(out);
    }
    TbufTamsel doc;
    TOfficeReport report;
    std::filesystem::path out;
};

Exported& mortgage() {
    static Exported m;
    return m;
}

} // namespace

static void BM_BuildOfficeReportMortgage30y(benchmark::State& state) {
    Exported& m = mortgage();
    for (auto _ : state)
        benchmark::DoNotOptimize(officeReportOf(m.doc));
}
BENCHMARK(BM_BuildOfficeReportMortgage30y)->Unit(benchmark::kMillisecond);

static void BM_WriteXlsxMortgage30y(benchmark::State& state) {
    Exported& m = mortgage();
    for (auto _ : state)
        exportWorkbook(m.doc, m.out / "mortgage.xlsx");
}
BENCHMARK(BM_WriteXlsxMortgage30y)->Unit(benchmark::kMillisecond);

static void BM_WriteDocxMortgage30y(benchmark::State& state) {
    Exported& m = mortgage();
    for (auto _ : state)
        exportWordDocument(m.doc, m.out / "mortgage.docx");
}
BENCHMARK(BM_WriteDocxMortgage30y)->Unit(benchmark::kMillisecond);

// The longest schedule a document holds, 32,767 daily lines: 60 MB of WordprocessingML,
// written as a stream (its memory does not grow with the schedule; measure it with
// /usr/bin/time on tamsel-cli export).
static void BM_WriteDocxLongestSchedule(benchmark::State& state) {
    static Exported m(TAMSEL_FIXTURES "/longest-daily-schedule.tm1");
    state.counters["lines"] = static_cast<double>(m.doc.transactions().size());
    for (auto _ : state)
        exportWordDocument(m.doc, m.out / "longest.docx");
}
BENCHMARK(BM_WriteDocxLongestSchedule)->Unit(benchmark::kMillisecond);

static void BM_ChartValuesDaily30y(benchmark::State& state) {
    static const TTransactionsList lines = dailyLoanLines(10950, 41.60);
    state.counters["lines"] = static_cast<double>(lines.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(chartValues(lines, false));
}
BENCHMARK(BM_ChartValuesDaily30y)->Unit(benchmark::kMillisecond);
