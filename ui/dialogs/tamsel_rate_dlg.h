// The interest rate dialog: four linked boxes, the nominal annual, effective annual,
// periodic and daily rates; typing in one converts into the others (TRateConverter).
// The caller sets the rate text, method, compounding and year length, and reads the
// nominal rate text ("Unknown" or a number) and the four values after OK.
#pragma once

#include "rate_converter.h"
#include "dialogs/tamsel_dialog.h"

#include <array>

class TfrmRateDlg : public TTamselDialog {
    Q_OBJECT
public:
    explicit TfrmRateDlg(QWidget* parent = nullptr);

    // A number in percent, or a text containing "Unknown".
    void setRateText(const QString& text);
    void setMethod(ComputeMethod method);
    void setCompounding(Frequency compounding);
    void setYearLength(int index);

    // After OK: the nominal rate as general number text, or "Unknown".
    QString rateText() const { return m_result; }
    // The four boxes as they stand.
    TRateBoxes values() const;

    TmwNumEdit* box(RateBox b) const { return m_boxes[static_cast<std::size_t>(b)]; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void boxChanged(RateBox b);
    void showBoxes(const TRateBoxes& v, RateBox typed);
    void applyEnabling();

    TRateConverter m_conv;
    std::array<TmwNumEdit*, 4> m_boxes{};
    bool m_updating = false;
    QString m_result;
};
