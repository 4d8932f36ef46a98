// The Totals window: the computed schedule summed by event name (the document's own
// names as captions), the total advanced and repaid, the interest totals and, for a loan,
// the finance charge and amount financed of its disclosure. The sums come from the core
// (totals_sums.h); the window lays them out.
#pragma once

#include "totals_sums.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QFrame;
class QPushButton;
class TEzNumEd;
struct EditFormat;

class TfrmTotals : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTotals(QWidget* parent = nullptr);

    // Shows `sums`; amounts in `money` (the user's format, or the program's own with
    // country code 1).
    void setSums(const TTotalsSums& sums, const EditFormat& money);

    QGroupBox* gbLoanTotal = nullptr;
    QGroupBox* gbPmtTotal = nullptr;
    QGroupBox* gbInterest = nullptr;
    QGroupBox* gbIntPaid = nullptr;
    QGroupBox* gbPrinPaid = nullptr;
    QGroupBox* gbFinanceCharge = nullptr;
    QGroupBox* gbAmountFinanced = nullptr;
    std::array<QGroupBox*, 3> gbLoan{};
    std::array<QGroupBox*, 3> gbPmt{};
    TEzNumEd* edtTotalLoan = nullptr;
    TEzNumEd* edtTotalPmt = nullptr;
    TEzNumEd* edtInterest = nullptr;
    TEzNumEd* edtIntPaid = nullptr;
    TEzNumEd* edtPrinPaid = nullptr;
    TEzNumEd* edtFinanceCharge = nullptr;
    TEzNumEd* edtAmountFinanced = nullptr;
    std::array<TEzNumEd*, 3> edtLoan{};
    std::array<TEzNumEd*, 3> edtPmt{};
    QPushButton* btnOk = nullptr;

private:
    QGroupBox* amountBox(const char* name, const char* editName, TEzNumEd*& edit);
    void place();

    std::array<QFrame*, 2> m_bevels{};
    std::size_t m_perNameRows = 0;
    bool m_usRule = false;
    bool m_loan = false;
};
