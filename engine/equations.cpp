// Rate and time-value equations of the engine.
//
// Signs: in numberOfPeriods the payment is added to the balance each period, so a
// loan's repayments are negative against a positive present value. Rates are fractions;
// `n` counts periods. Everything is computed in long double (80-bit extended).
#include "equations.h"

#include "engine_exceptions.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "roundTo reads the x87 80-bit extended layout");

constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Periods per year of a frequency code; the day-counted codes count the year's days.
long double perYear(Frequency f, int daysInYear) {
    const int n = periodsPerYear(f);
    return n > 0 ? n : daysInYear;
}

} // namespace

// Round works in two decimal steps, exactly as formatting to six decimals and then
// cutting at `decimals` would: first the exact binary value is rounded to millionths
// (halves away from zero), then those millionths to `decimals` places (halves away
// from zero). Integer arithmetic on the 64-bit mantissa keeps both steps exact; the
// result is the long double nearest to the decimal result.
long double roundTo(int decimals, long double x) {
    if (x == 0)
        return x; // the lines without an advance or a payment, at no cost
    // Read the x87 layout straight from x: bytes 0-7 the mantissa with its explicit
    // integer bit, bytes 8-9 sign and biased exponent.
    std::uint64_t mantissa;
    std::uint16_t signExp;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signExp);
    const bool negative = (signExp & 0x8000u) != 0;
    const int biased = signExp & 0x7FFF;
    if (biased == 0x7FFF)
        return x; // infinity or NaN
    // |x| = mantissa * 2^-shift; at shift <= 0 the value is a whole number already.
    const int shift = 16383 + 63 - (biased == 0 ? 1 : biased);
    if (shift <= 0)
        return x;
    if (shift < 21) {
        // |x| >= 2^43: millionths would overflow 64 bits, so round the fraction alone.
        // The whole part is exact and the rounded fraction is either dyadic or far from a
        // halfway point, so the sum is still the nearest long double.
        const long double magnitude = std::fabs(x);
        const long double whole = std::floor(magnitude);
        const long double sum = whole + roundTo(decimals, magnitude - whole);
        return negative ? -sum : sum;
    }

    // Adding half a millionth before cutting rounds the magnitude half up, which is
    // half away from zero for the signed value.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
    const std::uint64_t micros =
        shift < 127 ? static_cast<std::uint64_t>(
                          (scaled + (static_cast<unsigned __int128>(1) << (shift - 1))) >> shift)
                    : 0;

    // Below 2^43 every count of millionths fits a signed 64-bit integer, which converts
    // to long double exactly; one correctly rounded division gives the nearest value.
    long double magnitude;
    if (decimals == 2) { // cents: a constant divisor the compiler turns into a multiply
        const auto cents = static_cast<std::int64_t>((micros + 5000) / 10000);
        magnitude = static_cast<long double>(cents) / 100.0L;
    } else if (decimals < 6) {
        const int d = decimals < 0 ? 0 : decimals;
        const std::uint64_t q = kPow10[6 - d];
        const auto units = static_cast<std::int64_t>((micros + q / 2) / q);
        magnitude = static_cast<long double>(units) / static_cast<long double>(kPow10[d]);
    } else {
        magnitude = static_cast<long double>(static_cast<std::int64_t>(micros)) / 1000000.0L;
    }
    return negative ? -magnitude : magnitude;
}

long double TequPower::power(long double exponent, long double base) {
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    // One period, the common case of a schedule line: the loop below would return
    // 1 * base, which is base itself.
    if (exponent == 1)
        return base;
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L) {
        auto n = static_cast<std::uint64_t>(std::fabs(exponent));
        long double result = 1;
        long double factor = base;
        while (n != 0) { // at most 31 rounds
            if (n & 1u)
                result *= factor;
            factor *= factor;
            n >>= 1;
        }
        return exponent < 0 ? 1 / result : result;
    }
    return std::exp(exponent * std::log(base));
}

long double TequRate::equivalentRate(long double f, long double g, long double x) {
    if (g <= 0)
        return g == -1 ? std::exp(x) - 1 : x;
    return f * (TequPower::power(g / f, 1 + x / g) - 1);
}

long double TequRate::equivalentRateMirrored(long double f, long double g, long double x) {
    if (g <= 0)
        return g == -1 ? std::log(x + 1) : x;
    return g * (TequPower::power(f / g, 1 + x / f) - 1);
}

TPeriodicRates TequRate::periodicRate(Frequency period, Frequency compounding, int daysInYear,
                                      long double nominal) {
    TPeriodicRates r;
    r.daily = nominal / daysInYear;
    const int c = code(compounding);
    if (c < 2 || c > 11) {
        r.periodic = r.daily;
    } else if (code(period) >= c) {
        r.periodic = nominal / periodsPerYear(compounding);
    } else {
        const long double f = perYear(period, daysInYear);
        r.periodic = equivalentRate(f, periodsPerYear(compounding), nominal) / f;
    }
    return r;
}

TCanadianRates TequRate::canadianRates(Frequency period, CanadianOddDays oddDays, Frequency basis,
                                       int daysInYear, long double nominal) {
    const int p = code(period);
    if (p == 0 || p >= 12)
        throw EFinanceException(433);
    if (oddDays == CanadianOddDays::Simple && period == Frequency::Daily)
        throw EFinanceException(434);

    const bool semiannual = basis == Frequency::Semiannually;
    const long double f = periodsPerYear(period);
    const long double s = semiannual && (p == 4 || p >= 6) ? 2.0L : f;
    TCanadianRates r;
    r.effective = TequPower::power(s, 1 + nominal / s) - 1;
    r.periodic = semiannual ? TequPower::power(2 / f, 1 + nominal / 2) - 1 : nominal / f;
    if (oddDays == CanadianOddDays::Simple)
        r.daily = nominal / daysInYear;
    else if (semiannual)
        r.daily = TequPower::power(2.0L / daysInYear, 1 + nominal / 2) - 1;
    else
        r.daily = TequPower::power(f / daysInYear, 1 + nominal / f) - 1;
    return r;
}

long double TequFinancial::interestFor(long double n, Frequency code, long double balance,
                                       long double rate) {
    const int c = ::code(code);
    if (c == 0) {
        // The continuous factor uses this truncated e, so schedules keep their cents.
        m_interest = balance * (std::exp(rate * n * std::log(kTruncatedE)) - 1);
    } else if (c >= 1 && c <= 11) {
        m_interest = balance * (TequPower::power(n, 1 + rate) - 1);
    } else if (c == 12) {
        m_interest = balance * rate * n;
    } else {
        m_interest = 0;
    }
    return m_interest;
}

long double TequFinancial::futureValue(long double n, long double due, long double present,
                                       long double payment, long double rate) {
    long double value;
    if (rate != 0) {
        const long double f = TequPower::power(n, 1 + rate);
        value = present * f + payment * (f - 1) * (1 + rate * due) / rate;
    } else {
        // Without interest the payments simply add up.
        value = present + payment * n;
    }
    m_interest = value - (present + payment * n);
    return value;
}

long double TequFinancial::discount(long double n, bool simple, long double amount,
                                    long double rate) {
    if (simple)
        return amount / (1 + rate * n);
    return amount / TequPower::power(n, 1 + rate);
}

long long TequFinancial::numberOfPeriods(long double due, long double future, long double present,
                                         long double payment, long double rate) {
    // A repayment that does not exceed the period's interest never ends the series.
    if (payment < 0 && -payment <= present * rate)
        throw EFinanceException(426);

    long double exact;
    if (rate != 0) {
        const long double d = payment * (1 + rate * due);
        const long double denominator = present * rate + d;
        const long double ratio = (d + future * rate) / denominator;
        if (denominator == 0 || !(ratio > 0) || !std::isfinite(ratio))
            throw EFinanceException(426);
        exact = std::log(ratio) / std::log(1 + rate);
    } else {
        if (payment == 0)
            throw EFinanceException(426);
        exact = std::fabs((present - future) / payment);
    }
    if (!(std::fabs(exact) < 9.0e18L))
        throw EFinanceException(426);

    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST); // halves to the even neighbour
    long long n = std::llrint(exact);
    std::fesetround(savedMode);
    if (n == 0 && present > 0)
        n = 1;
    return n;
}

long double TequFinancial::levelPayment(long double n, long double rate, long double present) {
    if (present < 0)
        throw EFinanceException(425);
    if (n < 0)
        throw EFinanceException(424);
    if (rate < 0)
        throw EFinanceException(423);
    const long double v = 1 / (1 + rate);
    const long double annuity = 1 - TequPower::power(n, v);
    long double payment;
    if (annuity > 0)
        payment = present * rate / annuity;
    else
        payment = n > 1 ? present / n : present;
    return roundCents(payment);
}

TRateDisplay TRateDisplay::fromNominal(long double nominalPercent, Frequency compounding,
                                       int daysInYear) {
    const long double n = isPeriodic(compounding) ? periodsPerYear(compounding) : daysInYear;
    TRateDisplay r;
    r.periodic = nominalPercent / n;
    // Continuous compounding grows by e^N over a year, not by daily steps.
    r.effective = compounding == Frequency::Continuous
                      ? std::expm1(nominalPercent / 100) * 100
                      : (TequPower::power(n, 1 + nominalPercent / n / 100) - 1) * 100;
    r.daily = nominalPercent / daysInYear;
    return r;
}
