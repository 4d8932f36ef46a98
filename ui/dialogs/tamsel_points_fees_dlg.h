// The points and fees dialog of the first loan: points (percent or amount), prepaid
// interest days, other charges, and the prepaid interest and amount financed they give
// (TPointsFees). The caller loads it from the document and, after OK, applies
// pointsFees() to the document.
#pragma once

#include "masks.h"
#include "points_fees.h"
#include "dialogs/tamsel_dialog.h"

class QLabel;
class QLineEdit;

class TfrmPointsFeesDlg : public TTamselDialog {
    Q_OBJECT
public:
    static constexpr const char* kPendingText = QT_TRANSLATE_NOOP("Tamsel", "Pending");

    explicit TfrmPointsFeesDlg(QWidget* parent = nullptr);

    // The money format of the amount boxes (the document's amount mask) and the percent
    // format of the points.
    void setMasks(const TMasks& masks, bool wholeDollar);
    void setPointsFees(const TPointsFees& figures);
    const TPointsFees& pointsFees() const { return m_figures; }

    TmwNumEdit* loanBox() const { return m_loan; }
    TmwNumEdit* pointsPercentBox() const { return m_percent; }
    TmwNumEdit* pointsAmountBox() const { return m_points; }
    TmwNumEdit* daysBox() const { return m_days; }
    TmwNumEdit* otherChargesBox() const { return m_other; }
    QLineEdit* perDayField() const { return m_perDay; }
    QLineEdit* prepaidField() const { return m_prepaid; }
    QLineEdit* financedField() const { return m_financed; }

    void accept() override;

private:
    void loanChanged();
    void showFigures();
    QString amountText(long double value) const;
    QLineEdit* readOnlyField(const char* name);

    TPointsFees m_figures;
    TMasks m_masks;
    bool m_wholeDollar = false;
    bool m_updating = false;
    TmwNumEdit* m_loan = nullptr;
    TmwNumEdit* m_percent = nullptr;
    TmwNumEdit* m_points = nullptr;
    TmwNumEdit* m_days = nullptr;
    TmwNumEdit* m_other = nullptr;
    QLineEdit* m_perDay = nullptr;
    QLineEdit* m_prepaid = nullptr;
    QLineEdit* m_financed = nullptr;
    QLabel* m_oddDays = nullptr;
};
