/*
 * Connects the classic window's schedule preview to the calculator controller, and carries out the
 * print, preview, export and page-setup commands. Laid-out pages are cached in m_pages and shared
 * by the preview, the printer and the PDF export. Each controller signal that can change them
 * drops the cache, and pages() rebuilds it on the next use. The preview and the controller's page
 * box follow each other, with guards so that an equal page is not set again. Commands first make
 * sure a calculated schedule exists, and dialogs and messages go through the controller's dialog
 * factory and prompts.
 */
#include "classic/schedule_page.h"

#include "shell/wait_cursor.h"
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "shell/prompts.h"
#include "report_from_document.h"
#include "report_preview.h"
#include "schedule_output.h"
#include "report_windows/report_setup_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr const char* kUnknownsQuestion = QT_TRANSLATE_NOOP(
    "Tamsel",
    "You must calculate for unknown values before exporting.  Would you like to calculate for "
    "unknowns now?");

// Whether the rate, or any amount or number of the rows, is still "Unknown".
bool unknownsLeft(const TbufTamsel& doc) {
    if (doc.rateUnknown())
        return true;
    // Rows are numbered from 1 through rowCount inclusive. A nonzero rateUnknown on any row also
    // counts as an unknown here.
    for (int i = 1; i <= doc.rowCount(); ++i) {
        const TBufferInputClass& r = *doc.row(i);
        if (r.amountIsUnknown() || r.numberIsUnknown() || r.rateUnknown != 0)
            return true;
    }
    return false;
}

} // namespace

TSchedulePage::TSchedulePage(TcalcController& controller, TReportPreview& preview,
                             QWidget* window)
    : QObject(&preview), m_controller(controller), m_preview(preview), m_window(window) {
    // By default the save question is the static Qt save dialog over the window;
    // setSaveFileQuestion replaces it.
    m_askSaveFile = [this](const QString& caption, const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(m_window, caption, name, filter);
    };
    using C = CalcCommand;
    // Each of these signals can change the layout or its options, so each drops the cached pages;
    // the next pages() call lays them out again.
    for (auto changed : {&TcalcController::calculated, &TcalcController::rowsChanged,
                         &TcalcController::documentReset, &TcalcController::settingsChanged,
                         &TcalcController::viewOptionsChanged})
        connect(&controller, changed, this, &TSchedulePage::forgetPages);
    connect(&controller, &TcalcController::schedulePageShown, this, &TSchedulePage::showSchedule);
    // The page is set only when it differs and the preview has pages, so the page box and the
    // preview do not keep resetting each other to the same value.
    connect(&controller, &TcalcController::previewPageChanged, this, [this](int page) {
        if (page != m_preview.currentPage() && m_preview.pageCount() > 0)
            m_preview.setCurrentPage(page);
    });
    connect(&preview, &TReportPreview::pageChanged, this, [this](int page, int count) {
        if (count != m_controller.previewPageCount())
            m_controller.setPreviewPageCount(count);
        // The count is passed on before the page, so the controller knows the range first. Page 0
        // is never sent to the controller.
        if (page > 0 && page != m_controller.previewPage())
            m_controller.gotoPreviewPage(page);
    });
    controller.setHandler(C::FilePrint, [this] { print(); });
    controller.setHandler(C::FilePrintPreview, [this] { printPreview(); });
    controller.setHandler(C::FileExport, [this] { exportScheduleXml(); });
    controller.setHandler(C::PageHeaderFooter, [this] { editHeaderFooter(); });
    controller.setHandler(C::PageFonts, [this] { editFonts(); });
}

std::shared_ptr<const TReportDocument> TSchedulePage::pages() {
    // Shading comes from the store's alternate-colour option and is off without a store. Options
    // are read only when the cache is empty, so a changed option takes effect only after
    // forgetPages.
    if (!m_pages) {
        TScheduleRenderOptions o;
        TAppInfoXML* store = m_controller.store();
        o.alternateShading = store != nullptr && store->showAlternateColor();
        m_pages =
            std::make_shared<const TReportDocument>(schedulePages(m_controller.document(), o));
    }
    return m_pages;
}

void TSchedulePage::showSchedule() {
    // With no transactions the preview gets an empty report instead of laid-out pages.
    if (m_controller.document().transactions().empty()) {
        m_preview.setReport(TReportDocument{});
        return;
    }
    TWaitCursor wait;
    m_preview.setReport(pages());
}

bool TSchedulePage::ensureCalculated() {
    // Calculates when results are stale or the schedule is empty. The final check still returns
    // false when a successful calculation produced no transactions.
    if (!m_controller.resultsCurrent() || m_controller.document().transactions().empty())
        if (!m_controller.calculate())
            return false;
    return !m_controller.document().transactions().empty();
}

void TSchedulePage::print() {
    if (!ensureCalculated())
        return;
    // Holding the shared_ptr locally keeps doc alive even if a signal resets m_pages while the
    // dialog is open.
    const std::shared_ptr<const TReportDocument> laidOut = pages();
    const TReportDocument& doc = *laidOut;
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, doc);
    // The printer chosen last time, remembered by its place in the list of printers.
    TbufTamsel& d = m_controller.document();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // printerId is an index into the current list of printer names. An out-of-range index, such as
    // after the list has shrunk, leaves Qt's default printer.
    if (d.printerId() >= 0 && d.printerId() < names.size())
        printer.setPrinterName(names[d.printerId()]);
    QPrintDialog dialog(&printer, m_window);
    dialog.setObjectName(QStringLiteral("printDialog"));
    // The dialog offers page numbers from 1 to the number of laid-out pages.
    dialog.setMinMax(1, static_cast<int>(doc.pages.size()));
    if (m_controller.dialogs().exec(dialog) != QDialog::Accepted)
        return;
    // The chosen printer is stored by its index. A name missing from the list stores -1, which the
    // range check above skips next time.
    d.setPrinterId(static_cast<int>(names.indexOf(printer.printerName())));
    TWaitCursor wait;
    printReport(printer, doc);
}

void TSchedulePage::printPreview() {
    if (!ensureCalculated())
        return;
    const std::shared_ptr<const TReportDocument> laidOut = pages();
    const TReportDocument& doc = *laidOut;
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, doc);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const int id = m_controller.document().printerId();
    if (id >= 0 && id < names.size())
        printer.setPrinterName(names[id]);
    QPrintPreviewDialog dialog(&printer, m_window);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(tr("Print Preview"));
    // doc is captured by reference, and laidOut keeps it alive for as long as the modal dialog can
    // ask for painting.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&doc](QPrinter* p) { printReport(*p, doc); });
    m_controller.dialogs().exec(dialog);
}

void TSchedulePage::exportScheduleXml() {
    TbufTamsel& doc = m_controller.document();
    // A No answer, a failed calculation or unknowns that survive it each end the command without
    // asking for a file.
    while (unknownsLeft(doc)) {
        if (m_controller.prompts().show(PromptKind::Question, tr(kUnknownsQuestion),
                                        PromptButtons::YesNo) != PromptAnswer::Yes)
            return;
        if (!m_controller.calculate() || unknownsLeft(doc))
            return;
    }
    const QString path = m_askSaveFile(tr("Export Schedule"), QString(), tr("XML (*.xml)"));
    if (path.isEmpty())
        return;
    QString file = path;
    // A name without a suffix gets .xml: "plan" becomes "plan.xml", while "plan.txt" is kept as
    // typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xml");
    // The export recalculates so the file shows the rows as they stand now.
    if (!m_controller.calculate())
        return;
    TWaitCursor wait;
    try {
        ::exportScheduleXml(doc, file.toStdString());
    } catch (const std::exception& e) {
        // Exporter errors are shown as UTF-8 text through the prompts.
        m_controller.prompts().error(QString::fromUtf8(e.what()));
    }
}

void TSchedulePage::exportReport() {
    if (!ensureCalculated())
        return;
    const QString path =
        m_askSaveFile(tr("Export"), QStringLiteral("schedule.pdf"), exportFilters());
    if (path.isEmpty())
        return;
    QString error;
    {
        TWaitCursor wait;
        // ::exportReport returns its error text, empty on success. The wait cursor ends before any
        // message box appears.
        error = ::exportReport(*pages(), path);
    }
    if (!error.isEmpty())
        m_controller.prompts().error(tr("The schedule could not be exported to %1:\n%2")
                                         .arg(QDir::toNativeSeparators(path), error));
}

void TSchedulePage::editHeaderFooter() {
    TbufTamsel& doc = m_controller.document();
    // The dialog edits a copy, so Cancel leaves the document's report settings unchanged.
    TReportSettings copy = doc.report();
    if (!runReportSetupDialog(TfrmSetup::ReportDialog::HeaderFooter, copy, m_controller.dialogs(),
                              m_window, doc.textFormat().masks().dateMask()))
        return;
    doc.report() = copy;
    forgetPages();
    // The four header and footer texts are also handed to the document. The schedule is redrawn
    // only while its page is showing and the calculation succeeds.
    doc.setTemplateTexts(copy.headerTextA, copy.headerTextB, copy.footerTextA, copy.footerTextB);
    if (m_controller.page() == TcalcController::SchedulePage && m_controller.calculate())
        showSchedule();
}

void TSchedulePage::editFonts() {
    TbufTamsel& doc = m_controller.document();
    TReportSettings copy = doc.report();
    if (!runReportSetupDialog(TfrmSetup::ReportDialog::Fonts, copy, m_controller.dialogs(),
                              m_window, doc.textFormat().masks().dateMask()))
        return;
    doc.report() = copy;
    forgetPages();
    // A font change needs a new layout but no calculation, so showSchedule runs directly while the
    // schedule page is showing.
    if (m_controller.page() == TcalcController::SchedulePage)
        showSchedule();
}
