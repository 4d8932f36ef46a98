/*
 * Builds the Balance dialog around a TBalanceWindowLogic, which does the solving on the document.
 * The dialog only gathers a date (or Unknown) and a balance (or Unknown), calls the logic's
 * calculate, and shows whatever the logic reports as solved. The date row is a stacked layout that
 * swaps the picker for a read-only Unknown box, driven by key presses in eventFilter. restart sets
 * the fresh state and ends the constructor. createBalloon asks the logic for the balloon and
 * closes the dialog, after which balloonCreated reports true.
 */
#include "report_windows/tamsel_balance_dlg.h"

#include "buf_tamsel.h"
#include "grid/ez_num_ed.h"
#include "masks.h"
#include "shell/prompts.h"
#include "shell/serial_date.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The picker's format: the date mask with every "m" a month.
QString pickerFormat(const TbufTamsel& doc) {
    // In a QDateEdit format "m" means minutes and "M" means months, so a mask such as "mm/dd/yyyy"
    // becomes "MM/dd/yyyy".
    return QString::fromStdString(doc.textFormat().masks().dateMask()).replace('m', 'M');
}

} // namespace

TfrmBalanceDlg::TfrmBalanceDlg(TbufTamsel& doc, TPrompts& prompts, const EditFormat& money,
                               QWidget* parent)
    : QDialog(parent), m_doc(doc), m_prompts(prompts), m_logic(doc) {
    setObjectName("frmBalanceDlg");
    setWindowTitle(tr("Tamsel! Balance"));
    auto* layout = new QVBoxLayout(this);
    // The instructions are split at each newline into one label per line.
    for (const QString& line : tr(kBalanceInstructions).split(QLatin1Char('\n')))
        layout->addWidget(new QLabel(line, this));
    layout->addSpacing(8);

    auto* grid = new QGridLayout;
    dtpBalanceDate = new QDateEdit(this);
    dtpBalanceDate->setObjectName("dtpBalanceDate");
    dtpBalanceDate->setCalendarPopup(true);
    dtpBalanceDate->setDisplayFormat(pickerFormat(doc));
    // Both the picker and the Unknown box route their key presses through eventFilter, which is
    // where the date switches between known and unknown.
    dtpBalanceDate->installEventFilter(this);
    edtDateUnknown = new QLineEdit(tr(kUnknownText), this);
    edtDateUnknown->setObjectName("edtDateUnknown");
    edtDateUnknown->setReadOnly(true);
    edtDateUnknown->installEventFilter(this);
    m_dateStack = new QStackedLayout;
    m_dateStack->addWidget(dtpBalanceDate);
    m_dateStack->addWidget(edtDateUnknown);
    auto* dateLabel = new QLabel(tr("&Date") + "?:", this);
    dateLabel->setBuddy(dtpBalanceDate);
    grid->addWidget(dateLabel, 0, 0);
    grid->addLayout(m_dateStack, 0, 1);

    const auto amountEdit = [&](const char* name) {
        auto* e = new TEzNumEd(this);
        e->setObjectName(name);
        e->setFormats(money);
        return e;
    };
    // Only the balance field may hold Unknown; principal and interest are output fields.
    edtBalance = amountEdit("edtBalance");
    edtBalance->setAllowUnknown(true);
    auto* balanceLabel = new QLabel(tr("B&alance") + "?:", this);
    balanceLabel->setBuddy(edtBalance);
    grid->addWidget(balanceLabel, 1, 0);
    grid->addWidget(edtBalance, 1, 1);
    edtPrincipalAmt = amountEdit("edtPrincipalAmt");
    edtInterestAmt = amountEdit("edtInterestAmt");
    // Principal and interest only show results, so they are read-only and never take focus.
    for (TEzNumEd* e : {edtPrincipalAmt, edtInterestAmt}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_principalLabel = new QLabel(tr("Principal") + " : ", this);
    m_interestLabel = new QLabel(tr("Interest") + " : ", this);
    grid->addWidget(m_principalLabel, 2, 0);
    grid->addWidget(edtPrincipalAmt, 2, 1);
    grid->addWidget(m_interestLabel, 3, 0);
    grid->addWidget(edtInterestAmt, 3, 1);
    grid->setColumnMinimumWidth(1, 160);
    layout->addLayout(grid);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    btnCalculate = new QPushButton(tr("&Calculate"), this);
    btnCalculate->setObjectName("btnCalculate");
    btnCalculate->setDefault(true);
    btnBalloon = new QPushButton(tr("Create &Balloon"), this);
    btnBalloon->setObjectName("btnBalloon");
    btnDone = new QPushButton(tr("D&one"), this);
    btnDone->setObjectName("btnDone");
    buttons->addStretch(1);
    for (QPushButton* b : {btnCalculate, btnBalloon, btnDone})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // A fixed size lets the dialog grow and shrink as showSplit shows or hides the principal and
    // interest rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnCalculate, &QPushButton::clicked, this, &TfrmBalanceDlg::calculate);
    connect(btnBalloon, &QPushButton::clicked, this, &TfrmBalanceDlg::createBalloon);
    connect(btnDone, &QPushButton::clicked, this, &QDialog::accept);
    restart();
}

void TfrmBalanceDlg::restart() {
    m_balloon = false;
    // The picker starts on the document's today, converted from its serial date.
    dtpBalanceDate->setDate(dateOfSerial(m_doc.today()));
    setDateUnknown(false);
    // A balance left Unknown tells calculate to pass no balance to the logic.
    setBalanceUnknown(true);
    showSplit(false);
    btnBalloon->setEnabled(false);
}

bool TfrmBalanceDlg::dateUnknown() const {
    // The date counts as unknown exactly when the stack shows the Unknown box, so no separate flag
    // can disagree with what is on screen.
    return m_dateStack->currentWidget() == edtDateUnknown;
}

void TfrmBalanceDlg::setDateUnknown(bool on) {
    QWidget* shown = on ? static_cast<QWidget*>(edtDateUnknown) : dtpBalanceDate;
    m_dateStack->setCurrentWidget(shown);
    // Focus follows the shown widget, so the next key goes to it and eventFilter can switch it
    // back.
    shown->setFocus();
}

void TfrmBalanceDlg::setBalanceUnknown(bool on) {
    if (on) {
        // The number is set to 0 first, and then the unknown text marks the field as Unknown.
        edtBalance->setNumValue(0);
        edtBalance->setUnknownValue(QString::fromLatin1(kUnknownText));
    } else {
        // An empty unknown text leaves the field showing its number.
        edtBalance->setUnknownValue(QString());
    }
}

void TfrmBalanceDlg::showSplit(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_principalLabel, edtPrincipalAmt,
                                                      m_interestLabel, edtInterestAmt})
        w->setVisible(on);
}

bool TfrmBalanceDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == dtpBalanceDate) {
        // With Shift held, every key but U is swallowed; U with or without Shift turns the date
        // unknown.
        if (key->modifiers() & Qt::ShiftModifier && key->key() != Qt::Key_U)
            return true;
        if (key->key() == Qt::Key_U) {
            setDateUnknown(true);
            return true;
        }
    } else if (watched == edtDateUnknown) {
        // Tab and Backtab pass through so focus can leave the Unknown box; any other key brings
        // the picker back and is consumed.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        setDateUnknown(false);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBalanceDlg::calculate() {
    // The state is read before the call, because the Balance and Date cases below change it.
    const bool dateIsUnknown = dateUnknown();
    std::optional<long double> balance;
    // An Unknown balance goes to the logic as an empty optional, and a known one as its number.
    if (!edtBalance->isUnknown())
        balance = edtBalance->numValue();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TBalanceWindowLogic::Answer a =
        m_logic.calculate(serialOfDate(dtpBalanceDate->date()), dateIsUnknown, balance);
    QApplication::restoreOverrideCursor();
    switch (a.solved) {
    // A solved balance shows the date as known, the balance found, and its split into principal
    // and interest.
    case TBalanceWindowLogic::Solved::Balance:
        setDateUnknown(false);
        setBalanceUnknown(false);
        edtBalance->setNumValue(m_logic.balance());
        edtPrincipalAmt->setNumValue(m_logic.result().principal);
        edtInterestAmt->setNumValue(m_logic.result().interest);
        showSplit(true);
        break;
    // A solved date moves the picker to the date found, zeroes the split, and hides it.
    case TBalanceWindowLogic::Solved::Date:
        dtpBalanceDate->setDate(dateOfSerial(m_logic.queryDate()));
        setDateUnknown(false);
        edtPrincipalAmt->setNumValue(0);
        edtInterestAmt->setNumValue(0);
        showSplit(false);
        break;
    case TBalanceWindowLogic::Solved::Nothing:
        break;
    }
    // The logic decides after every calculation, including one that solved nothing, whether a
    // balloon can be made.
    btnBalloon->setEnabled(m_logic.canCreateBalloon());
    if (!a.message.empty())
        m_prompts.information(QString::fromStdString(a.message));
}

void TfrmBalanceDlg::createBalloon() {
    // Checked again because the public slot can be called directly, not only from the button.
    if (!m_logic.canCreateBalloon())
        return;
    m_logic.createBalloon();
    // The flag is set before accept, so balloonCreated is already true when the dialog's exec
    // returns.
    m_balloon = true;
    accept();
}
