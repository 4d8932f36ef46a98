// What the Balance window does, without the widgets: the balance on a date (principal
// and the interest accrued since), or the date on which the balance reaches an amount,
// with the messages for the answers that need one, and the balloon row that pays off
// the balance found. Runs on the document's balance query (balance_query.h).
#pragma once

#include "balance_query.h"
#include "text_marker.h"

#include <optional>
#include <string>

class TbufTamsel;

inline constexpr const char* kOnlyOneUnknownText =
    N_("Only one unknown is allowed in the balance window.");
inline constexpr const char* kBalanceBeforeFirstEventText =
    N_("The date is before the first event of the cash flow, so there is no balance on it.");
inline constexpr const char* kBalancePaidOffText =
    N_("The balance is paid off by the last event of the cash flow.");
// Three lines, one label each.
inline constexpr const char* kBalanceInstructions =
    N_("Enter in the date or the balance. Set the other field to unknown by\n"
       "typing U or leaving blank. Tamsel! will solve for the unknown when\n"
       "you click the Calculate button.");

// True when the rate or any row's amount or number is Unknown: the cash flow must be
// calculated before its totals or balances mean anything.
bool cashFlowHasUnknowns(const TCash_Buffer& doc);

class TBalanceWindowLogic {
public:
    enum class Solved { Nothing, Balance, Date };
    struct Answer {
        Solved solved = Solved::Nothing;
        std::string message; // information for the user, "" when none
    };

    explicit TBalanceWindowLogic(TbufTamsel& doc) : m_doc(doc) {}

    // Calculate. `pickerDate` is the date picker's date, `dateUnknown` whether the date
    // is Unknown; `balance` the typed amount, or nothing when it is Unknown. Both
    // Unknown: the one-unknown message. A date Unknown with a balance other than 0
    // solves for the date; anything else solves for the balance on the picker's date.
    // A schedule that cannot be computed solves nothing and gives the engine's message.
    Answer calculate(double pickerDate, bool dateUnknown, std::optional<long double> balance);

    const TBalanceQueryResult& result() const { return m_result; }
    double queryDate() const { return m_date; }
    long double balance() const { return m_result.balance; }

    // A balloon can pay off the balance found when it lies after the whole cash flow
    // (the last occurrence of the last row) and there is a balance to pay.
    bool canCreateBalloon() const;
    // Appends the balloon row: the balance on the query date as a payment of the first
    // enabled event group. Returns the new row's number.
    int createBalloon();

    // The date of the last occurrence of the document's rows (0 without rows).
    double lastEventDate() const;
    double firstEventDate() const;

private:
    TbufTamsel& m_doc;
    TBalanceQueryResult m_result;
    double m_date = 0;
    bool m_balanceSolved = false;
};
