// The rounding dialog: where the last cents of a schedule go. The caller sets the
// residual of the last calculation, the option and the three event names
// (TRoundingChoice::namesFor) and reads the option after OK.
#pragma once

#include "rounding_choice.h"
#include "dialogs/tamsel_dialog.h"

#include <array>

class QLabel;
class QRadioButton;

class TfrmRoundDlg : public TTamselDialog {
    Q_OBJECT
public:
    explicit TfrmRoundDlg(QWidget* parent = nullptr);

    void setRegional(const RegionalSettings& regional) { m_regional = regional; }
    void setRoundingAmount(long double residual);
    void setRoundingOption(RoundingOption option);
    void setNames(const TRoundingNames& names);
    RoundingOption roundingOption() const { return m_option; }

    QRadioButton* choice(int k) const { return m_choices[static_cast<std::size_t>(k)]; }
    QLabel* messageLine() const { return m_message; }

    void accept() override;

private:
    int selectedChoice() const;

    RegionalSettings m_regional = RegionalSettings::unitedStates();
    RoundingOption m_option = RoundingOption::LastPayment;
    QLabel* m_message = nullptr;
    std::array<QRadioButton*, TRoundingChoice::kChoiceCount> m_choices{};
};
