/*
 * Keeps the figures of the points and fees dialog consistent with each other. loadFrom takes the
 * rate, year length, odd-days setting, decimals, entries and row 1's loan from the document. Each
 * user setter stores one entry and calls recompute, which derives the points amount, the per-day
 * and total prepaid interest and the amount financed, giving 0 for whatever is pending. applyTo
 * writes the figures and the loan back into the document and row 1.
 */
#include "points_fees.h"

#include "buf_tamsel.h"
#include "equations.h"

void TPointsFees::loadFrom(const TbufTamsel& doc) {
    // An Unknown rate is kept as nullopt, which makes the prepaid interest pending.
    m_rate = doc.rateUnknown() ? std::nullopt : std::optional<long double>(doc.nominalRate());
    m_yearLength = doc.yearLength();
    m_oddDaysPaid = doc.longInterestPmtMthd();
    m_decimals = doc.wholeDollar() ? 0 : 2;
    m_pointsPercent = doc.pointsPercent();
    m_prepaidDays = doc.prepaidDays();
    m_otherCharges = doc.otherCharges();
    const TBufferInputClass* first = doc.row(1);
    // A missing row 1 gives a known loan of 0; only an Unknown amount on an existing row leaves
    // the loan pending.
    if (first != nullptr && first->amountIsUnknown())
        m_loan = std::nullopt;
    else
        m_loan = first != nullptr ? first->amount : 0;
    // Runs last, so the derived figures match what was just loaded.
    recompute();
}

void TPointsFees::applyTo(TbufTamsel& doc) const {
    doc.setPointsPercent(static_cast<double>(m_pointsPercent));
    doc.setPointsAmount(m_pointsAmount);
    doc.setPrepaidDays(m_prepaidDays);
    doc.setPrepaidInterest(m_perDay, m_prepaidInterest);
    doc.setOtherCharges(static_cast<double>(m_otherCharges));
    doc.setFirstLoanAmount(static_cast<double>(loan()));
    TBufferInputClass* first = doc.row(1);
    if (first == nullptr)
        return;
    // An Unknown loan goes back as the Unknown text with an amount of 0.
    if (loanUnknown()) {
        first->amountText = kUnknownText;
        first->amount = 0;
    } else {
        first->amount = static_cast<double>(loan());
        first->amountText = doc.textFormat().generalNumber(first->amount);
    }
    // -1 marks the row Unknown when its amount or its number is Unknown.
    first->valueUnknown = first->amountIsUnknown() || first->numberIsUnknown() ? -1 : 0;
    doc.setDescription(1);
}

void TPointsFees::setLoan(std::optional<long double> amount) {
    m_loan = amount;
    recompute();
}

void TPointsFees::setPointsPercent(long double percent) {
    m_pointsPercent = percent;
    recompute();
}

void TPointsFees::setPointsAmount(long double amount) {
    if (pointsPending())
        return;
    // With a loan of 0 the percent keeps its old value. For example, a loan of 200000 and 3000
    // typed give 1.5 %.
    if (loan() != 0)
        m_pointsPercent = amount * 100 / loan();
    // The amount stays as typed rather than going round through the percent.
    m_pointsAmount = amount;
    // false keeps the typed amount instead of deriving it again from the percent.
    recompute(false);
}

void TPointsFees::setPrepaidDays(int days) {
    m_prepaidDays = days;
    recompute();
}

void TPointsFees::setOtherCharges(long double amount) {
    m_otherCharges = amount;
    recompute();
}

bool TPointsFees::financedPending() const {
    if (loanUnknown())
        return true;
    // Without prepaid days the amount financed is pending whenever odd days are paid in some way
    // other than None.
    if (m_prepaidDays == 0)
        return m_oddDaysPaid != OddDaysPaid::None;
    // With prepaid days given, only an Unknown rate leaves the financed amount pending, because
    // the prepaid interest needs the rate.
    return !m_rate.has_value();
}

void TPointsFees::recompute(bool pointsFromPercent) {
    if (loanUnknown()) {
        m_pointsAmount = 0;
        m_perDay = 0;
        m_prepaidInterest = 0;
        m_financed = 0;
        return;
    }
    const long double loanAmount = *m_loan;
    if (pointsFromPercent)
        m_pointsAmount = loanAmount * m_pointsPercent / 100;
    if (prepaidPending()) {
        m_perDay = 0;
        m_prepaidInterest = 0;
    } else {
        const long double days = daysInYearFromIndex(m_yearLength);
        // For example, 7.3 % with a 365-day year on 100000 gives 20.00 per day, and 15 days give
        // 300.00.
        m_perDay = roundTo(m_decimals, *m_rate / days / 100 * loanAmount);
        m_prepaidInterest = m_perDay * m_prepaidDays;
    }
    // For example, a loan of 100000, points of 1500, prepaid interest of 300 and other charges of
    // 200 give 98000.
    m_financed =
        financedPending() ? 0 : loanAmount - m_pointsAmount - m_prepaidInterest - m_otherCharges;
}

std::optional<std::string> TPointsFees::checkOk() const {
    if (loanUnknown())
        return std::nullopt;
    // Pending figures are 0 here, so only known charges are compared with the loan.
    if (m_pointsAmount + m_prepaidInterest + m_otherCharges > loan())
        return std::string(kChargesExceedLoanText);
    return std::nullopt;
}
