#include "balance_query.h"

#include "cash_work_copy.h"
#include "event_types.h"
#include "row_commands.h"

#include <algorithm>
#include <cmath>

namespace {

class TBalanceWork : public TCashWorkCopy {
public:
    using TCashWorkCopy::TCashWorkCopy;

    // Keeps the rows up to `target` (one row per occurrence, in date order) and ends the
    // cash flow with a zero payment on the target unless a flow already falls on it.
    void trimTo(double target) {
        TRowCommands commands(*this);
        commands.expand();
        std::stable_sort(rows().items.begin(), rows().items.end(),
                         [](const TBufferInputClass& a, const TBufferInputClass& b) {
                             return std::trunc(a.date) < std::trunc(b.date);
                         });
        bool onTarget = false;
        std::vector<TBufferInputClass> kept;
        for (TBufferInputClass& r : rows().items) {
            if (!r.isRateChange() && std::trunc(r.date) > std::trunc(target))
                continue;
            if (!r.isRateChange())
                onTarget = std::trunc(r.date) == std::trunc(target);
            kept.push_back(std::move(r));
        }
        rows().items = std::move(kept);
        // A rate change left last would refuse the computation; it changes nothing before
        // the target anyway.
        while (!rows().empty() && rows().items.back().isRateChange())
            rows().items.pop_back();
        rows().renumber();
        if (onTarget || rows().empty())
            return;
        const double simple = rows().items.back().simpleInterest;
        const int k = commands.appendRow();
        TBufferInputClass& r = *row(k);
        r.valueUnknown = 0;
        r.rateUnknown = 0;
        r.amount = 0;
        r.amountText = "0";
        r.number = 1;
        r.numberText = "1";
        r.date = target;
        r.endDate = 0;
        r.eventType = EventType::Payment;
        r.simpleInterest = static_cast<std::uint8_t>(simple);
        r.specialSeries = SpecialSeries::None;
        r.seriesKind = 0;
        r.series.reset();
    }

    // The schedule of the rows as they stand, with the document's own rounding option
    // (`openBalance` false: the calculated schedule itself) or with the residual left open
    // on the last line.
    TComputeResults run(bool growing, bool openBalance = true) {
        toEngineInputs();
        TComputeSettings s = computeSettings();
        if (openBalance)
            s.roundingOption = RoundingOption::OpenBalance;
        s.balanceSearchByDate = growing;
        if (engineInputs().size() < 2)
            return {};
        return computeCashFlow(engineInputs(), s);
    }
};

constexpr long double kHalfCent = 0.005L;

// On or after the last line of the calculated schedule the balance is what that line
// left: nothing once the loan is paid off, and no interest accrues on nothing. A balance
// the schedule leaves open still accrues; that is for the trimmed schedule to say.
bool answeredByLastLine(const TTransactionsList& lines, double target, TBalanceQueryResult& r) {
    if (lines.empty() || std::trunc(target) < std::trunc(lines.back().date))
        return false;
    const TTransactionClass& last = lines.back();
    if (std::trunc(target) > std::trunc(last.date) && std::fabs(last.balance) >= kHalfCent)
        return false;
    r.balance = last.balance;
    r.interest = last.unpaidInterest;
    r.principal = last.balance - last.unpaidInterest;
    return true;
}

// Rule of 78: the balance at a date between two lines is the earlier line's balance plus
// its share of the next line's interest by days.
void ruleOf78Result(const TTransactionsList& lines, double target, TBalanceQueryResult& r) {
    std::size_t i = 0;
    while (i + 1 < lines.size() && std::trunc(lines[i + 1].date) <= std::trunc(target))
        ++i;
    const TTransactionClass& line = lines[i];
    if (i + 1 == lines.size()) {
        r.balance = 0;
        return;
    }
    if (std::trunc(target) > std::trunc(line.date)) {
        const TTransactionClass& next = lines[i + 1];
        const double span = std::trunc(next.date) - std::trunc(line.date);
        r.principal = line.balance;
        r.interest =
            span > 0 ? next.interest * (std::trunc(target) - std::trunc(line.date)) / span : 0;
        r.balance = r.principal + r.interest;
    } else {
        r.principal = r.balance = line.balance;
        r.interest = 0;
    }
}

} // namespace

bool balanceGrows(const TCash_Buffer& doc) {
    const TBufferInputClass* first = doc.row(1);
    return first != nullptr && eventTypeInfo(first->eventType).savings();
}

TBalanceQueryResult balanceOnDate(const TCash_Buffer& doc, double date,
                                  TBalanceQueryResult previous) {
    TBalanceQueryResult r = previous;
    try {
        const bool growing = balanceGrows(doc);
        // The schedule as calculated, its last payment adjusted by the rounding.
        const TComputeResults calculated = TBalanceWork(doc).run(growing, false);
        r.balance = r.principal = r.interest = 0;
        if (answeredByLastLine(calculated.lines, date, r))
            return r;
        const bool rule78 = doc.computeMethod() == ComputeMethod::Rule78;
        if (rule78 && !calculated.lines.empty()) {
            ruleOf78Result(calculated.lines, date, r);
            return r;
        }
        // Between lines: the schedule up to the date, which ends on the balance the last
        // line before it left plus the interest accrued since.
        TBalanceWork work(doc);
        if (!rule78)
            work.trimTo(date);
        const TComputeResults c = work.run(growing);
        if (c.lines.empty()) {
            // Only the first flow lies on or before the date: the balance is that flow.
            if (work.rowCount() == 1 && !work.row(1)->isRateChange()) {
                const TBufferInputClass& only = *work.row(1);
                const long double sign =
                    flowKindOfEvent(code(only.eventType)) == FlowKind::Repayment ? -1 : 1;
                r.balance = r.principal = sign * only.amount;
            }
            return r;
        }
        r.principal = c.finalPrincipal;
        r.interest = c.interestDue;
        r.balance = c.residual;
    } catch (const std::exception& e) {
        // The last figures stay; the failure is reported, never shown as a balance.
        r.error = e.what();
    }
    return r;
}

TBalanceQueryResult dateOfBalance(const TCash_Buffer& doc, long double amount,
                                  TBalanceQueryResult previous) {
    TBalanceQueryResult r = previous;
    try {
        const bool growing = balanceGrows(doc);
        const TComputeResults c = TBalanceWork(doc).run(growing, false);
        r.date = dateForBalance(c.lines, amount, growing);
        r.principal = r.interest = 0;
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}
