// What `tamsel-cli compare` and `tamsel-cli extra` print.
#pragma once

#include "extra_payment_plan.h"
#include "scenario_comparison.h"

#include <ostream>
#include <string>

// The table of the scenarios (files beside the labels, in the same order), as JSON (with the
// balance and cumulative-interest series), CSV (one line per scenario) or text.
void writeComparisonJson(std::ostream& out, const TScenarioComparison& c,
                         const std::vector<std::string>& files);
void writeComparisonCsv(std::ostream& out, const TScenarioComparison& c,
                        const std::vector<std::string>& files);
void writeComparisonText(std::ostream& out, const TScenarioComparison& c,
                         const std::vector<std::string>& files);

// Before and after of an extra-payment plan; `saved` names the document written, if any.
void writeExtraJson(std::ostream& out, const TExtraPaymentOutcome& o, const std::string& saved);
void writeExtraText(std::ostream& out, const TExtraPaymentOutcome& o, const std::string& saved);
