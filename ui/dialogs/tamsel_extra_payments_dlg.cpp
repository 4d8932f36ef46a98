/*
 * Builds the Extra Payments dialog over a read-only document and connects every field to replan().
 * replan() asks planExtraPayments for an outcome and fills a six-by-two grid of before and after
 * figures, or shows the thrown message and disables OK. installExtraPaymentsCommand registers a
 * handler that gets the dialog through the controller's dialogs, restarts it, runs it, and on OK
 * replaces all rows with the outcome's rows.
 */
#include "dialogs/tamsel_extra_payments_dlg.h"

#include "buf_tamsel.h"
#include "shell/serial_date.h"
#include "classic/calc_commands.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "shell/gettext_translator.h"
#include "masks.h"
#include "grid/row_edit_commands.h"
#include "dialogs/tamsel_rate_change_dlg.h"
#include "dialogs/number_locale.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The before -> after lines.
constexpr const char* kFigureCaptions[] = {
    QT_TRANSLATE_NOOP("TfrmExtraPaymentsDlg", "Payoff date"),
    QT_TRANSLATE_NOOP("TfrmExtraPaymentsDlg", "Number of payments"),
    QT_TRANSLATE_NOOP("TfrmExtraPaymentsDlg", "Regular payment"),
    QT_TRANSLATE_NOOP("TfrmExtraPaymentsDlg", "Last payment"),
    QT_TRANSLATE_NOOP("TfrmExtraPaymentsDlg", "Total interest"),
    QT_TRANSLATE_NOOP("TfrmExtraPaymentsDlg", "Interest saved"),
};

} // namespace

TfrmExtraPaymentsDlg::TfrmExtraPaymentsDlg(const TbufTamsel& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc) {
    setObjectName("frmExtraPaymentsDlg");
    setWindowTitle(tr("Tamsel! Extra Payments"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    edtAmount = new QDoubleSpinBox(this);
    edtAmount->setObjectName("edtAmount");
    edtAmount->setRange(0, 1e12);
    edtAmount->setDecimals(2);
    edtAmount->setGroupSeparatorShown(true);
    // The amount reads and shows numbers as the document's regional settings do.
    edtAmount->setLocale(numberLocale(doc));
    form->addRow(tr("&Amount:"), edtAmount);
    dtpFrom = new QDateEdit(this);
    dtpFrom->setObjectName("dtpFrom");
    dtpFrom->setCalendarPopup(true);
    dtpFrom->setDisplayFormat(qtDateFormat(QString::fromStdString(doc.textFormat().masks().dateMask())));
    form->addRow(tr("&From:"), dtpFrom);
    cboEvery = new QComboBox(this);
    cboEvery->setObjectName("cboEvery");
    // The item order matters: plan() casts the current index straight to ExtraRepeat, so index 0
    // must stay Once and the others must match the enum's values.
    cboEvery->addItems({tr("Once"), tr("Every month"), tr("Every year")});
    form->addRow(tr("&Paid:"), cboEvery);
    auto* untilRow = new QHBoxLayout;
    rbUntilPayoff = new QRadioButton(tr("&Until payoff"), this);
    rbUntilPayoff->setObjectName("rbUntilPayoff");
    rbTimes = new QRadioButton(tr("&Number of times:"), this);
    rbTimes->setObjectName("rbTimes");
    spnTimes = new QSpinBox(this);
    spnTimes->setObjectName("spnTimes");
    spnTimes->setRange(1, 32767);
    untilRow->addWidget(rbUntilPayoff);
    untilRow->addWidget(rbTimes);
    untilRow->addWidget(spnTimes);
    untilRow->addStretch(1);
    form->addRow(QString(), untilRow);
    layout->addLayout(form);

    auto* keepBox = new QGroupBox(tr("Keep"), this);
    auto* keepColumn = new QVBoxLayout(keepBox);
    rbKeepPayment = new QRadioButton(tr("Keep the payment, finish &sooner"), keepBox);
    rbKeepPayment->setObjectName("rbKeepPayment");
    rbKeepDate = new QRadioButton(tr("Keep the &end date, lower the payment"), keepBox);
    rbKeepDate->setObjectName("rbKeepDate");
    keepColumn->addWidget(rbKeepPayment);
    keepColumn->addWidget(rbKeepDate);
    layout->addWidget(keepBox);

    auto* figuresBox = new QGroupBox(tr("Before and after"), this);
    auto* grid = new QGridLayout(figuresBox);
    grid->addWidget(new QLabel(tr("Before"), figuresBox), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(tr("After"), figuresBox), 0, 2, Qt::AlignRight);
    // Row 0 holds the Before/After headers, so caption i sits on grid row i+1 in column 0 and its
    // two figures in columns 1 and 2; the names lblFigure<i><k> let tests find each label.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(tr(kFigureCaptions[i]), figuresBox), i + 1, 0);
        for (int k = 0; k < 2; ++k) {
            m_figures[i][k] = new QLabel(figuresBox);
            m_figures[i][k]->setObjectName(QStringLiteral("lblFigure%1%2").arg(i).arg(k));
            m_figures[i][k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_figures[i][k]->setMinimumWidth(110);
            grid->addWidget(m_figures[i][k], i + 1, k + 1);
        }
    }
    layout->addWidget(figuresBox);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(lblMessage);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Every field and each of the four radio buttons triggers replan(); toggled fires both for the
    // button turning on and for the one turning off, so one click in a group replans twice.
    connect(edtAmount, &QDoubleSpinBox::valueChanged, this, &TfrmExtraPaymentsDlg::replan);
    connect(dtpFrom, &QDateEdit::dateChanged, this, &TfrmExtraPaymentsDlg::replan);
    connect(cboEvery, &QComboBox::currentIndexChanged, this, &TfrmExtraPaymentsDlg::replan);
    connect(spnTimes, &QSpinBox::valueChanged, this, &TfrmExtraPaymentsDlg::replan);
    for (QRadioButton* b : {rbUntilPayoff, rbTimes, rbKeepPayment, rbKeepDate})
        connect(b, &QRadioButton::toggled, this, &TfrmExtraPaymentsDlg::replan);
    restart();
}

void TfrmExtraPaymentsDlg::restart() {
    // Blocking the value signals keeps each setter from replanning on its own; the single replan()
    // at the end plans with all fields reset together.
    const QSignalBlocker a(edtAmount), d(dtpFrom), e(cboEvery), t(spnTimes);
    edtAmount->setValue(100);
    // The first payment's date: the first row after the loan.
    const TBufferInputClass* second = m_doc.row(2);
    dtpFrom->setDate(dateOfSerial(second != nullptr ? second->date : m_doc.today()));
    cboEvery->setCurrentIndex(0);
    spnTimes->setValue(12);
    {
        const QSignalBlocker u(rbUntilPayoff), k(rbKeepPayment);
        rbUntilPayoff->setChecked(true);
        rbKeepPayment->setChecked(true);
    }
    replan();
}

TExtraPaymentPlan TfrmExtraPaymentsDlg::plan() const {
    TExtraPaymentPlan p;
    p.amount = edtAmount->value();
    p.from = serialOfDate(dtpFrom->date());
    p.every = static_cast<ExtraRepeat>(cboEvery->currentIndex());
    // A times of 0 stands for until payoff and is used when paying once or when Until payoff is
    // checked; e.g. Every month with Number of times 12 gives 12, while Once with 12 gives 0.
    p.times = p.every != ExtraRepeat::Once && rbTimes->isChecked() ? spnTimes->value() : 0;
    p.keep = rbKeepDate->isChecked() ? ExtraKeep::EndDate : ExtraKeep::Payment;
    return p;
}

QString TfrmExtraPaymentsDlg::figureText(int line, bool after) const {
    return m_figures[line][after ? 1 : 0]->text();
}

void TfrmExtraPaymentsDlg::replan() {
    // Index 0 is Once: a single payment has no repeat count, so both until choices are disabled,
    // and the count is enabled only when repeating with Number of times checked.
    const bool repeated = cboEvery->currentIndex() != 0;
    rbUntilPayoff->setEnabled(repeated);
    rbTimes->setEnabled(repeated);
    spnTimes->setEnabled(repeated && rbTimes->isChecked());
    // The wait cursor covers planning; it is restored after the try block whether planning
    // succeeded or threw, because the catch consumes the exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_outcome = planExtraPayments(m_doc, plan());
        lblMessage->clear();
    } catch (const std::exception& e) {
        m_outcome.reset();
        lblMessage->setText(translatedText(e.what()));
    }
    QApplication::restoreOverrideCursor();
    const TMasks& masks = m_doc.textFormat().masks();
    const auto money = [&](double v) { return QString::fromStdString(masks.formatNumber(v, 2)); };
    // Column 0 shows the outcome's before figures and column 1 the after ones; without an outcome
    // both columns are cleared.
    for (int k = 0; k < 2; ++k) {
        const bool after = k == 1;
        if (!m_outcome) {
            for (auto& line : m_figures)
                line[k]->clear();
            continue;
        }
        const TLoanFigures& f = after ? m_outcome->after : m_outcome->before;
        m_figures[0][k]->setText(QString::fromStdString(masks.formatDate(f.payoffDate)));
        m_figures[1][k]->setText(QString::number(f.payments));
        m_figures[2][k]->setText(money(f.regularPayment));
        m_figures[3][k]->setText(money(f.lastPayment));
        m_figures[4][k]->setText(money(f.totalInterest));
        // Interest saved is a single figure, so it appears only in the After column and the Before
        // cell stays empty.
        m_figures[5][k]->setText(after ? money(m_outcome->interestSaved) : QString());
    }
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_outcome.has_value());
}

void installExtraPaymentsCommand(TcalcController& c, QWidget* window) {
    c.setHandler(CalcCommand::ExtraPayments, [&c, window] {
        auto& dlg = c.dialogs().dialog<TfrmExtraPaymentsDlg>(
            "ExtraPayments", [&c, window] { return new TfrmExtraPaymentsDlg(c.document(), window); });
        // Restarting before each run rebuilds the fields from the document as it is now, since the
        // rows may have changed since the last run.
        dlg.restart();
        if (c.dialogs().exec(dlg) != QDialog::Accepted || !dlg.outcome())
            return;
        c.rowEdits().replaceAllRows(dlg.outcome()->rows);
    });
}
