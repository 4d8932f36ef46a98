// The classic calculator window: menus, toolbar, the three pages (cash-flow data,
// amortization schedule, charts), the compute settings bar and the status bar, all
// wired to one TcalcController that owns the document and the commands.
//
// The widgets of the pages are mounted in named places: createGrid() on the data page,
// createPreview() on the schedule page and createCharts() on the charts page. Each
// returns the widget for its place. The label, rate and compounding boxes are a
// TCalcBoxes set.
#pragma once

#include "classic/calc_commands.h"
#include "classic/calc_pages.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TAppInfoXML;
class TCalcBoxes;
class TcalcController;
class TCalcDialogs;
class TDialogFactory;
class TFileCommands;
class TPrompts;
class TSchedulePage;

class TcalcTamsel : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 868;
    static constexpr int kDefaultHeight = 595;

    // `store` may be null. Without prompts or a dialog factory the window uses message
    // boxes and runs dialogs modally.
    explicit TcalcTamsel(TAppInfoXML* store, TPrompts* prompts = nullptr,
                         TDialogFactory* dialogs = nullptr, QWidget* parent = nullptr);
    ~TcalcTamsel() override;

    TcalcController& controller() { return *m_controller; }
    TCalcDialogs& calcDialogs() { return *m_calcDialogs; }
    TPrompts& prompts() { return *m_prompts; }
    TDialogFactory& dialogs() { return *m_dialogs; }

    // What the window does once it is shown: the path given on the command line, or the
    // last document when "Automatically Load Last" is checked.
    void startUp(const QString& pathArgument);

    // The places of the page widgets.
    QWidget* gridWidget() const { return m_grid; }
    QWidget* previewWidget() const { return m_preview; }
    TSchedulePage* schedulePage() const { return m_schedule; }
    QWidget* chartsWidget() const { return m_charts; }
    QWidget* rateBox() const { return m_rateBox; }
    QLineEdit* labelBox() const { return m_labelBox; }
    QComboBox* compoundingBox() const { return m_compounding; }
    TCalcBoxes& boxes() const { return *m_boxes; }
    TFileCommands& fileCommands() const;
    QTabWidget* pages() const { return m_pages; }
    QLineEdit* pageBox() const { return m_pageBox; }
    // The row pop-up menu the grid opens on a used row.
    QMenu* rowPopupMenu() const { return m_rowPopup; }
    QToolBar* toolBar() const { return m_toolBar; }
    QLabel* statusPanel(int i) const { return m_statusPanels[i]; }
    QLabel* computeSettingsBar() const { return m_computeBar; }
    QPlainTextEdit* helpBox() const { return m_helpBox; }

    // Gives the window its default size (868 x 595).
    void resetToDefaultSize();
    // What closing the window and switching to the wizard both do: the check marks of
    // the two "Automatically ..." items kept, the last document saved, the placement
    // written.
    void runClosingSteps();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void placeStatusPanels();
    void showStatusHint(const QString& text);
    void showEvent(QShowEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    QWidget* buildDataPage();
    QWidget* buildSchedulePage();
    QWidget* buildChartsPage();
    void buildStatusBar();
    QWidget* createGrid();
    void connectController();
    void applyViewOptions();
    void refreshComputeBar();
    void restorePlacement();
    void savePlacement();
    QToolButton* toolButton(CalcCommand id, const QString& caption, const char* iconName);

    TAppInfoXML* m_store;
    TWindowServices m_services;
    TPrompts* m_prompts;
    TDialogFactory* m_dialogs;
    TcalcController* m_controller = nullptr;

    QToolBar* m_toolBar = nullptr;
    QTabWidget* m_pages = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_rowPopup = nullptr;
    QLineEdit* m_labelBox = nullptr;
    TCalcBoxes* m_boxes = nullptr;
    QComboBox* m_compounding = nullptr;
    QWidget* m_rateBox = nullptr;
    TCalcDialogs* m_calcDialogs = nullptr;
    QPlainTextEdit* m_helpBox = nullptr;
    QWidget* m_grid = nullptr;
    QWidget* m_preview = nullptr;
    TSchedulePage* m_schedule = nullptr;
    QWidget* m_charts = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QLabel* m_computeBar = nullptr;
    QLabel* m_statusPanels[4] = {};
    bool m_activatedOnce = false;
};
