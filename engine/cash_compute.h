// The compute entry: a cash flow of engine inputs and the document's compute settings
// in, the schedule lines and results out. The document layer converts its rows into
// engine inputs before, and writes the solved values back after.
//
// This is the engine's public face, with the records of schedule_records.h. The schedule
// classes and their working state (cash_schedule.h, cash_schedule_base.h) stay inside the
// engine, so that a change to them rebuilds the engine and its tests only.
#pragma once

#include "schedule_records.h"

#include <string>

// The document's compute settings as the engine reads them (rates in percent here,
// as the document keeps them).
struct TComputeSettings {
    ComputeMethod computeMethod = ComputeMethod::Normal;
    Frequency compounding = Frequency::Monthly; // document compounding
    int yearLength = 0;                         // index: 360, 364, 365, 366
    Frequency canadianBasis = Frequency::Semiannually;
    CanadianOddDays canadianOddDays = CanadianOddDays::Compounded;
    long double nominalRatePercent = 0;
    bool rateUnknown = false;
    long double pointsPercent = 0;
    int prepaidDays = 0;
    long double otherCharges = 0;
    OddDaysPaid oddDaysPaid = OddDaysPaid::Amortized;
    ShortPeriodPaid shortPeriodPaid = ShortPeriodPaid::ReduceAll;
    RoundingOption roundingOption = RoundingOption::LastPayment;
    bool balanceSearchByDate = false;
    // Separators of the rounding message's numbers (the user's regional settings).
    char thousandsSeparator = ',';
    char decimalSeparator = '.';
};

// The schedule's results with its lines and the message its rounding left.
struct TComputeResults : TScheduleResults {
    TTransactionsList lines;
    std::string roundingMessage;
};

// Runs one computation. `inputs` is changed in place: series are split into single
// flows, solved amounts, numbers and rates are written into the inputs that carried the
// unknown, and a balloon input may be appended. Engine failures propagate as
// ECashScheduleException / EFinanceException.
TComputeResults computeCashFlow(TCashInputsList& inputs, const TComputeSettings& settings);
// The same into `out`, whose storage from an earlier calculation is used again: a document
// that keeps its results record and its inputs list allocates little and faults no pages
// in after its first calculation.
void computeCashFlow(TCashInputsList& inputs, const TComputeSettings& settings,
                     TComputeResults& out);

// The date at which the balance of computed lines reaches `amount`: the first line at or
// below it (at or above it for a growing balance), moved back by the days of interest
// still missing. 1017 without lines, 1018 when the balance never gets there.
double dateForBalance(const TTransactionsList& lines, long double amount, bool growing);

// "%16.3n": thousands separators, three decimals, right-aligned in 16 characters.
std::string formatRoundingNumber(long double value, char thousandsSeparator = ',',
                                 char decimalSeparator = '.');
// The rounding message of the compute entry for a residual under a rounding option.
std::string roundingMessage(RoundingOption option, long double residual,
                            char thousandsSeparator = ',', char decimalSeparator = '.');
