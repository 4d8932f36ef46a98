// The wizard window: its five steps and what each answer writes into rows 1 and 2 and
// into the document, the refusals, the two copies of the boxes, Step 5's grid with the
// first-two-events rule, the schedule, and the switch to the classic window and back.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "classic/calc_windows.h"
#include "grid/ez_num_ed.h"
#include "file_io.h"
#include "grid/input_grid.h"
#include "classic/tamsel_calc.h"
#include "window_test_env.h"
#include "wizard/wizard_calc.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using C = CalcCommand;

namespace {

constexpr const char* kFirstTwoText =
    "First two Events can't be deleted/removed.\r\n"
    "Please select records excluding the first two events for 'deletion' or 'cut'";

// A wizard over its own environment, shown and active so that focus moves as it does
// for a user.
struct TestWizard {
    WindowTestEnv env;
    // Declared after env because members are initialised in declaration order: the window takes
    // env's store, prompts and dialogs, so env must exist first. The references c and doc are then
    // bound to the window's own controller and document, which live exactly as long as the window.
    TcalcWizard window{env.store.get(), &env.prompts, &env.dialogs};
    TcalcController& c = window.controller();
    TbufTamsel& doc = c.document();

    // Shows the window, makes it the active one and returns whether activation arrived in time.
    // Tests that move the focus between boxes check this first, because the boxes' checks run when
    // they lose the focus, and focus events are not delivered inside an inactive window.
    bool show() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    // Leaves `box` by giving the focus to `other`, as a click elsewhere does.
    static void leave(QWidget* box, QWidget* other) {
        box->setFocus();
        other->setFocus();
        QCoreApplication::processEvents();
    }
    // Returns the list's item texts in list order, so a test can compare the offered entries, or
    // the first few, as one QStringList.
    QStringList items(QComboBox* list) const {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    }
    // Text of the most recent prompt, or an empty QString when none was shown, so that QCOMPARE
    // reports a mismatch instead of reading from an empty list.
    QString lastText() const {
        return env.prompts.shown().isEmpty() ? QString() : env.prompts.shown().last().text;
    }
};

// Fills a box as a user would leave it typed. The focus comes first, so that moving it elsewhere
// later runs the box's check. The Unknown marking is cleared before the number is set, so a box
// marked Unknown takes the value. The tests then move the focus or the step for the wizard to take
// the number.
void typeInto(TEzNumEd* box, double value) {
    box->setFocus();
    box->setUnknownValue(QString());
    box->setNumValueDouble(value);
}

} // namespace

// QtTest runs each private slot as one test in declaration order, and runs a slot ending in _data
// to supply the rows of the test with the same name. Most tests build their own TestWizard, each
// with a fresh temporary data folder.
class TestWizardCalc : public QObject {
    Q_OBJECT

private slots:
    void opensOnStepOneOfANewLoan();
    void investmentOffersDepositAndWithdrawalFirst();
    void navigationAndEnterKey();
    void emptyNumberShowsMessageAndPutsOneBack();
    void unknownAmountRefusedWhileFirstNumberUnknown();
    void rateOnStepTwo_data();
    void rateOnStepTwo();
    void simpleInterestDisablesCompounding();
    void copiesOfTheBoxesKeptInStep();
    void frequencyConflictingWithSeriesRefused();
    void mortgageThroughFiveStepsReachesSchedule();
    void firstTwoEventsCannotBeDeleted();
    void scheduleCommandsNeedTwoRows();
    void firstStartShowsWizardAndSwitchingKeepsSettingInStep();
    void settingsFileTroubleIsSaidOnceOverTheWindow();
    void closingAsksOnlyWithoutAutomaticSave();
};

void TestWizardCalc::opensOnStepOneOfANewLoan() {
    TestWizard w;
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tamsel! Wizard 1"));
    QCOMPARE(w.window.step(), int(TcalcWizard::TypeStep));
    QCOMPARE(w.doc.section(), std::string("TamselWMain"));
    QCOMPARE(w.doc.rowCount(), 1);
    QVERIFY(w.window.loanButton()->isChecked());
    QVERIFY(!w.window.previousButton()->isEnabled());
    QCOMPARE(w.window.nextButton()->text(), QStringLiteral("&Next"));
    // The row commands wait for Step 5; the toolbar with them too.
    for (C id : {C::EditDelete, C::EditInsert, C::Calculate, C::EditCut, C::Rounding})
        QVERIFY2(!w.c.action(id)->isEnabled(), qPrintable(w.c.action(id)->objectName()));
    QVERIFY(w.window.toolBar()->isHidden());
    QCOMPARE(w.c.action(C::FileWizard)->text(), QStringLiteral("Classic View..."));
    QCOMPARE(w.c.action(C::Calculate)->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    QCOMPARE(w.window.chartsAction()->shortcut(), QKeySequence(Qt::Key_F3));
    QVERIFY(!w.window.explanation(0)->text().isEmpty());
    QVERIFY(!w.c.isModified());
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
}

void TestWizardCalc::investmentOffersDepositAndWithdrawalFirst() {
    TestWizard w;
    // Kept so the test can show that choosing an investment replaces the explanation of Step 3.
    const QString loanText = w.window.explanation(2)->text();
    // The click retypes row 1 as a Deposit at once, before any later step is visited.
    w.window.investmentButton()->click();
    QVERIFY(w.window.isInvestment());
    QCOMPARE(w.doc.row(1)->eventType, EventType::Deposit);
    // gotoStep jumps straight to a step without pressing Next, so the event lists can be reached
    // without filling the earlier steps.
    w.window.gotoStep(TcalcWizard::FirstEventStep);
    const QStringList first = w.items(w.window.eventList(0));
    QVERIFY2(first.size() >= 2 && first[0] == QLatin1String("Deposit") &&
                 first[1] == QLatin1String("Withdrawal"),
             qPrintable(first.join(QLatin1Char(','))));
    QVERIFY(!first.contains(QStringLiteral("Loan")));
    QVERIFY(w.window.explanation(2)->text() != loanText);
    w.window.gotoStep(TcalcWizard::SecondEventStep);
    const QStringList second = w.items(w.window.eventList(1));
    QCOMPARE(second.last(), QStringLiteral("Rate Change"));
    // Row 2 of an investment defaults to Withdrawal, as row 2 of a loan defaults to Payment in the
    // mortgage test.
    QCOMPARE(w.window.eventList(1)->currentText(), QStringLiteral("Withdrawal"));

    // Back to a loan: a new cash flow of the loan family (the changed one is offered
    // for saving first).
    w.env.prompts.answerNext(PromptAnswer::No);
    w.window.gotoStep(TcalcWizard::TypeStep);
    w.window.loanButton()->click();
    QCOMPARE(w.doc.rowCount(), 1);
    w.window.gotoStep(TcalcWizard::FirstEventStep);
    QCOMPARE(w.items(w.window.eventList(0)).mid(0, 2),
             (QStringList{QStringLiteral("Loan"), QStringLiteral("Payment")}));
}

void TestWizardCalc::navigationAndEnterKey() {
    TestWizard w;
    // The focus checks below need the active window that show() gives.
    QVERIFY(w.show());
    w.window.loanButton()->setFocus();
    // The key goes to whichever widget holds the focus, as a real key press would; on Step 1 it
    // acts as Next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.window.step(), int(TcalcWizard::ValuesStep));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.window.frequencyList(0)));
    w.window.nextButton()->click();
    QCOMPARE(w.window.step(), int(TcalcWizard::FirstEventStep));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.window.eventList(0)));
    w.window.nextButton()->click();
    QCOMPARE(w.window.step(), int(TcalcWizard::SecondEventStep));
    QCOMPARE(w.doc.rowCount(), 2); // Step 4 brings row 2
    w.window.previousButton()->click();
    QCOMPARE(w.window.step(), int(TcalcWizard::FirstEventStep));
    w.window.gotoStep(TcalcWizard::GridStep);
    QCOMPARE(w.window.nextButton()->text(), QStringLiteral("Sched&ule..."));
    QVERIFY(w.window.toolBar()->isVisible());
    QVERIFY(w.c.action(C::EditInsert)->isEnabled());
    // On Step 5 Enter belongs to the grid: the page stays.
    QTest::keyClick(w.window.grid(), Qt::Key_Return);
    QCOMPARE(w.c.page(), int(TcalcController::DataPage));
}

void TestWizardCalc::emptyNumberShowsMessageAndPutsOneBack() {
    TestWizard w;
    QVERIFY(w.show());
    w.window.gotoStep(TcalcWizard::FirstEventStep);
    TEzNumEd* number = w.window.numberBox(0);
    // Zero periods is the refused value.
    typeInto(number, 0);
    // Moving the focus to the amount box and then processing events runs the check of the #Periods
    // box.
    w.window.amountBox(0)->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(w.lastText(), QStringLiteral("Invalid value for #Periods."));
    QCOMPARE(w.env.prompts.shown().last().kind, PromptKind::Error);
    // The refusal puts 1 back in the document, both as the number and as its text, and also in the
    // box.
    QCOMPARE(int(w.doc.row(1)->number), 1);
    QCOMPARE(w.doc.row(1)->numberText, std::string("1"));
    QCOMPARE(number->numValueDouble(), 1.0);
    // QTRY_COMPARE keeps polling the event loop until the focus is back on the refused box, since
    // the return need not happen within the check itself.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(number));

    // Enter on the refused box stays on the step.
    typeInto(number, 0);
    // Next with the box still at 0 refuses again and keeps the wizard on Step 3.
    w.window.next();
    QCOMPARE(w.window.step(), int(TcalcWizard::FirstEventStep));
    QCOMPARE(w.lastText(), QStringLiteral("Invalid value for #Periods."));
}

void TestWizardCalc::unknownAmountRefusedWhileFirstNumberUnknown() {
    TestWizard w;
    QVERIFY(w.show());
    w.window.gotoStep(TcalcWizard::FirstEventStep);
    w.window.numberBox(0)->setFocus();
    // The U key marks the number box Unknown; Next writes that into row 1 and still moves on to
    // Step 4.
    QTest::keyClick(w.window.numberBox(0), Qt::Key_U);
    w.window.next();
    QVERIFY(w.doc.row(1)->numberIsUnknown());
    QCOMPARE(w.window.step(), int(TcalcWizard::SecondEventStep));

    // Cleared so that the count below holds only the refusal.
    w.env.prompts.clear();
    TEzNumEd* amount = w.window.amountBox(1);
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_U);
    // Exactly one error is shown, and neither the box nor row 2 keeps the Unknown mark, not even
    // after Next.
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown().last().kind, PromptKind::Error);
    QVERIFY(!amount->isUnknown());
    QVERIFY(!w.doc.row(2)->amountIsUnknown());
    w.window.next();
    QVERIFY(!w.doc.row(2)->amountIsUnknown());
}

void TestWizardCalc::rateOnStepTwo_data() {
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("kept");
    // A rate whose size is above 999 counts as no rate and becomes 0, while 999 itself and an
    // ordinary rate stay. For example, typing 999.5 leaves 0.0 in the controller, in the document
    // and in both rate boxes.
    QTest::newRow("999.5 is no rate") << 999.5 << 0.0;
    QTest::newRow("-999.5 neither") << -999.5 << 0.0;
    QTest::newRow("999 is kept") << 999.0 << 999.0;
    QTest::newRow("a mortgage rate") << 6.5 << 6.5;
}

void TestWizardCalc::rateOnStepTwo() {
    QFETCH(double, typed);
    QFETCH(double, kept);
    TestWizard w;
    QVERIFY(w.show());
    w.window.gotoStep(TcalcWizard::ValuesStep);
    typeInto(w.window.rateBox(0), typed);
    // Moving the focus to the note box is the leave that makes the wizard read the rate and copy
    // it into Step 5's rateBox(1).
    w.window.noteBox(0)->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(w.c.annualRate(), kept);
    QCOMPARE(w.doc.nominalRate(), kept);
    QCOMPARE(w.window.rateBox(0)->numValueDouble(), kept);
    QCOMPARE(w.window.rateBox(1)->numValueDouble(), kept);
}

void TestWizardCalc::simpleInterestDisablesCompounding() {
    TestWizard w;
    w.window.gotoStep(TcalcWizard::ValuesStep);
    QVERIFY(w.window.compoundingList(0)->isEnabled());
    // Checking simple interest sets the U.S. Rule method and disables the compounding list and its
    // caption. Unchecking returns the method to Normal and enables them again.
    w.window.simpleInterestBox()->click();
    QCOMPARE(w.doc.computeMethod(), ComputeMethod::USRule);
    QVERIFY(!w.window.compoundingList(0)->isEnabled());
    QVERIFY(!w.window.compoundingCaption()->isEnabled());
    w.window.simpleInterestBox()->click();
    QCOMPARE(w.doc.computeMethod(), ComputeMethod::Normal);
    QVERIFY(w.window.compoundingList(0)->isEnabled());
    QVERIFY(w.env.prompts.shown().isEmpty());

    // Savings cannot use simple interest (the U.S. Rule takes no deposits): refused at
    // once, not only when the schedule is calculated.
    w.window.investmentButton()->click();
    w.window.gotoStep(TcalcWizard::ValuesStep);
    // The click is undone: the method stays Normal, the box is left unchecked and compounding
    // stays enabled.
    w.window.simpleInterestBox()->click();
    QCOMPARE(w.doc.computeMethod(), ComputeMethod::Normal);
    QVERIFY(!w.window.simpleInterestBox()->isChecked());
    QVERIFY(w.window.compoundingList(0)->isEnabled());
    // Only the first 26 characters, "Deposits and withdrawals, ", are compared, so the rest of the
    // message can change without breaking the test.
    QCOMPARE(w.lastText().left(26), QStringLiteral("Deposits and withdrawals, "));
}

void TestWizardCalc::copiesOfTheBoxesKeptInStep() {
    TestWizard w;
    QVERIFY(w.show());
    // Each box getter's index 0 is the Step 2 copy and index 1 the Step 5 copy. A change made in
    // either copy reaches the document and the other copy.
    w.window.gotoStep(TcalcWizard::ValuesStep);
    // Payment frequency: Weekly (code 2, list index 1).
    w.window.frequencyList(0)->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // test emits it the way a user's choice would.
    emit w.window.frequencyList(0)->activated(1);
    QCOMPARE(w.doc.paymentFrequency(), Frequency::Weekly);
    QCOMPARE(w.window.frequencyList(1)->currentIndex(), 1);
    QCOMPARE(w.doc.row(1)->period, Frequency::Weekly);
    // Compounding from Step 5's copy: Daily.
    w.window.compoundingList(1)->setCurrentIndex(1);
    emit w.window.compoundingList(1)->activated(1);
    QCOMPARE(w.doc.compounding(), Frequency::Daily);
    QCOMPARE(w.window.compoundingList(0)->currentIndex(), 1);
    // The payment frequency list keeps the current period and the single events.
    QCOMPARE(w.doc.paymentFrequency(), Frequency::Weekly);
    QCOMPARE(w.doc.row(1)->period, Frequency::Weekly);
    // Note and rate.
    w.window.noteBox(0)->setFocus();
    // The typed text reaches Step 5's note box and the document's label without the note box
    // losing the focus.
    QTest::keyClicks(w.window.noteBox(0), QStringLiteral("Home"));
    QCOMPARE(w.window.noteBox(1)->text(), QStringLiteral("Home"));
    QCOMPARE(w.doc.labelText(), std::string("Home"));
    typeInto(w.window.rateBox(1), 4.25);
    w.window.noteBox(1)->setFocus();
    QCOMPARE(w.window.rateBox(0)->numValueDouble(), 4.25);
    // Only Step 2 takes a rate above 999 as no rate.
    typeInto(w.window.rateBox(1), 999.5);
    w.window.noteBox(1)->setFocus();
    // A 999.5 entered from Step 5 is kept as the annual rate and copied into Step 2's box. Step 2
    // itself would have turned it into 0.
    QCOMPARE(w.c.annualRate(), 999.5);
    QCOMPARE(w.window.rateBox(0)->numValueDouble(), 999.5);
    // The changes above mark the cash flow modified.
    QVERIFY(w.c.isModified());
}

void TestWizardCalc::frequencyConflictingWithSeriesRefused() {
    TestWizard w;
    w.window.gotoStep(TcalcWizard::SecondEventStep);
    // Written straight into the document, as both number and text, so that row 2 is a 360-period
    // series when the frequencies are checked.
    w.doc.row(2)->number = 360;
    w.doc.row(2)->numberText = "360";
    w.window.gotoStep(TcalcWizard::ValuesStep);
    QCOMPARE(w.doc.compounding(), Frequency::Monthly);
    // Weekly payments under monthly compounding: 12 is no whole multiple of 52.
    w.window.frequencyList(0)->setCurrentIndex(1);
    emit w.window.frequencyList(0)->activated(1);
    QCOMPARE(w.lastText(),
             QStringLiteral("That compound period cannot be used with the current cash flow periods."));
    QCOMPARE(w.doc.paymentFrequency(), Frequency::Monthly);
    // The payment list returns to index 5, its Monthly entry, the frequency that was kept.
    QCOMPARE(w.window.frequencyList(0)->currentIndex(), 5);
    // Quarterly compounding under monthly payments of a series is refused too.
    w.window.compoundingList(0)->setCurrentIndex(8);
    emit w.window.compoundingList(0)->activated(8);
    QCOMPARE(w.doc.compounding(), Frequency::Monthly);
    QCOMPARE(w.window.compoundingList(0)->currentIndex(), 6);
}

// A 30-year mortgage typed as a new user types it: 300,000 at 6.5 %, 360 monthly
// payments of an Unknown amount. Closed form: 300000 * r / (1 - (1 + r)^-360) with
// r = 0.065 / 12 gives 1896.2041, so 1896.20.
void TestWizardCalc::mortgageThroughFiveStepsReachesSchedule() {
    TestWizard w;
    QVERIFY(w.show());
    // Watches the grid's cash flow model through every change in this test. It fails the test
    // through QtTest if the model breaks Qt's item-model rules, for example by reporting rows
    // inserted that it does not hold.
    QAbstractItemModelTester tester(&w.window.grid()->cashFlowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Next from Step 1 keeps the default loan.
    w.window.next();
    typeInto(w.window.rateBox(0), 6.5);
    w.window.next();
    QCOMPARE(w.window.step(), int(TcalcWizard::FirstEventStep));
    QCOMPARE(w.doc.nominalRate(), 6.5);
    // Each date box gets the focus before its date is set, as a user's click would give it.
    w.window.dateBox(0)->setFocus();
    w.window.dateBox(0)->setDate(QDate(2027, 1, 1));
    typeInto(w.window.amountBox(0), 300000);
    w.window.next();
    QCOMPARE(w.doc.row(1)->amount, 300000.0);
    QCOMPARE(w.doc.row(1)->eventType, EventType::Loan);
    QCOMPARE(w.window.eventList(1)->currentText(), QStringLiteral("Payment"));
    w.window.dateBox(1)->setFocus();
    w.window.dateBox(1)->setDate(QDate(2027, 2, 1));
    w.window.amountBox(1)->setFocus();
    // U marks the payment amount Unknown; this is the value the schedule solves for.
    QTest::keyClick(w.window.amountBox(1), Qt::Key_U);
    typeInto(w.window.numberBox(1), 360);
    w.window.next();
    // Four presses of Next reach Step 5 with no prompt shown.
    QCOMPARE(w.window.step(), int(TcalcWizard::GridStep));
    QVERIFY(w.doc.row(2)->amountIsUnknown());
    QCOMPARE(int(w.doc.row(2)->number), 360);
    QCOMPARE(w.doc.row(2)->period, Frequency::Monthly);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));

    w.window.next(); // "Sched&ule..."
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(w.c.page(), int(TcalcController::SchedulePage));
    QCOMPARE(w.window.pages()->currentIndex(), int(TcalcController::SchedulePage));
    QVERIFY(!w.doc.row(2)->amountIsUnknown());
    // The amount is rounded to cents before the comparison. For example, 1896.2041 * 100 =
    // 189620.41 rounds to 189620, and 189620 / 100 = 1896.20, so differences under half a cent do
    // not fail the test.
    QCOMPARE(std::round(w.doc.row(2)->amount * 100) / 100, 1896.20);
    // 360 monthly lines fill more than one preview page.
    QVERIFY(w.c.previewPageCount() > 1);
}

void TestWizardCalc::firstTwoEventsCannotBeDeleted() {
    TestWizard w;
    // Passing through Step 4 creates row 2, so Step 5's grid starts with the two protected events.
    w.window.gotoStep(TcalcWizard::SecondEventStep);
    w.window.gotoStep(TcalcWizard::GridStep);
    // appendRow returns the new line's 1-based number, here 3.
    QCOMPARE(w.window.grid()->appendRow(), 3);
    QCOMPARE(w.doc.rowCount(), 3);
    // Row 2 selected as the user does: a click on its line number.
    TInputGrid* grid = w.window.grid();
    // Model rows are 0-based while line numbers start at 1, hence line - 1. A click on the
    // line-number cell selects the whole line, as the user's click does.
    const auto clickLine = [grid](int line) {
        const QRect cell = grid->visualRect(grid->model()->index(line - 1, TGridRules::LineColumn));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickLine(2);
    QCOMPARE(grid->selectedRows(), QList<int>{2});
    // Delete stays enabled with row 2 selected. The first-two rule is checked when the command
    // runs, which shows the error and keeps all three rows.
    QVERIFY(w.c.action(C::EditDelete)->isEnabled());
    w.c.trigger(C::EditDelete);
    QCOMPARE(w.lastText(), QString::fromLatin1(kFirstTwoText));
    QCOMPARE(w.env.prompts.shown().last().kind, PromptKind::Error);
    QCOMPARE(w.doc.rowCount(), 3);
    w.env.prompts.clear();
    clickLine(3);
    w.c.trigger(C::EditDelete);
    QCOMPARE(w.doc.rowCount(), 2);
    QVERIFY(w.env.prompts.shown().isEmpty());
}

void TestWizardCalc::scheduleCommandsNeedTwoRows() {
    TestWizard w;
    // Balance, Totals, the page switch and the charts action stay disabled until Step 4 creates
    // the second row.
    for (C id : {C::Balance, C::Totals, C::SwitchPage})
        QVERIFY(!w.c.action(id)->isEnabled());
    QVERIFY(!w.window.chartsAction()->isEnabled());
    QCOMPARE(w.c.action(C::SwitchPage)->text(), QStringLiteral("Cash Flow Schedule"));
    w.window.gotoStep(TcalcWizard::SecondEventStep);
    for (C id : {C::Balance, C::Totals, C::SwitchPage})
        QVERIFY(w.c.action(id)->isEnabled());
    QVERIFY(w.window.chartsAction()->isEnabled());
    // F4 calculates first: 1,200 lent, 12 payments of an Unknown amount at no interest.
    w.doc.row(1)->amount = 1200;
    w.doc.row(1)->amountText = "1200";
    w.doc.row(2)->amount = 0;
    w.doc.row(2)->amountText = "Unknown";
    w.doc.row(2)->valueUnknown = -1;
    w.doc.row(2)->number = 12;
    w.doc.row(2)->numberText = "12";
    w.c.trigger(C::SwitchPage);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(w.c.page(), int(TcalcController::SchedulePage));
    QCOMPARE(w.doc.row(2)->amount, 100.0);
    // The charts action moves the controller to the charts page.
    w.window.chartsAction()->trigger();
    QCOMPARE(w.c.page(), int(TcalcController::ChartsPage));
}

void TestWizardCalc::firstStartShowsWizardAndSwitchingKeepsSettingInStep() {
    WindowTestEnv env;
    // A settings file that does not exist yet asks for the wizard to be shown.
    QVERIFY(env.store->showTamselWizardText()); // a new settings file
    // The folder is given with a trailing slash, the same way WindowTestEnv builds the store's
    // path.
    const std::string folder = env.dir.path().toStdString() + "/";
    {
        TCalcWindows windows(env.store.get(), &env.prompts, &env.dialogs);
        windows.start(QString());
        QVERIFY(windows.wizard() != nullptr);
        QCOMPARE(windows.current(), static_cast<QWidget*>(windows.wizard()));
        QVERIFY(windows.wizard()->isVisible());

        // The cash flow goes across through the last document.
        TcalcWizard* wizard = windows.wizard();
        wizard->gotoStep(TcalcWizard::ValuesStep);
        wizard->noteBox(0)->setText(QStringLiteral("Our house"));
        // setText does not emit textEdited, which Qt emits only for a user's edit, so the test
        // emits it to have the wizard take the label.
        emit wizard->noteBox(0)->textEdited(QStringLiteral("Our house"));
        wizard->controller().trigger(C::FileWizard);
        // The window being left is destroyed by a posted DeferredDelete event. Delivering those
        // events now lets wizard() read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(windows.wizard() == nullptr);
        QVERIFY(windows.classic() != nullptr);
        QVERIFY(windows.classic()->isVisible());
        // The switch turns the wizard setting off in the store and writes it to disk: a second
        // store reading the same folder sees it off as well.
        QVERIFY(!env.store->showTamselWizardText());
        QCOMPARE(windows.classic()->labelBox()->text(), QStringLiteral("Our house"));
        QVERIFY(!TAppInfoXML(folder, RegionalSettings::unitedStates()).showTamselWizardText());

        windows.classic()->controller().trigger(C::FileWizard);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(windows.classic() == nullptr);
        QVERIFY(windows.wizard() != nullptr);
        QVERIFY(env.store->showTamselWizardText());
        QVERIFY(TAppInfoXML(folder, RegionalSettings::unitedStates()).showTamselWizardText());
        // The label comes back in Step 5's note box, and the wizard restarts at the type step.
        QCOMPARE(windows.wizard()->noteBox(1)->text(), QStringLiteral("Our house"));
        QCOMPARE(windows.wizard()->step(), int(TcalcWizard::TypeStep));
        // ViewWizard from the wizard also switches to the classic window, which becomes the last
        // window used.
        windows.wizard()->controller().trigger(C::ViewWizard);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(windows.classic() != nullptr);
    }
    // The next start opens the window last used.
    TAppInfoXML store(folder, RegionalSettings::unitedStates());
    TCalcWindows again(&store, &env.prompts, &env.dialogs);
    again.start(QString());
    QVERIFY(again.classic() != nullptr);
    QVERIFY(again.wizard() == nullptr);
}

namespace {
// Collects, in order, the text of each shown prompt that contains part. The settings test counts
// them to prove that a message was said exactly once.
QStringList containing(const TScriptedPrompts& prompts, const QString& part) {
    QStringList texts;
    for (const auto& s : prompts.shown())
        if (s.text.contains(part))
            texts << s.text;
    return texts;
}
} // namespace

// Trouble with the settings file reaches the window, once, and never stops the program:
// a damaged file set aside at the start, then a data folder that cannot be written (a
// write fault stands in for a read-only folder: the tests may run as root).
void TestWizardCalc::settingsFileTroubleIsSaidOnceOverTheWindow() {
    // A private folder, so the damaged file and the write fault touch no other test's data.
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("Tamsel.xml"));
    {
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Content the store cannot read as its settings, so start sets the file aside under the
        // .bad suffix.
        f.write("root:x:0:0:root:/root:/bin/bash\n");
    }
    TAppInfoXML store(dir.path().toStdString() + "/", RegionalSettings::unitedStates());
    TScriptedPrompts prompts;
    TScriptedDialogFactory dialogs;
    {
        TCalcWindows windows(&store, &prompts, &dialogs);
        windows.start(QString());
        const QStringList said = containing(prompts, QStringLiteral("set aside as"));
        // The file is mentioned once, although both the store and the windows start.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(settings + QStringLiteral(".bad")), qPrintable(said[0]));
        QCOMPARE(prompts.shown()[0].kind, PromptKind::Warning);
    }
    prompts.clear();
    // From here on, file writes fail with EACCES through file_io's injected fault, until it is
    // cleared below.
    file_io::injectWriteFault(file_io::WriteFault{EACCES, 0});
    {
        TCalcWindows windows(&store, &prompts, &dialogs);
        windows.start(QString());
        // Closing and the later countRun each try to write, and all of those failures together
        // must produce a single message.
        windows.current()->close(); // the closing steps write the placement and options
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    store.countRun(); // the program's last write, after the windows: no exception
    // Cleared so that later tests write their files normally.
    file_io::injectWriteFault(std::nullopt);
    const QStringList said = containing(prompts, QStringLiteral("Cannot save the settings file"));
    QCOMPARE(said.size(), 1);
    // The message carries the system's text for EACCES.
    QVERIFY2(said[0].contains(QStringLiteral("Permission denied")), qPrintable(said[0]));
}

void TestWizardCalc::closingAsksOnlyWithoutAutomaticSave() {
    TestWizard w;
    QVERIFY(w.show());
    w.window.gotoStep(TcalcWizard::SecondEventStep);
    // Marks the cash flow edited. Without the automatic save, this makes closing ask first.
    w.c.markEdited();
    // With the automatic save the last document keeps the work: no question.
    QVERIFY(w.c.action(C::AutoSaveLast)->isChecked());
    QVERIFY(w.window.close());
    QVERIFY(w.env.prompts.shown().isEmpty());
    // The automatic save wrote Last.tm1 into the data folder.
    QVERIFY(QFileInfo::exists(w.env.dir.filePath(QStringLiteral("Last.tm1"))));

    // The same window, shown again, serves the second half of the test.
    QVERIFY(w.show());
    w.c.action(C::AutoSaveLast)->setChecked(false);
    w.c.markEdited();
    // Cancel keeps the window open: close() returns false and the question offered Yes, No and
    // Cancel.
    w.env.prompts.answerNext(PromptAnswer::Cancel);
    QVERIFY(!w.window.close());
    QCOMPARE(w.lastText(), QStringLiteral("Do you want to save the changes?"));
    QCOMPARE(w.env.prompts.shown().last().buttons, PromptButtons::YesNoCancel);
    QVERIFY(w.window.isVisible());
    // No lets the window close without saving.
    w.env.prompts.answerNext(PromptAnswer::No);
    QVERIFY(w.window.close());
}

TAMSEL_QTEST_SUITE(TestWizardCalc)
#include "test_wizard_calc.moc"
