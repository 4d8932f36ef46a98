// The report range dialog: all of the schedule or the part between two dates. Works on
// copies; the dates come back changed only when "Part" is chosen.
#pragma once

#include <QDialog>

#include <string>

class QDateEdit;
class QLabel;
class QRadioButton;

struct TReportRangeValues {
    bool part = false;
    double start = 0, end = 0; // day serials
    bool operator==(const TReportRangeValues&) const = default;
};

class TfrmReportRange : public QDialog {
    Q_OBJECT
public:
    // `dateMask` is the application's date display mask ("MM/dd/yyyy").
    TfrmReportRange(const TReportRangeValues& values, const std::string& dateMask,
                    QWidget* parent = nullptr);

    TReportRangeValues values() const;
    // The pickers' format: the mask lower-cased, a single "d" or "m" doubled, every "m"
    // then upper-cased.
    static QString pickerFormat(const std::string& dateMask);

    QRadioButton* allButton() const { return m_all; }
    QRadioButton* partButton() const { return m_part; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }

private:
    void enablePickers();

    TReportRangeValues m_in;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_part = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toLabel = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};
