#include "extra_payment_plan.h"

#include "balance_query.h"
#include "calculate_command.h"
#include "cash_work_copy.h"
#include "codes.h"
#include "row_commands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPaidOffBalance = 0.005;

bool isPlainSeries(const TBufferInputClass& r) {
    return r.seriesShape() == SpecialSeries::None;
}

double day(double serial) { return std::trunc(serial); }

class TExtraWork : public TCashWorkCopy {
public:
    using TCashWorkCopy::TCashWorkCopy;

    void calculate() { calculateOrThrow(*this); }

    // The date of occurrence `k` (0-based) of row r.
    double occurrence(const TBufferInputClass& r, int k) const {
        return k == 0 ? r.date
                      : stepDate(r.date, r.period, k, keepsMonthEnd(r.date, rows().monthEndRule),
                                 civilFromSerial(r.date).day);
    }

    double lastRepaymentDate() const {
        double last = 0;
        for (const TBufferInputClass& r : rows().items)
            if (isRepaymentRow(r))
                last = std::max(last, day(r.lastDate()));
        return last;
    }

    // The dates of the extra payments, none after `last`.
    std::vector<double> extraDates(const TExtraPaymentPlan& plan, double last) const {
        std::vector<double> dates;
        if (plan.every == ExtraRepeat::Once) {
            dates.push_back(plan.from);
            return dates;
        }
        const Frequency period =
            plan.every == ExtraRepeat::Monthly ? Frequency::Monthly : Frequency::Annually;
        const bool monthEnd = keepsMonthEnd(plan.from, rows().monthEndRule);
        for (int k = 0; plan.times == 0 || k < plan.times; ++k) {
            const double d = stepDate(plan.from, period, k, monthEnd, 0);
            if (day(d) > last || static_cast<long long>(k) >= kMaxScheduleLines)
                break;
            dates.push_back(d);
        }
        return dates;
    }

    // Marks a row's amount as the one to solve.
    static void markUnknown(TBufferInputClass& r) {
        r.amount = 0;
        r.amountText = kUnknownText;
        r.valueUnknown = -1;
    }

    // Splits the payment series in force on `from` after its last payment on or before
    // that date; the rest becomes the series whose amount is solved. Returns that row.
    int splitForNewPayment(double from) {
        int k = 0;
        for (int i = 1; i <= rowCount(); ++i) {
            const TBufferInputClass& r = *row(i);
            if (!isRepaymentRow(r))
                continue;
            if (day(r.lastDate()) > day(from) && (k == 0 || day(r.date) <= day(from)))
                k = i;
        }
        if (k == 0)
            throw EExtraPaymentError(kExtraDateText);
        TBufferInputClass& r = *row(k);
        if (!isPlainSeries(r))
            throw EExtraPaymentError(kExtraLevelSeriesText);
        const int n = std::max<int>(r.number, 1);
        int head = 0;
        while (head < n && day(occurrence(r, head)) <= day(from))
            ++head;
        if (head == 0) {
            markUnknown(r);
            return k;
        }
        TBufferInputClass tail = r;
        tail.date = occurrence(r, head);
        tail.dateText = textFormat().dateText(tail.date);
        tail.scheduledDate = tail.date;
        tail.number = static_cast<std::int16_t>(n - head);
        tail.numberText = std::to_string(tail.number);
        markUnknown(tail);
        r.number = static_cast<std::int16_t>(head);
        r.numberText = std::to_string(head);
        rows().items.insert(rows().items.begin() + k, std::move(tail));
        renumberRows();
        recomputeEndDate(k);
        recomputeEndDate(k + 1);
        return k + 1;
    }

    // Appends one single extra payment per date, shaped after the loan's payment row.
    void appendExtras(const std::vector<double>& dates, double amount, const TBufferInputClass& like) {
        for (double d : dates) {
            TBufferInputClass r = like.duplicate();
            r.amount = amount;
            r.amountText = textFormat().generalNumber(amount);
            r.valueUnknown = 0;
            r.number = 1;
            r.numberText = "1";
            r.date = r.scheduledDate = d;
            r.dateText = textFormat().dateText(d);
            r.endDate = 0;
            r.endDateText.clear();
            r.specialSeries = SpecialSeries::None;
            r.seriesKind = 0;
            r.series.reset();
            rows().items.push_back(std::move(r));
            renumberRows();
            recomputeEndDate(rowCount());
            setDescription(rowCount());
        }
    }

    // One row per occurrence in date order; on a day the loan's own flows come before the
    // extra payments, as sorting leaves them. Returns which rows are extra payments.
    std::vector<bool> singlesInOrder(int extras) {
        TRowCommands(*this).expand();
        const int firstExtra = rowCount() - extras + 1;
        std::stable_sort(rows().items.begin(), rows().items.end(),
                         [](const TBufferInputClass& a, const TBufferInputClass& b) {
                             return day(a.date) != day(b.date) ? day(a.date) < day(b.date)
                                                               : a.lineNumber < b.lineNumber;
                         });
        std::vector<bool> extra;
        for (const TBufferInputClass& r : rows().items)
            extra.push_back(r.lineNumber >= firstExtra);
        renumberRows();
        return extra;
    }

    // Keeping the payment: the flows after the one that pays the loan off go, and that
    // one is solved to what is still owed.
    void trimAtPayoff(std::vector<bool>& extra) {
        toEngineInputs();
        TComputeSettings s = computeSettings();
        s.roundingOption = RoundingOption::OpenBalance;
        const TComputeResults c = computeCashFlow(engineInputs(), s);
        std::size_t lastAdvance = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            if (c.lines[i].flowKind == FlowKind::Advance)
                lastAdvance = i;
        int payoffRow = 0;
        for (std::size_t i = lastAdvance; i < c.lines.size(); ++i) {
            if (c.lines[i].flowKind != FlowKind::Repayment)
                continue;
            payoffRow = c.lines[i].rowNumber;
            if (c.lines[i].balance <= kPaidOffBalance)
                break;
        }
        if (payoffRow < 1 || payoffRow > rowCount())
            return;
        rows().items.resize(static_cast<std::size_t>(payoffRow));
        extra.resize(static_cast<std::size_t>(payoffRow));
        markUnknown(*row(payoffRow));
    }
};

} // namespace

TExtraPaymentOutcome planExtraPayments(const TCash_Buffer& doc, const TExtraPaymentPlan& plan) {
    if (!(plan.amount > 0) || !std::isfinite(plan.amount))
        throw EExtraPaymentError(kExtraAmountText);
    if (plan.times < 0)
        throw EExtraPaymentError(kExtraTimesText);
    if (balanceGrows(doc))
        throw EExtraPaymentError(kExtraSavingsText);

    TExtraWork work(doc);
    work.calculate();
    TExtraPaymentOutcome out;
    out.before = loanFigures(work);

    const double last = work.lastRepaymentDate();
    if (work.rowCount() < 1 || day(plan.from) <= day(work.row(1)->date) || day(plan.from) > last)
        throw EExtraPaymentError(kExtraDateText);
    // The extra payments look like the loan's regular payment row.
    const TBufferInputClass* like = nullptr;
    for (const TBufferInputClass& r : work.rows().items)
        if (isRepaymentRow(r) && (like == nullptr || r.amount == out.before.regularPayment))
            like = &r;
    const TBufferInputClass pattern = like->duplicate();

    int lowered = 0;
    if (plan.keep == ExtraKeep::EndDate)
        lowered = work.splitForNewPayment(plan.from);
    const std::vector<double> dates = work.extraDates(plan, last);
    // The lowered series stays recognisable through the expansion by its Unknown amount.
    work.appendExtras(dates, plan.amount, pattern);
    std::vector<bool> extra = work.singlesInOrder(static_cast<int>(dates.size()));
    if (plan.keep == ExtraKeep::Payment)
        work.trimAtPayoff(extra);
    work.calculate();
    // The engine's solved amount: the write-back may split or add rows.
    const double solved = static_cast<double>(work.solvedAmount());
    if (lowered != 0 && !(solved > 0))
        throw EExtraPaymentError(kExtraPaysOffText);
    out.extraPayments = static_cast<int>(std::count(extra.begin(), extra.end(), true));

    TRowCommands(work).sortAndCompress();
    work.calculate();
    out.after = loanFigures(work);
    out.after.regularPayment = lowered != 0 ? solved : out.before.regularPayment;
    out.interestSaved = out.before.totalInterest - out.after.totalInterest;
    out.rows = work.rows().items;
    return out;
}
