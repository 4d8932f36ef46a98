// Date stepper of the engine.
//
// Serial numbers count days from 30 December 1899 (serial 0); the fraction of a day is
// ignored everywhere a calendar date is needed. Serials are clamped to 1 January 0001 ..
// 31 December 9999 before conversion, so any double maps to a valid calendar date.
// Month codes step by calendar months with the month-end and preferred-day rules; the
// fixed-day codes (weekly, biweekly, every 4 weeks, daily) step by whole days. Month
// steps work on calendar dates, so a walk of many steps converts only at its ends.
#include "calc_date_math_ex.h"

#include "engine_exceptions.h"
#include "series_stepper.h"

#include <algorithm>
#include <cmath>

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (Hinnant's algorithm).
constexpr long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr long long kSerialEpoch = -daysFromCivil(1899, 12, 30); // 25569
constexpr double kMinSerial = static_cast<double>(daysFromCivil(1, 1, 1) + kSerialEpoch);
constexpr double kMaxSerial = static_cast<double>(daysFromCivil(9999, 12, 31) + kSerialEpoch);

// Steps a month code may take before a count gives up; the whole supported calendar
// holds fewer than 240,000 half-months, so only a stepping fault reaches it.
constexpr int kMaxCountSteps = 400000;

// Months of the month rule for codes 6-10; a year steps by its own rule.
int monthsOf(Frequency code) {
    return code == Frequency::Annually ? 0 : monthsPerPeriod(code);
}

// Days of the fixed-day codes; 1 for the day-counted and unknown codes.
int fixedDaysOf(Frequency code) {
    switch (code) {
    case Frequency::Weekly:
        return 7;
    case Frequency::BiWeekly:
        return 14;
    case Frequency::Every4Weeks:
        return 28;
    default:
        return 1;
    }
}

bool isFixedDayCode(Frequency code) {
    return code != Frequency::TwiceMonthly && monthsOf(code) == 0 && code != Frequency::Annually;
}

struct YearMonth {
    int year;
    int month;
};

YearMonth addMonths(int year, int month, int months) {
    const int index = year * 12 + (month - 1) + months;
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    return {y, index - y * 12 + 1};
}

CivilDate clampedDay(YearMonth ym, int day) {
    return {ym.year, ym.month, std::clamp(day, 1, daysInMonth(ym.year, ym.month))};
}

CivilDate lastDayOf(YearMonth ym) {
    return {ym.year, ym.month, daysInMonth(ym.year, ym.month)};
}

bool isLastDay(const CivilDate& d) {
    return d.day == daysInMonth(d.year, d.month);
}

double serialOf(const CivilDate& d) {
    return serialFromCivil(d.year, d.month, d.day);
}

double wholeDay(double serial) {
    if (std::isnan(serial))
        return 0;
    return std::trunc(std::clamp(serial, kMinSerial, kMaxSerial));
}

// ---- steps of the calendar codes on calendar dates ----

CivilDate monthRuleForward(int months, const CivilDate& d, TSeriesAnchor a) {
    const YearMonth target = addMonths(d.year, d.month, months);
    if (isLastDay(d)) {
        if (a.monthEnd)
            return lastDayOf(target);
        // Off February's end the series goes back to the day it started on.
        if (d.month == 2)
            return clampedDay(target, a.preferredDay);
        return clampedDay(target, d.day);
    }
    if ((d.day == 29 || d.day == 30) && target.month == 2)
        return lastDayOf(target);
    return clampedDay(target, d.day);
}

CivilDate monthRuleBack(int months, const CivilDate& d, TSeriesAnchor a) {
    const int length = daysInMonth(d.year, d.month);
    const YearMonth target = addMonths(d.year, d.month, -months);
    if (d.day < 28 || length == 31 || (length == 30 && d.day <= 29))
        return clampedDay(target, d.day);
    if (d.month == 2) {
        if (a.monthEnd)
            return lastDayOf(target);
        return clampedDay(target, a.preferredDay);
    }
    // The 30th of a 30-day month.
    if (a.monthEnd)
        return lastDayOf(target);
    return clampedDay(target, d.day);
}

CivilDate halfMonthForward(const CivilDate& d, TSeriesAnchor a) {
    const int length = daysInMonth(d.year, d.month);
    if (d.day < 15) {
        if (d.month == 2 && d.day == 14 && !isLeapYear(d.year))
            return {d.year, 2, 28};
        return clampedDay({d.year, d.month}, d.day + 15);
    }
    if (d.day == 15) {
        if (a.preferredDay == 30 && d.month != 2)
            return {d.year, d.month, 30};
        return {d.year, d.month, length};
    }
    const YearMonth next = addMonths(d.year, d.month, 1);
    const int day = d.day == length ? 15 : d.day - 15;
    return clampedDay(next, day);
}

CivilDate halfMonthBack(const CivilDate& d, TSeriesAnchor a) {
    const YearMonth prev = addMonths(d.year, d.month, -1);
    if (d.day < 15) {
        if (prev.month == 2 && d.day == 14 && !isLeapYear(prev.year))
            return {prev.year, 2, 28};
        return clampedDay(prev, d.day + 15);
    }
    if (d.day == 15) {
        if (a.preferredDay == 30 && prev.month != 2)
            return {prev.year, prev.month, 30};
        return lastDayOf(prev);
    }
    const int day = d.day == daysInMonth(d.year, d.month) ? 15 : d.day - 15;
    return {d.year, d.month, day};
}

CivilDate annualStep(int years, const CivilDate& d, TSeriesAnchor a) {
    const int year = d.year + years;
    if (a.monthEnd && d.month == 2 && d.day == daysInMonth(d.year, 2))
        return {year, 2, daysInMonth(year, 2)};
    return clampedDay({year, d.month}, d.day);
}

// One step of a calendar code (months, half months, years).
CivilDate calendarStep(Frequency code, const CivilDate& d, TSeriesAnchor a, bool forward) {
    if (const int months = monthsOf(code))
        return forward ? monthRuleForward(months, d, a) : monthRuleBack(months, d, a);
    if (code == Frequency::TwiceMonthly)
        return forward ? halfMonthForward(d, a) : halfMonthBack(d, a);
    return annualStep(forward ? 1 : -1, d, a);
}

// Once a month or year series reaches a day that every month has (below the 28th, or
// any day outside February for a yearly step), each further step back keeps that day,
// so the rest of the walk is a month count. Returns true after finishing the walk.
bool jumpWhileDayIsKept(Frequency code, const CivilDate& e, long long& whole, CivilDate& a) {
    const int months = monthsPerPeriod(code);
    if (months == 0)
        return false;
    if (!(a.day < 28 || (code == Frequency::Annually && a.month != 2)))
        return false;
    const long long from = static_cast<long long>(a.year) * 12 + (a.month - 1);
    const long long to = static_cast<long long>(e.year) * 12 + (e.month - 1);
    long long steps = (from - to) / months;
    if (steps > 0 && from - steps * months == to && a.day < e.day)
        --steps;
    if (steps <= 0)
        return true;
    const YearMonth target = addMonths(a.year, a.month, -static_cast<int>(steps * months));
    whole += steps;
    a = {target.year, target.month, a.day};
    if (whole > kMaxCountSteps)
        throw EFinanceException(424);
    return true;
}

bool hintApplies(const TCountHint* hint, Frequency code, double first, TSeriesAnchor a) {
    return hint != nullptr && hint->valid && hint->code == code && hint->earlier == first &&
           hint->anchor == a;
}

// Walks back from `l` while the dates stay on or after `e`; the last date reached is the
// anchor. Meeting the later date of the hint's count, the rest of the walk is that count's.
void walkBack(Frequency code, const CivilDate& l, const CivilDate& e, TSeriesAnchor a,
              const TCountHint* hint, long long& whole, CivilDate& reached) {
    whole = 0;
    reached = l;
    for (CivilDate stepped = calendarStep(code, l, a, false); stepped >= e;
         stepped = calendarStep(code, stepped, a, false)) {
        ++whole;
        reached = stepped;
        if (whole > kMaxCountSteps)
            throw EFinanceException(424);
        if (jumpWhileDayIsKept(code, e, whole, reached))
            return;
        if (hint != nullptr && stepped == hint->from) {
            whole += hint->whole;
            reached = hint->reached;
            return;
        }
    }
}

// A short month cut the series' day, or a half month ended on a month's end: the earlier
// date still starts a whole period.
void adjustForShortMonths(Frequency code, const CivilDate& l, const CivilDate& e,
                          TSeriesAnchor a, long long& whole, bool& anchoredAtFirst) {
    const int c = ::code(code);
    if (c >= 6 && c <= 11) {
        const bool lateMonthEnd = isLastDay(l);
        const bool leapFeb28 = l.month == 2 && l.day == 28 && isLeapYear(l.year);
        if ((lateMonthEnd && !a.monthEnd) || leapFeb28) {
            if (l.day < e.day) {
                anchoredAtFirst = true;
                if (!a.monthEnd)
                    ++whole;
            } else if (l.day == e.day) {
                anchoredAtFirst = true;
            }
        }
    } else if (code == Frequency::TwiceMonthly) {
        if ((l.day == 15 && (e.day == 30 || e.day == 31)) ||
            (l.month == 2 && l.day == 28 &&
             (e.day == 13 || e.day == 14 || e.day == 28 || e.day == 29)) ||
            (l.month == 2 && l.day == 29 && (e.day == 14 || e.day == 29)))
            anchoredAtFirst = true;
    }
}

TPeriodCount finishCount(Frequency code, long long whole, double anchor, double first,
                         double last) {
    TPeriodCount r;
    r.whole = static_cast<int>(whole);
    r.oddDays = static_cast<int>(whole >= 1 ? anchor - first : last - first);
    const int perPeriod = std::max(1, daysPerPeriod(code));
    r.periods = static_cast<long double>(whole) + static_cast<long double>(r.oddDays) / perPeriod;
    return r;
}

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int monthsPerPeriod(Frequency code) {
    switch (code) {
    case Frequency::Monthly:
        return 1;
    case Frequency::BiMonthly:
        return 2;
    case Frequency::Quarterly:
        return 3;
    case Frequency::FourMonth:
        return 4;
    case Frequency::Semiannually:
        return 6;
    case Frequency::Annually:
        return 12;
    default:
        return 0;
    }
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

double serialFromCivil(int year, int month, int day) {
    // Out-of-range months roll into neighbouring years so callers may add months freely.
    const YearMonth ym = addMonths(year, 1, month - 1);
    return static_cast<double>(daysFromCivil(ym.year, ym.month, day) + kSerialEpoch);
}

CivilDate civilFromSerial(double serial) {
    const long long z = static_cast<long long>(wholeDay(serial)) - kSerialEpoch + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

TSeriesAnchor TSeriesAnchor::of(double date) {
    const CivilDate d = civilFromSerial(date);
    return {isLastDay(d), d.day};
}

void TcalcDateMathEx::setReference(double date) {
    referenceDate = date;
    const TSeriesAnchor a = TSeriesAnchor::of(date);
    monthEnd = a.monthEnd;
    preferredDay = a.preferredDay;
}

double TcalcDateMathEx::endOfMonth(double date) {
    const CivilDate d = civilFromSerial(date);
    return serialFromCivil(d.year, d.month, daysInMonth(d.year, d.month));
}

bool TcalcDateMathEx::isMonthEnd(double date) {
    return isLastDay(civilFromSerial(date));
}

double TcalcDateMathEx::next(Frequency code, double date, TSeriesAnchor anchor) {
    if (isFixedDayCode(code))
        return date + fixedDaysOf(code);
    return serialOf(calendarStep(code, civilFromSerial(date), anchor, true));
}

double TcalcDateMathEx::previous(Frequency code, double date, TSeriesAnchor anchor) {
    if (isFixedDayCode(code))
        return date - fixedDaysOf(code);
    return serialOf(calendarStep(code, civilFromSerial(date), anchor, false));
}

double TSeriesStepper::next(Frequency code, double date, TSeriesAnchor anchor) {
    if (isFixedDayCode(code))
        return date + fixedDaysOf(code);
    const CivilDate from = m_known && date == m_serial ? m_civil : civilFromSerial(date);
    m_civil = calendarStep(code, from, anchor, true);
    m_serial = serialOf(m_civil);
    // Beyond the supported calendar a serial converts to its clamped date instead.
    m_known = m_serial >= kMinSerial && m_serial <= kMaxSerial;
    return m_serial;
}

TPeriodCount TcalcDateMathEx::count(Frequency code, double later, double earlier,
                                    TSeriesAnchor anchor, TCountHint* hint) {
    const double last = wholeDay(later);
    const double first = wholeDay(earlier);
    if (last == first)
        return {};
    if (code == Frequency::Continuous || code == Frequency::Daily)
        return {0, static_cast<int>(last - first), 0};

    if (isFixedDayCode(code)) {
        // Fixed-length steps: the walk's result in closed form.
        const int step = fixedDaysOf(code);
        long long whole = 0;
        double reached = last;
        if (last - first >= step) {
            whole = static_cast<long long>((last - first) / step);
            reached = last - static_cast<double>(whole) * step;
        }
        if (reached == first)
            return {static_cast<int>(whole), 0, static_cast<long double>(whole)};
        return finishCount(code, whole, reached, first, last);
    }

    const CivilDate l = civilFromSerial(last);
    const CivilDate e = civilFromSerial(first);
    const bool hinted = hintApplies(hint, code, first, anchor);
    long long whole = 0;
    CivilDate reached;
    walkBack(code, l, e, anchor, hinted ? hint : nullptr, whole, reached);
    if (hint != nullptr)
        *hint = {true, code, first, anchor, l, whole, reached};

    if (reached == e && code != Frequency::TwiceMonthly)
        return {static_cast<int>(whole), 0, static_cast<long double>(whole)};
    bool anchoredAtFirst = false;
    adjustForShortMonths(code, l, e, anchor, whole, anchoredAtFirst);
    return finishCount(code, whole, anchoredAtFirst ? first : serialOf(reached), first, last);
}

int TcalcDateMathEx::countPeriods(Frequency code, double later, double earlier) {
    const TPeriodCount c = count(code, later, earlier, anchor());
    oddDays = c.oddDays;
    fractionalPeriods = c.periods;
    return c.whole;
}
