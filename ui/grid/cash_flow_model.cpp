#include "grid/cash_flow_model.h"

#include "shell/gettext_translator.h"

#include <QDate>

#include <algorithm>

using C = TGridRules::Column;

TCashFlowModel::TCashFlowModel(TGridRules& rules, QObject* parent)
    : QAbstractTableModel(parent), m_rules(rules), m_cellFont(QStringLiteral("Courier New"), 9) {
    m_cellFont.setStyleHint(QFont::Monospace);
    m_lines =
        std::max(TGridRules::linesForDocument(document().rowCount()), document().rowCount() + 1);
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
    const int line = index.row() + 1;
    const int column = index.column();
    const TBufferInputClass* r = m_rules.document().row(line);
    switch (role) {
    case Qt::DisplayRole:
        // Names from the core's tables, "Unknown", "Interest Only": in the user's language;
        // numbers, dates and the user's own event names are not in the catalogue.
        return translatedText(m_rules.cellText(line, column));
    case Qt::EditRole:
        if (r == nullptr)
            return {};
        switch (column) {
        case C::EventColumn:
            return const_cast<TGridRules&>(m_rules).eventChoice(line);
        case C::DateColumn:
            return QDate(1899, 12, 30).addDays(static_cast<qint64>(r->date));
        case C::AmountColumn:
            if (r->amountIsUnknown())
                return QString::fromLatin1(kUnknownText);
            return r->amount;
        case C::NumberColumn:
            if (r->numberIsUnknown())
                return QString::fromLatin1(kUnknownText);
            return static_cast<int>(r->number);
        case C::PeriodColumn:
            return code(r->period) - 1;
        default:
            return QString::fromStdString(m_rules.cellText(line, column));
        }
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = Qt::AlignVCenter;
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
    if (column == C::LineColumn && line <= m_rules.document().rowCount())
        f |= Qt::ItemIsEnabled;
    if (m_rules.canClick(line, column))
        f |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_rules.canEdit(line, column))
        f |= Qt::ItemIsEditable;
    return f;
}

void TCashFlowModel::setLineCount(int lines) {
    lines = std::max(lines, 0);
    if (lines > m_lines) {
        beginInsertRows({}, m_lines, lines - 1);
        m_lines = lines;
        endInsertRows();
    } else if (lines < m_lines) {
        beginRemoveRows({}, lines, m_lines - 1);
        m_lines = lines;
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
        lines = TGridRules::linesAfterRowRefresh(m_lines, rows);
    } catch (const EDocumentMessage&) {
        lines = TGridRules::kMaxLines;
    }
    setLineCount(std::max(lines, rows + 1));
    if (m_lines > 0)
        emit dataChanged(index(0, 0), index(m_lines - 1, C::ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, C::ColumnCount - 1);
}

void TCashFlowModel::setCurrentRow(int row) {
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit headerDataChanged(Qt::Horizontal, C::SpecialColumn, C::SpecialColumn);
}

void TCashFlowModel::setBanding(bool on, const QColor& band) {
    m_banding = on;
    m_band = band;
    if (m_lines > 0)
        emit dataChanged(index(0, 0), index(m_lines - 1, C::ColumnCount - 1), {Qt::BackgroundRole});
}
