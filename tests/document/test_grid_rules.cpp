// The rules of the input grid that are not about widgets: cell texts, the Unknown rules,
// the event rules of the methods, date and number edits with their questions, the
// compounding consistency of periods, and the grid's line count with its limit.
// End dates are counted by hand on the calendar.
#include "row_fixture.h"

#include "grid_rules.h"
#include "tamsel_file_read_write.h"
#include "xml_read_write.h"

#include <gtest/gtest.h>

using rows::d;

namespace {

class GridRulesTest : public ::testing::Test {
protected:
    // The constructor initialises rules from doc, which works because doc is declared before rules
    // and members are built in declaration order. The clock is pinned to 15 January 2027, so
    // anything taken from "today" is the same on every run.
    GridRulesTest() : rules(doc) { doc.setClock([] { return d(2027, 1, 15); }); }

    // A loan of 10,000 on 15 January 2027 and 12 monthly payments from 15 February.
    void loanAndPayments() {
        doc.addRow(rows::loan(d(2027, 1, 15), 10000), true);
        // Twelve monthly payments from 15 February 2027 make their last payment on 15 January
        // 2028. That is the end date several tests expect for row 2.
        doc.addRow(rows::payments(d(2027, 2, 15), 888.49, 12), false);
        doc.rebaseFirstRow();
    }
    // Reads the text the grid shows, through the rules, and not the row's stored fields, so the
    // checks see what the user would see.
    std::string text(int row, int column) const { return rules.cellText(row, column); }
    // Runs f and returns the message of any EDocumentMessage it throws. An empty string means the
    // edit was accepted. Exceptions of any other type pass through and fail the test.
    std::string refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const EDocumentMessage& e) {
            return e.what();
        }
        return {};
    }

    TbufTamsel doc{nullptr};
    TGridRules rules;
};

using C = TGridRules::Column;

// Five rows, one of each kind: loan, series payment, rate change, payment with an unknown number,
// and interest-only quarterly series. Every cell from column 0 to 6 is checked, then the edit and
// click rules of a few cells.
TEST_F(GridRulesTest, CellTextsOfEachKindOfRow) {
    loanAndPayments();
    doc.addRow(rows::rateChange(d(2028, 2, 15), 7.5), false);
    // The unknown-number wrapper makes the number cell show "Unknown" and the end date cell
    // "Pending", because no last date can be counted yet.
    doc.addRow(rows::unknownNumber(rows::payments(d(2028, 2, 15), 500, 1)), false);
    TBufferInputClass io = rows::payments(d(2030, 1, 15), 0, 6, Frequency::Quarterly);
    // Both the amount text and the series kind are set, so the row is interest-only in what it
    // shows and in what the rules allow.
    io.amountText = kInterestOnlyText;
    io.seriesKind = code(SpecialSeries::InterestOnly);
    doc.addRow(io, false);

    struct Case {
        int row;
        std::vector<std::string> cells; // columns 0 to 6
    } cases[] = {
        {1, {"1", "Loan", "01/15/2027", "$10,000.00", "1", "", ""}},
        {2, {"2", "Payment", "02/15/2027", "$888.49", "12", "Monthly", "01/15/2028"}},
        {3, {"3", "Rate Change", "02/15/2028", "7.5000%", "", "", ""}},
        {4, {"4", "Payment", "02/15/2028", "$500.00", "Unknown", "Monthly", "Pending"}},
        // Six quarters from January 2030: the last in April 2031.
        {5, {"5", "Payment", "01/15/2030", "Interest Only", "6", "Quarterly", "04/15/2031"}},
    };
    for (const Case& c : cases)
        for (int col = 0; col < 7; ++col) {
            // The trace names the row and column, so a failure points at one cell out of the 35
            // checked.
            SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(col));
            EXPECT_EQ(text(c.row, col), c.cells[static_cast<std::size_t>(col)]);
        }
    EXPECT_FALSE(rules.canEdit(5, C::AmountColumn));  // interest-only amount
    EXPECT_FALSE(rules.canEdit(3, C::NumberColumn));  // rate change has no number
    EXPECT_FALSE(rules.canEdit(1, C::PeriodColumn));  // a single flow has no period
    EXPECT_TRUE(rules.canEdit(2, C::PeriodColumn));
    EXPECT_TRUE(rules.canClick(6, C::EventColumn));   // the first empty line
    EXPECT_FALSE(rules.canClick(7, C::EventColumn));  // below it
    // The first empty line can be clicked but shows no event text until a row is made there.
    EXPECT_EQ(text(6, C::EventColumn), "");
}

TEST_F(GridRulesTest, WholeDollarAmountsAndHeadingOfColumnSeven) {
    loanAndPayments();
    doc.setWholeDollar(true);
    // With whole-dollar display the cents are dropped: 10,000.00 shows as "$10,000".
    EXPECT_EQ(text(1, C::AmountColumn), "$10,000");
    // The heading of the special column depends on the row's event type. Row 1 is a loan and gets
    // "Points & Fees...", while the payment row gets "Special Series...".
    EXPECT_EQ(rules.heading(C::SpecialColumn, 1), "Points & Fees...");
    EXPECT_EQ(rules.heading(C::SpecialColumn, 2), "Special Series...");
    doc.row(1)->eventType = EventType::Deposit;
    // After row 1 is turned into a deposit, its heading falls back to "Special Series...".
    EXPECT_EQ(rules.heading(C::SpecialColumn, 1), "Special Series...");
}

// Under the German settings the short date "d.M.yyyy" is shown padded as "15.01.2027". The amount
// uses "." for groups and "," for decimals, with the symbol after a blank.
TEST_F(GridRulesTest, GermanAmountsAndDates) {
    doc.setTextFormat(std::make_shared<TRowTextFormat>(
        RegionalSettings::make(49, "€", ",", ".", "d.M.yyyy")));
    loanAndPayments();
    EXPECT_EQ(text(1, C::DateColumn), "15.01.2027");
    EXPECT_EQ(text(1, C::AmountColumn), "10.000,00 €");
}

// Each case builds a fresh loan and payments, applies its setup, then asks what refusal making row
// `current` unknown of the given kind would raise. An empty message means it is allowed: a second
// unknown amount is, but an unknown number beside an unknown amount, any unknown under an unknown
// rate, or an unknown on an existing-fixed series is not.
TEST_F(GridRulesTest, UnknownRules) {
    using K = TGridRules::UnknownKind;
    struct Case {
        const char* name;
        std::function<void(TbufTamsel&)> setup;
        int current;
        K kind;
        std::string message;
    } cases[] = {
        {"nothing unknown yet", [](TbufTamsel&) {}, 2, K::Amount, ""},
        {"a second unknown amount", [](TbufTamsel& b) { *b.row(1) = rows::unknownAmount(*b.row(1)); },
         2, K::Amount, ""},
        {"number after an amount", [](TbufTamsel& b) { *b.row(1) = rows::unknownAmount(*b.row(1)); },
         2, K::Number, TGridRules::kRateUnknownText},
        {"amount after a number", [](TbufTamsel& b) { *b.row(2) = rows::unknownNumber(*b.row(2)); },
         1, K::Amount, TGridRules::kOneUnknownNumberText},
        {"rate unknown", [](TbufTamsel& b) { b.setRateUnknown(true); }, 2, K::Amount,
         TGridRules::kRateUnknownText},
        {"existing fixed, number",
         [](TbufTamsel& b) { b.row(2)->seriesKind = code(SpecialSeries::ExistingFixed); }, 2,
         K::Number, TGridRules::kExistingFixedNumberText},
        {"existing fixed, amount",
         [](TbufTamsel& b) { b.row(2)->seriesKind = code(SpecialSeries::ExistingFixed); }, 2,
         K::Amount, TGridRules::kExistingFixedAmountText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loanAndPayments();
        // doc is shared by every case, so the rate-unknown flag that one case sets is cleared
        // before the next setup runs.
        doc.setRateUnknown(false);
        c.setup(doc);
        EXPECT_EQ(rules.unknownConflict(c.current, c.kind), c.message);
    }
}

TEST_F(GridRulesTest, UnknownAmountOnTwoRowsButNeverBesideAnUnknownNumber) {
    loanAndPayments();
    doc.addRow(rows::payments(d(2028, 2, 15), 100, 1), false);
    // Two rows may both hold unknown amounts. Each is marked with valueUnknown -1.
    rules.writeAmount(2, true, 0);
    rules.writeAmount(3, true, 0);
    EXPECT_TRUE(doc.row(2)->amountIsUnknown());
    EXPECT_TRUE(doc.row(3)->amountIsUnknown());
    EXPECT_EQ(doc.row(3)->valueUnknown, -1);
    // An unknown number on row 3, beside the unknown amount on row 2, is refused with the
    // rate-unknown text, and the row keeps its number of 1.
    EXPECT_EQ(refusal([&] { rules.writeNumber(3, true, 0, true); }),
              TGridRules::kRateUnknownText);
    EXPECT_EQ(doc.row(3)->number, 1);
    // A known amount again drops the mark.
    rules.writeAmount(2, false, 250.5);
    EXPECT_EQ(doc.row(2)->amount, 250.5);
    EXPECT_EQ(doc.row(2)->valueUnknown, 0);
    EXPECT_FALSE(doc.row(2)->amountIsUnknown());
}

TEST_F(GridRulesTest, NumberOfOneEmptiesTheSeriesCellsAndLongSeriesEndOnTheirLastDate) {
    loanAndPayments();
    // A number of 1 turns the series into a single flow, so the period and end date cells go
    // blank.
    rules.writeNumber(2, false, 1, true);
    EXPECT_EQ(text(2, C::PeriodColumn), "");
    EXPECT_EQ(text(2, C::EndDateColumn), "");
    const auto out = rules.writeNumber(2, false, 360, true);
    // No question is asked because no row follows row 2, so the long series cannot run past one.
    EXPECT_FALSE(out.askDateSequence);
    EXPECT_EQ(text(2, C::PeriodColumn), "Monthly");
    // 359 months after 15 February 2027.
    EXPECT_EQ(text(2, C::EndDateColumn), "01/15/2057");
    // An unknown number leaves the end date uncountable, shown as "Pending".
    rules.writeNumber(2, true, 0, true);
    EXPECT_EQ(text(2, C::NumberColumn), "Unknown");
    EXPECT_EQ(text(2, C::EndDateColumn), "Pending");
}

// Found by fuzz_grid_input: a number of 0 typed on the loan was kept and saved as
// "EventNumber" 0, which the reader refuses, so the row was lost on the next open.
TEST_F(GridRulesTest, ANumberOfNoneIsOneAndTheRowSavesAsItReadsBack) {
    loanAndPayments();
    // A typed 0 is stored as 1, so the number cell reads "1".
    rules.writeNumber(1, false, 0, true);
    EXPECT_EQ(doc.row(1)->number, 1);
    EXPECT_EQ(text(1, C::NumberColumn), "1");
    // The rows are written to file bytes, then read back with a reader for the same regional
    // settings.
    const std::string bytes = TTamselFileReadWrite(doc.textFormat().regional())
                                  .fileBytes(doc.gatherFileData(), doc.rows().items);
    TXMLReadWrite reader(doc.textFormat().regional());
    TTamselFileData data = doc.gatherFileData();
    // The header must report both rows, and each event must read without throwing.
    ASSERT_EQ(reader.parseHeader(bytes, data).eventCount, 2);
    // carried starts at the header's compounding and is passed to each readEvent in turn, so what
    // one event leaves in it reaches the next.
    Frequency carried = data.compounding;
    for (int i = 0; i < 2; ++i)
        EXPECT_NO_THROW(reader.readEvent(i, carried, data)) << "row " << i + 1;
}

TEST_F(GridRulesTest, DateBeforeThePreviousRowAsksAndCancelRestores) {
    loanAndPayments();
    const TBufferInputClass before = doc.row(2)->duplicate();
    // 1 December 2026 lies before the loan on 15 January 2027, so writeDate returns true to ask
    // about the date order.
    EXPECT_TRUE(rules.writeDate(2, d(2026, 12, 1), true));
    // Answering Cancel puts back the copy taken before the edit: the date is 15 February 2027
    // again and the end date is 15 January 2028.
    rules.answerDateQuestion(2, false, before);
    EXPECT_EQ(doc.row(2)->date, d(2027, 2, 15));
    EXPECT_EQ(text(2, C::EndDateColumn), "01/15/2028");
    // Without date checking nothing is asked; OK keeps the date.
    EXPECT_FALSE(rules.writeDate(2, d(2026, 12, 1), false));
    // With checking off, the date is kept and twelve monthly payments from 1 December 2026 end on
    // 1 November 2027.
    EXPECT_EQ(text(2, C::EndDateColumn), "11/01/2027");
    // A longer series that now runs past the next row asks too; Cancel gives it 1.
    doc.addRow(rows::payments(d(2028, 6, 1), 5, 1), false);
    // Twenty-four monthly payments from 1 December 2026 end on 1 November 2028. That is after the
    // new row on 1 June 2028, so the date order question is raised.
    const auto out = rules.writeNumber(2, false, 24, true);
    EXPECT_TRUE(out.askDateSequence);
    rules.answerNumberQuestion(2, false);
    EXPECT_EQ(doc.row(2)->number, 1);
    EXPECT_EQ(text(2, C::PeriodColumn), "");
}

// periodConflicts is checked on its own, with no document. Under monthly compounding a quarterly
// period is accepted and a weekly one is not. Under weekly compounding monthly, quarterly and
// annual periods all conflict. Daily, continuous and exact simple compounding accept the weekly
// and monthly periods listed.
TEST_F(GridRulesTest, PeriodsThatConflictWithTheCompounding) {
    struct Case {
        Frequency period, compounding;
        bool conflict;
    } cases[] = {
        {Frequency::Monthly, Frequency::Monthly, false},
        {Frequency::Quarterly, Frequency::Monthly, false},
        {Frequency::Weekly, Frequency::Monthly, true},   // 12 is no multiple of 52
        {Frequency::Annually, Frequency::Weekly, true},  // listed for weekly
        {Frequency::Quarterly, Frequency::Weekly, true},
        {Frequency::Monthly, Frequency::Weekly, true},   // 52 is no multiple of 12
        {Frequency::Semiannually, Frequency::BiWeekly, true},
        {Frequency::Annually, Frequency::Every4Weeks, true},
        {Frequency::Annually, Frequency::Quarterly, false},
        {Frequency::Weekly, Frequency::Daily, false},
        {Frequency::Monthly, Frequency::Continuous, false},
        {Frequency::Weekly, Frequency::ExactSimple, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(frequencyName(c.period)) + " under " +
                     std::string(frequencyName(c.compounding)));
        EXPECT_EQ(TGridRules::periodConflicts(c.period, c.compounding), c.conflict);
    }
}

TEST_F(GridRulesTest, ConflictingPeriodAsksToChangeTheCompounding) {
    loanAndPayments();
    doc.setCompounding(Frequency::Monthly);
    doc.setPaymentFrequency(Frequency::Monthly);
    // writePeriod takes an index into the period choices, which is the frequency code less one. It
    // returns true when the period conflicts with the compounding and the question must be asked.
    ASSERT_TRUE(rules.writePeriod(2, code(Frequency::Weekly) - 1));
    EXPECT_EQ(TGridRules::compoundingQuestion(Frequency::Weekly),
              "Would you like to change the current Compounding to Weekly?");
    // Declining the question leaves the period Monthly.
    rules.answerCompoundingQuestion(2, false);
    EXPECT_EQ(doc.row(2)->period, Frequency::Monthly);
    ASSERT_TRUE(rules.writePeriod(2, code(Frequency::Weekly) - 1));
    // Accepting the question changes the document's compounding, the row's compounding and the
    // row's period to Weekly.
    rules.answerCompoundingQuestion(2, true);
    EXPECT_EQ(doc.compounding(), Frequency::Weekly);
    EXPECT_EQ(doc.row(2)->period, Frequency::Weekly);
    EXPECT_EQ(doc.row(2)->compounding, Frequency::Weekly);
    // 11 weeks after 15 February 2027.
    EXPECT_EQ(text(2, C::EndDateColumn), "05/03/2027");
}

TEST_F(GridRulesTest, EventRulesOfRule78AndUsRule) {
    loanAndPayments();
    doc.setComputeMethod(ComputeMethod::Rule78);
    const TBufferInputClass before = doc.row(2)->duplicate();
    // The last entry in the row's event choices is taken, and the assert checks it is the rate
    // change before it is used.
    const int rateChange = static_cast<int>(rules.eventChoices(2).size()) - 1;
    ASSERT_TRUE(rules.choiceIsRateChange(2, rateChange));
    // Under Rule of 78 both the rate change choice and choice 0 are refused, and the row stays a
    // payment each time.
    EXPECT_EQ(refusal([&] { rules.writeEvent(2, rateChange, before); }), TGridRules::kRule78Text);
    EXPECT_EQ(doc.row(2)->eventType, EventType::Payment);
    EXPECT_EQ(refusal([&] { rules.writeEvent(2, 0, before); }), TGridRules::kRule78Text);
    EXPECT_EQ(doc.row(2)->eventType, EventType::Payment);
    // A loan with a number of 2 is refused as well, and the loan keeps 1.
    EXPECT_EQ(refusal([&] { rules.writeNumber(1, false, 2, true); }), TGridRules::kRule78Text);
    EXPECT_EQ(doc.row(1)->number, 1);

    // A second document whose only row is a deposit, checked directly through checkEventRules.
    TbufTamsel single(nullptr);
    TGridRules first(single);
    single.addRow(rows::make(EventType::Deposit, d(2027, 1, 1), 100), true);
    const TBufferInputClass deposit = single.row(1)->duplicate();
    single.setComputeMethod(ComputeMethod::Rule78);
    // Rule of 78 refuses a first line that is a deposit with its own first-line text, and U.S.
    // Rule refuses it with the U.S. Rule text.
    EXPECT_EQ(refusal([&] { first.checkEventRules(1, deposit); }),
              TGridRules::kRule78FirstLineText);
    single.setComputeMethod(ComputeMethod::USRule);
    EXPECT_EQ(refusal([&] { first.checkEventRules(1, deposit); }), TGridRules::kUsRuleText);
}

TEST_F(GridRulesTest, AppendingRowsAndTheLineLimit) {
    // An empty document gets 30 lines. The first 24 appended rows fit in them, and row 25 adds
    // five more, making 35.
    int lines = TGridRules::linesForDocument(0);
    EXPECT_EQ(lines, 30);
    for (int i = 1; i <= 24; ++i)
        rules.appendRow(lines);
    EXPECT_EQ(lines, 30);
    // The rows appended by appendRow after the first are payments.
    EXPECT_EQ(doc.row(2)->eventType, EventType::Payment);
    rules.appendRow(lines); // row 25 brings five more lines
    EXPECT_EQ(lines, 35);
    // 400 rows give 410 lines. 1,700 rows are capped at kMaxLines. A refresh from 30 lines with 25
    // rows gives 35, the same step as appending row 25.
    EXPECT_EQ(TGridRules::linesForDocument(400), 410);
    EXPECT_EQ(TGridRules::linesForDocument(1700), TGridRules::kMaxLines);
    EXPECT_EQ(TGridRules::linesAfterRowRefresh(30, 25), 35);

    // Near the limit: row 1609 still fits, row 1610 would need lines 1611 to 1615.
    while (doc.rowCount() < 1608)
        doc.rows().items.push_back(doc.row(doc.rowCount())->duplicate());
    doc.renumberRows();
    // The line count is set by hand to match a document just below the limit.
    lines = 1610;
    // appendRow returns the number of the new row, here 1609.
    EXPECT_EQ(rules.appendRow(lines), 1609);
    // Row 1610 is refused with kOverMaxText, and neither the row count nor the line count changes.
    EXPECT_EQ(refusal([&] { rules.appendRow(lines); }), TGridRules::kOverMaxText);
    EXPECT_EQ(doc.rowCount(), 1609);
    EXPECT_EQ(lines, 1610);
}

} // namespace
