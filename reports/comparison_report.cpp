#include "comparison_report.h"

#include "excel_report.h"

#include <algorithm>

namespace {

TOfficeCell numberCell(double value, TOfficeFormat format, const std::string& text) {
    TOfficeCell c;
    c.kind = TOfficeCell::Kind::Number;
    c.value = value;
    c.format = format;
    c.text = text;
    return c;
}

TOfficeCell figureCell(const TScenario& s, ComparisonLine line, const TMasks& masks) {
    const double v = comparisonValue(s, line);
    switch (comparisonValueKind(line)) {
    case ComparisonValueKind::Text:
        return TOfficeCell::label(s.label);
    case ComparisonValueKind::Amount:
        return numberCell(v, TOfficeFormat::Amount, masks.formatNumber(v, 2));
    case ComparisonValueKind::Count:
        return numberCell(v, TOfficeFormat::Count, std::to_string(static_cast<long long>(v)));
    case ComparisonValueKind::Date:
        return numberCell(v, TOfficeFormat::Date, masks.formatDate(v));
    case ComparisonValueKind::Percent:
        return numberCell(v, TOfficeFormat::Percent3, masks.formatNumber(v, 3) + "%");
    }
    return {};
}

} // namespace

TOfficeReport comparisonOfficeReport(const TScenarioComparison& comparison,
                                     const std::vector<std::string>& names, const TMasks& masks,
                                     TTextTranslation translate) {
    TOfficeReport r;
    int row = 1;
    r.lines.push_back({row++, TOfficeLineKind::SectionTitle,
                       {TOfficeCell::label(translate(kComparisonTitle))}});
    TOfficeLine head{row++, TOfficeLineKind::ScheduleHeader, {TOfficeCell::label("")}};
    for (std::size_t i = 0; i < comparison.scenarios().size(); ++i)
        head.cells.push_back(TOfficeCell::label(i < names.size() ? names[i] : std::string()));
    r.lines.push_back(std::move(head));
    std::size_t widest = 12;
    for (const TComparisonLineInfo& info : kComparisonLines) {
        TOfficeLine l{row++, TOfficeLineKind::ScheduleLine, {TOfficeCell::label(translate(info.caption))}};
        widest = std::max(widest, l.cells.front().text.size());
        for (const TScenario& s : comparison.scenarios())
            l.cells.push_back(figureCell(s, info.line, masks));
        r.lines.push_back(std::move(l));
    }
    r.scheduleColumns = static_cast<int>(comparison.scenarios().size()) + 1;
    r.columnWidths.assign(static_cast<std::size_t>(r.scheduleColumns), 18);
    r.columnWidths.front() = static_cast<double>(widest) + 2;
    r.leftHeader = translate(kComparisonTitle);
    return r;
}

void exportComparisonWorkbook(const TScenarioComparison& comparison,
                              const std::vector<std::string>& names, const TMasks& masks,
                              const std::filesystem::path& file, TTextTranslation translate) {
    TExcelReport(masks).write(comparisonOfficeReport(comparison, names, masks, translate), file);
}
