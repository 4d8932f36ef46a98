/*
 * Shows one APR detail record in a fixed-size, read-only dialog and lets it be copied or printed.
 * The constructor lays out label and box pairs on a grid: amounts go in columns 0 and 1, and
 * dates, counts and rates in columns 3 and 4. The boxes are kept in vectors whose order setRecord
 * relies on. setRecord fills the boxes and keeps the record and a copy of its format. Copy and
 * Print render that record through aprDetailClipboardText and aprDetailReport, and give empty
 * output until setRecord has run.
 */
#include "report_windows/apr_detail_form.h"

#include "apr_pages.h"
#include "shell/prompts.h"
#include "shell/serial_date.h"
#include "schedule_output.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TfrmAPRDetail::TfrmAPRDetail(TPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setObjectName("frmAPRDetail");
    setWindowTitle(tr(kAprDetailTitle));
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    // Column 2 stays empty, as a gap of at least 24 pixels between the two columns of label and
    // box pairs.
    m_grid->setColumnMinimumWidth(2, 24);
    // Left: the amounts; right: dates, counts and rates, in the printed page's order.
    const struct {
        const char* caption;
        const char* name;
    } amounts[] = {
        {QT_TRANSLATE_NOOP("Tamsel", "Amount of Loan:"), "edtAmountOfLoan"},
        {QT_TRANSLATE_NOOP("Tamsel", "Total One Time Fees:"), "edtTotalOneTimeFees"},
        {QT_TRANSLATE_NOOP("Tamsel", "Net Amount Financed:"), "edtNetAmountFinanced"},
        {QT_TRANSLATE_NOOP("Tamsel", "Total Finance Charge:"), "edtTotalFinanceCharge"},
        {QT_TRANSLATE_NOOP("Tamsel", "First Payment Amount:"), "edtFirstPaymentAmount"},
        {QT_TRANSLATE_NOOP("Tamsel", "Regular Payment Amt:"), "edtRegularPaymentAmt"},
        {QT_TRANSLATE_NOOP("Tamsel", "Last Payment Amount:"), "edtLastPaymentAmount"},
        {QT_TRANSLATE_NOOP("Tamsel", "Balloon Payment Prin:"), "edtBalloonPaymentPrin"},
        {QT_TRANSLATE_NOOP("Tamsel", "Balloon Payment Total:"), "edtBalloonPaymentTotal"},
        {QT_TRANSLATE_NOOP("Tamsel", "Total of Payments:"), "edtTotalOfPayments"},
        {QT_TRANSLATE_NOOP("Tamsel", "Points:"), "edtPoints"},
        {QT_TRANSLATE_NOOP("Tamsel", "Balloon Pmt Interest:"), "edtBalloonPmtInterest"},
        {QT_TRANSLATE_NOOP("Tamsel", "Odd Day's Interest:"), "edtOddDaysInterest"},
    };
    // Rows of the left column by record field, so related amounts stand together.
    const int amountRow[] = {0, 1, 3, 5, 6, 7, 8, 10, 11, 12, 2, 9, 4};
    // amountRow[i] is the grid row of amounts[i]. Net Amount Financed (index 2) goes to row 3 and
    // Points (index 10) to row 2, so the screen reads Amount of Loan, Total One Time Fees, Points,
    // Net Amount Financed. m_amounts keeps the array's order, which must match the amounts array
    // in setRecord.
    for (std::size_t i = 0; i < std::size(amounts); ++i)
        m_amounts.push_back(addBox(amounts[i].caption, amounts[i].name, amountRow[i], 0));
    // The three dates take rows 0, 1 and 6 of the right column. The number boxes fill the other
    // rows from 2 to 12, so no two widgets share a cell.
    m_dates.push_back(
        addDate(QT_TRANSLATE_NOOP("Tamsel", "Origination Date:"), "dtpOriginationDate", 0, 3));
    m_dates.push_back(
        addDate(QT_TRANSLATE_NOOP("Tamsel", "1st Payment Date:"), "dtp1stPaymentDate", 1, 3));
    m_dates.push_back(
        addDate(QT_TRANSLATE_NOOP("Tamsel", "Last Payment Date:"), "dtpLastPaymentDate", 6, 3));
    const struct {
        const char* caption;
        const char* name;
        int row;
    } numbers[] = {
        {QT_TRANSLATE_NOOP("Tamsel", "Days to First Payment:"), "edtDaysToFirstPayment", 2},
        {QT_TRANSLATE_NOOP("Tamsel", "Odd Days to First Period:"), "edtOddDaysToFirstPeriod", 3},
        {QT_TRANSLATE_NOOP("Tamsel", "Unit Periods to First:"), "edtUnitPeriodsToFirst", 4},
        {QT_TRANSLATE_NOOP("Tamsel", "Balloon at Payment Number:"), "edtBalloonAtPaymentNumber",
         10},
        {QT_TRANSLATE_NOOP("Tamsel", "Payments Per Year:"), "edtPaymentsPerYear", 8},
        {QT_TRANSLATE_NOOP("Tamsel", "Number of Regular Periods:"), "edtNumberOfRegularPeriods", 9},
        {QT_TRANSLATE_NOOP("Tamsel", "Days to Maturity:"), "edtDaysToMaturity", 7},
        {QT_TRANSLATE_NOOP("Tamsel", "Fractional Period:"), "edtFractionalPeriod", 5},
        {QT_TRANSLATE_NOOP("Tamsel", "Quoted Nominal Rate:"), "edtQuotedNominalRate", 11},
        {QT_TRANSLATE_NOOP("Tamsel", "Disclosed Rate (APR):"), "edtDisclosedRate", 12},
    };
    // m_numbers keeps this array's order. setRecord fills indexes 0 to 6 from its counts array in
    // the same order, then fills 7 to 9 with the fractional period and the two rates.
    for (const auto& n : numbers)
        m_numbers.push_back(addBox(n.caption, n.name, n.row, 3));

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // No button becomes default on focus, so Enter goes to Close, the one button set as
        // default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    connect(button(tr("&Print"), "btnPrint"), &QPushButton::clicked, this, &TfrmAPRDetail::print);
    connect(button(tr("Cop&y"), "btnCopy"), &QPushButton::clicked, this, &TfrmAPRDetail::copy);
    connect(button(tr("&Help"), "btnHelp"), &QPushButton::clicked, this,
            [this] { emit helpRequested(343); });
    QPushButton* close = button(tr("Close"), "btnClose");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog to its layout's size hint, so the dialog cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TfrmAPRDetail::addBox(const char* caption, const char* name, int row, int column) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    // TabFocus lets the read-only box be reached with Tab but not focused by a click.
    box->setFocusPolicy(Qt::TabFocus);
    box->setMinimumWidth(120);
    auto* label = new QLabel(tr(caption), this);
    label->setBuddy(box);
    m_grid->addWidget(label, row, column);
    m_grid->addWidget(box, row, column + 1);
    return box;
}

QDateEdit* TfrmAPRDetail::addDate(const char* caption, const char* name, int row, int column) {
    auto* date = new QDateEdit(this);
    date->setObjectName(name);
    date->setReadOnly(true);
    // NoButtons hides the spin arrows, leaving the read-only date as a plain display.
    date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    date->setAlignment(Qt::AlignRight);
    date->setMinimumWidth(120);
    m_grid->addWidget(new QLabel(tr(caption), this), row, column);
    m_grid->addWidget(date, row, column + 1);
    return date;
}

void TfrmAPRDetail::setRecord(const TAprDetailRecord& r, const TAprDetailFormat& f,
                              const std::string& label) {
    m_record = r;
    // The owned copy of the format also marks that a record has been set. clipboardText and page
    // return empty results while it is null.
    m_format = std::make_unique<TAprDetailFormat>(f);
    m_label = label;
    const long double amounts[] = {r.amountOfLoan,       r.totalOneTimeFees,  r.netAmountFinanced,
                                   r.totalFinanceCharge, r.firstPaymentAmount, r.regularPaymentAmount,
                                   r.lastPaymentAmount,  r.balloonPrincipal,  r.balloonTotal,
                                   r.totalOfPayments,    r.points,            r.balloonInterest,
                                   r.oddDaysInterest};
    // The loop runs over m_amounts, whose 13 boxes match this array entry for entry; each value is
    // formatted with f.money.
    for (std::size_t i = 0; i < m_amounts.size(); ++i)
        m_amounts[i]->setText(qs(f.money(amounts[i])));
    const double dates[] = {r.originationDate, r.firstPaymentDate, r.lastPaymentDate};
    const QString mask = qs(f.dateMask());
    for (std::size_t i = 0; i < m_dates.size(); ++i) {
        m_dates[i]->setDisplayFormat(mask);
        // dateOfSerial turns the record's serial date into a QDate, which is shown with the
        // format's date mask.
        m_dates[i]->setDate(dateOfSerial(dates[i]));
    }
    const int counts[] = {r.daysToFirstPayment,     r.oddDaysToFirstPeriod, r.unitPeriodsToFirst,
                          r.balloonAtPaymentNumber, r.paymentsPerYear,      r.numberOfRegularPeriods,
                          r.daysToMaturity};
    for (std::size_t i = 0; i < std::size(counts); ++i)
        m_numbers[i]->setText(qs(f.count(counts[i])));
    // The fractional period and both rates show four decimals, and the two rates go through
    // f.percent.
    m_numbers[7]->setText(qs(f.number(r.fractionalPeriod, 4)));
    m_numbers[8]->setText(qs(f.percent(r.quotedNominalRate, 4)));
    m_numbers[9]->setText(qs(f.percent(r.disclosedRate, 4)));
}

QString TfrmAPRDetail::clipboardText() const {
    return m_format ? qs(aprDetailClipboardText(m_record, *m_format)) : QString();
}

TReportDocument TfrmAPRDetail::page() const {
    return m_format ? aprDetailReport(m_record, *m_format, m_label) : TReportDocument{};
}

void TfrmAPRDetail::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared before setText, so no earlier format stays beside the new text.
    clipboard->clear();
    clipboard->setText(clipboardText());
}

void TfrmAPRDetail::printOn(QPrinter& printer) const {
    const TReportDocument doc = page();
    setupPrinter(printer, doc);
    printReport(printer, doc);
}

void TfrmAPRDetail::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The wait cursor covers only building and printing the page, and is restored once printOn
    // returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printOn(printer);
    QApplication::restoreOverrideCursor();
}
