// Small builders for engine inputs, shared by the engine test suites.
#pragma once

#include "cash_compute.h"
#include "equations.h"

#include <cmath>
#include <sstream>
#include <string>

namespace fixture {

// Serial day number of a civil date, so tests can write dates as year, month, day.
inline double d(int y, int m, int day) {
    return serialFromCivil(y, m, day);
}

// Every builder below goes through here; loan and rateChange keep the defaults of one flow,
// monthly.
inline TCashInputClass flow(FlowKind kind, double date, double amount, int number = 1,
                            Frequency period = Frequency::Monthly) {
    TCashInputClass x;
    x.flowKind = kind;
    x.date = date;
    x.amount = amount;
    // Narrowed to the field's 16-bit type; unknownNumber later stores -1 here.
    x.number = static_cast<std::int16_t>(number);
    x.period = period;
    return x;
}
inline TCashInputClass loan(double date, double amount) {
    return flow(FlowKind::Advance, date, amount);
}
inline TCashInputClass payments(double date, double amount, int number,
                                Frequency period = Frequency::Monthly) {
    return flow(FlowKind::Repayment, date, amount, number, period);
}
inline TCashInputClass rateChange(double date, double rateFraction) {
    // The rate fraction travels in the amount field.
    return flow(FlowKind::RateChange, date, rateFraction);
}
inline TCashInputClass unknownAmount(TCashInputClass x) {
    // Flags the entry as unknown and zeroes its amount.
    x.amountUnknown = -1;
    x.amount = 0;
    return x;
}
inline TCashInputClass unknownNumber(TCashInputClass x) {
    // Sets the same flag as unknownAmount, but keeps the amount and puts -1 in the count instead.
    x.amountUnknown = -1;
    x.number = -1;
    return x;
}

inline TCashInputsList list(std::initializer_list<TCashInputClass> inputs,
                            Frequency compounding = Frequency::Monthly) {
    TCashInputsList l;
    for (TCashInputClass x : inputs) {
        // Every entry takes the list's compounding, except that ExactSimple is replaced by Monthly
        // here.
        x.compounding = compounding == Frequency::ExactSimple ? Frequency::Monthly : compounding;
        l.add(x);
    }
    // Only the first entry keeps the requested compounding itself: list({a, b}, ExactSimple)
    // leaves a ExactSimple and b Monthly. An empty list has no entry to set.
    if (!l.empty())
        l[0].compounding = compounding;
    return l;
}

inline TComputeSettings settings(double ratePercent, Frequency compounding = Frequency::Monthly,
                                 int yearLength = 0) {
    TComputeSettings s;
    s.nominalRatePercent = ratePercent;
    s.compounding = compounding;
    s.yearLength = yearLength;
    return s;
}

inline long double cents(long double x) {
    // Rounds to the nearest cent: 2.004 becomes 200.4, rounds to 200, and returns 2.00.
    return std::round(x * 100) / 100;
}

// The lines of a result, one a row, for a failing test's trace.
inline std::string describe(const TComputeResults& r) {
    std::ostringstream out;
    out << "solved " << static_cast<double>(r.solvedAmount) << " residual "
        << static_cast<double>(r.residual) << "\n";
    for (const TTransactionClass& t : r.lines) {
        // Serial dates are turned back into year, month, day so a trace reads as a calendar; month
        // and day are not zero-padded.
        const CivilDate c = civilFromSerial(t.date);
        out << t.lineNumber << " " << c.year << '-' << c.month << '-' << c.day << " adv "
            << static_cast<double>(t.advance) << " pay " << static_cast<double>(t.payment)
            << " int " << static_cast<double>(t.interest) << " prin "
            << static_cast<double>(t.principal) << " paid " << static_cast<double>(t.interestPaid)
            << " unpaid " << static_cast<double>(t.unpaidInterest) << " pb "
            << static_cast<double>(t.principalBalance) << " bal " << static_cast<double>(t.balance)
            << "\n";
    }
    return out.str();
}

} // namespace fixture
