/*
 * Builds the preview dialog: a bar of tool buttons above a TReportPreview, which holds the report
 * and pages through it. The page and zoom buttons are wired straight to the preview, and its
 * pageChanged signal keeps the "Page n of m" label current. setReport fills the preview and the
 * label, and print and export read the report back from the preview rather than keeping a copy of
 * their own.
 */
#include "report_windows/report_preview_dlg.h"

#include "shell/screen_fit.h"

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
#include <QToolButton>
#include <QVBoxLayout>

TfrmReportPreview::TfrmReportPreview(TPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setObjectName("frmReportPreview");
    m_preview = new TReportPreview(this);
    auto* bar = new QHBoxLayout;
    // Tool buttons, narrower than push buttons: the bar fits a small screen in any language.
    const auto button = [&](const QString& caption, const char* name) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    connect(button(tr("&Print..."), "btnPrint"), &QToolButton::clicked, this,
            &TfrmReportPreview::print);
    connect(button(tr("&Export..."), "btnExport"), &QToolButton::clicked, this,
            &TfrmReportPreview::exportFile);
    // Spacings group the buttons: print and export, then the page and zoom buttons, then the page
    // label, with the stretch pushing Close to the right edge.
    bar->addSpacing(16);
    connect(button(tr("&First"), "btnFirst"), &QToolButton::clicked, m_preview,
            &TReportPreview::firstPage);
    connect(button(tr("P&revious"), "btnPrior"), &QToolButton::clicked, m_preview,
            &TReportPreview::previousPage);
    connect(button(tr("&Next"), "btnNext"), &QToolButton::clicked, m_preview,
            &TReportPreview::nextPage);
    connect(button(tr("&Last"), "btnLast"), &QToolButton::clicked, m_preview,
            &TReportPreview::lastPage);
    connect(button(tr("Zoom &In"), "btnZoomIn"), &QToolButton::clicked, m_preview,
            &TReportPreview::zoomIn);
    connect(button(tr("Zoom &Out"), "btnZoomOut"), &QToolButton::clicked, m_preview,
            &TReportPreview::zoomOut);
    m_pageLabel = new QLabel(this);
    bar->addSpacing(16);
    bar->addWidget(m_pageLabel);
    bar->addStretch(1);
    QToolButton* close = button(tr("&Close"), "btnClose");
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    connect(m_preview, &TReportPreview::pageChanged, this, &TfrmReportPreview::updatePageLabel);
    // The preferred size, 860 by 900, is passed through sizeOnScreen before it is applied.
    resize(sizeOnScreen(this, QSize(860, 900)));
}

void TfrmReportPreview::setReport(TReportDocument doc) {
    setWindowTitle(tr("Tamsel! - %1").arg(translatedText(doc.title)));
    m_preview->setReport(std::move(doc));
    // The label is set here from the preview's own page and count, e.g. "Page 1 of 3" for a
    // three-page report opened on its first page.
    updatePageLabel(m_preview->currentPage(), m_preview->pageCount());
}

void TfrmReportPreview::updatePageLabel(int page, int pages) {
    m_pageLabel->setText(tr("Page %1 of %2").arg(page).arg(pages));
}

void TfrmReportPreview::print() {
    QPrinter& printer = m_preview->printer();
    // setupPrinter prepares the preview's printer for the report before the dialog opens, and the
    // dialog edits that same printer, so the choices made in it are the ones printReport uses; a
    // cancelled dialog returns without printing.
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
    // No format is passed, so the choice is left to exportReport; an empty string means the file
    // was written, and the cursor is restored before the result goes back.
    const QString why = exportReport(m_preview->report(), path);
    QApplication::restoreOverrideCursor();
    return why;
}

void TfrmReportPreview::exportFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export"), QString(),
                                                      exportFilters());
    // An empty path means the save dialog was cancelled, so nothing is exported.
    if (path.isEmpty())
        return;
    const QString why = exportTo(path);
    // Only a failure is reported, through the prompts; a successful export shows no message.
    if (!why.isEmpty())
        m_prompts.error(why);
}
