#include "grid/row_edit_commands.h"

#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "compute_rules.h"
#include "grid_rules.h"
#include "grid/edit_keys.h"
#include "grid/input_grid.h"
#include "shell/prompts.h"
#include "row_commands.h"
#include "row_transfer.h"

#include <QAction>
#include <QGuiApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {

using C = CalcCommand;
using Col = TGridRules::Column;

constexpr const char* kPointsInsertText = QT_TRANSLATE_NOOP(
    "TRowEditCommands", "You cannot insert a line before a loan with points, fees or other charges.");
constexpr const char* kExpandUnknownText =
    QT_TRANSLATE_NOOP("TRowEditCommands",
                      "You cannot expand a special series cash flow that contains an unknown.  "
                      "Calculate for the unknown amount before expanding.");

QClipboard* systemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

TRowEditCommands::TRowEditCommands(TcalcController& controller)
    : QObject(&controller), m_c(controller) {
    installHandlers();
    if (QClipboard* cb = systemClipboard())
        connect(cb, &QClipboard::dataChanged, this, &TRowEditCommands::systemClipboardChanged);
}

void TRowEditCommands::installHandlers() {
    m_c.setHandler(C::EditUndo, [this] { undo(); });
    m_c.setHandler(C::EditCut, [this] { cut(); });
    m_c.setHandler(C::EditCopy, [this] { copy(); });
    m_c.setHandler(C::EditPaste, [this] { paste(); });
    m_c.setHandler(C::EditInsert, [this] { insertLine(); });
    m_c.setHandler(C::EditDelete, [this] { deleteLines(); });
    m_c.setHandler(C::EditExpand, [this] { expand(false); });
    m_c.setHandler(C::EditSort, [this] { sort(true); });
    m_c.setHandler(C::PopExpand, [this] { expand(true); });
    m_c.setHandler(C::PopSort, [this] { sort(false); });
    m_c.setHandler(C::EditSelectAll, [this] { selectAll(); });
    // The pop-up menu belongs to the grid's rows wherever the focus was.
    m_c.setHandler(C::PopCut, [this] { removeLines(true); });
    m_c.setHandler(C::PopCopy, [this] { copyRows(); });
    m_c.setHandler(C::PopPaste, [this] { pasteLines(); });
}

void TRowEditCommands::setGrid(TInputGrid* grid) { m_grid = grid; }

void TRowEditCommands::gotoCell(int line, int column) {
    if (m_grid != nullptr) {
        m_grid->gotoCell(line, column);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------------
// Focus: the editing commands belong to the box that has it

QWidget* TRowEditCommands::focusWidget() const {
    return m_grid != nullptr ? m_grid->window()->focusWidget() : nullptr;
}

bool TRowEditCommands::boxTakes(QKeySequence::StandardKey command) const {
    return sendEditKey(focusWidget(), command);
}

// Cut, Copy and Paste act on rows while the grid (or its cell editor) has the focus; a
// window that never had a focus counts as the grid's.
bool TRowEditCommands::gridHasFocus() const {
    QWidget* focus = focusWidget();
    return focus == nullptr || focus == m_grid || m_grid->isAncestorOf(focus);
}

// ---------------------------------------------------------------------------------
// The selected range

std::pair<int, int> TRowEditCommands::selectedRange() const {
    const int n = m_c.document().rowCount();
    if (n == 0)
        return {0, 0};
    QList<int> rows;
    bool all = m_c.allRowsSelected();
    if (m_grid != nullptr) {
        rows = m_grid->selectedRows();
        all = all || m_grid->allRowsSelected();
    } else if (m_c.selectionFirst() > 0) {
        for (int k = m_c.selectionFirst(); k <= std::max(m_c.selectionLast(), m_c.selectionFirst()); ++k)
            rows << k;
    }
    if (all || rows.size() >= n)
        return {1, n};
    if (rows.isEmpty())
        return {0, 0};
    const int first = rows.front();
    int last = first;
    while (rows.contains(last + 1))
        ++last;
    return {first, std::min(last, n)};
}

// ---------------------------------------------------------------------------------
// Delete Line, Cut, Copy

void TRowEditCommands::deleteLines() { removeLines(false); }

void TRowEditCommands::cut() {
    if (boxTakes(QKeySequence::Cut) || !gridHasFocus())
        return;
    removeLines(true);
}

void TRowEditCommands::removeLines(bool cut) {
    const int n = m_c.document().rowCount();
    if (n <= 1)
        return;
    auto [first, last] = selectedRange();
    if (first == 0)
        first = last = n;
    // The last row left always stays: a cash flow never loses its every line.
    last = std::min(last, first + n - 2);
    if (refusedRemoval(first, last))
        return;
    if (cut)
        publish(first, last);
    if (!takeOut(first, last))
        return;
    setUndo(UndoKind::Delete);
    finish(first);
}

bool TRowEditCommands::refusedRemoval(int first, int last) {
    const QString refusal = m_removalCheck ? m_removalCheck(first, last) : QString();
    if (!refusal.isEmpty())
        error(refusal);
    return !refusal.isEmpty();
}

bool TRowEditCommands::takeOut(int first, int last) {
    TbufTamsel& doc = m_c.document();
    TRowCommands commands(doc);
    doc.rowClipboard().clear();
    int gone = 0;
    for (int k = first; k <= last && doc.rowCount() > 1; ++k, ++gone) {
        commands.copyToClipboard(first);
        commands.deleteRow(first);
    }
    if (gone == 0)
        return false;
    m_rangeFirst = m_removedFirst = first;
    m_rangeLast = m_removedLast = first + gone - 1;
    m_haveRange = true;
    m_pasteRows.clear();
    for (const TBufferInputClass& r : doc.rowClipboard().items)
        m_pasteRows.push_back(r.duplicate());
    m_undoRows.clear();
    for (const TBufferInputClass& r : m_pasteRows)
        m_undoRows.push_back(r.duplicate());
    m_systemIsNewer = false;
    return true;
}

void TRowEditCommands::copy() {
    if (boxTakes(QKeySequence::Copy) || !gridHasFocus())
        return;
    copyRows();
}

void TRowEditCommands::copyRows() {
    const auto [first, last] = selectedRange();
    if (first == 0) {
        // No whole rows: the current cell's text, as a spreadsheet copies a cell.
        if (m_grid == nullptr)
            return;
        const QString text = m_grid->currentCellText();
        if (QClipboard* cb = systemClipboard(); cb != nullptr && !text.isEmpty()) {
            cb->setText(text);
            m_systemIsNewer = true;
        }
        return;
    }
    TbufTamsel& doc = m_c.document();
    doc.rowClipboard().clear();
    for (int k = first; k <= last; ++k)
        TRowCommands(doc).copyToClipboard(k);
    m_rangeFirst = first;
    m_rangeLast = last;
    m_haveRange = true;
    m_pasteRows = rowsOf(first, last);
    publish(first, last);
    m_systemIsNewer = false;
}

std::vector<TBufferInputClass> TRowEditCommands::rowsOf(int first, int last) const {
    std::vector<TBufferInputClass> rows;
    for (int k = first; k <= last; ++k)
        if (const TBufferInputClass* r = m_c.document().row(k))
            rows.push_back(r->duplicate());
    return rows;
}

// The rows go to the system clipboard in our own format and as text.
void TRowEditCommands::publish(int first, int last) {
    QClipboard* cb = systemClipboard();
    if (cb == nullptr)
        return;
    TbufTamsel& doc = m_c.document();
    auto* data = new QMimeData;
    try {
        const std::string bytes = TRowTransfer::toBytes(doc, rowsOf(first, last));
        m_ownBytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        data->setData(QString::fromLatin1(kRowsMimeType), m_ownBytes);
    } catch (const std::exception&) {
        // Rows the file form cannot hold still go as text; this window pastes its own.
        m_ownBytes.clear();
    }
    TGridRules rules(doc);
    data->setText(QString::fromStdString(TRowTransfer::plainText(rules, first, last)));
    cb->setMimeData(data);
}

void TRowEditCommands::systemClipboardChanged() {
    QClipboard* cb = systemClipboard();
    const QMimeData* data = cb != nullptr ? cb->mimeData() : nullptr;
    const QString type = QString::fromLatin1(kRowsMimeType);
    if (data != nullptr && !m_ownBytes.isEmpty() && data->hasFormat(type) &&
        data->data(type) == m_ownBytes)
        return;
    m_systemIsNewer = true;
}

// ---------------------------------------------------------------------------------
// Paste

void TRowEditCommands::paste() {
    if (boxTakes(QKeySequence::Paste) || !gridHasFocus())
        return;
    pasteLines();
}

void TRowEditCommands::pasteLines() {
    TbufTamsel& doc = m_c.document();
    std::vector<TBufferInputClass> rows;
    if (m_systemIsNewer || !m_haveRange) {
        // Something was copied elsewhere since this window last cut or copied rows.
        QClipboard* cb = systemClipboard();
        const QMimeData* data = cb != nullptr ? cb->mimeData() : nullptr;
        const QString type = QString::fromLatin1(kRowsMimeType);
        if (data != nullptr && data->hasFormat(type)) {
            const QByteArray bytes = data->data(type);
            try {
                rows = TRowTransfer::fromBytes(doc, std::string_view(bytes.constData(),
                                                                     static_cast<std::size_t>(bytes.size())));
            } catch (const std::exception& e) {
                error(tr("The lines on the clipboard cannot be pasted: %1")
                          .arg(QString::fromStdString(e.what())));
                return;
            }
        } else {
            if (data != nullptr && data->hasText() && m_grid != nullptr)
                m_grid->pasteCellText(data->text());
            return;
        }
    } else {
        for (const TBufferInputClass& r : m_pasteRows)
            rows.push_back(r.duplicate());
    }
    if (rows.empty() || !roomFor(static_cast<int>(rows.size())))
        return;
    const int n = doc.rowCount();
    const int at = n == 0 ? 1 : std::clamp(m_c.currentRow() + 1, 1, n + 1);
    pasteRows(rows, at);
    m_pastedFirst = at;
    m_pastedLast = at + static_cast<int>(rows.size()) - 1;
    setUndo(UndoKind::Paste);
    finish(at);
}

void TRowEditCommands::pasteRows(const std::vector<TBufferInputClass>& rows, int at) {
    TbufTamsel& doc = m_c.document();
    doc.rowClipboard().clear();
    for (const TBufferInputClass& r : rows)
        doc.rowClipboard().items.push_back(r.duplicate());
    TRowCommands(doc).paste(at, TRowCommands::CellKind::RowsOnly);
    // Rows from another window arrive without their end dates.
    for (int k = at; k < at + static_cast<int>(rows.size()); ++k)
        if (doc.row(k) != nullptr && doc.row(k)->number > 1)
            doc.recomputeEndDate(k);
    normalizeEventIndexes();
}

bool TRowEditCommands::roomFor(int added) {
    if (m_c.document().rowCount() + added + TGridRules::kLineStep <= TGridRules::kMaxLines)
        return true;
    error(tr(TGridRules::kOverMaxText));
    return false;
}

// ---------------------------------------------------------------------------------
// Insert Line

void TRowEditCommands::insertLine() {
    TbufTamsel& doc = m_c.document();
    const int n = doc.rowCount();
    if (n == 0) {
        if (m_grid != nullptr) {
            m_grid->appendRow();
        } else {
            TRowCommands(doc).appendRow();
            doc.buildCombinedList();
            recordAppend(1);
            finish(1, Col::EventColumn);
        }
        return;
    }
    // Past the last row (the grid's first empty line) the new row goes at the end.
    const int at = std::clamp(m_c.currentRow(), 1, n + 1);
    if (at == 1) {
        if (doc.row(1)->description == kPointsAndFeesText) {
            error(tr(kPointsInsertText));
            return;
        }
        if (doc.computeMethod() == ComputeMethod::Rule78) {
            error(tr(ComputeRules::kRule78FirstLineText));
            return;
        }
    }
    if (!roomFor(1))
        return;
    TRowCommands(doc).insertRow(at);
    normalizeEventIndexes();
    try {
        doc.setRowEventType(at);
    } catch (const std::exception&) {
        // The index names nothing in the lists offered: the row keeps the type it got.
    }
    m_insertedRow = at;
    setUndo(UndoKind::Insert);
    finish(at, Col::EventColumn);
}

void TRowEditCommands::recordAppend(int row) {
    m_insertedRow = row;
    setUndo(UndoKind::Insert);
}

// ---------------------------------------------------------------------------------
// Expand and Sort

bool TRowEditCommands::refusedExpand(int first, int last) {
    const TbufTamsel& doc = m_c.document();
    for (int k = first; k <= last; ++k) {
        const TBufferInputClass* r = doc.row(k);
        if (r != nullptr && (r->seriesKind != 0 || r->specialSeries != SpecialSeries::None) &&
            r->amountIsUnknown()) {
            error(tr(kExpandUnknownText));
            return true;
        }
    }
    return false;
}

void TRowEditCommands::expand(bool selectedOnly) {
    TbufTamsel& doc = m_c.document();
    const int n = doc.rowCount();
    if (n == 0)
        return;
    auto [first, last] = selectedOnly ? selectedRange() : std::pair{1, n};
    if (first == 0 || refusedExpand(first, last))
        return;
    reshapeAll(UndoKind::Expand, [&] {
        if (selectedOnly)
            TRowCommands(doc).expand(first, last);
        else
            TRowCommands(doc).expand();
    });
}

void TRowEditCommands::sort(bool menuForm) {
    TbufTamsel& doc = m_c.document();
    const int n = doc.rowCount();
    if (n == 0 || (menuForm && refusedExpand(1, n)))
        return;
    reshapeAll(UndoKind::Sort, [&] {
        TRowCommands commands(doc);
        if (menuForm)
            commands.expand();
        commands.sortAndCompress();
        if (menuForm)
            TGridRules(doc).afterEdit();
    });
}

// Undo puts back the rows as the user had them, also when they were expanded first; a
// failed change leaves them as they were.
void TRowEditCommands::reshapeAll(UndoKind kind, const std::function<void()>& change) {
    const std::vector<TBufferInputClass> before = rowsOf(1, m_c.document().rowCount());
    try {
        change();
    } catch (const std::exception& e) {
        replaceRows(before);
        error(QString::fromStdString(e.what()));
        return;
    }
    // An expansion past the lines the grid can show is refused whole.
    const int rows = m_c.document().rowCount();
    if (rows > static_cast<int>(before.size()) &&
        rows + TGridRules::kLineStep > TGridRules::kMaxLines) {
        replaceRows(before);
        error(tr(TGridRules::kOverMaxText));
        return;
    }
    normalizeEventIndexes();
    m_undoRows.clear();
    for (const TBufferInputClass& r : before)
        m_undoRows.push_back(r.duplicate());
    setUndo(kind);
    finish(m_c.currentRow());
}

void TRowEditCommands::replaceAllRows(const std::vector<TBufferInputClass>& rows) {
    reshapeAll(UndoKind::ExtraPayments, [&] { replaceRows(rows); });
}

void TRowEditCommands::replaceRows(const std::vector<TBufferInputClass>& rows) {
    TBufferInputsList& list = m_c.document().rows();
    list.items.clear();
    for (const TBufferInputClass& r : rows)
        list.items.push_back(r.duplicate());
    list.renumber();
    normalizeEventIndexes();
}

// ---------------------------------------------------------------------------------
// Select All

void TRowEditCommands::selectAll() {
    if (boxTakes(QKeySequence::SelectAll))
        return;
    if (m_grid != nullptr) {
        m_grid->selectAllRows();
        m_grid->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    m_c.setAllRowsSelected(true);
    m_c.setSelectedRows(1, m_c.document().rowCount());
}

// ---------------------------------------------------------------------------------
// Undo

namespace {

// Each undo step: its caption, what undoing it leaves pending, and whether it puts rows
// back (else it takes them out again).
struct UndoStep {
    TRowEditCommands::UndoKind kind;
    const char* caption;
    TRowEditCommands::UndoKind next;
    bool putsBack;
};

using K = TRowEditCommands::UndoKind;
constexpr UndoStep kUndoSteps[] = {
    {K::Delete, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Delete"), K::RedoDelete, true},
    {K::RedoDelete, QT_TRANSLATE_NOOP("TRowEditCommands", "&Redo Delete"), K::Delete, false},
    {K::Paste, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Paste"), K::RedoPaste, false},
    {K::RedoPaste, QT_TRANSLATE_NOOP("TRowEditCommands", "&Redo Paste"), K::Paste, true},
    {K::Insert, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Insert"), K::RedoInsert, false},
    {K::RedoInsert, QT_TRANSLATE_NOOP("TRowEditCommands", "&Redo Insert"), K::Insert, true},
    {K::Sort, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Sort"), K::None, true},
    {K::Expand, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Expand"), K::None, true},
    {K::ExtraPayments, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Extra Payments"), K::None,
     true},
    {K::Label, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo"), K::None, false},
    {K::None, QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo"), K::None, false},
};

const UndoStep& undoStep(K kind) {
    for (const UndoStep& step : kUndoSteps)
        if (step.kind == kind)
            return step;
    return kUndoSteps[std::size(kUndoSteps) - 1];
}

} // namespace

void TRowEditCommands::setUndo(UndoKind kind) {
    m_undoKind = kind;
    m_c.action(C::EditUndo)->setText(tr(undoStep(kind).caption));
    m_c.refreshEnabling();
}

void TRowEditCommands::resetUndo() {
    m_labelRestore = nullptr;
    m_undoRows.clear();
    setUndo(UndoKind::None);
}

void TRowEditCommands::recordLabelEdit(std::function<void()> restore) {
    m_labelRestore = std::move(restore);
    setUndo(UndoKind::Label);
}

// Where the rows of an undo step go back in or come out again.
std::pair<int, int> TRowEditCommands::undoRange() const {
    switch (m_undoKind) {
    case UndoKind::Delete:
    case UndoKind::RedoDelete:
        return {m_removedFirst, m_removedLast};
    case UndoKind::Paste:
    case UndoKind::RedoPaste:
        return {m_pastedFirst, m_pastedLast};
    default:
        return {m_insertedRow, m_insertedRow};
    }
}

void TRowEditCommands::undo() {
    const UndoStep& step = undoStep(m_undoKind);
    switch (m_undoKind) {
    case UndoKind::None:
        return;
    case UndoKind::Label: {
        auto restore = std::move(m_labelRestore);
        m_labelRestore = nullptr;
        setUndo(UndoKind::None);
        if (restore)
            restore();
        return;
    }
    case UndoKind::Sort:
    case UndoKind::Expand:
    case UndoKind::ExtraPayments:
        replaceRows(m_undoRows);
        m_undoRows.clear();
        setUndo(UndoKind::None);
        finish(m_c.currentRow());
        return;
    default:
        break;
    }
    const auto [first, last] = undoRange();
    if (step.putsBack) {
        if (m_undoRows.empty() || !roomFor(static_cast<int>(m_undoRows.size())))
            return;
        const std::vector<TBufferInputClass> rows = std::move(m_undoRows);
        m_undoRows.clear();
        pasteRows(rows, first);
        for (const TBufferInputClass& r : rows)
            m_undoRows.push_back(r.duplicate());
    } else {
        // Taken out again as Delete Line takes rows out.
        if (refusedRemoval(first, last) || !takeOut(first, last))
            return;
    }
    setUndo(step.next);
    finish(first);
}

// ---------------------------------------------------------------------------------
// After a command

// Row 1's event index counts in the list of all names while it is alone, in its group's
// list once there are more rows; rows moved in or out change which.
void TRowEditCommands::normalizeEventIndexes() {
    TbufTamsel& doc = m_c.document();
    const int n = doc.rowCount();
    if (n == 0)
        return;
    if (n == 1)
        doc.buildCombinedList();
    else
        doc.buildRowList();
    for (int k = 1; k <= n; ++k) {
        TBufferInputClass& r = *doc.row(k);
        try {
            const int index = doc.eventTypeToNameIndex(r.eventType);
            if (index >= 0)
                r.eventIndex = index;
        } catch (const std::exception&) {
            // A type without a name keeps its index; the grid shows it by its type.
        }
    }
}

void TRowEditCommands::finish(int currentLine, int column) {
    const int n = m_c.document().rowCount();
    m_c.markEdited();
    m_c.rowsEdited();
    emit m_c.rowsChanged();
    if (m_grid != nullptr && n > 0) {
        const QModelIndex cur = m_grid->currentIndex();
        const int col = column >= 0 ? column
                        : cur.isValid() && cur.column() > Col::LineColumn ? cur.column()
                                                                           : int(Col::EventColumn);
        m_grid->gotoCell(std::clamp(currentLine, 1, n), col);
    }
}

void TRowEditCommands::error(const QString& text) { m_c.prompts().error(text); }
