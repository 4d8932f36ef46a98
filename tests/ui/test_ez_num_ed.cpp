// The numeric edit: typing from the right, decimals and separators under two locales,
// the Unknown marker, negatives, paste, Escape, read-only, Enter as Tab and the texts
// shown with and without the focus. Expected values are worked out by hand from the
// typing rules (a first digit replaces the value, later ones append to the whole part,
// the decimal separator toggles entry of the decimals).
#include "qtest_suites.h"
#include "grid/ez_num_ed.h"
#include "ui_test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Gives the United States formats: point for decimals and comma for grouping, as in
// 123,456,789.00.
RegionalSettings us() { return RegionalSettings::unitedStates(); }
// Gives the German-style formats that the de rows expect: comma for decimals and point for
// grouping, as in 1.234,50. So in those rows a typed point is dropped and a comma toggles decimal
// entry.
RegionalSettings de() { return RegionalSettings::make(49, "€", ",", ".", "dd.MM.yyyy"); }

// A mask of nine digits and two decimals takes at most 123456789.99 by typing. A tenth whole digit
// or a third decimal is dropped.
EditFormat plainMask(int digits, int decimals) {
    EditFormat f;
    f.digits = digits;
    f.decimals = decimals;
    return f;
}

// A window holding two edits; the first gets the focus.
struct Form {
    QWidget window;
    TEzNumEd* edit;
    TEzNumEd* next;
    // Every test builds its own Form, so no state carries over between slots. The edit starts with
    // United States settings and plainMask(9, 2). The window is shown and activated so the edit
    // can really hold the focus that key clicks need.
    Form() {
        auto* layout = new QVBoxLayout(&window);
        edit = new TEzNumEd(&window);
        next = new TEzNumEd(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        edit->setRegional(us());
        edit->setFormats(plainMask(9, 2));
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
    // This returns false if the window never becomes active. Callers wrap it in QVERIFY, so a test
    // stops before typing into an edit without focus.
    bool focused() { return QTest::qWaitForWindowActive(&window) && edit->hasFocus(); }
    // Moving the focus to the other edit and back gives a fresh focus-in after the value was set.
    // The typing and Escape tests rely on this to start from that value.
    void focusAgain() {
        next->setFocus();
        edit->setFocus();
    }
};

// "\b" is Backspace; every other character is typed as a key with its text.
void type(QWidget* w, const QString& keys) {
    // Backspace has no printable text, so it is sent as a key. Other characters go as Latin-1 key
    // clicks.
    for (QChar c : keys) {
        if (c == '\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            QTest::keyClick(w, c.toLatin1());
    }
}

// The clipboard is filled first because Ctrl+V makes the edit read it.
void pasteText(TEzNumEd* w, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestEzNumEd : public QObject {
    Q_OBJECT
    UiTestEnv m_env;

private slots:
    void typingFromTheRight_data();
    void typingFromTheRight();
    void unknownMarker();
    void unknownHidesAndRestoresSideTexts();
    void negativesRefusedWhereNotAccepted();
    void paste_data();
    void paste();
    void escapeRestoresTheFocusValue();
    void readOnlyTakesNoInput();
    void enterMovesToTheNextControl();
    void keyHandlerMayRefuse();
    void displayAndEditTexts_data();
    void displayAndEditTexts();
    void caretSitsAtTheCharacterEdited();
    void onChangeAfterEveryChange();
};

// In "separator toggles back", 12 is typed whole, the point switches to decimals, 3 and 4 give
// .34, and the second point switches back. Then 5 appends to the whole part, giving 125.34. In
// "minus twice", 25 is made negative and the second minus flips it back.
void TestEzNumEd::typingFromTheRight_data() {
    QTest::addColumn<bool>("german");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("first digit replaces") << false << 1234.56 << "7" << 7.0 << "7.00";
    QTest::newRow("decimal entry") << false << 1234.56 << "7.5" << 7.5 << "7.50";
    QTest::newRow("digits append") << false << 0.0 << "123456789" << 123456789.0
                                   << "123,456,789.00";
    QTest::newRow("tenth digit dropped") << false << 0.0 << "1234567890" << 123456789.0
                                         << "123,456,789.00";
    QTest::newRow("two decimals") << false << 0.0 << ".05" << 0.05 << "0.05";
    QTest::newRow("third decimal dropped") << false << 0.0 << ".129" << 0.12 << "0.12";
    QTest::newRow("separator toggles back") << false << 0.0 << "12.34.5" << 125.34
                                            << "125.34";
    QTest::newRow("backspace whole digit") << false << 5.0 << "12\b" << 1.0 << "1.00";
    QTest::newRow("backspace to zero") << false << 5.0 << "1\b\b" << 0.0 << "0.00";
    QTest::newRow("backspace decimal") << false << 0.0 << "3.45\b" << 3.4 << "3.40";
    // A minus on zero cannot change its sign, so the edit keeps it waiting and applies it to the 3
    // that follows.
    QTest::newRow("minus on zero waits") << false << 0.0 << "-3" << -3.0 << "-3.00";
    QTest::newRow("minus after leading zero") << false << 0.0 << "-0.5" << -0.5 << "-0.50";
    QTest::newRow("minus changes sign") << false << 0.0 << "25-" << -25.0 << "-25.00";
    QTest::newRow("minus twice") << false << 0.0 << "25--" << 25.0 << "25.00";
    QTest::newRow("letters dropped") << false << 0.0 << "1a2" << 12.0 << "12.00";
    QTest::newRow("de: comma is decimal") << true << 0.0 << "1234,5" << 1234.5 << "1.234,50";
    // Under German settings the point is the group separator and is not typeable. So 12 then 3
    // gives 123.
    QTest::newRow("de: point dropped") << true << 0.0 << "12.3" << 123.0 << "123,00";
}

void TestEzNumEd::typingFromTheRight() {
    QFETCH(bool, german);
    QFETCH(double, start);
    QFETCH(QString, keys);
    QFETCH(double, value);
    QFETCH(QString, text);
    Form f;
    // The locale is set after the Form's US default and before the value, so the start text is
    // formatted under the row's locale.
    f.edit->setRegional(german ? de() : us());
    f.edit->setNumValue(start);
    QVERIFY(f.focused());
    f.focusAgain();
    type(f.edit, keys);
    // QCOMPARE on doubles compares fuzzily, so sums like 125.34 match without exact binary
    // equality.
    QCOMPARE(double(f.edit->numValue()), value);
    QCOMPARE(f.edit->text(), text);
}

void TestEzNumEd::unknownMarker() {
    Form f;
    QVERIFY(f.focused());
    f.edit->setNumValue(12);
    f.focusAgain();
    // Form leaves Unknown off, so the marker letter is refused even as a capital.
    type(f.edit, "U"); // not allowed: dropped
    QVERIFY(!f.edit->isUnknown());
    QCOMPARE(double(f.edit->numValue()), 12.0);

    f.edit->setAllowUnknown(true);
    type(f.edit, "u");
    QVERIFY(f.edit->isUnknown());
    QCOMPARE(f.edit->text(), QString("Unknown"));
    // While the marker is on, the number reads as 0.
    QCOMPARE(double(f.edit->numValue()), 0.0);

    type(f.edit, "4"); // any allowed character removes the marker
    QVERIFY(!f.edit->isUnknown());
    QCOMPARE(f.edit->text(), QString("4.00"));

    // The marker set by the owner is shown and returned instead of the number, also
    // without the focus.
    f.edit->setUnknownValue("Unknown");
    f.next->setFocus();
    QCOMPARE(f.edit->text(), QString("Unknown"));
    f.edit->setUnknownValue(QString());
    QCOMPARE(f.edit->text(), QString("4.00"));
}

void TestEzNumEd::unknownHidesAndRestoresSideTexts() {
    Form f;
    // The percent format adds side texts: four decimals and a % suffix. shownText() includes them,
    // and the marker replaces them all.
    f.edit->setFormats(TMasks(us()).percentFormat());
    f.edit->setAllowUnknown(true);
    QVERIFY(f.focused());
    type(f.edit, "U");
    QCOMPARE(f.edit->shownText(), QString("Unknown"));
    type(f.edit, "5");
    QCOMPARE(f.edit->shownText(), QString("5.0000%"));
    // Escape brings back the state of the focus: no marker, the old value.
    type(f.edit, "U");
    QTest::keyClick(f.edit, Qt::Key_Escape);
    QVERIFY(!f.edit->isUnknown());
    // Nothing was set before the focus, so Escape returns to 0.
    QCOMPARE(f.edit->shownText(), QString("0.0000%"));
}

void TestEzNumEd::negativesRefusedWhereNotAccepted() {
    Form f;
    f.edit->setAcceptNegatives(false);
    QVERIFY(f.focused());
    type(f.edit, "-5");
    // The minus is dropped, and the 5 replaces the value of 0.
    QCOMPARE(double(f.edit->numValue()), 5.0);
    type(f.edit, "-");
    QCOMPARE(double(f.edit->numValue()), 5.0);
    // A pasted negative keeps only its magnitude, 12.5.
    pasteText(f.edit, "-12.50");
    QCOMPARE(double(f.edit->numValue()), 12.5);
}

// Each paste() row starts from 99, so an expected 99 means the paste was refused whole. The
// refused cases are words, an empty clipboard, the marker while Unknown is off, ten whole digits
// against the nine of the mask, and two decimal commas.
void TestEzNumEd::paste_data() {
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<double>("value");

    QTest::newRow("grouped") << false << "1,234.50" << 1234.5;
    QTest::newRow("currency and blanks") << false << "  $1,234.50 " << 1234.5;
    QTest::newRow("negative") << false << "-7.25" << -7.25;
    // Three decimals are rounded to the mask's two: 2.345 becomes 2.35.
    QTest::newRow("rounded to the mask") << false << "2.345" << 2.35;
    QTest::newRow("garbage") << false << "12 apples" << 99.0;
    QTest::newRow("empty") << false << "" << 99.0;
    QTest::newRow("marker text") << false << "Unknown" << 99.0;
    QTest::newRow("too many digits") << false << "1234567890" << 99.0;
    QTest::newRow("de grouped") << true << "1.234,50" << 1234.5;
    QTest::newRow("de: two decimal commas") << true << "1,2,3" << 99.0;
}

void TestEzNumEd::paste() {
    QFETCH(bool, german);
    QFETCH(QString, clip);
    QFETCH(double, value);
    Form f;
    f.edit->setRegional(german ? de() : us());
    f.edit->setNumValue(99);
    QVERIFY(f.focused());
    pasteText(f.edit, clip);
    QCOMPARE(double(f.edit->numValue()), value);
}

void TestEzNumEd::escapeRestoresTheFocusValue() {
    Form f;
    f.edit->setNumValue(250);
    QVERIFY(f.focused());
    f.focusAgain();
    // The 1 replaces 250. The 7 appends to give 17, the point opens the decimals, and the 3 gives
    // 17.3.
    type(f.edit, "17.3");
    QCOMPARE(double(f.edit->numValue()), 17.3);
    QTest::keyClick(f.edit, Qt::Key_Escape);
    QCOMPARE(double(f.edit->numValue()), 250.0);
    // Typing again after Escape starts over.
    type(f.edit, "4");
    QCOMPARE(double(f.edit->numValue()), 4.0);
}

void TestEzNumEd::readOnlyTakesNoInput() {
    Form f;
    f.edit->setNumValue(42);
    f.edit->setReadOnly(true);
    f.edit->setAllowUnknown(true);
    QVERIFY(f.focused());
    // Digits, the marker, the minus, Delete and paste are all refused here. This holds even with
    // Unknown allowed.
    type(f.edit, "7U-");
    QTest::keyClick(f.edit, Qt::Key_Delete);
    pasteText(f.edit, "3");
    QCOMPARE(double(f.edit->numValue()), 42.0);
    QVERIFY(!f.edit->isUnknown());
    // Copy still works.
    QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
    // Copy gives the bare number, without the grouping and decimals of the text shown.
    QCOMPARE(QApplication::clipboard()->text(), QString("42"));
}

void TestEzNumEd::enterMovesToTheNextControl() {
    Form f;
    QVERIFY(f.focused());
    // Enter acts as Tab by default and moves the focus to the next edit. With
    // setTabOnEnterKey(false) it leaves the focus in place.
    QTest::keyClick(f.edit, Qt::Key_Return);
    QVERIFY(f.next->hasFocus());
    f.edit->setTabOnEnterKey(false);
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Return);
    QVERIFY(f.edit->hasFocus());
}

void TestEzNumEd::keyHandlerMayRefuse() {
    Form f;
    f.edit->setAllowUnknown(true);
    QList<QChar> asked;
    // The handler is asked about each character before the edit acts on it. Returning false
    // refuses that character, even one the edit would accept, like U here.
    f.edit->setKeyHandler([&](QChar c) {
        asked.append(c);
        return c != 'U';
    });
    QVERIFY(f.focused());
    type(f.edit, "U8");
    QCOMPARE(asked, (QList<QChar>{'U', '8'}));
    QVERIFY(!f.edit->isUnknown());
    QCOMPARE(double(f.edit->numValue()), 8.0);
}

void TestEzNumEd::displayAndEditTexts_data() {
    QTest::addColumn<bool>("german");
    QTest::addColumn<bool>("parens");
    QTest::addColumn<QString>("zeroText");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unfocused");
    QTest::addColumn<QString>("focused");

    // Parentheses and the zero text change only the unfocused text. Under focus the edit shows the
    // plain signed number, as in $-5.00 and $0.00.
    QTest::newRow("us money") << false << false << "" << 1234.5 << "$1,234.50" << "$1,234.50";
    QTest::newRow("us negative") << false << false << "" << -5.0 << "$-5.00" << "$-5.00";
    QTest::newRow("parentheses") << false << true << "" << -5.0 << "($5.00)" << "$-5.00";
    QTest::newRow("zero text") << false << false << "none" << 0.0 << "$none" << "$0.00";
    QTest::newRow("de money") << true << false << "" << 1234.5 << "1.234,50 €" << "1.234,50 €";
}

void TestEzNumEd::displayAndEditTexts() {
    QFETCH(bool, german);
    QFETCH(bool, parens);
    QFETCH(QString, zeroText);
    QFETCH(double, value);
    QFETCH(QString, unfocused);
    QFETCH(QString, focused);
    Form f;
    const RegionalSettings rs = german ? de() : us();
    f.edit->setRegional(rs);
    f.edit->setFormats(TMasks(rs).moneyFormat());
    // displayFormat() is changed as a value and must be set back for the change to take effect.
    TEzDisplayFormat display = f.edit->displayFormat();
    display.negUseParens = parens;
    display.zeroValue = zeroText;
    f.edit->setDisplayFormat(display);
    f.edit->setNumValue(value);
    QVERIFY(f.focused());
    QCOMPARE(f.edit->shownText(), focused);
    f.next->setFocus();
    QCOMPARE(f.edit->shownText(), unfocused);
}

void TestEzNumEd::caretSitsAtTheCharacterEdited() {
    Form f;
    f.edit->setNumValue(1234);
    QVERIFY(f.focused());
    // The focus selects the whole text and puts the caret after the whole part. In "1,234.00" that
    // is index 5.
    QVERIFY(f.edit->isWholeTextSelected());
    QCOMPARE(f.edit->caretIndex(), 5); // "1,234|.00"
    type(f.edit, ".");
    QCOMPARE(f.edit->caretIndex(), 6); // on the first decimal
    type(f.edit, "5");
    // With the whole text selected, the 5 replaced the value, giving 0.50. The caret then sits
    // after the digit just typed.
    QCOMPARE(f.edit->caretIndex(), 3); // "0.5|0": the value was replaced by 0.50
    QVERIFY(!f.edit->isWholeTextSelected());
    f.edit->setFormats(plainMask(3, 0));
    // Changing the mask puts the caret at the end of the new text.
    QCOMPARE(f.edit->caretIndex(), f.edit->text().size());
    f.edit->grab(); // paints with the caret without trouble
}

// The count goes as follows. The first setNumValue(3) emits once. The 1 replaces the value, which
// is a second change. The U sets the marker, a third. Delete clears both the marker and the number
// to 0, a fourth.
void TestEzNumEd::onChangeAfterEveryChange() {
    Form f;
    f.edit->setAllowUnknown(true);
    QSignalSpy spy(f.edit, &TEzNumEd::OnChange);
    f.edit->setNumValue(3);
    f.edit->setNumValue(3); // no change, no signal
    QCOMPARE(spy.count(), 1);
    QVERIFY(f.focused());
    type(f.edit, "1U");
    QTest::keyClick(f.edit, Qt::Key_Delete);
    QCOMPARE(spy.count(), 4);
    QVERIFY(!f.edit->isUnknown());
    QCOMPARE(double(f.edit->numValue()), 0.0);
}

TAMSEL_QTEST_SUITE(TestEzNumEd)

#include "test_ez_num_ed.moc"
