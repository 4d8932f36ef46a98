/*
 * Implements the grid where the document's rows are entered: a QTableView over a TCashFlowModel
 * built on TGridRules, with an item delegate for its cell editors. The view acts as the model's
 * host for prompts, date checking, the row dialog and edit reports to the controller. It also
 * follows the controller's signals to refresh, reset or change banding. Its own key and mouse
 * handling decides where Tab and Enter go within a row, appends a row when the user reaches the
 * first empty line, and keeps the controller's record of selected rows in step with line-column
 * clicks. Lines are 1-based; a line's model row is line − 1.
 */
#include "grid/input_grid.h"

#include "classic/calc_controller.h"
#include "grid/input_grid_delegate.h"
#include "grid/row_edit_commands.h"
#include "shell/gettext_translator.h"
#include "shell/prompts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <set>

using C = TGridRules::Column;

namespace {

// Shares of the viewport width; the last column takes what is left instead of its share, and the
// line column is widened to fit its numbers.
constexpr double kColumnFractions[C::ColumnCount] = {0.04, 0.15, 0.12, 0.15,
                                                     0.10, 0.17, 0.12, 0.15};

} // namespace

TInputGrid::TInputGrid(TcalcController& controller, QWidget* parent)
    : QTableView(parent), m_controller(controller), m_rules(controller.document()),
      m_model(std::make_unique<TCashFlowModel>(m_rules)) {
    setObjectName(QStringLiteral("inputGrid"));
    setModel(m_model.get());
    // With this view as host, the model's prompts and edit reports come to refuse, ask, rowsEdited
    // and the other host methods below.
    m_model->setHost(this);
    m_model->setUndoStack(&m_controller.undoStack());
    connect(m_model.get(), &TCashFlowModel::compoundingChanged, this,
            &TInputGrid::compoundingChanged);
    connect(m_model.get(), &TCashFlowModel::multipleLoansTyped, this,
            &TInputGrid::multipleLoansTyped);
    m_delegate = new TInputGridDelegate(this);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFont(QFont(QStringLiteral("Arial"), 9));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are selected one by one with the mouse (see mousePressEvent).
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any key typed on a cell opens its editor, as do a double-click, the platform's edit key and
    // a click on the current cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);
    setBanding(document().viewAlternateRowColor());

    // Row edit commands may be absent. When present, they act on this grid and model, and their
    // Select All selects every row here.
    if (TRowEditCommands* edits = m_controller.rowEditsIfAny()) {
        edits->setGrid(this, m_model.get());
        connect(edits, &TRowEditCommands::selectAllRequested, this, &TInputGrid::selectAllRows);
    }
    connect(&m_controller, &TcalcController::rowsChanged, this, &TInputGrid::refresh);
    connect(&m_controller, &TcalcController::documentReset, this, &TInputGrid::resetLines);
    connect(&m_controller, &TcalcController::settingsChanged, this, &TInputGrid::refresh);
    connect(&m_controller, &TcalcController::viewOptionsChanged, this,
            [this] { setBanding(document().viewAlternateRowColor()); });
}

TInputGrid::~TInputGrid() {
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

TbufTamsel& TInputGrid::document() {
    return m_controller.document();
}
const TbufTamsel& TInputGrid::document() const {
    return m_controller.document();
}

// ---------------------------------------------------------------------------------
// Refresh and rows

void TInputGrid::refresh() {
    // The rate change notes are rewritten before the model refreshes, so the cells read the new
    // notes.
    m_rules.rewriteRateChangeNotes();
    m_model->refresh();
    // Here the line column is refitted only when its numbers no longer fit; resizeEvent does the
    // full fit.
    if (columnWidth(C::LineColumn) < lineColumnWidth())
        fitColumns();
    // A refresh shows every line unselected.
    selectionModel()->clearSelection();
    // The controller is told as well, so its all-rows flag matches the cleared view.
    m_controller.setAllRowsSelected(false);
    viewport()->update();
}

void TInputGrid::resetLines() {
    clearRowSelection();
    // The row selection is cleared before the model swaps its lines.
    m_model->resetLines();
    if (columnWidth(C::LineColumn) < lineColumnWidth())
        fitColumns();
    // The current cell is a cell of the new document, so that the keyboard reaches it.
    if (document().rowCount() > 0)
        gotoCell(1, C::EventColumn);
}

int TInputGrid::appendRow() {
    // m_appending keeps currentChanged from appending again when gotoCell moves onto the new row.
    m_appending = true;
    const int r = m_model->appendRow();
    const int n = document().rowCount();
    // A result of 0 or less moves to the last existing line instead, if there is one.
    if (r > 0)
        gotoCell(r, C::EventColumn);
    else if (n > 0)
        gotoCell(n, C::EventColumn);
    m_appending = false;
    return r;
}

void TInputGrid::gotoCell(int line, int column) {
    // Moves the current cell without touching the selection; a line or column out of range is
    // ignored.
    const QModelIndex idx = m_model->index(line - 1, column);
    if (idx.isValid())
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
}

void TInputGrid::setBanding(bool on) {
    // The model gets the palette's ToolTipBase colour along with the flag.
    m_model->setBanding(on, palette().color(QPalette::ToolTipBase));
}

// ---------------------------------------------------------------------------------
// The model's host

void TInputGrid::refuse(const QString& text) { m_controller.prompts().error(text); }

bool TInputGrid::ask(const QString& question, bool yesNo) {
    const PromptAnswer a = m_controller.prompts().show(
        PromptKind::None, question, yesNo ? PromptButtons::YesNo : PromptButtons::OkCancel);
    // Only Ok or Yes count as agreement; any other answer gives false.
    return a == PromptAnswer::Ok || a == PromptAnswer::Yes;
}

bool TInputGrid::dateChecking() const { return m_controller.dateChecking(); }

void TInputGrid::setDateChecking(bool on) { m_controller.setDateChecking(on); }

bool TInputGrid::rateChangeDialog(int line) {
    // The controller's current row is set first, so the dialog opens on that line.
    m_controller.setCurrentRow(line);
    return m_controller.runRowDialog(line);
}

void TInputGrid::rowsEdited() {
    // The grid refreshes before the controller marks the document edited and hears of the edit.
    refresh();
    m_controller.markEdited();
    m_controller.rowsEdited();
}

bool TInputGrid::pasteCellText(const QString& pasted) {
    // Pasted text goes to the current cell.
    return m_model->pasteText(currentIndex(), pasted);
}

// ---------------------------------------------------------------------------------
// Current cell, keyboard and mouse

void TInputGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const int line = current.row() + 1;
    m_model->setCurrentRow(line);
    m_controller.setCurrentRow(line);
    // Help text is set only for columns that have some; other columns leave the previous text.
    const std::string help = TGridRules::helpText(current.column());
    if (!help.empty())
        m_controller.setHelpText(translatedText(help));
    // No append while one is already running or while the model restructures.
    if (m_appending || m_model->isRestructuring())
        return;
    const int n = document().rowCount();
    // The first empty line takes a new row as soon as the user moves there.
    if (line == n + 1)
        appendRow();
}

int TInputGrid::nextTabColumn(int line, int column) const {
    // Returns the first clickable column right of column, or -1 when there is none.
    for (int c = column + 1; c < C::ColumnCount; ++c)
        if (m_rules.canClick(line, c))
            return c;
    return -1;
}

QModelIndex TInputGrid::forwardTarget(int line, int column, bool tab) const {
    const int n = document().rowCount();
    const TBufferInputClass* r = document().row(line);
    // The empty line past the last row has no row, so nothing follows it.
    if (r == nullptr)
        return {};
    // Tab from the special cell of the last line stays where it is.
    if (tab && line == n && column == C::SpecialColumn)
        return {};
    // Rows that have nothing more to fill go on to the next line's event.
    bool jump = false;
    // A rate change's amount, a filled number cell holding 1, and the period cell go on to the
    // next line's event cell. The period cell goes on always with Tab, and with Enter only while
    // it is empty.
    if (column == C::AmountColumn && r->isRateChange())
        jump = true;
    else if (column == C::NumberColumn && !r->numberIsUnknown() && r->number == 1)
        jump = !m_rules.cellText(line, column).empty(); // a rate change's stays empty
    else if (column == C::PeriodColumn)
        jump = tab || m_rules.cellText(line, column).empty();
    // With Tab, the next clickable cell in the row comes first; when none is left, the move goes
    // to the next line.
    if (!jump && tab) {
        const int next = nextTabColumn(line, column);
        if (next > 0)
            return m_model->index(line - 1, next);
        jump = true;
    }
    // The next line's model row index equals line; nothing lies past the model's lines.
    if (!jump || line + 1 > m_model->lineCount())
        return {};
    return m_model->index(line, C::EventColumn);
}

QModelIndex TInputGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    // MoveNext is Qt's Tab move; following forwardTarget makes it skip cells that cannot be
    // clicked.
    if (action == MoveNext && cur.isValid())
        return forwardTarget(cur.row() + 1, cur.column(), true);
    if (action == MovePrevious && cur.isValid()) {
        // Backtab goes to the nearest clickable cell to the left, down to the event column, then
        // to the previous line's number column.
        for (int c = cur.column() - 1; c >= C::EventColumn; --c)
            if (m_rules.canClick(cur.row() + 1, c))
                return m_model->index(cur.row(), c);
        if (cur.row() > 0)
            return m_model->index(cur.row() - 1, C::NumberColumn);
        return {};
    }
    return QTableView::moveCursor(action, modifiers);
}

void TInputGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The cell is taken before the base class closes the editor, since the base class may move the
    // current index.
    const QModelIndex cur = currentIndex();
    QTableView::closeEditor(editor, hint);
    // Enter ends the editing; on cells after which nothing is left to fill in the row it
    // also goes on to the next line.
    if (hint == QAbstractItemDelegate::SubmitModelCache && cur.isValid()) {
        const QModelIndex target = forwardTarget(cur.row() + 1, cur.column(), false);
        if (target.isValid())
            gotoCell(target.row() + 1, target.column());
    }
}

void TInputGrid::keyPressEvent(QKeyEvent* event) {
    const int n = document().rowCount();
    const QModelIndex cur = currentIndex();
    const int line = cur.row() + 1;
    const int column = cur.column();
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;

    // Keys on a current cell below the first empty line are swallowed.
    if (cur.isValid() && line > n + 1) {
        event->accept();
        return;
    }
    // Down from the last row is swallowed, so the view does not step onto the empty line, which
    // currentChanged would turn into a new row.
    if (line == n && key == Qt::Key_Down) {
        event->accept();
        return;
    }
    if (mods == Qt::ControlModifier &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        int l = line, c = column;
        if (key == Qt::Key_Left)
            c = std::max(column - 1, 1);
        else if (key == Qt::Key_Right)
            c = std::min(column + 1, C::ColumnCount - 1);
        else if (key == Qt::Key_Up)
            l = std::max(line - 1, 1);
        else
            l = std::min(line + 1, n + 1);
        gotoCell(l, c);
        event->accept();
        return;
    }
    // The key then still reaches the base class, which moves on from the date column.
    if (key == Qt::Key_Right && mods == Qt::NoModifier && column >= C::PeriodColumn)
        gotoCell(line, C::DateColumn);
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        // Delete runs the controller's delete command rather than clearing the cell.
        m_controller.trigger(CalcCommand::EditDelete);
        event->accept();
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter || key == Qt::Key_Tab) && !(mods & Qt::ShiftModifier)) {
        // Enter moves only where nothing is left to fill in the row.
        const QModelIndex target = forwardTarget(line, column, key == Qt::Key_Tab);
        if (target.isValid())
            gotoCell(target.row() + 1, target.column());
        event->accept();
        return;
    }
    // Shift with Enter, Tab or Backtab on the first event cell leaves the grid for the rate box.
    if ((enter || key == Qt::Key_Backtab || key == Qt::Key_Tab) && (mods & Qt::ShiftModifier) &&
        line == 1 && column == C::EventColumn) {
        emit leaveToRateBox();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TInputGrid::clearRowSelection() {
    selectionModel()->clearSelection();
    m_controller.setAllRowsSelected(false);
    m_controller.setSelectedRows(0, 0);
}

void TInputGrid::selectRow(int line, Qt::KeyboardModifiers mods) {
    int first = line, last = line;
    // Shift extends from the last clicked line; e.g. last 3 and a click on 7 select 3 to 7, added
    // to what is already selected.
    if ((mods & Qt::ShiftModifier) && m_lastClicked > 0) {
        first = std::min(line, m_lastClicked);
        last = std::max(line, m_lastClicked);
    }
    const QItemSelection range(m_model->index(first - 1, 0),
                               m_model->index(last - 1, C::ColumnCount - 1));
    selectionModel()->select(range, QItemSelectionModel::Select);
    gotoCell(line, std::max(currentIndex().column(), int(C::EventColumn)));
    m_lastClicked = line;
    const QList<int> rows = selectedRows();
    // The controller gets the all-rows flag and the first and last selected line.
    m_controller.setAllRowsSelected(rows.size() == document().rowCount());
    if (!rows.isEmpty())
        m_controller.setSelectedRows(rows.front(), rows.back());
}

QList<int> TInputGrid::selectedRows() const {
    std::set<int> rows;
    // Cells on the empty line are skipped; the set sorts the lines and removes repeats.
    for (const QModelIndex& idx : selectionModel()->selectedIndexes())
        if (idx.row() < document().rowCount())
            rows.insert(idx.row() + 1);
    return QList<int>(rows.begin(), rows.end());
}

bool TInputGrid::allRowsSelected() const { return m_controller.allRowsSelected(); }

void TInputGrid::selectAllRows() {
    const int n = document().rowCount();
    if (n == 0)
        return;
    selectionModel()->select(
        QItemSelection(m_model->index(0, 0), m_model->index(n - 1, C::ColumnCount - 1)),
        QItemSelectionModel::Select);
    m_controller.setAllRowsSelected(true);
    m_controller.setSelectedRows(1, n);
}

void TInputGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex idx = indexAt(event->position().toPoint());
    const int n = document().rowCount();
    const int line = idx.row() + 1;
    const int column = idx.column();
    // Clicks outside the cells or below the empty line are swallowed.
    if (!idx.isValid() || line > n + 1) {
        event->accept();
        return;
    }
    const bool right = event->button() == Qt::RightButton;
    const bool left = event->button() == Qt::LeftButton;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier));
    // The selection is cleared by a right click after a row click, by any left click off the line
    // column, and by a plain left click on it; Shift or Ctrl clicks on the line column add to it.
    if ((right && m_lastClicked > 0) || (left && column != C::LineColumn) ||
        (left && column == C::LineColumn && plain))
        clearRowSelection();
    const bool rowLine = line <= n;
    // Right clicks and line-column clicks select the row unless all rows are selected; any other
    // click forgets the last clicked line, so Shift has no anchor.
    if (!allRowsSelected() && rowLine && (right || (left && column == C::LineColumn)))
        selectRow(line, mods);
    else
        m_lastClicked = 0;
    // A right click on a row opens the row menu and never reaches the base class.
    if (right && rowLine) {
        setFocus(Qt::MouseFocusReason);
        emit rowMenuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    // A line-column click only selects; it does not start editing.
    if (left && column == C::LineColumn) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TInputGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex idx = indexAt(event->position().toPoint());
    // A double-click on a row's special cell opens the row dialog for that line instead of an
    // editor.
    if (idx.isValid() && idx.column() == C::SpecialColumn && idx.row() < document().rowCount()) {
        gotoCell(idx.row() + 1, C::SpecialColumn);
        m_controller.trigger(CalcCommand::PopRowDialog);
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TInputGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // A current cell below the first empty line would take no key.
    const bool lost = !currentIndex().isValid() || currentLine() > document().rowCount() + 1;
    if (lost && m_model->lineCount() > 0)
        gotoCell(1, C::EventColumn);
    else if (currentIndex().column() == C::EventColumn || !currentIndex().isValid())
        m_controller.setHelpText(translatedText(TGridRules::helpText(C::EventColumn)));
}

void TInputGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

int TInputGrid::lineColumnWidth() const {
    // Room for the digits of the highest line number (four at least: the grid's own
    // limit; a file may hold more rows) and the item's text margins.
    const QFont cellFont = m_model->index(0, C::LineColumn).data(Qt::FontRole).value<QFont>();
    // E.g. 12345 lines give five "0" widths, plus a margin on each side and 2 pixels.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const auto digits = std::max<qsizetype>(4, QString::number(m_model->lineCount()).size());
    return QFontMetrics(cellFont).horizontalAdvance(QString(digits, '0')) + 2 * margin + 2;
}

void TInputGrid::fitColumns() {
    // E.g. width 800 gives 32, 120, 96, 120, 80, 136 and 96, and the last column takes the rest,
    // 120, at least 20.
    const int width = viewport()->width();
    int used = 0;
    for (int c = 0; c < C::ColumnCount; ++c) {
        int w = c == C::ColumnCount - 1 ? std::max(width - used, 20)
                                        : static_cast<int>(width * kColumnFractions[c]);
        if (c == C::LineColumn)
            w = std::max(w, lineColumnWidth());
        setColumnWidth(c, w);
        used += w;
    }
}
