/*
 * Converts a rate between its nominal annual, effective annual, per-period and per-day forms for
 * one compute method, compounding and year length. Each conversion passes through the nominal
 * rate. fromBox takes the box the user typed in and fills the other three, rounding the effective
 * rate to 3 places and the periodic and daily rates to 5. A form that does not apply comes out as
 * 0.
 */
#include "rate_converter.h"

#include "equations.h"

#include <cmath>

TRateConverter::TRateConverter(ComputeMethod method, Frequency compounding, int yearLengthIndex)
    : m_method(method), m_compounding(compounding), m_yearLength(yearLengthIndex) {}

int TRateConverter::daysInYear() const {
    return daysInYearFromIndex(m_yearLength);
}

long double TRateConverter::periodsPerYear() const {
    // Continuous and Exact/Simple compounding count each day of the year as a period.
    return isPeriodic(m_compounding) ? ::periodsPerYear(m_compounding) : daysInYear();
}

bool TRateConverter::effectiveEnabled() const {
    // There is no effective rate under the US Rule or with Exact/Simple compounding.
    return m_method != ComputeMethod::USRule && m_compounding != Frequency::ExactSimple;
}

bool TRateConverter::periodicEnabled() const {
    return m_compounding != Frequency::Continuous;
}

long double TRateConverter::effectiveFromNominal(long double nominal) const {
    if (!effectiveEnabled())
        return 0;
    if (m_compounding == Frequency::Continuous)
        return std::expm1(nominal / 100) * 100;
    const long double m = periodsPerYear();
    // For example, monthly compounding at 12 % nominal gives 1.01 to the 12th power minus 1, about
    // 12.683 %.
    return (TequPower::power(m, 1 + nominal / (100 * m)) - 1) * 100;
}

long double TRateConverter::nominalFromEffective(long double effective) const {
    if (!effectiveEnabled())
        return 0;
    if (m_compounding == Frequency::Continuous)
        return std::log1p(effective / 100) * 100;
    const long double m = periodsPerYear();
    // This is the inverse of effectiveFromNominal: 12.683 % effective, monthly, gives about 12 %
    // nominal.
    return m * (TequPower::power(1 / m, 1 + effective / 100) - 1) * 100;
}

long double TRateConverter::periodicFromNominal(long double nominal) const {
    return periodicEnabled() ? nominal / periodsPerYear() : 0;
}

long double TRateConverter::nominalFromPeriodic(long double periodic) const {
    return periodicEnabled() ? periodic * periodsPerYear() : 0;
}

long double TRateConverter::dailyFromNominal(long double nominal) const {
    // Always uses the days in the year, whatever the compounding: 7.3 % over 365 days gives 0.02.
    return nominal / daysInYear();
}

long double TRateConverter::nominalFromDaily(long double daily) const {
    return daily * daysInYear();
}

TRateBoxes TRateConverter::fromBox(RateBox box, std::optional<long double> value) const {
    TRateBoxes r;
    // An Unknown value sets only the flag and leaves every rate at its default.
    if (!value) {
        r.unknown = true;
        return r;
    }
    const long double v = *value;
    const auto five = [](long double x) { return roundTo(5, x); };
    const auto three = [](long double x) { return roundTo(3, x); };
    switch (box) {
    case RateBox::Nominal:
        r.nominal = v;
        r.effective = three(effectiveFromNominal(v));
        r.periodic = five(periodicFromNominal(v));
        r.daily = five(dailyFromNominal(v));
        break;
    case RateBox::Periodic:
        r.periodic = v;
        // The derived nominal is left unrounded, and the other two boxes are computed from it.
        r.nominal = nominalFromPeriodic(v);
        r.effective = three(effectiveFromNominal(r.nominal));
        r.daily = five(dailyFromNominal(r.nominal));
        break;
    case RateBox::Daily:
        r.daily = v;
        r.nominal = nominalFromDaily(v);
        r.effective = three(effectiveFromNominal(r.nominal));
        r.periodic = five(periodicFromNominal(r.nominal));
        break;
    case RateBox::Effective: {
        r.effective = v;
        // The other boxes come from the unrounded nominal, so rounding the nominal does not change
        // them.
        const long double n = nominalFromEffective(v);
        r.nominal = five(n);
        r.periodic = five(periodicFromNominal(n));
        r.daily = five(dailyFromNominal(n));
        break;
    }
    }
    return r;
}
