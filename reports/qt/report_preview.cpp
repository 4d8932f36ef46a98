/*
 * Shows a report's pages stacked down a scroll area at one scale, each painted by TReportPainter
 * into a pixmap held in a small most-recently-used cache. The scale comes from a fixed zoom or
 * from fitting the page width. pageSize, pageTop and relayout derive page positions and scroll
 * ranges from that scale. Navigation calls scroll with m_scrolling set so followScroll ignores
 * that scroll, while user scrolling makes the page in the middle current. Either way pageChanged
 * is emitted.
 */
#include "report_preview.h"

#include "report_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Also keeps the view's top edge clear: navigation scrolls to pageTop minus kGap.
constexpr int kGap = 12;        // around and between the pages, in pixels
constexpr int kCachedPages = 6; // a screenful and the pages next to it
constexpr double kMinZoom = 0.1, kMaxZoom = 8.0;

} // namespace

TReportPreview::TReportPreview(QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(std::make_shared<const TReportDocument>()) {
    setObjectName(QStringLiteral("schedulePreview"));
    // paintEvent fills its whole rectangle, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::setReport(TReportDocument doc) {
    setReport(std::make_shared<const TReportDocument>(std::move(doc)));
}

void TReportPreview::setReport(std::shared_ptr<const TReportDocument> doc) {
    // A null document becomes an empty one. Old pixmaps are dropped, and pageChanged is emitted
    // even when the page number stays the same.
    m_doc = doc ? std::move(doc) : std::make_shared<const TReportDocument>();
    m_cache.clear();
    m_painted = 0;
    m_current = pageCount() > 0 ? 1 : 0;
    relayout();
    m_scrolling = true;
    verticalScrollBar()->setValue(0);
    m_scrolling = false;
    viewport()->update();
    emit pageChanged(currentPage(), pageCount());
}

int TReportPreview::pageCount() const {
    return static_cast<int>(m_doc->pages.size());
}

int TReportPreview::currentPage() const {
    return pageCount() > 0 ? m_current : 0;
}

QPrinter& TReportPreview::printer() {
    // Created on first use and kept, so printer settings carry over between uses.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// Returns device pixels per report unit. Fit-to-width example: a 840-pixel viewport and 816-unit
// paper give (840 − 24) / 816 = 1.0.
double TReportPreview::scale() const {
    const double screen = logicalDpiX() / kUnitsPerInch;
    if (!m_fitWidth || m_doc->setup.width <= 0)
        return m_zoom * screen;
    const double fit = (viewport()->width() - 2.0 * kGap) / m_doc->setup.width;
    return std::clamp(fit, kMinZoom * screen, kMaxZoom * screen);
}

double TReportPreview::zoomFactor() const {
    // The zoom relative to the screen, so zooming in from fit-to-width continues from the fitted
    // size.
    return scale() / (logicalDpiX() / kUnitsPerInch);
}

QSize TReportPreview::pageSize() const {
    return {std::max(1, static_cast<int>(std::lround(m_doc->setup.width * scale()))),
            std::max(1, static_cast<int>(std::lround(m_doc->setup.height * scale())))};
}

// With pages 1056 pixels tall, page 0 starts at 12 and page 1 at 1080.
int TReportPreview::pageTop(int index) const {
    return kGap + index * (pageSize().height() + kGap);
}

int TReportPreview::contentWidth() const {
    return pageSize().width() + 2 * kGap;
}

void TReportPreview::relayout() {
    // pageTop(pageCount) includes the gap below the last page.
    const int height = pageCount() > 0 ? pageTop(pageCount()) : 0;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, height - viewport()->height()));
    v->setPageStep(viewport()->height());
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    h->setPageStep(viewport()->width());
}

void TReportPreview::setCurrentPage(int page) {
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    if (page == m_current)
        return;
    m_current = page;
    m_scrolling = true;
    // Puts the page's top kGap below the top of the view.
    verticalScrollBar()->setValue(pageTop(page - 1) - kGap);
    m_scrolling = false;
    emit pageChanged(currentPage(), pageCount());
}

void TReportPreview::firstPage() { setCurrentPage(1); }
void TReportPreview::previousPage() { setCurrentPage(currentPage() - 1); }
void TReportPreview::nextPage() { setCurrentPage(currentPage() + 1); }
void TReportPreview::lastPage() { setCurrentPage(pageCount()); }
// Each step multiplies the zoom by 1.25; setZoom clamps it to 0.1 to 8 and leaves fit-to-width.
void TReportPreview::zoomIn() {
    setZoom(zoomFactor() * 1.25);
}
void TReportPreview::zoomOut() {
    setZoom(zoomFactor() / 1.25);
}

void TReportPreview::fitToWidth() {
    m_fitWidth = true;
    relayout();
    setCurrentPageView();
}

void TReportPreview::setZoom(double factor) {
    m_fitWidth = false;
    m_zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    relayout();
    setCurrentPageView();
}

// After a change of size the current page stays at the top of the view.
void TReportPreview::setCurrentPageView() {
    if (pageCount() > 0) {
        m_scrolling = true;
        verticalScrollBar()->setValue(pageTop(m_current - 1) - kGap);
        m_scrolling = false;
    }
    viewport()->update();
}

void TReportPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    // In fit-to-width the scale follows the width, so the current page is moved back to the top.
    if (m_fitWidth)
        setCurrentPageView();
}

// The offsets are not needed: paintEvent places pages from the scroll bar values.
void TReportPreview::scrollContentsBy(int, int) {
    viewport()->update();
    if (!m_scrolling)
        followScroll();
}

// The user scrolled: the page in the middle of the view becomes the current one.
void TReportPreview::followScroll() {
    if (pageCount() == 0)
        return;
    // For example, pages 1056 tall, scroll 1000 and viewport 600 give middle 1300, and (1300 − 6)
    // / 1068 + 1 is page 2.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    const int page =
        std::clamp((middle - kGap / 2) / (pageSize().height() + kGap) + 1, 1, pageCount());
    if (page == m_current)
        return;
    m_current = page;
    emit pageChanged(currentPage(), pageCount());
}

void TReportPreview::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// A cached pixmap counts only if it has the same page and the current size, so a zoom change
// repaints the pages. A hit moves to the front, and a miss is painted at the screen's pixel ratio
// and pushed to the front. The least recently used pixmap is dropped past six.
const QPixmap& TReportPreview::pagePixmap(int index) {
    const QSize size = pageSize();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->page == index && it->pixmap.deviceIndependentSize().toSize() == size) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().pixmap;
        }
    }
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    {
        QPainter p(&pixmap);
        // The painter maps report units by the device's resolution; the zoom comes on top.
        p.scale(scale() / (pixmap.logicalDpiX() / kUnitsPerInch),
                scale() / (pixmap.logicalDpiY() / kUnitsPerInch));
        TReportPainter::paintPage(p, *m_doc, index);
    }
    ++m_painted;
    m_cache.push_front({index, std::move(pixmap)});
    if (m_cache.size() > kCachedPages)
        m_cache.pop_back();
    return m_cache.front().pixmap;
}

void TReportPreview::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (pageCount() == 0)
        return;
    const QSize size = pageSize();
    const int x =
        std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    // The loop starts at the first page that can reach the top of the view and stops at the first
    // page below the area to repaint.
    const int first = std::max(0, (top - kGap) / (size.height() + kGap));
    for (int i = first; i < pageCount(); ++i) {
        const QRect page(QPoint(x, pageTop(i) - top), size);
        if (page.top() > event->rect().bottom())
            break;
        // The rectangle is widened by 4 pixels so the 3-pixel shadow is redrawn too.
        if (!page.intersects(event->rect().adjusted(-4, -4, 4, 4)))
            continue;
        p.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
        p.drawPixmap(page.topLeft(), pagePixmap(i));
    }
}
