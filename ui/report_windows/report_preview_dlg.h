// A window that previews a laid-out report (the APR disclosure) with the report
// renderer's paged preview, and prints or exports it like the printed schedule.
#pragma once

#include "report_page.h"

#include <QDialog>

class QLabel;
class TPrompts;
class TReportPreview;

class TfrmReportPreview : public QDialog {
    Q_OBJECT
public:
    TfrmReportPreview(TPrompts& prompts, QWidget* parent = nullptr);

    void setReport(TReportDocument doc);
    TReportPreview* preview() const { return m_preview; }
    // Writes the report to `path` in the format its extension names; "" or why not.
    QString exportTo(const QString& path);

public slots:
    void print();
    void exportFile();

private:
    void updatePageLabel(int page, int pages);

    TPrompts& m_prompts;
    TReportPreview* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
};
