// Where the last cents go: the rounding option settles the residual balance that
// rounding every line to cents leaves on the last line.
#include "cash_schedule_base.h"

#include <algorithm>
#include <cmath>

void TCash_Schedule_Base::applyRounding() {
    const long double r = m_results.residual;
    if (std::fabs(r) < 0.005L || m_lines.empty())
        return;
    TTransactionClass& last = m_lines.back();
    switch (settings.roundingOption) {
    case RoundingOption::LastPayment:
        if (r >= 0) {
            // A last line without an advance takes the rest as its payment, also when
            // its own payment was 0 (a skipped occurrence); else the cents would vanish.
            if (std::fabs(last.advance) < 0.01L) {
                last.payment += r;
                last.totalPayments += r;
            } else {
                last.interest -= r;
                last.totalInterest -= r;
            }
            last.principal += r;
            last.principalBalance -= r;
            last.balance -= r;
        } else {
            if (payOffEarly())
                break;
            last.payment += r;
            last.principal += r;
            last.principalBalance += std::fabs(r);
            last.balance += std::fabs(r);
            last.totalPayments += r;
        }
        last.netChange -= r;
        last.totalPrincipal += r;
        m_inputs->back().amount = static_cast<double>(last.payment + last.advance);
        break;
    case RoundingOption::Balloon:
        if (r < 0.01L) {
            if (r < 0 && payOffEarly())
                break;
            last.payment += r;
            last.principal += r;
            last.principalBalance -= r;
            last.balance -= r;
            last.netChange -= r;
            last.totalPayments += r;
            last.totalPrincipal += r;
        } else {
            appendBalloonLine(r);
        }
        break;
    case RoundingOption::Ignore:
        if (r >= 0) {
            last.interest -= r;
            last.balance -= r;
        } else {
            last.interest += std::fabs(r);
            last.balance += std::fabs(r);
        }
        last.principal += r;
        last.netChange -= r;
        // The totals follow the columns they total.
        last.totalInterest -= r;
        last.totalPrincipal += r;
        break;
    case RoundingOption::FirstLoan:
    case RoundingOption::SpecificLine:
    case RoundingOption::OpenBalance:
        break;
    }
}

// An overpayment larger than the last payment: the balance was paid off before the last
// line. The payment that pays it off is cut to what is owed and the lines after it, which
// only repay, are not needed; their inputs go too. False where no line pays it off (an
// advance comes later), and in trial schedules, which must keep their lines.
bool TCash_Schedule_Base::payOffEarly() {
    const TTransactionClass& last = m_lines.back();
    if (m_trialMode || !(last.payment + m_results.residual < 0))
        return false;
    std::size_t lastAdvance = 0;
    for (std::size_t k = 0; k < m_lines.size(); ++k)
        if (m_lines[k].advance != 0)
            lastAdvance = k;
    std::size_t j = lastAdvance + 1;
    while (j < m_lines.size() && m_lines[j].balance > 0)
        ++j;
    if (j >= m_lines.size() - 1 || m_lines[j].payment + m_lines[j].balance < 0)
        return false;
    TTransactionClass& paid = m_lines[j];
    const long double over = paid.balance;
    paid.payment += over;
    paid.principal += over;
    paid.principalBalance -= over;
    paid.balance = 0;
    paid.netChange -= over;
    paid.totalPayments += over;
    paid.totalPrincipal += over;
    m_lines.resize(j + 1);

    // The input that made line j: one line per input, or per occurrence of a merged one.
    auto& in = m_inputs->items;
    std::size_t q = 0, before = 0;
    while (q + 1 < in.size() &&
           before + static_cast<std::size_t>(std::max<int>(in[q].number, 1)) <= j) {
        before += static_cast<std::size_t>(std::max<int>(in[q].number, 1));
        ++q;
    }
    if (in[q].number > 1)
        in[q].number = static_cast<std::int16_t>(j - before + 1);
    else
        in[q].amount = static_cast<double>(paid.payment);
    in.erase(in.begin() + static_cast<std::ptrdiff_t>(q) + 1, in.end());
    m_results.paidOffEarly = true;
    return true;
}

// A balloon line one compounding period after the last line pays the residual with its
// interest; a matching engine input lets the document add it as a row.
void TCash_Schedule_Base::appendBalloonLine(long double r) {
    const TTransactionClass previous = m_lines.back();
    TTransactionClass b = previous;
    b.lineNumber = static_cast<std::int16_t>(previous.lineNumber + 1);
    b.date = TcalcDateMathEx::next(previous.compounding, previous.date,
                                   TSeriesAnchor::of(previous.date));
    TequFinancial& fin = m_equFinancial[2];
    fin.futureValue(1, 0, r, 0, previous.periodicRate);
    b.interest = roundCents(fin.lastInterest());
    b.payment = r + b.interest;
    b.principal = r;
    b.advance = 0;
    b.balance = 0;
    b.principalBalance = 0;
    b.netChange = -r;
    b.flowKind = FlowKind::Repayment;
    b.solvedAmount = 0;
    b.totalPrincipal = r + previous.totalPrincipal;
    b.totalPayments = r + previous.totalPayments + b.interest;
    b.totalInterest = b.interest + previous.totalInterest;
    m_lines.push_back(b);

    TCashInputClass input = m_inputs->back();
    input.number = 1;
    input.flowKind = FlowKind::Repayment;
    input.amount = static_cast<double>(b.payment);
    input.date = b.date;
    input.endDate = 0;
    input.amountUnknown = 0;
    input.wasUnknown = 0;
    input.rowNumber = -1;
    m_inputs->add(std::move(input));
    ++m_results.totalPeriods;
}
