/*
 * Builds the label, annual-rate and compounding widgets and binds one set of them to a calculator
 * controller. The static create functions only construct and configure the widgets. The
 * constructor filters their focus and key events, routes user edits to handlers that write through
 * the controller, and connects the controller's signals back to refresh and showRate, so every
 * bound set mirrors the document. Refusals and the effects of a compounding choice come from
 * TBoxRules. Signal blockers around programmatic updates keep a refresh from being taken as a user
 * edit.
 */
#include "classic/calc_boxes.h"

#include "box_rules.h"
#include "classic/calc_controller.h"
#include "classic/calc_dialogs.h"
#include "grid/ez_num_ed.h"
#include "shell/prompts.h"
#include "grid/undo_step.h"

#include <cmath>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Translates in the "Tamsel" context, the same context the QT_TRANSLATE_NOOP texts here are marked
// with.
QString shown(const char* text) { return QCoreApplication::translate("Tamsel", text); }
QString shown(const std::string& text) { return shown(text.c_str()); }

QToolButton* moreButton(QWidget* parent, const char* objectName, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(QStringLiteral(">>"));
    b->setStatusTip(shown(hint));
    b->setToolTip(b->statusTip());
    return b;
}

} // namespace

QLineEdit* TCalcBoxes::createLabelBox(QWidget* parent) {
    auto* label = new QLineEdit(parent);
    label->setObjectName(QStringLiteral("labelBox"));
    label->setStatusTip(QCoreApplication::translate("Tamsel", "Label for amortizaation schedule."));
    return label;
}

QToolButton* TCalcBoxes::createLabelMoreButton(QWidget* parent) {
    return moreButton(parent, "labelMoreButton", QT_TRANSLATE_NOOP("Tamsel", "Click to see all text."));
}

QComboBox* TCalcBoxes::createCompoundingBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("compoundingBox"));
    for (const std::string& name : TbufTamsel::compoundingNames())
        box->addItem(shown(name));
    // This leaves room for the 13 compounding names the header lists.
    box->setMaxVisibleItems(13);
    box->setStatusTip(QCoreApplication::translate("Tamsel", "Compounding or interval frequency"));
    return box;
}

TEzNumEd* TCalcBoxes::createRateBox(QWidget* parent, const RegionalSettings& regional) {
    auto* rate = new TmwNumEdit(parent);
    rate->setObjectName(QStringLiteral("rateBox"));
    EditFormat percent;
    percent.digits = 3;
    percent.decimals = 4;
    percent.rightInfo = "%";
    percent.useThousandSeparator = false;
    rate->setRegional(regional);
    rate->setFormats(percent);
    // Typing U for Unknown and typing a minus are allowed by the widget, but rateKeyTyped may
    // still refuse either key under the document's rules.
    rate->setAllowUnknown(true);
    rate->setAcceptNegatives(true);
    rate->setStatusTip(QCoreApplication::translate("Tamsel", "Annual interest rate; type U for Unknown"));
    return rate;
}

QToolButton* TCalcBoxes::createRateMoreButton(QWidget* parent) {
    return moreButton(parent, "rateMoreButton", QT_TRANSLATE_NOOP("Tamsel", "Click to see rate details."));
}

TCalcBoxes::Widgets TCalcBoxes::createWidgets(QWidget* parent, const RegionalSettings& regional) {
    Widgets w;
    w.labelCaption = new QLabel(QCoreApplication::translate("Tamsel", "&Label?:"), parent);
    w.label = createLabelBox(parent);
    w.labelCaption->setBuddy(w.label);
    w.labelMore = createLabelMoreButton(parent);
    // This caption starts empty; refresh sets its text from the document's compute method.
    w.compoundingCaption = new QLabel(parent);
    w.compoundingCaption->setObjectName(QStringLiteral("compoundingCaption"));
    w.compounding = createCompoundingBox(parent);
    w.compoundingCaption->setBuddy(w.compounding);
    w.rateCaption = new QLabel(QCoreApplication::translate("Tamsel", "&Annual Rate?:"), parent);
    w.rate = createRateBox(parent, regional);
    w.rateCaption->setBuddy(w.rate);
    w.rateMore = createRateMoreButton(parent);
    return w;
}

namespace {

// One run of typing in the label box: the steps of later keys merge into the first, so
// Undo takes back the label as it was before the run.
class TLabelTypingStep : public TUndoStep {
public:
    using Restore = std::function<void(const QString&)>;
    TLabelTypingStep(QString before, Restore restore)
        : TUndoStep(TCalcBoxes::tr("&Undo"), {}), m_before(std::move(before)),
          m_restore(std::move(restore)) {}
    // Every step of this type shares this id, so on push QUndoStack offers the new step to
    // mergeWith of a same-typed step on top.
    int id() const override { return 1; }
    // Merging keeps the top step, whose m_before came from the first key of the run, and drops the
    // new one. One Undo therefore restores the label from before the whole run. Any other step
    // pushed in between starts a new run.
    bool mergeWith(const QUndoCommand* other) override { return other->id() == id(); }

protected:
    // The callback comes from labelEdited; it writes the captured text back and refreshes the
    // boxes.
    void undoStep() override { m_restore(m_before); }
    void redoStep() override {}

private:
    QString m_before;
    Restore m_restore;
};

} // namespace

TCalcBoxes::TCalcBoxes(TcalcController& controller, TCalcDialogs& dialogs, const Widgets& widgets,
                       QObject* parent)
    : QObject(parent), m_c(controller), m_dialogs(dialogs), m_w(widgets) {
    // The filter supplies the focus-in help texts, the leave handling of the label and rate, and
    // the rate box's Delete and Insert blocking.
    for (QWidget* box : {static_cast<QWidget*>(m_w.label), static_cast<QWidget*>(m_w.rate),
                         static_cast<QWidget*>(m_w.compounding)})
        box->installEventFilter(this);

    connect(m_w.label, &QLineEdit::textEdited, this, &TCalcBoxes::labelEdited);
    // The two ">>" buttons may be null, while the three boxes are always connected.
    if (m_w.labelMore != nullptr)
        connect(m_w.labelMore, &QToolButton::clicked, this, &TCalcBoxes::labelMoreClicked);
    // For a refused U or minus, rateKeyTyped shows the refusal and returns false.
    m_w.rate->setKeyHandler([this](QChar key) { return rateKeyTyped(key); });
    connect(m_w.rate, &TEzNumEd::OnChange, this, &TCalcBoxes::rateChanged);
    if (m_w.rateMore != nullptr)
        connect(m_w.rateMore, &QToolButton::clicked, this, &TCalcBoxes::rateMoreClicked);
    // activated is emitted only on a user's choice, so the index that refresh sets never reaches
    // compoundingChosen.
    connect(m_w.compounding, &QComboBox::activated, this, &TCalcBoxes::compoundingChosen);

    // Every copy of the boxes follows the document.
    connect(&m_c, &TcalcController::rateTextChanged, this, &TCalcBoxes::showRate);
    for (auto signal : {&TcalcController::boxesChanged, &TcalcController::documentReset,
                        &TcalcController::settingsChanged})
        connect(&m_c, signal, this, &TCalcBoxes::refresh);
    // The boxes are filled from the document at construction, before any controller signal
    // arrives.
    refresh();
}

void TCalcBoxes::refresh() {
    const TbufTamsel& doc = m_c.document();
    // The box holds only the label's first line; the lines after it stay in the document and are
    // kept by TBoxRules::withFirstLine on every write.
    const QString first = QString::fromStdString(TBoxRules::firstLine(doc.labelText()));
    // Text is set only when it differs, so the cursor in a label being typed into is not
    // disturbed. An unfocused box is scrolled back to its start.
    if (m_w.label->text() != first) {
        m_w.label->setText(first);
        if (!m_w.label->hasFocus())
            m_w.label->setCursorPosition(0);
    }
    if (m_w.compoundingCaption != nullptr)
        m_w.compoundingCaption->setText(shown(TBoxRules::compoundingCaption(doc.computeMethod())));
    {
        const QSignalBlocker quiet(m_w.compounding);
        // The combo index is the compounding code.
        m_w.compounding->setCurrentIndex(code(doc.compounding()));
    }
    // While the box has focus, the value it had on entering is kept, so chooseCompounding still
    // compares a new choice against it.
    if (!m_w.compounding->hasFocus())
        m_compoundingWhenEntered = doc.compounding();
    showRate();
}

void TCalcBoxes::showRate() {
    const bool unknown = m_c.document().rateUnknown();
    TEzNumEd& edit = *m_w.rate;
    // Rewriting is skipped when the box already matches the document, for example when 5.25 is
    // typed and the document already holds 5.25. This keeps an edit in progress untouched. The
    // comparison is exact double equality.
    if (edit.isUnknown() == unknown && (unknown || edit.numValueDouble() == m_c.annualRate()))
        return; // the box already shows it (it is being typed)
    const QSignalBlocker quiet(&edit);
    // An empty unknown text clears "Unknown" before a number is set.
    edit.setUnknownValue(unknown ? QString::fromLatin1(kUnknownText) : QString());
    if (!unknown)
        edit.setNumValueDouble(m_c.annualRate());
}

void TCalcBoxes::showHelp(const char* text) { m_c.setHelpText(shown(text)); }

bool TCalcBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_w.label) {
            showHelp(TBoxRules::kLabelHelp);
        } else if (watched == m_w.rate) {
            showHelp(TBoxRules::kRateHelp);
        } else if (watched == m_w.compounding) {
            showHelp(TBoxRules::kCompoundingHelp);
            // max(0, …) maps the -1 index of a box with no current item to code 0.
            m_compoundingWhenEntered = frequencyFromCode(std::max(0, m_w.compounding->currentIndex()));
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_w.label) {
        labelLeft();
    } else if (event->type() == QEvent::FocusOut && watched == m_w.rate) {
        rateLeft();
    } else if (event->type() == QEvent::KeyPress && watched == m_w.rate) {
        // The rate box takes its value from typed characters only: Delete and Insert
        // (which would clear it or paste past the key rules) do nothing there.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, so the rate box never receives it.
        if (key == Qt::Key_Delete || key == Qt::Key_Insert)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------
// Label

void TCalcBoxes::labelEdited(const QString& text) {
    // Undo takes back the label as it was before this run of typing.
    m_c.undoStack().push(new TLabelTypingStep(m_c.labelText(), [this](const QString& before) {
        // On undo the old label goes back into the document, which is marked edited, and this set
        // of boxes is refreshed.
        m_c.setLabelText(before);
        m_c.markEdited();
        refresh();
    }));
    // The typed first line replaces the first line of the document's label, and the remaining
    // lines are kept.
    const std::string whole =
        TBoxRules::withFirstLine(m_c.document().labelText(), text.toStdString());
    m_c.setLabelText(QString::fromStdString(whole));
    m_c.markEdited();
    // When the rules want the label dialog and it returns true, the box is reloaded from the
    // document and left unselected.
    if (TBoxRules::labelWantsDialog(whole) && m_dialogs.label(m_w.label->cursorPosition())) {
        refresh();
        m_w.label->deselect();
    }
}

void TCalcBoxes::labelLeft() {
    // Leaving the box writes its text once more, with no undo step and no edited mark; each typed
    // change was already recorded by labelEdited.
    const std::string whole = TBoxRules::withFirstLine(m_c.document().labelText(),
                                                       m_w.label->text().toStdString());
    m_c.setLabelText(QString::fromStdString(whole));
}

void TCalcBoxes::labelMoreClicked() {
    if (m_dialogs.label())
        refresh();
    m_w.label->setFocus();
    m_w.label->deselect();
}

// ---------------------------------------------------------------------------------
// Rate

bool TCalcBoxes::rateKeyTyped(QChar key) {
    const TBoxRules rules(m_c.document());
    std::optional<std::string> refusal;
    // The rules check an Unknown against the current row, taken as at least 1.
    if (key == QLatin1Char('U') || key == QLatin1Char('u'))
        refusal = rules.unknownKeyRefusal(std::max(1, m_c.currentRow()));
    else if (key == QLatin1Char('-'))
        refusal = rules.minusKeyRefusal();
    // Keys other than U and minus, and any U or minus the rules allow, are accepted.
    if (!refusal)
        return true;
    m_c.prompts().error(shown(*refusal));
    return false;
}

void TCalcBoxes::rateChanged() {
    const TEzNumEd& edit = *m_w.rate;
    const bool unknown = edit.isUnknown();
    const double value = edit.numValueDouble();
    // A value equal to the document's is not written again and does not mark the document edited.
    if (unknown == m_c.document().rateUnknown() && (unknown || value == m_c.annualRate()))
        return;
    // A pasted negative rate meets the same rule as a typed minus.
    if (!unknown && value < 0) {
        // For a refused negative, the box quietly goes back to the document's rate before the
        // error shows, so OnChange does not fire again.
        if (const auto refusal = TBoxRules(m_c.document()).minusKeyRefusal()) {
            const QSignalBlocker quiet(m_w.rate);
            m_w.rate->setNumValueDouble(m_c.annualRate());
            m_c.prompts().error(shown(*refusal));
            return;
        }
    }
    m_c.setRate(value, unknown);
    m_c.markEdited();
    // A rate the rules took as 0 (a magnitude above 1000) shows as 0.
    showRate();
}

void TCalcBoxes::rateLeft() {
    // A negative limit means no limit, and an Unknown rate is left alone. For example, with a
    // limit of 100, a rate of 250 or -250 becomes 0 while -80 stays.
    if (m_rateLimitOnLeaving < 0 || m_c.document().rateUnknown() ||
        std::abs(m_c.annualRate()) <= m_rateLimitOnLeaving)
        return;
    m_c.setRate(0, false);
    m_c.markEdited();
}

void TCalcBoxes::rateMoreClicked() {
    // Focus returns to the rate box whatever the dialog did.
    m_dialogs.rateDetails();
    m_w.rate->setFocus();
}

// ---------------------------------------------------------------------------------
// Compounding

void TCalcBoxes::compoundingChosen(int index) {
    TPrompts& prompts = m_c.prompts();
    // chooseCompounding may ask Yes/No questions through the callback. It reports whether the
    // choice stands, what the box should show and whether settings changed.
    const TBoxRules::CompoundingOutcome out = TBoxRules(m_c.document())
        .chooseCompounding(index, m_compoundingWhenEntered,
                           [&prompts](const std::string& question) {
                               return prompts.show(PromptKind::Question, shown(question),
                                                   PromptButtons::YesNo) == PromptAnswer::Yes;
                           },
                           m_setsCurrentPeriod);
    // On a refusal the box quietly shows out.boxShows, and the document is not marked edited.
    if (!out.accepted) {
        {
            const QSignalBlocker quiet(m_w.compounding);
            m_w.compounding->setCurrentIndex(code(out.boxShows));
        }
        prompts.error(shown(out.refusal));
        return;
    }
    // The accepted value becomes the baseline for a further choice made while focus stays in the
    // box.
    m_compoundingWhenEntered = out.boxShows;
    m_c.markEdited();
    // These signals reach every view and every set of boxes bound to the controller;
    // settingsChanged is emitted only when the rules report it.
    emit m_c.rowsChanged();
    emit m_c.boxesChanged();
    if (out.settingsChanged)
        emit m_c.settingsChanged();
}
