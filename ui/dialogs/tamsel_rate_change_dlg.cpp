/*
 * Edits one rate change: a date, a rate that may be unknown, and a compounding picked from
 * thirteen codes. setValues loads a TRateChangeValues and keeps the inputs the dialog does not
 * show, such as method, year length and the unknowns elsewhere. The combo index is the compounding
 * code, and m_heldCompounding keeps the last allowed choice so a choice refused by ComputeRules
 * can be undone. The ">>" button passes the current rate to TfrmRateDlg and takes its nominal rate
 * text back. accept checks the unknown-rate rule and writes rate text, compounding and date into
 * m_values only when no refusal comes back.
 */
#include "dialogs/tamsel_rate_change_dlg.h"

#include "calc_date_math_ex.h"
#include "shell/serial_date.h"
#include "compute_rules.h"
#include "shell/dialog_factory.h"
#include "shell/gettext_translator.h"
#include "shell/prompts.h"
#include "dialogs/tamsel_rate_dlg.h"
#include "value_ranges.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

void keepToRowDates(QDateEdit* edit) {
    // Both ends come from value_ranges, so the calendar popup and typing cannot reach a date
    // outside what a row holds.
    edit->setDateRange(dateOfSerial(value_ranges::kFirstDate),
                       dateOfSerial(value_ranges::kLastDate));
}

QString qtDateFormat(const QString& mask) {
    // Month letters may come in lower case ("mm/dd/yyyy"); Qt reads "m" as minutes.
    QString f = mask;
    f.replace(QLatin1Char('m'), QLatin1Char('M'));
    return f;
}

TfrmRateChangeDlg::TfrmRateChangeDlg(QWidget* parent) : TTamselDialog(parent) {
    setObjectName(QStringLiteral("frmRateChangeDlg"));
    setDialogTitle(tr("Rate Change"));
    setHelpTopic(1540);

    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    keepToRowDates(m_date);
    // The box may be put into the unknown state; currentRateText reads that state back as "Unknown
    // %".
    m_rate = numEdit(this, "edtRate", 3, 4, QStringLiteral("%"));
    m_rate->setAllowUnknown(true);
    m_compounding = new QComboBox(this);
    m_compounding->setObjectName(QStringLiteral("cbxCompounding"));
    m_compounding->setMaxVisibleItems(13);
    m_rateButton = new QPushButton(QStringLiteral(">>"), this);
    m_rateButton->setObjectName(QStringLiteral("btnRate"));
    m_rateButton->setToolTip(tr("Click to see rate details."));
    // The width is the ">>" text width plus 20 pixels of padding, which keeps the button narrow
    // beside the rate box.
    m_rateButton->setFixedWidth(
        m_rateButton->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
    // Without this, the button would become the default while it has focus, and Enter would open
    // the rate dialog instead of pressing OK.
    m_rateButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(tr(text), this);
        l->setBuddy(buddy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label(QT_TRANSLATE_NOOP("Tamsel", "&Rate Change Date?: "), m_date), 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(label(QT_TRANSLATE_NOOP("Tamsel", "&Interest Rate?: "), m_rate), 1, 0);
    grid->addWidget(m_rate, 1, 1);
    grid->addWidget(m_rateButton, 1, 2);
    grid->addWidget(label(QT_TRANSLATE_NOOP("Tamsel", "&Compounding?: "), m_compounding), 2, 0);
    grid->addWidget(m_compounding, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(makeButtons());

    QStringList names;
    // Codes 0 to 12 are listed in order, so a combo index is itself the frequency code that
    // frequencyFromCode, compoundingChosen and accept rely on.
    for (int c = 0; c <= 12; ++c)
        names << translatedText(std::string(frequencyName(frequencyFromCode(c))));
    setCompoundingNames(names);

    connect(m_compounding, &QComboBox::activated, this, &TfrmRateChangeDlg::compoundingChosen);
    connect(m_rateButton, &QPushButton::clicked, this, &TfrmRateChangeDlg::openRateDialog);
}

void TfrmRateChangeDlg::setCompoundingNames(const QStringList& names) {
    // The refill keeps the user's current choice. The first fill, from the constructor, finds the
    // box empty (index -1) and falls back to m_heldCompounding.
    const int current = m_compounding->currentIndex();
    m_compounding->clear();
    for (const QString& n : names)
        m_compounding->addItem(n.isEmpty() ? tr("None") : n);
    m_compounding->setCurrentIndex(current < 0 ? m_heldCompounding : current);
}

void TfrmRateChangeDlg::setDateMask(const QString& mask) {
    m_date->setDisplayFormat(qtDateFormat(mask));
}

void TfrmRateChangeDlg::setValues(const TRateChangeValues& values) {
    m_values = values;
    m_date->setDate(dateOfSerial(values.date));
    setRateText(QString::fromStdString(values.rateText));
    // The loaded compounding becomes the value that a refused choice reverts to.
    m_heldCompounding = values.compounding;
    m_compounding->setCurrentIndex(values.compounding);
}

void TfrmRateChangeDlg::setRateText(const QString& text) {
    // An unknown text is shown as "Unknown %" in the unknown state; any other text is parsed with
    // the box's own regional settings, the same ones currentRateText formats with.
    if (isUnknownText(text))
        m_rate->setUnknownValue(QString::fromLatin1(kUnknownRateText));
    else
        showValue(m_rate, numberOfText(text, m_rate->regional()));
}

QString TfrmRateChangeDlg::currentRateText() const {
    if (m_rate->isUnknown())
        return QString::fromLatin1(kUnknownRateText);
    // The number is written back as general text in the box's regional format, so setRateText can
    // parse it again.
    return generalText(m_rate->numValue(), m_rate->regional());
}

void TfrmRateChangeDlg::compoundingChosen(int index) {
    // The handler is connected to activated, which fires only on a user pick, so the programmatic
    // setCurrentIndex below does not call it again.
    if (const auto refusal =
            ComputeRules::compoundingRefusal(m_values.method, frequencyFromCode(index))) {
        prompts().show(PromptKind::None, QString::fromStdString(*refusal), PromptButtons::Ok);
        // The combo is put back on the last allowed code, and m_heldCompounding stays unchanged.
        m_compounding->setCurrentIndex(m_heldCompounding);
        return;
    }
    m_heldCompounding = index;
}

void TfrmRateChangeDlg::openRateDialog() {
    TfrmRateDlg dlg(this);
    dlg.setPrompts(&prompts());
    dlg.setMethod(m_values.method);
    // std::max guards the -1 index of an empty combo by treating it as code 0.
    dlg.setCompounding(frequencyFromCode(std::max(0, m_compounding->currentIndex())));
    dlg.setYearLength(m_values.yearLength);
    // An unknown rate is sent as TEzNumEd's unknown marker, which the rate dialog's setRateText
    // recognises as unknown text.
    dlg.setRateText(m_rate->isUnknown() ? QString::fromLatin1(TEzNumEd::kUnknownMarker)
                                        : currentRateText());
    dlg.move(pos() + QPoint(30, 30));
    // When a dialog factory was set, it runs the dialog; otherwise the dialog runs modally here.
    // The rate box is updated only on Accepted.
    const int result = m_factory != nullptr ? m_factory->exec(dlg) : dlg.exec();
    if (result == QDialog::Accepted)
        setRateText(dlg.rateText());
    // Focus goes back to the rate box whether the rate dialog was accepted or cancelled.
    m_rate->setFocus();
}

void TfrmRateChangeDlg::accept() {
    if (const auto refusal =
            ComputeRules::unknownRateRefusal(m_rate->isUnknown(), m_values.unknownAmountElsewhere,
                                             m_values.unknownNumberElsewhere)) {
        prompts().error(QString::fromStdString(*refusal));
        return;
    }
    m_values.rateText = currentRateText().toStdString();
    m_values.compounding = std::max(0, m_compounding->currentIndex());
    // The date goes back as a serial number, the form setValues read it in.
    m_values.date = serialOfDate(m_date->date());
    TTamselDialog::accept();
}
