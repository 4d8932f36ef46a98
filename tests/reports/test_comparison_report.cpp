// The comparison of scenarios as a workbook: numbers stay numbers (amounts, counts, dates,
// the APR), the captions and names are texts.
#include "scoped_temp_dir.h"
#include "zip_entry.h"

#include "buf_tamsel.h"
#include "comparison_report.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

// "s:text" for a shared string, "n:value" for a number, "<none>" for no cell.
class Sheet {
public:
    explicit Sheet(const std::filesystem::path& file) {
        m_sheet.load_string(zipEntry(file, "xl/worksheets/sheet1.xml").c_str());
        pugi::xml_document strings;
        strings.load_string(zipEntry(file, "xl/sharedStrings.xml").c_str());
        for (pugi::xml_node si : strings.child("sst").children("si"))
            m_shared.push_back(si.child("t").text().get());
    }
    std::string operator()(const std::string& name) const {
        const pugi::xml_node c = m_sheet.select_node(("//c[@r='" + name + "']").c_str()).node();
        if (!c)
            return "<none>";
        const std::string v = c.child("v").text().get();
        return std::string(c.attribute("t").value()) == "s" ? "s:" + m_shared.at(std::stoul(v))
                                                            : "n:" + v;
    }

private:
    pugi::xml_document m_sheet;
    std::vector<std::string> m_shared;
};

// The mortgage example as it stands and at 5.5 %.
TScenarioComparison exampleAtTwoRates() {
    setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    TbufTamsel doc(nullptr);
    doc.openFromFile(std::string(TAMSEL_EXAMPLES) + "/mortgage-30y-payment-unknown.tm1");
    TScenarioComparison comparison;
    comparison.add(doc, "at 6.5 %");
    doc.setNominalRate(5.5);
    comparison.add(doc, "at 5.5 %");
    return comparison;
}

} // namespace

// The mortgage example at 6.5 % and a copy at 5.5 %: 1,264.14 and 1,135.58 a month (the
// annuity formula), both paid off on 1/1/2055, 255,085.82 and 208,806.90 of interest.
TEST(ComparisonReport, WorkbookHoldsTheFiguresAsNumbers) {
    const TScenarioComparison comparison = exampleAtTwoRates();
    const ScopedTempDir dir("tamsel-compare");
    const std::filesystem::path file = dir.path() / "compare.xlsx";
    exportComparisonWorkbook(comparison, {"offer-a.tm1", "offer-b.tm1"},
                             TMasks(RegionalSettings::unitedStates()), file);
    const Sheet cell(file);
    EXPECT_EQ(cell("A1"), "s:Comparison of scenarios");
    EXPECT_EQ(cell("B2"), "s:offer-a.tm1");
    EXPECT_EQ(cell("C2"), "s:offer-b.tm1");
    EXPECT_EQ(cell("A3"), "s:Label");
    EXPECT_EQ(cell("C3"), "s:at 5.5 %");
    EXPECT_EQ(cell("A5"), "s:Regular payment");
    EXPECT_EQ(cell("B5"), "n:1264.14");
    EXPECT_EQ(cell("C5"), "n:1135.58");
    EXPECT_EQ(cell("B6"), "n:360");
    EXPECT_EQ(cell("B7"), "n:" + std::to_string(static_cast<int>(serialFromCivil(2055, 1, 1))));
    EXPECT_EQ(cell("B9"), "n:255085.82");
    EXPECT_EQ(cell("C9"), "n:208806.9");
    EXPECT_EQ(cell("A11"), "s:Difference in total interest");
    EXPECT_EQ(cell("C11"), "n:-46278.92");
    EXPECT_EQ(cell("C12"), "n:0");
}

// The printed comparison: one page, the title, a caption per line and the
// scenarios' figures right-aligned in their columns; the flow holds the same table.
TEST(ComparisonReport, PrintedPageHoldsTheTable) {
    const TScenarioComparison comparison = exampleAtTwoRates();
    const TMasks masks(RegionalSettings::unitedStates());
    const TReportDocument r =
        comparisonPages(comparisonOfficeReport(comparison, {"a.tm1", "b.tm1"}, masks));
    ASSERT_EQ(r.pages.size(), 1U);
    // Every text inside the paper's margins, long labels cut to their column.
    for (const TPageText& t : r.pages[0].texts)
        EXPECT_LE(t.x + t.width, r.setup.width - r.setup.right + 0.01) << t.text;
    EXPECT_EQ(r.title, "Comparison of scenarios");
    const auto textAt = [&](const std::string& text) -> const TPageText* {
        for (const TPageText& t : r.pages[0].texts)
            if (t.text == text)
                return &t;
        return nullptr;
    };
    for (const char* text : {"a.tm1", "b.tm1", "Regular payment", "1,264.14", "1,135.58",
                             "255,085.82", "-46,278.92", "at 5.5 %"})
        EXPECT_NE(textAt(text), nullptr) << text;
    // The 5.5 % payment stands right of the 6.5 % one, on the same line.
    ASSERT_NE(textAt("1,135.58"), nullptr);
    EXPECT_GT(textAt("1,135.58")->x, textAt("1,264.14")->x);
    EXPECT_EQ(textAt("1,135.58")->y, textAt("1,264.14")->y);
    EXPECT_EQ(textAt("1,135.58")->align, TTextAlign::Right);
    ASSERT_EQ(r.flow.size(), 2U);
    EXPECT_EQ(r.flow[1].table.headers, (std::vector<std::string>{"", "a.tm1", "b.tm1"}));
    EXPECT_EQ(r.flow[1].table.rows.size(), std::size(kComparisonLines));
}
