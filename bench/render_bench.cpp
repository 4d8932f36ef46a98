// The printed schedule of a 30-year mortgage (360 payments) and of a 30-year daily loan
// (10,958 lines): calculation to pages, layout alone, the schedule shown in the preview
// up to its first page painted, painting every page into a screen-resolution image and
// into a PDF. Run with QT_QPA_PLATFORM=offscreen.
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "report_from_document.h"
#include "report_painter.h"
#include "report_preview.h"
#include "schedule_layout.h"
#include "schedule_output.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TbufTamsel> calculated(const QString& path) {
    auto doc = std::make_unique<TbufTamsel>(nullptr);
    doc->openFromFile(path.toStdString());
    calculateDocument(*doc, true);
    return doc;
}

std::unique_ptr<TbufTamsel> mortgage() {
    return calculated(QDir(TAMSEL_EXAMPLES_DIR).filePath("mortgage-30y-payment-unknown.tm1"));
}

std::unique_ptr<TbufTamsel> daily() {
    return calculated(QDir(TAMSEL_FIXTURES_DIR).filePath("daily-30y.tm1"));
}

// The layout alone, from the built report model.
void layoutOnly(benchmark::State& state, TbufTamsel& doc) {
    TAmortScheduleReportClass model;
    prepareScheduleReport(model, doc);
    model.build();
    const TScheduleReportData data = scheduleReportDataOf(doc, model);
    const TQtTextMeasurer measurer;
    for (auto _ : state) {
        TReportDocument pages = layoutSchedule(data, measurer);
        benchmark::DoNotOptimize(pages.pages.size());
    }
    state.counters["lines"] = static_cast<double>(doc.transactions().size());
}

// What the schedule page does after a calculation: the report model, the layout, the
// pages handed to the preview and its first page painted on the screen.
void firstPagePainted(benchmark::State& state, TbufTamsel& doc) {
    TReportPreview preview;
    preview.resize(860, 600);
    preview.show();
    QApplication::processEvents();
    for (auto _ : state) {
        preview.setReport(std::make_shared<const TReportDocument>(schedulePages(doc)));
        preview.viewport()->repaint();
    }
    state.counters["pages"] = preview.pageCount();
    state.counters["painted"] = preview.pagesPainted();
}

// What the window does after Calculate: the report model, the cash-flow rows, the layout.
void BM_CalculateToPages(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = mortgage();
        TReportDocument pages = schedulePages(*doc);
        benchmark::DoNotOptimize(pages.pages.size());
    }
}
BENCHMARK(BM_CalculateToPages)->Unit(benchmark::kMillisecond);

void BM_LayoutOnly(benchmark::State& state) {
    auto doc = mortgage();
    layoutOnly(state, *doc);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

void BM_LayoutOnlyDaily30y(benchmark::State& state) {
    auto doc = daily();
    layoutOnly(state, *doc);
}
BENCHMARK(BM_LayoutOnlyDaily30y)->Unit(benchmark::kMillisecond);

void BM_FirstPagePainted(benchmark::State& state) {
    auto doc = mortgage();
    firstPagePainted(state, *doc);
}
BENCHMARK(BM_FirstPagePainted)->Unit(benchmark::kMillisecond);

void BM_FirstPagePaintedDaily30y(benchmark::State& state) {
    auto doc = daily();
    firstPagePainted(state, *doc);
}
BENCHMARK(BM_FirstPagePaintedDaily30y)->Unit(benchmark::kMillisecond);

void BM_PaintAllPagesScreen(benchmark::State& state) {
    auto doc = mortgage();
    const TReportDocument pages = schedulePages(*doc);
    QImage image(816, 1056, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (auto _ : state) {
        for (int i = 0; i < static_cast<int>(pages.pages.size()); ++i) {
            image.fill(Qt::white);
            QPainter p(&image);
            TReportPainter::paintPage(p, pages, i);
        }
    }
    state.counters["pages"] = static_cast<double>(pages.pages.size());
}
BENCHMARK(BM_PaintAllPagesScreen)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State& state) {
    auto doc = mortgage();
    const TReportDocument pages = schedulePages(*doc);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.pdf");
    for (auto _ : state)
        benchmark::DoNotOptimize(exportReport(pages, path));
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
