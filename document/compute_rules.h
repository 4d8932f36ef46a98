// Which compute settings fit together and with the rows of a cash flow: the checks the
// rate change, settings and rate dialogs make before they take a choice, and the
// fixed texts with which they refuse it.
//
// Every check returns the refusal text, or nullopt when the choice may be taken.
#pragma once

#include "cash_buffer.h"
#include "text_marker.h"

#include <optional>
#include <string>

namespace ComputeRules {

inline constexpr const char* kUSRuleText =
    N_("Deposits and withdrawals, daily and continuous compounding and non-compounded rate "
       "changes are not allowed with the U.S. Rule compute method.");
inline constexpr const char* kCanadianText =
    N_("Exact days compounding, continuous compounding, and non-compounded rate changes are not "
       "allowed with the Canadian compute method.");
inline constexpr const char* kRule78Text =
    N_("Rate changes, special series events, multiple loans, open balances and "
       "deposits/withdrawals are not allowed with Rule of 78.");
inline constexpr const char* kRule78FirstLineText =
    N_("With the Rule of 78 compute method, the event on the first cash flow line must be a loan "
       "or User-defined loan.");
inline constexpr const char* kCanadianDailySimpleText =
    N_("A Daily interval is not allowed with Canadian Odd Days Straight-line compute method. You "
       "must change the Odd Days to Compounded.");
inline constexpr const char* kUnknownTypesText =
    N_("Unknown values can only be calculated for one variable type at a time");
inline constexpr const char* kOneUnknownNumberText =
    N_("Only one Unknown number is allowed in a problem");

// A compounding chosen for a rate change (or as the document's compounding) under
// `method`: U.S. Rule refuses Daily and Continuous, Canadian Exact/Simple and
// Continuous.
std::optional<std::string> compoundingRefusal(ComputeMethod method, Frequency compounding);

// A new compute method for the cash flow of `doc`, whose compounding is `compounding`.
std::optional<std::string> methodRefusal(const TCash_Buffer& doc, ComputeMethod method,
                                         Frequency compounding);

// Canadian odd days chosen while the method box shows `method` and the document
// compounds `compounding`: Simple cannot go with a Daily interval.
std::optional<std::string> oddDaysRefusal(ComputeMethod method, Frequency compounding,
                                          CanadianOddDays oddDays);

// OK of a rate change whose rate is Unknown (`rateUnknown`) while the cash flow holds an
// Unknown amount or an Unknown number elsewhere.
std::optional<std::string> unknownRateRefusal(bool rateUnknown, bool unknownAmountElsewhere,
                                              bool unknownNumberElsewhere);

// The compounding a rate-change row sets: its own choice when it has one, else the
// compounding it hands to the engine.
Frequency rateChangeCompounding(const TBufferInputClass& row);

} // namespace ComputeRules
