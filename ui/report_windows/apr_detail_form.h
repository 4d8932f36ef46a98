// The APR detail window: every figure behind the annual percentage rate of the computed
// loan, read-only, with Print (one page through the report renderer) and Copy (aligned
// text on the clipboard). The figures come from the core (apr_detail_record.h).
#pragma once

#include "apr_detail_record.h"
#include "report_page.h"

#include <QDialog>

#include <memory>
#include <vector>

class QDateEdit;
class QLineEdit;
class QPrinter;
class TPrompts;

inline constexpr const char* kAprNotCalculatedText = QT_TRANSLATE_NOOP(
    "Tamsel", "APR not calculated.\r\rOn 'Report Setup' [F7], turn on APR Information");

class TfrmAPRDetail : public QDialog {
    Q_OBJECT
public:
    TfrmAPRDetail(TPrompts& prompts, QWidget* parent = nullptr);

    // Fills the boxes; `label` prints under the title of the page.
    void setRecord(const TAprDetailRecord& record, const TAprDetailFormat& format,
                   const std::string& label = {});
    const TAprDetailRecord& record() const { return m_record; }
    // The text Copy puts on the clipboard.
    QString clipboardText() const;
    // The page Print prints.
    TReportDocument page() const;
    // Prints the page on a printer set up by the caller.
    void printOn(QPrinter& printer) const;

signals:
    void helpRequested(int topic);

public slots:
    void copy();
    void print();

private:
    QLineEdit* addBox(const char* caption, const char* name, int row, int column);
    QDateEdit* addDate(const char* caption, const char* name, int row, int column);

    TPrompts& m_prompts;
    TAprDetailRecord m_record;
    std::unique_ptr<TAprDetailFormat> m_format;
    std::string m_label;
    std::vector<QLineEdit*> m_amounts; // fields 1..13 in record order
    std::vector<QDateEdit*> m_dates;   // fields 14..16
    std::vector<QLineEdit*> m_numbers; // fields 17..26
    class QGridLayout* m_grid = nullptr;
};
