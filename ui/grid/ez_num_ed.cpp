/*
 * Implements the numeric edit, a widget that keeps one long double and draws it right-aligned with
 * a blinking caret. Each typed character goes from keyPressEvent through typeCharacter to one of
 * the type* methods, which rebuild the value from a Digits split of the rounded number. changed()
 * then repaints and emits OnChange. Focus-in records the value and marker that Escape and Undo
 * return to, and selects everything so the first digit starts a new number. While the unknown
 * marker is set, the edit format's side texts are moved into saved copies and cleared, and they
 * are put back when the marker goes.
 */
#include "grid/ez_num_ed.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

const RegionalSettings& environmentRegional() {
    // Read once on first use and shared by every control built after that.
    static const RegionalSettings rs = RegionalSettings::fromEnvironment();
    return rs;
}

QString replaceCurrencyMark(const QString& info, const QString& replacement) {
    QString out = info;
    // Every "\c" in the text is replaced, so a format may show the symbol more than once.
    out.replace(QStringLiteral("\\c"), replacement);
    return out;
}

long double roundTo(long double value, int decimals) {
    // Rounds half away from zero at the given number of places; e.g. 2.125 with 2 decimals gives
    // 212.5, then 213, then 2.13.
    const long double scale = std::pow(10.0L, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

// ---------------------------------------------------------------------------------
// Formats

QString TEzEditFormat::leftText(const QString& currencySymbol) const {
    // The blanks sit between the symbol and the number, after the symbol on the left and before it
    // on the right; a negative spaces count gives none. E.g. "\c" with "$" and spaces 1 gives "$
    // ".
    return replaceCurrencyMark(leftInfo, currencySymbol + QString(std::max(spaces, 0), ' '));
}

QString TEzEditFormat::rightText(const QString& currencySymbol) const {
    return replaceCurrencyMark(rightInfo, QString(std::max(spaces, 0), ' ') + currencySymbol);
}

TEzEditFormat TEzEditFormat::fromMask(const EditFormat& mask) {
    // Only the mask's digits, decimals, grouping, side texts and spacing are copied; negColor
    // keeps its default.
    TEzEditFormat f;
    f.digits = mask.digits;
    f.decimals = mask.decimals;
    f.useThousandSeparator = mask.useThousandSeparator;
    f.leftInfo = QString::fromStdString(mask.leftInfo);
    f.rightInfo = QString::fromStdString(mask.rightInfo);
    f.spaces = mask.spaces;
    return f;
}

TEzDisplayFormat TEzDisplayFormat::fromMask(const EditFormat& mask) {
    TEzDisplayFormat f;
    // Assigns through the base part only, so show, zeroValue and negUseParens keep their defaults;
    // setFormats carries the control's own values over.
    static_cast<TEzEditFormat&>(f) = TEzEditFormat::fromMask(mask);
    return f;
}

// ---------------------------------------------------------------------------------
// Properties

TEzNumEd::TEzNumEd(QWidget* parent) : QWidget(parent), m_masks(environmentRegional()) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // With input methods off, text arrives only through key events, which keyPressEvent turns into
    // typed characters.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAutoFillBackground(false);
    resize(121, 24);
}

TEzNumEd::~TEzNumEd() = default;

void TEzNumEd::setNumValue(long double value) {
    // The same value is a no-op with no OnChange. A new value also becomes the value that Escape
    // and Undo return to.
    if (value == m_value)
        return;
    m_value = value;
    m_focusValue = value;
    placeCaret();
    emit OnChange();
}

void TEzNumEd::setEditFormat(const TEzEditFormat& format) {
    m_editFormat = format;
    // The marker keeps showing alone: the new side texts wait until it goes.
    if (isUnknown() && m_sideTextsSaved)
        saveSideTexts();
    placeCaret();
}

void TEzNumEd::setDisplayFormat(const TEzDisplayFormat& format) {
    m_displayFormat = format;
    placeCaret();
}

void TEzNumEd::setFormats(const EditFormat& mask) {
    const bool marked = m_sideTextsSaved;
    // The saved side texts are put back first so that the mask's texts replace them, then moved
    // aside again. A shown marker stays alone, and the mask's texts return when it is cleared.
    if (marked)
        restoreSideTexts();
    m_editFormat = TEzEditFormat::fromMask(mask);
    TEzDisplayFormat display = TEzDisplayFormat::fromMask(mask);
    // The mask carries no zero text, parentheses or show flag, so the current display format's
    // values are kept.
    display.zeroValue = m_displayFormat.zeroValue;
    display.negUseParens = m_displayFormat.negUseParens;
    display.show = m_displayFormat.show;
    m_displayFormat = display;
    if (marked)
        saveSideTexts();
    placeCaret();
}

void TEzNumEd::setReadOnly(bool on) {
    m_readOnly = on;
    update();
}

void TEzNumEd::setAllowUnknown(bool on) {
    // The marker is cleared while Unknown is still allowed, because setUnknownValue ignores every
    // call once it is off.
    if (!on && !m_unknown.isEmpty())
        setUnknownValue(QString());
    m_allowUnknown = on;
    update();
}

void TEzNumEd::setUnknownValue(const QString& marker) {
    // OnChange fires only for a real change of an allowed marker.
    if (!m_allowUnknown || marker == m_unknown)
        return;
    // A marker hides the edit format's side texts; an empty one brings them back.
    if (!marker.isEmpty()) {
        m_unknown = marker;
        saveSideTexts();
    } else {
        m_unknown.clear();
        restoreSideTexts();
    }
    placeCaret();
    emit OnChange();
}

void TEzNumEd::setHeightPad(int pad) {
    m_heightPad = pad;
    update();
}

void TEzNumEd::setWidthPad(int pad) {
    m_widthPad = pad;
    update();
}

void TEzNumEd::setFrame(bool on) {
    m_frame = on;
    update();
}

void TEzNumEd::setRegional(const RegionalSettings& regional) {
    // The masks are rebuilt, so the separators and currency symbol change from the next paint on.
    m_masks = TMasks(regional);
    placeCaret();
}

QString TEzNumEd::decimalSeparator() const {
    return QString::fromStdString(m_masks.regional().decimalSeparator);
}

QString TEzNumEd::currencySymbol() const {
    return QString::fromStdString(m_masks.regional().currencySymbol);
}

// ---------------------------------------------------------------------------------
// Texts

QString TEzNumEd::formatNumber(long double value, const TEzEditFormat& format) const {
    // Negative decimals count as zero places.
    return QString::fromStdString(m_masks.formatNumber(value, std::max(format.decimals, 0),
                                                       format.useThousandSeparator));
}

QString TEzNumEd::text() const {
    if (isUnknown())
        return m_unknown;
    if (hasFocus())
        return formatNumber(m_value, m_editFormat);
    // A zero without focus shows the zero text only when it holds more than blanks; e.g. "  "
    // falls back to the formatted 0.
    if (m_value == 0 && !m_displayFormat.zeroValue.trimmed().isEmpty())
        return m_displayFormat.zeroValue;
    return formatNumber(m_value, m_displayFormat);
}

QString TEzNumEd::shownText() const {
    const QString t = text();
    if (isUnknown()) // the marker stays English for the owner; the user reads it in their language
        return QCoreApplication::translate("Tamsel", t.toUtf8().constData());
    const TEzEditFormat& f = hasFocus() ? m_editFormat : m_displayFormat;
    const QString left = f.leftText(currencySymbol());
    const QString right = f.rightText(currencySymbol());
    // Parentheses replace the minus only without focus, with the side texts inside them; e.g.
    // "-12.00" with left "$" shows "($12.00)".
    if (!hasFocus() && m_displayFormat.negUseParens && m_value < 0 && t.startsWith('-'))
        return '(' + left + t.mid(1) + right + ')';
    // A minus typed on a zero value is not yet part of the number, so it is drawn before the
    // digits until a non-zero digit takes it.
    if (m_pendingMinus && m_value == 0)
        return left + '-' + t + right;
    return left + t + right;
}

int TEzNumEd::caretIndex() const {
    const QString t = text();
    if (isUnknown())
        return int(t.size());
    // Without decimals or a separator the caret stays at the end. In whole-digit entry it is on
    // the separator. In decimal entry it is on decimal m_decimalCaret, held to the last character;
    // e.g. "1,234.50" with caret 1 gives 5+1+1 = 7, the "0".
    const int sep = t.lastIndexOf(decimalSeparator());
    if (sep < 0 || m_editFormat.decimals <= 0)
        return int(t.size());
    if (!m_decimalEntry)
        return sep;
    return std::min(sep + int(decimalSeparator().size()) + m_decimalCaret, int(t.size()) - 1);
}

// ---------------------------------------------------------------------------------
// The number as digits

TEzNumEd::Digits TEzNumEd::currentDigits() const {
    Digits d;
    const int decimals = std::max(m_editFormat.decimals, 0);
    // The value is rounded to the edit places and formatted without grouping, then split at the
    // last separator; e.g. -12.346 with 2 decimals and "." gives negative, "12", "35".
    const long double rounded = roundTo(m_value, decimals);
    // The sign is taken after rounding, so -0.001 at 2 places counts as positive.
    d.negative = rounded < 0;
    const QString plain = QString::fromStdString(
        m_masks.formatNumber(std::fabs(rounded), decimals, false));
    const QString sep = decimalSeparator();
    const int at = decimals > 0 ? int(plain.lastIndexOf(sep)) : -1;
    d.whole = at >= 0 ? plain.left(at) : plain;
    d.fraction = at >= 0 ? plain.mid(at + sep.size()) : QString();
    // An empty whole part becomes "0", the form typeDigit checks for.
    if (d.whole.isEmpty())
        d.whole = QStringLiteral("0");
    return d;
}

void TEzNumEd::setFromDigits(const Digits& d) {
    // The digits are joined with "." for strtold, whatever separator the regional settings use.
    QByteArray plain = d.whole.toLatin1();
    if (!d.fraction.isEmpty())
        plain += '.' + d.fraction.toLatin1();
    long double v = std::strtold(plain.constData(), nullptr);
    // The sign goes only on a non-zero value, so a negative zero is never stored.
    if (d.negative && v != 0)
        v = -v;
    m_value = v;
}

// ---------------------------------------------------------------------------------
// Typing

void TEzNumEd::beep() const { QApplication::beep(); }

void TEzNumEd::changed() {
    placeCaret();
    emit OnChange();
}

void TEzNumEd::saveSideTexts() {
    // Only the first call saves. A later call while the texts are saved only clears again, so the
    // saved copies keep the texts from before the marker.
    if (!m_sideTextsSaved) {
        m_savedLeft = m_editFormat.leftInfo;
        m_savedRight = m_editFormat.rightInfo;
        m_sideTextsSaved = true;
    }
    m_editFormat.leftInfo.clear();
    m_editFormat.rightInfo.clear();
}

void TEzNumEd::restoreSideTexts() {
    if (!m_sideTextsSaved)
        return;
    m_editFormat.leftInfo = m_savedLeft;
    m_editFormat.rightInfo = m_savedRight;
    m_sideTextsSaved = false;
}

// The marker is dropped even when Unknown is not allowed; the side texts come back only when it
// is.
void TEzNumEd::clearMarkerForTyping() {
    if (m_allowUnknown)
        restoreSideTexts();
    m_unknown.clear();
}

void TEzNumEd::typeCharacter(QChar c) {
    // The owner's handler sees every character, even in a read-only control, and can drop it
    // before any check or beep.
    if (m_keyHandler && !m_keyHandler(c))
        return;
    if (m_readOnly)
        return;
    // The separator comes from the regional settings; e.g. with "," that key starts decimal entry
    // and "." is refused.
    const bool isDecimal = QString(c) == decimalSeparator();
    const bool allowed = c == '\b' || c == '\t' || c == '-' || c.isDigit() || c == 'U' ||
                         c == 'u' || isDecimal;
    // A refused character beeps and changes nothing. A minus needs AcceptNegatives, and U or u
    // needs AllowUnknown.
    if (!allowed || (c == '-' && !m_acceptNegatives) ||
        ((c == 'U' || c == 'u') && !m_allowUnknown)) {
        beep();
        return;
    }
    if (c == '\t')
        return;
    // Any accepted character other than Tab replaces a shown marker and ends the whole selection.
    clearMarkerForTyping();
    m_allSelected = false;
    if (c.isDigit())
        typeDigit(c);
    else if (c == '\b')
        typeBackspace();
    else if (isDecimal)
        m_decimalEntry = m_editFormat.decimals > 0 && !m_decimalEntry;
    else if (c == '-')
        typeMinus();
    else
        typeUnknown();
    // Each separator press, on or off, puts the decimal caret back on the first decimal.
    if (isDecimal)
        m_decimalCaret = 0;
    changed();
}

void TEzNumEd::typeDigit(QChar digit) {
    // The first digit after focus-in or Select All starts a new number instead of extending the
    // old one.
    if (!m_edited) {
        m_value = 0;
        m_edited = true;
    }
    Digits d = currentDigits();
    // In decimal entry the digit overwrites the decimal at the caret and moves the caret right;
    // e.g. 12.00 with caret 0 and 5 typed gives 12.50 and caret 1. Past the last decimal the digit
    // is refused with a beep.
    if (m_decimalEntry) {
        if (m_decimalCaret >= d.fraction.size()) {
            beep();
            return;
        }
        d.fraction[m_decimalCaret++] = digit;
    } else if (d.whole == QStringLiteral("0")) {
        d.whole = QString(digit);
    } else if (d.whole.size() >= m_editFormat.effectiveDigits()) {
        beep();
        return;
    } else {
        d.whole += digit;
    }
    // A pending minus makes the rebuilt number negative. setFromDigits still drops the sign on
    // zero, so a typed 0 leaves the minus pending.
    if (m_pendingMinus)
        d.negative = true;
    setFromDigits(d);
    // A minus typed before a leading zero waits for the first digit that counts.
    if (m_value != 0)
        m_pendingMinus = false;
}

void TEzNumEd::typeBackspace() {
    Digits d = currentDigits();
    // In decimal entry the caret steps back and that decimal becomes 0; e.g. 12.50 with caret 1
    // gives 12.00 and caret 0. Otherwise the last whole digit goes, so 123 becomes 12 and 5
    // becomes 0.
    if (m_decimalEntry) {
        if (m_decimalCaret > 0)
            --m_decimalCaret;
        if (m_decimalCaret < d.fraction.size())
            d.fraction[m_decimalCaret] = '0';
    } else {
        d.whole.chop(1);
        if (d.whole.isEmpty())
            d.whole = QStringLiteral("0");
    }
    setFromDigits(d);
}

void TEzNumEd::typeMinus() {
    // A minus as the first key after focus-in starts a new number, so it gives zero with a pending
    // minus instead of negating the old value.
    if (!m_edited) {
        m_value = 0;
        m_edited = true;
    }
    // On zero the minus only toggles the pending flag; on any other value it flips the sign.
    if (m_value == 0)
        m_pendingMinus = !m_pendingMinus;
    else
        m_value = -m_value;
}

void TEzNumEd::typeUnknown() {
    // typeCharacter has already cleared the old marker, so saveSideTexts here saves the current
    // texts before clearing them.
    m_unknown = QString::fromLatin1(kUnknownMarker);
    m_value = 0;
    m_edited = true;
    m_pendingMinus = false;
    m_decimalEntry = false;
    saveSideTexts();
}

void TEzNumEd::clearValue() {
    // Used by Delete and Cut. m_edited is left as it is, since the next digit replaces a lone zero
    // either way.
    clearMarkerForTyping();
    m_value = 0;
    m_pendingMinus = false;
    m_decimalEntry = false;
    changed();
}

void TEzNumEd::copy() const {
    // The marker is copied as it is; a number is copied without side texts, in the regional
    // settings' general number form.
    QApplication::clipboard()->setText(isUnknown() ? m_unknown
                                                   : QString::fromStdString(formatGeneralNumber(
                                                         double(m_value), m_masks.regional())));
}

void TEzNumEd::cut() {
    copy();
    // A read-only control still copies; only the clearing is skipped.
    if (!m_readOnly)
        clearValue();
}

void TEzNumEd::paste() {
    if (m_readOnly)
        return;
    const QString raw = QApplication::clipboard()->text().trimmed();
    // The marker meets the same rules as its key.
    if (m_allowUnknown && raw.compare(QLatin1String(kUnknownMarker), Qt::CaseInsensitive) == 0) {
        typeCharacter(QLatin1Char('U'));
        return;
    }
    long double v = 0;
    try {
        // Empty text, or text holding the marker among other characters, takes the same refusal
        // path as a parse failure.
        if (raw.isEmpty() || raw.contains(QLatin1String(kUnknownMarker)))
            throw EConvertError("empty");
        v = m_masks.parseAmount(raw.toStdString());
    } catch (const EConvertError&) {
        beep();
        return;
    }
    // Without AcceptNegatives a pasted negative is taken as its absolute value rather than
    // refused.
    if (!m_acceptNegatives)
        v = std::fabs(v);
    v = roundTo(v, std::max(m_editFormat.decimals, 0));
    // A value the mask cannot show is refused like any other bad text.
    if (std::fabs(v) >= std::pow(10.0L, m_editFormat.effectiveDigits()) || !std::isfinite(v)) {
        beep();
        return;
    }
    // A good paste ends any marker, decimal entry and pending minus and counts as an edit, so
    // Escape can take it back.
    clearMarkerForTyping();
    m_value = v;
    m_edited = true;
    m_pendingMinus = false;
    m_decimalEntry = false;
    m_allSelected = false;
    changed();
}

void TEzNumEd::selectAll() {
    // The next digit typed starts a new number, as after entering the control.
    m_allSelected = true;
    m_edited = false;
    m_decimalEntry = false;
    m_pendingMinus = false;
    update();
}

void TEzNumEd::undo() {
    revertToFocusValue();
}

bool TEzNumEd::revertToFocusValue() {
    // Nothing happens in a read-only control, or when value, marker and edited flag all match
    // focus-in. The false result lets keyPressEvent pass Escape on to the parent.
    if (m_readOnly || (m_value == m_focusValue && m_unknown == m_focusMarker && !m_edited))
        return false;
    m_value = m_focusValue;
    // The marker changes only when it differs. Clearing it puts the side texts back, and a
    // non-empty focus-time marker is set again with its texts moved aside.
    if (m_allowUnknown && m_focusMarker != m_unknown) {
        clearMarkerForTyping();
        if (!m_focusMarker.isEmpty()) {
            m_unknown = m_focusMarker;
            saveSideTexts();
        }
    }
    m_edited = false;
    m_decimalEntry = false;
    m_pendingMinus = false;
    changed();
    return true;
}

// ---------------------------------------------------------------------------------
// Events

// The keys this control edits with are its own even where the window has a shortcut on
// them (the Edit menu's Cut, Copy, Paste, Select All and Undo act on the grid's rows).
bool TEzNumEd::claimsKey(const QKeyEvent& event) const {
    // The standard editing keys are claimed with any modifiers, and Insert with any modifiers as
    // well.
    for (QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                        QKeySequence::SelectAll, QKeySequence::Undo})
        if (event.matches(k))
            return true;
    // Printable text is claimed only without Ctrl, Alt or Meta; Shift and keypad do not count, so
    // shifted characters and keypad digits stay with the control.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const int key = event.key();
    if (key == Qt::Key_Insert)
        return true; // with Ctrl it copies, with Shift it pastes
    if (mods != Qt::NoModifier)
        return false;
    return key == Qt::Key_Delete || key == Qt::Key_Backspace ||
           (!event.text().isEmpty() && event.text().front().isPrint());
}

bool TEzNumEd::event(QEvent* event) {
    // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress here instead of firing
    // a window shortcut.
    if (event->type() == QEvent::ShortcutOverride && claimsKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TEzNumEd::handleCommandKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Enter is always consumed: with TabOnEnterKey it moves the focus on, otherwise it does
    // nothing.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_tabOnEnter)
            focusNextChild();
        return true;
    }
    // Escape is consumed only when something was reverted.
    if (key == Qt::Key_Escape)
        return revertToFocusValue();
    // Ctrl+Insert and Shift+Insert are extra Copy and Paste keys.
    if (event->matches(QKeySequence::Copy) ||
        (mods == Qt::ControlModifier && key == Qt::Key_Insert)) {
        copy();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return true;
    }
    if (event->matches(QKeySequence::Paste) ||
        (mods == Qt::ShiftModifier && key == Qt::Key_Insert)) {
        paste();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    // Delete without Shift clears the value even with Ctrl or Alt held. A read-only control
    // consumes it without change.
    if (key == Qt::Key_Delete && !(mods & Qt::ShiftModifier)) {
        if (!m_readOnly)
            clearValue();
        return true;
    }
    // Plain Insert marks the number as edited, so the next digit extends the current value instead
    // of starting a new one.
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        m_edited = true;
        m_allSelected = false;
        update();
        return true;
    }
    return false;
}

void TEzNumEd::keyPressEvent(QKeyEvent* event) {
    if (handleCommandKey(event)) {
        event->accept();
        return;
    }
    // An Escape that reverted nothing is ignored so that the parent can take it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QString typed = event->text();
    // Backspace is typed as "\b" whatever text the event carries.
    if (event->key() == Qt::Key_Backspace)
        typed = QStringLiteral("\b");
    // The keypad's decimal key types the separator of the user's settings.
    if ((event->modifiers() & Qt::KeypadModifier) &&
        (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma))
        typed = decimalSeparator();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // Keys with no text or with Ctrl, Alt or Meta, and Tab and Backtab, go to QWidget for focus
    // movement and the like.
    if (typed.isEmpty() || mods != Qt::NoModifier || event->key() == Qt::Key_Tab ||
        event->key() == Qt::Key_Backtab) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A decimal separator of several bytes arrives as one string.
    if (typed == decimalSeparator()) {
        typeCharacter(typed.front());
    } else {
        // Any other text is typed one character at a time.
        for (QChar c : typed)
            typeCharacter(c);
    }
    event->accept();
}

void TEzNumEd::focusInEvent(QFocusEvent* event) {
    // The value and marker at focus-in are what Escape and Undo return to.
    m_focusValue = m_value;
    m_focusMarker = m_unknown;
    m_edited = false;
    m_decimalEntry = false;
    m_pendingMinus = false;
    // Everything starts selected with m_edited false, so the first digit replaces the number.
    m_allSelected = true;
    // The caret blinks at half the system flash time. A flash time of 0 or less starts no timer
    // and leaves a steady caret.
    if (m_caretTimer == 0) {
        const int flash = QApplication::cursorFlashTime();
        if (flash > 0)
            m_caretTimer = startTimer(flash / 2);
    }
    m_caretOn = true;
    QWidget::focusInEvent(event);
    update();
}

void TEzNumEd::focusOutEvent(QFocusEvent* event) {
    // The value is kept; text() switches to the display format for the next paint.
    if (m_caretTimer != 0) {
        killTimer(m_caretTimer);
        m_caretTimer = 0;
    }
    m_caretOn = false;
    m_allSelected = false;
    m_pendingMinus = false;
    QWidget::focusOutEvent(event);
    update();
}

void TEzNumEd::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_caretTimer) {
        m_caretOn = !m_caretOn;
        update();
        return;
    }
    QWidget::timerEvent(event);
}

void TEzNumEd::mousePressEvent(QMouseEvent* event) {
    // A click only takes the focus; it does not place the caret.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TEzNumEd::mouseDoubleClickEvent(QMouseEvent* event) {
    // There is no partial selection: a double-click or a left-button drag selects the whole
    // number.
    m_allSelected = true;
    update();
    event->accept();
}

void TEzNumEd::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        m_allSelected = true;
        update();
    }
    event->accept();
}

void TEzNumEd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TEzNumEd::placeCaret() {
    // Shows the caret at once after a change so it is not blinked off right after a key.
    m_caretOn = hasFocus();
    update();
}

// ---------------------------------------------------------------------------------
// Drawing

void TEzNumEd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    if (m_frame) {
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // The pads grow the area on every side; the default width pad of -15 makes it 15 pixels
    // narrower at each side.
    const QRect area = rect().adjusted(-m_widthPad, -m_heightPad, m_widthPad, m_heightPad);
    const QString shown = shownText();
    const QFontMetrics fm(font());
    const int width = fm.horizontalAdvance(shown);
    // Right-aligned: e.g. area.right() 105 and a width of 40 give x0 66.
    const int x0 = area.right() + 1 - width;
    const int baseline = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
    const bool negative = m_value < 0 && !isUnknown();
    const TEzEditFormat& f = hasFocus() ? m_editFormat : m_displayFormat;

    // Negatives use the format's negColor; a disabled control takes the disabled text colour
    // instead.
    QColor ink = negative ? f.negColor : pal.color(QPalette::Text);
    if (!isEnabled())
        ink = pal.color(QPalette::Disabled, QPalette::Text);
    if (m_allSelected && hasFocus()) {
        const QRect box(x0 - 1, area.top() + (area.height() - fm.height()) / 2, width + 2,
                        fm.height());
        p.fillRect(box, pal.color(QPalette::Highlight));
        // Negatives keep negColor inside the highlight.
        if (!negative)
            ink = pal.color(QPalette::HighlightedText);
    }
    p.setPen(ink);
    p.drawText(QPoint(x0, baseline), shown);

    if (!hasFocus() || !m_caretOn || m_readOnly)
        return;
    // The caret marks the character being edited: a bar before the decimal separator
    // while whole digits are typed, a block over the decimal digit in decimal entry.
    const QString t = text();
    int at = caretIndex();
    // The caret is placed by the width of the shown text up to the caret's index in text(), so the
    // left text and a pending minus come before it. If text() is not found, counting starts at 0.
    const int prefix = int(shown.indexOf(t));
    const int start = x0 + fm.horizontalAdvance(shown.left(std::max(prefix, 0) + at));
    // Below 31 pixels of height the caret is the font height, clipped to 4 less than the control;
    // below 41 it is 2 more than the font height; otherwise 6 more.
    const int caretHeight = height() < 31 ? std::min(fm.height(), height() - 4)
                            : height() < 41 ? fm.height() + 2
                                            : fm.height() + 6;
    const int top = area.top() + (area.height() - caretHeight) / 2;
    // XOR with white inverts what lies beneath, so the character under the block stays readable.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A block at least 2 pixels wide covers the decimal being typed; otherwise a 2-pixel bar
    // stands just left of the caret index.
    if (m_decimalEntry && at < t.size()) {
        const int w = fm.horizontalAdvance(t.at(at));
        p.fillRect(QRect(start, top, std::max(w, 2), caretHeight), Qt::white);
    } else {
        p.fillRect(QRect(start - 1, top, 2, caretHeight), Qt::white);
    }
}
