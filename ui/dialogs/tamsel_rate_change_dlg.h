// The rate change dialog: the date, the new rate (or "Unknown %") and the compounding
// from that date on, with ">>" to the interest rate dialog. Loaded from and written back
// to a row through TRateChangeValues.
#pragma once

#include "rate_change_edit.h"
#include "dialogs/tamsel_dialog.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class TDialogFactory;

class TfrmRateChangeDlg : public TTamselDialog {
    Q_OBJECT
public:
    // xgettext:no-c-format
    static constexpr const char* kUnknownRateText = QT_TRANSLATE_NOOP("Tamsel", "Unknown %");

    explicit TfrmRateChangeDlg(QWidget* parent = nullptr);

    // The thirteen compounding names, the empty one shown as "None"; the date mask of
    // the document (d, dd, M, MM, yy, yyyy and separators).
    void setCompoundingNames(const QStringList& names);
    void setDateMask(const QString& mask);
    // The interest rate dialog behind ">>" runs through `factory` when one is given.
    void setDialogFactory(TDialogFactory* factory) { m_factory = factory; }

    void setValues(const TRateChangeValues& values);
    // After OK: the rate text ("Unknown %" or a number), compounding and date taken;
    // the other inputs as they were set.
    const TRateChangeValues& values() const { return m_values; }

    void setRateText(const QString& text);
    QString currentRateText() const;

    TmwNumEdit* rateBox() const { return m_rate; }
    QComboBox* compoundingBox() const { return m_compounding; }
    QDateEdit* dateBox() const { return m_date; }
    QPushButton* rateButton() const { return m_rateButton; }

    void accept() override;

private:
    void compoundingChosen(int index);
    void openRateDialog();

    TRateChangeValues m_values;
    QDateEdit* m_date = nullptr;
    TmwNumEdit* m_rate = nullptr;
    QComboBox* m_compounding = nullptr;
    QPushButton* m_rateButton = nullptr;
    TDialogFactory* m_factory = nullptr;
    int m_heldCompounding = 6;
};

// A document date mask as a Qt display format.
QString qtDateFormat(const QString& mask);
// Keeps a date editor of a row's date to the dates a row may hold (value_ranges.h).
void keepToRowDates(QDateEdit* edit);
