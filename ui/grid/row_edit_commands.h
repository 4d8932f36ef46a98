// The row commands of a calculator window: Delete Line, Cut, Copy, Paste, Insert Line,
// Expand, Sort and Select All on the rows of the controller's document, each leaving one
// step on the controller's undo stack ("&Undo Delete", which undone reads "&Redo
// Delete").
//
// One object per controller: the window that shows the controller makes it, and the
// classic window and the wizard get the same commands. The grid's view supplies the
// selection and the current cell, its model changes the rows; without a grid the
// controller's selected range is used.
//
// Cut and Copy also put the rows on the system clipboard, in our own format
// (kRowsMimeType) and as tab-separated text, so another window (of this or another
// running program) can paste them. While a text or number box of the window has the
// focus, Cut, Copy, Paste and Select All work on it instead; Cut, Copy and Paste act on
// rows only while the grid has the focus (the pop-up menu's always).
#pragma once

#include "cash_buffer.h"

#include <QByteArray>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemView;
class QWidget;
class TCashFlowModel;
class TcalcController;
struct TRowsState;

class TRowEditCommands : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kRowsMimeType = "application/x-tamsel-rows";

    // Installs the handlers of the Edit commands and their pop-up twins on `controller`,
    // and becomes the controller's rowEdits().
    explicit TRowEditCommands(TcalcController& controller);

    // The grid: its view (selection, current cell) and its model (the rows).
    void setGrid(QAbstractItemView* view, TCashFlowModel* model);
    // Makes a cell of the grid current (after a row dialog).
    void gotoCell(int line, int column);
    // A check every removal of rows (Delete, Cut, and the undo steps that delete) passes
    // first: it returns the refusal text, empty to go on.
    using RemovalCheck = std::function<QString(int first, int last)>;
    void setRemovalCheck(RemovalCheck check) { m_removalCheck = std::move(check); }

    // --- the commands ------------------------------------------------------------------
    void deleteLines();
    void cut();
    void copy();
    void paste();
    void insertLine();
    // All rows, or only the selected range.
    void expand(bool selectedOnly);
    // The menu form expands all rows first and carries the periods down afterwards.
    void sort(bool menuForm);
    void selectAll();
    // Puts `rows` in place of all rows (planned extra payments), as one undo step.
    void replaceAllRows(const std::vector<TBufferInputClass>& rows);

signals:
    // Select All: the grid selects every row.
    void selectAllRequested();

public:
    // The rows a command acts on: 1 to N when all rows are selected, else the first
    // selected row through the row before the next unselected one; {0, 0} for none.
    std::pair<int, int> selectedRange() const;

    // --- what the undo steps of rows do -------------------------------------------------
    // Takes rows first..last out as Delete Line does (they become what Paste pastes);
    // the rows taken out, none when refused.
    std::vector<TBufferInputClass> takeOut(int first, int last);
    // Puts rows back in at `at`; false when the grid has no room (said so).
    bool putBack(const std::vector<TBufferInputClass>& rows, int at);
    // Whether rows first..last may go; a refusal is shown.
    bool refusedRemoval(int first, int last);
    // One undo step ("&Undo" + what `caption` names) back to `before`, the rows now
    // being what the step leaves (a row dialog's OK, a sort, an expand).
    void pushRowsStep(const char* caption, TRowsState before);
    // After a command or an undo step: flags, enabling, grid refreshed, current cell.
    void finish(int currentLine, int column = -1);

private:
    void installHandlers();
    QWidget* focusWidget() const;
    // Gives an editing command to the focused box when that box claims its key.
    bool boxTakes(QKeySequence::StandardKey command) const;
    bool gridHasFocus() const;
    void copyRows();
    void pasteLines();
    void removeLines(bool cut);
    std::vector<TBufferInputClass> rowsOf(int first, int last) const;
    void publish(int first, int last);
    void systemClipboardChanged();
    enum RangeStep { DeleteStep, PasteStep, InsertStep };
    void pushRangeStep(RangeStep kind, int first, int last, std::vector<TBufferInputClass> rows);
    void setCurrentCell(int line, int column);
    void reshapeAll(const char* caption, const std::function<void()>& change);
    void applyState(const TRowsState& state);
    void error(const QString& text);
    bool roomFor(int added);
    bool refusedExpand(int first, int last);
    QString currentCellText() const;
    bool pasteCellText(const QString& text);
    QList<int> selectedRows() const;

    TcalcController& m_c;
    QPointer<QAbstractItemView> m_view;
    QPointer<TCashFlowModel> m_model;
    RemovalCheck m_removalCheck;

    // The range last deleted, cut or copied, and the rows it held (what Paste pastes).
    int m_rangeFirst = 0;
    int m_rangeLast = 0;
    bool m_haveRange = false;
    std::vector<TBufferInputClass> m_pasteRows;
    // What this window last put on the system clipboard, and whether something else has
    // been put there since this window last deleted, cut or copied.
    QByteArray m_ownBytes;
    bool m_systemIsNewer = false;
};
