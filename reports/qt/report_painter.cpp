#include "report_painter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <array>
#include <memory>
#include <vector>

namespace {

// Measuring at ten times the size keeps the widths free of rounding to whole pixels.
constexpr double kMeasureScale = 10.0;

QColor colorOf(std::uint32_t rgb) {
    return QColor::fromRgb(rgb);
}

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

// Texts without letters (numbers, dates, amounts: nearly all a schedule prints) are
// summed from the advances of their characters and the kerning of each pair, measured
// once per font; that is what the shaper does with them, thousands of times faster.
// Texts with letters, whose ligatures depend on more than pairs, are shaped.
struct TQtTextMeasurer::Metrics {
    explicit Metrics(const QFont& f) : metrics(f, &unitDevice()) {
        advance.fill(-1);
        kerning.assign(kAscii * kAscii, kUnknown);
    }
    static constexpr int kAscii = 128;
    static constexpr float kUnknown = -1e9f;

    QFontMetricsF metrics;
    std::array<double, kAscii> advance{};
    std::vector<float> kerning; // by first * 128 + second

    double advanceOf(char c) {
        double& a = advance[static_cast<std::size_t>(c)];
        if (a < 0)
            a = metrics.horizontalAdvance(QChar(c));
        return a;
    }
    double kerningOf(char a, char b) {
        float& k = kerning[static_cast<std::size_t>(a) * kAscii + static_cast<std::size_t>(b)];
        if (k == kUnknown) {
            const char pair[] = {a, b};
            k = static_cast<float>(metrics.horizontalAdvance(QString::fromLatin1(pair, 2)) -
                                   advanceOf(a) - advanceOf(b));
        }
        return k;
    }
    // The width of a text without letters; -1 for any other text.
    double summed(std::string_view text) {
        double w = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (static_cast<unsigned char>(c) >= kAscii || c < ' ' ||
                QChar::isLetter(static_cast<char32_t>(c)))
                return -1;
            w += advanceOf(c);
            if (i > 0)
                w += kerningOf(text[i - 1], c);
        }
        return w;
    }
};

TQtTextMeasurer::Metrics& TQtTextMeasurer::metricsOf(const TPageFont& font) const {
    for (const auto& [f, m] : m_cache)
        if (f == font)
            return *m;
    TPageFont big = font;
    big.pointSize *= kMeasureScale;
    m_cache.emplace_back(font,
                         std::make_shared<Metrics>(TReportPainter::qfont(big, kUnitsPerInch)));
    return *m_cache.back().second;
}

double TQtTextMeasurer::textWidth(const TPageFont& font, std::string_view text) const {
    if (text.empty())
        return 0;
    Metrics& m = metricsOf(font);
    const double summed = m.summed(text);
    if (summed >= 0)
        return summed / kMeasureScale;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return m.metrics.horizontalAdvance(s) / kMeasureScale;
}

double TQtTextMeasurer::lineHeight(const TPageFont& font) const {
    return metricsOf(font).metrics.height() / kMeasureScale;
}

QString TReportPainter::faceOf(const std::string& family) {
    static const char* const kTwins[][2] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
    };
    static QHash<QString, QString> faces;
    const QString name = QString::fromStdString(family);
    const auto known = faces.constFind(name);
    if (known != faces.constEnd())
        return *known;
    // The installed families by their own names: fontconfig's aliases would answer
    // "installed" for a name it merely substitutes.
    static const QStringList installed = QFontDatabase::families();
    QString face = name;
    if (!installed.contains(name, Qt::CaseInsensitive))
        for (const auto& twin : kTwins)
            if (name.compare(QLatin1String(twin[0]), Qt::CaseInsensitive) == 0 &&
                installed.contains(QLatin1String(twin[1]), Qt::CaseInsensitive))
                face = QLatin1String(twin[1]);
    faces.insert(name, face);
    return face;
}

QFont TReportPainter::qfont(const TPageFont& f, double dpi) {
    QFont q(faceOf(f.family));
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
    // Texts are set at ten times their size and scaled back, as the layout measured them:
    // at the page's own size the font engine rounds each advance, and a line grows by up
    // to two percent, past its neighbour or the margin.
    p.scale(1 / kMeasureScale, 1 / kMeasureScale);
    int current = -1;
    for (const TPageText& t : page.texts) {
        if (t.font != current && t.font >= 0 && t.font < static_cast<int>(doc.fonts.size())) {
            TPageFont big = doc.fonts[static_cast<std::size_t>(t.font)];
            big.pointSize *= kMeasureScale;
            p.setFont(qfont(big, dpiY));
            p.setPen(colorOf(big.rgb));
            current = t.font;
        }
        const Qt::Alignment h = t.align == TTextAlign::Right    ? Qt::AlignRight
                                : t.align == TTextAlign::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
        // No clipping: a text a little wider than its box still prints whole.
        const QRectF box(t.x * kMeasureScale, t.y * kMeasureScale, t.width * kMeasureScale,
                         t.height * kMeasureScale);
        p.drawText(box, h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromStdString(t.text));
    }
    p.restore();
}
