// Column layout decisions from the document's event types.
#include "column_layout.h"

#include <gtest/gtest.h>

namespace {

TTransactionsList lines(FlowKind first, long double unpaidInterest = 0) {
    TTransactionsList l(2);
    l[0].flowKind = first;
    l[1].flowKind = first == FlowKind::Advance ? FlowKind::Repayment : FlowKind::Advance;
    l[1].unpaidInterest = unpaidInterest;
    return l;
}

using E = EventType;

} // namespace

// Expected columns follow the layout rules with the factory user names.
TEST(ColumnLayout, Table) {
    struct Case {
        const char* name;
        std::vector<EventType> types;
        FlowKind first;
        ComputeMethod method;
        long double unpaid;
        bool combine;
        int code;
        std::vector<std::string> captions;
        const char* principal;
    };
    const Case cases[] = {
        {"one loan first",
         {E::Loan, E::Payment},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         false,
         0,
         {"Payment"},
         "Principal"},
        {"two loans",
         {E::Loan, E::Payment, E::Loan},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         false,
         1,
         {"Loan", "Payment"},
         "Principal"},
        {"payment first",
         {E::Loan, E::Payment},
         FlowKind::Repayment,
         ComputeMethod::Normal,
         0,
         false,
         1,
         {"Loan", "Payment"},
         "Principal"},
        {"savings, deposit first",
         {E::Deposit, E::Withdrawal},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         false,
         1,
         {"Deposit", "Withdrawal"},
         "Net Change"},
        {"user payments only",
         {E::UserLoan1, E::UserPayment1, E::UserPayment2},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         false,
         1,
         {"Pmt Amt", "Xtra Pmt"},
         "Principal"},
        {"lone second loan name",
         {E::UserLoan2, E::UserPayment1, E::UserLoan2},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         false,
         2,
         {"Loan Amt", "Add'l Loan", "Pmt Amt"},
         "Principal"},
        {"user deposits, no withdrawal",
         {E::UserDeposit1, E::UserDeposit1},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         false,
         1,
         {"To Savings", "From Savings"},
         "Net Change"},
        {"combined",
         {E::UserLoan1, E::UserLoan2, E::UserPayment1, E::UserPayment2},
         FlowKind::Advance,
         ComputeMethod::Normal,
         0,
         true,
         1,
         {"Loan Amt", "Pmt Amt"},
         "Principal"},
        {"U.S. Rule with unpaid interest",
         {E::Loan, E::Payment},
         FlowKind::Advance,
         ComputeMethod::USRule,
         5,
         false,
         6,
         {"Payment"},
         "Principal"},
        {"U.S. Rule, all interest paid",
         {E::Loan, E::Payment},
         FlowKind::Advance,
         ComputeMethod::USRule,
         0.001L,
         false,
         0,
         {"Payment"},
         "Principal"},
        {"U.S. Rule combined",
         {E::UserLoan1, E::UserLoan2, E::UserPayment1, E::UserPayment3},
         FlowKind::Advance,
         ComputeMethod::USRule,
         1,
         true,
         7,
         {"Loan Amt", "Pmt Amt"},
         "Principal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTransactionsList l = lines(c.first, c.unpaid);
        TColumnLayoutInput in;
        in.rowEventTypes = c.types;
        in.transactions = &l;
        in.computeMethod = c.method;
        in.combineColumns = c.combine;
        const TColumnLayout layout = computeColumnLayout(in);
        EXPECT_EQ(layout.code, c.code);
        EXPECT_EQ(layout.principalHeading, c.principal);
        for (int k = 1; k <= 6; ++k) {
            const bool visible = k <= static_cast<int>(c.captions.size());
            EXPECT_EQ(layout.columnVisible(k), visible) << "column " << k;
            if (visible) {
                EXPECT_EQ(layout.captions[static_cast<std::size_t>(k - 1)],
                          c.captions[static_cast<std::size_t>(k - 1)])
                    << "column " << k;
            }
        }
    }
}
