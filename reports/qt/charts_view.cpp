/*
 * Builds three chart tabs, fills each chart from Qt-free chart values, and exports the chart on
 * the current tab. showValues hands each of the three TChart values to fillChart. fillChart
 * empties the chart, collects every distinct x over all series, and switches to dense mode when
 * there are more than kMaxCategories of them. A dense chart gets a value axis and draws every
 * series as a line. Otherwise each x value becomes a category, and all bar series are gathered
 * into one QBarSeries. printChart and saveCurrent both paint through renderCurrent, and the
 * widget's context menu triggers printChart and saveChart.
 */
#include "charts_view.h"

#include <QCoreApplication>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Any enum value not listed in the switch falls through to black.
QColor colourOf(TChartColour c) {
    switch (c) {
    case TChartColour::Blue:
        return QColor(30, 80, 210);
    case TChartColour::Green:
        return QColor(20, 150, 40);
    case TChartColour::Yellow:
        // A deep yellow: plain yellow vanishes on white paper.
        return QColor(235, 190, 0);
    case TChartColour::Red:
        return QColor(210, 30, 30);
    case TChartColour::Gray:
        return QColor(128, 128, 128);
    }
    return Qt::black;
}

// True when at least one point carries a mark; it decides both the point labels of a line and
// whether a bar set's values are visible.
bool anyMark(const TChartSeries& s) {
    return std::any_of(s.points.begin(), s.points.end(),
                       [](const TChartPoint& p) { return p.mark; });
}

// Years and line numbers as they are: no thousands separator ("####").
QString xLabel(double x) {
    // Rounds to the nearest whole number first, so an x of 1999.6 is labelled "2000".
    return QString::number(static_cast<long long>(std::llround(x)));
}

// removeAllSeries deletes the series, but removeAxis only detaches an axis and gives up ownership,
// so each axis is deleted here. The title is left alone, which is why clear() keeps the titles.
void emptyChart(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// The chart texts come from the core in English.
QString shown(const std::string& text) {
    // Looks the text up in the "Tamsel" translation context; text with no translation is shown as
    // it comes.
    return QCoreApplication::translate("Tamsel", text.c_str());
}

// The pen is gray when grayPen is set, otherwise the series colour, at width 2. Point markers
// appear only on a chart that is not dense, that has no noPointMarkers flag, and that has at most
// 60 points. Point labels show the y value, and clipping is off so labels at the plot edge still
// print.
QLineSeries* lineSeries(const TChartSeries& s, bool dense) {
    auto* line = new QLineSeries;
    line->setName(shown(s.title));
    QPen pen(s.grayPen ? colourOf(TChartColour::Gray) : colourOf(s.colour));
    pen.setWidthF(2);
    line->setPen(pen);
    line->setBrush(colourOf(s.colour));
    line->setColor(pen.color());
    line->setPointsVisible(!dense && !s.noPointMarkers && s.points.size() <= 60);
    line->setPointLabelsVisible(!dense && anyMark(s));
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    line->setPointLabelsClipping(false);
    return line;
}

} // namespace

TChartsView::TChartsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartsView"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcCharts"));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 125px; }"));
    static const char* const kNames[3] = {"chtPIAllocation", "chtPIAllocationPct",
                                          "chtRunningTotals"};
    static const char* const kTabs[3] = {QT_TRANSLATE_NOOP("Tamsel", "Allocation by Amount"),
                                         QT_TRANSLATE_NOOP("Tamsel", "Allocation by Percent"),
                                         QT_TRANSLATE_NOOP("Tamsel", "Running Totals")};
    // addTab reparents each view to the tab widget. m_views keeps the tab order, so index i names
    // both the tab and its chart.
    for (int i = 0; i < 3; ++i) {
        auto* chart = new QChart;
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->setAnimationOptions(QChart::NoAnimation);
        auto* view = new QChartView(chart);
        view->setObjectName(QString::fromLatin1(kNames[i]));
        view->setRenderHint(QPainter::Antialiasing);
        m_views[static_cast<std::size_t>(i)] = view;
        m_tabs->addTab(view, tr(kTabs[i]));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    // A right-click on the widget lists its own actions, here Print and Save.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* print = new QAction(tr("&Print Chart..."), this);
    print->setObjectName(QStringLiteral("actChartPrint"));
    connect(print, &QAction::triggered, this, &TChartsView::printChart);
    auto* save = new QAction(tr("&Save Chart..."), this);
    save->setObjectName(QStringLiteral("actChartSave"));
    connect(save, &QAction::triggered, this, &TChartsView::saveChart);
    addAction(print);
    addAction(save);
}

// Any index outside 0 to 2 returns nullptr instead of a chart.
QChart* TChartsView::chart(int index) const {
    return index >= 0 && index < 3 ? m_views[static_cast<std::size_t>(index)]->chart() : nullptr;
}

QChartView* TChartsView::chartView(int index) const {
    return index >= 0 && index < 3 ? m_views[static_cast<std::size_t>(index)] : nullptr;
}

int TChartsView::currentChart() const {
    return m_tabs->currentIndex();
}

// values.charts is taken in tab order: entry i fills the chart on tab i.
void TChartsView::showValues(const TChartValues& values) {
    for (int i = 0; i < 3; ++i)
        fillChart(chart(i), values.charts[static_cast<std::size_t>(i)]);
}

void TChartsView::clear() {
    for (int i = 0; i < 3; ++i)
        emptyChart(chart(i));
}

namespace {

// The x axis: values for a dense chart, else one category per x value (`index` gives
// each value its category).
QAbstractAxis* bottomAxis(const std::set<double>& xs, bool dense, std::map<double, int>& index) {
    // The dense axis shows x as integers over a range from roundAxis applied to the smallest and
    // largest x. With no x values it keeps its default range.
    if (dense) {
        auto* axis = new QValueAxis;
        axis->setLabelFormat(QStringLiteral("%i"));
        if (!xs.empty()) {
            const TAxisScale scale = roundAxis(*xs.begin(), *xs.rbegin(), 10, false);
            axis->setRange(scale.min, scale.max);
            axis->setTickType(QValueAxis::TicksFixed);
            axis->setTickCount(scale.ticks());
        }
        return axis;
    }
    // xs is a sorted set, so categories ascend. For xs {2020, 2021, 2022}, index becomes {2020:0,
    // 2021:1, 2022:2} with labels "2020", "2021" and "2022".
    auto* axis = new QBarCategoryAxis;
    QStringList labels;
    for (double x : xs) {
        index[x] = static_cast<int>(labels.size());
        labels << xLabel(x);
    }
    axis->append(labels);
    // Years stand upright when there are too many to fit side by side.
    if (labels.size() > 12)
        axis->setLabelsAngle(-90);
    axis->setTruncateLabels(false);
    return axis;
}

// One value per category, 0 where the series has no point. With three categories and points only
// at the first and third x, ys is {y1, 0, y3}. index.at finds every x because fillChart built
// index from the points of all series.
QBarSet* barSet(const TChartSeries& s, const std::map<double, int>& index) {
    auto* set = new QBarSet(shown(s.title));
    QList<qreal> ys(static_cast<qsizetype>(index.size()), 0.0);
    for (const TChartPoint& p : s.points)
        ys[index.at(p.x)] = p.y;
    set->append(ys);
    set->setColor(colourOf(s.colour));
    set->setBorderColor(colourOf(s.colour).darker(130));
    // Only series with value marks show their values.
    set->setLabelColor(anyMark(s) ? Qt::black : Qt::transparent);
    return set;
}

} // namespace

// Every call rebuilds the chart from scratch: it removes the old series and axes, adds a left
// value axis and a bottom axis, then adds the series and finally sets the left range and label
// format.
void TChartsView::fillChart(QChart* chart, const TChart& values) {
    emptyChart(chart);
    chart->setTitle(shown(values.title));

    std::set<double> xs;
    for (const TChartSeries& s : values.series)
        for (const TChartPoint& p : s.points)
            xs.insert(p.x);
    // For example, 121 distinct years make the chart dense and 120 do not.
    const bool dense = static_cast<int>(xs.size()) > kMaxCategories;

    auto* left = new QValueAxis;
    left->setTitleText(shown(values.leftAxisTitle));
    chart->addAxis(left, Qt::AlignLeft);

    std::map<double, int> index;
    QAbstractAxis* bottom = bottomAxis(xs, dense, index);
    bottom->setTitleText(shown(values.bottomAxisTitle));
    chart->addAxis(bottom, Qt::AlignBottom);

    // Bars of one chart stand side by side in one group per x value.
    QBarSeries* bars = nullptr;
    bool marked = false;
    double low = 0, high = 0;
    // low and high both start at 0, so the left axis always includes zero. Values from 5 to 80
    // span 0 to 80.
    const auto span = [&](double y) {
        low = std::min(low, y);
        high = std::max(high, y);
    };
    for (const TChartSeries& s : values.series) {
        for (const TChartPoint& p : s.points)
            span(p.y);
        // In a dense chart, bar series skip this branch and are drawn as lines over the value
        // axis.
        if (s.kind == TChartKind::Bar && !dense) {
            if (!bars) {
                bars = new QBarSeries;
                // Values written upright above the bar, so that a narrow bar at the
                // edge of the plot keeps its whole value.
                bars->setLabelsVisible(true);
                bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
                bars->setLabelsAngle(-90);
                bars->setLabelsFormat(QStringLiteral("@value"));
            }
            bars->append(barSet(s, index));
            // Remembers whether any bar series has marks, which widens the room kept above the
            // bars.
            marked = marked || anyMark(s);
            continue;
        }
        QLineSeries* line = lineSeries(s, dense);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(s.points.size()));
        for (const TChartPoint& p : s.points)
            points.append(QPointF(dense ? p.x : index[p.x], p.y));
        line->replace(points);
        chart->addSeries(line);
        line->attachAxis(bottom);
        line->attachAxis(left);
    }
    // The bar series is added once, after every bar set has been appended, and is attached to both
    // axes.
    if (bars) {
        chart->addSeries(bars);
        bars->attachAxis(bottom);
        bars->attachAxis(left);
    }
    // Room above the bars for upright values; below, the axis just reaches the lowest.
    const double pad = (high - low) * (marked ? 0.25 : 0.08);
    const TAxisScale scale = roundAxis(low, high + pad);
    left->setRange(scale.min, scale.max);
    left->setTickType(QValueAxis::TicksFixed);
    left->setTickCount(scale.ticks());
    // Uses the fewest decimals, at most 4, that make the step a whole number. A step of 0.25 gives
    // 2.5 at one decimal and 25 at two, so the format is "%.2f"; a step of 5 gives "%.0f".
    int decimals = 0;
    while (decimals < 4 && std::fabs(scale.step * std::pow(10.0, decimals) -
                                     std::round(scale.step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    left->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
}

// Counts XY points and bar values. Bar sets hold one value per category, including the zeros
// filled in for missing points.
int TChartsView::pointCount(int i) const {
    int n = 0;
    for (QAbstractSeries* s : chart(i)->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(s))
            n += static_cast<int>(xy->count());
        else if (auto* bars = qobject_cast<QBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                n += static_cast<int>(set->count());
    }
    return n;
}

// Each bar set gives its own title, so a bar series lists every one of its sets. Other series give
// their name.
QStringList TChartsView::seriesTitles(int i) const {
    QStringList titles;
    for (QAbstractSeries* s : chart(i)->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                titles << set->label();
        else
            titles << s->name();
    }
    return titles;
}

// Nothing is painted when the current tab has no view. The resize stays on the chart afterwards.
void TChartsView::renderCurrent(QPaintDevice* device) const {
    QChartView* view = chartView(currentChart());
    if (!view)
        return;
    QChart* c = view->chart();
    // A chart never shown has no size yet; give it the shape it has on the page.
    if (c->size().width() < 100 || c->size().height() < 100)
        c->resize(1000, 650);
    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the chart's shape on the page: scale its size to fit.
    QSizeF size = c->size();
    // For example, a 1000×650 chart on a 2000×1000 device becomes 1538×1000, drawn from the
    // top-left corner.
    size.scale(QSizeF(device->width(), device->height()), Qt::KeepAspectRatio);
    c->scene()->render(&painter, QRectF(QPointF(0, 0), size), c->sceneBoundingRect());
}

// QSaveFile writes to a temporary file, and only commit() replaces path. Every failure returns
// before the commit, so the old file stays.
bool TChartsView::saveCurrent(const QString& path, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        // The PDF is finished when renderCurrent's painter ends, inside this block and before the
        // commit below.
        QPdfWriter pdf(&file);
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(150);
        pdf.setTitle(chart(currentChart())->title());
        renderCurrent(&pdf);
    } else {
        const QSize viewSize = chartView(currentChart())->size();
        // A view narrower than 400 pixels, such as one never shown, is replaced by a 1000×650
        // image.
        const QSize size = viewSize.width() < 400 ? QSize(1000, 650) : viewSize;
        QImage image(size, QImage::Format_ARGB32);
        // Filled with white so the image has no transparent background.
        image.fill(Qt::white);
        renderCurrent(&image);
        const QByteArray format = suffix.isEmpty() ? QByteArray("png") : suffix.toLatin1();
        if (!image.save(&file, format.constData())) {
            // Discards the temporary file so that nothing replaces path.
            file.cancelWriting();
            if (error)
                *error = tr("The image format \"%1\" cannot be written.").arg(suffix);
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The printer starts in landscape. When the dialog is not accepted, nothing is printed.
void TChartsView::printChart() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    renderCurrent(&printer);
    QGuiApplication::restoreOverrideCursor();
}

// The file name offered is the chart's title. Failures are reported only through the saveFailed
// signal.
void TChartsView::saveChart() {
    QString selected;
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Chart"), chart(currentChart())->title(),
                                     tr("PNG image (*.png);;PDF document (*.pdf)"), &selected);
    if (path.isEmpty())
        return;
    QString file = path;
    // When the user typed no suffix, the chosen filter decides it: a filter containing "pdf" adds
    // ".pdf", and anything else adds ".png".
    if (QFileInfo(file).suffix().isEmpty())
        file += selected.contains(QLatin1String("pdf")) ? QStringLiteral(".pdf")
                                                        : QStringLiteral(".png");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = saveCurrent(file, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        emit saveFailed(tr("The chart could not be saved to %1: %2").arg(file, error));
}
