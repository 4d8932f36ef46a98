// The four disclosure figures of one loan in every output that shows them: the APR
// disclosure, the APR detail page, the printed schedule's APR box, the .xlsx and .docx
// APR boxes, the Totals window's figures and `tamsel-cli calc --format json`.
//
// The amount financed is worked out by hand for each loan (the loan less points, fees and
// the interest paid at closing, at a per-diem of 10,000 x 9 % / 360 = 2.50); the total of
// payments is the schedule's; the finance charge is their difference. Every output must
// show exactly these, and the three amounts must add up.
#include "apr_pages.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "document_test_env.h"
#include "report_from_document.h"
#include "row_fixture.h"
#include "schedule_layout.h"
#include "totals_sums.h"
#include "zip_entry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using DisclosureOutputs = DocumentEnvTest;

struct Loan {
    const char* name;
    std::function<void(TbufTamsel&)> make;
    double amountFinanced; // by hand
};

// 10,000 at 9 % on 15 January 2025, twelve Unknown monthly payments from 1 March: a long
// first period whose 17 odd days (15 Jan to 1 Feb) cost 17 x 2.50 = 42.50.
void nineteenTwentyFive(TbufTamsel& doc) {
    doc.setCompounding(Frequency::Monthly);
    doc.setNominalRate(9);
    doc.addRow(rows::loan(rows::d(2025, 1, 15), 10000), true);
    doc.addRow(rows::unknownAmount(rows::payments(rows::d(2025, 3, 1), 0, 12)), false);
}

const Loan kLoans[] = {
    // The car loan of the examples: 25,000 less 375 points (1.5 %) and 295 fees.
    {"car loan",
     [](TbufTamsel& doc) {
         doc.openFromFile(fs::path(TAMSEL_EXAMPLES) / "car-loan-points-odd-first.tm1");
     },
     24330.00},
    {"odd days With Origination",
     [](TbufTamsel& doc) {
         nineteenTwentyFive(doc);
         doc.setLongInterestPmtMthd(OddDaysPaid::WithOrigination);
     },
     10000 - 42.50},
    {"5 prepaid days",
     [](TbufTamsel& doc) {
         nineteenTwentyFive(doc);
         doc.setPrepaidDays(5);
     },
     10000 - 12.50},
    {"With Origination, 1 point, 100 fees",
     [](TbufTamsel& doc) {
         nineteenTwentyFive(doc);
         doc.setLongInterestPmtMthd(OddDaysPaid::WithOrigination);
         doc.setPointsPercent(1);
         doc.setOtherCharges(100);
     },
     10000 - 42.50 - 100 - 100},
};

// The texts of a laid-out report, every page.
std::string pageTexts(const TReportDocument& report) {
    std::string all;
    for (const TReportPage& p : report.pages)
        for (const TPageText& t : p.texts)
            all += t.text + "\n";
    return all;
}

// The text of every <t> of an .xlsx shared-string table or a .docx body.
std::string xmlTexts(const std::string& xml) {
    pugi::xml_document d;
    if (!d.load_string(xml.c_str()))
        return "<not xml>";
    std::string all;
    for (const pugi::xpath_node& n : d.select_nodes("//*[local-name()='t']"))
        all += std::string(n.node().text().get()) + "\n";
    return all;
}

std::string cliJson(const fs::path& file) {
    const std::string command =
        "TAMSEL_LOCALE=en_US.UTF-8 '" + std::string(TAMSEL_CLI) + "' calc '" + file.string() +
        "' --format json 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    ::pclose(pipe);
    return out;
}

double jsonNumber(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": (-?[0-9.]+)")))
        return NAN;
    return std::stod(m[1]);
}

double round2(double x) {
    return std::round(x * 100) / 100;
}

} // namespace

TEST_F(DisclosureOutputs, EveryOutputShowsTheSameFourFigures) {
    const TMasks us(RegionalSettings::unitedStates());
    const auto money = [&](double v) { return us.formatAmount(v); };
    for (const Loan& loan : kLoans) {
        SCOPED_TRACE(loan.name);
        TbufTamsel doc(nullptr);
        loan.make(doc);
        doc.report().aprInfo = true;
        ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);

        double paid = 0;
        for (const TTransactionClass& t : doc.transactions())
            paid += static_cast<double>(t.payment);
        const double totalOfPayments = round2(paid);
        const double financeCharge = round2(totalOfPayments - loan.amountFinanced);
        const TDisclosureFigures f = doc.disclosureFigures();
        EXPECT_NEAR(static_cast<double>(f.amountFinanced), loan.amountFinanced, 1e-9);
        EXPECT_NEAR(static_cast<double>(f.totalOfPayments), totalOfPayments, 1e-9);
        EXPECT_NEAR(static_cast<double>(f.financeCharge), financeCharge, 1e-9);
        EXPECT_EQ(f.apr, static_cast<long double>(doc.apr()));
        const double apr = doc.apr();
        const std::string amounts[] = {money(financeCharge), money(loan.amountFinanced),
                                       money(totalOfPayments)};

        // The disclosure and the APR detail page.
        const TAprDetailFormat format(us);
        const std::string disclosure = pageTexts(
            aprDisclosureReport(disclosureTextsOf(doc, doc.aprInfo(), format), doc.aprInfo()));
        const std::string detail = pageTexts(aprDetailReport(aprDetailOf(doc), format));
        // The printed schedule's APR box.
        TAmortScheduleReportClass model;
        prepareScheduleReport(model, doc);
        model.build();
        const std::string printed =
            pageTexts(layoutSchedule(scheduleReportDataOf(doc, model), TFixedPitchMeasurer()));
        for (const std::string& a : amounts) {
            EXPECT_NE(disclosure.find(a), std::string::npos) << a << "\n" << disclosure;
            EXPECT_NE(detail.find(a), std::string::npos) << a << "\n" << detail;
            EXPECT_NE(printed.find(a), std::string::npos) << a << "\n" << printed;
        }
        EXPECT_NE(disclosure.find(us.formatNumber(apr, 3) + "%"), std::string::npos) << disclosure;
        EXPECT_NE(detail.find(us.formatNumber(apr, 4) + "%"), std::string::npos) << detail;
        EXPECT_NE(printed.find(us.formatNumber(apr, 3) + " %"), std::string::npos) << printed;

        // The office files' APR boxes.
        exportWorkbook(doc, dir() / "loan.xlsx");
        exportWordDocument(doc, dir() / "loan.docx");
        const std::string sheet = xmlTexts(zipEntry(dir() / "loan.xlsx", "xl/sharedStrings.xml"));
        const std::string word = xmlTexts(zipEntry(dir() / "loan.docx", "word/document.xml"));
        const std::string apr3 = us.formatNumber(apr, 3) + " %";
        EXPECT_NE(sheet.find("as a yearly rate : " + apr3), std::string::npos) << sheet;
        EXPECT_NE(word.find(apr3), std::string::npos) << word;
        for (const std::string& a : amounts) {
            const std::string spaced = "$ " + a.substr(1); // the office currency mask
            EXPECT_NE(sheet.find(spaced), std::string::npos) << spaced << "\n" << sheet;
            EXPECT_NE(word.find(spaced), std::string::npos) << spaced << "\n" << word;
        }

        // The Totals window's figures.
        const TTotalsSums sums = totalsOf(doc);
        EXPECT_TRUE(sums.loan);
        EXPECT_NEAR(static_cast<double>(sums.disclosure.amountFinanced), loan.amountFinanced, 1e-9);
        EXPECT_NEAR(static_cast<double>(sums.disclosure.financeCharge), financeCharge, 1e-9);
        EXPECT_NEAR(static_cast<double>(sums.totalPayment()), totalOfPayments, 0.005);

        // tamsel-cli on the document as saved.
        doc.saveToFile(dir() / "loan.tm1");
        const std::string json = cliJson(dir() / "loan.tm1");
        EXPECT_NEAR(jsonNumber(json, "finance_charge"), financeCharge, 1e-9) << json;
        EXPECT_NEAR(jsonNumber(json, "amount_financed"), loan.amountFinanced, 1e-9) << json;
        EXPECT_NEAR(jsonNumber(json, "total_of_payments"), totalOfPayments, 1e-9) << json;
        EXPECT_NEAR(jsonNumber(json, "apr"), apr, 5e-9) << json;
    }
}
