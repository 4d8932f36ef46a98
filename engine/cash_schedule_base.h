// The algorithm every amortization method shares. A schedule object lives for one
// computation: setup(), then compute(), then its lines and results are read and the
// object is dropped. The methods derive from it in cash_schedule.h.
#pragma once

#include "bracketed_search.h"
#include "equations.h"
#include "schedule_records.h"

#include <array>
#include <functional>

enum class FirstPeriod : std::uint8_t { Short = 0, Regular = 1, Long = 2 };
enum class UnknownKind : std::uint8_t {
    None = 0,
    FirstAmount = 1,
    Number = 2,
    Rate = 3,
    OtherAmount = 4
};

class TAbstractSchedule {
public:
    virtual ~TAbstractSchedule() = default;
};

class TCash_Schedule_Base : public TAbstractSchedule {
public:
    TCash_Schedule_Base();
    ~TCash_Schedule_Base() override = default;
    TCash_Schedule_Base(const TCash_Schedule_Base&) = delete;
    TCash_Schedule_Base& operator=(const TCash_Schedule_Base&) = delete;

    // Settings the driver hands over before setup().
    TScheduleSettings settings;

    virtual void setup(TCashInputsList* inputs, bool rateUnknown, bool simpleInterest,
                       int daysInYear, Frequency compounding, long double nominalRate);
    // Calculate, then the APR (a failing APR leaves 0).
    void compute();
    virtual void copyTransactions(TTransactionsList* list) const;
    // Hands the lines over without copying; the schedule has none afterwards.
    TTransactionsList takeTransactions();
    // Builds its lines in `storage` (cleared first), so that a caller who keeps the lines
    // of its last calculation and hands them back allocates nothing for the next one.
    void reuseLineStorage(TTransactionsList&& storage);
    const TTransactionsList& lines() const { return m_lines; }
    const TScheduleResults& results() const { return m_results; }

    // The date at which the balance reaches `amount` (after compute()).
    double dateForBalance(long double amount) const;

protected:
    // The common algorithm.
    void prepareRates();
    virtual void setTrialRate(long double rate);
    // The rates of an interval counted in `period` at the annual `rate`: per period of the
    // compounding in force here; the Canadian method spreads its basis rate instead.
    virtual TPeriodicRates ratesFor(Frequency period, Frequency compounding,
                                    long double rate) const;
    // Whether the method has rates for a compounding.
    virtual bool acceptsCompounding(Frequency compounding) const;
    // Error 1012 where the method has no rates for the compounding.
    void requireCompounding(Frequency compounding) const;
    virtual void calculate() = 0;
    virtual void amortize() = 0;
    // Whether amortize() builds the schedule shown, so that its residual is the one to
    // settle; Rule of 78 spreads its finance charge afterwards.
    virtual bool amortizeIsTheSchedule() const { return true; }
    virtual void buildTransactions();
    virtual long double discountKnown();
    virtual long double discountUnknown();
    virtual long double solveAmount();
    virtual void measureIntervals();

    void expandInputs(TCashInputsList& list, int from, int to, bool simpleInterest);
    void mergeInputs(TCashInputsList& list);
    void classifyUnknown();
    void measureEachInterval();
    // The period the interval from p to k is counted in.
    virtual Frequency countingPeriod(const TCashInputClass& p, const TCashInputClass& k) const;
    Frequency ratePeriod(std::size_t i) const;
    // The rate per occurrence interval of a series, for the closed-form number solve.
    virtual long double seriesPeriodicRate(const TCashInputClass& s) const;
    void findFirstRepayment();
    void classifyFirstPeriod(double referenceDate);
    void splitOddDays(double referenceDate);
    void computeOddDaysInterest();
    bool anyDateOutOfOrder() const;

    // Solving the unknown.
    long double solveRate();
    int solveNumber();
    void solveUnknown();
    void solveAndBuild();
    void settleCompoundLine(TTransactionClass& k, const TTransactionClass& p, long double interest);
    void finishInputsAfterSolve();
    void refuseSeries(SpecialSeries kind) const;
    void resolveFirstLoanRounding();
    // The residual of the schedule with every unknown amount set to `amount`, built from
    // `base` (the inputs as they stand, unknown amounts unset), which it leaves in place.
    long double residualWithAmount(long double amount, const TCashInputsList& base);
    // From the cent `start`, the cent whose schedule leaves the smallest residual.
    long double bestCent(long double start, const std::function<long double(long double)>& residual);
    // The lines of the rate search, built once; the lines of one trial, amortized at its
    // rates.
    void buildTrialLines();
    void amortizeTrial();
    long double residualAtRate(long double rate);
    long double trialGrowth(long double rate) const;
    long double settlingValue(long double rate);
    bool rateKeepsBalancesSigned(long double rate);
    TBracket bracketRate();
    void remeasure();
    int countBeforeNextFlow(std::size_t seriesIndex, std::size_t nextIndex);
    // Where a count-down stops: the count t, its residual u and the residual o one above.
    struct CountStop {
        int t;
        long double u, o;
    };
    CountStop countDownByWalk(const TCashInputClass& s0, int c, long double atFullCount,
                              const std::function<long double(int)>& residual);
    CountStop countDownBySearch(const TCashInputClass& s0, int c, long double atFullCount,
                                const std::function<long double(int)>& residual);
    int countUpLastSeries(std::size_t seriesIndex);
    bool closedFormAmountApplies(bool shapingSeries) const;
    bool chargesRateThroughout(long double i) const;
    long double discountFlows(const std::function<long double(const TCashInputClass&)>& flowOf,
                              bool compoundOddDays);

    // Special series.
    void applySeriesAmounts();
    void applySeriesToKnownForSolve();
    void applySeriesToUnitsForSolve();
    bool hasAmountShapingSeries() const;
    bool hasAnySeries() const;

    // Rounding of the residual at the end of Amortize.
    void applyRounding();
    void appendBalloonLine(long double residual);
    bool payOffEarly();

    // Common line steps shared by the methods' Amortize.
    void originationLine();
    bool oddDaysPaidAtOrigination() const;
    // Interest of the first repayment line for the odd days of the first period (B) and
    // the solved-payment adjustment that goes with it; returns the interest to use.
    long double firstPeriodOddDaysStep(TTransactionClass& k, const TTransactionClass& p,
                                       long double interest, long double& pendingExtra);
    // Interest of n whole periods on the balance of p, as the method charges them.
    virtual long double wholePeriodsInterest(int n, const TTransactionClass& p);
    // The balance odd days after whole periods of interest earn on.
    virtual long double oddDaysBase(const TTransactionClass& p, long double wholeInterest) const;
    void addRunningTotals(TTransactionClass& k, const TTransactionClass& p) const;
    // What sets the methods' endings of amortize() apart.
    struct AmortizeEnding {
        // The rounding waits while the number search tries counts (its last number still
        // unknown): a trial must leave the residual, the last input and the line count as
        // they are. Rule of 78 allocates only once the number is known and always rounds.
        bool roundingWaitsForNumber = true;
        // The principal-and-interest split of the last line is the compound method's
        // alone; the other methods report none.
        bool splitLastLine = false;
    };
    // The residual, the rounding, the split of the last line and the totals, once the
    // lines are settled.
    void finishAmortize(const AmortizeEnding& ending);
    void trialModeCleanup();
    void setPrincipalInterestSplit(std::size_t lastLoopLine);
    void writeSolvedPaymentBack(double date, long double payment);

    // Settings and inputs.
    TCashInputsList* m_inputs = nullptr;
    // Working state.
    UnknownKind m_unknownKind = UnknownKind::None;
    bool m_rateChangeRateSolved = false;
    long double m_firstAmount = 0;
    bool m_sameDayStart = false;
    int m_firstRepaymentIndex = -1;
    int m_firstRepaymentLine = -1; // line of the first repayment after buildTransactions
    FirstPeriod m_firstPeriod = FirstPeriod::Regular;
    int m_oddDays = 0;
    // Whole periods of a short first period that Amortize charges apart from its odd days.
    int m_shortWholePeriods = 0;
    long double m_oddDaysDailyInterest = 0;
    long double m_oddDaysInterest = 0;
    bool m_trialMode = false;
    bool m_exactAmounts = false;
    bool m_setupDone = false;
    // The periods and odd days the unknown rate is charged over in the rate search.
    long double m_trialPeriods = 0;
    long double m_trialDays = 0;

    TTransactionsList m_lines;
    TScheduleResults m_results;

    TequRate m_equRate;
    std::array<TequFinancial, 3> m_equFinancial;
    TequPower m_equPower;
};
