// Rate and time-value equations of the engine.
//
// Conventions: rates are fractions (0.085 is 8.5 %) per year when nominal, per period
// otherwise; n counts periods (or days for the day-counted codes); amounts are
// positive currency units; everything runs in extended precision (long double).
// Failures raise EFinanceException with the codes of the engine's tables.
#pragma once

#include "codes.h"

// e cut to nine decimals. Continuous compounding raises it to the power of rate x time,
// so its log is not exactly 1; every continuous result is computed with it and keeps it.
inline constexpr long double kTruncatedE = 2.718281828L;

// Rounds x to `decimals` decimals with halves away from zero, after first bringing x
// to six decimals (so 2.3449996 rounds to 2.35 at two decimals).
long double roundTo(int decimals, long double x);
inline long double roundCents(long double x) {
    return roundTo(2, x);
}

class TequPower {
public:
    // base^exponent: integral exponents by repeated squaring, others by exp/ln.
    static long double power(long double exponent, long double base);
};

struct TPeriodicRates {
    long double periodic = 0; // per counting period of the interval
    long double daily = 0;    // per day
};

struct TCanadianRates {
    long double effective = 0;
    long double periodic = 0;
    long double daily = 0;
};

class TequRate {
public:
    // Nominal rate with f periods a year equivalent to x compounded g times a year.
    static long double equivalentRate(long double f, long double g, long double x);
    // The mirrored form used by the Canadian rates.
    static long double equivalentRateMirrored(long double f, long double g, long double x);
    static TPeriodicRates periodicRate(Frequency period, Frequency compounding, int daysInYear,
                                       long double nominal);
    static TCanadianRates canadianRates(Frequency period, CanadianOddDays oddDays, Frequency basis,
                                        int daysInYear, long double nominal);
};

class TequFinancial {
public:
    // Interest on `balance` over n periods at `rate` per period (compound for codes
    // 1-11, continuous for 0, simple for 12, nothing for other codes).
    long double interestFor(long double n, Frequency code, long double balance, long double rate);
    long double futureValue(long double n, long double due, long double present,
                            long double payment, long double rate);
    static long double discount(long double n, bool simple, long double amount, long double rate);
    // Closed-form number of periods, rounded half to even.
    static long long numberOfPeriods(long double due, long double future, long double present,
                                     long double payment, long double rate);
    // Level payment of a loan `present` over n periods, rounded to cents.
    static long double levelPayment(long double n, long double rate, long double present);
    // The same unrounded.
    static long double exactLevelPayment(long double n, long double rate, long double present);

    long double lastInterest() const { return m_interest; }

private:
    long double m_interest = 0;
};

// The document's rate display: derived rates in percent from a nominal rate in percent.
struct TRateDisplay {
    long double periodic = 0;
    long double effective = 0;
    long double daily = 0;
    static TRateDisplay fromNominal(long double nominalPercent, Frequency compounding,
                                    int daysInYear);
};
