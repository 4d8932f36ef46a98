// The Rule of 78 method: the finance charge is fixed by the compound-interest
// computation of the cash flow (payments minus the advance), then spread over the
// payments by the sum of the digits. With n equal payments one period apart, payment k
// carries (n + 1 - k) / (n (n + 1) / 2) of it. Unequal payments weigh the digits by
// payment size, and odd days of an interval count as a fraction of a period.
#include "cash_schedule.h"

#include "engine_exceptions.h"

#include <cmath>
#include <vector>

namespace {
// Keeps the first allocation weight above a tie with the second in equal schedules.
constexpr long double kFirstPeriodNudge = 0.0000005L;
} // namespace

void TCash_Schedule_Rule78::setup(TCashInputsList* inputs, bool rateUnknown, bool simpleInterest,
                                  int daysInYear, Frequency compounding, long double nominalRate) {
    TCash_Schedule_Normal::setup(inputs, rateUnknown, simpleInterest, daysInYear, compounding,
                                 nominalRate);
    if (!m_setupDone)
        return;
    const auto& in = inputs->items;
    for (const auto& x : in)
        if (x.isRateChange())
            throw ECashScheduleException(1013);
    for (const auto& x : in)
        if (x.specialSeries != SpecialSeries::None)
            throw ECashScheduleException(1016);
    int advances = 0;
    for (const auto& x : in)
        if (x.isAdvance())
            advances += x.number > 1 ? x.number : 1;
    if (advances > 1)
        throw ECashScheduleException(1014);
}

void TCash_Schedule_Rule78::calculate() {
    if (m_inputs->size() < 2)
        return;
    measureIntervals();
    if (m_unknownKind != UnknownKind::Rate)
        prepareRates();
    solveUnknown();
    if (m_oddDays > 0 && settings.shortPeriodPaid == ShortPeriodPaid::ReduceFirst &&
        m_firstPeriod == FirstPeriod::Short)
        reduceFirstPayment();
    if (settings.roundingOption == RoundingOption::FirstLoan)
        resolveFirstLoanRounding();
    finishInputsAfterSolve();
    if (m_unknownKind == UnknownKind::Number)
        settleLastPayment();
    buildTransactions();
    allocate();
}

// A solved number leaves the overshoot of the last occurrence open. The finance charge
// comes from the compound computation, so that computation settles the last payment
// first; otherwise the overshoot would be spread over the payments as interest.
void TCash_Schedule_Rule78::settleLastPayment() {
    const RoundingOption savedOption = settings.roundingOption;
    settings.roundingOption = RoundingOption::LastPayment;
    buildTransactions();
    TCash_Schedule_Normal::amortize();
    settings.roundingOption = savedOption;
    m_lines.clear();
}

// A short first period: the first payment is solved again over its actual days, the
// other amounts as they now stand.
void TCash_Schedule_Rule78::reduceFirstPayment() {
    auto& in = m_inputs->items;
    for (auto& x : in)
        x.amountUnknown = 0;
    TCashInputClass& first = in[1];
    first.wholePeriods = m_shortWholePeriods;
    first.oddDays = m_oddDays;
    m_oddDays = 0;
    m_shortWholePeriods = 0;
    first.amountUnknown = -1;
    first.amount = 0;
    const UnknownKind savedKind = m_unknownKind;
    m_unknownKind = UnknownKind::OtherAmount;
    const long double a = solveAmount();
    m_unknownKind = savedKind;
    // The first payment alone is re-solved; the solved amount stays the regular payment.
    first.amount = static_cast<double>(a);
    computeOddDaysInterest();
}

void TCash_Schedule_Rule78::allocate() {
    if (m_lines.empty())
        return;
    auto& lines = m_lines;
    const std::size_t n = lines.size() - 1;

    // Odd days paid with the first payment raise a solved first payment.
    if (m_oddDays > 0 && settings.oddDaysPaid == OddDaysPaid::WithFirst &&
        m_firstPeriod == FirstPeriod::Long && m_firstRepaymentLine > 0) {
        TTransactionClass& firstPayment = lines[static_cast<std::size_t>(m_firstRepaymentLine)];
        if (firstPayment.solvedAmount) {
            firstPayment.payment += m_oddDaysInterest;
            writeSolvedPaymentBack(firstPayment.date, firstPayment.payment);
        }
    }

    long double financeCharge = 0;
    for (const auto& line : lines)
        financeCharge += line.payment - line.advance;

    TTransactionClass& origin = lines.front();
    origin.accrualDate = origin.date;
    origin.interest = 0;
    origin.interestPaid = 0;
    origin.principal = origin.payment;
    origin.netChange = origin.balance;
    origin.principalBalance = origin.balance;
    origin.totalPayments = origin.payment;
    origin.totalAdvances = origin.advance;
    origin.totalPrincipal = origin.principal;
    origin.totalInterest = 0;

    if (n > 0)
        allocateFinanceCharge(financeCharge);

    finishAmortize({.roundingWaitsForNumber = false, .splitLastLine = false});
}

// Sum-of-digits shares, weighted by payment size and by the length of each interval.
void TCash_Schedule_Rule78::allocateFinanceCharge(long double financeCharge) {
    auto& lines = m_lines;
    const std::size_t n = lines.size() - 1;

    long double paymentSum = 0;
    for (std::size_t k = 1; k <= n; ++k)
        paymentSum += lines[k].payment;
    const long double average = paymentSum / static_cast<long double>(n);
    // Working values per line, index k for line k (0 unused).
    std::vector<long double> paymentWeight(n + 1, 0);
    for (std::size_t k = 1; k <= n; ++k)
        paymentWeight[k] = average == 0 ? 1 : lines[k].payment / average;

    const TSeriesAnchor accrual = TSeriesAnchor::of(lines[0].date);
    long double position = 0;
    long double digits = 0;
    long double cumulative = 0;
    std::vector<long double> cumulativeWeights(n + 1, 0);
    std::vector<long double> fractionalPeriod(n + 1, 0);
    for (std::size_t k = 1; k <= n; ++k) {
        TTransactionClass& line = lines[k];
        const TTransactionClass& previous = lines[k - 1];
        if (!previous.simpleInterest)
            line.accrualDate = TcalcDateMathEx::next(line.period, previous.accrualDate, accrual);
        else if (k == 1)
            line.accrualDate = line.date;
        else
            line.accrualDate =
                previous.accrualDate + (previous.accrualDate - lines[k - 2].accrualDate);

        const TPeriodCount c = TcalcDateMathEx::count(previous.period, line.date, previous.date,
                                                      TSeriesAnchor::of(previous.date));
        position += c.whole;
        digits += position;
        cumulative += paymentWeight[n + 1 - k];
        cumulativeWeights[k] = cumulative;
        const int perPeriod = daysPerPeriod(line.period);
        fractionalPeriod[k] = c.whole +
                              static_cast<long double>(c.oddDays) / (perPeriod > 0 ? perPeriod : 1) +
                              (k == 1 ? kFirstPeriodNudge : 0);
    }

    long double allocationSum = 0;
    std::vector<long double> allocation(n + 1, 0);
    for (std::size_t k = 1; k <= n; ++k) {
        const long double share = digits != 0 ? cumulativeWeights[n + 1 - k] / digits : 0;
        allocation[k] = fractionalPeriod[k] * share;
        allocationSum += allocation[k];
    }

    for (std::size_t k = 1; k <= n; ++k) {
        TTransactionClass& line = lines[k];
        const TTransactionClass& previous = lines[k - 1];
        line.interest =
            allocationSum != 0 ? roundCents(allocation[k] / allocationSum * financeCharge) : 0;
        line.advance = roundCents(line.advance);
        line.balance = roundCents(line.interest + previous.balance - line.payment + line.advance);
        line.principal = line.payment - line.interest;
        line.interestPaid = line.interest;
        line.principalBalance = line.balance;
        line.netChange = line.advance - line.payment + line.interest;
        addRunningTotals(line, previous);
    }
}
