/*
 * Computes the Balance window's answers against the document and keeps the last result between
 * calls. calculate either solves a date for a balance or a balance for a date, storing the result,
 * the query date and whether a balance was solved. canCreateBalloon and createBalloon then read
 * that stored state, so they reflect the most recent calculate.
 */
#include "balance_window_logic.h"

#include "buf_tamsel.h"
#include "engine_exceptions.h"
#include "row_commands.h"

#include <algorithm>
#include <cmath>

namespace {

// Balances smaller in magnitude than half a cent count as zero, both for the paid-off message and
// for the balloon.
constexpr long double kHalfCent = 0.005L;

// Rounds to the nearest cent, e.g. 10.126 becomes 10.13.
long double toCents(long double v) {
    return std::round(v * 100) / 100;
}

} // namespace

bool cashFlowHasUnknowns(const TCash_Buffer& doc) {
    if (doc.rateUnknown())
        return true;
    return std::any_of(doc.rows().items.begin(), doc.rows().items.end(),
                       [](const TBufferInputClass& r) {
                           return r.amountIsUnknown() || r.numberIsUnknown();
                       });
}

// trunc drops any fraction of the day; with no rows the result stays 0.
double TBalanceWindowLogic::lastEventDate() const {
    double last = 0;
    for (const TBufferInputClass& r : m_doc.rows().items)
        last = std::max(last, std::trunc(r.lastDate()));
    return last;
}

double TBalanceWindowLogic::firstEventDate() const {
    double first = 0;
    // Rate-change rows are skipped; 0 means no other row was found.
    for (const TBufferInputClass& r : m_doc.rows().items)
        if (!r.isRateChange() && (first == 0 || std::trunc(r.date) < first))
            first = std::trunc(r.date);
    return first;
}

TBalanceWindowLogic::Answer TBalanceWindowLogic::calculate(double pickerDate, bool dateUnknown,
                                                           std::optional<long double> balance) {
    Answer a;
    if (dateUnknown && !balance) {
        a.message = kOnlyOneUnknownText;
        return a;
    }
    // A balance of exactly 0 with the date Unknown falls through to solving the balance on the
    // picker's date.
    if (dateUnknown && *balance != 0) {
        const TBalanceQueryResult r = dateOfBalance(m_doc, *balance);
        m_balanceSolved = false;
        if (!r.error.empty()) {
            a.message = r.error; // the engine's own message, never a made-up date
            return a;
        }
        // A zero date means no date was found; the engine's message number 1018 is shown instead.
        if (r.date == 0) {
            a.message = ECashScheduleException::messageFor(1018);
            return a;
        }
        m_result = r;
        m_result.balance = *balance;
        m_date = r.date;
        a.solved = Solved::Date;
        return a;
    }
    m_date = std::trunc(pickerDate);
    m_result = balanceOnDate(m_doc, m_date);
    if (!m_result.error.empty()) {
        a.message = m_result.error; // no balance is shown for a schedule that failed
        m_balanceSolved = false;
        return a;
    }
    m_balanceSolved = true;
    a.solved = Solved::Balance;
    // The balance still counts as solved when one of these messages is given. The paid-off message
    // needs a date after the last event and a balance under half a cent.
    if (m_doc.rowCount() > 0 && m_date < firstEventDate())
        a.message = kBalanceBeforeFirstEventText;
    else if (m_date > lastEventDate() && std::fabs(m_result.balance) < kHalfCent)
        a.message = kBalancePaidOffText;
    return a;
}

bool TBalanceWindowLogic::canCreateBalloon() const {
    return m_balanceSolved && m_doc.rowCount() > 0 && m_date > lastEventDate() &&
           std::fabs(m_result.balance) >= kHalfCent;
}

int TBalanceWindowLogic::createBalloon() {
    TRowCommands commands(m_doc);
    const int k = commands.appendRow();
    TBufferInputClass& r = *m_doc.row(k);
    // The balloon amount is the stored balance rounded to whole cents.
    const double amount = static_cast<double>(toCents(m_result.balance));
    r.valueUnknown = 0;
    r.rateUnknown = 0;
    r.amount = amount;
    r.amountText = m_doc.textFormat().generalNumber(amount);
    r.number = 1;
    r.numberText = "1";
    r.date = m_date;
    r.scheduledDate = m_date;
    r.dateText = m_doc.textFormat().dateText(m_date);
    r.eventIndex = 1;
    r.eventType = m_doc.eventTypeForIndex(1);
    // The end date and description are recomputed only after every field of the new row is set.
    m_doc.recomputeEndDate(k);
    m_doc.setDescription(k);
    return k;
}
