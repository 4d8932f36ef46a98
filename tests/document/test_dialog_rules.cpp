// The rules behind the event, rounding and settings dialogs: rate conversions, points and
// fees, special series, compute-method checks, rounding choices, settings and the reset
// of the program options.
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "compute_rules.h"
#include "document_test_env.h"
#include "options_reset.h"
#include "points_fees.h"
#include "rate_change_edit.h"
#include "rate_converter.h"
#include "rounding_choice.h"
#include "row_fixture.h"
#include "setup_settings.h"
#include "special_series_edit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---------------------------------------------------------------------------------
// Rate conversions. Expected values are the closed forms, written with std::pow and
// std::exp independently of the converter: E = (1 + N/(100 m))^m - 1 with m periods a
// year (the days of the year for the day-counted codes), E = e^N - 1 for continuous
// compounding, P = N / m, Dr = N / days.

struct RateCase {
    // Passed to SCOPED_TRACE in the loop below, so a failing expectation names the case it came
    // from.
    const char* name;
    ComputeMethod method;
    Frequency compounding;
    int yearLength; // index: 0 360, 1 364, 2 365
    // Annual nominal rate in percent, so 12 means 12 %; discrete() divides by 100 to get the
    // fraction.
    double nominal;
    double effective; // 0: the box is disabled
    double periodic;  // 0: the box is disabled
    // Always filled, because the daily rate exists for every method and compounding, e.g. 12.0 /
    // 365 = 0.0328767.
    double daily;
};

// Returns the effective rate in percent for n % compounded m times a year, e.g. n = 12, m = 12:
// 1.01^12 = 1.1268250, so 12.68250.
double discrete(double n, double m) {
    return (std::pow(1 + n / (100 * m), m) - 1) * 100;
}

// A zero in effective or periodic means the dialog box is off for that method or compounding. For
// Daily, m is the days of the year (360 or 365), so periodic equals daily. Exact/simple and U.S.
// Rule have no effective rate. The Canadian semiannual case has an effective rate of 1.03^2 - 1 =
// 6.09 % and a periodic rate of 3.
const RateCase kRateCases[] = {
    {"monthly 365", ComputeMethod::Normal, Frequency::Monthly, 2, 12, discrete(12, 12), 1,
     12.0 / 365},
    {"monthly 360", ComputeMethod::Normal, Frequency::Monthly, 0, 7.25, discrete(7.25, 12),
     7.25 / 12, 7.25 / 360},
    {"quarterly 364", ComputeMethod::Normal, Frequency::Quarterly, 1, 9, discrete(9, 4), 2.25,
     9.0 / 364},
    {"daily 360", ComputeMethod::Normal, Frequency::Daily, 0, 12, discrete(12, 360), 12.0 / 360,
     12.0 / 360},
    {"daily 365", ComputeMethod::Normal, Frequency::Daily, 2, 5.5, discrete(5.5, 365), 5.5 / 365,
     5.5 / 365},
    {"continuous 365", ComputeMethod::Normal, Frequency::Continuous, 2, 12,
     (std::exp(0.12) - 1) * 100, 0, 12.0 / 365},
    {"continuous 360", ComputeMethod::Normal, Frequency::Continuous, 0, 8,
     (std::exp(0.08) - 1) * 100, 0, 8.0 / 360},
    {"exact/simple 364", ComputeMethod::Normal, Frequency::ExactSimple, 1, 10, 0, 10.0 / 364,
     10.0 / 364},
    {"U.S. Rule monthly", ComputeMethod::USRule, Frequency::Monthly, 2, 12, 0, 1, 12.0 / 365},
    {"Canadian semiannual", ComputeMethod::Canadian, Frequency::Semiannually, 2, 6, discrete(6, 2),
     3, 6.0 / 365},
};

TEST(RateConverter, ClosedFormsAndRoundTrips) {
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.name);
        const TRateConverter conv(c.method, c.compounding, c.yearLength);
        // The table uses zero to mean "disabled", so each enabled flag is compared with whether
        // the expected value is non-zero.
        EXPECT_EQ(conv.effectiveEnabled(), c.effective != 0);
        EXPECT_EQ(conv.periodicEnabled(), c.periodic != 0);
        // Tolerances are absolute, in percentage points, on the unrounded conversion methods.
        EXPECT_NEAR(static_cast<double>(conv.effectiveFromNominal(c.nominal)), c.effective, 1e-9);
        EXPECT_NEAR(static_cast<double>(conv.periodicFromNominal(c.nominal)), c.periodic, 1e-12);
        EXPECT_NEAR(static_cast<double>(conv.dailyFromNominal(c.nominal)), c.daily, 1e-12);
        // Round trip from the table's daily value back to the nominal, i.e. daily times the days
        // of the year.
        EXPECT_NEAR(static_cast<double>(conv.nominalFromDaily(c.daily)), c.nominal, 1e-10);
        if (c.effective != 0) {
            EXPECT_NEAR(static_cast<double>(conv.nominalFromEffective(c.effective)), c.nominal,
                        1e-9);
        } else {
            // With the effective box disabled, converting any effective value gives 0. The 12 is
            // just some non-zero input.
            EXPECT_EQ(conv.nominalFromEffective(12), 0);
        }
        // The periodic round trip is checked only where the periodic box is enabled. Disabled
        // cases get no check here.
        if (c.periodic != 0) {
            EXPECT_NEAR(static_cast<double>(conv.nominalFromPeriodic(c.periodic)), c.nominal,
                        1e-10);
        }
    }
}

// The year-length index matters to periodsPerYear only for Daily compounding: index 2 gives 365
// and index 0 gives 360. Monthly stays at 12 while daysInYear still follows the index.
TEST(RateConverter, YearLengthCountsOnlyForDayCountedCompounding) {
    TRateConverter daily(ComputeMethod::Normal, Frequency::Daily, 2);
    EXPECT_EQ(daily.periodsPerYear(), 365);
    // The year length can change after construction, and the period count follows it at once.
    daily.setYearLength(0);
    EXPECT_EQ(daily.periodsPerYear(), 360);
    TRateConverter monthly(ComputeMethod::Normal, Frequency::Monthly, 2);
    monthly.setYearLength(1);
    EXPECT_EQ(monthly.periodsPerYear(), 12);
    // Index 1 is a 364-day year, which still governs the daily rate even though the period count
    // is unaffected.
    EXPECT_EQ(monthly.daysInYear(), 364);
}

TEST(RateConverter, TypedBoxGivesTheOthersAsShown) {
    const TRateConverter conv(ComputeMethod::Normal, Frequency::Monthly, 2);
    // 12 % monthly on a 365-day year: 12.683 %, 1.00000 %, 0.03288 %.
    TRateBoxes b = conv.fromBox(RateBox::Nominal, 12.0L);
    // fromBox rounds every box as the dialog shows it: effective to 3 decimals, nominal, periodic
    // and daily to 5. unknown is false because a value was typed.
    EXPECT_FALSE(b.unknown);
    // 1.01^12 - 1 = 12.682503 %, shown to three decimals as 12.683.
    EXPECT_DOUBLE_EQ(static_cast<double>(b.effective), 12.683);
    EXPECT_DOUBLE_EQ(static_cast<double>(b.periodic), 1.0);
    // 12 / 365 = 0.0328767, rounded to five decimals as 0.03288.
    EXPECT_DOUBLE_EQ(static_cast<double>(b.daily), 0.03288);

    // Periodic 0.5 %: nominal 6 exactly, effective 6.168 (1.005^12 = 1.0616778).
    b = conv.fromBox(RateBox::Periodic, 0.5L);
    // Nominal is the periodic rate times 12 periods: 0.5 x 12 = 6, with nothing to round.
    EXPECT_DOUBLE_EQ(static_cast<double>(b.nominal), 6.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(b.effective), 6.168);
    // 6 / 365 = 0.0164384, shown as 0.01644.
    EXPECT_DOUBLE_EQ(static_cast<double>(b.daily), 0.01644);

    // Effective 12.683 %: 12 x (1.12683^(1/12) - 1) x 100 = 12.00028 (to 5 decimals).
    b = conv.fromBox(RateBox::Effective, 12.683L);
    // The nominal is worked from the rounded effective 12.683, not from 12.6825, which is why it
    // lands slightly above 12.
    const double n = 12 * (std::pow(1.12683, 1.0 / 12) - 1) * 100;
    // The expected value is rounded to five decimals, the same way the converter shows it.
    EXPECT_NEAR(static_cast<double>(b.nominal), std::round(n * 1e5) / 1e5, 1e-12);
    EXPECT_NEAR(static_cast<double>(b.periodic), std::round(n / 12 * 1e5) / 1e5, 1e-12);

    // Daily 0.03 % on 365 days: nominal 10.95.
    b = conv.fromBox(RateBox::Daily, 0.03L);
    // The nominal rate is the daily rate times the days of the year: 0.03 x 365 = 10.95.
    EXPECT_NEAR(static_cast<double>(b.nominal), 10.95, 1e-12);
    // 10.95 / 12 = 0.9125 exactly, so the five-decimal rounding leaves it unchanged.
    EXPECT_DOUBLE_EQ(static_cast<double>(b.periodic), 0.9125);

    // Unknown typed into any box makes all four Unknown.
    EXPECT_TRUE(conv.fromBox(RateBox::Daily, std::nullopt).unknown);
}

// Boxes turned off by the method (U.S. Rule has no effective rate) or by the compounding
// (continuous has no periodic rate) come back as 0 even when a nominal rate is typed.
TEST(RateConverter, DisabledBoxesShowZero) {
    const TRateConverter usRule(ComputeMethod::USRule, Frequency::Monthly, 2);
    EXPECT_EQ(usRule.fromBox(RateBox::Nominal, 12.0L).effective, 0);
    const TRateConverter continuous(ComputeMethod::Normal, Frequency::Continuous, 2);
    EXPECT_EQ(continuous.fromBox(RateBox::Nominal, 12.0L).periodic, 0);
}

// ---------------------------------------------------------------------------------
// Points and fees, figures worked by hand: a loan of 20,000 at 6 % on a 365-day year,
// 1.5 points, 15 prepaid days and 295 of other charges.
//   points   20,000 x 1.5 / 100                 = 300.00
//   per day  6 / 365 / 100 x 20,000 = 3.28767   -> 3.29 shown
//   prepaid  3.29 x 15                          = 49.35
//   financed 20,000 - 300 - 49.35 - 295         = 19,355.65

TPointsFees carLoan(int decimals = 2) {
    // Builds the worked loan from the section header. The decimals argument sets how far the
    // per-day interest is rounded: 2 gives cents and 0 gives whole dollars.
    TPointsFees p;
    p.setRate(6.0L);
    // Year-length index 2 is the 365-day year used in the hand figures.
    p.setYearLength(2);
    // WithFirst means odd days are paid, so prepaid days produce prepaid interest. PendingFigures
    // shows what happens when they are missing.
    p.setOddDaysPaid(OddDaysPaid::WithFirst);
    p.setDecimals(decimals);
    p.setLoan(20000.0L);
    p.setPointsPercent(1.5L);
    p.setPrepaidDays(15);
    p.setOtherCharges(295);
    return p;
}

TEST(PointsFees, FiguresByHand) {
    const TPointsFees p = carLoan();
    EXPECT_NEAR(static_cast<double>(p.pointsAmount()), 300.00, 1e-9);
    // The per-day interest is rounded to the document's decimals before it is multiplied by the
    // days: 3.28767 becomes 3.29, so prepaid is 49.35, not 49.315.
    EXPECT_NEAR(static_cast<double>(p.prepaidPerDay()), 3.29, 1e-9);
    EXPECT_NEAR(static_cast<double>(p.prepaidInterest()), 49.35, 1e-9);
    EXPECT_NEAR(static_cast<double>(p.amountFinanced()), 19355.65, 1e-9);
    EXPECT_FALSE(p.financedPending());
    // checkOk returns no message when the figures are acceptable, and otherwise the refusal text.
    EXPECT_FALSE(p.checkOk().has_value());

    // Whole-dollar documents show 3 a day: 45 prepaid, 19,360 financed.
    const TPointsFees w = carLoan(0);
    // With 0 decimals, 3.28767 rounds to 3, and 3 x 15 = 45. Financed is then 20,000 - 300 - 45 -
    // 295 = 19,360.
    EXPECT_NEAR(static_cast<double>(w.prepaidInterest()), 45.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(w.amountFinanced()), 19360.0, 1e-9);
}

TEST(PointsFees, PointsAmountAndPercentFollowEachOther) {
    TPointsFees p = carLoan();
    // Setting the amount recomputes the percent: 400 / 20,000 x 100 = 2.
    p.setPointsAmount(400);
    EXPECT_NEAR(static_cast<double>(p.pointsPercent()), 2.0, 1e-12);
    // The amount financed uses the new 400 of points with unchanged prepaid interest and charges:
    // 19,255.65.
    EXPECT_NEAR(static_cast<double>(p.amountFinanced()), 20000 - 400 - 49.35 - 295, 1e-9);
    // A new loan amount keeps the percent: 2 % of 10,000; per day 1.64 (1.643836).
    p.setLoan(10000.0L);
    // The percent stays at 2 while the amount follows the loan: 10,000 x 2 / 100 = 200.
    EXPECT_NEAR(static_cast<double>(p.pointsAmount()), 200.0, 1e-9);
    // 6 / 365 / 100 x 10,000 = 1.643836, rounded to 1.64 before the 15 days give 24.60.
    EXPECT_NEAR(static_cast<double>(p.prepaidInterest()), 1.64 * 15, 1e-9);
}

TEST(PointsFees, PendingFigures) {
    // No prepaid days while odd days are paid: the amount financed waits for them.
    TPointsFees p = carLoan();
    // Odd days are still paid WithFirst but no days are given, so the amount financed is pending
    // and reads as 0 rather than a partial figure.
    p.setPrepaidDays(0);
    EXPECT_TRUE(p.financedPending());
    EXPECT_EQ(p.amountFinanced(), 0);
    // Odd days not paid at all: financed without prepaid interest.
    p.setOddDaysPaid(OddDaysPaid::None);
    // With OddDaysPaid::None, zero prepaid days no longer hold anything back: 20,000 - 300 - 295 =
    // 19,405.
    p.setPrepaidDays(0);
    EXPECT_NEAR(static_cast<double>(p.amountFinanced()), 20000 - 300 - 295, 1e-9);

    // Unknown rate: no prepaid interest can be known, nor the amount financed.
    TPointsFees r = carLoan();
    // An empty optional is how an Unknown rate is set.
    r.setRate(std::nullopt);
    r.setPrepaidDays(15);
    EXPECT_TRUE(r.prepaidPending());
    // A pending figure reads as 0.
    EXPECT_EQ(r.prepaidInterest(), 0);
    EXPECT_TRUE(r.financedPending());

    // Unknown loan: points, prepaid interest and amount financed all pending, OK allowed.
    TPointsFees u = carLoan();
    // With an Unknown loan there is no base for the points percent, so the points amount is
    // pending too.
    u.setLoan(std::nullopt);
    EXPECT_TRUE(u.pointsPending());
    EXPECT_TRUE(u.prepaidPending());
    EXPECT_TRUE(u.financedPending());
    EXPECT_EQ(u.pointsAmount(), 0);
    // Even charges of a million pass checkOk, because there is no known loan to compare them
    // against.
    u.setOtherCharges(1e6);
    EXPECT_FALSE(u.checkOk().has_value());
}

TEST(PointsFees, ChargesMoreThanTheLoanAreRefused) {
    TPointsFees p;
    // The other charges of 1,000 alone exceed the 900 loan, so checkOk returns
    // kChargesExceedLoanText.
    p.setLoan(900.0L);
    p.setOtherCharges(1000);
    ASSERT_TRUE(p.checkOk().has_value());
    EXPECT_EQ(*p.checkOk(), TPointsFees::kChargesExceedLoanText);
    // Points and other charges that together exceed the loan leave a negative amount
    // financed: refused as well.
    TPointsFees q;
    // Ten points on 1,000 is 100. Adding 950 of charges gives 1,050, which exceeds the loan and is
    // refused.
    q.setLoan(1000.0L);
    q.setPointsPercent(10);
    q.setOtherCharges(950);
    EXPECT_TRUE(q.checkOk().has_value());
    // 100 + 900 = 1,000 leaves exactly 0 financed, which is still accepted, so only a negative
    // amount is refused.
    q.setOtherCharges(900);
    EXPECT_FALSE(q.checkOk().has_value());
}

TEST(PointsFees, DocumentRoundTrip) {
    // The null store gives a document with no settings store behind it.
    TbufTamsel doc(nullptr);
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 20000), true);
    doc.setNominalRate(6);
    doc.setYearLength(2);
    // This document setting is the odd-days method that the dialog reads through loadFrom.
    doc.setLongInterestPmtMthd(OddDaysPaid::WithFirst);
    TPointsFees p;
    // loadFrom takes the loan amount from the document's first row, and the rate, year length and
    // odd-days method from the document.
    p.loadFrom(doc);
    EXPECT_EQ(p.loan(), 20000);
    p.setPointsPercent(1.5L);
    p.setPrepaidDays(15);
    p.setOtherCharges(295);
    // applyTo stores the percent, days, charges and prepaid interest in the document. It also
    // labels the loan row with kPointsAndFeesText while leaving the row amount at the loan, not
    // the amount financed.
    p.applyTo(doc);
    EXPECT_EQ(doc.pointsPercent(), 1.5);
    EXPECT_EQ(doc.prepaidDays(), 15);
    EXPECT_EQ(doc.otherCharges(), 295);
    // The stored prepaid interest is recomputed from the document's 6 % and 365-day year: 3.29 x
    // 15.
    EXPECT_NEAR(static_cast<double>(doc.prepaidInterest()), 49.35, 1e-9);
    EXPECT_EQ(doc.row(1)->description, kPointsAndFeesText);
    EXPECT_EQ(doc.row(1)->amountText, "20000");

    // Back to no charges: the special text goes.
    p.setPointsPercent(0);
    // Once every charge is zero, applying again clears the loan row's description.
    p.setPrepaidDays(0);
    p.setOtherCharges(0);
    p.applyTo(doc);
    EXPECT_EQ(doc.row(1)->description, "");
}

// ---------------------------------------------------------------------------------
// Special series

TEST(SpecialSeriesEdit, OkChecksPerKind) {
    using V = TSpecialSeriesEdit::Verdict;
    // One case of the OK check. kind is the series type number, and an empty amount means Unknown.
    // tweak edits the series fields before the check, and message is the expected text, empty on
    // Accept.
    struct Case {
        const char* name;
        int kind;
        std::optional<long double> amount;
        ComputeMethod method;
        void (*tweak)(TSpecialSeriesClass&);
        V verdict;
        const char* message;
    };
    // Leaves the series fields as the loop set them.
    const auto none = [](TSpecialSeriesClass&) {};
    // Kind 2 (fixed principal) refuses only a known zero amount. Kind 4 (principal first) under
    // Normal asks to switch to U.S. Rule and is accepted under U.S. Rule. The step kinds refuse a
    // count of 0, the skip kind refuses skipping none, and kind 8 needs at least one month
    // flagged.
    const Case cases[] = {
        {"normal", 0, 100.0L, ComputeMethod::Normal, none, V::Accept, ""},
        {"interest only", 1, 0.0L, ComputeMethod::Normal, none, V::Accept, ""},
        {"fixed principal 0", 2, 0.0L, ComputeMethod::Normal, none, V::Refuse,
         TSpecialSeriesEdit::kZeroPrincipalText},
        {"fixed principal unknown", 2, std::nullopt, ComputeMethod::Normal, none, V::Accept, ""},
        {"existing fixed", 3, 250.0L, ComputeMethod::Normal, none, V::Accept, ""},
        {"principal first, Normal", 4, 100.0L, ComputeMethod::Normal, none, V::AskUSRule,
         TSpecialSeriesEdit::kPrincipalFirstText},
        {"principal first, U.S. Rule", 4, 100.0L, ComputeMethod::USRule, none, V::Accept, ""},
        {"amount step", 5, 100.0L, ComputeMethod::Normal,
         [](TSpecialSeriesClass& s) { s.amountStepCount = 12; }, V::Accept, ""},
        {"amount step of 0 payments", 5, 100.0L, ComputeMethod::Normal,
         [](TSpecialSeriesClass& s) { s.amountStepCount = 0; }, V::Refuse,
         TSpecialSeriesEdit::kStepCountText},
        {"percent step of 0 payments", 6, 100.0L, ComputeMethod::Normal,
         [](TSpecialSeriesClass& s) { s.percentStepCount = 0; }, V::Refuse,
         TSpecialSeriesEdit::kStepCountText},
        {"skip series", 7, 100.0L, ComputeMethod::Normal,
         [](TSpecialSeriesClass& s) {
             // Pay 9 and skip 3. A zero skipCount is refused with kSkipCountText.
             s.skipPayCount = 9;
             s.skipCount = 3;
         },
         V::Accept, ""},
        {"skip series skipping none", 7, 100.0L, ComputeMethod::Normal,
         [](TSpecialSeriesClass& s) { s.skipPayCount = 9; }, V::Refuse,
         TSpecialSeriesEdit::kSkipCountText},
        {"monthly skip, July", 8, 100.0L, ComputeMethod::Normal,
         [](TSpecialSeriesClass& s) { s.skipMonths[6] = 1; }, V::Accept, ""},
        {"monthly skip without a month", 8, 100.0L, ComputeMethod::Normal, none, V::Refuse,
         TSpecialSeriesEdit::kNoMonthText},
    };
    // Each case starts from a fresh value set, so one case's tweak cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpecialSeriesValues v;
        v.kind = c.kind;
        // Both step counts start at 1, so the step-count refusal appears only where a tweak sets a
        // count back to 0.
        v.series.amountStepCount = 1;
        v.series.percentStepCount = 1;
        c.tweak(v.series);
        // The amount and compute method are passed separately from the series values, because the
        // verdict for kinds 2 and 4 depends on them.
        const auto check = TSpecialSeriesEdit::checkOk(v, c.amount, c.method);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(SpecialSeriesEdit, DepositsRefuseInterestOnlyAndFixedPrincipal) {
    for (EventType t : {EventType::Deposit, EventType::UserDeposit1, EventType::UserDeposit2,
                        EventType::UserDeposit3}) {
        // Each of the four deposit types refuses kind 1 and kind 2, while kind 5 is allowed.
        // Payments and withdrawals refuse neither.
        EXPECT_TRUE(TSpecialSeriesEdit::depositRefusal(t, 1).has_value());
        EXPECT_TRUE(TSpecialSeriesEdit::depositRefusal(t, 2).has_value());
        EXPECT_FALSE(TSpecialSeriesEdit::depositRefusal(t, 5).has_value());
    }
    EXPECT_FALSE(TSpecialSeriesEdit::depositRefusal(EventType::Payment, 1).has_value());
    EXPECT_FALSE(TSpecialSeriesEdit::depositRefusal(EventType::Withdrawal, 2).has_value());
}

TEST(SpecialSeriesEdit, ApplyToRow) {
    rows::Buffer doc;
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 10000), true);
    // Row 2 is a series of 24 payments of 0. It is the row the series edits below act on.
    doc.addRow(rows::payments(rows::d(2024, 2, 15), 0, 24), false);

    TSpecialSeriesValues v;
    v.kind = 5;
    v.amountText = "Unknown";
    v.series.amountStep = 25;
    v.series.amountStepCount = 12;
    // Amount text "Unknown" makes the row amount Unknown (valueUnknown -1). The kind-5 series and
    // its step fields are copied into the row, and the description becomes the kind's name.
    TSpecialSeriesEdit::applyToRow(doc, 2, v);
    const TBufferInputClass& r = *doc.row(2);
    EXPECT_EQ(r.seriesKind, 5);
    EXPECT_EQ(r.valueUnknown, -1);
    ASSERT_TRUE(r.series.has_value());
    EXPECT_EQ(r.series->amountStep, 25);
    EXPECT_EQ(r.series->amountStepCount, 12);
    EXPECT_EQ(r.series->amountText, "Unknown");
    EXPECT_EQ(r.description, "Amount Step");

    // Principal First switches the document to U.S. Rule.
    v = TSpecialSeriesEdit::fromRow(*doc.row(2));
    // fromRow reads the row's current values back, so this edit starts from what the previous
    // apply stored.
    v.kind = 4;
    v.amountText = "150";
    TSpecialSeriesEdit::applyToRow(doc, 2, v);
    // Applying Principal First changes the document's compute method, not only the row.
    EXPECT_EQ(doc.computeMethod(), ComputeMethod::USRule);
    // The typed text is parsed into the amount, and valueUnknown returns to 0 for a known value.
    EXPECT_EQ(doc.row(2)->amount, 150);
    EXPECT_EQ(doc.row(2)->valueUnknown, 0);

    // Interest Only shows as the amount; back to Normal clears the series.
    v.kind = 1;
    // Whatever is typed, an Interest Only row shows kInterestOnlyText as its amount.
    v.amountText = "Interest Only";
    TSpecialSeriesEdit::applyToRow(doc, 2, v);
    EXPECT_EQ(doc.row(2)->amountText, kInterestOnlyText);
    // Kind -1 returns the row to a plain payment: seriesKind 0, no series, empty description, and
    // the amount parsed from "99.5".
    v.kind = -1;
    v.amountText = "99.5";
    TSpecialSeriesEdit::applyToRow(doc, 2, v);
    EXPECT_EQ(doc.row(2)->seriesKind, 0);
    EXPECT_FALSE(doc.row(2)->series.has_value());
    EXPECT_EQ(doc.row(2)->description, "");
    EXPECT_EQ(doc.row(2)->amount, 99.5);
}

// ---------------------------------------------------------------------------------
// Compute-method checks

TEST(ComputeRules, MethodChoiceAgainstTheRows) {
    using namespace ComputeRules;
    // Dates are day numbers, so jan + 31 is 31 days later.
    const double jan = rows::d(2024, 1, 15);
    rows::Buffer loanDoc;
    loanDoc.addRow(rows::loan(jan, 10000), true);
    loanDoc.addRow(rows::payments(jan + 31, 500, 24), false);
    // A plain loan with monthly payments allows Rule of 78 and U.S. Rule. The compounding alone
    // can still refuse: U.S. Rule refuses Daily and Canadian refuses ExactSimple.
    EXPECT_FALSE(methodRefusal(loanDoc, ComputeMethod::Rule78, Frequency::Monthly));
    EXPECT_FALSE(methodRefusal(loanDoc, ComputeMethod::USRule, Frequency::Monthly));
    EXPECT_EQ(methodRefusal(loanDoc, ComputeMethod::USRule, Frequency::Daily), kUSRuleText);
    EXPECT_EQ(methodRefusal(loanDoc, ComputeMethod::Canadian, Frequency::ExactSimple),
              kCanadianText);
    EXPECT_FALSE(methodRefusal(loanDoc, ComputeMethod::Normal, Frequency::Continuous));

    rows::Buffer rateChangeDoc;
    rateChangeDoc.addRow(rows::loan(jan, 10000), true);
    // The rate-change row carries its own compounding code (continuous). With it present, Rule of
    // 78, U.S. Rule and Canadian are all refused, even though the document compounding is monthly.
    rateChangeDoc.addRow(rows::rateChange(jan + 10, 7, code(Frequency::Continuous)), false);
    rateChangeDoc.addRow(rows::payments(jan + 31, 500, 24), false);
    EXPECT_EQ(methodRefusal(rateChangeDoc, ComputeMethod::Rule78, Frequency::Monthly), kRule78Text);
    EXPECT_EQ(methodRefusal(rateChangeDoc, ComputeMethod::USRule, Frequency::Monthly), kUSRuleText);
    EXPECT_EQ(methodRefusal(rateChangeDoc, ComputeMethod::Canadian, Frequency::Monthly),
              kCanadianText);

    rows::Buffer twoLoans;
    // A loan row with a count of 2 is enough for Rule of 78 to refuse.
    twoLoans.addRow(rows::make(EventType::Loan, jan, 1000, 2), true);
    EXPECT_EQ(methodRefusal(twoLoans, ComputeMethod::Rule78, Frequency::Monthly), kRule78Text);

    rows::Buffer seriesDoc;
    seriesDoc.addRow(rows::loan(jan, 10000), true);
    TBufferInputClass skip = rows::payments(jan + 31, 500, 24);
    // Kind 7 is the skip series. Rule of 78 refuses it.
    skip.seriesKind = 7;
    seriesDoc.addRow(skip, false);
    EXPECT_EQ(methodRefusal(seriesDoc, ComputeMethod::Rule78, Frequency::Monthly), kRule78Text);

    rows::Buffer deposit;
    deposit.addRow(rows::make(EventType::Deposit, jan, 1000), true);
    // A deposit as the first row gets its own Rule of 78 text, while U.S. Rule gives its usual
    // text.
    EXPECT_EQ(methodRefusal(deposit, ComputeMethod::Rule78, Frequency::Monthly),
              kRule78FirstLineText);
    EXPECT_EQ(methodRefusal(deposit, ComputeMethod::USRule, Frequency::Monthly), kUSRuleText);
}

TEST(ComputeRules, CompoundingOddDaysAndUnknownRate) {
    using namespace ComputeRules;
    // U.S. Rule refuses Daily and Continuous but allows ExactSimple. Canadian refuses only
    // ExactSimple of these, and Normal accepts continuous.
    EXPECT_EQ(compoundingRefusal(ComputeMethod::USRule, Frequency::Daily), kUSRuleText);
    EXPECT_EQ(compoundingRefusal(ComputeMethod::USRule, Frequency::Continuous), kUSRuleText);
    EXPECT_FALSE(compoundingRefusal(ComputeMethod::USRule, Frequency::ExactSimple));
    EXPECT_EQ(compoundingRefusal(ComputeMethod::Canadian, Frequency::ExactSimple), kCanadianText);
    EXPECT_FALSE(compoundingRefusal(ComputeMethod::Canadian, Frequency::Daily));
    EXPECT_FALSE(compoundingRefusal(ComputeMethod::Normal, Frequency::Continuous));

    // The odd-days check refuses only Canadian with Daily compounding and simple odd days. Under
    // Normal the Canadian odd-days choice is not checked.
    EXPECT_EQ(oddDaysRefusal(ComputeMethod::Canadian, Frequency::Daily, CanadianOddDays::Simple),
              kCanadianDailySimpleText);
    EXPECT_FALSE(
        oddDaysRefusal(ComputeMethod::Canadian, Frequency::Daily, CanadianOddDays::Compounded));
    EXPECT_FALSE(oddDaysRefusal(ComputeMethod::Normal, Frequency::Daily, CanadianOddDays::Simple));

    // No refusal while the first flag is false, or when it alone is set. The first two set give
    // kUnknownTypesText, and the first and third set give kOneUnknownNumberText.
    EXPECT_FALSE(unknownRateRefusal(false, true, true));
    EXPECT_FALSE(unknownRateRefusal(true, false, false));
    EXPECT_EQ(unknownRateRefusal(true, true, false), kUnknownTypesText);
    EXPECT_EQ(unknownRateRefusal(true, false, true), kOneUnknownNumberText);
}

// ---------------------------------------------------------------------------------
// Rounding choices

TEST(RoundingChoice, OptionsAndChoices) {
    // An option, the radio choice it shows as, and the option that choice stores back.
    struct Case {
        RoundingOption option;
        int choice;
        RoundingOption back;
    };
    const Case cases[] = {
        {RoundingOption::LastPayment, 0, RoundingOption::LastPayment},
        {RoundingOption::FirstLoan, 1, RoundingOption::FirstLoan},
        {RoundingOption::Balloon, 2, RoundingOption::Balloon},
        // Specific Line has no choice: it shows as Last and OK stores Last.
        {RoundingOption::SpecificLine, 0, RoundingOption::LastPayment},
        {RoundingOption::OpenBalance, 3, RoundingOption::OpenBalance},
        {RoundingOption::Ignore, 4, RoundingOption::Ignore},
    };
    for (const Case& c : cases) {
        // The option's code string labels the case in a failure.
        SCOPED_TRACE(code(c.option));
        EXPECT_EQ(TRoundingChoice::choiceOfOption(c.option), c.choice);
        // The current option is passed along so a choice that names no option can keep it.
        EXPECT_EQ(TRoundingChoice::optionOfChoice(c.choice, c.option), c.back);
    }
    // Choice -1 returns the option passed in unchanged.
    EXPECT_EQ(TRoundingChoice::optionOfChoice(-1, RoundingOption::Balloon),
              RoundingOption::Balloon);
}

TEST(RoundingChoice, MessageAndCaptions) {
    // Zero and negative amounts report "unknown". Positive ones print with two decimals and no
    // digit grouping, so 1234.567 gives 1234.57.
    const RegionalSettings us = RegionalSettings::unitedStates();
    EXPECT_EQ(TRoundingChoice::message(0, us), "The rounding amount is unknown. Click calculate.");
    EXPECT_EQ(TRoundingChoice::message(-0.02L, us),
              "The rounding amount is unknown. Click calculate.");
    // 0.004 shows as 0.00, but it is still reported as a known amount because it is positive.
    EXPECT_EQ(TRoundingChoice::message(0.004L, us), "The last known rounding amount is 0.00");
    EXPECT_EQ(TRoundingChoice::message(1234.567L, us), "The last known rounding amount is 1234.57");
    const RegionalSettings de = RegionalSettings::make(49, "€", ",", ".", "dd.MM.yyyy");
    // The decimal separator comes from the regional settings, so the German-style settings print
    // 0,03.
    EXPECT_EQ(TRoundingChoice::message(0.03L, de), "The last known rounding amount is 0,03");

    // Names are first row, payment, balloon. The Last caption uses the second name, First uses the
    // first, and Balloon uses the third. The & precedes each caption's mnemonic letter.
    const auto c = TRoundingChoice::captions({"Deposit", "Withdrawal", "Withdrawal"});
    EXPECT_EQ(c[0], "&Last Withdrawal");
    EXPECT_EQ(c[1], "&First Deposit");
    EXPECT_EQ(c[2], "&Balloon (create an additional Withdrawal)");
    EXPECT_EQ(c[3], "&Open Balance");
    EXPECT_EQ(c[4], "&Ignore (add to last interest amount)");
}

TEST(RoundingChoice, NamesByTheFirstRow) {
    const double jan = rows::d(2024, 1, 15);
    TbufTamsel doc(nullptr);
    // A document with no rows gives default-constructed names.
    EXPECT_EQ(TRoundingChoice::namesFor(doc), TRoundingNames{});
    doc.addRow(rows::loan(jan, 1000), true);
    // The first row's type decides the names: a Loan gives Payment, and a Deposit gives
    // Withdrawal.
    EXPECT_EQ(TRoundingChoice::namesFor(doc), (TRoundingNames{"Loan", "Payment", "Payment"}));
    doc.row(1)->eventType = EventType::Deposit;
    EXPECT_EQ(TRoundingChoice::namesFor(doc),
              (TRoundingNames{"Deposit", "Withdrawal", "Withdrawal"}));

    // User names alternate loan and payment: loans at 0, 2 and 4, payments at 1, 3 and 5.
    doc.setUserLoanPmtStrs({"Car", "Instalment", "Repair", "Extra", "Fee", "Missed"});
    doc.row(1)->eventType = EventType::UserLoan1;
    // No user payment in the rows yet: name 1 of each kind.
    EXPECT_EQ(TRoundingChoice::namesFor(doc), (TRoundingNames{"Car", "Instalment", "Instalment"}));
    doc.addRow(rows::make(EventType::UserPayment2, jan + 31, 100, 10), false);
    doc.addRow(rows::make(EventType::UserLoan3, jan + 40, 50), false);
    // The UserPayment2 row makes the last-payment name "Extra", while the balloon name stays
    // payment name 1. The first name still follows row 1.
    EXPECT_EQ(TRoundingChoice::namesFor(doc), (TRoundingNames{"Car", "Extra", "Instalment"}));
    doc.row(1)->eventType = EventType::UserLoan2;
    doc.row(3)->eventType = EventType::UserLoan3;
    // Changing row 1 to UserLoan2 changes only the first name, to "Repair".
    EXPECT_EQ(TRoundingChoice::namesFor(doc), (TRoundingNames{"Repair", "Extra", "Instalment"}));
}

// ---------------------------------------------------------------------------------
// Settings

TEST(SetupSettings, OkChecks) {
    // The built-in names contain no duplicates, so with the standard events on checkOk passes.
    TSetupSettings s;
    s.userLoanPmt = TAppInfoXML::factoryLoanPmtNames();
    s.userDepositWithdraw = TAppInfoXML::factoryDepositWithdrawNames();
    EXPECT_FALSE(s.checkOk());
    s.stdEvents = false;
    // With the standard events off and no user event kind enabled, checkOk returns
    // kNoEventNamesText until the deposit/withdrawal names are turned on.
    EXPECT_EQ(s.checkOk(), TSetupSettings::kNoEventNamesText);
    s.userDepositWithdrawEvents = true;
    EXPECT_FALSE(s.checkOk());
    // Another letter case and blanks around still make a duplicate.
    s.userLoanPmt[2] = "  loan AMT ";
    EXPECT_EQ(s.checkOk(), TSetupSettings::kDuplicateNameText);
    s.userLoanPmt[2] = "";
    s.userLoanPmt[4] = "";
    // Clearing entries 2 and 4 removes the clash, since blank names are skipped by the duplicate
    // check.
    EXPECT_FALSE(s.checkOk()); // empty names are no duplicates
    // Duplicates are found in the deposit/withdrawal list as well.
    s.userDepositWithdraw[5] = "to savings";
    EXPECT_EQ(s.checkOk(), TSetupSettings::kDuplicateNameText);
}

TEST(SetupSettings, NameBoxesFollowTheirPredecessor) {
    TUserNames names = TAppInfoXML::factoryLoanPmtNames();
    using B = std::array<bool, 6>;
    // The events flag turns every box on or off.
    EXPECT_EQ(TSetupSettings::nameBoxesEnabled(true, names), (B{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(TSetupSettings::nameBoxesEnabled(false, names), (B{0, 0, 0, 0, 0, 0}));
    names[0] = "  "; // clearing loan name 1 disables loan names 2 and 3
    // A blank-only name counts as empty. Loan name 1 empty turns off loan names 2 and 3 (entries 2
    // and 4), and payment boxes are unaffected.
    EXPECT_EQ(TSetupSettings::nameBoxesEnabled(true, names), (B{1, 1, 0, 1, 0, 1}));
    names[0] = "Car";
    names[3] = "";
    // An empty payment name 2 (entry 3) turns off payment name 3 (entry 5).
    EXPECT_EQ(TSetupSettings::nameBoxesEnabled(true, names), (B{1, 1, 1, 1, 1, 0}));
}

TEST(SetupSettings, RoundingMessageChoices) {
    // The two mappings invert each other for every dialog choice 0 to 2.
    for (int choice = 0; choice < 3; ++choice)
        EXPECT_EQ(TSetupSettings::choiceOfRoundingMessage(
                      TSetupSettings::roundingMessageOfChoice(choice)),
                  choice);
    // The stored values are not the choice numbers: choice 0 stores 2, 1 stores 3 and 2 stores 0.
    EXPECT_EQ(TSetupSettings::roundingMessageOfChoice(0), 2);
    EXPECT_EQ(TSetupSettings::roundingMessageOfChoice(1), 3);
    EXPECT_EQ(TSetupSettings::roundingMessageOfChoice(2), 0);
}

// The tests use the fixture's dir() folder and writeAll helper to hold the settings store and its
// files.
class SettingsStoreTest : public DocumentEnvTest {};

TEST_F(SettingsStoreTest, SaveAsDefaultReachesTheNextNewDocument) {
    // A store over the test folder with U.S. regional settings. Each document built on it loads
    // its settings from there.
    TAppInfoXML store(dir(), RegionalSettings::unitedStates());
    TbufTamsel doc(&store);
    doc.loadSettings();
    TSetupSettings s = TSetupSettings::fromDocument(doc);
    s.computeMethod = ComputeMethod::Canadian;
    s.yearLength = 2;
    s.oddDaysPaid = OddDaysPaid::WithFirst;
    s.report.qtrTotals = true;
    s.userLoanPmtEvents = true;
    s.userLoanPmt[0] = "Car Loan";
    s.compoundIndex = Frequency::Quarterly;

    // Without "save as default" only this document changes.
    s.applyTo(doc, false);
    // Without save-as-default only this document takes Canadian.
    EXPECT_EQ(doc.computeMethod(), ComputeMethod::Canadian);
    {
        TbufTamsel fresh(&store);
        fresh.loadSettings();
        EXPECT_EQ(fresh.computeMethod(), ComputeMethod::Normal);
        // The compounding choice reaches the store at once, even without save-as-default, which is
        // why a fresh document already sees Quarterly.
        EXPECT_EQ(fresh.compoundIndex(), Frequency::Quarterly); // written through at once
    }
    // With save-as-default every setting is written to the store. A document that is reset and
    // then loads from the store compares equal to s as a whole.
    s.applyTo(doc, true);
    TbufTamsel next(&store);
    next.reset();
    next.loadSettings();
    EXPECT_EQ(TSetupSettings::fromDocument(next), s);
}

TEST_F(SettingsStoreTest, ResetButtonReloadsDefaultsAndBuiltInNames) {
    TAppInfoXML store(dir(), RegionalSettings::unitedStates());
    TbufTamsel doc(&store);
    doc.loadSettings();
    doc.setComputeMethod(ComputeMethod::Rule78);
    doc.setUserLoanPmtStrs({"a", "b", "c", "d", "e", "f"});
    // resetDocument brings back the default method and the built-in name lists, replacing the
    // document's own names.
    TSetupSettings::resetDocument(doc);
    EXPECT_EQ(doc.computeMethod(), ComputeMethod::Normal);
    EXPECT_EQ(doc.userLoanPmtStrs(), TAppInfoXML::factoryLoanPmtNames());
    // Entry 4 of the built-in deposit/withdrawal names.
    EXPECT_EQ(doc.userDepositWithdrawStrs()[4], "Bond Purchase");
}

TEST_F(SettingsStoreTest, ResetOptionsDeletesOnlyOwnFiles) {
    // Held in a unique_ptr so the store can be destroyed later to act as the next program start.
    auto store = std::make_unique<TAppInfoXML>(dir(), RegionalSettings::unitedStates());
    // A non-default method value, so the reset has something visible to clear.
    store->writeInteger("TamselNWMain", "ComputeMethod", false, 3);
    // Of these three, only Last.tm1 is removed. Another name with the same extension and the same
    // name with another extension both stay.
    writeAll(dir() / "Last.tm1", "<TamselCfm/>");
    writeAll(dir() / "Mine.tm1", "<TamselCfm/>");
    writeAll(dir() / "Last.xyz", "another program's");
    ASSERT_TRUE(OptionsReset::resetProgramOptions(*store));
    EXPECT_FALSE(std::filesystem::exists(dir() / "Last.tm1"));
    EXPECT_TRUE(std::filesystem::exists(dir() / "Mine.tm1"));
    EXPECT_TRUE(std::filesystem::exists(dir() / "Last.xyz"));
    // After the reset the stored key reads as the default passed in, 0.
    EXPECT_EQ(store->readInteger("TamselNWMain", "ComputeMethod", false, 0), 0);

    // The next start finds a first-run store.
    store.reset();
    // A store opened on the reset folder behaves like a first run, with the Normal method.
    TAppInfoXML next(dir(), RegionalSettings::unitedStates());
    TbufTamsel doc(&next);
    doc.loadSettings();
    EXPECT_EQ(doc.computeMethod(), ComputeMethod::Normal);

    // Missing own files are skipped; a second reset still succeeds.
    EXPECT_TRUE(OptionsReset::resetProgramOptions(next));
}

TEST_F(SettingsStoreTest, ResetOptionsFailsWhenTheSettingsFileStays) {
    // A folder where the settings file should be cannot be deleted as a file.
    std::filesystem::create_directories(dir() / "sub");
    TAppInfoXML blocked(dir() / "sub", RegionalSettings::unitedStates());
    // Removes any settings file so a directory can take its place.
    std::filesystem::remove(blocked.fileName());
    std::filesystem::create_directories(blocked.fileName());
    writeAll(dir() / "sub" / "Last.tm1", "<TamselCfm/>");
    // The reset reports failure because the settings path cannot be deleted as a file, yet
    // Last.tm1 beside it has already been removed.
    EXPECT_FALSE(OptionsReset::resetProgramOptions(blocked));
    EXPECT_FALSE(std::filesystem::exists(dir() / "sub" / "Last.tm1"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked.fileName()));
}

} // namespace

// ---------------------------------------------------------------------------------
// Rate change

namespace {

// A loan of 10,000 at 6 %, 12 monthly payments, a rate change, 12 more payments.
void buildRateChangeLoan(TbufTamsel& doc, const std::string& payment) {
    // Rows: 1 the loan, 2 twelve monthly payments from February 2024, 3 a single payment to be
    // turned into the rate change, 4 twelve payments from February 2025.
    const double jan = rows::d(2024, 1, 15);
    doc.setNominalRate(6);
    doc.setCompounding(Frequency::Monthly);
    doc.addRow(rows::loan(jan, 10000), true);
    TBufferInputClass first = rows::payments(rows::d(2024, 2, 15), 0, 12);
    TBufferInputClass second = rows::payments(rows::d(2025, 2, 15), 0, 12);
    // Both payment series get the same text. "Unknown" marks them with rows::unknownAmount, and
    // any other text is parsed with std::stod.
    for (TBufferInputClass* r : {&first, &second}) {
        r->amountText = payment;
        if (payment == "Unknown")
            *r = rows::unknownAmount(*r);
        else
            r->amount = std::stod(payment);
    }
    doc.addRow(first, false);
    // Dated 20 January 2025, between the first series' last payment (15 January 2025) and the
    // second series.
    doc.addRow(rows::payments(rows::d(2025, 1, 20), 0, 1), false); // to become the change
    doc.addRow(second, false);
}

} // namespace

TEST(RateChangeEdit, LoadsFromThePreviousRow) {
    TbufTamsel doc(nullptr);
    buildRateChangeLoan(doc, "450");
    // The date comes from where row 2 ends: 12 monthly payments from 15 February 2024 end on 15
    // January 2025. The compounding comes from the document.
    const TRateChangeValues v = TRateChangeEdit::loadFrom(doc, 3);
    EXPECT_EQ(v.date, rows::d(2025, 1, 15)); // the last of the 12 payments before it
    EXPECT_EQ(v.compounding, code(Frequency::Monthly));
    // Set only when some other row has an Unknown amount, as the all-Unknown build below shows.
    EXPECT_FALSE(v.unknownAmountElsewhere);
    TbufTamsel unknown(nullptr);
    buildRateChangeLoan(unknown, "Unknown");
    EXPECT_TRUE(TRateChangeEdit::loadFrom(unknown, 3).unknownAmountElsewhere);
}

TEST(RateChangeEdit, DateIsWhereThePreviousRowEndsWhateverTheRowHolds) {
    // A row made a Rate Change keeps the date it was appended with (one period after the
    // series before it); the dialog still opens on the date that series ends.
    struct Case {
        const char* what;
        // The row-2 count that sets how the end date is chosen.
        int number;         // of the row before the change
        bool unknownNumber; // its number Unknown: no end date yet
        double expected;
    };
    const Case cases[] = {
        {"a series of 12: its last date", 12, false, rows::d(2025, 1, 15)},
        {"a single payment: its date", 1, false, rows::d(2024, 2, 15)},
        {"an Unknown number: its first date", 12, true, rows::d(2024, 2, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TbufTamsel doc(nullptr);
        buildRateChangeLoan(doc, "450");
        // Row 2 is edited in place. A count above 1 gets an end date, while a single payment or an
        // Unknown count keeps endDate 0, so its own date is used.
        TBufferInputClass& before = *doc.row(2);
        before.number = static_cast<std::int16_t>(c.number);
        before.endDate = c.number > 1 ? rows::d(2025, 1, 15) : 0;
        if (c.unknownNumber) {
            before.numberText = "Unknown";
            before.endDate = 0;
        }
        // Row 3 becomes a 7 % change dated after the series. loadFrom ignores that date and uses
        // row 2's end.
        TBufferInputClass& change = *doc.row(3);
        change.eventType = EventType::RateChange;
        change.date = rows::d(2025, 2, 15); // as appended after the series
        change.amount = 7;
        EXPECT_EQ(TRateChangeEdit::loadFrom(doc, 3).date, c.expected);
    }
}

TEST(RateChangeEdit, UnknownRateIsSolvedAfterTheChange) {
    // Solve the payment with a change to 9 %, then give that payment and ask for the rate
    // of the change: it comes back as 9 % (to the precision of a payment in cents).
    TbufTamsel doc(nullptr);
    // Payments Unknown: the change to 9 % leaves the payment to be solved.
    buildRateChangeLoan(doc, "Unknown");
    TRateChangeValues v = TRateChangeEdit::loadFrom(doc, 3);
    v.rateText = "9";
    // applyTo makes row 3 a RateChange dated at row 2's end, 15 January 2025, not its appended
    // date.
    TRateChangeEdit::applyTo(doc, 3, v);
    EXPECT_EQ(doc.row(3)->eventType, EventType::RateChange);
    EXPECT_EQ(doc.row(3)->date, rows::d(2025, 1, 15));
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
    const double payment = doc.row(2)->amount;
    // The solved payment is only bounded, not pinned to an exact value.
    EXPECT_GT(payment, 440);
    EXPECT_LT(payment, 460);

    TbufTamsel again(nullptr);
    // The solved payment's text is fed back as a known amount, so the only Unknown left is the
    // rate of the change.
    buildRateChangeLoan(again, doc.row(2)->amountText);
    v = TRateChangeEdit::loadFrom(again, 3);
    v.rateText = "Unknown %";
    TRateChangeEdit::applyTo(again, 3, v);
    // "Unknown %" is read as an Unknown rate: rateUnknown -1 and the amount text "Unknown".
    EXPECT_EQ(again.row(3)->rateUnknown, -1);
    EXPECT_EQ(again.row(3)->amountText, "Unknown");
    ASSERT_EQ(calculateDocument(again, false), CalculateOutcome::Calculated);
    // The change's rate is held in the row amount and comes back near 9, since the payment was
    // rounded to cents. The document's own rate stays at 6.
    EXPECT_NEAR(again.row(3)->amount, 9.0, 0.01);
    EXPECT_EQ(again.nominalRate(), 6);
}
