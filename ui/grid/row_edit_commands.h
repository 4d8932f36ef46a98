// The row commands of a calculator window with their one step of undo: Delete Line, Cut,
// Copy, Paste, Insert Line, Expand, Sort and Select All on the rows of the controller's
// document, and the Undo item whose caption names the step it takes back.
//
// One object per controller, so the classic window and the wizard get the same commands
// by showing a TInputGrid on their controller. The grid supplies the selection and the
// current cell; without a grid the controller's selected range is used.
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

class QWidget;
class TcalcController;
class TInputGrid;

class TRowEditCommands : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kRowsMimeType = "application/x-tamsel-rows";

    // The pending undo step; the numbers are those the window has always used.
    enum class UndoKind {
        None = 0,
        Delete = 4,
        RedoDelete = 5,
        Paste = 6,
        RedoPaste = 7,
        Insert = 8,
        RedoInsert = 9,
        Sort = 10,
        Expand = 11,
        Label = 12,
        ExtraPayments = 13,
    };

    // Installs the handlers of the Edit commands and their pop-up twins on `controller`.
    explicit TRowEditCommands(TcalcController& controller);

    void setGrid(TInputGrid* grid);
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
    void undo();
    // Puts `rows` in place of all rows (planned extra payments), as one undo step.
    void replaceAllRows(const std::vector<TBufferInputClass>& rows);

    // The rows a command acts on: 1 to N when all rows are selected, else the first
    // selected row through the row before the next unselected one; {0, 0} for none.
    std::pair<int, int> selectedRange() const;

    // --- undo --------------------------------------------------------------------------
    UndoKind undoKind() const { return m_undoKind; }
    bool canUndo() const { return m_undoKind != UndoKind::None; }
    // Back to "&Undo", disabled (a page change, a new document).
    void resetUndo();
    // A row appended by the grid: Undo removes it.
    void recordAppend(int row);
    // Typing in the label box: Undo calls `restore` once.
    void recordLabelEdit(std::function<void()> restore);

private:
    void installHandlers();
    QWidget* focusWidget() const;
    // Gives an editing command to the focused box when that box claims its key.
    bool boxTakes(QKeySequence::StandardKey command) const;
    bool gridHasFocus() const;
    void copyRows();
    void pasteLines();
    void removeLines(bool cut);
    // Takes rows first..last out into the row clipboard, never the last row left, and
    // remembers them for Paste and Undo. Returns false when refused or nothing went.
    bool takeOut(int first, int last);
    bool refusedRemoval(int first, int last);
    std::pair<int, int> undoRange() const;
    void pasteRows(const std::vector<TBufferInputClass>& rows, int at);
    std::vector<TBufferInputClass> rowsOf(int first, int last) const;
    void publish(int first, int last);
    void systemClipboardChanged();
    void setUndo(UndoKind kind);
    void replaceRows(const std::vector<TBufferInputClass>& rows);
    void reshapeAll(UndoKind kind, const std::function<void()>& change);
    void normalizeEventIndexes();
    void finish(int currentLine, int column = -1);
    void error(const QString& text);
    bool roomFor(int added);
    bool refusedExpand(int first, int last);

    TcalcController& m_c;
    QPointer<TInputGrid> m_grid;
    RemovalCheck m_removalCheck;

    UndoKind m_undoKind = UndoKind::None;
    std::function<void()> m_labelRestore;
    // The range last deleted, cut or copied, and the rows it held (what Paste pastes).
    int m_rangeFirst = 0;
    int m_rangeLast = 0;
    bool m_haveRange = false;
    std::vector<TBufferInputClass> m_pasteRows;
    // The rows the last Delete (or the undo step that deleted) took out.
    int m_removedFirst = 0;
    int m_removedLast = 0;
    int m_pastedFirst = 0;
    int m_pastedLast = 0;
    int m_insertedRow = 0;
    // The rows the pending undo step puts back: kept apart from the row clipboard, which
    // a Copy in between would otherwise overwrite.
    std::vector<TBufferInputClass> m_undoRows;
    // What this window last put on the system clipboard, and whether something else has
    // been put there since this window last deleted, cut or copied.
    QByteArray m_ownBytes;
    bool m_systemIsNewer = false;
};
