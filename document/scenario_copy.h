// A scenario that starts as a copy of a document and whose main figures the user changes
// to watch what follows: the nominal annual rate, the loan amount (the first advance) and
// the payment and number of payments of the main payment series (the repayment row with
// the most payments). One of the four may be the figure solved; every other row and
// setting stays as the document has it, and the document itself is never touched.
//
// Conventions: the rate in percent, amounts currency units, the number of payments a count
// of occurrences of the series.
#pragma once

#include "cash_work_copy.h"
#include "text_marker.h"

#include <array>
#include <optional>

enum class ScenarioFigure { Rate, LoanAmount, Payment, Payments };
struct TScenarioFigureInfo {
    ScenarioFigure figure;
    const char* caption;
};
inline constexpr TScenarioFigureInfo kScenarioFigures[] = {
    {ScenarioFigure::Rate, N_("Rate (%)")},
    {ScenarioFigure::LoanAmount, N_("Loan amount")},
    {ScenarioFigure::Payment, N_("Payment")},
    {ScenarioFigure::Payments, N_("Number of payments")},
};

class TScenarioCopy {
public:
    explicit TScenarioCopy(const TCash_Buffer& doc);

    // Whether the cash flow has the figure: no advance, no loan amount; no repayment
    // series, no payment.
    bool has(ScenarioFigure f) const;
    // The figure solved when it is one of the four (else an Unknown elsewhere, or none).
    std::optional<ScenarioFigure> solved() const { return m_solved; }
    // Whether the copy has an Unknown that is none of the four: then the figure solved
    // cannot be chosen.
    bool unknownElsewhere() const { return m_unknownElsewhere; }
    // The figure as entered, or as solved by the last calculate().
    double value(ScenarioFigure f) const { return m_values[index(f)]; }

    // Changes an entered figure; the figure solved is not entered and is left alone.
    void set(ScenarioFigure f, double value);
    // Makes `f` the figure solved (none: every figure entered); the one solved before keeps
    // the value last solved. Nothing changes while an Unknown lies elsewhere.
    void solveFor(std::optional<ScenarioFigure> f);
    // Calculates a copy of the scenario and reads the figure solved from it. Throws as
    // calculateOrThrow; the figures stay as they were then.
    void calculate();

    // The scenario as set, with its Unknown, to calculate.
    const TCash_Buffer& document() const { return m_doc; }

private:
    static std::size_t index(ScenarioFigure f) { return static_cast<std::size_t>(f); }
    void enter(ScenarioFigure f, double value);
    void markUnknown(ScenarioFigure f);

    TCashWorkCopy m_doc;
    int m_loanRow = 0;
    int m_seriesRow = 0;
    std::optional<ScenarioFigure> m_solved;
    bool m_unknownElsewhere = false;
    std::array<double, 4> m_values{};
};
