// The event, rounding and settings dialogs on the offscreen platform: OK hands the
// dialog's results back (and the caller's copy step writes them into the document or
// row), Cancel leaves the document as it was, and every refusal keeps the dialog open
// with its message shown through the prompts.
#include "qtest_suites.h"
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "classic/calc_dialogs.h"
#include "calculate_command.h"
#include "compute_rules.h"
#include "shell/dialog_factory.h"
#include "dialogs/file_delete_form.h"
#include "shell/prompts.h"
#include "classic/tamsel_calc.h"
#include "tamsel_file_data.h"
#include "dialogs/tamsel_label_dlg.h"
#include "dialogs/tamsel_points_fees_dlg.h"
#include "dialogs/tamsel_rate_change_dlg.h"
#include "dialogs/tamsel_rate_dlg.h"
#include "dialogs/tamsel_round_dlg.h"
#include "dialogs/tamsel_setup.h"
#include "dialogs/tamsel_spl_series_dlg.h"
#include "ui_test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

// Returns the serial day number of a civil date as a double, so it drops straight into
// TBufferInputClass::date, scheduledDate and TRateChangeValues::date without a cast at each call.
double day(int y, int m, int d) {
    return serialFromCivil(y, m, d);
}

// Builds one row as typing would leave it, with both the text and the numeric fields filled.
// Period, compounding and entered compounding are all Monthly, and the scheduled date equals the
// date.
TBufferInputClass makeRow(EventType type, double date, const std::string& amount, int number) {
    TBufferInputClass r;
    r.eventType = type;
    r.date = date;
    r.amountText = amount;
    // Only the exact text "Unknown" marks the value unknown, and then amount keeps its default.
    // Any other text goes through std::stod, so text that is not a number throws
    // std::invalid_argument and ends the test.
    if (amount == "Unknown")
        r.valueUnknown = -1;
    else
        r.amount = std::stod(amount);
    r.number = static_cast<std::int16_t>(number);
    r.numberText = std::to_string(number);
    r.period = Frequency::Monthly;
    r.compounding = Frequency::Monthly;
    r.enteredCompounding = Frequency::Monthly;
    r.rateChangeCompounding = -1;
    r.scheduledDate = date;
    return r;
}

// A loan of 10,000 at 6 %, 12 monthly payments, a row for a rate change, 12 more.
void fillLoan(TbufTamsel& doc, const std::string& payment) {
    // Rate and compounding are set before any row is added. Rows are numbered from 1 in the order
    // added, so doc.row(3) is the single zero payment dated 1/20/2025. Tests turn that row into a
    // rate change with TRateChangeEdit::applyTo. The payment text goes to both rows 2 and 4, so
    // "Unknown" makes both payments unknown.
    doc.setNominalRate(6);
    doc.setCompounding(Frequency::Monthly);
    doc.addRow(makeRow(EventType::Loan, day(2024, 1, 15), "10000", 1), true);
    doc.addRow(makeRow(EventType::Payment, day(2024, 2, 15), payment, 12), false);
    doc.addRow(makeRow(EventType::Payment, day(2025, 1, 20), "0", 1), false);
    doc.addRow(makeRow(EventType::Payment, day(2025, 2, 15), payment, 12), false);
}

// Everything the dialogs may change, to compare before and after a Cancel.
TTamselFileData stateOf(const TbufTamsel& doc) {
    // The before and after snapshots are compared with QCOMPARE, so a Cancel check only proves
    // something for settings that gatherFileData actually collects.
    return doc.gatherFileData();
}

// Sends each character as a key press, so the widget's validators and change handlers run as they
// would for a user. Text is inserted at the cursor rather than replacing the box's content.
void typeInto(QWidget* w, const char* keys) {
    QTest::keyClicks(w, QString::fromLatin1(keys));
}

// Widens numValue to double so QCOMPARE can take double literals. QCOMPARE compares doubles with
// qFuzzyCompare, so an expected figure must match to about twelve significant digits. Where a
// result is not exact, the tests use std::abs with a tolerance instead.
double value(const TEzNumEd* e) {
    return static_cast<double>(e->numValue());
}

} // namespace

// QtTest runs the private slots in declaration order and calls init before and cleanup after each
// test function.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets its own UiTestEnv, and the stores that several tests open on
    // dataDir() work within it. cleanup destroys it before the next test starts.
    void init() { m_env = std::make_unique<UiTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void rateDialogConvertsAndReturnsTheNominalRate();
    void rateDialogUnknownAndDisabledBoxes();
    void rateChangeRefusalsKeepTheDialogOpen();
    void rateChangeWithUnknownRateIsSolved();
    void rateChangeRateButtonOpensTheRateDialog();
    void pointsAndFeesFiguresAndOk();
    void pointsAndFeesPendingAndRefusal();
    void specialSeriesActivationAndResults();
    void specialSeriesRefusals();
    void labelAndLoanDialogs();
    void roundingDialog();
    void setupMethodAndOddDaysRefusals();
    void setupOkChecksAndNameBoxes();
    void setupOkSavesDefaultsForTheNextNew();
    void setupLenderConventions();
    void setupResetThenCancelKeepsReloadedDefaults();
    void resetOptionsRemovesStoredOptions();
    void windowCommandsRunTheDialogs();
    void windowRowDialogByRow();

private:
    std::unique_ptr<UiTestEnv> m_env;
    // m_prompts lives as long as the test object and is never reset by init. Tests that count
    // prompts call clear() first; the others only read last(), which relies on their own prompt
    // being the newest.
    TScriptedPrompts m_prompts;
};

// With monthly compounding the boxes are derived from the nominal 12 %: effective (1.01)^12 − 1 =
// 12.6825 %, periodic 12 / 12 = 1 %. The fuzzy QCOMPARE against 12.683 and 0.03288 can only pass
// if numValue returns the figure rounded as shown.
void TestDialogs::rateDialogConvertsAndReturnsTheNominalRate() {
    TfrmRateDlg dlg;
    dlg.setPrompts(&m_prompts);
    dlg.setCompounding(Frequency::Monthly);
    dlg.setYearLength(2);
    dlg.setRateText(QStringLiteral("12"));
    // 12 % monthly on 365 days: 12.683 %, 1.00000 %, 0.03288 %.
    QCOMPARE(value(dlg.box(RateBox::Effective)), 12.683);
    QCOMPARE(value(dlg.box(RateBox::Periodic)), 1.0);
    QCOMPARE(value(dlg.box(RateBox::Daily)), 0.03288);
    // Typing a periodic rate of 0.75 % makes the nominal rate 9 %.
    QTest::keyClick(dlg.box(RateBox::Periodic), Qt::Key_Delete);
    typeInto(dlg.box(RateBox::Periodic), ".75");
    QCOMPARE(value(dlg.box(RateBox::Periodic)), 0.75);
    // Editing the periodic box recomputes the nominal rate from it: 0.75 % × 12 periods = 9 %.
    QCOMPARE(value(dlg.box(RateBox::Nominal)), 9.0);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // rateText hands back the accepted nominal rate as plain text, "9", with no trailing decimals.
    QCOMPARE(dlg.rateText(), QStringLiteral("9"));

    // The second dialog has no prompts set. It was given 7.5 and had 8 typed, yet rateText is
    // empty after reject, so the dialog hands back a value only when accepted.
    TfrmRateDlg cancelled;
    cancelled.setRateText(QStringLiteral("7.5"));
    typeInto(cancelled.box(RateBox::Nominal), "8");
    cancelled.reject();
    QCOMPARE(cancelled.rateText(), QString()); // nothing handed back
}

void TestDialogs::rateDialogUnknownAndDisabledBoxes() {
    TfrmRateDlg dlg;
    dlg.setRateText(QStringLiteral("12"));
    // A single "u" typed into the daily box is enough to make all four boxes unknown, and accept
    // then hands back the text "Unknown" instead of a figure.
    typeInto(dlg.box(RateBox::Daily), "u");
    for (RateBox b : {RateBox::Nominal, RateBox::Effective, RateBox::Periodic, RateBox::Daily})
        QVERIFY(dlg.box(b)->isUnknown());
    dlg.accept();
    QCOMPARE(dlg.rateText(), QStringLiteral("Unknown"));

    // Under U.S. Rule the effective box is disabled and shows 0. Under continuous compounding only
    // the periodic box is disabled and the effective one stays usable.
    TfrmRateDlg usRule;
    usRule.setMethod(ComputeMethod::USRule);
    usRule.setRateText(QStringLiteral("12"));
    QVERIFY(!usRule.box(RateBox::Effective)->isEnabled());
    QCOMPARE(value(usRule.box(RateBox::Effective)), 0.0);
    TfrmRateDlg continuous;
    continuous.setCompounding(Frequency::Continuous);
    continuous.setRateText(QStringLiteral("12"));
    QVERIFY(!continuous.box(RateBox::Periodic)->isEnabled());
    QVERIFY(continuous.box(RateBox::Effective)->isEnabled());
}

void TestDialogs::rateChangeRefusalsKeepTheDialogOpen() {
    // Cleared here so that the size check below counts only this test's prompts.
    m_prompts.clear();
    TfrmRateChangeDlg dlg;
    dlg.setPrompts(&m_prompts);
    TRateChangeValues v;
    v.rateText = "7";
    v.date = day(2025, 1, 15);
    v.compounding = 6;
    v.method = ComputeMethod::USRule;
    v.unknownAmountElsewhere = true;
    // unknownAmountElsewhere set to true is what makes an Unknown rate refusable further down. The
    // list starts at index 6, the index the refused choice returns to.
    dlg.setValues(v);
    QCOMPARE(dlg.dateBox()->date(), QDate(2025, 1, 15));
    QCOMPARE(value(dlg.rateBox()), 7.0);

    // Daily under U.S. Rule: the message, and the list goes back to Monthly.
    dlg.compoundingBox()->setCurrentIndex(1);
    // QComboBox::setCurrentIndex does not emit activated, which Qt emits only for user choices.
    // The signal is emitted by hand so the dialog's check runs as if the user had picked the
    // entry.
    emit dlg.compoundingBox()->activated(1);
    QCOMPARE(dlg.compoundingBox()->currentIndex(), 6);
    QCOMPARE(m_prompts.shown().size(), 1);
    QCOMPARE(m_prompts.shown()[0].kind, PromptKind::None);
    QVERIFY(m_prompts.shown()[0].text.contains(QLatin1String("U.S. Rule compute method")));
    // Index 8 passes the check and stays, and it is the compounding that values() reports after
    // the later OK.
    dlg.compoundingBox()->setCurrentIndex(8);
    emit dlg.compoundingBox()->activated(8);
    QCOMPARE(dlg.compoundingBox()->currentIndex(), 8);

    // An Unknown rate while an Unknown amount exists cannot be confirmed.
    typeInto(dlg.rateBox(), "u");
    QCOMPARE(dlg.currentRateText(), QStringLiteral("Unknown %"));
    // Refused: result stays not Accepted, so the dialog would remain open, and an Error prompt
    // carries the rule's message.
    dlg.accept();
    QVERIFY(dlg.result() != QDialog::Accepted);
    QCOMPARE(m_prompts.shown().last().kind, PromptKind::Error);
    QCOMPARE(
        m_prompts.shown().last().text,
        QStringLiteral("Unknown values can only be calculated for one variable type at a time"));
    // A known rate can.
    typeInto(dlg.rateBox(), "8");
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.values().rateText, std::string("8"));
    QCOMPARE(dlg.values().compounding, 8);
}

// Round trip: the first document solves the payment that a 9 % rate after row 2 needs. The second
// document takes that payment as known and solves the rate instead, which must come back as 9 %.
void TestDialogs::rateChangeWithUnknownRateIsSolved() {
    // The payment that a change to 9 % needs, solved first.
    TbufTamsel solved(nullptr);
    fillLoan(solved, "Unknown");
    // loadFrom reads row 3 into dialog values and applyTo writes them back with rate 9, so row 3
    // becomes a rate change without any dialog involved.
    TRateChangeValues v = TRateChangeEdit::loadFrom(solved, 3);
    v.rateText = "9";
    TRateChangeEdit::applyTo(solved, 3, v);
    QCOMPARE(calculateDocument(solved, false), CalculateOutcome::Calculated);

    // With that payment known, the dialog's "Unknown %" asks for the rate after row 2.
    TbufTamsel doc(nullptr);
    // The solved payment's text from row 2 goes to both payment rows of the new document.
    fillLoan(doc, solved.row(2)->amountText);
    const TTamselFileData before = stateOf(doc);
    TfrmRateChangeDlg dlg;
    dlg.setPrompts(&m_prompts);
    dlg.setValues(TRateChangeEdit::loadFrom(doc, 3));
    // Row 3 was added on 1/20/2025, yet the values loaded for it show 1/15/2025 in the date box.
    QCOMPARE(dlg.dateBox()->date(), QDate(2025, 1, 15));
    typeInto(dlg.rateBox(), "u");
    dlg.reject();
    // The dialog itself never writes the document; only TRateChangeEdit::applyTo does, and after a
    // Cancel the caller does not call it.
    QCOMPARE(stateOf(doc), before); // Cancel: the caller copies nothing

    // The values are reloaded and "u" typed again, so the accept below starts from the document's
    // row rather than from what the rejected run left behind.
    dlg.setValues(TRateChangeEdit::loadFrom(doc, 3));
    typeInto(dlg.rateBox(), "u");
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    TRateChangeEdit::applyTo(doc, 3, dlg.values());
    QCOMPARE(doc.row(3)->eventType, EventType::RateChange);
    QCOMPARE(calculateDocument(doc, false), CalculateOutcome::Calculated);
    // Row 3's amount holds the solved rate. The tolerance of 0.01 allows for the payment having
    // been rounded to its text before the rate was solved from it.
    QVERIFY(std::abs(doc.row(3)->amount - 9.0) < 0.01);
}

// The ">>" button opens TfrmRateDlg through the factory. factory.ran proves that this was the only
// dialog opened, which the static_cast in the answer relies on. Accepting an effective 12.683 %
// sends a nominal of about 12 % back into the rate box.
void TestDialogs::rateChangeRateButtonOpensTheRateDialog() {
    TfrmRateChangeDlg dlg;
    TScriptedDialogFactory factory;
    factory.answer = [](QDialog& d) {
        auto& rate = static_cast<TfrmRateDlg&>(d);
        // The effective rate of 12.683 % under monthly compounding is 12 % nominal.
        TEzNumEd* effective = rate.box(RateBox::Effective);
        QTest::keyClick(effective, Qt::Key_Delete);
        QTest::keyClicks(effective, QStringLiteral("12.683"));
        rate.accept();
        return int(QDialog::Accepted);
    };
    dlg.setDialogFactory(&factory);
    TRateChangeValues v;
    v.rateText = "5";
    v.date = day(2025, 1, 15);
    v.yearLength = 2;
    dlg.setValues(v);
    dlg.rateButton()->click();
    QCOMPARE(factory.ran, QStringList{QStringLiteral("frmRateDlg")});
    QVERIFY(std::abs(value(dlg.rateBox()) - 12.0) < 0.001);
}

// Loan of 20,000 at 6 % with the year length that gives 365 days. The hand-worked figures trace
// as: points 1.5 % × 20,000 = 300; per day 20,000 × 6 % / 365 = 3.2877, shown $3.29; prepaid 15 ×
// 3.29 = 49.35; financed 20,000 − 300 − 49.35 − 295 = 19,355.65.
void TestDialogs::pointsAndFeesFiguresAndOk() {
    TbufTamsel doc(nullptr);
    doc.addRow(makeRow(EventType::Loan, day(2024, 1, 15), "20000", 1), true);
    doc.setNominalRate(6);
    doc.setYearLength(2);
    doc.setLongInterestPmtMthd(OddDaysPaid::WithFirst);
    const TTamselFileData before = stateOf(doc);

    TfrmPointsFeesDlg dlg;
    dlg.setPrompts(&m_prompts);
    dlg.setMasks(TMasks(RegionalSettings::unitedStates()), false);
    TPointsFees figures;
    figures.loadFrom(doc);
    dlg.setPointsFees(figures);
    QCOMPARE(dlg.financedField()->text(), QStringLiteral("Pending")); // no days yet
    typeInto(dlg.pointsPercentBox(), "1.5");
    typeInto(dlg.daysBox(), "15");
    typeInto(dlg.otherChargesBox(), "295");
    // Worked by hand: 300 points, 3.29 a day, 49.35 prepaid, 19,355.65 financed.
    QCOMPARE(value(dlg.pointsAmountBox()), 300.0);
    QCOMPARE(dlg.perDayField()->text(), QStringLiteral("$3.29"));
    // The prepaid figure uses the per-day amount already rounded to cents, since 15 × 3.2877 would
    // give 49.32.
    QCOMPARE(dlg.prepaidField()->text(), QStringLiteral("$49.35"));
    QCOMPARE(dlg.financedField()->text(), QStringLiteral("$19,355.65"));
    // The odd-days label is filled from the document's OddDaysPaid setting, WithFirst here.
    QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblOddDays"))
                ->text()
                .contains(QLatin1String("With First")));

    // The same dialog is rejected and then accepted: reject does not clear the typed figures, so
    // pointsFees() still returns them after the accept.
    dlg.reject();
    QCOMPARE(stateOf(doc), before);

    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Applying writes the three figures into the document and labels row 1 with
    // kPointsAndFeesText.
    dlg.pointsFees().applyTo(doc);
    QCOMPARE(doc.pointsPercent(), 1.5);
    QCOMPARE(doc.prepaidDays(), 15);
    QCOMPARE(doc.otherCharges(), 295.0);
    QCOMPARE(doc.row(1)->description, std::string(kPointsAndFeesText));
}

void TestDialogs::pointsAndFeesPendingAndRefusal() {
    m_prompts.clear();
    TfrmPointsFeesDlg dlg;
    dlg.setPrompts(&m_prompts);
    dlg.setMasks(TMasks(RegionalSettings::unitedStates()), false);
    TPointsFees figures;
    figures.setRate(6.0L);
    figures.setLoan(900.0L);
    dlg.setPointsFees(figures);
    // Other charges of 1,000 exceed the 900 loan, so OK is refused and exactly one prompt (the log
    // was cleared above) shows kChargesExceedLoanText.
    typeInto(dlg.otherChargesBox(), "1000");
    dlg.accept();
    QVERIFY(dlg.result() != QDialog::Accepted);
    QCOMPARE(m_prompts.shown().size(), 1);
    QCOMPARE(m_prompts.shown()[0].text, QString::fromLatin1(TPointsFees::kChargesExceedLoanText));

    // An Unknown loan: points amount, prepaid interest and amount financed wait.
    typeInto(dlg.loanBox(), "u");
    QCOMPARE(dlg.pointsAmountBox()->text(), QStringLiteral("Pending"));
    QVERIFY(!dlg.pointsAmountBox()->isEnabled());
    QCOMPARE(dlg.perDayField()->text(), QStringLiteral("Pending"));
    QCOMPARE(dlg.prepaidField()->text(), QStringLiteral("Pending"));
    QCOMPARE(dlg.financedField()->text(), QStringLiteral("Pending"));
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.pointsFees().loanUnknown());
}

void TestDialogs::specialSeriesActivationAndResults() {
    TbufTamsel doc(nullptr);
    fillLoan(doc, "450");
    const TTamselFileData before = stateOf(doc);
    TfrmSplSeriesDlg dlg;
    dlg.setPrompts(&m_prompts);
    dlg.setMasks(TMasks(RegionalSettings::unitedStates()), false);
    // The dialog opens on kind 0 with its activate box checked. The row's amount of 450 appears on
    // the amount box of page 5 as well.
    dlg.setValues(TSpecialSeriesEdit::fromRow(*doc.row(2)));
    QCOMPARE(dlg.kind(), 0);
    QVERIFY(dlg.activateBox(0)->isChecked());
    QCOMPARE(value(dlg.amountBox(5)), 450.0); // the amount fills every page

    // Editing a field of Amount Step makes it the kind; its box is checked, Normal's not.
    typeInto(dlg.field("edtASChange"), "25");
    QCOMPARE(dlg.kind(), 5);
    QVERIFY(dlg.activateBox(5)->isChecked());
    QVERIFY(!dlg.activateBox(0)->isChecked());
    // The count box gets a Delete key before "12" is typed.
    QTest::keyClick(dlg.field("edtASCount"), Qt::Key_Delete);
    typeInto(dlg.field("edtASCount"), "12");
    // Reject leaves the document as it was, and the later accept on the same dialog still returns
    // the fields typed before it.
    dlg.reject();
    QCOMPARE(stateOf(doc), before);

    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Applying the accepted values sets row 2's kind, the series' step amount and count, and a
    // description taken from the kind's name.
    TSpecialSeriesEdit::applyToRow(doc, 2, dlg.values());
    QCOMPARE(doc.row(2)->seriesKind, 5);
    QCOMPARE(doc.row(2)->series->amountStep, 25.0);
    QCOMPARE(doc.row(2)->series->amountStepCount, 12);
    QCOMPARE(doc.row(2)->description, std::string("Amount Step"));

    // Unchecking a kind returns to Normal; unchecking Normal leaves no kind.
    dlg.activateBox(5)->setChecked(false);
    QCOMPARE(dlg.kind(), 0);
    QVERIFY(dlg.activateBox(0)->isChecked());
    dlg.activateBox(0)->setChecked(false);
    QCOMPARE(dlg.kind(), -1);

    // Monthly Skip: checking a month activates the page and the flags come back.
    dlg.monthBox(6)->setChecked(true);
    dlg.monthBox(7)->setChecked(true);
    QCOMPARE(dlg.kind(), 8);
    const TSpecialSeriesValues v = dlg.values();
    QCOMPARE(int(v.series.skipMonths[6]), 1);
    QCOMPARE(int(v.series.skipMonths[0]), 0);
    QCOMPARE(v.amountText, std::string("450"));
}

void TestDialogs::specialSeriesRefusals() {
    m_prompts.clear();
    TfrmSplSeriesDlg dlg;
    dlg.setPrompts(&m_prompts);
    TSpecialSeriesValues v;
    // Kind 2 with a zero amount opens the dialog on page 2. Its OK is refused with an Information
    // prompt carrying kZeroPrincipalText.
    v.kind = 2;
    v.amountText = "0";
    dlg.setValues(v);
    QCOMPARE(dlg.pages()->currentIndex(), 2);
    dlg.accept();
    QVERIFY(dlg.result() != QDialog::Accepted);
    QCOMPARE(m_prompts.shown().last().kind, PromptKind::Information);
    QCOMPARE(m_prompts.shown().last().text,
             QString::fromLatin1(TSpecialSeriesEdit::kZeroPrincipalText));
    // An Unknown principal is fine.
    typeInto(dlg.amountBox(2), "u");
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.values().amountText, std::string("Unknown"));

    TfrmSplSeriesDlg pf;
    pf.setPrompts(&m_prompts);
    pf.setMethod(ComputeMethod::Normal);
    // v is reused, so only kind and amount change and every other field stays as the first dialog
    // got it.
    v.kind = 4;
    v.amountText = "300";
    pf.setValues(v);
    // Under the Normal method, kind 4 asks a Yes/No question before OK. The scripted answer No
    // keeps the dialog open; Yes lets it accept.
    m_prompts.answerNext(PromptAnswer::No);
    pf.accept();
    QVERIFY(pf.result() != QDialog::Accepted);
    QCOMPARE(m_prompts.shown().last().kind, PromptKind::Question);
    QCOMPARE(m_prompts.shown().last().buttons, PromptButtons::YesNo);
    m_prompts.answerNext(PromptAnswer::Yes);
    pf.accept();
    QCOMPARE(pf.result(), int(QDialog::Accepted));
    TbufTamsel doc(nullptr);
    fillLoan(doc, "450");
    // After a Yes, applying the values leaves the document on U.S. Rule and row 2's amount at 300.
    TSpecialSeriesEdit::applyToRow(doc, 2, pf.values());
    QCOMPARE(doc.computeMethod(), ComputeMethod::USRule);
    QCOMPARE(doc.row(2)->amount, 300.0);
}

void TestDialogs::labelAndLoanDialogs() {
    TfrmLabelDlg label;
    // The second argument puts the memo's cursor at position 3. Text longer than kMaxLength (1,200
    // characters here) comes back from labelText cut to that length.
    label.setLabelText(QStringLiteral("Car loan\r\nfor Anna"), 3);
    QCOMPARE(label.memo()->textCursor().position(), 3);
    label.memo()->setPlainText(QString(1200, QLatin1Char('x')));
    QCOMPARE(label.labelText().size(), qsizetype(TfrmLabelDlg::kMaxLength));

    TMultipleLoansWarning loans;
    QCOMPARE(loans.windowTitle(), QStringLiteral("Tamsel! - Multiple loans on line 1"));
    QVERIFY(!loans.dontShowAgain());
    // dontShowAgain reports the checkbox's state after accept.
    loans.dontShowBox()->setChecked(true);
    loans.accept();
    QVERIFY(loans.dontShowAgain());
}

void TestDialogs::roundingDialog() {
    TfrmRoundDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Tamsel! Rounding"));
    // The captions are built from these names. A rounding amount of 0.004 is shown to two
    // decimals, as 0.00.
    dlg.setNames({"Deposit", "Withdrawal", "Withdrawal"});
    dlg.setRoundingAmount(0.004L);
    // SpecificLine is passed in, yet choice 0 ends up checked, and accept reports LastPayment.
    dlg.setRoundingOption(RoundingOption::SpecificLine);
    QCOMPARE(dlg.messageLine()->text(), QStringLiteral("The last known rounding amount is 0.00"));
    QCOMPARE(dlg.choice(0)->text(), QStringLiteral("&Last Withdrawal"));
    QCOMPARE(dlg.choice(1)->text(), QStringLiteral("&First Deposit"));
    QCOMPARE(dlg.choice(2)->text(), QStringLiteral("&Balloon (create an additional Withdrawal)"));
    QVERIFY(dlg.choice(0)->isChecked());
    dlg.accept();
    QCOMPARE(dlg.roundingOption(), RoundingOption::LastPayment);

    TbufTamsel doc(nullptr);
    doc.setRoundingOption(RoundingOption::Balloon);
    TfrmRoundDlg again;
    again.setRoundingOption(doc.roundingOption());
    // An amount of 0 shows the "unknown, click calculate" message instead of a figure.
    again.setRoundingAmount(0);
    QCOMPARE(again.messageLine()->text(),
             QStringLiteral("The rounding amount is unknown. Click calculate."));
    again.choice(4)->setChecked(true);
    // The dialog never touches the document: the option changes only when the caller copies it, as
    // at the next setRoundingOption.
    again.reject(); // Cancel: the caller keeps the option
    QCOMPARE(doc.roundingOption(), RoundingOption::Balloon);
    again.choice(4)->setChecked(true);
    again.accept();
    doc.setRoundingOption(again.roundingOption());
    // Choice 4 is Ignore, as windowCommandsRunTheDialogs shows, and its code() is 5. Choice 3's
    // code is 4.
    QCOMPARE(code(doc.roundingOption()), 5);
    again.choice(3)->setChecked(true);
    again.accept();
    QCOMPARE(code(again.roundingOption()), 4);
}

void TestDialogs::setupMethodAndOddDaysRefusals() {
    m_prompts.clear();
    TbufTamsel doc(nullptr);
    fillLoan(doc, "450");
    TRateChangeValues rc = TRateChangeEdit::loadFrom(doc, 3);
    rc.rateText = "7";
    // Row 3 is made a rate change before the dialog opens, and with that row present the method
    // choice at index 3 is refused with kRule78Text.
    TRateChangeEdit::applyTo(doc, 3, rc);
    TfrmSetup dlg;
    dlg.setPrompts(&m_prompts);
    // The dialog keeps a pointer to the live document, so the setCompounding(Daily) made below
    // after the settings were copied still reaches the odd-days check.
    dlg.setDocument(&doc);
    dlg.setSettings(TSetupSettings::fromDocument(doc));
    auto* method = dlg.control<QComboBox>("cbxMethod");
    method->setCurrentIndex(3);
    emit method->activated(3);
    QCOMPARE(method->currentIndex(), 0);
    QCOMPARE(m_prompts.shown().last().text, QString::fromLatin1(ComputeRules::kRule78Text));
    QVERIFY(!dlg.control<QGroupBox>("grpCanadian")->isEnabled());
    // Index 2 is the method that enables grpCanadian; the reset test shows it is the one a
    // Canadian document opens on.
    method->setCurrentIndex(2);
    emit method->activated(2);
    QCOMPARE(method->currentIndex(), 2);
    QVERIFY(dlg.control<QGroupBox>("grpCanadian")->isEnabled());

    // Simple odd days cannot go with a Daily interval.
    doc.setCompounding(Frequency::Daily);
    auto* odd = dlg.control<QComboBox>("cbxCanadianOddDays");
    odd->setCurrentIndex(0);
    emit odd->activated(0);
    // Index 0 of the odd-days list is refused under Daily compounding, and the list moves to index
    // 1 with an Error prompt.
    QCOMPARE(odd->currentIndex(), 1);
    QCOMPARE(m_prompts.shown().last().kind, PromptKind::Error);
}

void TestDialogs::setupOkChecksAndNameBoxes() {
    m_prompts.clear();
    TbufTamsel doc(nullptr);
    // The factory event names are loaded so that the name boxes start filled and enabled.
    doc.setUserLoanPmtStrs(TAppInfoXML::factoryLoanPmtNames());
    doc.setUserDepositWithdrawStrs(TAppInfoXML::factoryDepositWithdrawNames());
    TfrmSetup dlg;
    dlg.setPrompts(&m_prompts);
    dlg.setDocument(&doc);
    dlg.setSettings(TSetupSettings::fromDocument(doc));

    // No include box checked: refused.
    dlg.control<QCheckBox>("chkGroup0")->setChecked(false);
    dlg.accept();
    QVERIFY(dlg.result() != QDialog::Accepted);
    QCOMPARE(m_prompts.shown().last().text, QString::fromLatin1(TSetupSettings::kNoEventNamesText));

    // User loan names: clearing name 1 disables names 2 and 3.
    dlg.control<QCheckBox>("chkGroup1")->setChecked(true);
    // Names 1, 2 and 3 of the user loan group sit in the boxes suffixed _0, _2 and _4. The
    // settings index userLoanPmt[2] below is the box suffixed _2.
    auto* loan1 = dlg.control<QLineEdit>("edtName1_0");
    auto* loan2 = dlg.control<QLineEdit>("edtName1_2");
    auto* loan3 = dlg.control<QLineEdit>("edtName1_4");
    QVERIFY(loan1->isEnabled() && loan2->isEnabled() && loan3->isEnabled());
    loan1->selectAll();
    QTest::keyClick(loan1, Qt::Key_Delete);
    QVERIFY(!loan2->isEnabled());
    QVERIFY(!loan3->isEnabled());
    QTest::keyClicks(loan1, QStringLiteral("Car"));
    QVERIFY(loan2->isEnabled());

    // Name 2 equal to name 1 in other letter case: a duplicate.
    loan2->setText(QStringLiteral("CAR"));
    dlg.accept();
    QVERIFY(dlg.result() != QDialog::Accepted);
    QCOMPARE(m_prompts.shown().last().text,
             QString::fromLatin1(TSetupSettings::kDuplicateNameText));
    loan2->setText(QStringLiteral("Boat"));
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.settings().userLoanPmt[2], std::string("Boat"));
}

// The "Lender conventions" group of the compute page: every choice with its example, the
// document's convention shown, full precision leaving the other choices nothing to do,
// and OK handing the choices to the document (never to the defaults of new documents).
void TestDialogs::setupLenderConventions() {
    TAppInfoXML store(std::filesystem::path(m_env->dataDir().toStdString()),
                      RegionalSettings::unitedStates());
    TbufTamsel doc(&store);
    doc.reset();
    // The document starts at HalfEven interest rounding with the other three parts left at their
    // defaults. The dialog must show that as index 1 of the interest list.
    doc.setConvention({InterestRounding::HalfEven, {}, {}, {}});
    TfrmSetup dlg;
    dlg.setDocument(&doc);
    dlg.setSettings(TSetupSettings::fromDocument(doc));
    dlg.setPage(TfrmSetup::ComputePage);
    auto* group = dlg.findChild<QGroupBox*>(QStringLiteral("grpLenderConventions"));
    QVERIFY(group != nullptr);
    QCOMPARE(group->title(), QStringLiteral("Lender conventions"));
    auto* interest = dlg.control<QComboBox>("cbxInterestRounding");
    auto* payment = dlg.control<QComboBox>("cbxPaymentRounding");
    auto* balance = dlg.control<QComboBox>("cbxBalanceTracking");
    auto* unit = dlg.control<QComboBox>("cbxCurrencyUnit");
    QCOMPARE(interest->count(), 4);
    QCOMPARE(payment->count(), 3);
    QCOMPARE(balance->count(), 2);
    QCOMPARE(unit->count(), 2);
    QCOMPARE(interest->currentIndex(), 1);
    QCOMPARE(interest->currentText(), QStringLiteral("Half to even (400.005 becomes 400.00)"));
    QCOMPARE(payment->itemText(1), QStringLiteral("Round up (524.6719 becomes 524.68)"));

    // Choosing index 1 of balance tracking disables the other three lists, and index 0 enables
    // them again.
    balance->setCurrentIndex(1);
    QVERIFY(!interest->isEnabled() && !payment->isEnabled() && !unit->isEnabled());
    balance->setCurrentIndex(0);
    QVERIFY(interest->isEnabled() && payment->isEnabled() && unit->isEnabled());

    payment->setCurrentIndex(2);
    unit->setCurrentIndex(1);
    dlg.control<QCheckBox>("chkSaveDefault")->setChecked(true);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // saveAsDefault is true here, yet a fresh document built on the same store still gets the
    // default convention. The conventions go to this document only.
    dlg.settings().applyTo(doc, dlg.saveAsDefault());
    const TRoundingConvention chosen{
        InterestRounding::HalfEven, PaymentRounding::Down, {}, CurrencyUnit::WholeUnits};
    QVERIFY(doc.convention() == chosen);

    // reset followed by loadSettings is what a New starts from.
    TbufTamsel next(&store);
    next.reset();
    next.loadSettings();
    QVERIFY(next.convention().isDefault());
}

void TestDialogs::setupOkSavesDefaultsForTheNextNew() {
    TAppInfoXML store(std::filesystem::path(m_env->dataDir().toStdString()),
                      RegionalSettings::unitedStates());
    TbufTamsel doc(&store);
    doc.reset();
    doc.loadSettings();
    const TTamselFileData before = stateOf(doc);

    TfrmSetup dlg;
    dlg.setDocument(&doc);
    dlg.setSettings(TSetupSettings::fromDocument(doc));
    dlg.setPage(TfrmSetup::ComputePage);
    QCOMPARE(dlg.helpTopic(), 1470);
    // The dialog is rejected and then accepted: the reject leaves the document unchanged, and the
    // later accept on the same dialog still carries these four widget choices.
    dlg.control<QComboBox>("cbxYearLength")->setCurrentIndex(2);
    dlg.control<QComboBox>("cbxOddDaysPaid")->setCurrentIndex(2);
    dlg.control<QCheckBox>("chkInclude6")->setChecked(true); // quarterly totals
    dlg.control<QRadioButton>("rbRoundingMessage1")->setChecked(true);
    dlg.reject();
    QCOMPARE(stateOf(doc), before);

    dlg.control<QCheckBox>("chkSaveDefault")->setChecked(true);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // With chkSaveDefault checked, applyTo also stores the settings, so the next document on the
    // same store starts with year length 2, With First, quarterly totals and rounding message 3.
    dlg.settings().applyTo(doc, dlg.saveAsDefault());
    QCOMPARE(doc.yearLength(), 2);
    QCOMPARE(doc.report().roundingMessage, 3);

    // The next New (reset and the stored defaults) starts with them.
    TbufTamsel next(&store);
    next.reset();
    next.loadSettings();
    QCOMPARE(next.yearLength(), 2);
    QCOMPARE(next.longInterestPmtMthd(), OddDaysPaid::WithFirst);
    QVERIFY(next.report().qtrTotals);
    QCOMPARE(next.report().roundingMessage, 3);
}

void TestDialogs::setupResetThenCancelKeepsReloadedDefaults() {
    TAppInfoXML store(std::filesystem::path(m_env->dataDir().toStdString()),
                      RegionalSettings::unitedStates());
    TbufTamsel doc(&store);
    doc.loadSettings();
    // Method and names are changed in the document only, after loadSettings, so they differ from
    // what the store would give.
    doc.setComputeMethod(ComputeMethod::Canadian);
    doc.setUserLoanPmtStrs({"a", "b", "c", "d", "e", "f"});
    TfrmSetup dlg;
    dlg.setDocument(&doc);
    dlg.setSettings(TSetupSettings::fromDocument(doc));
    QCOMPARE(dlg.control<QComboBox>("cbxMethod")->currentIndex(), 2);
    // Reset puts the factory choices into the dialog (method index 0, "Loan Amt"). After the
    // Cancel the document holds them too, so Reset's effect on the document does not wait for OK.
    dlg.findChild<QPushButton*>(QStringLiteral("btnReset"))->click();
    QCOMPARE(dlg.control<QComboBox>("cbxMethod")->currentIndex(), 0);
    QCOMPARE(dlg.control<QLineEdit>("edtName1_0")->text(), QStringLiteral("Loan Amt"));
    dlg.reject();
    QCOMPARE(doc.computeMethod(), ComputeMethod::Normal);
    QCOMPARE(doc.userLoanPmtStrs()[0], std::string("Loan Amt"));
}

void TestDialogs::resetOptionsRemovesStoredOptions() {
    const std::filesystem::path dir = m_env->dataDir().toStdString();
    {
        TAppInfoXML store(dir, RegionalSettings::unitedStates());
        // A stored compute method and a Last.tm1 file stand for options a user had saved.
        store.writeInteger("TamselNWMain", "ComputeMethod", false, 3);
        QFile last(QString::fromStdString((dir / "Last.tm1").string()));
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write("<TamselCfm/>");
        last.close();
        TfrmFileDeleteFormSettings no(store);
        // Answering no leaves the file in place.
        no.reject();
        QVERIFY(std::filesystem::exists(dir / "Last.tm1"));

        TfrmFileDeleteFormSettings dlg(store);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Reset Program Options"));
        // Yes accepts the dialog and removes Last.tm1. The closing brace then destroys this store
        // before a new one opens the same directory.
        dlg.findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!std::filesystem::exists(dir / "Last.tm1"));
    }
    // The next start shows first-run defaults.
    TAppInfoXML next(dir, RegionalSettings::unitedStates());
    TbufTamsel doc(&next);
    doc.loadSettings();
    // The store opened afterwards no longer yields the stored method, so a new document starts on
    // Normal.
    QCOMPARE(doc.computeMethod(), ComputeMethod::Normal);
}

// The window's commands open the dialogs through its factory; OK writes into the
// document, Cancel does not.
void TestDialogs::windowCommandsRunTheDialogs() {
    TAppInfoXML store(std::filesystem::path(m_env->dataDir().toStdString()),
                      RegionalSettings::unitedStates());
    TScriptedPrompts prompts;
    TScriptedDialogFactory dialogs;
    // The window takes the store, prompts and factory. dialogs.ran records the object name of
    // every dialog the commands open, in order.
    TcalcTamsel window(&store, &prompts, &dialogs);
    TcalcController& c = window.controller();
    TbufTamsel& doc = c.document();
    QVERIFY(doc.rowCount() >= 1);
    const TTamselFileData before = stateOf(doc);

    // Cancel of every dialog changes nothing.
    dialogs.answer = [](QDialog&) { return int(QDialog::Rejected); };
    for (CalcCommand id :
         {CalcCommand::ComputeSetup, CalcCommand::Rounding, CalcCommand::PointsFees})
        c.trigger(id);
    QCOMPARE(dialogs.ran, (QStringList{QStringLiteral("frmSetup"), QStringLiteral("frmRoundDlg"),
                                       QStringLiteral("frmPointsFeesDlg")}));
    QCOMPARE(stateOf(doc), before);
    QVERIFY(!c.isModified());

    // OK of the setup dialog on its compute page: 365 days, With First.
    dialogs.answer = [](QDialog& d) {
        auto& setup = static_cast<TfrmSetup&>(d);
        if (setup.pages()->currentIndex() != TfrmSetup::ComputePage)
            return int(QDialog::Rejected);
        setup.control<QComboBox>("cbxYearLength")->setCurrentIndex(2);
        setup.control<QComboBox>("cbxOddDaysPaid")->setCurrentIndex(2);
        setup.accept();
        return setup.result();
    };
    c.trigger(CalcCommand::ComputeSetup);
    QCOMPARE(doc.yearLength(), 2);
    QCOMPARE(doc.longInterestPmtMthd(), OddDaysPaid::WithFirst);
    QVERIFY(c.isModified());

    // Every opening starts from the settings: a box ticked, a page visited or a choice
    // left there by the last opening is gone, whether that one was confirmed or not.
    for (const bool confirm : {false, true}) {
        dialogs.answer = [confirm](QDialog& d) {
            auto& setup = static_cast<TfrmSetup&>(d);
            setup.control<QCheckBox>("chkSaveDefault")->setChecked(true);
            setup.control<QComboBox>("cbxYearLength")->setCurrentIndex(0);
            setup.pages()->setCurrentIndex(TfrmSetup::EventPage);
            if (!confirm)
                return int(QDialog::Rejected);
            setup.accept();
            return setup.result();
        };
        c.trigger(CalcCommand::InputSetup);
        bool fresh = false;
        // Captures the local fresh by reference. The answer is replaced before any later trigger,
        // so it never runs after that variable is gone.
        dialogs.answer = [&fresh, &doc](QDialog& d) {
            auto& setup = static_cast<TfrmSetup&>(d);
            fresh = !setup.control<QCheckBox>("chkSaveDefault")->isChecked() &&
                    setup.control<QComboBox>("cbxYearLength")->currentIndex() == doc.yearLength() &&
                    setup.pages()->currentIndex() == TfrmSetup::ComputePage;
            return int(QDialog::Rejected);
        };
        c.trigger(CalcCommand::ComputeSetup);
        QVERIFY2(fresh, confirm ? "after OK" : "after Cancel");
    }
    // Puts year length back to 2, which the last pass of the loop had changed through OK.
    dialogs.answer = [](QDialog& d) {
        auto& setup = static_cast<TfrmSetup&>(d);
        setup.control<QComboBox>("cbxYearLength")->setCurrentIndex(2);
        setup.accept();
        return setup.result();
    };
    c.trigger(CalcCommand::ComputeSetup);
    QCOMPARE(doc.yearLength(), 2);

    // Rounding: Ignore.
    dialogs.answer = [](QDialog& d) {
        auto& round = static_cast<TfrmRoundDlg&>(d);
        round.choice(4)->setChecked(true);
        round.accept();
        return round.result();
    };
    c.trigger(CalcCommand::Rounding);
    QCOMPARE(doc.roundingOption(), RoundingOption::Ignore);

    // The rate dialog behind ">>": 0.5 % a month is 6 % a year.
    dialogs.answer = [](QDialog& d) {
        auto& rate = static_cast<TfrmRateDlg&>(d);
        QTest::keyClick(rate.box(RateBox::Periodic), Qt::Key_Delete);
        QTest::keyClicks(rate.box(RateBox::Periodic), QStringLiteral(".5"));
        rate.accept();
        return rate.result();
    };
    // rateDetails opens the rate dialog behind ">>". A periodic 0.5 % × 12 months gives the
    // nominal "6" that the controller shows.
    QVERIFY(window.calcDialogs().rateDetails());
    QCOMPARE(c.rateText(), QStringLiteral("6"));
}

void TestDialogs::windowRowDialogByRow() {
    TScriptedPrompts prompts;
    TScriptedDialogFactory dialogs;
    // A window with no store. Its rows are emptied straight from the list and refilled;
    // rowsChanged and refreshEnabling then let the controller see the new rows.
    TcalcTamsel window(nullptr, &prompts, &dialogs);
    TcalcController& c = window.controller();
    TbufTamsel& doc = c.document();
    while (doc.rowCount() > 0)
        doc.rows().items.pop_back();
    fillLoan(doc, "450");
    TRateChangeValues rc = TRateChangeEdit::loadFrom(doc, 3);
    rc.rateText = "7";
    TRateChangeEdit::applyTo(doc, 3, rc);
    emit c.rowsChanged();
    c.refreshEnabling();

    dialogs.answer = [](QDialog&) { return int(QDialog::Rejected); };
    // Each row gets the dialog of its event: row 1, the loan, opens points and fees; row 2, a
    // payment, opens the special series; row 3, the rate change, opens the rate change dialog.
    for (int row : {1, 2, 3})
        window.calcDialogs().rowDialog(row);
    QCOMPARE(dialogs.ran,
             (QStringList{QStringLiteral("frmPointsFeesDlg"), QStringLiteral("frmSplSeriesDlg"),
                          QStringLiteral("frmRateChangeDlg")}));

    // A deposit row cannot take Interest Only: refused after the dialog, row unchanged.
    doc.row(2)->eventType = EventType::Deposit;
    dialogs.answer = [](QDialog& d) {
        auto& s = static_cast<TfrmSplSeriesDlg&>(d);
        s.activateBox(1)->setChecked(true);
        s.accept();
        return s.result();
    };
    window.calcDialogs().specialSeries(2);
    QCOMPARE(prompts.shown().last().text,
             QString::fromLatin1(TSpecialSeriesEdit::kDepositSeriesText));
    QCOMPARE(doc.row(2)->seriesKind, 0);
}

TAMSEL_QTEST_SUITE(TestDialogs)

#include "test_dialogs.moc"
