// The input grid over a real controller and document, with scripted prompts: display
// texts, typing into cells through the real editors, the Unknown rules with their
// messages, the date-sequence and compounding questions, appending rows up to the line
// limit, keyboard and mouse behaviour. Every test that changes rows runs the model
// under QAbstractItemModelTester. Amounts are checked against hand computations.
#include "qtest_suites.h"
#include "classic/calc_controller.h"
#include "grid/ez_num_ed.h"
#include "grid/input_grid.h"
#include "grid/input_grid_delegate.h"
#include "window_test_env.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

using C = TGridRules::Column;

namespace {

double d(int y, int m, int day) { return serialFromCivil(y, m, day); }

TBufferInputClass row(EventType type, double date, double amount, int number = 1) {
    TBufferInputClass r;
    r.eventType = type;
    r.eventIndex = type == EventType::Payment ? 1 : 0;
    r.date = date;
    r.amount = amount;
    r.amountText = std::to_string(amount);
    r.number = static_cast<std::int16_t>(number);
    r.numberText = std::to_string(number);
    r.period = Frequency::Monthly;
    r.compounding = Frequency::Monthly;
    r.enteredCompounding = Frequency::Monthly;
    r.rateChangeCompounding = -1;
    r.scheduledDate = date;
    return r;
}

// A window with a grid over a fresh controller.
struct Fixture {
    WindowTestEnv env;
    TcalcController controller{env.store.get(), env.prompts, env.dialogs};
    QWidget window;
    TInputGrid* grid;
    QAbstractItemModelTester* tester;

    Fixture() {
        auto* layout = new QVBoxLayout(&window);
        grid = new TInputGrid(controller, &window);
        layout->addWidget(grid);
        window.resize(860, 500);
        tester = new QAbstractItemModelTester(
            &grid->cashFlowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
            grid);
        doc().setClock([] { return serialFromCivil(2027, 1, 15); });
        controller.newDocument();
    }
    TbufTamsel& doc() { return controller.document(); }
    bool shown() {
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    // The loan of 10,000 and twelve monthly payments.
    void loanAndPayments(bool unknownAmount = false) {
        doc().rows().items = {row(EventType::Loan, d(2027, 1, 15), 10000),
                              row(EventType::Payment, d(2027, 2, 15), 888.49, 12)};
        if (unknownAmount) {
            doc().row(2)->amountText = "Unknown";
            doc().row(2)->valueUnknown = -1;
        }
        doc().renumberRows();
        doc().rebaseFirstRow();
        for (int i = 1; i <= doc().rowCount(); ++i)
            doc().recomputeEndDate(i);
        grid->resetLines();
    }
    QString cell(int line, int column) {
        return grid->model()->index(line - 1, column).data().toString();
    }
    QModelIndex index(int line, int column) { return grid->model()->index(line - 1, column); }
    // Opens the editor of a cell and returns it.
    template <class W> W* openEditor(int line, int column) {
        grid->setCurrentIndex(index(line, column));
        grid->edit(index(line, column));
        return qobject_cast<W*>(grid->indexWidget(index(line, column)));
    }
    // Keys go where the focus is, as they would for a user.
    void type(const QString& keys) {
        for (QChar c : keys) {
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::keyClick(to, c.toLatin1());
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(to, k, mods);
        // Enter commits an editor through a queued call.
        QApplication::processEvents();
    }
    QString lastMessage() const {
        return env.prompts.shown().isEmpty() ? QString() : env.prompts.shown().back().text;
    }
};

} // namespace

class TestInputGrid : public QObject {
    Q_OBJECT

private slots:
    void displayTextsOfEachKindOfRow();
    void headingOfColumnSevenFollowsTheCurrentLine();
    void typingALoanAndPaymentsThenCalculating();
    void unknownRulesOnTyping();
    void dateBeforeThePreviousRowAsks();
    void valuesOutsideTheRangesAreRefusedTypedAndPasted();
    void periodConflictingWithTheCompoundingAsks();
    void lineLimit();
    void rowSelectionWithTheMouse();
    void keyboard();
    void enterOnARateChangeRow();
    void bandsFollowTheViewOption();
};

void TestInputGrid::displayTextsOfEachKindOfRow() {
    Fixture f;
    f.loanAndPayments();
    TBufferInputClass rc = row(EventType::RateChange, d(2028, 2, 15), 7.25);
    TBufferInputClass pending = row(EventType::Payment, d(2028, 2, 15), 500);
    pending.number = -1;
    pending.numberText = "Unknown";
    pending.valueUnknown = -1;
    TBufferInputClass io = row(EventType::Payment, d(2030, 1, 15), 0, 6);
    io.amountText = kInterestOnlyText;
    io.seriesKind = code(SpecialSeries::InterestOnly);
    f.doc().rows().items.push_back(rc);
    f.doc().rows().items.push_back(pending);
    f.doc().rows().items.push_back(io);
    f.doc().renumberRows();
    f.doc().recomputeEndDate(5);
    f.grid->refresh();

    const QStringList expected[] = {
        {"1", "Loan", "01/15/2027", "$10,000.00", "1", "", ""},
        {"2", "Payment", "02/15/2027", "$888.49", "12", "Monthly", "01/15/2028"},
        {"3", "Rate Change", "02/15/2028", "7.2500%", "", "", ""},
        {"4", "Payment", "02/15/2028", "$500.00", "Unknown", "Monthly", "Pending"},
        {"5", "Payment", "01/15/2030", "Interest Only", "6", "Monthly", "06/15/2030"},
    };
    for (int line = 1; line <= 5; ++line)
        for (int col = 0; col < 7; ++col)
            QCOMPARE(f.cell(line, col), expected[line - 1][col]);
    // Rate change amounts are red and left-aligned; amounts right-aligned.
    QCOMPARE(f.index(3, C::AmountColumn).data(Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::red));
    QVERIFY(f.index(3, C::AmountColumn).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    QVERIFY(f.index(2, C::AmountColumn).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    // The interest-only amount and the spare lines cannot be edited.
    QVERIFY(!(f.index(5, C::AmountColumn).flags() & Qt::ItemIsEditable));
    QVERIFY(f.index(6, C::EventColumn).flags() & Qt::ItemIsEnabled);
    QCOMPARE(f.index(7, C::EventColumn).flags(), Qt::NoItemFlags);
    QCOMPARE(f.grid->model()->rowCount(), 30);
    // The model reads the document: no copy to go stale.
    f.doc().row(1)->amount = 2500;
    QCOMPARE(f.cell(1, C::AmountColumn), QString("$2,500.00"));
}

void TestInputGrid::headingOfColumnSevenFollowsTheCurrentLine() {
    Fixture f;
    f.loanAndPayments();
    QVERIFY(f.shown());
    f.grid->gotoCell(1, C::AmountColumn);
    QCOMPARE(f.grid->model()->headerData(C::SpecialColumn, Qt::Horizontal).toString(),
             QString("Points & Fees..."));
    f.grid->gotoCell(2, C::AmountColumn);
    QCOMPARE(f.grid->model()->headerData(C::SpecialColumn, Qt::Horizontal).toString(),
             QString("Special Series..."));
    QCOMPARE(f.grid->model()->headerData(C::NumberColumn, Qt::Horizontal).toString(),
             QString("# Periods"));
}

void TestInputGrid::typingALoanAndPaymentsThenCalculating() {
    Fixture f;
    QVERIFY(f.shown());
    QCOMPARE(f.doc().rowCount(), 1);
    f.grid->resetLines();
    f.grid->gotoCell(1, C::AmountColumn);
    f.type("10000");
    QVERIFY(qobject_cast<TEzNumEd*>(QApplication::focusWidget()));
    f.key(Qt::Key_Tab);
    QCOMPARE(f.doc().row(1)->amount, 10000.0);
    QVERIFY(f.controller.isModified());
    QVERIFY(!f.controller.resultsCurrent());
    QCOMPARE(f.grid->currentIndex().column(), int(C::NumberColumn));
    // The number is 1: Tab goes on to the first empty line, which takes a new row.
    QVERIFY(qobject_cast<TEzNumEd*>(QApplication::focusWidget())); // the number's editor
    f.key(Qt::Key_Tab);
    QCOMPARE(f.doc().rowCount(), 2);
    QCOMPARE(f.grid->currentLine(), 2);
    QCOMPARE(f.cell(2, C::EventColumn), QString("Payment"));
    QCOMPARE(f.cell(2, C::DateColumn), QString("02/15/2027")); // one month after the loan

    auto* amount = f.openEditor<TEzNumEd>(2, C::AmountColumn);
    QVERIFY(amount);
    f.type("U");
    QCOMPARE(f.cell(2, C::AmountColumn), QString("Unknown")); // at once
    f.key(Qt::Key_Tab);
    f.type("12");
    f.key(Qt::Key_Return);
    QCOMPARE(f.doc().row(2)->number, 12);
    QCOMPARE(f.cell(2, C::PeriodColumn), QString("Monthly"));
    QCOMPARE(f.cell(2, C::EndDateColumn), QString("01/15/2028"));

    QVERIFY(f.controller.setRateText("12"));
    QVERIFY2(f.controller.calculate(), qPrintable(f.env.shownTexts()));
    // 10,000 x 0.01 / (1 - 1.01^-12) = 888.4879 a month.
    QCOMPARE(f.cell(2, C::AmountColumn), QString("$888.49"));
}

void TestInputGrid::unknownRulesOnTyping() {
    Fixture f;
    f.loanAndPayments();
    f.doc().rows().items.push_back(row(EventType::Payment, d(2028, 2, 15), 100, 5));
    f.doc().renumberRows();
    f.grid->refresh();
    QVERIFY(f.shown());

    // Two rows may share an Unknown amount.
    auto* e = f.openEditor<TEzNumEd>(2, C::AmountColumn);
    QVERIFY(e);
    f.type("U");
    f.key(Qt::Key_Return);
    e = f.openEditor<TEzNumEd>(3, C::AmountColumn);
    f.type("u");
    f.key(Qt::Key_Return);
    QVERIFY(f.doc().row(2)->amountIsUnknown());
    QVERIFY(f.doc().row(3)->amountIsUnknown());
    QVERIFY(f.env.prompts.shown().isEmpty());

    // A second kind of Unknown is refused with its message; the number stays.
    f.openEditor<TEzNumEd>(3, C::NumberColumn);
    f.type("U");
    QCOMPARE(f.lastMessage(), QString(TGridRules::kRateUnknownText));
    QCOMPARE(f.env.prompts.shown().back().kind, PromptKind::Error);
    f.key(Qt::Key_Escape);
    QCOMPARE(f.doc().row(3)->number, 5);

    // An Unknown number excludes every other Unknown.
    f.doc().row(2)->amountText = "100";
    f.doc().row(2)->valueUnknown = 0;
    f.doc().row(3)->amountText = "100";
    f.doc().row(3)->valueUnknown = 0;
    f.doc().row(3)->number = -1;
    f.doc().row(3)->numberText = "Unknown";
    f.grid->refresh();
    f.env.prompts.clear();
    f.openEditor<TEzNumEd>(2, C::AmountColumn);
    f.type("U");
    QCOMPARE(f.lastMessage(), QString(TGridRules::kOneUnknownNumberText));
    f.key(Qt::Key_Escape);
    QVERIFY(!f.doc().row(2)->amountIsUnknown());
}

void TestInputGrid::dateBeforeThePreviousRowAsks() {
    Fixture f;
    f.loanAndPayments();
    QVERIFY(f.shown());
    auto* date = f.openEditor<TGridDateEdit>(2, C::DateColumn);
    QVERIFY(date);
    QCOMPARE(date->date(), QDate(2027, 2, 15));
    date->setDate(QDate(2026, 12, 1));
    f.env.prompts.answerNext(PromptAnswer::Cancel);
    f.key(Qt::Key_Return);
    QCOMPARE(f.lastMessage(), QString(TGridRules::kDateSequenceQuestion));
    QCOMPARE(f.env.prompts.shown().back().buttons, PromptButtons::OkCancel);
    QCOMPARE(f.env.prompts.shown().back().kind, PromptKind::None);
    QCOMPARE(f.cell(2, C::DateColumn), QString("02/15/2027"));
    QCOMPARE(f.cell(2, C::EndDateColumn), QString("01/15/2028"));
    QVERIFY(!f.controller.dateChecking());
    // Date checking stays off: an earlier date is now taken without a question.
    f.env.prompts.clear();
    date = f.openEditor<TGridDateEdit>(2, C::DateColumn);
    date->setDate(QDate(2026, 12, 1));
    f.key(Qt::Key_Return);
    QVERIFY(f.env.prompts.shown().isEmpty());
    QCOMPARE(f.cell(2, C::DateColumn), QString("12/01/2026"));
}

// The grid keeps the ranges the file reader and the engine keep: dates 1/1/1900 to
// 12/31/9999 (a series' last date too), amounts up to 999,999,999.99. A date typed or
// pasted outside them is refused and changes nothing.
void TestInputGrid::valuesOutsideTheRangesAreRefusedTypedAndPasted() {
    Fixture f;
    f.loanAndPayments();
    QVERIFY(f.shown());
    QVERIFY(f.openEditor<TGridDateEdit>(2, C::DateColumn));
    f.type("12311899");
    f.key(Qt::Key_Return);
    QCOMPARE(f.lastMessage(), QString(TGridRules::kDateRangeText));
    QCOMPARE(f.cell(2, C::DateColumn), QString("02/15/2027"));

    struct Case {
        const char* what;
        int column;
        const char* pasted;
        const char* message;
    };
    const Case refused[] = {
        {"the typo year of a date copied from the label", C::DateColumn, "2/1/0225",
         TGridRules::kDateRangeText},
        {"a date before 1900", C::DateColumn, "12/31/1899", TGridRules::kDateRangeText},
        {"an amount of a billion", C::AmountColumn, "1,000,000,000.00",
         TGridRules::kAmountRangeText},
        {"an amount in exponent form", C::AmountColumn, "-9.14e53", TGridRules::kAmountRangeText},
    };
    for (const Case& c : refused) {
        f.env.prompts.clear();
        f.grid->setCurrentIndex(f.index(2, c.column));
        QVERIFY2(f.grid->pasteCellText(QString::fromLatin1(c.pasted)), c.what);
        QCOMPARE(f.lastMessage(), QString(c.message));
        QCOMPARE(f.cell(2, C::DateColumn), QString("02/15/2027"));
        QCOMPARE(f.doc().row(2)->amount, 888.49);
    }
    // The largest amount is taken.
    f.env.prompts.clear();
    f.grid->setCurrentIndex(f.index(2, C::AmountColumn));
    QVERIFY(f.grid->pasteCellText(QStringLiteral("999,999,999.99")));
    QVERIFY2(f.env.prompts.shown().isEmpty(), qPrintable(f.env.shownTexts()));
    QCOMPARE(f.doc().row(2)->amount, 999999999.99);

    // Twelve months from 2/15/9999 would end in January 10000: refused; a single
    // payment on that date is taken, and then a number that carries it past 9999 is not.
    f.grid->setCurrentIndex(f.index(2, C::DateColumn));
    f.grid->pasteCellText(QStringLiteral("2/15/9999"));
    QCOMPARE(f.lastMessage(), QString(TGridRules::kDateRangeText));
    QCOMPARE(f.cell(2, C::DateColumn), QString("02/15/2027"));
    f.env.prompts.clear();
    f.grid->setCurrentIndex(f.index(2, C::NumberColumn));
    QVERIFY(f.grid->pasteCellText(QStringLiteral("1")));
    f.grid->setCurrentIndex(f.index(2, C::DateColumn));
    QVERIFY(f.grid->pasteCellText(QStringLiteral("2/15/9999")));
    QCOMPARE(f.cell(2, C::DateColumn), QString("02/15/9999"));
    f.env.prompts.clear();
    f.grid->setCurrentIndex(f.index(2, C::NumberColumn));
    QVERIFY(f.grid->pasteCellText(QStringLiteral("12")));
    QCOMPARE(f.lastMessage(), QString(TGridRules::kDateRangeText));
    QCOMPARE(f.doc().row(2)->number, 1);
}

void TestInputGrid::periodConflictingWithTheCompoundingAsks() {
    Fixture f;
    f.loanAndPayments();
    f.doc().setCompounding(Frequency::Monthly);
    f.doc().setPaymentFrequency(Frequency::Monthly);
    QVERIFY(f.shown());
    auto* period = f.openEditor<QComboBox>(2, C::PeriodColumn);
    QVERIFY(period);
    QCOMPARE(period->count(), 11);
    f.env.prompts.answerNext(PromptAnswer::No);
    period->setCurrentIndex(code(Frequency::Weekly) - 1);
    f.key(Qt::Key_Return);
    QCOMPARE(f.lastMessage(), QString("Would you like to change the current Compounding to Weekly?"));
    QCOMPARE(f.env.prompts.shown().back().buttons, PromptButtons::YesNo);
    QCOMPARE(f.cell(2, C::PeriodColumn), QString("Monthly"));
    QCOMPARE(f.doc().compounding(), Frequency::Monthly);

    QSignalSpy changed(f.grid, &TInputGrid::compoundingChanged);
    period = f.openEditor<QComboBox>(2, C::PeriodColumn);
    f.env.prompts.answerNext(PromptAnswer::Yes);
    period->setCurrentIndex(code(Frequency::Weekly) - 1);
    f.key(Qt::Key_Return);
    QCOMPARE(f.doc().compounding(), Frequency::Weekly);
    QCOMPARE(f.cell(2, C::PeriodColumn), QString("Weekly"));
    QCOMPARE(changed.count(), 1);
}

void TestInputGrid::lineLimit() {
    Fixture f;
    f.loanAndPayments();
    while (f.doc().rowCount() < 1608)
        f.doc().rows().items.push_back(f.doc().row(2)->duplicate());
    f.doc().renumberRows();
    f.grid->resetLines();
    QCOMPARE(f.grid->model()->rowCount(), TGridRules::kMaxLines);
    QCOMPARE(f.grid->appendRow(), 1609);
    QVERIFY(f.env.prompts.shown().isEmpty());
    QCOMPARE(f.grid->appendRow(), 0);
    QCOMPARE(f.lastMessage(), QString(TGridRules::kOverMaxText));
    QCOMPARE(f.doc().rowCount(), 1609);
    QCOMPARE(f.grid->model()->rowCount(), TGridRules::kMaxLines);
    // The "#" column shows four-digit line numbers whole, in a narrow window too.
    for (int gridWidth : {600, 860}) {
        f.grid->resize(gridWidth, 400);
        QApplication::processEvents();
        const QModelIndex last = f.index(1609, C::LineColumn);
        QCOMPARE(last.data().toString(), QString("1609"));
        const QFont font = last.data(Qt::FontRole).value<QFont>();
        const int margin =
            f.grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.grid) + 1;
        QVERIFY2(QFontMetrics(font).horizontalAdvance(QString("1609")) + 2 * margin <=
                     f.grid->columnWidth(C::LineColumn),
                 qPrintable(QString::number(f.grid->columnWidth(C::LineColumn))));
    }

    // A file may hold more rows than the grid would make: their numbers show whole too.
    while (f.doc().rowCount() < 10958)
        f.doc().rows().items.push_back(f.doc().row(2)->duplicate());
    f.doc().renumberRows();
    f.grid->resetLines();
    const QModelIndex last = f.index(10958, C::LineColumn);
    QCOMPARE(last.data().toString(), QString("10958"));
    QVERIFY(
        QFontMetrics(last.data(Qt::FontRole).value<QFont>()).horizontalAdvance(QString("10958")) <=
        f.grid->columnWidth(C::LineColumn));

    // Appending the 25th row of a short document brings five more lines.
    Fixture g;
    g.loanAndPayments();
    while (g.doc().rowCount() < 24)
        g.grid->appendRow();
    QCOMPARE(g.grid->model()->rowCount(), 30);
    g.grid->appendRow();
    QCOMPARE(g.grid->model()->rowCount(), 35);
}

void TestInputGrid::rowSelectionWithTheMouse() {
    Fixture f;
    f.loanAndPayments();
    for (int i = 0; i < 3; ++i)
        f.grid->appendRow();
    QVERIFY(f.shown());
    auto at = [&](int line, int column) {
        return f.grid->visualRect(f.index(line, column)).center();
    };
    QWidget* vp = f.grid->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(2, C::LineColumn));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, at(4, C::LineColumn));
    QCOMPARE(f.grid->selectedRows(), (QList<int>{2, 4}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(5, C::LineColumn));
    QCOMPARE(f.grid->selectedRows(), (QList<int>{2, 4, 5}));
    // A click on a data cell clears the selection.
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(3, C::DateColumn));
    QVERIFY(f.grid->selectedRows().isEmpty());
    // A right click selects the row and asks for the row menu.
    QSignalSpy menu(f.grid, &TInputGrid::rowMenuRequested);
    QTest::mouseClick(vp, Qt::RightButton, {}, at(3, C::AmountColumn));
    QCOMPARE(menu.count(), 1);
    QCOMPARE(f.grid->selectedRows(), (QList<int>{3}));
    QCOMPARE(f.controller.currentRow(), 3);
    // Below the first empty line nothing happens.
    QTest::mouseClick(vp, Qt::RightButton, {}, at(10, C::AmountColumn));
    QCOMPARE(menu.count(), 1);
    f.grid->selectAllRows();
    QVERIFY(f.grid->allRowsSelected());
    QVERIFY(f.controller.allRowsSelected());
}

void TestInputGrid::keyboard() {
    Fixture f;
    f.loanAndPayments();
    QVERIFY(f.shown());
    // Ctrl+arrows move between cells, never into column 0.
    f.grid->gotoCell(1, C::EventColumn);
    f.key(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(f.grid->currentIndex().column(), int(C::EventColumn));
    f.key(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(f.grid->currentLine(), 2);
    // On the last row, Down stays.
    f.key(Qt::Key_Down);
    QCOMPARE(f.grid->currentLine(), 2);
    // Tab through a series: Frequency is visited, then the next line's event.
    f.grid->gotoCell(2, C::NumberColumn);
    f.key(Qt::Key_Tab);
    QCOMPARE(f.grid->currentIndex().column(), int(C::PeriodColumn));
    f.key(Qt::Key_Tab);
    QCOMPARE(f.grid->currentLine(), 3);
    QCOMPARE(f.doc().rowCount(), 3);
    // Shift+Tab on the first event cell goes back to the rate box.
    QSignalSpy back(f.grid, &TInputGrid::leaveToRateBox);
    f.grid->gotoCell(1, C::EventColumn);
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(back.count(), 1);
    // Delete asks the controller to delete the selected lines.
    QSignalSpy deleted(f.controller.action(CalcCommand::EditDelete), &QAction::triggered);
    f.grid->gotoCell(3, C::EventColumn);
    f.key(Qt::Key_Delete);
    QCOMPARE(deleted.count(), f.controller.action(CalcCommand::EditDelete)->isEnabled() ? 1 : 0);
}

// Enter on a Rate Change row: from the rate it goes on to the next line; on the empty
// "# Periods" cell it stays where it is and appends nothing.
void TestInputGrid::enterOnARateChangeRow() {
    Fixture f;
    f.loanAndPayments();
    f.doc().rows().items.push_back(row(EventType::RateChange, d(2028, 1, 15), 7.25));
    f.doc().rows().items.push_back(row(EventType::Payment, d(2028, 2, 15), 500, 12));
    f.doc().renumberRows();
    f.grid->refresh();
    QVERIFY(f.shown());
    QCOMPARE(f.cell(3, C::NumberColumn), QString());
    f.grid->gotoCell(3, C::NumberColumn);
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->currentLine(), 3);
    QCOMPARE(f.grid->currentIndex().column(), int(C::NumberColumn));
    QCOMPARE(f.doc().rowCount(), 4);
    f.grid->gotoCell(3, C::AmountColumn);
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->currentLine(), 4);
    QCOMPARE(f.grid->currentIndex().column(), int(C::EventColumn));

    // The same cell as the last row: still no new row.
    f.doc().rows().items.pop_back();
    f.doc().renumberRows();
    f.grid->refresh();
    f.grid->gotoCell(3, C::NumberColumn);
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->currentLine(), 3);
    QCOMPARE(f.doc().rowCount(), 3);
}

void TestInputGrid::bandsFollowTheViewOption() {
    Fixture f;
    f.loanAndPayments();
    f.grid->setBanding(false);
    QVERIFY(!f.index(2, C::DateColumn).data(Qt::BackgroundRole).isValid());
    f.grid->setBanding(true);
    QVERIFY(f.index(2, C::DateColumn).data(Qt::BackgroundRole).isValid());
    QVERIFY(!f.index(1, C::DateColumn).data(Qt::BackgroundRole).isValid());
}

TAMSEL_QTEST_SUITE(TestInputGrid)

#include "test_input_grid.moc"
