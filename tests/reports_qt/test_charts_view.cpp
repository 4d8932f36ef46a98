// The charts widget on the offscreen platform: what each chart holds for a 30-year loan
// and a savings plan, the axis labels, clearing, the dense form of thousands of points,
// and saving the chart as PNG and PDF.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "charts_view.h"
#include "report_from_document.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

namespace {

QBarSet* barSet(QChart* chart, const QString& title) {
    for (QAbstractSeries* s : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                if (set->label() == title)
                    return set;
    return nullptr;
}

QLineSeries* line(QChart* chart, const QString& title) {
    for (QAbstractSeries* s : chart->series())
        if (auto* l = qobject_cast<QLineSeries*>(s); l && l->name() == title)
            return l;
    return nullptr;
}

} // namespace

class ChartsViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_data.isValid());
        qputenv("TAMSEL_DATA_DIR", m_data.path().toUtf8());
        qputenv("TAMSEL_LOCALE", "en_US.UTF-8");
    }

    // 30 years from January 2025: one point per calendar year 2025..2055 in every series
    // but the advances, which have their year only.
    void loanPerYear() {
        TChartsView view;
        TbufTamsel doc(nullptr);
        open(doc, "mortgage-30y-payment-unknown.tm1");
        view.showValues(chartValuesOf(doc));
        QCOMPARE(view.tabs()->count(), 3);
        QCOMPARE(view.tabs()->tabText(0), QStringLiteral("Allocation by Amount"));
        QChart* amount = view.chart(0);
        QCOMPARE(amount->title(),
                 QStringLiteral("Amount of Payment Allocated to Principal & Interest Per Year"));
        QCOMPARE(amount->legend()->alignment(), Qt::AlignBottom);
        QCOMPARE(view.seriesTitles(0), (QStringList{"Payment", "Advance", "Principal", "Interest"}));
        QCOMPARE(view.seriesTitles(1), (QStringList{"Payment", "Interest", "Principal"}));
        QCOMPARE(view.seriesTitles(2), (QStringList{"Payment", "Interest", "Principal", "Advances"}));
        QCOMPARE(line(amount, "Payment")->count(), 31);
        QCOMPARE(barSet(amount, "Interest")->count(), 31);
        QCOMPARE(barSet(amount, "Interest")->color(), QColor(210, 30, 30));
        QCOMPARE(barSet(amount, "Advance")->at(0), 200000.0);
        QCOMPARE(barSet(amount, "Advance")->at(1), 0.0);
        for (const char* s : {"Payment", "Interest", "Principal"})
            QCOMPARE(line(view.chart(1), s)->count(), 31);
        auto* years = qobject_cast<QBarCategoryAxis*>(amount->axes(Qt::Horizontal).value(0));
        QVERIFY(years);
        QCOMPARE(years->categories().first(), QStringLiteral("2025"));
        QCOMPARE(years->categories().last(), QStringLiteral("2055"));
        QCOMPARE(years->titleText(), QStringLiteral("Year"));
        QCOMPARE(amount->axes(Qt::Vertical).value(0)->titleText(), QStringLiteral("Amount"));
        QCOMPARE(view.chart(1)->axes(Qt::Vertical).value(0)->titleText(),
                 QStringLiteral("Percentage"));

        view.clear();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(view.pointCount(i), 0);
        QCOMPARE(amount->title(),
                 QStringLiteral("Amount of Payment Allocated to Principal & Interest Per Year"));
    }

    // Savings: the savings titles, and running totals drawn as lines.
    void savingsRunningTotalsAreLines() {
        TChartsView view;
        TbufTamsel doc(nullptr);
        open(doc, "savings-number-unknown.tm1");
        view.showValues(chartValuesOf(doc));
        QCOMPARE(view.chart(0)->title(),
                 QStringLiteral("Change in Deposits, Withdrawals, Interest and Balance"));
        QChart* totals = view.chart(2);
        QCOMPARE(totals->series().size(), 4);
        for (QAbstractSeries* s : totals->series())
            QVERIFY2(qobject_cast<QLineSeries*>(s), qPrintable(s->name()));
        QCOMPARE(line(totals, "Cumulative Withdrawals")->at(0).y(), -11000.0);
    }

    // A daily schedule over two calendar years has a point per line: too many for bars,
    // so the chart draws lines over a value axis.
    void thousandsOfPointsDrawAsLines() {
        TTransactionsList lines;
        double balance = 100000;
        for (int i = 0; i < 700; ++i) {
            TTransactionClass t;
            t.date = serialFromCivil(2025, 1, 1) + i;
            t.flowKind = i == 0 ? FlowKind::Advance : FlowKind::Repayment;
            t.advance = i == 0 ? balance : 0;
            t.payment = i == 0 ? 0 : 150;
            t.interest = i == 0 ? 0 : 10;
            t.principal = t.payment - t.interest;
            balance -= t.principal;
            t.balance = balance;
            lines.push_back(t);
        }
        const TChartValues values = chartValues(lines, false);
        QVERIFY(!values.perYear);
        TChartsView view;
        view.showValues(values);
        QChart* amount = view.chart(0);
        QVERIFY(qobject_cast<QValueAxis*>(amount->axes(Qt::Horizontal).value(0)));
        for (QAbstractSeries* s : amount->series()) {
            auto* l = qobject_cast<QLineSeries*>(s);
            QVERIFY2(l, qPrintable(s->name()));
            QVERIFY(!l->pointLabelsVisible());
        }
        QCOMPARE(line(amount, "Interest")->count(), 700);
    }

    // The amount axis spans the values in round steps: a few cents below zero take one
    // step below it, not a swing to minus a hundred thousand.
    void amountAxisSpansTheValuesInRoundSteps() {
        TChartValues values = chartValues({}, false);
        TChartSeries& principal = values.charts[0].series[1]; // Series2, bars
        for (int year = 2025; year <= 2054; ++year)
            principal.points.push_back({double(year), 6000.0 + 250 * (year - 2025)});
        principal.points.push_back({2055, -30.14});
        TChartsView view;
        view.showValues(values);
        auto* axis = qobject_cast<QValueAxis*>(view.chart(0)->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        // Highest 13,250, and 8 % of the span of 13,280.14 above it: 14,312.41. Steps of
        // 2,000 would take nine from -2,000 to 16,000; steps of 2,500 take seven.
        QCOMPARE(axis->min(), -2500.0);
        QCOMPARE(axis->max(), 15000.0);
        QCOMPARE(axis->tickCount(), 8);
        QCOMPARE(axis->tickType(), QValueAxis::TicksFixed);
    }

    void saveAsPngAndPdf() {
        TChartsView view;
        TbufTamsel doc(nullptr);
        open(doc, "mortgage-30y-payment-unknown.tm1");
        view.showValues(chartValuesOf(doc));
        view.tabs()->setCurrentIndex(2);
        QTemporaryDir dir;
        QString error;
        const QString png = dir.filePath("chart.png");
        QVERIFY2(view.saveCurrent(png, &error), qPrintable(error));
        QImage image(png);
        QVERIFY(image.width() >= 400);
        const QString pdf = dir.filePath("chart.pdf");
        QVERIFY2(view.saveCurrent(pdf, &error), qPrintable(error));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4) == "%PDF");
        QVERIFY(!view.saveCurrent(dir.filePath("missing/chart.png"), &error));
        QVERIFY(!error.isEmpty());
    }

private:
    static void open(TbufTamsel& doc, const char* name) {
        doc.openFromFile(std::string(TAMSEL_EXAMPLES_DIR "/") + name);
        QCOMPARE(calculateDocument(doc, false), CalculateOutcome::Calculated);
    }

    QTemporaryDir m_data;
};

TAMSEL_QTEST_SUITE(ChartsViewTest)
#include "test_charts_view.moc"
