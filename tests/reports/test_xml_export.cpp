// XML schedule export: header, schedule lines, per-type amounts, truncation to
// ten-thousandths, period totals, "TotalsOnly", the U.S. Rule layout and the atomic save.
#include "report_fixture.h"
#include "xml_export.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using rfix::d;

namespace {

// A fresh temporary folder per test, also used as the data folder.
class XmlExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tamsel-xml-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        ::setenv("TAMSEL_DATA_DIR", m_dir.c_str(), 1);
        ::setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    pugi::xml_node write(const TXMLExportSnapshot& s, const char* name = "out.xml") {
        const fs::path file = m_dir / name;
        TXMLExport(s).exportTo(file);
        // Other programs read this file with strict parsers: one declaration, at the start.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tamsel"))
            << bytes.substr(0, 120);
        EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos) << "a second declaration";
        const pugi::xml_parse_result r = m_doc.load_file(file.c_str());
        EXPECT_TRUE(r) << r.description();
        return m_doc.child("TamselAmortizationSchedule");
    }

    fs::path m_dir;
    pugi::xml_document m_doc;
};

TXMLExportSnapshot snapshotOf(const rfix::Flow& flow, const TReportOptions& options,
                              ComputeMethod method = ComputeMethod::Normal) {
    TXMLExportSnapshot s;
    s.transactions = flow.results.lines;
    s.rowEventTypes = flow.types;
    s.options = options;
    TColumnLayoutInput li;
    li.rowEventTypes = flow.types;
    li.transactions = &s.transactions;
    li.computeMethod = method;
    const TColumnLayout layout = computeColumnLayout(li);
    s.layoutCode = layout.code;
    s.category = layout.category;
    return s;
}

std::vector<pugi::xml_node> linesOf(pugi::xml_node root) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node n : root.children("AmortizationLine"))
        out.push_back(n);
    return out;
}

std::vector<int> lineTypes(pugi::xml_node root) {
    std::vector<int> out;
    for (pugi::xml_node n : linesOf(root))
        out.push_back(n.child("AmortizationLineType").text().as_int());
    return out;
}

std::string text(pugi::xml_node line, const char* name) {
    EXPECT_TRUE(line.child(name)) << name << " missing";
    return line.child(name).text().get();
}

// Amounts that pass through long double arithmetic (principal, balances) may land one
// ten-thousandth either side; they are checked to that.
void expectNear(pugi::xml_node line, const char* name, long long expected) {
    const long long v = std::atoll(text(line, name).c_str());
    EXPECT_LE(std::llabs(v - expected), 1) << name << " = " << v << ", expected " << expected;
}

// 1,000 on 15 Jan 2024 at 12 %, three monthly payments of 340.03. By hand: Feb 15
// interest 10.00, balance 669.97; Mar 15 interest 6.6997 -> 6.70, balance 336.64; Apr 15
// interest 3.3664 -> 3.37, 0.02 overpaid, so the last payment becomes 340.01.
rfix::Flow loan34003() {
    return rfix::compute(
        {{EventType::Loan, d(2024, 1, 15), 1000}, {EventType::Payment, d(2024, 2, 15), 340.03, 3}},
        12);
}

} // namespace

// Header values straight from the snapshot: amounts x 10000, rates as fractions,
// Every 4 Weeks written 5 in the own flavour and 10 in the exchange flavour.
TEST_F(XmlExportTest, Header) {
    struct Case {
        int fileKind;
        bool rateUnknown;
        RegionalSettings regional;
        const char* compounding;
        const char* rate;
        const char* apr;
    };
    const Case cases[] = {
        {1, false, RegionalSettings::unitedStates(), "5", "0.075", "0.076543"},
        {2, false, RegionalSettings::unitedStates(), "10", "0.075", "0.076543"},
        {1, true, RegionalSettings::unitedStates(), "5", "Unknown %", "0.076543"},
        {1, false, RegionalSettings::make(49, "EUR", ",", ".", "dd.MM.yyyy"), "5", "0,075",
         "0,076543"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileKind) + " " + c.rate + " " + c.apr);
        TXMLExportSnapshot s;
        s.fileKind = c.fileKind;
        s.compounding = Frequency::Every4Weeks;
        s.nominalRate = 7.5;
        s.rateUnknown = c.rateUnknown;
        s.roundingResidual = 0.0125L; // 125 ten-thousandths
        s.apr = 7.6543;
        s.financeCharge = 20.07;
        s.amountFinanced = 1000;
        s.totalOfPayments = 1020.07;
        s.regional = c.regional;
        const pugi::xml_node root = write(s);
        ASSERT_TRUE(root);
        const char* order[] = {"Rounding",      "Compounding",    "NominalAnnualRate", "APR",
                               "FinanceCharge", "AmountFinanced", "TotalOfPayments"};
        pugi::xml_node n = root.first_child();
        for (const char* name : order) {
            ASSERT_TRUE(n);
            EXPECT_STREQ(n.name(), name);
            n = n.next_sibling();
        }
        EXPECT_EQ(text(root, "Rounding"), "125");
        EXPECT_EQ(text(root, "Compounding"), c.compounding);
        EXPECT_EQ(text(root, "NominalAnnualRate"), c.rate);
        EXPECT_EQ(text(root, "APR"), c.apr);
        EXPECT_EQ(text(root, "FinanceCharge"), "200700");
        EXPECT_EQ(text(root, "AmountFinanced"), "10000000");
        EXPECT_EQ(text(root, "TotalOfPayments"), "10200700");
        EXPECT_TRUE(linesOf(root).empty());
    }
}

// Schedule lines and quarter, year and grand totals (December year end). 340.03 is held
// as 340.029999999999972715...; brought to six decimals first it is written 3400300, not
// 3400299. The quarter's two payments, 680.06, are written 6800600. A loan of 1,000 is
// 10000000.
TEST_F(XmlExportTest, LinesTruncationAndTotals) {
    TReportOptions opt;
    opt.qtrTotals = true;
    const pugi::xml_node root = write(snapshotOf(loan34003(), opt));
    EXPECT_EQ(lineTypes(root), (std::vector<int>{1, 2, 2, 50, 2, 50, 51, 52}));
    const auto lines = linesOf(root);
    ASSERT_EQ(lines.size(), 8u);

    const pugi::xml_node loan = lines[0];
    EXPECT_EQ(text(loan, "Date"), "1/15/2024");
    EXPECT_EQ(text(loan, "Loan1Amount"), "10000000");
    EXPECT_EQ(text(loan, "Payment1Amount"), "");
    EXPECT_EQ(text(loan, "RateChangeRate"), "");
    EXPECT_EQ(text(loan, "RateChangeCompounding"), "13");

    const pugi::xml_node feb = lines[1];
    EXPECT_EQ(text(feb, "Date"), "2/15/2024");
    EXPECT_EQ(text(feb, "Loan1Amount"), "");
    EXPECT_EQ(text(feb, "Payment1Amount"), "3400300");
    EXPECT_EQ(text(feb, "Payment2Amount"), "");
    EXPECT_EQ(text(feb, "InterestAccrued"), "100000");
    EXPECT_EQ(text(feb, "InterestPaid"), "100000");
    expectNear(feb, "PrincipalPaid", 3300300);
    EXPECT_EQ(text(feb, "UnpaidInterestBalance"), "0");
    expectNear(feb, "PrincipalBalance", 6699700);
    expectNear(feb, "TotalBalance", 6699700);

    const pugi::xml_node q1 = lines[3];
    EXPECT_EQ(text(q1, "Date"), "3/31/2024");
    EXPECT_EQ(text(q1, "Loan1Amount"), "10000000");
    EXPECT_EQ(text(q1, "Loan2Amount"), "0");
    EXPECT_EQ(text(q1, "Payment1Amount"), "6800600");
    EXPECT_EQ(text(q1, "InterestAccrued"), "167000"); // 10.00 + 6.70
    EXPECT_EQ(text(q1, "InterestPaid"), "167000");
    expectNear(q1, "PrincipalPaid", 6633600); // 330.03 + 333.33
    EXPECT_EQ(text(q1, "UnpaidInterestBalance"), "0");
    expectNear(q1, "PrincipalBalance", 3366400);
    expectNear(q1, "TotalBalance", 3366400);
    EXPECT_EQ(text(q1, "RateChangeCompounding"), "13");

    const pugi::xml_node apr = lines[4];
    EXPECT_EQ(text(apr, "Payment1Amount"), "3400100"); // 340.01
    EXPECT_EQ(text(apr, "InterestAccrued"), "33700");

    const pugi::xml_node q2 = lines[5];
    EXPECT_EQ(text(q2, "Date"), "6/30/2024");
    EXPECT_EQ(text(q2, "Loan1Amount"), "0");
    EXPECT_EQ(text(q2, "Payment1Amount"), "3400100");
    expectNear(q2, "TotalBalance", 0);

    // Year and grand: 1,000 lent; 340.03 + 340.03 + 340.01 = 1,020.07 paid (the double
    // sum 1020.0699999999999 times 10000 rounds to 10200700); interest 20.07.
    for (std::size_t i : {std::size_t{6}, std::size_t{7}}) {
        SCOPED_TRACE(i == 6 ? "year" : "grand");
        EXPECT_EQ(text(lines[i], "Loan1Amount"), "10000000");
        EXPECT_EQ(text(lines[i], "Payment1Amount"), "10200700");
        EXPECT_EQ(text(lines[i], "InterestAccrued"), "200700");
        expectNear(lines[i], "PrincipalPaid", 10000000);
    }
    EXPECT_EQ(text(lines[6], "Date"), "12/31/2024");
    EXPECT_EQ(text(lines[7], "Date"), "04/30/2024");
}

// "TotalsOnly": the header and the period-total lines, nothing else.
TEST_F(XmlExportTest, TotalsOnly) {
    TReportOptions opt;
    opt.qtrTotals = true;
    opt.totalsOnly = true;
    const pugi::xml_node root = write(snapshotOf(loan34003(), opt));
    EXPECT_TRUE(root.child("Rounding"));
    EXPECT_EQ(lineTypes(root), (std::vector<int>{50, 50, 51, 52}));
    EXPECT_EQ(text(linesOf(root)[0], "Payment1Amount"), "6800600");
}

// A rate change line: type 0, empty amounts, the rate as a fraction and its compounding;
// German settings write the decimal comma and dd.MM.yyyy dates.
TEST_F(XmlExportTest, RateChangeLine) {
    const rfix::Flow flow = rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                                           {EventType::Payment, d(2024, 2, 15), 340.02},
                                           {EventType::RateChange, d(2024, 2, 15), 7.25},
                                           {EventType::Payment, d(2024, 3, 15), 340.02, 2}},
                                          12);
    TXMLExportSnapshot s = snapshotOf(flow, TReportOptions{});
    s.regional = RegionalSettings::make(49, "EUR", ",", ".", "dd.MM.yyyy");
    const pugi::xml_node root = write(s);
    EXPECT_EQ(lineTypes(root), (std::vector<int>{1, 2, 0, 2, 2, 51, 52}));
    const pugi::xml_node rate = linesOf(root)[2];
    EXPECT_EQ(text(rate, "Date"), "15.02.2024");
    for (const char* name : {"Loan1Amount", "Loan2Amount", "Loan3Amount", "Payment1Amount",
                             "Payment2Amount", "Payment3Amount"})
        EXPECT_EQ(text(rate, name), "") << name;
    EXPECT_EQ(text(rate, "InterestPaid"), "0");
    EXPECT_EQ(text(rate, "RateChangeRate"), "0,0725");
    EXPECT_EQ(text(rate, "RateChangeCompounding"), "6");
    // Grand total date: the month end of the last line, month first.
    EXPECT_EQ(text(linesOf(root)[6], "Date"), "04.30.2024");
}

// A payment under the second user payment name is in "Payment2Amount" and in
// "Payment1Amount", and in both grand totals. Figures: 340.02, 340.02, then 340.03 (the
// one-loan schedule of report_fixture.h); 340.02 x 10000 is exactly 3400200.
TEST_F(XmlExportTest, SecondUserPayment) {
    const rfix::Flow flow = rfix::compute({{EventType::UserLoan1, d(2024, 1, 15), 1000},
                                           {EventType::UserPayment1, d(2024, 2, 15), 340.02, 2},
                                           {EventType::UserPayment2, d(2024, 4, 15), 340.02}},
                                          12);
    const pugi::xml_node root = write(snapshotOf(flow, TReportOptions{}));
    const auto lines = linesOf(root);
    ASSERT_EQ(lines.size(), 6u); // 4 lines, year, grand
    EXPECT_EQ(text(lines[1], "Payment1Amount"), "3400200");
    EXPECT_EQ(text(lines[1], "Payment2Amount"), "");
    EXPECT_EQ(text(lines[3], "Payment1Amount"), "3400300");
    EXPECT_EQ(text(lines[3], "Payment2Amount"), "3400300");
    const pugi::xml_node grand = lines[5];
    EXPECT_EQ(text(grand, "AmortizationLineType"), "52");
    EXPECT_EQ(text(grand, "Payment1Amount"), "10200700"); // 1,020.07
    EXPECT_EQ(text(grand, "Payment2Amount"), "3400300");
    EXPECT_EQ(text(grand, "Loan1Amount"), "10000000");
}

// U.S. Rule layout, fiscal year ending in February (quarters end Feb, May, Aug, Nov).
// By hand (simple interest on the principal balance, 1 % a month): Feb 15 pays 5 of
// 10.00 interest, 5.00 stays unpaid, principal balance 1,000, total 1,005; Mar 15 pays
// 515 (15.00 interest, 500 principal); Apr 15 pays 505 (5.00 interest, 500 principal).
TEST_F(XmlExportTest, USRuleLayout) {
    const rfix::Flow flow = rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                                           {EventType::Payment, d(2024, 2, 15), 5},
                                           {EventType::Payment, d(2024, 3, 15), 515},
                                           {EventType::Payment, d(2024, 4, 15), 505}},
                                          12, ComputeMethod::USRule);
    TReportOptions opt;
    opt.qtrTotals = true;
    opt.fiscalYearEnd = 2;
    const TXMLExportSnapshot s = snapshotOf(flow, opt, ComputeMethod::USRule);
    ASSERT_EQ(s.layoutCode, 6);
    const pugi::xml_node root = write(s);
    // 29 Feb 2024 ends both a quarter and the fiscal year.
    EXPECT_EQ(lineTypes(root), (std::vector<int>{1, 2, 50, 51, 2, 2, 50, 51, 52}));
    const auto lines = linesOf(root);
    ASSERT_EQ(lines.size(), 9u);

    const pugi::xml_node feb = lines[1];
    EXPECT_EQ(text(feb, "InterestAccrued"), "100000");
    EXPECT_EQ(text(feb, "InterestPaid"), "50000");
    EXPECT_EQ(text(feb, "PrincipalPaid"), "0");
    EXPECT_EQ(text(feb, "UnpaidInterestBalance"), "50000");
    EXPECT_EQ(text(feb, "PrincipalBalance"), "10000000");
    EXPECT_EQ(text(feb, "TotalBalance"), "10050000");

    // The quarter ends on 29 Feb 2024 with 5.00 still unpaid: the total balance at that
    // point is 1,005.00.
    const pugi::xml_node q = lines[2];
    EXPECT_EQ(text(q, "Date"), "2/29/2024");
    EXPECT_EQ(text(q, "Payment1Amount"), "50000");
    EXPECT_EQ(text(q, "InterestAccrued"), "100000");
    EXPECT_EQ(text(q, "InterestPaid"), "50000");
    EXPECT_EQ(text(q, "PrincipalPaid"), "0");
    EXPECT_EQ(text(q, "UnpaidInterestBalance"), "0");
    EXPECT_EQ(text(q, "PrincipalBalance"), "0");
    EXPECT_EQ(text(q, "TotalBalance"), "10050000");

    EXPECT_EQ(text(lines[3], "Date"), "2/29/2024");
    EXPECT_EQ(text(lines[3], "TotalBalance"), "10050000");
    EXPECT_EQ(text(lines[6], "Date"), "5/31/2024");
    EXPECT_EQ(text(lines[7], "Date"), "2/28/2025");
    const pugi::xml_node grand = lines[8];
    EXPECT_EQ(text(grand, "Payment1Amount"), "10250000"); // 5 + 515 + 505
    EXPECT_EQ(text(grand, "InterestAccrued"), "250000");  // 10 + 10 + 5
    EXPECT_EQ(text(grand, "InterestPaid"), "250000");     // 5 + 15 + 5
    EXPECT_EQ(text(grand, "PrincipalPaid"), "10000000");  // 0 + 500 + 500
    EXPECT_EQ(text(grand, "TotalBalance"), "0");
}

// The report range drops the lines outside it before the walk.
TEST_F(XmlExportTest, ReportRange) {
    TReportOptions opt;
    opt.reportRange = true;
    opt.reportStartDate = d(2024, 2, 15);
    opt.reportEndDate = d(2024, 3, 15);
    const pugi::xml_node root = write(snapshotOf(loan34003(), opt));
    EXPECT_EQ(lineTypes(root), (std::vector<int>{2, 2, 51, 52}));
    EXPECT_EQ(text(linesOf(root)[3], "Payment1Amount"), "6800600");
    EXPECT_EQ(text(linesOf(root)[3], "Loan1Amount"), "0");
}

// A failed save leaves what was there and no temporary file; a line whose row is not in
// the snapshot stops the export before anything is written.
TEST_F(XmlExportTest, FailedSaveLeavesTheOldFile) {
    const TXMLExportSnapshot s = snapshotOf(loan34003(), TReportOptions{});
    // A folder stands where the file should go: the rename cannot replace it.
    const fs::path blocked = m_dir / "blocked.xml";
    fs::create_directory(blocked);
    std::ofstream(blocked / "keep.txt") << "kept";
    EXPECT_THROW(TXMLExport(s).exportTo(blocked), EXMLExportError);
    EXPECT_TRUE(fs::exists(blocked / "keep.txt"));
    EXPECT_THROW(TXMLExport(s).exportTo(m_dir / "missing" / "out.xml"), EXMLExportError);

    const fs::path file = m_dir / "old.xml";
    std::ofstream(file) << "old";
    TXMLExportSnapshot broken = s;
    broken.rowEventTypes.resize(1); // the payments' row 2 is gone
    EXPECT_THROW(TXMLExport(broken).exportTo(file), std::out_of_range);
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");

    TXMLExport(s).exportTo(file);
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(m_dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // blocked.xml and old.xml, no temporary files
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.c_str()));
    EXPECT_TRUE(doc.child("TamselAmortizationSchedule").child("AmortizationLine"));
}

// The export saves as documents do: through a symbolic link, keeping the file's mode.
TEST_F(XmlExportTest, ExportWritesThroughALinkAndKeepsTheMode) {
    const TXMLExportSnapshot s = snapshotOf(loan34003(), TReportOptions{});
    fs::create_directory(m_dir / "real");
    const fs::path real = m_dir / "real" / "schedule.xml";
    std::ofstream(real) << "old";
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, m_dir / "link.xml");
    TXMLExport(s).exportTo(m_dir / "link.xml");
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.xml"));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(real.c_str()));
    EXPECT_TRUE(doc.child("TamselAmortizationSchedule").child("AmortizationLine"));
}

// Amounts are written times 10000, cut (not rounded) beyond the fourth decimal, after the
// binary noise below six decimals is gone.
TEST(XmlExportAmounts, TruncatedToTenThousandths) {
    struct Case { double amount; std::int64_t written; };
    const Case cases[] = {
        {340.03, 3400300}, {1000.0, 10000000}, {0.12349, 1234}, {-0.12349, -1234},
        {1020.0699999999999, 10200700}, {12.34567, 123456}, {0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(TXMLExport::integerAmount(c.amount), c.written);
    }
}
