#include "scenario_copy.h"

#include "calculate_command.h"
#include "codes.h"
#include "loan_figures.h"

#include <cmath>
#include <limits>

namespace {

bool isAdvanceRow(const TBufferInputClass& r) {
    return !r.isRateChange() && flowKindOfEvent(code(r.eventType)) == FlowKind::Advance;
}

// Occurrences of a repayment row; an Unknown number counts as the most, being the series
// solved.
int occurrences(const TBufferInputClass& r) {
    return r.numberIsUnknown() ? std::numeric_limits<int>::max() : std::max<int>(r.number, 1);
}

} // namespace

TScenarioCopy::TScenarioCopy(const TCash_Buffer& doc) : m_doc(doc) {
    for (int i = 1; i <= m_doc.rowCount(); ++i) {
        const TBufferInputClass& r = *m_doc.row(i);
        if (m_loanRow == 0 && isAdvanceRow(r))
            m_loanRow = i;
        if (isRepaymentRow(r) &&
            (m_seriesRow == 0 || occurrences(r) > occurrences(*m_doc.row(m_seriesRow))))
            m_seriesRow = i;
    }
    m_values[index(ScenarioFigure::Rate)] = m_doc.nominalRate();
    if (m_doc.rateUnknown())
        m_solved = ScenarioFigure::Rate;
    for (int i = 1; i <= m_doc.rowCount(); ++i) {
        const TBufferInputClass& r = *m_doc.row(i);
        const bool amountUnknown = r.amountIsUnknown() || (r.isRateChange() && r.rateUnknown != 0);
        if (i == m_loanRow) {
            m_values[index(ScenarioFigure::LoanAmount)] = amountUnknown ? 0 : r.amount;
            if (amountUnknown)
                m_solved = ScenarioFigure::LoanAmount;
        } else if (i == m_seriesRow) {
            m_values[index(ScenarioFigure::Payment)] = amountUnknown ? 0 : r.amount;
            m_values[index(ScenarioFigure::Payments)] = r.numberIsUnknown() ? 0 : r.number;
            if (amountUnknown)
                m_solved = ScenarioFigure::Payment;
            else if (r.numberIsUnknown())
                m_solved = ScenarioFigure::Payments;
        } else if (amountUnknown || r.numberIsUnknown()) {
            m_unknownElsewhere = true;
        }
    }
    if (m_unknownElsewhere)
        m_solved.reset();
}

bool TScenarioCopy::has(ScenarioFigure f) const {
    switch (f) {
    case ScenarioFigure::Rate:
        return true;
    case ScenarioFigure::LoanAmount:
        return m_loanRow != 0;
    case ScenarioFigure::Payment:
    case ScenarioFigure::Payments:
        return m_seriesRow != 0;
    }
    return false;
}

void TScenarioCopy::set(ScenarioFigure f, double value) {
    if (!has(f) || m_solved == f)
        return;
    enter(f, value);
}

void TScenarioCopy::solveFor(std::optional<ScenarioFigure> f) {
    if ((f && !has(*f)) || m_unknownElsewhere || m_solved == f)
        return;
    if (m_solved)
        enter(*m_solved, value(*m_solved));
    if (f)
        markUnknown(*f);
    m_solved = f;
}

void TScenarioCopy::calculate() {
    TCashWorkCopy work(static_cast<const TCash_Buffer&>(m_doc));
    calculateOrThrow(work);
    if (!m_solved)
        return;
    const ScenarioFigure f = *m_solved;
    switch (f) {
    case ScenarioFigure::Rate:
        m_values[index(f)] = work.nominalRate();
        break;
    case ScenarioFigure::LoanAmount:
        m_values[index(f)] = work.row(m_loanRow)->amount;
        break;
    case ScenarioFigure::Payment:
        m_values[index(f)] = work.row(m_seriesRow)->amount;
        break;
    case ScenarioFigure::Payments:
        m_values[index(f)] = work.row(m_seriesRow)->number;
        break;
    }
}

void TScenarioCopy::enter(ScenarioFigure f, double value) {
    m_values[index(f)] = value;
    if (f == ScenarioFigure::Rate) {
        m_doc.setNominalRate(value);
        m_doc.setRateUnknown(false);
        m_doc.updateRateDisplay();
        return;
    }
    TBufferInputClass& r = *m_doc.row(f == ScenarioFigure::LoanAmount ? m_loanRow : m_seriesRow);
    if (f == ScenarioFigure::Payments) {
        r.number = static_cast<std::int16_t>(std::lround(value));
        r.numberText = std::to_string(r.number);
        m_doc.recomputeEndDate(r.lineNumber);
    } else {
        r.amount = value;
        r.amountText = m_doc.textFormat().generalNumber(value);
    }
    r.valueUnknown = r.amountIsUnknown() || r.numberIsUnknown() ? -1 : 0;
}

void TScenarioCopy::markUnknown(ScenarioFigure f) {
    if (f == ScenarioFigure::Rate) {
        m_doc.setRateUnknown(true);
        return;
    }
    TBufferInputClass& r = *m_doc.row(f == ScenarioFigure::LoanAmount ? m_loanRow : m_seriesRow);
    if (f == ScenarioFigure::Payments) {
        r.number = -1;
        r.numberText = kUnknownText;
        m_doc.recomputeEndDate(r.lineNumber);
    } else {
        r.amount = 0;
        r.amountText = kUnknownText;
    }
    r.valueUnknown = -1;
}
