// Code tables shared by the engine, the document, the files and the windows.
// Each table is an enum class whose underlying value is the code stored in rows,
// documents and settings; one function per table gives the text the user sees.
#pragma once

#include <cstdint>
#include <string_view>

// Frequency of a series, of compounding, and the step of the date stepper.
enum class Frequency : std::uint8_t {
    Continuous = 0,
    Daily = 1,
    Weekly = 2,
    BiWeekly = 3,
    TwiceMonthly = 4,
    Every4Weeks = 5,
    Monthly = 6,
    BiMonthly = 7,
    Quarterly = 8,
    FourMonth = 9,
    Semiannually = 10,
    Annually = 11,
    ExactSimple = 12,
};

enum class FlowKind : std::uint8_t { RateChange = 0, Advance = 1, Repayment = 2 };

enum class SpecialSeries : std::uint8_t {
    None = 0,
    InterestOnly = 1,
    FixedPrincipal = 2,
    ExistingFixed = 3,
    PrincipalFirst = 4,
    AmountStep = 5,
    PercentStep = 6,
    SkipSeries = 7,
    MonthlySkip = 8,
};

enum class ComputeMethod : std::uint8_t { Normal = 0, USRule = 1, Canadian = 2, Rule78 = 3 };

enum class RoundingOption : std::uint8_t {
    LastPayment = 0,
    FirstLoan = 1,
    Balloon = 2,
    SpecificLine = 3,
    OpenBalance = 4,
    Ignore = 5,
};

// When the odd days of a long first period are paid (LongInterestPmtMthd).
enum class OddDaysPaid : std::uint8_t {
    None = 0,
    WithOrigination = 1,
    WithFirst = 2,
    Amortized = 3
};

// How a short first period is treated (ShortInterestPmtMthd).
enum class ShortPeriodPaid : std::uint8_t { NoReduction = 0, ReduceFirst = 1, ReduceAll = 2 };

enum class CanadianOddDays : std::uint8_t { Simple = 0, Compounded = 1 };

// Event types of a row (one byte). Codes 0-3 and 5-7 are unused.
enum class EventType : std::uint8_t {
    RateChange = 4,
    Loan = 8,
    Payment = 9,
    Deposit = 10,
    Withdrawal = 11,
    UserLoan1 = 12,
    UserPayment1 = 13,
    UserDeposit1 = 14,
    UserWithdrawal1 = 15,
    UserLoan2 = 16,
    UserLoan3 = 17,
    UserPayment2 = 18,
    UserPayment3 = 19,
    UserDeposit2 = 20,
    UserDeposit3 = 21,
    UserWithdrawal2 = 22,
    UserWithdrawal3 = 23,
};

template <class E> constexpr int code(E e) {
    return static_cast<int>(e);
}
constexpr Frequency frequencyFromCode(int c) {
    return static_cast<Frequency>(c);
}

// Periods per year of codes 1-11; 0 for the day-counted codes.
int periodsPerYear(Frequency f);
// Days per period of codes 1-11 (a month counts 30 days); 0 for the day-counted codes.
int daysPerPeriod(Frequency f);
// Days in year by the YearLength index: 360, 364, 365, 366.
int daysInYearFromIndex(int yearLengthIndex);
// Exact/Simple is simple interest on exact days within Monthly periods: wherever a row or
// input needs a periodic compounding, it counts as Monthly.
constexpr Frequency compoundingCounted(Frequency f) {
    return f == Frequency::ExactSimple ? Frequency::Monthly : f;
}
// True for the codes whose intervals are counted in compounding periods (2-11).
constexpr bool isPeriodic(Frequency f) {
    return code(f) >= 2 && code(f) <= 11;
}

std::string_view frequencyName(Frequency f);
std::string_view specialSeriesName(SpecialSeries s);
std::string_view computeMethodName(ComputeMethod m);
std::string_view roundingOptionName(RoundingOption r);
std::string_view oddDaysPaidName(OddDaysPaid o);
std::string_view shortPeriodPaidName(ShortPeriodPaid s);
std::string_view canadianOddDaysName(CanadianOddDays c);
std::string_view defaultEventName(EventType t);

// Flow kind of an event type: 4 is a rate change, payments and withdrawals repay,
// loans, deposits and any unused code advance.
FlowKind flowKindOfEvent(int eventTypeCode);
// Report category: 1 standard loan/payment, 2 standard deposit/withdrawal,
// 3 user loan/payment, 4 user deposit/withdrawal, 0 otherwise.
int eventCategory(int eventTypeCode);
// The loan family used for points, fees and the APR disclosure: 8, 12, 16, 17.
bool isLoanFamily(int eventTypeCode);
