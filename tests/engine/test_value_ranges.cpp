// The ranges of dates and amounts that the grid, the file reader and the compute entry
// share. Edges by hand: 1 January 1900 is serial 2, 31 December 9999 serial 2958465; the
// largest amount is nine nines and 99 cents; a series' last date is its first stepped
// number - 1 times.
#include "calc_date_math_ex.h"
#include "value_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace value_ranges;

namespace {
double d(int y, int m, int day) { return serialFromCivil(y, m, day); }
} // namespace

TEST(ValueRanges, DatesFromJanuary1900ToDecember9999) {
    EXPECT_EQ(d(1900, 1, 1), kFirstDate);
    EXPECT_EQ(d(9999, 12, 31), kLastDate);
    EXPECT_TRUE(dateInRange(d(1900, 1, 1)));
    EXPECT_TRUE(dateInRange(d(9999, 12, 31) + 0.75)); // a time of day does not count
    EXPECT_FALSE(dateInRange(d(1899, 12, 31)));
    EXPECT_FALSE(dateInRange(d(225, 2, 1)));
    EXPECT_FALSE(dateInRange(d(10000, 1, 1)));
    EXPECT_FALSE(dateInRange(std::nan("")));
}

TEST(ValueRanges, AmountsUpToTheLargestTheGridTakes) {
    struct Case {
        long double amount;
        bool in;
    };
    const Case cases[] = {
        {0, true},
        {999999999.99L, true},
        {-999999999.99L, true},
        {999999999.994L, true}, // rounds to the largest
        {999999999.995L, false},
        {1000000000, false},
        {-9.13816799612563e53L, false},
        {std::numeric_limits<long double>::infinity(), false},
        {std::numeric_limits<long double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.amount));
        EXPECT_EQ(amountInRange(c.amount), c.in);
    }
}

TEST(ValueRanges, SeriesEndOnOrBeforeDecember9999) {
    struct Case {
        const char* what;
        double first;
        Frequency period;
        int number;
        bool in;
    };
    const Case cases[] = {
        {"120 months from 1/31/9990 end on 12/31/9999", d(9990, 1, 31), Frequency::Monthly, 120,
         true},
        {"121 months from 1/31/9990 end in 10000", d(9990, 1, 31), Frequency::Monthly, 121,
         false},
        {"240 months from 2/1/9990", d(9990, 2, 1), Frequency::Monthly, 240, false},
        {"one payment on 12/31/9999", d(9999, 12, 31), Frequency::Monthly, 1, true},
        {"two monthly payments from 12/31/9999", d(9999, 12, 31), Frequency::Monthly, 2, false},
        {"31 days from 12/1/9999", d(9999, 12, 1), Frequency::Daily, 31, true},
        {"32 days from 12/1/9999", d(9999, 12, 1), Frequency::Daily, 32, false},
        {"two halves of December 9999", d(9999, 12, 1), Frequency::TwiceMonthly, 2, true},
        {"three halves from December 9999", d(9999, 12, 1), Frequency::TwiceMonthly, 3, false},
        {"an unknown number counts as one", d(9999, 12, 31), Frequency::Monthly, -1, true},
        {"a first date before 1900", d(1899, 12, 1), Frequency::Monthly, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(seriesInRange(c.first, c.period, c.number), c.in);
    }
}
