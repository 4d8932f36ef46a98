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

} // namespace

// The mortgage example at 6.5 % and a copy at 5.5 %: 1,264.14 and 1,135.58 a month (the
// annuity formula), both paid off on 1/1/2055, 255,085.82 and 208,806.90 of interest.
TEST(ComparisonReport, WorkbookHoldsTheFiguresAsNumbers) {
    setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    TbufTamsel doc(nullptr);
    doc.openFromFile(std::string(TAMSEL_EXAMPLES) + "/mortgage-30y-payment-unknown.tm1");
    TScenarioComparison comparison;
    comparison.add(doc, "at 6.5 %");
    doc.setNominalRate(5.5);
    comparison.add(doc, "at 5.5 %");

    const ScopedTempDir dir("tamsel-compare");
    const std::filesystem::path file = dir.path() / "compare.xlsx";
    exportComparisonWorkbook(comparison, {"offer-a.tm1", "offer-b.tm1"},
                             TMasks(doc.textFormat().regional()), file);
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
