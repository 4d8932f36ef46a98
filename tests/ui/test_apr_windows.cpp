// The Totals, Balance, APR detail and APR disclosure windows through the classic
// window's commands: the unknowns question, the balloon row the grid shows, the APR
// detail text on the clipboard, and the two printed pages read back from PDF.
#include "qtest_suites.h"
#include "classic/apr_commands.h"
#include "report_windows/apr_detail_form.h"
#include "report_windows/apr_info_dlg.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "grid/ez_num_ed.h"
#include "report_windows/report_preview_dlg.h"
#include "row_commands.h"
#include "schedule_output.h"
#include "report_windows/tamsel_balance_dlg.h"
#include "classic/tamsel_calc.h"
#include "report_windows/tamsel_compare_dlg.h"
#include "dialogs/tamsel_extra_payments_dlg.h"
#include "report_windows/tamsel_totals.h"
#include "window_test_env.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QClipboard>
#include <QChart>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QComboBox>
#include <QProcessEnvironment>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using C = CalcCommand;

namespace {

struct Window {
    WindowTestEnv env;
    TcalcTamsel window{env.store.get(), &env.prompts, &env.dialogs};
    TcalcController& c = window.controller();
    TbufTamsel& doc = c.document();
};

double cents(long double v) {
    return std::round(static_cast<double>(v) * 100) / 100;
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString money(long double v) {
    return QString::fromStdString(TMasks(RegionalSettings::unitedStates()).formatAmount(v));
}

} // namespace

class TestAprWindows : public QObject {
    Q_OBJECT

private slots:
    void unknownsQuestion_data();
    void unknownsQuestion();
    void totalsShowTheSums();
    void balloonRowReachesTheGrid();
    void balanceMessagesGoThroughThePrompts();
    void extraPaymentsShowBeforeAndAfterAndUndoAsOneStep();
    void compareShowsTheScenariosSideBySide();
    void compareACopyChangedAndWatched();
    void compareOffersTheOtherWindowsDocuments();
    void compareAsksTheProgramsOtherInstances();
    void aprDetailNeedsAprInformation();
    void aprDetailClipboardHoldsEveryFigure();
    void premiumWithoutKindIsRefused();
    void printedPagesCarryTheEngineFigures();
    void titlesAndMnemonicsFromTheClassicWindow();
};

// Yes calculates and opens the window; No opens nothing and leaves the Unknown.
void TestAprWindows::unknownsQuestion_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("yes");
    const struct {
        C command;
        const char* question;
        const char* dialog;
    } commands[] = {{C::Totals, kTotalsUnknownsQuestion, "frmTotals"},
                    {C::Balance, kBalanceUnknownsQuestion, "frmBalanceDlg"}};
    for (const auto& c : commands) {
        for (const bool yes : {true, false})
            QTest::addRow("%s %s", c.dialog, yes ? "yes" : "no")
                << static_cast<int>(c.command) << QString::fromLatin1(c.question)
                << QString::fromLatin1(c.dialog) << yes;
    }
}

void TestAprWindows::unknownsQuestion() {
    QFETCH(int, command);
    QFETCH(QString, question);
    QFETCH(QString, dialog);
    QFETCH(bool, yes);
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    w.env.prompts.answerNext(yes ? PromptAnswer::Yes : PromptAnswer::No);
    w.c.trigger(static_cast<C>(command));
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].text, question);
    QCOMPARE(w.env.prompts.shown()[0].buttons, PromptButtons::YesNo);
    QCOMPARE(w.env.dialogs.ran, yes ? QStringList{dialog} : QStringList{});
    QCOMPARE(w.doc.row(2)->amountIsUnknown(), !yes);
}

// A standard loan: one "Loan" and one "Payment" total, no per-name boxes; the sums are
// the schedule's.
void TestAprWindows::totalsShowTheSums() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    w.env.prompts.answerNext(PromptAnswer::Yes);
    TfrmTotals* t = nullptr;
    w.env.dialogs.answer = [&](QDialog& d) {
        t = dynamic_cast<TfrmTotals*>(&d);
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::Totals);
    QVERIFY2(t != nullptr, qPrintable(w.env.shownTexts()));
    QCOMPARE(t->gbLoanTotal->title(), QStringLiteral(" Loan "));
    QCOMPARE(t->gbPmtTotal->title(), QStringLiteral(" Payment "));
    QCOMPARE(t->gbInterest->title(), QStringLiteral(" Interest "));
    QCOMPARE(cents(t->edtTotalLoan->numValue()), 25000.00);
    QCOMPARE(cents(t->edtTotalPmt->numValue()), 30489.25);
    QCOMPARE(cents(t->edtInterest->numValue()), cents(w.doc.totalInterest()));
    // The disclosure of the loan: 25,000 less 375 points and 295 fees is financed, and
    // the payments cost 30,489.25 - 24,330.00 beyond it.
    QCOMPARE(t->gbAmountFinanced->title(), QStringLiteral(" Amount Financed "));
    QCOMPARE(t->gbFinanceCharge->title(), QStringLiteral(" Finance Charge "));
    QVERIFY(!t->gbAmountFinanced->isHidden());
    QCOMPARE(cents(t->edtAmountFinanced->numValue()), 24330.00);
    QCOMPARE(cents(t->edtFinanceCharge->numValue()), 6159.25);
    QVERIFY(t->gbLoan[0]->isHidden());
    QVERIFY(t->gbIntPaid->isHidden());
    QVERIFY(t->btnOk->geometry().bottom() < t->height());
}

// Two payments of 300 leave a balance open (rounding "Open Balance"); Create Balloon on
// 15 May appends the payment that pays it off, and the window's grid shows the new row.
void TestAprWindows::balloonRowReachesTheGrid() {
    Window w;
    w.doc.setNominalRate(12);
    w.doc.setClock([] { return serialFromCivil(2024, 1, 15); });
    w.c.newDocument();
    w.doc.setRoundingOption(RoundingOption::OpenBalance);
    w.doc.row(1)->date = serialFromCivil(2024, 1, 15);
    w.doc.row(1)->amount = 1000;
    w.doc.row(1)->amountText = "1000";
    TRowCommands(w.doc).appendRow();
    TBufferInputClass& pay = *w.doc.row(2);
    pay.date = serialFromCivil(2024, 2, 15);
    pay.amount = 300;
    pay.amountText = "300";
    pay.number = 2;
    pay.numberText = "2";
    pay.period = Frequency::Monthly;
    w.doc.recomputeEndDate(2);
    QVERIFY(w.c.setRateText(QStringLiteral("12")));
    emit w.c.rowsChanged();
    auto* grid = qobject_cast<QAbstractItemView*>(w.window.gridWidget());
    QVERIFY(grid != nullptr && grid->model() != nullptr);
    QAbstractItemModelTester tester(grid->model());

    w.env.dialogs.answer = [&](QDialog& d) {
        auto& b = dynamic_cast<TfrmBalanceDlg&>(d);
        b.dtpBalanceDate->setDate(QDate(2024, 5, 15));
        b.btnCalculate->click();
        // By hand: 1000 -> 710.00 -> 417.10 (15 Mar) -> 421.27 (15 Apr) -> 425.48.
        if (cents(b.edtBalance->numValue()) != 425.48 || !b.btnBalloon->isEnabled())
            return int(QDialog::Rejected);
        b.btnBalloon->click();
        return b.result();
    };
    w.c.trigger(C::Balance);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(w.doc.rowCount(), 3);
    QCOMPARE(cents(w.doc.row(3)->amount), 425.48);
    QCOMPARE(w.doc.row(3)->eventType, EventType::Payment);
    QVERIFY(grid->model()->rowCount() >= 3);
    QStringList row3;
    for (int col = 0; col < grid->model()->columnCount(); ++col)
        row3 << grid->model()->index(2, col).data().toString();
    QVERIFY2(row3.join('|').contains(QLatin1String("425.48")), qPrintable(row3.join('|')));
    QVERIFY2(row3.join('|').contains(QLatin1String("5/15/2024")), qPrintable(row3.join('|')));
    QVERIFY(grid->model()->index(3, 3).data().toString().isEmpty());
    QVERIFY(w.c.isModified());
}

// 10,000 once with payment 12 of the 30-year example, keeping the payment: before 360
// payments and 255,085.82 of interest, after 315 payments, the last 236.23, 47,909.63
// saved (the document tests check these against an amortization by hand). OK puts the
// rows in; one Undo takes them all back.
void TestAprWindows::extraPaymentsShowBeforeAndAfterAndUndoAsOneStep() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    const int rowsBefore = w.doc.rowCount();
    QString shown;
    w.env.dialogs.answer = [&](QDialog& d) {
        auto& x = dynamic_cast<TfrmExtraPaymentsDlg&>(d);
        x.edtAmount->setValue(0);
        if (x.buttons->button(QDialogButtonBox::Ok)->isEnabled() || x.lblMessage->text().isEmpty())
            return int(QDialog::Rejected); // no amount: a message, and no OK
        x.edtAmount->setValue(10000);
        x.dtpFrom->setDate(QDate(2026, 1, 1));
        x.rbKeepPayment->setChecked(true);
        QStringList figures;
        for (int line = 0; line < 6; ++line)
            figures << x.figureText(line, false) + " -> " + x.figureText(line, true);
        shown = figures.join(QStringLiteral(" | "));
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::ExtraPayments);
    QCOMPARE(shown, QStringLiteral("1/1/2055 -> 4/1/2051 | 360 -> 315 | 1,264.14 -> 1,264.14 | "
                                   "1,259.56 -> 236.23 | 255,085.82 -> 207,176.19 |  -> 47,909.63"));
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QVERIFY(w.doc.rowCount() > rowsBefore);
    QCOMPARE(w.doc.row(w.doc.rowCount())->amount, 236.23);
    QVERIFY(w.c.isModified());
    QCOMPARE(w.c.action(C::EditUndo)->text(), QStringLiteral("&Undo Extra Payments"));
    w.c.trigger(C::EditUndo);
    QCOMPARE(w.doc.rowCount(), rowsBefore);
    QVERIFY(w.doc.row(2)->amountIsUnknown());
}

// The example beside a copy at 5.5 %: the table shows both payments (1,264.14 and the
// annuity 1,135.58), both totals and the difference; each chart has a line per scenario;
// the workbook is written. The window's document keeps its Unknown.
void TestAprWindows::compareShowsTheScenariosSideBySide() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    QFile in(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString lower = w.env.dir.filePath(QStringLiteral("lower.tm1"));
    QFile out(lower);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(in.readAll().replace("<NominalAnnualRate>0.065", "<NominalAnnualRate>0.055"));
    out.close();
    const QString sheet = w.env.dir.filePath(QStringLiteral("compare.xlsx"));
    const QString pdf = w.env.dir.filePath(QStringLiteral("compare.pdf"));
    QStringList column[2];
    int lines[2] = {};
    w.env.dialogs.answer = [&](QDialog& d) {
        auto& x = dynamic_cast<TfrmCompareDlg&>(d);
        if (!x.addFile(lower) || !x.exportWorkbook(sheet))
            return int(QDialog::Rejected);
        for (int col = 0; col < 2; ++col)
            for (int r = 1; r < x.table->rowCount(); ++r)
                column[col] << x.table->item(r, col)->text();
        if (!exportReport(x.report(), pdf).isEmpty())
            return int(QDialog::Rejected);
        lines[0] = static_cast<int>(x.balanceChart->series().size());
        lines[1] = static_cast<int>(x.interestChart->series().size());
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::FileCompare);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(column[0].join('|'), QStringLiteral("1,264.14|1,264.14|360|1/1/2055|455,085.82|"
                                                 "255,085.82|6.500 %|0.00|0"));
    QCOMPARE(column[1].join('|'), QStringLiteral("1,135.58|1,135.58|360|1/1/2055|408,806.90|"
                                                 "208,806.90|5.500 %|-46,278.92|0"));
    QCOMPARE(lines[0], 2);
    QCOMPARE(lines[1], 2);
    QVERIFY(QFileInfo(sheet).size() > 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* expected : {"Comparison of scenarios", "Regular payment", "1,135.58",
                                     "255,085.82", "-46,278.92"})
            QVERIFY2(printed.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QLatin1String(" in ") + printed.right(900)));
    }
    QVERIFY(w.doc.row(2)->amountIsUnknown());
}

namespace {

// The example's loan at `rate` (a fraction), independently: monthly on a 360-day year,
// i = rate / 12; the level payment of the closed form 200,000 i / (1 - (1 + i)^-360);
// interest rounded to the cent each month, the last payment what is still owed.
struct ExampleAt {
    double payment = 0;
    double interest = 0;
};
ExampleAt exampleAt(double rate) {
    const double i = rate / 12;
    ExampleAt e;
    e.payment = cents(200000 * i / (1 - std::pow(1 + i, -360)));
    double balance = 200000;
    long double interest = 0;
    for (int n = 1; n <= 360; ++n) {
        const double charged = cents(balance * i);
        interest += charged;
        balance = n == 360 ? 0 : cents(balance + charged - e.payment);
    }
    e.interest = cents(interest);
    return e;
}

QString number(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

// The figures of a column of the comparison table, joined.
QString columnOf(const TfrmCompareDlg& x, int col) {
    QStringList texts;
    for (int r = 1; r < x.table->rowCount(); ++r)
        texts << x.table->item(r, col)->text();
    return texts.join('|');
}

// The comparison window's column of the copy for the example at 5.5 %, paid off when the
// example is.
QString columnAt55() {
    const ExampleAt e = exampleAt(0.055);
    return QStringList{number(e.payment), number(e.payment), QStringLiteral("360"),
                       QStringLiteral("1/1/2055"), number(200000 + e.interest), number(e.interest),
                       QStringLiteral("5.500 %"), number(e.interest - 255085.82), QStringLiteral("0")}
        .join('|');
}

// File > Compare... in `w` with the first document the Add menu lists: the names listed
// and the figures of that document's column.
std::pair<QStringList, QString> compareWithFirstOpenDocument(Window& w) {
    QStringList names;
    QString column;
    w.env.dialogs.answer = [&](QDialog& d) {
        auto& x = dynamic_cast<TfrmCompareDlg&>(d);
        names = x.openDocuments();
        if (!x.addOpenDocument(0))
            return int(QDialog::Rejected);
        column = columnOf(x, 1);
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::FileCompare);
    return {names, column};
}

} // namespace

// "A copy of this one": the rate field of the copy typed to 5.5 % re-solves the copy's
// payment and its column; the payment field shows the payment solved and cannot be typed
// in. Solving for the number of payments with a payment below the interest says why beside
// the fields and keeps the column; 1,500 gives the closed-form count
// n = -ln(1 - 200,000 i / 1,500) / ln(1 + i) = 206.5, rounded: the last payment takes what
// is still owed. Print... goes through the dialog factory;
// the window's document keeps its Unknown.
void TestAprWindows::compareACopyChangedAndWatched() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    const QString pdf = w.env.dir.filePath(QStringLiteral("copy.pdf"));
    const int rate = static_cast<int>(ScenarioFigure::Rate);
    const int payment = static_cast<int>(ScenarioFigure::Payment);
    const int payments = static_cast<int>(ScenarioFigure::Payments);
    QString at55, keptColumn, problem, exported = QStringLiteral("not printed");
    QString countShown;
    double solvedPayment = 0, solvedCount = 0;
    bool readOnly = false, shown = false;
    w.env.dialogs.answer = [&](QDialog& d) {
        if (auto* preview = dynamic_cast<TfrmReportPreview*>(&d)) {
            exported = preview->exportTo(pdf);
            return int(QDialog::Accepted);
        }
        auto& x = dynamic_cast<TfrmCompareDlg&>(d);
        if (!x.addCopy())
            return int(QDialog::Rejected);
        shown = x.grpCopy->isVisibleTo(&x);
        readOnly = x.spnFigure[payment]->isReadOnly();
        // Typed key by key: each key recalculates, and the field keeps what is typed.
        x.spnFigure[rate]->selectAll();
        QTest::keyClicks(x.spnFigure[rate], QStringLiteral("5.5"));
        at55 = columnOf(x, 1);
        solvedPayment = x.spnFigure[payment]->value();
        x.btnPrint->click();
        x.cboSolveFor->setCurrentIndex(x.cboSolveFor->findText(QStringLiteral("Number of payments")));
        x.spnFigure[payment]->setValue(500);
        problem = x.lblCopyProblem->text();
        keptColumn = columnOf(x, 1);
        x.spnFigure[payment]->setValue(1500);
        solvedCount = x.spnFigure[payments]->value();
        countShown = x.table->item(3, 1)->text();
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::FileCompare);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QVERIFY(shown);
    QVERIFY(readOnly);
    QCOMPARE(at55, columnAt55());
    QCOMPARE(solvedPayment, exampleAt(0.055).payment);
    QVERIFY(!problem.isEmpty());
    QCOMPARE(keptColumn, at55);
    const double i = 0.055 / 12;
    const double n = -std::log(1 - 200000 * i / 1500) / std::log(1 + i);
    QCOMPARE(solvedCount, std::round(n));
    QCOMPARE(countShown, QString::number(std::round(n)));
    QCOMPARE(w.env.dialogs.ran,
             (QStringList{QStringLiteral("frmCompareDlg"), QStringLiteral("frmReportPreview")}));
    QCOMPARE(exported, QString());
    const QString printed = pdfText(pdf);
    for (const QString& expected : {QStringLiteral("Copy 1"), number(exampleAt(0.055).payment)})
        QVERIFY2(printed.contains(expected), qPrintable(expected + QLatin1String(" in ") + printed));
    QVERIFY(w.doc.row(2)->amountIsUnknown());
    QCOMPARE(w.doc.nominalRate(), 6.5);
}

// The Add menu lists the documents of the program's other windows as they stand in memory:
// an unsaved change to the rate (5.5 %) is compared, and the name says it is not saved.
void TestAprWindows::compareOffersTheOtherWindowsDocuments() {
    Window a;
    Window b;
    QVERIFY(a.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    QVERIFY(b.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    b.doc.setNominalRate(5.5);
    b.c.markEdited();
    const auto [names, column] = compareWithFirstOpenDocument(a);
    QVERIFY2(a.env.prompts.shown().isEmpty(), qPrintable(a.env.shownTexts()));
    QCOMPARE(names, QStringList{QStringLiteral("mortgage-30y-payment-unknown.tm1 (not saved)")});
    QCOMPARE(column, columnAt55());
    QVERIFY(b.doc.row(2)->amountIsUnknown());
}

// Another running instance of the program answers with its window's document.
void TestAprWindows::compareAsksTheProgramsOtherInstances() {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../app/tamsel");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program tamsel is not built");
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    const QString run = w.env.dir.filePath(QStringLiteral("run"));
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAMSEL_DATA_DIR"), w.env.dir.filePath(QStringLiteral("other")));
    env.insert(QStringLiteral("TAMSEL_RUNTIME_DIR"), run);
    other.setProcessEnvironment(env);
    other.start(program, {WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")});
    QVERIFY(other.waitForStarted());
    const QString socket = run + QLatin1Char('/') + QString::number(other.processId());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);
    const auto [names, column] = compareWithFirstOpenDocument(w);
    other.kill();
    other.waitForFinished();
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QCOMPARE(names, QStringList{QStringLiteral("mortgage-30y-payment-unknown.tm1")});
    QVERIFY2(column.startsWith(QStringLiteral("1,264.14|1,264.14|360|1/1/2055|455,085.82|255,085.82")),
             qPrintable(column));
}

void TestAprWindows::balanceMessagesGoThroughThePrompts() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    QVERIFY(w.c.calculate());
    w.env.dialogs.answer = [&](QDialog& d) {
        auto& b = dynamic_cast<TfrmBalanceDlg&>(d);
        // Both Unknown: the one message of the window, nothing computed.
        b.setDateUnknown(true);
        b.btnCalculate->click();
        // A date before the loan.
        b.setDateUnknown(false);
        b.dtpBalanceDate->setDate(QDate(2024, 12, 1));
        b.btnCalculate->click();
        QTest::keyClick(b.dtpBalanceDate, Qt::Key_U);
        if (!b.dateUnknown())
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::Balance);
    QCOMPARE(w.env.prompts.shown().size(), 2);
    QCOMPARE(w.env.prompts.shown()[0].text, QString::fromLatin1(kOnlyOneUnknownText));
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Information);
    QCOMPARE(w.env.prompts.shown()[1].text, QString::fromLatin1(kBalanceBeforeFirstEventText));
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("frmBalanceDlg")});
}

void TestAprWindows::aprDetailNeedsAprInformation() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    QVERIFY(w.c.calculate());
    w.doc.report().aprInfo = false;
    w.c.requestPage(TcalcController::SchedulePage);
    w.c.trigger(C::AprDetail);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].text, QString::fromLatin1(kAprNotCalculatedText));
    QVERIFY(w.env.dialogs.ran.isEmpty());
}

// Copy puts every figure of the window on the clipboard, the values right-aligned in
// one column on each side of the tab.
void TestAprWindows::aprDetailClipboardHoldsEveryFigure() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    QVERIFY(w.c.calculate());
    w.doc.report().aprInfo = true;
    w.c.requestPage(TcalcController::SchedulePage);
    QStringList boxes;
    w.env.dialogs.answer = [&](QDialog& d) {
        auto& detail = dynamic_cast<TfrmAPRDetail&>(d);
        for (QLineEdit* e : detail.findChildren<QLineEdit*>())
            if (!e->text().isEmpty() && e->objectName().startsWith("edt"))
                boxes << e->text();
        detail.findChild<QPushButton*>("btnCopy")->click();
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::AprDetail);
    QCOMPARE(boxes.size(), 23); // 13 amounts and 10 numbers
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY(text.startsWith(QStringLiteral("APR Detail\r\n\r\n")));
    for (const QString& v : boxes)
        QVERIFY2(text.contains(v), qPrintable(v));
    for (const char* v : {"$24,330.00", "$6,159.25", "$30,489.25", "$375.00", "$295.00",
                          "01/10/2025", "03/01/2025", "02/01/2030", "0.7333", "9.0268%"})
        QVERIFY2(text.contains(QLatin1String(v)), v);
    int tab = -1, end = -1, lines = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (!line.contains('\t'))
            continue;
        ++lines;
        if (tab < 0) {
            tab = line.indexOf('\t');
            end = line.size();
        }
        QCOMPARE(line.indexOf('\t'), tab);
        QCOMPARE(line.size(), end);
    }
    QCOMPARE(lines, 13);
}

// A premium without an insurance kind: the error, the dialog stays, nothing is stored.
void TestAprWindows::premiumWithoutKindIsRefused() {
    WindowTestEnv env;
    TfrmAprInfo dlg(env.prompts, env.store.get(), true);
    TfrmAprInfoTransferClass r;
    r.insuranceLife = false;
    r.insurance = "$8.00 a month";
    dlg.setRecord(r);
    dlg.accept();
    QCOMPARE(env.prompts.shown().size(), 1);
    QCOMPARE(env.prompts.shown()[0].text, QStringLiteral("Premium should be checked "));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    dlg.rbCreditDisability->setChecked(true);
    dlg.textField("edtCreditor")->setText("First Prairie Bank");
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.record().insuranceDisability, true);
    QCOMPARE(env.store->creditor(CreditorField::Creditor), std::string("First Prairie Bank"));
    QCOMPARE(env.store->readString("APRForm", "InsurenceText", false, ""),
             std::string("$8.00 a month"));
}

// The disclosure (after OK in its dialog, stored in the document) and the APR detail
// page as PDF: the four figures read back equal the engine's.
void TestAprWindows::printedPagesCarryTheEngineFigures() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    QVERIFY(w.c.calculate());
    w.doc.report().aprInfo = true;
    w.c.requestPage(TcalcController::SchedulePage);
    const TAprDetailRecord r = aprDetailOf(w.doc);
    const QString apr = QString::number(w.doc.apr(), 'f', 3) + "%";
    const QStringList figures = {apr, money(r.totalFinanceCharge), money(r.netAmountFinanced),
                                 money(r.totalOfPayments)};
    QCOMPARE(figures, (QStringList{"9.027%", "$6,159.25", "$24,330.00", "$30,489.25"}));

    const QString dir = w.env.dir.path();
    w.env.dialogs.answer = [&](QDialog& d) {
        if (auto* info = dynamic_cast<TfrmAprInfo*>(&d)) {
            info->textField("edtFirstName")->setText("Ann");
            info->textField("edtLastName")->setText("Carter");
            info->textField("edtCreditor")->setText("First Prairie Bank");
            return int(QDialog::Accepted);
        }
        if (auto* preview = dynamic_cast<TfrmReportPreview*>(&d)) {
            const QString why = preview->exportTo(dir + "/disclosure.pdf");
            return why.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        auto& detail = dynamic_cast<TfrmAPRDetail&>(d);
        const QString why = exportReport(detail.page(), dir + "/detail.pdf");
        return why.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.c.trigger(C::FileAprDisclosure);
    QCOMPARE(w.doc.aprInfo().firstName, std::string("Ann"));
    QCOMPARE(w.env.dialogs.ran,
             (QStringList{QStringLiteral("frmAprInfo"), QStringLiteral("frmReportPreview")}));
    const QString disclosure = pdfText(dir + "/disclosure.pdf");
    for (const QString& f : figures)
        QVERIFY2(disclosure.contains(f), qPrintable(f + "\n" + disclosure));
    QVERIFY(disclosure.contains("Ann Carter"));
    QVERIFY(disclosure.contains("ITEMIZATION OF AMOUNT FINANCED"));

    w.c.trigger(C::AprDetail);
    const QString detail = pdfText(dir + "/detail.pdf");
    for (const QString& f : {QString::number(w.doc.apr(), 'f', 4) + "%", figures[1], figures[2],
                             figures[3]})
        QVERIFY2(detail.contains(f), qPrintable(f + "\n" + detail));
    if (qEnvironmentVariableIsSet("TAMSEL_KEEP_PDF")) {
        QFile::copy(dir + "/disclosure.pdf", "/tmp/apr-disclosure.pdf");
        QFile::copy(dir + "/detail.pdf", "/tmp/apr-detail.pdf");
    }
}

// The windows opened from the classic window are titled with the product's name, not
// the wizard's; no label of the APR information dialog shows its accelerator's "&".
void TestAprWindows::titlesAndMnemonicsFromTheClassicWindow() {
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
    QVERIFY(w.c.calculate());
    w.doc.report().aprInfo = true;
    w.c.requestPage(TcalcController::SchedulePage);
    QMap<QString, QString> titles;
    QStringList bareAmpersands;
    w.env.dialogs.answer = [&](QDialog& d) {
        titles[d.objectName()] = d.windowTitle();
        // A label shows its "&" as text unless it has a buddy to take the accelerator.
        for (const QLabel* l : d.findChildren<QLabel*>())
            if (l->text().remove(QStringLiteral("&&")).contains('&') && !l->buddy())
                bareAmpersands << d.objectName() + ": " + l->text();
        return int(QDialog::Accepted);
    };
    for (const C id : {C::Totals, C::Balance, C::FileAprDisclosure})
        w.c.trigger(id);
    QCOMPARE(titles.value("frmTotals"), QStringLiteral("Tamsel! Totals"));
    QCOMPARE(titles.value("frmBalanceDlg"), QStringLiteral("Tamsel! Balance"));
    QCOMPARE(titles.value("frmReportPreview"),
             QStringLiteral("Tamsel! - Truth-in-Lending Disclosure Statement"));
    QVERIFY(titles.contains("frmAprInfo"));
    QVERIFY2(bareAmpersands.isEmpty(), qPrintable(bareAmpersands.join('\n')));
}

TAMSEL_QTEST_SUITE(TestAprWindows)
#include "test_apr_windows.moc"
