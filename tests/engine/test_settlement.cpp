// A solved value must settle the cash flow under the schedule's own rates: the payment,
// the number and the rate found by the solvers, amortized again, leave no more than a
// cent per payment. Figures come from the annuity formulas written out in each comment
// (L i / (1 - (1 + i)^-n), n = -ln(1 - L i / A) / ln(1 + i)) with the rate each interval
// is charged.
#include "engine_exceptions.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace fixture;

namespace {

long double annuity(long double loan, long double i, int n) {
    return loan * i / (1 - std::pow(1 + i, -static_cast<long double>(n)));
}

long double periodsToRepay(long double loan, long double payment, long double i) {
    return -std::log(1 - loan * i / payment) / std::log(1 + i);
}

TCashInputClass loanOfPeriod(double date, double amount, Frequency period) {
    TCashInputClass x = loan(date, amount);
    x.period = period;
    return x;
}

} // namespace

// Weekly and twice-monthly payments after a loan dated monthly, first payment four days
// after the loan, "Reduce First". The payment is the annuity of the payment period's
// equivalent rate (the first period counted as a full one), 52 weeks at
// w = 1.01^(12/52) - 1: 204.2517; 24 half months at h = 1.01^(1/2) - 1: 443.1389. The
// first payment is that less a full period's interest (10,000 w = 22.99, 10,000 h =
// 49.88) plus the 4 days at 12 %/360 (4 x 3.33 = 13.32). The closed form at the loan's 1 %
// a month gave 247.56 and 470.73, and a last payment of -2,055.10.
TEST(SolvedPaymentSettles, PaymentsOfAnotherPeriodThanTheLoanUnderReduceFirst) {
    struct Case {
        const char* name;
        Frequency period;
        int n;
        long double i;
        double payment, firstPayment;
    };
    const Case cases[] = {
        {"weekly", Frequency::Weekly, 52, std::pow(1.01L, 12.0L / 52) - 1, 204.25,
         204.25 - 22.99 + 13.32},
        {"twice monthly", Frequency::TwiceMonthly, 24, std::sqrt(1.01L) - 1, 443.14,
         443.14 - 49.88 + 13.32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(annuity(10000, c.i, c.n), c.payment, 0.005);
        auto l = list({loan(d(2024, 1, 1), 10000),
                       unknownAmount(payments(d(2024, 1, 5), 0, c.n, c.period))});
        TComputeSettings s = settings(12);
        s.shortPeriodPaid = ShortPeriodPaid::ReduceFirst;
        const auto r = computeCashFlow(l, s);
        SCOPED_TRACE(describe(r));
        EXPECT_NEAR(r.solvedAmount, c.payment, 1e-9);
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.n) + 1);
        EXPECT_NEAR(r.lines[1].interest, 13.32, 1e-9);
        EXPECT_NEAR(r.lines[1].payment, c.firstPayment, 1e-9);
        EXPECT_LT(std::fabs(r.residual), 0.01 * c.n);
        EXPECT_NEAR(r.lines.back().payment, c.payment, 0.01 * c.n);
    }
}

// "Reduce First" under daily compounding (360-day year): a loan on 15 January, 360 monthly
// payments Unknown from 1 February at 12 %, d = 0.12/360 a day. The solve takes the first
// period as a full one, the 31 days from 1 January: the payment P is the loan over the sum
// of (1 + d)^-D_k, D_k the days from 1 January to the k-th payment, to the cent. The first
// payment is P less the full period's interest round(L ((1 + d)^31 - 1)) plus the 17 days
// at round(L d); every later line charges round(b ((1 + d)^days - 1)). The schedule
// written here leaves what the engine leaves, within cent rounding as under monthly
// compounding.
// The full period counted as one day gave 156.87 against 103.59 for 10,000 and a residual
// of 116.33 (1,273.54 on 100,000).
TEST(SolvedPaymentSettles, ReduceFirstUnderDailyCompounding) {
    const long double daily = 0.12L / 360;
    for (const double amount : {10000.0, 100000.0}) {
        SCOPED_TRACE(amount);
        std::vector<double> dates;
        for (int k = 0; k < 360; ++k)
            dates.push_back(d(2024 + (1 + k) / 12, (1 + k) % 12 + 1, 1));
        long double discount = 0;
        for (const double date : dates)
            discount += std::pow(1 + daily, -(date - d(2024, 1, 1)));
        const long double payment = roundCents(amount / discount);
        const long double reduced = payment -
                                    roundCents(amount * (std::pow(1 + daily, 31) - 1)) +
                                    17 * roundCents(amount * daily);
        long double b = amount + 17 * roundCents(amount * daily) - reduced;
        for (std::size_t k = 1; k < dates.size(); ++k)
            b += roundCents(b * (std::pow(1 + daily, dates[k] - dates[k - 1]) - 1)) - payment;

        auto l = list({loan(d(2024, 1, 15), amount),
                       unknownAmount(payments(d(2024, 2, 1), 0, 360))},
                      Frequency::Daily);
        TComputeSettings s = settings(12, Frequency::Daily);
        s.shortPeriodPaid = ShortPeriodPaid::ReduceFirst;
        s.roundingOption = RoundingOption::OpenBalance;
        const auto r = computeCashFlow(l, s);
        SCOPED_TRACE(describe(r));
        EXPECT_NEAR(r.solvedAmount, payment, 1e-9);
        ASSERT_EQ(r.lines.size(), 361u);
        EXPECT_NEAR(r.lines[1].interest, 17 * roundCents(amount * daily), 1e-9);
        EXPECT_NEAR(r.lines[1].payment, reduced, 1e-9);
        EXPECT_LT(r.lines[1].payment, payment);
        EXPECT_NEAR(r.residual, b, 1e-9);
        // A payment rounded to the cent, and each line's interest, leave at most half a
        // cent grown to the end: 0.01 s(360) at about 1 % a month, 34.9.
        EXPECT_LT(std::fabs(r.residual), 0.01L * (std::pow(1.01L, 360) - 1) / 0.01L);
    }
}

// Canadian, annual basis: the schedule charges 5 %/12 a month, so the payment is the
// annuity of 300,000 at i = 0.05/12 over 300 months, 1,753.7717 (the closed form at
// 1.05^(1/12) - 1 gave 1,734.41 and left 11,529.31). Entering it and solving the loan
// gives the loan back to within the cent the payment was rounded by (300 months at most
// 0.005 each, discounted: below 0.005 x 300).
TEST(SolvedPaymentSettles, CanadianAnnualBasisPaysAtTheRateItCharges) {
    TComputeSettings s = settings(5);
    s.computeMethod = ComputeMethod::Canadian;
    s.canadianBasis = Frequency::Annually;
    EXPECT_NEAR(annuity(300000, 0.05L / 12, 300), 1753.77, 0.005);
    auto l = list({loan(d(2024, 1, 1), 300000), unknownAmount(payments(d(2024, 2, 1), 0, 300))});
    const auto r = computeCashFlow(l, s);
    EXPECT_NEAR(r.solvedAmount, 1753.77, 1e-9);
    EXPECT_LT(std::fabs(r.residual), 3.0);
    EXPECT_NEAR(r.lines[1].interest, 1250.00, 1e-9);

    auto back = list({unknownAmount(loan(d(2024, 1, 1), 0)), payments(d(2024, 2, 1), 1753.77, 300)});
    const auto loanBack = computeCashFlow(back, s);
    EXPECT_NEAR(loanBack.solvedAmount, 300000, 1.5);
}

// ---- Payments more frequent than the compounding -----------------------------------

// A loan row dated at the compounding (semiannual, annual, quarterly) and repaid monthly
// from one month later: the first month is a regular month at the equivalent monthly rate
// i = (1 + x/c)^(c/12) - 1, not 31 odd days of simple interest (1,506.94 and 2.58).
//   350,000 at 5 % semiannually: i = 1.025^(1/6) - 1, interest 1,443.37; with 2,035.62
//     a month, n = -ln(1 - 350,000 i / 2,035.62) / ln(1 + i) = 300.0;
//   500 at 6 % annually: i = 1.06^(1/12) - 1, interest 2.43;
//   100,000 at 6 % quarterly: i = 1.015^(1/3) - 1, interest 497.52; with 700 a month,
//     n = 249.7, so 250.
// The same loans with the loan row dated monthly give the same figures.
TEST(PaymentsMoreFrequentThanCompounding, ARegularFirstMonthAndTheNumberSolve) {
    struct Case {
        const char* name;
        double loan, ratePercent;
        Frequency compounding;
        int perYear;
        double firstInterest, payment;
        int n;
    };
    const Case cases[] = {
        {"350,000 semiannual", 350000, 5, Frequency::Semiannually, 2, 1443.37, 2035.62, 300},
        {"500 annual", 500, 6, Frequency::Annually, 1, 2.43, 0, 0},
        {"100,000 quarterly", 100000, 6, Frequency::Quarterly, 4, 497.52, 700, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long double i =
            std::pow(1 + c.ratePercent / 100 / c.perYear, c.perYear / 12.0L) - 1;
        EXPECT_NEAR(c.loan * i, c.firstInterest, 0.005);
        for (Frequency loanPeriod : {c.compounding, Frequency::Monthly}) {
            SCOPED_TRACE(code(loanPeriod));
            auto l = list({loanOfPeriod(d(2024, 1, 1), c.loan, loanPeriod),
                           unknownAmount(payments(d(2024, 2, 1), 0, 300))},
                          c.compounding);
            const auto paid = computeCashFlow(l, settings(c.ratePercent, c.compounding));
            EXPECT_NEAR(paid.lines[1].interest, c.firstInterest, 1e-9);
            EXPECT_NEAR(paid.solvedAmount, roundCents(annuity(c.loan, i, 300)), 1e-9);
            EXPECT_LT(std::fabs(paid.residual), 3.0);
            if (c.n == 0)
                continue;
            EXPECT_NEAR(periodsToRepay(c.loan, c.payment, i), c.n, 0.5);
            auto counted = list({loanOfPeriod(d(2024, 1, 1), c.loan, loanPeriod),
                                 unknownNumber(payments(d(2024, 2, 1), c.payment, 1))},
                                c.compounding);
            const auto r = computeCashFlow(counted, settings(c.ratePercent, c.compounding));
            EXPECT_EQ(r.totalPeriods, c.n);
            ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(c.n) + 1);
            EXPECT_NEAR(r.lines[1].interest, c.firstInterest, 1e-9);
            // The last payment takes what is left: a whole regular one when the count
            // comes out whole (350,000), a part of one otherwise.
            const long double exact = periodsToRepay(c.loan, c.payment, i);
            if (std::fabs(exact - c.n) < 0.01) {
                EXPECT_NEAR(r.lines.back().payment, c.payment, 0.01 * c.n);
            }
            EXPECT_GT(r.lines.back().payment, 0);
            EXPECT_LE(r.lines.back().payment, c.payment + 0.01 * c.n);
            EXPECT_NEAR(r.lines.back().balance, 0, 1e-9);
        }
    }
}

// ---- Totals ---------------------------------------------------------------------------

namespace {
struct ColumnSums {
    long double payments = 0, principal = 0, interest = 0;
};
ColumnSums sumColumns(const TTransactionsList& lines) {
    ColumnSums s;
    for (const TTransactionClass& t : lines) {
        s.payments += t.payment;
        s.principal += t.principal;
        s.interest += t.interest;
    }
    return s;
}
} // namespace

// The totals of a schedule are the sums of its columns, whatever the rounding option did
// to the last line and whatever the method: 10,000 at 12 % with twelve payments of 880
// (about 100 left over) and of 900 (about 150 overpaid). "Ignore" moved the last interest
// without its total, U.S. Rule, Canadian and Rule of 78 left a balloon line out of theirs.
TEST(Totals, EqualTheColumnsTheyTotal) {
    const ComputeMethod methods[] = {ComputeMethod::Normal, ComputeMethod::USRule,
                                     ComputeMethod::Canadian, ComputeMethod::Rule78};
    const RoundingOption options[] = {RoundingOption::LastPayment, RoundingOption::FirstLoan,
                                      RoundingOption::Balloon, RoundingOption::OpenBalance,
                                      RoundingOption::Ignore};
    for (ComputeMethod method : methods)
        for (RoundingOption option : options)
            for (double payment : {880.0, 900.0}) {
                SCOPED_TRACE(std::to_string(code(method)) + " option " +
                             std::to_string(static_cast<int>(option)) + " payment " +
                             std::to_string(payment));
                auto l = list({loan(d(2024, 1, 1), 10000), payments(d(2024, 2, 1), payment, 12)});
                TComputeSettings s = settings(12);
                s.computeMethod = method;
                s.roundingOption = option;
                const auto r = computeCashFlow(l, s);
                SCOPED_TRACE(describe(r));
                const ColumnSums sums = sumColumns(r.lines);
                EXPECT_NEAR(r.totalPayments, sums.payments, 1e-6);
                EXPECT_NEAR(r.totalPrincipal, sums.principal, 1e-6);
                EXPECT_NEAR(r.totalInterest, sums.interest, 1e-6);
                EXPECT_NEAR(r.lines.back().totalInterest, sums.interest, 1e-6);
            }
}

// Amounts of 10^12: a loan of 10^12 at 12 % over 360 months. Summed in 64-bit floats
// the totals drifted by cents from the columns (each addition rounds to 2^-11 near 10^12).
TEST(Totals, HoldToTheCentOnVeryLargeAmounts) {
    auto l = list({loan(d(2024, 1, 1), 1e12), unknownAmount(payments(d(2024, 2, 1), 0, 360))});
    const auto r = computeCashFlow(l, settings(12));
    const ColumnSums sums = sumColumns(r.lines);
    EXPECT_NEAR(r.totalPayments, sums.payments, 0.001);
    EXPECT_NEAR(r.totalPrincipal, sums.principal, 0.001);
    EXPECT_NEAR(r.totalInterest, sums.interest, 0.001);
    EXPECT_NEAR(r.totalPrincipal, 1e12, 0.001);
}

// ---- Cross-checks over the grid of cash flows -----------------------------------------

namespace {

std::string frequencyText(Frequency f) {
    return std::to_string(code(f));
}

struct FirstPeriodCase {
    const char* name;
    int shiftDays; // days added to the regular first payment date (shorter for weekly)
    OddDaysPaid oddDays;
    ShortPeriodPaid shortPeriod;
    bool paymentsStayLevel; // every payment is the solved amount
};

} // namespace

// The invariant that caught the solved payments above: for a grid of cash flows (payment
// periods weekly to annually, compoundings, the four methods, first periods regular, long
// under each odd-days option, and short when reduced), solving the payment and amortizing
// leaves less than a cent per payment on the last line; and solving the rate for that
// payment and then the payment at that rate gives the payment back. "No Reduction" is
// left out on purpose: it keeps a full payment for a short period, so it overpays. U.S.
// Rule searches its payment: no cent either side of it leaves a smaller residual.
TEST(CrossCheck, SolvedPaymentSettlesAndRateRoundTrips) {
    const Frequency periods[] = {Frequency::Weekly,       Frequency::BiWeekly,
                                 Frequency::TwiceMonthly, Frequency::Every4Weeks,
                                 Frequency::Monthly,      Frequency::BiMonthly,
                                 Frequency::Quarterly,    Frequency::FourMonth,
                                 Frequency::Semiannually, Frequency::Annually};
    const Frequency compoundings[] = {Frequency::Monthly,      Frequency::Quarterly,
                                      Frequency::Semiannually, Frequency::Annually,
                                      Frequency::Weekly,       Frequency::Daily,
                                      Frequency::ExactSimple};
    const ComputeMethod methods[] = {ComputeMethod::Normal, ComputeMethod::USRule,
                                     ComputeMethod::Canadian, ComputeMethod::Rule78};
    const FirstPeriodCase firsts[] = {
        {"regular", 0, OddDaysPaid::Amortized, ShortPeriodPaid::ReduceAll, true},
        {"long, amortized", 10, OddDaysPaid::Amortized, ShortPeriodPaid::ReduceAll, true},
        {"long, with first", 10, OddDaysPaid::WithFirst, ShortPeriodPaid::ReduceAll, false},
        {"long, with origination", 10, OddDaysPaid::WithOrigination, ShortPeriodPaid::ReduceAll,
         true},
        {"short, reduce all", -10, OddDaysPaid::Amortized, ShortPeriodPaid::ReduceAll, true},
        {"short, reduce first", -10, OddDaysPaid::Amortized, ShortPeriodPaid::ReduceFirst, false},
    };
    const double loanDate = d(2024, 1, 1);
    for (ComputeMethod method : methods)
        for (Frequency compounding : compoundings) {
            // The Canadian method compounds at its basis, semiannual or annual.
            if (method == ComputeMethod::Canadian && compounding != Frequency::Semiannually &&
                compounding != Frequency::Annually)
                continue;
            for (Frequency period : periods)
                for (const FirstPeriodCase& first : firsts) {
                    const int n = periodsPerYear(period) >= 12 ? 24 : 8;
                    TcalcDateMathEx dates;
                    dates.setReference(loanDate);
                    const int shift = period <= Frequency::Every4Weeks ? first.shiftDays / 4
                                                                       : first.shiftDays;
                    const double firstPayment = dates.stepForward(period, loanDate) + shift;
                    SCOPED_TRACE("method " + std::to_string(static_cast<int>(method)) +
                                 " compounding " + frequencyText(compounding) + " period " +
                                 frequencyText(period) + " " + first.name);
                    TComputeSettings s = settings(9, compounding);
                    s.computeMethod = method;
                    if (method == ComputeMethod::Canadian) {
                        s.compounding = Frequency::Monthly;
                        s.canadianBasis = compounding;
                    }
                    s.oddDaysPaid = first.oddDays;
                    s.shortPeriodPaid = first.shortPeriod;
                    s.roundingOption = RoundingOption::OpenBalance;
                    const Frequency listCompounding =
                        method == ComputeMethod::Canadian ? Frequency::Monthly : compounding;
                    TCashInputClass advance = loan(loanDate, 10000);
                    advance.period = period;
                    auto l = list({advance, unknownAmount(payments(firstPayment, 0, n, period))},
                                  listCompounding);
                    const auto paid = computeCashFlow(l, s);
                    SCOPED_TRACE(describe(paid));
                    EXPECT_LT(std::fabs(paid.residual), 0.01 * n);
                    if (!first.paymentsStayLevel)
                        continue;
                    if (method == ComputeMethod::USRule)
                        for (const double cent : {-0.01, 0.01}) {
                            auto entered = list({advance, payments(firstPayment,
                                                                   static_cast<double>(paid.solvedAmount) + cent,
                                                                   n, period)},
                                                listCompounding);
                            EXPECT_LE(std::fabs(paid.residual),
                                      std::fabs(computeCashFlow(entered, s).residual) + 1e-9)
                                << "a cent " << cent << " from the solved payment";
                        }

                    TComputeSettings rs = s;
                    rs.rateUnknown = true;
                    rs.nominalRatePercent = 0;
                    auto known =
                        list({advance, payments(firstPayment, static_cast<double>(paid.solvedAmount),
                                                n, period)},
                             listCompounding);
                    const auto rated = computeCashFlow(known, rs);
                    ASSERT_TRUE(rated.rateSolved);
                    TComputeSettings again = s;
                    again.nominalRatePercent = rated.solvedRate * 100;
                    auto l2 = list({advance, unknownAmount(payments(firstPayment, 0, n, period))},
                                   listCompounding);
                    const auto back = computeCashFlow(l2, again);
                    EXPECT_NEAR(back.solvedAmount, paid.solvedAmount, 0.011);
                }
        }
}

// Payments more frequent than the compounding, with the loan row dated at the compounding
// (a daily compounding dates it at the payment period): over compoundings x payment
// periods x the unknown, a regular first period carries exactly one period's interest,
// 10,000 ((1 + x/c)^(c/p) - 1) with c and p the compoundings and payments a year (daily:
// (1 + x/360)^days - 1); solving and amortizing leaves under a cent per payment; the
// number and the rate solved for the solved payment give the count and the rate back.
TEST(CrossCheck, PaymentsMoreFrequentThanTheCompounding) {
    const Frequency compoundings[] = {Frequency::Monthly, Frequency::Quarterly,
                                      Frequency::Semiannually, Frequency::Annually,
                                      Frequency::Daily};
    const Frequency periods[] = {Frequency::Weekly, Frequency::TwiceMonthly, Frequency::Monthly,
                                 Frequency::Quarterly};
    const double loanDate = d(2024, 1, 1);
    for (Frequency compounding : compoundings)
        for (Frequency period : periods) {
            SCOPED_TRACE("compounding " + frequencyText(compounding) + " period " +
                         frequencyText(period));
            const int n = period == Frequency::Quarterly ? 40 : 120;
            TcalcDateMathEx dates;
            dates.setReference(loanDate);
            const double firstPayment = dates.stepForward(period, loanDate);
            TCashInputClass advance = loan(loanDate, 10000);
            advance.period = compounding == Frequency::Daily ? period : compounding;
            const TComputeSettings s = settings(9, compounding);
            long double i;
            if (compounding == Frequency::Daily)
                i = std::pow(1 + 0.09L / 360, static_cast<long double>(firstPayment - loanDate)) - 1;
            else
                i = std::pow(1 + 0.09L / periodsPerYear(compounding),
                             static_cast<long double>(periodsPerYear(compounding)) /
                                 periodsPerYear(period)) -
                    1;

            auto l = list({advance, unknownAmount(payments(firstPayment, 0, n, period))}, compounding);
            const auto paid = computeCashFlow(l, s);
            SCOPED_TRACE(describe(paid));
            EXPECT_NEAR(paid.lines[1].interest, roundCents(10000 * i), 1e-9);
            EXPECT_LT(std::fabs(paid.residual), 0.01 * n);
            const double payment = static_cast<double>(paid.solvedAmount);

            auto counted =
                list({advance, unknownNumber(payments(firstPayment, payment, 1, period))}, compounding);
            const auto byNumber = computeCashFlow(counted, s);
            EXPECT_EQ(byNumber.totalPeriods, n);
            EXPECT_NEAR(byNumber.lines.back().payment, payment, 0.01 * n);

            TComputeSettings rs = s;
            rs.rateUnknown = true;
            rs.nominalRatePercent = 0;
            auto known = list({advance, payments(firstPayment, payment, n, period)}, compounding);
            const auto rated = computeCashFlow(known, rs);
            ASSERT_TRUE(rated.rateSolved);
            EXPECT_NEAR(rated.solvedRate, 0.09, 1e-4);
        }
}

// The rate grid: loans of 100,000 repaid monthly, quarterly and weekly (compounded at the
// payment period) at 0.5 % to 60 % a year over 1 to 40 years, under each method. The
// payment is solved, then the rate from that payment. The rate comes back to 4 decimals
// (the payment's cent moves it by well under 10^-5 on 100,000), and the rate reported
// settles the cash flow: the loan's final balance at that rate, L (1 + i)^n - P s_n(i) with
// i the rate per payment the method charges (x/m; Canadian, on its semiannual basis,
// (1 + x/2)^(2/m) - 1), is within a cent per payment. The search from 10 % on the final
// balance found no rate for most of the high rates over long terms, and reported roots
// below -100 % a period.
TEST(CrossCheck, RateGrid) {
    const Frequency periods[] = {Frequency::Monthly, Frequency::Quarterly, Frequency::Weekly};
    const double rates[] = {0.5, 2, 6, 12, 24, 36, 60};
    const int years[] = {1, 3, 10, 25, 40};
    const ComputeMethod methods[] = {ComputeMethod::Normal, ComputeMethod::USRule,
                                     ComputeMethod::Canadian, ComputeMethod::Rule78};
    const double loanDate = d(2024, 1, 1);
    for (ComputeMethod method : methods)
        for (Frequency period : periods)
            for (double ratePercent : rates)
                for (int term : years) {
                    SCOPED_TRACE("method " + std::to_string(static_cast<int>(method)) +
                                 " period " + frequencyText(period) + " rate " +
                                 std::to_string(ratePercent) + " years " + std::to_string(term));
                    const int m = periodsPerYear(period);
                    const int n = m * term;
                    TcalcDateMathEx dates;
                    dates.setReference(loanDate);
                    const double firstPayment = dates.stepForward(period, loanDate);
                    TComputeSettings s = settings(ratePercent, period);
                    s.computeMethod = method;
                    s.canadianBasis = Frequency::Semiannually;
                    TCashInputClass advance = loan(loanDate, 100000);
                    advance.period = period;
                    auto l = list({advance, unknownAmount(payments(firstPayment, 0, n, period))},
                                  period);
                    const long double payment = computeCashFlow(l, s).solvedAmount;

                    TComputeSettings rs = s;
                    rs.rateUnknown = true;
                    rs.nominalRatePercent = 0;
                    auto known = list({advance, payments(firstPayment, static_cast<double>(payment),
                                                         n, period)},
                                      period);
                    const auto rated = computeCashFlow(known, rs);
                    ASSERT_TRUE(rated.rateSolved);
                    EXPECT_NEAR(rated.solvedRate, ratePercent / 100, 5e-5);

                    const long double x = rated.solvedRate;
                    const long double i = method == ComputeMethod::Canadian
                                              ? std::pow(1 + x / 2, 2.0L / m) - 1
                                              : x / m;
                    const long double growth = std::pow(1 + i, n);
                    const long double fv = 100000 * growth - payment * (growth - 1) / i;
                    EXPECT_LT(std::fabs(fv), 0.01 * n)
                        << "payment " << static_cast<double>(payment) << " rate "
                        << static_cast<double>(x);
                }
}
