/*
 * Builds the report margins dialog: four spin boxes in inches, filled from the Margins array and
 * read back in the order top, bottom, left, right.
 */
#include "report_windows/tamsel_margins.h"

#include "shell/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMargins::TfrmMargins(const Margins& margins, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMargins"));
    setWindowTitle(tr("Tamsel! Report Margins"));
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Report Margins"), this);
    auto* grid = new QGridLayout(group);
    const char* labels[] = {
        QT_TRANSLATE_NOOP("Tamsel", "&Top : "), QT_TRANSLATE_NOOP("Tamsel", "&Bottom : "),
        QT_TRANSLATE_NOOP("Tamsel", "&Left : "), QT_TRANSLATE_NOOP("Tamsel", "&Right : ")};
    // labels, names and the Margins array share that order and are all indexed by i.
    const char* names[] = {"neTop", "neBottom", "neLeft", "neRight"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(tr(labels[i]), group);
        auto* box = new QDoubleSpinBox(group);
        box->setObjectName(QString::fromLatin1(names[i]));
        // Two integer digits and three decimals.
        box->setRange(0, 99.999);
        // The decimals are set before setValue because QDoubleSpinBox rounds to its decimals: at
        // the default two, a 0.125 margin would lose its third digit. setValue also clamps to 0 to
        // 99.999, and the step is an eighth of an inch.
        box->setDecimals(3);
        box->setSingleStep(0.125);
        box->setValue(margins[static_cast<std::size_t>(i)]);
        box->setAlignment(Qt::AlignRight);
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(new QLabel(tr("in."), group), i, 2);
        m_boxes[static_cast<std::size_t>(i)] = box;
    }
    column->addWidget(group);
    column->addWidget(okCancelButtons(this));
}

TfrmMargins::Margins TfrmMargins::margins() const {
    // Returned in the same order as the constructor's input.
    return {m_boxes[0]->value(), m_boxes[1]->value(), m_boxes[2]->value(), m_boxes[3]->value()};
}
