/*
 * Builds the report range dialog: All or Part of the schedule, with From and To date pickers that
 * are enabled only for Part. Dates come in and go out as serial numbers, converted by dateOfSerial
 * and serialOfDate, and an unset serial of zero or less shows today. pickerFormat turns the
 * document's date mask into the pickers' display format. values() returns the incoming values with
 * only the choice replaced, plus the two dates when Part is chosen.
 */
#include "report_windows/tamsel_report_range.h"

#include "calc_date_math_ex.h"
#include "masks.h"
#include "shell/serial_date.h"

#include <QDateEdit>
#include "shell/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A range not set yet starts from today.
QDate qdateOf(double serial) { return serial <= 0 ? QDate::currentDate() : dateOfSerial(serial); }

} // namespace

QString TfrmReportRange::pickerFormat(const std::string& dateMask) {
    std::string lower;
    for (const char c : dateMask)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    QString f = QString::fromStdString(TMasks::doubleSingleDM(lower));
    // In Qt display formats a lowercase m means minutes and M means month, so every m is
    // upper-cased: dd/mm/yyyy becomes dd/MM/yyyy.
    f.replace(QChar('m'), QChar('M'));
    return f;
}

TfrmReportRange::TfrmReportRange(const TReportRangeValues& values, const std::string& dateMask,
                                 QWidget* parent)
    : QDialog(parent), m_in(values) {
    setObjectName(QStringLiteral("frmReportRange"));
    setWindowTitle(tr("Tamsel! Report Range"));
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Report Range"), this);
    auto* grid = new QGridLayout(group);
    m_all = new QRadioButton(tr("&All"), group);
    m_all->setObjectName(QStringLiteral("rbAll"));
    m_part = new QRadioButton(tr("&Part"), group);
    m_part->setObjectName(QStringLiteral("rbPart"));
    const QString format = pickerFormat(dateMask);
    auto picker = [&](const char* name, double serial) {
        auto* e = new QDateEdit(qdateOf(serial), group);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(format);
        e->setCalendarPopup(true);
        return e;
    };
    m_from = picker("dtFrom", values.start);
    m_to = picker("dtTo", values.end);
    m_fromLabel = new QLabel(tr("&From"), group);
    m_fromLabel->setBuddy(m_from);
    m_toLabel = new QLabel(tr("&To"), group);
    m_toLabel->setBuddy(m_to);
    grid->addWidget(m_all, 0, 0);
    grid->addWidget(m_part, 1, 0);
    grid->addWidget(m_fromLabel, 0, 1);
    grid->addWidget(m_from, 0, 2);
    grid->addWidget(m_toLabel, 1, 1);
    grid->addWidget(m_to, 1, 2);
    column->addWidget(group);
    (values.part ? m_part : m_all)->setChecked(true);
    // The two radios share one group and are exclusive, so any switch toggles m_all and this one
    // connection covers both.
    connect(m_all, &QRadioButton::toggled, this, &TfrmReportRange::enablePickers);
    // Sets the starting enabled state, which no toggled signal reports.
    enablePickers();
    column->addWidget(okCancelButtons(this));
}

void TfrmReportRange::enablePickers() {
    const bool part = m_part->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_fromLabel), static_cast<QWidget*>(m_toLabel),
                       static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_to)})
        w->setEnabled(part);
}

TReportRangeValues TfrmReportRange::values() const {
    TReportRangeValues v = m_in;
    v.part = m_part->isChecked();
    // With "All" the dates stay as they were, for the next time "Part" is chosen.
    if (v.part) {
        v.start = serialOfDate(m_from->date());
        v.end = serialOfDate(m_to->date());
    }
    return v;
}
