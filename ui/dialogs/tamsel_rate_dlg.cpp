/*
 * Links four rate boxes (nominal annual, effective annual, periodic, daily) through a
 * TRateConverter. A change in any box is sent to the converter as a value or as unknown, and the
 * converted results are written into the other three boxes. m_updating blocks the change signals
 * those writes raise, so a conversion cannot trigger further conversions. The caller sets the
 * method, compounding and year length on the converter and gives the rate text; on OK the nominal
 * box's text is kept as the result.
 */
#include "dialogs/tamsel_rate_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmRateDlg::TfrmRateDlg(QWidget* parent) : TTamselDialog(parent) {
    setObjectName(QStringLiteral("frmRateDlg"));
    setDialogTitle(tr("Interest Rate"));
    setHelpTopic(1520);
    // These converter defaults apply until the caller's setters replace them.
    m_conv = TRateConverter(ComputeMethod::Normal, Frequency::Monthly, 2);

    struct Spec {
        const char* label;
        const char* name;
        int digits;
        int decimals;
        int display;
    };
    // The rows are listed in RateBox order, because the loop below casts each row index to a
    // RateBox and stores each box at that index.
    static constexpr Spec specs[] = {
        {QT_TRANSLATE_NOOP("Tamsel", "&Nominal Annual Rate?: "), "edtNominal", 3, 10, 4},
        {QT_TRANSLATE_NOOP("Tamsel", "&Effective Annual Rate?: "), "edtEffective", 3, 8, 4},
        {QT_TRANSLATE_NOOP("Tamsel", "&Periodic Rate?: "), "edtPeriodic", 2, 8, 5},
        {QT_TRANSLATE_NOOP("Tamsel", "&Daily Rate?: "), "edtDaily", 3, 10, 4},
    };
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (std::size_t k = 0; k < 4; ++k) {
        const Spec& s = specs[k];
        TmwNumEdit* e = numEdit(this, s.name, s.digits, s.decimals, QStringLiteral("%"), s.display);
        e->setAllowUnknown(true);
        auto* label = new QLabel(tr(s.label), this);
        label->setBuddy(e);
        form->addRow(label, e);
        m_boxes[k] = e;
        const auto b = static_cast<RateBox>(k);
        // The index is captured as a RateBox so each box reports itself to boxChanged.
        connect(e, &TEzNumEd::OnChange, this, [this, b] { boxChanged(b); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(makeButtons());
    // Sets which boxes are enabled for the converter's defaults before any setter runs.
    applyEnabling();
}

void TfrmRateDlg::setRateText(const QString& text) {
    // The flag stops the nominal box's change signal, raised by the write below, from converting
    // while the box is only half set.
    m_updating = true;
    TEzNumEd* nominal = box(RateBox::Nominal);
    if (isUnknownText(text))
        showUnknown(nominal, true);
    else
        showValue(nominal, numberOfText(text, nominal->regional()));
    m_updating = false;
    // Recomputes the other three boxes from the nominal rate just shown.
    boxChanged(RateBox::Nominal);
}

void TfrmRateDlg::setMethod(ComputeMethod method) {
    m_conv.setMethod(method);
    // Only the enabling changes here; the boxes are recomputed when the next box change or
    // showEvent runs.
    applyEnabling();
}

void TfrmRateDlg::setCompounding(Frequency compounding) {
    m_conv.setCompounding(compounding);
    applyEnabling();
}

void TfrmRateDlg::setYearLength(int index) {
    m_conv.setYearLength(index);
}

void TfrmRateDlg::applyEnabling() {
    box(RateBox::Effective)->setEnabled(m_conv.effectiveEnabled());
    box(RateBox::Periodic)->setEnabled(m_conv.periodicEnabled());
}

void TfrmRateDlg::boxChanged(RateBox b) {
    if (m_updating)
        return;
    TEzNumEd* e = box(b);
    // An unknown box is passed to the converter as an empty optional rather than a number.
    const std::optional<long double> v =
        e->isUnknown() ? std::nullopt : std::optional<long double>(e->numValue());
    showBoxes(m_conv.fromBox(b, v), b);
}

void TfrmRateDlg::showBoxes(const TRateBoxes& v, RateBox typed) {
    m_updating = true;
    const std::array<long double, 4> values = {v.nominal, v.effective, v.periodic, v.daily};
    for (std::size_t k = 0; k < 4; ++k) {
        // The box the user is typing in is skipped so its text is not overwritten under the
        // cursor.
        if (static_cast<RateBox>(k) == typed)
            continue;
        // An unknown result puts every other box into the unknown state.
        if (v.unknown)
            showUnknown(m_boxes[k], true);
        else
            showValue(m_boxes[k], values[k]);
    }
    m_updating = false;
}

TRateBoxes TfrmRateDlg::values() const {
    TRateBoxes v;
    v.unknown = box(RateBox::Nominal)->isUnknown();
    // When the nominal rate is unknown, the four numbers keep TRateBoxes' default values.
    if (!v.unknown) {
        v.nominal = box(RateBox::Nominal)->numValue();
        v.effective = box(RateBox::Effective)->numValue();
        v.periodic = box(RateBox::Periodic)->numValue();
        v.daily = box(RateBox::Daily)->numValue();
    }
    return v;
}

void TfrmRateDlg::showEvent(QShowEvent* event) {
    TTamselDialog::showEvent(event);
    box(RateBox::Nominal)->setFocus();
    // The setters for method, compounding and year length change only the converter, so the boxes
    // are recomputed from the nominal rate when the dialog opens.
    boxChanged(RateBox::Nominal);
}

void TfrmRateDlg::accept() {
    m_result = valueText(box(RateBox::Nominal));
    TTamselDialog::accept();
}
