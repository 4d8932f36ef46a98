// The paged preview of a laid-out report: the pages painted by the report painter
// inside a QPrintPreviewWidget, with page navigation and zoom (Ctrl+wheel, or the
// slots). The window that hosts it supplies the buttons.
#pragma once

#include "report_page.h"

#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

class TReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    void setReport(TReportDocument doc);
    const TReportDocument& report() const { return m_doc; }
    int pageCount() const;
    int currentPage() const; // 1-based; 0 without pages
    double zoomFactor() const;
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    QPrinter& printer() { return *m_printer; }

public slots:
    void setCurrentPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitToWidth();

signals:
    // The page shown or the number of pages changed.
    void pageChanged(int page, int pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(QPrinter* printer);

    TReportDocument m_doc;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
};
