// The Balance window: the balance on a date (with its principal and the interest
// accrued since), or the date on which the balance reaches an amount, and a balloon
// payment of the balance found. The answers come from the core
// (balance_window_logic.h); every message goes through the prompts.
#pragma once

#include "balance_window_logic.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class TEzNumEd;
class TPrompts;
class TbufTamsel;
struct EditFormat;

class TfrmBalanceDlg : public QDialog {
    Q_OBJECT
public:
    TfrmBalanceDlg(TbufTamsel& doc, TPrompts& prompts, const EditFormat& money,
                   QWidget* parent = nullptr);

    // Back to the state of a fresh window: today, balance Unknown, no balloon.
    void restart();
    bool balloonCreated() const { return m_balloon; }
    const TBalanceWindowLogic& logic() const { return m_logic; }
    bool dateUnknown() const;
    // Shows the date-unknown box in place of the date picker, or the picker again.
    void setDateUnknown(bool on);

    QDateEdit* dtpBalanceDate = nullptr;
    QLineEdit* edtDateUnknown = nullptr;
    TEzNumEd* edtBalance = nullptr;
    TEzNumEd* edtPrincipalAmt = nullptr;
    TEzNumEd* edtInterestAmt = nullptr;
    QPushButton* btnCalculate = nullptr;
    QPushButton* btnBalloon = nullptr;
    QPushButton* btnDone = nullptr;

public slots:
    void calculate();
    void createBalloon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSplit(bool on);
    void setBalanceUnknown(bool on);

    TbufTamsel& m_doc;
    TPrompts& m_prompts;
    TBalanceWindowLogic m_logic;
    QStackedLayout* m_dateStack = nullptr;
    QLabel* m_principalLabel = nullptr;
    QLabel* m_interestLabel = nullptr;
    bool m_balloon = false;
};
