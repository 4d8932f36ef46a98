// The wizard window: the calculator's second face. It leads a new user through a cash
// flow in five steps (type, initial values, first event, second event, the whole grid)
// and then offers the same schedule preview and charts as the classic window. It works
// on its own document through its own TcalcController; the grid, the rate box, the
// schedule and charts pages, the menus and every command are the classic window's
// pieces, mounted here.
//
// What each step writes: Step 1 the cash-flow type (the document's event family), Step
// 2 the payment frequency, rate, compounding, amortization method and note, Steps 3 and
// 4 rows 1 and 2 (through the grid's own cell rules, so refusals read the same), Step 5
// is the classic data page. Label, rate, compounding and frequency have a copy on Step
// 2 and one on Step 5, kept in step.
#pragma once

#include "classic/calc_commands.h"
#include "classic/calc_pages.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTabWidget;
class QToolBar;
class TAppInfoXML;
class TBufferInputClass;
class TcalcController;
class TCalcBoxes;
class TCalcDialogs;
class TDialogFactory;
class TEzNumEd;
class TInputGrid;
class TPrompts;
class TSchedulePage;

class TcalcWizard : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 940;
    static constexpr int kDefaultHeight = 640;
    static constexpr int kStepCount = 5;
    // Steps are numbered from 0 (Step 1) to 4 (Step 5).
    enum Step { TypeStep = 0, ValuesStep = 1, FirstEventStep = 2, SecondEventStep = 3,
                GridStep = 4 };

    // `store` may be null. Without prompts or a dialog factory the window uses message
    // boxes and runs dialogs modally.
    explicit TcalcWizard(TAppInfoXML* store, TPrompts* prompts = nullptr,
                         TDialogFactory* dialogs = nullptr, QWidget* parent = nullptr);
    ~TcalcWizard() override;

    TcalcController& controller() { return *m_controller; }
    TPrompts& prompts() { return *m_prompts; }

    // What the window does once it is shown: the path given on the command line, or the
    // last document when "Automatically Load Last" is checked, else a new wizard
    // document; it starts on Step 1.
    void startUp(const QString& pathArgument);

    // --- steps ------------------------------------------------------------------------
    int step() const { return m_step; }
    // Leaves the current step (its focused box is taken first) and shows `step`.
    void gotoStep(int step);
    // "&Next": one step on; on Step 5 the schedule.
    void next();
    void previous();
    bool isInvestment() const { return m_investment; }
    // Chooses the cash-flow type as the Step 1 buttons do.
    void chooseType(bool investment);
    // Clears everything and starts an empty cash flow of the current type on Step 1.
    void newWizardDocument(bool investment);
    // Takes the value of the box that has the focus, as leaving it would. Returns false
    // when the answer was refused and the box keeps the focus.
    bool commitFocusedBox();

    // --- the controls (tests and the screenshots' walk-through use them) --------------
    QTabWidget* pages() const { return m_pages; }
    QTabWidget* steps() const { return m_steps; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QRadioButton* loanButton() const { return m_loan; }
    QRadioButton* investmentButton() const { return m_invest; }
    // Copy 0 is on Step 2, copy 1 on Step 5.
    QComboBox* frequencyList(int copy) const { return m_frequency[copy]; }
    TEzNumEd* rateBox(int copy) const;
    QComboBox* compoundingList(int copy) const;
    QLineEdit* noteBox(int copy) const;
    QCheckBox* simpleInterestBox() const { return m_simple; }
    QLabel* compoundingCaption() const { return m_compoundingCaption; }
    // Event controls of row 1 (Step 3, index 0) and row 2 (Step 4, index 1).
    QComboBox* eventList(int i) const { return m_event[i].list; }
    QDateEdit* dateBox(int i) const { return m_event[i].date; }
    TEzNumEd* amountBox(int i) const { return m_event[i].amount; }
    TEzNumEd* numberBox(int i) const { return m_event[i].number; }
    QLabel* explanation(int step) const { return m_explanations[step]; }
    TInputGrid* grid() const { return m_grid; }
    TSchedulePage* schedulePage() const { return m_schedule; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* chartsAction() const { return m_chartsAction; }

    void resetToDefaultSize();
    // 940 x 640, or as much of it as the screen has room for.
    QSize defaultSize() const;
    // Closing steps shared by closing and switching to the classic window: the two
    // "Automatically ..." check marks kept, the last document saved, the placement
    // written.
    void runClosingSteps();

signals:
    // "Classic View...": the shell switches to the classic window.
    void classicViewRequested();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct EventControls {
        QComboBox* list = nullptr;
        QDateEdit* date = nullptr;
        TEzNumEd* amount = nullptr;
        TEzNumEd* number = nullptr;
        QLabel* prompts[4] = {};
    };

    void buildActions();
    void buildToolBar();
    QWidget* buildDataPage();
    QWidget* buildTypeStep();
    QWidget* buildValuesStep();
    QWidget* buildEventStep(int i);
    QWidget* buildGridStep();
    QWidget* stepFrame(int step, QWidget* controls);
    void buildStatusBar();
    void connectController();
    void applyEnablingRules();

    void refreshTexts();
    void refreshAll();
    void fillValues();
    void fillEventStep(int i);
    void fillEventBoxes(int i);
    void ensureRows(int needed);
    void applyViewOptions();
    void refreshComputeBar();

    // Step 2 and Step 5 answers.
    void frequencyChosen(int copy, int index);
    void simpleInterestToggled(bool on);
    // Steps 3 and 4.
    void eventChosen(int i, int choice);
    // Rows 1 and 2 are written through the grid's model, as the grid writes them.
    void writeCell(int row, int column, const QVariant& value);
    void commitDate(int i);
    void commitAmount(int i);
    bool commitNumber(int i);

    void showSchedule();
    void showCharts();
    void restorePlacement();
    void savePlacement();

    TAppInfoXML* m_store;
    TWindowServices m_services;
    TPrompts* m_prompts;
    TDialogFactory* m_dialogs;
    TcalcController* m_controller = nullptr;
    TCalcDialogs* m_calcDialogs = nullptr;

    int m_step = TypeStep;
    bool m_investment = false;
    bool m_filling = false;

    QTabWidget* m_pages = nullptr;
    QTabWidget* m_steps = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QShortcut* m_enterKeys[2] = {};
    QToolBar* m_toolBar = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_rowPopup = nullptr;
    QAction* m_chartsAction = nullptr;

    QLabel* m_headings[kStepCount] = {};
    QLabel* m_explanations[kStepCount] = {};
    QRadioButton* m_loan = nullptr;
    QRadioButton* m_invest = nullptr;
    QLabel* m_frequencyPrompt = nullptr;
    QComboBox* m_frequency[2] = {};
    // Label (the note), rate and compounding: the classic window's boxes and rules.
    TCalcBoxes* m_boxes[2] = {};
    QCheckBox* m_simple = nullptr;
    QLabel* m_compoundingCaption = nullptr;
    EventControls m_event[2];
    TInputGrid* m_grid = nullptr;
    QWidget* m_preview = nullptr;
    TSchedulePage* m_schedule = nullptr;
    QLabel* m_computeBar = nullptr;
    QLabel* m_statusHint = nullptr;
    QLabel* m_statusModified = nullptr;
    QLabel* m_statusFile = nullptr;
};
