// The document rows and the compute driver.
//
// Conventions:
// - rows are numbered 1..n; `lineNumber` of every row is kept equal to its position;
// - dates are day serials (calc_date_math_ex.h); amounts are currency units;
// - rates are percent in rows and in the document (8.5 means 8.5 %), fractions in the
//   engine inputs. Two exceptions come out of compute(): a solved nominal rate is stored
//   in the document's rate as a fraction, and every rate-change row holds its rate as a
//   fraction; the Calculate command turns both back into percent
//   (rateChangeRowsToPercent()).
// - the text "Unknown" in a row's amount or number text marks the value to solve; the
//   row's valueUnknown (and rateUnknown on a rate change) carries the mark to the engine.
#pragma once

#include "apr.h"
#include "cash_compute.h"
#include "row_text_format.h"
#include "text_marker.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kUnknownText = N_("Unknown");
inline constexpr const char* kInterestOnlyText = N_("Interest Only");
inline constexpr const char* kPointsAndFeesText = N_("Points and Fees");
inline constexpr const char* kExactDaysText = N_("Exact Days");

// One document row: a single flow or a series of equal, equally spaced flows.
class TBufferInputClass {
public:
    std::int16_t lineNumber = 0;
    std::int16_t number = 0;              // -1 when the number is the unknown
    std::int16_t valueUnknown = 0;        // -1 when the amount or the number is the unknown
    std::int16_t rateUnknown = 0;         // -1 when this rate change's rate is the unknown
    EventType eventType = static_cast<EventType>(0);
    std::int32_t eventIndex = 0;          // position in the event list the grid offers
    std::int32_t periodIndex = 0;         // period - 1
    Frequency period = Frequency::Continuous;
    Frequency compounding = Frequency::Continuous;        // handed to the engine
    Frequency enteredCompounding = Frequency::Continuous; // as the user chose it
    SpecialSeries specialSeries = SpecialSeries::None;    // used by the engine
    double amount = 0;                    // a rate change: the rate in percent
    double date = 0;
    double endDate = 0;
    std::int32_t rateChangeCompounding = 0; // -1 on rows that are not rate changes
    std::int32_t seriesKind = 0;          // special series as chosen and stored
    std::string amountText;               // at most 15 characters
    std::string dateText;                 // at most 10
    std::string endDateText;              // at most 10
    std::string lineNumberText;           // at most 5
    std::string numberText;               // at most 8
    std::string description;              // at most 25
    std::optional<TSpecialSeriesClass> series;
    double scheduledDate = 0;
    std::int32_t wholePeriods = 0;        // engine values, carried
    std::int32_t oddDays = 0;
    long double periodicRate = 0;
    long double dailyRate = 0;
    std::uint8_t simpleInterest = 0;      // the Exact Days flag
    std::uint8_t monthEnd = 0;
    std::int32_t dayOfMonth = 0;
    std::optional<TInt_Bal_Class> intBal;
    std::optional<TEscrowClass> escrow;
    std::optional<TLateFeeClass> lateFee;
    std::optional<TCCInterestClass> ccInterest;

    // A copy for the snapshot lists and the clipboard: every field but the carried whole
    // periods, which start again at 0.
    TBufferInputClass duplicate() const;

    bool isRateChange() const { return eventType == EventType::RateChange; }
    bool amountIsUnknown() const;         // the amount text holds "Unknown"
    bool numberIsUnknown() const;         // number -1 or the number text holds "Unknown"
    // The series kind that shapes the amounts: the stored kind, else the engine's.
    SpecialSeries seriesShape() const;
    // The date of the last occurrence: the end date for a series, else the date.
    double lastDate() const { return number > 1 ? endDate : date; }
};

// One row of the printed cash-flow data: a row with its fourteen report texts.
class TReportRowClass : public TBufferInputClass {
public:
    TReportRowClass() = default;
    explicit TReportRowClass(const TBufferInputClass& row) : TBufferInputClass(row) {}

    std::string rateText;                  // rate change: "Rate : ..."
    std::string periodText;                // the period name of a series
    std::array<std::string, 3> aprTexts;   // points and fees captions
    std::array<std::string, 3> aprAmounts; // points amount, prepaid interest, other charges
    std::array<std::string, 3> ssTexts;    // special series captions
    std::array<std::string, 3> ssAmounts;  // special series values
};

// Owning list of rows with its own date stepper.
template <class Row> class TRowList {
public:
    std::vector<Row> items;
    TcalcDateMathEx dates;
    bool monthEndRule = true; // last days of 30-day months and of February are month ends

    int count() const { return static_cast<int>(items.size()); }
    bool empty() const { return items.empty(); }
    void clear() { items.clear(); }
    // 1-based; nullptr out of range.
    Row* row(int i) { return i >= 1 && i <= count() ? &items[i - 1] : nullptr; }
    const Row* row(int i) const { return i >= 1 && i <= count() ? &items[i - 1] : nullptr; }
    // Renumbers every row 1..n with its line-number text.
    void renumber() {
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].lineNumber = static_cast<std::int16_t>(i + 1);
            items[i].lineNumberText = std::to_string(i + 1);
        }
    }
};

// The document rows. copyTo clears the target and adds copies of every row.
class TBufferInputsList : public TRowList<TBufferInputClass> {
public:
    // A missing target raises ECashScheduleException 1003.
    void copyTo(TBufferInputsList* target) const;
};

using TReportRowsList = TRowList<TReportRowClass>;

// The compute driver: owns the rows, converts them into engine inputs, runs the
// computation and writes the solved values back. The application document derives from
// it and adds its settings, event names and report settings.
class TCash_Buffer {
public:
    TCash_Buffer();
    virtual ~TCash_Buffer();
    TCash_Buffer(const TCash_Buffer&) = delete;
    TCash_Buffer& operator=(const TCash_Buffer&) = delete;

    // --- rows -------------------------------------------------------------------
    int rowCount() const { return m_rows.count(); }
    TBufferInputClass* row(int i) { return m_rows.row(i); }
    const TBufferInputClass* row(int i) const { return m_rows.row(i); }
    bool isRateChange(int i) const;
    TBufferInputsList& rows() { return m_rows; }
    const TBufferInputsList& rows() const { return m_rows; }

    // Appends a row (clearing the list first when `first`), then sets its period index,
    // end date and description.
    void addRow(const TBufferInputClass& row, bool first);
    // Dates row i as a new row: today for row 1, else from the previous row.
    void defaultDate(int i);
    // Row i's date := the previous row's date stepped `period` times its number.
    void dateAfterPrevious(int i, Frequency period);
    void recomputeEndDate(int i);
    void setDescription(int i);
    void propagateCompounding();
    void setSinglePeriods();
    bool datesOutOfOrder(int i) const;
    void renumberRows() { m_rows.renumber(); }
    // `from` stepped `steps` times by `period`, with a series' month-end flag and
    // preferred day (0: the day of `from`).
    static double stepDate(double from, Frequency period, int steps, bool monthEnd,
                           int preferredDay);
    // Whether a series from `date` keeps to month ends: from the 31st, or, under the
    // month-end rule, from the last day of a shorter month.
    static bool keepsMonthEnd(double date, bool monthEndRule);

    // --- unknown markers and snapshots ------------------------------------------
    // Fills `target` with copies of the rows.
    void snapshot(TBufferInputsList& target) const;
    // Snapshot into the previous-unknowns list, rebuilding the unknown markers.
    void snapshotPreviousUnknowns();
    // One per row: "0" none, "11" amount, "12" number, "13" rate unknown.
    const std::vector<std::string>& unknownMarkers() const { return m_unknownMarkers; }
    void clearUnknownMarkers() { m_unknownMarkers.clear(); }
    const TBufferInputsList& previousUnknowns() const { return m_previousUnknowns; }
    TBufferInputsList& rowClipboard() { return m_rowClipboard; }
    const TBufferInputsList& rowClipboard() const { return m_rowClipboard; }

    // --- computation --------------------------------------------------------------
    // Rows -> engine inputs.
    void toEngineInputs();
    // Solved values of the engine inputs -> rows.
    void writeBack();
    // The compute entry: markers and snapshot, conversion, the engine's computation,
    // results, write-back. On any failure the rows and settings are put back as they
    // were and the exception propagates.
    void compute();
    // Every rate-change row's rate from a fraction back to percent, with its text.
    void rateChangeRowsToPercent();

    TCashInputsList& engineInputs() { return m_inputs; }
    const TCashInputsList& engineInputs() const { return m_inputs; }
    const TTransactionsList& transactions() const { return m_transactions; }

    // --- settings -----------------------------------------------------------------
    TComputeSettings& computeSettings() { return m_settings; }
    const TComputeSettings& computeSettings() const { return m_settings; }
    Frequency compounding() const { return m_settings.compounding; }
    void setCompounding(Frequency f) { m_settings.compounding = f; }
    Frequency enteredCompounding() const { return m_enteredCompounding; }
    void setEnteredCompounding(Frequency f) { m_enteredCompounding = f; }
    ComputeMethod computeMethod() const { return m_settings.computeMethod; }
    void setComputeMethod(ComputeMethod m) { m_settings.computeMethod = m; }
    // Nominal annual rate in percent (a fraction right after a solved rate, see above).
    double nominalRate() const { return static_cast<double>(m_settings.nominalRatePercent); }
    void setNominalRate(double percent) { m_settings.nominalRatePercent = percent; }
    bool rateUnknown() const { return m_settings.rateUnknown; }
    void setRateUnknown(bool on) { m_settings.rateUnknown = on; }
    RoundingOption roundingOption() const { return m_settings.roundingOption; }
    void setRoundingOption(RoundingOption r) { m_settings.roundingOption = r; }
    // How interest, payments and balances are rounded.
    const TRoundingConvention& convention() const { return m_settings.convention; }
    void setConvention(const TRoundingConvention& c) { m_settings.convention = c; }
    bool dateOnePeriodAfter() const { return m_dateOnePeriodAfter; }
    void setDateOnePeriodAfter(bool on) { m_dateOnePeriodAfter = on; }
    // Compounding of a new document ("CompoundIndex") and event of its row 1.
    Frequency defaultCompounding() const { return m_defaultCompounding; }
    void setDefaultCompounding(Frequency f) { m_defaultCompounding = f; }
    int defaultEventIndex() const { return m_defaultEventIndex; }
    void setDefaultEventIndex(int index) { m_defaultEventIndex = index; }
    // Period of new rows.
    Frequency paymentFrequency() const { return m_paymentFrequency; }
    void setPaymentFrequency(Frequency f) { m_paymentFrequency = f; }
    bool hasPointsOrFees() const;

    // --- results ------------------------------------------------------------------
    bool existingFixedPresent() const { return m_existingFixed; }
    int totalPeriods() const { return m_totalPeriods; }
    long double solvedAmount() const { return m_solvedAmount; }
    double totalPrincipal() const { return m_totalPrincipal; }
    double totalPayments() const { return m_totalPayments; }
    double totalInterest() const { return m_totalInterest; }
    const std::string& roundingMessage() const { return m_roundingMessage; }
    long double roundingResidual() const { return m_roundingResidual; }
    double apr() const { return m_apr; }
    double rateChangeRate() const { return m_rateChangeRate; }
    long double pointsAmount() const { return m_pointsAmount; }
    void setPointsAmount(long double amount) { m_pointsAmount = amount; }
    long double finalPrincipal() const { return m_finalPrincipal; }
    long double interestDue() const { return m_interestDue; }
    // What the last computation charged at closing (points, fees, interest paid up front).
    const TPrepaidFinanceCharges& prepaidCharges() const { return m_prepaidCharges; }
    // The APR, finance charge, amount financed and total of payments of the last
    // computation: every output that discloses them shows these.
    TDisclosureFigures disclosureFigures() const {
        return ::disclosureFigures(m_transactions, m_prepaidCharges, m_apr);
    }
    // Rates derived from the nominal rate, in percent.
    void updateRateDisplay();
    double effectiveRate() const { return m_effectiveRate; }
    double periodicRate() const { return m_periodicRate; }
    double dailyRate() const { return m_dailyRate; }
    // Clears every result of the last computation.
    void clearResults();

    // --- report rows (filled by the row commands) -----------------------------------
    TReportRowsList& reportRows() { return m_reportRows; }
    const TReportRowsList& reportRows() const { return m_reportRows; }
    long double prepaidInterestPerDay() const { return m_prepaidInterestPerDay; }
    long double prepaidInterest() const { return m_prepaidInterest; }
    void setPrepaidInterest(long double perDay, long double total) {
        m_prepaidInterestPerDay = perDay;
        m_prepaidInterest = total;
    }

    // --- texts and today -------------------------------------------------------------
    const TRowTextFormat& textFormat() const { return *m_format; }
    // Shared with the working copies the queries and plans calculate on.
    std::shared_ptr<const TRowTextFormat> sharedTextFormat() const { return m_format; }
    void setTextFormat(std::shared_ptr<const TRowTextFormat> format);
    // Today's date as a day serial; the clock can be replaced (tests, fixed runs).
    double today() const;
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

    // --- event names ------------------------------------------------------------------
    // The event type of an event-list index for rows after row 1. Without an event-name
    // system: 0 advance (Loan), 1 repayment (Payment), 2 "Rate Change".
    virtual EventType eventTypeForIndex(int index) const;
    // Whether row i is a rate change by its event name.
    virtual bool isRateChangeByName(int i) const { return isRateChange(i); }

protected:
    std::string unknownMarkerOf(const TBufferInputClass& r) const;
    TCashInputClass engineInputOf(const TBufferInputClass& r, int position) const;
    void applyResults(const TComputeResults& results);
    // Write-back steps.
    void splitAdjustedFirstPayment();
    int writeBackRows();
    void appendRowsFromInputs(std::size_t firstUnconsumed);
    void splitRowBefore(int position, double amount);
    void setAmountFromEngine(TBufferInputClass& r, double amount) const;
    void setEndDateText(TBufferInputClass& r) const;

    TBufferInputsList m_rows;
    TTransactionsList m_transactions;
    // The engine's results of the last calculation; kept so that the next one reuses
    // their storage.
    TComputeResults m_results;
    TCashInputsList m_inputs;
    std::vector<std::string> m_unknownMarkers;
    TBufferInputsList m_previousUnknowns;
    TBufferInputsList m_rowClipboard;
    TReportRowsList m_reportRows;

    TComputeSettings m_settings;
    Frequency m_enteredCompounding = Frequency::Monthly;
    Frequency m_defaultCompounding = Frequency::Monthly;
    Frequency m_paymentFrequency = Frequency::Monthly;
    int m_defaultEventIndex = 0;
    bool m_dateOnePeriodAfter = true;

    bool m_existingFixed = false;
    int m_totalPeriods = 0;
    long double m_solvedAmount = 0;
    double m_totalPrincipal = 0;
    double m_totalPayments = 0;
    double m_totalInterest = 0;
    std::string m_roundingMessage;
    long double m_roundingResidual = 0;
    double m_rateChangeRate = 0;
    double m_apr = 0;
    long double m_pointsAmount = 0;
    TPrepaidFinanceCharges m_prepaidCharges;
    long double m_finalPrincipal = 0;
    long double m_interestDue = 0;
    long double m_prepaidInterestPerDay = 0;
    long double m_prepaidInterest = 0;
    double m_effectiveRate = 0;
    double m_periodicRate = 0;
    double m_dailyRate = 0;

    std::shared_ptr<const TRowTextFormat> m_format;
    std::function<double()> m_clock;
};
