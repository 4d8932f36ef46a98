// The printed schedule of a document as pages, and those pages printed or exported:
// PDF (selectable text, fonts embedded), PNG, JPEG, BMP and TIFF (one image per page),
// HTML, CSV and plain text. Files are written to a temporary file and renamed over the
// target, so a failed export leaves what was there.
#pragma once

#include "report_page.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class TbufTamsel;

struct TScheduleRenderOptions {
    bool alternateShading = false; // the application setting "ShowAlternateColor"
    QDateTime now = QDateTime::currentDateTime();
};

// Prepares and builds the report model of a calculated document and lays out its pages.
TReportDocument schedulePages(TbufTamsel& doc, const TScheduleRenderOptions& options = {});

enum class TExportFormat { Pdf, Png, Jpeg, Bmp, Tiff, Html, Csv, Text };

// The format a file name asks for by its extension; none for an unknown one.
std::optional<TExportFormat> exportFormatOf(const QString& path);
// The filters of a save dialog, PDF first.
QString exportFilters();
// The files an image export writes: the path itself for one page, else "name-1.png",
// "name-2.png", ...
QStringList imageExportPaths(const QString& path, int pages);

// Writes the report; returns "" on success, else why it failed.
QString exportReport(const TReportDocument& doc, const QString& path, TExportFormat format);
inline QString exportReport(const TReportDocument& doc, const QString& path) {
    const auto f = exportFormatOf(path);
    return f ? exportReport(doc, path, *f)
             : QStringLiteral("The file name does not end in an extension of a known export "
                              "format (pdf, png, jpg, bmp, tif, html, csv or txt).");
}

// Sets the printer's paper to the report's and lets the report's own margins stand.
void setupPrinter(QPrinter& printer, const TReportDocument& doc);
// Paints the pages the printer's range asks for (all when it asks for none).
void printReport(QPrinter& printer, const TReportDocument& doc);
