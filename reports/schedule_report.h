// The schedule report model: the computed lines of a cash flow turned into the rows of
// the printed amortization schedule, each a record of ready-formatted texts, with the
// fiscal quarter, year and grand totals on the rows where those periods end, plus the
// captions, title and rate captions the report header shows.
//
// Conventions: amounts are formatted with the model's number mask (thousands
// separators, two decimals or none with "WholeDollar", halves away from zero); every
// addend of a total is first rounded to cents, then summed as a double. A rate change
// yields two rows: "Rate" with the line's amounts, then one with the rate text.
// Payment rows of the first payment name of each group are numbered; every other row
// shows its event name and takes no number.
#pragma once

#include "cash_compute.h"
#include "column_layout.h"
#include "masks.h"
#include "report_options.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One printed detail line. Texts are empty unless set; the field names are those the
// printed schedule asks for.
struct TScheduleClass {
    std::string dAmortNo; // payment number, event name or "Rate"
    std::string dAmortDate;
    std::array<std::string, 6> dType{}; // dType1..dType6
    std::string dIntAcc;                // U.S. Rule layouts
    std::string dIntPaid;
    std::string dPrincPaid;
    std::string dinterest;  // U.S. Rule: unpaid interest balance
    std::string dPrincipal; // U.S. Rule: principal balance
    std::string dTotal;     // balance; U.S. Rule: total balance

    std::string dQtrNo; // "3rd Q Totals : "
    std::string dIntAccQtr, dIntPaidQtr, dPrinPaidQtr, dPrincipalQtr, dinterestQtr, dTotalQtr;
    std::array<std::string, 6> dTypeQtr{};

    std::string dYrNo; // "2024 Totals : "
    std::array<std::string, 6> dTypeYr{};
    std::string dIntAccYr, dIntPaidYr, dPrinPaidYr, dPrincipalYr, dinterestYr, dTotalYr;

    std::string dGrandNo; // "Grand  Totals", last row only
    std::array<std::string, 6> dTypeGrand{};
    std::string dIntAccGrand, dIntPaidGrand, dPrnPaidGrand, dPrincipalGrand, dinterestGrand;

    int dYrN = 0;  // fiscal year of the year total on this row
    int dQtrN = 0; // quarter 1..4 of the quarter total on this row
    std::string dRateChangeStr;
    int iFinYear = 0;

    // The text of a field by its report name ("dType3", "dinterestQtr", "dGrand"...);
    // integers as decimal text; "" for an unknown name.
    std::string field(std::string_view name) const;
};

// A report field found by its name once and then read from any row: the printed
// schedule reads the same few fields from every one of thousands of rows.
class TScheduleField {
public:
    explicit TScheduleField(std::string_view name = {});
    // The field's text on `row`; "" for a name that is no field.
    std::string of(const TScheduleClass& row) const;
    // The same without a copy, for the text fields (every field but dYrN, dQtrN and
    // iFinYear, which read "" here).
    const std::string& text(const TScheduleClass& row) const;
    bool empty() const { return !m_text && !m_types && !m_number; }

private:
    std::string TScheduleClass::*m_text = nullptr;
    std::array<std::string, 6> TScheduleClass::*m_types = nullptr;
    std::size_t m_index = 0;
    int TScheduleClass::*m_number = nullptr;
};

// Everything the model copies from the document before a build.
struct TScheduleReportInput {
    TTransactionsList transactions;
    std::vector<EventType> rowEventTypes; // row number - 1 -> event type
    TColumnLayout layout;
    TEventNames eventNames;
    TReportOptions options;
    TReportComputeInfo compute;
    std::string label;
};

class TAmortScheduleReportClass {
public:
    // Column captions of the U.S. Rule layouts, two lines each.
    struct TwoLineCaption {
        std::string first, second;
    };

    explicit TAmortScheduleReportClass(TMasks masks = TMasks(RegionalSettings::unitedStates()));

    void setMasks(TMasks masks) { m_masks = std::move(masks); }
    // Copies the document's values for the next build.
    void prepare(TScheduleReportInput input);
    // Resets, then builds every row.
    void build();
    void clearRows() { m_rows.clear(); }

    const std::vector<TScheduleClass>& rows() const { return m_rows; }
    const TScheduleReportInput& input() const { return m_in; }
    const TColumnLayout& layout() const { return m_in.layout; }
    bool lastRowDone() const { return m_lastRow; }

    // Captions, set by build().
    const std::string& title() const { return m_title; }
    const std::string& typeCaption(int k) const; // k 1..6, "" when hidden
    bool typeColumnVisible(int k) const { return m_in.layout.columnVisible(k); }
    bool usRuleColumnsVisible() const { return m_in.layout.usRule(); }
    const std::string& interestCaption() const { return m_interestCaption; }
    const std::string& principalCaption() const { return m_principalCaption; }
    const std::string& balanceCaption() const { return m_balanceCaption; }
    const TwoLineCaption& intAccCaption() const { return m_intAccCaption; }
    const TwoLineCaption& intPaidCaption() const { return m_intPaidCaption; }
    const TwoLineCaption& prnPaidCaption() const { return m_prnPaidCaption; }
    static constexpr const char* kBalanceDueCaption = "Balance Due";
    // Rate captions with their dot leaders.
    const std::string& periodCaption() const { return m_periodCaption; }
    const std::string& nominalRateCaption() const { return m_nominalCaption; }
    const std::string& effectiveRateCaption() const { return m_effectiveCaption; }
    const std::string& periodicRateCaption() const { return m_periodicCaption; }
    const std::string& dailyRateCaption() const { return m_dailyCaption; }
    // The caption inside rate-change texts: "Compounding", "Rate Period" or "Interval".
    const std::string& compoundingCaption() const { return m_compoundingCaption; }
    // "###,###,##0" with whole dollars, else "###,###,##0.00".
    std::string numberMask() const;
    // The six schedule fonts (indexed by TScheduleFontKind) after the layout's
    // adjustment.
    std::array<TReportFont, kScheduleFontCount> reportFonts() const;

    // Fiscal quarter number (1..4) of a date for a fiscal year ending in `yearEndMonth`.
    static int fiscalQuarter(int yearEndMonth, double date);
    // Sets the captions, title and rate captions alone, without building rows.
    void buildCaptions();

    // ---- rules the exports of the schedule share ----
    // Whether rows of this event type carry the running payment number.
    static bool isNumberedPayment(EventType t);
    // "1st Q Totals : " .. "4th Q Totals : ".
    static std::string quarterLabel(int quarter);
    // Whether a fiscal quarter, and a fiscal year, ends on or after `date` and before
    // `nextDate` (whole days).
    struct PeriodEnds {
        bool quarter = false, year = false;
    };
    static PeriodEnds periodEnds(int yearEndMonth, double date, double nextDate);
    // The event type a line stands for, by the row it came from; a line the engine made
    // itself (a balloon) takes the first loan or payment name of `category`. False when
    // its row is not among `rowEventTypes`.
    static bool lineEventType(const TTransactionClass& t, const std::vector<EventType>& rowEventTypes,
                              int category, EventType& type);
    // The amount each event column shows for a cash line (0 where it shows none), by the
    // layout's column names; with combined columns every advance goes to the first and
    // every payment to the second.
    static std::array<long double, 6> typeColumnAmounts(const TColumnLayout& layout,
                                                        const TTransactionClass& t,
                                                        const std::string& eventName);

private:
    // The three sets of running totals.
    struct Totals {
        std::array<double, 6> type{};
        double interest = 0, principal = 0, intAcc = 0, intPaid = 0, prnPaid = 0;
    };
    enum class RateRow { None = 0, First = 1, Second = 2 };

    void reset();
    void setCaptions();
    void buildTitle();
    void filterRange();
    // One row for the transaction at the current index; false ends the build.
    bool buildRow();
    void fillTypeColumns(TScheduleClass& row, const TTransactionClass& t,
                         const std::string& eventName);
    void fillAmounts(TScheduleClass& row, const TTransactionClass& t);
    // The text fields of one quarter or year total.
    struct PeriodFields {
        std::array<std::string, 6>& type;
        std::string& total;
        std::string& interest;
        std::string& principal;
        std::string& intPaid;
        std::string& intAcc;
        std::string& prinPaid;
    };
    void writePeriodAmounts(const PeriodFields& fields, Totals& sums, const TTransactionClass& t);
    void writeQuarterTotal(TScheduleClass& row, const TTransactionClass& t);
    void writeYearTotal(TScheduleClass& row, const TTransactionClass& t);
    void writeGrandTotal(TScheduleClass& row);
    void addTo(int column, double amount);
    std::string amount(long double value) const;
    std::string rateChangeText(const TTransactionClass& t) const;

    TMasks m_masks;
    TScheduleReportInput m_in;
    TTransactionsList m_lines; // the transactions inside the report range
    std::vector<TScheduleClass> m_rows;

    std::size_t m_index = 1; // 1-based
    int m_unnumbered = 0;
    RateRow m_rateRow = RateRow::None;
    Totals m_quarter, m_year, m_grand;
    bool m_quarterEnd = false;
    bool m_yearEnd = false;
    bool m_lastRow = false;

    std::string m_title;
    std::string m_interestCaption, m_principalCaption, m_balanceCaption;
    TwoLineCaption m_intAccCaption, m_intPaidCaption, m_prnPaidCaption;
    std::string m_periodCaption, m_nominalCaption, m_effectiveCaption, m_periodicCaption,
        m_dailyCaption, m_compoundingCaption;
};
