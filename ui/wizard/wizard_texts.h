// The texts of the wizard's five steps: a heading and a short tutorial paragraph for
// each step, in a loan and an investment variant, and the prompts above the controls of
// Steps 3 and 4. Every text comes back translated.
#pragma once

#include <QString>

namespace wizard_texts {

enum class Variant { Loan, Investment };

// The tab caption of step 0 to 4 ("Step 1 - Cash Flow Type", ...).
QString stepCaption(int step);
// The heading above a step's explanation.
QString stepHeading(int step, Variant v);
// The explanation of a step: paragraphs separated by blank lines ("\n\n").
QString stepExplanation(int step, Variant v);

// The four prompts of Step 3 (second = false) or Step 4 (second = true).
struct EventPrompts {
    QString event, date, amount, number;
};
EventPrompts eventPrompts(bool second, Variant v);

// The prompt of the payment frequency list on Step 2.
QString frequencyPrompt(Variant v);

} // namespace wizard_texts
