// The cell editors of the input grid: the event and period drop-down lists, the date
// picker in the date mask, and the numeric edits for the amount (money or rate) and the
// number. Values go back through the grid, which validates them against the document's
// rules and asks the user where a rule has a question.
#pragma once

#include <QStyledItemDelegate>

class TInputGrid;

class TInputGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TInputGridDelegate(TInputGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    TInputGrid* m_grid;
};
