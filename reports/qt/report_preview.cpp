#include "report_preview.h"

#include "schedule_output.h"

#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWheelEvent>

TReportPreview::TReportPreview(QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("schedulePreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TReportPreview::paint);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
            [this] { emit pageChanged(currentPage(), pageCount()); });
    if (auto* view = m_preview->findChild<QGraphicsView*>())
        view->viewport()->installEventFilter(this);
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::setReport(TReportDocument doc) {
    m_doc = std::move(doc);
    setupPrinter(*m_printer, m_doc);
    m_preview->updatePreview();
    emit pageChanged(currentPage(), pageCount());
}

void TReportPreview::paint(QPrinter* printer) {
    printReport(*printer, m_doc);
}

int TReportPreview::pageCount() const { return m_doc.pages.empty() ? 0 : m_preview->pageCount(); }

int TReportPreview::currentPage() const { return pageCount() ? m_preview->currentPage() : 0; }

double TReportPreview::zoomFactor() const { return m_preview->zoomFactor(); }

void TReportPreview::setCurrentPage(int page) {
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    if (page == currentPage())
        return;
    m_preview->setCurrentPage(page);
    emit pageChanged(currentPage(), pageCount());
}

void TReportPreview::firstPage() { setCurrentPage(1); }
void TReportPreview::previousPage() { setCurrentPage(currentPage() - 1); }
void TReportPreview::nextPage() { setCurrentPage(currentPage() + 1); }
void TReportPreview::lastPage() { setCurrentPage(pageCount()); }
void TReportPreview::zoomIn() { m_preview->zoomIn(1.25); }
void TReportPreview::zoomOut() { m_preview->zoomOut(1.25); }
void TReportPreview::fitToWidth() { m_preview->fitToWidth(); }

bool TReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
