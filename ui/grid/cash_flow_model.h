// The table model of the input grid: it adapts the document's rows, holding no copy of
// them. Line r of the grid (model row r - 1) shows document row r; the lines below the
// last row are spare lines, empty until rows are appended. Texts, editability and the
// headings come from TGridRules; the model adds only fonts, alignment and colours.
//
// Edits come in through setData() and go through the grid rules: a refusal is shown by
// the host and changes nothing. Rows come and go through insertRows(), removeRows() and
// the row-list operations below, with Qt's begin/end signals, so that the view's current
// cell and selection move with the rows. Every accepted edit is one step on the undo
// stack. dataChanged() names only the cells whose text or state changed.
#pragma once

#include "grid_rules.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

#include <array>
#include <vector>

class QUndoStack;
struct TRowsState;

// What the model asks of its window while it writes a cell.
class TCashFlowEditHost {
public:
    virtual ~TCashFlowEditHost() = default;
    // An error box with a refusal's text.
    virtual void refuse(const QString& text) = 0;
    // A question of the rules; true for OK or Yes.
    virtual bool ask(const QString& question, bool yesNo) = 0;
    virtual bool dateChecking() const = 0;
    virtual void setDateChecking(bool on) = 0;
    // The rate change dialog on a row just turned into a rate change; false for Cancel.
    virtual bool rateChangeDialog(int line) = 0;
    // After every change of the rows: modified, not calculated, enabling refreshed.
    virtual void rowsEdited() = 0;
};

class TCashFlowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCashFlowModel(TGridRules& rules, QObject* parent = nullptr);

    TGridRules& rules() { return m_rules; }
    TbufTamsel& document() { return m_rules.document(); }
    const TbufTamsel& document() const { return m_rules.document(); }
    void setHost(TCashFlowEditHost* host) { m_host = host; }
    void setUndoStack(QUndoStack* stack) { m_undo = stack; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Writes an edited cell. Values: the event or period choice (int); the date (QDate,
    // or the typed text in the date mask); the amount or number (a number, or the text
    // "Unknown"). Returns false when the rules refused it (the message has been shown
    // and the rows are as they were) or nothing changed.
    bool setData(const QModelIndex& index, const QVariant& value,
                 int role = Qt::EditRole) override;
    // A key typed into the amount or number editor of `line`: "U" asks the Unknown rules
    // (an amount turns Unknown at once), a minus on a rate the compounding. False, after
    // the refusal was shown, when the key is to be dropped.
    bool acceptKey(int line, int column, QChar key);
    // The text a cell's Copy puts on the clipboard ("" on a spare line).
    QString copyText(const QModelIndex& index) const;
    // A pasted text into a date, amount or number cell, checked as if typed. False when
    // the cell takes no text or the text is no value of it.
    bool pasteText(const QModelIndex& index, const QString& text);
    // New rows before line row + 1 (appended when row is the row count).
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    // Takes rows out; the last lines stay as spare lines.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // Copies of `rows` before row `at`, in order.
    void insertDocumentRows(int at, const std::vector<TBufferInputClass>& rows);
    // Puts a whole state in place of the rows (sort, expand, undo).
    void restoreState(const TRowsState& state);
    // Appends a row as the user does by moving to the first empty line; shows the
    // refusal and returns 0 when refused.
    int appendRow();

    // Row 1's event index in the list its row count calls for, after rows came or went.
    void normalizeEventIndexes();
    // While rows come or go, the view must not take the first empty line for a move.
    bool isRestructuring() const { return m_restructuring > 0; }

    // The grid's lines, spare lines included.
    int lineCount() const { return m_lines; }
    // Document to grid after the rows or their values changed: the line count follows
    // the rows (never fewer than the rows plus one), changed cells are repainted.
    void refresh();
    // A freshly shown document: the rows plus ten lines, at least thirty.
    void resetLines();
    // Sets the line count, adding or removing spare lines.
    void setLineCount(int lines);
    // The line that column 7's heading depends on.
    void setCurrentRow(int row);

    // Colours of the bands: primary band (or none) and the plain colour.
    void setBanding(bool on, const QColor& band);
    bool banding() const { return m_banding; }

signals:
    // The document's compounding was changed from the grid.
    void compoundingChanged();
    // Row 1 became a loan of several occurrences.
    void multipleLoansTyped();
    // The user's move to the first empty line appended row `row`.
    void rowAppended(int row);

private:
    struct CellLook {
        std::string text;
        int flags = 0;
        bool operator==(const CellLook&) const = default;
    };
    using LineLook = std::array<CellLook, TGridRules::ColumnCount>;

    LineLook lookOf(int line) const;
    // False when the user cancelled what the write asked for.
    bool writeCell(int line, int column, const QVariant& value, const TBufferInputClass& before);
    void afterRowsChanged(int keepLines);
    bool ask(const char* question, bool yesNo);

    TGridRules& m_rules;
    TCashFlowEditHost* m_host = nullptr;
    QUndoStack* m_undo = nullptr;
    int m_lines = TGridRules::kMinLines;
    int m_currentRow = 1;
    int m_restructuring = 0;
    bool m_banding = false;
    QColor m_band;
    QFont m_cellFont;
    // What each line showed at the last refresh, to repaint only what changed.
    std::vector<LineLook> m_shown;
    bool m_multipleLoans = false;
};
