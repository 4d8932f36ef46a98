#include "scenario_comparison.h"

#include "calculate_command.h"
#include "cash_work_copy.h"

#include <cmath>

void TScenarioComparison::add(const TCash_Buffer& doc, const std::string& label) {
    TCashWorkCopy work(doc);
    calculateOrThrow(work);
    TScenario s;
    s.label = label;
    s.figures = loanFigures(work);
    s.balance = balanceSeries(work.transactions());
    s.cumulativeInterest = cumulativeInterestSeries(work.transactions());
    if (!m_scenarios.empty()) {
        const TLoanFigures& first = m_scenarios.front().figures;
        s.interestDifference =
            std::round((s.figures.totalInterest - first.totalInterest) * 100) / 100;
        s.payoffDifferenceMonths = monthsBetween(first.payoffDate, s.figures.payoffDate);
        s.payoffDifferenceDays = static_cast<int>(s.figures.payoffDate - first.payoffDate);
    }
    m_scenarios.push_back(std::move(s));
}
