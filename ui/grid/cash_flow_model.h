// The table model of the input grid: it adapts the document's rows, holding no copy of
// them. Line r of the grid (model row r - 1) shows document row r; the lines below the
// last row are spare lines, empty until rows are appended. Texts, editability and the
// headings come from TGridRules; the model adds only fonts, alignment and colours.
#pragma once

#include "grid_rules.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

class TCashFlowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCashFlowModel(TGridRules& rules, QObject* parent = nullptr);

    TGridRules& rules() { return m_rules; }
    TbufTamsel& document() { return m_rules.document(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The grid's lines, spare lines included.
    int lineCount() const { return m_lines; }
    // Document to grid after the rows or their values changed: the line count follows
    // the rows (never fewer than the rows plus one), every cell is repainted.
    void refresh();
    // A freshly shown document: the rows plus ten lines, at least thirty.
    void resetLines();
    // Sets the line count, adding or removing spare lines.
    void setLineCount(int lines);
    // The line that column 7's heading depends on.
    void setCurrentRow(int row);

    // Colours of the bands: primary band (or none) and the plain colour.
    void setBanding(bool on, const QColor& band);
    bool banding() const { return m_banding; }

private:
    TGridRules& m_rules;
    int m_lines = TGridRules::kMinLines;
    int m_currentRow = 1;
    bool m_banding = false;
    QColor m_band;
    QFont m_cellFont;
};
