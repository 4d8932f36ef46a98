// The numeric edit: a custom-drawn control that behaves like a calculator display. It
// holds one number in extended precision, shows it right-aligned in a display format
// when it has no focus and in an edit format when it has, takes digits typed from the
// right, and can hold a marker text ("Unknown") instead of the number, which is how the
// user asks for a value to be solved.
//
// Conventions: the number is a long double; the separators and the currency symbol come
// from the regional settings the control is given (the environment's by default); a
// format's "\c" stands for the currency symbol with `spaces` blanks towards the number.
// `OnChange` is emitted after every change of the number or of the marker.
#pragma once

#include "masks.h"
#include "regional_settings.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// How the number looks while the control has the focus.
struct TEzEditFormat {
    int digits = 8;   // integer digits that may be typed (0 or less: ignored)
    int decimals = 2; // decimal places
    bool useThousandSeparator = true;
    QString leftInfo;  // text before the number
    QString rightInfo; // text after the number
    QColor negColor = Qt::red;
    int spaces = 0;

    int effectiveDigits() const { return digits > 0 ? digits : 8; }
    QString leftText(const QString& currencySymbol) const;
    QString rightText(const QString& currencySymbol) const;
    // A format of the document's display masks.
    static TEzEditFormat fromMask(const EditFormat& mask);
    bool operator==(const TEzEditFormat&) const = default;
};

// How the number looks without the focus.
struct TEzDisplayFormat : TEzEditFormat {
    bool show = true;
    QString zeroValue;         // shown for a zero value when not blank
    bool negUseParens = false; // negatives in parentheses instead of a minus sign
    static TEzDisplayFormat fromMask(const EditFormat& mask);
    bool operator==(const TEzDisplayFormat&) const = default;
};

class TEzNumEd : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double NumValue READ numValueDouble WRITE setNumValueDouble NOTIFY OnChange)
    Q_PROPERTY(bool AcceptNegatives READ acceptNegatives WRITE setAcceptNegatives)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool TabOnEnterKey READ tabOnEnterKey WRITE setTabOnEnterKey)
    Q_PROPERTY(bool AllowUnKnown READ allowUnknown WRITE setAllowUnknown)
    Q_PROPERTY(QString UnKnownValue READ unknownValue WRITE setUnknownValue NOTIFY OnChange)
    Q_PROPERTY(QString Version READ version)

public:
    static constexpr const char* kUnknownMarker = "Unknown";

    // Asked for every typed character before the control acts on it; returning false
    // drops the character (the owner has refused it, e.g. with a message).
    using KeyHandler = std::function<bool(QChar key)>;

    explicit TEzNumEd(QWidget* parent = nullptr);
    ~TEzNumEd() override;

    long double numValue() const { return m_value; }
    void setNumValue(long double value);
    double numValueDouble() const { return static_cast<double>(m_value); }
    void setNumValueDouble(double value) { setNumValue(value); }

    const TEzEditFormat& editFormat() const { return m_editFormat; }
    void setEditFormat(const TEzEditFormat& format);
    const TEzDisplayFormat& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const TEzDisplayFormat& format);
    // Both formats from one mask of the document (digits, decimals, texts, grouping).
    void setFormats(const EditFormat& mask);

    bool acceptNegatives() const { return m_acceptNegatives; }
    void setAcceptNegatives(bool on) { m_acceptNegatives = on; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool tabOnEnterKey() const { return m_tabOnEnter; }
    void setTabOnEnterKey(bool on) { m_tabOnEnter = on; }
    bool allowUnknown() const { return m_allowUnknown; }
    void setAllowUnknown(bool on);
    // The marker shown and returned instead of the number; ignored unless Unknown is
    // allowed. An empty text clears it.
    QString unknownValue() const { return m_unknown; }
    void setUnknownValue(const QString& marker);
    bool isUnknown() const { return m_allowUnknown && !m_unknown.isEmpty(); }
    int heightPad() const { return m_heightPad; }
    void setHeightPad(int pad);
    int widthPad() const { return m_widthPad; }
    void setWidthPad(int pad);
    bool hasFrame() const { return m_frame; }
    void setFrame(bool on);
    QString version() const { return QStringLiteral("1.0.0.10"); }

    const RegionalSettings& regional() const { return m_masks.regional(); }
    void setRegional(const RegionalSettings& regional);

    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // What the owner reads: the marker, else the number in the edit format's mask while
    // focused, else the zero text or the number in the display format's mask. The texts
    // before and after the number are not part of it.
    QString text() const;
    // Everything drawn: left text, text, right text, parentheses or a pending minus.
    QString shownText() const;
    // Position of the character being edited in text() (tests and the caret).
    int caretIndex() const;
    bool isWholeTextSelected() const { return m_allSelected; }
    bool isDecimalEntry() const { return m_decimalEntry; }

    // The editing commands, as their keys do them (the Edit menu calls them too). Cut
    // copies the value and clears it; Undo takes back what was changed since the control
    // got the focus.
    void copy() const;
    void cut();
    void paste();
    void selectAll();
    void undo();

    QSize sizeHint() const override { return QSize(121, 24); }
    QSize minimumSizeHint() const override { return QSize(24, 16); }

signals:
    void OnChange();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The number as digits: sign, integer digits (no grouping, "0" for none) and exactly
    // `decimals` decimal digits of the edit format.
    struct Digits {
        bool negative = false;
        QString whole = QStringLiteral("0");
        QString fraction;
    };
    Digits currentDigits() const;
    void setFromDigits(const Digits& d);
    QString formatNumber(long double value, const TEzEditFormat& format) const;

    bool claimsKey(const QKeyEvent& event) const;
    bool handleCommandKey(QKeyEvent* event);
    void typeCharacter(QChar c);
    void typeDigit(QChar digit);
    void typeBackspace();
    void typeMinus();
    void typeUnknown();
    void clearValue();
    // Back to the value the control had when it got the focus; false when unchanged.
    bool revertToFocusValue();
    void saveSideTexts();
    void restoreSideTexts();
    void clearMarkerForTyping();
    void changed();
    void placeCaret();
    void beep() const;
    QString decimalSeparator() const;
    QString currencySymbol() const;

    long double m_value = 0;
    long double m_focusValue = 0;
    QString m_focusMarker;
    TEzEditFormat m_editFormat;
    TEzDisplayFormat m_displayFormat;
    bool m_acceptNegatives = true;
    bool m_readOnly = false;
    bool m_tabOnEnter = true;
    bool m_allowUnknown = false;
    QString m_unknown;
    int m_heightPad = 0;
    int m_widthPad = -15;
    bool m_frame = true;

    bool m_edited = false;
    bool m_decimalEntry = false;
    int m_decimalCaret = 0; // decimal digit being edited in decimal-entry mode
    bool m_pendingMinus = false;
    bool m_allSelected = false;
    bool m_sideTextsSaved = false;
    QString m_savedLeft;
    QString m_savedRight;

    int m_caretTimer = 0;
    bool m_caretOn = false;
    TMasks m_masks;
    KeyHandler m_keyHandler;
};

// The control as the forms place it; it adds nothing.
class TmwNumEdit : public TEzNumEd {
    Q_OBJECT
public:
    using TEzNumEd::TEzNumEd;
};
