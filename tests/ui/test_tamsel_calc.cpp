// The classic calculator window: its commands with their captions and keys, the
// enabling rules, Calculate and Restore Unknowns through the window, the page rules and
// the default size.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/main_true.h"
#include "classic/tamsel_calc.h"
#include "window_test_env.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using C = CalcCommand;

// Most slots build a fresh TestWindow. Only the menu table shares one.
class TestTamselCalc : public QObject {
    Q_OBJECT

private:
    using Window = TestWindow;
    // One window for the rows of the menu table, which only read it.
    std::unique_ptr<Window> m_menuWindow;

private slots:
    void opensWithItsCaption();
    void menuItems_data();
    void menuItems();
    void enablingFollowsRowCount();
    void enablingFollowsPage();
    void calculateSolvesUnknownPayment();
    void failingCalculationKeepsRows();
    void rateUnknownShowsSolvedRateAndRestores();
    void restoreBeforeCalculationDoesNothing();
    void rateChangeOnLastRowStops();
    void outOfOrderCancelCalculatesNothing();
    void leavingDataPageNeedsCalculation();
    void chartsNeedSchedule();
    void pageBoxCapsAtPageCount();
    void resetToDefaultSize();
    void resolutionNotice();
    void pathArgumentIsOpened();
};

void TestTamselCalc::opensWithItsCaption() {
    Window w;
    // An untitled new window shows the program name followed by its number.
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tamsel! Classic 1"));
    QCOMPARE(w.doc.rowCount(), 1);
    QVERIFY(!w.c.isModified());
    QVERIFY(w.env.prompts.shown().isEmpty());
}

// Captions, keys and menus as the user finds them after the window is shown.
void TestTamselCalc::menuItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    // The rows hold Latin-1 literals and are converted with fromLatin1 below. An empty key means
    // the item has no shortcut.
    struct Row {
        const char* menu;
        const char* caption;
        const char* key;
    };
    const Row rows[] = {
        {"&File", "&New", "Ctrl+N"},
        {"&File", "&Open...", "Ctrl+O"},
        {"&File", "&Save", "Ctrl+S"},
        {"&File", "Save &As...", ""},
        {"&File", "Print Preview", ""},
        {"&File", "&Print...", "Ctrl+P"},
        {"&File", "APR Disclosure", ""},
        {"&File", "Print Chart", ""},
        {"&File", "Export Schedule...", ""},
        {"&File", "Wizard...", "Ctrl+W"},
        {"&File", "E&xit", ""},
        {"&Edit", "&Undo", ""},
        {"&Edit", "Cu&t", "Ctrl+X"},
        {"&Edit", "Cop&y", "Ctrl+C"},
        {"&Edit", "&Paste", "Ctrl+V"},
        {"&Edit", "&Insert Line", "Ctrl+I"},
        {"&Edit", "&Delete Line", "Ctrl+D"},
        {"&Edit", "&Expand", "Ctrl+E"},
        {"&Edit", "&Sort", "Ctrl+F"},
        {"&Edit", "Select &All", "Ctrl+A"},
        {"Preferences", "R&eset to default size", ""},
        {"Preferences", "Reset Options...", ""},
        {"&View", "&Toolbar", ""},
        {"&View", "&Status Bar", ""},
        {"&View", "&Compute Settings", ""},
        {"&View", "&Help Box", ""},
        {"&View", "&Alternate Row Colors", ""},
        {"&View", "Wizard...", ""},
        {"&Compute", "Calculate Unknowns", ""},
        {"&Compute", "Restore Un&knowns", "Ctrl+K"},
        {"&Compute", "&Balance...", "Ctrl+B"},
        {"&Compute", "Totals...", "Ctrl+T"},
        {"&Compute", "&Rounding...", "Ctrl+R"},
        {"&Compute", "&Amortization Schedule", "F4"},
        {"&Compute", "APR Detail...", ""},
        {"&Compute", "&Points and Fees...", ""},
        {"&Compute", "&Special Series...", ""},
        {"&Settings", "&Input Setup", "F5"},
        {"&Settings", "&Compute Setup", "F6"},
        {"&Settings", "&Report Setup", "F7"},
        {"&Settings", "Event Names...", "F8"},
        {"&Settings", "Automatically Save Last", ""},
        {"&Settings", "Automatically Load Last", ""},
        {"Skins", "Select Skins...", ""},
        {"Skins", "UnSkin", ""},
        {"&Help", "Contents...", ""},
        {"&Help", "Topic Search...", ""},
        {"&Help", "Help on Help...", ""},
        {"&Help", "What's this?", "Shift+F1"},
        {"&Help", "Mirrowan Software's Homepage...", ""},
        {"&Help", "Tamsel's Homepage...", ""},
        {"&Help", "Support Groups....", ""},
        {"&Help", "Prepare an e-mail to support...", ""},
        {"&Help", "What's new via email...", ""},
        {"&Help", "Tips...", ""},
        {"&Help", "About...", ""},
    };
    // Each row is named "menu caption", so a failing item can be told apart in the output.
    for (const Row& r : rows)
        QTest::addRow("%s %s", r.menu, r.caption)
            << QString::fromLatin1(r.menu) << QString::fromLatin1(r.caption)
            << QString::fromLatin1(r.key);
}

void TestTamselCalc::menuItems() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    if (!m_menuWindow)
        m_menuWindow = std::make_unique<Window>();
    Window& w = *m_menuWindow;
    QMenu* found = nullptr;
    // Texts are compared with their & mnemonics. There is no break, so the last match wins: the
    // top-level menu among the menu bar actions, the item among that menu's actions.
    for (QAction* top : w.window.menuBar()->actions())
        if (top->text() == menu)
            found = top->menu();
    QVERIFY2(found != nullptr, qPrintable(menu));
    QAction* item = nullptr;
    for (QAction* a : found->actions())
        if (a->text() == caption)
            item = a;
    QVERIFY2(item != nullptr, qPrintable(caption));
    // This checks the action's own visible flag; the menu need not be open.
    QVERIFY(item->isVisible());
    QVERIFY(!item->objectName().isEmpty());
    // PortableText gives the "Ctrl+N" form on every platform, so the table needs no per-platform
    // keys.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), key);
}

void TestTamselCalc::enablingFollowsRowCount() {
    Window w;
    // These commands need at least one row; with the document emptied below, each must turn off.
    const C rowCommands[] = {C::EditDelete, C::EditExpand, C::EditSort, C::Calculate,
                             C::RestoreUnknowns, C::Balance, C::Totals, C::Rounding,
                             C::SwitchPage, C::PointsFees};
    for (C id : rowCommands)
        QVERIFY2(w.c.action(id)->isEnabled(), calcCommandInfo(id).objectName);
    // Delete Line keeps the last row; a document without rows comes from elsewhere.
    w.c.trigger(C::EditDelete);
    QCOMPARE(w.doc.rowCount(), 1);
    // Rows are cleared behind the controller's back. rowsEdited and the rowsChanged signal then
    // make it recompute which actions are enabled.
    w.doc.rows().clear();
    w.c.rowsEdited();
    emit w.c.rowsChanged();
    for (C id : rowCommands)
        QVERIFY2(!w.c.action(id)->isEnabled(), calcCommandInfo(id).objectName);
    QVERIFY(!w.c.action(C::SpecialSeries)->isEnabled());
    // With no rows, Insert Line stays on so a row can be added. Special Series and What's This are
    // off, and Print Setup is hidden.
    QVERIFY(w.c.action(C::EditInsert)->isEnabled());
    QVERIFY(!w.c.action(C::WhatsThis)->isEnabled());
    QVERIFY(!w.c.action(C::FilePrintSetup)->isVisible());
    // Insert on the empty document gives one row, turns the row commands back on and marks the
    // document modified.
    w.c.trigger(C::EditInsert);
    QCOMPARE(w.doc.rowCount(), 1);
    QVERIFY(w.c.action(C::EditDelete)->isEnabled());
    QVERIFY(w.c.isModified());
}

void TestTamselCalc::enablingFollowsPage() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    QVERIFY(!w.c.action(C::AprDetail)->isEnabled());
    QVERIFY(!w.c.action(C::FilePrintChart)->isEnabled());
    // The SwitchPage caption names the page it would switch to, so it reads differently on each
    // page.
    QCOMPARE(w.c.action(C::SwitchPage)->text(), QStringLiteral("&Amortization Schedule"));

    // SwitchPage calculates first. This example solves, so the schedule page is shown, both in the
    // controller and in the tab widget.
    w.c.trigger(C::SwitchPage);
    QCOMPARE(w.c.page(), int(TcalcController::SchedulePage));
    QCOMPARE(w.window.pages()->currentIndex(), int(TcalcController::SchedulePage));
    QCOMPARE(w.c.action(C::SwitchPage)->text(), QStringLiteral("&Cash Flow Data"));
    QVERIFY(w.c.action(C::AprDetail)->isEnabled());
    // Row editing and calculating are off on the schedule page, as is Print Chart; Totals stays
    // available.
    for (C id : {C::EditInsert, C::EditDelete, C::EditCopy, C::Calculate, C::RestoreUnknowns,
                 C::Rounding, C::PointsFees, C::SpecialSeries, C::FilePrintChart})
        QVERIFY2(!w.c.action(id)->isEnabled(), calcCommandInfo(id).objectName);
    QVERIFY(w.c.action(C::Totals)->isEnabled());

    // Changing the tab directly still goes through the controller's page rules. Charts is allowed
    // because the schedule has been calculated.
    w.window.pages()->setCurrentIndex(TcalcController::ChartsPage);
    QCOMPARE(w.c.page(), int(TcalcController::ChartsPage));
    QVERIFY(w.c.action(C::FilePrintChart)->isEnabled());
    QVERIFY(!w.c.action(C::AprDetail)->isEnabled());

    w.window.pages()->setCurrentIndex(TcalcController::DataPage);
    QVERIFY(w.c.action(C::Calculate)->isEnabled());
    QVERIFY(!w.c.action(C::FilePrintChart)->isEnabled());
}

// 200,000 over 360 months at 6.5 % a year, monthly compounding, first payment one month
// after the loan: P = L r / (1 - (1 + r)^-n) with r = 0.065 / 12 gives 1,264.136, so
// 1,264.14 to the cent.
void TestTamselCalc::calculateSolvesUnknownPayment() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    QCOMPARE(w.doc.rowCount(), 2);
    // Row 2 is the payment row, opened with its amount unknown.
    QVERIFY(w.doc.row(2)->amountIsUnknown());
    QSignalSpy calculated(&w.c, &TcalcController::calculated);
    w.c.trigger(C::Calculate);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(calculated.count(), 1);
    QVERIFY(w.c.calculationSucceeded());
    QVERIFY(w.c.isModified());
    // Rounding to cents makes the check independent of how many decimals the solver keeps.
    // 1264.136 becomes 1264.14.
    QCOMPARE(std::round(w.doc.row(2)->amount * 100) / 100, 1264.14);
    QVERIFY(!w.doc.row(2)->amountIsUnknown());
    QVERIFY(!w.doc.transactions().empty());

    // Restore Unknowns puts the unknown marker back on the solved amount.
    w.c.trigger(C::RestoreUnknowns);
    QVERIFY(w.doc.row(2)->amountIsUnknown());
}

void TestTamselCalc::failingCalculationKeepsRows() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    // With the payment also unknown, the document now has two unknowns, which the engine refuses.
    QVERIFY(w.c.setRateText(QStringLiteral("Unknown")));
    // These copies show, after the failed calculation, that no row was partly changed.
    const TBufferInputClass before1 = *w.doc.row(1);
    const TBufferInputClass before2 = *w.doc.row(2);
    w.c.trigger(C::Calculate);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    QCOMPARE(w.env.prompts.shown()[0].text, QStringLiteral("Both rate and amount can't be unknown."));
    QVERIFY(!w.c.calculationSucceeded());
    QCOMPARE(w.doc.rowCount(), 2);
    QCOMPARE(w.doc.row(1)->amount, before1.amount);
    QCOMPARE(w.doc.row(2)->amountText, before2.amountText);
    QCOMPARE(w.doc.row(2)->number, before2.number);
    // The rate is still marked unknown after the failure.
    QVERIFY(w.doc.rateUnknown());
}

// The payment of the mortgage example, 1,264.14, with the rate Unknown: solving gives
// back 6.5 % (to the four decimals the rate box shows).
void TestTamselCalc::rateUnknownShowsSolvedRateAndRestores() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    TBufferInputClass& pay = *w.doc.row(2);
    // The amount, its text and the unknown flag are all set, so row 2 reads as a known 1264.14
    // payment.
    pay.amount = 1264.14;
    pay.amountText = "1264.14";
    pay.valueUnknown = 0;
    QVERIFY(w.c.setRateText(QStringLiteral("Unknown")));
    QCOMPARE(w.c.rateText(), QStringLiteral("Unknown"));
    // The spy is created after setRateText, so only emissions from the calculation are counted.
    QSignalSpy rateShown(&w.c, &TcalcController::rateTextChanged);
    QVERIFY2(w.c.calculate(), qPrintable(w.env.shownTexts()));
    QVERIFY(!w.doc.rateUnknown());
    // annualRate is in percent, rounded here to four decimals: 6.5.
    QCOMPARE(std::round(w.c.annualRate() * 10000) / 10000, 6.5);
    QVERIFY(!rateShown.isEmpty());
    // The last emitted text matches what rateText now returns, so the rate box shows the solved
    // rate.
    QCOMPARE(rateShown.last().at(0).toString(), w.c.rateText());

    w.c.restoreUnknowns();
    QCOMPARE(w.c.rateText(), QStringLiteral("Unknown"));
    QVERIFY(w.doc.rateUnknown());
}

void TestTamselCalc::restoreBeforeCalculationDoesNothing() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    // The amount is changed before any calculation. Restore then has nothing saved to bring back:
    // it emits no rowsChanged, keeps 999 and shows no prompt.
    w.doc.row(2)->amount = 999;
    QSignalSpy rows(&w.c, &TcalcController::rowsChanged);
    w.c.trigger(C::RestoreUnknowns);
    QCOMPARE(rows.count(), 0);
    QCOMPARE(w.doc.row(2)->amount, 999.0);
    QVERIFY(w.env.prompts.shown().isEmpty());
}

void TestTamselCalc::rateChangeOnLastRowStops() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    // Inserting at row 3, one past the two rows, adds the new last row.
    w.c.setCurrentRow(3);
    w.c.trigger(C::EditInsert);
    TBufferInputClass& last = *w.doc.row(3);
    last.eventType = EventType::RateChange;
    // The rate change is dated just after the payments' end date, so it is the last line in the
    // cash flow.
    last.date = w.doc.row(2)->endDate + 1;
    last.amount = 7;
    w.c.trigger(C::Calculate);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    QCOMPARE(w.env.prompts.shown()[0].text,
             QStringLiteral("A rate change event can not be on the last line in the cash flow "
                            "when calculating."));
    // A failed Calculate keeps the data page.
    QCOMPARE(w.c.page(), int(TcalcController::DataPage));
    QVERIFY(!w.c.calculationSucceeded());

    // F4 runs the same calculation for the page change: its failure is the page change's
    // warning, and the data page stays.
    w.c.trigger(C::SwitchPage);
    // The same failure reached through the page change comes as a second prompt, a Warning,
    // prefixed "Error in calculation : ".
    QCOMPARE(w.env.prompts.shown().size(), 2);
    QCOMPARE(w.env.prompts.shown()[1].kind, PromptKind::Warning);
    QCOMPARE(w.env.prompts.shown()[1].text,
             QStringLiteral("Error in calculation : A rate change event can not be on the last "
                            "line in the cash flow when calculating."));
    QCOMPARE(w.c.page(), int(TcalcController::DataPage));
}

void TestTamselCalc::outOfOrderCancelCalculatesNothing() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    w.doc.row(2)->date = w.doc.row(1)->date - 40; // the payments start before the loan
    const double date2 = w.doc.row(2)->date;
    // Cancel answers the out-of-order question, so the calculation stops before touching anything.
    w.env.prompts.answerNext(PromptAnswer::Cancel);
    w.c.trigger(C::Calculate);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    // No icon with OK/Cancel buttons: a question the user may override, not an error.
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::None);
    QCOMPARE(w.env.prompts.shown()[0].buttons, PromptButtons::OkCancel);
    QVERIFY(w.env.prompts.shown()[0].text.startsWith(QStringLiteral("Dates are out of order.")));
    // The date, the unknown payment and the empty transaction list are all as before, so nothing
    // was calculated.
    QCOMPARE(w.doc.row(2)->date, date2);
    QVERIFY(w.doc.row(2)->amountIsUnknown());
    QVERIFY(w.doc.transactions().empty());
    QVERIFY(!w.c.calculationSucceeded());
}

void TestTamselCalc::leavingDataPageNeedsCalculation() {
    Window w; // a new document: one row, nothing to calculate
    // A one-row document can't be calculated, so the page change is refused. The tab widget is put
    // back on the data page too.
    w.window.pages()->setCurrentIndex(TcalcController::SchedulePage);
    QCOMPARE(w.c.page(), int(TcalcController::DataPage));
    QCOMPARE(w.window.pages()->currentIndex(), int(TcalcController::DataPage));

    // A document the engine refuses: the warning names the failure, the page stays.
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    // These are the two unknowns of failingCalculationKeepsRows. Through the page change the error
    // arrives as a Warning with the "Error in calculation : " prefix.
    QVERIFY(w.c.setRateText(QStringLiteral("Unknown")));
    w.c.trigger(C::SwitchPage);
    QCOMPARE(w.c.page(), int(TcalcController::DataPage));
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Warning);
    QCOMPARE(w.env.prompts.shown()[0].text,
             QStringLiteral("Error in calculation : Both rate and amount can't be unknown."));
}

void TestTamselCalc::chartsNeedSchedule() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    // Entering Charts fills the charts once. The second spy starts after that, so it counts only
    // the clearing when Charts is left.
    QSignalSpy filled(&w.c, &TcalcController::chartsPageShown);
    QVERIFY(w.c.requestPage(TcalcController::ChartsPage) == TcalcController::ChartsPage);
    QCOMPARE(filled.count(), 1);
    QSignalSpy cleared(&w.c, &TcalcController::chartsPageLeft);
    w.c.requestPage(TcalcController::SchedulePage);
    QCOMPARE(cleared.count(), 1);

    // A fresh one-row window has no schedule, so a Charts request falls back to the data page.
    Window fresh; // one row: nothing computed, so no charts
    fresh.window.pages()->setCurrentIndex(TcalcController::ChartsPage);
    QCOMPARE(fresh.c.page(), int(TcalcController::DataPage));
}

void TestTamselCalc::pageBoxCapsAtPageCount() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    QVERIFY(w.c.requestPage(TcalcController::SchedulePage) == TcalcController::SchedulePage);
    // The preview tells the page count of the 30-year schedule.
    const int pages = w.c.previewPageCount();
    QVERIFY(pages > 3);
    // On page 1, Prior is off and Next is on.
    QVERIFY(!w.c.action(C::PagePrior)->isEnabled());
    QVERIFY(w.c.action(C::PageNext)->isEnabled());
    // Typing past the count puts the preview on the last page and rewrites the box with the page
    // count.
    QTest::keyClicks(w.window.pageBox(), QStringLiteral("99"));
    QCOMPARE(w.c.previewPage(), pages);
    QCOMPARE(w.window.pageBox()->text(), QString::number(pages));
    // On the last page, Last is off.
    QVERIFY(!w.c.action(C::PageLast)->isEnabled());
    w.c.trigger(C::PageFirst);
    QCOMPARE(w.c.previewPage(), 1);
}

void TestTamselCalc::resetToDefaultSize() {
    Window w;
    w.window.resize(1000, 700);
    w.c.trigger(C::ResetSize);
    // From 1000 x 700, Reset to default size gives 868 x 595.
    QCOMPARE(w.window.size(), QSize(868, 595));
}

// Runs 1 to 5 (run counter 0 to 4) on a 640-pixel screen show the notice; later runs
// and wide screens never do.
void TestTamselCalc::resolutionNotice() {
    for (int runTimes = 0; runTimes < 8; ++runTimes) {
        TScriptedPrompts prompts;
        // The arguments are the prompt sink, the screen width and the run counter. The return
        // value tells whether the notice was shown.
        const bool shown = TfrmMain::showResolutionNotice(prompts, 640, runTimes);
        QCOMPARE(shown, runTimes < 5);
        QCOMPARE(prompts.shown().size(), runTimes < 5 ? 1 : 0);
        // New prompt objects are made on each pass, so the counts don't build up. 1024 pixels
        // never shows the notice, at any run count.
        TScriptedPrompts wide;
        QVERIFY(!TfrmMain::showResolutionNotice(wide, 1024, runTimes));
    }
    TScriptedPrompts prompts;
    TfrmMain::showResolutionNotice(prompts, 640, 0);
    // The notice is Information, and its lines are split by CR LF pairs.
    QCOMPARE(prompts.shown()[0].kind, PromptKind::Information);
    QCOMPARE(prompts.shown()[0].text,
             QStringLiteral("Your monitor is not set to a high enough resolution.\r\nPlease "
                            "increase resolution for best results.\r\nThe minimum resolution "
                            "should be 800 x 600\r\nThis message will not display after 5 "
                            "times."));
}

void TestTamselCalc::pathArgumentIsOpened() {
    Window w;
    // startUp opens a path given at start-up, as a command-line argument would.
    w.window.startUp(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1"));
    QCOMPARE(w.doc.rowCount(), 2);
    QCOMPARE(w.window.windowTitle(),
             QStringLiteral("Tamsel! Classic  - [mortgage-30y-payment-unknown.tm1]"));
    QVERIFY(w.c.hasFileName());
    // The label box shows the description stored in the example file.
    QCOMPARE(w.window.labelBox()->text(),
             QStringLiteral("30-year mortgage: 200,000 at 6.5 %, solve for the monthly payment"));
}

TAMSEL_QTEST_SUITE(TestTamselCalc)
#include "test_tamsel_calc.moc"
