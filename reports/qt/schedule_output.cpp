/*
 * Turns a calculated document into laid-out report pages and sends those pages to a printer or to
 * files. schedulePages builds the report model and lays its pages out with Qt text measuring;
 * exportReport then dispatches on the format: PDF and the image formats paint each page with
 * TReportPainter, while HTML, CSV and plain text are written by the text writers into a string
 * stream. Every file goes through writeAtomically, which turns an exception from the document
 * layer's writer into the returned message, so an empty string means success. The paper size read
 * from the report drives both the PDF page layout and the printer setup.
 */
#include "schedule_output.h"

#include "buf_tamsel.h"
#include "calc_date_math_ex.h"
#include "report_from_document.h"
#include "report_painter.h"
#include "report_text_export.h"
#include "schedule_layout.h"
#include "tamsel_file_codec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <sstream>

namespace {

// The date's day serial plus the elapsed fraction of the day, so 18:00 adds 64800000 / 86400000 =
// 0.75.
double serialOf(const QDateTime& t) {
    const QDate d = t.date();
    const QTime time = t.time();
    return serialFromCivil(d.year(), d.month(), d.day()) + time.msecsSinceStartOfDay() / 86400000.0;
}

// The orientation follows the longer side, and square paper comes out Portrait; margins are zero
// because the report pages carry their own.
QPageLayout pageLayoutOf(const TReportDocument& doc) {
    const QSizeF mm = TReportPainter::paperMillimetres(doc);
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Writes through the document layer's atomic write; "" or the reason it failed.
QString writeAtomically(const QString& path, const QByteArray& bytes) {
    // A relative path is resolved against the current directory before the write; any
    // std::exception from the write becomes the returned text.
    try {
        tamsel_file::writeFileAtomically(QFileInfo(path).filesystemAbsoluteFilePath(),
                                         std::string_view(bytes.constData(),
                                                          static_cast<std::size_t>(bytes.size())));
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The writer and painter live in an inner scope: the painter is destroyed first and then the
// writer, which finishes the PDF into the buffer before the bytes are returned.
QByteArray pdfBytes(const TReportDocument& doc) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        pdf.setPageLayout(pageLayoutOf(doc));
        pdf.setTitle(QString::fromStdString(doc.title));
        pdf.setCreator(QStringLiteral("Tamsel!"));
        QPainter painter(&pdf);
        // The first page comes with the painter's start, so a new page is requested only before
        // the second and later pages.
        for (int i = 0; i < static_cast<int>(doc.pages.size()); ++i) {
            if (i > 0)
                pdf.newPage();
            TReportPainter::paintPage(painter, doc, i);
        }
    }
    return bytes;
}

// The pixel size is the report's page size in inches times dpi; a page 8.5 inches wide at 150 dpi
// is 1275 pixels.
QImage pageImage(const TReportDocument& doc, int index, double dpi) {
    const QSize size(qRound(doc.setup.width / kUnitsPerInch * dpi),
                     qRound(doc.setup.height / kUnitsPerInch * dpi));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre are dpi over 0.0254 metres per inch: 150 dpi gives 5906.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // The white fill comes before painting because an RGB32 image starts with undefined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    TReportPainter::paintPage(painter, doc, index);
    return image;
}

// Only the four raster formats have a writer name; every other format gives null.
const char* imageFormatOf(TExportFormat f) {
    switch (f) {
    case TExportFormat::Png:
        return "png";
    case TExportFormat::Jpeg:
        return "jpeg";
    case TExportFormat::Bmp:
        return "bmp";
    case TExportFormat::Tiff:
        return "tiff";
    default:
        return nullptr;
    }
}

// The plugin check runs before any file is written, so a missing plugin writes nothing; after that
// each page is encoded in memory and written on its own, and the first failure returns at once,
// leaving the pages already written in place.
QString exportImages(const TReportDocument& doc, const QString& path, TExportFormat f) {
    const char* format = imageFormatOf(f);
    if (!QImageWriter::supportedImageFormats().contains(format))
        return QCoreApplication::translate(
                   "Tamsel", "This system cannot write %1 images (the Qt image format plugin "
                             "is missing).")
            .arg(QString::fromLatin1(format).toUpper());
    const QStringList paths = imageExportPaths(path, static_cast<int>(doc.pages.size()));
    for (int i = 0; i < paths.size(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (f == TExportFormat::Jpeg)
            writer.setQuality(92);
        // LZW, as TIFF readers expect: a page of text shrinks from megabytes to kilobytes.
        if (f == TExportFormat::Tiff)
            writer.setCompression(1);
        if (!writer.write(pageImage(doc, i, 150)))
            return QCoreApplication::translate("Tamsel", "Page %1 could not be encoded: %2")
                .arg(i + 1)
                .arg(writer.errorString());
        const QString error = writeAtomically(paths[i], bytes);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

// The model is prepared and built before scheduleReportDataOf reads it, and the data keeps a
// pointer to the local model only until layoutSchedule returns. An invalid `now` becomes serial 0.
TReportDocument schedulePages(TbufTamsel& doc, const TScheduleRenderOptions& options) {
    TAmortScheduleReportClass model;
    prepareScheduleReport(model, doc);
    model.build();
    TScheduleReportData data = scheduleReportDataOf(doc, model);
    data.now = options.now.isValid() ? serialOf(options.now) : 0;
    data.alternateShading = options.alternateShading;
    const TQtTextMeasurer measurer;
    return layoutSchedule(data, measurer);
}

// The extension is compared in lower case, so "Sched.PDF" asks for PDF; a name without an
// extension gives none.
std::optional<TExportFormat> exportFormatOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "pdf")
        return TExportFormat::Pdf;
    if (ext == "png")
        return TExportFormat::Png;
    if (ext == "jpg" || ext == "jpeg")
        return TExportFormat::Jpeg;
    if (ext == "bmp")
        return TExportFormat::Bmp;
    if (ext == "tif" || ext == "tiff")
        return TExportFormat::Tiff;
    if (ext == "html" || ext == "htm")
        return TExportFormat::Html;
    if (ext == "csv")
        return TExportFormat::Csv;
    if (ext == "txt")
        return TExportFormat::Text;
    return std::nullopt;
}

QString exportFilters() {
    return QCoreApplication::translate(
        "Tamsel", "PDF document (*.pdf);;PNG images (*.png);;JPEG images (*.jpg *.jpeg);;"
                  "BMP images (*.bmp);;TIFF images (*.tif *.tiff);;HTML page (*.html "
                  "*.htm);;CSV table (*.csv);;Plain text (*.txt)");
}

// One page or none keeps the path as given. Otherwise the page number goes between the complete
// base name and the suffix in the same directory: "/out/a.b.png" with 2 pages gives
// "/out/a.b-1.png" and "/out/a.b-2.png".
QStringList imageExportPaths(const QString& path, int pages) {
    if (pages <= 1)
        return {path};
    const QFileInfo info(path);
    QStringList paths;
    for (int i = 1; i <= pages; ++i)
        paths << info.dir().filePath(
            QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(i).arg(info.suffix()));
    return paths;
}

// The empty-name and no-pages checks come before any file is touched. PDF and images return
// directly; only the three text formats fill the stream and reach the write after the switch.
QString exportReport(const TReportDocument& doc, const QString& path, TExportFormat format) {
    if (path.isEmpty())
        return QCoreApplication::translate("Tamsel", "No file name was given.");
    if (doc.pages.empty())
        return QCoreApplication::translate("Tamsel",
                                           "There is no schedule to export; calculate first.");
    std::ostringstream text;
    switch (format) {
    case TExportFormat::Pdf:
        return writeAtomically(path, pdfBytes(doc));
    case TExportFormat::Png:
    case TExportFormat::Jpeg:
    case TExportFormat::Bmp:
    case TExportFormat::Tiff:
        return exportImages(doc, path, format);
    case TExportFormat::Html:
        writeReportHtml(text, doc);
        break;
    case TExportFormat::Csv:
        writeReportCsv(text, doc);
        break;
    case TExportFormat::Text:
        writeReportText(text, doc);
        break;
    }
    const std::string s = text.str();
    return writeAtomically(path, QByteArray(s.data(), static_cast<qsizetype>(s.size())));
}

void setupPrinter(QPrinter& printer, const TReportDocument& doc) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
}

// Pages run 1-based here and 0-based in paintPage. A range is used only when the printer asks for
// one with a first page above 0; it is clamped to the report, and a last page of 0 means the end,
// so 3 to 10 of a 5-page report prints 3 to 5.
void printReport(QPrinter& printer, const TReportDocument& doc) {
    const int count = static_cast<int>(doc.pages.size());
    int from = 1, to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    QPainter painter;
    // A printer that cannot start painting prints nothing and reports nothing.
    if (!painter.begin(&printer))
        return;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        TReportPainter::paintPage(painter, doc, i - 1);
    }
    painter.end();
}
