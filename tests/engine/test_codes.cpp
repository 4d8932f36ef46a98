// Code tables: the texts the files and windows share, and the flow kind of each event.
#include "codes.h"
#include "engine_exceptions.h"
#include "event_types.h"

#include <gtest/gtest.h>

TEST(Codes, FlowKindAndCategoryOfEveryEventType) {
    // Source: the event-type table (code, direction, category).
    struct Case {
        int code;
        FlowKind kind;
        int category;
        bool loanFamily;
    };
    const Case cases[] = {
        {4, FlowKind::RateChange, 0, false}, {8, FlowKind::Advance, 1, true},
        {9, FlowKind::Repayment, 1, false},  {10, FlowKind::Advance, 2, false},
        {11, FlowKind::Repayment, 2, false}, {12, FlowKind::Advance, 3, true},
        {13, FlowKind::Repayment, 3, false}, {14, FlowKind::Advance, 4, false},
        {15, FlowKind::Repayment, 4, false}, {16, FlowKind::Advance, 3, true},
        {17, FlowKind::Advance, 3, true},    {18, FlowKind::Repayment, 3, false},
        {19, FlowKind::Repayment, 3, false}, {20, FlowKind::Advance, 4, false},
        {21, FlowKind::Advance, 4, false},   {22, FlowKind::Repayment, 4, false},
        {23, FlowKind::Repayment, 4, false}, {2, FlowKind::Advance, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(flowKindOfEvent(c.code), c.kind);
        EXPECT_EQ(eventCategory(c.code), c.category);
        EXPECT_EQ(isLoanFamily(c.code), c.loanFamily);
    }
}

TEST(Codes, UserNameSlotsFactoryNamesAndUnusedCodes) {
    // Source: the event-type table of the user names (slot order loan 1, payment 1, loan 2,
    // payment 2, loan 3, payment 3; deposits and withdrawals likewise) and their defaults.
    struct Case {
        EventType type;
        int slot;
        const char* name;
    };
    const Case cases[] = {
        {EventType::UserLoan1, 0, "Loan Amt"},
        {EventType::UserPayment1, 1, "Pmt Amt"},
        {EventType::UserLoan2, 2, "Add'l Loan"},
        {EventType::UserPayment2, 3, "Xtra Pmt"},
        {EventType::UserLoan3, 4, "Late Fee"},
        {EventType::UserPayment3, 5, "Missed Pmt"},
        {EventType::UserDeposit1, 0, "To Savings"},
        {EventType::UserWithdrawal1, 1, "From Savings"},
        {EventType::UserDeposit2, 2, "Stock Purchase"},
        {EventType::UserWithdrawal2, 3, "Stock Sale"},
        {EventType::UserDeposit3, 4, "Bond Purchase"},
        {EventType::UserWithdrawal3, 5, "Bond Sale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventTypeInfo& info = eventTypeInfo(c.type);
        EXPECT_TRUE(info.used);
        EXPECT_EQ(info.userSlot, c.slot);
        EXPECT_EQ(defaultEventName(c.type), c.name);
        EXPECT_EQ(userEventType(info.category, c.slot), c.type);
        EXPECT_EQ(factoryUserNames(info.category)[static_cast<std::size_t>(c.slot)], c.name);
    }
    for (const EventType t : {EventType::RateChange, EventType::Loan, EventType::Payment,
                              EventType::Deposit, EventType::Withdrawal}) {
        SCOPED_TRACE(code(t));
        EXPECT_TRUE(eventTypeInfo(t).used);
        EXPECT_EQ(eventTypeInfo(t).userSlot, -1);
    }
    EXPECT_EQ(defaultEventName(EventType::RateChange), "Rate Change");
    // Savings kinds: the balance of a cash flow that starts with one grows.
    for (int c = 0; c < kEventTypeCodes; ++c)
        EXPECT_EQ(eventTypeInfo(c).savings(), c == 10 || c == 11 || c == 14 || c == 15 || c >= 20)
            << c;
    for (const int unused : {-1, 0, 1, 2, 3, 5, 6, 7, 24, 0x88}) {
        SCOPED_TRACE(unused);
        EXPECT_FALSE(eventTypeInfo(unused).used);
        EXPECT_EQ(flowKindOfEvent(unused), FlowKind::Advance);
        EXPECT_EQ(eventCategory(unused), 0);
    }
}

TEST(Codes, FrequencyTables) {
    EXPECT_EQ(periodsPerYear(Frequency::Daily), 365);
    EXPECT_EQ(periodsPerYear(Frequency::TwiceMonthly), 24);
    EXPECT_EQ(periodsPerYear(Frequency::Every4Weeks), 13);
    EXPECT_EQ(daysPerPeriod(Frequency::Semiannually), 180);
    EXPECT_EQ(daysPerPeriod(Frequency::Annually), 360);
    EXPECT_EQ(frequencyName(Frequency::ExactSimple), "Exact/Simple");
    EXPECT_EQ(frequencyName(Frequency::FourMonth), "4-Month");
    EXPECT_EQ(daysInYearFromIndex(0), 360);
    EXPECT_EQ(daysInYearFromIndex(2), 365);
    EXPECT_EQ(daysInYearFromIndex(3), 366);
}

TEST(EngineExceptions, MessagesByteForByte) {
    EXPECT_STREQ(ECashScheduleException(1011).what(), "Last event cannot be a rate event.");
    EXPECT_STREQ(ECashScheduleException(1999).what(), "Unknown equation error.");
    EXPECT_STREQ(EFinanceException(424).what(), "Unknown schedule error.");
    EXPECT_STREQ(EFinanceException(434).what(),
                 "'Daily' is not valid\r\nwhen straight-line odd days is selected.");
    const std::string m1060 = ECashScheduleException(1060).what();
    EXPECT_EQ(m1060.find("the next scheduled event\r\n\r\nExample: If the cash flow frequency"),
              m1060.find("the next scheduled event"));
    EXPECT_EQ(m1060.substr(m1060.size() - 20), "\r\n9 or more periods.");
    EXPECT_EQ(ECashScheduleException(1072).code(), 1072);
}
