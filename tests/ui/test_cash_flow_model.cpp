// The grid's model as an editable Qt model, the window's undo stack, and what the user
// sees of both through real key events: edits through setData and the grid rules, rows
// coming and going with Qt's signals, repaints of changed cells only, one undo step per
// cell edit, row dialog and typing run, and the stack cleared by New and Open.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "classic/tamsel_calc.h"
#include "grid/cash_flow_model.h"
#include "grid/ez_num_ed.h"
#include "grid/input_grid.h"
#include "grid/input_grid_delegate.h"
#include "grid_rules.h"
#include "row_commands.h"
#include "window_test_env.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QUndoStack>
#include <QSignalSpy>
#include <QTest>

using C = CalcCommand;
using Col = TGridRules::Column;

namespace {

// The classic window with a loan of 10,000 on 1/15/2027 and twelve monthly payments of
// 500.00 from 2/15/2027 (row 2), shown and active so that keys reach its widgets.
struct Window : TestWindow {
    TInputGrid* grid = qobject_cast<TInputGrid*>(window.gridWidget());
    TCashFlowModel& model = grid->cashFlowModel();
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    Window() {
        TRowCommands rows(doc);
        setRow(1, 10000, 1, 2027, 1, 15);
        rows.appendRow();
        setRow(2, 500, 12, 2027, 2, 15);
        doc.buildRowList();
        doc.recomputeEndDate(2);
        emit c.rowsChanged();
        grid->gotoCell(1, Col::EventColumn);
    }
    void setRow(int k, double amount, int number, int y, int m, int d) {
        TBufferInputClass& r = *doc.row(k);
        r.amount = amount;
        r.amountText = QString::number(amount, 'f', 2).toStdString();
        r.number = static_cast<std::int16_t>(number);
        r.numberText = std::to_string(number);
        r.date = serialFromCivil(y, m, d);
        r.dateText = QDate(y, m, d).toString(QStringLiteral("MM/dd/yyyy")).toStdString();
    }
    bool shown() {
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        const bool active = QTest::qWaitForWindowActive(&window);
        env.dialogs.ran.clear(); // the tip of the day
        return active;
    }
    QModelIndex index(int line, int column) const { return model.index(line - 1, column); }
    QString cell(int line, int column) const { return index(line, column).data().toString(); }
    QString undoCaption() const { return c.action(C::EditUndo)->text(); }
    bool undoEnabled() const { return c.action(C::EditUndo)->isEnabled(); }
    // Keys go where the focus is, as they would for a user.
    void type(const QString& keys) {
        for (QChar k : keys)
            QTest::keyClick(QApplication::focusWidget(), k.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        // Enter commits an editor through a queued call.
        QApplication::processEvents();
    }
    QString lastMessage() const {
        return env.prompts.shown().isEmpty() ? QString() : env.prompts.shown().back().text;
    }
};

} // namespace

class TestCashFlowModel : public QObject {
    Q_OBJECT

private slots:
    void setDataGoesThroughTheRules_data();
    void setDataGoesThroughTheRules();
    void repaintsOnlyTheCellsThatChanged();
    void rowsComeAndGoWithTheirSignals();
    void cellEditIsOneUndoStep();
    void rowDialogOkIsOneUndoStep();
    void newAndOpenClearTheUndoStack();
    void cancelledRateChangeLeavesTheRow();
    void impossibleDateIsRefused();
    void gridTakesKeysAfterNewOrOpen_data();
    void gridTakesKeysAfterNewOrOpen();
};

// Each value goes through its rule: taken values change the row and leave an undo step;
// refused ones show the rule's message and change nothing, and neither does a value
// equal to the one the row has.
void TestCashFlowModel::setDataGoesThroughTheRules_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount") << int(Col::AmountColumn) << QVariant(612.25) << true
                            << QString("$612.25") << QString();
    QTest::newRow("Unknown amount") << int(Col::AmountColumn) << QVariant(QString("Unknown"))
                                    << true << QString("Unknown") << QString();
    QTest::newRow("amount beyond the largest")
        << int(Col::AmountColumn) << QVariant(1e9) << false << QString("$500.00")
        << QString(TGridRules::kAmountRangeText);
    QTest::newRow("date") << int(Col::DateColumn) << QVariant(QDate(2027, 3, 1)) << true
                          << QString("03/01/2027") << QString();
    QTest::newRow("date typed") << int(Col::DateColumn) << QVariant(QString("02/28/2027"))
                                << true << QString("02/28/2027") << QString();
    QTest::newRow("no such date") << int(Col::DateColumn) << QVariant(QString("02/29/2027"))
                                  << false << QString("02/15/2027")
                                  << QString("'02/29/2027' is not a valid date");
    QTest::newRow("date past 9999") << int(Col::DateColumn) << QVariant(QDate(9999, 6, 1))
                                    << false << QString("02/15/2027")
                                    << QString(TGridRules::kDateRangeText);
    QTest::newRow("number") << int(Col::NumberColumn) << QVariant(24) << true << QString("24")
                            << QString();
}

void TestCashFlowModel::setDataGoesThroughTheRules() {
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, taken);
    QFETCH(QString, shows);
    QFETCH(QString, message);
    Window w;
    QCOMPARE(w.model.setData(w.index(2, column), value), taken);
    QCOMPARE(w.cell(2, column), shows);
    QCOMPARE(w.lastMessage(), message);
    QCOMPARE(w.undoEnabled(), taken);
    QCOMPARE(w.c.isModified(), taken);
    // Cells that take no edit take no value: the line number, the end date, spare lines.
    QVERIFY(!w.model.setData(w.index(2, Col::LineColumn), 7));
    QVERIFY(!w.model.setData(w.index(2, Col::EndDateColumn), QDate(2030, 1, 1)));
    QVERIFY(!w.model.setData(w.index(9, Col::AmountColumn), 1.0));
}

// A new amount on a single payment changes that one cell; a new number on a series its
// number and end date; the lines below stay unpainted.
void TestCashFlowModel::repaintsOnlyTheCellsThatChanged() {
    Window w;
    QSignalSpy changed(&w.model, &QAbstractItemModel::dataChanged);
    QVERIFY(w.model.setData(w.index(2, Col::AmountColumn), 450.0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), w.index(2, Col::AmountColumn));
    QCOMPARE(changed[0][1].toModelIndex(), w.index(2, Col::AmountColumn));

    changed.clear();
    QVERIFY(w.model.setData(w.index(2, Col::NumberColumn), 6));
    QSet<QPair<int, int>> cells;
    for (const QList<QVariant>& signal : changed) {
        const QModelIndex from = signal[0].toModelIndex();
        const QModelIndex to = signal[1].toModelIndex();
        QCOMPARE(from.row(), to.row());
        for (int c = from.column(); c <= to.column(); ++c)
            cells.insert({from.row() + 1, c});
    }
    // 2/15/2027 and five more months: 7/15/2027.
    QCOMPARE(w.cell(2, Col::EndDateColumn), QString("07/15/2027"));
    QCOMPARE(cells, (QSet<QPair<int, int>>{{2, Col::NumberColumn}, {2, Col::EndDateColumn}}));
}

// Delete Line takes the model's row out (the view's current cell moves with the rows)
// and Undo puts it back; the grid keeps its thirty lines throughout.
void TestCashFlowModel::rowsComeAndGoWithTheirSignals() {
    Window w;
    TRowCommands(w.doc).appendRow();
    w.setRow(3, 75, 1, 2028, 3, 1);
    emit w.c.rowsChanged();
    QCOMPARE(w.model.rowCount(), 30);
    QSignalSpy removed(&w.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&w.model, &QAbstractItemModel::rowsInserted);
    w.grid->selectionModel()->select(w.index(2, Col::AmountColumn),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QPersistentModelIndex third = w.index(3, Col::AmountColumn);
    w.c.trigger(C::EditDelete);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed[0][1].toInt(), 1); // model row 1 is line 2
    QCOMPARE(removed[0][2].toInt(), 1);
    QCOMPARE(third.row(), 1); // the payment of 75 is line 2 now
    QCOMPARE(w.cell(2, Col::AmountColumn), QString("$75.00"));
    QCOMPARE(w.cell(2, Col::LineColumn), QString("2"));
    QCOMPARE(w.model.rowCount(), 30);

    inserted.clear();
    w.c.trigger(C::EditUndo);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted[0][1].toInt(), 1);
    QCOMPARE(w.cell(2, Col::AmountColumn), QString("$500.00"));
    QCOMPARE(w.cell(3, Col::AmountColumn), QString("$75.00"));
    QCOMPARE(w.cell(3, Col::LineColumn), QString("3"));
    QCOMPARE(w.model.rowCount(), 30);
}

// A typed amount is one step: Undo puts the old amount back and, a cell edit having no
// redo, leaves the item "&Undo", disabled.
void TestCashFlowModel::cellEditIsOneUndoStep() {
    Window w;
    QVERIFY(w.shown());
    w.grid->gotoCell(2, Col::AmountColumn);
    w.type("725");
    w.key(Qt::Key_Return);
    QCOMPARE(w.doc.row(2)->amount, 725.0);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo"));
    QVERIFY(w.undoEnabled());
    // The last step is the one taken back: Insert after the edit is undone alone.
    w.c.setCurrentRow(2);
    w.c.trigger(C::EditInsert);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Insert"));
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.doc.rowCount(), 2);
    QCOMPARE(w.doc.row(2)->amount, 725.0);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Redo Insert"));

    w.grid->gotoCell(2, Col::AmountColumn);
    w.type("9");
    w.key(Qt::Key_Return);
    QCOMPARE(w.doc.row(2)->amount, 9.0);
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.doc.row(2)->amount, 725.0);
    QCOMPARE(w.cell(2, Col::AmountColumn), QString("$725.00"));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo"));
    QVERIFY(!w.undoEnabled());
    QCOMPARE(w.c.undoStack().count(), 0);
}

// OK in the rate change dialog is one step with the event typed before it: Undo gives
// back the payment of 500.00.
void TestCashFlowModel::rowDialogOkIsOneUndoStep() {
    Window w;
    QVERIFY(w.shown());
    w.env.dialogs.answer = [](QDialog& d) {
        auto* rate = d.findChild<TEzNumEd*>();
        if (rate == nullptr)
            return int(QDialog::Rejected);
        rate->setNumValue(7.5);
        d.accept();
        return d.result();
    };
    w.grid->gotoCell(2, Col::EventColumn);
    w.type("R");
    w.key(Qt::Key_Return);
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("frmRateChangeDlg")});
    QVERIFY(w.doc.row(2)->isRateChange());
    QCOMPARE(w.cell(2, Col::AmountColumn), QString("7.5000%"));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo"));
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.cell(2, Col::EventColumn), QString("Payment"));
    QCOMPARE(w.cell(2, Col::AmountColumn), QString("$500.00"));
    QCOMPARE(w.cell(2, Col::NumberColumn), QString("12"));
    QVERIFY(!w.undoEnabled());
}

// New and Open start the document afresh: nothing of the old one can be undone into it.
void TestCashFlowModel::newAndOpenClearTheUndoStack() {
    Window w;
    w.c.trigger(C::EditDelete);
    QVERIFY(w.undoEnabled());
    w.c.setModified(false);
    w.c.trigger(C::FileNew);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo"));
    QVERIFY(!w.undoEnabled());
    QCOMPARE(w.c.undoStack().count(), 0);

    QVERIFY(w.c.openPath(WindowTestEnv::example("loan-rate-change.tm1")));
    w.c.setCurrentRow(2);
    w.c.trigger(C::EditInsert);
    QVERIFY(w.undoEnabled());
    w.c.setModified(false);
    QVERIFY(w.c.openPath(WindowTestEnv::example("rule78-loan.tm1")));
    QVERIFY(!w.undoEnabled());
    QCOMPARE(w.c.undoStack().count(), 0);
}

// "R" typed in the event cell of a payment chooses Rate Change and opens its dialog;
// Cancel leaves the row the payment of 500.00 it was.
void TestCashFlowModel::cancelledRateChangeLeavesTheRow() {
    Window w;
    QVERIFY(w.shown());
    const TBufferInputClass before = w.doc.row(2)->duplicate();
    w.grid->gotoCell(2, Col::EventColumn);
    w.type("R");
    QVERIFY(qobject_cast<QComboBox*>(QApplication::focusWidget()));
    w.key(Qt::Key_Return);
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("frmRateChangeDlg")});
    const TBufferInputClass& after = *w.doc.row(2);
    QCOMPARE(after.eventType, EventType::Payment);
    QCOMPARE(after.amount, 500.0);
    QCOMPARE(after.amountText, before.amountText);
    QCOMPARE(after.number, std::int16_t(12));
    QCOMPARE(after.date, before.date);
    QCOMPARE(w.cell(2, Col::EventColumn), QString("Payment"));
    QCOMPARE(w.cell(2, Col::AmountColumn), QString("$500.00"));
    QCOMPARE(w.cell(2, Col::EndDateColumn), QString("01/15/2028"));
    QVERIFY(!w.undoEnabled());
}

// Typing 02302056 into a date cell asks for February 30: refused with a message, and the
// old date stays (it was once bent into another date without a word).
void TestCashFlowModel::impossibleDateIsRefused() {
    Window w;
    QVERIFY(w.shown());
    w.grid->gotoCell(2, Col::DateColumn);
    w.type("02302056");
    QVERIFY(qobject_cast<TGridDateEdit*>(QApplication::focusWidget()));
    QCOMPARE(qobject_cast<TGridDateEdit*>(QApplication::focusWidget())->text(),
             QString("02/30/2056"));
    w.key(Qt::Key_Return);
    QCOMPARE(w.lastMessage(), QString("'02/30/2056' is not a valid date"));
    QCOMPARE(w.env.prompts.shown().back().kind, PromptKind::Error);
    QCOMPARE(w.cell(2, Col::DateColumn), QString("02/15/2027"));
    QCOMPARE(w.doc.row(2)->date, serialFromCivil(2027, 2, 15));
    QVERIFY(!w.c.isModified());

    // A date the calendar has is taken the same way: 02/29/2056 is a leap day.
    w.grid->gotoCell(2, Col::DateColumn);
    w.type("02292056");
    w.key(Qt::Key_Return);
    QCOMPARE(w.cell(2, Col::DateColumn), QString("02/29/2056"));
}

// After New or Open the current cell is one of the new document: with the keyboard alone
// the user reaches the amount of line 1 and types it.
void TestCashFlowModel::gridTakesKeysAfterNewOrOpen_data() {
    QTest::addColumn<QString>("next");
    QTest::newRow("Ctrl+N") << QString();
    QTest::newRow("open") << QString("rule78-loan.tm1");
}

void TestCashFlowModel::gridTakesKeysAfterNewOrOpen() {
    QFETCH(QString, next);
    TestWindow w;
    auto* grid = qobject_cast<TInputGrid*>(w.window.gridWidget());
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.c.openPath(WindowTestEnv::example("loan-rate-change.tm1")));
    QVERIFY(w.doc.rowCount() >= 4);
    const QRect row4 = grid->visualRect(grid->model()->index(3, Col::AmountColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row4.center());
    QCOMPARE(grid->currentLine(), 4);

    if (next.isEmpty())
        QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    else
        QVERIFY(w.c.openPath(WindowTestEnv::example(next.toLatin1().constData())));
    QVERIFY(grid->currentLine() <= w.doc.rowCount());

    // From the label box, Tab goes round to the grid.
    w.window.labelBox()->setFocus();
    for (int i = 0; i < 20 && QApplication::focusWidget() != grid; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    while (grid->currentIndex().column() < Col::AmountColumn) {
        const int was = grid->currentIndex().column();
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(grid->currentIndex().column() > was);
    }
    for (const char k : {'7', '5', '0', '0'})
        QTest::keyClick(QApplication::focusWidget(), k);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(grid->currentLine(), 1);
    QCOMPARE(w.doc.row(1)->amount, 7500.0);
}

TAMSEL_QTEST_SUITE(TestCashFlowModel)
#include "test_cash_flow_model.moc"
