// One painter for every laid-out report: draws the pages of a TReportDocument onto any
// QPaintDevice (the preview, a printer, a PDF writer, an image), and measures texts
// with the same fonts for the layout.
//
// Conventions: report units are 1/96 inch; the painter maps them onto the device by
// its resolution, so a page looks the same on paper, in a PDF and on screen. Texts are
// measured and drawn without hinting, so their widths do not depend on the device.
#pragma once

#include "report_page.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

class TQtTextMeasurer : public TTextMeasurer {
public:
    double textWidth(const TPageFont& font, std::string_view text) const override;
    double lineHeight(const TPageFont& font) const override;

private:
    struct Metrics;
    Metrics& metricsOf(const TPageFont& font) const;
    // A report has a handful of fonts: a short list beats hashing a key per text.
    mutable std::vector<std::pair<TPageFont, std::shared_ptr<Metrics>>> m_cache;
};

class TReportPainter {
public:
    // The face that prints a document's font name: the font itself when it is installed,
    // else its metric-compatible twin (Liberation Sans for Arial, Liberation Serif for
    // Times New Roman, Liberation Mono for Courier New) when that is, so the pages break
    // alike on every machine, whatever other fonts fontconfig could substitute.
    static QString faceOf(const std::string& family);
    // A QFont for a page font on a device of `dpi` dots per inch whose painter draws in
    // report units.
    static QFont qfont(const TPageFont& f, double dpi);
    // Paints page `index` (0-based) with the painter's current origin at the paper's top
    // left corner; the painter's device decides the scale.
    static void paintPage(QPainter& painter, const TReportDocument& doc, int index);
    // The paper size in millimetres.
    static QSizeF paperMillimetres(const TReportDocument& doc);
};
