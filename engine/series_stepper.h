// Stepping one series through its dates.
#pragma once

#include "calc_date_math_ex.h"

// Steps one series date after date: the dates TcalcDateMathEx::next() gives, but a step
// from the date the last step reached starts from the calendar date it kept, so walking a
// long series converts no serial back into a calendar date.
class TSeriesStepper {
public:
    double next(Frequency code, double date, TSeriesAnchor anchor);

private:
    bool m_known = false;
    double m_serial = 0;
    CivilDate m_civil;
};
