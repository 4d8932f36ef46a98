// The algorithm every amortization method shares: setup and classification of the
// unknown, series splitting and merging, interval measuring, rates in force, and the
// schedule lines. Methods override the steps they do differently.
#include "cash_schedule_base.h"
#include "cash_compute.h"

#include "apr.h"
#include "engine_exceptions.h"
#include "series_stepper.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
long long truncatedDay(double serial) {
    return static_cast<long long>(std::trunc(serial));
}
int dayDiff(double later, double earlier) {
    return static_cast<int>(truncatedDay(later) - truncatedDay(earlier));
}

// The dates kept for a series of this period, first date and anchor; a series not kept
// takes the place of the oldest once a few are.
std::vector<double>& steppedDatesFor(TSpareInputs& spare, Frequency period, double first,
                                     TSeriesAnchor anchor) {
    for (TSteppedDates& s : spare.steppedDates)
        if (s.period == period && s.first == first && s.anchor == anchor)
            return s.dates;
    constexpr std::size_t kKept = 8;
    if (spare.steppedDates.size() < kKept)
        spare.steppedDates.emplace_back();
    TSteppedDates& s = spare.steppedDates[spare.nextSteppedSlot];
    spare.nextSteppedSlot = (spare.nextSteppedSlot + 1) % kKept;
    s.period = period;
    s.first = first;
    s.anchor = anchor;
    s.dates.clear();
    return s.dates;
}
} // namespace

TCash_Schedule_Base::TCash_Schedule_Base() = default;

void TCash_Schedule_Base::setup(TCashInputsList* inputs, bool rateUnknown, bool simpleInterest,
                                int daysInYear, Frequency compounding, long double nominalRate) {
    if (inputs == nullptr)
        throw ECashScheduleException(1003);
    m_inputs = inputs;
    settings.rateUnknown = rateUnknown;
    settings.simpleInterest = simpleInterest;
    settings.daysInYear = daysInYear;
    settings.compounding = compounding;
    settings.nominalRate = nominalRate;
    m_setupDone = false;
    if (inputs->size() < 2)
        return;

    m_unknownKind = rateUnknown ? UnknownKind::Rate : UnknownKind::None;
    m_lines.clear();
    m_results = {};
    m_firstAmount = 0;

    if (inputs->back().isRateChange())
        throw ECashScheduleException(1011);
    if ((*inputs)[0].isRateChange())
        throw ECashScheduleException(1010);
    if (settings.prepaidDays > dayDiff((*inputs)[1].date, (*inputs)[0].date))
        throw ECashScheduleException(1019);
    // Lines are numbered with 16 bits; a cash flow of more occurrences cannot be scheduled.
    long long occurrences = 0;
    for (const TCashInputClass& x : inputs->items)
        occurrences += std::max<int>(x.number, 1);
    if (occurrences > kMaxScheduleLines)
        throw ECashScheduleException(1054);

    expandInputs(*inputs, 0, 0, simpleInterest);
    measureIntervals();
    if (anyDateOutOfOrder())
        mergeInputs(*inputs);
    classifyUnknown();
    m_sameDayStart = truncatedDay((*inputs)[1].date) == truncatedDay((*inputs)[0].date);
    m_setupDone = true;
}

bool TCash_Schedule_Base::anyDateOutOfOrder() const {
    const auto& in = *m_inputs;
    for (std::size_t i = 0; i + 1 < in.size(); ++i) {
        const long long next = truncatedDay(in[i + 1].date);
        if (truncatedDay(in[i].date) > next || (in[i].endDate != 0 && truncatedDay(in[i].endDate) > next))
            return true;
    }
    return false;
}

// Walks the inputs once, carrying the rate unknown in force, and decides what is to be
// solved. Further unknown amounts after the first share its solved value.
void TCash_Schedule_Base::classifyUnknown() {
    auto& in = *m_inputs;
    std::int16_t rateUnknownInForce = settings.rateUnknown ? -1 : 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        TCashInputClass& x = in[i];
        if (x.number >= 0)
            x.wasUnknown = x.amountUnknown;
        if (x.isRateChange())
            rateUnknownInForce = x.amountUnknown;
        x.rateUnknown = rateUnknownInForce;
        bool checkedAsFurther = false;
        if (m_unknownKind == UnknownKind::None && x.amountUnknown != 0) {
            const bool interestOnly = x.specialSeries == SpecialSeries::InterestOnly;
            if (x.isRateChange())
                m_unknownKind = UnknownKind::Rate;
            else if (x.number == -1)
                m_unknownKind = UnknownKind::Number;
            else if (i == 0) {
                if (!interestOnly)
                    m_unknownKind = UnknownKind::FirstAmount;
            } else if (!interestOnly)
                m_unknownKind = UnknownKind::OtherAmount;
            x.rateUnknown = m_unknownKind == UnknownKind::Rate ? -1 : 0;
            if (!m_rateChangeRateSolved && rateUnknownInForce != 0 && !settings.rateUnknown)
                m_rateChangeRateSolved = true;
        } else if (m_unknownKind != UnknownKind::None && x.amountUnknown != 0) {
            checkedAsFurther = true;
            switch (m_unknownKind) {
            case UnknownKind::Rate:
                if (x.number >= 1 && !x.isRateChange())
                    throw ECashScheduleException(1007);
                if (x.number == -1)
                    throw ECashScheduleException(1008);
                break;
            case UnknownKind::Number:
                if (x.number == -1)
                    throw ECashScheduleException(1006);
                if (x.number >= 1)
                    throw ECashScheduleException(1009);
                break;
            case UnknownKind::FirstAmount:
                if (x.isRateChange())
                    throw ECashScheduleException(1007);
                if (x.number == -1)
                    throw ECashScheduleException(1009);
                break;
            default:
                break;
            }
        }
        if (i == 0 &&
            (checkedAsFurther || (m_unknownKind == UnknownKind::None && x.amountUnknown == 0)))
            m_firstAmount = x.amount;
    }
}

void TCash_Schedule_Base::expandInputs(TCashInputsList& list, int from, int to,
                                       bool simpleInterest) {
    auto& in = list.items;
    std::uint8_t simple = simpleInterest ? 1 : 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        TCashInputClass& x = in[i];
        if (code(x.compounding) > 12 && i > 0)
            x.compounding = in[i - 1].compounding;
        if (x.isRateChange())
            simple = x.simpleInterest;
        else
            x.simpleInterest = simple;
        const CivilDate d = civilFromSerial(x.date);
        const int dim = daysInMonth(d.year, d.month);
        bool monthEnd = d.day == 31;
        if (list.monthEndRule && x.number > 1 && d.day == dim && (dim == 30 || d.month == 2))
            monthEnd = true;
        x.monthEnd = monthEnd ? 1 : 0;
        x.dayOfMonth = d.day;
    }

    // Each series in [from, to] becomes its single flows, built into the list anew in one
    // pass (inserting copies one by one would move the whole tail for every occurrence).
    const bool dayCounted = !in.empty() && !isPeriodic(in.back().compounding);
    const std::size_t first = static_cast<std::size_t>(from);
    const std::size_t last = to == 0 ? in.size() : static_cast<std::size_t>(to) + 1;
    std::size_t total = 0;
    for (const auto& x : in)
        total += static_cast<std::size_t>(std::max<int>(x.number, 1));
    // The unsplit inputs wait in the spare while the split ones go back into the list's
    // own storage: each buffer keeps its role from one calculation to the next, so after
    // the first neither allocates nor faults in pages.
    std::vector<TCashInputClass>& source = list.spare.items;
    source.assign(std::make_move_iterator(in.begin()), std::make_move_iterator(in.end()));
    std::vector<TCashInputClass>& out = in;
    out.clear();
    out.reserve(total);
    TSeriesExpansion shaping;
    TSeriesStepper stepper;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (i < first || i >= last || source[i].number <= 1) {
            out.push_back(std::move(source[i]));
            continue;
        }
        TCashInputClass current = std::move(source[i]);
        // Every occurrence steps with the series' own period and anchor.
        std::vector<double>& dates =
            steppedDatesFor(list.spare, current.period, current.date, current.anchor());
        // Each occurrence goes out as a copy (the room is reserved, so it stays put) and
        // the rest of the series steps on in place.
        for (std::size_t step = 0; current.number > 1; ++step) {
            TCashInputClass& placed = out.emplace_back(current);
            placed.number = 1;
            placed.endDate = 0;
            current.number = static_cast<std::int16_t>(current.number - 1);
            list.splitAnchor = current.anchor();
            if (step == dates.size())
                dates.push_back(stepper.next(current.period, placed.date, list.splitAnchor));
            current.date = dates[step];
            if (placed.amountUnknown == 0)
                shaping.nextAmount(placed, current);
            if (dayCounted) {
                current.wholePeriods = 0;
                current.oddDays = dayDiff(current.date, placed.date);
            } else {
                current.wholePeriods = 1;
                current.oddDays = 0;
            }
        }
        out.push_back(std::move(current));
    }
    source.clear();
}

void TCash_Schedule_Base::mergeInputs(TCashInputsList& list) {
    auto& in = list.items;
    std::stable_sort(in.begin(), in.end(), [](const TCashInputClass& a, const TCashInputClass& b) {
        return truncatedDay(a.date) < truncatedDay(b.date);
    });
    if (in.empty())
        return;
    Frequency periodInForce = in[0].period;
    std::size_t i = 0;
    while (i + 1 < in.size()) {
        TCashInputClass& cur = in[i];
        if (cur.isRateChange())
            periodInForce = cur.period;
        const TCashInputClass& next = in[i + 1];
        // Counted as a series from a month end on preferred day 1, whatever its own anchor.
        const bool merge = TcalcDateMathEx::count(cur.period, next.date, cur.date,
                                                  TSeriesAnchor{})
                                   .whole == cur.number &&
                           cur.period == periodInForce && cur.amount == next.amount &&
                           !cur.isRateChange() && !next.isRateChange();
        if (!merge) {
            ++i;
            continue;
        }
        cur.number = static_cast<std::int16_t>(cur.number + next.number);
        double end = cur.date;
        TSeriesStepper stepper;
        for (int s = 1; s < cur.number; ++s)
            end = stepper.next(cur.period, end, list.splitAnchor);
        cur.endDate = end;
        cur.dayOfMonth = list.splitAnchor.preferredDay;
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

// The period an interval from p to k is counted in: the more frequent of p's period and
// compounding, or the repayment's own period when that is shorter still and shorter than
// the compounding. A first payment one month after a loan dated at a semiannual
// compounding is then one whole month at the month's equivalent rate, not 31 odd days.
Frequency TCash_Schedule_Base::countingPeriod(const TCashInputClass& p,
                                              const TCashInputClass& k) const {
    const Frequency unit = std::min(p.period, p.compounding);
    if (k.isRepayment() && isPeriodic(k.period) &&
        isPeriodic(p.compounding) && k.period < p.compounding && k.period < unit)
        return k.period;
    return unit;
}

// The period input i's periodic rate is per: that of the interval after it when it is a
// single flow whose next interval is counted in the next repayment's period, else its own.
Frequency TCash_Schedule_Base::ratePeriod(std::size_t i) const {
    const auto& in = m_inputs->items;
    const TCashInputClass& x = in[i];
    if (x.number == 1 && i + 1 < in.size() && !x.simpleInterest) {
        const Frequency unit = countingPeriod(x, in[i + 1]);
        if (unit != std::min(x.period, x.compounding))
            return unit;
    }
    return x.period;
}

// Whole periods and odd days of every interval, counted in countingPeriod (in days under
// simple interest).
void TCash_Schedule_Base::measureEachInterval() {
    auto& in = *m_inputs;
    std::vector<TMeasuredInterval>& memo = in.spare.intervals;
    if (memo.size() < in.size())
        memo.resize(in.size());
    m_results.totalPeriods = 0;
    in[0].wholePeriods = 0;
    in[0].oddDays = 0;
    for (std::size_t k = in.size() - 1; k >= 1; --k) {
        TCashInputClass& x = in[k];
        const TCashInputClass& p = in[k - 1];
        if (p.simpleInterest) {
            x.wholePeriods = 0;
            x.oddDays = dayDiff(x.date, p.date);
        } else {
            const Frequency unit = countingPeriod(p, x);
            const TSeriesAnchor anchor = x.anchor();
            TMeasuredInterval& m = memo[k];
            if (!(m.valid && m.code == unit && m.later == x.date && m.earlier == p.date &&
                  m.anchor == anchor)) {
                const TPeriodCount c = TcalcDateMathEx::count(unit, x.date, p.date, anchor);
                m = {true, unit, x.date, p.date, anchor, c.whole, c.oddDays};
            }
            x.wholePeriods = m.whole;
            x.oddDays = m.oddDays;
        }
        m_results.totalPeriods += x.wholePeriods;
    }
}

void TCash_Schedule_Base::measureIntervals() {
    auto& in = *m_inputs;
    measureEachInterval();
    findFirstRepayment();
    const TCashInputClass& s = in[static_cast<std::size_t>(m_firstRepaymentIndex)];
    double a = s.date;
    if (m_firstRepaymentIndex > 0)
        a = TcalcDateMathEx::previous(s.period, s.date, s.anchor());
    classifyFirstPeriod(a);
    splitOddDays(a);
}

void TCash_Schedule_Base::findFirstRepayment() {
    const auto& in = *m_inputs;
    m_firstRepaymentIndex = 0;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i].isRepayment()) {
            m_firstRepaymentIndex = static_cast<int>(i);
            break;
        }
}

void TCash_Schedule_Base::classifyFirstPeriod(double a) {
    const auto& in = *m_inputs;
    const double l = in[0].date;
    const double sDate = in[static_cast<std::size_t>(m_firstRepaymentIndex)].date;
    if (truncatedDay(a) == truncatedDay(l) || truncatedDay(sDate) == truncatedDay(l))
        m_firstPeriod = FirstPeriod::Regular;
    else if (truncatedDay(a) > truncatedDay(l))
        m_firstPeriod = FirstPeriod::Long;
    else
        m_firstPeriod = FirstPeriod::Short;
}

// Decides which odd days of the first period are handled apart from the periodic
// interest (paid at origination, with the first payment, or left to a short period).
// Only the days before the regular first period are odd: where the first interval is
// counted in days (daily, continuous or exact interest) its regular part still accrues.
// Prepaid days are interest paid at closing on top of the schedule; they change nothing
// here.
void TCash_Schedule_Base::splitOddDays(double a) {
    auto& in = *m_inputs;
    const auto si = static_cast<std::size_t>(m_firstRepaymentIndex);
    TCashInputClass& s = in[si];
    m_oddDays = 0;
    m_shortWholePeriods = 0;
    if (m_unknownKind == UnknownKind::FirstAmount &&
        settings.oddDaysPaid == OddDaysPaid::WithFirst && m_firstPeriod == FirstPeriod::Long)
        throw ECashScheduleException(1074);
    if (si == 0)
        return;
    const TCashInputClass& p = in[si - 1];
    const Frequency unit = countingPeriod(p, s);
    const bool dayCounted = p.simpleInterest != 0 || !isPeriodic(unit);
    // The regular first period, from a to the first repayment, counted as the interval is.
    TPeriodCount regular{0, dayDiff(s.date, a), 0};
    if (!dayCounted)
        regular = TcalcDateMathEx::count(unit, s.date, a, s.anchor());

    if (m_firstPeriod == FirstPeriod::Long && settings.oddDaysPaid < OddDaysPaid::Amortized) {
        if (m_firstRepaymentIndex > 1 && settings.oddDaysPaid == OddDaysPaid::WithOrigination)
            throw ECashScheduleException(1072);
        if (dayCounted) {
            // The days before the whole payment periods counted back from the repayment,
            // as a periodic count leaves them.
            int odd = std::max(0, s.oddDays - regular.oddDays);
            if (isPeriodic(s.period)) {
                const TPeriodCount c = TcalcDateMathEx::count(s.period, s.date, p.date, s.anchor());
                odd = c.whole >= 1 ? c.oddDays : 0;
            }
            m_oddDays = odd;
            s.oddDays -= odd;
        } else {
            m_oddDays = s.oddDays;
            s.oddDays = 0;
        }
    }
    if (m_firstPeriod == FirstPeriod::Short &&
        settings.shortPeriodPaid < ShortPeriodPaid::ReduceAll && s.amountUnknown != 0) {
        // The solve takes the first period as a full one; Amortize charges what the short
        // period really runs: its whole periods and its odd days.
        m_shortWholePeriods = dayCounted ? 0 : s.wholePeriods;
        m_oddDays = s.oddDays;
        s.wholePeriods = regular.whole;
        s.oddDays = regular.oddDays;
    }
}

bool TCash_Schedule_Base::acceptsCompounding(Frequency compounding) const {
    return code(compounding) <= 12;
}

void TCash_Schedule_Base::requireCompounding(Frequency compounding) const {
    if (!acceptsCompounding(compounding))
        throw ECashScheduleException(1012);
}

TPeriodicRates TCash_Schedule_Base::ratesFor(Frequency period, Frequency compounding,
                                             long double rate) const {
    return TequRate::periodicRate(period, compounding, settings.daysInYear, rate);
}

void TCash_Schedule_Base::prepareRates() {
    requireCompounding(settings.compounding);
    auto& in = *m_inputs;
    long double rate = settings.nominalRate;
    Frequency previousPeriod = Frequency::Continuous;
    for (std::size_t i = 0; i < in.size(); ++i) {
        TCashInputClass& x = in[i];
        requireCompounding(x.compounding);
        // The periodic rate is per period the interval after the input is counted in (its
        // own series' period, or the next repayment's, see ratePeriod): a change of period
        // needs its own rate as much as a change of compounding does.
        const Frequency period = ratePeriod(i);
        if (i == 0 || x.isRateChange() || x.compounding != in[i - 1].compounding ||
            period != previousPeriod) {
            if (x.isRateChange())
                rate = x.amount;
            if (x.rateUnknown != 0) {
                x.periodicRate = 0;
                x.dailyRate = 0;
            } else {
                const TPeriodicRates r = ratesFor(period, x.compounding, rate);
                x.periodicRate = r.periodic;
                x.dailyRate = r.daily;
            }
        } else {
            x.periodicRate = in[i - 1].periodicRate;
            x.dailyRate = in[i - 1].dailyRate;
        }
        previousPeriod = period;
    }
    computeOddDaysInterest();
}

// The odd days' interest and the charges paid at closing that follow the loan amount
// (points, prepaid days' interest): worked out again whenever a solve changes the loan.
void TCash_Schedule_Base::computeOddDaysInterest() {
    m_oddDaysDailyInterest = 0;
    m_oddDaysInterest = 0;
    TPrepaidFinanceCharges& charges = m_results.prepaidCharges;
    charges.prepaidInterest = 0;
    const TCashInputClass& first = (*m_inputs)[0];
    charges.points = first.isAdvance() && settings.pointsFraction != 0
                         ? first.amount * settings.pointsFraction
                         : 0;
    if (m_firstRepaymentIndex >= 1) {
        const TCashInputClass& before = (*m_inputs)[m_firstRepaymentIndex - 1];
        m_oddDaysDailyInterest = settings.rounding.roundInterest(before.dailyRate * before.amount);
        m_oddDaysInterest = m_oddDays * m_oddDaysDailyInterest;
        charges.prepaidInterest = settings.prepaidDays * m_oddDaysDailyInterest;
    }
    charges.oddDaysInterest = oddDaysPaidAtOrigination() ? m_oddDaysInterest : 0;
}

void TCash_Schedule_Base::setTrialRate(long double rate) {
    requireCompounding(settings.compounding);
    // Inputs in a row mostly share their period and compounding: the rates of the last
    // pair are reused rather than worked out again for every input of a trial.
    bool known = false;
    Frequency lastPeriod = Frequency::Continuous;
    Frequency lastCompounding = Frequency::Continuous;
    TPeriodicRates r;
    for (std::size_t i = 0; i < m_inputs->size(); ++i) {
        TCashInputClass& x = (*m_inputs)[i];
        if (x.rateUnknown == 0)
            continue;
        const Frequency period = ratePeriod(i);
        if (!known || period != lastPeriod || x.compounding != lastCompounding) {
            r = ratesFor(period, x.compounding, rate);
            known = true;
            lastPeriod = period;
            lastCompounding = x.compounding;
        }
        x.periodicRate = r.periodic;
        x.dailyRate = r.daily;
    }
}

void TCash_Schedule_Base::buildTransactions() {
    m_lines.clear();
    m_firstRepaymentLine = -1;
    std::size_t occurrences = 1; // room for a balloon line
    for (const TCashInputClass& x : m_inputs->items)
        occurrences += static_cast<std::size_t>(std::max<int>(x.number, 1));
    if (static_cast<long long>(occurrences) > kMaxScheduleLines + 1)
        throw ECashScheduleException(1054);
    m_lines.reserve(occurrences);
    long double rateInForce = settings.nominalRate;
    for (const TCashInputClass& x : m_inputs->items) {
        if (x.number < 1)
            throw ECashScheduleException(1046);
        if (x.isRateChange())
            rateInForce = x.amount;
        double date = x.date;
        // A merged series steps from its first date as a series starting there.
        const TSeriesAnchor anchor = x.number > 1 ? TSeriesAnchor::of(x.date) : TSeriesAnchor{};
        TSeriesStepper stepper;
        // Every occurrence pays the same amount: rounded once for the series.
        const long double payment =
            !x.isRepayment() ? 0
            : m_exactAmounts ? static_cast<long double>(x.amount)
                             : settings.rounding.roundAmount(x.amount);
        // A series counted in its own period steps exactly one period at a time.
        const Frequency counted = std::min(x.period, x.compounding);
        const bool onePeriodSteps = counted == x.period && isPeriodic(counted);
        for (int occurrence = 0; occurrence < x.number; ++occurrence) {
            TTransactionClass t;
            if (occurrence == 0) {
                t.wholePeriods = x.wholePeriods;
                t.oddDays = static_cast<std::int16_t>(x.oddDays);
            } else {
                // Later occurrences of a merged series sit one period apart.
                const double previous = date;
                date = stepper.next(x.period, previous, anchor);
                if (x.simpleInterest) {
                    t.oddDays = static_cast<std::int16_t>(dayDiff(date, previous));
                } else if (onePeriodSteps) {
                    t.wholePeriods = 1;
                } else {
                    const TPeriodCount c = TcalcDateMathEx::count(counted, date, previous, anchor);
                    t.wholePeriods = c.whole;
                    t.oddDays = static_cast<std::int16_t>(c.oddDays);
                }
            }
            t.date = date;
            t.lineNumber = static_cast<std::int16_t>(m_lines.size());
            t.rowNumber = x.rowNumber;
            t.periodicRate = x.periodicRate;
            t.dailyRate = x.dailyRate;
            t.flowKind = x.flowKind;
            t.specialSeries = x.specialSeries;
            t.period = x.period;
            t.compounding = x.compounding;
            t.simpleInterest = x.simpleInterest;
            t.rateUnknown = x.rateUnknown != 0 ? 1 : 0;
            t.solvedAmount = x.wasUnknown != 0 ? 1 : 0;
            t.rate = rateInForce;
            if (x.isRepayment())
                t.payment = payment;
            else if (x.isAdvance())
                t.advance = x.amount;
            if (m_lines.empty())
                t.balance = t.advance - t.payment;
            if (m_firstRepaymentLine < 0 && x.isRepayment())
                m_firstRepaymentLine = static_cast<int>(m_lines.size());
            m_lines.push_back(t);
        }
    }
}

void TCash_Schedule_Base::compute() {
    if (m_inputs == nullptr)
        throw ECashScheduleException(1003);
    if (!m_setupDone)
        return;
    m_results.prepaidCharges.fees = settings.otherCharges;
    calculate();
    if (m_unknownKind == UnknownKind::None && m_inputs->size() > 1 &&
        (*m_inputs)[1].specialSeries == SpecialSeries::InterestOnly && m_lines.size() > 1)
        m_results.solvedAmount = m_lines[1].interest;
    m_results.apr = computeAprPercent(m_lines, m_results.prepaidCharges);
}

bool TCash_Schedule_Base::oddDaysPaidAtOrigination() const {
    return m_firstRepaymentIndex == 1 && m_firstPeriod == FirstPeriod::Long &&
           settings.oddDaysPaid == OddDaysPaid::WithOrigination;
}

void TCash_Schedule_Base::copyTransactions(TTransactionsList* list) const {
    if (list == nullptr)
        throw ECashScheduleException(1003);
    *list = m_lines;
}

TTransactionsList TCash_Schedule_Base::takeTransactions() {
    return std::move(m_lines);
}

void TCash_Schedule_Base::reuseLineStorage(TTransactionsList&& storage) {
    m_lines = std::move(storage);
    m_lines.clear();
}

// ---- The common course of Calculate ----

void TCash_Schedule_Base::refuseSeries(SpecialSeries kind) const {
    for (const auto& x : m_inputs->items)
        if (x.specialSeries == kind)
            throw ECashScheduleException(1016);
}

// Solves the unknown the setup found; every input that carried an unknown amount takes
// the solved value.
void TCash_Schedule_Base::solveUnknown() {
    switch (m_unknownKind) {
    case UnknownKind::FirstAmount:
    case UnknownKind::OtherAmount: {
        const long double a = solveAmount();
        for (auto& x : m_inputs->items)
            if (x.amountUnknown != 0)
                x.amount = static_cast<double>(a);
        m_results.solvedAmount = a;
        // A solved loan changes the daily interest of the odd days.
        computeOddDaysInterest();
        break;
    }
    case UnknownKind::Number:
        m_results.totalPeriods = solveNumber();
        break;
    case UnknownKind::Rate:
        solveRate();
        break;
    case UnknownKind::None:
        break;
    }
}

void TCash_Schedule_Base::finishInputsAfterSolve() {
    for (auto& x : m_inputs->items)
        x.amountUnknown = 0;
    if (hasAnySeries())
        applySeriesAmounts();
}

// Measure, solve, then build and amortize the lines: the common course of Calculate.
void TCash_Schedule_Base::solveAndBuild() {
    measureIntervals();
    if (m_unknownKind != UnknownKind::Rate)
        prepareRates();
    solveUnknown();
    if (settings.roundingOption == RoundingOption::FirstLoan)
        resolveFirstLoanRounding();
    finishInputsAfterSolve();
    buildTransactions();
    amortize();
}

// ---- Steps shared by the methods' Amortize ----

// The line's interest is rounded and the line settled on the full balance: Interest Only
// pays exactly the interest, Fixed Principal pays its principal plus the interest.
void TCash_Schedule_Base::settleCompoundLine(TTransactionClass& k, const TTransactionClass& p,
                                             long double interest) {
    if (!p.rateUnknown)
        interest = settings.rounding.roundInterest(interest);
    if (k.advance != 0)
        k.advance = settings.rounding.roundAmount(k.advance);
    k.interest = interest;
    switch (k.specialSeries) {
    case SpecialSeries::InterestOnly:
        k.principal = 0;
        k.payment = interest;
        k.balance = p.balance + k.advance;
        break;
    case SpecialSeries::FixedPrincipal:
        k.principal = k.payment;
        k.payment = k.principal + interest;
        k.balance = p.balance + interest - k.payment + k.advance;
        break;
    default:
        k.balance = p.balance + interest - k.payment + k.advance;
        k.principal = k.payment - interest;
        break;
    }
    // A line of the rate search only carries its balance on to the residual; the schedule
    // shown is built again at the rate found.
    if (p.rateUnknown)
        return;
    k.netChange = k.advance - k.payment + interest;
    k.interestPaid = interest;
    k.principalBalance = k.balance;
    addRunningTotals(k, p);
}


void TCash_Schedule_Base::originationLine() {
    TTransactionClass& first = m_lines.front();
    first.netChange = first.balance;
    first.principal = first.payment;
    first.principalBalance = first.balance;
    if (m_firstRepaymentIndex == 1) {
        const TPrepaidFinanceCharges& charges = m_results.prepaidCharges;
        first.interest = charges.points + charges.prepaidInterest;
        first.interest += charges.oddDaysInterest;
        first.interestPaid = first.interest;
    }
    first.totalPayments = first.payment;
    first.totalAdvances = first.advance;
    first.totalPrincipal = first.principal;
    first.totalInterest = first.interest;
}

namespace {
// The daily interest of the odd days, in cents; unrounded while the rate is searched, as
// the line's own interest is, so that the search meets a residual without jumps.
long double oddDaysDailyInterest(long double base, const TTransactionClass& p,
                                 const TRoundingConvention& rounding) {
    const long double daily = base * p.dailyRate;
    return p.rateUnknown ? daily : rounding.roundInterest(daily);
}
} // namespace

long double TCash_Schedule_Base::firstPeriodOddDaysStep(TTransactionClass& k,
                                                        const TTransactionClass& p,
                                                        long double interest,
                                                        long double& pending) {
    pending = 0;
    if (k.lineNumber != m_firstRepaymentLine || m_firstRepaymentLine <= 0 || m_oddDays <= 0)
        return interest;
    if (m_firstPeriod == FirstPeriod::Long && settings.oddDaysPaid == OddDaysPaid::WithFirst) {
        const long double base = m_firstRepaymentIndex > 1 ? p.balance + interest : p.balance;
        const long double b = m_oddDays * oddDaysDailyInterest(base, p, settings.rounding);
        interest += b;
        pending = b;
        if (k.solvedAmount) {
            // The solved payment amortizes the regular first period; the first payment
            // adds the odd days on top.
            k.payment += b;
            writeSolvedPaymentBack(k.date, k.payment);
        }
    } else if (m_firstPeriod == FirstPeriod::Short &&
               settings.shortPeriodPaid < ShortPeriodPaid::ReduceAll) {
        // What the short period runs: its whole periods, then its odd days at the daily
        // interest of the balance they end on.
        long double whole =
            m_shortWholePeriods > 0 ? wholePeriodsInterest(m_shortWholePeriods, p) : 0;
        if (!p.rateUnknown)
            whole = settings.rounding.roundInterest(whole);
        const long double actual =
            whole + m_oddDays * oddDaysDailyInterest(oddDaysBase(p, whole), p, settings.rounding);
        k.wholePeriods = m_shortWholePeriods;
        k.oddDays = static_cast<std::int16_t>(m_oddDays);
        if (settings.shortPeriodPaid == ShortPeriodPaid::ReduceFirst && k.solvedAmount) {
            // The interest the line is charged is in cents, and so is the payment.
            k.payment = k.payment -
                        (p.rateUnknown ? interest : settings.rounding.roundInterest(interest)) +
                        actual;
            writeSolvedPaymentBack(k.date, k.payment);
        }
        interest = actual;
        pending = actual;
    }
    return interest;
}

long double TCash_Schedule_Base::wholePeriodsInterest(int n, const TTransactionClass& p) {
    return m_equFinancial[1].interestFor(n, p.compounding, p.balance, p.periodicRate);
}

long double TCash_Schedule_Base::oddDaysBase(const TTransactionClass& p,
                                             long double wholeInterest) const {
    return p.balance + wholeInterest;
}

// Only the first payment changes: the solved amount stays the regular payment, so the
// document can show the adjusted first payment as a row of its own.
void TCash_Schedule_Base::writeSolvedPaymentBack(double date, long double payment) {
    for (auto& x : m_inputs->items)
        if (x.isRepayment() && x.wasUnknown != 0 && truncatedDay(x.date) == truncatedDay(date)) {
            x.amount = static_cast<double>(payment);
            break;
        }
}

void TCash_Schedule_Base::addRunningTotals(TTransactionClass& k, const TTransactionClass& p) const {
    k.totalPrincipal = p.totalPrincipal + k.principal;
    k.totalPayments = p.totalPayments + k.payment;
    k.totalAdvances = p.totalAdvances + k.advance;
    k.totalInterest = p.totalInterest + k.interest;
}

// A trial schedule of the number search drops the lines that already overshoot.
void TCash_Schedule_Base::trialModeCleanup() {
    m_results.residual = m_lines.back().balance;
    if (!m_trialMode || m_lines.size() <= 2 || std::fabs(m_results.residual) < 0.01L)
        return;
    while (m_lines.size() > 2 && m_lines[m_lines.size() - 2].balance < 0)
        m_lines.pop_back();
    m_results.residual = m_lines.back().balance;
}

void TCash_Schedule_Base::finishAmortize(const AmortizeEnding& ending) {
    trialModeCleanup();
    // The split is of the last line the loop settled, before rounding may add a balloon.
    const std::size_t lastLoopLine = m_lines.size() - 1;
    if (!ending.roundingWaitsForNumber || m_inputs->back().number != -1)
        applyRounding();
    if (ending.splitLastLine) {
        // A loan paid off early has lost the lines after the one that paid it off.
        setPrincipalInterestSplit(std::min(lastLoopLine, m_lines.size() - 1));
    } else {
        m_results.finalPrincipal = 0;
        m_results.interestDue = 0;
    }
    const TTransactionClass& last = m_lines.back();
    m_results.totalPrincipal = last.totalPrincipal;
    m_results.totalPayments = last.totalPayments;
    m_results.totalInterest = last.totalInterest;
}

void TCash_Schedule_Base::setPrincipalInterestSplit(std::size_t lastLoopLine) {
    const TTransactionClass& last = m_lines[lastLoopLine];
    m_results.finalPrincipal = last.balance;
    m_results.interestDue = 0;
    if (last.interest > 0 && last.interest > last.payment && lastLoopLine > 0) {
        m_results.finalPrincipal = m_lines[lastLoopLine - 1].balance;
        m_results.interestDue = last.interest - last.payment + last.unpaidInterest;
    }
}
