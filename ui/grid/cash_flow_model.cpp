/*
 * Adapts the document's rows to a Qt table without copying them, with model row r - 1 standing for
 * document row r and spare lines below the last row. Reads ask TGridRules for texts and
 * editability. The model adds only fonts, alignment, colours and banding. Every edit goes setData
 * → writeCell → the rules, between two TRowsState snapshots whose difference becomes one undo
 * step. Structural changes (insert, remove, paste, restore) wrap the document call in Qt's
 * begin/end signals, keep m_shown the same length as m_lines, and hold m_restructuring above zero
 * meanwhile. refresh() then compares each line's current look with m_shown so that only changed
 * cells are signalled.
 */
#include "grid/cash_flow_model.h"

#include "grid/undo_step.h"
#include "row_commands.h"
#include "shell/gettext_translator.h"
#include "shell/serial_date.h"

#include <QUndoStack>

#include <algorithm>

using C = TGridRules::Column;

// The grid starts with at least one line past the last row, e.g. 4 lines for 3 rows, and m_shown
// is seeded with every line's look so the first refresh repaints only real differences.
TCashFlowModel::TCashFlowModel(TGridRules& rules, QObject* parent)
    : QAbstractTableModel(parent), m_rules(rules), m_cellFont(QStringLiteral("Courier New"), 9) {
    m_cellFont.setStyleHint(QFont::Monospace);
    m_lines =
        std::max(TGridRules::linesForDocument(document().rowCount()), document().rowCount() + 1);
    m_shown.resize(static_cast<std::size_t>(m_lines));
    for (int line = 1; line <= m_lines; ++line)
        m_shown[static_cast<std::size_t>(line - 1)] = lookOf(line);
}

int TCashFlowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_lines;
}

int TCashFlowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : C::ColumnCount;
}

QVariant TCashFlowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines || index.column() >= C::ColumnCount)
        return {};
    // Model rows are 0-based while document lines are 1-based; row() returns null for any spare
    // line.
    const int line = index.row() + 1;
    const int column = index.column();
    const TBufferInputClass* r = m_rules.document().row(line);
    switch (role) {
    case Qt::DisplayRole:
        // The line numbers are the rows' places: when rows come or go they travel with
        // their rows until the refresh that follows renumbers them (a dataChanged).
        if (column == C::LineColumn)
            return QString::fromStdString(
                m_shown[static_cast<std::size_t>(index.row())][C::LineColumn].text);
        // Names from the core's tables, "Unknown", "Interest Only": in the user's language;
        // numbers, dates and the user's own event names are not in the catalogue.
        return translatedText(m_rules.cellText(line, column));
    case Qt::EditRole:
        if (r == nullptr)
            return {};
        // Edit values are what the editors take: the event choice from the rules, a QDate, a
        // number or the Unknown text, and a combo index for the period.
        switch (column) {
        case C::EventColumn:
            // eventChoice is not const, hence the cast inside this const method.
            return const_cast<TGridRules&>(m_rules).eventChoice(line);
        case C::DateColumn:
            return dateOfSerial(r->date);
        case C::AmountColumn:
            if (r->amountIsUnknown())
                return QString::fromLatin1(kUnknownText);
            return r->amount;
        case C::NumberColumn:
            if (r->numberIsUnknown())
                return QString::fromLatin1(kUnknownText);
            return static_cast<int>(r->number);
        case C::PeriodColumn:
            // The period's code is shifted down by one, so code 1 becomes choice 0 of the period
            // editor.
            return code(r->period) - 1;
        default:
            return QString::fromStdString(m_rules.cellText(line, column));
        }
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = Qt::AlignVCenter;
        // A rate change's amount is left-aligned, and red by the foreground role below; other
        // amounts and numbers are right-aligned.
        if (column == C::LineColumn || column == C::DateColumn)
            a |= Qt::AlignHCenter;
        else if (column == C::NumberColumn ||
                 (column == C::AmountColumn && (r == nullptr || !r->isRateChange())))
            a |= Qt::AlignRight;
        else
            a |= Qt::AlignLeft;
        return QVariant::fromValue(a);
    }
    case Qt::FontRole:
        return m_cellFont;
    case Qt::ForegroundRole:
        if (column == C::AmountColumn && r != nullptr && r->isRateChange())
            return QColor(Qt::red);
        return {};
    case Qt::BackgroundRole:
        if (m_banding && column != C::LineColumn && (index.row() + 1) % 2 == 0)
            return m_band;
        return {};
    default:
        return {};
    }
}

QVariant TCashFlowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= C::ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Headings may depend on m_currentRow, which setCurrentRow sets.
    if (role == Qt::DisplayRole)
        return translatedText(m_rules.heading(section, m_currentRow));
    if (role == Qt::FontRole)
        return QFont(QStringLiteral("Arial"), 9);
    return {};
}

Qt::ItemFlags TCashFlowModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int line = index.row() + 1;
    const int column = index.column();
    Qt::ItemFlags f = Qt::NoItemFlags;
    // Line numbers of rows stay enabled even where the rules allow no click; spare lines get flags
    // only from the rules.
    if (column == C::LineColumn && line <= m_rules.document().rowCount())
        f |= Qt::ItemIsEnabled;
    if (m_rules.canClick(line, column))
        f |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_rules.canEdit(line, column))
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------------
// Edits

bool TCashFlowModel::ask(const char* question, bool yesNo) {
    // With no host every question counts as answered yes or OK.
    return m_host == nullptr || m_host->ask(translatedText(std::string(question)), yesNo);
}

namespace {

// An amount or number editor's value: the text "Unknown" or a number.
bool isUnknownValue(const QVariant& value) {
    // The comparison ignores case, so "unknown" typed in lower case also counts.
    return value.typeId() == QMetaType::QString &&
           value.toString().compare(QLatin1String(kUnknownText), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TCashFlowModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The editability check also stops programmatic writes, such as pastes, into cells the rules
    // lock.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int line = index.row() + 1;
    const TBufferInputClass* r = document().row(line);
    if (r == nullptr)
        return false;
    // The snapshot lets a cancelled write be undone and gives the undo step its before state; the
    // duplicate is the row as it was, handed to the rules.
    const TRowsState before = TRowsState::of(document());
    const TBufferInputClass row = r->duplicate();
    // Cleared so the warning signal below reflects only this edit.
    m_multipleLoans = false;
    bool compoundingWas = false;
    const Frequency compounding = document().compounding();
    try {
        // False comes from a cancelled dialog or a column with no rule; a refusal instead throws,
        // after the rules have put the row back themselves.
        if (!writeCell(line, index.column(), value, row))
            before.restoreTo(document());
    } catch (const EDocumentMessage& e) {
        if (m_host != nullptr)
            m_host->refuse(QString::fromStdString(e.what()));
    }
    compoundingWas = document().compounding() != compounding;
    // Rules and grid are brought up to date even after a refusal, so the view shows the restored
    // values.
    m_rules.afterEdit();
    refresh();
    TRowsState after = TRowsState::of(document());
    // A refused, cancelled or no-op edit leaves no undo step and reports false.
    if (after.sameRowsAs(before))
        return false;
    if (m_undo != nullptr)
        m_undo->push(new TRowsUndoStep(translatedText(std::string("&Undo")), {}, before,
                                       std::move(after),
                                       [this](const TRowsState& s) { restoreState(s); }));
    if (m_host != nullptr)
        m_host->rowsEdited();
    if (compoundingWas)
        emit compoundingChanged();
    if (m_multipleLoans)
        emit multipleLoansTyped();
    return true;
}

bool TCashFlowModel::acceptKey(int line, int column, QChar key) {
    const TBufferInputClass* r = document().row(line);
    // A key on a spare line is never dropped here.
    if (r == nullptr)
        return true;
    const bool unknown = key == QLatin1Char('U') || key == QLatin1Char('u');
    try {
        // For a number, "U" only checks that Unknown is allowed and lets the editor take the key;
        // the throw on refusal drops it.
        if (unknown && column == C::NumberColumn) {
            m_rules.requireUnknownAllowed(line, TGridRules::UnknownKind::Number);
        } else if (unknown && column == C::AmountColumn) {
            // The amount is Unknown at once, once the rules allow it.
            setData(index(line - 1, column), QString::fromLatin1(kUnknownText));
            // The amount is written at once through setData, so it is an undoable edit; the key is
            // kept only if the amount really became Unknown, e.g. not after a refusal.
            return document().row(line)->amountIsUnknown();
        } else if (key == QLatin1Char('-') && column == C::AmountColumn && r->isRateChange() &&
                   document().compounding() == Frequency::Continuous) {
            // Raising turns the minus into a refusal caught below, so the key is dropped.
            TbufTamsel::raiseMessage(TGridRules::kNegativeContinuousText);
        }
    } catch (const EDocumentMessage& e) {
        if (m_host != nullptr)
            m_host->refuse(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

QString TCashFlowModel::copyText(const QModelIndex& index) const {
    // Rows past the document's row count, i.e. spare lines, copy nothing.
    if (!index.isValid() || index.row() >= document().rowCount())
        return {};
    return QString::fromStdString(m_rules.cellText(index.row() + 1, index.column()));
}

bool TCashFlowModel::pasteText(const QModelIndex& index, const QString& text) {
    if (!index.isValid() || document().row(index.row() + 1) == nullptr ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The rules parse the text as the column's value; unparseable text yields no value and nothing
    // is written.
    const std::optional<TGridRules::CellValue> v =
        m_rules.pastedValue(index.column(), text.toStdString());
    if (!v)
        return false;
    QVariant value;
    if (v->unknown)
        value = QString::fromLatin1(kUnknownText);
    else if (index.column() == C::NumberColumn)
        value = static_cast<int>(v->value);
    else
        value = v->value;
    // Going through setData gives a paste the same refusals and undo step as typing; the return
    // value only says the text parsed.
    setData(index, value);
    return true;
}

// One cell through its rule; refusals throw after the rules put the row back.
bool TCashFlowModel::writeCell(int line, int column, const QVariant& value,
                               const TBufferInputClass& before) {
    TbufTamsel& doc = document();
    const bool unknown = isUnknownValue(value);
    switch (column) {
    case C::AmountColumn:
        // An Unknown amount passes 0 alongside its flag.
        m_rules.writeAmount(line, unknown, unknown ? 0 : value.toDouble());
        return true;
    case C::EventColumn:
        m_rules.writeEvent(line, value.toInt(), before);
        // A row newly turned into a rate change is shown before its dialog opens; the dialog's
        // Cancel returns false, and setData then restores the snapshot.
        if (doc.row(line)->isRateChange() && !before.isRateChange()) {
            // The dialog finishes the row; Cancel leaves it as it was.
            m_rules.afterEdit();
            refresh();
            return m_host == nullptr || m_host->rateChangeDialog(line);
        }
        return true;
    case C::DateColumn: {
        double serial = 0;
        // Three sources: a QDate from the editor, a day number from a paste, or typed text parsed
        // with the document's date mask.
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid()) {
            serial = serialOfDate(value.toDate());
        } else if (value.typeId() == QMetaType::Double) {
            serial = value.toDouble(); // a day number, pasted
        } else {
            // The text as typed in the date mask: a date the calendar does not have is
            // refused, and the old date stays.
            const QString typed = value.toString().trimmed();
            try {
                serial = TMasks::parseDate(typed.toStdString(), doc.textFormat().masks().dateMask());
            } catch (const std::exception&) {
                // A parse failure becomes a document message so setData shows it as a refusal.
                throw EDocumentMessage(tr("'%1' is not a valid date").arg(typed).toStdString());
            }
        }
        // Without a host, date checking is on.
        const bool checking = m_host == nullptr || m_host->dateChecking();
        // True means the rules want the out-of-sequence question asked; the date column turns
        // checking off whatever the answer, while the number column below turns it off only when
        // the user keeps the value.
        if (m_rules.writeDate(line, serial, checking)) {
            const bool keep = ask(TGridRules::kDateSequenceQuestion, false);
            if (m_host != nullptr)
                m_host->setDateChecking(false);
            m_rules.answerDateQuestion(line, keep, before);
        }
        return true;
    }
    case C::NumberColumn: {
        const bool checking = m_host == nullptr || m_host->dateChecking();
        const auto out = m_rules.writeNumber(line, unknown, unknown ? 0 : value.toInt(), checking);
        if (out.askDateSequence) {
            const bool keep = ask(TGridRules::kDateSequenceQuestion, false);
            if (keep && m_host != nullptr)
                m_host->setDateChecking(false);
            m_rules.answerNumberQuestion(line, keep);
        }
        // setData emits multipleLoansTyped from this flag after the edit is committed.
        m_multipleLoans = out.multipleLoanWarning;
        return true;
    }
    case C::PeriodColumn:
        // True means the new period calls for the compounding question; the answer goes back to
        // the rules.
        if (m_rules.writePeriod(line, value.toInt())) {
            const Frequency period = doc.row(line)->period;
            const bool change =
                ask(TGridRules::compoundingQuestion(period, translatedUtf8).c_str(), true);
            m_rules.answerCompoundingQuestion(line, change);
        }
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------
// Rows coming and going

// Row 1's event index counts in the list of all names while it is alone, in its group's
// list once there are more rows; rows moved in or out change which.
void TCashFlowModel::normalizeEventIndexes() {
    TbufTamsel& doc = document();
    // An empty document has no row 1 and nothing to map.
    const int n = doc.rowCount();
    if (n == 0)
        return;
    // The name list must be rebuilt for the new row count before any type is mapped to an index in
    // it.
    if (n == 1)
        doc.buildCombinedList();
    else
        doc.buildRowList();
    for (int k = 1; k <= n; ++k) {
        TBufferInputClass& r = *doc.row(k);
        try {
            const int index = doc.eventTypeToNameIndex(r.eventType);
            // A negative index leaves the row's old index in place.
            if (index >= 0)
                r.eventIndex = index;
        } catch (const std::exception&) {
            // A type without a name keeps its index; the grid shows it by its type.
        }
    }
}

// The grid keeps the lines it had (spare lines stand in for rows taken out, rows put
// in use spare lines) unless the rows need more.
void TCashFlowModel::afterRowsChanged(int keepLines) {
    // Example: 30 lines and 5 rows, remove 2: m_lines drops to 28, then this restores 30 by adding
    // 2 spare lines at the bottom; an insert of 2 likewise goes 32 → 30.
    setLineCount(std::max(keepLines, document().rowCount() + 1));
    refresh();
}

bool TCashFlowModel::insertRows(int row, int count, const QModelIndex& parent) {
    const int n = document().rowCount();
    if (parent.isValid() || count <= 0 || row < 0 || row > n)
        return false;
    // Appending goes row by row through the rules' append, as if the user moved to the first empty
    // line; a refusal stops it, keeping the rows already appended.
    if (row == n) {
        // Appended rows take the first spare lines.
        for (int k = 0; k < count; ++k)
            if (appendRow() == 0)
                return false;
        return true;
    }
    const int keep = m_lines;
    // Keeps isRestructuring() true until the lines are settled, so the view does not treat the
    // shifting first empty line as a move.
    ++m_restructuring;
    beginInsertRows({}, row, row + count - 1);
    for (int k = 0; k < count; ++k)
        TRowCommands(document()).insertRow(row + 1);
    m_lines += count;
    // Blank looks keep m_shown aligned with the lines; they differ from the real looks, so refresh
    // repaints the new rows.
    m_shown.insert(m_shown.begin() + row, static_cast<std::size_t>(count), LineLook{});
    endInsertRows();
    normalizeEventIndexes();
    afterRowsChanged(keep);
    --m_restructuring;
    return true;
}

bool TCashFlowModel::removeRows(int row, int count, const QModelIndex& parent) {
    const int n = document().rowCount();
    // Only existing rows can be removed, never spare lines.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > n)
        return false;
    const int keep = m_lines;
    ++m_restructuring;
    beginRemoveRows({}, row, row + count - 1);
    for (int k = 0; k < count; ++k)
        TRowCommands(document()).deleteRow(row + 1);
    m_lines -= count;
    m_shown.erase(m_shown.begin() + row, m_shown.begin() + row + count);
    endRemoveRows();
    afterRowsChanged(keep);
    --m_restructuring;
    return true;
}

void TCashFlowModel::insertDocumentRows(int at, const std::vector<TBufferInputClass>& rows) {
    TbufTamsel& doc = document();
    const int count = static_cast<int>(rows.size());
    // Out-of-range positions are clamped: at most one past the last row, i.e. an append.
    at = std::clamp(at, 1, doc.rowCount() + 1);
    if (count == 0)
        return;
    const int keep = m_lines;
    ++m_restructuring;
    beginInsertRows({}, at - 1, at + count - 2);
    // The rows go through the document's own row clipboard and paste command, replacing whatever
    // that clipboard held.
    doc.rowClipboard().clear();
    for (const TBufferInputClass& r : rows)
        doc.rowClipboard().items.push_back(r.duplicate());
    TRowCommands(doc).paste(at, TRowCommands::CellKind::RowsOnly);
    // Rows from another window arrive without their end dates.
    for (int k = at; k < at + count; ++k)
        if (doc.row(k) != nullptr && doc.row(k)->number > 1)
            doc.recomputeEndDate(k);
    m_lines += count;
    m_shown.insert(m_shown.begin() + (at - 1), static_cast<std::size_t>(count), LineLook{});
    endInsertRows();
    normalizeEventIndexes();
    afterRowsChanged(keep);
    --m_restructuring;
}

void TCashFlowModel::restoreState(const TRowsState& state) {
    TbufTamsel& doc = document();
    const int had = doc.rowCount();
    const int will = static_cast<int>(state.rows.size());
    const int keep = m_lines;
    ++m_restructuring;
    // Rows in surplus go from, or new rows come in at, the end; changed cells repaint.
    if (will < had) {
        // Example: 7 rows restored to 5 removes model rows 5 and 6; rows kept in place are
        // repainted by the refresh, not by structural signals.
        beginRemoveRows({}, will, had - 1);
        state.restoreTo(doc);
        m_lines -= had - will;
        m_shown.erase(m_shown.begin() + will, m_shown.begin() + had);
        endRemoveRows();
    } else if (will > had) {
        beginInsertRows({}, had, will - 1);
        state.restoreTo(doc);
        m_lines += will - had;
        m_shown.insert(m_shown.begin() + had, static_cast<std::size_t>(will - had), LineLook{});
        endInsertRows();
    } else {
        state.restoreTo(doc);
    }
    normalizeEventIndexes();
    afterRowsChanged(keep);
    --m_restructuring;
    // Undo and redo also mark the document as edited through the host.
    if (m_host != nullptr)
        m_host->rowsEdited();
}

int TCashFlowModel::appendRow() {
    // The rules may change the line count through `lines`, which is applied after the append
    // succeeds.
    int lines = m_lines;
    int r = 0;
    try {
        r = m_rules.appendRow(lines);
    } catch (const EDocumentMessage& e) {
        if (m_host != nullptr)
            m_host->refuse(QString::fromStdString(e.what()));
        return 0;
    }
    setLineCount(lines);
    m_rules.afterEdit();
    refresh();
    if (m_host != nullptr)
        m_host->rowsEdited();
    emit rowAppended(r);
    return r;
}

// ---------------------------------------------------------------------------------
// Lines and looks

TCashFlowModel::LineLook TCashFlowModel::lookOf(int line) const {
    LineLook look;
    const TBufferInputClass* r = document().row(line);
    // The first empty line, one past the last row, still gets texts and flags so it can be clicked
    // to append; lines below it stay default.
    if (r == nullptr && line > document().rowCount() + 1)
        return look; // a spare line below the first empty one shows and takes nothing
    for (int c = 0; c < C::ColumnCount; ++c) {
        look[static_cast<std::size_t>(c)].text = m_rules.cellText(line, c);
        look[static_cast<std::size_t>(c)].flags =
            static_cast<int>(flags(createIndex(line - 1, c)));
    }
    // The amount's colour and alignment follow a rate change.
    if (r != nullptr && r->isRateChange())
        look[C::AmountColumn].flags |= 1 << 30;
    return look;
}

void TCashFlowModel::setLineCount(int lines) {
    // Negative counts mean no lines.
    lines = std::max(lines, 0);
    if (lines > m_lines) {
        beginInsertRows({}, m_lines, lines - 1);
        m_shown.resize(static_cast<std::size_t>(lines));
        // New lines get their looks before endInsertRows, so the view reads them already filled.
        for (int line = m_lines + 1; line <= lines; ++line)
            m_shown[static_cast<std::size_t>(line - 1)] = lookOf(line);
        m_lines = lines;
        endInsertRows();
    } else if (lines < m_lines) {
        beginRemoveRows({}, lines, m_lines - 1);
        m_lines = lines;
        m_shown.resize(static_cast<std::size_t>(lines));
        endRemoveRows();
    }
}

void TCashFlowModel::resetLines() {
    setLineCount(
        std::max(TGridRules::linesForDocument(document().rowCount()), document().rowCount() + 1));
    refresh();
}

void TCashFlowModel::refresh() {
    const int rows = document().rowCount();
    int lines = m_lines;
    try {
        // If the rules refuse a count, the maximum is used; either way there are at least rows + 1
        // lines.
        lines = TGridRules::linesAfterRowRefresh(m_lines, rows);
    } catch (const EDocumentMessage&) {
        lines = TGridRules::kMaxLines;
    }
    setLineCount(std::max(lines, rows + 1));
    // Only the cells whose text or state changed are repainted, in runs along a line.
    for (int line = 1; line <= m_lines; ++line) {
        const LineLook now = lookOf(line);
        const LineLook was = m_shown[static_cast<std::size_t>(line - 1)];
        m_shown[static_cast<std::size_t>(line - 1)] = now;
        const auto differs = [&](int c) {
            return !(now[static_cast<std::size_t>(c)] == was[static_cast<std::size_t>(c)]);
        };
        for (int c = 0; c < C::ColumnCount; ++c) {
            if (!differs(c))
                continue;
            int last = c;
            while (last + 1 < C::ColumnCount && differs(last + 1))
                ++last;
            emit dataChanged(index(line - 1, c), index(line - 1, last));
            c = last;
        }
    }
    // Headings can follow the rows, so all of them are refreshed each time.
    emit headerDataChanged(Qt::Horizontal, 0, C::ColumnCount - 1);
}

void TCashFlowModel::setCurrentRow(int row) {
    // An unchanged row sends no signal; otherwise only the special column's heading is refreshed.
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit headerDataChanged(Qt::Horizontal, C::SpecialColumn, C::SpecialColumn);
}

void TCashFlowModel::setBanding(bool on, const QColor& band) {
    m_banding = on;
    m_band = band;
    // Only the background role changes, over the whole table; an empty table needs no signal.
    if (m_lines > 0)
        emit dataChanged(index(0, 0), index(m_lines - 1, C::ColumnCount - 1), {Qt::BackgroundRole});
}
