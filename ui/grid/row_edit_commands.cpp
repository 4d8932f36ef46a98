/*
 * Carries out the controller's row commands (cut, copy, paste, insert, delete, expand, sort,
 * select all) and their undo steps. The constructor registers this object with the controller and
 * installs one handler per command. setGrid attaches the view and model later, and many paths do
 * nothing while these are null. Cut or copied rows go to three places: the document's row
 * clipboard, m_pasteRows for this window's own paste, and the system clipboard as bytes and text.
 * m_systemIsNewer decides which of these a paste reads. Range commands push a TRowRangeStep,
 * reshaping commands push a TRowsState snapshot, and each command ends in finish().
 */
#include "grid/row_edit_commands.h"

#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "compute_rules.h"
#include "grid/cash_flow_model.h"
#include "grid/undo_step.h"
#include "grid_rules.h"
#include "grid/edit_keys.h"
#include "row_commands.h"
#include "row_transfer.h"
#include "shell/prompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGuiApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>
#include <set>

namespace {

using C = CalcCommand;
using Col = TGridRules::Column;

constexpr const char* kPointsInsertText = QT_TRANSLATE_NOOP(
    "TRowEditCommands", "You cannot insert a line before a loan with points, fees or other charges.");
constexpr const char* kExpandUnknownText =
    QT_TRANSLATE_NOOP("TRowEditCommands",
                      "You cannot expand a special series cash flow that contains an unknown.  "
                      "Calculate for the unknown amount before expanding.");

// Null when the application object is no QGuiApplication; every clipboard step then skips the
// system clipboard.
QClipboard* systemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

TRowEditCommands::TRowEditCommands(TcalcController& controller)
    : QObject(&controller), m_c(controller) {
    // The controller learns of this object before any handler can call into it.
    m_c.setRowEdits(this);
    installHandlers();
    // Any change of the system clipboard may make it newer than the rows this window holds (see
    // systemClipboardChanged).
    if (QClipboard* cb = systemClipboard())
        connect(cb, &QClipboard::dataChanged, this, &TRowEditCommands::systemClipboardChanged);
}

void TRowEditCommands::installHandlers() {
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

void TRowEditCommands::setGrid(QAbstractItemView* view, TCashFlowModel* model) {
    m_view = view;
    m_model = model;
    if (model != nullptr)
        connect(model, &TCashFlowModel::rowAppended, this, [this](int row) {
            // Undo takes the appended row out again, as it does an inserted one.
            pushRangeStep(InsertStep, row, row, {});
        });
}

void TRowEditCommands::gotoCell(int line, int column) {
    setCurrentCell(line, column);
    if (m_view != nullptr)
        m_view->setFocus(Qt::OtherFocusReason);
}

void TRowEditCommands::setCurrentCell(int line, int column) {
    if (m_view == nullptr || m_model == nullptr)
        return;
    const QModelIndex idx = m_model->index(line - 1, column);
    if (idx.isValid())
        m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
}

// ---------------------------------------------------------------------------------
// Focus: the editing commands belong to the box that has it

QWidget* TRowEditCommands::focusWidget() const {
    // The focus widget of this window only, not of the whole application.
    return m_view != nullptr ? m_view->window()->focusWidget() : nullptr;
}

bool TRowEditCommands::boxTakes(QKeySequence::StandardKey command) const {
    // True when the focused text box took the standard key itself; the row command then stays out
    // of the way.
    return sendEditKey(focusWidget(), command);
}

// Cut, Copy and Paste act on rows while the grid (or its cell editor) has the focus; a
// window that never had a focus counts as the grid's.
bool TRowEditCommands::gridHasFocus() const {
    QWidget* focus = focusWidget();
    return focus == nullptr || focus == m_view || m_view->isAncestorOf(focus);
}

// ---------------------------------------------------------------------------------
// The selected range

std::pair<int, int> TRowEditCommands::selectedRange() const {
    // Gives a 1-based run of rows, or {0, 0} for none. Without a view, the controller's selection
    // bounds are used instead.
    const int n = m_c.document().rowCount();
    if (n == 0)
        return {0, 0};
    QList<int> rows;
    const bool all = m_c.allRowsSelected();
    if (m_view != nullptr) {
        rows = selectedRows();
    } else if (m_c.selectionFirst() > 0) {
        // The max makes a last bound below the first count as a single row.
        for (int k = m_c.selectionFirst(); k <= std::max(m_c.selectionLast(), m_c.selectionFirst()); ++k)
            rows << k;
    }
    if (all || rows.size() >= n)
        return {1, n};
    if (rows.isEmpty())
        return {0, 0};
    // Only the first unbroken run counts: rows 2, 3 and 5 give {2, 3}.
    const int first = rows.front();
    int last = first;
    while (rows.contains(last + 1))
        ++last;
    return {first, std::min(last, n)};
}

QList<int> TRowEditCommands::selectedRows() const {
    // The set drops the duplicates that the cells of one row give and sorts them. Indices on the
    // grid's empty lines past the rows are skipped.
    std::set<int> rows;
    const int n = m_c.document().rowCount();
    if (m_view != nullptr && m_view->selectionModel() != nullptr)
        for (const QModelIndex& idx : m_view->selectionModel()->selectedIndexes())
            if (idx.row() < n)
                rows.insert(idx.row() + 1);
    return QList<int>(rows.begin(), rows.end());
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
    // With a single row there is nothing that may go.
    if (n <= 1)
        return;
    auto [first, last] = selectedRange();
    // With no selection, the last row is taken.
    if (first == 0)
        first = last = n;
    // The last row left always stays: a cash flow never loses its every line.
    last = std::min(last, first + n - 2);
    // For example, with 5 rows and rows 1 to 5 selected, last is clamped to 4. The check may still
    // refuse the range.
    if (refusedRemoval(first, last))
        return;
    // Published before takeOut, because takeOut takes the rows out of the document.
    if (cut)
        publish(first, last);
    std::vector<TBufferInputClass> gone = takeOut(first, last);
    if (gone.empty())
        return;
    const int count = static_cast<int>(gone.size());
    // The removed rows go into the step, so undo can put them back.
    pushRangeStep(DeleteStep, first, first + count - 1, std::move(gone));
    finish(first);
}

bool TRowEditCommands::refusedRemoval(int first, int last) {
    // Without a check every removal is allowed; a non-empty text is the refusal shown.
    const QString refusal = m_removalCheck ? m_removalCheck(first, last) : QString();
    if (!refusal.isEmpty())
        error(refusal);
    return !refusal.isEmpty();
}

std::vector<TBufferInputClass> TRowEditCommands::takeOut(int first, int last) {
    TbufTamsel& doc = m_c.document();
    const int n = doc.rowCount();
    // The last row left always stays.
    const int count = std::min(last - first + 1, n - 1);
    // For example, first 1 and last 3 with 3 rows gives a count of 2.
    if (m_model == nullptr || first < 1 || count <= 0)
        return {};
    // The document's row clipboard, m_pasteRows and the returned vector each get the removed rows,
    // as separate duplicates.
    doc.rowClipboard().clear();
    for (int k = first; k < first + count; ++k)
        TRowCommands(doc).copyToClipboard(k);
    m_model->removeRows(first - 1, count);
    m_rangeFirst = first;
    m_rangeLast = first + count - 1;
    m_haveRange = true;
    m_pasteRows.clear();
    std::vector<TBufferInputClass> gone;
    for (const TBufferInputClass& r : doc.rowClipboard().items) {
        m_pasteRows.push_back(r.duplicate());
        gone.push_back(r.duplicate());
    }
    // This window's rows are now the newest, so the next paste uses m_pasteRows.
    m_systemIsNewer = false;
    return gone;
}

bool TRowEditCommands::putBack(const std::vector<TBufferInputClass>& rows, int at) {
    if (m_model == nullptr || rows.empty() || !roomFor(static_cast<int>(rows.size())))
        return false;
    // at is the 1-based line where the first row lands.
    m_model->insertDocumentRows(at, rows);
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
        const QString text = currentCellText();
        // A cell copy marks the system clipboard as newer, so a later paste reads the text into a
        // cell instead of pasting old rows.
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
    // The clipboard takes ownership of the mime data at setMimeData.
    auto* data = new QMimeData;
    try {
        const std::string bytes = TRowTransfer::toBytes(doc, rowsOf(first, last));
        // Kept so systemClipboardChanged can tell this window's own publication from another
        // program's.
        m_ownBytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        data->setData(QString::fromLatin1(kRowsMimeType), m_ownBytes);
    } catch (const std::exception&) {
        // Rows the file form cannot hold still go as text; this window pastes its own.
        m_ownBytes.clear();
    }
    TGridRules rules(doc);
    // The text form is set even when the byte form failed.
    data->setText(QString::fromStdString(TRowTransfer::plainText(rules, first, last)));
    cb->setMimeData(data);
}

void TRowEditCommands::systemClipboardChanged() {
    QClipboard* cb = systemClipboard();
    const QMimeData* data = cb != nullptr ? cb->mimeData() : nullptr;
    const QString type = QString::fromLatin1(kRowsMimeType);
    // dataChanged also fires for this window's own setMimeData; bytes equal to m_ownBytes are
    // therefore not counted as newer.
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
    // The system clipboard is read when it is newer or when this window holds no rows.
    if (m_systemIsNewer || !m_haveRange) {
        // Something was copied elsewhere since this window last cut or copied rows.
        QClipboard* cb = systemClipboard();
        const QMimeData* data = cb != nullptr ? cb->mimeData() : nullptr;
        const QString type = QString::fromLatin1(kRowsMimeType);
        if (data != nullptr && data->hasFormat(type)) {
            const QByteArray bytes = data->data(type);
            try {
                // Bytes that cannot be read throw; the message is shown and nothing is pasted.
                rows = TRowTransfer::fromBytes(doc, std::string_view(bytes.constData(),
                                                                     static_cast<std::size_t>(bytes.size())));
            } catch (const std::exception& e) {
                error(tr("The lines on the clipboard cannot be pasted: %1")
                          .arg(QString::fromStdString(e.what())));
                return;
            }
        } else {
            // Plain text with no rows is pasted into the current cell instead.
            if (data != nullptr && data->hasText())
                pasteCellText(data->text());
            return;
        }
    } else {
        // Duplicated, so the same rows can be pasted again later.
        for (const TBufferInputClass& r : m_pasteRows)
            rows.push_back(r.duplicate());
    }
    if (rows.empty() || !roomFor(static_cast<int>(rows.size())))
        return;
    const int n = doc.rowCount();
    // Pasted rows go after the current row. For example, with 4 rows and current row 7 they go at
    // 5, the end; in an empty document they go at 1.
    const int at = n == 0 ? 1 : std::clamp(m_c.currentRow() + 1, 1, n + 1);
    if (!putBack(rows, at))
        return;
    pushRangeStep(PasteStep, at, at + static_cast<int>(rows.size()) - 1, {});
    finish(at);
}

QString TRowEditCommands::currentCellText() const {
    if (m_view == nullptr || m_model == nullptr)
        return {};
    return m_model->copyText(m_view->currentIndex());
}

bool TRowEditCommands::pasteCellText(const QString& text) {
    if (m_view == nullptr || m_model == nullptr)
        return false;
    return m_model->pasteText(m_view->currentIndex(), text);
}

bool TRowEditCommands::roomFor(int added) {
    // Rows plus the added rows plus kLineStep must stay within kMaxLines; otherwise the
    // over-maximum text is shown.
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
    if (m_model == nullptr)
        return;
    // An empty document gets its first row by appending.
    if (n == 0) {
        if (m_model->appendRow() > 0)
            finish(1, Col::EventColumn);
        return;
    }
    // Past the last row (the grid's first empty line) the new row goes at the end.
    const int at = std::clamp(m_c.currentRow(), 1, n + 1);
    // Nothing may go before a row 1 that holds points and fees, nor before row 1 under the Rule of
    // 78.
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
    if (at > n) {
        if (m_model->appendRow() > 0)
            finish(at, Col::EventColumn);
        return;
    }
    // insertRows takes a 0-based row, hence at - 1.
    m_model->insertRows(at - 1, 1);
    try {
        doc.setRowEventType(at);
    } catch (const std::exception&) {
        // The index names nothing in the lists offered: the row keeps the type it got.
    }
    pushRangeStep(InsertStep, at, at, {});
    finish(at, Col::EventColumn);
}

// ---------------------------------------------------------------------------------
// Expand and Sort

bool TRowEditCommands::refusedExpand(int first, int last) {
    const TbufTamsel& doc = m_c.document();
    for (int k = first; k <= last; ++k) {
        // A series (seriesKind non-zero or a special series) whose amount is Unknown cannot be
        // expanded.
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
    // The pop-up form expands the selected run; the menu form expands every row.
    auto [first, last] = selectedOnly ? selectedRange() : std::pair{1, n};
    if (first == 0 || refusedExpand(first, last))
        return;
    reshapeAll(QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Expand"), [&] {
        if (selectedOnly)
            TRowCommands(doc).expand(first, last);
        else
            TRowCommands(doc).expand();
    });
}

// The menu form expands every row before sorting, so it is refused like Expand and runs afterEdit
// at the end. The pop-up form only sorts and compresses.
void TRowEditCommands::sort(bool menuForm) {
    TbufTamsel& doc = m_c.document();
    const int n = doc.rowCount();
    if (n == 0 || (menuForm && refusedExpand(1, n)))
        return;
    reshapeAll(QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Sort"), [&] {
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
void TRowEditCommands::reshapeAll(const char* caption, const std::function<void()>& change) {
    TbufTamsel& doc = m_c.document();
    // The snapshot is used to undo, and to roll back a change that throws or grows too large.
    const TRowsState before = TRowsState::of(doc);
    try {
        change();
    } catch (const std::exception& e) {
        before.restoreTo(doc);
        error(QString::fromStdString(e.what()));
        return;
    }
    // An expansion past the lines the grid can show is refused whole.
    const int rows = doc.rowCount();
    // Only growth is checked; a shrink never exceeds the limit.
    if (rows > static_cast<int>(before.rows.size()) &&
        rows + TGridRules::kLineStep > TGridRules::kMaxLines) {
        before.restoreTo(doc);
        error(tr(TGridRules::kOverMaxText));
        return;
    }
    // The grid sees the rows change from what it showed.
    const TRowsState after = TRowsState::of(doc);
    // The document goes back to before, and the new state is then applied through the model, so
    // the grid receives the model's change signals for it.
    before.restoreTo(doc);
    applyState(after);
    pushRowsStep(caption, before);
    finish(m_c.currentRow());
}

void TRowEditCommands::pushRowsStep(const char* caption, TRowsState before) {
    // The after state records points and fees only when the before state did.
    TRowsState after = TRowsState::of(m_c.document(), before.pointsFees.has_value());
    // Undo and redo both apply the stored state and then run finish().
    m_c.undoStack().push(new TRowsUndoStep(tr(caption), {}, std::move(before), std::move(after),
                                           [this](const TRowsState& s) {
                                               applyState(s);
                                               finish(m_c.currentRow());
                                           }));
}

void TRowEditCommands::applyState(const TRowsState& state) {
    // Without a model, the state is written straight into the document.
    if (m_model != nullptr) {
        m_model->restoreState(state);
    } else {
        state.restoreTo(m_c.document());
    }
}

void TRowEditCommands::replaceAllRows(const std::vector<TBufferInputClass>& rows) {
    reshapeAll(QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Extra Payments"), [&] {
        TBufferInputsList& list = m_c.document().rows();
        list.items.clear();
        for (const TBufferInputClass& r : rows)
            list.items.push_back(r.duplicate());
        // Numbers the new rows again after the whole list is replaced.
        list.renumber();
    });
}

// ---------------------------------------------------------------------------------
// Select All

void TRowEditCommands::selectAll() {
    if (boxTakes(QKeySequence::SelectAll))
        return;
    // Without a view, the selection lives in the controller's flags.
    if (m_view == nullptr) {
        m_c.setAllRowsSelected(true);
        m_c.setSelectedRows(1, m_c.document().rowCount());
        return;
    }
    // The grid selects its rows on this signal and takes the focus, so the following row commands
    // act on them.
    emit selectAllRequested();
    m_view->setFocus(Qt::ShortcutFocusReason);
}

// ---------------------------------------------------------------------------------
// Undo steps of Delete, Paste and Insert

namespace {

// The three steps on a range of rows (in the order of TRowEditCommands::RangeStep), each
// undone and redone as Delete Line and Paste
// do it: a deleting step fills the row clipboard again, which the next step pastes.
struct RangeStepKind {
    const char* undoCaption;
    const char* redoCaption;
    bool removes; // the command took the rows out (else it put them in)
};

// Indexed by RangeStep in pushRangeStep, so the entries must stay in the enum's order.
constexpr RangeStepKind kRangeSteps[] = {
    {QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Delete"),
     QT_TRANSLATE_NOOP("TRowEditCommands", "&Redo Delete"), true},
    {QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Paste"),
     QT_TRANSLATE_NOOP("TRowEditCommands", "&Redo Paste"), false},
    {QT_TRANSLATE_NOOP("TRowEditCommands", "&Undo Insert"),
     QT_TRANSLATE_NOOP("TRowEditCommands", "&Redo Insert"), false},
};

class TRowRangeStep : public TUndoStep {
public:
    TRowRangeStep(TRowEditCommands& edits, const RangeStepKind& kind, int first, int last,
                  std::vector<TBufferInputClass> rows)
        : TUndoStep(TRowEditCommands::tr(kind.undoCaption),
                    TRowEditCommands::tr(kind.redoCaption)),
          m_edits(edits), m_removes(kind.removes), m_first(first), m_last(last),
          m_rows(std::move(rows)) {}

    // Putting rows in needs stored rows. Taking rows out asks the removal check again, as the
    // command did.
    bool allowed(bool undoing) override {
        // Undoing a removal and redoing an insertion put rows in; the others take out.
        if (undoing == m_removes)
            return !m_rows.empty();
        return !m_edits.refusedRemoval(m_first, m_last);
    }

protected:
    // Undoing a removal puts rows in; undoing a paste or an insert takes them out.
    void undoStep() override { step(m_removes); }
    void redoStep() override { step(!m_removes); }

private:
    // Putting the rows back empties m_rows; taking them out refills it. For example, Delete's undo
    // puts the stored rows at m_first and clears them, and its redo takes out m_first to m_last
    // again and stores them.
    void step(bool putIn) {
        if (putIn) {
            if (m_edits.putBack(m_rows, m_first))
                m_rows.clear();
        } else {
            m_rows = m_edits.takeOut(m_first, m_last);
        }
        m_edits.finish(m_first);
    }

    TRowEditCommands& m_edits;
    bool m_removes;
    int m_first;
    int m_last;
    std::vector<TBufferInputClass> m_rows;
};

} // namespace

void TRowEditCommands::pushRangeStep(RangeStep kind, int first, int last,
                                     std::vector<TBufferInputClass> rows) {
    m_c.undoStack().push(new TRowRangeStep(*this, kRangeSteps[kind], first, last, std::move(rows)));
}

// ---------------------------------------------------------------------------------
// After a command

void TRowEditCommands::finish(int currentLine, int column) {
    // The row count after the change.
    const int n = m_c.document().rowCount();
    // Marks the document edited and tells the controller and its listeners that the rows changed.
    m_c.markEdited();
    m_c.rowsEdited();
    emit m_c.rowsChanged();
    if (m_view != nullptr && n > 0) {
        const QModelIndex cur = m_view->currentIndex();
        const int col = column >= 0 ? column
                        : cur.isValid() && cur.column() > Col::LineColumn ? cur.column()
                                                                           : int(Col::EventColumn);
        setCurrentCell(std::clamp(currentLine, 1, n), col);
    }
}

void TRowEditCommands::error(const QString& text) { m_c.prompts().error(text); }
