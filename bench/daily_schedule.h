// A loan of 200,000 at 6.5 % from 1 Jan 2025 paid back daily, for the benchmarks of long
// schedules; the open balance stays where the payments leave it.
#pragma once

#include "cash_compute.h"

inline TTransactionsList dailyLoanLines(int payments, double amount) {
    TCashInputsList inputs;
    TCashInputClass loan;
    loan.flowKind = FlowKind::Advance;
    loan.date = serialFromCivil(2025, 1, 1);
    loan.amount = 200000;
    loan.number = 1;
    loan.period = Frequency::Daily;
    loan.compounding = Frequency::Daily;
    TCashInputClass pay = loan;
    pay.flowKind = FlowKind::Repayment;
    pay.date = serialFromCivil(2025, 1, 2);
    pay.amount = amount;
    pay.number = static_cast<std::int16_t>(payments);
    inputs.add(loan);
    inputs.add(pay);
    TComputeSettings s;
    s.nominalRatePercent = 6.5;
    s.compounding = Frequency::Daily;
    s.roundingOption = RoundingOption::OpenBalance;
    return computeCashFlow(inputs, s).lines;
}
