// Extra payments on a loan, planned in one step: an amount once on a date, or every month
// or year from a date (until payoff or a number of times), and what to keep — the payment
// (the loan is paid off sooner) or the end date (the payments after the first extra
// payment are lowered). The plan calculates the document as it stands (an Unknown is
// solved first), then the cash flow with the extra payments, and gives the figures of both
// and the rows that carry the plan: ordinary rows the user can see and edit.
//
// Conventions: dates are day serials, amounts currency units. With "keep the payment" the
// payments after payoff go and the last one is solved to what is still owed; with "keep
// the end date" the payment series in force at the first extra payment is split there and
// its remaining payments are solved again as one level payment.
#pragma once

#include "loan_figures.h"
#include "text_marker.h"

#include <stdexcept>
#include <vector>

inline constexpr const char* kExtraAmountText = N_("The extra payment must be more than zero.");
inline constexpr const char* kExtraTimesText =
    N_("The number of extra payments must be at least one.");
inline constexpr const char* kExtraDateText =
    N_("The first extra payment must fall after the loan is made and on or before its last "
       "payment.");
inline constexpr const char* kExtraSavingsText =
    N_("Extra payments can be planned for loans only, not for savings.");
inline constexpr const char* kExtraLevelSeriesText =
    N_("To keep the end date, the payments after the first extra payment must be a series of "
       "equal payments.");
inline constexpr const char* kExtraPaysOffText =
    N_("The extra payments pay the loan off before its end date: keep the payment instead.");

// The plan cannot be made; the text says why.
class EExtraPaymentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ExtraRepeat { Once, Monthly, Yearly };
enum class ExtraKeep { Payment, EndDate };

struct TExtraPaymentPlan {
    double amount = 0;
    double from = 0; // the date of the first extra payment
    ExtraRepeat every = ExtraRepeat::Once;
    int times = 0;   // 0: until payoff; ignored for once
    ExtraKeep keep = ExtraKeep::Payment;
};

struct TExtraPaymentOutcome {
    TLoanFigures before;
    TLoanFigures after;
    double interestSaved = 0;
    int extraPayments = 0; // the extra payments the loan takes before it is paid off
    // The document's rows with the plan in them (they replace the rows it had).
    std::vector<TBufferInputClass> rows;
};

// Plans `plan` on `doc` without changing it. Throws EExtraPaymentError for a plan that
// does not fit the loan, ECalculateError or the engine's exceptions when the cash flow
// cannot be calculated.
TExtraPaymentOutcome planExtraPayments(const TCash_Buffer& doc, const TExtraPaymentPlan& plan);
