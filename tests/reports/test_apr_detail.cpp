// APR detail figures and disclosure values of computed documents, checked by hand.
#include "apr_detail_record.h"
#include "apr_disclosure.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "document_test_env.h"
#include "row_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using AprDetailTest = DocumentEnvTest;

// The car loan of the examples: 25,000 on 10 Jan 2025 at 7.9 %, 1.5 points (375.00),
// 295.00 of other charges, 60 monthly payments from 1 Mar 2025 (a long first period).
void openCarLoan(TbufTamsel& doc) {
    doc.openFromFile(fs::path(TAMSEL_EXAMPLES) / "car-loan-points-odd-first.tm1");
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
}

// The APR of an amount financed repaid by `payments` monthly, the k-th (k = 1..n) at k
// whole months and `fraction` of a month after the loan, by bisection on
//   financed = sum P_k (1 + x/12)^-k / (1 + fraction x/12).
double aprByBisection(double financed, const std::vector<double>& payments, double fraction) {
    const auto f = [&](double x) {
        const double i = x / 12;
        double pv = 0;
        for (std::size_t k = 1; k <= payments.size(); ++k)
            pv += payments[k - 1] / std::pow(1 + i, static_cast<double>(k)) / (1 + fraction * i);
        return pv - financed;
    };
    double lo = 0, hi = 1;
    for (int n = 0; n < 200; ++n) {
        const double mid = (lo + hi) / 2;
        (f(mid) > 0 ? lo : hi) = mid;
    }
    return 100 * lo;
}

} // namespace

TEST_F(AprDetailTest, CarLoanWithPointsAndALongFirstPeriod) {
    TbufTamsel doc(nullptr);
    openCarLoan(doc);
    const TTransactionsList& lines = doc.transactions();
    ASSERT_EQ(lines.size(), 61u);
    const TAprDetailRecord r = aprDetailOf(doc);

    // Amounts. Financed = 25,000 - 375 points - 295 fees = 24,330; the finance charge is
    // what the 59 payments of 508.16 and the last of 507.81 (30,489.25) cost beyond it.
    const long double regular = lines[1].payment;
    EXPECT_NEAR(static_cast<double>(regular), 508.16, 0.001);
    const struct {
        const char* name;
        long double value, expected;
    } amounts[] = {
        {"amount of loan", r.amountOfLoan, 25000.00},
        {"one time fees", r.totalOneTimeFees, 295.00},
        {"points", r.points, 375.00},
        {"odd days' interest", r.oddDaysInterest, 0},
        {"amount financed", r.netAmountFinanced, 24330.00},
        {"total of payments", r.totalOfPayments, 59 * 508.16L + 507.81L},
        {"finance charge", r.totalFinanceCharge, 59 * 508.16L + 507.81L - 24330},
        {"first payment", r.firstPaymentAmount, 508.16},
        {"regular payment", r.regularPaymentAmount, 508.16},
        {"last payment", r.lastPaymentAmount, 507.81},
        {"balloon total", r.balloonTotal, 0},
        {"balloon principal", r.balloonPrincipal, 0},
        {"balloon interest", r.balloonInterest, 0},
    };
    for (const auto& a : amounts) {
        SCOPED_TRACE(a.name);
        EXPECT_NEAR(static_cast<double>(a.value), static_cast<double>(a.expected), 0.005);
    }
    // The schedule's own totals agree: the interest (points on the loan line included)
    // plus the fees is the finance charge.
    EXPECT_NEAR(r.totalFinanceCharge, doc.totalInterest() + 295.0, 0.005);
    EXPECT_NEAR(r.totalOfPayments, doc.totalPayments(), 0.005);

    // Dates and counts. 10 Jan -> 1 Mar 2025 is 50 days; stepping back a month from
    // 1 Mar gives 1 Feb, 22 days after 10 Jan: 1 unit period and 22 odd days. The last
    // payment, 1 Feb 2030, is 1,848 days after the loan (5 years of 1,826 days to
    // 10 Jan 2030, less 9 to 1 Jan, plus 31).
    EXPECT_EQ(r.originationDate, rows::d(2025, 1, 10));
    EXPECT_EQ(r.firstPaymentDate, rows::d(2025, 3, 1));
    EXPECT_EQ(r.lastPaymentDate, rows::d(2030, 2, 1));
    EXPECT_EQ(r.daysToFirstPayment, 50);
    EXPECT_EQ(r.oddDaysToFirstPeriod, 22);
    EXPECT_EQ(r.unitPeriodsToFirst, 1);
    EXPECT_NEAR(r.fractionalPeriod, 22.0 / 30.0, 1e-12);
    EXPECT_EQ(r.daysToMaturity, 1848);
    EXPECT_EQ(r.paymentsPerYear, 12);
    EXPECT_EQ(r.numberOfRegularPeriods, 59);
    EXPECT_EQ(r.balloonAtPaymentNumber, 0);

    // Rates: the quoted rate, and an APR that discounts every payment at k whole months
    // plus 22/30 of a month to the amount financed.
    EXPECT_DOUBLE_EQ(r.quotedNominalRate, 7.9);
    std::vector<double> pays(59, 508.16);
    pays.push_back(507.81);
    const double byHand = aprByBisection(24330.0, pays, 22.0 / 30.0);
    EXPECT_NEAR(r.disclosedRate, byHand, 0.001);
    EXPECT_NEAR(r.disclosedRate, doc.apr(), 1e-12);
    EXPECT_GT(r.disclosedRate, 7.9);
}

// A last payment larger than the one before: the balloon. 1,000 on 15 Jan 2024 at 12 %
// (1 % a month), 300 on 15 Feb and 15 Mar, the rest on 15 Apr. By hand:
//   Feb 15: interest 10.00, balance 710.00; Mar 15: interest 7.10, balance 417.10;
//   Apr 15: interest 4.171 -> 4.17, so the last payment is 421.27.
TEST_F(AprDetailTest, BalloonAndRegularPayment) {
    TbufTamsel doc(nullptr);
    doc.setNominalRate(12);
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 1000), true);
    doc.addRow(rows::payments(rows::d(2024, 2, 15), 300, 2), false);
    doc.addRow(rows::payments(rows::d(2024, 4, 15), 400, 1), false);
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
    const TAprDetailRecord r = aprDetailOf(doc);
    EXPECT_NEAR(r.lastPaymentAmount, 421.27, 0.005);
    EXPECT_NEAR(r.balloonTotal, 421.27, 0.005);
    EXPECT_NEAR(r.balloonPrincipal, 417.10, 0.005);
    EXPECT_NEAR(r.balloonInterest, 4.17, 0.005);
    EXPECT_EQ(r.balloonAtPaymentNumber, 3);
    EXPECT_NEAR(r.regularPaymentAmount, 300, 0.005);
    EXPECT_EQ(r.numberOfRegularPeriods, 2);
    EXPECT_NEAR(r.netAmountFinanced, 1000, 0.005);
    EXPECT_NEAR(r.totalFinanceCharge, 21.27, 0.005);
    EXPECT_EQ(r.daysToFirstPayment, 31);
    EXPECT_EQ(r.oddDaysToFirstPeriod, 0);
    // Without points or fees the APR of whole monthly periods is the nominal rate.
    EXPECT_NEAR(r.disclosedRate, 12.0, 0.001);
}

// Payment classes: within a cent is one amount; zero payments (loan and rate-change
// lines) form their own class; on equal counts the earlier class wins.
TEST(AprDetailClasses, PaymentsWithinACentAreOneAmount) {
    const auto line = [](long double payment, FlowKind kind = FlowKind::Repayment) {
        TTransactionClass t;
        t.payment = payment;
        t.flowKind = kind;
        return t;
    };
    const TTransactionsList lines = {line(0, FlowKind::Advance), line(100.004), line(99.996),
                                     line(0, FlowKind::RateChange), line(100), line(50)};
    const std::vector<TPaymentClass> c = paymentClasses(lines);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].count, 2);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].count, 1);
    const TAprDetailRecord r = buildAprDetail(lines, {}, 5, 5);
    EXPECT_NEAR(r.regularPaymentAmount, 100.004, 1e-9);
    EXPECT_EQ(r.numberOfRegularPeriods, 3);

    const TTransactionsList tie = {line(0, FlowKind::Advance), line(10), line(20)};
    EXPECT_EQ(buildAprDetail(tie, {}, 5, 5).regularPaymentAmount, 0); // the loan line's class
}

// Country code 1 keeps the program's own formats whatever the separators; any other
// country code writes amounts and numbers the user's way. Dates follow the date mask.
TEST(AprDetailFormatting, CountryCodeRule) {
    const TAprDetailFormat us(TMasks(RegionalSettings::make(1, "$", ",", ".", "d/M/yyyy")));
    EXPECT_EQ(us.money(24330), "$24,330.00");
    EXPECT_EQ(us.number(22.0 / 30.0, 4), "0.7333");
    EXPECT_EQ(us.date(rows::d(2025, 3, 1)), "01/03/2025");

    const TAprDetailFormat de(TMasks(RegionalSettings::make(49, "€", ",", ".", "dd.MM.yyyy")));
    EXPECT_NE(de.money(24330).find("24.330,00"), std::string::npos);
    EXPECT_NE(de.money(24330).find("€"), std::string::npos);
    EXPECT_EQ(de.percent(9.0268, 4), "9,0268%");
    EXPECT_EQ(de.date(rows::d(2025, 3, 1)), "01.03.2025");
}

// Every figure is in the clipboard text, captions left and values right in fixed
// columns: the tab and the line ends sit in the same character column on every line.
TEST_F(AprDetailTest, ClipboardTextHoldsEveryFigureAligned) {
    TbufTamsel doc(nullptr);
    openCarLoan(doc);
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const TMasks masks(RegionalSettings::fromLocale(locale));
        const TAprDetailFormat format(masks);
        const TAprDetailRecord r = aprDetailOf(doc);
        const std::string text = aprDetailClipboardText(r, format);
        for (const TAprDetailLine& l : aprDetailLines(r, format)) {
            EXPECT_NE(text.find(l.leftCaption), std::string::npos) << l.leftCaption;
            EXPECT_NE(text.find(l.leftValue), std::string::npos) << l.leftValue;
            EXPECT_NE(text.find(l.rightValue), std::string::npos) << l.rightValue;
        }
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "APR Detail\r");
        const auto chars = [](const std::string& s) {
            std::size_t n = 0;
            for (unsigned char c : s)
                n += (c & 0xC0) != 0x80;
            return n;
        };
        std::vector<std::size_t> tabs, ends;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            tabs.push_back(chars(line.substr(0, tab)));
            ends.push_back(chars(line));
        }
        ASSERT_EQ(tabs.size(), 13u);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(tabs[i], tabs[0]) << i;
            EXPECT_EQ(ends[i], ends[0]) << i;
        }
        EXPECT_NE(text.find("Disclosed Rate (APR):"), std::string::npos);
    }
}

// The disclosure shows the same four figures, a payment schedule of the payment runs
// (the loan line pays nothing and is no payment) and the texts of the requirements.
TEST_F(AprDetailTest, DisclosureOfTheCarLoan) {
    TbufTamsel doc(nullptr);
    doc.setClock([] { return rows::d(2026, 12, 14); });
    openCarLoan(doc);
    TfrmAprInfoTransferClass info;
    info.firstName = "Ann";
    info.midName = "B";
    info.lastName = "Carter";
    info.creditor = "First Prairie Bank";
    info.crCity = "Omaha";
    info.crState = "NE";
    info.crZip = "68102";
    info.lateCharge = 5;
    info.lateChargeKind = 1;
    info.fillingFees = 0;
    info.nonFillingInsurance = 12.5;
    const TAprDetailFormat f(TMasks(RegionalSettings::unitedStates()));
    const TAprDisclosureTexts t = disclosureTextsOf(doc, info, f);
    EXPECT_EQ(t.date, "Date: December 14 2026");
    EXPECT_EQ(t.accountName, "Ann B. Carter");
    ASSERT_EQ(t.creditorLines.size(), 1u);
    EXPECT_EQ(t.creditorLines[0], "Omaha NE 68102");
    EXPECT_EQ(t.apr, "9.027%");
    EXPECT_EQ(t.amountFinanced, "$24,330.00");
    EXPECT_EQ(t.totalOfPayments, "$30,489.25");
    EXPECT_EQ(t.financeCharge, "$6,159.25");
    ASSERT_EQ(t.schedule.size(), 2u);
    EXPECT_EQ(t.schedule[0].count, "59");
    EXPECT_EQ(t.schedule[0].amount, "$508.16");
    EXPECT_EQ(t.schedule[0].whenDue, "03/01/2025");
    EXPECT_EQ(t.schedule[1].count, "1");
    EXPECT_EQ(t.schedule[1].amount, "$507.81");
    EXPECT_EQ(t.schedule[1].whenDue, "02/01/2030");
    EXPECT_EQ(t.lateCharge, "If a payment is late, you will be charged 5.00% of the payment.");
    EXPECT_EQ(t.filingFees, "Filing fees $ ____________________ ");
    EXPECT_EQ(t.nonFilingInsurance, "Non-filing insurance $12.50.");
}

TEST(AprDisclosureRuns, ThreeAmountsInSequence) {
    const auto line = [](double date, long double payment) {
        TTransactionClass t;
        t.date = date;
        t.payment = payment;
        return t;
    };
    // A first payment, regular payments, a rate change between two of them, a balloon.
    const TTransactionsList lines = {line(1, 0),    line(31, 150),  line(61, 100),
                                     line(91, 100), line(95, 0),    line(121, 100),
                                     line(151, 100), line(181, 900)};
    const std::vector<TPaymentRun> runs = paymentRuns(lines);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].count, 1);
    EXPECT_EQ(runs[0].firstDate, 31);
    EXPECT_EQ(runs[1].count, 4);
    EXPECT_EQ(runs[1].firstDate, 61);
    EXPECT_NEAR(runs[1].amount, 100, 1e-9);
    EXPECT_EQ(runs[2].count, 1);
    EXPECT_NEAR(runs[2].amount, 900, 1e-9);
}

TEST(AprDisclosureTexts, RequirementTexts) {
    const TAprDetailFormat f(TMasks(RegionalSettings::unitedStates()));
    TfrmAprInfoTransferClass info;
    const auto texts = [&] { return disclosureTexts(info, {}, {}, f, 46000); };
    EXPECT_EQ(texts().lateCharge, "If a payment is late, you will be charged __________/__________");
    info.lateCharge = 15;
    EXPECT_EQ(texts().lateCharge, "If a payment is late, you will be charged $15.00.");
    info.fillingFees = 25;
    EXPECT_EQ(texts().filingFees, "Filing fees $25.00.");
    info.securityGoodsPurchased = false;
    EXPECT_FALSE(texts().securityShown);
    info.securityOther = true;
    info.security = "2019 boat";
    EXPECT_TRUE(texts().securityShown);
    EXPECT_EQ(texts().securityOther, "2019 boat");

    info.insuranceLife = false;
    info.insurance = "$120.00 a year";
    EXPECT_TRUE(premiumNeedsInsuranceKind(info));
    info.insuranceBoth = true;
    EXPECT_FALSE(premiumNeedsInsuranceKind(info));
    EXPECT_EQ(texts().premiumBoth, "$120.00 a year");
    EXPECT_EQ(texts().premiumLife, "");
}
