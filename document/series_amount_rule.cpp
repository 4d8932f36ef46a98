#include "series_amount_rule.h"

double TSeriesAmountRule::next(SpecialSeries kind, const TSpecialSeriesClass& series,
                               double current, double regular) {
    switch (kind) {
    case SpecialSeries::AmountStep:
        if (++m_stepCount == series.amountStepCount) {
            m_stepCount = 0;
            return current + series.amountStep;
        }
        return current;
    case SpecialSeries::PercentStep:
        if (++m_stepCount == series.percentStepCount) {
            m_stepCount = 0;
            return current + current * series.percentStep / 100.0;
        }
        return current;
    case SpecialSeries::SkipSeries:
        if (m_skipping)
            ++m_skippedCount;
        else
            ++m_madeCount;
        if (m_skippedCount == series.skipCount) {
            m_skippedCount = 0;
            m_skipping = false;
            return regular;
        }
        if (!m_skipping && m_madeCount == series.skipPayCount) {
            m_madeCount = 0;
            m_skipping = true;
            return series.skipAmount;
        }
        return current;
    default:
        return current;
    }
}

bool TSeriesAmountRule::skipsMonth(const TSpecialSeriesClass& series, double date) {
    const int month = civilFromSerial(date).month;
    return month >= 1 && month <= 12 && series.skipMonths[month - 1] != 0;
}
