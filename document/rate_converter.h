// The interest-rate converter behind the rate dialog: the nominal annual rate, the
// effective annual rate, the rate per compounding period and the rate per day, each
// derived from any one of the others.
//
// Conventions: every rate is in percent (12 means 12 %). m is the number of compounding
// periods a year: the days of the year for the day-counted codes (Continuous, Daily,
// Exact/Simple), else the compounding's periods per year. With N the nominal rate:
//   effective E = ((1 + N / (100 m))^m - 1) x 100     (discrete compounding)
//   effective E = (e^(N / 100) - 1) x 100             (Continuous)
//   periodic  P = N / m,    daily Dr = N / D           (D days in the year)
// The effective rate means nothing without compounding (U.S. Rule, Exact/Simple) and
// the periodic rate nothing under Continuous: those conversions give 0.
#pragma once

#include "codes.h"

#include <optional>

enum class RateBox : int { Nominal = 0, Effective = 1, Periodic = 2, Daily = 3 };

// The four boxes of the rate dialog: all Unknown, or four numbers as shown.
struct TRateBoxes {
    bool unknown = false;
    long double nominal = 0;
    long double effective = 0;
    long double periodic = 0;
    long double daily = 0;
};

class TRateConverter {
public:
    TRateConverter() = default;
    TRateConverter(ComputeMethod method, Frequency compounding, int yearLengthIndex);

    ComputeMethod method() const { return m_method; }
    void setMethod(ComputeMethod m) { m_method = m; }
    Frequency compounding() const { return m_compounding; }
    void setCompounding(Frequency f) { m_compounding = f; }
    int yearLengthIndex() const { return m_yearLength; }
    void setYearLength(int index) { m_yearLength = index; }

    int daysInYear() const;
    long double periodsPerYear() const;
    bool effectiveEnabled() const;
    bool periodicEnabled() const;

    long double effectiveFromNominal(long double nominal) const;
    long double nominalFromEffective(long double effective) const;
    long double periodicFromNominal(long double nominal) const;
    long double nominalFromPeriodic(long double periodic) const;
    long double dailyFromNominal(long double nominal) const;
    long double nominalFromDaily(long double daily) const;

    // The four boxes after `value` was typed into `box` (nullopt: Unknown was typed).
    // The derived boxes are rounded as the dialog shows them: effective rates to 3
    // decimals, periodic and daily rates (and a nominal rate derived from the effective
    // one) to 5; the typed box keeps its value.
    TRateBoxes fromBox(RateBox box, std::optional<long double> value) const;

private:
    ComputeMethod m_method = ComputeMethod::Normal;
    Frequency m_compounding = Frequency::Monthly;
    int m_yearLength = 2; // 365 days
};
