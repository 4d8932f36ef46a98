/*
 * Shows the rounding residual as a message and asks, through TRoundingChoice::kChoiceCount radio
 * buttons, where it should go. TRoundingChoice supplies the message, the button captions and the
 * two-way mapping between a button index and a RoundingOption. m_option holds the option that was
 * set and is replaced by the checked button's option on OK.
 */
#include "dialogs/tamsel_round_dlg.h"

#include "shell/gettext_translator.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRoundDlg::TfrmRoundDlg(QWidget* parent) : TTamselDialog(parent) {
    setObjectName(QStringLiteral("frmRoundDlg"));
    setDialogTitle(tr("Rounding"));
    setHelpTopic(1580);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    auto* group = new QGroupBox(tr(" How do you want to account for the rounding amount? "), this);
    group->setObjectName(QStringLiteral("rgpRounding"));
    auto* v = new QVBoxLayout(group);
    for (std::size_t k = 0; k < m_choices.size(); ++k) {
        m_choices[k] = new QRadioButton(group);
        m_choices[k]->setObjectName(QStringLiteral("rbChoice%1").arg(k));
        v->addWidget(m_choices[k]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(group);
    layout->addWidget(makeButtons());
    // Empty names, a zero residual and the LastPayment option give captions, a message and a
    // checked button before the caller sets its own values.
    setNames({});
    setRoundingAmount(0);
    setRoundingOption(RoundingOption::LastPayment);
}

void TfrmRoundDlg::setRoundingAmount(long double residual) {
    // The message is formatted with m_regional, so setRegional has to come before this call;
    // changing the regional settings later does not rebuild the message.
    m_message->setText(
        QString::fromStdString(TRoundingChoice::message(residual, m_regional, translatedUtf8)));
}

void TfrmRoundDlg::setRoundingOption(RoundingOption option) {
    m_option = option;
    choice(TRoundingChoice::choiceOfOption(option))->setChecked(true);
}

void TfrmRoundDlg::setNames(const TRoundingNames& names) {
    TRoundingNames shown = names;
    // The three event names are translated before the captions are built.
    for (std::string* name : {&shown.advance, &shown.repayment, &shown.balloon})
        *name = translatedUtf8(name->c_str());
    const auto captions = TRoundingChoice::captions(shown, translatedUtf8);
    for (std::size_t k = 0; k < captions.size(); ++k)
        m_choices[k]->setText(QString::fromStdString(captions[k]));
}

int TfrmRoundDlg::selectedChoice() const {
    for (std::size_t k = 0; k < m_choices.size(); ++k)
        if (m_choices[k]->isChecked())
            return static_cast<int>(k);
    // -1 means no button is checked.
    return -1;
}

void TfrmRoundDlg::accept() {
    // The option held so far is passed along with the checked index, which may be -1.
    m_option = TRoundingChoice::optionOfChoice(selectedChoice(), m_option);
    TTamselDialog::accept();
}
