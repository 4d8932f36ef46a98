// Extra payments and scenario comparison on the 30-year mortgage example: 200,000 at
// 6.5 % (360-day year, so i = 0.065/12 a month), 1,264.14 a month from 2/1/2025.
//
// Expected figures come from an independent amortization inside the test (interest
// rounded to the cent each month, the payment taken off, the last payment what is
// owed), which gives the published figures of the plan: 360 payments and 255,085.82 of
// interest before; 100 more every month: 293 payments, the last 812.56, 199,141.44; 10,000
// with payment 12: 315 payments, the last 236.23, 47,909.63 saved; the same keeping the end
// date: 348 payments of 1,200.21, the last 1,204.75, 12,238.52 saved.
#include "document_test_env.h"

#include "buf_tamsel.h"
#include "calculate_command.h"
#include "extra_payment_plan.h"
#include "scenario_comparison.h"
#include "scenario_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

double date(int y, int m, int d) { return serialFromCivil(y, m, d); }

double cents(double v) { return std::round(v * 100) / 100; }

// The reference: a level-payment loan paid monthly from 2/1/2025, with `extra(n)` paid
// beside payment n, until the balance is gone (or `maxPayments`).
struct Amortized {
    int payments = 0;
    double last = 0;
    double interest = 0;
};
Amortized amortize(double principal, double annualRate, std::function<double(int)> payment,
                   std::function<double(int)> extra, int maxPayments = 10000) {
    const double i = annualRate / 12;
    Amortized a;
    double balance = principal;
    for (int n = 1; n <= maxPayments; ++n) {
        const double interest = cents(balance * i);
        a.interest += interest;
        const double due = cents(balance + interest);
        const double paid = payment(n) + extra(n);
        a.payments = n;
        if (due <= paid + 1e-9 || n == maxPayments) {
            a.last = due;
            break;
        }
        balance = cents(due - paid);
    }
    a.interest = cents(a.interest);
    return a;
}

// The level payment that repays `balance` over `n` months (the annuity formula).
double annuity(double balance, double annualRate, int n) {
    const double i = annualRate / 12;
    return cents(balance * i / (1 - std::pow(1 + i, -n)));
}

class ExtraPayments : public DocumentEnvTest {
protected:
    void SetUp() override {
        DocumentEnvTest::SetUp();
        m_doc = std::make_unique<TbufTamsel>(nullptr);
        m_doc->openFromFile(std::string(TAMSEL_EXAMPLES) + "/mortgage-30y-payment-unknown.tm1");
    }
    TbufTamsel& doc() { return *m_doc; }

private:
    std::unique_ptr<TbufTamsel> m_doc;
};

} // namespace

TEST_F(ExtraPayments, TheReferenceGivesTheExampleAsItStands) {
    const Amortized a = amortize(200000, 0.065, [](int) { return 1264.14; }, [](int) { return 0.0; });
    EXPECT_EQ(a.payments, 360);
    EXPECT_DOUBLE_EQ(a.last, 1259.56);
    EXPECT_DOUBLE_EQ(a.interest, 255085.82);
    EXPECT_DOUBLE_EQ(annuity(200000, 0.065, 360), 1264.14);
}

TEST_F(ExtraPayments, WorkedFiguresOfTheThreePlans) {
    const Amortized before =
        amortize(200000, 0.065, [](int) { return 1264.14; }, [](int) { return 0.0; });
    // The balance after payment 12 and the 10,000, and the payment that keeps the end date.
    double balance12 = 200000;
    for (int n = 1; n <= 12; ++n)
        balance12 = cents(balance12 + cents(balance12 * 0.065 / 12) - 1264.14);
    balance12 -= 10000;
    const double lowered = annuity(balance12, 0.065, 348);

    struct Case {
        const char* name;
        TExtraPaymentPlan plan;
        Amortized expected;
        double regular;
        int extras;
    };
    const Case cases[] = {
        {"100 every month, keep the payment",
         {100, date(2025, 2, 1), ExtraRepeat::Monthly, 0, ExtraKeep::Payment},
         amortize(200000, 0.065, [](int) { return 1264.14; }, [](int) { return 100.0; }),
         1264.14, 292},
        {"10,000 once with payment 12, keep the payment",
         {10000, date(2026, 1, 1), ExtraRepeat::Once, 0, ExtraKeep::Payment},
         amortize(200000, 0.065, [](int) { return 1264.14; },
                  [](int n) { return n == 12 ? 10000.0 : 0.0; }),
         1264.14, 1},
        {"10,000 once with payment 12, keep the end date",
         {10000, date(2026, 1, 1), ExtraRepeat::Once, 0, ExtraKeep::EndDate},
         amortize(200000, 0.065, [&](int n) { return n <= 12 ? 1264.14 : lowered; },
                  [](int n) { return n == 12 ? 10000.0 : 0.0; }, 360),
         lowered, 1},
    };
    // The published figures, so that the reference itself is held to them.
    EXPECT_EQ(cases[0].expected.payments, 293);
    EXPECT_DOUBLE_EQ(cases[0].expected.last, 812.56);
    EXPECT_DOUBLE_EQ(cases[0].expected.interest, 199141.44);
    EXPECT_EQ(cases[1].expected.payments, 315);
    EXPECT_DOUBLE_EQ(cases[1].expected.last, 236.23);
    EXPECT_DOUBLE_EQ(cents(before.interest - cases[1].expected.interest), 47909.63);
    EXPECT_DOUBLE_EQ(lowered, 1200.21);
    EXPECT_DOUBLE_EQ(cases[2].expected.last, 1204.75);
    EXPECT_DOUBLE_EQ(cents(before.interest - cases[2].expected.interest), 12238.52);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TExtraPaymentOutcome out = planExtraPayments(doc(), c.plan);
        EXPECT_EQ(out.before.payments, 360);
        EXPECT_DOUBLE_EQ(out.before.payoffDate, date(2055, 1, 1));
        EXPECT_DOUBLE_EQ(out.before.regularPayment, 1264.14);
        EXPECT_DOUBLE_EQ(out.before.lastPayment, 1259.56);
        EXPECT_DOUBLE_EQ(out.before.totalInterest, 255085.82);

        EXPECT_EQ(out.after.payments, c.expected.payments);
        EXPECT_DOUBLE_EQ(cents(out.after.lastPayment), c.expected.last);
        EXPECT_DOUBLE_EQ(cents(out.after.totalInterest), c.expected.interest);
        EXPECT_DOUBLE_EQ(cents(out.interestSaved), cents(before.interest - c.expected.interest));
        EXPECT_DOUBLE_EQ(out.after.regularPayment, c.regular);
        EXPECT_EQ(out.extraPayments, c.extras);
        // The payoff date is payment n's date: n - 1 months after 2/1/2025.
        const int m = c.expected.payments - 1 + 1;
        EXPECT_DOUBLE_EQ(out.after.payoffDate, date(2025 + m / 12, m % 12 + 1, 1));
    }
    // The document itself is left as it was: its payment is still the Unknown.
    EXPECT_TRUE(doc().row(2)->amountIsUnknown());
}

// The rows of the plan are ordinary rows: put into the document, they calculate to the
// same schedule, and the loan is repaid in full.
TEST_F(ExtraPayments, TheRowsCalculateToThePlannedSchedule) {
    for (ExtraKeep keep : {ExtraKeep::Payment, ExtraKeep::EndDate}) {
        SCOPED_TRACE(keep == ExtraKeep::Payment ? "keep payment" : "keep end date");
        const TExtraPaymentOutcome out = planExtraPayments(
            doc(), {250, date(2025, 7, 1), ExtraRepeat::Yearly, 5, keep});
        TbufTamsel planned(nullptr);
        planned.openFromFile(std::string(TAMSEL_EXAMPLES) + "/mortgage-30y-payment-unknown.tm1");
        planned.rows().items = out.rows;
        planned.renumberRows();
        ASSERT_EQ(calculateDocument(planned, false), CalculateOutcome::Calculated);
        EXPECT_FALSE(rowsOutOfOrder(planned));
        EXPECT_DOUBLE_EQ(planned.totalInterest(), out.after.totalInterest);
        EXPECT_DOUBLE_EQ(planned.totalPrincipal(), 200000);
        EXPECT_NEAR(static_cast<double>(planned.transactions().back().balance), 0, 0.005);
        EXPECT_EQ(out.extraPayments, 5);
        // Five extra payments of 250 and what the loan still took: they add up.
        EXPECT_NEAR(planned.totalPayments(), 200000 + out.after.totalInterest, 0.005);
        EXPECT_GT(out.interestSaved, 0);
        if (keep == ExtraKeep::EndDate) {
            EXPECT_DOUBLE_EQ(out.after.payoffDate, out.before.payoffDate);
            EXPECT_LT(out.after.regularPayment, 1264.14);
        } else {
            EXPECT_LT(out.after.payoffDate, out.before.payoffDate);
        }
    }
}

// With the first payment itself, keeping the end date: the first payment stays a single
// row of 1,264.14, the other 359 are solved again for the balance 200,000 - 180.81 - 100 =
// 199,719.19 (payment 1 takes 1,083.33 of interest, 180.81 of principal).
TEST_F(ExtraPayments, KeepingTheEndDateFromTheFirstPayment) {
    const TExtraPaymentOutcome out =
        planExtraPayments(doc(), {100, date(2025, 2, 1), ExtraRepeat::Once, 0, ExtraKeep::EndDate});
    EXPECT_DOUBLE_EQ(out.after.regularPayment, annuity(199719.19, 0.065, 359));
    EXPECT_DOUBLE_EQ(out.after.payoffDate, date(2055, 1, 1));
    EXPECT_EQ(out.after.payments, 360);
    EXPECT_EQ(out.rows[1].number, 1);
    EXPECT_EQ(out.rows[1].endDate, 0);
}

TEST_F(ExtraPayments, PlansThatDoNotFitTheLoanAreRefused) {
    struct Case {
        const char* name;
        TExtraPaymentPlan plan;
        const char* text;
    };
    const Case cases[] = {
        {"no amount", {0, date(2025, 2, 1), ExtraRepeat::Once, 0, ExtraKeep::Payment},
         kExtraAmountText},
        {"negative times", {100, date(2025, 2, 1), ExtraRepeat::Monthly, -1, ExtraKeep::Payment},
         kExtraTimesText},
        {"on the loan date", {100, date(2025, 1, 1), ExtraRepeat::Once, 0, ExtraKeep::Payment},
         kExtraDateText},
        {"after the last payment",
         {100, date(2055, 1, 2), ExtraRepeat::Once, 0, ExtraKeep::Payment}, kExtraDateText},
        {"on the last payment, keeping the end date",
         {100, date(2055, 1, 1), ExtraRepeat::Once, 0, ExtraKeep::EndDate}, kExtraDateText},
        {"more than the loan, keeping the end date",
         {300000, date(2025, 3, 1), ExtraRepeat::Once, 0, ExtraKeep::EndDate},
         kExtraPaysOffText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            planExtraPayments(doc(), c.plan);
            ADD_FAILURE() << "accepted";
        } catch (const EExtraPaymentError& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

// A saving plan has no payoff to bring forward.
TEST_F(ExtraPayments, SavingsAreRefused) {
    TbufTamsel savings(nullptr);
    savings.openFromFile(std::string(TAMSEL_EXAMPLES) + "/savings-number-unknown.tm1");
    EXPECT_THROW(planExtraPayments(savings, {100, savings.row(2)->date, ExtraRepeat::Once, 0,
                                             ExtraKeep::Payment}),
                 EExtraPaymentError);
}

// The example beside a copy at 5.5 %: the first scenario's payment, the 5.5 % annuity,
// their interest and the difference; the series end where the loans do.
TEST_F(ExtraPayments, CompareTheExampleWithACopyAtALowerRate) {
    TScenarioComparison comparison;
    comparison.add(doc(), "6.5 %");
    doc().setNominalRate(5.5);
    comparison.add(doc(), "5.5 %");
    ASSERT_EQ(comparison.scenarios().size(), 2U);
    const TScenario& a = comparison.scenarios()[0];
    const TScenario& b = comparison.scenarios()[1];
    const double payment55 = annuity(200000, 0.055, 360);
    const Amortized ref55 =
        amortize(200000, 0.055, [&](int) { return payment55; }, [](int) { return 0.0; }, 360);
    EXPECT_DOUBLE_EQ(a.figures.regularPayment, 1264.14);
    EXPECT_DOUBLE_EQ(a.figures.firstPayment, 1264.14);
    EXPECT_DOUBLE_EQ(b.figures.regularPayment, payment55);
    EXPECT_DOUBLE_EQ(a.figures.totalInterest, 255085.82);
    EXPECT_DOUBLE_EQ(b.figures.totalInterest, ref55.interest);
    EXPECT_DOUBLE_EQ(b.interestDifference, cents(ref55.interest - 255085.82));
    EXPECT_EQ(b.payoffDifferenceMonths, 0);
    EXPECT_EQ(a.interestDifference, 0);
    EXPECT_DOUBLE_EQ(a.figures.totalPaid, 455085.82);
    EXPECT_NEAR(a.figures.apr, 6.5, 0.0005);
    // One point per date: the loan and 360 payments; the balance ends at zero and the
    // cumulative interest at the total.
    ASSERT_EQ(a.balance.size(), 361U);
    EXPECT_DOUBLE_EQ(a.balance.front().value, 200000);
    EXPECT_NEAR(a.balance.back().value, 0, 0.005);
    EXPECT_DOUBLE_EQ(a.cumulativeInterest.back().value, 255085.82);
    EXPECT_DOUBLE_EQ(b.cumulativeInterest.back().date, date(2055, 1, 1));
    // The documents are calculated on copies: the Unknown is still there.
    EXPECT_TRUE(doc().row(2)->amountIsUnknown());
}

// "A copy of this one": the example's figures changed one at a time on a copy, the figure
// solved read back. Expected values from the closed forms of a monthly loan on a 360-day
// year (i = rate / 12 a month): the annuity P i / (1 - (1 + i)^-n) for the payment, its
// inverse for the loan amount, n = -ln(1 - P i / A) / ln(1 + i) for the number of
// payments (n = 237.1 here: 237 payments, the last one takes what is still owed, as the
// amortization reference finds it); solving for the rate must give back the rate the
// payment was made with.
TEST_F(ExtraPayments, ACopyOfTheDocumentChangedAndSolved) {
    struct Case {
        const char* name;
        std::optional<ScenarioFigure> solveFor; // the example's own Unknown when empty
        std::vector<std::pair<ScenarioFigure, double>> changes;
        ScenarioFigure solved;
        double expected;
        double tolerance;
    };
    const double i = 0.065 / 12;
    const Case cases[] = {
        {"rate 5.5 %", {}, {{ScenarioFigure::Rate, 5.5}}, ScenarioFigure::Payment,
         annuity(200000, 0.055, 360), 0},
        {"loan 250,000", {}, {{ScenarioFigure::LoanAmount, 250000}}, ScenarioFigure::Payment,
         annuity(250000, 0.065, 360), 0},
        {"180 payments", {}, {{ScenarioFigure::Payments, 180}}, ScenarioFigure::Payment,
         annuity(200000, 0.065, 180), 0},
        {"number for 1,500", ScenarioFigure::Payments, {{ScenarioFigure::Payment, 1500}},
         ScenarioFigure::Payments, std::round(-std::log(1 - 200000 * i / 1500) / std::log(1 + i)),
         0},
        {"loan for 1,000", ScenarioFigure::LoanAmount, {{ScenarioFigure::Payment, 1000}},
         ScenarioFigure::LoanAmount, 1000 * (1 - std::pow(1 + i, -360)) / i, 0.01},
        {"rate back", ScenarioFigure::Rate, {}, ScenarioFigure::Rate, 6.5, 0.0005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScenarioCopy copy(doc());
        ASSERT_EQ(copy.solved(), ScenarioFigure::Payment);
        ASSERT_NO_THROW(copy.calculate());
        EXPECT_DOUBLE_EQ(copy.value(ScenarioFigure::Payment), 1264.14);
        if (c.solveFor)
            copy.solveFor(*c.solveFor);
        for (const auto& [figure, value] : c.changes)
            copy.set(figure, value);
        ASSERT_EQ(copy.solved(), c.solved);
        ASSERT_NO_THROW(copy.calculate());
        if (c.tolerance == 0) {
            EXPECT_DOUBLE_EQ(copy.value(c.solved), c.expected);
        } else {
            EXPECT_NEAR(copy.value(c.solved), c.expected, c.tolerance);
        }
        if (c.solved == ScenarioFigure::Payments) {
            TScenarioComparison counted;
            counted.add(copy.document(), "");
            const int n = static_cast<int>(c.expected);
            const Amortized ref = amortize(200000, 0.065, [](int) { return 1500.0; },
                                           [](int) { return 0.0; }, n);
            EXPECT_EQ(counted.scenarios()[0].figures.payments, n);
            EXPECT_DOUBLE_EQ(counted.scenarios()[0].figures.lastPayment, ref.last);
        }
        // The payment solved before is entered now at the value it was solved to.
        if (c.solveFor) {
            EXPECT_DOUBLE_EQ(copy.value(ScenarioFigure::Payment),
                             c.changes.empty() ? 1264.14 : c.changes.front().second);
        }
    }
    // The document keeps its Unknown and its rate.
    EXPECT_TRUE(doc().row(2)->amountIsUnknown());
    EXPECT_DOUBLE_EQ(doc().nominalRate(), 6.5);
}

// The copy at 5.5 % watched in a comparison: the column follows the copy, and the
// difference against the example (the 5.5 % interest of an independent amortization less
// 255,085.82) follows with it; a change that cannot be calculated leaves the column.
TEST_F(ExtraPayments, ACopyWatchedInTheComparison) {
    TScenarioComparison comparison;
    comparison.add(doc(), "");
    TScenarioCopy copy(doc());
    comparison.add(copy.document(), "");
    EXPECT_DOUBLE_EQ(comparison.scenarios()[1].interestDifference, 0);
    copy.set(ScenarioFigure::Rate, 5.5);
    comparison.replace(1, copy.document(), "");
    const double payment55 = annuity(200000, 0.055, 360);
    const Amortized ref55 =
        amortize(200000, 0.055, [&](int) { return payment55; }, [](int) { return 0.0; }, 360);
    const TScenario& b = comparison.scenarios()[1];
    EXPECT_DOUBLE_EQ(comparison.scenarios()[0].figures.regularPayment, 1264.14);
    EXPECT_DOUBLE_EQ(b.figures.regularPayment, payment55);
    EXPECT_DOUBLE_EQ(b.figures.totalInterest, ref55.interest);
    EXPECT_DOUBLE_EQ(b.figures.totalPaid, cents(200000 + ref55.interest));
    EXPECT_DOUBLE_EQ(b.interestDifference, cents(ref55.interest - 255085.82));
    copy.set(ScenarioFigure::Payments, 0);
    EXPECT_ANY_THROW(comparison.replace(1, copy.document(), ""));
    EXPECT_DOUBLE_EQ(comparison.scenarios()[1].figures.regularPayment, payment55);
}

TEST(LoanFigures, MonthsBetweenCountsWholeMonths) {
    struct Case {
        double from, to;
        int months;
    };
    const Case cases[] = {
        {date(2055, 1, 1), date(2049, 6, 1), -67},
        {date(2025, 1, 31), date(2025, 2, 28), 0},
        {date(2025, 1, 15), date(2025, 3, 15), 2},
        {date(2025, 3, 15), date(2025, 1, 16), -1},
        {date(2025, 3, 1), date(2025, 3, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monthsBetween(c.from, c.to), c.months);
}
