// Cut, Copy, Paste, Select All and Undo belong to the box that has the focus. The windows
// are shown and active, keys go through Qt's shortcut machinery as real key presses do,
// and the real clipboard carries the texts: the Edit menu's shortcuts must reach the grid
// only while the grid has the focus, and a command chosen from the menu acts on the box
// the user was in.
#include "box_rules.h"
#include "classic/calc_commands.h"
#include "classic/calc_controller.h"
#include "classic/tamsel_calc.h"
#include "grid/ez_num_ed.h"
#include "grid/input_grid.h"
#include "grid_rules.h"
#include "qtest_suites.h"
#include "window_test_env.h"
#include "wizard/wizard_calc.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using C = CalcCommand;
using Col = TGridRules::Column;

namespace {

constexpr const char* kMortgage = "mortgage-30y-payment-unknown.tm1";

// What the rows hold, to see that a key meant for a box left them alone.
QStringList rowsOf(const TbufTamsel& doc) {
    QStringList rows;
    for (int k = 1; k <= doc.rowCount(); ++k) {
        const TBufferInputClass& r = *doc.row(k);
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(int(r.eventType))
                    .arg(r.amount, 0, 'f', 2)
                    .arg(QString::fromStdString(r.amountText))
                    .arg(r.number);
    }
    return rows;
}

bool showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

void focusByClick(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QApplication::processEvents();
}

QString clipboardText() {
    return QApplication::clipboard()->text();
}

// The classic window on the 200,000 mortgage, its grid's current cell the loan amount
// (where a stray paste used to land).
struct ShownWindow : TestWindow {
    TInputGrid* grid = static_cast<TInputGrid*>(window.gridWidget());
    TEzNumEd* rate = static_cast<TEzNumEd*>(window.rateBox());
    bool ready() {
        if (!showActive(window) || !c.openPath(WindowTestEnv::example(kMortgage)))
            return false;
        grid->gotoCell(1, Col::AmountColumn);
        return true;
    }
};

} // namespace

class TestEditKeys : public QObject {
    Q_OBJECT
private slots:
    void rateBoxKeepsItsEditingKeys();
    void menuCommandsActOnTheFocusedBox();
    void rowKeysNeedTheGridsFocus();
    void pasteIntoAnOpenAmountEditor();
    void wizardRateBoxKeepsItsEditingKeys();
};

void TestEditKeys::rateBoxKeepsItsEditingKeys() {
    ShownWindow w;
    QVERIFY(w.ready());
    const QStringList rows = rowsOf(w.doc);
    QCOMPARE(w.c.annualRate(), 6.5);
    focusByClick(w.rate);
    QVERIFY(w.rate->hasFocus());

    QApplication::clipboard()->setText(QStringLiteral("12.50"));
    QTest::keyClick(w.rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.rate->numValueDouble(), 12.5);
    QCOMPARE(w.c.annualRate(), 12.5);
    QCOMPARE(rowsOf(w.doc), rows);

    QApplication::clipboard()->clear();
    QTest::keyClick(w.rate, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QStringLiteral("12.5"));

    // Select All marks the box's number: the focus stays and the next digit replaces it.
    QTest::keyClick(w.rate, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.rate->isWholeTextSelected());
    QVERIFY(w.rate->hasFocus());
    QVERIFY(!w.grid->allRowsSelected());
    QTest::keyClick(w.rate, Qt::Key_7);
    QCOMPARE(w.c.annualRate(), 7.0);
    QCOMPARE(rowsOf(w.doc), rows);

    // Cut takes the number out; Undo brings back the rate the box had when entered.
    QTest::keyClick(w.rate, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QStringLiteral("7"));
    QCOMPARE(w.c.annualRate(), 0.0);
    QTest::keyClick(w.rate, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.c.annualRate(), 6.5);
    QCOMPARE(rowsOf(w.doc), rows);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));

    // A pasted "Unknown" meets the rules of a typed "U": the payment is Unknown already,
    // and only one kind of unknown is solved at a time.
    QApplication::clipboard()->setText(QStringLiteral("Unknown"));
    QTest::keyClick(w.rate, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!w.doc.rateUnknown());
    QCOMPARE(w.c.annualRate(), 6.5);
    QCOMPARE(w.env.shownTexts(), QString::fromLatin1(TBoxRules::kUnknownTypesText));
    // With the payment known it is taken, and copied back as the marker.
    w.doc.row(2)->amountText = "1264.14";
    w.doc.row(2)->valueUnknown = 0;
    QTest::keyClick(w.rate, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(w.doc.rateUnknown());
    QApplication::clipboard()->clear();
    QTest::keyClick(w.rate, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QStringLiteral("Unknown"));
}

void TestEditKeys::menuCommandsActOnTheFocusedBox() {
    ShownWindow w;
    QVERIFY(w.ready());
    const QStringList rows = rowsOf(w.doc);

    // The menu item, chosen while the rate box has the focus, pastes into the box.
    focusByClick(w.rate);
    QApplication::clipboard()->setText(QStringLiteral("8.25"));
    w.c.action(C::EditPaste)->trigger();
    QCOMPARE(w.c.annualRate(), 8.25);
    QApplication::clipboard()->clear();
    w.c.action(C::EditCopy)->trigger();
    QCOMPARE(clipboardText(), QStringLiteral("8.25"));
    w.c.action(C::EditSelectAll)->trigger();
    QVERIFY(w.rate->isWholeTextSelected());
    QVERIFY(w.rate->hasFocus());

    // The label box likewise, with its own text.
    QLineEdit* label = w.window.labelBox();
    focusByClick(label);
    QVERIFY(label->hasFocus());
    label->setCursorPosition(0);
    QApplication::clipboard()->setText(QStringLiteral("Home: "));
    w.c.action(C::EditPaste)->trigger();
    QVERIFY2(label->text().startsWith(QStringLiteral("Home: 30-year")), qPrintable(label->text()));
    QVERIFY(w.c.labelText().startsWith(QStringLiteral("Home: 30-year")));
    w.c.action(C::EditSelectAll)->trigger();
    QCOMPARE(label->selectedText(), label->text());
    QVERIFY(label->hasFocus());
    w.c.action(C::EditCut)->trigger();
    QCOMPARE(label->text(), QString());
    QVERIFY(clipboardText().startsWith(QStringLiteral("Home: 30-year")));
    QCOMPARE(rowsOf(w.doc), rows);
    QVERIFY(!w.grid->allRowsSelected());
}

void TestEditKeys::rowKeysNeedTheGridsFocus() {
    ShownWindow w;
    QVERIFY(w.ready());
    const QStringList rows = rowsOf(w.doc);
    QCOMPARE(rows.size(), 2);

    // In the compounding list the row keys do nothing.
    QComboBox* compounding = w.window.compoundingBox();
    compounding->setFocus();
    QTRY_VERIFY(compounding->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral("12.50"));
    const int chosen = compounding->currentIndex();
    for (Qt::Key k : {Qt::Key_C, Qt::Key_X, Qt::Key_V})
        QTest::keyClick(compounding, k, Qt::ControlModifier);
    QCOMPARE(rowsOf(w.doc), rows);
    QCOMPARE(compounding->currentIndex(), chosen);
    QCOMPARE(clipboardText(), QStringLiteral("12.50"));

    // In the grid they are the row commands: Select All, Copy, then Paste after row 1.
    w.grid->setFocus();
    QTRY_VERIFY(w.grid->hasFocus());
    QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.grid->allRowsSelected());
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    w.grid->gotoCell(1, Col::AmountColumn);
    QTest::keyClick(w.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowsOf(w.doc), (QStringList{rows[0], rows[0], rows[1], rows[1]}));
}

void TestEditKeys::pasteIntoAnOpenAmountEditor() {
    ShownWindow w;
    QVERIFY(w.ready());
    const QStringList rows = rowsOf(w.doc);
    const QModelIndex loan = w.grid->model()->index(0, Col::AmountColumn);
    const auto openEditor = [&] {
        w.grid->setFocus();
        w.grid->setCurrentIndex(loan);
        w.grid->edit(loan);
        auto* editor = qobject_cast<TEzNumEd*>(w.grid->indexWidget(loan));
        return editor != nullptr && QTest::qWaitFor([editor] { return editor->hasFocus(); })
                   ? editor
                   : nullptr;
    };
    QApplication::clipboard()->setText(QStringLiteral("250,000.00"));

    // The paste is the editor's: the row keeps its amount until the edit is confirmed,
    // and Escape takes it back.
    TEzNumEd* editor = openEditor();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->numValueDouble(), 250000.0);
    QCOMPARE(rowsOf(w.doc), rows);
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    QCOMPARE(rowsOf(w.doc), rows);

    editor = openEditor();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(w.doc.rowCount(), 2);
    QCOMPARE(w.doc.row(1)->amount, 250000.0);
    QCOMPARE(rowsOf(w.doc)[1], rows[1]);
}

void TestEditKeys::wizardRateBoxKeepsItsEditingKeys() {
    WindowTestEnv env;
    TcalcWizard wizard(env.store.get(), &env.prompts, &env.dialogs);
    QVERIFY(showActive(wizard));
    QVERIFY(wizard.controller().openPath(WindowTestEnv::example(kMortgage)));
    wizard.gotoStep(4);
    TInputGrid* grid = wizard.grid();
    grid->gotoCell(1, Col::AmountColumn);
    const QStringList rows = rowsOf(wizard.controller().document());
    TEzNumEd* rate = wizard.rateBox(1);
    QVERIFY(rate->isVisible());
    focusByClick(rate);
    QVERIFY(rate->hasFocus());

    QApplication::clipboard()->setText(QStringLiteral("12.50"));
    QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(wizard.controller().annualRate(), 12.5);
    QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(rate->hasFocus());
    QVERIFY(!grid->allRowsSelected());
    QCOMPARE(rowsOf(wizard.controller().document()), rows);
}

TAMSEL_QTEST_SUITE(TestEditKeys)
#include "test_edit_keys.moc"
