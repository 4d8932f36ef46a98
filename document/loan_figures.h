// The figures a borrower compares a calculated cash flow by: when it is paid off, how many
// payments it takes, the payment, and what it costs. Read from a document right after its
// calculation (its rows and the lines the engine computed).
//
// Conventions: dates are day serials; amounts currency units; the APR in percent.
// "Payments" counts the dates on which a repayment falls, so a payment and an extra payment
// on the same day count once.
#pragma once

#include "cash_buffer.h"

#include <vector>

struct TLoanFigures {
    double payoffDate = 0;        // the date of the last computed line
    int payments = 0;             // dates with a repayment
    double firstPayment = 0;      // the repayments of the first payment date
    double regularPayment = 0;    // the amount most repayments carry (the larger on a tie)
    double lastPayment = 0;       // the repayments of the last payment date
    double totalPaid = 0;
    double totalInterest = 0;
    double apr = 0;
};

// One point of a series over time.
struct TDatedValue {
    double date = 0;
    double value = 0;
};

// A row that pays the loan back (not a rate change, not an advance).
bool isRepaymentRow(const TBufferInputClass& r);
// The figures of a calculated document.
TLoanFigures loanFigures(const TCash_Buffer& calculated);
// The amount most of the rows' repayment occurrences carry.
double regularPayment(const TBufferInputsList& rows);
// The balance after each date of the computed lines (the last line of a date).
std::vector<TDatedValue> balanceSeries(const TTransactionsList& lines);
// The interest charged up to each date of the computed lines.
std::vector<TDatedValue> cumulativeInterestSeries(const TTransactionsList& lines);
// Whole months from `from` to `to` (negative when `to` is earlier), by calendar months:
// the payoff moving from 1/1/2055 to 6/1/2049 is 67 months sooner.
int monthsBetween(double from, double to);
