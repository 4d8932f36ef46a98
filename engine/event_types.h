// Everything the program knows of one event-type code, in one table indexed by the code:
// direction, report category (the event-name group), loan family, the slot among the six
// user names and the factory name. The engine, the document, its files and settings and
// the reports all read it here instead of switching over raw codes.
#pragma once

#include "codes.h"
#include "text_marker.h"

#include <array>
#include <cstddef>
#include <string_view>

struct EventTypeInfo {
    bool used = false;                 // 4 and 8-23; the other codes name no event
    FlowKind flow = FlowKind::Advance; // an unused code counts as an advance
    int category = 0;                  // 1 standard loan/payment, 2 standard
                                       // deposit/withdrawal, 3 user loan/payment,
                                       // 4 user deposit/withdrawal, 0 none
    bool loanFamily = false;           // points, fees and the APR disclosure
    int userSlot = -1;                 // 0-5 among the category's six user names
    std::string_view factoryName;      // the default name
    // Deposits and withdrawals: the balance of a cash flow that starts with one grows.
    constexpr bool savings() const { return category == 2 || category == 4; }
    constexpr bool advance() const { return used && flow == FlowKind::Advance; }
    constexpr bool repayment() const { return used && flow == FlowKind::Repayment; }
    // Which of the three amounts of its direction (loan or payment 1-3) the type's figures
    // count under: the standard types and the first user pair 0, then 1 and 2.
    constexpr int amountGroup() const { return userSlot < 0 ? 0 : userSlot / 2; }
};

inline constexpr int kEventTypeCodes = 24;

// Codes 0-23. The user-name slots run loan 1, payment 1, loan 2, payment 2, loan 3,
// payment 3 (deposit and withdrawal likewise): the order of the six names everywhere.
inline constexpr std::array<EventTypeInfo, kEventTypeCodes> kEventTypeTable = [] {
    using F = FlowKind;
    std::array<EventTypeInfo, kEventTypeCodes> t{};
    const auto set = [&t](EventType e, F flow, int category, bool loanFamily, int slot,
                          std::string_view name) {
        t[static_cast<std::size_t>(e)] = {true, flow, category, loanFamily, slot, name};
    };
    set(EventType::RateChange, F::RateChange, 0, false, -1, N_("Rate Change"));
    set(EventType::Loan, F::Advance, 1, true, -1, N_("Loan"));
    set(EventType::Payment, F::Repayment, 1, false, -1, N_("Payment"));
    set(EventType::Deposit, F::Advance, 2, false, -1, N_("Deposit"));
    set(EventType::Withdrawal, F::Repayment, 2, false, -1, N_("Withdrawal"));
    set(EventType::UserLoan1, F::Advance, 3, true, 0, "Loan Amt");
    set(EventType::UserPayment1, F::Repayment, 3, false, 1, "Pmt Amt");
    set(EventType::UserLoan2, F::Advance, 3, true, 2, "Add'l Loan");
    set(EventType::UserPayment2, F::Repayment, 3, false, 3, "Xtra Pmt");
    set(EventType::UserLoan3, F::Advance, 3, true, 4, "Late Fee");
    set(EventType::UserPayment3, F::Repayment, 3, false, 5, "Missed Pmt");
    set(EventType::UserDeposit1, F::Advance, 4, false, 0, "To Savings");
    set(EventType::UserWithdrawal1, F::Repayment, 4, false, 1, "From Savings");
    set(EventType::UserDeposit2, F::Advance, 4, false, 2, "Stock Purchase");
    set(EventType::UserWithdrawal2, F::Repayment, 4, false, 3, "Stock Sale");
    set(EventType::UserDeposit3, F::Advance, 4, false, 4, "Bond Purchase");
    set(EventType::UserWithdrawal3, F::Repayment, 4, false, 5, "Bond Sale");
    return t;
}();

// The table's row of a code; codes outside 0-23 (a grid flag in the high bit, say) read
// as an unused code.
inline constexpr EventTypeInfo kUnusedEventType{};

constexpr const EventTypeInfo& eventTypeInfo(int eventTypeCode) {
    return eventTypeCode >= 0 && eventTypeCode < kEventTypeCodes
               ? kEventTypeTable[static_cast<std::size_t>(eventTypeCode)]
               : kUnusedEventType;
}
constexpr const EventTypeInfo& eventTypeInfo(EventType t) {
    return eventTypeInfo(code(t));
}

// The user event type in `slot` (0-5) of user category 3 or 4; Rate Change when there
// is none.
constexpr EventType userEventType(int category, int slot) {
    for (int c = 0; c < kEventTypeCodes; ++c) {
        const EventTypeInfo& info = eventTypeInfo(c);
        if (info.category == category && info.userSlot == slot && slot >= 0)
            return static_cast<EventType>(c);
    }
    return EventType::RateChange;
}

// The six factory user names of user category 3 or 4, in slot order.
constexpr std::array<std::string_view, 6> factoryUserNames(int category) {
    std::array<std::string_view, 6> names{};
    for (const EventTypeInfo& info : kEventTypeTable)
        if (info.category == category && info.userSlot >= 0)
            names[static_cast<std::size_t>(info.userSlot)] = info.factoryName;
    return names;
}
