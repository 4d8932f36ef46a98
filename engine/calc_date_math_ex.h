// Date stepper of the engine.
//
// Dates are day serial numbers (days since 30 December 1899) held in doubles; only
// the whole-day part counts. The stepper moves a date one period forward or back for
// any frequency code and counts the whole periods and odd days between two dates.
// Where a monthly series lands after a short month depends on the series' anchor (its
// month-end flag and preferred day), which every call takes as an argument.
#pragma once

#include "codes.h"

#include <compare>

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    // Calendar order (year, then month, then day).
    auto operator<=>(const CivilDate&) const = default;
};

// Serial <-> calendar date conversions (proleptic Gregorian).
double serialFromCivil(int year, int month, int day);
CivilDate civilFromSerial(double serial);
int daysInMonth(int year, int month);
bool isLeapYear(int year);
// Calendar months in one period of a month-based code (12 for Annually), 0 for the others.
int monthsPerPeriod(Frequency code);

// Where a monthly series returns to after a short month: to the month's last day when it
// keeps to month ends, else to its preferred day.
struct TSeriesAnchor {
    bool monthEnd = true;
    int preferredDay = 1;
    bool operator==(const TSeriesAnchor&) const = default;
    // The anchor of a series that starts on `date`: its day, and a month end when the
    // date is the last day of its month.
    static TSeriesAnchor of(double date);
};

// Whole periods of a code between two dates and the odd days left over.
struct TPeriodCount {
    int whole = 0;
    int oddDays = 0;
    long double periods = 0; // whole + odd days / days per period
};

// Where the walk of a count ended, handed from one count to the next. Counting later and
// later dates of one series from the same earlier date then takes only the steps between
// them, instead of walking back to the earlier date every time.
struct TCountHint {
    bool valid = false;
    Frequency code = Frequency::Continuous;
    double earlier = 0;
    TSeriesAnchor anchor;
    CivilDate from;      // the later date of the count the hint comes from
    long long whole = 0; // whole steps of its walk
    CivilDate reached;   // the date its walk stopped on
};

class TcalcDateMathEx {
public:
    // ---- the value interface ----
    static double next(Frequency code, double date, TSeriesAnchor anchor);
    static double previous(Frequency code, double date, TSeriesAnchor anchor);
    // Whole periods of `code` from `earlier` to `later` for the series of `anchor`. A hint
    // kept between calls with the same code, earlier date and anchor shortens the walk.
    static TPeriodCount count(Frequency code, double later, double earlier, TSeriesAnchor anchor,
                              TCountHint* hint = nullptr);

    static double endOfMonth(double date);
    static bool isMonthEnd(double date);

    // ---- the stepper object: an anchor kept between calls ----
    bool monthEnd = true; // series keeps to the last day of the month
    int preferredDay = 1; // day of month the series returns to after a short month
    double referenceDate = 0;
    int oddDays = 0;                   // result of the last countPeriods
    long double fractionalPeriods = 0; // whole periods + odd days / days per period

    void setReference(double date);
    TSeriesAnchor anchor() const { return {monthEnd, preferredDay}; }
    double stepForward(Frequency code, double date) const { return next(code, date, anchor()); }
    double stepBack(Frequency code, double date) const { return previous(code, date, anchor()); }
    // Whole periods of `code` from `earlier` to `later`; leaves oddDays and
    // fractionalPeriods behind.
    int countPeriods(Frequency code, double later, double earlier);
};
