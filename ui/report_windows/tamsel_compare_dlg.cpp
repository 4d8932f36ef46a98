#include "report_windows/tamsel_compare_dlg.h"

#include "shell/screen_fit.h"

#include "buf_tamsel.h"
#include "shell/serial_date.h"
#include "classic/calc_commands.h"
#include "classic/calc_controller.h"
#include "comparison_report.h"
#include "shell/dialog_factory.h"
#include "shell/gettext_translator.h"
#include "masks.h"
#include "shell/prompts.h"
#include "report_windows/report_preview_dlg.h"
#include "dialogs/tamsel_rate_change_dlg.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

QDateTime dateTimeOf(double serial) { return QDateTime(dateOfSerial(serial), QTime(0, 0)); }

// The colours of the schedule's charts, one per scenario.
QColor scenarioColour(int i) {
    static const QColor colours[] = {QColor(30, 80, 210), QColor(210, 30, 30),
                                     QColor(20, 150, 40), QColor(235, 190, 0),
                                     QColor(128, 128, 128)};
    return colours[i % 5];
}

std::string translateText(const char* english) { return translatedText(english).toStdString(); }

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void fill(QChart* chart, const TScenarioComparison& c, const QStringList& names, bool balance) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("yyyy"));
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double high = 0;
    for (std::size_t i = 0; i < c.scenarios().size(); ++i) {
        const TScenario& s = c.scenarios()[i];
        auto* line = new QLineSeries;
        line->setName(names.value(static_cast<int>(i)));
        line->setPen(QPen(scenarioColour(static_cast<int>(i)), 2));
        for (const TDatedValue& p : balance ? s.balance : s.cumulativeInterest) {
            line->append(static_cast<qreal>(dateTimeOf(p.date).toMSecsSinceEpoch()), p.value);
            high = std::max(high, p.value);
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    y->setRange(0, high > 0 ? high * 1.05 : 1);
    y->applyNiceNumbers();
}

} // namespace

TfrmCompareDlg::TfrmCompareDlg(const TbufTamsel& doc, TPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_prompts(prompts) {
    setObjectName("frmCompareDlg");
    setWindowTitle(tr("Tamsel! Compare"));
    resize(sizeOnScreen(this, QSize(900, 720)));
    auto* layout = new QVBoxLayout(this);
    table = new QTableWidget(this);
    table->setObjectName("tblComparison");
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every line of the table in view without scrolling.
    table->setMinimumHeight(180);
    layout->addWidget(table, 1);
    auto* charts = new QHBoxLayout;
    balanceChart = newChart(tr("Balance"));
    interestChart = newChart(tr("Cumulative interest"));
    for (QChart* chart : {balanceChart, interestChart}) {
        auto* view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(220);
        charts->addWidget(view);
    }
    layout->addLayout(charts, 2);
    auto* buttons = new QHBoxLayout;
    btnAddFile = new QPushButton(tr("&Add File..."), this);
    btnAddFile->setObjectName("btnAddFile");
    btnExport = new QPushButton(tr("Save as &Spreadsheet..."), this);
    btnExport->setObjectName("btnExport");
    btnPrint = new QPushButton(tr("&Print..."), this);
    btnPrint->setObjectName("btnPrint");
    auto* close = new QPushButton(tr("&Close"), this);
    buttons->addWidget(btnAddFile);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnPrint);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(btnAddFile, &QPushButton::clicked, this, &TfrmCompareDlg::chooseFiles);
    connect(btnExport, &QPushButton::clicked, this, &TfrmCompareDlg::chooseWorkbook);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmCompareDlg::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmCompareDlg::restart(const QString& name) {
    m_comparison = TScenarioComparison();
    m_names.clear();
    addScenario(m_doc, name.isEmpty() ? tr("This cash flow") : name);
}

void TfrmCompareDlg::addScenario(const TbufTamsel& doc, const QString& name) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_comparison.add(doc, doc.labelLines().empty() ? std::string() : doc.labelLines().front());
        m_names << name;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        m_prompts.error(name + QStringLiteral(": ") + translatedText(e.what()));
        refresh();
        return;
    }
    QApplication::restoreOverrideCursor();
    refresh();
}

bool TfrmCompareDlg::addFile(const QString& path) {
    TbufTamsel other(nullptr);
    try {
        other.openFromFile(path.toStdString());
    } catch (const std::exception& e) {
        m_prompts.error(QFileInfo(path).fileName() + QStringLiteral(": ") +
                        translatedText(e.what()));
        return false;
    }
    const std::size_t before = m_comparison.scenarios().size();
    addScenario(other, QFileInfo(path).fileName());
    return m_comparison.scenarios().size() > before;
}

namespace {
std::vector<std::string> stdNames(const QStringList& names) {
    std::vector<std::string> out;
    for (const QString& n : names)
        out.push_back(n.toStdString());
    return out;
}
} // namespace

TReportDocument TfrmCompareDlg::report() const {
    return comparisonPages(comparisonOfficeReport(m_comparison, stdNames(m_names),
                                                  m_doc.textFormat().masks(), translateText));
}

void TfrmCompareDlg::print() {
    TfrmReportPreview preview(m_prompts, this);
    preview.setReport(report());
    preview.exec();
}

bool TfrmCompareDlg::exportWorkbook(const QString& path) {
    const std::vector<std::string> names = stdNames(m_names);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        exportComparisonWorkbook(m_comparison, names, m_doc.textFormat().masks(),
                                 path.toStdString(), translateText);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        m_prompts.error(translatedText(e.what()));
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TfrmCompareDlg::refresh() {
    const TMasks& masks = m_doc.textFormat().masks();
    const int lines = static_cast<int>(std::size(kComparisonLines));
    table->clear();
    table->setRowCount(lines);
    table->setColumnCount(static_cast<int>(m_comparison.scenarios().size()));
    table->setHorizontalHeaderLabels(m_names);
    for (int r = 0; r < lines; ++r) {
        table->setVerticalHeaderItem(r, new QTableWidgetItem(tr(kComparisonLines[r].caption)));
        for (int col = 0; col < table->columnCount(); ++col) {
            const TScenario& s = m_comparison.scenarios()[static_cast<std::size_t>(col)];
            const ComparisonLine line = kComparisonLines[r].line;
            const double v = comparisonValue(s, line);
            QString text;
            switch (comparisonValueKind(line)) {
            case ComparisonValueKind::Text:
                text = QString::fromStdString(s.label);
                break;
            case ComparisonValueKind::Amount:
                text = QString::fromStdString(masks.formatNumber(v, 2));
                break;
            case ComparisonValueKind::Count:
                text = QString::number(static_cast<long long>(v));
                break;
            case ComparisonValueKind::Date:
                text = QString::fromStdString(masks.formatDate(v));
                break;
            case ComparisonValueKind::Percent:
                text = QString::fromStdString(masks.formatNumber(v, 3)) + QStringLiteral(" %");
                break;
            }
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(r == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, col, item);
        }
    }
    fill(balanceChart, m_comparison, m_names, true);
    fill(interestChart, m_comparison, m_names, false);
    btnExport->setEnabled(!m_comparison.empty());
    btnPrint->setEnabled(!m_comparison.empty());
}

void TfrmCompareDlg::chooseFiles() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Add File"), QString(), tr("Cash flows (*.tm1 *.rv5)"));
    for (const QString& f : files)
        addFile(f);
}

void TfrmCompareDlg::chooseWorkbook() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save as Spreadsheet"), QString(),
                                                      tr("Spreadsheet (*.xlsx)"));
    if (!path.isEmpty())
        exportWorkbook(path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                           ? path
                           : path + QStringLiteral(".xlsx"));
}

void installCompareCommand(TcalcController& c, QWidget* window) {
    c.setHandler(CalcCommand::FileCompare, [&c, window] {
        auto& dlg = c.dialogs().dialog<TfrmCompareDlg>("Compare", [&c, window] {
            return new TfrmCompareDlg(c.document(), c.prompts(), window);
        });
        dlg.restart(QFileInfo(c.filePath()).fileName());
        c.dialogs().exec(dlg);
    });
}
