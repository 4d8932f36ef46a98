/*
 * Reads the comparison figures of a calculated document from the engine's computed lines and its
 * input rows, and turns the lines into one-value-per-day series. Every date comparison goes
 * through std::trunc, so lines on the same day are summed or merged regardless of any fraction in
 * the serial. perDate merges only neighbouring lines, so its series hold one point per day only
 * when the lines arrive in date order.
 */
#include "loan_figures.h"

#include "codes.h"

#include <cmath>
#include <map>

bool isRepaymentRow(const TBufferInputClass& r) {
    return !r.isRateChange() && flowKindOfEvent(code(r.eventType)) == FlowKind::Repayment;
}

namespace {

// The repayments of the lines on one date.
double paidOn(const TTransactionsList& lines, double date) {
    long double sum = 0;
    for (const TTransactionClass& t : lines)
        if (t.flowKind == FlowKind::Repayment && std::trunc(t.date) == std::trunc(date))
            sum += t.payment;
    return static_cast<double>(sum);
}

// One value per date: `value` of the last line of each date.
template <class Value>
std::vector<TDatedValue> perDate(const TTransactionsList& lines, Value value) {
    std::vector<TDatedValue> out;
    for (const TTransactionClass& t : lines) {
        const double day = std::trunc(t.date);
        // A line on the same whole day as the previous point replaces that point's value, so the
        // last line of the day wins.
        if (!out.empty() && out.back().date == day)
            out.back().value = value(t);
        else
            out.push_back({day, value(t)});
    }
    return out;
}

} // namespace

double regularPayment(const TBufferInputsList& rows) {
    // Amounts are exact map keys, so amounts that differ by a fraction of a cent are counted
    // separately.
    std::map<double, long long> counts;
    for (const TBufferInputClass& r : rows.items)
        if (isRepaymentRow(r))
            counts[r.amount] += std::max<int>(r.number, 1);
    double best = 0;
    long long most = 0;
    for (const auto& [amount, count] : counts)
        if (count >= most) { // ascending amounts: a tie goes to the larger
            best = amount;
            most = count;
        }
    return best;
}

TLoanFigures loanFigures(const TCash_Buffer& calculated) {
    TLoanFigures f;
    const TTransactionsList& lines = calculated.transactions();
    double lastDate = -1;
    for (const TTransactionClass& t : lines) {
        if (t.flowKind != FlowKind::Repayment || t.payment == 0)
            continue;
        if (f.payments == 0)
            f.firstPayment = paidOn(lines, t.date);
        // Days are counted whenever the repayment day changes, so a payment and an extra payment
        // on one date make one payment; lastDate ends as the day of the last repayment.
        if (std::trunc(t.date) != lastDate) {
            ++f.payments;
            lastDate = std::trunc(t.date);
        }
    }
    if (f.payments > 0)
        f.lastPayment = paidOn(lines, lastDate);
    // The payoff is the last computed line of any kind, or 0 when there are no lines.
    f.payoffDate = lines.empty() ? 0 : std::trunc(lines.back().date);
    f.regularPayment = regularPayment(calculated.rows());
    f.totalPaid = calculated.totalPayments();
    f.totalInterest = calculated.totalInterest();
    f.apr = calculated.disclosureFigures().apr;
    return f;
}

std::vector<TDatedValue> balanceSeries(const TTransactionsList& lines) {
    return perDate(lines, [](const TTransactionClass& t) { return static_cast<double>(t.balance); });
}

std::vector<TDatedValue> cumulativeInterestSeries(const TTransactionsList& lines) {
    return perDate(lines,
                   [](const TTransactionClass& t) { return static_cast<double>(t.totalInterest); });
}

int monthsBetween(double from, double to) {
    const CivilDate a = civilFromSerial(from), b = civilFromSerial(to);
    // Months come from the calendar fields: from the 31st of a month to the 15th two months later
    // gives 2, then 1, because day 15 has not reached day 31; the negative branch makes the mirror
    // adjustment.
    int months = (b.year - a.year) * 12 + (b.month - a.month);
    // A part month counts only when the day is reached.
    if (months > 0 && b.day < a.day)
        --months;
    else if (months < 0 && b.day > a.day)
        ++months;
    return months;
}
