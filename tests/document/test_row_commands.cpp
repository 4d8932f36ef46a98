// Row commands: append, insert, delete, clipboard and paste, expand, sort and compress,
// Restore Unknowns and the report rows.
#include "row_fixture.h"

#include "calculate_command.h"
#include "row_commands.h"

#include <gtest/gtest.h>

#include <vector>

using rows::Buffer;
using rows::d;

namespace {

// Amounts of the rows in order.
std::vector<double> amountsOf(const TCash_Buffer& buf) {
    // Collects each row's amount in order; the tests tell rows apart by these values.
    std::vector<double> out;
    for (const TBufferInputClass& r : buf.rows().items)
        out.push_back(r.amount);
    return out;
}

// Checks that each row's line number and its text equal its position, counting from 1.
void expectNumbered(const TCash_Buffer& buf) {
    for (int i = 1; i <= buf.rowCount(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(buf.row(i)->lineNumber, i);
        EXPECT_EQ(buf.row(i)->lineNumberText, std::to_string(i));
    }
}

// Four rows told apart by their amounts 1..4.
void fourRows(Buffer& buf) {
    // Amounts 1 to 4 on the 1st of January to April 2024 make each row recognisable after a move.
    buf.addRow(rows::loan(d(2024, 1, 1), 1), true);
    for (int i = 2; i <= 4; ++i)
        buf.addRow(rows::payments(d(2024, i, 1), i, 1), false);
}

} // namespace

// ---------------------------------------------------------------------------------
// Append, insert, delete

TEST(RowCommands, AppendToAnEmptyDocument) {
    Buffer buf;
    buf.setDefaultCompounding(Frequency::Quarterly);
    TRowCommands commands(buf);
    // On an empty document appendRow makes a loan on today's date, with amount "0", number 1 and
    // the default compounding. The document's compounding takes the default as well.
    EXPECT_EQ(commands.appendRow(), 1);
    const TBufferInputClass& r = *buf.row(1);
    EXPECT_EQ(r.eventType, EventType::Loan);
    EXPECT_EQ(r.date, d(2024, 1, 15)); // the fixture's today
    EXPECT_EQ(r.dateText, "1/15/2024");
    EXPECT_EQ(r.amountText, "0");
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.numberText, "1");
    EXPECT_EQ(r.enteredCompounding, Frequency::Quarterly);
    EXPECT_EQ(r.rateChangeCompounding, -1);
    EXPECT_EQ(r.lineNumber, 1);
    EXPECT_EQ(buf.compounding(), Frequency::Quarterly);

    // A second row: a payment one period (the payment frequency, Monthly) later.
    EXPECT_EQ(commands.appendRow(), 2);
    EXPECT_EQ(buf.row(2)->eventType, EventType::Payment);
    EXPECT_EQ(buf.row(2)->date, d(2024, 2, 15));
    EXPECT_EQ(buf.row(2)->scheduledDate, d(2024, 2, 15));
    EXPECT_EQ(buf.row(2)->lineNumber, 2);
}

TEST(RowCommands, DeleteRenumbers) {
    Buffer buf;
    fourRows(buf);
    TRowCommands commands(buf);
    // Deleting row 2 removes the row of amount 2, and the rows after it move up one number.
    commands.deleteRow(2);
    EXPECT_EQ(amountsOf(buf), (std::vector<double>{1, 3, 4}));
    expectNumbered(buf);
    // A row number past the end is ignored.
    commands.deleteRow(9); // beyond the last row: nothing
    EXPECT_EQ(buf.rowCount(), 3);
}

TEST(RowCommands, InsertRenumbers) {
    Buffer buf;
    fourRows(buf);
    TRowCommands commands(buf);
    // The new blank row goes before the old row 2, takes its date of 1 February, and pushes rows 2
    // to 4 down.
    commands.insertRow(2);
    ASSERT_EQ(buf.rowCount(), 5);
    EXPECT_EQ(amountsOf(buf), (std::vector<double>{1, 0, 2, 3, 4}));
    EXPECT_EQ(buf.row(2)->date, d(2024, 2, 1)); // the date of the row it goes before
    EXPECT_EQ(buf.row(2)->amountText, "0");
    EXPECT_EQ(buf.row(2)->eventIndex, 1);
    expectNumbered(buf);
}

TEST(RowCommands, PasteRowsInClipboardOrder) {
    Buffer buf;
    fourRows(buf);
    TRowCommands commands(buf);
    commands.copyToClipboard(4);
    commands.copyToClipboard(2);
    // Pasting inserts the clipboard rows before row 3 in the order they were copied, 4 then 2,
    // which gives 1, 2, 4, 2, 3, 4.
    commands.paste(3, TRowCommands::CellKind::RowsOnly);
    EXPECT_EQ(amountsOf(buf), (std::vector<double>{1, 2, 4, 2, 3, 4}));
    expectNumbered(buf);
    // The copies are deep: changing a pasted row leaves the clipboard alone.
    buf.row(3)->amount = 99;
    EXPECT_DOUBLE_EQ(buf.rowClipboard().row(1)->amount, 4);
}

TEST(RowCommands, PasteAndCopyOneCell) {
    struct Case {
        const char* name;
        TRowCommands::CellKind kind;
        std::string text;
        double date;
        double amount;
        int number;
    };
    const Case cases[] = {
        {"amount", TRowCommands::CellKind::Amount, "1,234.50", d(2024, 2, 1), 1234.5, 12},
        {"date", TRowCommands::CellKind::Date, "3/15/2024", d(2024, 3, 15), 100, 12},
        {"number", TRowCommands::CellKind::Number, "24", d(2024, 2, 1), 100, 24},
        {"bad amount", TRowCommands::CellKind::Amount, "12abc", d(2024, 2, 1), 100, 12},
        {"bad date", TRowCommands::CellKind::Date, "2/30/2024", d(2024, 2, 1), 100, 12},
        {"bad number", TRowCommands::CellKind::Number, "1.5", d(2024, 2, 1), 100, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buf;
        buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
        TBufferInputClass p = rows::payments(d(2024, 2, 1), 100, 12);
        p.amountText = "100";
        p.dateText = "2/1/2024";
        buf.addRow(p, false);
        TRowCommands commands(buf);
        // copyCell gives the cell's text. For an amount it has grouping but no currency symbol, as
        // the "1,234.50" case shows.
        const std::string before = commands.copyCell(2, c.kind);
        commands.paste(2, c.kind, c.text);
        EXPECT_EQ(buf.row(2)->date, c.date);
        EXPECT_DOUBLE_EQ(buf.row(2)->amount, c.amount);
        EXPECT_EQ(buf.row(2)->number, c.number);
        // A case counts as accepted when any of date, amount or number moved from the starting 1
        // February, 100 and 12. A refused paste leaves the row and its copied text as they were.
        const bool accepted = c.date != d(2024, 2, 1) || c.amount != 100 || c.number != 12;
        EXPECT_EQ(commands.copyCell(2, c.kind), accepted ? c.text : before);
    }
}

// A series cut down to one payment is a single flow: the end date of the series it was
// goes, so the row neither shows it nor reaches the engine out of date order with the row
// after it.
TEST(RowCommands, ASeriesCutToOnePaymentKeepsNoEndDate) {
    Buffer buf;
    buf.setNominalRate(12);
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 100, 12), false);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 3, 1), 0, 1)), false);
    // Twelve monthly payments from 1 February 2024 end on 1 January 2025.
    ASSERT_EQ(buf.row(2)->endDate, d(2025, 1, 1));
    TRowCommands(buf).paste(2, TRowCommands::CellKind::Number, "1");
    EXPECT_EQ(buf.row(2)->number, 1);
    EXPECT_EQ(buf.row(2)->endDate, 0);
    EXPECT_EQ(buf.row(2)->endDateText, "");
    // The calculation solves row 3's unknown amount; it must not throw now that row 2 has no end
    // date.
    ASSERT_NO_THROW(calculateOrThrow(buf));
    // 1,000 at 1 % a month: 100 on 2/1 leaves 910; on 3/1 the last payment is
    // 910 * 1.01 = 919.10.
    EXPECT_DOUBLE_EQ(buf.row(3)->amount, 919.10);
}

// ---------------------------------------------------------------------------------
// Expand, sort and compress

namespace {

struct SeriesCase {
    const char* name;
    TBufferInputClass row;
    // The single amounts after expand, and the number and amount of each row once sort and
    // compress have merged equal runs again.
    std::vector<double> expanded;      // amounts of the single rows after the loan
    std::vector<int> compressedCounts; // numbers of the rows after sort and compress
    std::vector<double> compressedAmounts;
};

// Expands runs of (count, amount): {{3, 100}, {3, 110}} gives 100, 100, 100, 110, 110, 110.
std::vector<double> repeat(std::initializer_list<std::pair<int, double>> runs) {
    std::vector<double> out;
    for (const auto& [count, amount] : runs)
        out.insert(out.end(), static_cast<std::size_t>(count), amount);
    return out;
}

TBufferInputClass withSeries(TBufferInputClass r, int kind, TSpecialSeriesClass s) {
    // The kind is set both as its code and as the enum, together with the series parameters. The
    // cases below use 5 for an amount step, 6 for a percent step, 7 for a skip series and 8 for a
    // monthly skip.
    r.seriesKind = kind;
    r.specialSeries = static_cast<SpecialSeries>(kind);
    r.series = s;
    return r;
}

std::vector<SeriesCase> seriesCases() {
    // Expected amounts worked by hand from each series' rule.
    std::vector<SeriesCase> cases;
    cases.push_back({"plain", rows::payments(d(2024, 2, 1), 100, 12), repeat({{12, 100}}),
                     {12}, {100}});
    TSpecialSeriesClass amountStep;
    amountStep.amountStep = 10;
    amountStep.amountStepCount = 3;
    // Twelve payments with 10 added every 3: three each of 100, 110, 120 and 130.
    cases.push_back({"amount step 10 every 3",
                     withSeries(rows::payments(d(2024, 2, 1), 100, 12), 5, amountStep),
                     repeat({{3, 100}, {3, 110}, {3, 120}, {3, 130}}),
                     {3, 3, 3, 3},
                     {100, 110, 120, 130}});
    TSpecialSeriesClass percentStep;
    percentStep.percentStep = 3;
    percentStep.percentStepCount = 12;
    // Twenty-four payments of 500 rising 3 % after twelve: 500 × 1.03 = 515 for the second twelve.
    cases.push_back({"percent step 3 % every 12",
                     withSeries(rows::payments(d(2024, 2, 1), 500, 24), 6, percentStep),
                     repeat({{12, 500}, {12, 515}}),
                     {12, 12},
                     {500, 515}});
    TSpecialSeriesClass skip;
    skip.skipPayCount = 9;
    skip.skipCount = 3;
    skip.skipAmount = 0;
    // Nine payments made and three skipped at 0, twice over the 24 payments.
    cases.push_back({"skip series 9 made, 3 skipped",
                     withSeries(rows::payments(d(2024, 2, 1), 100, 24), 7, skip),
                     repeat({{9, 100}, {3, 0}, {9, 100}, {3, 0}}),
                     {9, 3, 9, 3},
                     {100, 0, 100, 0}});
    TSpecialSeriesClass monthly;
    // The skip months are indexed from 0, so 5 and 6 are June and July. From January: January to
    // May at 100, June and July at 0, August to December at 100.
    monthly.skipMonths[5] = 1; // June
    monthly.skipMonths[6] = 1; // July
    monthly.monthlySkipAmount = 0;
    cases.push_back({"monthly skip June and July",
                     withSeries(rows::payments(d(2024, 1, 1), 100, 12), 8, monthly),
                     repeat({{5, 100}, {2, 0}, {5, 100}}),
                     {5, 2, 5},
                     {100, 0, 100}});
    return cases;
}

} // namespace

TEST(RowCommands, ExpandThenSortAndCompressForEverySeries) {
    for (const SeriesCase& c : seriesCases()) {
        SCOPED_TRACE(c.name);
        Buffer buf;
        buf.addRow(rows::loan(d(2023, 12, 1), 10000), true);
        buf.addRow(c.row, false);
        TRowCommands commands(buf);

        // Expand turns the series into single payments, each with number 1, no series kind and its
        // own monthly date.
        commands.expand();
        ASSERT_EQ(buf.rowCount(), static_cast<int>(c.expanded.size()) + 1);
        std::vector<double> expanded = amountsOf(buf);
        expanded.erase(expanded.begin());
        EXPECT_EQ(expanded, c.expanded);
        for (int i = 2; i <= buf.rowCount(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(buf.row(i)->number, 1);
            // Monthly dates from the series' first date.
            EXPECT_EQ(buf.row(i)->date, TCash_Buffer::stepDate(c.row.date,
                                                               Frequency::Monthly, i - 2,
                                                               false, 1));
            EXPECT_EQ(buf.row(i)->seriesKind, 0);
        }
        expectNumbered(buf);
        // The rows as they were are on the row clipboard for undo.
        ASSERT_EQ(buf.rowClipboard().count(), 2);
        EXPECT_EQ(buf.rowClipboard().row(2)->number, c.row.number);

        // Equal amounts on consecutive monthly dates are merged back into series. The last merged
        // row must end on the original series' last date.
        commands.sortAndCompress();
        ASSERT_EQ(buf.rowCount(), static_cast<int>(c.compressedCounts.size()) + 1);
        for (std::size_t k = 0; k < c.compressedCounts.size(); ++k) {
            SCOPED_TRACE("compressed row " + std::to_string(k + 2));
            const TBufferInputClass& r = *buf.row(static_cast<int>(k) + 2);
            EXPECT_EQ(r.number, c.compressedCounts[k]);
            EXPECT_EQ(r.numberText, std::to_string(c.compressedCounts[k]));
            EXPECT_DOUBLE_EQ(r.amount, c.compressedAmounts[k]);
        }
        const TBufferInputClass& last = *buf.row(buf.rowCount());
        EXPECT_EQ(last.endDate, TCash_Buffer::stepDate(c.row.date,
                                                       Frequency::Monthly, c.row.number - 1,
                                                       false, 1));
        expectNumbered(buf);
    }
}

TEST(RowCommands, SortKeepsSameDayOrderAndNeverMergesAnUnknownNumber) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::payments(d(2024, 3, 1), 30, 1), false);
    buf.addRow(rows::payments(d(2024, 2, 1), 20, 1), false);
    buf.addRow(rows::make(EventType::Loan, d(2024, 2, 1), 21), false);
    buf.addRow(rows::unknownNumber(rows::payments(d(2024, 4, 1), 30, 1)), false);
    TRowCommands commands(buf);
    // Rows are ordered by date. The payment of 20 and the loan of 21 on 1 February keep the order
    // they were added in. The two 30s are not merged because the second has an unknown number,
    // which stays -1 and "Unknown".
    commands.sortAndCompress();
    EXPECT_EQ(amountsOf(buf), (std::vector<double>{1000, 20, 21, 30, 30}));
    EXPECT_EQ(buf.row(5)->number, -1);
    EXPECT_EQ(buf.row(5)->numberText, "Unknown");
    expectNumbered(buf);
}

TEST(RowCommands, UnevenlySpacedRowsAreNotMerged) {
    // Two equal payments three months apart are not a monthly series of two.
    Buffer buf;
    buf.setCompounding(Frequency::Daily);
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 50, 1), false);
    buf.addRow(rows::payments(d(2024, 5, 1), 50, 1), false);
    buf.row(2)->compounding = Frequency::Daily;
    TRowCommands commands(buf);
    commands.sortAndCompress();
    EXPECT_EQ(buf.rowCount(), 3);
}

TEST(RowCommands, CompressNeverGrowsARowPastTheSixteenBitCount) {
    // A full run of 32767 weekly payments followed by one more a week later: the
    // number is a 16-bit count, so the last payment stays a row of its own.
    Buffer buf;
    const double start = d(2024, 1, 2);
    buf.addRow(rows::make(EventType::Loan, d(2024, 1, 1), 1000, 1, Frequency::Weekly), true);
    buf.addRow(rows::payments(start, 50, 32767, Frequency::Weekly), false);
    // The date one step after the 32,767th payment, which would extend the run if it were merged.
    const double next =
        TCash_Buffer::stepDate(start, Frequency::Weekly, 32767, false, 2);
    buf.addRow(rows::payments(next, 50, 1, Frequency::Weekly), false);
    TRowCommands commands(buf);
    commands.sortAndCompress();
    ASSERT_EQ(buf.rowCount(), 3);
    // The run is already at 32,767, the 16-bit limit, so the next payment is not added to it.
    EXPECT_EQ(buf.row(2)->number, 32767);
    EXPECT_EQ(buf.row(3)->number, 1);
    expectNumbered(buf);
}

TEST(RowCommands, RestoreUnknownsAndRestoreRows) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 2, 1), 0, 12)), false);
    TRowCommands commands(buf);
    // With no snapshot taken, restoreUnknowns changes nothing.
    commands.restoreUnknowns(); // nothing saved yet: the rows stay
    EXPECT_EQ(buf.rowCount(), 2);

    buf.snapshotPreviousUnknowns();
    buf.row(2)->amount = 88.85;
    buf.row(2)->amountText = "88.85";
    buf.row(2)->valueUnknown = 0;
    // After a snapshot, a row whose amount was solved to 88.85 goes back to "Unknown" with
    // valueUnknown -1.
    commands.restoreUnknowns();
    EXPECT_EQ(buf.row(2)->amountText, "Unknown");
    EXPECT_EQ(buf.row(2)->valueUnknown, -1);

    buf.row(2)->amountText = "50";
    buf.row(2)->amount = 50;
    buf.row(2)->valueUnknown = 0;
    commands.expand();
    // Expanding twelve payments gives the loan plus twelve rows. restoreRows brings back the two
    // rows kept on the clipboard, including the series of 12.
    EXPECT_EQ(buf.rowCount(), 13);
    commands.restoreRows(); // the undo of an expand
    ASSERT_EQ(buf.rowCount(), 2);
    EXPECT_EQ(buf.row(2)->number, 12);
}

// ---------------------------------------------------------------------------------
// Report

TEST(RowCommands, DefaultReportRange) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 100, 12), false);
    TRowCommands commands(buf);
    double start = d(2024, 1, 15), end = d(2024, 1, 15); // both today
    // With both dates on today, the range is replaced by the first row's date and the series' last
    // payment, and the call returns true.
    EXPECT_TRUE(commands.defaultReportRange(start, end));
    EXPECT_EQ(start, d(2024, 1, 1));
    EXPECT_EQ(end, d(2025, 1, 1)); // the last payment of the series
    double userStart = d(2024, 3, 1), userEnd = d(2024, 1, 15);
    // With a start and end that differ, the call returns false and the start is left as given.
    EXPECT_FALSE(commands.defaultReportRange(userStart, userEnd));
    EXPECT_EQ(userStart, d(2024, 3, 1));
}

TEST(RowCommands, ReportRowTexts) {
    Buffer buf;
    buf.setNominalRate(7.2);
    buf.computeSettings().pointsPercent = 2;
    buf.computeSettings().prepaidDays = 10;
    buf.computeSettings().otherCharges = 150;
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 500, 12), false);
    TBufferInputClass rc = rows::rateChange(d(2024, 6, 1), 8.25, code(Frequency::Quarterly));
    rc.compounding = Frequency::Quarterly;
    buf.addRow(rc, false);
    TSpecialSeriesClass monthly;
    monthly.skipMonths[5] = 1;
    monthly.skipMonths[6] = 1;
    monthly.monthlySkipAmount = 25;
    buf.addRow(withSeries(rows::payments(d(2025, 2, 1), 500, 12), 8, monthly), false);
    TSpecialSeriesClass step;
    step.amountStep = 1250;
    step.amountStepCount = 1200;
    buf.addRow(withSeries(rows::payments(d(2026, 2, 1), 500, 12), 5, step), false);

    TRowCommands commands(buf);
    commands.buildReportRows();
    const TReportRowsList& report = buf.reportRows();
    // One report row for each document row: loan, series, rate change, monthly skip series and
    // amount-step series.
    ASSERT_EQ(report.count(), 5);

    // Points and fees worked by hand: points 2 % of 10,000 = 200; prepaid interest per
    // day 7.2 / 360 / 100 * 10,000 = 2.00, ten days 20.00.
    const TReportRowClass& first = *report.row(1);
    EXPECT_EQ(first.description, "Points and Fees");
    EXPECT_EQ(first.amountText, "$10,000.00");
    EXPECT_EQ(first.aprTexts[0], "Points 2.000 %");
    EXPECT_EQ(first.aprTexts[1], "Prepaid Days 10 days @ $2.00");
    EXPECT_EQ(first.aprTexts[2], "Other Charges ");
    EXPECT_EQ(first.aprAmounts[0], "$200.00");
    EXPECT_EQ(first.aprAmounts[1], "$20.00");
    EXPECT_EQ(first.aprAmounts[2], "$150.00");
    EXPECT_NEAR(static_cast<double>(buf.pointsAmount()), 200, 1e-9);
    EXPECT_NEAR(static_cast<double>(buf.prepaidInterest()), 20, 1e-9);

    EXPECT_EQ(report.row(2)->periodText, "Monthly");
    // The rate change row shows the rate with three decimals and its compounding.
    EXPECT_EQ(report.row(3)->rateText, "Rate : 8.250 %    Compounding  : Quarterly");

    // At 12 % the day's interest is 3.3333, charged as 3.33: ten days cost 33.30, the
    // prepaid finance charge the schedule reports, not 33.33.
    buf.setNominalRate(12);
    // Rebuilding after the rate change refreshes the report that the report reference points to.
    commands.buildReportRows();
    EXPECT_EQ(report.row(1)->aprTexts[1], "Prepaid Days 10 days @ $3.33");
    EXPECT_EQ(report.row(1)->aprAmounts[1], "$33.30");
    // A rate change has no period, so its period text is empty.
    EXPECT_EQ(report.row(3)->periodText, "");
    EXPECT_EQ(report.row(4)->ssTexts[0], "Months To Skip:  June July");
    EXPECT_EQ(report.row(4)->ssTexts[1], "Amount During Skip");
    EXPECT_EQ(report.row(4)->ssAmounts[1], "$25.00");
    EXPECT_EQ(report.row(5)->ssTexts[0], "Amount Change");
    EXPECT_EQ(report.row(5)->ssAmounts[0], "$1,250.00");
    // The step count is formatted as a count, 1,200, and the step amount as money, $1,250.00.
    EXPECT_EQ(report.row(5)->ssAmounts[1], "1,200");

    buf.setComputeMethod(ComputeMethod::Canadian);
    commands.buildReportRows();
    // Under the Canadian method the same rate row is labelled "Interval" instead of "Compounding".
    EXPECT_EQ(report.row(3)->rateText, "Rate : 8.250 %    Interval  : Quarterly");
}
