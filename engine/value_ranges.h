// The ranges every date and amount of a cash flow keeps, wherever it comes from: typed or
// pasted into the grid, read from a file, or calculated. One rule for all of them, so a
// value the window accepts is one the file reader reads back, and a calculation cannot
// produce a document that no longer opens.
//
// Dates are day serials (calc_date_math_ex.h): 1 January 1900 (serial 2; earlier serials
// are zero and below, which the schedule takes for "no date") to 31 December 9999, the
// last day of a four-digit year. Amounts are currency units of either sign up to the
// largest the grid's amount edit takes: nine whole digits and two decimals. A rate
// change's rate is no amount and has its own limits.
#pragma once

#include "codes.h"
#include "schedule_records.h"

namespace value_ranges {

inline constexpr double kFirstDate = 2;           // 1 January 1900
inline constexpr double kLastDate = 2958465;      // 31 December 9999
inline constexpr long double kMaxAmount = 999999999.99L;

// The whole day of `serial` lies in kFirstDate..kLastDate.
bool dateInRange(double serial);
// `amount` rounds to a cent amount of at most kMaxAmount either way.
bool amountInRange(long double amount);
// The last of `number` occurrences from `first`, stepped by `period`, lies on or before
// kLastDate (where a month series lands in its last month does not matter to that).
bool seriesInRange(double first, Frequency period, int number);

// Throw ECashScheduleException 1046 ("Invalid inputs.") when a value leaves the ranges:
// before a calculation an input's date, amount or series; after it an amount the
// calculation solved or wrote into the inputs, or a schedule line dated beyond kLastDate.
void requireInputsInRange(const TCashInputsList& inputs);
void requireResultsInRange(const TCashInputsList& inputs, const TScheduleResults& results,
                           const TTransactionsList& lines);

} // namespace value_ranges
