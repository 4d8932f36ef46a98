// Speed of the input grid on the offscreen platform: refreshing a grid of 400 rows from
// the document and painting what shows, and typing an amount into a cell of it (editor
// opened by the key, digits typed, Tab committing through the document's rules).
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "grid/input_grid.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// The members are built in the order they are declared, and that order is needed: the controller
// takes the scripted prompts and dialogs, and the grid takes the controller.
struct GridEnv {
    TScriptedPrompts prompts;
    TScriptedDialogFactory dialogs;
    TcalcController controller{nullptr, prompts, dialogs};
    TInputGrid grid{controller};

    // Row 1 gets the amount 100000, and each further row is a copy of it turned into a payment.
    // Row i gets the amount 250 + i, a number of 12 on every third row and 1 otherwise, and a date
    // 31·i days after row 1's. For example, row 3 gets 253, a number of 12 and a date 93 days on.
    explicit GridEnv(int rows) {
        TbufTamsel& doc = controller.document();
        TBufferInputClass* first = doc.row(1);
        first->amount = 100000;
        first->amountText = "100000";
        for (int i = 2; i <= rows; ++i) {
            TBufferInputClass r = first->duplicate();
            r.eventType = EventType::Payment;
            r.eventIndex = 1;
            r.amount = 250 + i;
            r.amountText = std::to_string(250 + i);
            r.number = static_cast<std::int16_t>(i % 3 == 0 ? 12 : 1);
            r.numberText = std::to_string(r.number);
            r.date = first->date + 31 * i;
            doc.rows().items.push_back(std::move(r));
        }
        // The copies go straight into the list, so the rows are renumbered first. After that, the
        // end date of each row from 1 to rows is recomputed by its number.
        doc.renumberRows();
        for (int i = 1; i <= rows; ++i)
            doc.recomputeEndDate(i);
        // The grid is shown, made active and focused so that the key clicks in
        // BM_TypeAmountIntoCell reach it. The events are then processed so it is laid out before
        // any timing starts.
        grid.resize(860, 440);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        grid.resetLines();
        QApplication::processEvents();
    }
};

void BM_RefreshGrid400Rows(benchmark::State& state) {
    GridEnv env(400);
    for (auto _ : state) {
        env.grid.refresh();
        env.grid.viewport()->repaint();
    }
}
BENCHMARK(BM_RefreshGrid400Rows)->Unit(benchmark::kMillisecond);

// Each pass types the same value: '1' opens the editor, the editor then has focus, "2345" follows,
// and Tab commits 12345 to row 200.
void BM_TypeAmountIntoCell(benchmark::State& state) {
    GridEnv env(400);
    for (auto _ : state) {
        env.grid.gotoCell(200, TGridRules::AmountColumn);
        QTest::keyClick(&env.grid, '1');
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, "2345");
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    if (env.controller.document().row(200)->amount != 12345)
        state.SkipWithError("the amount did not arrive");
}
BENCHMARK(BM_TypeAmountIntoCell)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Both are set unconditionally, so the digits typed are read under the same settings on every
    // run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAMSEL_LOCALE", "en_US.UTF-8");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
