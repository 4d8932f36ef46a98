// File > Compare...: the window's document beside other documents, each calculated as it
// stands on a copy. A table with a column per scenario (the figures and the differences
// against the first), and two charts: the balance over time and the cumulative interest,
// one line per scenario. The comparison itself is the core's (scenario_comparison.h); the
// workbook export is the reports library's.
#pragma once

#include "report_page.h"
#include "scenario_comparison.h"

#include <QDialog>
#include <QStringList>

class QChart;
class QPushButton;
class QTableWidget;
class TbufTamsel;
class TcalcController;
class TPrompts;
class QWidget;

class TfrmCompareDlg : public QDialog {
    Q_OBJECT
public:
    TfrmCompareDlg(const TbufTamsel& doc, TPrompts& prompts, QWidget* parent = nullptr);

    // Back to the window's document alone, under `name` (its file's name, if any).
    void restart(const QString& name);
    // Adds a saved document (.tm1, .rv5); false, with the reason shown, when it cannot be
    // opened or calculated.
    bool addFile(const QString& path);
    // Writes the table as an .xlsx workbook; false, with the reason shown, when it cannot.
    bool exportWorkbook(const QString& path);

    const TScenarioComparison& comparison() const { return m_comparison; }
    QTableWidget* table = nullptr;
    QChart* balanceChart = nullptr;
    QChart* interestChart = nullptr;
    QPushButton* btnAddFile = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
    // The printed comparison, as Print... previews it.
    TReportDocument report() const;

private:
    void addScenario(const TbufTamsel& doc, const QString& name);
    void refresh();
    void chooseFiles();
    void chooseWorkbook();
    void print();

    const TbufTamsel& m_doc;
    TPrompts& m_prompts;
    TScenarioComparison m_comparison;
    QStringList m_names;
};

void installCompareCommand(TcalcController& c, QWidget* window);
