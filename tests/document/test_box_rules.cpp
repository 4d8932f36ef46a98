// The rules of the label, rate and compounding boxes and of the file commands that are
// not about widgets: what the rate box takes, its key refusals, every refusal of the
// compounding box and what an accepted choice does to the rows, the captions, the name
// check of the save dialog, Save's decision and the recent files.
#include "app_info_xml.h"
#include "box_rules.h"
#include "convention_texts.h"
#include "document_files.h"
#include "document_test_env.h"
#include "regional_settings.h"
#include "row_fixture.h"

#include <gtest/gtest.h>

using rows::d;

namespace {

// ---------------------------------------------------------------------------------
// Label

TEST(BoxRulesLabel, FirstLineIsReplacedAndTheOthersStay) {
    // firstLine keeps only the text before the first CRLF, so a one-line label comes back whole
    // and an empty label gives an empty line.
    EXPECT_EQ(TBoxRules::firstLine("Car loan\r\nfor Anna"), "Car loan");
    EXPECT_EQ(TBoxRules::firstLine(""), "");
    // withFirstLine swaps only the text before the first CRLF and keeps that break and every later
    // line as they were.
    EXPECT_EQ(TBoxRules::withFirstLine("Car loan\r\nfor Anna", "Van loan"), "Van loan\r\nfor Anna");
    EXPECT_EQ(TBoxRules::withFirstLine("", "Van loan"), "Van loan");
    // An empty new first line is not dropped with its break: the label then starts with CRLF, and
    // the lines after it keep their places.
    EXPECT_EQ(TBoxRules::withFirstLine("a\r\nb\r\nc", ""), "\r\nb\r\nc");
}

TEST(BoxRulesLabel, DialogOpensAboveSixtyFourCharacters) {
    // The bound is inclusive: exactly 64 characters stay in the box, and the 65th opens the
    // dialog.
    EXPECT_FALSE(TBoxRules::labelWantsDialog(std::string(64, 'x')));
    EXPECT_TRUE(TBoxRules::labelWantsDialog(std::string(65, 'x')));
    // Characters, not bytes: 64 accented letters are 128 bytes of UTF-8.
    std::string accented;
    // Each pass appends one two-byte letter. If bytes were counted, the 128 bytes would pass 64
    // and the expectation below would fail.
    for (int i = 0; i < 64; ++i)
        accented += "\xc3\xa9";
    EXPECT_FALSE(TBoxRules::labelWantsDialog(accented));
    // The line breaks of a longer label are not counted.
    EXPECT_FALSE(TBoxRules::labelWantsDialog(std::string(32, 'x') + "\r\n" + std::string(32, 'y')));
    EXPECT_TRUE(TBoxRules::labelWantsDialog(std::string(32, 'x') + "\r\n" + std::string(33, 'y')));
}

// ---------------------------------------------------------------------------------
// Rate

TEST(BoxRulesRate, TextTakenAsTheRateBoxTakesIt) {
    // Each case pairs a typed text with what the rate box makes of it. An empty optional means the
    // text is refused outright, unlike out-of-range or empty text, which is read as a known 0.
    struct Case {
        const char* text;
        // Rate carries the number and the Unknown flag. Comparing optionals compares both, so
        // "Unknown" must give 0 with the flag set.
        std::optional<TBoxRules::Rate> rate;
    } cases[] = {
        {"8.5", TBoxRules::Rate{8.5, false}},
        {"7.25%", TBoxRules::Rate{7.25, false}},
        {"999.9999", TBoxRules::Rate{999.9999, false}},
        {"1000", TBoxRules::Rate{1000, false}},
        {"1,500", TBoxRules::Rate{0, false}}, // separators removed, then above 1000
        {"1000.5", TBoxRules::Rate{0, false}},
        {"-1200", TBoxRules::Rate{0, false}},
        {"-2.5", TBoxRules::Rate{-2.5, false}},
        {"", TBoxRules::Rate{0, false}},
        {"0", TBoxRules::Rate{0, false}},
        {"Unknown", TBoxRules::Rate{0, true}},
        {"unknown", TBoxRules::Rate{0, true}},
        {"eight", std::nullopt},
    };
    // With United States settings the comma groups thousands and the dot marks decimals. "1,500"
    // therefore becomes 1500, which is above the inclusive bound of 1000 and is read as 0, as are
    // 1000.5 and -1200, while -2.5 is kept.
    const RegionalSettings us = RegionalSettings::unitedStates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The trace names the typed text, so a failing case is identified in the output.
        EXPECT_EQ(TBoxRules::rateFromText(c.text, us), c.rate);
    }
}

// The fixture gives every test one document and a helper that runs the compounding choice and
// records the questions asked along the way.
class BoxRulesDocTest : public ::testing::Test {
protected:
    // The clock is pinned to 15 Jan 2027, so anything the document takes from today is the same on
    // every run.
    BoxRulesDocTest() { doc.setClock([] { return d(2027, 1, 15); }); }

    // A loan and twelve payments of period `period`.
    void loanAndPayments(Frequency period = Frequency::Monthly, int number = 12) {
        // The loan opens the schedule on the pinned date, and the payment series starts one month
        // later with `number` occurrences of `period`.
        doc.addRow(rows::loan(d(2027, 1, 15), 10000), true);
        doc.addRow(rows::payments(d(2027, 2, 15), 888.49, number, period), false);
        // Rebasing moves row 1's event index from the combined name list into its group list, as
        // the document tests show. The rows only take the form the box rules read after this step.
        doc.rebaseFirstRow();
    }
    // Wraps chooseCompounding: the chosen frequency goes in as its code, whenEntered is what the
    // box showed before the choice, and every question is stored in `asked` and answered with
    // answerYes.
    TBoxRules::CompoundingOutcome choose(Frequency f, bool answerYes = true,
                                         Frequency whenEntered = Frequency::Monthly) {
        // Cleared on each call, so `asked` only ever holds the questions of the latest choice.
        asked.clear();
        return TBoxRules(doc).chooseCompounding(code(f), whenEntered,
                                                [&](const std::string& question) {
                                                    asked.push_back(question);
                                                    return answerYes;
                                                });
    }

    // No settings store is attached, so these tests read and write no settings file.
    TbufTamsel doc{nullptr};
    std::vector<std::string> asked;
};

// The Unknown key is asked about on row 2, the payment series. Any Unknown already present
// anywhere, or an Existing Fixed series on that row, refuses it.
TEST_F(BoxRulesDocTest, UnknownKeyIsRefusedWhenAnyUnknownConflicts) {
    struct Case {
        const char* name;
        // setUp changes the freshly built rows or settings to plant the conflict of its case.
        std::function<void(TbufTamsel&)> setUp;
        bool refused;
    } cases[] = {
        {"plain loan", [](TbufTamsel&) {}, false},
        {"rate already Unknown", [](TbufTamsel& doc) { doc.setRateUnknown(true); }, true},
        {"Unknown amount",
         [](TbufTamsel& doc) { *doc.row(2) = rows::unknownAmount(*doc.row(2)); }, true},
        {"Unknown number",
         [](TbufTamsel& doc) { *doc.row(2) = rows::unknownNumber(*doc.row(2)); }, true},
        {"Existing Fixed on the current row",
         [](TbufTamsel& doc) { doc.row(2)->seriesKind = code(SpecialSeries::ExistingFixed); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the cases, so each case clears the rows and the Unknown rate
        // flag before building its own loan; otherwise one case's Unknown would leak into the
        // next.
        doc.rows().clear();
        doc.setRateUnknown(false);
        loanAndPayments();
        c.setUp(doc);
        // An empty optional means the key is allowed. Every conflict gives the same single text,
        // checked below.
        const std::optional<std::string> refusal = TBoxRules(doc).unknownKeyRefusal(2);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(*refusal,
                      "Unknown values can only be calculated for one variable type at a time");
        }
    }
}

TEST_F(BoxRulesDocTest, MinusKeyIsRefusedWithContinuousCompounding) {
    doc.setCompounding(Frequency::Monthly);
    // With Monthly compounding the minus key is allowed and the optional stays empty.
    EXPECT_FALSE(TBoxRules(doc).minusKeyRefusal());
    // Under Continuous the minus key is refused with the same text the compounding box gives for a
    // negative rate in NegativeRateRefusesContinuous.
    doc.setCompounding(Frequency::Continuous);
    EXPECT_EQ(TBoxRules(doc).minusKeyRefusal(),
              "Negative interest rates are not allowed with Continuous compounding.");
}

// ---------------------------------------------------------------------------------
// Compounding

constexpr const char* kPeriodsText =
    "That compound period cannot be used with the current cash flow periods.";

// Rule one, case by case: P(A) must be a whole multiple of the series' P(F) unless A is
// Continuous, Daily or Exact/Simple; Weekly, BiWeekly and Every 4 Weeks refuse some
// periods even where the multiple is whole (52 = 52 x 1 = 26 x 2 = 13 x 4).
TEST_F(BoxRulesDocTest, CompoundingMustFitEverySeriesPeriod) {
    struct Case {
        Frequency chosen;
        Frequency series;
        bool accepted;
    } cases[] = {
        {Frequency::Weekly, Frequency::Monthly, false},      // 52 / 12
        {Frequency::Weekly, Frequency::Annually, false},     // whole, but refused
        {Frequency::Weekly, Frequency::Semiannually, false}, // whole, but refused
        {Frequency::Weekly, Frequency::Quarterly, false},    // whole, but refused
        {Frequency::Weekly, Frequency::Weekly, true},
        {Frequency::BiWeekly, Frequency::Annually, false},
        {Frequency::BiWeekly, Frequency::Semiannually, false},
        {Frequency::BiWeekly, Frequency::BiWeekly, true},
        {Frequency::Every4Weeks, Frequency::Annually, false},
        {Frequency::Every4Weeks, Frequency::Every4Weeks, true},
        {Frequency::Quarterly, Frequency::Monthly, false},   // 4 / 12
        {Frequency::Monthly, Frequency::Quarterly, true},    // 12 / 4
        {Frequency::Monthly, Frequency::Weekly, false},      // 12 / 52
        {Frequency::TwiceMonthly, Frequency::Monthly, true}, // 24 / 12
        {Frequency::Annually, Frequency::Semiannually, false},
        {Frequency::Daily, Frequency::Weekly, true},         // day-counted codes pass
        {Frequency::Continuous, Frequency::Quarterly, true},
        {Frequency::ExactSimple, Frequency::Quarterly, true},
    };
    // Each case starts from Monthly compounding and a fresh loan whose payment series has the
    // period under test. The trace names the pair, for example "Weekly over Monthly".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(frequencyName(c.chosen)) + " over " +
                     std::string(frequencyName(c.series)));
        doc.rows().clear();
        doc.setCompounding(Frequency::Monthly);
        loanAndPayments(c.series);
        // The box is entered at Semiannually, which differs from the document's Monthly, so a
        // refusal can be seen putting back the box's own value rather than the document's.
        const TBoxRules::CompoundingOutcome out = choose(c.chosen, true, Frequency::Semiannually);
        EXPECT_EQ(out.accepted, c.accepted);
        if (c.accepted) {
            // On acceptance the document's compounding and the box both show the choice.
            EXPECT_EQ(doc.compounding(), c.chosen);
            EXPECT_EQ(out.boxShows, c.chosen);
        } else {
            EXPECT_EQ(out.refusal, kPeriodsText);
            EXPECT_EQ(out.boxShows, Frequency::Semiannually); // the choice when entered
            // A refusal leaves the document's compounding untouched.
            EXPECT_EQ(doc.compounding(), Frequency::Monthly);
        }
    }
}

// Row 2 has a single occurrence and row 3 an Unknown number, so neither series counts. Weekly over
// Monthly, which rule one refuses, is accepted here.
TEST_F(BoxRulesDocTest, OnlySeriesOfTwoOrMoreKnownOccurrencesCount) {
    doc.addRow(rows::loan(d(2027, 1, 15), 10000), true);
    doc.addRow(rows::payments(d(2027, 2, 15), 888.49, 1, Frequency::Monthly), false);
    doc.addRow(rows::unknownNumber(rows::payments(d(2027, 3, 15), 500, 1)), false);
    // Row 3 is given a Monthly period so that it would conflict with Weekly if series with Unknown
    // numbers counted.
    doc.row(3)->period = Frequency::Monthly;
    EXPECT_TRUE(choose(Frequency::Weekly).accepted);
}

TEST_F(BoxRulesDocTest, MethodRefusalsPutTheirOwnValueBack) {
    struct Case {
        const char* name;
        ComputeMethod method;
        Frequency chosen;
        const char* refusal;
        Frequency boxShows;
    } cases[] = {
        {"U.S. Rule, Continuous", ComputeMethod::USRule, Frequency::Continuous,
         ComputeRules::kUSRuleText, Frequency::Quarterly},
        {"U.S. Rule, Daily", ComputeMethod::USRule, Frequency::Daily, ComputeRules::kUSRuleText,
         Frequency::Quarterly},
        {"Canadian, Exact/Simple", ComputeMethod::Canadian, Frequency::ExactSimple,
         ComputeRules::kCanadianText, Frequency::Monthly},
        {"Canadian, Continuous", ComputeMethod::Canadian, Frequency::Continuous,
         ComputeRules::kCanadianText, Frequency::Monthly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.rows().clear();
        // A single payment keeps rule one out of play, so only the compute method can refuse.
        loanAndPayments(Frequency::Monthly, 1);
        doc.setComputeMethod(c.method);
        doc.setCompounding(Frequency::Quarterly); // the document's compounding
        doc.setPaymentFrequency(Frequency::Monthly); // the current period
        const TBoxRules::CompoundingOutcome out = choose(c.chosen);
        EXPECT_FALSE(out.accepted);
        EXPECT_EQ(out.refusal, c.refusal);
        // U.S. Rule cases expect Quarterly, the document's compounding, back in the box. Canadian
        // cases expect Monthly, the current period, since under Canadian the box shows the
        // interval.
        EXPECT_EQ(out.boxShows, c.boxShows);
        // A method refusal changes neither the compounding nor the current period.
        EXPECT_EQ(doc.compounding(), Frequency::Quarterly);
        EXPECT_EQ(doc.paymentFrequency(), Frequency::Monthly);
    }
    // The texts as the user reads them.
    EXPECT_STREQ(ComputeRules::kUSRuleText,
                 "Deposits and withdrawals, daily and continuous compounding and non-compounded "
                 "rate changes are not allowed with the U.S. Rule compute method.");
    EXPECT_STREQ(ComputeRules::kCanadianText,
                 "Exact days compounding, continuous compounding, and non-compounded rate "
                 "changes are not allowed with the Canadian compute method.");
}

TEST_F(BoxRulesDocTest, CanadianDailyWithSimpleOddDaysAsks) {
    loanAndPayments();
    doc.setComputeMethod(ComputeMethod::Canadian);
    doc.setCanadianOddDays(CanadianOddDays::Simple);
    doc.setPaymentFrequency(Frequency::Monthly);

    // Answering no gives exactly one question and then a refusal that tells the user what must
    // change. The box goes back to Monthly and the odd-days setting stays Simple.
    TBoxRules::CompoundingOutcome out = choose(Frequency::Daily, false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "A Daily interval is not allowed with Canadian Odd Days Straight-line "
                        "compute method. Would you like Odd Days changed to Compounded?");
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.refusal, "A Daily interval is not allowed with Canadian Odd Days Straight-line "
                           "compute method. You must change the Odd Days to Compounded.");
    EXPECT_EQ(out.boxShows, Frequency::Monthly);
    EXPECT_EQ(doc.canadianOddDays(), CanadianOddDays::Simple);

    // Answering yes switches the odd days to Compounded, reports settingsChanged, and sets both
    // the interval and the compounding to Daily.
    out = choose(Frequency::Daily, true);
    EXPECT_TRUE(out.accepted);
    EXPECT_TRUE(out.settingsChanged);
    EXPECT_EQ(doc.canadianOddDays(), CanadianOddDays::Compounded);
    EXPECT_EQ(doc.paymentFrequency(), Frequency::Daily); // Canadian: the interval
    EXPECT_EQ(doc.compounding(), Frequency::Daily);
    // Compounded odd days: no question the next time.
    choose(Frequency::Monthly);
    choose(Frequency::Daily);
    EXPECT_TRUE(asked.empty());
}

TEST_F(BoxRulesDocTest, NegativeRateRefusesContinuous) {
    // One payment keeps the series-period rule out, so only the sign of the rate can refuse
    // Continuous.
    loanAndPayments(Frequency::Monthly, 1);
    doc.setCompounding(Frequency::Quarterly);
    doc.setNominalRate(-1.5);
    const TBoxRules::CompoundingOutcome out = choose(Frequency::Continuous);
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.refusal, "Negative interest rates are not allowed with Continuous compounding.");
    // The box goes back to Quarterly, the document's compounding.
    EXPECT_EQ(out.boxShows, Frequency::Quarterly);
    // An Unknown rate has no sign yet.
    doc.setRateUnknown(true);
    EXPECT_TRUE(choose(Frequency::Continuous).accepted);
}

// An accepted choice also rewrites the current period and every row. The day-counted codes Daily,
// Continuous and Exact/Simple leave the current period at Monthly.
TEST_F(BoxRulesDocTest, AcceptedChoiceSetsCurrentPeriodAndRows) {
    struct Case {
        Frequency chosen;
        Frequency currentPeriod; // Monthly for the day-counted codes
    } cases[] = {
        {Frequency::Quarterly, Frequency::Quarterly},
        {Frequency::Weekly, Frequency::Weekly},
        {Frequency::Daily, Frequency::Monthly},
        {Frequency::Continuous, Frequency::Monthly},
        {Frequency::ExactSimple, Frequency::Monthly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(frequencyName(c.chosen)));
        doc.rows().clear();
        doc.setCompounding(Frequency::Monthly);
        doc.addRow(rows::loan(d(2027, 1, 15), 10000), true);
        // A single payment has no series period, so every choice in the table, Weekly included,
        // passes rule one.
        doc.addRow(rows::payments(d(2027, 2, 15), 500, 1), false);
        doc.rebaseFirstRow();
        // ASSERT stops this test at the first refusal, since the row checks below would be
        // meaningless without an accepted choice.
        ASSERT_TRUE(choose(c.chosen).accepted);
        EXPECT_EQ(doc.compounding(), c.chosen);
        EXPECT_EQ(doc.paymentFrequency(), c.currentPeriod);
        // Rows are numbered from 1 to rowCount inclusive, and every row records the chosen code as
        // its entered compounding.
        for (int i = 1; i <= doc.rowCount(); ++i) {
            EXPECT_EQ(doc.row(i)->enteredCompounding, c.chosen);
            // Single rows take the period of new rows.
            EXPECT_EQ(doc.row(i)->period, c.currentPeriod);
        }
    }
    // A series on row 1 keeps the current period where it was.
    doc.rows().clear();
    doc.setPaymentFrequency(Frequency::Monthly);
    // The only row is a series of twelve quarterly payments, and the current period is set to
    // Monthly above.
    doc.addRow(rows::payments(d(2027, 2, 15), 500, 12, Frequency::Quarterly), true);
    // Annually is refused: its 1 period a year is not a whole multiple of the series' 4.
    ASSERT_TRUE(choose(Frequency::Annually, true).accepted == false);
    // Quarterly is accepted, 4 over 4, yet the current period stays Monthly instead of following
    // the choice as it did for single rows.
    ASSERT_TRUE(choose(Frequency::Quarterly).accepted);
    EXPECT_EQ(doc.paymentFrequency(), Frequency::Monthly);
}

TEST_F(BoxRulesDocTest, EmptyChoiceCountsAsMonthly) {
    loanAndPayments();
    // Quarterly is set first so that the move to Monthly is visible.
    doc.setCompounding(Frequency::Quarterly);
    const TBoxRules::CompoundingOutcome out =
        TBoxRules(doc).chooseCompounding(-1, Frequency::Quarterly, [](const std::string&) {
            return true;
        });
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(doc.compounding(), Frequency::Monthly);
}

// ---------------------------------------------------------------------------------
// Captions

TEST_F(BoxRulesDocTest, ComputeSettingsBarAndCompoundingCaptionByMethod) {
    // Year-length codes 0, 1 and 2 appear in the bar as 360, 364 and 365 day years. Only the
    // Canadian bar names the odd days and the basis; the other methods ignore both settings.
    struct Case {
        ComputeMethod method;
        int yearLength;
        CanadianOddDays oddDays;
        Frequency basis;
        const char* bar;
        const char* caption;
    } cases[] = {
        {ComputeMethod::Normal, 0, CanadianOddDays::Compounded, Frequency::Semiannually,
         "  Normal Amortization, 360 Day Year", "Compounding?: "},
        {ComputeMethod::USRule, 2, CanadianOddDays::Compounded, Frequency::Semiannually,
         "  U.S. Rule (no compounding), 365 Day Year", "Rate Period?: "},
        {ComputeMethod::Canadian, 1, CanadianOddDays::Simple, Frequency::Semiannually,
         "  Canadian, Odd Days Simple, Semiannually, 364 Day Year", "Interval?: "},
        {ComputeMethod::Canadian, 2, CanadianOddDays::Compounded, Frequency::Annually,
         "  Canadian, Odd Days Compounded, Annually, 365 Day Year", "Interval?: "},
        {ComputeMethod::Rule78, 0, CanadianOddDays::Compounded, Frequency::Semiannually,
         "  Rule of 78, 360 Day Year", "Compounding?: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        // Every setting is written on each pass, because the document is shared and would
        // otherwise keep the previous case's values.
        doc.setComputeMethod(c.method);
        doc.setYearLength(c.yearLength);
        doc.setCanadianOddDays(c.oddDays);
        doc.setCanadianBasis(c.basis);
        EXPECT_EQ(TBoxRules::computeSettingsText(doc), c.bar);
        // compoundingCaption depends only on the method: Normal and Rule of 78 ask for
        // compounding, U.S. Rule for a rate period, Canadian for an interval.
        EXPECT_EQ(TBoxRules::compoundingCaption(c.method), c.caption);
    }
}

// A lender convention other than the default is named after the year length, each
// setting that differs in its own words; the default adds nothing.
TEST_F(BoxRulesDocTest, ComputeSettingsBarNamesAConventionOtherThanTheDefault) {
    // The initializers give the convention's fields in the order interest rounding, payment
    // rounding, balance tracking, currency unit. A `{}` field keeps its default and adds no words,
    // and each field that differs is appended after a comma in that order.
    struct Case {
        TRoundingConvention convention;
        const char* bar;
    } cases[] = {
        {{}, "  Normal Amortization, 360 Day Year"},
        {{InterestRounding::HalfEven, {}, {}, {}},
         "  Normal Amortization, 360 Day Year, Interest rounded half to even"},
        {{InterestRounding::Down, PaymentRounding::Down, {}, CurrencyUnit::WholeUnits},
         "  Normal Amortization, 360 Day Year, Interest rounded down, Payment rounded down, "
         "Whole units"},
        {{{}, PaymentRounding::Up, BalanceTracking::FullPrecision, {}},
         "  Normal Amortization, 360 Day Year, Payment rounded up, Full precision"},
    };
    // Method and year length are fixed, so only the convention part of the bar varies between
    // cases.
    doc.setComputeMethod(ComputeMethod::Normal);
    doc.setYearLength(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        doc.setConvention(c.convention);
        EXPECT_EQ(TBoxRules::computeSettingsText(doc), c.bar);
    }
}

// The choices of the settings dialog carry their worked example in the user's numbers.
TEST(ConventionTexts, ChoicesShowTheirExampleInTheUsersNumbers) {
    const RegionalSettings us = RegionalSettings::unitedStates();
    // The worked numbers are formatted with the regional settings, so the decimal mark and the
    // grouping follow the user's locale.
    EXPECT_EQ(convention_texts::interestChoices(us),
              (std::vector<std::string>{"Half away from zero (400.005 becomes 400.01)",
                                        "Half to even (400.005 becomes 400.00)",
                                        "Round up (400.001 becomes 400.01)",
                                        "Round down (400.009 becomes 400.00)"}));
    EXPECT_EQ(convention_texts::paymentChoices(us),
              (std::vector<std::string>{"Nearest (524.6719 becomes 524.67)",
                                        "Round up (524.6719 becomes 524.68)",
                                        "Round down (524.6789 becomes 524.67)"}));
    // The balance examples show United States grouping, with commas every three digits.
    EXPECT_EQ(
        convention_texts::balanceChoices(us),
        (std::vector<std::string>{"Rounded each line (857,055.02 on every line)",
                                  "Full precision (857,057.1318 carried, 857,057.13 shown)"}));
    EXPECT_EQ(convention_texts::unitChoices(us),
              (std::vector<std::string>{"Cents (96,491.856 becomes 96,491.86)",
                                        "Whole units (96,491.856 becomes 96,492)"}));
    // German settings swap the marks: dots group and a comma marks decimals. Only the whole-units
    // text is checked.
    const RegionalSettings de = RegionalSettings::fromLocale("de_DE.UTF-8");
    EXPECT_EQ(convention_texts::unitChoices(de)[1], "Whole units (96.491,856 becomes 96.492)");
}

// ---------------------------------------------------------------------------------
// File commands

TEST(DocumentFiles, SaveDialogNameCheck) {
    // completedFileName adds ".TM1" for filter 1 and ".RV5" for filter 2 when the name has no
    // extension or ends in a dot. Any extension already typed is kept, in its own case and
    // whatever the filter, and only the last path part is searched for a dot. An empty name stays
    // empty.
    struct Case {
        const char* typed;
        int filter;
        const char* name;
    } cases[] = {
        {"/home/u/loan", 1, "/home/u/loan.TM1"},
        {"/home/u/loan.", 1, "/home/u/loan.TM1"},
        {"/home/u/loan", 2, "/home/u/loan.RV5"},
        {"/home/u/loan.", 2, "/home/u/loan.RV5"},
        {"/home/u/loan.tm1", 2, "/home/u/loan.tm1"},
        {"/home/u/loan.txt", 1, "/home/u/loan.txt"},
        {"/home/u.v/loan", 1, "/home/u.v/loan.TM1"}, // a dot in the folder is no extension
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TDocumentFiles::completedFileName(c.typed, c.filter), c.name);
    }
    // isOwnFlavour ignores case and looks at the extension of the file name only, so a folder
    // called "a.tm1" does not count.
    EXPECT_TRUE(TDocumentFiles::isOwnFlavour("/a/loan.tm1"));
    EXPECT_TRUE(TDocumentFiles::isOwnFlavour("/a/loan.TM1"));
    EXPECT_FALSE(TDocumentFiles::isOwnFlavour("/a/loan.rv5"));
    EXPECT_FALSE(TDocumentFiles::isOwnFlavour("/a.tm1/loan"));
}

TEST(DocumentFiles, ProposedNameComesFromTheLabel) {
    // An empty label, or one that gives nothing usable such as "..", falls back to
    // "Schedule1.tm1". A label-based name carries no extension.
    EXPECT_EQ(TDocumentFiles::proposedFileName(""), "Schedule1.tm1");
    // Only the first line is used, trimmed of surrounding spaces.
    EXPECT_EQ(TDocumentFiles::proposedFileName("  Car loan  \r\nfor Anna"), "Car loan");
    // Names are cut to 50 characters, and "/" becomes "-", so the label cannot name a folder.
    EXPECT_EQ(TDocumentFiles::proposedFileName(std::string(60, 'x')), std::string(50, 'x'));
    EXPECT_EQ(TDocumentFiles::proposedFileName("Loan 5/2027"), "Loan 5-2027");
    EXPECT_EQ(TDocumentFiles::proposedFileName(".."), "Schedule1.tm1");
    std::string accented;
    for (int i = 0; i < 60; ++i)
        accented += "\xc3\xa9";
    // Sixty two-byte letters are cut to 50 letters, which are the first 100 bytes, so the cut
    // counts characters.
    EXPECT_EQ(TDocumentFiles::proposedFileName(accented), accented.substr(0, 100));
}

TEST(DocumentFiles, WhatSaveDoes) {
    using S = TDocumentFiles::SaveStep;
    // The cases show that an unmodified document always saves nothing unless it has no path. A
    // modified one saves at once when it has Unknowns or current results, and otherwise asks
    // whether to calculate first.
    struct Case {
        bool unknowns, modified, resultsCurrent, pathEmpty;
        S step;
    } cases[] = {
        {true, true, false, false, S::SaveNow},   // Unknowns are saved without calculating
        {false, true, false, false, S::AskCalculate},
        {false, true, true, false, S::SaveNow},
        {false, false, true, false, S::Nothing},
        {true, false, false, false, S::Nothing},
        {false, false, true, true, S::SaveNow},   // no path (after Load Last): Save As
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDocumentFiles::saveStep(c.unknowns, c.modified, c.resultsCurrent, c.pathEmpty),
                  c.step);
    // hasUnknowns takes the rate as the box's text, apart from the rows. "Unknown" there counts,
    // as does an Unknown number on row 2.
    TbufTamsel doc(nullptr);
    doc.addRow(rows::loan(d(2027, 1, 15), 10000), true);
    doc.addRow(rows::payments(d(2027, 2, 15), 500, 12), false);
    EXPECT_FALSE(TDocumentFiles::hasUnknowns(doc, "8.5"));
    EXPECT_TRUE(TDocumentFiles::hasUnknowns(doc, "Unknown"));
    *doc.row(2) = rows::unknownNumber(*doc.row(2));
    EXPECT_TRUE(TDocumentFiles::hasUnknowns(doc, "8.5"));
}

class RecentFilesTest : public DocumentEnvTest {};

TEST_F(RecentFilesTest, NewestFirstFourKeptWrittenThroughAtOnce) {
    // The store lives in the test's own folder, and the document writes the list through it.
    TAppInfoXML store(dir(), RegionalSettings::unitedStates());
    TbufTamsel doc(&store);
    // Reads slots 1 to 4; slot 1 holds the newest path.
    auto list = [&doc] {
        std::vector<std::string> l;
        for (int n = 1; n <= 4; ++n)
            l.push_back(doc.recentFileName(n));
        return l;
    };
    // Each new path goes into slot 1 and pushes the others down, so after four adds the last one
    // added comes first.
    for (const char* p : {"/d/a.tm1", "/d/b.tm1", "/d/c.rv5", "/d/d.tm1"})
        EXPECT_TRUE(TDocumentFiles::addRecentFile(doc, p));
    EXPECT_EQ(list(), (std::vector<std::string>{"/d/d.tm1", "/d/c.rv5", "/d/b.tm1", "/d/a.tm1"}));
    // Already listed: stays where it is. The last document and an empty path never enter.
    EXPECT_FALSE(TDocumentFiles::addRecentFile(doc, "/d/b.tm1"));
    EXPECT_FALSE(TDocumentFiles::addRecentFile(doc, "/data/Last.tm1"));
    EXPECT_FALSE(TDocumentFiles::addRecentFile(doc, ""));
    EXPECT_EQ(list(), (std::vector<std::string>{"/d/d.tm1", "/d/c.rv5", "/d/b.tm1", "/d/a.tm1"}));
    // A fifth file drops the oldest.
    EXPECT_TRUE(TDocumentFiles::addRecentFile(doc, "/d/e.tm1"));
    EXPECT_EQ(list(), (std::vector<std::string>{"/d/e.tm1", "/d/d.tm1", "/d/c.rv5", "/d/b.tm1"}));
    // On disk already: a second store reading the file sees the list.
    TAppInfoXML again(dir(), RegionalSettings::unitedStates());
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(again.readString(TbufTamsel::kClassicSection, "RecentFileName" + std::to_string(n),
                                   false, ""),
                  list()[static_cast<std::size_t>(n - 1)]);
}

} // namespace
