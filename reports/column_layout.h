// The column layout of the schedule: how many amount columns of cash events the report
// shows, which event each collects, and whether the U.S. Rule balance columns replace
// the standard interest, principal and balance columns.
//
// The layout code (0..11): code mod 6 is the number of event columns minus one; codes
// 6..11 are the U.S. Rule layouts. Event categories: 1 standard loan/payment,
// 2 standard deposit/withdrawal, 3 user loan/payment, 4 user deposit/withdrawal.
#pragma once

#include "cash_compute.h"
#include "report_options.h"

#include <array>
#include <string>
#include <vector>

struct TColumnLayout {
    int code = 0;
    int category = 1; // of the first document row
    // The event name each column collects, as the rows are sorted into columns. With
    // "CombineColumns" these stay the uncombined names (up to six) while `code` shows
    // two columns; amounts of the later names are moved into the first two columns.
    std::array<std::string, 6> columnNames{};
    // The captions the report prints over the event columns.
    std::array<std::string, 6> captions{};
    std::string principalHeading = "Principal"; // "Net Change" for savings
    bool combined = false; // "CombineColumns" folded three or more columns into two

    bool usRule() const { return code >= 6; }
    int typeColumns() const { return code % 6 + 1; }
    bool columnVisible(int k) const { return k >= 1 && k - 1 <= code % 6; } // k 1-based
};

// Inputs of the layout decision.
struct TColumnLayoutInput {
    std::vector<EventType> rowEventTypes; // the document rows, in order
    const TTransactionsList* transactions = nullptr;
    ComputeMethod computeMethod = ComputeMethod::Normal;
    TEventNames eventNames;
    bool combineColumns = false;
};

TColumnLayout computeColumnLayout(const TColumnLayoutInput& in);

// The event category of a type code (the Overview's grouping, as the document's masks
// give it).
int reportCategory(EventType t);
