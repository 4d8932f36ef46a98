/*
 * Edits the points, prepaid-interest days and other charges of an APR calculation, keeping a
 * TPointsFees copy as the figures being edited and showing their derived amounts in read-only
 * fields. Each input box writes its value into the figures, then showFigures() refreshes the other
 * fields; m_updating is set while the code itself writes the boxes, so those writes do not feed
 * back into the figures. Callers set masks and figures with setMasks() and setPointsFees(), and
 * accept() refuses while the figures report a problem.
 */
#include "dialogs/tamsel_points_fees_dlg.h"

#include "shell/gettext_translator.h"
#include "shell/prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmPointsFeesDlg::TfrmPointsFeesDlg(QWidget* parent)
    : TTamselDialog(parent), m_masks(TMasks::fromEnvironment()) {
    setObjectName(QStringLiteral("frmPointsFeesDlg"));
    setDialogTitle(tr("Points and Fees for APR Calculations"));
    setHelpTopic(1530);

    m_loan = numEdit(this, "edtLoan", m_masks.moneyFormat());
    m_loan->setAllowUnknown(true);
    m_percent = numEdit(this, "edtPointsPercent", m_masks.percentFormat());
    m_points = numEdit(this, "edtPointsAmount", m_masks.moneyFormat());
    m_points->setAcceptNegatives(false);
    // Days take three whole digits with no decimals and use this plain format, not the money or
    // percent format.
    m_days = numEdit(this, "edtDays", 3, 0);
    m_days->setAcceptNegatives(false);
    m_other = numEdit(this, "edtOtherCharges", m_masks.moneyFormat());
    m_other->setAcceptNegatives(false);
    m_percent->setAcceptNegatives(false);
    m_perDay = readOnlyField("edtPerDay");
    m_prepaid = readOnlyField("edtPrepaid");
    m_financed = readOnlyField("edtFinanced");
    m_oddDays = new QLabel(this);
    m_oddDays->setObjectName(QStringLiteral("lblOddDays"));

    auto* grid = new QGridLayout;
    int row = 0;
    const auto addRow = [&](const char* text, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(tr(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        if (extra != nullptr)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QT_TRANSLATE_NOOP("Tamsel", "Amount of &Loan:"), m_loan);
    addRow(QT_TRANSLATE_NOOP("Tamsel", "Points &paid on loan:"), m_percent, m_points);
    auto* days = new QWidget(this);
    auto* daysRow = new QHBoxLayout(days);
    daysRow->setContentsMargins(0, 0, 0, 0);
    auto* at = new QLabel(tr("days @"), this);
    // Three digits of days, then the rate a day: the room goes to the amount.
    m_days->setMinimumWidth(60);
    m_days->setMaximumWidth(80);
    m_perDay->setMinimumWidth(110);
    daysRow->addWidget(m_days);
    daysRow->addWidget(at);
    daysRow->addWidget(m_perDay, 1);
    addRow(QT_TRANSLATE_NOOP("Tamsel", "P&repaid interest:"), days, m_prepaid);
    // The caption of the days row takes the days box as its buddy, not the row.
    static_cast<QLabel*>(grid->itemAtPosition(row - 1, 0)->widget())->setBuddy(m_days);
    addRow(QT_TRANSLATE_NOOP("Tamsel", "&Other Charges:"), m_other);
    addRow(QT_TRANSLATE_NOOP("Tamsel", "Amount &Financed:"), m_financed);
    grid->addWidget(m_oddDays, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(makeButtons());

    connect(m_loan, &TEzNumEd::OnChange, this, &TfrmPointsFeesDlg::loanChanged);
    // Each box changes its figure; the others follow.
    const auto follow = [this](TEzNumEd* box, auto apply) {
        // The apply lambda is copied into the connection, so each box keeps its own setter after
        // follow returns.
        connect(box, &TEzNumEd::OnChange, this, [this, box, apply] {
            if (m_updating)
                return;
            apply(box->numValue());
            showFigures();
        });
    };
    follow(m_percent, [this](auto v) { m_figures.setPointsPercent(v); });
    follow(m_points, [this](auto v) { m_figures.setPointsAmount(v); });
    follow(m_days, [this](auto v) { m_figures.setPrepaidDays(static_cast<int>(v)); });
    follow(m_other, [this](auto v) { m_figures.setOtherCharges(v); });
}

QLineEdit* TfrmPointsFeesDlg::readOnlyField(const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

void TfrmPointsFeesDlg::setMasks(const TMasks& masks, bool wholeDollar) {
    m_masks = masks;
    m_wholeDollar = wholeDollar;
    EditFormat money = masks.moneyFormat();
    if (wholeDollar)
        money.decimals = 0;
    for (TmwNumEdit* e : {m_loan, m_points, m_other}) {
        e->setRegional(masks.regional());
        e->setFormats(money);
    }
    m_percent->setRegional(masks.regional());
    m_percent->setFormats(masks.percentFormat());
    // Days keep their own whole-number format; only their regional settings change.
    m_days->setRegional(masks.regional());
}

void TfrmPointsFeesDlg::setPointsFees(const TPointsFees& figures) {
    m_figures = figures;
    // m_updating is on only around the box writes; the odd-days text and showFigures come after it
    // is cleared, and showFigures sets it again itself.
    m_updating = true;
    showUnknown(m_loan, figures.loanUnknown());
    // An Unknown loan shows the marker and gets no number; only a known loan is written into the
    // box.
    if (!figures.loanUnknown())
        showValue(m_loan, figures.loan());
    showValue(m_percent, figures.pointsPercent());
    showValue(m_days, figures.prepaidDays());
    showValue(m_other, figures.otherCharges());
    m_updating = false;
    const std::string_view odd = oddDaysPaidName(figures.oddDaysPaid());
    m_oddDays->setText(
        tr("Odd Days Interest Paid When?: %1").arg(translatedText(std::string(odd))));
    showFigures();
}

void TfrmPointsFeesDlg::loanChanged() {
    if (m_updating)
        return;
    // An Unknown loan reaches the figures as nullopt rather than 0, so they can tell no loan from
    // a zero loan.
    m_figures.setLoan(m_loan->isUnknown() ? std::nullopt
                                          : std::optional<long double>(m_loan->numValue()));
    showFigures();
}

QString TfrmPointsFeesDlg::amountText(long double value) const {
    EditFormat f = m_masks.moneyFormat();
    // The precision is chosen here rather than taken from the mask: 0 decimals in whole-dollar
    // mode, otherwise 2.
    f.decimals = m_wholeDollar ? 0 : 2;
    return QString::fromStdString(m_masks.formatWith(value, f));
}

void TfrmPointsFeesDlg::showFigures() {
    m_updating = true;
    const QString pending = tr(kPendingText);
    // An Unknown loan leaves nothing to take points of: the box waits, grey and skipped.
    TEzDisplayFormat zero = m_points->displayFormat();
    // While points are pending, a zero amount shows the pending text instead of a number, and the
    // box can be neither edited nor focused.
    zero.zeroValue = m_figures.pointsPending() ? pending : QString();
    m_points->setDisplayFormat(zero);
    m_points->setReadOnly(m_figures.pointsPending());
    m_points->setEnabled(!m_figures.pointsPending());
    // A box that has focus is not rewritten, so the value the user is typing is not replaced by
    // the reformatted figure mid-edit; the percent box below follows the same rule.
    if (!m_points->hasFocus())
        showValue(m_points, m_figures.pointsAmount());
    m_perDay->setText(m_figures.prepaidPending() ? pending : amountText(m_figures.prepaidPerDay()));
    m_prepaid->setText(m_figures.prepaidPending() ? pending
                                                  : amountText(m_figures.prepaidInterest()));
    m_financed->setText(m_figures.financedPending() ? pending
                                                    : amountText(m_figures.amountFinanced()));
    if (!m_percent->hasFocus())
        showValue(m_percent, m_figures.pointsPercent());
    m_updating = false;
}

void TfrmPointsFeesDlg::accept() {
    // checkOk returns a message when the figures cannot be accepted; the message is shown with
    // only an OK button and the dialog stays open.
    if (const auto refusal = m_figures.checkOk()) {
        prompts().show(PromptKind::None, QString::fromStdString(*refusal), PromptButtons::Ok);
        return;
    }
    TTamselDialog::accept();
}
