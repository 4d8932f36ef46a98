// Compute > Extra Payments...: an amount, once or every month or year from a date (until
// payoff or a number of times), and what to keep. The dialog shows before and after as
// the fields change; OK hands the planned rows to the window, which puts them in as one
// undo step. The plan itself is the core's (extra_payment_plan.h).
#pragma once

#include "extra_payment_plan.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QDialogButtonBox;
class QRadioButton;
class QSpinBox;
class TbufTamsel;
class TcalcController;
class QWidget;

class TfrmExtraPaymentsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExtraPaymentsDlg(const TbufTamsel& doc, QWidget* parent = nullptr);

    // Starts again from the document: the first payment's date, 100, once.
    void restart();
    TExtraPaymentPlan plan() const;
    // The last plan made, when it could be made.
    const std::optional<TExtraPaymentOutcome>& outcome() const { return m_outcome; }
    // The before -> after texts, in the order of the lines (for tests).
    QString figureText(int line, bool after) const;

    QDoubleSpinBox* edtAmount = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QComboBox* cboEvery = nullptr;
    QRadioButton* rbUntilPayoff = nullptr;
    QRadioButton* rbTimes = nullptr;
    QSpinBox* spnTimes = nullptr;
    QRadioButton* rbKeepPayment = nullptr;
    QRadioButton* rbKeepDate = nullptr;
    QLabel* lblMessage = nullptr;
    QDialogButtonBox* buttons = nullptr;

public slots:
    // Plans again from the fields and shows the figures (or why it cannot be made).
    void replan();

private:
    const TbufTamsel& m_doc;
    std::optional<TExtraPaymentOutcome> m_outcome;
    QLabel* m_figures[6][2] = {};
};

// Installs the handler of Compute > Extra Payments... on the controller.
void installExtraPaymentsCommand(TcalcController& c, QWidget* window);
