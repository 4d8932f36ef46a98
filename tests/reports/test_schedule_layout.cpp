// The printed schedule's layout without a display: bands shown by the report options,
// column fitting, fonts, margins, page breaks, report variables and the text exports.
// Texts are measured by a fixed-pitch measurer, so widths are easy to follow by hand.
#include "report_fixture.h"
#include "report_language.h"
#include "report_text_export.h"
#include "schedule_columns.h"
#include "schedule_layout.h"
#include "text_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using rfix::d;

struct Built {
    TAmortScheduleReportClass model{TMasks(RegionalSettings::unitedStates())};
    TScheduleReportData data;
};

// A cash-flow row of the printed data.
TReportRowClass cashRow(int n, EventType type, const char* date, const char* amount,
                        const char* number) {
    TReportRowClass r;
    r.lineNumber = static_cast<std::int16_t>(n);
    r.lineNumberText = std::to_string(n);
    r.eventType = type;
    r.dateText = date;
    r.amountText = amount;
    r.numberText = number;
    r.number = static_cast<std::int16_t>(std::stoi(number));
    return r;
}

void build(Built& b, const rfix::Flow& flow, const TReportOptions& options,
           ComputeMethod method = ComputeMethod::Normal, const std::string& label = {}) {
    TScheduleReportInput in = rfix::reportInput(flow, options, method);
    in.label = label;
    b.model.prepare(in);
    b.model.build();
    b.data.model = &b.model;
    b.data.cashFlowRows = {cashRow(1, EventType::Loan, "01/15/2024", "1,000.00", "1"),
                           cashRow(2, EventType::Payment, "02/15/2024", "340.02", "3")};
    b.data.nominalRate = 12;
    b.data.now = d(2026, 12, 14) + 0.75; // 6 PM
}

// The APR box's figures of the one-loan flow: 12.683 % (12 % a month compounded),
// 20.07 interest on 1,000.00 (report fixture, by hand).
void withAprFigures(Built& b) {
    b.data.disclosure.apr = 12.682503L;
    b.data.disclosure.financeCharge = 20.07L;
    b.data.disclosure.amountFinanced = 1000;
    b.data.disclosure.totalOfPayments = 1020.07L;
}

// All texts of a page, top to bottom.
std::vector<std::string> textsOf(const TReportPage& p) {
    std::vector<TPageText> t = p.texts;
    std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    std::vector<std::string> out;
    for (const TPageText& x : t)
        out.push_back(x.text);
    return out;
}

bool onPage(const TReportPage& p, const std::string& text) {
    const auto all = textsOf(p);
    return std::find(all.begin(), all.end(), text) != all.end();
}

const TFlowTable& scheduleTable(const TReportDocument& doc) {
    for (const TFlowBlock& b : doc.flow)
        if (b.schedule)
            return b.table;
    static const TFlowTable none;
    return none;
}

// 200,000 over 30 years at 6 %, monthly payments of 1,199.10 from Feb 2024.
rfix::Flow mortgage() {
    return rfix::compute({{EventType::Loan, d(2024, 1, 1), 200000},
                          {EventType::Payment, d(2024, 2, 1), 1199.10, 360}},
                         6);
}

} // namespace

TEST(ScheduleColumnFit, StandardLayoutPositionsByHand) {
    // Measured widths (text + 5) of number, date, one event column, interest, principal,
    // balance: sum 290, spare 450, share 75; the number column takes 20 less of it.
    // Widths 85, 120, 135, 125, 130, 125; left edges 0, 85+5, then +3 after each.
    const auto boxes = fitScheduleColumns({30, 45, 60, 50, 55, 50}, 1, 740);
    const double x[] = {0, 90, 213, 351, 479, 612};
    const double w[] = {85, 120, 135, 125, 130, 125};
    ASSERT_EQ(boxes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(boxes[i].x, x[i]);
        EXPECT_DOUBLE_EQ(boxes[i].width, w[i]);
    }
    // Two event columns: 7 columns, share floor((740 - 350) / 7) = 55, number gets 48.
    const auto two = fitScheduleColumns({50, 50, 50, 50, 50, 50, 50}, 2, 740);
    EXPECT_DOUBLE_EQ(two[0].width, 98);
    EXPECT_DOUBLE_EQ(two[1].x, 103);
    EXPECT_DOUBLE_EQ(two[2].x, 103 + 105 + 3);
    // Measured widths above the width leave no share; the columns keep their texts.
    const auto full = fitScheduleColumns({400, 400}, 1, 740);
    EXPECT_DOUBLE_EQ(full[0].width, 400);
    EXPECT_DOUBLE_EQ(full[1].x, 405);
}

TEST(ScheduleLayout, StandardPageHoldsHeaderRatesCashFlowScheduleAndTotals) {
    Built b;
    TReportOptions o;
    o.headerText = "Prepared for J. Smith";
    o.headerAlignment = 2;
    o.footerText = "Bank of Example";
    build(b, rfix::oneLoan(), o);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    ASSERT_EQ(doc.pages.size(), 1u);
    const TReportPage& p = doc.pages[0];
    for (const char* t : {"Prepared for J. Smith", "Page: 1", "12/14/2026 06:00:00 PM",
                          "Bank of Example", "CASH FLOW DATA", "Loan", "1,000.00", "340.02",
                          "340.03", "2024 Totals : ", "1,020.07", "20.07", "Grand Total"})
        EXPECT_TRUE(onPage(p, t)) << t;
    EXPECT_TRUE(onPage(p, b.model.title()));
    EXPECT_TRUE(onPage(p, b.model.nominalRateCaption()));
    EXPECT_TRUE(onPage(p, "12.0000%"));
    // The header memo is centred across the usable width; the footer sits at the bottom.
    for (const TPageText& t : p.texts) {
        if (t.text == "Prepared for J. Smith") {
            EXPECT_EQ(t.align, TTextAlign::Center);
            EXPECT_DOUBLE_EQ(t.x, doc.setup.left);
            EXPECT_DOUBLE_EQ(t.width, doc.setup.usableWidth());
        }
        if (t.text == "Bank of Example") {
            EXPECT_GT(t.y, doc.setup.height - doc.setup.bottom - 30);
        }
        EXPECT_LE(t.x + t.width, doc.setup.width - doc.setup.right + 0.001) << t.text;
    }
    // Every value sits inside its column: the amounts of a row share their right edges
    // with the captions above them.
    double captionRight = 0, amountRight = 0;
    for (const TPageText& t : p.texts) {
        if (t.text == "Balance")
            captionRight = t.x + t.width;
        if (t.text == "669.98")
            amountRight = t.x + t.width;
    }
    EXPECT_GT(captionRight, 0);
    EXPECT_DOUBLE_EQ(captionRight, amountRight);
}

TEST(ScheduleLayout, TotalsOnlyWithQuarterTotalsPrintsOnlyTotalLines) {
    Built b;
    TReportOptions o;
    o.totalsOnly = true;
    o.qtrTotals = true;
    build(b, rfix::oneLoan(), o);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    const TFlowTable& t = scheduleTable(doc);
    ASSERT_FALSE(t.rows.empty());
    for (const TFlowRow& r : t.rows)
        EXPECT_NE(r.kind, TFlowRowKind::Detail);
    EXPECT_FALSE(onPage(doc.pages[0], "669.98")); // a detail balance
    EXPECT_TRUE(onPage(doc.pages[0], "1st Q Totals : "));
    EXPECT_TRUE(onPage(doc.pages[0], "2nd Q Totals : "));
    EXPECT_TRUE(onPage(doc.pages[0], "Grand Total"));
}

TEST(ScheduleLayout, CashFlowPositionPlacesOrDropsTheSection) {
    for (int position : {0, 1, 2}) {
        SCOPED_TRACE(position);
        Built b;
        TReportOptions o;
        o.cashFlowPosition = position;
        build(b, rfix::oneLoan(), o);
        const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
        const auto texts = textsOf(doc.pages[0]);
        const auto cash = std::find(texts.begin(), texts.end(), "CASH FLOW DATA");
        const auto sched = std::find(texts.begin(), texts.end(), b.model.title());
        ASSERT_NE(sched, texts.end());
        if (position == 2) {
            EXPECT_EQ(cash, texts.end());
            for (const TFlowBlock& f : doc.flow)
                EXPECT_NE(f.text, "CASH FLOW DATA");
        } else {
            ASSERT_NE(cash, texts.end());
            EXPECT_EQ(position == 0, cash < sched);
        }
    }
}

TEST(ScheduleLayout, RoundingMessageOnItsOwnPageOnlyWhenThereIsOne) {
    struct Case {
        int where;
        const char* message;
        std::size_t pages;
    } cases[] = {{3, "", 1}, {3, "An open balance of 1.000 still remains.", 2},
                 {2, "An open balance of 1.000 still remains.", 1}, {0, "Not shown", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Built b;
        TReportOptions o;
        o.roundingMessage = c.where;
        build(b, rfix::oneLoan(), o);
        b.data.roundingMessage = c.message;
        const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
        EXPECT_EQ(doc.pages.size(), c.pages);
        if (c.where != 0 && *c.message) {
            EXPECT_TRUE(onPage(doc.pages.back(), c.message));
        }
        if (c.where == 0) {
            EXPECT_FALSE(onPage(doc.pages.back(), c.message));
        }
    }
}

TEST(ScheduleLayout, SixEventColumnsUnderUSRuleGiveFourteenColumnsAtEightPoints) {
    Built b;
    TReportOptions o;
    o.font(ReportFontType::Body).setSize(14);
    o.font(ReportFontType::Titles).bold = true;
    const rfix::Flow flow = rfix::oneLoan();
    TScheduleReportInput in = rfix::reportInput(flow, o, ComputeMethod::USRule);
    in.layout.code = 11;
    in.layout.captions = {"Loan Amt", "Add'l Loan", "Late Fee", "Pmt Amt", "Xtra Pmt",
                          "Missed Pmt"};
    in.layout.columnNames = in.layout.captions;
    b.model.prepare(in);
    b.model.build();
    b.data.model = &b.model;
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    EXPECT_EQ(scheduleColumns(b.model).size(), 14u);
    EXPECT_EQ(scheduleTable(doc).headers.size(), 14u);
    ASSERT_EQ(doc.fonts.size(), 6u);
    for (const TPageFont& f : doc.fonts) {
        EXPECT_EQ(f.pointSize, 8);
        EXPECT_FALSE(f.bold);
    }
    EXPECT_TRUE(onPage(doc.pages[0], "Balance Due"));
    EXPECT_TRUE(onPage(doc.pages[0], "Accrued"));
    for (const TPageText& t : doc.pages[0].texts)
        EXPECT_LE(t.x + t.width, doc.setup.width - doc.setup.right + 0.001) << t.text;
}

TEST(ScheduleLayout, FontUnderFivePointsPrintsAtElevenRegular) {
    Built b;
    TReportOptions o;
    TReportFont& body = o.font(ReportFontType::Body);
    body.setSize(4);
    body.italic = true;
    o.font(ReportFontType::Totals).setSize(5); // 5 is readable: kept
    build(b, rfix::oneLoan(), o);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    const TPageFont& f = doc.fonts[static_cast<std::size_t>(TScheduleFontKind::Body)];
    EXPECT_EQ(f.pointSize, 11);
    EXPECT_FALSE(f.italic);
    EXPECT_EQ(doc.fonts[static_cast<std::size_t>(TScheduleFontKind::Totals)].pointSize, 5);
}

TEST(ScheduleLayout, MarginsInInchesBecomeUnitsAndExactMillimetres) {
    Built b;
    TReportOptions o;
    o.topMargin = 1;
    o.bottomMargin = 0.25;
    o.leftMargin = 0.75;
    o.rightMargin = 1.5;
    build(b, rfix::oneLoan(), o);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    EXPECT_DOUBLE_EQ(doc.setup.top, 96);
    EXPECT_DOUBLE_EQ(doc.setup.bottom, 24);
    EXPECT_DOUBLE_EQ(doc.setup.left, 72);
    EXPECT_DOUBLE_EQ(doc.setup.right, 144);
    EXPECT_DOUBLE_EQ(TPageSetup::millimetres(doc.setup.left), 19.05);
    EXPECT_DOUBLE_EQ(TPageSetup::millimetres(doc.setup.right), 38.1);
    for (const TPageText& t : doc.pages[0].texts) {
        EXPECT_GE(t.x, 72) << t.text;
        EXPECT_LE(t.x + t.width, 816 - 144 + 0.001) << t.text;
        EXPECT_GE(t.y, 96) << t.text;
    }
    // Margins that leave no paper fall back to half an inch all round.
    const TPageSetup bad = TPageSetup::fromInches(1, 1, 5, 4);
    EXPECT_DOUBLE_EQ(bad.left, 48);
    EXPECT_DOUBLE_EQ(bad.top, 48);
}

TEST(ScheduleLayout, LongScheduleKeepsTotalsWithTheirRowAndRepeatsCaptions) {
    Built b;
    TReportOptions o;
    o.qtrTotals = true;
    build(b, mortgage(), o);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    ASSERT_GT(doc.pages.size(), 5u);
    // Each payment number 1..360 appears exactly once, in order, across the pages.
    int expected = 1;
    for (const TReportPage& p : doc.pages)
        for (const std::string& t : textsOf(p))
            if (t == std::to_string(expected))
                ++expected;
    EXPECT_EQ(expected, 361);
    for (std::size_t i = 1; i < doc.pages.size(); ++i) {
        SCOPED_TRACE(i);
        const auto texts = textsOf(doc.pages[i]);
        // Continued pages repeat the captions; the first line under them is a payment,
        // never a total torn from its row.
        const auto cap = std::find(texts.begin(), texts.end(), "Balance");
        ASSERT_NE(cap, texts.end());
        const auto next = cap + 1;
        ASSERT_NE(next, texts.end());
        EXPECT_EQ(next->find("Totals"), std::string::npos) << *next;
        EXPECT_TRUE(onPage(doc.pages[i], "Page: " + std::to_string(i + 1)));
    }
}

TEST(ScheduleLayout, AmortPageBreakStartsTheScheduleOnANewPage) {
    for (bool brk : {false, true}) {
        SCOPED_TRACE(brk);
        Built b;
        TReportOptions o;
        o.amortPageBreak = brk;
        build(b, rfix::oneLoan(), o);
        const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
        ASSERT_EQ(doc.pages.size(), brk ? 2u : 1u);
        EXPECT_TRUE(onPage(doc.pages.back(), b.model.title()));
        EXPECT_TRUE(onPage(doc.pages.front(), "CASH FLOW DATA"));
    }
}

TEST(ScheduleLayout, AlternateShadingBehindEveryFourthLine) {
    for (bool on : {false, true}) {
        Built b;
        build(b, mortgage(), TReportOptions{});
        b.data.alternateShading = on;
        const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
        std::size_t shaded = 0;
        for (const TReportPage& p : doc.pages)
            for (const TPageBox& x : p.boxes)
                shaded += x.filled && x.fill == 0xE8E8E8;
        EXPECT_EQ(shaded, on ? 360u / 4 : 0u) << on; // loan row + 360 payments: lines 4..360
    }
}

TEST(ScheduleLayout, AprBoxOnAPageOfItsOwn) {
    Built b;
    TReportOptions o;
    o.aprInfo = true;
    build(b, rfix::oneLoan(), o);
    withAprFigures(b);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    ASSERT_EQ(doc.pages.size(), 2u);
    const TReportPage& p = doc.pages[1];
    for (const char* t : {"ANNUAL", "FINANCE", "Financed", "Total of", "12.683 %", "$20.07",
                          "$1,000.00", "$1,020.07", "as scheduled."})
        EXPECT_TRUE(onPage(p, t)) << t;
    EXPECT_FALSE(onPage(doc.pages[0], "ANNUAL"));
}

TEST(TextWrap, BreaksAtBlanksAndInsideOnlyTooLongWords) {
    // Fixed pitch: 5 units a character at 10 points, so a width of 50 holds 10 characters.
    const TFixedPitchMeasurer m;
    TPageFont f;
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", 50, {"short"}},
        {"", 50, {}},
        {"the quick brown fox jumps", 50, {"the quick", "brown fox", "jumps"}},
        {"exactly 10", 50, {"exactly 10"}},
        {"Caption : ", 50, {"Caption : "}}, // a blank the text ends with stays
        {"a   wide  gap here", 50, {"a   wide", "gap here"}},
        {"Supercalifragilistic word", 50, {"Supercalif", "ragilistic", "word"}},
        {"first\r\nsecond line here\n\nlast", 50, {"first", "second", "line here", "", "last"}},
        {"trailing\r\n\r\n", 50, {"trailing"}},
        {"M\xc3\xa4\xc3\x9figkeit", 25, {"M\xc3\xa4\xc3\x9fig", "keit"}}, // UTF-8: by characters
        {"wide", 2, {"w", "i", "d", "e"}}, // narrower than a character: one a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = wrapText(m, f, c.text, c.width);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& l : lines) {
            if (l.size() > 1) {
                EXPECT_LE(m.textWidth(f, l), c.width) << l;
            }
        }
    }
}

namespace {

// Where each text of the pages leaves the printable area, by the width the measurer
// gives it and its alignment in its box; none when all are inside.
std::vector<std::string> textsOutsideMargins(const TReportDocument& doc, const TTextMeasurer& m) {
    std::vector<std::string> out;
    const double left = doc.setup.left, right = doc.setup.width - doc.setup.right;
    const double top = doc.setup.top, bottom = doc.setup.height - doc.setup.bottom;
    for (std::size_t p = 0; p < doc.pages.size(); ++p)
        for (const TPageText& t : doc.pages[p].texts) {
            const double w = m.textWidth(doc.fonts[static_cast<std::size_t>(t.font)], t.text);
            const double x = t.align == TTextAlign::Left    ? t.x
                             : t.align == TTextAlign::Right ? t.x + t.width - w
                                                            : t.x + (t.width - w) / 2;
            if (x < left - 0.01 || x + w > right + 0.01 || t.y < top - 0.01 ||
                t.y + t.height > bottom + 0.01)
                out.push_back("page " + std::to_string(p + 1) + ": " + t.text);
        }
    return out;
}

} // namespace

TEST(ScheduleLayout, EveryTextWrapsInsideTheMarginsAtLargeFonts) {
    // A long centred header, label and footer, points and fees, a rate change and the APR
    // box, with one-inch margins, at the sizes users choose for reading.
    for (const int points : {10, 14, 20}) {
        SCOPED_TRACE(points);
        Built b;
        TReportOptions o;
        o.topMargin = o.bottomMargin = o.leftMargin = o.rightMargin = 1;
        o.headerText = "Prepared for Ann Lee - CONFIDENTIAL header text that is rather long to "
                       "test wrapping and clipping at the right margin of the page";
        o.headerAlignment = 2;
        o.footerText = "Footer: First Example Bank, 1 Main St, Springfield, with a footer long "
                       "enough to need a second line at any size";
        o.footerAlignment = 2;
        o.aprInfo = true;
        o.roundingMessage = 2;
        for (TReportFont& f : o.fonts)
            f.setSize(points);
        build(b,
              rfix::compute({{EventType::Loan, d(2024, 1, 15), 1000},
                             {EventType::Payment, d(2024, 2, 15), 340.02, 2},
                             {EventType::RateChange, d(2024, 3, 15), 9},
                             {EventType::Payment, d(2024, 4, 15), 340.02}},
                            12),
              o, ComputeMethod::Normal,
              "Car loan with 1.5 points and fees, first payment 50 days after the loan, "
              "for the family's second car");
        TReportRowClass change = cashRow(3, EventType::RateChange, "03/15/2024", "", "1");
        change.rateText = "Rate : 9.000 %    Compounding  : Monthly";
        b.data.cashFlowRows.insert(b.data.cashFlowRows.begin() + 2, change);
        b.data.cashFlowRows[0].aprTexts = {"Points 1.500 %", "Prepaid Days 5 days @ $0.33",
                                           "Other Charges "};
        b.data.cashFlowRows[0].aprAmounts = {"$15.00", "$1.65", "$295.00"};
        b.data.roundingMessage = "The last payment was increased by $0.01 to pay off the "
                                 "balance; the rounding amount is carried in the last payment.";
        withAprFigures(b);
        const TFixedPitchMeasurer m;
        const TReportDocument doc = layoutSchedule(b.data, m);
        const std::vector<std::string> outside = textsOutsideMargins(doc, m);
        EXPECT_TRUE(outside.empty()) << outside.front();
        // Nothing was dropped: the whole header and the last charge are on the first page.
        std::string all;
        for (const TPageText& t : doc.pages[0].texts)
            all += t.text + " ";
        EXPECT_NE(all.find("clipping at the right margin of the page"), std::string::npos);
        EXPECT_NE(all.find("Other Charges"), std::string::npos);
        EXPECT_NE(all.find("$295.00"), std::string::npos);
        EXPECT_NE(all.find("for the family's second car"), std::string::npos);
    }
}

TEST(ScheduleLayout, AprBoxTextsKeepTheirPaddingInAnyLanguage) {
    // The German texts of the box's fourth cell are the longest; every text keeps 8 units
    // (two millimetres) from the rules around its cell, wrapping when it must.
    setReportTranslation([](const char* english) -> std::string {
        const std::pair<const char*, const char*> german[] = {
            {"The amount you will", "Der Betrag, den Sie"},
            {"have paid after you", "gezahlt haben, wenn Sie"},
            {"have made all payments", "alle Zahlungen"},
            {"as scheduled.", "planm\xc3\xa4\xc3\x9fig geleistet haben."},
            {"The cost of your credit", "Die Kosten Ihres"},
            {"provided to you or on", "Ihnen oder f\xc3\xbcr Sie"},
        };
        for (const auto& [en, de] : german)
            if (std::string(en) == english)
                return de;
        return english;
    });
    for (const int points : {10, 14}) {
        SCOPED_TRACE(points);
        Built b;
        TReportOptions o;
        o.aprInfo = true;
        for (TReportFont& f : o.fonts)
            f.setSize(points);
        build(b, rfix::oneLoan(), o);
        withAprFigures(b);
        const TFixedPitchMeasurer m;
        const TReportDocument doc = layoutSchedule(b.data, m);
        const TReportPage& p = doc.pages.back();
        ASSERT_EQ(p.boxes.size(), 1u);
        const TPageBox& box = p.boxes[0];
        std::vector<double> rules = {box.x, box.x + box.width};
        for (const TPageLine& l : p.lines)
            if (l.x1 == l.x2 && l.y1 >= box.y && l.y2 <= box.y + box.height)
                rules.push_back(l.x1);
        std::sort(rules.begin(), rules.end());
        ASSERT_EQ(rules.size(), 5u); // four cells
        bool german = false;
        for (const TPageText& t : p.texts) {
            if (t.y < box.y || t.y > box.y + box.height)
                continue; // the page header
            german = german || t.text.find("geleistet") != std::string::npos;
            const double w = m.textWidth(doc.fonts[static_cast<std::size_t>(t.font)], t.text);
            const double x = t.x + (t.width - w) / 2; // centred
            // The rules on either side of the text.
            const auto after = std::upper_bound(rules.begin(), rules.end(), x);
            ASSERT_TRUE(after != rules.begin() && after != rules.end()) << t.text;
            EXPECT_GE(x - *(after - 1), 8 - 0.01) << t.text;
            EXPECT_GE(*after - (x + w), 8 - 0.01) << t.text;
            EXPECT_GE(t.y, box.y) << t.text;
            EXPECT_LE(t.y + t.height, box.y + box.height) << t.text;
        }
        EXPECT_TRUE(german);
    }
    setReportTranslation(nullptr);
}

TEST(ScheduleVariables, ValuesAndFormats) {
    Built b;
    TReportOptions o;
    build(b, rfix::oneLoan(), o);
    b.data.nominalRate = 8.5;
    b.data.effectiveRate = 8.83909;
    b.data.disclosure.apr = 1234.56789L;
    b.data.disclosure.financeCharge = 1234567.891L;
    const TScheduleVariables v(b.data);
    const std::pair<const char*, std::string> cases[] = {
        {"nominal annual rate value", "8.5000%"},
        {"Effective Annual Rate Value", "8.8391%"},
        {"APR", "1,234.568 %"},
        {"FinanceCharge", "$1,234,567.89"},
        {"Type1", "Payment"},
        {"Balance Due", "Balance Due"},
        {"Grand", "Grand Total"},
        {"Date1", "Date"},
        {"Compounding Value", "Monthly"},
        {"NewPage", "0"},
        {"Prepared By1", ""},
        {"no such variable", ""},
        {"DAteAndTime", "12/14/2026 06:00:00 PM"},
    };
    for (const auto& [name, value] : cases)
        EXPECT_EQ(v.value(name), value) << name;
}

// The page heading's date and time follow the regional date order and clock.
TEST(ScheduleVariables, DateAndTimeFollowTheRegionalSettings) {
    const TMasks us(RegionalSettings::unitedStates());
    const TMasks german(RegionalSettings::make(49, "€", ",", ".", "dd.MM.yyyy"));
    struct Case {
        const TMasks& masks;
        double when;
        bool date, time;
        const char* text;
    } const cases[] = {
        {us, d(2026, 1, 2) + 0.5, true, true, "01/02/2026 12:00:00 PM"},
        {us, d(2026, 1, 2), true, true, "01/02/2026 12:00:00 AM"},
        {us, d(2026, 1, 2) + 0.75, true, true, "01/02/2026 06:00:00 PM"},
        {us, d(2026, 1, 2) + 0.25, true, false, "01/02/2026"},
        {us, d(2026, 1, 2), false, true, ""},
        {german, d(2026, 1, 2) + 0.75, true, true, "02.01.2026 18:00:00"},
        {german, d(2026, 1, 2), true, true, "02.01.2026 00:00:00"},
        {german, d(2026, 12, 14) + 0.5, true, false, "14.12.2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TScheduleVariables::dateAndTime(c.when, c.date, c.time, c.masks), c.text)
            << c.text;
}

TEST(ReportTextExports, HtmlRowPerLineCsvQuotedTextAligned) {
    Built b;
    TReportOptions o;
    o.qtrTotals = true;
    build(b, rfix::oneLoan(), o);
    const TReportDocument doc = layoutSchedule(b.data, TFixedPitchMeasurer());
    const TFlowTable& t = scheduleTable(doc);
    // Loan, 3 payments, 2 quarter totals, the year and the grand total.
    ASSERT_EQ(t.rows.size(), 8u);

    std::ostringstream html;
    writeReportHtml(html, doc);
    const std::string h = html.str();
    const auto table = h.find("<table class=\"schedule\">");
    ASSERT_NE(table, std::string::npos);
    const std::string body = h.substr(h.find("<tbody>", table), h.find("</tbody>", table) -
                                                                  h.find("<tbody>", table));
    std::size_t rows = 0;
    for (auto p = body.find("<tr"); p != std::string::npos; p = body.find("<tr", p + 1))
        ++rows;
    EXPECT_EQ(rows, t.rows.size());
    EXPECT_NE(h.find("<td class=\"r\">1,020.07</td>"), std::string::npos);

    std::ostringstream csv;
    writeReportCsv(csv, doc);
    EXPECT_NE(csv.str().find("\"1,000.00\""), std::string::npos); // commas quoted
    EXPECT_NE(csv.str().find("No.,Date,Payment,Interest,Principal,Balance\r\n"),
              std::string::npos);

    std::ostringstream text;
    writeReportText(text, doc);
    std::istringstream lines(text.str());
    std::string line, caption;
    while (std::getline(lines, line))
        if (line.find("Balance") != std::string::npos && line.find("Interest") != std::string::npos)
            caption = line;
    ASSERT_FALSE(caption.empty());
    // "669.98" ends in the same character column as the caption "Balance".
    const std::string all = text.str();
    const auto at = all.find("669.98");
    const auto lineStart = all.rfind('\n', at) + 1;
    EXPECT_EQ(at + 6 - lineStart, caption.find("Balance") + 7);
}
