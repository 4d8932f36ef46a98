// Schedule report rows: numbering, event columns, rate-change row pairs, fiscal period
// totals, the grand totals of the last row, the report range and whole dollars.
#include "report_fixture.h"

#include <gtest/gtest.h>

using rfix::d;

namespace {

struct ExpectedRow {
    const char* no;
    const char* date;
    std::vector<std::string> types; // the visible event columns
    const char* interest;
    const char* principal;
    const char* balance;
};

void expectRows(const std::vector<TScheduleClass>& rows, const std::vector<ExpectedRow>& want) {
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].dAmortNo, want[i].no);
        EXPECT_EQ(rows[i].dAmortDate, want[i].date);
        for (std::size_t k = 0; k < want[i].types.size(); ++k)
            EXPECT_EQ(rows[i].dType[k], want[i].types[k]) << "column " << k + 1;
        EXPECT_EQ(rows[i].dinterest, want[i].interest);
        EXPECT_EQ(rows[i].dPrincipal, want[i].principal);
        EXPECT_EQ(rows[i].dTotal, want[i].balance);
    }
}

} // namespace

// One advance: a single "Payment" column, the loan row named, the payments numbered
// 1, 2, 3. Figures by hand in report_fixture.h (oneLoan).
TEST(ScheduleReport, OneAdvanceNumbersPayments) {
    const rfix::Flow flow = rfix::oneLoan();
    TReportOptions opt;
    TAmortScheduleReportClass model;
    model.prepare(rfix::reportInput(flow, opt));
    model.build();
    EXPECT_EQ(model.layout().code, 0);
    EXPECT_EQ(model.typeCaption(1), "Payment");
    EXPECT_EQ(model.typeCaption(2), "");
    EXPECT_EQ(model.title(), "AMORTIZATION SCHEDULE - Normal Amortization, 360 Day Year");
    expectRows(model.rows(), {{"Loan", "01/15/2024", {"0.00"}, "0.00", "0.00", "1,000.00"},
                              {"1", "02/15/2024", {"340.02"}, "10.00", "330.02", "669.98"},
                              {"2", "03/15/2024", {"340.02"}, "6.70", "333.32", "336.66"},
                              {"3", "04/15/2024", {"340.03"}, "3.37", "336.66", "0.00"}});
    EXPECT_TRUE(model.lastRowDone());
}

// A convention other than the default is named in the title; the rows are the engine's.
TEST(ScheduleReport, TitleNamesAConventionOtherThanTheDefault) {
    const rfix::Flow flow = rfix::oneLoan();
    TScheduleReportInput in = rfix::reportInput(flow, TReportOptions{});
    in.compute.convention.interest = InterestRounding::HalfEven;
    in.compute.convention.unit = CurrencyUnit::WholeUnits;
    TAmortScheduleReportClass model;
    model.prepare(in);
    model.build();
    EXPECT_EQ(model.title(), "AMORTIZATION SCHEDULE - Normal Amortization, 360 Day Year, "
                             "Interest rounded half to even, Whole units");
}

// Two advances: columns "Loan" and "Payment"; the second loan shows its name and takes
// no number, so the payments run 1, 2, 3. By hand at 1 % a month:
//   Feb 15 pay 100: interest 10.00, balance 910.00
//   Mar 15 loan 200: interest 9.10, balance 910 + 9.10 + 200 = 1,119.10
//   Apr 15 pay 570: interest 11.191 -> 11.19, principal 558.81, balance 560.29
//   May 15 pay 570: interest 5.6029 -> 5.60, 4.11 overpaid, so the payment becomes
//           565.89 (principal 560.29, balance 0)
// Grand: loans 1,200.00, payments 1,235.89, interest 35.89, principal
// 90.00 - 9.10 + 558.81 + 560.29 = 1,200.00.
TEST(ScheduleReport, TwoAdvancesKeepTheRunningCount) {
    const rfix::Flow flow = rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                                           {EventType::Payment, d(2024, 2, 15), 100},
                                           {EventType::Loan, d(2024, 3, 15), 200},
                                           {EventType::Payment, d(2024, 4, 15), 570, 2}},
                                          12);
    TReportOptions opt;
    TAmortScheduleReportClass model;
    model.prepare(rfix::reportInput(flow, opt));
    model.build();
    EXPECT_EQ(model.layout().code, 1);
    EXPECT_EQ(model.typeCaption(1), "Loan");
    EXPECT_EQ(model.typeCaption(2), "Payment");
    expectRows(model.rows(),
               {{"Loan", "01/15/2024", {"1,000.00", "0.00"}, "0.00", "0.00", "1,000.00"},
                {"1", "02/15/2024", {"0.00", "100.00"}, "10.00", "90.00", "910.00"},
                {"Loan", "03/15/2024", {"200.00", "0.00"}, "9.10", "-9.10", "1,119.10"},
                {"2", "04/15/2024", {"0.00", "570.00"}, "11.19", "558.81", "560.29"},
                {"3", "05/15/2024", {"0.00", "565.89"}, "5.60", "560.29", "0.00"}});
    const TScheduleClass& last = model.rows().back();
    EXPECT_EQ(last.dGrandNo, "Grand  Totals");
    EXPECT_EQ(last.dTypeGrand[0], "1,200.00");
    EXPECT_EQ(last.dTypeGrand[1], "1,235.89");
    EXPECT_EQ(last.dinterestGrand, "35.89");
    EXPECT_EQ(last.dPrincipalGrand, "1,200.00");
}

// A 7.25 % rate change on 15 Feb, after the first payment. By hand: balance 669.98 after
// Feb 15; the rate line accrues nothing (same day); Mar 15 interest
// 669.98 x 0.0725 / 12 = 4.0478 -> 4.05, balance 334.01; Apr 15 interest 2.0180 -> 2.02,
// 3.99 overpaid, last payment 336.03.
TEST(ScheduleReport, RateChangeRowPair) {
    const rfix::Flow flow = rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                                           {EventType::Payment, d(2024, 2, 15), 340.02},
                                           {EventType::RateChange, d(2024, 2, 15), 7.25},
                                           {EventType::Payment, d(2024, 3, 15), 340.02, 2}},
                                          12);
    struct Case {
        bool includeRateChanges;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {true, {"Loan", "1", "Rate", "", "2", "3"}},
        {false, {"Loan", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.includeRateChanges ? "rate changes shown" : "rate changes hidden");
        TReportOptions opt;
        opt.includeRateChanges = c.includeRateChanges;
        const auto rows = rfix::buildRows(flow, opt);
        ASSERT_EQ(rows.size(), c.numbers.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].dAmortNo, c.numbers[i]) << "row " << i + 1;
        EXPECT_EQ(rows.back().dType[0], "336.03");
        EXPECT_EQ(rows.back().dinterestGrand, "16.07"); // 10.00 + 0 + 4.05 + 2.02
        EXPECT_EQ(rows.back().dTypeGrand[0], "1,016.07");
        if (c.includeRateChanges) {
            EXPECT_EQ(rows[2].dAmortDate, "02/15/2024");
            EXPECT_EQ(rows[2].dType[0], "");
            EXPECT_EQ(rows[2].dinterest, "0.00");
            EXPECT_EQ(rows[2].dTotal, "669.98");
            EXPECT_EQ(rows[3].dRateChangeStr, "Rate : 7.250 %    Compounding : Monthly");
            EXPECT_EQ(rows[3].dTotal, "");
            EXPECT_EQ(rows[4].dinterest, "4.05");
            EXPECT_EQ(rows[4].dTotal, "334.01");
        }
    }
}

// Fiscal periods of the one-loan schedule (figures in report_fixture.h). December year
// end: the quarter ends 31 Mar between the Mar 15 and Apr 15 payments; the last row
// always closes its running quarter and year. March year end: 15 Jan and 15 Mar are in
// the 4th quarter of fiscal 2024, 15 Apr in the 1st quarter of fiscal 2025.
TEST(ScheduleReport, FiscalQuarterAndYearTotals) {
    const rfix::Flow flow = rfix::oneLoan();
    struct Case {
        int yearEnd;
        const char* marchQuarter;
        const char* marchYear;
        const char* aprilQuarter;
        const char* aprilYear;
        int aprilYearN;
    };
    const Case cases[] = {
        {12, "1st Q Totals : ", "", "2nd Q Totals : ", "2024 Totals : ", 2024},
        {3, "4th Q Totals : ", "2024 Totals : ", "1st Q Totals : ", "2025 Totals : ", 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fiscal year ends in month " + std::to_string(c.yearEnd));
        TReportOptions opt;
        opt.qtrTotals = true;
        opt.yearTotals = true;
        opt.fiscalYearEnd = c.yearEnd;
        const auto rows = rfix::buildRows(flow, opt);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].dQtrNo, "");
        EXPECT_EQ(rows[1].dQtrNo, "");
        const TScheduleClass& march = rows[2];
        EXPECT_EQ(march.dQtrNo, c.marchQuarter);
        EXPECT_EQ(march.dYrNo, c.marchYear);
        // Feb and Mar payments: 680.04 paid, 16.70 interest, 663.34 principal.
        EXPECT_EQ(march.dTypeQtr[0], "680.04");
        EXPECT_EQ(march.dinterestQtr, "16.70");
        EXPECT_EQ(march.dPrincipalQtr, "663.34");
        EXPECT_EQ(march.dTotalQtr, "336.66");
        if (c.yearEnd == 3) {
            EXPECT_EQ(march.dYrN, 2024);
            EXPECT_EQ(march.dinterestYr, "16.70");
        }
        const TScheduleClass& april = rows[3];
        EXPECT_EQ(april.dQtrNo, c.aprilQuarter);
        EXPECT_EQ(april.dYrNo, c.aprilYear);
        EXPECT_EQ(april.dYrN, c.aprilYearN);
        EXPECT_EQ(april.dTypeQtr[0], "340.03");
        EXPECT_EQ(april.dinterestQtr, "3.37");
        // December: the year holds all three payments; March: only April's.
        EXPECT_EQ(april.dinterestYr, c.yearEnd == 12 ? "20.07" : "3.37");
    }
    EXPECT_EQ(TAmortScheduleReportClass::fiscalQuarter(3, d(2024, 1, 15)), 4);
    EXPECT_EQ(TAmortScheduleReportClass::fiscalQuarter(3, d(2024, 4, 15)), 1);
    EXPECT_EQ(TAmortScheduleReportClass::fiscalQuarter(12, d(2024, 8, 31)), 3);
}

// The last row carries the grand totals and, with the options on, the running quarter
// and year, though no period boundary follows it. Sums by hand in report_fixture.h.
TEST(ScheduleReport, LastRowCarriesGrandTotals) {
    TReportOptions opt;
    opt.qtrTotals = true;
    const auto rows = rfix::buildRows(rfix::oneLoan(), opt);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_EQ(rows[i].dGrandNo, "") << "row " << i + 1;
    const TScheduleClass& last = rows.back();
    EXPECT_EQ(last.dGrandNo, "Grand  Totals");
    EXPECT_EQ(last.dTypeGrand[0], "1,020.07");
    EXPECT_EQ(last.dinterestGrand, "20.07");
    EXPECT_EQ(last.dPrincipalGrand, "1,000.00");
    EXPECT_EQ(last.dYrNo, "2024 Totals : ");
    EXPECT_EQ(last.dTypeYr[0], "1,020.07");
    EXPECT_EQ(last.dQtrNo, "2nd Q Totals : ");
}

// Report range: both ends inclusive; outside every line, no rows at all.
TEST(ScheduleReport, ReportRange) {
    const rfix::Flow flow = rfix::oneLoan();
    struct Case {
        double start, end;
        std::vector<std::string> numbers;
        const char* grandPaid;
    };
    const Case cases[] = {
        {d(2024, 2, 15), d(2024, 3, 15), {"1", "2"}, "680.04"},
        {d(2025, 1, 1), d(2025, 12, 31), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.size());
        TReportOptions opt;
        opt.reportRange = true;
        opt.reportStartDate = c.start;
        opt.reportEndDate = c.end;
        const auto rows = rfix::buildRows(flow, opt);
        ASSERT_EQ(rows.size(), c.numbers.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].dAmortNo, c.numbers[i]);
        if (!rows.empty()) {
            EXPECT_EQ(rows.back().dTypeGrand[0], c.grandPaid);
        }
    }
}

// Whole dollars: no decimals anywhere, halves away from zero (6.70 -> 7, 669.98 -> 670).
TEST(ScheduleReport, WholeDollars) {
    TReportOptions opt;
    opt.wholeDollar = true;
    TAmortScheduleReportClass model;
    model.prepare(rfix::reportInput(rfix::oneLoan(), opt));
    model.build();
    EXPECT_EQ(model.numberMask(), "###,###,##0");
    expectRows(model.rows(), {{"Loan", "01/15/2024", {"0"}, "0", "0", "1,000"},
                              {"1", "02/15/2024", {"340"}, "10", "330", "670"},
                              {"2", "03/15/2024", {"340"}, "7", "333", "337"},
                              {"3", "04/15/2024", {"340"}, "3", "337", "0"}});
    EXPECT_EQ(model.rows().back().dTypeGrand[0], "1,020");
    EXPECT_EQ(model.rows().back().dinterestGrand, "20");
}

// U.S. Rule with interest left unpaid: 1,000 at 12 %, simple interest on the principal
// balance. Feb 15 pays 5 of 10.00 interest (5.00 unpaid, total 1,005.00); Mar 15 pays
// 515: 15.00 interest, 500 principal; Apr 15 pays 505: 5.00 interest, 500 principal.
TEST(ScheduleReport, USRuleLayout) {
    const rfix::Flow flow = rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                                           {EventType::Payment, d(2024, 2, 15), 5},
                                           {EventType::Payment, d(2024, 3, 15), 515},
                                           {EventType::Payment, d(2024, 4, 15), 505}},
                                          12, ComputeMethod::USRule);
    TReportOptions opt;
    TAmortScheduleReportClass model;
    model.prepare(rfix::reportInput(flow, opt, ComputeMethod::USRule));
    model.build();
    EXPECT_EQ(model.layout().code, 6);
    EXPECT_EQ(model.balanceCaption(), "Total");
    EXPECT_EQ(model.intAccCaption().second, "Accrued");
    const auto& rows = model.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].dIntAcc, "10.00");
    EXPECT_EQ(rows[1].dIntPaid, "5.00");
    EXPECT_EQ(rows[1].dPrincPaid, "0.00");
    EXPECT_EQ(rows[1].dinterest, "5.00");
    EXPECT_EQ(rows[1].dPrincipal, "1,000.00");
    EXPECT_EQ(rows[1].dTotal, "1,005.00");
    EXPECT_EQ(rows[2].dIntPaid, "15.00");
    EXPECT_EQ(rows[2].dPrincPaid, "500.00");
    const TScheduleClass& last = rows.back();
    EXPECT_EQ(last.dIntAccGrand, "25.00");
    EXPECT_EQ(last.dIntPaidGrand, "25.00");
    EXPECT_EQ(last.dPrnPaidGrand, "1,000.00");
    EXPECT_EQ(last.dinterestYr, "25.00");
    EXPECT_EQ(last.dPrincipalYr, "1,000.00");
    EXPECT_EQ(last.dIntPaidYr, "25.00");
}

// User events with "CombineColumns": four columns fold into two, captioned with the first
// loan and payment names; the second loan goes with the loans, the extra payment with
// the payments. Same figures as TwoAdvancesKeepTheRunningCount, the extra payment on
// May 15 being 565.89.
TEST(ScheduleReport, CombinedUserColumns) {
    const rfix::Flow flow = rfix::compute({{EventType::UserLoan1, d(2024, 1, 15), 1000},
                                           {EventType::UserPayment1, d(2024, 2, 15), 100},
                                           {EventType::UserLoan2, d(2024, 3, 15), 200},
                                           {EventType::UserPayment1, d(2024, 4, 15), 570},
                                           {EventType::UserPayment2, d(2024, 5, 15), 570}},
                                          12);
    struct Case {
        bool combine;
        int code;
        std::vector<std::string> captions;
        std::vector<std::string> addlLoan, extra, grand;
        const char* extraNo;
    };
    const Case cases[] = {
        {false,
         3,
         {"Loan Amt", "Add'l Loan", "Pmt Amt", "Xtra Pmt"},
         {"0.00", "200.00", "0.00", "0.00"},
         {"0.00", "0.00", "0.00", "565.89"},
         {"1,000.00", "200.00", "670.00", "565.89"},
         "Xtra Pmt"},
        {true,
         1,
         {"Loan Amt", "Pmt Amt"},
         {"200.00", "0.00"},
         {"0.00", "565.89"},
         {"1,200.00", "1,235.89"},
         "Xtra Pmt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combine ? "combined" : "separate");
        TReportOptions opt;
        opt.combineColumns = c.combine;
        TAmortScheduleReportClass model;
        model.prepare(rfix::reportInput(flow, opt));
        model.build();
        EXPECT_EQ(model.layout().code, c.code);
        for (std::size_t k = 0; k < c.captions.size(); ++k)
            EXPECT_EQ(model.typeCaption(static_cast<int>(k + 1)), c.captions[k]);
        const auto& rows = model.rows();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[2].dAmortNo, "Add'l Loan");
        EXPECT_EQ(rows[3].dAmortNo, "2");
        EXPECT_EQ(rows[4].dAmortNo, c.extraNo);
        for (std::size_t k = 0; k < c.addlLoan.size(); ++k) {
            EXPECT_EQ(rows[2].dType[k], c.addlLoan[k]) << "column " << k + 1;
            EXPECT_EQ(rows[4].dType[k], c.extra[k]) << "column " << k + 1;
            EXPECT_EQ(rows[4].dTypeGrand[k], c.grand[k]) << "column " << k + 1;
        }
    }
}

// Fonts: three or more event columns force plain 10-point faces (8 points with the U.S.
// Rule layouts 9-11); one or two columns only cap the titles, body and totals at 16.
TEST(ScheduleReport, ReportFonts) {
    struct Case {
        int code;
        int bodySize, headerSize;
        bool bodyBold;
    };
    const Case cases[] = {{0, 16, 20, true}, {2, 10, 10, false}, {9, 8, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.code));
        TScheduleReportInput in;
        in.layout.code = c.code;
        for (TReportFont& f : in.options.fonts) {
            f.setSize(20);
            f.bold = true;
        }
        TAmortScheduleReportClass model;
        model.prepare(in);
        const auto fonts = model.reportFonts();
        EXPECT_EQ(fonts[static_cast<int>(TScheduleFontKind::Body)].size, c.bodySize);
        EXPECT_EQ(fonts[static_cast<int>(TScheduleFontKind::Header)].size, c.headerSize);
        EXPECT_EQ(fonts[static_cast<int>(TScheduleFontKind::Body)].bold, c.bodyBold);
    }
}

// A rate change that is not printed still counts: its accrued interest stays in the
// totals, and a quarter that ends right after it closes on the row before it. Cross-check:
// the grand interest accrued equals the engine's own total interest, shown or hidden, and
// the two quarters add up to it.
TEST(ScheduleReport, HiddenRateChangeKeepsItsTotals) {
    const rfix::Flow flow = rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                                           {EventType::Payment, d(2024, 2, 15), 5},
                                           {EventType::RateChange, d(2024, 3, 31), 24},
                                           {EventType::Payment, d(2024, 4, 15), 515, 2}},
                                          12, ComputeMethod::USRule);
    TMasks masks(RegionalSettings::unitedStates());
    const std::string engineInterest = masks.formatNumber(flow.results.totalInterest, 2);
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "rate change shown" : "rate change hidden");
        TReportOptions opt;
        opt.qtrTotals = true;
        opt.includeRateChanges = shown;
        const auto rows = rfix::buildRows(flow, opt, ComputeMethod::USRule);
        ASSERT_EQ(rows.size(), shown ? 6u : 4u);
        const TScheduleClass& q1 = shown ? rows[3] : rows[1];
        EXPECT_EQ(q1.dQtrNo, "1st Q Totals : ");
        const TScheduleClass& last = rows.back();
        EXPECT_EQ(last.dQtrNo, "2nd Q Totals : ");
        EXPECT_EQ(last.dIntAccGrand, engineInterest);
        EXPECT_EQ(masks.formatNumber(
                      masks.parseAmount(q1.dinterestQtr) + masks.parseAmount(last.dinterestQtr), 2),
                  engineInterest);
    }
}
