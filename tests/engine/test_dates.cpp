// Date stepper: serial conversions, stepping forward and back for every code, and the
// period counts with their odd days. Expected dates are worked out by hand from a
// calendar (2023 is a common year, 2024 a leap year).
#include "calc_date_math_ex.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

double D(int y, int m, int d) {
    return serialFromCivil(y, m, d);
}

std::string show(double serial) {
    const CivilDate c = civilFromSerial(serial);
    std::ostringstream s;
    s << c.year << '-' << c.month << '-' << c.day;
    return s.str();
}

struct StepCase {
    Frequency code;
    bool monthEnd;
    int preferredDay;
    double from;
    double expected;
};

std::string describe(const StepCase& c) {
    std::ostringstream s;
    s << "code " << code(c.code) << " monthEnd " << c.monthEnd << " preferred " << c.preferredDay
      << " from " << show(c.from) << " expected " << show(c.expected);
    return s.str();
}

constexpr auto M = Frequency::Monthly;
constexpr auto BM = Frequency::BiMonthly;
constexpr auto Q = Frequency::Quarterly;
constexpr auto FM = Frequency::FourMonth;
constexpr auto SA = Frequency::Semiannually;
constexpr auto A = Frequency::Annually;
constexpr auto TM = Frequency::TwiceMonthly;

} // namespace

TEST(Dates, SerialNumbersCountFromThe30thOfDecember1899) {
    // Source: day counts between calendar dates (proleptic Gregorian), e.g. 2000-01-01
    // is 36,526 days after 1899-12-30.
    struct Case {
        int y, m, d;
        double serial;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 29, -1},   {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(serialFromCivil(c.y, c.m, c.d), c.serial);
        const CivilDate back = civilFromSerial(c.serial);
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.m);
        EXPECT_EQ(back.day, c.d);
    }
    // The time of day is ignored; values outside the calendar clamp to its ends.
    EXPECT_EQ(civilFromSerial(45351.75).day, 29);
    EXPECT_EQ(civilFromSerial(1e300).year, 9999);
    EXPECT_EQ(civilFromSerial(-1e300).year, 1);
}

TEST(Dates, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(isLeapYear(2024));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2023));
    EXPECT_EQ(daysInMonth(2023, 2), 28);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2023, 4), 30);
    EXPECT_EQ(daysInMonth(2023, 12), 31);
    EXPECT_EQ(TcalcDateMathEx::endOfMonth(D(2024, 2, 3)), D(2024, 2, 29));
    EXPECT_EQ(TcalcDateMathEx::endOfMonth(D(2023, 2, 28)), D(2023, 2, 28));
    EXPECT_TRUE(TcalcDateMathEx::isMonthEnd(D(2023, 2, 28)));
    EXPECT_FALSE(TcalcDateMathEx::isMonthEnd(D(2024, 2, 28)));
    EXPECT_TRUE(TcalcDateMathEx::isMonthEnd(D(2023, 4, 30)));
}

TEST(Dates, SetReferenceTakesMonthEndAndDay) {
    TcalcDateMathEx s;
    EXPECT_TRUE(s.monthEnd);
    EXPECT_EQ(s.preferredDay, 1);
    s.setReference(D(2023, 1, 30));
    EXPECT_FALSE(s.monthEnd);
    EXPECT_EQ(s.preferredDay, 30);
    EXPECT_EQ(s.referenceDate, D(2023, 1, 30));
    s.setReference(D(2023, 4, 30));
    EXPECT_TRUE(s.monthEnd);
    EXPECT_EQ(s.preferredDay, 30);
}

TEST(Dates, StepForward) {
    // Source: the month rule, the half-month step and the annual February rule applied
    // by hand on a calendar.
    const StepCase cases[] = {
        // Month end on follows the last day of each month.
        {M, true, 31, D(2023, 1, 31), D(2023, 2, 28)},
        {M, true, 31, D(2024, 1, 31), D(2024, 2, 29)},
        {M, true, 31, D(2023, 2, 28), D(2023, 3, 31)},
        {M, true, 31, D(2023, 3, 31), D(2023, 4, 30)},
        {M, true, 31, D(2023, 4, 30), D(2023, 5, 31)},
        // The 30th of January: end of February, then back to the 30th.
        {M, false, 30, D(2023, 1, 30), D(2023, 2, 28)},
        {M, false, 30, D(2023, 2, 28), D(2023, 3, 30)},
        {M, false, 30, D(2024, 1, 30), D(2024, 2, 29)},
        {M, false, 30, D(2024, 2, 29), D(2024, 3, 30)},
        // The 29th of January in leap and common years.
        {M, false, 29, D(2024, 1, 29), D(2024, 2, 29)},
        {M, false, 29, D(2023, 1, 29), D(2023, 2, 28)},
        {M, false, 29, D(2023, 2, 28), D(2023, 3, 29)},
        // Month end off outside February: the same day, clamped.
        {M, false, 31, D(2023, 3, 31), D(2023, 4, 30)},
        {M, false, 31, D(2023, 4, 30), D(2023, 5, 30)},
        // Ordinary days and the turn of the year.
        {M, false, 15, D(2023, 12, 15), D(2024, 1, 15)},
        {M, false, 28, D(2023, 1, 28), D(2023, 2, 28)},
        {BM, false, 30, D(2023, 12, 30), D(2024, 2, 29)},
        {BM, true, 31, D(2022, 12, 31), D(2023, 2, 28)},
        {BM, true, 31, D(2023, 2, 28), D(2023, 4, 30)},
        {BM, false, 31, D(2023, 2, 28), D(2023, 4, 30)},
        {BM, false, 15, D(2023, 2, 28), D(2023, 4, 15)},
        {Q, true, 30, D(2023, 11, 30), D(2024, 2, 29)},
        {Q, false, 30, D(2023, 11, 30), D(2024, 2, 29)},
        {Q, false, 29, D(2022, 11, 29), D(2023, 2, 28)},
        {Q, true, 28, D(2023, 2, 28), D(2023, 5, 31)},
        {Q, false, 30, D(2023, 2, 28), D(2023, 5, 30)},
        {FM, false, 30, D(2023, 10, 30), D(2024, 2, 29)},
        {FM, true, 31, D(2023, 10, 31), D(2024, 2, 29)},
        {FM, true, 30, D(2023, 6, 30), D(2023, 10, 31)},
        {FM, false, 31, D(2024, 2, 29), D(2024, 6, 30)},
        {SA, false, 30, D(2022, 8, 30), D(2023, 2, 28)},
        {SA, true, 31, D(2023, 8, 31), D(2024, 2, 29)},
        {SA, true, 29, D(2024, 2, 29), D(2024, 8, 31)},
        {SA, false, 29, D(2024, 2, 29), D(2024, 8, 29)},
        // Annually: February's last day stays the last day only with month end on.
        {A, true, 28, D(2023, 2, 28), D(2024, 2, 29)},
        {A, true, 29, D(2024, 2, 29), D(2025, 2, 28)},
        {A, false, 29, D(2024, 2, 29), D(2025, 2, 28)},
        {A, false, 28, D(2023, 2, 28), D(2024, 2, 28)},
        {A, false, 15, D(2023, 3, 15), D(2024, 3, 15)},
        // Fixed-day codes.
        {Frequency::Weekly, true, 1, D(2024, 1, 1), D(2024, 1, 8)},
        {Frequency::BiWeekly, true, 1, D(2024, 1, 1), D(2024, 1, 15)},
        {Frequency::Every4Weeks, true, 1, D(2024, 1, 1), D(2024, 1, 29)},
        {Frequency::Daily, true, 1, D(2024, 2, 28), D(2024, 2, 29)},
        {Frequency::Continuous, true, 1, D(2024, 2, 29), D(2024, 3, 1)},
        {Frequency::ExactSimple, true, 1, D(2023, 12, 31), D(2024, 1, 1)},
        // Twice Monthly.
        {TM, false, 14, D(2023, 2, 14), D(2023, 2, 28)},
        {TM, false, 14, D(2024, 2, 14), D(2024, 2, 29)},
        {TM, false, 1, D(2023, 1, 1), D(2023, 1, 16)},
        {TM, false, 14, D(2023, 1, 14), D(2023, 1, 29)},
        {TM, false, 15, D(2023, 1, 15), D(2023, 1, 31)},
        {TM, false, 15, D(2023, 4, 15), D(2023, 4, 30)},
        {TM, false, 30, D(2023, 1, 15), D(2023, 1, 30)},
        {TM, false, 30, D(2023, 2, 15), D(2023, 2, 28)},
        {TM, false, 1, D(2023, 3, 16), D(2023, 4, 1)},
        {TM, true, 15, D(2023, 1, 31), D(2023, 2, 15)},
        {TM, false, 30, D(2023, 1, 30), D(2023, 2, 15)},
        {TM, false, 30, D(2023, 2, 28), D(2023, 3, 15)},
        {TM, false, 28, D(2024, 2, 28), D(2024, 3, 13)},
        {TM, true, 15, D(2023, 12, 31), D(2024, 1, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c));
        TcalcDateMathEx s;
        s.monthEnd = c.monthEnd;
        s.preferredDay = c.preferredDay;
        EXPECT_EQ(show(s.stepForward(c.code, c.from)), show(c.expected));
    }
}

TEST(Dates, StepBack) {
    // Source: the mirrored rules applied by hand on a calendar.
    const StepCase cases[] = {
        {M, true, 31, D(2023, 3, 31), D(2023, 2, 28)},
        {M, true, 31, D(2024, 3, 31), D(2024, 2, 29)},
        {M, false, 30, D(2023, 3, 30), D(2023, 2, 28)},
        {M, true, 31, D(2023, 2, 28), D(2023, 1, 31)},
        {M, false, 30, D(2023, 2, 28), D(2023, 1, 30)},
        {M, false, 1, D(2023, 2, 28), D(2023, 1, 1)},
        {M, true, 29, D(2024, 2, 29), D(2024, 1, 31)},
        {M, false, 29, D(2024, 2, 29), D(2024, 1, 29)},
        {M, true, 30, D(2023, 4, 30), D(2023, 3, 31)},
        {M, false, 30, D(2023, 4, 30), D(2023, 3, 30)},
        {M, true, 29, D(2023, 4, 29), D(2023, 3, 29)},
        {M, true, 31, D(2023, 5, 31), D(2023, 4, 30)},
        {M, false, 15, D(2024, 1, 15), D(2023, 12, 15)},
        {BM, true, 28, D(2023, 2, 28), D(2022, 12, 31)},
        {BM, true, 30, D(2023, 4, 30), D(2023, 2, 28)},
        {BM, false, 30, D(2024, 4, 30), D(2024, 2, 29)},
        {Q, true, 29, D(2024, 2, 29), D(2023, 11, 30)},
        {Q, false, 29, D(2024, 2, 29), D(2023, 11, 29)},
        {Q, true, 31, D(2023, 5, 31), D(2023, 2, 28)},
        {FM, true, 28, D(2023, 2, 28), D(2022, 10, 31)},
        {FM, true, 30, D(2024, 6, 30), D(2024, 2, 29)},
        {FM, false, 30, D(2023, 6, 30), D(2023, 2, 28)},
        {SA, true, 28, D(2023, 2, 28), D(2022, 8, 31)},
        {SA, false, 30, D(2023, 2, 28), D(2022, 8, 30)},
        {SA, true, 30, D(2023, 9, 30), D(2023, 3, 31)},
        {A, true, 28, D(2025, 2, 28), D(2024, 2, 29)},
        {A, false, 28, D(2025, 2, 28), D(2024, 2, 28)},
        {A, true, 29, D(2024, 2, 29), D(2023, 2, 28)},
        {A, false, 29, D(2024, 2, 29), D(2023, 2, 28)},
        {A, false, 15, D(2024, 3, 15), D(2023, 3, 15)},
        {Frequency::Weekly, true, 1, D(2024, 1, 8), D(2024, 1, 1)},
        {Frequency::BiWeekly, true, 1, D(2024, 1, 15), D(2024, 1, 1)},
        {Frequency::Every4Weeks, true, 1, D(2024, 1, 29), D(2024, 1, 1)},
        {Frequency::Daily, true, 1, D(2024, 3, 1), D(2024, 2, 29)},
        {Frequency::ExactSimple, true, 1, D(2024, 1, 1), D(2023, 12, 31)},
        // Twice Monthly.
        {TM, false, 14, D(2023, 3, 14), D(2023, 2, 28)},
        {TM, false, 14, D(2024, 3, 14), D(2024, 2, 29)},
        {TM, false, 13, D(2023, 3, 13), D(2023, 2, 28)},
        {TM, false, 1, D(2023, 3, 1), D(2023, 2, 16)},
        {TM, false, 14, D(2024, 1, 14), D(2023, 12, 29)},
        {TM, false, 15, D(2023, 3, 15), D(2023, 2, 28)},
        {TM, false, 15, D(2024, 3, 15), D(2024, 2, 29)},
        {TM, false, 30, D(2023, 5, 15), D(2023, 4, 30)},
        {TM, false, 30, D(2023, 2, 15), D(2023, 1, 30)},
        {TM, false, 30, D(2023, 3, 15), D(2023, 2, 28)},
        {TM, false, 15, D(2023, 2, 15), D(2023, 1, 31)},
        {TM, true, 15, D(2023, 1, 31), D(2023, 1, 15)},
        {TM, false, 30, D(2023, 1, 30), D(2023, 1, 15)},
        {TM, true, 15, D(2023, 4, 30), D(2023, 4, 15)},
        {TM, true, 28, D(2023, 2, 28), D(2023, 2, 15)},
        {TM, false, 28, D(2024, 2, 28), D(2024, 2, 13)},
        {TM, false, 1, D(2023, 1, 16), D(2023, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c));
        TcalcDateMathEx s;
        s.monthEnd = c.monthEnd;
        s.preferredDay = c.preferredDay;
        EXPECT_EQ(show(s.stepBack(c.code, c.from)), show(c.expected));
    }
}

TEST(Dates, SeriesKeepTheirDayAcrossShortMonths) {
    // Source: hand-written calendars of three series.
    TcalcDateMathEx s;
    s.setReference(D(2023, 1, 31));
    const double endOfMonth[] = {D(2023, 1, 31), D(2023, 2, 28), D(2023, 3, 31), D(2023, 4, 30),
                                 D(2023, 5, 31)};
    s.setReference(D(2024, 1, 30));
    const double thirtieth[] = {D(2024, 1, 30), D(2024, 2, 29), D(2024, 3, 30), D(2024, 4, 30),
                                D(2024, 5, 30)};
    const double halfMonths[] = {D(2023, 1, 15), D(2023, 1, 30), D(2023, 2, 15), D(2023, 2, 28),
                                 D(2023, 3, 15), D(2023, 3, 30), D(2023, 4, 15)};
    struct Series {
        Frequency code;
        double first;
        bool monthEnd;
        int day;
        const double* dates;
        int n;
    };
    const Series series[] = {
        {M, D(2023, 1, 31), true, 31, endOfMonth, 5},
        {M, D(2024, 1, 30), false, 30, thirtieth, 5},
        {TM, D(2023, 1, 15), false, 30, halfMonths, 7},
    };
    for (const auto& sr : series) {
        SCOPED_TRACE("series from " + show(sr.first));
        s.monthEnd = sr.monthEnd;
        s.preferredDay = sr.day;
        double date = sr.first;
        for (int i = 1; i < sr.n; ++i) {
            date = s.stepForward(sr.code, date);
            EXPECT_EQ(show(date), show(sr.dates[i]));
        }
        for (int i = sr.n - 2; i >= 0; --i) {
            date = s.stepBack(sr.code, date);
            EXPECT_EQ(show(date), show(sr.dates[i]));
        }
    }
}

TEST(Dates, StepBackUndoesStepForwardOverTenYears) {
    // Cross-check: a series started with setReference walks back onto its own dates,
    // for every month code and every start day of two years.
    const Frequency codes[] = {M, BM, Q, FM, SA, A};
    for (Frequency code : codes) {
        for (double start = D(2023, 1, 1); start < D(2025, 1, 1); start += 1) {
            const CivilDate c = civilFromSerial(start);
            TcalcDateMathEx s;
            s.setReference(start);
            // A 29 February with month end off drifts to the 28th for good.
            if (code == A && !s.monthEnd && c.month == 2 && c.day == 29)
                continue;
            double date = start;
            for (int i = 0; i < 10 * 12 / (code == A ? 12 : 1); ++i) {
                const double next = s.stepForward(code, date);
                ASSERT_LT(date, next);
                ASSERT_EQ(show(s.stepBack(code, next)), show(date))
                    << "code " << ::code(code) << " start " << show(start);
                date = next;
            }
        }
    }
}

namespace {

struct CountCase {
    const char* what;
    Frequency code;
    bool monthEnd;
    int preferredDay;
    double later;
    double earlier;
    int whole;
    int odd;
    long double fraction;
};

} // namespace

TEST(Dates, CountPeriods) {
    // Source: periods counted by hand on a calendar; fractions are whole periods plus
    // odd days over the code's days per period (30 for a month, 15 for a half month).
    const CountCase cases[] = {
        {"monthly 15 Jan to 20 Mar", M, false, 15, D(2023, 3, 20), D(2023, 1, 15), 2, 5,
         2 + 5.0L / 30},
        {"daily, 45 days", Frequency::Daily, true, 1, D(2023, 3, 1), D(2023, 1, 15), 0, 45, 0},
        {"continuous, 45 days", Frequency::Continuous, true, 1, D(2023, 3, 1), D(2023, 1, 15), 0,
         45, 0},
        {"exact, 45 days", Frequency::ExactSimple, true, 1, D(2023, 3, 1), D(2023, 1, 15), 45, 0,
         45},
        {"equal dates monthly", M, true, 1, D(2023, 3, 1), D(2023, 3, 1), 0, 0, 0},
        {"equal dates twice monthly", TM, true, 1, D(2023, 3, 1), D(2023, 3, 1), 0, 0, 0},
        {"equal dates daily", Frequency::Daily, true, 1, D(2023, 3, 1), D(2023, 3, 1), 0, 0, 0},
        {"short of one month", M, false, 15, D(2023, 2, 10), D(2023, 1, 15), 0, 26, 0 + 26.0L / 30},
        {"weekly, 29 days", Frequency::Weekly, true, 1, D(2024, 1, 30), D(2024, 1, 1), 4, 1,
         4 + 1.0L / 7},
        {"quarterly, a year and 10 days", Q, false, 5, D(2024, 1, 15), D(2023, 1, 5), 4, 10,
         4 + 10.0L / 90},
        {"month end on, 31 Jan to 28 Feb", M, true, 31, D(2023, 2, 28), D(2023, 1, 31), 1, 0, 1},
        {"month end on, 10 Jan to 31 Mar", M, true, 10, D(2023, 3, 31), D(2023, 1, 10), 2, 21,
         2 + 21.0L / 30},
        {"month end off, 10 Jan to 31 Mar", M, false, 10, D(2023, 3, 31), D(2023, 1, 10), 2, 0, 2},
        // A month-end later date cut short: the earlier date starts a whole period.
        {"month end off, 30 Jan to 28 Feb", M, false, 1, D(2023, 2, 28), D(2023, 1, 30), 1, 0, 1},
        {"28 Feb of a leap year from 28 Jan", M, true, 28, D(2024, 2, 28), D(2024, 1, 28), 1, 0, 1},
        {"annual, 29 Feb to 28 Feb", A, true, 29, D(2025, 2, 28), D(2024, 2, 29), 1, 0, 1},
        // Twice Monthly.
        {"half month 15 to 31 Jan", TM, false, 15, D(2023, 1, 31), D(2023, 1, 15), 1, 0, 1},
        {"half month 1 to 20 Mar", TM, false, 1, D(2023, 3, 20), D(2023, 3, 1), 1, 4,
         1 + 4.0L / 15},
        {"half month 30 Jan to 15 Feb", TM, false, 1, D(2023, 2, 15), D(2023, 1, 30), 1, 0, 1},
        {"half month 13 Feb to 28 Feb", TM, false, 1, D(2023, 2, 28), D(2023, 2, 13), 1, 0, 1},
        {"half month 28 Jan to 28 Feb", TM, false, 1, D(2023, 2, 28), D(2023, 1, 28), 2, 0, 2},
        {"half month 14 Feb to 29 Feb", TM, false, 1, D(2024, 2, 29), D(2024, 2, 14), 1, 0, 1},
        {"half month 10 Feb to 28 Feb", TM, false, 1, D(2023, 2, 28), D(2023, 2, 10), 1, 5,
         1 + 5.0L / 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TcalcDateMathEx s;
        s.monthEnd = c.monthEnd;
        s.preferredDay = c.preferredDay;
        EXPECT_EQ(s.countPeriods(c.code, c.later, c.earlier), c.whole);
        EXPECT_EQ(s.oddDays, c.odd);
        EXPECT_NEAR(static_cast<double>(s.fractionalPeriods), static_cast<double>(c.fraction),
                    1e-15);
    }
}

TEST(Dates, CountPeriodsIgnoresTheTimeOfDay) {
    TcalcDateMathEx s;
    s.monthEnd = false;
    s.preferredDay = 15;
    EXPECT_EQ(s.countPeriods(M, D(2023, 3, 20) + 0.25, D(2023, 1, 15) + 0.75), 2);
    EXPECT_EQ(s.oddDays, 5);
}

TEST(Dates, FixedDayCountsMatchTheStepByStepWalk) {
    // Cross-check of the closed form against walking back with stepBack.
    std::mt19937 rng(20240229);
    std::uniform_int_distribution<int> day(0, 20000);
    const Frequency codes[] = {Frequency::Weekly, Frequency::BiWeekly, Frequency::Every4Weeks,
                               Frequency::ExactSimple};
    TcalcDateMathEx s;
    for (int i = 0; i < 2000; ++i) {
        const Frequency code = codes[i % 4];
        const double earlier = D(2000, 1, 1) + day(rng);
        const double later = earlier + day(rng) % (i % 4 == 3 ? 400 : 3000) - 30;
        int whole = 0;
        double anchor = later;
        for (double d = s.stepBack(code, later); d >= earlier; d = s.stepBack(code, d)) {
            ++whole;
            anchor = d;
        }
        const int odd =
            whole >= 1 ? static_cast<int>(anchor - earlier) : static_cast<int>(later - earlier);
        SCOPED_TRACE(show(earlier) + " to " + show(later) + " code " +
                     std::to_string(::code(code)));
        ASSERT_EQ(s.countPeriods(code, later, earlier), later == earlier ? 0 : whole);
        ASSERT_EQ(s.oddDays, later == earlier ? 0 : odd);
    }
}

TEST(Dates, LongCountsStayExact) {
    // Source: 1 Jan 1900 to 1 Jan 2100 is 73,049 days; 200 years are 2,400 months and
    // 4,800 half months.
    TcalcDateMathEx s;
    s.monthEnd = false;
    s.preferredDay = 1;
    EXPECT_EQ(s.countPeriods(Frequency::ExactSimple, D(2100, 1, 1), D(1900, 1, 1)), 73049);
    EXPECT_EQ(s.countPeriods(Frequency::Weekly, D(2100, 1, 1), D(1900, 1, 1)), 73049 / 7);
    EXPECT_EQ(s.oddDays, 73049 % 7);
    EXPECT_EQ(s.countPeriods(M, D(2100, 1, 1), D(1900, 1, 1)), 2400);
    EXPECT_EQ(s.countPeriods(TM, D(2100, 1, 1), D(1900, 1, 1)), 4800);
    EXPECT_EQ(s.countPeriods(TM, D(9999, 12, 1), D(1, 1, 1)), (9999 * 12 - 1) * 2);
}

// Month and year counts finish the walk by month arithmetic once the series' day exists in
// every month; the result must equal stepping back one period at a time. Later dates keep
// below the 28th so that no month-end anchor rule applies, and month end is on and off.
TEST(Dates, MonthCountsMatchTheStepByStepWalk) {
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> year(1990, 2060), month(1, 12), day(1, 31), lowDay(1, 27);
    const Frequency codes[] = {Frequency::Monthly,  Frequency::BiMonthly,
                               Frequency::Quarterly, Frequency::FourMonth,
                               Frequency::Semiannually, Frequency::Annually};
    for (int i = 0; i < 3000; ++i) {
        const Frequency c = codes[i % 6];
        const int ey = year(rng), em = month(rng);
        const double earlier = serialFromCivil(ey, em, std::min(day(rng), daysInMonth(ey, em)));
        const int ly = std::max(ey, year(rng)), lm = month(rng);
        const double later = serialFromCivil(ly, lm, lowDay(rng));
        if (later <= earlier) continue;
        TcalcDateMathEx dates;
        dates.monthEnd = i % 2 == 0;
        dates.preferredDay = 1 + i % 31;
        int walked = 0;
        double anchor = later;
        for (double s = dates.stepBack(c, later); s >= earlier; s = dates.stepBack(c, s)) {
            ++walked;
            anchor = s;
        }
        const int whole = dates.countPeriods(c, later, earlier);
        SCOPED_TRACE(::testing::Message() << "code " << code(c) << " " << earlier << " -> " << later);
        EXPECT_EQ(whole, walked);
        EXPECT_EQ(dates.oddDays, static_cast<int>(walked >= 1 ? anchor - earlier : later - earlier));
    }
}
