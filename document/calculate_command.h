// The Calculate command of the calculator windows, shared by both windows and the
// command line: checks the rows, runs the compute entry and brings the solved rate and
// the rate-change rates back to percent. The caller shows the failure text.
#pragma once

#include "cash_buffer.h"
#include "text_marker.h"

#include <stdexcept>
#include <string>

inline constexpr const char* kDatesOutOfOrderQuestion =
    N_("Dates are out of order. Would you like to sort the cash flows before calculating?");
inline constexpr const char* kTooFewRowsText =
    N_("The cash flow needs at least two events to calculate.");
inline constexpr const char* kRateChangeOnLastLineText =
    N_("A rate change event can not be on the last line in the cash flow when calculating.");

// The calculation stopped with a text for the user.
class ECalculateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class CalculateOutcome {
    Calculated,
    DatesOutOfOrder, // the rows are out of order and sorting was not allowed: nothing changed
    TooFewRows,      // fewer than two rows: nothing to calculate
};

// Runs the calculation on `doc`. Rows out of date order are expanded and sorted when
// `sortWhenOutOfOrder`, else nothing happens. A rate change on the last row raises
// ECalculateError; engine failures propagate with the rows restored to what they were.
CalculateOutcome calculateDocument(TCash_Buffer& doc, bool sortWhenOutOfOrder);

// Calculates `doc` where a calculation must happen: rows out of order or too few raise
// ECalculateError with the text the window would show.
void calculateOrThrow(TCash_Buffer& doc);

// True when a row's date, or its end date, is later than the next row's date.
bool rowsOutOfOrder(const TCash_Buffer& doc);
