// The compute driver: row operations, conversion into engine inputs, write-back of
// solved values, and the compute round trip.
#include "row_fixture.h"

#include "engine_exceptions.h"
#include "row_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using rows::Buffer;
using rows::d;

namespace {

// The n-th month after (year, month), day 1.
double firstOfMonth(int year, int month, int add) {
    const int m0 = month - 1 + add;
    return d(year + m0 / 12, m0 % 12 + 1, 1);
}

// An engine input as the schedule leaves it: a single flow.
TCashInputClass single(FlowKind kind, double date, double amount, bool wasUnknown = false) {
    TCashInputClass x;
    x.flowKind = kind;
    x.date = date;
    x.amount = amount;
    x.number = 1;
    x.wasUnknown = wasUnknown ? -1 : 0;
    return x;
}

// Loan of 10,000 on 1 Jan 2024 and 12 monthly payments from 1 Feb 2024 as single
// engine inputs; `amounts` gives each payment.
void fillSolvedInputs(TCashInputsList& inputs, const std::vector<double>& amounts,
                      bool wasUnknown) {
    inputs.clear();
    inputs.add(single(FlowKind::Advance, d(2024, 1, 1), 10000));
    for (std::size_t k = 0; k < amounts.size(); ++k)
        inputs.add(single(FlowKind::Repayment, firstOfMonth(2024, 2, static_cast<int>(k)),
                          amounts[k], wasUnknown));
}

} // namespace

// ---------------------------------------------------------------------------------
// Conversion into engine inputs

TEST(CashBufferConversion, FlowKindsFollowTheEventTypes) {
    // Event-type table: 4 rate change; loans and deposits (and unused codes) advance;
    // payments and withdrawals repay.
    struct Case {
        int type;
        FlowKind kind;
    };
    const Case cases[] = {{4, FlowKind::RateChange}, {8, FlowKind::Advance},
                          {9, FlowKind::Repayment},  {10, FlowKind::Advance},
                          {11, FlowKind::Repayment}, {12, FlowKind::Advance},
                          {13, FlowKind::Repayment}, {17, FlowKind::Advance},
                          {19, FlowKind::Repayment}, {21, FlowKind::Advance},
                          {23, FlowKind::Repayment}, {0, FlowKind::Advance},
                          {6, FlowKind::Advance}};
    for (const Case& c : cases) {
        SCOPED_TRACE("event type " + std::to_string(c.type));
        Buffer buf;
        buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
        buf.addRow(rows::make(static_cast<EventType>(c.type), d(2024, 2, 1), 5), false);
        buf.toEngineInputs();
        ASSERT_EQ(buf.engineInputs().size(), 2u);
        EXPECT_EQ(buf.engineInputs()[1].flowKind, c.kind);
        EXPECT_EQ(buf.engineInputs()[1].rowNumber, 2);
    }
}

TEST(CashBufferConversion, RatesAndPercentStepsBecomeFractions) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::rateChange(d(2024, 6, 1), 9.5), false);
    TBufferInputClass step = rows::payments(d(2024, 2, 1), 500, 24);
    step.seriesKind = 6;
    step.specialSeries = SpecialSeries::PercentStep;
    step.series = TSpecialSeriesClass{};
    step.series->percentStep = 3;
    step.series->percentStepCount = 12;
    buf.addRow(step, false);
    buf.toEngineInputs();
    const TCashInputsList& in = buf.engineInputs();
    ASSERT_EQ(in.size(), 3u);
    EXPECT_DOUBLE_EQ(in[0].amount, 10000);      // amounts stay currency units
    EXPECT_DOUBLE_EQ(in[1].amount, 0.095);      // 9.5 % -> 0.095
    EXPECT_DOUBLE_EQ(in[2].series->percentStep, 0.03);
    EXPECT_EQ(in[2].series->percentStepCount, 12);
    EXPECT_EQ(in[2].specialSeries, SpecialSeries::PercentStep);
    // The row itself keeps percent.
    EXPECT_DOUBLE_EQ(buf.row(2)->amount, 9.5);
    EXPECT_DOUBLE_EQ(buf.row(3)->series->percentStep, 3);
}

TEST(CashBufferConversion, CompoundingOfFirstAndLaterInputs) {
    // The first input carries the document compounding, Exact/Simple included; later
    // inputs get Exact/Simple as Monthly with the simple-interest flag.
    struct Case {
        Frequency document;
        Frequency laterRow;
        Frequency firstExpected;
        std::uint8_t firstSimple;
        Frequency laterExpected;
        std::uint8_t laterSimple;
    };
    const Case cases[] = {
        {Frequency::Monthly, Frequency::Monthly, Frequency::Monthly, 0, Frequency::Monthly, 0},
        {Frequency::Quarterly, Frequency::Quarterly, Frequency::Quarterly, 0,
         Frequency::Quarterly, 0},
        {Frequency::ExactSimple, Frequency::ExactSimple, Frequency::ExactSimple, 1,
         Frequency::Monthly, 1},
        {Frequency::Daily, Frequency::Daily, Frequency::Daily, 0, Frequency::Daily, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("document compounding " + std::to_string(code(c.document)));
        Buffer buf;
        buf.setCompounding(c.document);
        TBufferInputClass first = rows::loan(d(2024, 1, 1), 1000);
        first.compounding = Frequency::Monthly; // the row's own value is replaced
        buf.addRow(first, true);
        TBufferInputClass later = rows::payments(d(2024, 2, 1), 100, 10);
        later.compounding = c.laterRow;
        buf.addRow(later, false);
        buf.toEngineInputs();
        const TCashInputsList& in = buf.engineInputs();
        EXPECT_EQ(in[0].compounding, c.firstExpected);
        EXPECT_EQ(in[0].simpleInterest, c.firstSimple);
        EXPECT_EQ(in[1].compounding, c.laterExpected);
        EXPECT_EQ(in[1].simpleInterest, c.laterSimple);
    }
}

TEST(CashBufferConversion, UnknownMarksReachTheEngine) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 2, 1), 0, 12)), false);
    buf.addRow(rows::unknownNumber(rows::payments(d(2025, 2, 1), 100, 5)), false);
    TBufferInputClass rate = rows::rateChange(d(2024, 6, 1), 0);
    rate.amountText = "Unknown";
    rate.rateUnknown = -1;
    buf.addRow(rate, false);
    buf.toEngineInputs();
    const TCashInputsList& in = buf.engineInputs();
    EXPECT_EQ(in[0].amountUnknown, 0);
    EXPECT_EQ(in[0].number, 1);
    EXPECT_EQ(in[1].amountUnknown, -1);
    EXPECT_EQ(in[1].number, 12);
    EXPECT_EQ(in[2].amountUnknown, -1); // an unknown number carries both marks
    EXPECT_EQ(in[2].number, -1);
    EXPECT_EQ(in[3].amountUnknown, -1); // a rate change's rate is its amount
    EXPECT_EQ(in[3].rateUnknown, -1);

    buf.snapshotPreviousUnknowns();
    const std::vector<std::string> markers = {"0", "11", "12", "13"};
    EXPECT_EQ(buf.unknownMarkers(), markers);
    EXPECT_EQ(buf.row(3)->endDateText, "Pending");
}

// ---------------------------------------------------------------------------------
// Row operations

TEST(CashBufferRows, AddRowSetsDescriptions) {
    struct Case {
        const char* name;
        ComputeMethod method;
        Frequency document;
        TBufferInputClass row;
        bool first;
        bool points;
        std::string description;
        std::string amountText;
    };
    TBufferInputClass quarterly = rows::rateChange(d(2024, 6, 1), 8, 8);
    TBufferInputClass exact = quarterly;
    exact.simpleInterest = 1;
    TBufferInputClass same = rows::rateChange(d(2024, 6, 1), 8, 6);
    TBufferInputClass stepped = rows::payments(d(2024, 2, 1), 100, 12);
    stepped.seriesKind = 5;
    TBufferInputClass interestOnly = rows::payments(d(2024, 2, 1), 100, 12);
    interestOnly.seriesKind = 1;
    const TBufferInputClass plain = rows::loan(d(2024, 1, 1), 1000);
    const Case cases[] = {
        {"compound", ComputeMethod::Normal, Frequency::Monthly, quarterly, false, false,
         "Quarterly Compound", "8.000000"},
        {"interval", ComputeMethod::Canadian, Frequency::Monthly, quarterly, false, false,
         "Quarterly Interval", "8.000000"},
        {"exact", ComputeMethod::Normal, Frequency::Monthly, exact, false, false, "Exact Days",
         "8.000000"},
        {"same", ComputeMethod::Normal, Frequency::Monthly, same, false, false, "", "8.000000"},
        {"step", ComputeMethod::Normal, Frequency::Monthly, stepped, false, false, "Amount Step",
         "100.000000"},
        {"interest only", ComputeMethod::Normal, Frequency::Monthly, interestOnly, false, false,
         "", "Interest Only"},
        {"points", ComputeMethod::Normal, Frequency::Monthly, plain, true, true,
         "Points and Fees", "1000.000000"},
        {"plain", ComputeMethod::Normal, Frequency::Monthly, plain, true, false, "",
         "1000.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buf;
        buf.setComputeMethod(c.method);
        buf.setCompounding(c.document);
        buf.computeSettings().pointsPercent = c.points ? 1.5 : 0;
        if (!c.first)
            buf.addRow(plain, true);
        buf.addRow(c.row, c.first);
        const TBufferInputClass& r = *buf.row(buf.rowCount());
        EXPECT_EQ(r.description, c.description);
        EXPECT_EQ(r.amountText, c.amountText);
        EXPECT_EQ(r.periodIndex, code(r.period) - 1);
        EXPECT_EQ(r.lineNumber, buf.rowCount());
    }
}

TEST(CashBufferRows, EndDatesAndDefaultDates) {
    // Calendar: 31 Jan + 2 months keeps to month ends (31 Mar); 12 monthly payments from
    // 1 Feb 2024 end 1 Jan 2025.
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::payments(d(2024, 1, 31), 100, 3), false);
    EXPECT_EQ(buf.row(2)->endDate, d(2024, 3, 31));
    EXPECT_EQ(buf.row(2)->endDateText, "3/31/2024");
    EXPECT_EQ(buf.row(2)->dayOfMonth, 31);

    buf.addRow(rows::payments(0, 50, 1), false);
    buf.defaultDate(3); // previous row: 3 monthly occurrences from 31 Jan
    EXPECT_EQ(buf.row(3)->date, d(2024, 4, 30));
    EXPECT_EQ(buf.row(3)->dateText, "4/30/2024");

    buf.row(3)->monthEnd = 1;
    buf.row(3)->dayOfMonth = 31;
    buf.dateAfterPrevious(3, Frequency::Quarterly); // 31 Jan + 3 quarters at month ends
    EXPECT_EQ(buf.row(3)->date, d(2024, 10, 31));

    buf.defaultDate(1);
    EXPECT_EQ(buf.row(1)->date, d(2024, 1, 15)); // today of the fixture's clock

    buf.setDateOnePeriodAfter(false);
    buf.defaultDate(2);
    EXPECT_EQ(buf.row(2)->date, d(2024, 1, 15)); // the first row's date
}

TEST(CashBufferRows, CompoundingAndSinglePeriods) {
    Buffer buf;
    buf.setCompounding(Frequency::Monthly);
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 100, 4), false);
    TBufferInputClass rc = rows::rateChange(d(2024, 6, 1), 9, code(Frequency::Quarterly));
    buf.addRow(rc, false);
    buf.addRow(rows::payments(d(2024, 7, 1), 100, 1, Frequency::Weekly), false);
    TBufferInputClass exact = rows::rateChange(d(2024, 8, 1), 9, code(Frequency::ExactSimple));
    buf.addRow(exact, false);
    buf.addRow(rows::payments(d(2024, 9, 1), 100, 1, Frequency::Weekly), false);

    buf.propagateCompounding();
    const Frequency entered[] = {Frequency::Monthly,   Frequency::Monthly,
                                 Frequency::Quarterly, Frequency::Quarterly,
                                 Frequency::ExactSimple, Frequency::ExactSimple};
    const Frequency engine[] = {Frequency::Monthly,   Frequency::Monthly,
                                Frequency::Quarterly, Frequency::Quarterly,
                                Frequency::Monthly,   Frequency::Monthly};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(buf.row(i)->enteredCompounding, entered[i - 1]);
        EXPECT_EQ(buf.row(i)->compounding, engine[i - 1]);
    }

    buf.setSinglePeriods();
    // Single rows and rate changes take the compounding in force as their period;
    // Exact/Simple gives Monthly; series keep their own period.
    const Frequency periods[] = {Frequency::Monthly,   Frequency::Monthly,
                                 Frequency::Quarterly, Frequency::Quarterly,
                                 Frequency::Monthly,   Frequency::Monthly};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(buf.row(i)->period, periods[i - 1]);
    }

    // A Daily document gives Monthly single periods.
    buf.setCompounding(Frequency::Daily);
    buf.setSinglePeriods();
    EXPECT_EQ(buf.row(1)->period, Frequency::Monthly);
}

TEST(CashBufferRows, DatesOutOfOrder) {
    // Row dates chosen by hand: a series' last date counts, a single row's date counts.
    struct Case {
        const char* name;
        double secondDate;
        int secondNumber;
        double thirdDate;
        int row;
        bool expected;
    };
    const Case cases[] = {
        {"first row never", d(2024, 2, 1), 12, d(2025, 2, 1), 1, false},
        {"in order", d(2024, 2, 1), 12, d(2025, 2, 1), 2, false},
        {"series runs past the next row", d(2024, 2, 1), 12, d(2024, 12, 1), 2, true},
        {"next row sees it too", d(2024, 2, 1), 12, d(2024, 12, 1), 3, true},
        {"before the loan", d(2023, 12, 1), 1, d(2024, 3, 1), 2, true},
        {"same day is fine", d(2024, 1, 1), 1, d(2024, 1, 1), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buf;
        buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
        buf.addRow(rows::payments(c.secondDate, 100, c.secondNumber), false);
        buf.addRow(rows::payments(c.thirdDate, 100, 1), false);
        EXPECT_EQ(buf.datesOutOfOrder(c.row), c.expected);
    }
}

// ---------------------------------------------------------------------------------
// Write-back

TEST(CashBufferWriteBack, SolvedAmountGoesIntoTheSeries) {
    // 888.49: level payment of 10,000 at 1 % a month over 12 months (closed form
    // 10000 * 0.01 / (1 - 1.01^-12) = 888.4879), the last one adjusted by the rounding.
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 2, 1), 0, 12)), false);
    std::vector<double> amounts(12, 888.49);
    amounts.back() = 888.48;
    fillSolvedInputs(buf.engineInputs(), amounts, true);
    buf.setComputed(888.49L, 12);

    buf.writeBack();
    ASSERT_EQ(buf.rowCount(), 2);
    const TBufferInputClass& r = *buf.row(2);
    EXPECT_DOUBLE_EQ(r.amount, 888.49);
    EXPECT_EQ(r.amountText, "888.49");
    EXPECT_EQ(r.valueUnknown, 0);
    EXPECT_EQ(r.number, 12);
    EXPECT_EQ(r.endDate, d(2025, 1, 1));
    // The rows of before are kept with their markers.
    EXPECT_EQ(buf.previousUnknowns().row(2)->amountText, "Unknown");
    EXPECT_EQ(buf.unknownMarkers(), (std::vector<std::string>{"0", "11"}));
}

TEST(CashBufferWriteBack, SolvedNumberAndItsEndDate) {
    // 1,000 repaid by 100 a month at 12 %: the number solve ends at 11 occurrences.
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::unknownNumber(rows::payments(d(2024, 2, 1), 100, 1)), false);
    fillSolvedInputs(buf.engineInputs(), std::vector<double>(11, 100), false);
    buf.setComputed(0, 11);

    buf.writeBack();
    const TBufferInputClass& r = *buf.row(2);
    EXPECT_EQ(r.number, 11);
    EXPECT_EQ(r.numberText, "11");
    EXPECT_EQ(r.valueUnknown, 0);
    EXPECT_EQ(r.endDate, d(2024, 12, 1));
    EXPECT_EQ(r.endDateText, "12/1/2024");
    EXPECT_DOUBLE_EQ(r.amount, 100);
}

TEST(CashBufferWriteBack, BalloonInputBecomesAPaymentRow) {
    Buffer buf;
    buf.setRoundingOption(RoundingOption::Balloon);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 888.48, 12), false);
    fillSolvedInputs(buf.engineInputs(), std::vector<double>(12, 888.48), false);
    buf.engineInputs().add(single(FlowKind::Repayment, d(2025, 2, 1), 0.07));
    buf.setComputed(0, 13);

    buf.writeBack();
    ASSERT_EQ(buf.rowCount(), 3);
    EXPECT_EQ(buf.row(2)->number, 12);
    const TBufferInputClass& balloon = *buf.row(3);
    EXPECT_EQ(balloon.eventType, EventType::Payment);
    EXPECT_DOUBLE_EQ(balloon.amount, 0.07);
    EXPECT_EQ(balloon.amountText, "0.07");
    EXPECT_EQ(balloon.number, 1);
    EXPECT_EQ(balloon.lineNumber, 3);
    // The default date rule: one period after the series' last occurrence.
    EXPECT_EQ(balloon.date, d(2025, 2, 1));
    EXPECT_EQ(balloon.description, "");
    EXPECT_FALSE(balloon.series.has_value());
}

TEST(CashBufferWriteBack, AdjustedLastOccurrenceIsGivenBackUnderBalloon) {
    Buffer buf;
    buf.setRoundingOption(RoundingOption::Balloon);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 888.49, 12), false);
    std::vector<double> amounts(12, 888.49);
    amounts.back() = 888.60;
    fillSolvedInputs(buf.engineInputs(), amounts, false);
    buf.setComputed(0, 12);

    buf.writeBack();
    ASSERT_EQ(buf.rowCount(), 3);
    EXPECT_EQ(buf.row(2)->number, 11);
    EXPECT_EQ(buf.row(2)->endDate, d(2024, 12, 1));
    EXPECT_DOUBLE_EQ(buf.row(3)->amount, 888.60);
    EXPECT_EQ(buf.row(3)->date, d(2025, 1, 1));
}

TEST(CashBufferWriteBack, AdjustedFirstPaymentIsSplitOff) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 2, 1), 0, 12)), false);
    std::vector<double> amounts(12, 888.49);
    amounts.front() = 900.25;
    fillSolvedInputs(buf.engineInputs(), amounts, true);
    buf.setComputed(888.49L, 12);

    buf.writeBack();
    ASSERT_EQ(buf.rowCount(), 3);
    EXPECT_DOUBLE_EQ(buf.row(2)->amount, 900.25);
    EXPECT_EQ(buf.row(2)->number, 1);
    EXPECT_EQ(buf.row(2)->date, d(2024, 2, 1));
    EXPECT_DOUBLE_EQ(buf.row(3)->amount, 888.49);
    EXPECT_EQ(buf.row(3)->number, 11);
    EXPECT_EQ(buf.row(3)->date, d(2024, 3, 1));
    EXPECT_EQ(buf.row(3)->endDate, d(2025, 1, 1));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(buf.row(i)->lineNumber, i);
}

TEST(CashBufferWriteBack, InputsThatDoNotMatchTheRowsAreRefused) {
    struct Case {
        const char* name;
        std::size_t payments;
        const char* message;
    };
    const Case cases[] = {{"rows beyond the inputs", 0, "Error"},
                          {"series beyond the inputs", 5, "Error expanding cash flows."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buf;
        buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
        buf.addRow(rows::payments(d(2024, 2, 1), 100, 12), false);
        fillSolvedInputs(buf.engineInputs(), std::vector<double>(c.payments, 100), false);
        try {
            buf.writeBack();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// ---------------------------------------------------------------------------------
// Compute entry

TEST(CashBufferCompute, EngineFailureLeavesTheRowsAsTheyWere) {
    // A rate change on the first row is refused by the engine (code 1010).
    Buffer buf;
    buf.setNominalRate(12);
    buf.addRow(rows::rateChange(d(2024, 1, 1), 9), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 2, 1), 0, 12)), false);
    buf.row(1)->compounding = Frequency::Quarterly;
    const TBufferInputsList before = buf.rows();
    EXPECT_THROW(buf.compute(), ECashScheduleException);
    ASSERT_EQ(buf.rowCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const TBufferInputClass& a = *buf.row(i);
        const TBufferInputClass& b = *before.row(i);
        EXPECT_EQ(a.amount, b.amount);
        EXPECT_EQ(a.amountText, b.amountText);
        EXPECT_EQ(a.valueUnknown, b.valueUnknown);
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.compounding, b.compounding);
        EXPECT_EQ(a.date, b.date);
    }
    EXPECT_DOUBLE_EQ(buf.nominalRate(), 12);
}

// Nothing outside the dates and amounts a row may hold goes into a calculation or comes
// out of it: the engine refuses with "Invalid inputs." (1046) and the rows stay as they
// were, so no document that would not read back can be saved.
TEST(CashBufferCompute, ValuesOutsideTheRangesAreRefused) {
    struct Case {
        const char* what;
        double rate; // percent
        std::vector<TBufferInputClass> rows;
    };
    const Case cases[] = {
        // The typo year of a pasted date (out of order, checking suspended): the solved
        // number made the loan's amount -9.14 x 10^53.
        {"a payment dated in the year 225", 6.5,
         {rows::loan(d(2025, 1, 1), 200000),
          rows::unknownNumber(rows::payments(d(225, 2, 1), 1500, 1))}},
        {"an amount above 999,999,999.99", 6.5,
         {rows::loan(d(2025, 1, 1), 1000000000.00),
          rows::unknownAmount(rows::payments(d(2025, 2, 1), 0, 12))}},
        // 240 monthly payments from 2/1/9990 would run to 2010 years past 9999; they
        // were all dated 12/31/9999 and the payment solved as 936.42 for 1,264.14.
        {"a series running past 12/31/9999", 6.5,
         {rows::loan(d(9990, 1, 1), 200000),
          rows::unknownAmount(rows::payments(d(9990, 2, 1), 0, 240))}},
        // 200,000 at 65 % for a hundred years: 200,000 x 1.0541667^1200 is about
        // 6.2 x 10^32, beyond the largest amount.
        {"a solved amount beyond the largest", 65,
         {rows::loan(d(2025, 1, 1), 200000),
          rows::unknownAmount(rows::payments(d(2125, 1, 1), 0, 1))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer buf;
        buf.setNominalRate(c.rate);
        buf.setCompounding(Frequency::Monthly);
        bool first = true;
        for (const TBufferInputClass& r : c.rows) {
            buf.addRow(r, first);
            first = false;
        }
        const TBufferInputsList before = buf.rows();
        try {
            buf.compute();
            ADD_FAILURE() << "calculated";
        } catch (const ECashScheduleException& e) {
            EXPECT_EQ(e.code(), 1046);
            EXPECT_STREQ(e.what(), "Invalid inputs.");
        }
        ASSERT_EQ(buf.rowCount(), static_cast<int>(c.rows.size()));
        for (int i = 1; i <= buf.rowCount(); ++i) {
            EXPECT_EQ(buf.row(i)->amountText, before.row(i)->amountText);
            EXPECT_EQ(buf.row(i)->numberText, before.row(i)->numberText);
        }
        EXPECT_TRUE(buf.transactions().empty());
    }
    // The largest amount itself is taken.
    Buffer buf;
    buf.setNominalRate(6);
    buf.addRow(rows::loan(d(2025, 1, 1), 999999999.99), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2025, 2, 1), 0, 360)), false);
    EXPECT_NO_THROW(buf.compute());
}

TEST(CashBufferCompute, UnknownPaymentRoundTrip) {
    // 10,000 at 12 % compounded monthly, 12 monthly payments: level payment 888.49
    // (closed form 10000 * 0.01 / (1 - 1.01^-12) = 888.4879, rounded to cents).
    Buffer buf;
    buf.setNominalRate(12);
    buf.setCompounding(Frequency::Monthly);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::unknownAmount(rows::payments(d(2024, 2, 1), 0, 12)), false);
    buf.compute();

    ASSERT_EQ(buf.rowCount(), 2);
    EXPECT_NEAR(buf.row(2)->amount, 888.49, 0.001);
    EXPECT_EQ(buf.row(2)->amountText, "888.49");
    EXPECT_EQ(buf.row(2)->valueUnknown, 0);
    EXPECT_NEAR(static_cast<double>(buf.solvedAmount()), 888.49, 0.001);
    EXPECT_EQ(buf.transactions().size(), 13u);
    // Payments repay the loan: total principal 10,000, interest = payments - 10,000.
    EXPECT_NEAR(buf.totalPrincipal(), 10000, 0.005);
    EXPECT_NEAR(buf.totalInterest(), buf.totalPayments() - 10000, 0.005);

    TRowCommands commands(buf);
    commands.restoreUnknowns();
    EXPECT_EQ(buf.row(2)->amountText, "Unknown");
    EXPECT_EQ(buf.row(2)->valueUnknown, -1);
}

TEST(CashBufferCompute, SolvedRateChangeRatesReturnToPercent) {
    Buffer buf;
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::rateChange(d(2024, 3, 1), 0.085), false); // a fraction after compute
    buf.rateChangeRowsToPercent();
    EXPECT_DOUBLE_EQ(buf.row(2)->amount, 8.5);
    EXPECT_EQ(buf.row(2)->amountText, "8.5");
    EXPECT_DOUBLE_EQ(buf.row(1)->amount, 1000);
}

TEST(CashBufferCompute, UnknownNumberShowsTheSolvedNumberAndEndDate) {
    // 1,000 repaid by 100 a month at 1 % a month: n = -ln(1 - 1000 * 0.01 / 100) / ln(1.01)
    // = 10.59, so 11 payments, the last one smaller (left to the rounding option).
    Buffer buf;
    buf.setNominalRate(12);
    buf.addRow(rows::loan(d(2024, 1, 1), 1000), true);
    buf.addRow(rows::unknownNumber(rows::payments(d(2024, 2, 1), 100, 1)), false);
    buf.compute();
    ASSERT_EQ(buf.rowCount(), 2);
    const TBufferInputClass& r = *buf.row(2);
    EXPECT_EQ(r.number, 11);
    EXPECT_EQ(r.numberText, "11");
    EXPECT_EQ(r.valueUnknown, 0);
    EXPECT_EQ(r.endDate, d(2024, 12, 1));
    EXPECT_EQ(r.endDateText, "12/1/2024");
    EXPECT_EQ(buf.unknownMarkers(), (std::vector<std::string>{"0", "12"}));
}

TEST(CashBufferCompute, BalloonLineEndsWithAnExtraPaymentRow) {
    // 888.48 is a little under the level payment 888.4879, so a few cents stay on the
    // last line and the Balloon option adds a line one month after the last payment.
    Buffer buf;
    buf.setNominalRate(12);
    buf.setRoundingOption(RoundingOption::Balloon);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 888.48, 12), false);
    buf.compute();
    ASSERT_EQ(buf.rowCount(), 3);
    ASSERT_EQ(buf.transactions().size(), 14u);
    const TBufferInputClass& balloon = *buf.row(3);
    EXPECT_EQ(balloon.eventType, EventType::Payment);
    EXPECT_EQ(balloon.date, d(2025, 2, 1));
    EXPECT_EQ(balloon.number, 1);
    // The row holds what the schedule's balloon line pays.
    EXPECT_NEAR(balloon.amount, static_cast<double>(buf.transactions().back().payment), 0.005);
    EXPECT_GT(balloon.amount, 0.01);
    EXPECT_LT(balloon.amount, 0.20);
    EXPECT_EQ(buf.row(2)->number, 12);
}

TEST(CashBufferCompute, LoanPaidOffEarlyEndsTheSeries) {
    // Twelve payments of 1,000 on 10,000 at 1 % a month, then 500 in March 2025: by hand
    // (interest to cents) ten payments leave 584.01, and the eleventh, on 1 December,
    // pays the 584.01 and its 5.84 of interest. The twelfth payment and the row after the
    // series are not needed (the last payment, the 500, was -1,442.68).
    Buffer buf;
    buf.setNominalRate(12);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 1000, 12), false);
    buf.addRow(rows::payments(d(2025, 3, 1), 500, 1), false);
    buf.compute();
    ASSERT_EQ(buf.transactions().size(), 12u);
    EXPECT_NEAR(static_cast<double>(buf.transactions()[10].balance), 584.01, 0.001);
    EXPECT_NEAR(static_cast<double>(buf.transactions().back().payment), 589.85, 0.001);
    EXPECT_NEAR(static_cast<double>(buf.transactions().back().balance), 0, 0.001);
    ASSERT_EQ(buf.rowCount(), 2);
    const TBufferInputClass& r = *buf.row(2);
    EXPECT_EQ(r.number, 11);
    EXPECT_EQ(r.numberText, "11");
    EXPECT_EQ(r.endDate, d(2024, 12, 1));
    EXPECT_DOUBLE_EQ(r.amount, 1000);
    EXPECT_NEAR(buf.totalPrincipal(), 10000, 0.005);
}

TEST(CashBufferCompute, SolvedNominalRateIsKeptAsAFraction) {
    // Payments of 888.49 repay 10,000 over 12 months at 12 % compounded monthly (the
    // level-payment closed form above), so the rate search ends near 0.12.
    Buffer buf;
    buf.setRateUnknown(true);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    buf.addRow(rows::payments(d(2024, 2, 1), 888.49, 12), false);
    buf.compute();
    EXPECT_FALSE(buf.rateUnknown());
    EXPECT_NEAR(buf.nominalRate(), 0.12, 0.0001);
    EXPECT_EQ(buf.rowCount(), 2);
}

TEST(CashBufferCompute, OneRowGivesNoLinesAndNoError) {
    Buffer buf;
    buf.setNominalRate(12);
    buf.addRow(rows::loan(d(2024, 1, 1), 10000), true);
    EXPECT_NO_THROW(buf.compute());
    EXPECT_TRUE(buf.transactions().empty());
    ASSERT_EQ(buf.rowCount(), 1);
    EXPECT_DOUBLE_EQ(buf.row(1)->amount, 10000);
}
