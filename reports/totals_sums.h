// The figures of the Totals window: the computed schedule summed by event group, with
// the names the document gives its events, and the interest totals.
//
// Event groups (by the event type of the row a line came from): advances 1 (8, 10, 12,
// 14), 2 (16, 20), 3 (17, 21); payments 1 (9, 11, 13, 15), 2 (18, 22), 3 (19, 23).
// Every line, rate changes included, adds its interest, interest paid and principal.
#pragma once

#include "apr.h"
#include "column_layout.h"
#include "report_options.h"
#include "text_marker.h"

#include <array>
#include <string>
#include <vector>

class TbufTamsel;

// One named group and its total.
struct TNamedTotal {
    std::string name;
    long double total = 0;
    bool operator==(const TNamedTotal&) const = default;
};

struct TTotalsSums {
    std::array<long double, 3> advance{};
    std::array<long double, 3> payment{};
    long double interest = 0;
    long double interestPaid = 0;
    long double principalPaid = 0;
    std::array<int, 24> typeCount{}; // lines per event type code (8..23 used)
    int category = 1;
    bool usRule = false;
    // The names shown, in group order, each with its own group's total: categories 1
    // and 2 give one advance and one payment name; 3 and 4 the user names whose types
    // occurred.
    std::vector<TNamedTotal> advances;
    std::vector<TNamedTotal> payments;
    // The disclosure figures of a loan (categories 1 and 3), shown beside the totals:
    // the total of payments is the payment total, the finance charge and the amount
    // financed what the APR box and the disclosure show.
    bool loan = false;
    TDisclosureFigures disclosure;

    long double totalAdvance() const { return advance[0] + advance[1] + advance[2]; }
    long double totalPayment() const { return payment[0] + payment[1] + payment[2]; }
    // The caption of a total box: the single name, or "Total from above".
    static std::string totalCaption(const std::vector<TNamedTotal>& names);
    std::string advanceTotalCaption() const { return totalCaption(advances); }
    std::string paymentTotalCaption() const { return totalCaption(payments); }
    // "Interest", or "Interest Accrued" for the U.S. Rule layouts.
    std::string interestCaption() const { return usRule ? N_("Interest Accrued") : N_("Interest"); }
    // Per-name boxes are shown when a side has two names or more.
    std::size_t perNameRows() const;
};

inline constexpr const char* kTotalFromAboveText = N_("Total from above");

// The sums of computed lines; `rowTypes` are the event types of the rows the lines name
// (1-based row numbers; a line without a row adds to no group).
TTotalsSums totalsOf(const TTransactionsList& lines, const std::vector<EventType>& rowTypes,
                     const TColumnLayout& layout, const TEventNames& names);
// The sums of a computed document.
TTotalsSums totalsOf(const TbufTamsel& doc);
