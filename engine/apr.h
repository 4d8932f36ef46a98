// Annual percentage rate of a computed cash flow, by the actuarial method with unit
// periods.
//
// Conventions:
// - a flow's amount is its payment minus its advance (money the borrower pays back is
//   positive); points and other one-time charges are prepaid finance charges and raise
//   flow 0, so a 10,000 advance with 200 of points is a flow 0 of -9,800;
// - every time is measured from the date of flow 0, in whole unit periods plus a
//   fraction of one (0 <= fraction < 1), or in days when the unit period is a day;
// - the rate solved for is the nominal annual rate x, a fraction; a flow of time
//   (t whole periods, fraction f) is discounted by (1 + x/b)^-t / (1 + f x/b), where b is
//   the number of unit periods in a year; a day-counted flow by (1 + x/365)^-days;
// - the result handed out is x in percent (7.23 for 7.23 %).
#pragma once

#include "codes.h"
#include "schedule_records.h"

#include <cstdint>
#include <vector>

// One net flow of the APR computation.
struct TAPRCashFlowRec {
    double date = 0;
    long double amount = 0;    // payment minus advance
    double periodsPerYear = 0; // one- or two-flow cash flows only; 0 otherwise
    double wholePeriods = 0;   // whole unit periods from flow 0
    double fraction = 0;       // fraction of a unit period, 0 <= fraction < 1
    std::int32_t days = 0;     // days elapsed since flow 0 (daily unit period only)
};

using TAPRCashFlowList = std::vector<TAPRCashFlowRec>;

// How the times of the flows are counted for the equation.
struct TAprBasis {
    long double periodsPerYear = 0; // b
    bool inDays = false;            // discount by days at x/365 per day
};

// The APR in percent of the lines of a computed schedule; 0 when no rate can be
// defined or anything fails on the way (never throws).
long double computeAprPercent(const TTransactionsList& lines, long double pointsAmount,
                              long double otherCharges);
// The same with the prepaid finance charges the schedule reports.
long double computeAprPercent(const TTransactionsList& lines,
                              const TPrepaidFinanceCharges& charges);

// The four figures of a loan disclosure, in cents (the APR in percent):
// - total of payments: every payment of the lines;
// - amount financed: every advance less the prepaid finance charges;
// - finance charge: total of payments - amount financed, so amount financed + finance
//   charge = total of payments always, and the APR is the rate of these very flows.
// Every output that discloses them takes them from here.
struct TDisclosureFigures {
    long double apr = 0;
    long double financeCharge = 0;
    long double amountFinanced = 0;
    long double totalOfPayments = 0;
};
TDisclosureFigures disclosureFigures(const TTransactionsList& lines,
                                     const TPrepaidFinanceCharges& charges,
                                     long double aprPercent);

// The steps, exposed for the tests.
namespace apr {

// Tolerance below which the odd part of a period count is taken as a whole period.
inline constexpr long double kOneDayOfYear = 1.0L / 365.0L;

// One flow per line; flow 0 carries the points and other charges.
TAPRCashFlowList buildFlows(const TTransactionsList& lines, long double pointsAmount,
                            long double otherCharges);

// The unit period of a cash flow of three or more flows, from the spacing of its flows.
Frequency chooseUnitPeriod(const TAPRCashFlowList& flows);

// Times of flows 1..n-1 in unit periods of `unit` (three or more flows).
void measureFlowTimes(TAPRCashFlowList& flows, Frequency unit);

// Time and periods per year of the payment of a two-flow cash flow.
void measureSinglePayment(TAPRCashFlowList& flows);

// The counting basis of the equation for measured flows.
TAprBasis equationBasis(const TAPRCashFlowList& flows, Frequency unit);

// F(x): flow 0 plus the discounted later flows at the nominal annual rate x.
long double presentValue(const TAPRCashFlowList& flows, const TAprBasis& basis, long double x);

// True when the flows admit a rate: money goes both ways and some non-zero flow lies
// after flow 0.
bool rateIsDefined(const TAPRCashFlowList& flows);

// Secant iteration for F(x) = 0 from x = 0.1; returns the last iterate (a fraction).
long double solveRate(const TAPRCashFlowList& flows, const TAprBasis& basis);

} // namespace apr
