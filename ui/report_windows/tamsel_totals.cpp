/*
 * Shows the schedule totals as a fixed grid of read-only amount boxes placed by hand rather than
 * by a layout. The constructor creates every box and separator once. setSums() applies the money
 * format, fills the boxes from a TTotalsSums and stores which optional groups apply: per-name
 * rows, the US-rule interest boxes and the loan disclosure. It ends by calling place(), which
 * shows, hides and positions the boxes from that stored state and fixes the window size to fit
 * them.
 */
#include "report_windows/tamsel_totals.h"

#include "grid/ez_num_ed.h"
#include "shell/gettext_translator.h"
#include "masks.h"
#include "shell/prompts.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every amount box has this size, and place() derives all positions from these four values.
constexpr int kBoxWidth = 170;
constexpr int kBoxHeight = 56;
constexpr int kGap = 10;
constexpr int kMargin = 12;

// Group captions carry one blank on each side. The names come from the core (the
// standard event names, "Interest", "Total from above") or are the user's own; a name the
// catalogue does not know shows as it is.
QString caption(const std::string& name) {
    return " " + translatedText(name) + " ";
}

} // namespace

TfrmTotals::TfrmTotals(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTotals");
    setWindowTitle(tr("Tamsel! Totals"));
    gbLoanTotal = amountBox("gbLoanTotal", "edtTotalLoan", edtTotalLoan);
    gbPmtTotal = amountBox("gbPmtTotal", "edtTotalPmt", edtTotalPmt);
    gbInterest = amountBox("gbInterest", "edtInterest", edtInterest);
    gbIntPaid = amountBox("gbIntPaid", "edtIntPaid", edtIntPaid);
    gbPrinPaid = amountBox("gbPrinPaid", "edtPrinPaid", edtPrinPaid);
    gbFinanceCharge = amountBox("gbFinanceCharge", "edtFinanceCharge", edtFinanceCharge);
    gbAmountFinanced = amountBox("gbAmountFinanced", "edtAmountFinanced", edtAmountFinanced);
    // These four captions never change, so they are set once here; the other titles come from the
    // sums and are set in setSums().
    gbIntPaid->setTitle(" " + tr("Interest Paid") + " ");
    gbPrinPaid->setTitle(" " + tr("Principal Paid") + " ");
    gbFinanceCharge->setTitle(" " + tr("Finance Charge") + " ");
    gbAmountFinanced->setTitle(" " + tr("Amount Financed") + " ");
    const char* loanNames[] = {"gbLoan1", "gbLoan2", "gbLoan3"};
    const char* loanEdits[] = {"edtLoan1", "edtLoan2", "edtloan3"};
    const char* pmtNames[] = {"gbPmt1", "gbPmt2", "gbPmt3"};
    const char* pmtEdits[] = {"edtPmt1", "edtPmt2", "edtPmt3"};
    // At most three names of each kind get a box; setSums() hides the ones the sums do not fill.
    for (std::size_t i = 0; i < 3; ++i) {
        gbLoan[i] = amountBox(loanNames[i], loanEdits[i], edtLoan[i]);
        gbPmt[i] = amountBox(pmtNames[i], pmtEdits[i], edtPmt[i]);
    }
    // Two vertical separators, which place() shows and positions only when per-name rows are
    // shown.
    for (QFrame*& bevel : m_bevels) {
        bevel = new QFrame(this);
        bevel->setFrameShape(QFrame::VLine);
        bevel->setFrameShadow(QFrame::Sunken);
    }
    btnOk = new QPushButton(tr("&OK"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// No title is set here; the constructor or setSums() supplies it. The box is parented to the
// dialog without a layout, so it stays wherever place() moves it.
QGroupBox* TfrmTotals::amountBox(const char* name, const char* editName, TEzNumEd*& edit) {
    auto* box = new QGroupBox(this);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 6);
    edit = new TEzNumEd(box);
    edit->setObjectName(editName);
    edit->setReadOnly(true);
    // Read-only and without focus, the fields can be neither edited nor tabbed into, which leaves
    // the OK button as the keyboard target.
    edit->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edit);
    box->resize(kBoxWidth, kBoxHeight);
    return box;
}

void TfrmTotals::setSums(const TTotalsSums& s, const EditFormat& money) {
    // The money format goes to all thirteen fields before any value is set.
    for (TEzNumEd* e : {edtTotalLoan, edtTotalPmt, edtInterest, edtIntPaid, edtPrinPaid,
                        edtFinanceCharge, edtAmountFinanced, edtLoan[0], edtLoan[1], edtLoan[2],
                        edtPmt[0], edtPmt[1], edtPmt[2]})
        e->setFormats(money);
    // Stored for place(), which runs at the end of this method and decides visibility from these
    // members.
    m_usRule = s.usRule;
    m_loan = s.loan;
    edtFinanceCharge->setNumValue(static_cast<double>(s.disclosure.financeCharge));
    edtAmountFinanced->setNumValue(static_cast<double>(s.disclosure.amountFinanced));
    m_perNameRows = s.perNameRows();
    gbInterest->setTitle(caption(s.interestCaption()));
    gbLoanTotal->setTitle(caption(s.advanceTotalCaption()));
    gbPmtTotal->setTitle(caption(s.paymentTotalCaption()));
    edtTotalLoan->setNumValue(s.totalAdvance());
    edtTotalPmt->setNumValue(s.totalPayment());
    edtInterest->setNumValue(s.interest);
    edtIntPaid->setNumValue(s.interestPaid);
    edtPrinPaid->setNumValue(s.principalPaid);
    for (std::size_t i = 0; i < 3; ++i) {
        // A box shows only when per-name rows are wanted and its list has an entry at that index:
        // with two advances and one payment, loan boxes 0 and 1 and payment box 0 appear.
        const bool loan = m_perNameRows > 0 && i < s.advances.size();
        const bool pmt = m_perNameRows > 0 && i < s.payments.size();
        gbLoan[i]->setVisible(loan);
        gbPmt[i]->setVisible(pmt);
        if (loan) {
            gbLoan[i]->setTitle(caption(s.advances[i].name));
            edtLoan[i]->setNumValue(s.advances[i].total);
        }
        if (pmt) {
            gbPmt[i]->setTitle(caption(s.payments[i].name));
            edtPmt[i]->setNumValue(s.payments[i].total);
        }
    }
    place();
}

// The per-name boxes in rows (loans left, payments right), the totals below them, the
// interest boxes to the right, OK under the interest; the window fits its boxes.
void TfrmTotals::place() {
    const int step = kBoxHeight + kGap;
    const int column2 = kMargin + kBoxWidth + kGap;
    const int interestX = column2 + kBoxWidth + 2 * kGap;
    const int rows = static_cast<int>(m_perNameRows);
    // All three rows are positioned even when hidden, so a later call that shows them needs no
    // other move.
    for (int i = 0; i < 3; ++i) {
        gbLoan[i]->move(kMargin, kMargin + i * step);
        gbPmt[i]->move(column2, kMargin + i * step);
    }
    // With two per-name rows, step is 66 and totalsY is 12 + 132 + 10 = 154; with none it is 12,
    // putting the totals at the top.
    const int totalsY = kMargin + rows * step + (rows > 0 ? kGap : 0);
    gbLoanTotal->move(kMargin, totalsY);
    gbPmtTotal->move(column2, totalsY);
    for (QFrame* bevel : m_bevels)
        bevel->setVisible(rows > 0);
    if (rows > 0) {
        // The first bevel separates the money columns from the interest column, running from the
        // top margin to the bottom of the totals row; the second sits between the loan and payment
        // columns and spans only the per-name rows.
        m_bevels[0]->setGeometry(interestX - kGap - 2, kMargin, 4, totalsY + kBoxHeight - kMargin);
        m_bevels[1]->setGeometry(kMargin + kBoxWidth + 3, kMargin, 4, rows * step - kGap);
    }
    gbInterest->move(interestX, totalsY);
    gbIntPaid->setVisible(m_usRule);
    gbPrinPaid->setVisible(m_usRule);
    int right = interestX + kBoxWidth;
    int bottom = totalsY + kBoxHeight;
    // A loan's disclosure figures under its totals: amount financed + finance charge =
    // the payment total above them.
    gbAmountFinanced->setVisible(m_loan);
    gbFinanceCharge->setVisible(m_loan);
    if (m_loan) {
        gbAmountFinanced->move(kMargin, totalsY + step);
        gbFinanceCharge->move(column2, totalsY + step);
        bottom += step;
    }
    if (m_usRule) {
        gbIntPaid->move(interestX + kBoxWidth + kGap, totalsY);
        gbPrinPaid->move(interestX + 2 * (kBoxWidth + kGap), totalsY);
        // With the US-rule boxes the right edge moves from 382 + 170 = 552 to 382 + 510 + 20 =
        // 912, the right side of the principal-paid box placed at 742.
        right = interestX + 3 * kBoxWidth + 2 * kGap;
    }
    btnOk->adjustSize();
    // OK is right-aligned under the rightmost box and one gap below the lowest row; the fixed
    // window size then follows the button's bottom edge.
    btnOk->move(right - btnOk->width() - 1, bottom + kGap);
    setFixedSize(right + kMargin + 3, btnOk->geometry().bottom() + kMargin + 3);
}
