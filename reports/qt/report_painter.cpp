#include "report_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <memory>

namespace {

// Measuring at ten times the size keeps the widths free of rounding to whole pixels.
constexpr double kMeasureScale = 10.0;

QColor colorOf(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

// A paint device of 96 dots per inch, the report unit.
const QImage& unitDevice() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kUnitsPerInch / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

} // namespace

struct TQtTextMeasurer::Metrics {
    QFontMetricsF metrics;
};

const TQtTextMeasurer::Metrics& TQtTextMeasurer::metricsOf(const TPageFont& font) const {
    for (const auto& [f, m] : m_cache)
        if (f == font)
            return *m;
    TPageFont big = font;
    big.pointSize *= kMeasureScale;
    const QFont f = TReportPainter::qfont(big, kUnitsPerInch);
    m_cache.emplace_back(font, std::make_shared<Metrics>(Metrics{QFontMetricsF(f, &unitDevice())}));
    return *m_cache.back().second;
}

double TQtTextMeasurer::textWidth(const TPageFont& font, std::string_view text) const {
    if (text.empty())
        return 0;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return metricsOf(font).metrics.horizontalAdvance(s) / kMeasureScale;
}

double TQtTextMeasurer::lineHeight(const TPageFont& font) const {
    return metricsOf(font).metrics.height() / kMeasureScale;
}

QFont TReportPainter::qfont(const TPageFont& f, double dpi) {
    QFont q(QString::fromStdString(f.family));
    // The painter draws in report units, so the font is sized for 96 dpi and the
    // painter's scale brings it to the device.
    q.setPointSizeF(f.pointSize * kUnitsPerInch / dpi);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    q.setStyleStrategy(QFont::PreferOutline);
    return q;
}

QSizeF TReportPainter::paperMillimetres(const TReportDocument& doc) {
    return {TPageSetup::millimetres(doc.setup.width), TPageSetup::millimetres(doc.setup.height)};
}

void TReportPainter::paintPage(QPainter& p, const TReportDocument& doc, int index) {
    if (index < 0 || index >= static_cast<int>(doc.pages.size()))
        return;
    const TReportPage& page = doc.pages[static_cast<std::size_t>(index)];
    QPaintDevice* device = p.device();
    const double dpiX = device ? device->logicalDpiX() : kUnitsPerInch;
    const double dpiY = device ? device->logicalDpiY() : kUnitsPerInch;
    p.save();
    p.scale(dpiX / kUnitsPerInch, dpiY / kUnitsPerInch);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    for (const TPageBox& b : page.boxes) {
        const QRectF r(b.x, b.y, b.width, b.height);
        if (b.filled)
            p.fillRect(r, colorOf(b.fill));
        if (b.framed) {
            QPen pen(colorOf(b.frame), b.frameWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
    for (const TPageLine& l : page.lines) {
        QPen pen(colorOf(l.rgb), l.width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    int current = -1;
    for (const TPageText& t : page.texts) {
        if (t.font != current && t.font >= 0 && t.font < static_cast<int>(doc.fonts.size())) {
            const TPageFont& f = doc.fonts[static_cast<std::size_t>(t.font)];
            p.setFont(qfont(f, dpiY));
            p.setPen(colorOf(f.rgb));
            current = t.font;
        }
        const Qt::Alignment h = t.align == TTextAlign::Right    ? Qt::AlignRight
                                : t.align == TTextAlign::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
        // No clipping: a text a little wider than its box still prints whole.
        p.drawText(QRectF(t.x, t.y, t.width, t.height), h | Qt::AlignVCenter | Qt::TextSingleLine |
                                                            Qt::TextDontClip,
                   QString::fromStdString(t.text));
    }
    p.restore();
}
