// The figures of the points and fees dialog: the points on the first loan, the prepaid
// interest of its odd days, the other charges and the amount financed that the APR
// starts from.
//
// Conventions: amounts in currency units, the points and the rate in percent. A value
// that cannot be known yet (the loan or the rate is Unknown, or odd days are paid but
// their number is not given) is "pending": it counts as 0 and the dialog shows
// "Pending" for it. The prepaid interest per day is rounded to the amount's decimals
// (2, or 0 for whole-dollar documents) before it is multiplied by the days, so the
// total is what the user sees multiplied out.
#pragma once

#include "codes.h"
#include "text_marker.h"

#include <optional>
#include <string>

class TbufTamsel;

class TPointsFees {
public:
    // The document's points and fees, its rate and odd-days setting, and the loan of
    // row 1 (Unknown when its amount is).
    void loadFrom(const TbufTamsel& doc);
    // OK: the figures into the document, the loan into row 1 with its special text.
    void applyTo(TbufTamsel& doc) const;

    static constexpr const char* kChargesExceedLoanText =
        N_("The points, fees and other charges are more than the initial loan amount.");

    // --- what the document hands in ----------------------------------------------
    // The document's nominal rate in percent; nullopt when the rate is Unknown.
    void setRate(std::optional<long double> percent) { m_rate = percent; }
    void setYearLength(int index) { m_yearLength = index; }
    void setOddDaysPaid(OddDaysPaid o) { m_oddDaysPaid = o; }
    void setDecimals(int decimals) { m_decimals = decimals; }

    // --- the user's entries, each followed by a recomputation ----------------------
    // nullopt: the loan is Unknown.
    void setLoan(std::optional<long double> amount);
    void setPointsPercent(long double percent);
    // The percent follows the amount (when the loan is known and not 0).
    void setPointsAmount(long double amount);
    void setPrepaidDays(int days);
    void setOtherCharges(long double amount);

    // --- figures -----------------------------------------------------------------------
    OddDaysPaid oddDaysPaid() const { return m_oddDaysPaid; }
    bool loanUnknown() const { return !m_loan.has_value(); }
    long double loan() const { return m_loan.value_or(0); }
    long double pointsPercent() const { return m_pointsPercent; }
    long double pointsAmount() const { return m_pointsAmount; }
    int prepaidDays() const { return m_prepaidDays; }
    long double prepaidPerDay() const { return m_perDay; }
    long double prepaidInterest() const { return m_prepaidInterest; }
    long double otherCharges() const { return m_otherCharges; }
    long double amountFinanced() const { return m_financed; }
    bool pointsPending() const { return loanUnknown(); }
    bool prepaidPending() const { return loanUnknown() || !m_rate.has_value(); }
    bool financedPending() const;

    // The refusal of OK, or nullopt when the figures can be taken. The charges taken
    // before the money reaches the borrower (points, prepaid interest, other charges)
    // may not exceed the loan.
    std::optional<std::string> checkOk() const;

private:
    void recompute(bool pointsFromPercent = true);

    std::optional<long double> m_rate = 0;
    int m_yearLength = 0;
    OddDaysPaid m_oddDaysPaid = OddDaysPaid::Amortized;
    int m_decimals = 2;

    std::optional<long double> m_loan = 0;
    long double m_pointsPercent = 0;
    long double m_pointsAmount = 0;
    int m_prepaidDays = 0;
    long double m_perDay = 0;
    long double m_prepaidInterest = 0;
    long double m_otherCharges = 0;
    long double m_financed = 0;
};
