// The Totals window's sums and the Balance window's answers.
#include "balance_window_logic.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "row_fixture.h"
#include "totals_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

TTransactionClass line(int row, long double advance, long double payment,
                       long double interest = 0, long double principal = 0) {
    TTransactionClass t;
    t.rowNumber = row;
    t.advance = advance;
    t.payment = payment;
    t.interest = t.interestPaid = interest;
    t.principal = principal;
    return t;
}

TEventNames userNames() {
    TEventNames n;
    n.loanPayment = {"Car Loan", "Monthly Pmt", "Trade-in Gap", "Extra Pmt", "Dealer Fee",
                     "Skipped"};
    return n;
}

} // namespace

// Two user loan names and one user payment name: a box per loan name with its own
// group's total, one payment name that captions the payment total itself. Rate-change
// lines add interest but belong to no group.
TEST(TotalsSums, UserNamesAsCaptions) {
    const std::vector<EventType> rowTypes = {EventType::UserLoan1, EventType::UserLoan2,
                                             EventType::UserPayment1, EventType::RateChange};
    const TTransactionsList lines = {
        line(1, 1000, 0),         line(2, 250, 0, 0, 0),       line(3, 0, 400, 12.5, 387.5),
        line(4, 0, 0, 0.75, 0),   line(3, 0, 400, 8.25, 391.75), line(3, 0, 471.47, 4.72, 466.75),
    };
    TColumnLayout layout;
    layout.category = 3;
    const TTotalsSums s = totalsOf(lines, rowTypes, layout, userNames());
    ASSERT_EQ(s.advances.size(), 2u);
    EXPECT_EQ(s.advances[0], (TNamedTotal{"Car Loan", 1000}));
    EXPECT_EQ(s.advances[1], (TNamedTotal{"Trade-in Gap", 250}));
    ASSERT_EQ(s.payments.size(), 1u);
    EXPECT_EQ(s.payments[0].name, "Monthly Pmt");
    EXPECT_NEAR(s.payments[0].total, 1271.47, 1e-9);
    EXPECT_EQ(s.advanceTotalCaption(), "Total from above");
    EXPECT_EQ(s.paymentTotalCaption(), "Monthly Pmt");
    EXPECT_NEAR(s.totalAdvance(), 1250, 1e-9);
    EXPECT_NEAR(s.totalPayment(), 1271.47, 1e-9);
    EXPECT_NEAR(s.interest, 12.5 + 0.75 + 8.25 + 4.72, 1e-9);
    EXPECT_NEAR(s.principalPaid, 1246.0, 1e-9);
    EXPECT_EQ(s.perNameRows(), 2u);
    EXPECT_EQ(s.interestCaption(), "Interest");
    layout.code = 6; // a U.S. Rule layout
    EXPECT_EQ(totalsOf(lines, rowTypes, layout, userNames()).interestCaption(),
              "Interest Accrued");
}

// Names 2 and 3 without name 1: each box still shows its own group's total.
TEST(TotalsSums, BoxesKeepTheirOwnGroups) {
    const std::vector<EventType> rowTypes = {EventType::UserLoan2, EventType::UserLoan3,
                                             EventType::UserPayment1};
    const TTransactionsList lines = {line(1, 700, 0), line(2, 30, 0), line(3, 0, 740)};
    TColumnLayout layout;
    layout.category = 3;
    const TTotalsSums s = totalsOf(lines, rowTypes, layout, userNames());
    ASSERT_EQ(s.advances.size(), 2u);
    EXPECT_EQ(s.advances[0], (TNamedTotal{"Trade-in Gap", 700}));
    EXPECT_EQ(s.advances[1], (TNamedTotal{"Dealer Fee", 30}));
}

// Standard names; a calculated document's totals agree with its schedule.
TEST(TotalsSums, StandardLoanOfADocument) {
    TbufTamsel doc(nullptr);
    doc.setNominalRate(12);
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 1000), true);
    doc.addRow(rows::unknownAmount(rows::payments(rows::d(2024, 2, 15), 0, 3)), false);
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
    const TTotalsSums s = totalsOf(doc);
    EXPECT_EQ(s.category, 1);
    EXPECT_FALSE(s.usRule);
    EXPECT_EQ(s.advanceTotalCaption(), "Loan");
    EXPECT_EQ(s.paymentTotalCaption(), "Payment");
    EXPECT_EQ(s.perNameRows(), 0u);
    EXPECT_NEAR(s.totalAdvance(), 1000, 0.005);
    EXPECT_NEAR(s.totalPayment(), doc.totalPayments(), 0.005);
    EXPECT_NEAR(s.interest, doc.totalInterest(), 0.005);
    EXPECT_NEAR(s.totalPayment(), 1000 + s.interest, 0.005);
}

namespace {

// 1,000 on 15 Jan 2024 at 12 % (1 % a month), three monthly payments from 15 Feb, by
// default Unknown: by hand 340.02, with balances 669.98 (Feb 15), 336.66 (Mar 15) and 0
// (Apr 15, the last payment 340.03, written back on a row of its own).
void threePaymentLoan(TbufTamsel& doc, double payment = 0, int count = 3) {
    doc.setNominalRate(12);
    doc.setClock([] { return rows::d(2024, 1, 15); });
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 1000), true);
    TBufferInputClass pays = rows::payments(rows::d(2024, 2, 15), payment, count);
    doc.addRow(payment == 0 ? rows::unknownAmount(pays) : pays, false);
    doc.recomputeEndDate(2);
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
}

} // namespace

TEST(BalanceWindow, BalanceOnDates) {
    TbufTamsel doc(nullptr);
    threePaymentLoan(doc);
    TBalanceWindowLogic w(doc);
    // Between payments: the principal after 15 Feb and the interest of the 15 days to
    // 1 Mar at 12 % of a 360-day year: 669.98 x 0.12 x 15 / 360 = 3.35.
    const struct {
        const char* name;
        double date;
        double balance, principal, interest;
        const char* message;
    } cases[] = {
        {"before the loan", rows::d(2024, 1, 1), 0, 0, 0, kBalanceBeforeFirstEventText},
        {"on the loan's date", rows::d(2024, 1, 15), 1000, 1000, 0, ""},
        {"on a payment's date", rows::d(2024, 3, 15), 336.66, 336.66, 0, ""},
        {"between payments", rows::d(2024, 3, 1), 673.33, 669.98, 3.35, ""},
        {"after the last payment", rows::d(2024, 6, 1), 0, 0, 0, kBalancePaidOffText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = w.calculate(c.date, false, std::nullopt);
        EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Balance);
        EXPECT_EQ(a.message, c.message);
        EXPECT_NEAR(w.result().balance, c.balance, 0.005);
        EXPECT_NEAR(w.result().principal, c.principal, 0.005);
        EXPECT_NEAR(w.result().interest, c.interest, 0.005);
        EXPECT_FALSE(w.canCreateBalloon());
    }
    // The document itself is left as it was.
    EXPECT_EQ(doc.rowCount(), 2);
}

TEST(BalanceWindow, DateOfABalanceAndItsFailures) {
    TbufTamsel doc(nullptr);
    threePaymentLoan(doc);
    TBalanceWindowLogic w(doc);
    auto a = w.calculate(0, true, 336.66L);
    EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Date);
    EXPECT_EQ(a.message, "");
    EXPECT_EQ(w.queryDate(), rows::d(2024, 3, 15));


    a = w.calculate(rows::d(2024, 3, 1), true, std::nullopt);
    EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Nothing);
    EXPECT_EQ(a.message, kOnlyOneUnknownText);
    // The date Unknown with a balance of 0 means the balance on the picker's date.
    a = w.calculate(rows::d(2024, 3, 15), true, 0.0L);
    EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Balance);
    EXPECT_NEAR(w.balance(), 336.66, 0.005);
}

// A savings balance that never grows to the amount asked for says so and keeps the
// last answer.
TEST(BalanceWindow, BalanceNeverReached) {
    TbufTamsel doc(nullptr);
    doc.setNominalRate(6);
    doc.addRow(rows::make(EventType::Deposit, rows::d(2024, 1, 15), 1000), true);
    doc.addRow(rows::make(EventType::Withdrawal, rows::d(2024, 2, 15), 100, 3), false);
    doc.recomputeEndDate(2);
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
    TBalanceWindowLogic w(doc);
    auto a = w.calculate(rows::d(2024, 3, 1), false, std::nullopt);
    ASSERT_EQ(a.solved, TBalanceWindowLogic::Solved::Balance);
    a = w.calculate(0, true, 5000.0L);
    EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Nothing);
    EXPECT_EQ(a.message, "Balance date for the amount can't be calculated.");
    EXPECT_EQ(w.queryDate(), rows::d(2024, 3, 1));
}

// Two payments of 300 leave a balance open (rounding "Open Balance", so the schedule
// shows it); on 15 May (after the last payment, 15 Mar) the balloon pays it off: the
// calculated cash flow then ends at 0.
TEST(BalanceWindow, CreateBalloonPaysOffTheBalance) {
    TbufTamsel doc(nullptr);
    doc.setRoundingOption(RoundingOption::OpenBalance);
    threePaymentLoan(doc, 300, 2);
    TBalanceWindowLogic w(doc);
    // Not inside the payment series: 1 Mar lies before its last payment.
    w.calculate(rows::d(2024, 3, 1), false, std::nullopt);
    EXPECT_FALSE(w.canCreateBalloon());
    // By hand: 1000 -> 710.00 (Feb 15) -> 417.10 (Mar 15) -> +4.17 (Apr 15)
    // -> 421.27 + 4.21 = 425.48 on 15 May.
    w.calculate(rows::d(2024, 5, 15), false, std::nullopt);
    EXPECT_NEAR(w.balance(), 425.48, 0.005);
    ASSERT_TRUE(w.canCreateBalloon());
    EXPECT_EQ(w.createBalloon(), 3);
    ASSERT_EQ(doc.rowCount(), 3);
    const TBufferInputClass& r = *doc.row(3);
    EXPECT_EQ(r.eventType, EventType::Payment);
    EXPECT_EQ(r.date, rows::d(2024, 5, 15));
    EXPECT_NEAR(r.amount, 425.48, 1e-9);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.dateText, "5/15/2024");

    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
    EXPECT_NEAR(doc.transactions().back().balance, 0, 0.005);
}

// The balance is the calculated schedule's. 200,000 at 6.5 % over 360 payments of
// 1,264.14: the last payment is cut to 1,259.56 so that the schedule ends at 0.00 on
// 1 January 2055. On that date and after it the balance is 0, with no interest accruing
// on an overpayment the schedule never made; a balance left open by "Last Payment"
// rounding does not exist. Before the end the schedule of the rows answers as always.
TEST(BalanceWindow, APaidOffLoanHasNoBalanceAfterItsLastLine) {
    TbufTamsel doc(nullptr);
    doc.openFromFile(std::filesystem::path(TAMSEL_EXAMPLES) / "mortgage-30y-payment-unknown.tm1");
    ASSERT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
    ASSERT_NEAR(doc.transactions().back().payment, 1259.56, 1e-9);
    ASSERT_EQ(doc.transactions().back().date, rows::d(2055, 1, 1));
    TBalanceWindowLogic w(doc);
    for (const double date : {rows::d(2055, 1, 1), rows::d(2055, 2, 1), rows::d(2060, 1, 1)}) {
        SCOPED_TRACE(date);
        const auto a = w.calculate(date, false, std::nullopt);
        EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Balance);
        EXPECT_EQ(w.result().balance, 0);
        EXPECT_EQ(w.result().principal, 0);
        EXPECT_EQ(w.result().interest, 0);
        EXPECT_FALSE(w.canCreateBalloon());
    }
    // The month before: the balance after the December payment, 1,252.77, as the schedule
    // shows it.
    w.calculate(rows::d(2054, 12, 1), false, std::nullopt);
    const TTransactionsList& lines = doc.transactions();
    EXPECT_NEAR(w.result().balance, lines[lines.size() - 2].balance, 1e-9);
    EXPECT_NEAR(w.result().balance, 1252.77, 1e-9);
}

// A cash flow the engine refuses (a rate change under the Rule of 78) answers with the
// engine's message, never with a balance of 0.00 or a date.
TEST(BalanceWindow, AScheduleThatCannotBeComputedSaysWhy) {
    TbufTamsel doc(nullptr);
    doc.setNominalRate(12);
    doc.setComputeMethod(ComputeMethod::Rule78);
    doc.addRow(rows::loan(rows::d(2024, 1, 15), 1000), true);
    doc.addRow(rows::payments(rows::d(2024, 2, 15), 300, 2), false);
    doc.addRow(rows::rateChange(rows::d(2024, 3, 20), 10), false);
    doc.addRow(rows::payments(rows::d(2024, 4, 15), 300, 2), false);
    TBalanceWindowLogic w(doc);
    for (const bool dateUnknown : {false, true}) {
        SCOPED_TRACE(dateUnknown);
        const auto a = w.calculate(rows::d(2024, 3, 1), dateUnknown, dateUnknown ? 500.0L : 0.0L);
        EXPECT_EQ(a.solved, TBalanceWindowLogic::Solved::Nothing);
        EXPECT_EQ(a.message, "Rate change event not allowed with Rule-of-78s.");
        EXPECT_FALSE(w.canCreateBalloon());
    }
}
