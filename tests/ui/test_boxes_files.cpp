// The label, rate and compounding boxes of the classic window (their keys, refusals,
// captions, help texts, a second copy kept in step) and the document file commands (New,
// Open, Save, Save As, recent files, closing with the last document), with the open and
// save dialogs and every question answered by script.
#include "qtest_suites.h"
#include "box_rules.h"
#include "classic/calc_boxes.h"
#include "classic/calc_dialogs.h"
#include "document_files.h"
#include "grid/ez_num_ed.h"
#include "classic/file_commands.h"
#include "file_io.h"
#include "tamsel_file_codec.h"
#include "dialogs/tamsel_label_dlg.h"
#include "window_test_env.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using C = CalcCommand;

namespace {

constexpr const char* kMortgage = "mortgage-30y-payment-unknown.tm1";
const QString kSaveQuestion = QStringLiteral("Do you want to save the changes?");

// A copy of an example document in the test's own folder (the examples stay untouched).
QString copyOfExample(const WindowTestEnv& env, const char* name, const QString& as = {}) {
    const QString target = env.dir.path() + QLatin1Char('/') + (as.isEmpty() ? QString::fromLatin1(name) : as);
    // The copy takes the example's own name unless `as` is given. The recent-files test uses `as`
    // to make five differently named copies of one example.
    QFile::remove(target);
    // QFile::copy does not overwrite an existing file, so the remove just above is what lets a
    // second copy under the same name start again from the example's contents.
    QFile::copy(WindowTestEnv::example(name), target);
    // Owner read and write are set so that Save and Save As can rewrite the copy, whatever
    // permissions the example itself carries.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array. A before-and-after comparison therefore
    // also notices a file that vanished.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file dialogs pick `path` (typed into the name box) under filter `filter` (counted
// from 1); a later dialog of the same run is cancelled unless `again` is set.
void answerFileDialog(WindowTestEnv& env, const QString& path, int filter = 1, bool again = false) {
    // std::function copies the lambda, so the run counter lives in a shared_ptr that every copy
    // sees. It counts the dialogs run since this call; calling answerFileDialog again starts a
    // fresh count.
    auto runs = std::make_shared<int>(0);
    env.dialogs.answer = [path, filter, again, runs](QDialog& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        // Any dialog that is not a file dialog is rejected. So is every file dialog after the
        // first, unless `again` is set. A Save As whose replace question is answered No therefore
        // ends at the second dialog.
        if (f == nullptr || (++*runs > 1 && !again))
            return int(QDialog::Rejected);
        // The filter number is counted from 1 here. QStringList::value gives an empty string, not
        // a failure, for a number past the list.
        f->selectNameFilter(f->nameFilters().value(filter - 1));
        f->selectFile(path);
        return int(QDialog::Accepted);
    };
}

// The texts keep the order in which they were shown. Comparing them with a list checks both the
// count and the order of the prompts.
QStringList shownTexts(const TScriptedPrompts& prompts) {
    QStringList texts;
    for (const auto& s : prompts.shown())
        texts << s.text;
    return texts;
}

// The cast is unchecked: it relies on rateBox() being the TEzNumEd of the classic window.
TEzNumEd* rateBoxOf(TestWindow& w) { return static_cast<TEzNumEd*>(w.window.rateBox()); }

// The compounding box as the user changes it.
void chooseCompounding(QComboBox* box, Frequency f) {
    // The index is set first so the handler reads the new choice. A refusal then has to move the
    // box back itself, which is what the tests check.
    box->setCurrentIndex(code(f));
    // QComboBox emits activated only for user interaction, not for setCurrentIndex, so the signal
    // is emitted here to reach the window as a real choice would.
    emit box->activated(code(f));
}

// A loan of 10,000 and `number` payments of period `period`, entered straight into the
// document as the grid would leave them.
void loanAndPayments(TestWindow& w, Frequency period, int number) {
    // Each field is filled in both as a value and as text (amount and amountText, number and
    // numberText), the way the grid leaves a row.
    TBufferInputClass loan;
    loan.eventType = EventType::Loan;
    loan.date = serialFromCivil(2027, 1, 15);
    loan.amount = 10000;
    loan.amountText = "10000";
    loan.number = 1;
    loan.numberText = "1";
    loan.period = Frequency::Monthly;
    // The loan is added with `true` and the payment below with `false`; the payment is row 2 in
    // the tests that follow.
    w.doc.addRow(loan, true);
    // The payment starts as a copy of the loan, so every field not set below matches the loan row.
    TBufferInputClass pay = loan;
    pay.eventType = EventType::Payment;
    pay.eventIndex = 1;
    pay.date = serialFromCivil(2027, 2, 15);
    pay.amount = 500;
    pay.amountText = "500";
    // The count is narrowed to the row's 16-bit field. The tests pass only 1, 4 and 12.
    pay.number = static_cast<std::int16_t>(number);
    pay.numberText = std::to_string(number);
    pay.period = period;
    w.doc.addRow(pay, false);
    // The rows were written straight into the document, so rowsChanged is emitted here for the
    // controller and the window to take them up.
    w.doc.rebaseFirstRow();
    emit w.c.rowsChanged();
}

} // namespace

class TestBoxesFiles : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup after every test function. Clearing the injected write fault here means
    // a test that fails midway cannot leave the fault behind for the next one.
    void cleanup() { file_io::injectWriteFault(std::nullopt); }
    // Boxes
    void rateBoxKeysAndRefusals();
    void rateOverAThousandIsZero();
    // QtTest runs each function that has a matching _data slot once per row of its table, with the
    // row's values read by QFETCH.
    void compoundingRefusalsInTheWindow_data();
    void compoundingRefusalsInTheWindow();
    void canadianDailyQuestion();
    void barAndCaptionFollowTheMethod_data();
    void barAndCaptionFollowTheMethod();
    void helpTextsWhenEntered();
    void labelBoxAndItsDialog();
    void secondCopyOfTheBoxesKeepsInStep();
    // Files
    void newAsksToSaveAModifiedDocument();
    void openOfADamagedFileLeavesANewDocument();
    void openOfAFifoSaysItIsNotARegularFile();
    void saveAsChecksTheNameAndAsksToReplace();
    void saveAsRv5RefusesEnhancedOptions();
    void saveAsksToCalculateOutdatedResults();
    void failedSaveKeepsOldFileAndChanges();
    void recentFilesRotateAndOpen();
    void closingSavesLastAndNextStartLoadsIt();
    void closingWritesNoLastDocumentLinkThatLeadsElsewhere();
    void closingAsksForANeverSavedDocument();
    void filesFromOtherRegionalSettings();
    void shortcutsReachTheirCommands();
};

// ---------------------------------------------------------------------------------
// Boxes

void TestBoxesFiles::rateBoxKeysAndRefusals() {
    TestWindow w;
    // Rows are needed because the rate may become Unknown only while nothing else in the rows is
    // Unknown.
    loanAndPayments(w, Frequency::Monthly, 12);
    TEzNumEd* rate = rateBoxOf(w);
    // One text serves both refusals below: a second "U" and a "U" while an amount is Unknown.
    const QString unknownTypes = QString::fromLatin1(TBoxRules::kUnknownTypesText);

    QTest::keyClicks(rate, QStringLiteral("7"));
    QCOMPARE(w.c.annualRate(), 7.0);
    QVERIFY(w.c.isModified());
    // "U" makes the rate Unknown; a second "U" is refused.
    QTest::keyClicks(rate, QStringLiteral("u"));
    QVERIFY(rate->isUnknown());
    QVERIFY(w.doc.rateUnknown());
    // The first "U" is taken without any prompt; only the second one is refused.
    QVERIFY(w.env.prompts.shown().isEmpty());
    QTest::keyClicks(rate, QStringLiteral("U"));
    QCOMPARE(shownTexts(w.env.prompts), QStringList{unknownTypes});
    // The refusal is an Error prompt, not a question.
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);

    // With an Unknown amount in the rows the rate cannot be Unknown too.
    w.env.prompts.clear();
    // Typing a digit over the Unknown rate gives a plain rate of 5 again, so the next check starts
    // from a known rate.
    QTest::keyClicks(rate, QStringLiteral("5"));
    QVERIFY(!w.doc.rateUnknown());
    // The payment row's amount is made Unknown by writing its text and its flag directly, without
    // going through the grid.
    w.doc.row(2)->amountText = kUnknownText;
    w.doc.row(2)->valueUnknown = -1;
    QTest::keyClicks(rate, QStringLiteral("u"));
    QCOMPARE(shownTexts(w.env.prompts), QStringList{unknownTypes});
    QVERIFY(!rate->isUnknown());
    QCOMPARE(w.c.annualRate(), 5.0);

    // A minus with Continuous compounding is refused, typed or pasted.
    w.env.prompts.clear();
    // The compounding is set on the document alone; the minus check reads it from there.
    w.doc.setCompounding(Frequency::Continuous);
    QTest::keyClicks(rate, QStringLiteral("-"));
    const QString negative = QString::fromLatin1(TBoxRules::kNegativeContinuousText);
    QCOMPARE(shownTexts(w.env.prompts), QStringList{negative});
    QApplication::clipboard()->setText(QStringLiteral("-3"));
    // Pasting "-3" with Ctrl+V meets the same check as typing the minus, so the same message is
    // shown a second time.
    QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shownTexts(w.env.prompts), (QStringList{negative, negative}));
    // Neither refusal changed the rate, in the controller or in the box.
    QCOMPARE(w.c.annualRate(), 5.0);
    QCOMPARE(rate->numValueDouble(), 5.0);
    // Delete does not clear the box.
    QTest::keyClick(rate, Qt::Key_Delete);
    QCOMPARE(rate->numValueDouble(), 5.0);
}

void TestBoxesFiles::rateOverAThousandIsZero() {
    TestWindow w;
    TEzNumEd* rate = rateBoxOf(w);
    // 999.9999 sits just below 1000 and is kept exactly, in both the controller and the document.
    QApplication::clipboard()->setText(QStringLiteral("999.9999"));
    QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.c.annualRate(), 999.9999);
    QCOMPARE(w.doc.nominalRate(), 999.9999);
    // Text that reaches the document from elsewhere (the rate dialog) meets the same rule.
    QVERIFY(w.c.setRateText(QStringLiteral("1,500")));
    QCOMPARE(w.c.annualRate(), 0.0);
    QCOMPARE(rate->numValueDouble(), 0.0);
    // A negative rate of the same size is also set to 0, so the limit applies to the size of the
    // rate whatever its sign.
    QVERIFY(w.c.setRateText(QStringLiteral("-1000.5")));
    QCOMPARE(rate->numValueDouble(), 0.0);
}

// Each refusal of the compounding box in the window: its message, what the box shows
// afterwards, and a document left as it was. Every case of the rules themselves is in
// the document suite.
void TestBoxesFiles::compoundingRefusalsInTheWindow_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("seriesPeriod");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("boxShows");
    // Enums are stored as ints because the table's columns are declared as int.
    const auto M = [](ComputeMethod m) { return static_cast<int>(m); };
    const auto F = [](Frequency f) { return code(f); };
    QTest::newRow("Weekly over monthly payments")
        << M(ComputeMethod::Normal) << F(Frequency::Monthly) << F(Frequency::Weekly) << 6.0
        << QString::fromLatin1(TBoxRules::kCompoundPeriodText) << F(Frequency::Monthly);
    QTest::newRow("Quarterly over monthly payments")
        << M(ComputeMethod::Normal) << F(Frequency::Monthly) << F(Frequency::Quarterly) << 6.0
        << QString::fromLatin1(TBoxRules::kCompoundPeriodText) << F(Frequency::Monthly);
    // An empty message marks a choice that is accepted. For that row the boxShows column is never
    // read.
    QTest::newRow("Monthly over quarterly payments")
        << M(ComputeMethod::Normal) << F(Frequency::Quarterly) << F(Frequency::Monthly) << 6.0
        << QString() << F(Frequency::Monthly);
    QTest::newRow("U.S. Rule, Daily")
        << M(ComputeMethod::USRule) << F(Frequency::Monthly) << F(Frequency::Daily) << 6.0
        << QString::fromLatin1(ComputeRules::kUSRuleText) << F(Frequency::Monthly);
    QTest::newRow("U.S. Rule, Continuous")
        << M(ComputeMethod::USRule) << F(Frequency::Monthly) << F(Frequency::Continuous) << 6.0
        << QString::fromLatin1(ComputeRules::kUSRuleText) << F(Frequency::Monthly);
    QTest::newRow("Canadian, Exact/Simple")
        << M(ComputeMethod::Canadian) << F(Frequency::Monthly) << F(Frequency::ExactSimple)
        << 6.0 << QString::fromLatin1(ComputeRules::kCanadianText) << F(Frequency::Monthly);
    QTest::newRow("Canadian, Continuous")
        << M(ComputeMethod::Canadian) << F(Frequency::Monthly) << F(Frequency::Continuous)
        << 6.0 << QString::fromLatin1(ComputeRules::kCanadianText) << F(Frequency::Monthly);
    // The rate here is negative (-2.0), so choosing Continuous gives the same refusal the rate box
    // gives for a minus under Continuous.
    QTest::newRow("negative rate, Continuous")
        << M(ComputeMethod::Normal) << F(Frequency::Monthly) << F(Frequency::Continuous) << -2.0
        << QString::fromLatin1(TBoxRules::kNegativeContinuousText) << F(Frequency::Monthly);
}

void TestBoxesFiles::compoundingRefusalsInTheWindow() {
    QFETCH(int, method);
    QFETCH(int, seriesPeriod);
    QFETCH(int, chosen);
    QFETCH(double, rate);
    QFETCH(QString, message);
    QFETCH(int, boxShows);
    TestWindow w;
    // The payments are made at the row's series period, four of them, so every compounding choice
    // is judged against that period.
    loanAndPayments(w, frequencyFromCode(seriesPeriod), 4);
    w.doc.setComputeMethod(static_cast<ComputeMethod>(method));
    // The settings are announced and the modified flag is cleared, so any change of that flag
    // afterwards comes from the compounding choice alone.
    w.c.setRate(rate, false);
    emit w.c.settingsChanged();
    w.c.setModified(false);
    QComboBox* box = w.window.compoundingBox();
    chooseCompounding(box, frequencyFromCode(chosen));
    // For an accepted choice: no prompt, the document takes the choice, it counts as modified and
    // its results are no longer current.
    if (message.isEmpty()) {
        QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
        QCOMPARE(code(w.doc.compounding()), chosen);
        QVERIFY(w.c.isModified());
        QVERIFY(!w.c.resultsCurrent());
        return;
    }
    QCOMPARE(shownTexts(w.env.prompts), QStringList{message});
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    // For a refusal: exactly one Error prompt, the box moved back, and the document still Monthly
    // and unmodified.
    QCOMPARE(box->currentIndex(), boxShows);
    QCOMPARE(w.doc.compounding(), Frequency::Monthly);
    QVERIFY(!w.c.isModified());
}

void TestBoxesFiles::canadianDailyQuestion() {
    TestWindow w;
    loanAndPayments(w, Frequency::Monthly, 1);
    w.doc.setComputeMethod(ComputeMethod::Canadian);
    // Straight-line (Simple) odd days are what make Daily need a question under the Canadian
    // method.
    w.doc.setCanadianOddDays(CanadianOddDays::Simple);
    emit w.c.settingsChanged();
    const QString barBefore = w.window.computeSettingsBar()->text();
    QComboBox* box = w.window.compoundingBox();

    // The answer is queued for the next question the scripted prompts receive.
    w.env.prompts.answerNext(PromptAnswer::No);
    chooseCompounding(box, Frequency::Daily);
    // With No there are two prompts: the Yes/No question, then the explanation below. The box goes
    // back to Monthly and the bar stays as it was.
    QCOMPARE(w.env.prompts.shown().size(), 2);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Question);
    QCOMPARE(w.env.prompts.shown()[0].buttons, PromptButtons::YesNo);
    QCOMPARE(w.env.prompts.shown()[1].text,
             QStringLiteral("A Daily interval is not allowed with Canadian Odd Days Straight-line "
                            "compute method. You must change the Odd Days to Compounded."));
    QCOMPARE(box->currentIndex(), code(Frequency::Monthly));
    QCOMPARE(w.window.computeSettingsBar()->text(), barBefore);

    w.env.prompts.clear();
    // With Yes only the question is shown. The odd days switch to Compounded, the bar is rewritten
    // and Daily stays chosen.
    w.env.prompts.answerNext(PromptAnswer::Yes);
    chooseCompounding(box, Frequency::Daily);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.doc.canadianOddDays(), CanadianOddDays::Compounded);
    QCOMPARE(w.window.computeSettingsBar()->text(),
             QStringLiteral("  Canadian, Odd Days Compounded, Semiannually, 360 Day Year"));
    QCOMPARE(box->currentIndex(), code(Frequency::Daily));
}

void TestBoxesFiles::barAndCaptionFollowTheMethod_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("yearLength");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("caption");
    // Method codes run Normal 0, U.S. Rule 1, Canadian 2, Rule of 78 3. Year-length codes give 0
    // for 360, 1 for 364 and 2 for 365 days. Every bar text starts with two spaces.
    QTest::newRow("Normal") << 0 << 0 << QStringLiteral("  Normal Amortization, 360 Day Year")
                            << QStringLiteral("Compounding?: ");
    QTest::newRow("U.S. Rule") << 1 << 2
                               << QStringLiteral("  U.S. Rule (no compounding), 365 Day Year")
                               << QStringLiteral("Rate Period?: ");
    QTest::newRow("Canadian")
        << 2 << 1 << QStringLiteral("  Canadian, Odd Days Compounded, Semiannually, 364 Day Year")
        << QStringLiteral("Interval?: ");
    QTest::newRow("Rule of 78") << 3 << 0 << QStringLiteral("  Rule of 78, 360 Day Year")
                                << QStringLiteral("Compounding?: ");
}

void TestBoxesFiles::barAndCaptionFollowTheMethod() {
    QFETCH(int, method);
    QFETCH(int, yearLength);
    QFETCH(QString, bar);
    QFETCH(QString, caption);
    TestWindow w;
    // The bar starts at the defaults, so each row's change shows only after settingsChanged.
    QCOMPARE(w.window.computeSettingsBar()->text(),
             QStringLiteral("  Normal Amortization, 360 Day Year"));
    w.doc.setComputeMethod(static_cast<ComputeMethod>(method));
    w.doc.setYearLength(yearLength);
    // What the settings dialog announces after OK.
    emit w.c.settingsChanged();
    QCOMPARE(w.window.computeSettingsBar()->text(), bar);
    // The caption is found by object name; if that name changes, findChild returns null and the
    // test dereferences it.
    QCOMPARE(w.window.findChild<QLabel*>(QStringLiteral("compoundingCaption"))->text(), caption);
}

void TestBoxesFiles::helpTextsWhenEntered() {
    TestWindow w;
    // The window must be shown and active, otherwise setFocus does not give the widget the focus.
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    const struct {
        QWidget* box;
        const char* help;
    } boxes[] = {
        {w.window.rateBox(), TBoxRules::kRateHelp},
        {w.window.compoundingBox(), TBoxRules::kCompoundingHelp},
        {w.window.labelBox(), TBoxRules::kLabelHelp},
    };
    for (const auto& b : boxes) {
        // TabFocusReason makes the focus change look like entering the box with Tab. QTRY_VERIFY
        // waits until the focus event has been delivered, and only then is the help box read.
        b.box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(b.box->hasFocus());
        QCOMPARE(w.window.helpBox()->toPlainText(), QString::fromLatin1(b.help));
    }
    // The boxes above are compared only with their own constants, so the start of the rate help is
    // checked against literal text.
    QVERIFY(QString::fromLatin1(TBoxRules::kRateHelp)
                .startsWith(QStringLiteral("Enter the interest rate for the note as a percentage")));
}

void TestBoxesFiles::labelBoxAndItsDialog() {
    TestWindow w;
    // The label holds CRLF-separated lines, and the box shows only the first one.
    w.c.setLabelText(QStringLiteral("Car loan\r\nfor Anna"));
    QLineEdit* label = w.window.labelBox();
    QCOMPARE(label->text(), QStringLiteral("Car loan"));

    // Typing replaces the first line only.
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("Van"));
    QCOMPARE(w.c.labelText(), QStringLiteral("Van\r\nfor Anna"));
    QVERIFY(w.c.isModified());
    QVERIFY(w.env.dialogs.ran.isEmpty());

    // Past 64 characters the label dialog opens with the caret where it was.
    int caretSeen = -2;
    // The cast assumes the dialog run is the label dialog. The memo is given "\n" line breaks, and
    // the label stores them as CRLF (checked below).
    w.env.dialogs.answer = [&caretSeen](QDialog& d) {
        auto& dlg = static_cast<TfrmLabelDlg&>(d);
        caretSeen = dlg.memo()->textCursor().position();
        dlg.memo()->setPlainText(QStringLiteral("Short\nsecond"));
        return int(QDialog::Accepted);
    };
    // With 60 characters and the caret at the end, "abcd" reaches exactly 64 and no dialog opens.
    // The 65th character opens it, and the caret it receives is 65.
    w.c.setLabelText(QString(60, QLatin1Char('x')));
    label->setCursorPosition(60);
    QTest::keyClicks(label, QStringLiteral("abcd")); // 64: no dialog yet
    QVERIFY(w.env.dialogs.ran.isEmpty());
    QTest::keyClicks(label, QStringLiteral("e"));   // 65
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("frmLabelDlg")});
    QCOMPARE(caretSeen, 65);
    QCOMPARE(w.c.labelText(), QStringLiteral("Short\r\nsecond"));
    QCOMPARE(label->text(), QStringLiteral("Short"));

    // ">>": the whole label with the caret at its end; Cancel keeps the label.
    w.env.dialogs.answer = [&caretSeen](QDialog& d) {
        caretSeen = static_cast<TfrmLabelDlg&>(d).memo()->textCursor().position();
        return int(QDialog::Rejected);
    };
    w.window.findChild<QToolButton*>(QStringLiteral("labelMoreButton"))->click();
    // The memo holds "\n", not CRLF, so the caret at the end is 5 + 1 + 6 = 12, not 13.
    QCOMPARE(caretSeen, QStringLiteral("Short\nsecond").size());
    QCOMPARE(w.c.labelText(), QStringLiteral("Short\r\nsecond"));
}

// The wizard binds a second set of boxes to its controller: both show the same document.
void TestBoxesFiles::secondCopyOfTheBoxesKeepsInStep() {
    TestWindow w;
    QWidget page;
    // A second set of boxes is built on a page of its own, using the document's regional settings,
    // and bound to the same controller and dialogs.
    const TCalcBoxes::Widgets second =
        TCalcBoxes::createWidgets(&page, w.doc.textFormat().regional());
    TCalcBoxes copy(w.c, w.window.calcDialogs(), second);

    QTest::keyClicks(w.window.labelBox(), QStringLiteral("Boat"));
    QCOMPARE(second.label->text(), QStringLiteral("Boat"));
    // end(false) moves the caret to the end without selecting, so the typed text is appended
    // instead of replacing "Boat".
    second.label->end(false);
    QTest::keyClicks(second.label, QStringLiteral(" loan"));
    QCOMPARE(w.window.labelBox()->text(), QStringLiteral("Boat loan"));

    QTest::keyClicks(second.rate, QStringLiteral("8"));
    QCOMPARE(rateBoxOf(w)->numValueDouble(), 8.0);
    // Unknown entered in the window's box also shows in the copy; the change passes through the
    // controller in both directions.
    QTest::keyClicks(rateBoxOf(w), QStringLiteral("u"));
    QVERIFY(second.rate->isUnknown());

    chooseCompounding(second.compounding, Frequency::Quarterly);
    QCOMPARE(w.window.compoundingBox()->currentIndex(), code(Frequency::Quarterly));
    QCOMPARE(w.doc.compounding(), Frequency::Quarterly);
    // A refusal in one copy leaves both showing the document's choice.
    loanAndPayments(w, Frequency::Quarterly, 4);
    chooseCompounding(w.window.compoundingBox(), Frequency::Weekly);
    QCOMPARE(w.window.compoundingBox()->currentIndex(), code(Frequency::Quarterly));
    QCOMPARE(second.compounding->currentIndex(), code(Frequency::Quarterly));
}

// ---------------------------------------------------------------------------------
// Files

void TestBoxesFiles::newAsksToSaveAModifiedDocument() {
    TestWindow w;
    // The copy is opened first so that Save with Yes has a file name to write to.
    const QString path = copyOfExample(w.env, kMortgage);
    QVERIFY(w.c.openPath(path));
    const QByteArray before = bytesOf(path);

    // Cancel stops: the document and its changes stay.
    w.c.setLabelText(QStringLiteral("Changed label"));
    // markEdited makes sure the document counts as modified, so New has to ask.
    w.c.markEdited();
    w.env.prompts.answerNext(PromptAnswer::Cancel);
    w.c.trigger(C::FileNew);
    QCOMPARE(shownTexts(w.env.prompts), QStringList{kSaveQuestion});
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Question);
    QCOMPARE(w.env.prompts.shown()[0].buttons, PromptButtons::YesNoCancel);
    // After Cancel the two rows of the open example are still there and the file on disk is
    // untouched.
    QCOMPARE(w.doc.rowCount(), 2);
    QVERIFY(w.c.isModified());
    QCOMPARE(bytesOf(path), before);

    // Yes saves (the payment is still Unknown: no calculation asked), then New.
    w.env.prompts.clear();
    w.env.prompts.answerNext(PromptAnswer::Yes);
    // Yes writes the changed label into the open file, then starts a new document: one row, the
    // numbered title, no file name.
    w.c.trigger(C::FileNew);
    QCOMPARE(shownTexts(w.env.prompts), QStringList{kSaveQuestion});
    QVERIFY(bytesOf(path) != before);
    QVERIFY(bytesOf(path).contains("Changed label"));
    QCOMPARE(w.doc.rowCount(), 1);
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tamsel! Classic 1"));
    QVERIFY(!w.c.isModified());
    QVERIFY(!w.c.hasFileName());

    // A Yes whose save does not happen (the name is not given) keeps the document.
    w.c.setLabelText(QStringLiteral("Never saved"));
    w.c.markEdited();
    w.env.prompts.clear();
    w.env.prompts.answerNext(PromptAnswer::Yes);
    // Every dialog is rejected. The new document has no name, so Yes runs the save dialog, and
    // cancelling it must stop New.
    w.env.dialogs.answer = [](QDialog&) { return int(QDialog::Rejected); };
    w.c.trigger(C::FileNew);
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("dlgSaveFile")});
    QCOMPARE(w.c.labelText(), QStringLiteral("Never saved"));
    QVERIFY(w.c.isModified());

    // No: New without saving.
    w.env.prompts.answerNext(PromptAnswer::No);
    w.c.trigger(C::FileNew);
    QVERIFY(w.c.labelText().isEmpty());
    QVERIFY(!w.c.isModified());
}

void TestBoxesFiles::openOfADamagedFileLeavesANewDocument() {
    TestWindow w;
    QVERIFY(w.c.openPath(copyOfExample(w.env, kMortgage)));
    const QString bad = w.env.dir.path() + QStringLiteral("/damaged.tm1");
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The XML stops in the middle of the header, so reading this file must fail.
        f.write("<?xml version=\"1.0\"?><TamselCfm><Header><Version>");
    }
    answerFileDialog(w.env, bad);
    w.c.trigger(C::FileOpen);
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("dlgOpenFile")});
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    // The error text begins with the full path followed by a colon; the reader's own detail
    // follows it.
    QVERIFY2(w.env.prompts.shown()[0].text.startsWith(QStringLiteral("Error in loading ") + bad +
                                                      QStringLiteral(": ")),
             qPrintable(w.env.shownTexts()));
    // After the failed open the window holds a new empty document, and the busy cursor has been
    // put back.
    QCOMPARE(w.doc.rowCount(), 1);
    QVERIFY(!w.c.hasFileName());
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tamsel! Classic 1"));
    QVERIFY(w.window.labelBox()->text().isEmpty());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // A damaged file does not enter the recent files.
    QVERIFY(!w.c.action(C::FileRecent2)->isVisible());

    // The open dialog offers the four filters and remembers the one used.
    const auto* dlg = w.window.findChild<QFileDialog*>(QStringLiteral("dlgOpenFile"));
    QVERIFY(dlg != nullptr);
    QCOMPARE(dlg->nameFilters().size(), 4);
    QVERIFY(dlg->nameFilters()[0].startsWith(QStringLiteral("Tamsel! File (")));
    // The fourth filter is chosen. The document then records 4 as the filter last used to open a
    // file.
    answerFileDialog(w.env, bad, 4);
    w.env.prompts.clear();
    w.c.trigger(C::FileOpen);
    QCOMPARE(w.doc.fileOpenFilter(), 4);
}

// A FIFO typed into the Open dialog's name box gets the message the command line gives,
// at once: the dialog itself takes the name (it exists), the reader refuses it unread.
void TestBoxesFiles::openOfAFifoSaysItIsNotARegularFile() {
    TestWindow w;
    const QString fifo = w.env.dir.path() + QStringLiteral("/pipe.tm1");
    // 0600 lets only the owner use the FIFO. mkfifo returns 0 when it succeeds.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    w.env.dialogs.answer = [fifo](QDialog& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        auto* name =
            f == nullptr ? nullptr : f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr)
            return int(QDialog::Rejected);
        // This index counts from 0 (the fourth filter), unlike answerFileDialog, which counts from
        // 1.
        f->selectNameFilter(f->nameFilters().value(3));
        name->setText(fifo);
        d.accept(); // as Return in the name box: the file dialog's own checks decide
        // The result tells whether the file dialog's own accept kept the dialog accepted or
        // refused the name.
        return f->result();
    };
    w.c.trigger(C::FileOpen);
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("dlgOpenFile")});
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    QVERIFY2(w.env.prompts.shown()[0].text.contains(QStringLiteral("not a regular file")),
             qPrintable(w.env.shownTexts()));
    QVERIFY(!w.c.hasFileName());
}

// A German user opens an American example: it reads under the American settings, the
// status bar says so until the file is saved (in German). A file that reads as two cash
// flows is refused with both settings named; an event that cannot be read is reported
// under one heading.
void TestBoxesFiles::filesFromOtherRegionalSettings() {
    WindowTestEnv env;
    // The settings store is built for German regional settings, and the window reads it at
    // construction.
    env.store = std::make_unique<TAppInfoXML>(env.dir.path().toStdString() + "/",
                                              RegionalSettings::fromLocale("de_DE.UTF-8"));
    TcalcTamsel window{env.store.get(), &env.prompts, &env.dialogs};
    TcalcController& c = window.controller();
    const QString path = copyOfExample(env, kMortgage);
    QVERIFY(c.openPath(path));
    QVERIFY2(env.prompts.shown().isEmpty(), qPrintable(env.shownTexts()));
    // The American example cannot be read under German settings, so the controller reads it under
    // en_US. The status panel and its tooltip report this.
    QCOMPARE(c.readAs(), QStringLiteral("en_US.UTF-8"));
    QCOMPARE(window.statusPanel(3)->text(),
             QStringLiteral("mortgage-30y-payment-unknown.tm1 (read as en_US.UTF-8)"));
    QVERIFY(window.statusPanel(3)->toolTip().contains(QStringLiteral("en_US.UTF-8")));
    // Dates read under American settings are shown in German form.
    QCOMPARE(QString::fromStdString(c.document().row(2)->dateText), QStringLiteral("01.02.2025"));

    c.markEdited();
    c.trigger(C::FileSave);
    QVERIFY(!c.isModified());
    // Saving rewrites the dates in German form and removes the "read as" note and its tooltip.
    QVERIFY(bytesOf(path).contains("<EventDate>01.02.2025</EventDate>"));
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("mortgage-30y-payment-unknown.tm1"));
    QVERIFY(window.statusPanel(3)->toolTip().isEmpty());

    QByteArray text = bytesOf(WindowTestEnv::example("rule78-loan.tm1"));
    // Both new dates have a day and a month of 12 or below, so the text reads validly under more
    // than one setting. The refusal has to name both settings and the variable to set.
    text.replace(">1/1/2025<", ">10/11/2025<").replace(">2/1/2025<", ">11/11/2025<");
    const QString ambiguous = env.dir.path() + QStringLiteral("/ambiguous.tm1");
    {
        QFile f(ambiguous);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QVERIFY(!c.openPath(ambiguous));
    QCOMPARE(env.prompts.shown().size(), 1);
    const QString refusal = env.prompts.shown()[0].text;
    QVERIFY2(refusal.contains(QStringLiteral("en_US.UTF-8, en_GB.UTF-8")), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("TAMSEL_LOCALE=en_US.UTF-8")), qPrintable(refusal));
    // After the refusal nothing is marked as read-as and the status panel is empty.
    QVERIFY(c.readAs().isEmpty());
    QVERIFY(window.statusPanel(3)->text().isEmpty());

    // German numbers with one date no setting writes: that event alone is left out.
    text = bytesOf(path);
    // No setting writes 31 February. The file still opens with one prompt under a single heading
    // that names the date, and the bad event's row is left out.
    text.replace("<EventDate>01.02.2025</EventDate>", "<EventDate>31.02.2025</EventDate>");
    const QString damaged = env.dir.path() + QStringLiteral("/damaged-event.tm1");
    {
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    env.prompts.clear();
    QVERIFY(c.openPath(damaged));
    QCOMPARE(env.prompts.shown().size(), 1);
    const QString eventError = env.prompts.shown()[0].text;
    QCOMPARE(eventError.count(QStringLiteral("Could not load all the details")), 1);
    QVERIFY2(eventError.contains(QStringLiteral("31.02.2025")), qPrintable(eventError));
    QCOMPARE(c.document().rowCount(), 1);
}

void TestBoxesFiles::saveAsChecksTheNameAndAsksToReplace() {
    TestWindow w;
    QVERIFY(w.c.openPath(copyOfExample(w.env, kMortgage)));
    const QString typed = w.env.dir.path() + QStringLiteral("/car");
    // The first filter adds ".TM1" in upper case to a name typed without an extension.
    const QString saved = typed + QStringLiteral(".TM1");

    answerFileDialog(w.env, typed, 1);
    w.c.trigger(C::FileSaveAs);
    QVERIFY2(QFile::exists(saved), qPrintable(w.env.shownTexts()));
    QVERIFY(bytesOf(saved).contains("<TamselCfm"));
    QCOMPARE(w.c.filePath(), saved);
    // The title shows the file name after two spaces and a dash. The saved file becomes recent
    // file 1.
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tamsel! Classic  - [car.TM1]"));
    QCOMPARE(QString::fromStdString(w.doc.recentFileName(1)), saved);
    QVERIFY(!w.c.isModified());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The same name again: the replace question; No shows the dialog again.
    const QByteArray first = bytesOf(saved);
    w.c.setLabelText(QStringLiteral("second version"));
    w.env.prompts.answerNext(PromptAnswer::No);
    // "car." with a trailing dot comes out as the same "car.TM1", so the replace question appears.
    // After No the dialog runs again and is rejected, which leaves three dialog runs and the first
    // file unchanged.
    answerFileDialog(w.env, typed + QStringLiteral("."), 1);
    w.c.trigger(C::FileSaveAs);
    QCOMPARE(shownTexts(w.env.prompts),
             QStringList{saved + QStringLiteral(" already exists.\rDo you want to replace it?")});
    QCOMPARE(w.env.prompts.shown()[0].buttons, PromptButtons::YesNo);
    QCOMPARE(w.env.dialogs.ran.size(), 3); // first Save As, then twice for the second
    QCOMPARE(bytesOf(saved), first);
    // Yes replaces it.
    answerFileDialog(w.env, typed, 1);
    w.c.trigger(C::FileSaveAs);
    QVERIFY(bytesOf(saved).contains("second version"));

    // The save dialog proposes the label and offers the two flavours.
    const auto* dlg = w.window.findChild<QFileDialog*>(QStringLiteral("dlgSaveFile"));
    // The save dialog offers two filters; the second one writes the Ravlen flavour.
    QCOMPARE(dlg->nameFilters().size(), 2);
    QVERIFY(dlg->nameFilters()[1].startsWith(QStringLiteral("Ravlen Schedule (")));
}

void TestBoxesFiles::saveAsRv5RefusesEnhancedOptions() {
    TestWindow w;
    QVERIFY(w.c.openPath(copyOfExample(w.env, kMortgage)));
    // WithFirst is an option the Ravlen flavour cannot hold, so saving under the second filter
    // must be refused.
    w.doc.setLongInterestPmtMthd(OddDaysPaid::WithFirst);
    w.c.markEdited();
    const QString typed = w.env.dir.path() + QStringLiteral("/exchange");
    answerFileDialog(w.env, typed, 2);
    w.c.trigger(C::FileSaveAs);
    QCOMPARE(shownTexts(w.env.prompts), QStringList{QString::fromLatin1(kNotRavlenCompatibleText)});
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    // The refusal writes no .RV5 file, and the document keeps its changes and its old file name.
    QVERIFY(!QFile::exists(typed + QStringLiteral(".RV5")));
    QVERIFY(w.c.isModified());
    QCOMPARE(QFileInfo(w.c.filePath()).fileName(), QString::fromLatin1(kMortgage));

    // With the exchange flavour's options the same name is written as that flavour.
    w.env.prompts.clear();
    // With Amortized the same name is accepted and written as the Ravlen flavour, which then
    // becomes the current file.
    w.doc.setLongInterestPmtMthd(OddDaysPaid::Amortized);
    answerFileDialog(w.env, typed, 2);
    w.c.trigger(C::FileSaveAs);
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));
    QVERIFY(bytesOf(typed + QStringLiteral(".RV5")).contains("<RavlenCfm"));
    // Save to a ".rv5" name applies the same test.
    w.doc.setShortInterestPmtMthd(ShortPeriodPaid::ReduceFirst);
    w.c.markEdited();
    // An Unknown rate means Save asks nothing about calculating, so the refusal is the only prompt
    // added.
    w.c.setRateText(QStringLiteral("Unknown")); // saved without calculating
    w.c.trigger(C::FileSave);
    QCOMPARE(shownTexts(w.env.prompts), QStringList{QString::fromLatin1(kNotRavlenCompatibleText)});
    QVERIFY(w.c.isModified());
}

void TestBoxesFiles::saveAsksToCalculateOutdatedResults() {
    TestWindow w;
    const QString path = copyOfExample(w.env, kMortgage);
    QVERIFY(w.c.openPath(path));
    // Solved and saved: no Unknown is left.
    QVERIFY(w.c.calculate());
    w.c.trigger(C::FileSave);
    QVERIFY(!w.c.isModified());
    QVERIFY(!TDocumentFiles::hasUnknowns(w.doc, w.c.rateText().toStdString()));
    const QByteArray before = bytesOf(path);
    w.c.setLabelText(QStringLiteral("edited"));
    w.c.markEdited();

    // No to "Calculate?" gives a warning and writes nothing; the changes stay marked as modified.
    w.env.prompts.answerNext(PromptAnswer::No);
    w.c.trigger(C::FileSave);
    QCOMPARE(shownTexts(w.env.prompts),
             (QStringList{QStringLiteral("Calculated results need to be updated.\r\n\r\nCalculate? "),
                          QStringLiteral("You must calculate the results before saving.\r\n\r\n"
                                         "Your inputs are not saved.")}));
    // The question itself is shown with no kind, and only the follow-up warning has the Warning
    // kind.
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::None);
    QCOMPARE(w.env.prompts.shown()[1].kind, PromptKind::Warning);
    QCOMPARE(bytesOf(path), before);
    QVERIFY(w.c.isModified());

    w.env.prompts.clear();
    w.env.prompts.answerNext(PromptAnswer::Yes);
    // Yes calculates, then saves: the results are current and the edited label reaches the file.
    w.c.trigger(C::FileSave);
    QVERIFY(w.c.calculationSucceeded());
    QVERIFY(bytesOf(path).contains("edited"));
    QVERIFY(!w.c.isModified());
    QVERIFY(w.c.resultsCurrent());
    // Not modified: Save does nothing.
    w.env.prompts.clear();
    // An unmodified document makes Save a no-op that shows no prompt at all.
    w.c.trigger(C::FileSave);
    QVERIFY(w.env.prompts.shown().isEmpty());
}

void TestBoxesFiles::failedSaveKeepsOldFileAndChanges() {
    TestWindow w;
    // A folder of the test's own is used, so making it read-only affects only this test's file.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/loan.tm1");
    QFile::copy(WindowTestEnv::example(kMortgage), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(w.c.openPath(path));
    const QByteArray before = bytesOf(path);
    const QString caption = w.window.windowTitle();

    // 0555 takes away write permission on the folder, so no file can be created in it.
    QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0555) == 0);
    // The superuser writes into read-only folders; a write fault stands in for it then.
    const QString probe = folder.path() + QStringLiteral("/probe");
    // If the probe can still be written, the process is not held back by permissions. An injected
    // EACCES fault then makes the save fail in the same way.
    if (QFile f(probe); f.open(QIODevice::WriteOnly)) {
        f.remove();
        file_io::injectWriteFault(file_io::WriteFault{EACCES, 16});
    }
    w.c.setLabelText(QStringLiteral("not to be lost"));
    w.c.markEdited();
    w.c.trigger(C::FileSave);
    ::chmod(folder.path().toLocal8Bit().constData(), 0755);
    file_io::injectWriteFault(std::nullopt);

    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    QVERIFY2(w.env.prompts.shown()[0].text.startsWith(QStringLiteral("Cannot save \"") + path),
             qPrintable(w.env.shownTexts()));
    // "ermission denied" matches the text whether or not its first letter is a capital.
    QVERIFY(w.env.prompts.shown()[0].text.contains(QStringLiteral("ermission denied")));
    QCOMPARE(bytesOf(path), before);
    QVERIFY(w.c.isModified());
    QCOMPARE(w.window.windowTitle(), caption);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The folder holds only the original file, hidden entries included, so the failed save left no
    // partial or temporary file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("loan.tm1")});

    // Closing then keeps the window open (the save failed again) and the changes with it.
    w.c.action(C::AutoSaveLast)->setChecked(false);
    QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0555) == 0);
    if (QFile f(probe); f.open(QIODevice::WriteOnly)) {
        f.remove();
        file_io::injectWriteFault(file_io::WriteFault{EACCES, 16});
    }
    w.env.prompts.clear();
    w.env.prompts.answerNext(PromptAnswer::Yes);
    // Yes to the save question meets the same failure, so close() returns false and the window
    // stays open.
    QVERIFY(!w.window.close());
    ::chmod(folder.path().toLocal8Bit().constData(), 0755);
    // (Under the stand-in fault the settings file fails too and says so.)
    const QStringList texts = shownTexts(w.env.prompts);
    QVERIFY2(texts.contains(kSaveQuestion), qPrintable(w.env.shownTexts()));
    // Exactly one message names the document's path, whatever else the settings file reports.
    QVERIFY2(texts.filter(QStringLiteral("Cannot save \"") + path).size() == 1,
             qPrintable(w.env.shownTexts()));
    QVERIFY(w.c.isModified());
    QCOMPARE(bytesOf(path), before);
}

void TestBoxesFiles::recentFilesRotateAndOpen() {
    TestWindow w;
    QStringList paths;
    for (const char* name : {"a.tm1", "b.tm1", "c.tm1", "d.tm1", "e.tm1"})
        paths << copyOfExample(w.env, kMortgage, QString::fromLatin1(name));
    const QString last = copyOfExample(w.env, kMortgage, QStringLiteral("Last.tm1"));
    // The texts of the four recent items, with an empty string for each hidden one.
    auto items = [&w] {
        QStringList texts;
        for (C id : {C::FileRecent1, C::FileRecent2, C::FileRecent3, C::FileRecent4})
            texts << (w.c.action(id)->isVisible() ? w.c.action(id)->text() : QString());
        return texts;
    };
    // What the File menu shows between "Compare..." (after "Export Schedule...") and
    // "Wizard...": the recent files between two separators, or nothing at all.
    auto between = [&w] {
        const auto* file = w.window.findChild<QMenu*>(QStringLiteral("menuFile"));
        QStringList shown;
        bool after = false;
        for (QAction* a : file->actions()) {
            if (a == w.c.action(C::FileWizard))
                break;
            if (after && a->isVisible())
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
            after = after || a == w.c.action(C::FileCompare);
        }
        return shown;
    };
    QCOMPARE(items(), (QStringList{{}, {}, {}, {}}));
    QCOMPARE(between(), QStringList());
    QVERIFY(w.c.openPath(paths[0]));
    // The first open shows one item between two separators, numbered with an "&1. " mnemonic.
    QCOMPARE(between(), (QStringList{QStringLiteral("-"), QStringLiteral("&1. ") + paths[0],
                                     QStringLiteral("-")}));
    for (int i = 1; i < 4; ++i)
        QVERIFY(w.c.openPath(paths[i]));
    // The newest file comes first, numbered 1 to 4.
    QCOMPARE(items(), (QStringList{QStringLiteral("&1. ") + paths[3], QStringLiteral("&2. ") + paths[2],
                                   QStringLiteral("&3. ") + paths[1], QStringLiteral("&4. ") + paths[0]}));
    // Opening one already listed, or the last document, changes nothing.
    QVERIFY(w.c.openPath(paths[1]));
    QVERIFY(w.c.openPath(last));
    QCOMPARE(items()[0], QStringLiteral("&1. ") + paths[3]);
    QCOMPARE(items()[2], QStringLiteral("&3. ") + paths[1]);
    // A fifth drops the oldest.
    QVERIFY(w.c.openPath(paths[4]));
    // A fifth file pushes out paths[0], which was opened first.
    QCOMPARE(items(), (QStringList{QStringLiteral("&1. ") + paths[4], QStringLiteral("&2. ") + paths[3],
                                   QStringLiteral("&3. ") + paths[2], QStringLiteral("&4. ") + paths[1]}));

    // A later window finds the list in the settings; its third item opens that file,
    // asking first to save the changes (a warning).
    TcalcTamsel again(w.env.store.get(), &w.env.prompts, &w.env.dialogs);
    TcalcController& c2 = again.controller();
    QCOMPARE(c2.action(C::FileRecent3)->text(), QStringLiteral("&3. ") + paths[2]);
    c2.markEdited();
    w.env.prompts.clear();
    w.env.prompts.answerNext(PromptAnswer::No);
    c2.trigger(C::FileRecent3);
    QCOMPARE(shownTexts(w.env.prompts), QStringList{kSaveQuestion});
    // Opening from the recent list asks with a Warning, where New asks with a Question.
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Warning);
    QCOMPARE(c2.filePath(), paths[2]);
    QCOMPARE(again.windowTitle(), QStringLiteral("Tamsel! Classic  - [c.tm1]"));
}

void TestBoxesFiles::closingSavesLastAndNextStartLoadsIt() {
    WindowTestEnv env;
    const QString lastPath = env.dir.path() + QStringLiteral("/Last.tm1");
    {
        // The first window lives in its own scope, so it is destroyed before the second one reads
        // the store.
        TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
        TcalcController& c = window.controller();
        c.action(C::AutoSaveLast)->setChecked(true);
        c.action(C::AutoLoadLast)->setChecked(true);
        QVERIFY(c.openPath(copyOfExample(env, kMortgage)));
        c.setLabelText(QStringLiteral("kept as the last document"));
        c.markEdited();
        // No to the save question leaves the example unchanged, yet the automatic save still
        // writes Last.tm1 with the changes.
        env.prompts.answerNext(PromptAnswer::No);
        QVERIFY(window.close());
        QCOMPARE(shownTexts(env.prompts), QStringList{kSaveQuestion});
        QVERIFY(bytesOf(lastPath).contains("kept as the last document"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
    env.prompts.clear();
    TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
    TcalcController& c = window.controller();
    QVERIFY(c.action(C::AutoLoadLast)->isChecked());
    // With automatic loading on, startUp with no path loads Last.tm1. The loaded document has no
    // file name and the title shows no name.
    window.startUp(QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tamsel! Classic"));
    QCOMPARE(c.labelText(), QStringLiteral("kept as the last document"));
    QCOMPARE(c.document().rowCount(), 2);
    QVERIFY(!c.hasFileName());
    QVERIFY(env.prompts.shown().isEmpty());
    // Save asks for a name: the last document is not overwritten by Save.
    c.markEdited();
    // Save on the loaded last document runs the save dialog, which proves Save does not write back
    // to Last.tm1.
    env.dialogs.answer = [](QDialog&) { return int(QDialog::Rejected); };
    c.trigger(C::FileSave);
    QCOMPARE(env.dialogs.ran, QStringList{QStringLiteral("dlgSaveFile")});
}

// The automatic save at exit never writes through a "Last.tm1" link planted to lead to
// another file: the link is set aside as it is and the window says so.
void TestBoxesFiles::closingWritesNoLastDocumentLinkThatLeadsElsewhere() {
    WindowTestEnv env;
    const QString lastPath = env.dir.path() + QStringLiteral("/Last.tm1");
    const QString victim = env.dir.path() + QStringLiteral("/passwd");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The target file gets known contents so that any write through the link would be seen.
        f.write("root:x:0:0:root:/root:/bin/bash\n");
    }
    // Last.tm1 is made a symbolic link to that other file before the window starts.
    QVERIFY(QFile::link(victim, lastPath));
    {
        TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
        TcalcController& c = window.controller();
        c.action(C::AutoSaveLast)->setChecked(true);
        QVERIFY(c.openPath(copyOfExample(env, kMortgage)));
        // The opened document is unmodified, so closing asks nothing and only the automatic save
        // runs.
        QVERIFY(window.close());
    }
    QCOMPARE(bytesOf(victim), QByteArray("root:x:0:0:root:/root:/bin/bash\n"));
    // The target keeps its contents. Last.tm1 becomes a regular file holding the document, and the
    // link is kept as Last.tm1.bad, still pointing to the target.
    QVERIFY(!QFileInfo(lastPath).isSymLink());
    QVERIFY(bytesOf(lastPath).contains("<TamselCfm"));
    QCOMPARE(QFileInfo(lastPath + QStringLiteral(".bad")).symLinkTarget(), victim);
    QCOMPARE(env.prompts.shown().size(), 1);
    QCOMPARE(env.prompts.shown()[0].kind, PromptKind::Warning);
    QVERIFY2(env.prompts.shown()[0].text.contains(QStringLiteral("set aside")),
             qPrintable(env.shownTexts()));
}

// A modified document that was never saved asks before closing, so that with
// "Automatically Save Last" off it is not lost without a word.
void TestBoxesFiles::closingAsksForANeverSavedDocument() {
    TestWindow w;
    // With the automatic save off, the question is the only thing that keeps the changes from
    // being lost.
    w.c.action(C::AutoSaveLast)->setChecked(false);
    loanAndPayments(w, Frequency::Monthly, 12);
    w.c.markEdited();
    w.env.prompts.answerNext(PromptAnswer::Cancel);
    QVERIFY(!w.window.close());
    QCOMPARE(shownTexts(w.env.prompts), QStringList{kSaveQuestion});
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Question);
    // Cancel keeps the window open and writes no Last.tm1.
    QVERIFY(!QFile::exists(w.env.dir.path() + QStringLiteral("/Last.tm1")));

    // Yes: Save As; a name given saves it and the window closes.
    const QString typed = w.env.dir.path() + QStringLiteral("/kept");
    w.env.prompts.clear();
    // Two answers are queued: Yes to saving, then Yes to calculating before the save. The first
    // filter then adds ".TM1" to the typed name.
    w.env.prompts.answerNext(PromptAnswer::Yes);
    w.env.prompts.answerNext(PromptAnswer::Yes); // calculate first
    answerFileDialog(w.env, typed, 1);
    QVERIFY2(w.window.close(), qPrintable(w.env.shownTexts()));
    QVERIFY(QFile::exists(typed + QStringLiteral(".TM1")));

    // An unchanged document closes without a word.
    TestWindow quiet;
    QVERIFY(quiet.window.close());
    QVERIFY(quiet.env.prompts.shown().isEmpty());
}

// Ctrl+S and F9 wherever the focus is in the window.
void TestBoxesFiles::shortcutsReachTheirCommands() {
    TestWindow w;
    // The window must be active for its shortcuts to reach the focused widget.
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.c.openPath(copyOfExample(w.env, kMortgage)));
    for (QWidget* focus : {static_cast<QWidget*>(w.window.labelBox()), w.window.rateBox(),
                           w.window.gridWidget()}) {
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        // Each pass marks the document as modified, so Ctrl+S has something to save. The modified
        // flag going false shows that the save ran.
        w.c.markEdited();
        QTest::keyClick(focus, Qt::Key_F9);
        QVERIFY2(w.c.calculationSucceeded(), qPrintable(focus->objectName()));
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(!w.c.isModified(), qPrintable(focus->objectName()));
        // The Unknowns are put back after each pass, so F9 has something to solve again with the
        // next focus.
        w.c.restoreUnknowns();
    }
}

// The suite macro registers the class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
TAMSEL_QTEST_SUITE(TestBoxesFiles)
#include "test_boxes_files.moc"
