/*
 * TcalcWizard is a main window that runs a cash flow calculator as five steps on tabs: the cash
 * flow type, the values, the first and second events, and the full input grid. Schedule and chart
 * pages sit beside the steps. The document and its commands belong to a TcalcController. The
 * wizard builds the widgets, then follows the controller's signals to refill the steps. Steps 3
 * and 4 edit rows 1 and 2 by writing into the grid's cash flow model, so the grid's cell rules
 * apply, and they refill their boxes from the document after each write. The m_filling flag is set
 * while code fills controls, and the handlers ignore any signal that arrives while it is set.
 */
#include "wizard/wizard_calc.h"

#include "app_info_xml.h"
#include "shell/serial_date.h"
#include "buf_tamsel.h"
#include "classic/calc_boxes.h"
#include "classic/calc_controller.h"
#include "classic/calc_dialogs.h"
#include "classic/calc_pages.h"
#include "compute_rules.h"
#include "shell/dialog_factory.h"
#include "event_types.h"
#include "shell/gettext_translator.h"
#include "grid/ez_num_ed.h"
#include "grid_rules.h"
#include "shell/help_commands.h"
#include "shell/help_viewer.h"
#include "grid/input_grid.h"
#include "grid/input_grid_delegate.h"
#include "masks.h"
#include "shell/prompts.h"
#include "grid/row_edit_commands.h"
#include "classic/schedule_page.h"
#include "shell/skin_settings.h"
#include "dialogs/tamsel_rate_change_dlg.h"
#include "wizard/wizard_texts.h"
#include "shell/screen_fit.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A tab bar sizes its tabs for one line of text; the step captions take two.
class TTwoLineTabBar : public QTabBar {
protected:
    // Starts from the normal one-line hint and adds one line spacing for each '\n' in the caption,
    // so a caption split once by stepTabCaption is one line taller.
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        size.rheight() +=
            int(tabText(index).count(QLatin1Char('\n'))) * fontMetrics().lineSpacing();
        return size;
    }
};

// A tab widget whose bar sizes two-line captions; Qt needs the bar replaced before any tab is
// added, so it is set in the constructor.
class TStepTabs : public QTabWidget {
public:
    explicit TStepTabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new TTwoLineTabBar); }
};

using C = CalcCommand;
using wizard_texts::Variant;

// Rows 1 and 2 are the two events of Steps 3 and 4.
constexpr int kFirstRows = 2;
// The width of the answer controls on Steps 2 to 4.
constexpr int kAnswerWidth = 230;
// On Step 2 a rate above this magnitude is taken as 0 when the box is left.
constexpr double kStepTwoRateLimit = 999;

// Maps a frequency to its position in the frequency lists: the code minus one, kept to 0..10 for
// the eleven entries. Code 1 gives index 0, and any code above 11 gives index 10.
int periodIndexOf(Frequency f) {
    return std::clamp(code(f) - 1, 0, 10);
}

// The commands that change rows; before Step 5 they wait.
constexpr C kRowCommands[] = {
    C::EditUndo, C::EditCut, C::EditCopy, C::EditPaste, C::EditInsert, C::EditDelete,
    C::EditExpand, C::EditSort, C::EditSelectAll, C::Calculate, C::CalcKey,
    C::RestoreUnknowns, C::Rounding, C::PointsFees, C::SpecialSeries, C::RowDialogKey,
    C::PopCut, C::PopCopy, C::PopPaste, C::PopInsert, C::PopDelete, C::PopExpand,
    C::PopSort, C::PopRowDialog};

} // namespace

// Builds every widget first, then wires the controller, then starts a loan document on Step 1.
// m_prompts and m_dialogs point at the objects held by m_services, not at the pointers passed in.
TcalcWizard::TcalcWizard(TAppInfoXML* store, TPrompts* prompts, TDialogFactory* dialogs,
                         QWidget* parent)
    : QMainWindow(parent), m_store(store), m_services(this, prompts, dialogs),
      m_prompts(&m_services.prompts()), m_dialogs(&m_services.dialogs()) {
    setObjectName(QStringLiteral("TcalcWizard"));
    // The controller must exist before anything else, because the actions, pages, boxes and grid
    // all take it.
    m_controller = new TcalcController(store, *m_prompts, *m_dialogs, this, CalcFace::Wizard);
    m_calcDialogs = &m_controller->calcDialogs();

    // Actions come before the toolbar, because the toolbar reads the texts that buildActions sets,
    // such as the new caption of Calculate.
    buildActions();
    buildToolBar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(6, 6, 6, 2);
    column->setSpacing(2);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    // Tab order is data, schedule, charts, and connectPageTabs later works through m_pages.
    m_pages->addTab(buildDataPage(), tr("Cash Flow &Data"));
    const SchedulePageParts schedule = buildCalcSchedulePage(*m_controller, this);
    m_preview = schedule.preview;
    m_schedule = schedule.schedule;
    m_pages->addTab(schedule.page, tr("A&mortization Schedule"));
    QWidget* chartsPage = nullptr;
    // The charts page is handed back through the pointer argument rather than returned.
    buildCalcChartsPage(*m_controller, *m_prompts, this, &chartsPage);
    m_pages->addTab(chartsPage, tr("Cha&rts"));
    column->addWidget(m_pages, 1);
    m_computeBar = new QLabel(central);
    m_computeBar->setObjectName(QStringLiteral("computeSettingsBar"));
    m_computeBar->setFrameShape(QFrame::StyledPanel);
    m_computeBar->setStatusTip(tr("Compute settings bar."));
    column->addWidget(m_computeBar);
    setCentralWidget(central);
    buildStatusBar();

    // The default size is only a start; restoreWindowPlacement below can replace it with the
    // stored placement.
    setMinimumSize(760, 560);
    resize(defaultSize());
    // Connected only after the status labels, grid and boxes exist, because the handlers touch
    // them at once.
    connectController();
    THelpKey::install();
    setProperty(kHelpTopicProperty, HelpTopic::FirstCashFlow);
    TSkinEngine::instance().applyStored(m_store);
    // Counts wizard runs: reads RunTimes from the wizard section with 0 as the default and writes
    // it back plus one. A store error is shown as a message, and construction goes on.
    try {
        if (m_store != nullptr) {
            const std::string runKey = "RunTimes";
            m_store->writeInteger(TbufTamsel::kWizardSection, runKey, false,
                                  m_store->readInteger(TbufTamsel::kWizardSection, runKey,
                                                       false, 0) + 1);
        }
    } catch (const std::exception& e) {
        m_prompts->error(QString::fromStdString(e.what()));
    }
    restoreWindowPlacement(this, m_store, m_controller->placementSection(), minimumWidth());
    // Starts a loan document; this also fills every step text and shows Step 1.
    newWizardDocument(false);
    applyViewOptions();
    setWindowTitle(m_controller->caption());
}

TcalcWizard::~TcalcWizard() = default;

// ---------------------------------------------------------------------------------
// Building

void TcalcWizard::buildActions() {
    TcalcController& c = *m_controller;
    // F3 opens the charts; the menu hooks below place this action right after SwitchPage.
    m_chartsAction = new QAction(tr("&Charts"), this);
    m_chartsAction->setObjectName(QStringLiteral("actCharts"));
    m_chartsAction->setShortcut(QKeySequence(Qt::Key_F3));
    m_chartsAction->setStatusTip(tr("Calculate and show the charts of the schedule"));
    connect(m_chartsAction, &QAction::triggered, this, &TcalcWizard::showCharts);

    // Both commands that open the other face are relabeled, because here they lead to the classic
    // window; faceSwitchRequested is then passed on as classicViewRequested.
    for (C id : {C::FileWizard, C::ViewWizard}) {
        c.action(id)->setText(tr("Classic View..."));
        c.action(id)->setStatusTip(tr("Switch to the classic calculator window"));
        c.action(id)->setToolTip(c.action(id)->statusTip());
    }
    c.action(C::Calculate)->setText(tr("Calculate &Unknowns"));
    c.action(C::Calculate)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    c.action(C::SwitchPage)->setStatusTip(tr("Calculate and show the amortization schedule"));

    // skip drops ViewHelpBox from the menus, and after adds the charts action behind SwitchPage;
    // the returned edit menu is the one connectPageTabs uses later.
    CalcMenuHooks hooks;
    // The wizard explains itself on its steps: no help box.
    hooks.skip = [](C id) { return id == C::ViewHelpBox; };
    hooks.after = [this](C id) {
        return id == C::SwitchPage ? QList<QAction*>{m_chartsAction} : QList<QAction*>{};
    };
    m_editMenu = buildCalcMenus(menuBar(), this, c, hooks);
    m_rowPopup = buildRowPopupMenu(this, c);
}

void TcalcWizard::buildToolBar() {
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("wizardToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setIconSize(QSize(22, 22));
    struct Tool {
        C id;
        const char* icon;
    };
    // Entries with C::Count_ are separators, not commands; the icon names are theme icon names
    // handed to toolbarIcon together with the action text.
    const Tool tools[] = {
        {C::FileNew, "document-new"},       {C::FileOpen, "document-open"},
        {C::FileSave, "document-save"},     {C::FilePrint, "document-print"},
        {C::Count_, ""},                    {C::EditInsert, "list-add"},
        {C::EditDelete, "list-remove"},     {C::EditExpand, "format-justify-fill"},
        {C::EditSort, "view-sort-ascending"}, {C::Count_, ""},
        {C::Calculate, "accessories-calculator"}, {C::Rounding, "view-refresh"},
        {C::Count_, ""},                    {C::HelpButton, "help-browser"},
    };
    for (const Tool& t : tools) {
        if (t.id == C::Count_) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* a = m_controller->action(t.id);
        // Hints only: the picture says what the button does, the tooltip names it.
        const QString name = QString(a->text()).remove(QLatin1Char('&'));
        a->setToolTip(a->statusTip().isEmpty() ? name : name + QStringLiteral(" - ") + a->statusTip());
        QToolButton* b = addCommandButton(m_toolBar, a, toolbarIcon(t.icon, a->text()));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(22, 22));
    }
    // Hidden from the start; applyViewOptions shows it only on Step 5 of the data page.
    m_toolBar->setVisible(false);
}

// Puts a step's controls under a shaded panel holding a heading and an explanation. The labels are
// stored in m_headings[step] and m_explanations[step] and are left empty here; refreshTexts fills
// them. The grid step gets tight margins, a smaller heading and controls that take the spare
// height, while the other steps add a stretch below so their form stays at the top.
QWidget* TcalcWizard::stepFrame(int step, QWidget* controls) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("step%1").arg(step + 1));
    auto* column = new QVBoxLayout(page);
    const bool grid = step == GridStep;
    column->setContentsMargins(grid ? 6 : 18, grid ? 6 : 14, grid ? 6 : 18, grid ? 6 : 10);
    column->setSpacing(grid ? 6 : 14);

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("explanationPanel"));
    panel->setStyleSheet(QStringLiteral(
        "QFrame#explanationPanel { background: #eef3fa; border: 1px solid #c8d5e8;"
        " border-radius: 6px; }"
        "QFrame#explanationPanel QLabel { background: transparent; border: none; }"));
    auto* text = new QVBoxLayout(panel);
    text->setContentsMargins(grid ? 10 : 16, grid ? 6 : 12, grid ? 10 : 16, grid ? 6 : 12);
    text->setSpacing(6);
    // refreshTexts loops over every step, so every step must have passed through here before it
    // first runs.
    m_headings[step] = new QLabel(panel);
    m_headings[step]->setObjectName(QStringLiteral("stepHeading"));
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * (grid ? 1.05 : 1.25));
    m_headings[step]->setFont(heading);
    m_headings[step]->setStyleSheet(QStringLiteral("color: #1f3a68;"));
    text->addWidget(m_headings[step]);
    m_explanations[step] = new QLabel(panel);
    m_explanations[step]->setObjectName(QStringLiteral("stepExplanation"));
    m_explanations[step]->setWordWrap(true);
    m_explanations[step]->setTextFormat(Qt::RichText);
    m_explanations[step]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->addWidget(m_explanations[step]);
    column->addWidget(panel);
    column->addWidget(controls, grid ? 1 : 0);
    if (!grid)
        column->addStretch(1);
    return page;
}

// A step's tab caption in two lines, the step's number over its name, so that the five
// fit side by side on a small screen.
static QString stepTabCaption(int step) {
    // Splits the caption at its first " - ", or else at its first spaced en dash, keeping the dash
    // at the end of the first line: "Step 1 - Type" becomes "Step 1 -" over "Type". A caption with
    // neither, or one that starts with the dash, stays on one line.
    QString caption = wizard_texts::stepCaption(step);
    for (const QString& dash : {QStringLiteral(" - "), QStringLiteral(" \u2013 ")}) {
        const qsizetype at = caption.indexOf(dash);
        if (at > 0)
            return caption.replace(at, dash.size(), dash.chopped(1) + QLatin1Char('\n'));
    }
    return caption;
}

// A prompt above or beside an answer: word-wrapped, with the answer as its buddy.
static QLabel* promptFor(QWidget* answer, const QString& text, QWidget* parent) {
    // The buddy makes the mnemonic in the prompt text move the focus to the answer; the minimum
    // width keeps wrapped prompts readable.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setBuddy(answer);
    label->setMinimumWidth(260);
    return label;
}

// Two exclusive radio buttons with Loan checked. They react only to clicked, which a user's click
// sends and setChecked does not, so refreshTexts can set them without starting chooseType.
QWidget* TcalcWizard::buildTypeStep() {
    auto* box = new QGroupBox(tr("What cash flow type would you like to analyze?:"));
    box->setObjectName(QStringLiteral("typeBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    m_loan = new QRadioButton(tr("&Loan or Debt Cash Flow:"), box);
    m_loan->setObjectName(QStringLiteral("loanButton"));
    m_loan->setStatusTip(tr("A loan, a mortgage or any debt you pay back"));
    m_invest = new QRadioButton(tr("&Investment Cash Flow:"), box);
    m_invest->setObjectName(QStringLiteral("investmentButton"));
    m_invest->setStatusTip(tr("Savings: deposits, withdrawals and the interest they earn"));
    column->addWidget(m_loan);
    column->addWidget(m_invest);
    auto* group = new QButtonGroup(box);
    group->addButton(m_loan);
    group->addButton(m_invest);
    m_loan->setChecked(true);
    connect(m_loan, &QRadioButton::clicked, this, [this] { chooseType(false); });
    connect(m_invest, &QRadioButton::clicked, this, [this] { chooseType(true); });
    box->setMaximumWidth(520);
    return stepFrame(TypeStep, box);
}

// Step 2's form: the frequency, the annual rate with its % button, the compounding, the simple
// interest box and the note, in rows 0 to 4. Only the rate, compounding and note go into the
// TCalcBoxes set m_boxes[0]; the frequency list is the wizard's own.
QWidget* TcalcWizard::buildValuesStep() {
    auto* controls = new QWidget;
    auto* form = new QGridLayout(controls);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(12);
    form->setColumnStretch(0, 1);

    m_frequency[0] = new QComboBox(controls);
    m_frequency[0]->setObjectName(QStringLiteral("frequencyList"));
    m_frequencyPrompt = promptFor(m_frequency[0], QString(), controls);
    form->addWidget(m_frequencyPrompt, 0, 0);
    form->addWidget(m_frequency[0], 0, 1);

    TCalcBoxes::Widgets w;
    w.rate = TCalcBoxes::createRateBox(controls, m_controller->document().textFormat().regional());
    // 40 narrower than the other answers to leave room for the % button beside it.
    w.rate->setFixedWidth(kAnswerWidth - 40);
    w.rateMore = TCalcBoxes::createRateMoreButton(controls);
    w.rateMore->setText(QStringLiteral("%"));
    w.rateMore->setToolTip(tr("Effective, periodic and daily rates"));
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(6);
    rateRow->addWidget(w.rate);
    rateRow->addWidget(w.rateMore);
    rateRow->addStretch(1);
    form->addWidget(promptFor(w.rate,
                              tr("Enter the &annual interest rate (Type \"U\" for \"Unknown\".):"),
                              controls),
                    1, 0);
    form->addLayout(rateRow, 1, 1);

    w.compounding = TCalcBoxes::createCompoundingBox(controls);
    w.compounding->setObjectName(QStringLiteral("compoundingList"));
    m_compoundingCaption = promptFor(w.compounding, tr("Select a compounding fre&quency:"), controls);
    form->addWidget(m_compoundingCaption, 2, 0);
    form->addWidget(w.compounding, 2, 1);

    // The question on the left like every other prompt, its check box under the list.
    m_simple = new QCheckBox(controls);
    m_simple->setObjectName(QStringLiteral("simpleInterestBox"));
    m_simple->setStatusTip(tr("Simple interest: interest is never added to the balance"));
    auto* simplePrompt =
        promptFor(m_simple, tr("Or select simple &interest (no compounding):"), controls);
    // The check box has no text of its own, so its accessible name is taken from its prompt,
    // without the mnemonic sign.
    m_simple->setAccessibleName(simplePrompt->text().remove(QLatin1Char('&')));
    form->addWidget(simplePrompt, 3, 0);
    form->addWidget(m_simple, 3, 1);
    // clicked rather than toggled, so the setChecked in fillValues does not call
    // simpleInterestToggled again.
    connect(m_simple, &QCheckBox::clicked, this, &TcalcWizard::simpleInterestToggled);

    w.label = TCalcBoxes::createLabelBox(controls);
    w.label->setObjectName(QStringLiteral("noteBox"));
    form->addWidget(promptFor(w.label, tr("Optionally enter a n&ote or comment here:"), controls),
                    4, 0);
    form->addWidget(w.label, 4, 1);
    for (QWidget* answer : {static_cast<QWidget*>(m_frequency[0]),
                            static_cast<QWidget*>(w.compounding), static_cast<QWidget*>(w.label)})
        answer->setFixedWidth(kAnswerWidth);
    controls->setMaximumWidth(800);
    // Built only after all of its widgets exist; the 999 limit applies to this Step 2 set only.
    m_boxes[0] = new TCalcBoxes(*m_controller, *m_calcDialogs, w, this);
    m_boxes[0]->setRateLimitOnLeaving(kStepTwoRateLimit);
    return stepFrame(ValuesStep, controls);
}

// Builds the step for event i (0 or 1), which edits document row i + 1. Its four answers sit in
// rows 0 to 3. Their prompts are kept in e.prompts for refreshTexts. The list answers on
// activated, which only a user's choice sends, and the date answers when editing finishes. The
// amount and number are committed when they lose focus, through eventFilter, or by
// commitFocusedBox.
QWidget* TcalcWizard::buildEventStep(int i) {
    EventControls& e = m_event[i];
    auto* controls = new QWidget;
    auto* form = new QGridLayout(controls);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(12);
    form->setColumnStretch(0, 1);
    const QString suffix = QString::number(i + 1);
    e.list = new QComboBox(controls);
    e.list->setObjectName(QStringLiteral("eventList") + suffix);
    e.date = new QDateEdit(controls);
    e.date->setObjectName(QStringLiteral("dateBox") + suffix);
    e.date->setCalendarPopup(true);
    keepToRowDates(e.date);
    e.date->setStatusTip(tr("There is no need to type '/'."));
    e.date->setToolTip(e.date->statusTip());
    e.amount = new TEzNumEd(controls);
    e.amount->setObjectName(QStringLiteral("amountBox") + suffix);
    e.number = new TEzNumEd(controls);
    e.number->setObjectName(QStringLiteral("numberBox") + suffix);
    QWidget* answers[4] = {e.list, e.date, e.amount, e.number};
    for (int k = 0; k < 4; ++k) {
        e.prompts[k] = promptFor(answers[k], QString(), controls);
        form->addWidget(e.prompts[k], k, 0);
        form->addWidget(answers[k], k, 1);
        answers[k]->setFixedWidth(kAnswerWidth);
    }
    // The loop above gave every answer the common width; the count then gets a narrower,
    // left-aligned box.
    e.number->setFixedWidth(110);
    form->setAlignment(e.number, Qt::AlignLeft);
    connect(e.list, &QComboBox::activated, this, [this, i](int choice) { eventChosen(i, choice); });
    connect(e.date, &QDateEdit::editingFinished, this, [this, i] { commitDate(i); });
    e.amount->installEventFilter(this);
    e.number->installEventFilter(this);
    controls->setMaximumWidth(800);
    return stepFrame(FirstEventStep + i, controls);
}

// Step 5: a second set of note, rate, frequency and compounding boxes (m_boxes[1]) above the input
// grid. Its prompts stay on one line and may shrink, so the row stays compact.
QWidget* TcalcWizard::buildGridStep() {
    auto* controls = new QWidget;
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(6);

    TCalcBoxes::Widgets w;
    w.label = TCalcBoxes::createLabelBox(controls);
    w.label->setObjectName(QStringLiteral("noteBox5"));
    w.labelMore = TCalcBoxes::createLabelMoreButton(controls);
    w.rate = TCalcBoxes::createRateBox(controls, m_controller->document().textFormat().regional());
    w.rate->setObjectName(QStringLiteral("rateBox5"));
    m_frequency[1] = new QComboBox(controls);
    m_frequency[1]->setObjectName(QStringLiteral("frequencyList5"));
    w.compounding = TCalcBoxes::createCompoundingBox(controls);
    w.compounding->setObjectName(QStringLiteral("compoundingList5"));
    boxes->addWidget(promptFor(w.label, tr("&Note:"), controls), 0, 0);
    boxes->addWidget(w.label, 0, 1, 1, 4);
    boxes->addWidget(w.labelMore, 0, 5);
    boxes->addWidget(promptFor(w.rate, tr("Initial &Annual Interest Rate?:"), controls), 1, 0);
    w.rateMore = TCalcBoxes::createRateMoreButton(controls);
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(4);
    rateRow->addWidget(w.rate);
    rateRow->addWidget(w.rateMore);
    boxes->addLayout(rateRow, 1, 1);
    boxes->addWidget(promptFor(m_frequency[1], tr("Initial Cash Flow Fre&quency?: "), controls), 1, 2,
                     Qt::AlignRight);
    boxes->addWidget(m_frequency[1], 1, 3);
    boxes->addWidget(promptFor(w.compounding, tr("Initial C&ompounding Frequency?:"), controls),
                     2, 2, Qt::AlignRight);
    boxes->addWidget(w.compounding, 2, 3);
    // Layout items that are not widgets, such as the rate row, give a null widget, which the cast
    // turns into null, so they are skipped.
    for (int k = 0; k < boxes->count(); ++k)
        if (auto* label = qobject_cast<QLabel*>(boxes->itemAt(k)->widget())) {
            label->setWordWrap(false);
            label->setMinimumWidth(0);
        }
    m_boxes[1] = new TCalcBoxes(*m_controller, *m_calcDialogs, w, this);
    // Narrow enough that the row of boxes fits a small screen in any language.
    w.rate->setFixedWidth(120);
    boxes->setColumnStretch(4, 1);
    column->addLayout(boxes);

    m_grid = new TInputGrid(*m_controller, controls);
    // A row menu request from the grid opens the wizard's row popup at the given screen point.
    connect(m_grid, &TInputGrid::rowMenuRequested, this,
            [this](const QPoint& globalPos) { m_rowPopup->popup(globalPos); });
    // Leaving the grid toward the rate goes to the Step 5 copy of the rate box, not the Step 2
    // one.
    connect(m_grid, &TInputGrid::leaveToRateBox, this, [this] { rateBox(1)->setFocus(); });
    connect(m_grid, &TInputGrid::compoundingChanged, this, [this] {
        fillValues();
        refreshComputeBar();
    });
    column->addWidget(m_grid, 1);
    return stepFrame(GridStep, controls);
}

// Adds the steps in order 0 to 4. gotoStep uses a step number directly as a tab index, so this
// order must match TypeStep to GridStep. It then fills both frequency lists, adds the Previous and
// Next buttons and the Enter keys.
QWidget* TcalcWizard::buildDataPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dataPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 6);
    column->setSpacing(6);
    m_steps = new TStepTabs(page);
    m_steps->setObjectName(QStringLiteral("steps"));
    m_steps->setDocumentMode(true);
    m_steps->addTab(buildTypeStep(), stepTabCaption(0));
    m_steps->addTab(buildValuesStep(), stepTabCaption(1));
    m_steps->addTab(buildEventStep(0), stepTabCaption(2));
    m_steps->addTab(buildEventStep(1), stepTabCaption(3));
    m_steps->addTab(buildGridStep(), stepTabCaption(4));
    m_steps->tabBar()->setExpanding(true);
    // Five step captions side by side without scroll arrows.
    m_steps->setUsesScrollButtons(false);
    column->addWidget(m_steps, 1);

    for (int copy = 0; copy < 2; ++copy) {
        // Done here, after both steps are built, because it needs both frequency lists and both
        // box sets. Entry k stands for the frequency with code k + 1, as frequencyChosen reads it.
        for (const std::string& name : TbufTamsel::periodNames())
            m_frequency[copy]->addItem(translatedText(name));
        m_frequency[copy]->setMaxVisibleItems(11);
        m_frequency[copy]->setStatusTip(tr("How often the payments or deposits come"));
        connect(m_frequency[copy], &QComboBox::activated, this,
                [this, copy](int index) { frequencyChosen(copy, index); });
        // The payment frequency list keeps the current period.
        m_boxes[copy]->setCompoundingSetsCurrentPeriod(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_previous = new QPushButton(tr("&Previous"), page);
    m_previous->setObjectName(QStringLiteral("previousButton"));
    m_next = new QPushButton(tr("&Next"), page);
    m_next->setObjectName(QStringLiteral("nextButton"));
    for (QPushButton* b : {m_previous, m_next}) {
        b->setMinimumWidth(120);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_previous->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_next->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // Right to left only so that the forward arrow sits after the word.
    m_next->setLayoutDirection(Qt::RightToLeft);
    connect(m_previous, &QPushButton::clicked, this, &TcalcWizard::previous);
    connect(m_next, &QPushButton::clicked, this, &TcalcWizard::next);
    column->addLayout(buttons);
    // Only a tab the user picks gets here: gotoStep blocks this widget's signals while it sets the
    // index, and the check skips the step already shown.
    connect(m_steps, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != m_step)
            gotoStep(index);
    });

    // Enter answers a step and goes on, as "Next" does; on Step 5 the grid keeps it.
    m_enterKeys[0] = new QShortcut(QKeySequence(Qt::Key_Return), page);
    // Bound to the data page with its children, so they act only while the focus is on that page;
    // gotoStep turns them off on Step 5.
    m_enterKeys[1] = new QShortcut(QKeySequence(Qt::Key_Enter), page);
    for (QShortcut* s : m_enterKeys) {
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, &TcalcWizard::next);
    }
    return page;
}

// The hint panel takes the spare width; the modified and file panels stay at the right. event()
// writes the status tips into the hint panel.
void TcalcWizard::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_statusHint = new QLabel(tr("Ready"), bar);
    m_statusHint->setObjectName(QStringLiteral("statusPanel0"));
    m_statusModified = new QLabel(bar);
    m_statusModified->setObjectName(QStringLiteral("statusPanel2"));
    m_statusModified->setMinimumWidth(80);
    m_statusFile = new QLabel(bar);
    m_statusFile->setObjectName(QStringLiteral("statusPanel3"));
    bar->addWidget(m_statusHint, 1);
    bar->addPermanentWidget(m_statusModified);
    bar->addPermanentWidget(m_statusFile);
}

// ---------------------------------------------------------------------------------
// Wiring

void TcalcWizard::connectController() {
    // Keeps the steps in step with the controller: a reset refills everything, a change of
    // settings refills the values and the compute bar, and the row, page and view signals update
    // the parts that depend on them.
    TcalcController& c = *m_controller;
    connect(&c, &TcalcController::captionChanged, this, [this](const QString& caption) {
        setWindowTitle(caption);
        m_statusFile->setText(m_controller->fileStatusText());
        m_statusFile->setToolTip(m_controller->fileStatusTip());
    });
    connect(&c, &TcalcController::documentReset, this, &TcalcWizard::refreshAll);
    connect(&c, &TcalcController::settingsChanged, this, [this] {
        fillValues();
        refreshComputeBar();
    });
    // A compounding chosen under Canadian also moves the payment frequency lists.
    connect(&c, &TcalcController::boxesChanged, this, &TcalcWizard::fillValues);
    // Only the event step on screen is refilled; the other steps refill when gotoStep shows them.
    connect(&c, &TcalcController::rowsChanged, this, [this] {
        if (m_step == FirstEventStep || m_step == SecondEventStep)
            fillEventStep(m_step - FirstEventStep);
    });
    connect(&c, &TcalcController::viewOptionsChanged, this, &TcalcWizard::applyViewOptions);
    connectPageTabs(c, m_pages, m_editMenu, this, m_preview, HelpTopic::FirstCashFlow);
    // The toolbar belongs to Step 5 of the data page.
    connect(&c, &TcalcController::pageChanged, this, &TcalcWizard::applyViewOptions);
    connect(&c, &TcalcController::resetSizeRequested, this, &TcalcWizard::resetToDefaultSize);
    connect(&c, &TcalcController::closeRequested, this, &QWidget::close);
    connect(&c, &TcalcController::modifiedChanged, this,
            [this](bool on) { m_statusModified->setText(on ? tr("Modified") : QString()); });
    c.setEnablingRules([this] { applyEnablingRules(); });
    // Every command starts from the value of the box being typed in, as leaving it would.
    c.setCommandGuard([this] { return commitFocusedBox(); });
    connect(&c, &TcalcController::faceSwitchRequested, this, &TcalcWizard::classicViewRequested);
    // New starts a wizard document of the current type on Step 1.
    c.setNewDocumentRule([this] { newWizardDocument(m_investment); });
    // Rows count from 1, and only a selection that starts after row 2 may be cut or deleted: one
    // starting at row 3 gets an empty string and goes ahead, one starting at row 2 gets the
    // message. The last row of the range is not looked at.
    c.rowEdits().setRemovalCheck([this](int first, int) {
        return first > kFirstRows
                   ? QString()
                   : tr("First two Events can't be deleted/removed.") + QStringLiteral("\r\n") +
                         tr("Please select records excluding the first two events for "
                            "'deletion' or 'cut'");
    });
}

// The wizard's own rules on top of the classic ones: the row commands wait for Step 5,
// and the schedule and its figures need two rows.
void TcalcWizard::applyEnablingRules() {
    // Off Step 5 every row command is disabled; on Step 5 they keep what the classic rules gave
    // them.
    TcalcController& c = *m_controller;
    const bool gridStep = m_step == GridStep;
    for (C id : kRowCommands)
        if (!gridStep)
            c.action(id)->setEnabled(false);
    // The schedule commands and charts need rows 1 and 2. AprDetail stays as the classic rules
    // left it when both rows exist and is off otherwise.
    const bool twoRows = c.document().rowCount() >= kFirstRows;
    for (C id : {C::Balance, C::ExtraPayments, C::Totals, C::SwitchPage})
        c.action(id)->setEnabled(twoRows);
    c.action(C::AprDetail)->setEnabled(twoRows && c.action(C::AprDetail)->isEnabled());
    if (m_chartsAction != nullptr)
        m_chartsAction->setEnabled(twoRows);
    // The caption is set on every pass, so the wizard's name for the schedule command always
    // replaces any other.
    c.action(C::SwitchPage)->setText(tr("Cash Flow Schedule"));
}

// ---------------------------------------------------------------------------------
// Documents and filling the steps

void TcalcWizard::newWizardDocument(bool investment) {
    // m_filling is set for the whole reset, so any refreshAll reached while the setters below run
    // returns at once; the single refreshAll at the end then fills every step.
    m_filling = true;
    m_controller->newDocument();
    TbufTamsel& doc = m_controller->document();
    m_investment = investment;
    doc.setFamilyRestriction(true);
    // Row 1 is the first event; it is set to a deposit or a loan to match the chosen type, and it
    // may be missing.
    if (TBufferInputClass* first = doc.row(1)) {
        first->eventType = investment ? EventType::Deposit : EventType::Loan;
        first->eventIndex = 0;
    }
    doc.buildCombinedList();
    doc.setRowEventType(1);
    doc.setPaymentFrequency(Frequency::Monthly);
    m_controller->setRate(0, false);
    m_controller->setLabelText({});
    // The document starts unmodified, so closing or changing the type right away asks nothing.
    m_controller->setModified(false);
    m_filling = false;
    refreshAll();
    gotoStep(TypeStep);
}

// Picking the same type does nothing. With only row 1 the new document starts without a question.
// With more rows, a cancelled or failed save puts the radio buttons back on the current type, with
// their signals blocked, and keeps the document.
void TcalcWizard::chooseType(bool investment) {
    if (investment == m_investment)
        return;
    // The cash flow in hand goes only once it is saved or given up: Cancel, or a save
    // that did not happen, keeps it and its type.
    if (m_controller->document().rowCount() > 1 &&
        !m_controller->askToSaveChanges(PromptKindForSave::Question)) {
        QSignalBlocker a(m_loan), b(m_invest);
        (m_investment ? m_invest : m_loan)->setChecked(true);
        return;
    }
    newWizardDocument(investment);
}

// Takes the type from row 1's event, so an opened file switches the wizard to loan or investment
// texts. The texts are set first because they depend on that type, and the enabling comes last.
void TcalcWizard::refreshAll() {
    if (m_filling)
        return;
    TbufTamsel& doc = m_controller->document();
    doc.setFamilyRestriction(true);
    if (const TBufferInputClass* first = doc.row(1))
        m_investment = eventTypeInfo(first->eventType).savings();
    refreshTexts();
    fillValues();
    if (m_step == FirstEventStep || m_step == SecondEventStep)
        fillEventStep(m_step - FirstEventStep);
    refreshComputeBar();
    m_controller->refreshEnabling();
}

// Each explanation is split at blank lines into escaped paragraphs: "A\n\nB" becomes two <p>
// blocks with a 6px gap. The event prompts come from eventPrompts, with true for the second event.
void TcalcWizard::refreshTexts() {
    const Variant v = m_investment ? Variant::Investment : Variant::Loan;
    for (int s = 0; s < kStepCount; ++s) {
        m_headings[s]->setText(wizard_texts::stepHeading(s, v));
        QString html;
        for (const QString& paragraph : wizard_texts::stepExplanation(s, v).split(QStringLiteral("\n\n")))
            html += QStringLiteral("<p style=\"margin-top:0; margin-bottom:6px;\">%1</p>")
                        .arg(paragraph.toHtmlEscaped());
        m_explanations[s]->setText(html);
    }
    m_frequencyPrompt->setText(wizard_texts::frequencyPrompt(v));
    for (int i = 0; i < 2; ++i) {
        const wizard_texts::EventPrompts p = wizard_texts::eventPrompts(i == 1, v);
        m_event[i].prompts[0]->setText(p.event);
        m_event[i].prompts[1]->setText(p.date);
        m_event[i].prompts[2]->setText(p.amount);
        m_event[i].prompts[3]->setText(p.number);
    }
    QSignalBlocker a(m_loan), b(m_invest);
    (m_investment ? m_invest : m_loan)->setChecked(true);
}

// Saves and restores m_filling rather than clearing it, so a call inside another fill leaves the
// outer fill marked. Both frequency lists show the document's frequency, and both box sets reread
// the document. The simple interest box mirrors the U.S. Rule. Under that rule only the Step 2
// compounding list and its caption are disabled.
void TcalcWizard::fillValues() {
    const TbufTamsel& doc = m_controller->document();
    const bool was = m_filling;
    m_filling = true;
    for (int copy = 0; copy < 2; ++copy) {
        m_frequency[copy]->setCurrentIndex(periodIndexOf(doc.paymentFrequency()));
        m_boxes[copy]->refresh();
    }
    const bool usRule = doc.computeMethod() == ComputeMethod::USRule;
    m_simple->setChecked(usRule);
    compoundingList(0)->setEnabled(!usRule);
    m_compoundingCaption->setEnabled(!usRule);
    m_filling = was;
}

// Appends rows through the grid until the document has the count needed. It stops when appendRow
// returns 0, so a grid that will not add a row cannot loop forever.
void TcalcWizard::ensureRows(int needed) {
    TbufTamsel& doc = m_controller->document();
    while (doc.rowCount() < needed)
        if (m_grid->appendRow() == 0)
            break;
    m_grid->rules().carryPaymentFrequency(doc.paymentFrequency());
}

// Fills event i's list with the choices the grid rules give row i + 1. The current choice is
// selected, and a negative choice selects the first entry. A missing row leaves the list empty,
// and the boxes are filled after the list in either case.
void TcalcWizard::fillEventStep(int i) {
    const bool was = m_filling;
    m_filling = true;
    TbufTamsel& doc = m_controller->document();
    const int row = i + 1;
    EventControls& e = m_event[i];
    e.list->clear();
    if (doc.row(row) != nullptr) {
        for (const std::string& name : m_grid->rules().eventChoices(row))
            e.list->addItem(translatedText(name));
        e.list->setCurrentIndex(std::max(m_grid->rules().eventChoice(row), 0));
    }
    m_filling = was;
    fillEventBoxes(i);
}

// Shows row i + 1 in the date, amount and count boxes. It returns early, with m_filling put back,
// when the row is missing. The date uses the document's date mask. The two number boxes are set up
// like the grid's cells for that row and column, then made into framed form controls.
void TcalcWizard::fillEventBoxes(int i) {
    const bool was = m_filling;
    m_filling = true;
    TbufTamsel& doc = m_controller->document();
    const int row = i + 1;
    EventControls& e = m_event[i];
    const TBufferInputClass* r = doc.row(row);
    if (r == nullptr) {
        m_filling = was;
        return;
    }
    e.date->setDisplayFormat(qtDateFormat(QString::fromStdString(doc.textFormat().masks().dateMask())));
    e.date->setDate(dateOfSerial(r->date));
    for (TEzNumEd* box : {e.amount, e.number}) {
        prepareCellNumEdit(box, m_grid->cashFlowModel(), row,
                           box == e.amount ? TGridRules::AmountColumn : TGridRules::NumberColumn);
        // The grid's cell look, made a form control.
        box->setFrame(true);
        box->setFont(font());
        box->setWidthPad(-6); // a small inset inside the frame
        box->setTabOnEnterKey(false);
    }
    // The value setters run with signals blocked, so showing a value never reads as a user's edit.
    QSignalBlocker quietAmount(e.amount), quietNumber(e.number);
    if (r->amountIsUnknown()) {
        e.amount->setUnknownValue(QString::fromLatin1(kUnknownText));
    } else {
        e.amount->setUnknownValue(QString());
        e.amount->setNumValue(r->amount);
    }
    // When the amount text is "Interest Only", the count shows that marker in place of a number;
    // commitNumber leaves it alone because it differs from kUnknownText.
    const bool interestOnly = r->amountText == "Interest Only";
    if (r->numberIsUnknown() || interestOnly) {
        e.number->setUnknownValue(interestOnly ? QStringLiteral("Interest Only")
                                               : QString::fromLatin1(kUnknownText));
    } else {
        e.number->setUnknownValue(QString());
        e.number->setNumValue(r->number);
    }
    // A rate change row has no count to edit.
    e.number->setEnabled(!r->isRateChange());
    e.amount->update();
    e.number->update();
    m_filling = was;
}

// ---------------------------------------------------------------------------------
// Steps

void TcalcWizard::gotoStep(int step) {
    // Steps outside 0..4 are clamped, so gotoStep(5) shows Step 5. m_step is set before anything
    // else because applyViewOptions and the enabling rules read it.
    step = std::clamp(step, 0, kStepCount - 1);
    m_step = step;
    {
        QSignalBlocker quiet(m_steps);
        m_steps->setCurrentIndex(step);
    }
    applyViewOptions();
    // Row 1 always exists from here on. The row list is rebuilt only once rows 1 and 2 both exist.
    ensureRows(1);
    TbufTamsel& doc = m_controller->document();
    doc.buildCombinedList();
    doc.buildGroupList();
    if (doc.rowCount() >= kFirstRows)
        doc.buildRowList();
    switch (step) {
    case ValuesStep:
        fillValues();
        m_frequency[0]->setFocus();
        break;
    case FirstEventStep:
        fillEventStep(0);
        m_controller->setCurrentRow(1);
        m_event[0].list->setFocus();
        break;
    case SecondEventStep:
        // Step 4 edits row 2, so it is created first and the grid is refreshed before the step
        // reads its choices.
        ensureRows(kFirstRows);
        m_grid->refresh();
        fillEventStep(1);
        m_controller->setCurrentRow(2);
        m_event[1].list->setFocus();
        break;
    case GridStep:
        m_grid->refresh();
        fillValues();
        m_grid->setFocus();
        break;
    default:
        (m_investment ? m_invest : m_loan)->setFocus();
        break;
    }
    // Previous is off on Step 1, and on Step 5 Next opens the schedule; Enter is left to the grid
    // there.
    m_previous->setEnabled(step > TypeStep);
    m_next->setText(step == GridStep ? tr("Sched&ule...") : tr("&Next"));
    for (QShortcut* s : m_enterKeys)
        s->setEnabled(step < GridStep);
    // Run last, so the enabling rules see the new step.
    m_controller->refreshEnabling();
}

void TcalcWizard::next() {
    // A refused answer keeps the focus in its box; the step stays.
    if (!commitFocusedBox())
        return;
    if (m_step == GridStep)
        showSchedule();
    else
        gotoStep(m_step + 1);
}

// Unlike next, the result of the commit is not checked, so a refused count does not hold the move
// back.
void TcalcWizard::previous() {
    commitFocusedBox();
    if (m_step > TypeStep)
        gotoStep(m_step - 1);
}

// Commits whichever wizard box holds the focus, with no focus counting as success. The date's own
// inner editor holds the focus while typing, hence the ancestor test. Index i serves both the
// event controls and the box copies, so rateBox(0) is Step 2's rate and rateBox(1) Step 5's. Only
// the count box can answer false.
bool TcalcWizard::commitFocusedBox() {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr)
        return true;
    for (int i = 0; i < 2; ++i) {
        if (w == m_event[i].amount)
            commitAmount(i);
        else if (w == m_event[i].number)
            return commitNumber(i);
        else if (w == m_event[i].date || m_event[i].date->isAncestorOf(w))
            commitDate(i);
        else if (w == rateBox(i))
            m_boxes[i]->rateLeft();
    }
    return true;
}

bool TcalcWizard::eventFilter(QObject* watched, QEvent* e) {
    // Commits the amount or count when it loses focus, except while code is filling the boxes; the
    // count's refusal is not used here, and the event always goes on to the base class.
    if (e->type() == QEvent::FocusOut && !m_filling) {
        for (int i = 0; i < 2; ++i) {
            if (watched == m_event[i].amount)
                commitAmount(i);
            else if (watched == m_event[i].number)
                commitNumber(i);
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------
// Step 2 and the Step 5 copies

TEzNumEd* TcalcWizard::rateBox(int copy) const { return m_boxes[copy]->widgets().rate; }
// Copy 0 is the Step 2 set and copy 1 the Step 5 set; these read the widgets back from their
// TCalcBoxes wrapper.
QComboBox* TcalcWizard::compoundingList(int copy) const { return m_boxes[copy]->widgets().compounding; }
QLineEdit* TcalcWizard::noteBox(int copy) const { return m_boxes[copy]->widgets().label; }

// Ignores fills. Index -1 means monthly, and any other index k means code k + 1. The choice is
// refused when a row repeats (count of 2 or more) and the period conflicts with the compounding;
// the list then goes back to the document's frequency. The grid is refreshed afterwards, and
// fillValues sets both lists to the result.
void TcalcWizard::frequencyChosen(int copy, int index) {
    if (m_filling)
        return;
    TbufTamsel& doc = m_controller->document();
    const Frequency f = index < 0 ? Frequency::Monthly : frequencyFromCode(index + 1);
    bool series = false;
    for (int i = 1; i <= doc.rowCount(); ++i)
        series = series || doc.row(i)->number >= 2;
    if (series && TGridRules::periodConflicts(f, doc.compounding())) {
        m_frequency[copy]->setCurrentIndex(periodIndexOf(doc.paymentFrequency()));
        m_prompts->error(tr("That compound period cannot be used with the current cash flow periods."));
        return;
    }
    // Under the Canadian method the compounding is reset to the document's Canadian basis, and the
    // payment frequency is taken from the compounding list's position, clamped to codes 1 to 11.
    if (doc.computeMethod() == ComputeMethod::Canadian) {
        doc.setCompounding(doc.canadianBasis());
        doc.setPaymentFrequency(frequencyFromCode(std::clamp(compoundingList(copy)->currentIndex(), 1, 11)));
    } else {
        doc.setPaymentFrequency(f);
    }
    m_grid->rules().carryPaymentFrequency(f);
    m_controller->markEdited();
    m_grid->refresh();
    fillValues();
}

// Checking asks ComputeRules first; a refusal unchecks the box, shows its text and changes
// nothing. Unchecking returns to the normal method only when the U.S. Rule is in force, so another
// method is kept.
void TcalcWizard::simpleInterestToggled(bool on) {
    TbufTamsel& doc = m_controller->document();
    if (on) {
        // Simple interest is the U.S. Rule, which takes no deposits or withdrawals and no
        // daily compounding: say so now rather than at the calculation.
        if (const auto refusal =
                ComputeRules::methodRefusal(doc, ComputeMethod::USRule, doc.compounding())) {
            m_simple->setChecked(false);
            m_prompts->error(QString::fromStdString(*refusal));
            return;
        }
        doc.setComputeMethod(ComputeMethod::USRule);
    } else if (doc.computeMethod() == ComputeMethod::USRule) {
        doc.setComputeMethod(ComputeMethod::Normal);
    }
    m_controller->markEdited();
    fillValues();
    refreshComputeBar();
}

// ---------------------------------------------------------------------------------
// Steps 3 and 4: rows 1 and 2 through the grid's cell rules

void TcalcWizard::writeCell(int row, int column, const QVariant& value) {
    TCashFlowModel& model = m_grid->cashFlowModel();
    model.setData(model.index(row - 1, column), value);
}

// The row is made current before the write, so anything the write opens works on that row; the
// list is refilled afterwards because the new event can change the choices.
void TcalcWizard::eventChosen(int i, int choice) {
    if (m_filling)
        return;
    const int row = i + 1;
    const TBufferInputClass* r = m_controller->document().row(row);
    if (r == nullptr)
        return;
    m_controller->setCurrentRow(row);
    // A rate change chosen here opens its dialog through the model, as in the grid.
    writeCell(row, TGridRules::EventColumn, choice);
    fillEventStep(i);
}

// Only a real change is written: the picked day is compared with the whole day of the stored date,
// so a time part in the stored value does not count. An invalid date or a missing row writes
// nothing.
void TcalcWizard::commitDate(int i) {
    if (m_filling)
        return;
    const int row = i + 1;
    const TBufferInputClass* r = m_controller->document().row(row);
    const QDate picked = m_event[i].date->date();
    if (r == nullptr || !picked.isValid() || serialOfDate(picked) == std::floor(r->date))
        return;
    writeCell(row, TGridRules::DateColumn, picked);
    fillEventBoxes(i);
}

// Writes nothing when the unknown state matches and either both are unknown or the numbers are
// equal; a row holding 500 with 500 in the box stays untouched. An unknown is written as
// kUnknownText.
void TcalcWizard::commitAmount(int i) {
    if (m_filling)
        return;
    const int row = i + 1;
    const TBufferInputClass* r = m_controller->document().row(row);
    TEzNumEd* box = m_event[i].amount;
    if (r == nullptr)
        return;
    const bool unknown = box->isUnknown();
    const double value = box->numValueDouble();
    if (unknown == r->amountIsUnknown() && (unknown || value == r->amount))
        return;
    writeCell(row, TGridRules::AmountColumn,
              unknown ? QVariant(QString::fromLatin1(kUnknownText)) : QVariant(value));
    fillEventBoxes(i);
}

// Returns false only when it refuses the count. A rate change row, a disabled box, a fill under
// way or the "Interest Only" marker all return true without writing.
bool TcalcWizard::commitNumber(int i) {
    if (m_filling)
        return true;
    const int row = i + 1;
    const TBufferInputClass* r = m_controller->document().row(row);
    TEzNumEd* box = m_event[i].number;
    if (r == nullptr || r->isRateChange() || !box->isEnabled())
        return true;
    const bool unknown = box->isUnknown();
    if (unknown && box->unknownValue() != QLatin1String(kUnknownText))
        return true; // the "Interest Only" marker stays as the series made it
    const int value = static_cast<int>(box->numValue());
    // Typing 0 writes a count of 1, shows the message and returns false, so next stays on the
    // step. The focus is set now and again once the event loop runs, after any focus move under
    // way.
    if (!unknown && value <= 0) {
        // No count is no answer: one occurrence, and the box asks again.
        writeCell(row, TGridRules::NumberColumn, 1);
        m_prompts->error(tr("Invalid value for #Periods."));
        fillEventBoxes(i);
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        box->setFocus();
        return false;
    }
    if (unknown == r->numberIsUnknown() && (unknown || value == r->number))
        return true;
    writeCell(row, TGridRules::NumberColumn,
              unknown ? QVariant(QString::fromLatin1(kUnknownText)) : QVariant(value));
    fillEventBoxes(i);
    return true;
}

// ---------------------------------------------------------------------------------
// Schedule, charts and pages

void TcalcWizard::showSchedule() {
    commitFocusedBox();
    if (m_controller->page() != TcalcController::SchedulePage)
        m_controller->requestPage(TcalcController::SchedulePage);
    if (m_controller->page() == TcalcController::SchedulePage)
        QTimer::singleShot(0, m_preview, [this] { m_preview->setFocus(); });
}

void TcalcWizard::showCharts() {
    commitFocusedBox();
    if (m_controller->page() != TcalcController::ChartsPage)
        m_controller->requestPage(TcalcController::ChartsPage);
}

// Status bar, compute bar and banding follow the document's view options directly; the toolbar
// also needs Step 5 on the data page.
void TcalcWizard::applyViewOptions() {
    const TbufTamsel& doc = m_controller->document();
    // The toolbar's commands are Step 5's: it shows only there.
    m_toolBar->setVisible(doc.viewToolBar() && m_step == GridStep &&
                          m_controller->page() == TcalcController::DataPage);
    statusBar()->setVisible(doc.viewStatusBar());
    m_computeBar->setVisible(doc.viewComputeSettings());
    m_grid->setBanding(doc.viewAlternateRowColor());
}

void TcalcWizard::refreshComputeBar() {
    m_computeBar->setText(computeSettingsText(m_controller->document()));
}

// ---------------------------------------------------------------------------------
// Start-up, size, placement and closing

void TcalcWizard::startUp(const QString& pathArgument) {
    // A path argument is opened first. Without one, and when AutoLoadLast is checked, Last.tm1 in
    // the data folder is opened; the document stays but is no longer tied to that path. When
    // nothing opens, a new document of the current type starts. Either way Step 1 is shown, and
    // drops are accepted only from here on.
    TcalcController& c = *m_controller;
    bool opened = false;
    if (!pathArgument.isEmpty()) {
        opened = c.openPath(pathArgument);
    } else if (c.action(C::AutoLoadLast)->isChecked() && m_store != nullptr) {
        const QString last = QString::fromStdString((m_store->dataFolder() / "Last.tm1").string());
        opened = c.openPath(last);
        if (opened)
            c.forgetFilePath();
    }
    if (!opened)
        newWizardDocument(m_investment);
    gotoStep(TypeStep);
    setAcceptDrops(true);
    c.refreshEnabling();
}

void TcalcWizard::dragEnterEvent(QDragEnterEvent* e) {
    acceptDocumentDrag(e);
}

// A dropped document that opens goes back to Step 1, like any newly opened document.
void TcalcWizard::dropEvent(QDropEvent* e) {
    if (openDroppedDocument(*m_controller, e)) {
        gotoStep(TypeStep);
        m_controller->refreshEnabling();
    }
}

// A maximized or full screen window is restored first, because resizing it would not show.
void TcalcWizard::resetToDefaultSize() {
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(defaultSize());
}

QSize TcalcWizard::defaultSize() const {
    return sizeOnScreen(this, QSize(kDefaultWidth, kDefaultHeight));
}

// Saves the options, the last document and the window placement, in that order.
void TcalcWizard::runClosingSteps() {
    m_controller->storeAutoLastOptions();
    m_controller->saveLastDocument();
    saveWindowPlacement(this, m_store, m_controller->placementSection(), *m_prompts);
}

// Status tips go to the hint panel, with "Ready" when empty. The event is consumed so that
// QMainWindow does not also show it as a status bar message.
bool TcalcWizard::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        m_statusHint->setText(tip.isEmpty() ? tr("Ready") : tip);
        return true;
    }
    return QMainWindow::event(e);
}

// The box being typed in is committed first, so the save question sees the last edit. The options
// are stored even when the close is then cancelled.
void TcalcWizard::closeEvent(QCloseEvent* e) {
    commitFocusedBox();
    TcalcController& c = *m_controller;
    c.storeAutoLastOptions();
    // Without the automatic save, a changed cash flow of more than its first row is
    // offered for saving; Cancel, or a save that did not happen, keeps the window open.
    if (!c.action(C::AutoSaveLast)->isChecked() && c.document().rowCount() > 1 &&
        !c.askToSaveOnClose()) {
        e->ignore();
        return;
    }
    runClosingSteps();
    e->accept();
}
