#include "scenario_comparison.h"

#include "calculate_command.h"
#include "cash_work_copy.h"

#include <cmath>

ComparisonValueKind comparisonValueKind(ComparisonLine line) {
    switch (line) {
    case ComparisonLine::Label:
        return ComparisonValueKind::Text;
    case ComparisonLine::Payments:
    case ComparisonLine::PayoffDifference:
        return ComparisonValueKind::Count;
    case ComparisonLine::PayoffDate:
        return ComparisonValueKind::Date;
    case ComparisonLine::Apr:
        return ComparisonValueKind::Percent;
    default:
        return ComparisonValueKind::Amount;
    }
}

double comparisonValue(const TScenario& s, ComparisonLine line) {
    const TLoanFigures& f = s.figures;
    switch (line) {
    case ComparisonLine::Label:
        return 0;
    case ComparisonLine::FirstPayment:
        return f.firstPayment;
    case ComparisonLine::RegularPayment:
        return f.regularPayment;
    case ComparisonLine::Payments:
        return f.payments;
    case ComparisonLine::PayoffDate:
        return f.payoffDate;
    case ComparisonLine::TotalPaid:
        return f.totalPaid;
    case ComparisonLine::TotalInterest:
        return f.totalInterest;
    case ComparisonLine::Apr:
        return f.apr;
    case ComparisonLine::InterestDifference:
        return s.interestDifference;
    case ComparisonLine::PayoffDifference:
        return s.payoffDifferenceMonths;
    }
    return 0;
}

TScenario TScenarioComparison::calculated(const TCash_Buffer& doc, const std::string& label) {
    TCashWorkCopy work(doc);
    calculateOrThrow(work);
    TScenario s;
    s.label = label;
    s.figures = loanFigures(work);
    s.balance = balanceSeries(work.transactions());
    s.cumulativeInterest = cumulativeInterestSeries(work.transactions());
    return s;
}

void TScenarioComparison::compareWithFirst(TScenario& s) const {
    const TLoanFigures& first = m_scenarios.front().figures;
    s.interestDifference = std::round((s.figures.totalInterest - first.totalInterest) * 100) / 100;
    s.payoffDifferenceMonths = monthsBetween(first.payoffDate, s.figures.payoffDate);
    s.payoffDifferenceDays = static_cast<int>(s.figures.payoffDate - first.payoffDate);
}

void TScenarioComparison::add(const TCash_Buffer& doc, const std::string& label) {
    TScenario s = calculated(doc, label);
    if (!m_scenarios.empty())
        compareWithFirst(s);
    m_scenarios.push_back(std::move(s));
}

void TScenarioComparison::replace(std::size_t i, const TCash_Buffer& doc,
                                  const std::string& label) {
    TScenario s = calculated(doc, label);
    m_scenarios.at(i) = std::move(s);
    for (TScenario& each : m_scenarios)
        compareWithFirst(each);
}
