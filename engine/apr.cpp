// Annual percentage rate by the actuarial method with unit periods (see apr.h for the
// sign and time conventions).
#include "apr.h"

#include "calc_date_math_ex.h"
#include "equations.h"
#include "secant_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kFirstPeriodicCode = 2; // Weekly
constexpr int kLastPeriodicCode = 11; // Annually
constexpr long double kStartRate = 0.1L;
constexpr long double kStep = 0.000009L; // difference step and tolerance of the iteration
constexpr int kIterationLimit = 200;
constexpr long double kLowestBase = -1.0L;
constexpr long double kClampedRate = -0.999L;
constexpr long double kDaysInYear = 365.0L;
constexpr int kDaysPerMonth = 30;

long double wholeDays(double date) {
    return std::trunc(static_cast<long double>(date));
}

long double daysBetween(double earlier, double later) {
    return wholeDays(later) - wholeDays(earlier);
}

// Period count of `code` from `earlier` to `later` for the series that starts at
// `earlier` (its day of month and month-end rule).
TPeriodCount countFrom(double earlier, double later, Frequency code) {
    return TcalcDateMathEx::count(code, later, earlier, TSeriesAnchor::of(earlier));
}

// Splits a time in unit periods into whole periods and a fraction in [0, 1).
void setTime(TAPRCashFlowRec& flow, long double periods) {
    const long double whole = std::floor(periods);
    flow.wholePeriods = static_cast<double>(whole);
    flow.fraction = static_cast<double>(periods - whole);
}

// Day spans an interval of exactly one period of a code can have, with room to spare for
// short months and month ends; anything outside cannot match, so the period count (the
// costly part of choosing the unit period) is skipped for it.
bool daysCanBeOnePeriod(double earlier, double later, Frequency code) {
    struct Span {
        int low, high;
    };
    static constexpr Span kSpans[12] = {{0, 0},   {0, 0},     {7, 7},     {14, 14},
                                        {12, 17}, {28, 28},   {26, 33},   {56, 64},
                                        {86, 95}, {116, 126}, {177, 187}, {359, 370}};
    const int c = ::code(code);
    if (c < 2 || c > 11)
        return true;
    const double days = std::trunc(later) - std::trunc(earlier);
    return days >= kSpans[c].low && days <= kSpans[c].high;
}

long long monthIndex(const CivilDate& d) {
    return static_cast<long long>(d.year) * 12 + d.month;
}

bool isExactlyOnePeriod(double earlier, double later, Frequency code) {
    if (!daysCanBeOnePeriod(earlier, later, code))
        return false;
    // Two dates on one day of month that every month has, whole periods of months apart:
    // no count needed.
    if (const int months = monthsPerPeriod(code); months != 0) {
        const CivilDate e = civilFromSerial(earlier);
        const CivilDate l = civilFromSerial(later);
        if (e.day == l.day && e.day <= 28)
            return monthIndex(l) - monthIndex(e) == months;
    }
    const TPeriodCount c = countFrom(earlier, later, code);
    return c.whole == 1 && c.periods - c.whole < apr::kOneDayOfYear;
}

// Unit period when no interval matches a standard period: by the average spacing.
Frequency unitFromAverageInterval(long long days) {
    if (days <= 3)
        return Frequency::Daily;
    if (days <= 10)
        return Frequency::Weekly;
    if (days <= 14)
        return Frequency::BiWeekly;
    if (days == 15)
        return Frequency::TwiceMonthly;
    if (days <= 28)
        return Frequency::Every4Weeks;
    if (days <= 45)
        return Frequency::Monthly;
    if (days <= 75)
        return Frequency::BiMonthly;
    if (days <= 135)
        return Frequency::Quarterly;
    if (days <= 272)
        return Frequency::Semiannually;
    return Frequency::Annually;
}

// `d` moved back `months` calendar months onto its own day of month, or onto the last day
// of a month too short for it.
CivilDate monthsBack(const CivilDate& d, long long months) {
    const long long index = static_cast<long long>(d.year) * 12 + (d.month - 1) - months;
    const int year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = static_cast<int>(index - static_cast<long long>(year) * 12) + 1;
    return {year, month, std::min(d.day, daysInMonth(year, month))};
}

// Whole calendar months counted back from `date` while the month stepped to is not before
// `origin`, and the days left from `origin` to where the count stopped.
struct TMonthsBack {
    long long months = 0;
    long double days = 0;
};

TMonthsBack monthsBackFrom(double origin, const CivilDate& o, double date) {
    const CivilDate d = civilFromSerial(date);
    long long months = (static_cast<long long>(d.year) * 12 + d.month) -
                       (static_cast<long long>(o.year) * 12 + o.month);
    while (months > 0 && monthsBack(d, months) < o)
        --months;
    const CivilDate start = months > 0 ? monthsBack(d, months) : d;
    const double startSerial = serialFromCivil(start.year, start.month, start.day);
    return {std::max(0LL, months), daysBetween(origin, startSerial)};
}

// Months counted back and the days left, in unit periods of a month-based `unit` below a
// year: 30-day months plus the days.
long double monthPeriods(const TMonthsBack& back, Frequency unit) {
    return (static_cast<long double>(back.months) * kDaysPerMonth + back.days) /
           daysPerPeriod(unit);
}

// Time of a flow at `date` in unit periods of `unit` (Weekly..Annually) from `origin` (the
// civil date `o`), as the actuarial method counts it: whole unit periods back from the
// flow's own date, the days left over to the advance a fraction of a unit period. Weeks
// count days; months are counted back on the flow's day of month, each as 30 days; a year
// is twelve months, and what is left of it months / 12 or, when it is no whole number of
// months, days / 365.
long double periodsFrom(double origin, const CivilDate& o, double date, Frequency unit) {
    switch (unit) {
    case Frequency::Weekly:
    case Frequency::BiWeekly:
    case Frequency::Every4Weeks:
        return daysBetween(origin, date) / daysPerPeriod(unit);
    case Frequency::Annually: {
        const TMonthsBack back = monthsBackFrom(origin, o, date);
        const long long years = back.months / 12;
        if (back.days == 0)
            return years + static_cast<long double>(back.months % 12) / 12;
        const CivilDate start = monthsBack(civilFromSerial(date), years * 12);
        return years +
               daysBetween(origin, serialFromCivil(start.year, start.month, start.day)) /
                   kDaysInYear;
    }
    default:
        // Monthly, Twice Monthly and BiMonthly..Semiannually: 30-day months plus the days.
        return monthPeriods(monthsBackFrom(origin, o, date), unit);
    }
}

bool sameDayOrBothMonthEnds(double a, double b) {
    return civilFromSerial(a).day == civilFromSerial(b).day ||
           (TcalcDateMathEx::isMonthEnd(a) && TcalcDateMathEx::isMonthEnd(b));
}

// `date` moved back `years` years along the annual series of `origin`.
double yearsBack(double origin, double date, int years) {
    const TSeriesAnchor anchor = TSeriesAnchor::of(origin);
    double w = date;
    for (int i = 0; i < years; ++i)
        w = TcalcDateMathEx::previous(Frequency::Annually, w, anchor);
    return w;
}

// base^-n for many whole n with one base, each by the very multiplications of
// TequPower::power (the same squarings of the base, multiplied in the same order), so the
// bits are the same; the squarings are made once for all the flows of an evaluation.
class TInversePowers {
public:
    explicit TInversePowers(long double base) : m_base(base) { m_squares[0] = base; }

    long double of(long double n) {
        if (n == 0)
            return 1;
        if (n != std::trunc(n) || n > 2147483647.0L || n < 0)
            return TequPower::power(-n, m_base);
        auto bits = static_cast<std::uint64_t>(n);
        long double result = 1;
        for (std::size_t j = 0; bits != 0; ++j, bits >>= 1) {
            if (j == m_known) {
                m_squares[j] = j == 0 ? m_base : m_squares[j - 1] * m_squares[j - 1];
                ++m_known;
            }
            if (bits & 1u)
                result *= m_squares[j];
        }
        return 1 / result;
    }

private:
    long double m_base;
    std::array<long double, 32> m_squares{};
    std::size_t m_known = 0;
};

} // namespace

namespace apr {

// The flows of buildFlows into `flows`, whose storage is used again.
static void fillFlows(TAPRCashFlowList& flows, const TTransactionsList& lines,
                      long double pointsAmount, long double otherCharges) {
    flows.clear();
    flows.reserve(lines.size());
    for (const TTransactionClass& line : lines) {
        TAPRCashFlowRec flow;
        flow.date = line.date;
        flow.amount = line.payment - line.advance;
        flows.push_back(flow);
    }
    // Prepaid finance charges: the borrower receives that much less at the start.
    if (!flows.empty())
        flows.front().amount += pointsAmount + otherCharges;
}

TAPRCashFlowList buildFlows(const TTransactionsList& lines, long double pointsAmount,
                            long double otherCharges) {
    TAPRCashFlowList flows;
    fillFlows(flows, lines, pointsAmount, otherCharges);
    return flows;
}

Frequency chooseUnitPeriod(const TAPRCashFlowList& flows) {
    const std::size_t n = flows.size();
    if (n < 2)
        return Frequency::Daily;
    const std::size_t majority = n / 2;
    std::array<std::size_t, kLastPeriodicCode + 1> matches{};
    for (int s = kFirstPeriodicCode; s <= kLastPeriodicCode; ++s) {
        const Frequency code = frequencyFromCode(s);
        for (std::size_t k = n - 1; k >= 1; --k) {
            if (!isExactlyOnePeriod(flows[k - 1].date, flows[k].date, code))
                continue;
            if (++matches[s] > majority)
                return code;
        }
    }
    int best = 0;
    for (int s = kFirstPeriodicCode; s <= kLastPeriodicCode; ++s)
        if (matches[s] > 0 && (best == 0 || matches[s] > matches[best]))
            best = s;
    if (best != 0)
        return frequencyFromCode(best);

    long double totalDays = 0;
    for (std::size_t k = 1; k < n; ++k)
        totalDays += daysBetween(flows[k - 1].date, flows[k].date);
    const auto average = static_cast<long long>(std::trunc(totalDays / (n - 1)));
    return unitFromAverageInterval(average);
}

void measureFlowTimes(TAPRCashFlowList& flows, Frequency unit) {
    if (flows.empty())
        return;
    const double origin = flows.front().date;
    const CivilDate originDate = civilFromSerial(origin);
    // A flow one calendar month after the one before on the same day (one every month
    // has) counts back to where that one did, a month more.
    const bool byMonths = monthsPerPeriod(unit) != 0 && unit != Frequency::Annually;
    CivilDate before{};
    TMonthsBack beforeBack;
    bool beforeKnown = false;
    for (std::size_t k = 1; k < flows.size(); ++k) {
        TAPRCashFlowRec& flow = flows[k];
        if (unit == Frequency::Daily) {
            flow.days = static_cast<std::int32_t>(daysBetween(origin, flow.date));
            flow.wholePeriods = 0;
            flow.fraction = 0;
        } else if (byMonths) {
            const CivilDate d = civilFromSerial(flow.date);
            TMonthsBack back;
            if (beforeKnown && d.day == before.day && d.day <= 28 &&
                monthIndex(d) == monthIndex(before) + 1)
                back = {beforeBack.months + 1, beforeBack.days};
            else
                back = monthsBackFrom(origin, originDate, flow.date);
            before = d;
            beforeBack = back;
            beforeKnown = true;
            setTime(flow, monthPeriods(back, unit));
        } else {
            setTime(flow, periodsFrom(origin, originDate, flow.date, unit));
        }
    }
}

void measureSinglePayment(TAPRCashFlowList& flows) {
    if (flows.size() < 2)
        return;
    const double origin = flows[0].date;
    TAPRCashFlowRec& payment = flows[1];
    const long double elapsed = daysBetween(origin, payment.date);
    if (elapsed <= 0) {
        // Paid when advanced: no time elapses, so the flow is not discounted at all.
        payment.wholePeriods = 0;
        payment.fraction = 0;
        payment.periodsPerYear = 1;
        return;
    }
    const int years = countFrom(origin, payment.date, Frequency::Annually).whole;
    if (years >= 1) {
        // A year is the unit period; the part beyond the whole years is a fraction of it.
        const double w = yearsBack(origin, payment.date, years);
        long double fractionOfYear = 0;
        if (sameDayOrBothMonthEnds(origin, w))
            fractionOfYear = countFrom(origin, w, Frequency::Monthly).periods / 12;
        else
            fractionOfYear = daysBetween(origin, w) / kDaysInYear;
        payment.periodsPerYear = 1;
        setTime(payment, years + fractionOfYear);
        return;
    }
    // Under a year: the term itself is the unit period.
    payment.wholePeriods = 1;
    payment.fraction = 0;
    payment.periodsPerYear = static_cast<double>(kDaysInYear / elapsed);
    if (sameDayOrBothMonthEnds(origin, payment.date)) {
        const int months = countFrom(origin, payment.date, Frequency::Monthly).whole;
        if (months > 0)
            payment.periodsPerYear = 12.0 / months;
    }
}

TAprBasis equationBasis(const TAPRCashFlowList& flows, Frequency unit) {
    TAprBasis basis;
    if (flows.size() <= 2) {
        basis.periodsPerYear = flows.size() == 2 ? flows[1].periodsPerYear : 0;
        return basis;
    }
    basis.periodsPerYear = periodsPerYear(unit);
    basis.inDays = unit == Frequency::Daily;
    return basis;
}

long double presentValue(const TAPRCashFlowList& flows, const TAprBasis& basis, long double x) {
    if (flows.empty())
        return 0;
    const long double i = x / basis.periodsPerYear; // rate per unit period
    TInversePowers discount(1 + i);
    // The flows come in time order, mostly one unit period apart: the discount of a flow
    // one period after the last is that one's times 1 / (1 + i), one multiplication
    // instead of a power.
    const long double onePeriod = 1 / (1 + i);
    long double lastTime = 0; // no time, no discount
    long double lastDiscount = 1;
    long double sum = flows.front().amount;
    for (std::size_t k = 1; k < flows.size(); ++k) {
        const TAPRCashFlowRec& flow = flows[k];
        if (flow.amount == 0)
            continue;
        const auto time = static_cast<long double>(basis.inDays ? flow.days : flow.wholePeriods);
        if (time != lastTime) {
            lastDiscount = !basis.inDays && time == lastTime + 1 ? lastDiscount * onePeriod
                                                                 : discount.of(time);
            lastTime = time;
        }
        if (basis.inDays || flow.fraction == 0)
            sum += flow.amount * lastDiscount;
        else
            sum += flow.amount * lastDiscount / (1 + static_cast<long double>(flow.fraction) * i);
    }
    return sum;
}

bool rateIsDefined(const TAPRCashFlowList& flows) {
    bool owed = false;
    bool repaid = false;
    bool timeElapses = false;
    for (std::size_t k = 0; k < flows.size(); ++k) {
        const TAPRCashFlowRec& flow = flows[k];
        if (flow.amount < 0)
            owed = true;
        if (flow.amount > 0)
            repaid = true;
        if (k > 0 && flow.amount != 0 &&
            (flow.wholePeriods > 0 || flow.fraction > 0 || flow.days != 0))
            timeElapses = true;
    }
    return owed && repaid && timeElapses;
}

long double solveRate(const TAPRCashFlowList& flows, const TAprBasis& basis) {
    TSecantOptions o;
    o.start = kStartRate;
    o.step = kStep;
    o.tolerance = kStep;
    o.cap = kIterationLimit;
    o.lowest = kLowestBase;
    o.clampTo = kClampedRate;
    o.valuesMustBeFinite = true;
    return secantSearch([&](long double x) { return presentValue(flows, basis, x); }, o).root;
}

} // namespace apr

long double computeAprPercent(const TTransactionsList& lines,
                              const TPrepaidFinanceCharges& charges) {
    return computeAprPercent(lines, charges.total(), 0);
}

TDisclosureFigures disclosureFigures(const TTransactionsList& lines,
                                     const TPrepaidFinanceCharges& charges,
                                     long double aprPercent) {
    TDisclosureFigures f;
    f.apr = aprPercent;
    long double advanced = 0;
    long double paid = 0;
    for (const TTransactionClass& line : lines) {
        advanced += line.advance;
        paid += line.payment;
    }
    f.totalOfPayments = roundCents(paid);
    f.amountFinanced = roundCents(advanced - charges.total());
    // The finance charge is what the payments cost beyond the credit, so the three
    // amounts always add up to the cent.
    f.financeCharge = f.totalOfPayments - f.amountFinanced;
    return f;
}

long double computeAprPercent(const TTransactionsList& lines, long double pointsAmount,
                              long double otherCharges) {
    try {
        // Storage kept by the thread from one APR to the next: a long schedule's flows
        // would otherwise be mapped in afresh on every calculation.
        thread_local TAPRCashFlowList flows;
        apr::fillFlows(flows, lines, pointsAmount, otherCharges);
        if (flows.size() < 2)
            return 0;
        Frequency unit = Frequency::Annually;
        if (flows.size() >= 3) {
            unit = apr::chooseUnitPeriod(flows);
            apr::measureFlowTimes(flows, unit);
        } else {
            apr::measureSinglePayment(flows);
        }
        if (!apr::rateIsDefined(flows))
            return 0;
        const TAprBasis basis = apr::equationBasis(flows, unit);
        if (!(basis.periodsPerYear > 0))
            return 0;
        const long double percent = 100 * apr::solveRate(flows, basis);
        return std::isfinite(percent) ? percent : 0;
    } catch (...) {
        return 0;
    }
}
