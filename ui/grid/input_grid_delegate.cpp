/*
 * Supplies the input grid's cell editors and cell painting. createEditor picks an editor by
 * column: a drop-down list for event and period, a masked date line for the date, and a numeric
 * edit for amount and number. setEditorData loads the model's edit-role value into it.
 * setModelData writes back through the model's setData only when the editor holds something other
 * than what it was given. prepareCellNumEdit sets a numeric edit's formats from the document's
 * masks and sends every typed key to the model's acceptKey. paint draws the line column as a
 * heading and the focused current cell bold and highlighted.
 */
#include "grid/input_grid_delegate.h"

#include "grid/cash_flow_model.h"
#include "grid/ez_num_ed.h"
#include "shell/gettext_translator.h"
#include "shell/serial_date.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

using C = TGridRules::Column;

namespace {

// A fixed-pitch font for the lists and editors. The style hint lets Qt fall back to another
// monospaced font when Courier New is not installed.
QFont listFont() {
    QFont f(QStringLiteral("Courier New"), 9);
    f.setStyleHint(QFont::Monospace);
    return f;
}

// Keeps the order of the rules' choices, so a list index equals the choice's index; the combo
// boxes read and write that index as the cell's value.
QStringList toQt(const std::vector<std::string>& names) {
    QStringList out;
    for (const std::string& n : names)
        out << translatedText(n);
    return out;
}

// Null when the index belongs to another model. The const_cast is needed because index.model() is
// const, while the editors need a mutable model to call setData and acceptKey.
TCashFlowModel* cashFlowModel(const QModelIndex& index) {
    return qobject_cast<TCashFlowModel*>(const_cast<QAbstractItemModel*>(index.model()));
}

} // namespace

// ---------------------------------------------------------------------------------
// The date editor: the digits are typed into the date mask as they come, so that an
// impossible date reaches the rules whole (and is refused) instead of being bent into
// another date; the calendar button picks a date.

TGridDateEdit::TGridDateEdit(const QString& mask, QWidget* parent)
    : QLineEdit(parent), m_format(mask) {
    // Mask letters become QDate format letters: "mm/DD/YYYY" gives "MM/dd/yyyy". Only lower-case
    // m, upper-case D and upper-case Y are changed.
    m_format.replace(QLatin1Char('m'), QLatin1Char('M'));
    m_format.replace(QLatin1Char('D'), QLatin1Char('d'));
    m_format.replace(QLatin1Char('Y'), QLatin1Char('y'));
    // Each mask letter becomes a required digit and each separator stays, so "MM/dd/yyyy" gives
    // the input mask "99/99/9999;_", with blanks shown as underscores.
    QString input;
    for (const QChar c : mask)
        input += c.isLetter() ? QLatin1Char('9') : c;
    setInputMask(input + QStringLiteral(";_"));
    // The trailing action is the calendar button; the object name lets it be found by name.
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                              QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("pickDate"));
    connect(pick, &QAction::triggered, this, &TGridDateEdit::showCalendar);
}

int TGridDateEdit::wholeWidth() const {
    // Room for one more character than the format, e.g. 11 zeros for a 10-character format, plus
    // the button's icon size and 16 pixels of margin.
    const int text = fontMetrics().horizontalAdvance(QString(m_format.size() + 1, QLatin1Char('0')));
    return text + style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 16;
}

void TGridDateEdit::setDate(const QDate& date) { setText(date.toString(m_format)); }

// Parsed with the same format setDate writes. An incomplete text or an impossible day such as
// 02/30 gives an invalid QDate.
QDate TGridDateEdit::date() const { return QDate::fromString(text(), m_format); }

void TGridDateEdit::showCalendar() {
    // Parented to the editor so it goes with it. As a popup it closes on an outside click, and
    // WA_DeleteOnClose frees it once closed.
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    if (date().isValid())
        calendar->setSelectedDate(date());
    // Activation (Enter or a double click) writes the date and gives the focus back to the editor,
    // so the value is committed when the editor is left.
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate& d) {
        setDate(d);
        calendar->close();
        setFocus();
    });
    // Opens just below the edit line.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

// ---------------------------------------------------------------------------------

void prepareCellNumEdit(TEzNumEd* edit, TCashFlowModel& model, int line, int column) {
    const TbufTamsel& doc = model.document();
    const TMasks& masks = doc.textFormat().masks();
    // Null when the line has no row yet; such a line is edited as money.
    const TBufferInputClass* r = doc.row(line);
    edit->setRegional(masks.regional());
    edit->setFrame(false);
    edit->setTabOnEnterKey(false);
    edit->setWidthPad(-3);
    edit->setAllowUnknown(true);
    edit->setFont(listFont());
    // Captures the model by reference, so the model must outlive the editor; line and column are
    // copied.
    edit->setKeyHandler(
        [&model, line, column](QChar c) { return model.acceptKey(line, column, c); });
    // The number column takes a count of at most three digits, with no separator and no minus
    // sign. It returns before the amount setup below.
    if (column == C::NumberColumn) {
        EditFormat count = masks.countFormat();
        count.digits = 3;
        count.useThousandSeparator = false;
        edit->setFormats(count);
        edit->setAcceptNegatives(false);
        return;
    }
    // A rate-change row takes a percent of three integer digits. Any other row takes money of nine
    // digits, with no decimals in a whole-dollar document.
    const bool rateChange = r != nullptr && r->isRateChange();
    EditFormat mask = rateChange ? masks.percentFormat() : masks.moneyFormat();
    if (rateChange) {
        mask.digits = 3;
    } else {
        mask.digits = 9;
        if (doc.wholeDollar())
            mask.decimals = 0;
    }
    edit->setFormats(mask);
}

TInputGridDelegate::TInputGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Returns no editor for another model or for any other column, such as the line column.
QWidget* TInputGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    TCashFlowModel* model = cashFlowModel(index);
    if (model == nullptr)
        return nullptr;
    const int line = index.row() + 1;
    switch (index.column()) {
    case C::EventColumn:
    case C::PeriodColumn: {
        auto* combo = new QComboBox(parent);
        combo->setFont(listFont());
        combo->addItems(index.column() == C::EventColumn ? toQt(model->rules().eventChoices(line))
                                                         : toQt(TGridRules::periodChoices()));
        // A choice made in the list is taken at once, as the list closes.
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<TInputGridDelegate*>(this)->commitData(combo); });
        return combo;
    }
    case C::DateColumn: {
        auto* date = new TGridDateEdit(
            QString::fromStdString(model->document().textFormat().masks().dateMask()), parent);
        date->setFont(listFont());
        date->setFrame(false);
        return date;
    }
    case C::AmountColumn:
    case C::NumberColumn: {
        auto* edit = new TmwNumEdit(parent);
        prepareCellNumEdit(edit, *model, line, index.column());
        return edit;
    }
    default:
        return nullptr;
    }
}

void TInputGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The edit-role value is an int list index for combos, a QDate for dates, and a double, or a
    // string for an unknown, for numbers.
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(value.toInt());
    } else if (auto* date = qobject_cast<TGridDateEdit*>(editor)) {
        if (value.toDate().isValid())
            date->setDate(value.toDate());
        // Digits typed over the date from its start, as the mask takes them.
        date->setCursorPosition(0);
    } else if (auto* edit = qobject_cast<TEzNumEd*>(editor)) {
        // A string value marks an Unknown. The edit then shows that text and holds 0 as its
        // number.
        const bool unknown = value.typeId() == QMetaType::QString;
        edit->setNumValue(unknown ? 0 : value.toDouble());
        edit->setUnknownValue(unknown ? value.toString() : QString());
    }
}

void TInputGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    // An editor left as it came changes nothing (and asks nothing again).
    const QVariant was = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() != was.toInt())
            model->setData(index, combo->currentIndex());
    } else if (auto* date = qobject_cast<TGridDateEdit*>(editor)) {
        // An invalid date goes to the model as its raw text, so the rules can refuse it. Two
        // invalid dates compare equal, so an incomplete date typed over an empty date cell writes
        // nothing.
        if (date->date() != was.toDate())
            model->setData(index, date->date().isValid() ? QVariant(date->date())
                                                         : QVariant(date->text()));
    } else if (auto* edit = qobject_cast<TEzNumEd*>(editor)) {
        // Unchanged means the same Unknown state and, for a known value, the same number. Was
        // 100.0 and still 100.0 returns; Unknown both times returns whatever the text.
        const bool wasUnknown = was.typeId() == QMetaType::QString;
        if (edit->isUnknown() == wasUnknown &&
            (wasUnknown || edit->numValueDouble() == was.toDouble()))
            return;
        // An Unknown goes to the model as kUnknownText, the string form setEditorData recognises.
        model->setData(index, edit->isUnknown() ? QVariant(QString::fromLatin1(kUnknownText))
                                                : QVariant(edit->numValueDouble()));
    }
}

void TInputGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
    QRect rect = option.rect;
    // The whole date and the calendar button, over the next cell when this one is narrow.
    if (auto* date = qobject_cast<TGridDateEdit*>(editor))
        rect.setWidth(std::max(rect.width(), date->wholeWidth()));
    editor->setGeometry(rect);
}

void TInputGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    // Fills in the text, font and state from the model before the adjustments below.
    initStyleOption(&opt, index);
    const QPalette& pal = opt.palette;
    if (index.column() == C::LineColumn) {
        // The fixed column looks like a heading.
        painter->fillRect(opt.rect, pal.color(QPalette::Button));
        opt.backgroundBrush = Qt::NoBrush;
        opt.state &= ~QStyle::State_Selected;
        opt.palette.setColor(QPalette::Text, pal.color(QPalette::ButtonText));
    }
    // The view marks its current cell while it has the focus.
    const auto* view = qobject_cast<const QAbstractItemView*>(opt.widget);
    // The bold highlight follows the current index only while the view has the focus.
    const bool current =
        view != nullptr && index == view->currentIndex() && view->hasFocus();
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
    // Falls back to the application style when the option names no widget.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
