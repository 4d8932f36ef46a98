// The columns of the printed schedule, left to right: which caption heads each, which
// report field fills it on a detail row and on the quarter, year and grand total lines.
// The printed page, the text exports and the command line's text schedule all read the
// columns from here, so they agree on what goes where.
#pragma once

#include "schedule_report.h"

#include <string>
#include <vector>

struct TScheduleColumn {
    enum class Kind { Number, Date, Type, Amount };
    Kind kind = Kind::Amount;
    // One or two caption lines (the U.S. Rule columns have two).
    std::string caption, caption2;
    // Report field names ("" leaves the cell empty on that kind of line).
    std::string detail, quarter, year, grand;

    bool leftAligned() const { return kind == Kind::Number || kind == Kind::Date; }
    // Both caption lines joined by a blank.
    std::string fullCaption() const {
        return caption2.empty() ? caption : caption.empty() ? caption2 : caption + " " + caption2;
    }
};

// The visible columns of a built model: number, date, the event columns in use, then
// interest, principal and balance (standard) or interest accrued, interest paid,
// principal paid and the three balances (U.S. Rule).
std::vector<TScheduleColumn> scheduleColumns(const TAmortScheduleReportClass& model);
