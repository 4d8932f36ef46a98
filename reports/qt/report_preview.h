// The paged preview of a laid-out report: the pages one under the other on a grey desk,
// scrolled and zoomed (Ctrl+wheel, or the slots); the window that hosts it supplies the
// buttons.
//
// Only the pages in sight are painted, each once per size: a schedule of hundreds of
// pages shows its first page as fast as a short one, and paging through it paints one
// page at a time. The laid-out report is shared, not copied, with whoever prints or
// exports it.
#pragma once

#include "report_page.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <list>
#include <memory>

class QPrinter;

class TReportPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    void setReport(TReportDocument doc);
    void setReport(std::shared_ptr<const TReportDocument> doc);
    const TReportDocument& report() const { return *m_doc; }
    std::shared_ptr<const TReportDocument> sharedReport() const { return m_doc; }
    int pageCount() const;
    int currentPage() const; // 1-based; 0 without pages
    // The size of a page on the screen against its size on paper.
    double zoomFactor() const;
    // The printer of the hosting window's Print button, made on first use.
    QPrinter& printer();
    // Pages painted since the report was set (each page once per size).
    int pagesPainted() const { return m_painted; }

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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Cached {
        int page = 0;
        QPixmap pixmap;
    };
    // Pixels per report unit on the screen.
    double scale() const;
    QSize pageSize() const;
    int pageTop(int index) const; // in the scrolled content, 0-based page
    int contentWidth() const;
    void relayout();
    void setZoom(double factor);
    void setCurrentPageView();
    const QPixmap& pagePixmap(int index);
    void followScroll();

    std::shared_ptr<const TReportDocument> m_doc;
    std::unique_ptr<QPrinter> m_printer;
    bool m_fitWidth = true;
    double m_zoom = 1.0; // against the paper's size at the screen's resolution
    int m_current = 0;
    bool m_scrolling = false;  // the scroll bars move by setCurrentPage, not by the user
    std::list<Cached> m_cache; // most recently used first
    int m_painted = 0;
};
