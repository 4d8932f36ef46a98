// A laid-out report written as text: HTML (one page, real tables), CSV (the tables,
// one line per table row) and plain text (columns padded to line up).
#pragma once

#include "report_page.h"

#include <ostream>
#include <string>
#include <vector>

void writeReportHtml(std::ostream& out, const TReportDocument& doc);
void writeReportCsv(std::ostream& out, const TReportDocument& doc);
void writeReportText(std::ostream& out, const TReportDocument& doc);

// A plain-text table: columns padded to their widest text (counted in characters, not
// bytes), left or right aligned, the captions underlined by dashes, two blanks between
// columns.
struct TTextTableColumn {
    std::string caption;
    bool left = false;
};
void writeTextTable(std::ostream& out, const std::vector<TTextTableColumn>& cols,
                    const std::vector<std::vector<std::string>>& lines);
