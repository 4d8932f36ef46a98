// The spreadsheet and word-processor exports: where each line lands on the sheet, which
// cells are numbers, the period totals, the layouts (totals only, U.S. Rule, combined
// columns, no cash-flow data, report range, whole dollars), and the .xlsx and .docx files
// read back from their zip containers.
#include "document_test_env.h"
#include "excel_report.h"
#include "report_fixture.h"
#include "report_from_document.h"
#include "row_fixture.h"
#include "word_report.h"
#include "zip_entry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using rfix::d;

const TMasks kUs(RegionalSettings::unitedStates());

// The rows of the cash-flow section for a fixture flow.
TReportRowsList reportRows(const std::vector<rfix::Row>& rows) {
    TReportRowsList list;
    int n = 0;
    for (const rfix::Row& r : rows) {
        TReportRowClass rr;
        rr.lineNumber = static_cast<std::int16_t>(++n);
        rr.eventType = r.type;
        rr.date = r.date;
        rr.amount = r.amount;
        rr.number = static_cast<std::int16_t>(r.number);
        rr.numberText = std::to_string(r.number);
        rr.period = Frequency::Monthly;
        rr.compounding = Frequency::Monthly;
        rr.endDate = r.date;
        list.items.push_back(rr);
    }
    return list;
}

TOfficeReportInput input(const std::vector<rfix::Row>& rows, const TReportOptions& opt,
                         ComputeMethod method = ComputeMethod::Normal) {
    const rfix::Flow flow = rfix::compute(rows, 12, method);
    TOfficeReportInput in;
    in.schedule = rfix::reportInput(flow, opt, method);
    in.schedule.compute.nominalRate = 12;
    in.schedule.label = "  Test loan ";
    in.rows = reportRows(rows);
    in.disclosure.apr = 12.683L;
    in.disclosure.amountFinanced = 1000;
    in.disclosure.financeCharge = 20.07L;
    in.disclosure.totalOfPayments = 1020.07L;
    return in;
}

const std::vector<rfix::Row> kOneLoan = {{EventType::Loan, d(2024, 1, 15), 1000},
                                         {EventType::Payment, d(2024, 2, 15), 340.02, 3}};

std::string text(const TOfficeReport& r, int row, int column) {
    const TOfficeCell* c = r.cell(row, column);
    return c ? c->text : std::string("<none>");
}

// A numeric cell: its value to the cent and its format.
void expectNumber(const TOfficeReport& r, const char* name, int row, int column, double value,
                  TOfficeFormat format = TOfficeFormat::Amount) {
    SCOPED_TRACE(name);
    const TOfficeCell* c = r.cell(row, column);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, TOfficeCell::Kind::Number) << c->text;
    EXPECT_NEAR(c->value, value, 0.005);
    EXPECT_EQ(c->format, format);
}

std::vector<const TOfficeLine*> linesOf(const TOfficeReport& r, TOfficeLineKind k) {
    std::vector<const TOfficeLine*> out;
    for (const TOfficeLine& l : r.lines)
        if (l.kind == k)
            out.push_back(&l);
    return out;
}

// Label, compounding and nominal rate on, cash-flow data first, one loan and one payment
// series: the rows the layout puts them on, and the figures of report_fixture.h (oneLoan)
// as numeric cells.
TEST(OfficeReport, SheetRowsOfALoanWithItsSeries) {
    TReportOptions opt;
    const TOfficeReport r = buildOfficeReport(input(kOneLoan, opt), kUs);
    EXPECT_EQ(text(r, 1, 1), "Test loan");
    EXPECT_EQ(text(r, 3, 1), "Compound Period..........  :   Monthly");
    EXPECT_EQ(text(r, 5, 1), "Nominal Annual Rate : 12.000 %");
    EXPECT_EQ(text(r, 7, 1), "CASH FLOW DATA");
    EXPECT_EQ(text(r, 9, 2), "Event");
    EXPECT_EQ(text(r, 9, 7), "EndDate");
    expectNumber(r, "row 1", 11, 1, 1, TOfficeFormat::Count);
    EXPECT_EQ(text(r, 11, 2), "Loan");
    expectNumber(r, "loan date", 11, 3, d(2024, 1, 15), TOfficeFormat::ShortDate);
    EXPECT_EQ(text(r, 11, 3), "1/15/2024");
    expectNumber(r, "loan amount", 11, 4, 1000);
    EXPECT_EQ(text(r, 12, 6), "Monthly");
    expectNumber(r, "payment count", 12, 5, 3, TOfficeFormat::Count);
    EXPECT_EQ(text(r, 15, 1), "AMORTIZATION SCHEDULE - Normal Amortization, 360 Day Year");
    for (auto [col, caption] : std::vector<std::pair<int, const char*>>{
             {2, "Date"}, {3, "Payment"}, {4, "Interest"}, {5, "Principal"}, {6, "Balance"}})
        EXPECT_EQ(text(r, 17, col), caption);
    EXPECT_EQ(text(r, 19, 1), "Loan");
    expectNumber(r, "line date", 19, 2, d(2024, 1, 15), TOfficeFormat::Date);
    EXPECT_EQ(text(r, 19, 2), "01/15/2024");
    expectNumber(r, "payment 1 number", 20, 1, 1, TOfficeFormat::Count);
    expectNumber(r, "payment 1", 20, 3, 340.02);
    expectNumber(r, "interest 1", 20, 4, 10.00);
    expectNumber(r, "principal 1", 20, 5, 330.02);
    expectNumber(r, "balance 1", 20, 6, 669.98);
    expectNumber(r, "payment 3 number", 22, 1, 3, TOfficeFormat::Count);
    expectNumber(r, "last payment", 22, 3, 340.03);
    // The year closes below the last line, the grand totals two rows further.
    EXPECT_EQ(text(r, 23, 1), "2024 Totals : ");
    expectNumber(r, "year payments", 23, 3, 1020.07);
    expectNumber(r, "year interest", 23, 4, 20.07);
    expectNumber(r, "year principal", 23, 5, 1000);
    EXPECT_EQ(r.cell(23, 6), nullptr); // no balance beside the line that shows it
    EXPECT_EQ(text(r, 25, 1), "Grand  Totals : ");
    expectNumber(r, "grand interest", 25, 4, 20.07);
    EXPECT_EQ(r.scheduleColumns, 6);
    EXPECT_EQ(r.pageWidthPoints(), 600);
}

TEST(OfficeReport, RateChangeGivesARateRowAndTheRateAsANumber) {
    TReportOptions opt;
    const TOfficeReport r = buildOfficeReport(
        input({{EventType::Loan, d(2024, 1, 15), 1000},
               {EventType::RateChange, d(2024, 2, 1), 7.25},
               {EventType::Payment, d(2024, 2, 15), 340.02, 3}},
              opt),
        kUs);
    const auto lines = linesOf(r, TOfficeLineKind::ScheduleLine);
    ASSERT_GE(lines.size(), 3u);
    const TOfficeLine& first = *lines[1];
    const TOfficeLine& second = *lines[2];
    EXPECT_EQ(first.cells[0].text, "Rate");
    EXPECT_EQ(second.row, first.row + 1);
    EXPECT_EQ(text(r, second.row, 3), "Rate:");
    expectNumber(r, "rate", second.row, 4, 7.25, TOfficeFormat::Percent3);
    EXPECT_EQ(text(r, second.row, 4), "7.250%");
    EXPECT_EQ(text(r, second.row, 5), "Compounding : ");
    EXPECT_EQ(text(r, second.row, 6), "Monthly");
    // The payment after it keeps number 1.
    EXPECT_EQ(lines[3]->cells[0].text, "1");
}

// Totals only, quarters on: the quarter, year and grand rows follow one another with one
// empty row between, each period row with the balance where it ends. By hand (oneLoan):
// Q1 paid 680.04, interest 16.70, principal 663.34, balance 336.66; Q2 340.03, 3.37,
// 336.66, balance 0.
TEST(OfficeReport, TotalsOnlyRowsWithBalances) {
    TReportOptions opt;
    opt.totalsOnly = true;
    opt.qtrTotals = true;
    const TOfficeReport r = buildOfficeReport(input(kOneLoan, opt), kUs);
    EXPECT_TRUE(linesOf(r, TOfficeLineKind::ScheduleLine).empty());
    const auto totals = linesOf(r, TOfficeLineKind::TotalRow);
    ASSERT_EQ(totals.size(), 4u);
    for (std::size_t i = 1; i < totals.size(); ++i)
        EXPECT_EQ(totals[i]->row, totals[i - 1]->row + 2);
    const int q1 = totals[0]->row;
    EXPECT_EQ(text(r, q1, 1), "1st Q Totals : ");
    expectNumber(r, "Q1 paid", q1, 3, 680.04);
    expectNumber(r, "Q1 interest", q1, 4, 16.70);
    expectNumber(r, "Q1 principal", q1, 5, 663.34);
    expectNumber(r, "Q1 balance", q1, 6, 336.66);
    EXPECT_EQ(text(r, q1 + 2, 1), "2nd Q Totals : ");
    expectNumber(r, "Q2 paid", q1 + 2, 3, 340.03);
    expectNumber(r, "Q2 balance", q1 + 2, 6, 0);
    expectNumber(r, "year balance", q1 + 4, 6, 0);
}

// No cash-flow data, the APR box on, whole dollars: every figure of the box without
// cents; the cells keep their cents so that sums over the sheet stay exact.
TEST(OfficeReport, AprBoxWithoutCashFlowDataInWholeDollars) {
    TReportOptions opt;
    opt.cashFlowPosition = 2;
    opt.aprInfo = true;
    opt.wholeDollar = true;
    const TOfficeReport r = buildOfficeReport(input(kOneLoan, opt), kUs);
    EXPECT_TRUE(linesOf(r, TOfficeLineKind::CashFlowRow).empty());
    const auto texts = linesOf(r, TOfficeLineKind::AprText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->cells[0].text, "The cost of your credit as a yearly rate : 12.683 %");
    EXPECT_EQ(texts[1]->cells[0].text, "The dollar amount the credit will cost you : $ 20");
    EXPECT_EQ(texts[2]->cells[0].text,
              "The amount of credit provided to you or on your behalf : $ 1,000");
    EXPECT_EQ(texts[3]->cells[0].text, "The amount you will have paid after you have made all "
                                       "payments as scheduled : $ 1,020");
    const auto titles = linesOf(r, TOfficeLineKind::AprTitle);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0]->row, texts[0]->row - 1);
    const TOfficeLine& line1 = *linesOf(r, TOfficeLineKind::ScheduleLine)[1];
    EXPECT_EQ(line1.cells[2].text, "340");
    EXPECT_NEAR(line1.cells[2].value, 340.02, 1e-9);
}

TEST(OfficeReport, RangeWithoutLinesKeepsTitleAndCaptions) {
    TReportOptions opt;
    opt.reportRange = true;
    opt.reportStartDate = d(2030, 1, 1);
    opt.reportEndDate = d(2030, 12, 31);
    const TOfficeReport r = buildOfficeReport(input(kOneLoan, opt), kUs);
    EXPECT_EQ(linesOf(r, TOfficeLineKind::ScheduleHeader).size(), 1u);
    EXPECT_EQ(linesOf(r, TOfficeLineKind::SectionTitle).size(), 2u);
    EXPECT_TRUE(linesOf(r, TOfficeLineKind::ScheduleLine).empty());
    EXPECT_TRUE(linesOf(r, TOfficeLineKind::TotalRow).empty());
}

// U.S. Rule with a payment below the interest: the six amount columns after the type
// column. By hand at 1 % a month: Feb 15 interest 10.00 accrued, 5.00 paid, 5.00 unpaid,
// principal untouched.
TEST(OfficeReport, USRuleColumns) {
    TReportOptions opt;
    const TOfficeReport r = buildOfficeReport(
        input({{EventType::Loan, d(2024, 1, 15), 1000},
               {EventType::Payment, d(2024, 2, 15), 5},
               {EventType::Payment, d(2024, 3, 15), 340, 3}},
              opt, ComputeMethod::USRule),
        kUs);
    ASSERT_EQ(r.layoutCode, 6);
    EXPECT_EQ(r.scheduleColumns, 9);
    const int header = linesOf(r, TOfficeLineKind::ScheduleHeader)[0]->row;
    const std::vector<const char*> captions = {"Payment",  "Interest Accrued", "Interest Paid",
                                               "Principal Paid", "Interest", "Principal",
                                               "Total"};
    for (std::size_t k = 0; k < captions.size(); ++k)
        EXPECT_EQ(text(r, header, 3 + static_cast<int>(k)), captions[k]);
    const int row = linesOf(r, TOfficeLineKind::ScheduleLine)[1]->row;
    expectNumber(r, "paid", row, 3, 5);
    expectNumber(r, "accrued", row, 4, 10);
    expectNumber(r, "interest paid", row, 5, 5);
    expectNumber(r, "principal paid", row, 6, 0);
    expectNumber(r, "unpaid interest", row, 7, 5);
    expectNumber(r, "principal balance", row, 8, 1000);
    expectNumber(r, "total", row, 9, 1005);
}

// Three user event columns (two loans make the loan column show) folded into two: the
// second loan lands in the loan column, the extra payment in the payment column.
TEST(OfficeReport, CombinedColumnsRouteAdvancesAndPayments) {
    TReportOptions opt;
    opt.combineColumns = true;
    const TOfficeReport r = buildOfficeReport(
        input({{static_cast<EventType>(12), d(2024, 1, 15), 1000},
               {static_cast<EventType>(12), d(2024, 2, 1), 100},
               {static_cast<EventType>(18), d(2024, 2, 15), 300},
               {static_cast<EventType>(13), d(2024, 3, 15), 400, 2}},
              opt),
        kUs);
    ASSERT_EQ(r.layoutCode, 1);
    const int header = linesOf(r, TOfficeLineKind::ScheduleHeader)[0]->row;
    EXPECT_EQ(text(r, header, 3), "Loan Amt");
    EXPECT_EQ(text(r, header, 4), "Pmt Amt");
    const auto lines = linesOf(r, TOfficeLineKind::ScheduleLine);
    ASSERT_GE(lines.size(), 4u);
    expectNumber(r, "second loan", lines[1]->row, 3, 100);
    expectNumber(r, "none in the payment column", lines[1]->row, 4, 0);
    EXPECT_EQ(lines[2]->cells[0].text, "Xtra Pmt");
    expectNumber(r, "none in the loan column", lines[2]->row, 3, 0);
    expectNumber(r, "extra payment", lines[2]->row, 4, 300);
    EXPECT_EQ(lines[3]->cells[0].text, "1");
}

// ---- from a document, to files ----

class OfficeFilesTest : public DocumentEnvTest {
protected:

    // 1,000 on 15 Jan 2024 at 12 % with 1.5 points and 5.00 other charges, three Unknown
    // monthly payments (340.02, the last 340.03: report_fixture.h), APR box on.
    static void calculate(TbufTamsel& doc) {
        doc.setCompounding(Frequency::Monthly);
        doc.setNominalRate(12);
        doc.setPointsPercent(1.5);
        doc.setOtherCharges(5);
        doc.report().aprInfo = true;
        TBufferInputClass loan = rows::loan(rows::d(2024, 1, 15), 1000);
        loan.description = kPointsAndFeesText;
        doc.addRow(loan, true);
        doc.addRow(rows::unknownAmount(rows::payments(rows::d(2024, 2, 15), 0, 3)), false);
        doc.compute();
    }
};

// Points and fees under the loan row, each figure in the amount column. The APR box
// counts the points (1.5 % of 1,000 = 15.00) and other charges (5.00) once in the
// finance charge: interest 20.07 + 20.00 = 40.07, although the schedule books the points
// as interest of the loan line; the amount financed is 1,000 - 20.00, and the two add up
// to the total of payments, 1,020.07.
TEST_F(OfficeFilesTest, PointsAndFeesAndTheAprBox) {
    TbufTamsel doc(nullptr);
    calculate(doc);
    const TOfficeReport r = officeReportOf(doc);
    const auto details = linesOf(r, TOfficeLineKind::CashFlowDetail);
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0]->cells[1].text, "    Points 1.500 %");
    EXPECT_NEAR(details[0]->cells[3].value, 15.00, 0.005);
    EXPECT_EQ(details[1]->cells[1].text, "    Prepaid Days 0 days @ 0.33");
    EXPECT_EQ(details[2]->cells[1].text, "    Other Charges ");
    EXPECT_NEAR(details[2]->cells[3].value, 5.00, 0.005);
    const auto texts = linesOf(r, TOfficeLineKind::AprText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1]->cells[0].text, "The dollar amount the credit will cost you : $ 40.07");
    EXPECT_EQ(texts[2]->cells[0].text,
              "The amount of credit provided to you or on your behalf : $ 980.00");
    EXPECT_EQ(texts[3]->cells[0].text, "The amount you will have paid after you have made all "
                                       "payments as scheduled : $ 1,020.07");
}

// The workbook: a real .xlsx whose sheet holds numbers as numbers and texts as shared
// strings, with the column widths and the page header.
TEST_F(OfficeFilesTest, WorkbookCellsAreNumbers) {
    TbufTamsel doc(nullptr);
    calculate(doc);
    const fs::path file = dir() / "loan.xlsx";
    exportWorkbook(doc, file);
    pugi::xml_document sheet, strings;
    ASSERT_TRUE(sheet.load_string(zipEntry(file, "xl/worksheets/sheet1.xml").c_str()));
    ASSERT_TRUE(strings.load_string(zipEntry(file, "xl/sharedStrings.xml").c_str()));
    std::vector<std::string> shared;
    for (pugi::xml_node si : strings.child("sst").children("si"))
        shared.push_back(si.child("t").text().get());
    const auto cell = [&](const char* name) {
        const pugi::xml_node c =
            sheet.select_node((std::string("//c[@r='") + name + "']").c_str()).node();
        if (!c)
            return std::string("<none>");
        const std::string v = c.child("v").text().get();
        return std::string(c.attribute("t").value()) == "s" ? "s:" + shared.at(std::stoul(v))
                                                            : "n:" + v;
    };
    // No label: compounding in A1, the nominal rate in A3.
    EXPECT_EQ(cell("A1"), "s:Compound Period..........  :   Monthly");
    EXPECT_EQ(cell("A5"), "s:CASH FLOW DATA");
    EXPECT_EQ(cell("B9"), "s:Loan");
    EXPECT_EQ(cell("D9"), "n:1000");
    EXPECT_EQ(cell("C9"), "n:" + std::to_string(static_cast<int>(rows::d(2024, 1, 15))));
    EXPECT_EQ(cell("D10"), "n:15"); // the points
    const pugi::xml_node cols = sheet.child("worksheet").child("cols");
    EXPECT_STREQ(cols.first_child().attribute("width").value(), "8.7109375");
    EXPECT_NE(std::string(sheet.child("worksheet").child("headerFooter").child("oddHeader").text().get())
                  .find("&R"),
              std::string::npos);
}

// The document: a real .docx with two tables whose first rows repeat on every page, the
// page number in the header, and the same figures as the sheet.
TEST_F(OfficeFilesTest, WordDocumentTablesAndHeader) {
    TbufTamsel doc(nullptr);
    calculate(doc);
    doc.report().headerText = "Smith & Sons";
    const fs::path file = dir() / "loan.docx";
    exportWordDocument(doc, file);
    EXPECT_NE(zipEntry(file, "[Content_Types].xml").find("wordprocessingml.document.main"),
              std::string::npos);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(zipEntry(file, "word/document.xml").c_str()));
    const pugi::xpath_node_set tables = xml.select_nodes("//w:tbl");
    ASSERT_EQ(tables.size(), 2u);
    for (const pugi::xpath_node& t : tables)
        EXPECT_TRUE(t.node().child("w:tr").child("w:trPr").child("w:tblHeader")) << "header row";
    EXPECT_EQ(tables[1].node().child("w:tblGrid").select_nodes("w:gridCol").size(), 6u);
    std::string all;
    for (const pugi::xpath_node& t : xml.select_nodes("//w:t"))
        all += std::string(t.node().text().get()) + "|";
    for (const char* want : {"CASH FLOW DATA", "340.03", "Grand  Totals : ", "1,020.07",
                             "    Points 1.500 %", "ANNUAL PERCENTAGE RATE"})
        EXPECT_NE(all.find(want), std::string::npos) << want;
    const std::string header = zipEntry(file, "word/header1.xml");
    EXPECT_NE(header.find("PAGE"), std::string::npos);
    EXPECT_NE(header.find("Smith &amp; Sons"), std::string::npos);
    EXPECT_NE(xml.select_node("//w:pgSz[@w:w='12000']").node(), nullptr);
}

// A file that cannot be written is refused with a reason, and an existing file stays.
TEST_F(OfficeFilesTest, UnwritableTargetLeavesTheOldFile) {
    TbufTamsel doc(nullptr);
    calculate(doc);
    EXPECT_THROW(exportWorkbook(doc, dir() / "missing" / "loan.xlsx"), EOfficeExportError);
    const fs::path old = dir() / "old.docx";
    writeAll(old, "old");
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir().c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_THROW(exportWordDocument(doc, old), EOfficeExportError);
        EXPECT_EQ(readAll(old), "old");
    }
    fs::permissions(dir(), fs::perms::owner_all);
}

} // namespace
