// Engine records: the inputs a schedule is built from, its lines, settings and results.
//
// Conventions used throughout the engine:
// - dates are day serials (see calc_date_math_ex.h), whole days only;
// - amounts in engine inputs are positive currency units; the flow kind says whether a
//   flow advances (+1 in present-value sums) or repays (-1);
// - a rate-change input carries its new annual rate as a fraction in `amount`;
// - every amount, rate and balance inside a schedule is long double; amounts that reach
//   a schedule line are rounded to cents (roundCents).
#pragma once

#include "calc_date_math_ex.h"
#include "codes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Carried records: the engine copies them with their input and never reads them.
struct TInt_Bal_Class {
    std::int32_t word1 = 0, word2 = 0;
    std::array<long double, 5> values{};
    std::int32_t word3 = 0, word4 = 0;
    bool operator==(const TInt_Bal_Class&) const = default;
};
struct TEscrowClass {
    bool operator==(const TEscrowClass&) const = default;
};
struct TLateFeeClass {
    bool operator==(const TLateFeeClass&) const = default;
};
struct TCCInterestClass {
    bool operator==(const TCCInterestClass&) const = default;
};

// Parameters of one special series.
struct TSpecialSeriesClass {
    std::string amountText;           // base amount as text (at most 15 characters)
    double existingNoteBalance = 0;   // Existing Fixed
    double existingNoteRate = 0;      // Existing Fixed, percent
    double amountStep = 0;            // Amount Step: change per level
    std::int32_t amountStepCount = 0; // payments before each change
    double percentStep = 0;           // Percent Step: fraction in the engine, percent in rows
    std::int32_t percentStepCount = 0;
    std::int32_t skipPayCount = 0;             // Skip Series: payments before a skip
    std::int32_t skipCount = 0;                // payments skipped
    double skipAmount = 0;                     // amount during the skip
    double monthlySkipAmount = 0;              // Monthly Skip: amount in a skipped month
    std::array<std::uint8_t, 12> skipMonths{}; // January first
    std::array<std::int32_t, 4> reserved{};    // carried unchanged
    bool operator==(const TSpecialSeriesClass&) const = default;
};

// One engine input: a series of equal, equally spaced flows or a single flow.
// Owned records are held by value (std::optional), so copies are deep by construction.
class TCashInputClass {
public:
    std::int16_t number = 0;        // occurrences; -1 marks the number as the unknown
    std::int16_t amountUnknown = 0; // -1 when the amount (a rate change: its rate) is unknown
    std::int16_t rateUnknown = 0;   // -1 when the rate in force here is the unknown
    FlowKind flowKind = FlowKind::Advance;
    Frequency period = Frequency::Monthly;
    Frequency compounding = Frequency::Monthly;
    SpecialSeries specialSeries = SpecialSeries::None;
    double amount = 0;
    double date = 0;
    double endDate = 0;
    std::int32_t wholePeriods = 0;
    std::int32_t oddDays = 0;
    long double periodicRate = 0;
    long double dailyRate = 0;
    std::uint8_t simpleInterest = 0;
    std::uint8_t monthEnd = 0;
    std::int32_t dayOfMonth = 0;
    std::optional<TInt_Bal_Class> intBal;
    std::optional<TSpecialSeriesClass> series;
    std::optional<TEscrowClass> escrow;
    std::optional<TLateFeeClass> lateFee;
    std::optional<TCCInterestClass> ccInterest;
    std::int32_t rowNumber = -1; // 1-based document row; -1 for inputs the engine makes
    std::int16_t wasUnknown = 0; // amountUnknown as it was when the computation started

    int sign() const { return flowKind == FlowKind::Repayment ? -1 : 1; }
    // The anchor its occurrences are stepped with.
    TSeriesAnchor anchor() const { return {monthEnd != 0, dayOfMonth}; }
    bool isRateChange() const { return flowKind == FlowKind::RateChange; }
    bool isAdvance() const { return flowKind == FlowKind::Advance; }
    bool isRepayment() const { return flowKind == FlowKind::Repayment; }
};

// One computed schedule line. The long doubles come first and the small fields last, so
// the record carries no padding between them (304 bytes).
struct TTransactionClass {
    long double payment = 0;
    long double advance = 0;
    long double principal = 0;
    long double interest = 0;
    long double interestPaid = 0;
    long double unpaidInterest = 0;
    long double principalBalance = 0;
    long double netChange = 0;
    long double balance = 0;
    long double rate = 0; // annual rate in force, fraction
    long double periodicRate = 0;
    long double dailyRate = 0;
    // Running totals, summed in extended precision so that they equal the columns they
    // total also for amounts of 10^12.
    long double totalPayments = 0;
    long double totalAdvances = 0;
    long double totalPrincipal = 0;
    long double totalInterest = 0;
    double date = 0;
    double accrualDate = 0; // Rule of 78 only
    double wholePeriods = 0;
    std::int32_t rowNumber = -1;
    std::int16_t lineNumber = 0;
    std::int16_t oddDays = 0;
    Frequency period = Frequency::Monthly;
    Frequency compounding = Frequency::Monthly;
    FlowKind flowKind = FlowKind::Advance;
    SpecialSeries specialSeries = SpecialSeries::None;
    std::uint8_t simpleInterest = 0;
    std::uint8_t solvedAmount = 0;
    std::uint8_t rateUnknown = 0;
};

using TTransactionsList = std::vector<TTransactionClass>;

// One interval as it was last counted: the count's arguments and its result.
struct TMeasuredInterval {
    bool valid = false;
    Frequency code = Frequency::Continuous;
    double later = 0;
    double earlier = 0;
    TSeriesAnchor anchor;
    int whole = 0;
    int oddDays = 0;
};

// The dates one series stepped to when it was split last: a series of the same period,
// first date and anchor split again (a trial of a number search) takes them from here
// instead of stepping the calendar anew.
struct TSteppedDates {
    Frequency period = Frequency::Continuous;
    double first = 0;
    TSeriesAnchor anchor;
    std::vector<double> dates; // the second occurrence's date onward
};

// Storage a list keeps for splitting its series again (and for the lines a rate search
// builds once) without allocating anew; it holds no items between calculations and is
// never copied with the list. It also keeps the interval
// counts of the last measurement: the same dates counted again (the second measurement
// of a calculation, the next calculation of a document) take the count from there.
struct TSpareInputs {
    std::vector<TCashInputClass> items;
    std::vector<TMeasuredInterval> intervals;
    // The lines of a rate search as built, before any trial amortized them.
    TTransactionsList lines;
    // The dates of the series split last, the oldest replaced first.
    std::vector<TSteppedDates> steppedDates;
    std::size_t nextSteppedSlot = 0;
    TSpareInputs() = default;
    TSpareInputs(const TSpareInputs&) {}
    TSpareInputs& operator=(const TSpareInputs&) { return *this; }
    TSpareInputs(TSpareInputs&&) noexcept = default;
    TSpareInputs& operator=(TSpareInputs&&) noexcept = default;
    ~TSpareInputs() = default;
};

// Owning list of engine inputs.
class TCashInputsList {
public:
    std::vector<TCashInputClass> items;
    TSpareInputs spare;
    // The anchor of the series split last. A merge steps the end date of the series it
    // joins with this anchor and gives the series its preferred day, not the series' own;
    // results depend on that, so it is kept (and copied with the list) as it always was.
    TSeriesAnchor splitAnchor;
    bool monthEndRule = true; // last days of 30-day months and of February count as month ends

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    TCashInputClass& operator[](std::size_t i) { return items[i]; }
    const TCashInputClass& operator[](std::size_t i) const { return items[i]; }
    TCashInputClass& back() { return items.back(); }
    void add(TCashInputClass input) { items.push_back(std::move(input)); }
    void clear() { items.clear(); }
};


// Settings handed to a schedule before or by Setup.
struct TScheduleSettings {
    long double nominalRate = 0; // fraction
    bool rateUnknown = false;
    Frequency compounding = Frequency::Continuous;
    bool simpleInterest = false;
    int daysInYear = 360;
    int cents = 2;
    ComputeMethod computeMethod = ComputeMethod::Normal;
    long double pointsFraction = 0;
    int prepaidDays = 0;
    long double otherCharges = 0;
    OddDaysPaid oddDaysPaid = OddDaysPaid::Amortized;
    ShortPeriodPaid shortPeriodPaid = ShortPeriodPaid::ReduceAll;
    RoundingOption roundingOption = RoundingOption::LastPayment;
    bool balanceSearchByDate = false;
    Frequency canadianBasis = Frequency::Semiannually;
    CanadianOddDays canadianOddDays = CanadianOddDays::Simple;
};

// Holds a rounding option at a value for a scope (the trials of a search), and puts the
// one it found back however the scope is left.
class TScopedRounding {
public:
    TScopedRounding(RoundingOption& option, RoundingOption held) : m_option(option), m_saved(option) {
        m_option = held;
    }
    ~TScopedRounding() { m_option = m_saved; }
    TScopedRounding(const TScopedRounding&) = delete;
    TScopedRounding& operator=(const TScopedRounding&) = delete;

private:
    RoundingOption& m_option;
    RoundingOption m_saved;
};

// What the borrower pays at closing besides the schedule's payments: prepaid finance
// charges, which the borrower receives that much less of the loan for.
struct TPrepaidFinanceCharges {
    long double points = 0;          // the loan amount x the points fraction
    long double fees = 0;            // one-time fees ("Other Charges")
    long double prepaidInterest = 0; // interest of the prepaid days
    long double oddDaysInterest = 0; // odd days' interest paid with the origination
    long double total() const { return points + prepaidInterest + oddDaysInterest + fees; }
};

// Results read by the driver after compute().
struct TScheduleResults {
    long double solvedAmount = 0;
    int totalPeriods = 0;
    long double solvedRate = 0; // nominal, fraction
    bool rateSolved = false;
    long double solvedRateChangeRate = 0;
    bool rateChangeRateSolved = false;
    long double apr = 0; // percent
    long double residual = 0;
    long double totalPrincipal = 0;
    long double totalPayments = 0;
    long double totalInterest = 0;
    TPrepaidFinanceCharges prepaidCharges;
    long double finalPrincipal = 0; // principal-and-interest split of the last line
    long double interestDue = 0;
    int trialSchedules = 0; // schedules the number search built to find its count
    // The balance was paid off before the last occurrence: the lines and inputs after the
    // one that paid it off were dropped.
    bool paidOffEarly = false;
};

// Amount shaping of the amount-step, percent-step, skip and monthly-skip series while a
// series is split into single flows. Counters run across the whole splitting pass.
class TSeriesExpansion {
public:
    // Sets the amount of `next`, the occurrence that follows `current`.
    void nextAmount(TCashInputClass& current, TCashInputClass& next);

private:
    int m_stepCounter = 0;
    int m_payCounter = 0;
    int m_skipCounter = 0;
    bool m_skipping = false;
};

// The regular amount of a series: its amount text when it has one, else `fallback`.
long double seriesRegularAmount(const TCashInputClass& input, long double fallback);

// Most lines one schedule may have (its lines are numbered with 16 bits).
inline constexpr long long kMaxScheduleLines = 32767;
