// The values of the three charts of a computed schedule: how each payment (or each year's
// payments) splits into interest and principal, the same split in percent, and running
// totals. Loans and savings plans get their own titles and series meanings.
//
// Conventions: a schedule that spans at most two calendar years gets one point per
// computed line (x = the line's 1-based position); a longer one gets one point per
// calendar year that holds a line (x = the year). Amounts are currency units as the
// engine computed them; percentages are 0..100. Savings amounts are shown as a saver
// reads them: deposits and the balance positive, withdrawals negative.
#pragma once

#include "cash_compute.h"
#include "text_marker.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class TChartKind : std::uint8_t { Bar, Line };
enum class TChartColour : std::uint8_t { Blue, Green, Yellow, Red, Gray };

struct TChartPoint {
    double x = 0;
    double y = 0;
    bool mark = false; // the value is written beside the point
};

struct TChartSeries {
    std::string name;  // "Series1".."Series11"
    std::string title; // the legend text
    TChartKind kind = TChartKind::Bar;
    TChartColour colour = TChartColour::Blue;
    bool noPointMarkers = false; // a plain line
    bool grayPen = false;        // the line is drawn gray, its points in the colour
    std::vector<TChartPoint> points;
};

struct TChart {
    std::string name; // "chtPIAllocation", "chtPIAllocationPct", "chtRunningTotals"
    std::string tabCaption;
    std::string title;
    std::string bottomAxisTitle = N_("Year");
    std::string leftAxisTitle;
    std::vector<TChartSeries> series; // in drawing order
};

struct TChartValues {
    bool savings = false;
    bool perYear = false;
    std::array<TChart, 3> charts; // by amount, by percent, running totals

    // The series of that name in any chart, or nullptr.
    const TChartSeries* series(const std::string& name) const;
};

// The three charts, titled and filled from the computed lines (empty series when there
// are none).
TChartValues chartValues(const TTransactionsList& lines, bool savings);

// A value axis over [low, high] in round steps: the step is 1, 2, 2.5 or 5 times a power
// of ten, chosen so that at most `maxIntervals` steps span the values; the ends are the
// multiples of the step next to the values outside. An amount axis always shows 0;
// one of years or line numbers (`withZero` false) need not.
struct TAxisScale {
    double min = 0, max = 1, step = 1;
    int ticks() const; // labelled values, both ends included
};
TAxisScale roundAxis(double low, double high, int maxIntervals = 8, bool withZero = true);
