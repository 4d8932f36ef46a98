// The report margins dialog: top, bottom, left and right in inches. Works on copies.
#pragma once

#include <QDialog>

#include <array>

class QDoubleSpinBox;

class TfrmMargins : public QDialog {
    Q_OBJECT
public:
    // Top, bottom, left, right in inches.
    using Margins = std::array<double, 4>;

    explicit TfrmMargins(const Margins& margins, QWidget* parent = nullptr);
    Margins margins() const;
    QDoubleSpinBox* box(int i) const { return m_boxes[static_cast<std::size_t>(i)]; }

private:
    std::array<QDoubleSpinBox*, 4> m_boxes{};
};
