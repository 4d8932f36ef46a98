// The rules of the cash-flow input grid that are not about widgets: what each cell of a
// row shows, which cells may be edited, how an edited value is written into the row
// (with the Unknown rules, the event rules of the amortization methods, the date
// sequence and the compounding consistency), how many lines the grid has, and the notes
// of rate-change rows. The grid widget asks the user the questions these rules raise
// and hands the answers back; it never changes a row itself.
//
// Conventions: rows are numbered from 1 as in the document; a grid line r shows row r;
// columns are those of Column. Every refusal throws EDocumentMessage with the text the
// user sees, after the row has been put back as the rule says.
#pragma once

#include "buf_tamsel.h"
#include "text_marker.h"

#include <optional>
#include <string>
#include <string_view>

class TGridRules {
public:
    enum Column : int {
        LineColumn = 0,
        EventColumn = 1,
        DateColumn = 2,
        AmountColumn = 3,
        NumberColumn = 4,
        PeriodColumn = 5,
        EndDateColumn = 6,
        SpecialColumn = 7,
        ColumnCount = 8
    };
    enum class UnknownKind { Amount, Number };

    static constexpr int kMaxLines = 1613;
    static constexpr int kMinLines = 30;
    static constexpr int kSpareLines = 10;
    static constexpr int kLineStep = 5;
    static constexpr const char* kOverMaxText = N_("can't add period, over max periods");
    static constexpr const char* kDateSequenceQuestion =
        N_("Dates out of sequence. Temporarily suspend date checking?");
    static constexpr const char* kRateUnknownText =
        N_("Unknown values can only be calculated for one variable type at a time");
    static constexpr const char* kOneUnknownNumberText =
        N_("Only one Unknown number is allowed in a problem");
    static constexpr const char* kExistingFixedNumberText =
        N_("An unknown number of payments is not allowed with an existing fixed series event. ");
    static constexpr const char* kExistingFixedAmountText =
        N_("An unknown amount is not allowed with an existing fixed series event. ");
    static constexpr const char* kRule78FirstLineText =
        N_("With the Rule of 78 compute method, the event on the first cash flow line must be a "
           "loan or User-defined loan.");
    static constexpr const char* kRule78Text =
        N_("Rate changes, special series events, multiple loans, open balances and "
           "deposits/withdrawals are not allowed with Rule of 78.");
    static constexpr const char* kUsRuleText =
        N_("Deposits and withdrawals, daily and continuous compounding and non-compounded rate "
           "changes are not allowed with the U.S. Rule compute method.");
    static constexpr const char* kNegativeContinuousText =
        N_("Negative interest rates are not allowed with Continuous compounding.");
    static constexpr const char* kPendingText = N_("Pending");
    // The ranges every value of a row keeps (value_ranges.h), typed or pasted alike.
    static constexpr const char* kDateRangeText =
        N_("Dates must lie between January 1, 1900 and December 31, 9999.");
    static constexpr const char* kAmountRangeText =
        N_("The maximum entered or calculated amount is 999,999,999.99.");

    explicit TGridRules(TbufTamsel& doc) : m_doc(doc) {}
    TbufTamsel& document() { return m_doc; }
    const TbufTamsel& document() const { return m_doc; }

    // ---- headings, texts, editing ---------------------------------------------------
    // Column 7's heading depends on the current line: "Points & Fees..." on line 1 of a
    // Loan, else "Special Series...".
    std::string heading(int column, int currentRow) const;
    // The text a cell shows (empty for lines without a row).
    std::string cellText(int row, int column) const;
    // The value an editor starts from: the amount or rate, the number (-1 Unknown).
    bool cellIsUnknown(int row, int column) const;
    bool canClick(int row, int column) const;
    bool canEdit(int row, int column) const;
    // The help text of a column, shown in the window's help box.
    static std::string helpText(int column);
    // The names the event editor offers for row r (the first-line list, the group list,
    // or the group list with "Rate Change").
    std::vector<std::string> eventChoices(int row);
    // The index of row r's event in eventChoices(r).
    int eventChoice(int row);
    // The period names "Daily" to "Annually"; index = code - 1.
    static const std::vector<std::string>& periodChoices() { return TbufTamsel::periodNames(); }

    // ---- the Unknown rules ----------------------------------------------------------
    // The message of the first conflict an Unknown of `kind` on `currentRow` would cause,
    // empty when it is allowed.
    std::string unknownConflict(int currentRow, UnknownKind kind) const;
    // Throws the conflict's message.
    void requireUnknownAllowed(int currentRow, UnknownKind kind) const;

    // ---- the event rules of the amortization methods ---------------------------------
    // Checks row r's event under Rule of 78 and the U.S. Rule; on a violation the row's
    // event goes back to `before` and the method's message is thrown.
    void checkEventRules(int row, const TBufferInputClass& before);

    // ---- pasted text --------------------------------------------------------------------
    // What a text pasted into a date, amount or number cell stands for: the first cell of
    // what a spreadsheet copied, amounts as shown (currency symbol and thousands
    // separators are dropped), "Unknown" in any case in an amount or number cell. Nothing
    // for a text that is no value of the cell; the caller then writes the value as if
    // typed (the write refuses values outside the ranges).
    struct CellValue {
        bool unknown = false;
        double value = 0; // a date's serial, an amount, a number
    };
    std::optional<CellValue> pastedValue(int column, std::string_view pasted) const;

    // ---- writing edited cells ---------------------------------------------------------
    // The amount (or a rate change's rate): "Unknown" text or a value. An amount beyond
    // the largest is refused with kAmountRangeText, the row unchanged.
    void writeAmount(int row, bool unknown, long double value);
    // The event choice of the editor's list. Throws after restoring `before` when an
    // event rule refuses it. Choosing "Rate Change" under Rule of 78 is refused too.
    void writeEvent(int row, int choice, const TBufferInputClass& before);
    // Whether choice `choice` of row r's list is "Rate Change".
    bool choiceIsRateChange(int row, int choice);
    // The date. Returns true when date checking is on and the rows are now out of
    // sequence: the caller asks kDateSequenceQuestion and calls answerDateQuestion. A
    // date, or a series from it, outside the date range is refused with kDateRangeText,
    // the row unchanged; so are a number and a period that carry a series past it.
    bool writeDate(int row, double date, bool dateChecking);
    // OK keeps the new date (checking is then off); Cancel puts the date and end date of
    // `before` back.
    void answerDateQuestion(int row, bool keep, const TBufferInputClass& before);
    struct NumberOutcome {
        bool askDateSequence = false;  // ask kDateSequenceQuestion, then answerNumberQuestion
        bool multipleLoanWarning = false; // row 1 is a loan of several occurrences
    };
    // The number: Unknown (after the strict Unknown rules) or a count. Under Rule of 78 a
    // loan of several occurrences is set back to 1 and refused.
    NumberOutcome writeNumber(int row, bool unknown, int value, bool dateChecking);
    // OK keeps the number; Cancel sets it back to 1.
    void answerNumberQuestion(int row, bool keep);
    // The period of a series (index = code - 1). Returns true when it conflicts with the
    // document's compounding: the caller asks compoundingQuestion() and calls
    // answerCompoundingQuestion.
    bool writePeriod(int row, int periodIndex);
    // Yes: the period becomes the compounding and the period of new rows; No: the row
    // takes the period of new rows back.
    void answerCompoundingQuestion(int row, bool change);
    static std::string compoundingQuestion(Frequency period,
                                           TTextTranslation translate = untranslatedText);
    // Whether period F conflicts with compounding C.
    static bool periodConflicts(Frequency period, Frequency compounding);
    // The wizard's payment frequency `f` carried to the rows: every single event and
    // every rate change takes it; under the Canadian method a rate change takes its own
    // compounding and the single events after it that compounding. Periods that are no
    // payment period (continuous, exact/simple) become Monthly.
    void carryPaymentFrequency(Frequency f);
    // The compounding `a` conflicts with a row of two or more occurrences.
    bool compoundingConflictsWithRows(Frequency a) const;
    // After every validated edit: periods carried down, the rate-change notes rewritten.
    void afterEdit();
    // The notes of column 7 on rate-change rows.
    void rewriteRateChangeNotes();

    // ---- appending rows and the grid's lines ------------------------------------------
    // Appends a row as the grid does (lists rebuilt, compounding carried, notes); `lines`
    // grows by five when the new row asks for it. Throws kOverMaxText, changing nothing,
    // when the grid could not hold it.
    int appendRow(int& lines);
    // The lines of a freshly shown document: the rows plus ten, at least thirty.
    static int linesForDocument(int rows);
    // The lines after the row refresh of `rows` rows (more when rows come near the end).
    static int linesAfterRowRefresh(int lines, int rows);

private:
    void setEndDateTexts(TBufferInputClass& r);
    void clearSeriesEnd(TBufferInputClass& r);
    std::string amountDisplay(const TBufferInputClass& r) const;

    TbufTamsel& m_doc;
};
