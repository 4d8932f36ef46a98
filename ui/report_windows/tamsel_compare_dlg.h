// File > Compare...: the window's document beside other documents, each calculated as it
// stands on a copy. A table with a column per scenario (the figures and the differences
// against the first), and two charts: the balance over time and the cumulative interest,
// one line per scenario. Scenarios come from saved files, from the documents open in the
// program's other windows (as they stand in memory, saved or not), or as a copy of this one
// whose main figures the user changes and watches. The comparison itself is the core's
// (scenario_comparison.h, scenario_copy.h); the workbook export is the reports library's.
#pragma once

#include "report_page.h"
#include "scenario_comparison.h"
#include "scenario_copy.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class QChart;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TbufTamsel;
class TcalcController;
class TDialogFactory;
class TPrompts;
class QWidget;
struct TOpenDocument;

class TfrmCompareDlg : public QDialog {
    Q_OBJECT
public:
    TfrmCompareDlg(TcalcController& c, QWidget* parent = nullptr);
    ~TfrmCompareDlg() override;

    // Back to the window's document alone, under `name` (its file's name, if any).
    void restart(const QString& name);
    // Adds a saved document (.tm1, .rv5); false, with the reason shown, when it cannot be
    // opened or calculated.
    bool addFile(const QString& path);
    // The documents open in the other windows, asked afresh: their names as the Add menu
    // lists them.
    QStringList openDocuments();
    // Adds document `i` of the last openDocuments(); false, with the reason shown, when it
    // cannot be calculated.
    bool addOpenDocument(int i);
    // Adds a copy of the window's document to change and watch, and shows its figures.
    bool addCopy();
    // Writes the table as an .xlsx workbook; false, with the reason shown, when it cannot.
    bool exportWorkbook(const QString& path);

    const TScenarioComparison& comparison() const { return m_comparison; }
    QTableWidget* table = nullptr;
    QChart* balanceChart = nullptr;
    QChart* interestChart = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
    // The copy's figures: one field per ScenarioFigure, the figure solved, and why the
    // copy cannot be calculated as it is set (empty when it can).
    QGroupBox* grpCopy = nullptr;
    QComboBox* cboCopy = nullptr;
    QDoubleSpinBox* spnFigure[4] = {};
    QComboBox* cboSolveFor = nullptr;
    QLabel* lblCopyProblem = nullptr;
    // The printed comparison, as Print... previews it.
    TReportDocument report() const;

private:
    struct Copy {
        std::size_t scenario = 0;
        QString name;
        std::unique_ptr<TScenarioCopy> figures;
    };

    bool addScenario(const TCash_Buffer& doc, const std::string& label, const QString& name);
    QWidget* makeCopyPanel();
    void fillAddMenu();
    void showCopy();
    void changeFigure(ScenarioFigure f, double value);
    void changeSolveFor();
    void recalculateCopy();
    void refresh();
    void chooseFiles();
    void chooseWorkbook();
    void print();
    Copy* currentCopy();

    TcalcController& m_c;
    const TbufTamsel& m_doc;
    TPrompts& m_prompts;
    TDialogFactory& m_dialogs;
    TScenarioComparison m_comparison;
    QStringList m_names;
    std::vector<Copy> m_copies;
    std::vector<TOpenDocument> m_open;
    QMenu* m_addMenu = nullptr;
};

void installCompareCommand(TcalcController& c, QWidget* window);
