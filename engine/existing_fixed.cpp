// Existing Fixed notes: each run of Existing Fixed inputs is amortized as a sub cash flow
// of its own, then the whole cash flow is computed with the notes' payments in place.
#include "existing_fixed.h"

#include "engine_exceptions.h"

#include <cmath>

namespace {
// Row numbers that tag the note payments inside a sub cash flow, so each line finds its
// input again whatever the schedule does to the order of its own list.
constexpr std::int32_t kNoteTagBase = 1000000;

// Opens the splitting and merging steps of the schedule for the path's own list.
class TInputsShaper : public TCash_Schedule_Normal {
public:
    using TCash_Schedule_Base::expandInputs;
    using TCash_Schedule_Base::mergeInputs;
};

bool outOfOrder(const TCashInputsList& in) {
    for (std::size_t i = 0; i + 1 < in.size(); ++i) {
        const double next = std::trunc(in[i + 1].date);
        if (std::trunc(in[i].date) > next ||
            (in[i].endDate != 0 && std::trunc(in[i].endDate) > next))
            return true;
    }
    return false;
}
} // namespace

bool hasExistingFixed(const TCashInputsList& inputs) {
    for (const auto& x : inputs.items)
        if (x.specialSeries == SpecialSeries::ExistingFixed)
            return true;
    return false;
}

TComputeResults computeExistingFixed(TCashInputsList& inputs, const TComputeSettings& settings) {
    TExisting_Fixed path(settings);
    return path.compute(inputs);
}

TExisting_Fixed::TExisting_Fixed(const TComputeSettings& settings) : m_settings(settings) {}

void TExisting_Fixed::prepare(TCashInputsList& inputs) {
    TInputsShaper shaper;
    shaper.expandInputs(inputs, 0, 0, m_settings.compounding == Frequency::ExactSimple);
    if (outOfOrder(inputs))
        shaper.mergeInputs(inputs);
}

TComputeResults TExisting_Fixed::compute(TCashInputsList& inputs) {
    m_results = {};
    prepare(inputs);
    if (inputs.size() < 2)
        return m_results;
    if (inputs.back().isRateChange())
        throw ECashScheduleException(1011);
    if (inputs[0].isRateChange())
        throw ECashScheduleException(1010);
    refuseSecondUnknown(inputs);

    std::size_t i = 0;
    while (i < inputs.size()) {
        if (inputs[i].specialSeries != SpecialSeries::ExistingFixed) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < inputs.size() && inputs[end].specialSeries == SpecialSeries::ExistingFixed)
            ++end;
        amortizeNote(inputs, i, end);
        i = end;
    }
    const long double notePayment = m_notePaymentSolved;
    m_results = computeCashFlow(inputs, m_settings);
    // A note payment that was the unknown is the cash flow's solved amount.
    if (m_hasNoteUnknown)
        m_results.solvedAmount = notePayment;
    return m_results;
}

// A note's unknown payment is solved in the note's own schedule, so the rest of the cash
// flow must be fully known: a second unknown would leave the whole cash flow's sums with
// nothing to solve (every line came out 0). The refusal names the second unknown: the
// rate, the loan (PV), a number of payments (term) or another amount.
void TExisting_Fixed::refuseSecondUnknown(const TCashInputsList& inputs) {
    m_hasNoteUnknown = false;
    int other = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const TCashInputClass& x = inputs[i];
        if (x.amountUnknown == 0)
            continue;
        if (x.specialSeries == SpecialSeries::ExistingFixed)
            m_hasNoteUnknown = true;
        else if (other == 0 && x.isRateChange())
            other = 1007;
        else if (other == 0)
            other = x.number == -1 ? 1022 : (i == 0 && x.isAdvance() ? 1021 : 1023);
    }
    if (!m_hasNoteUnknown)
        return;
    if (m_settings.rateUnknown)
        throw ECashScheduleException(1007);
    if (other != 0)
        throw ECashScheduleException(other);
}

// The note of inputs [first, end): a loan of the note balance one period before the first
// payment, then the note's level payments at the note rate (solved there when they are
// the unknown). Each payment takes the amount of its line and becomes a plain flow.
void TExisting_Fixed::amortizeNote(TCashInputsList& inputs, std::size_t first, std::size_t end) {
    const TCashInputClass& head = inputs[first];
    const TSpecialSeriesClass note = head.series.value_or(TSpecialSeriesClass{});
    const bool simple = m_settings.compounding == Frequency::ExactSimple;
    const Frequency compounding = compoundingCounted(m_settings.compounding);

    TCashInputsList sub;
    sub.monthEndRule = inputs.monthEndRule;
    TCashInputClass loan;
    loan.flowKind = FlowKind::Advance;
    loan.number = 1;
    loan.period = head.period;
    loan.compounding = compounding;
    loan.amount = note.existingNoteBalance;
    const TSeriesAnchor anchor{head.monthEnd != 0, head.dayOfMonth > 0 ? head.dayOfMonth : 1};
    loan.date = TcalcDateMathEx::previous(head.period, head.date, anchor);
    sub.add(loan);
    for (std::size_t j = first; j < end; ++j) {
        TCashInputClass payment = inputs[j];
        payment.specialSeries = SpecialSeries::None;
        payment.wasUnknown = 0;
        payment.rowNumber = kNoteTagBase + static_cast<std::int32_t>(j);
        sub.add(payment);
    }

    std::unique_ptr<TCash_Schedule_Base> schedule = createSchedule(m_settings.computeMethod);
    TScheduleSettings& ss = schedule->settings;
    ss.computeMethod = m_settings.computeMethod;
    ss.oddDaysPaid = m_settings.oddDaysPaid;
    ss.shortPeriodPaid = m_settings.shortPeriodPaid;
    // The note's own residual stays on its last payment.
    ss.roundingOption = RoundingOption::OpenBalance;
    ss.canadianBasis = m_settings.canadianBasis;
    ss.canadianOddDays = m_settings.canadianOddDays;
    const int daysInYear = daysInYearFromIndex(m_settings.yearLength);
    const bool canadian = m_settings.computeMethod == ComputeMethod::Canadian;
    schedule->setup(&sub, false, simple, daysInYear,
                    canadian ? m_settings.canadianBasis : compounding,
                    static_cast<long double>(note.existingNoteRate) / 100);
    schedule->settings.daysInYear = daysInYear;
    schedule->compute();

    std::vector<bool> taken(end - first, false);
    for (const TTransactionClass& line : schedule->lines()) {
        if (line.rowNumber < kNoteTagBase)
            continue;
        const auto j = static_cast<std::size_t>(line.rowNumber - kNoteTagBase);
        if (j < first || j >= end || taken[j - first])
            continue;
        taken[j - first] = true;
        inputs[j].amount = static_cast<double>(line.payment);
    }
    if (inputs[first].amountUnknown != 0)
        m_notePaymentSolved = schedule->results().solvedAmount;
    for (std::size_t j = first; j < end; ++j) {
        inputs[j].specialSeries = SpecialSeries::None;
        inputs[j].amountUnknown = 0;
    }
}
