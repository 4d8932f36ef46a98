// The special series dialog: one page per series kind (Normal, Interest Only, Fixed
// Principal, Existing Fixed, Principal First, Amount Step, Percent Step, Skip Series,
// Monthly Skip), each with its activation box and fields. Loaded from and read back as
// TSpecialSeriesValues; OK is checked by TSpecialSeriesEdit.
#pragma once

#include "masks.h"
#include "special_series_edit.h"
#include "dialogs/tamsel_dialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QGridLayout;
class QTabWidget;

class TfrmSplSeriesDlg : public TTamselDialog {
    Q_OBJECT
public:
    static constexpr int kPageCount = 9;

    explicit TfrmSplSeriesDlg(QWidget* parent = nullptr);

    void setMasks(const TMasks& masks, bool wholeDollar);
    void setMethod(ComputeMethod method) { m_method = method; }
    void setValues(const TSpecialSeriesValues& values);
    // The kind and the values of its page (after OK: as confirmed).
    TSpecialSeriesValues values() const;
    int kind() const { return m_kind; }

    QTabWidget* pages() const { return m_tabs; }
    QCheckBox* activateBox(int page) const { return m_activate[static_cast<std::size_t>(page)]; }
    // The amount box of a page (nullptr for Interest Only).
    TmwNumEdit* amountBox(int page) const { return m_amount[static_cast<std::size_t>(page)]; }
    TmwNumEdit* field(const char* objectName) const;
    QCheckBox* monthBox(int month) const { return m_months[static_cast<std::size_t>(month)]; }

    void accept() override;

private:
    QWidget* buildPage(int kind);
    QGridLayout* monthGrid(QWidget* page, int kind);
    TmwNumEdit* addNumber(QWidget* page, class QFormLayout* form, int kind, const char* label,
                          const char* name, const EditFormat& format);
    void addSeeSchedule(QWidget* page, class QFormLayout* form, const char* label);
    void setKind(int kind);
    void activateToggled(int page, bool on);
    void fieldEdited(int page);
    void applyAmountFormats();
    std::optional<long double> amountOf(int page) const;

    TMasks m_masks;
    bool m_wholeDollar = false;
    ComputeMethod m_method = ComputeMethod::Normal;
    int m_kind = 0;
    bool m_updating = false;
    TSpecialSeriesValues m_values;

    QTabWidget* m_tabs = nullptr;
    std::array<QCheckBox*, kPageCount> m_activate{};
    std::array<TmwNumEdit*, kPageCount> m_amount{};
    std::array<QCheckBox*, 12> m_months{};
    std::vector<TmwNumEdit*> m_moneyFields; // every amount of every page
};
