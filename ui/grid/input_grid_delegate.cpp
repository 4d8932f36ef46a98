#include "grid/input_grid_delegate.h"

#include "grid/ez_num_ed.h"
#include "shell/gettext_translator.h"
#include "grid/input_grid.h"
#include "dialogs/tamsel_rate_change_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPainter>

using C = TGridRules::Column;

namespace {

QFont listFont() {
    QFont f(QStringLiteral("Courier New"), 9);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QStringList toQt(const std::vector<std::string>& names) {
    QStringList out;
    for (const std::string& n : names)
        out << translatedText(n);
    return out;
}

// The date mask in Qt's letters: "m"/"M" runs are months, "d" days, "y" years.
QString qtDateFormat(const std::string& mask) {
    QString f = QString::fromStdString(mask);
    f.replace(QLatin1Char('m'), QLatin1Char('M'));
    f.replace(QLatin1Char('D'), QLatin1Char('d'));
    f.replace(QLatin1Char('Y'), QLatin1Char('y'));
    return f;
}

} // namespace

TInputGridDelegate::TInputGridDelegate(TInputGrid* grid)
    : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* TInputGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    const int line = index.row() + 1;
    switch (index.column()) {
    case C::EventColumn:
    case C::PeriodColumn: {
        auto* combo = new QComboBox(parent);
        combo->setFont(listFont());
        combo->addItems(index.column() == C::EventColumn ? toQt(m_grid->rules().eventChoices(line))
                                                         : toQt(TGridRules::periodChoices()));
        // A choice made in the list is taken at once, as the list closes.
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<TInputGridDelegate*>(this)->commitData(combo); });
        return combo;
    }
    case C::DateColumn: {
        auto* date = new QDateEdit(parent);
        date->setDisplayFormat(qtDateFormat(m_grid->document().textFormat().masks().dateMask()));
        date->setCalendarPopup(true);
        keepToRowDates(date);
        date->setFont(listFont());
        return date;
    }
    case C::AmountColumn:
    case C::NumberColumn: {
        auto* edit = new TmwNumEdit(parent);
        m_grid->prepareNumEdit(edit, line, index.column());
        return edit;
    }
    default:
        return nullptr;
    }
}

void TInputGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(value.toInt());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        if (value.toDate().isValid())
            date->setDate(value.toDate());
    } else if (auto* edit = qobject_cast<TEzNumEd*>(editor)) {
        const bool unknown = value.typeId() == QMetaType::QString;
        edit->setNumValue(unknown ? 0 : value.toDouble());
        edit->setUnknownValue(unknown ? value.toString() : QString());
    }
}

void TInputGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                      const QModelIndex& index) const {
    const int line = index.row() + 1;
    const int column = index.column();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() != index.data(Qt::EditRole).toInt())
            m_grid->commitCell(line, column, combo->currentIndex(), false);
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        if (date->date() != index.data(Qt::EditRole).toDate())
            m_grid->commitCell(line, column, date->date(), false);
    } else if (auto* edit = qobject_cast<TEzNumEd*>(editor)) {
        const QVariant was = index.data(Qt::EditRole);
        const bool wasUnknown = was.typeId() == QMetaType::QString;
        // An editor left as it came changes nothing (and asks nothing again).
        if (edit->isUnknown() == wasUnknown &&
            (wasUnknown || edit->numValueDouble() == was.toDouble()))
            return;
        m_grid->commitCell(line, column, edit->numValueDouble(), edit->isUnknown());
    }
}

void TInputGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

void TInputGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QPalette& pal = opt.palette;
    if (index.column() == C::LineColumn) {
        // The fixed column looks like a heading.
        painter->fillRect(opt.rect, pal.color(QPalette::Button));
        opt.backgroundBrush = Qt::NoBrush;
        opt.state &= ~QStyle::State_Selected;
        opt.palette.setColor(QPalette::Text, pal.color(QPalette::ButtonText));
    }
    const bool current = index == m_grid->currentIndex() && m_grid->hasFocus();
    if (current) {
        opt.font.setBold(true);
        opt.state |= QStyle::State_Selected;
    }
    if (opt.state & QStyle::State_Selected) {
        // Selected rows and the focused cell: highlight colours over any band.
        opt.backgroundBrush = pal.brush(QPalette::Active, QPalette::Highlight);
        opt.palette.setBrush(QPalette::Text,
                             pal.brush(QPalette::Active, QPalette::HighlightedText));
        opt.palette.setBrush(QPalette::HighlightedText,
                             pal.brush(QPalette::Active, QPalette::HighlightedText));
        opt.palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                             pal.brush(QPalette::Active, QPalette::Highlight));
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
