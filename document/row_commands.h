// Commands on a document's list of rows as a whole: append, insert, delete, the row
// clipboard and paste, cell copy and paste, expanding series into single rows, sorting
// and compressing, restoring the rows of before a calculation, and the report copy of
// the rows with their printed texts.
//
// The commands act on a TCash_Buffer (the application document derives from it) and
// keep every row's line number equal to its position. Texts go through the document's
// TRowTextFormat; the system clipboard belongs to the windows, so cell copy returns a
// text and cell paste takes one.
#pragma once

#include "cash_buffer.h"

#include <string>

class TRowCommands {
public:
    // Cell kinds of paste and cell copy.
    enum class CellKind : int { RowsOnly = -1, Date = 2, Amount = 3, Number = 4 };

    explicit TRowCommands(TCash_Buffer& document) : m_doc(document) {}

    // Appends a new row to the document's rows or to another list; returns the count.
    int appendRow();
    int appendRow(TBufferInputsList& list);
    // Inserts a new row before row k (at the end when there is no row k).
    void insertRow(int k);
    // Removes row k; later rows move up one number.
    void deleteRow(int k);

    // The row clipboard.
    void copyToClipboard(int k);
    void clearClipboard();
    // With rows on the row clipboard: inserts copies of them before row k, in clipboard
    // order. Otherwise puts `text` into the date, amount or number of row k; a text that
    // does not convert leaves the cell as it was.
    void paste(int k, CellKind kind, const std::string& text = {});
    // The text of a date, amount or number cell of row k ("" for anything else).
    std::string copyCell(int k, CellKind kind) const;

    // Splits rows first..last (0 and 0: all) that occur several times into single rows,
    // each with the amount its series rules give it. On the document's list the rows as
    // they were go to the row clipboard first.
    void expand(int first = 0, int last = 0);
    void expand(int first, int last, TBufferInputsList& list);
    void expand(int first, int last, TReportRowsList& list);
    // Splits only the rows that are not rate changes, occur several times and have a
    // period other than row 1's.
    void expandOffPeriodRows();
    // Sorts by date and merges runs of equal, evenly spaced rows back into one row. The
    // rows as they were go to the row clipboard first.
    void sortAndCompress();

    // The rows as they were before the last calculation, Unknown markers included.
    void restoreUnknowns();
    // The rows kept on the row clipboard (the step before an expand or a sort).
    void restoreRows();

    // When both range dates are today: the date of row 1 and the last date of the last
    // row. Returns whether the range changed.
    bool defaultReportRange(double& start, double& end) const;
    // Fills the document's report rows with the texts of the printed cash-flow data, put
    // into a language by `translate` (English by default: the command line, the tests).
    void buildReportRows(TTextTranslation translate = untranslatedText);
    // Caption of the rate column of the printed cash-flow data.
    static std::string rateCaption(ComputeMethod method);

private:
    template <class Row> void expandList(int first, int last, TRowList<Row>& list);
    template <class Row> void prepareForExpand(TRowList<Row>& list);
    template <class Row>
    int splitRows(TRowList<Row>& list, int first, int last, bool offPeriodOnly);
    template <class Row> bool isRateChangeByName(const TRowList<Row>& list, int i) const;
    void fillReportTexts(TReportRowClass& rr, const std::string& caption);
    void fillSeriesTexts(TReportRowClass& rr) const;
    TBufferInputClass newRow() const;

    TCash_Buffer& m_doc;
    TTextTranslation m_translate = untranslatedText;
};
