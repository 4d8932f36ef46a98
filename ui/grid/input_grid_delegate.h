// The cell editors of the input grid: the event and period drop-down lists, the date
// editor in the date mask, and the numeric edits for the amount (money or rate) and the
// number. Values go back through the model's setData(), which validates them against
// the document's rules and asks the user where a rule has a question.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <QStyledItemDelegate>

class TCashFlowModel;
class TEzNumEd;

// The date cell's editor: digits typed into the date mask, and a button with a calendar.
class TGridDateEdit : public QLineEdit {
    Q_OBJECT
public:
    // `mask` is the document's date mask ("MM/dd/yyyy").
    explicit TGridDateEdit(const QString& mask, QWidget* parent = nullptr);
    void setDate(const QDate& date);
    // Invalid while the text is no date of the calendar.
    QDate date() const;
    // The width that shows the whole date beside the button.
    int wholeWidth() const;

private:
    void showCalendar();
    QString m_format;
};

class TInputGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TInputGridDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// Sets up an amount or number editor for line `line` of `model`: the masks, and the keys
// the rules check as they are typed ("U" for Unknown, a minus on a rate).
void prepareCellNumEdit(TEzNumEd* edit, TCashFlowModel& model, int line, int column);
