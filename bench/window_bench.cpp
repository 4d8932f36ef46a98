// Speed of the classic window on the offscreen platform: creating and showing it,
// Calculate of the 30-year mortgage example through the window's command, and F4 from the
// data page to the painted first page of the schedule (calculation, report, layout,
// preview) for the mortgage and a 30-year daily loan.
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "shell/prompts.h"
#include "regional_settings.h"
#include "report_preview.h"
#include "classic/tamsel_calc.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// TAMSEL_DATA_DIR points at the temporary folder before the settings store is made. Members are
// destroyed in reverse order, so the store goes before the folder is removed.
struct Env {
    QTemporaryDir dir;
    std::unique_ptr<TAppInfoXML> store;
    TScriptedPrompts prompts;
    TScriptedDialogFactory dialogs;
    Env() {
        qputenv("TAMSEL_DATA_DIR", dir.path().toLocal8Bit());
        store = std::make_unique<TAppInfoXML>(dir.path().toStdString() + "/",
                                              RegionalSettings::unitedStates());
    }
};

// Each pass builds a whole window, shows it and processes its pending events. The window is then
// destroyed at the end of the pass, so creation and teardown are both timed.
void BM_CreateAndShowWindow(benchmark::State& state) {
    Env env;
    for (auto _ : state) {
        TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.winId());
    }
}
BENCHMARK(BM_CreateAndShowWindow)->Unit(benchmark::kMillisecond);

void BM_CalculateMortgageThroughWindow(benchmark::State& state) {
    Env env;
    TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
    window.show();
    TcalcController& c = window.controller();
    const QString file = QStringLiteral(TAMSEL_EXAMPLES_DIR "/mortgage-30y-payment-unknown.tm1");
    if (!c.openPath(file)) {
        state.SkipWithError("example not found");
        return;
    }
    // Only Calculate is timed. The success check and RestoreUnknowns run with timing paused, and
    // restoring leaves the same unknowns for the next pass to solve again.
    for (auto _ : state) {
        c.trigger(CalcCommand::Calculate);
        state.PauseTiming();
        if (!c.calculationSucceeded()) {
            state.SkipWithError("calculation failed");
            return;
        }
        c.trigger(CalcCommand::RestoreUnknowns);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalculateMortgageThroughWindow)->Unit(benchmark::kMillisecond);

// F4 on the data page: the calculation, the schedule laid out and its first page painted.
void f4ToPaintedSchedule(benchmark::State& state, const QString& file) {
    Env env;
    TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
    // A fixed size keeps the schedule page's layout the same on every run.
    window.resize(868, 595);
    window.show();
    QApplication::processEvents();
    TcalcController& c = window.controller();
    if (!c.openPath(file)) {
        state.SkipWithError("document not found");
        return;
    }
    // If the preview widget is not a TReportPreview, the cast gives null. Then only the page
    // switch is timed, with no repaint.
    auto* preview = qobject_cast<TReportPreview*>(window.previewWidget());
    for (auto _ : state) {
        // The timed part is the switch to the schedule page (the calculation, the report and the
        // layout) plus a synchronous repaint of the preview.
        c.trigger(CalcCommand::SwitchPage);
        if (preview != nullptr)
            preview->viewport()->repaint();
        state.PauseTiming();
        if (c.page() != TcalcController::SchedulePage) {
            state.SkipWithError("the schedule page did not open");
            return;
        }
        // This counter is overwritten on each pass, so the value of the last pass is the one
        // reported.
        state.counters["pages"] = c.previewPageCount();
        // Untimed, the window goes back to the data page and the unknowns are restored. Processing
        // the events then lets the next pass start from the same state.
        c.trigger(CalcCommand::SwitchPage);
        c.trigger(CalcCommand::RestoreUnknowns);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_F4ToPaintedScheduleMortgage(benchmark::State& state) {
    f4ToPaintedSchedule(state,
                        QStringLiteral(TAMSEL_EXAMPLES_DIR "/mortgage-30y-payment-unknown.tm1"));
}
BENCHMARK(BM_F4ToPaintedScheduleMortgage)->Unit(benchmark::kMillisecond);

void BM_F4ToPaintedScheduleDaily30y(benchmark::State& state) {
    f4ToPaintedSchedule(state, QStringLiteral(TAMSEL_FIXTURES_DIR "/daily-30y.tm1"));
}
BENCHMARK(BM_F4ToPaintedScheduleDaily30y)->Unit(benchmark::kMillisecond);

} // namespace

// Unlike the grid benchmark, both variables are set only when empty, so a caller's platform or
// regional settings take precedence.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TAMSEL_LOCALE"))
        qputenv("TAMSEL_LOCALE", "en_US.UTF-8");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
