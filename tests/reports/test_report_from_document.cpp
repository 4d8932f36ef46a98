// The report and the XML export fed from a calculated application document.
#include "report_from_document.h"
#include "row_fixture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ReportFromDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tamsel-rdoc-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        ::setenv("TAMSEL_DATA_DIR", m_dir.c_str(), 1);
        ::setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

// 1,000 on 15 Jan 2024 at 12 % with three Unknown monthly payments. By hand:
// 1000 x 0.01 / (1 - 1.01^-3) = 340.0221 -> 340.02, and the last payment takes the 0.01
// left (see report_fixture.h): 340.03. The write-back puts that last payment on a row of
// its own, so the document has three rows while the lines name the two it computed.
void calculate(TbufTamsel& doc) {
    doc.setCompounding(Frequency::Monthly);
    doc.setNominalRate(12);
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 1000), true);
    doc.addRow(rows::unknownAmount(rows::payments(rows::d(2024, 2, 15), 0, 3)), false);
    doc.compute();
}

} // namespace

TEST_F(ReportFromDocumentTest, ScheduleRowsOfACalculatedDocument) {
    TbufTamsel doc(nullptr);
    calculate(doc);
    ASSERT_EQ(doc.transactions().size(), 4u);
    EXPECT_EQ(computedRowEventTypes(doc),
              (std::vector<EventType>{EventType::Loan, EventType::Payment}));
    TAmortScheduleReportClass model;
    prepareScheduleReport(model, doc);
    model.build();
    const auto& rows = model.rows();
    ASSERT_EQ(rows.size(), 4u);
    const char* numbers[] = {"Loan", "1", "2", "3"};
    const char* paid[] = {"0.00", "340.02", "340.02", "340.03"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].dAmortNo, numbers[i]);
        EXPECT_EQ(rows[i].dType[0], paid[i]);
    }
    EXPECT_EQ(rows.back().dTypeGrand[0], "1,020.07");
    EXPECT_EQ(rows.back().dinterestGrand, "20.07");
}

// The export entry point: header totals from the document (interest 20.07, principal
// 1,000, payments 1,020.07) and the lines; 340.02 x 10000 is exactly 3400200. The totals
// are running sums of long double line amounts, so their binary value may lie a hair
// below the cent and truncate one ten-thousandth lower; they are checked to that.
TEST_F(ReportFromDocumentTest, ExportFromADocument) {
    TbufTamsel doc(nullptr);
    calculate(doc);
    const fs::path file = m_dir / "schedule.xml";
    exportScheduleXml(doc, file);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(file.c_str()));
    const pugi::xml_node root = xml.child("TamselAmortizationSchedule");
    EXPECT_STREQ(root.child("NominalAnnualRate").text().get(), "0.12");
    EXPECT_STREQ(root.child("Compounding").text().get(), "6");
    const auto near = [&](const char* name, long long expected) {
        const long long v = std::atoll(root.child(name).text().get());
        EXPECT_LE(std::llabs(v - expected), 1) << name << " = " << v;
    };
    near("FinanceCharge", 200700);
    near("AmountFinanced", 10000000);
    near("TotalOfPayments", 10200700);
    int lines = 0;
    for (pugi::xml_node n : root.children("AmortizationLine")) {
        if (++lines == 2) {
            EXPECT_STREQ(n.child("Payment1Amount").text().get(), "3400200");
        }
    }
    EXPECT_EQ(lines, 6); // four lines, the year and the grand total
}
