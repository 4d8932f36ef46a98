// Date stepper of the engine.
//
// Dates are day serial numbers (days since 30 December 1899) held in doubles; only
// the whole-day part counts. The stepper moves a date one period forward or back for
// any frequency code and counts the whole periods and odd days between two dates.
// Its month-end flag and preferred day decide where a monthly series lands after a
// short month: owners set them from the series they step (setReference) and put them
// back when they borrowed a shared stepper.
#pragma once

#include "codes.h"

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
};

// Serial <-> calendar date conversions (proleptic Gregorian).
double serialFromCivil(int year, int month, int day);
CivilDate civilFromSerial(double serial);
int daysInMonth(int year, int month);
bool isLeapYear(int year);

class TcalcDateMathEx {
public:
    bool monthEnd = true; // series keeps to the last day of the month
    int preferredDay = 1; // day of month the series returns to after a short month
    double referenceDate = 0;
    int oddDays = 0;                   // result of the last countPeriods
    long double fractionalPeriods = 0; // whole periods + odd days / days per period

    void setReference(double date);
    static double endOfMonth(double date);
    static bool isMonthEnd(double date);

    double stepForward(Frequency code, double date) const;
    double stepBack(Frequency code, double date) const;

    // Whole periods of `code` from `earlier` to `later`; leaves oddDays and
    // fractionalPeriods behind.
    int countPeriods(Frequency code, double later, double earlier);

private:
    double monthRuleForward(int months, const CivilDate& d) const;
    double monthRuleBack(int months, const CivilDate& d) const;
    double halfMonthForward(const CivilDate& d) const;
    double halfMonthBack(const CivilDate& d) const;
    double annualStep(int years, const CivilDate& d) const;
};
