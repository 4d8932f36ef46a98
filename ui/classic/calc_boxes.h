// The label, annual rate and compounding boxes above a cash-flow grid, bound to the
// controller of their window. The rules (refusals, what each box writes into the
// document) are TBoxRules'; this class only wires widgets to them.
//
// A window may bind several sets of these boxes to one controller (the wizard shows
// two): every set follows the document through the controller's signals, so what is
// typed in one shows in the others.
#pragma once

#include "buf_tamsel.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TcalcController;
class TCalcDialogs;
class TEzNumEd;
struct RegionalSettings;

class TCalcBoxes : public QObject {
    Q_OBJECT
public:
    // labelMore, rateMore and the captions may be null (the wizard lays out prompts of
    // its own); the three boxes may not.
    struct Widgets {
        QLabel* labelCaption = nullptr;       // "&Label?:"
        QLineEdit* label = nullptr;           // the label's first line
        QToolButton* labelMore = nullptr;     // ">>": the whole label in the label dialog
        QLabel* compoundingCaption = nullptr; // by method: "Compounding?: ", ...
        QComboBox* compounding = nullptr;     // the 13 compounding names, index = code
        QLabel* rateCaption = nullptr;        // "&Annual Rate?:"
        TEzNumEd* rate = nullptr;             // 3 digits, 4 decimals, "%", Unknown allowed
        QToolButton* rateMore = nullptr;      // ">>": the rate dialog
    };
    // A set of the boxes as children of `parent`, with their object names, hints and
    // buddies; the caller lays them out.
    static Widgets createWidgets(QWidget* parent, const RegionalSettings& regional);
    // The boxes one by one, for a window with captions and a layout of its own.
    static QLineEdit* createLabelBox(QWidget* parent);
    static QToolButton* createLabelMoreButton(QWidget* parent);
    static QComboBox* createCompoundingBox(QWidget* parent);
    static TEzNumEd* createRateBox(QWidget* parent, const RegionalSettings& regional);
    static QToolButton* createRateMoreButton(QWidget* parent);

    // `dialogs` opens the label and rate dialogs of the same window.
    TCalcBoxes(TcalcController& controller, TCalcDialogs& dialogs, const Widgets& widgets,
               QObject* parent = nullptr);

    const Widgets& widgets() const { return m_w; }
    // The wizard's own compounding box leaves the current period to its payment
    // frequency list under Normal, U.S. Rule and Rule of 78.
    void setCompoundingSetsCurrentPeriod(bool on) { m_setsCurrentPeriod = on; }
    // A rate whose magnitude is above `maxMagnitude` becomes 0 when the rate box is left
    // (the wizard's first rate box: no one means a rate of a thousand percent there).
    void setRateLimitOnLeaving(double maxMagnitude) { m_rateLimitOnLeaving = maxMagnitude; }
    // Takes the rate box as leaving it does; for a command that runs while the box
    // keeps the focus.
    void rateLeft();

    // Copies the document into the boxes: the label's first line, the compounding and
    // its caption, the rate or "Unknown".
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRate();
    void labelEdited(const QString& text);
    void labelLeft();
    void labelMoreClicked();
    bool rateKeyTyped(QChar key);
    void rateChanged();
    void rateMoreClicked();
    void compoundingChosen(int index);
    void showHelp(const char* text);

    TcalcController& m_c;
    TCalcDialogs& m_dialogs;
    Widgets m_w;
    Frequency m_compoundingWhenEntered = Frequency::Monthly;
    bool m_setsCurrentPeriod = true;
    double m_rateLimitOnLeaving = -1; // below 0: no limit beyond the document's own
};
