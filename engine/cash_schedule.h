// The amortization methods: each overrides the steps of the shared algorithm
// (cash_schedule_base.h) it does differently.
#pragma once

#include "cash_schedule_base.h"

#include <memory>

// Normal amortization overrides calculate and amortize. Its periodInterest works out a line's
// interest from that line and the one before it.
class TCash_Schedule_Normal : public TCash_Schedule_Base {
protected:
    void calculate() override;
    void amortize() override;
    long double periodInterest(const TTransactionClass& k, const TTransactionClass& p);
};

// The US Rule method solves the amount itself. It also overrides the two first-period hooks that
// firstPeriodOddDaysStep calls: the interest of the short period's whole periods, and the balance
// its odd days accrue on.
class TCash_Schedule_USRule : public TCash_Schedule_Base {
protected:
    void calculate() override;
    void amortize() override;
    long double solveAmount() override;

    long double wholePeriodsInterest(int n, const TTransactionClass& p) override;
    long double oddDaysBase(const TTransactionClass& p, long double wholeInterest) const override;

private:
    long double periodInterest(TTransactionClass& k, const TTransactionClass& p);
    void splitInterest(TTransactionClass& k, const TTransactionClass& p,
                       bool advanceAfterSecondLine);
    void principalFirstLine(TTransactionClass& k, const TTransactionClass& p);
    long double exactZero(long double estimate, const TCashInputsList& base);
};

// Rule of 78 derives from Normal, so it inherits Normal's amortize. Its setup override is public,
// and it adds its own allocation of the finance charge across the payments.
class TCash_Schedule_Rule78 : public TCash_Schedule_Normal {
public:
    void setup(TCashInputsList* inputs, bool rateUnknown, bool simpleInterest, int daysInYear,
               Frequency compounding, long double nominalRate) override;

protected:
    void calculate() override;
    // Tells the shared course that this method's amortize pass is not its schedule.
    bool amortizeIsTheSchedule() const override { return false; }
    void allocate();

private:
    void reduceFirstPayment();
    void settleLastPayment();
    void allocateFinanceCharge(long double financeCharge);
};

// The Canadian method replaces the rate conversion (trial rates, periodic rates), the compoundings
// it accepts, discounting, interval measuring, and the period an interval and a series' rate are
// counted in.
class TCash_Schedule_Canadian : public TCash_Schedule_Base {
protected:
    void setTrialRate(long double rate) override;
    TPeriodicRates ratesFor(Frequency period, Frequency compounding,
                            long double rate) const override;
    bool acceptsCompounding(Frequency compounding) const override;
    void calculate() override;
    void amortize() override;
    long double discountKnown() override;
    long double discountUnknown() override;
    void measureIntervals() override;

    Frequency countingPeriod(const TCashInputClass& p, const TCashInputClass& k) const override;
    long double seriesPeriodicRate(const TCashInputClass& s) const override;

    long double m_pendingOddDaysInterest = 0;

private:
    long double periodInterest(TTransactionClass& k, const TTransactionClass& p);
};

// Creates the schedule class of a compute method.
std::unique_ptr<TCash_Schedule_Base> createSchedule(ComputeMethod method);
