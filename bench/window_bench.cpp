// Speed of the classic window on the offscreen platform: creating and showing it, and
// Calculate of the 30-year mortgage example through the window's command.
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "calc_controller.h"
#include "dialog_factory.h"
#include "prompts.h"
#include "regional_settings.h"
#include "tamsel_calc.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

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

} // namespace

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
