// The comparison of scenarios as the office exports lay it out: a title, a line of scenario
// names, and one line per figure with a column per scenario. Every figure is a numeric
// cell with its display format (amounts, counts, dates, the APR), so that a spreadsheet
// can reckon with them.
#pragma once

#include "office_report.h"
#include "report_page.h"
#include "scenario_comparison.h"

#include <filesystem>
#include <string>
#include <vector>

// `names` heads the scenario columns (file names, or "a copy of this one"); captions go
// through `translate`.
TOfficeReport comparisonOfficeReport(const TScenarioComparison& comparison,
                                     const std::vector<std::string>& names, const TMasks& masks,
                                     TTextTranslation translate = untranslatedText);

// The printed comparison: the table of `comparisonOfficeReport` on a page, for
// the preview, the printer and PDF through the report painter, with the same table in the
// report's flow for the text exports.
TReportDocument comparisonPages(const TOfficeReport& table);

// Writes the comparison as an .xlsx workbook; EOfficeExportError when it cannot.
void exportComparisonWorkbook(const TScenarioComparison& comparison,
                              const std::vector<std::string>& names, const TMasks& masks,
                              const std::filesystem::path& file,
                              TTextTranslation translate = untranslatedText);
