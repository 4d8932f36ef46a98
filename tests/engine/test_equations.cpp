// Rate and time-value equations, and rounding to cents. Expected figures come from
// closed forms evaluated by hand or at 40 digits (mpmath), as noted on each table.
#include "engine_exceptions.h"
#include "equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Round done the slow way, on text: write x with "##########.0#####" (the exact binary
// value rounded to six decimals, halves away from zero), split at the point, look at the
// digit after `decimals` and cut or bump. The bump is done on the digits too, so the
// result is the long double nearest to the decimal answer.
long double referenceRound(int decimals, long double x) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.120Lf", x); // glibc prints the exact value
    std::string text = buf;
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const std::size_t dot = text.find('.');
    std::string millionths = text.substr(0, dot) + text.substr(dot + 1, 6);
    if (text[dot + 7] >= '5')
        incrementDigits(millionths); // halves away from zero
    while (millionths.size() < 7)
        millionths.insert(millionths.begin(), '0');
    // "##########.0#####": no leading zero, at least one decimal, no trailing zeros.
    std::string integerPart = millionths.substr(0, millionths.size() - 6);
    std::string fraction = millionths.substr(millionths.size() - 6);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size()));

    if (integerPart.empty())
        integerPart = "0";
    const std::size_t pos = static_cast<std::size_t>(decimals);
    const char next = pos < fraction.size() ? fraction[pos] : '0';
    std::string kept = fraction.substr(0, std::min(pos, fraction.size()));
    while (kept.size() < pos)
        kept.push_back('0');
    std::string digits = integerPart + kept;
    if (next >= '5')
        incrementDigits(digits);
    const std::string result = (negative ? "-" : "") + digits.substr(0, digits.size() - pos) + "." +
                               digits.substr(digits.size() - pos) + "0";
    return std::strtold(result.c_str(), nullptr);
}

std::string show(long double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.25Lg", x);
    return buf;
}

long double nudge(long double x, int ulps) {
    for (; ulps > 0; --ulps)
        x = std::nextafter(x, HUGE_VALL);
    for (; ulps < 0; ++ulps)
        x = std::nextafter(x, -HUGE_VALL);
    return x;
}

} // namespace

TEST(Round, TableOfCases) {
    // Source: rounding the six-decimal text by hand.
    struct Case {
        int decimals;
        long double x;
        long double expected;
    };
    const Case cases[] = {
        {2, 2.345L, 2.35L},
        {2, -2.345L, -2.35L},
        {2, 2.3449L, 2.34L},
        {2, 2.3449996L, 2.35L},
        {2, 2.34499951L, 2.35L},
        {2, 2.3449994L, 2.34L},
        {2, 0.345L, 0.35L},
        {2, -0.345L, -0.35L},
        {2, 0.004L, 0.0L},
        {2, 0.005L, 0.01L},
        {2, 2.345, 2.35L} /* from a double */,
        {2, 1.005, 1.01L},
        {2, 888.48788678L, 888.49L},
        {2, 833.3333333L, 833.33L},
        {0, 2.5L, 3.0L},
        {0, -2.5L, -3.0L},
        {0, 2.4999994L, 2.0L},
        {0, 2.4999999L, 3.0L},
        {0, 2.49999951L, 3.0L},
        {3, 1.23449999L, 1.235L},
        {6, 1.23456751L, 1.234568L},
        {8, 1.234567891L, 1.234568L},
        {2, 9999999999.994999L, 9999999999.99L},
        {2, 9999999999.995L, 10000000000.0L},
        {2, 0.0000004L, 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.decimals) + " " + show(c.x));
        EXPECT_EQ(roundTo(c.decimals, c.x), c.expected);
        EXPECT_EQ(referenceRound(c.decimals, c.x), c.expected);
    }
    EXPECT_EQ(roundCents(1234.565L), 1234.57L);
    EXPECT_TRUE(std::isnan(roundCents(NAN)));
    EXPECT_EQ(roundCents(HUGE_VALL), HUGE_VALL);
    EXPECT_EQ(roundCents(1e25L), 1e25L);
}

TEST(Round, FastRoundMatchesTheTextDefinition) {
    // Cross-check over random and adversarial values: halves at the third and the
    // seventh decimal and their neighbours a few units in the last place away, values
    // that came through a double, tiny values and amounts up to and beyond 1e10.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<long double> unit(0.0L, 1.0L);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_int_distribution<int> decimalsDist(0, 8);
    int checked = 0;
    auto check = [&](int decimals, long double x) {
        ++checked;
        const long double fast = roundTo(decimals, x);
        const long double slow = referenceRound(decimals, x);
        if (fast != slow)
            ADD_FAILURE() << "decimals " << decimals << " x " << show(x) << " fast " << show(fast)
                          << " text " << show(slow);
        return fast == slow;
    };
    const long double magnitudes[] = {1e-9L, 1e-6L, 1e-3L, 1.0L, 1e3L, 1e6L, 1e10L, 1e13L, 1e17L};
    for (int i = 0; i < 60000; ++i) {
        const int decimals = i % 5 == 0 ? decimalsDist(rng) : 2;
        const long double sign = (i & 1) ? -1.0L : 1.0L;
        const long double scale = magnitudes[i % 9];
        // Plain random values.
        if (!check(decimals, sign * unit(rng) * scale))
            return;
        // Ties at the cent: k + 0.005, and neighbours.
        const long double cents = std::floor(unit(rng) * 1e6L) + (i % 7 == 0 ? 1e9L : 0);
        const long double centTie = (cents * 10 + 5) / 1000;
        if (!check(decimals, sign * nudge(centTie, ulps(rng))))
            return;
        if (!check(decimals, sign * static_cast<long double>(static_cast<double>(centTie))))
            return;
        // Ties at the seventh decimal (x.xx4999995) and x.xx49999995, with neighbours.
        const long double seventh = (cents * 100000 + 49999 + 0.5L) / 10000000;
        if (!check(decimals, sign * nudge(seventh, ulps(rng))))
            return;
        const long double tenth = (cents * 100000000 + 49999999 + 0.5L) / 10000000000;
        if (!check(decimals, sign * nudge(tenth, ulps(rng))))
            return;
        // Ties at the seventh decimal of any six-decimal value.
        const long double micros = std::floor(unit(rng) * 1e9L);
        if (!check(decimals, sign * nudge((micros * 10 + 5) / 1e7L, ulps(rng))))
            return;
        // Tiny values around half a millionth.
        if (!check(decimals, sign * nudge(5e-7L, ulps(rng) * 1000)))
            return;
        // Big whole values with small fractions (long double keeps 64 bits).
        if (!check(decimals, sign * (std::ldexp(1.0L, 43 + i % 20) + unit(rng))))
            return;
    }
    EXPECT_GT(checked, 400000);
}

TEST(Power, IntegralAndRealExponents) {
    // Source: hand computation.
    struct Case {
        long double exponent, base, expected;
    };
    const Case cases[] = {
        {0, 0, 1},     {0, 5, 1},         {3, 0, 0},
        {10, 2, 1024}, {-2, 2, 0.25L},    {3, -2, -8},
        {0.5L, 4, 2},  {1.0L / 3, 27, 3}, {12, 1.01L, 1.1268250301319697206612L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.exponent) + " " + show(c.base));
        EXPECT_NEAR(static_cast<double>(TequPower::power(c.exponent, c.base)),
                    static_cast<double>(c.expected), 1e-15);
    }
}

TEST(Rates, EquivalentRate) {
    // Source: the nominal-rate conversion f((1 + x/g)^(g/f) - 1) by hand.
    const long double x = 0.12L;
    EXPECT_NEAR(static_cast<double>(TequRate::equivalentRate(12, 4, x)),
                12 * (std::pow(1.03, 1.0 / 3) - 1), 1e-15);
    EXPECT_NEAR(static_cast<double>(TequRate::equivalentRate(12, 12, x)), 0.12, 1e-16);
    EXPECT_NEAR(static_cast<double>(TequRate::equivalentRate(12, -1, x)), std::exp(0.12) - 1,
                1e-16);
    EXPECT_EQ(TequRate::equivalentRate(12, 0, x), x);
    EXPECT_NEAR(static_cast<double>(TequRate::equivalentRateMirrored(4, 12, x)),
                12 * (std::pow(1.03, 1.0 / 3) - 1), 1e-15);
    EXPECT_NEAR(static_cast<double>(TequRate::equivalentRateMirrored(12, -1, x)), std::log(1.12),
                1e-16);
}

TEST(Rates, PeriodicRate) {
    // Source: closed forms; 12 % nominal.
    struct Case {
        const char* what;
        Frequency period, compounding;
        int days;
        double periodic, daily;
    };
    const Case cases[] = {
        {"monthly/monthly", Frequency::Monthly, Frequency::Monthly, 360, 0.01, 0.12 / 360},
        {"monthly payments, quarterly compounding", Frequency::Monthly, Frequency::Quarterly, 360,
         std::pow(1.03, 1.0 / 3) - 1, 0.12 / 360},
        {"quarterly payments, monthly compounding", Frequency::Quarterly, Frequency::Monthly, 365,
         0.01, 0.12 / 365},
        {"weekly payments, monthly compounding", Frequency::Weekly, Frequency::Monthly, 365,
         std::pow(1.01, 12.0 / 52) - 1, 0.12 / 365},
        {"daily compounding counts days", Frequency::Monthly, Frequency::Daily, 365, 0.12 / 365,
         0.12 / 365},
        {"exact/simple counts days", Frequency::Monthly, Frequency::ExactSimple, 360, 0.12 / 360,
         0.12 / 360},
        {"continuous counts days", Frequency::Annually, Frequency::Continuous, 364, 0.12 / 364,
         0.12 / 364},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPeriodicRates r = TequRate::periodicRate(c.period, c.compounding, c.days, 0.12L);
        EXPECT_NEAR(static_cast<double>(r.periodic), c.periodic, 1e-16);
        EXPECT_NEAR(static_cast<double>(r.daily), c.daily, 1e-18);
    }
}

TEST(Rates, CanadianRates) {
    // Source: 6 % nominal; mpmath at 40 digits for the fractional powers.
    const TCanadianRates semi = TequRate::canadianRates(
        Frequency::Monthly, CanadianOddDays::Compounded, Frequency::Semiannually, 365, 0.06L);
    EXPECT_NEAR(static_cast<double>(semi.effective), 0.0609, 1e-16);
    EXPECT_NEAR(static_cast<double>(semi.periodic), 0.004938622031196978410834166, 1e-17);
    EXPECT_NEAR(static_cast<double>(semi.daily), 0.0001619791568868712605390694, 1e-18);

    const TCanadianRates annual = TequRate::canadianRates(
        Frequency::Monthly, CanadianOddDays::Compounded, Frequency::Annually, 365, 0.06L);
    EXPECT_NEAR(static_cast<double>(annual.effective), 0.0616778118644995687897076, 1e-17);
    EXPECT_NEAR(static_cast<double>(annual.periodic), 0.005, 1e-17);
    EXPECT_NEAR(static_cast<double>(annual.daily), 0.0001639874119520601310453392, 1e-18);

    const TCanadianRates simple = TequRate::canadianRates(
        Frequency::Weekly, CanadianOddDays::Simple, Frequency::Semiannually, 360, 0.06L);
    EXPECT_NEAR(static_cast<double>(simple.effective), 0.0617998195493860339553624, 1e-17);
    EXPECT_NEAR(static_cast<double>(simple.daily), 0.06 / 360, 1e-18);

    struct Bad {
        Frequency period;
        CanadianOddDays odd;
        int code;
    };
    const Bad bad[] = {
        {Frequency::Continuous, CanadianOddDays::Compounded, 433},
        {Frequency::ExactSimple, CanadianOddDays::Compounded, 433},
        {Frequency::ExactSimple, CanadianOddDays::Simple, 433},
        {Frequency::Daily, CanadianOddDays::Simple, 434},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(code(b.period));
        try {
            TequRate::canadianRates(b.period, b.odd, Frequency::Semiannually, 365, 0.06L);
            ADD_FAILURE() << "no exception";
        } catch (const EFinanceException& e) {
            EXPECT_EQ(e.code(), b.code);
        }
    }
    EXPECT_NO_THROW(TequRate::canadianRates(Frequency::Daily, CanadianOddDays::Compounded,
                                            Frequency::Semiannually, 365, 0.06L));
}

TEST(Financial, InterestFor) {
    // Source: mpmath at 40 digits. The continuous case uses 2.718281828 for e, which
    // costs 0.14 on a billion at 50 %.
    struct Case {
        long double n;
        Frequency code;
        long double balance, rate;
        double expected;
    };
    const Case cases[] = {
        {1, Frequency::Continuous, 1e9L, 0.5L, 648721270.560915642},
        {12, Frequency::Monthly, 1000, 0.01L, 126.825030131969720},
        {45, Frequency::ExactSimple, 1000, 0.12L / 360, 15.0},
        {3, Frequency::Daily, 1000, 0.1L, 331.0},
        {3, static_cast<Frequency>(13), 1000, 0.1L, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(code(c.code));
        TequFinancial f;
        EXPECT_NEAR(static_cast<double>(f.interestFor(c.n, c.code, c.balance, c.rate)), c.expected,
                    std::fabs(c.expected) * 1e-15 + 1e-12);
        EXPECT_EQ(f.lastInterest(), f.interestFor(c.n, c.code, c.balance, c.rate));
    }
}

TEST(Financial, FutureValueAndDiscount) {
    // Source: mpmath; a 10,000 loan at 1 % repaid by 12 payments of 888.49 ends 0.0268
    // overpaid, and the interest is the value minus present and payments.
    TequFinancial f;
    EXPECT_NEAR(static_cast<double>(f.futureValue(12, 0, 10000, -888.49L, 0.01L)),
                -0.0268008756805044150, 1e-12);
    EXPECT_NEAR(static_cast<double>(f.lastInterest()), 661.853199124320514, 1e-11);
    // The balloon line: one period, no payment, interest is present * rate.
    EXPECT_NEAR(static_cast<double>(f.futureValue(1, 0, 5000, 0, 0.0075L)), 5037.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(f.lastInterest()), 37.5, 1e-12);
    // Payments at the start of the period earn one more period of interest.
    EXPECT_NEAR(static_cast<double>(f.futureValue(2, 1, 0, 100, 0.1L)), 231.0, 1e-12);
    // Without interest the payments add up and no interest arises.
    EXPECT_NEAR(static_cast<double>(f.futureValue(12, 0, 1000, -50, 0)), 400.0, 1e-12);
    EXPECT_EQ(f.lastInterest(), 0);

    EXPECT_NEAR(static_cast<double>(TequFinancial::discount(12, true, 1000, 0.01L)),
                892.857142857142857, 1e-12);
    EXPECT_NEAR(static_cast<double>(TequFinancial::discount(12, false, 1000, 0.01L)),
                887.449225265153698, 1e-12);
}

TEST(Financial, NumberOfPeriods) {
    // Source: n = ln((d + F r)/(P r + d)) / ln(1 + r) by hand (mpmath for the logs);
    // payments are added to the balance, so a loan's repayments are negative.
    struct Case {
        const char* what;
        long double due, future, present, payment, rate;
        long long n;
    };
    const Case cases[] = {
        {"1,000 at 1 % repaid by 100 (10.59)", 0, 0, 1000, -100, 0.01L, 11},
        {"savings of 100 toward 5,000 (31.17)", 0, 5000, 1000, 100, 0.01L, 31},
        {"no interest, 1,000 by 100", 0, 0, 1000, -100, 0, 10},
        {"no interest, 2.5 rounds to 2", 0, 0, 1000, -400, 0, 2},
        {"no interest, 3.5 rounds to 4", 0, 0, 1050, -300, 0, 4},
        {"nothing to repay still takes one period", 0, 500, 500, -100, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TequFinancial::numberOfPeriods(c.due, c.future, c.present, c.payment, c.rate),
                  c.n);
    }
    struct Bad {
        const char* what;
        long double present, payment, rate;
    };
    const Bad bad[] = {
        {"payment 9 below the interest of 10", 1000, -9, 0.01L},
        {"payment exactly the interest", 1000, -10, 0.01L},
        {"no payment and no interest", 1000, 0, 0},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        try {
            TequFinancial::numberOfPeriods(0, 0, b.present, b.payment, b.rate);
            ADD_FAILURE() << "no exception";
        } catch (const EFinanceException& e) {
            EXPECT_EQ(e.code(), 426);
            EXPECT_EQ(std::string(e.what()).rfind("Term is infinite.", 0), 0u);
        }
    }
}

TEST(Financial, LevelPayment) {
    // Source: annuity closed form P r / (1 - (1 + r)^-n); 10,000 at 1 % over 12 is
    // 888.48788678 (mpmath), rounded to cents.
    struct Case {
        long double n, rate, present, expected;
    };
    const Case cases[] = {
        {12, 0, 10000, 833.33L}, {12, 0.01L, 10000, 888.49L},     {0, 0.01L, 10000, 10000},
        {1, 0, 10000, 10000},    {360, 0.005L, 200000, 1199.10L}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.n) + " " + show(c.rate) + " " + show(c.present));
        EXPECT_EQ(TequFinancial::levelPayment(c.n, c.rate, c.present), c.expected);
    }
    struct Bad {
        long double n, rate, present;
        int code;
    };
    const Bad bad[] = {{12, 0.01L, -1, 425}, {-1, 0.01L, 1000, 424}, {12, -0.01L, 1000, 423}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.code);
        try {
            TequFinancial::levelPayment(b.n, b.rate, b.present);
            ADD_FAILURE() << "no exception";
        } catch (const EFinanceException& e) {
            EXPECT_EQ(e.code(), b.code);
            if (b.code == 424) {
                EXPECT_STREQ(e.what(), "Unknown schedule error.");
            }
        }
    }
}

TEST(Financial, RateDisplay) {
    // Source: 12 % nominal; effective (1.01^12 - 1) and (1 + 0.12/365)^365 - 1 (mpmath).
    const TRateDisplay monthly = TRateDisplay::fromNominal(12, Frequency::Monthly, 360);
    EXPECT_NEAR(static_cast<double>(monthly.periodic), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(monthly.effective), 12.6825030131969720661, 1e-13);
    EXPECT_NEAR(static_cast<double>(monthly.daily), 12.0 / 360, 1e-16);
    const TRateDisplay daily = TRateDisplay::fromNominal(12, Frequency::Daily, 365);
    EXPECT_NEAR(static_cast<double>(daily.periodic), 12.0 / 365, 1e-16);
    EXPECT_NEAR(static_cast<double>(daily.effective), 12.7474615638402600786, 1e-12);
    // Continuous: e^0.12 - 1 = 12.7496851579376 %, the growth the engine's continuous
    // interest gives over a year.
    const TRateDisplay continuous = TRateDisplay::fromNominal(12, Frequency::Continuous, 365);
    EXPECT_NEAR(static_cast<double>(continuous.effective), 12.7496851579376, 1e-12);
    EXPECT_NEAR(static_cast<double>(continuous.daily), 12.0 / 365, 1e-16);
}
