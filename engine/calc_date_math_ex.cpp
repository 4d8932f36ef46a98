// Date stepper of the engine.
//
// Serial numbers count days from 30 December 1899 (serial 0); the fraction of a day is
// ignored everywhere a calendar date is needed. Serials are clamped to 1 January 0001 ..
// 31 December 9999 before conversion, so any double maps to a valid calendar date.
// Month codes step by calendar months with the month-end and preferred-day rules; the
// fixed-day codes (weekly, biweekly, every 4 weeks, daily) step by whole days.
#include "calc_date_math_ex.h"

#include "engine_exceptions.h"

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

// Steps a month code may take before countPeriods gives up; the whole supported
// calendar holds fewer than 240,000 half-months, so only a stepping fault reaches it.
constexpr int kMaxCountSteps = 400000;

// Months of the month rule for codes 6-10.
int monthsOf(Frequency code) {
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
    default:
        return 0;
    }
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

double serialClamped(int year, int month, int day) {
    return serialFromCivil(year, month, std::clamp(day, 1, daysInMonth(year, month)));
}

double lastDayOf(YearMonth ym) {
    return serialFromCivil(ym.year, ym.month, daysInMonth(ym.year, ym.month));
}

double wholeDay(double serial) {
    if (std::isnan(serial))
        return 0;
    return std::trunc(std::clamp(serial, kMinSerial, kMaxSerial));
}

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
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

void TcalcDateMathEx::setReference(double date) {
    referenceDate = date;
    monthEnd = isMonthEnd(date);
    preferredDay = civilFromSerial(date).day;
}

double TcalcDateMathEx::endOfMonth(double date) {
    const CivilDate d = civilFromSerial(date);
    return serialFromCivil(d.year, d.month, daysInMonth(d.year, d.month));
}

bool TcalcDateMathEx::isMonthEnd(double date) {
    const CivilDate d = civilFromSerial(date);
    return d.day == daysInMonth(d.year, d.month);
}

double TcalcDateMathEx::stepForward(Frequency code, double date) const {
    if (const int months = monthsOf(code))
        return monthRuleForward(months, civilFromSerial(date));
    if (code == Frequency::TwiceMonthly)
        return halfMonthForward(civilFromSerial(date));
    if (code == Frequency::Annually)
        return annualStep(1, civilFromSerial(date));
    return date + fixedDaysOf(code);
}

double TcalcDateMathEx::stepBack(Frequency code, double date) const {
    if (const int months = monthsOf(code))
        return monthRuleBack(months, civilFromSerial(date));
    if (code == Frequency::TwiceMonthly)
        return halfMonthBack(civilFromSerial(date));
    if (code == Frequency::Annually)
        return annualStep(-1, civilFromSerial(date));
    return date - fixedDaysOf(code);
}

double TcalcDateMathEx::monthRuleForward(int months, const CivilDate& d) const {
    const YearMonth target = addMonths(d.year, d.month, months);
    if (d.day == daysInMonth(d.year, d.month)) {
        if (monthEnd)
            return lastDayOf(target);
        // Off February's end the series goes back to the day it started on.
        if (d.month == 2)
            return serialClamped(target.year, target.month, preferredDay);
        return serialClamped(target.year, target.month, d.day);
    }
    if ((d.day == 29 || d.day == 30) && target.month == 2)
        return lastDayOf(target);
    return serialClamped(target.year, target.month, d.day);
}

double TcalcDateMathEx::monthRuleBack(int months, const CivilDate& d) const {
    const int length = daysInMonth(d.year, d.month);
    const YearMonth target = addMonths(d.year, d.month, -months);
    if (d.day < 28 || length == 31 || (length == 30 && d.day <= 29))
        return serialClamped(target.year, target.month, d.day);
    if (d.month == 2) {
        if (monthEnd)
            return lastDayOf(target);
        return serialClamped(target.year, target.month, preferredDay);
    }
    // The 30th of a 30-day month.
    if (monthEnd)
        return lastDayOf(target);
    return serialClamped(target.year, target.month, d.day);
}

double TcalcDateMathEx::halfMonthForward(const CivilDate& d) const {
    const int length = daysInMonth(d.year, d.month);
    if (d.day < 15) {
        if (d.month == 2 && d.day == 14 && !isLeapYear(d.year))
            return serialFromCivil(d.year, 2, 28);
        return serialClamped(d.year, d.month, d.day + 15);
    }
    if (d.day == 15) {
        if (preferredDay == 30 && d.month != 2)
            return serialFromCivil(d.year, d.month, 30);
        return serialFromCivil(d.year, d.month, length);
    }
    const YearMonth next = addMonths(d.year, d.month, 1);
    const int day = d.day == length ? 15 : d.day - 15;
    return serialClamped(next.year, next.month, day);
}

double TcalcDateMathEx::halfMonthBack(const CivilDate& d) const {
    const YearMonth prev = addMonths(d.year, d.month, -1);
    if (d.day < 15) {
        if (prev.month == 2 && d.day == 14 && !isLeapYear(prev.year))
            return serialFromCivil(prev.year, 2, 28);
        return serialClamped(prev.year, prev.month, d.day + 15);
    }
    if (d.day == 15) {
        if (preferredDay == 30 && prev.month != 2)
            return serialFromCivil(prev.year, prev.month, 30);
        return lastDayOf(prev);
    }
    const int day = d.day == daysInMonth(d.year, d.month) ? 15 : d.day - 15;
    return serialFromCivil(d.year, d.month, day);
}

double TcalcDateMathEx::annualStep(int years, const CivilDate& d) const {
    const int year = d.year + years;
    if (monthEnd && d.month == 2 && d.day == daysInMonth(d.year, 2))
        return serialFromCivil(year, 2, daysInMonth(year, 2));
    return serialClamped(year, d.month, d.day);
}

// Once a month or year series reaches a day that every month has (below the 28th, or
// any day outside February for a yearly step), each further step back keeps that day,
// so the rest of the walk is a month count. Returns true after finishing the walk.
static bool jumpWhileDayIsKept(Frequency code, double first, long long& whole, double& anchor) {
    const int months = code == Frequency::Annually ? 12 : monthsOf(code);
    if (months == 0)
        return false;
    const CivilDate a = civilFromSerial(anchor);
    if (!(a.day < 28 || (code == Frequency::Annually && a.month != 2)))
        return false;
    const CivilDate e = civilFromSerial(first);
    const long long from = static_cast<long long>(a.year) * 12 + (a.month - 1);
    const long long to = static_cast<long long>(e.year) * 12 + (e.month - 1);
    long long steps = (from - to) / months;
    if (steps > 0 && from - steps * months == to && a.day < e.day)
        --steps;
    if (steps <= 0)
        return true;
    const YearMonth target = addMonths(a.year, a.month, -static_cast<int>(steps * months));
    whole += steps;
    anchor = serialFromCivil(target.year, target.month, a.day);
    if (whole > kMaxCountSteps)
        throw EFinanceException(424);
    return true;
}

int TcalcDateMathEx::countPeriods(Frequency code, double later, double earlier) {
    oddDays = 0;
    fractionalPeriods = 0;
    const double last = wholeDay(later);
    const double first = wholeDay(earlier);
    if (last == first)
        return 0;

    if (code == Frequency::Continuous || code == Frequency::Daily) {
        oddDays = static_cast<int>(last - first);
        return 0;
    }

    // Walk back from the later date; the last date reached not before the earlier
    // date is the anchor.
    long long whole = 0;
    double anchor = last;
    if (isFixedDayCode(code)) {
        // Fixed-length steps: the walk's result in closed form.
        const int step = fixedDaysOf(code);
        if (last - first >= step) {
            whole = static_cast<long long>((last - first) / step);
            anchor = last - static_cast<double>(whole) * step;
        }
    } else {
        for (double stepped = stepBack(code, last); stepped >= first;
             stepped = stepBack(code, stepped)) {
            ++whole;
            anchor = stepped;
            if (whole > kMaxCountSteps)
                throw EFinanceException(424);
            if (jumpWhileDayIsKept(code, first, whole, anchor))
                break;
        }
    }

    if (anchor == first && code != Frequency::TwiceMonthly) {
        fractionalPeriods = static_cast<long double>(whole);
        return static_cast<int>(whole);
    }

    const CivilDate l = civilFromSerial(last);
    const CivilDate e = civilFromSerial(first);
    const int c = ::code(code);
    if (c >= 6 && c <= 11) {
        const bool lateMonthEnd = l.day == daysInMonth(l.year, l.month);
        const bool leapFeb28 = l.month == 2 && l.day == 28 && isLeapYear(l.year);
        if ((lateMonthEnd && !monthEnd) || leapFeb28) {
            // A short month cut the series' day: the earlier date still starts a
            // whole period.
            if (l.day < e.day) {
                anchor = first;
                if (!monthEnd)
                    ++whole;
            } else if (l.day == e.day) {
                anchor = first;
            }
        }
    } else if (code == Frequency::TwiceMonthly) {
        if ((l.day == 15 && (e.day == 30 || e.day == 31)) ||
            (l.month == 2 && l.day == 28 &&
             (e.day == 13 || e.day == 14 || e.day == 28 || e.day == 29)) ||
            (l.month == 2 && l.day == 29 && (e.day == 14 || e.day == 29)))
            anchor = first;
    }

    oddDays = static_cast<int>(whole >= 1 ? anchor - first : last - first);
    const int perPeriod = std::max(1, daysPerPeriod(code));
    fractionalPeriods =
        static_cast<long double>(whole) + static_cast<long double>(oddDays) / perPeriod;
    return static_cast<int>(whole);
}
