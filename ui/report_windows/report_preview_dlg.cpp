#include "report_windows/report_preview_dlg.h"

#include "shell/gettext_translator.h"
#include "shell/prompts.h"
#include "report_preview.h"
#include "schedule_output.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TfrmReportPreview::TfrmReportPreview(TPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setObjectName("frmReportPreview");
    m_preview = new TReportPreview(this);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    connect(button(tr("&Print..."), "btnPrint"), &QPushButton::clicked, this,
            &TfrmReportPreview::print);
    connect(button(tr("&Export..."), "btnExport"), &QPushButton::clicked, this,
            &TfrmReportPreview::exportFile);
    bar->addSpacing(16);
    connect(button(tr("&First"), "btnFirst"), &QPushButton::clicked, m_preview,
            &TReportPreview::firstPage);
    connect(button(tr("P&revious"), "btnPrior"), &QPushButton::clicked, m_preview,
            &TReportPreview::previousPage);
    connect(button(tr("&Next"), "btnNext"), &QPushButton::clicked, m_preview,
            &TReportPreview::nextPage);
    connect(button(tr("&Last"), "btnLast"), &QPushButton::clicked, m_preview,
            &TReportPreview::lastPage);
    connect(button(tr("Zoom &In"), "btnZoomIn"), &QPushButton::clicked, m_preview,
            &TReportPreview::zoomIn);
    connect(button(tr("Zoom &Out"), "btnZoomOut"), &QPushButton::clicked, m_preview,
            &TReportPreview::zoomOut);
    m_pageLabel = new QLabel(this);
    bar->addSpacing(16);
    bar->addWidget(m_pageLabel);
    bar->addStretch(1);
    QPushButton* close = button(tr("&Close"), "btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    connect(m_preview, &TReportPreview::pageChanged, this, &TfrmReportPreview::updatePageLabel);
    resize(860, 900);
}

void TfrmReportPreview::setReport(TReportDocument doc) {
    setWindowTitle(tr("Tamsel! - %1").arg(translatedText(doc.title)));
    m_preview->setReport(std::move(doc));
    updatePageLabel(m_preview->currentPage(), m_preview->pageCount());
}

void TfrmReportPreview::updatePageLabel(int page, int pages) {
    m_pageLabel->setText(tr("Page %1 of %2").arg(page).arg(pages));
}

void TfrmReportPreview::print() {
    QPrinter& printer = m_preview->printer();
    setupPrinter(printer, m_preview->report());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printReport(printer, m_preview->report());
    QApplication::restoreOverrideCursor();
}

QString TfrmReportPreview::exportTo(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString why = exportReport(m_preview->report(), path);
    QApplication::restoreOverrideCursor();
    return why;
}

void TfrmReportPreview::exportFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export"), QString(),
                                                      exportFilters());
    if (path.isEmpty())
        return;
    const QString why = exportTo(path);
    if (!why.isEmpty())
        m_prompts.error(why);
}
