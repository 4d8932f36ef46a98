// The printed amortization schedule laid out on pages: the page header (header memo,
// page number, date and time, the label), the rate lines, the cash-flow data, the
// schedule with its quarter, year and grand totals, the rounding message and the APR
// box, each shown by the report options, with the fonts, margins and columns fitted to
// the measured texts.
//
// Conventions: as in report_page.h. Fonts are indexed by TScheduleFontKind (Header,
// Label, Titles, Body, Totals, Footer).
#pragma once

#include "report_page.h"
#include "schedule_variables.h"

#include <array>
#include <vector>

struct TColumnBox {
    double x = 0, width = 0;
    double right() const { return x + width; }
};

// Spreads `width` over columns of the given measured widths (text width + 5): the spare
// width (0 when the measured widths take it all) is shared equally, truncated to whole
// units; the first column gets `firstColumnLess` less of its share; the second column
// starts 5 units after the first, every later one 3 units after its left neighbour.
std::vector<TColumnBox> spreadColumns(const std::vector<double>& measured, double width,
                                      double firstColumnLess);
// The schedule's columns (number, date, event columns, amounts): the number column
// gets 20 less with one event column and 7 less otherwise.
std::vector<TColumnBox> fitScheduleColumns(const std::vector<double>& measured,
                                           int typeColumns, double width);

// A report font as the page draws it.
TPageFont pageFontOf(const TReportFont& f);

// Lays out every page of the schedule of a built model.
TReportDocument layoutSchedule(const TScheduleReportData& data, const TTextMeasurer& measurer);

// A measurer for tests and for machines without fonts: every character is the point
// size times `charWidthPerPoint` units wide; a line is 1.2 times the font's height.
class TFixedPitchMeasurer : public TTextMeasurer {
public:
    explicit TFixedPitchMeasurer(double charWidthPerPoint = 0.5) : m_perPoint(charWidthPerPoint) {}
    double textWidth(const TPageFont& font, std::string_view text) const override;
    double lineHeight(const TPageFont& font) const override;

private:
    double m_perPoint;
};
