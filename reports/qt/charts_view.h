// The three charts of a computed schedule on three tabs ("Allocation by Amount",
// "Allocation by Percent", "Running Totals"), drawn with Qt Charts from the Qt-free chart
// values: bars and lines in the colours of their series, the legend at the bottom, the
// years (or line numbers) along the bottom axis without separators.
//
// Many points stay legible and fast: a chart of more than kMaxCategories x values draws
// its bars as lines over a value axis and leaves the value marks off.
#pragma once

#include "chart_values.h"

#include <QString>
#include <QWidget>

#include <array>

class QChart;
class QChartView;
class QPaintDevice;
class QTabWidget;

class TChartsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCategories = 120;

    explicit TChartsView(QWidget* parent = nullptr);

    // Titles the charts and fills every series.
    void showValues(const TChartValues& values);
    // Empties every series (the charts keep their titles).
    void clear();

    QTabWidget* tabs() const { return m_tabs; }
    QChart* chart(int index) const;
    QChartView* chartView(int index) const;
    int currentChart() const;
    // Points in all series of a chart.
    int pointCount(int index) const;
    // Series of a chart, by legend title.
    QStringList seriesTitles(int index) const;

    // Paints the chart of the current tab to fit `device` (a printer, a PDF, an image).
    void renderCurrent(QPaintDevice* device) const;
    // Writes the current chart to `path`: PDF for ".pdf", else an image by its suffix
    // (PNG when there is none), replacing the file atomically. False with the reason in
    // `error` when it cannot be written.
    bool saveCurrent(const QString& path, QString* error = nullptr) const;

public slots:
    // Print Chart: the print dialog, then the chart of the current tab.
    void printChart();
    // Save Chart...: a save dialog for PNG or PDF.
    void saveChart();

signals:
    // Save Chart could not write the file; the window shows the text.
    void saveFailed(const QString& message);

private:
    void fillChart(QChart* chart, const TChart& values);

    QTabWidget* m_tabs = nullptr;
    std::array<QChartView*, 3> m_views{};
};
