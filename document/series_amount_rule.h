// Amounts of the occurrences of an amount-shaping special series (Amount Step, Percent
// Step, Skip Series, Monthly Skip) as a row of the document is expanded into single
// rows. The counters run across a whole expansion pass, so one object serves one pass.
// In rows the percent step is in percent (3 means +3 % per level).
#pragma once

#include "cash_compute.h"

class TSeriesAmountRule {
public:
    // Counts one occurrence of amount `current` and gives the amount of the next one.
    // `regular` is the amount a Skip Series returns to after its skipped payments.
    double next(SpecialSeries kind, const TSpecialSeriesClass& series, double current,
                double regular);
    // The step counter starts again (a series has ended).
    void restartStep() { m_stepCount = 0; }
    // Whether a Monthly Skip series skips the month of `date`.
    static bool skipsMonth(const TSpecialSeriesClass& series, double date);

private:
    int m_stepCount = 0;
    int m_madeCount = 0;
    int m_skippedCount = 0;
    bool m_skipping = false;
};
