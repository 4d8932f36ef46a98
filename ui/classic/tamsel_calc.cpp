/*
 * Builds and runs the classic calculator main window. The constructor creates the controller, then
 * the menus, toolbar, three tabbed pages (data entry, schedule preview, charts), a
 * compute-settings bar and a four-panel status bar. Only after every widget exists does it wire
 * the controller's signals and restore placement and view options. The controller owns the
 * document and the commands, and the window reacts to its signals by updating the title, status
 * panels, help box and the visibility of its bars. startUp opens a file or the last document and
 * turns on drops. Closing stores options, the last document and placement even when the window
 * stays open.
 */
#include "classic/tamsel_calc.h"

#include "app_info_xml.h"
#include "box_rules.h"
#include "buf_tamsel.h"
#include "classic/calc_boxes.h"
#include "classic/calc_controller.h"
#include "classic/calc_dialogs.h"
#include "classic/calc_pages.h"
#include "charts_view.h"
#include "shell/dialog_factory.h"
#include "grid/ez_num_ed.h"
#include "classic/file_commands.h"
#include "shell/gettext_translator.h"
#include "shell/help_commands.h"
#include "shell/help_viewer.h"
#include "grid/input_grid.h"
#include "masks.h"
#include "classic/office_export_command.h"
#include "shell/prompts.h"
#include "report_from_document.h"
#include "report_preview.h"
#include "classic/schedule_page.h"
#include "shell/skin_settings.h"
#include "shell/tips_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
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

using C = CalcCommand;

constexpr const char* kStatusVersionText = " Tamsel! v.2.0g  09/04/2011";
constexpr const char* kReadyText = QT_TRANSLATE_NOOP("Tamsel", "Ready");

} // namespace

TcalcTamsel::TcalcTamsel(TAppInfoXML* store, TPrompts* prompts, TDialogFactory* dialogs,
                         QWidget* parent)
    : QMainWindow(parent), m_store(store), m_services(this, prompts, dialogs),
      m_prompts(&m_services.prompts()), m_dialogs(&m_services.dialogs()) {
    setObjectName(QStringLiteral("TcalcTamsel"));
    // The controller must exist before any menu or page is built, since every builder below reads
    // its actions or its document.
    m_controller = new TcalcController(store, *m_prompts, *m_dialogs, this);
    m_calcDialogs = &m_controller->calcDialogs();

    buildMenus();
    buildToolBar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 2);
    column->setSpacing(2);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    // Tabs are added in this order so that indexes 0, 1 and 2 match DataPage, SchedulePage and
    // ChartsPage. Those indexes are used with m_pages->widget below and with setCurrentIndex in
    // startUp.
    m_pages->addTab(buildDataPage(), tr(" Cash Flow &Data"));
    m_pages->addTab(buildSchedulePage(), tr(" A&mortization Schedule"));
    m_pages->addTab(buildChartsPage(), tr("  Cha&rts  "));
    // The minimum tab width keeps all three tabs at least 200 pixels wide, whatever their caption
    // length.
    m_pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 200px; }"));
    column->addWidget(m_pages, 1);
    m_computeBar = new QLabel(central);
    m_computeBar->setObjectName(QStringLiteral("computeSettingsBar"));
    m_computeBar->setFrameShape(QFrame::StyledPanel);
    m_computeBar->setStatusTip(tr("Compute settings bar."));
    column->addWidget(m_computeBar);
    setCentralWidget(central);
    buildStatusBar();

    setMinimumWidth(kDefaultWidth);
    resize(kDefaultWidth, kDefaultHeight);
    // Signals are connected only now, because their handlers touch m_pages, m_preview, m_helpBox
    // and m_statusPanels, all created above.
    connectController();
    THelpKey::install();
    setProperty(kHelpTopicProperty, HelpTopic::ClassicWindow);
    m_pages->widget(TcalcController::SchedulePage)
        ->setProperty(kHelpTopicProperty, HelpTopic::Schedule);
    m_pages->widget(TcalcController::ChartsPage)
        ->setProperty(kHelpTopicProperty, HelpTopic::Charts);
    TSkinEngine::instance().applyStored(m_store);
    // Counts program runs in the store's classic section. A store failure is reported but does not
    // stop the window from being built.
    try {
        if (m_store != nullptr) {
            const std::string runKey = "RunTimes";
            m_store->writeInteger(
                TbufTamsel::kClassicSection, runKey, false,
                m_store->readInteger(TbufTamsel::kClassicSection, runKey, false, 0) + 1);
        }
    } catch (const std::exception& e) {
        m_prompts->error(QString::fromStdString(e.what()));
    }
    // Placement, view options, the compute bar, enabling and the caption come last, once the
    // controller and all widgets are in place.
    restorePlacement();
    applyViewOptions();
    refreshComputeBar();
    m_controller->refreshEnabling();
    setWindowTitle(m_controller->caption());
}

TcalcTamsel::~TcalcTamsel() = default;

TFileCommands& TcalcTamsel::fileCommands() const {
    return m_controller->fileCommands();
}

// ---------------------------------------------------------------------------------
// Building

void TcalcTamsel::buildMenus() {
    TcalcController& c = *m_controller;
    m_editMenu = buildCalcMenus(menuBar(), this, c);
    m_rowPopup = buildRowPopupMenu(this, c);
}

QToolButton* TcalcTamsel::toolButton(CalcCommand id, const QString& caption, const char* iconName) {
    QAction* a = m_controller->action(id);
    // The toolbar's caption is its own, shorter than the menu's ("Insert", "Round").
    a->setIconText(caption);
    QToolButton* b = addCommandButton(m_toolBar, a, toolbarIcon(iconName, caption));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(40, 30));
    b->setMinimumSize(60, 50);
    return b;
}

void TcalcTamsel::buildToolBar() {
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setStyleSheet(QStringLiteral(
        "QToolBar#mainToolBar { background: #000080; border: none; spacing: 2px; padding: 2px; }"
        "QToolBar#mainToolBar QToolButton { color: white; border: 1px solid transparent; }"
        "QToolBar#mainToolBar QToolButton:hover { border: 1px solid #8080ff; background: #1a1a9a; }"
        "QToolBar#mainToolBar QToolButton:disabled { color: #8080a0; }"));
    toolButton(C::FileNew, tr("&New"), "document-new");
    toolButton(C::FileOpen, tr("&Open"), "document-open");
    toolButton(C::FileSave, tr("&Save"), "document-save");
    toolButton(C::FilePrint, tr("&Print"), "document-print");
    m_toolBar->addSeparator();
    toolButton(C::EditInsert, tr("Insert"), "list-add");
    toolButton(C::EditDelete, tr("&Delete"), "list-remove");
    toolButton(C::EditExpand, tr("Expand"), "format-justify-fill");
    toolButton(C::EditSort, tr("Sort"), "view-sort-ascending");
    m_toolBar->addSeparator();
    toolButton(C::Calculate, tr("Calculate"), "accessories-calculator");
    toolButton(C::Rounding, tr("Round"), "view-refresh");
    toolButton(C::FileCompare, tr("Compare"), "view-dual");
    m_toolBar->addSeparator();
    toolButton(C::HelpButton, tr("Help"), "help-browser");
}

QWidget* TcalcTamsel::buildDataPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dataPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);

    const TCalcBoxes::Widgets w =
        TCalcBoxes::createWidgets(page, m_controller->document().textFormat().regional());
    // The window keeps only the label, compounding and rate widgets for itself: the label takes
    // focus at start, and the rate box is the grid's Tab target.
    m_boxes = new TCalcBoxes(*m_controller, *m_calcDialogs, w, this);
    m_labelBox = w.label;
    m_compounding = w.compounding;
    m_rateBox = w.rate;

    boxes->addWidget(w.labelCaption, 0, 0);
    boxes->addWidget(w.label, 0, 1, 1, 3);
    boxes->addWidget(w.labelMore, 0, 4);
    boxes->addWidget(w.compoundingCaption, 1, 0);
    boxes->addWidget(w.compounding, 1, 1);
    // Row 0 holds the caption, the label across columns 1 to 3, and its more button. Row 1 holds
    // compounding, the right-aligned rate caption, the rate and its more button. Columns 1 and 3
    // stretch equally.
    boxes->addWidget(w.rateCaption, 1, 2, Qt::AlignRight);
    boxes->addWidget(w.rate, 1, 3);
    boxes->addWidget(w.rateMore, 1, 4);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);
    top->addLayout(boxes, 3);

    m_helpBox = new QPlainTextEdit(page);
    m_helpBox->setObjectName(QStringLiteral("helpBox"));
    m_helpBox->setReadOnly(true);
    m_helpBox->setFocusPolicy(Qt::NoFocus);
    m_helpBox->setStatusTip(tr("Helpful tips and notes."));
    m_helpBox->setFixedHeight(64);
    // The boxes and the help box share the top row in a 3:2 ratio.
    top->addWidget(m_helpBox, 2);
    column->addLayout(top);

    m_grid = createGrid();
    m_grid->setParent(page);
    column->addWidget(m_grid, 1);
    return page;
}

QWidget* TcalcTamsel::buildSchedulePage() {
    // The window keeps the page box and preview returned by the builder, and m_preview is later
    // passed to connectPageTabs.
    const SchedulePageParts parts = buildCalcSchedulePage(*m_controller, this);
    m_pageBox = parts.pageBox;
    m_preview = parts.preview;
    m_schedule = parts.schedule;
    return parts.page;
}

QWidget* TcalcTamsel::buildChartsPage() {
    QWidget* page = nullptr;
    // The charts builder returns the charts object and hands back the page widget through the
    // pointer argument.
    m_charts = buildCalcChartsPage(*m_controller, *m_prompts, this, &page);
    return page;
}

void TcalcTamsel::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(true);
    bar->setStatusTip(tr("Status bar."));
    // Panel 0 holds the hint, 1 the version text, 2 the modified mark and 3 the file status. Only
    // panel 3 has stretch 1, so it takes the rest of the bar.
    for (int i = 0; i < 4; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        m_statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        m_statusPanels[i]->setFrameShadow(QFrame::Sunken);
        if (i < 3)
            bar->addWidget(m_statusPanels[i]);
        else
            bar->addWidget(m_statusPanels[i], 1);
    }
    showStatusHint(tr(kReadyText));
    m_statusPanels[1]->setText(QString::fromLatin1(kStatusVersionText));
    // The version text brings its own leading blank: no indent on top of it, so that it
    // fits its panel of the default window's width.
    m_statusPanels[1]->setIndent(0);
}

// --- the places of the page widgets --------------------------------------------------

// The input grid of the data page. Until the editing grid is mounted, a read-only table
// shows the rows.
QWidget* TcalcTamsel::createGrid() {
    // The grid's signals open the row popup at the global position, move focus on to the rate box,
    // redraw the compute bar after compounding edits, and show the multiple-loans warning.
    auto* grid = new TInputGrid(*m_controller);
    connect(grid, &TInputGrid::rowMenuRequested, this,
            [this](const QPoint& globalPos) { m_rowPopup->popup(globalPos); });
    connect(grid, &TInputGrid::leaveToRateBox, this, [this] { m_rateBox->setFocus(); });
    connect(grid, &TInputGrid::compoundingChanged, this, [this] {
        // Compounding typed in the grid changes what the compute bar shows, so boxesChanged is
        // re-emitted and the bar is redrawn at once.
        emit m_controller->boxesChanged();
        refreshComputeBar();
    });
    connect(grid, &TInputGrid::multipleLoansTyped, this,
            [this] { m_calcDialogs->multipleLoansWarning(); });
    return grid;
}

// ---------------------------------------------------------------------------------
// Wiring

void TcalcTamsel::connectController() {
    TcalcController& c = *m_controller;
    connect(&c, &TcalcController::captionChanged, this, [this](const QString& caption) {
        setWindowTitle(caption);
        // The file status panel and its tooltip are refreshed together with the title.
        m_statusPanels[3]->setText(m_controller->fileStatusText());
        m_statusPanels[3]->setToolTip(m_controller->fileStatusTip());
    });
    connect(&c, &TcalcController::documentReset, this, &TcalcTamsel::refreshComputeBar);
    connect(&c, &TcalcController::settingsChanged, this, &TcalcTamsel::refreshComputeBar);
    connect(&c, &TcalcController::viewOptionsChanged, this, &TcalcTamsel::applyViewOptions);
    connectPageTabs(c, m_pages, m_editMenu, this, m_preview, HelpTopic::ClassicWindow);
    connect(&c, &TcalcController::helpTextChanged, this,
            [this](const QString& text) { m_helpBox->setPlainText(text); });
    connect(&c, &TcalcController::resetSizeRequested, this, &TcalcTamsel::resetToDefaultSize);
    connect(&c, &TcalcController::closeRequested, this, &QWidget::close);
    // A new cash flow starts with its label.
    connect(&c, &TcalcController::newDocumentStarted, this, [this] { m_labelBox->setFocus(); });
    // Panel 2 shows "Modified" or nothing at all.
    connect(&c, &TcalcController::modifiedChanged, this,
            [this](bool on) { m_statusPanels[2]->setText(on ? tr("Modified") : QString()); });
}

void TcalcTamsel::applyViewOptions() {
    const TbufTamsel& doc = m_controller->document();
    m_toolBar->setVisible(doc.viewToolBar());
    statusBar()->setVisible(doc.viewStatusBar());
    m_computeBar->setVisible(doc.viewComputeSettings());
    m_helpBox->setVisible(doc.viewHelp());
    // Banding is applied only when m_grid is a TInputGrid; any other widget in that place is left
    // as it is.
    if (auto* grid = qobject_cast<TInputGrid*>(m_grid))
        grid->setBanding(doc.viewAlternateRowColor());
}

void TcalcTamsel::refreshComputeBar() {
    m_computeBar->setText(computeSettingsText(m_controller->document()));
}

// ---------------------------------------------------------------------------------
// Start-up, size and placement

void TcalcTamsel::startUp(const QString& pathArgument) {
    // Start-up begins on the data page, with focus in the label box and the label help in the help
    // box.
    m_pages->setCurrentIndex(TcalcController::DataPage);
    m_labelBox->setFocus();
    m_controller->setHelpText(QCoreApplication::translate("Tamsel", TBoxRules::kLabelHelp));
    TcalcController& c = *m_controller;
    // A path argument wins over auto-loading. With AutoLoadLast checked and a store, the last
    // document is opened, and forgetFilePath is called only if that open succeeded.
    if (!pathArgument.isEmpty()) {
        c.openPath(pathArgument);
    } else if (c.action(C::AutoLoadLast)->isChecked() && m_store != nullptr) {
        if (c.openPath(c.lastDocumentPath()))
            c.forgetFilePath();
    }
    // Drops are accepted only after the start-up document has been handled.
    setAcceptDrops(true);
    c.refreshEnabling();
}

void TcalcTamsel::resetToDefaultSize() {
    // A maximized or full-screen window is returned to normal first, so the default size can take
    // effect.
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(kDefaultWidth, kDefaultHeight);
}

void TcalcTamsel::restorePlacement() {
    restoreWindowPlacement(this, m_store, m_controller->placementSection(), kDefaultWidth);
}

void TcalcTamsel::savePlacement() {
    saveWindowPlacement(this, m_store, m_controller->placementSection(), *m_prompts);
}

// ---------------------------------------------------------------------------------
// Events

bool TcalcTamsel::event(QEvent* e) {
    // Status tips from any child arrive here. An empty tip shows Ready instead of a blank panel.
    // Returning true keeps QMainWindow from showing the tip as a status-bar message, which would
    // cover the panels.
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        showStatusHint(tip.isEmpty() ? tr(kReadyText) : tip);
        return true;
    }
    return QMainWindow::event(e);
}

void TcalcTamsel::runClosingSteps() {
    // Auto-load options are stored first, then the last document, then the window placement.
    m_controller->storeAutoLastOptions();
    m_controller->saveLastDocument();
    savePlacement();
}

void TcalcTamsel::closeEvent(QCloseEvent* e) {
    m_controller->storeAutoLastOptions();
    // The answer only decides whether the close event is accepted or ignored.
    const bool close = m_controller->askToSaveOnClose();
    // The closing steps run whatever the answer, so the last document is kept even when
    // the window stays open.
    runClosingSteps();
    if (close)
        e->accept();
    else
        e->ignore();
}

void TcalcTamsel::dragEnterEvent(QDragEnterEvent* e) {
    acceptDocumentDrag(e);
}

void TcalcTamsel::dropEvent(QDropEvent* e) {
    openDroppedDocument(*m_controller, e);
}

void TcalcTamsel::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Panel widths follow the bar width, so they are recomputed after every resize.
    placeStatusPanels();
}

void TcalcTamsel::placeStatusPanels() {
    // Panels 0 to 2 each take 170/868 of the bar, hint or not: the version and the
    // modified mark stay in sight while a hint shows in panel 0.
    const int single = static_cast<int>(std::lround(statusBar()->width() * 170.0 / 868.0));
    for (int i = 0; i < 3; ++i)
        m_statusPanels[i]->setFixedWidth(single);
    // The tooltip holds the full hint, so showing it again re-elides the text to the new width.
    showStatusHint(m_statusPanels[0]->toolTip());
}

// A hint longer than panel 0 ends in "..."; its tooltip holds the whole text.
void TcalcTamsel::showStatusHint(const QString& text) {
    QLabel* panel = m_statusPanels[0];
    // The room is the content width less 4. At zero or below, before the panel has a size, the
    // text is set uncut.
    const int room = panel->contentsRect().width() - 4;
    panel->setText(room > 0 ? panel->fontMetrics().elidedText(text, Qt::ElideRight, room) : text);
    panel->setToolTip(text);
}

void TcalcTamsel::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The start-up tips and window activation run on the first show only, not on later shows.
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The tip of the day once the window is on the screen. Then the window asks for the
    // keyboard: without a window manager to give it (a bare X server) it would take
    // typed keys but no shortcut such as Ctrl+S or F9.
    QTimer::singleShot(0, this, [this] {
        if (TfrmTips::showAtStart(m_store))
            m_controller->trigger(C::Tips);
        activateWindow();
    });
}
