// The row commands of the classic window with their undo step: Delete Line, Cut, Copy,
// Paste, Insert Line, Expand, Sort and Select All on the grid's selection, the captions
// of Undo, the system clipboard between two windows and the text commands of the label
// box.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "classic/calc_dialogs.h"
#include "grid_rules.h"
#include "grid/input_grid.h"
#include "row_commands.h"
#include "grid/row_edit_commands.h"
#include "classic/tamsel_calc.h"
#include "window_test_env.h"

#include <QAction>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <sstream>

using C = CalcCommand;

namespace {

// Every field a user or a calculation relies on, so rows compare whole.
QString rowKey(const TBufferInputClass& r) {
    // Builds a '|'-separated key from every field the comparisons care about, so two rows compare
    // equal only when all these fields match. The line number comes first, which lets a test
    // rewrite just the leading character to compare a moved row.
    std::ostringstream s;
    // Seventeen significant digits print a double exactly enough that two amounts or dates
    // differing only in their last bit still give different keys.
    s.precision(17);
    s << r.lineNumber << '|' << int(code(r.eventType)) << '|' << r.date << '|' << r.dateText
      << '|' << r.amount << '|' << r.amountText << '|' << r.number << '|' << r.numberText << '|'
      << int(code(r.period)) << '|' << int(code(r.compounding)) << '|'
      << int(code(r.enteredCompounding)) << '|' << r.endDate << '|' << r.endDateText << '|'
      << r.description << '|' << r.seriesKind << '|' << r.series.has_value() << '|'
      << r.valueUnknown << '|' << r.rateUnknown << '|' << r.rateChangeCompounding << '|'
      << int(r.simpleInterest) << '|' << r.scheduledDate;
    return QString::fromStdString(s.str());
}

// Rows are numbered from 1 through rowCount(), so the list holds one key per row in document
// order.
QStringList rowKeys(const TbufTamsel& doc) {
    QStringList keys;
    for (int k = 1; k <= doc.rowCount(); ++k)
        keys << rowKey(*doc.row(k));
    return keys;
}

// The amounts of the rows, the quickest picture of their order.
QList<double> amounts(const TbufTamsel& doc) {
    QList<double> a;
    for (int k = 1; k <= doc.rowCount(); ++k)
        a << doc.row(k)->amount;
    return a;
}

// Test fixture on top of TestWindow, which supplies doc, c, window and env. The model tester
// watches the grid's cash-flow model through every change and reports any inconsistent model
// signal as a QtTest failure.
struct Window : TestWindow {
    TInputGrid* grid = qobject_cast<TInputGrid*>(window.gridWidget());
    QAbstractItemModelTester tester{&grid->cashFlowModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest};

    // A loan of 1000 and n - 1 later payments of 200, 300, ... a month apart.
    explicit Window(int n = 5) {
        TRowCommands rows(doc);
        doc.row(1)->amount = 1000;
        doc.row(1)->amountText = "1000";
        for (int k = 2; k <= n; ++k) {
            rows.appendRow();
            doc.row(k)->amount = 100.0 * k;
            doc.row(k)->amountText = std::to_string(100 * k);
        }
        doc.buildRowList();
        emit c.rowsChanged();
        grid->gotoCell(1, TGridRules::EventColumn);
    }
    // Lines are 1-based and model rows 0-based. Select together with Rows adds the whole row to
    // the existing selection, so repeated calls build up the selection instead of replacing it.
    void select(std::initializer_list<int> lines) {
        for (int line : lines)
            grid->selectionModel()->select(
                grid->model()->index(line - 1, TGridRules::AmountColumn),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The Undo action's text names the pending step, such as "&Undo Delete", and changes to "&Redo
    // Delete" once that step has been undone.
    QString undoCaption() const { return c.action(C::EditUndo)->text(); }
};

} // namespace

class TestRowEditCommands : public QObject {
    Q_OBJECT

private slots:
    // Clears the system clipboard before each test, so rows copied by an earlier test cannot be
    // pasted into this one.
    void init() { QGuiApplication::clipboard()->clear(); }
    void selectedRange_data();
    void selectedRange();
    void deleteUndoRedo_data();
    void deleteUndoRedo();
    void deleteKeepsTheLastRow();
    void removalCheckStopsDeleteCutAndUndo();
    void cutPasteElsewhereUndo();
    void copyPasteAfterCurrentRow();
    void insertBeforeCurrentRow();
    void insertRefusedOnLineOne_data();
    void insertRefusedOnLineOne();
    void expandRefusesUnknownSeries();
    void expandAndUndo();
    void expandStopsAtTheGridLimit_data();
    void expandStopsAtTheGridLimit();
    void sortThenUndo();
    void copyBetweenUndoStepsKeepsUndo();
    void pageChangeResetsUndo();
    void clipboardCarriesRowsAndText();
    void pasteRowsCopiedInAnotherWindow();
    void foreignBytesAreRefused();
    void singleCellCopyAndPaste();
    void labelBoxTakesTextCommands();
    void keysAndMenusAsTheUserUsesThem();
    void severalLoansOnLineOneWarn();
    void specialSeriesOkGoesToAmount();
    void labelTypingUndoes();
};

// The first selected row through the row before the next unselected one.
void TestRowEditCommands::selectedRange_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // With nothing selected the range is (0, 0). In "disjunct" the run stops at 3 because row 4 is
    // unselected, and row 5 is ignored.
    QTest::newRow("none") << QList<int>{} << 0 << 0;
    QTest::newRow("one") << QList<int>{3} << 3 << 3;
    QTest::newRow("run") << QList<int>{2, 3, 4} << 2 << 4;
    QTest::newRow("disjunct") << QList<int>{2, 3, 5} << 2 << 3;
    QTest::newRow("every row") << QList<int>{1, 2, 3, 4, 5} << 1 << 5;
}

void TestRowEditCommands::selectedRange() {
    QFETCH(QList<int>, selected);
    QFETCH(int, first);
    QFETCH(int, last);
    Window w;
    // Each line is selected on its own call; the selections add up because select() does not clear
    // what is already selected.
    for (int line : selected)
        w.select({line});
    QCOMPARE(w.c.rowEdits().selectedRange(), std::make_pair(first, last));
}

// Delete, Undo, Redo on several selections: Undo gives back the very rows, Redo takes
// the same ones again.
void TestRowEditCommands::deleteUndoRedo_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<double>>("left");
    QTest::newRow("row 2") << QList<int>{2} << QList<double>{1000, 300, 400, 500};
    QTest::newRow("rows 2-3") << QList<int>{2, 3} << QList<double>{1000, 400, 500};
    // With no selection, Delete removes the last row, which here has amount 500.
    QTest::newRow("no selection: the last row") << QList<int>{}
                                                << QList<double>{1000, 200, 300, 400};
    // Select All followed by Delete removes every row except one, and that remaining row is the
    // last, with amount 500.
    QTest::newRow("select all: the last row stays") << QList<int>{1, 2, 3, 4, 5}
                                                   << QList<double>{500};
}

void TestRowEditCommands::deleteUndoRedo() {
    QFETCH(QList<int>, selected);
    QFETCH(QList<double>, left);
    Window w;
    const QStringList before = rowKeys(w.doc);
    // A full selection goes through the Select All command rather than row-by-row clicks, so that
    // command is exercised as well.
    if (selected.size() == 5)
        w.c.trigger(C::EditSelectAll);
    else
        for (int line : selected)
            w.select({line});
    w.c.trigger(C::EditDelete);
    QCOMPARE(amounts(w.doc), left);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Delete"));
    QVERIFY(w.c.isModified());
    // A delete marks the document modified and makes any calculated results stale.
    QVERIFY(!w.c.resultsCurrent());
    const QStringList afterDelete = rowKeys(w.doc);

    w.c.trigger(C::EditUndo);
    QCOMPARE(rowKeys(w.doc), before);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Redo Delete"));
    // A second Undo acts as Redo: it deletes the same rows again, and the caption swaps back to
    // Undo.
    w.c.trigger(C::EditUndo);
    QCOMPARE(rowKeys(w.doc), afterDelete);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Delete"));
    QVERIFY(w.env.prompts.shown().isEmpty());
}

void TestRowEditCommands::deleteKeepsTheLastRow() {
    // With only the loan row there is nothing Delete or Cut may take. The document stays unchanged
    // and unmodified, and no undo step is recorded.
    Window w(1);
    const QStringList before = rowKeys(w.doc);
    w.c.trigger(C::EditDelete);
    w.c.trigger(C::EditCut);
    QCOMPARE(rowKeys(w.doc), before);
    QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
    QVERIFY(!w.c.isModified());
}

// The wizard keeps its first two rows: its check refuses every removal that starts there,
// also the undo step that would take pasted rows out again.
void TestRowEditCommands::removalCheckStopsDeleteCutAndUndo() {
    Window w;
    const QString refusal = QStringLiteral("First two rows stay.");
    w.c.rowEdits().setRemovalCheck(
        [refusal](int first, int) { return first <= 2 ? refusal : QString(); });
    const QStringList before = rowKeys(w.doc);
    for (C id : {C::EditDelete, C::EditCut}) {
        w.select({2, 3});
        w.c.trigger(id);
        QCOMPARE(rowKeys(w.doc), before);
    }
    // Each refused command shows one prompt, so Delete and Cut together give two, both carrying
    // the check's text.
    QCOMPARE(w.env.prompts.shown().size(), 2);
    QCOMPARE(w.env.prompts.shown()[1].text, refusal);
    // The selection is cleared first, because select() adds to whatever rows 2 and 3 left
    // selected.
    w.grid->selectionModel()->clearSelection();
    w.select({3});
    w.c.trigger(C::EditCopy);
    w.grid->gotoCell(1, TGridRules::AmountColumn);
    w.c.trigger(C::EditPaste);
    QCOMPARE(w.doc.rowCount(), 6);
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.doc.rowCount(), 6);
    QCOMPARE(w.env.prompts.shown().size(), 3);
    w.select({4});
    w.c.trigger(C::EditDelete);
    QCOMPARE(w.doc.rowCount(), 5);
}

// Cut row 2, paste it after row 3 of what is left, undo the paste.
void TestRowEditCommands::cutPasteElsewhereUndo() {
    Window w;
    const QString moved = rowKey(*w.doc.row(2));
    w.select({2});
    w.c.trigger(C::EditCut);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 300, 400, 500}));
    w.grid->gotoCell(3, TGridRules::AmountColumn);
    w.c.trigger(C::EditPaste);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 300, 400, 200, 500}));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Paste"));
    // The pasted row is the cut row, renumbered and nothing else.
    QString expected = moved;
    // Only the leading line number differs, 2 becoming 4. This single-character replace works only
    // while line numbers have one digit.
    expected.replace(0, 1, QStringLiteral("4"));
    QCOMPARE(rowKey(*w.doc.row(4)), expected);

    w.c.trigger(C::EditUndo);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 300, 400, 500}));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Redo Paste"));
    w.c.trigger(C::EditUndo);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 300, 400, 200, 500}));
}

void TestRowEditCommands::copyPasteAfterCurrentRow() {
    Window w(6);
    w.select({2, 3});
    w.c.trigger(C::EditCopy);
    QCOMPARE(w.doc.rowCount(), 6);
    QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
    // The column of the current cell plays no part here: the paste lands after the current row.
    w.grid->gotoCell(5, TGridRules::DateColumn);
    w.c.trigger(C::EditPaste);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 200, 300, 400, 500, 200, 300, 600}));
    w.c.trigger(C::EditUndo);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 200, 300, 400, 500, 600}));
}

void TestRowEditCommands::insertBeforeCurrentRow() {
    Window w(3);
    w.grid->gotoCell(3, TGridRules::AmountColumn);
    w.c.trigger(C::EditInsert);
    QCOMPARE(w.doc.rowCount(), 4);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 200, 0, 300}));
    QCOMPARE(w.grid->currentIndex().column(), int(TGridRules::EventColumn));
    QCOMPARE(w.grid->currentLine(), 3);
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Insert"));
    w.c.trigger(C::EditUndo);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 200, 300}));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Redo Insert"));
    // Redo puts the inserted row back, so there are four rows again.
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.doc.rowCount(), 4);
}

void TestRowEditCommands::insertRefusedOnLineOne_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("loan with points") << "car-loan-points-odd-first.tm1"
                                      << "You cannot insert a line before a loan with points, "
                                         "fees or other charges.";
    QTest::newRow("rule of 78") << "rule78-loan.tm1"
                                << "With the Rule of 78 compute method, the event on the first "
                                   "cash flow line must be a loan or User-defined loan.";
}

void TestRowEditCommands::insertRefusedOnLineOne() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    TestWindow w;
    QVERIFY(w.c.openPath(WindowTestEnv::example(file.toLatin1().constData())));
    const QStringList before = rowKeys(w.doc);
    w.c.trigger(C::EditInsert);
    QCOMPARE(rowKeys(w.doc), before);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    QCOMPARE(w.env.prompts.shown()[0].text, message);
    QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
}

void TestRowEditCommands::expandRefusesUnknownSeries() {
    TestWindow w;
    // Row 2 is a series whose amount is Unknown. Expand and Sort both refuse with the same expand
    // message, since Sort expands first; prompts are cleared on each pass so each command's count
    // starts from zero.
    QVERIFY(w.c.openPath(WindowTestEnv::example("amount-step-series.tm1")));
    QVERIFY(w.doc.row(2)->amountIsUnknown());
    const QStringList before = rowKeys(w.doc);
    for (C id : {C::EditExpand, C::EditSort}) {
        w.env.prompts.clear();
        w.c.trigger(id);
        QCOMPARE(rowKeys(w.doc), before);
        QCOMPARE(w.env.prompts.shown().size(), 1);
        QCOMPARE(w.env.prompts.shown()[0].text,
                 QStringLiteral("You cannot expand a special series cash flow that contains an "
                                "unknown.  Calculate for the unknown amount before expanding."));
    }
}

// Expand splits every series into single rows; Undo puts the series back and ends.
void TestRowEditCommands::expandAndUndo() {
    TestWindow w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("loan-rate-change.tm1")));
    const QStringList before = rowKeys(w.doc);
    // Row 2 is a series of 12 occurrences.
    const int series = w.doc.row(2)->number;
    QCOMPARE(series, 12);
    w.c.trigger(C::EditExpand);
    // After expanding, the series row is gone and at least 12 single rows stand in its place;
    // other series in the file may add more, hence the lower bound.
    QVERIFY(w.doc.rowCount() >= before.size() - 1 + series);
    QCOMPARE(w.c.action(C::EditUndo)->text(), QStringLiteral("&Undo Expand"));
    w.c.trigger(C::EditUndo);
    QCOMPARE(rowKeys(w.doc), before);
    // Undoing an expand leaves no Redo: the caption falls back to plain "&Undo" and the action is
    // disabled. Delete, by contrast, keeps a Redo.
    QCOMPARE(w.c.action(C::EditUndo)->text(), QStringLiteral("&Undo"));
    QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
}

// The grid shows at most 1,613 lines, five of them spare: an Expand that would leave more
// rows is refused and changes nothing. The menu's Sort, which expands and compresses
// again, keeps working.
void TestRowEditCommands::expandStopsAtTheGridLimit_data() {
    // The limit of 1,613 lines less five spare leaves 1,608 rows, so 1,608 fits and 1,609 does
    // not.
    QTest::addColumn<int>("rows"); // after expanding
    QTest::addColumn<bool>("fits");
    QTest::newRow("1,608 rows") << 1608 << true;
    QTest::newRow("1,609 rows") << 1609 << false;
    QTest::newRow("30 years of days") << 10958 << false;
}
void TestRowEditCommands::expandStopsAtTheGridLimit() {
    QFETCH(int, rows);
    QFETCH(bool, fits);
    for (C id : {C::EditExpand, C::EditSort}) {
        TestWindow w;
        // The loan, 12 payments, a rate change and the series of row 4.
        QVERIFY(w.c.openPath(WindowTestEnv::example("loan-rate-change.tm1")));
        QCOMPARE(w.doc.rowCount(), 4);
        // The other lines expand to 14 rows: the loan, 12 payments and the rate change. Row 4's
        // count is therefore rows - 14; for 1,608 that is 1,594, and 14 + 1,594 = 1,608 rows.
        w.doc.row(4)->number = rows - 14;
        w.doc.row(4)->numberText = std::to_string(rows - 14);
        // The end date is recomputed so it matches the new occurrence count.
        w.doc.recomputeEndDate(4);
        const QStringList before = rowKeys(w.doc);
        w.c.trigger(id);
        // Sort compresses the rows again, so even over the limit it ends with four rows, row 4's
        // count unchanged and no prompt.
        if (id == C::EditSort) {
            QCOMPARE(w.doc.rowCount(), 4);
            QCOMPARE(w.doc.row(4)->number, rows - 14);
            QVERIFY(w.env.prompts.shown().isEmpty());
        } else if (fits) {
            QCOMPARE(w.doc.rowCount(), rows);
            QVERIFY(w.env.prompts.shown().isEmpty());
        } else {
            // Over the limit, Expand leaves every row as it was, shows the over-max text once, and
            // records no undo step.
            QCOMPARE(rowKeys(w.doc), before);
            QCOMPARE(w.env.prompts.shown().size(), 1);
            QCOMPARE(w.env.prompts.shown()[0].text, QString(TGridRules::kOverMaxText));
            QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
        }
    }
}

void TestRowEditCommands::sortThenUndo() {
    Window w(4);
    // Row 4 dated before row 2: the sort moves it up.
    w.doc.row(4)->date = w.doc.row(2)->date - 10;
    w.doc.row(4)->dateText = w.doc.textFormat().dateText(w.doc.row(4)->date);
    const QStringList before = rowKeys(w.doc);
    // The menu Sort and the pop-up Sort are each run and undone. After each undo the caption
    // returns to plain "&Undo" and the action is disabled, like Expand.
    for (C id : {C::EditSort, C::PopSort}) {
        w.c.trigger(id);
        QCOMPARE(amounts(w.doc), (QList<double>{1000, 400, 200, 300}));
        QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Sort"));
        w.c.trigger(C::EditUndo);
        QCOMPARE(rowKeys(w.doc), before);
        QCOMPARE(w.undoCaption(), QStringLiteral("&Undo"));
        QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
    }
}

// Copy refills the row clipboard; the pending undo step still puts back its own rows.
void TestRowEditCommands::copyBetweenUndoStepsKeepsUndo() {
    Window w;
    const QStringList original = rowKeys(w.doc);
    w.select({2});
    // Copying after the delete refills the clipboard, but Undo still restores the deleted row
    // itself rather than anything from the clipboard.
    w.c.trigger(C::EditDelete);
    w.select({1});
    w.c.trigger(C::EditCopy);
    w.c.trigger(C::EditUndo);
    QCOMPARE(rowKeys(w.doc), original);

    w.c.trigger(C::EditSort);
    w.select({3});
    w.c.trigger(C::EditCopy);
    // The same holds for a sort: the copy between Sort and Undo does not disturb the restore.
    w.c.trigger(C::EditUndo);
    QCOMPARE(rowKeys(w.doc), original);
}

void TestRowEditCommands::pageChangeResetsUndo() {
    TestWindow w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    w.c.setCurrentRow(2);
    w.c.trigger(C::EditInsert);
    QVERIFY(w.c.action(C::EditUndo)->isEnabled());
    w.c.trigger(C::EditUndo);
    // Leaving the data page and coming back drops the pending Redo of the insert: the caption is
    // plain "&Undo" and the action disabled.
    w.c.requestPage(TcalcController::SchedulePage);
    w.c.requestPage(TcalcController::DataPage);
    QCOMPARE(w.c.action(C::EditUndo)->text(), QStringLiteral("&Undo"));
    QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
}

void TestRowEditCommands::clipboardCarriesRowsAndText() {
    Window w;
    w.select({2, 3});
    w.c.trigger(C::EditCopy);
    // The clipboard carries two forms: the row mime type and plain text with one tab-separated
    // line per row. Grid column c lands in text cell c - 1, seven cells per line.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasFormat(QString::fromLatin1(TRowEditCommands::kRowsMimeType)));
    const QStringList lines = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 7);
        for (int c = TGridRules::EventColumn; c < TGridRules::ColumnCount; ++c)
            QCOMPARE(cells[c - 1], QString::fromStdString(w.grid->rules().cellText(2 + i, c)));
    }
    // The first copied line is row 2, whose amount is 200.
    QVERIFY(lines[0].contains(QStringLiteral("200")));
}

// Rows copied in one window are pasted in another, also after that window cut rows of
// its own; its own cut rows come back with the next cut of its own.
void TestRowEditCommands::pasteRowsCopiedInAnotherWindow() {
    // Both windows share the one system clipboard. Window a has the default five rows; b has
    // three.
    Window a;
    Window b(3);
    // A series, so the end date must come along.
    a.doc.row(3)->number = 6;
    a.doc.row(3)->numberText = "6";
    a.doc.recomputeEndDate(3);
    QVERIFY(a.doc.row(3)->endDate > a.doc.row(3)->date);
    b.select({3});
    b.c.trigger(C::EditCut);
    QCOMPARE(amounts(b.doc), (QList<double>{1000, 200}));

    a.select({3, 4});
    a.c.trigger(C::EditCopy);
    const QStringList copied = {rowKey(*a.doc.row(3)), rowKey(*a.doc.row(4))};
    b.grid->gotoCell(1, TGridRules::AmountColumn);
    b.c.trigger(C::EditPaste);
    QCOMPARE(amounts(b.doc), (QList<double>{1000, 300, 400, 200}));
    // Saved and reopened rows lose only what a file does not keep: compare the fields
    // a file holds.
    for (int i = 0; i < 2; ++i) {
        const TBufferInputClass& r = *b.doc.row(2 + i);
        const TBufferInputClass& s = *a.doc.row(3 + i);
        QCOMPARE(r.date, s.date);
        QCOMPARE(r.amount, s.amount);
        QCOMPARE(r.number, s.number);
        QCOMPARE(r.period, s.period);
        QCOMPARE(r.eventType, s.eventType);
        QCOMPARE(r.endDate, s.endDate);
    }
    Q_UNUSED(copied);
    // Undo removes the two pasted rows without a prompt.
    b.c.trigger(C::EditUndo);
    QCOMPARE(amounts(b.doc), (QList<double>{1000, 200}));
    QVERIFY(b.env.prompts.shown().isEmpty());

    // B's own copy is newer now: B pastes it, not A's rows.
    b.select({2});
    b.c.trigger(C::EditCopy);
    b.c.trigger(C::EditPaste);
    QCOMPARE(amounts(b.doc), (QList<double>{1000, 200, 200}));
}

void TestRowEditCommands::foreignBytesAreRefused() {
    Window w(2);
    const QStringList before = rowKeys(w.doc);
    // The clipboard takes ownership of the mime data. Bytes under the row mime type that do not
    // parse are refused with a prompt, and the rows stay as they were.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(TRowEditCommands::kRowsMimeType), "<not a document");
    QGuiApplication::clipboard()->setMimeData(data);
    w.c.trigger(C::EditPaste);
    QCOMPARE(rowKeys(w.doc), before);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QVERIFY(w.env.prompts.shown()[0].text.startsWith(
        QStringLiteral("The lines on the clipboard cannot be pasted: ")));
}

// No whole rows selected: Copy takes the current cell's text and Paste puts text into
// the current cell, checked as typed.
void TestRowEditCommands::singleCellCopyAndPaste() {
    Window w(3);
    w.grid->gotoCell(2, TGridRules::AmountColumn);
    w.c.trigger(C::EditCopy);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(w.grid->rules().cellText(2, TGridRules::AmountColumn)));
    w.grid->gotoCell(3, TGridRules::AmountColumn);
    w.c.trigger(C::EditPaste);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(w.doc.rowCount(), 3);
    QCOMPARE(w.doc.row(3)->amount, 200.0);

    // A spreadsheet's block gives its first cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("12\tignored\nmore"));
    w.grid->gotoCell(3, TGridRules::NumberColumn);
    w.c.trigger(C::EditPaste);
    QCOMPARE(int(w.doc.row(3)->number), 12);

    // Text that is no number leaves the cell as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("twelve"));
    w.c.trigger(C::EditPaste);
    QCOMPARE(int(w.doc.row(3)->number), 12);
    QCOMPARE(w.doc.rowCount(), 3);
    // Currency signs and thousands separators are accepted, so "$1,234.50" reads as 1234.5.
    QGuiApplication::clipboard()->setText(QStringLiteral("$1,234.50"));
    w.grid->gotoCell(2, TGridRules::AmountColumn);
    w.c.trigger(C::EditPaste);
    QCOMPARE(w.doc.row(2)->amount, 1234.5);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
}

void TestRowEditCommands::labelBoxTakesTextCommands() {
    Window w(3);
    // The window must be shown and active so that the label box can take focus.
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QLineEdit* box = w.window.labelBox();
    box->setText(QStringLiteral("House loan"));
    box->setFocus();
    QVERIFY(box->hasFocus());
    // With the label box focused, Cut acts on the selected text "House " and not on rows; pasting
    // at the end then gives "loanHouse ".
    box->setSelection(0, 6);
    w.c.trigger(C::EditCut);
    QCOMPARE(box->text(), QStringLiteral("loan"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("House "));
    QCOMPARE(w.doc.rowCount(), 3);
    box->setCursorPosition(box->text().size());
    w.c.trigger(C::EditPaste);
    QCOMPARE(box->text(), QStringLiteral("loanHouse "));

    // Back in the grid the same commands work on rows.
    w.grid->setFocus();
    w.select({2});
    w.c.trigger(C::EditCut);
    QCOMPARE(w.doc.rowCount(), 2);
}

// Keys and menus as the user reaches them in a shown window.
void TestRowEditCommands::keysAndMenusAsTheUserUsesThem() {
    Window w(4);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.grid->setFocus();
    w.grid->gotoCell(2, TGridRules::AmountColumn);
    QTest::keyClick(w.grid, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 0, 200, 300, 400}));
    QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.grid->allRowsSelected());
    QTest::keyClick(w.grid, Qt::Key_Delete);
    QCOMPARE(amounts(w.doc), (QList<double>{400}));
    w.c.action(C::EditUndo)->trigger();
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 0, 200, 300, 400}));

    w.grid->gotoCell(3, TGridRules::AmountColumn);
    w.select({3});
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 0, 200, 200, 300, 400}));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo Paste"));
    // The pop-up twins act on the same rows.
    w.select({4});
    // The pop-up Delete takes the pasted row back out, just as the menu command would.
    w.c.trigger(C::PopDelete);
    QCOMPARE(amounts(w.doc), (QList<double>{1000, 0, 200, 300, 400}));
}

// A loan of several occurrences typed on line 1 brings the several-loans warning.
void TestRowEditCommands::severalLoansOnLineOneWarn() {
    Window w(1);
    w.doc.setMultipleLoanWarning(true);
    QVERIFY(w.grid->model()->setData(w.grid->model()->index(0, TGridRules::NumberColumn), 3));
    QCOMPARE(w.env.dialogs.ran.size(), 1);
}

// After the special series dialog the amount of the row is current, ready for typing.
void TestRowEditCommands::specialSeriesOkGoesToAmount() {
    Window w(3);
    w.grid->gotoCell(2, TGridRules::EventColumn);
    w.env.dialogs.answer = [](QDialog&) { return int(QDialog::Accepted); };
    w.c.trigger(C::SpecialSeries);
    QCOMPARE(w.env.dialogs.ran.size(), 1);
    QCOMPARE(w.grid->currentLine(), 2);
    QCOMPARE(w.grid->currentIndex().column(), int(TGridRules::AmountColumn));
}

// Typing in the label box is one undo step: Undo gives back the label as it was.
void TestRowEditCommands::labelTypingUndoes() {
    Window w(2);
    // The label has two lines. documentReset makes the box reload, and it shows only the first
    // line, "Car loan".
    w.c.setLabelText(QStringLiteral("Car loan\r\nsecond line"));
    emit w.c.documentReset();
    QLineEdit* box = w.window.labelBox();
    box->setCursorPosition(box->text().size());
    // Typing edits only the first line; the second line is kept. The step's caption is plain
    // "&Undo", without a command name.
    QTest::keyClicks(box, QStringLiteral(" 2027"));
    QCOMPARE(w.c.labelText(), QStringLiteral("Car loan 2027\r\nsecond line"));
    QCOMPARE(w.undoCaption(), QStringLiteral("&Undo"));
    QVERIFY(w.c.action(C::EditUndo)->isEnabled());
    // A single Undo restores the whole label and leaves Undo disabled.
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.c.labelText(), QStringLiteral("Car loan\r\nsecond line"));
    QCOMPARE(box->text(), QStringLiteral("Car loan"));
    QVERIFY(!w.c.action(C::EditUndo)->isEnabled());
}

TAMSEL_QTEST_SUITE(TestRowEditCommands)
#include "test_row_edit_commands.moc"
