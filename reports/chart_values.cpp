/*
 * Builds the values of three charts from a list of transaction lines, one set of meanings for
 * loans and another for savings plans. The charts and their named series are first created empty
 * from the kCharts table; a Filler then indexes those series by name and adds points. Plans
 * covering up to two calendar years get one point per line, with x counting lines from 1; longer
 * ones get one point per calendar year, with the year as x. A separate helper rounds an axis range
 * to even steps.
 */
#include "chart_values.h"

#include "calc_date_math_ex.h"
#include "text_marker.h"

#include <cmath>
#include <map>
#include <string_view>

namespace {

struct SeriesSpec {
    const char* name;
    TChartKind kind;
    TChartColour colour;
    bool marks;
    bool noPointMarkers;
    const char* loanTitle;
    const char* savingsTitle;
};

struct ChartSpec {
    const char* name;
    const char* tabCaption;
    const char* loanTitle;
    const char* savingsTitle;
    const char* leftAxisTitle;
    // Four slots per chart; seriesCount says how many are in use, and the second chart leaves its
    // fourth slot empty.
    std::array<SeriesSpec, 4> series;
    int seriesCount;
};

// The running-totals bars become lines for savings (see chartValues).
const std::array<ChartSpec, 3> kCharts = {{
    {"chtPIAllocation",
     N_("Allocation by Amount"),
     N_("Amount of Payment Allocated to Principal & Interest Per Year"),
     N_("Change in Deposits, Withdrawals, Interest and Balance"),
     N_("Amount"),
     {{{"Series11", TChartKind::Bar, TChartColour::Blue, true, false, N_("Advance"),
        N_("Withdrawals")},
       {"Series2", TChartKind::Bar, TChartColour::Green, false, false, N_("Principal"),
        N_("Deposits")},
       {"Series3", TChartKind::Line, TChartColour::Yellow, false, true, N_("Payment"),
        N_("Balance")},
       {"Series1", TChartKind::Bar, TChartColour::Red, false, false, N_("Interest"),
        N_("Interest")}}},
     4},
    {"chtPIAllocationPct",
     N_("Allocation by Percent"),
     N_("Interest & Principal as a Percentage of the Payment"),
     N_("Deposits and Withdrawals as a Percentage of the Balance"),
     N_("Percentage"),
     {{{"Series8", TChartKind::Line, TChartColour::Yellow, false, false, N_("Payment"),
        N_("Balance")},
       {"Series4", TChartKind::Line, TChartColour::Red, false, false, N_("Interest"),
        N_("Withdrawals")},
       {"Series5", TChartKind::Line, TChartColour::Green, false, false, N_("Principal"),
        N_("Deposits")},
       {}}},
     3},
    {"chtRunningTotals",
     N_("Running Totals"),
     N_("Cumulative Payment Allocation of Principal & Interest Since Loan Origination"),
     N_("Cumulative Totals for Deposits, Withdrawals and Interest, Plus Current Balance"),
     N_("Amount"),
     {{{"Series9", TChartKind::Line, TChartColour::Yellow, false, false, N_("Payment"),
        N_("Balance")},
       {"Series6", TChartKind::Bar, TChartColour::Red, false, false, N_("Interest"),
        N_("Cumulative Interest")},
       {"Series7", TChartKind::Bar, TChartColour::Green, false, false, N_("Principal"),
        N_("Cumulative Deposits")},
       {"Series10", TChartKind::Bar, TChartColour::Blue, true, false, N_("Advances"),
        N_("Cumulative Withdrawals")}}},
     4},
}};

TChartValues emptyCharts(bool savings) {
    TChartValues v;
    v.savings = savings;
    for (std::size_t c = 0; c < kCharts.size(); ++c) {
        const ChartSpec& spec = kCharts[c];
        TChart& chart = v.charts[c];
        chart.name = spec.name;
        chart.tabCaption = spec.tabCaption;
        chart.title = savings ? spec.savingsTitle : spec.loanTitle;
        chart.leftAxisTitle = spec.leftAxisTitle;
        for (int s = 0; s < spec.seriesCount; ++s) {
            const SeriesSpec& ss = spec.series[static_cast<std::size_t>(s)];
            TChartSeries series;
            series.name = ss.name;
            series.title = savings ? ss.savingsTitle : ss.loanTitle;
            series.kind = ss.kind;
            series.colour = ss.colour;
            series.noPointMarkers = ss.noPointMarkers;
            // Only the series named Series9 gets the grey pen.
            series.grayPen = std::string_view(ss.name) == "Series9";
            // Running totals of savings are lines.
            if (savings && c == 2)
                series.kind = TChartKind::Line;
            chart.series.push_back(std::move(series));
        }
    }
    return v;
}

// Adds points to the series by name; `marks` follows the series' design unless given.
class Filler {
public:
    // Holds pointers into the charts' series vectors, so the charts must not gain series or move
    // while this Filler is used.
    explicit Filler(TChartValues& v) {
        for (TChart& c : v.charts)
            for (TChartSeries& s : c.series)
                m_series[s.name] = &s;
        for (const ChartSpec& c : kCharts)
            for (int s = 0; s < c.seriesCount; ++s)
                m_marks[c.series[static_cast<std::size_t>(s)].name] =
                    c.series[static_cast<std::size_t>(s)].marks;
    }
    // Uses the series' designed marks flag, or the value last given to setMarks.
    void add(const char* name, double x, long double y) { add(name, x, y, m_marks[name]); }
    void add(const char* name, double x, long double y, bool mark) {
        m_series[name]->points.push_back({x, static_cast<double>(y), mark});
    }
    void setMarks(const char* name, bool on) { m_marks[name] = on; }

private:
    std::map<std::string, TChartSeries*> m_series;
    std::map<std::string, bool> m_marks;
};

int yearOf(double serial) {
    return civilFromSerial(serial).year;
}

// Zero when the whole is zero; otherwise a percentage, e.g. 30 of 120 gives 25.
double percentOf(long double part, long double whole) {
    return whole != 0 ? static_cast<double>(part / whole * 100) : 0.0;
}

// One calendar year of lines.
struct YearSums {
    int year = 0;
    long double interest = 0, principal = 0, payments = 0, advances = 0;
    const TTransactionClass* last = nullptr;
};

// Groups consecutive lines by calendar year, assuming date order. A year that reappears after
// another starts a new group. last points at the group's final line, which supplies the running
// totals.
std::vector<YearSums> byYear(const TTransactionsList& lines) {
    std::vector<YearSums> years;
    for (const TTransactionClass& t : lines) {
        const int y = yearOf(t.date);
        if (years.empty() || years.back().year != y)
            years.push_back({y});
        YearSums& s = years.back();
        s.interest += t.interest;
        s.principal += t.principal;
        s.payments += t.payment;
        s.advances += t.advance;
        s.last = &t;
    }
    return years;
}

void loanPerLine(Filler& f, const TTransactionsList& lines) {
    double x = 0;
    for (const TTransactionClass& t : lines) {
        ++x;
        f.add("Series1", x, t.interest);
        f.add("Series2", x, t.principal);
        f.add("Series3", x, t.payment);
        f.add("Series6", x, t.totalInterest);
        f.add("Series7", x, t.totalPrincipal);
        f.add("Series9", x, t.totalPayments);
        if (t.advance > 0)
            f.add("Series10", x, t.advance);
        f.add("Series4", x, percentOf(t.interest, t.payment));
        f.add("Series5", x, percentOf(t.principal, t.payment));
        // Series8 is a flat 100 that the two percentage series are read against.
        f.add("Series8", x, 100);
    }
}

void loanPerYear(Filler& f, const TTransactionsList& lines) {
    const std::vector<YearSums> years = byYear(lines);
    for (std::size_t i = 0; i < years.size(); ++i) {
        const YearSums& y = years[i];
        const TTransactionClass& t = *y.last;
        const double x = y.year;
        f.add("Series1", x, y.interest);
        f.add("Series2", x, y.principal);
        f.add("Series3", x, y.payments);
        f.add("Series6", x, t.totalInterest);
        f.add("Series7", x, t.totalPrincipal);
        f.add("Series9", x, t.totalPayments);
        // Advances appear only in years that have them, in both the allocation and the
        // running-totals chart.
        if (y.advances > 0) {
            f.add("Series10", x, y.advances);
            f.add("Series11", x, y.advances);
        }
        // The payment split of the year's last line; the last year's split is that of the
        // closing payment and shows the interest it actually paid.
        const bool lastYear = i + 1 == years.size();
        // A final year with no positive payment adds no percentage points rather than dividing by
        // a zero or negative payment.
        if (lastYear && t.payment <= 0)
            continue;
        f.add("Series4", x, percentOf(lastYear ? t.interestPaid : t.interest, t.payment));
        f.add("Series5", x, percentOf(t.principal, t.payment));
        f.add("Series8", x, 100);
    }
}

// Short savings plans carry the savings meanings per line, as the yearly charts do: a
// saver reads deposits, withdrawals and the balance, not a loan's principal split.
void savingsPerLine(Filler& f, const TTransactionsList& lines) {
    double x = 0;
    for (const TTransactionClass& t : lines) {
        ++x;
        // Savings balances are plotted as magnitudes, and withdrawals (payments) as negative
        // values without marks.
        const long double balance = std::fabs(t.balance);
        f.add("Series1", x, t.interest);
        if (t.advance > 0)
            f.add("Series2", x, t.advance);
        f.add("Series3", x, balance);
        if (t.payment > 0)
            f.add("Series11", x, -t.payment, false);
        f.add("Series6", x, t.totalInterest);
        f.add("Series7", x, t.totalAdvances);
        f.add("Series9", x, balance);
        f.add("Series10", x, -t.totalPayments, false);
        f.add("Series4", x, percentOf(t.payment, balance));
        f.add("Series5", x, percentOf(t.advance, balance));
        f.add("Series8", x, 100);
    }
}

void savingsPerYear(Filler& f, const TTransactionsList& lines) {
    const std::vector<YearSums> years = byYear(lines);
    // These overrides change the designed marks before any point is added, so they hold for every
    // year of the plan.
    f.setMarks("Series9", true);
    f.setMarks("Series10", false);
    for (std::size_t i = 0; i < years.size(); ++i) {
        const YearSums& y = years[i];
        const TTransactionClass& t = *y.last;
        const double x = y.year;
        const bool lastYear = i + 1 == years.size();
        const long double balance = std::fabs(t.balance);
        f.add("Series1", x, y.interest);
        if (y.advances > 0)
            f.add("Series2", x, y.advances, lastYear);
        f.add("Series3", x, balance);
        // True only when the year's payments are positive.
        if (-y.payments < 0)
            f.add("Series11", x, -y.payments, false);
        f.add("Series6", x, t.totalInterest);
        f.add("Series7", x, t.totalAdvances);
        f.add("Series9", x, balance);
        f.add("Series10", x, -t.totalPayments);
        // A last balance of 0.9 or less would make the percentages meaningless, so the year shows
        // 100 % withdrawals and 0 % deposits.
        if (lastYear && balance <= 0.9L) {
            // A plan drawn down to (nearly) nothing ends on withdrawals alone.
            f.add("Series4", x, 100);
            f.add("Series5", x, 0);
        } else {
            f.add("Series4", x, percentOf(y.payments, balance));
            f.add("Series5", x, percentOf(y.advances, balance));
        }
        f.add("Series8", x, 100);
    }
}

} // namespace

const TChartSeries* TChartValues::series(const std::string& name) const {
    for (const TChart& c : charts)
        for (const TChartSeries& s : c.series)
            if (s.name == name)
                return &s;
    return nullptr;
}

TChartValues chartValues(const TTransactionsList& lines, bool savings) {
    TChartValues v = emptyCharts(savings);
    if (lines.empty())
        return v;
    // Compares the calendar years of the first and last lines. For example, 2020 to 2022 spans 3
    // years and plots per year, while 2021 to 2022 spans 2 and plots per line.
    v.perYear = yearOf(lines.back().date) - yearOf(lines.front().date) + 1 > 2;
    Filler f(v);
    if (savings)
        v.perYear ? savingsPerYear(f, lines) : savingsPerLine(f, lines);
    else
        v.perYear ? loanPerYear(f, lines) : loanPerLine(f, lines);
    return v;
}

int TAxisScale::ticks() const {
    // Counts both ends, e.g. 0 to 100 in steps of 20 gives 6 ticks.
    return static_cast<int>(std::lround((max - min) / step)) + 1;
}

TAxisScale roundAxis(double low, double high, int maxIntervals, bool withZero) {
    if (withZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    // A zero or negative span is widened to 1, so the logarithm below gets a positive value.
    if (high - low <= 0)
        high = low + 1;
    maxIntervals = std::max(maxIntervals, 1);
    const double rough = (high - low) / maxIntervals;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    TAxisScale a;
    // Tries steps of 1, 2, 2.5 and 5 times the power of ten and its tenfold, keeping the first
    // that fits maxIntervals; if none fits, 50 × power stays. Example: 3 to 87 with zero and 5
    // intervals gives rough 16.8 and power 10; step 10 needs 9 intervals, so step 20 is used,
    // giving 0 to 100.
    for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0, 20.0, 25.0, 50.0}) {
        a.step = f * power;
        // The ends are whole steps from zero, so 0 is a tick when it is in the range; a
        // little slack keeps a value that sits on a step from opening one more.
        a.min = -std::ceil(-low / a.step - 1e-9) * a.step;
        a.max = std::ceil(high / a.step - 1e-9) * a.step;
        if ((a.max - a.min) / a.step <= maxIntervals + 1e-9)
            break;
    }
    // A minimum of −0.0 compares equal to 0, and assigning 0 clears its sign.
    if (a.min == 0)
        a.min = 0; // no "-0" on the axis
    return a;
}
