// Scenarios side by side: each document calculated as it stands (an Unknown is solved
// first) on a copy, so the documents themselves stay as they are; their figures, the
// differences against the first scenario, and the balance and cumulative-interest series
// of the charts.
//
// Conventions: dates are day serials, amounts currency units, the APR in percent; a
// difference is the scenario's value minus the first scenario's (negative: less interest,
// paid off sooner).
#pragma once

#include "loan_figures.h"
#include "text_marker.h"

#include <string>
#include <vector>

// The lines of the comparison table, in order, with their captions.
enum class ComparisonLine {
    Label,
    FirstPayment,
    RegularPayment,
    Payments,
    PayoffDate,
    TotalPaid,
    TotalInterest,
    Apr,
    InterestDifference,
    PayoffDifference,
};
struct TComparisonLineInfo {
    ComparisonLine line;
    const char* caption;
};
inline constexpr TComparisonLineInfo kComparisonLines[] = {
    {ComparisonLine::Label, N_("Label")},
    {ComparisonLine::FirstPayment, N_("First payment")},
    {ComparisonLine::RegularPayment, N_("Regular payment")},
    {ComparisonLine::Payments, N_("Number of payments")},
    {ComparisonLine::PayoffDate, N_("Payoff date")},
    {ComparisonLine::TotalPaid, N_("Total paid")},
    {ComparisonLine::TotalInterest, N_("Total interest")},
    {ComparisonLine::Apr, N_("APR")},
    {ComparisonLine::InterestDifference, N_("Difference in total interest")},
    {ComparisonLine::PayoffDifference, N_("Difference in payoff (months)")},
};
inline constexpr const char* kComparisonTitle = N_("Comparison of scenarios");

struct TScenario {
    std::string label;
    TLoanFigures figures;
    double interestDifference = 0; // against the first scenario
    int payoffDifferenceMonths = 0;
    int payoffDifferenceDays = 0;
    std::vector<TDatedValue> balance;
    std::vector<TDatedValue> cumulativeInterest;
};

// What a line of the table holds, so that every output formats it alike.
enum class ComparisonValueKind { Text, Amount, Count, Date, Percent };
ComparisonValueKind comparisonValueKind(ComparisonLine line);
// The number a line shows for a scenario (0 for the label).
double comparisonValue(const TScenario& s, ComparisonLine line);

class TScenarioComparison {
public:
    // Calculates a copy of `doc` and adds it as the next scenario. ECalculateError or the
    // engine's exceptions when it cannot be calculated; nothing is added then.
    void add(const TCash_Buffer& doc, const std::string& label);
    // Calculates a copy of `doc` in place of scenario `i` (a scenario changed and watched);
    // the differences follow. Throws as add(); scenario `i` stays as it was then.
    void replace(std::size_t i, const TCash_Buffer& doc, const std::string& label);
    const std::vector<TScenario>& scenarios() const { return m_scenarios; }
    bool empty() const { return m_scenarios.empty(); }

private:
    static TScenario calculated(const TCash_Buffer& doc, const std::string& label);
    void compareWithFirst(TScenario& s) const;

    std::vector<TScenario> m_scenarios;
};
