// The cash-flow input grid of the data page: a QTableView over TCashFlowModel with the
// cell editors of TInputGridDelegate. It is a thin widget: every edited value goes into
// the document through the model's setData() and so through TGridRules; the grid is the
// model's host, asking the questions those rules raise through the controller's prompts
// and raising the controller's modified and not-calculated flags. Row commands, the row pop-up menu and the row dialogs belong to
// the controller and the window; the grid asks for them.
#pragma once

#include "grid/cash_flow_model.h"
#include "grid_rules.h"

#include <QTableView>

#include <memory>

class TcalcController;
class TInputGridDelegate;

class TInputGrid : public QTableView, private TCashFlowEditHost {
    Q_OBJECT
public:
    explicit TInputGrid(TcalcController& controller, QWidget* parent = nullptr);
    using QTableView::edit;
    ~TInputGrid() override;

    TcalcController& controller() { return m_controller; }
    TbufTamsel& document();
    const TbufTamsel& document() const;
    TGridRules& rules() { return m_rules; }
    TCashFlowModel& cashFlowModel() { return *m_model; }

    // Document to grid: after commands that changed rows or values.
    void refresh();
    // A new or opened document: lines counted again, selection and date check reset.
    void resetLines();
    // Appends a row as the user does by moving to the first empty line; shows the
    // refusal and returns 0 when it is refused.
    int appendRow();
    // The selected rows (1-based, sorted).
    QList<int> selectedRows() const;
    void selectAllRows();
    bool allRowsSelected() const;
    // Alternate row colours on or off.
    void setBanding(bool on);
    // Moves the current cell (1-based line, column).
    void gotoCell(int line, int column);
    int currentLine() const { return currentIndex().row() + 1; }
    // Puts a pasted text into the current date, amount or number cell, checked as if
    // typed. Returns false when the cell takes no text or the text is no value.
    bool pasteCellText(const QString& text);

signals:
    // Shift+Tab or Shift+Enter on the first cell: the focus goes back to the rate box.
    void leaveToRateBox();
    // A right click on a used row: open the row pop-up menu at `globalPos`.
    void rowMenuRequested(const QPoint& globalPos);
    // The document's compounding was changed from the grid.
    void compoundingChanged();
    // Row 1 became a loan of several occurrences: the window warns about several loans.
    void multipleLoansTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The model's host.
    void refuse(const QString& text) override;
    bool ask(const QString& question, bool yesNo) override;
    bool dateChecking() const override;
    void setDateChecking(bool on) override;
    bool rateChangeDialog(int line) override;
    void rowsEdited() override;

    void clearRowSelection();
    void selectRow(int line, Qt::KeyboardModifiers mods);
    // Where Tab (or Enter) goes from a cell; invalid when it stays.
    QModelIndex forwardTarget(int line, int column, bool tab) const;
    int nextTabColumn(int line, int column) const;
    void fitColumns();
    int lineColumnWidth() const;

    TcalcController& m_controller;
    TGridRules m_rules;
    std::unique_ptr<TCashFlowModel> m_model;
    TInputGridDelegate* m_delegate;
    int m_lastClicked = 0;
    bool m_appending = false;
};
