/*
 * Builds and wires the calculator's main window: a menu bar, a toolbar, three tab pages (cash flow
 * data, amortization schedule, charts), a compute settings bar and a four-panel status bar.
 * TcalcController owns the document, the command actions and the page state. The window lays out
 * widgets that trigger those actions, and it reacts to the controller's signals by updating
 * captions, panels, tabs and view options. The constructor creates the controller before anything
 * that reads its actions, then restores the skin, the run count and the window placement. startUp
 * runs after construction to open a document, and closeEvent saves the last document and the
 * placement whatever the close answer is.
 */
#include "tamsel_calc.h"

#include "app_info_xml.h"
#include "apr_commands.h"
#include "buf_tamsel.h"
#include "box_rules.h"
#include "calc_boxes.h"
#include "calc_controller.h"
#include "calc_dialogs.h"
#include "charts_view.h"
#include "dialog_factory.h"
#include "file_commands.h"
#include "ez_num_ed.h"
#include "help_commands.h"
#include "help_viewer.h"
#include "skin_settings.h"
#include "tips_dlg.h"
#include "input_grid.h"
#include "masks.h"
#include "office_export_command.h"
#include "prompts.h"
#include "report_preview.h"
#include "report_setup_dialogs.h"
#include "schedule_page.h"
#include "report_from_document.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QTimer>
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
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using C = CalcCommand;

constexpr const char* kStatusVersionText = " Tamsel! v.2.0g  09/04/2011";
constexpr const char* kReadyText = "Ready";
// The button runs the action and follows its enabling and hint.
void mirrorAction(QAbstractButton* b, QAction* a) {
    // The button is named after its action minus the action name's first three characters: an
    // action named actSave gives btnSave.
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    b->setStatusTip(a->statusTip());
    b->setToolTip(a->toolTip());
    b->setEnabled(a->isEnabled());
    QObject::connect(b, &QAbstractButton::clicked, a, &QAction::trigger);
    // The connection's context is the button, so it ends when the button is destroyed; until then
    // every enabling change of the action reaches the button.
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
}

// A toolbar picture from the desktop's icon theme (Adwaita when the desktop names none),
// else our own: the caption's first letter on a light tile.
QIcon toolbarIcon(const char* themeName, const QString& caption) {
    // The static lambda runs once per process. It sets a theme only when the desktop names none or
    // only the bare "hicolor" fallback, and it leaves a desktop's own theme alone.
    static const bool themed = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themed);
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!icon.isNull())
        return icon;
    QPixmap tile(40, 30);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xdd, 0xe3, 0xf0));
    p.setPen(QPen(QColor(0x8a, 0x94, 0xab), 1));
    // The 25-pixel tile is centred in the 40-pixel pixmap: (40 - 25) / 2 = 7.5. The extra half
    // pixel keeps the 1-pixel border on whole pixels.
    p.drawRoundedRect(QRectF(7.5, 0.5, 25, 29), 4, 4);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0x80));
    // Mnemonic ampersands are removed first, so "&New" draws "N".
    p.drawText(QRect(7, 0, 26, 30), Qt::AlignCenter, QString(caption).remove(QLatin1Char('&')).left(1));
    return QIcon(tile);
}

} // namespace

TcalcTamsel::TcalcTamsel(TAppInfoXML* store, TPrompts* prompts, TDialogFactory* dialogs,
                         QWidget* parent)
    : QMainWindow(parent), m_store(store) {
    setObjectName(QStringLiteral("TcalcTamsel"));
    // When no prompts or dialog factory is passed, the window makes its own and owns them through
    // unique_ptr. m_prompts and m_dialogs then point at either kind.
    if (prompts == nullptr) {
        m_ownPrompts = std::make_unique<TMessageBoxPrompts>(this);
        prompts = m_ownPrompts.get();
    }
    if (dialogs == nullptr) {
        m_ownDialogs = std::make_unique<TDialogFactory>();
        dialogs = m_ownDialogs.get();
    }
    m_prompts = prompts;
    m_dialogs = dialogs;
    // The controller must exist before buildMenus and buildToolBar, which take its actions.
    m_controller = new TcalcController(store, *m_prompts, *m_dialogs, this);
    installAprCommands(*m_controller, this);
    m_calcDialogs = new TCalcDialogs(*m_controller, this);
    m_fileCommands = new TFileCommands(*m_controller, this);
    // The date mask is read each time the opener runs, so a report dialog always uses the
    // document's current mask.
    m_calcDialogs->setReportDialogOpener([this](TfrmSetup::ReportDialog which, TReportSettings& s) {
        return runReportSetupDialog(which, s, *m_dialogs, this,
                                    m_controller->document().textFormat().masks().dateMask());
    });

    buildMenus();
    buildToolBar();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 2);
    column->setSpacing(2);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addTab(buildDataPage(), QStringLiteral(" Cash Flow &Data"));
    m_pages->addTab(buildSchedulePage(), QStringLiteral(" A&mortization Schedule"));
    m_pages->addTab(buildChartsPage(), QStringLiteral("  Cha&rts  "));
    // The minimum width applies only to this tab bar, so the three tabs stay at least 200 pixels
    // wide each.
    m_pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 200px; }"));
    column->addWidget(m_pages, 1);
    m_computeBar = new QLabel(central);
    m_computeBar->setObjectName(QStringLiteral("computeSettingsBar"));
    m_computeBar->setFrameShape(QFrame::StyledPanel);
    m_computeBar->setStatusTip(QStringLiteral("Compute settings bar."));
    column->addWidget(m_computeBar);
    setCentralWidget(central);
    buildStatusBar();

    // The default width is also the minimum, so the window can never be made narrower than its
    // start-up width.
    setMinimumWidth(kDefaultWidth);
    resize(kDefaultWidth, kDefaultHeight);
    connectController();
    installHelpCommands(*m_controller, this);
    installSkinCommands();
    THelpKey::install();
    setProperty(kHelpTopicProperty, HelpTopic::ClassicWindow);
    m_pages->widget(TcalcController::SchedulePage)->setProperty(kHelpTopicProperty, HelpTopic::Schedule);
    m_pages->widget(TcalcController::ChartsPage)->setProperty(kHelpTopicProperty, HelpTopic::Charts);
    // The stored skin is applied before the placement and the view options; whether a skin turned
    // out active is not used here.
    TSkinEngine::instance().applyStored(m_store);
    try {
        if (m_store != nullptr) {
            // "RunTimes" is read with 0 as the default and written back plus one, so the first run
            // stores 1. A store error is shown to the user and construction goes on.
            const std::string runKey = "RunTimes";
            m_store->writeInteger(TbufTamsel::kClassicSection, runKey,
                                  false,
                                  m_store->readInteger(TbufTamsel::kClassicSection, runKey, false, 0) + 1);
        }
    } catch (const std::exception& e) {
        m_prompts->error(QString::fromStdString(e.what()));
    }
    // The placement is restored after every widget exists, so the saved size is applied to the
    // finished layout.
    restorePlacement();
    applyViewOptions();
    refreshComputeBar();
    m_controller->refreshEnabling();
    setWindowTitle(m_controller->caption());
}

TcalcTamsel::~TcalcTamsel() = default;

// ---------------------------------------------------------------------------------
// Building

void TcalcTamsel::buildMenus() {
    struct MenuDef {
        CalcMenu menu;
        const char* title;
    };
    // Each title serves as menu text and, without its ampersand, as the object name: "&File" gives
    // "menuFile".
    const MenuDef menus[] = {
        {CalcMenu::File, "&File"},       {CalcMenu::Edit, "&Edit"},
        {CalcMenu::Preferences, "Preferences"}, {CalcMenu::View, "&View"},
        {CalcMenu::Compute, "&Compute"}, {CalcMenu::Settings, "&Settings"},
        {CalcMenu::Skins, "Skins"},      {CalcMenu::Help, "&Help"},
    };
    TcalcController& c = *m_controller;
    for (const MenuDef& def : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(def.title));
        menu->setObjectName(QStringLiteral("menu") +
                            QString::fromLatin1(def.title).remove(QLatin1Char('&')));
        if (def.menu == CalcMenu::Edit)
            m_editMenu = menu;
        // Items enter a menu in the order of the command table, taking only the rows whose menu
        // matches.
        for (const CalcCommandInfo& info : calcCommandTable()) {
            if (info.menu != def.menu)
                continue;
            // Separators between the groups of a menu.
            switch (info.id) {
            // These commands start a new group, so a separator goes above each of them.
            case C::FilePrintSetup:
            case C::FileRecent1:
            case C::FileWizard:
            case C::EditCut:
            case C::EditSelectAll:
            case C::ViewWizard:
            case C::Balance:
            case C::SwitchPage:
            case C::PointsFees:
            case C::AutoSaveLast:
            case C::WhatsThis:
            case C::WebMaker:
            case C::Tips:
                menu->addSeparator();
                break;
            case C::FileExit:
                menu->addSeparator();
                break;
            default:
                break;
            }
            // The menu shares the controller's action, so the item's enabling, check state and
            // shortcut follow the controller.
            menu->addAction(c.action(info.id));
        }
    }
    // Keys of items that are in no menu still work anywhere in the window.
    for (const CalcCommandInfo& info : calcCommandTable())
        if (info.menu == CalcMenu::Hidden || info.menu == CalcMenu::PageBar)
            addAction(c.action(info.id));

    // The row pop-up has four groups: cut, copy and paste; insert, delete and expand; sort; then
    // the row dialog and event names. The separators fall before Insert, Expand and Row Dialog.
    m_rowPopup = new QMenu(this);
    m_rowPopup->setObjectName(QStringLiteral("rowPopupMenu"));
    for (C id : {C::PopCut, C::PopCopy, C::PopPaste, C::PopInsert, C::PopDelete, C::PopExpand,
                 C::PopSort, C::PopRowDialog, C::PopEventNames}) {
        if (id == C::PopInsert || id == C::PopExpand || id == C::PopRowDialog)
            m_rowPopup->addSeparator();
        m_rowPopup->addAction(c.action(id));
    }
}

QToolButton* TcalcTamsel::toolButton(CalcCommand id, const QString& caption, const char* iconName) {
    auto* b = new QToolButton(m_toolBar);
    mirrorAction(b, m_controller->action(id));
    // The name mirrorAction gave is replaced with a "tb" name, so a toolbar button and a page
    // button for the same action get different names.
    b->setObjectName(QStringLiteral("tb") + m_controller->action(id)->objectName().mid(3));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setIcon(toolbarIcon(iconName, caption));
    // The size matches the 40 by 30 tile that toolbarIcon draws when the theme has no icon.
    b->setIconSize(QSize(40, 30));
    b->setMinimumSize(60, 50);
    m_toolBar->addWidget(b);
    return b;
}

void TcalcTamsel::buildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setStyleSheet(QStringLiteral(
        "QToolBar#mainToolBar { background: #000080; border: none; spacing: 2px; padding: 2px; }"
        "QToolBar#mainToolBar QToolButton { color: white; border: 1px solid transparent; }"
        "QToolBar#mainToolBar QToolButton:hover { border: 1px solid #8080ff; background: #1a1a9a; }"
        "QToolBar#mainToolBar QToolButton:disabled { color: #8080a0; }"));
    toolButton(C::FileNew, QStringLiteral("&New"), "document-new");
    toolButton(C::FileOpen, QStringLiteral("&Open"), "document-open");
    toolButton(C::FileSave, QStringLiteral("&Save"), "document-save");
    toolButton(C::FilePrint, QStringLiteral("&Print"), "document-print");
    m_toolBar->addSeparator();
    toolButton(C::EditInsert, QStringLiteral("Insert"), "list-add");
    toolButton(C::EditDelete, QStringLiteral("&Delete"), "list-remove");
    toolButton(C::EditExpand, QStringLiteral("Expand"), "format-justify-fill");
    toolButton(C::EditSort, QStringLiteral("Sort"), "view-sort-ascending");
    m_toolBar->addSeparator();
    toolButton(C::Calculate, QStringLiteral("Calculate"), "accessories-calculator");
    toolButton(C::Rounding, QStringLiteral("Round"), "view-refresh");
    m_toolBar->addSeparator();
    toolButton(C::HelpButton, QStringLiteral("Help"), "help-browser");
}

QWidget* TcalcTamsel::buildDataPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dataPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);

    // The boxes are made with the document's regional text format, so numbers in them follow the
    // same regional format as the document.
    const TCalcBoxes::Widgets w =
        TCalcBoxes::createWidgets(page, m_controller->document().textFormat().regional());
    // TCalcBoxes drives the widgets. The window keeps its own pointers to three of them: the label
    // box gets focus at start, and the rate box gets focus when the grid passes it on.
    m_boxes = new TCalcBoxes(*m_controller, *m_calcDialogs, w, this);
    m_labelBox = w.label;
    m_compounding = w.compounding;
    m_rateBox = w.rate;

    boxes->addWidget(w.labelCaption, 0, 0);
    boxes->addWidget(w.label, 0, 1, 1, 3);
    boxes->addWidget(w.labelMore, 0, 4);
    boxes->addWidget(w.compoundingCaption, 1, 0);
    boxes->addWidget(w.compounding, 1, 1);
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
    m_helpBox->setStatusTip(QStringLiteral("Helpful tips and notes."));
    m_helpBox->setFixedHeight(64);
    top->addWidget(m_helpBox, 2);
    column->addLayout(top);

    // The grid is created without a parent and then reparented to the page, so it is destroyed
    // with the page.
    m_grid = createGrid();
    m_grid->setParent(page);
    column->addWidget(m_grid, 1);
    return page;
}

QWidget* TcalcTamsel::buildSchedulePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("schedulePage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    auto addButton = [this, page, bar](C id) {
        auto* b = new QPushButton(m_controller->action(id)->text(), page);
        mirrorAction(b, m_controller->action(id));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    for (C id : {C::PagePrint, C::PageSetup, C::PageHeaderFooter, C::PageFonts, C::PageTotals,
                 C::PageToExcel, C::PageToWord})
        addButton(id);
    auto* exportButton = new QPushButton(QStringLiteral("E&xport..."), page);
    exportButton->setObjectName(QStringLiteral("btnExportReport"));
    exportButton->setToolTip(QStringLiteral("Export the schedule as PDF, images, HTML, CSV or text"));
    exportButton->setAutoDefault(false);
    // Export is not a command-table action; it calls the schedule page directly, so it has no menu
    // item or shortcut and its enabling is never updated.
    connect(exportButton, &QPushButton::clicked, this, [this] { m_schedule->exportReport(); });
    bar->addWidget(exportButton);
    bar->addStretch(1);
    auto addArrow = [this, page, bar](C id, const char* themeName, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(page);
        mirrorAction(b, m_controller->action(id));
        // The desktop theme's icon is used when it exists, else the style's standard icon.
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(themeName), style()->standardIcon(icon)));
        bar->addWidget(b);
    };
    addArrow(C::PageFirst, "go-first", QStyle::SP_MediaSkipBackward);
    addArrow(C::PagePrior, "go-previous", QStyle::SP_MediaSeekBackward);
    m_pageBox = new QLineEdit(page);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // The validator accepts 0, so the two handlers below take care of 0 and empty text.
    m_pageBox->setValidator(new QIntValidator(0, 99999, m_pageBox));
    m_pageBox->setFixedWidth(48);
    m_pageBox->setAlignment(Qt::AlignCenter);
    m_pageBox->setText(QStringLiteral("1"));
    connect(m_pageBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only user edits reach here, not setText from previewPageChanged, so showing the page
        // number does not jump again. Empty text or 0 gives n <= 0 and does nothing.
        const int n = text.toInt();
        if (n > 0)
            m_controller->gotoPreviewPage(n);
    });
    connect(m_pageBox, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box with 0 or nothing in it puts back the page the controller shows.
        if (m_pageBox->text().toInt() <= 0)
            m_pageBox->setText(QString::number(m_controller->previewPage()));
    });
    bar->addWidget(m_pageBox);
    addArrow(C::PageNext, "go-next", QStyle::SP_MediaSeekForward);
    addArrow(C::PageLast, "go-last", QStyle::SP_MediaSkipForward);
    column->addLayout(bar);
    m_preview = createPreview();
    m_preview->setParent(page);
    column->addWidget(m_preview, 1);
    return page;
}

QWidget* TcalcTamsel::buildChartsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("chartsPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    m_charts = createCharts();
    m_charts->setParent(page);
    column->addWidget(m_charts, 1);
    return page;
}

void TcalcTamsel::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(true);
    bar->setStatusTip(QStringLiteral("Status bar."));
    // Panel 0 shows status tips or "Ready", 1 the version text, 2 "Modified" and 3 the file name.
    // Only panel 3 stretches; resizeEvent fixes the widths of the other three.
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
    m_statusPanels[0]->setText(QString::fromLatin1(kReadyText));
    m_statusPanels[1]->setText(QString::fromLatin1(kStatusVersionText));
}

// --- the places of the page widgets --------------------------------------------------

// The input grid of the data page. Until the editing grid is mounted, a read-only table
// shows the rows.
QWidget* TcalcTamsel::createGrid() {
    auto* grid = new TInputGrid(*m_controller);
    // The grid reports a global position, so the row pop-up opens where the mouse was.
    connect(grid, &TInputGrid::rowMenuRequested, this,
            [this](const QPoint& globalPos) { m_rowPopup->popup(globalPos); });
    connect(grid, &TInputGrid::leaveToRateBox, this, [this] { m_rateBox->setFocus(); });
    connect(grid, &TInputGrid::compoundingChanged, this, [this] {
        // A compounding change in the grid is sent on as the controller's boxesChanged, and the
        // compute bar is refreshed at once.
        emit m_controller->boxesChanged();
        refreshComputeBar();
    });
    connect(grid, &TInputGrid::multipleLoansTyped, this,
            [this] { m_calcDialogs->multipleLoansWarning(); });
    return grid;
}

// The schedule preview of the amortization schedule page.
QWidget* TcalcTamsel::createPreview() {
    auto* preview = new TReportPreview;
    preview->setObjectName(QStringLiteral("schedulePreviewHost"));
    // The schedule page keeps a reference to the preview widget; m_schedule is what the Export
    // button calls.
    m_schedule = new TSchedulePage(*m_controller, *preview, this);
    return preview;
}

// The three charts of the charts page.
QWidget* TcalcTamsel::createCharts() {
    auto* charts = new TChartsView;
    charts->tabs()->setObjectName(QStringLiteral("chartTabs"));
    return charts;
}

// The charts fill when their page is shown and empty when it is left; Print Chart
// prints the tab shown; To Excel and To Word write the schedule for the office programs.
void TcalcTamsel::connectCharts() {
    TcalcController& c = *m_controller;
    // The static_cast needs m_charts to come from createCharts, so connectCharts may run only
    // after buildChartsPage.
    auto* charts = static_cast<TChartsView*>(m_charts);
    connect(&c, &TcalcController::chartsPageShown, charts, [this, charts] {
        // The values are computed from the current document each time the page is shown. Leaving
        // the page empties them.
        charts->showValues(chartValuesOf(m_controller->document()));
    });
    connect(&c, &TcalcController::chartsPageLeft, charts, &TChartsView::clear);
    connect(charts, &TChartsView::saveFailed, this,
            [this](const QString& text) { m_prompts->warning(text); });
    c.setHandler(C::FilePrintChart, [this, charts] {
        // Print Chart prints only while the charts page is shown; elsewhere it explains and does
        // nothing.
        if (m_controller->page() != TcalcController::ChartsPage)
            m_prompts->information(QStringLiteral("Please select a chart before printing."));
        else
            charts->printChart();
    });
    c.setHandler(C::PageToExcel, [this] {
        // A short-lived command object runs the export and is destroyed when the handler returns.
        TOfficeExportCommand(*m_controller, this).run(TOfficeExportCommand::Kind::Workbook);
    });
    c.setHandler(C::PageToWord, [this] {
        TOfficeExportCommand(*m_controller, this).run(TOfficeExportCommand::Kind::WordDocument);
    });
}

// ---------------------------------------------------------------------------------
// Wiring

void TcalcTamsel::connectController() {
    TcalcController& c = *m_controller;
    connectCharts();
    connect(&c, &TcalcController::captionChanged, this, [this](const QString& caption) {
        setWindowTitle(caption);
        // The status panel shows only the file name of the path, for example ".../loan.tm1" gives
        // "loan.tm1". A document without a file name clears the panel.
        m_statusPanels[3]->setText(m_controller->hasFileName()
                                       ? QFileInfo(m_controller->filePath()).fileName()
                                       : QString());
    });
    connect(&c, &TcalcController::documentReset, this, &TcalcTamsel::refreshComputeBar);
    connect(&c, &TcalcController::settingsChanged, this, &TcalcTamsel::refreshComputeBar);
    connect(&c, &TcalcController::viewOptionsChanged, this, &TcalcTamsel::applyViewOptions);
    connect(&c, &TcalcController::pageChanged, this, &TcalcTamsel::onPageChanged);
    // Tab clicks do not switch the page directly; onTabChanged asks the controller, which may
    // refuse.
    connect(m_pages, &QTabWidget::currentChanged, this, &TcalcTamsel::onTabChanged);
    connect(&c, &TcalcController::previewPageChanged, this,
            [this](int page) { m_pageBox->setText(QString::number(page)); });
    connect(&c, &TcalcController::helpTextChanged, this,
            [this](const QString& text) { m_helpBox->setPlainText(text); });
    connect(&c, &TcalcController::resetSizeRequested, this, &TcalcTamsel::resetToDefaultSize);
    // A close asked for by the controller goes through closeEvent like any other close.
    connect(&c, &TcalcController::closeRequested, this, &QWidget::close);
    connect(&c, &TcalcController::modifiedChanged, this,
            [this](bool on) { m_statusPanels[2]->setText(on ? QStringLiteral("Modified") : QString()); });
}

void TcalcTamsel::installSkinCommands() {
    TcalcController& c = *m_controller;
    c.setHandler(C::SelectSkin, [this, &c] {
        // The factory keeps the dialog under the key "skins". It is created on the first use, and
        // each later use gets the same dialog.
        auto& dlg = c.dialogs().dialog<TfrmSkinSettings>(
            QStringLiteral("skins"), [this] { return new TfrmSkinSettings(m_store, this); });
        // The list is reloaded from the dialog's current folder each time it opens, and the active
        // skin's file name is selected when it is listed.
        dlg.loadFolder(dlg.folder(), QFileInfo(TSkinEngine::instance().file()).fileName());
        dlg.finish(c.dialogs().exec(dlg));
        c.refreshEnabling();
        emit c.skinChanged();
    });
    c.setHandler(C::UnSkin, [this, &c] {
        try {
            // If unskin throws, the error is shown and the enabling and skinChanged still follow,
            // so the menus match whatever state the engine is left in.
            TSkinEngine::instance().unskin(m_store);
        } catch (const std::exception& e) {
            m_prompts->error(QString::fromStdString(e.what()));
        }
        c.refreshEnabling();
        emit c.skinChanged();
    });
}

void TcalcTamsel::onTabChanged(int index) {
    // When onPageChanged has just set the tab to the controller's page, there is nothing to ask.
    if (index == m_controller->page())
        return;
    // requestPage returns the page that is actually shown. If it differs, the tab goes back there
    // with its signals blocked, so this handler is not re-entered.
    const int shown = m_controller->requestPage(index);
    if (shown != index) {
        QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(shown);
    }
}

void TcalcTamsel::onPageChanged(int page) {
    {
        // The blocker stops onTabChanged from asking the controller for the page it has just
        // reported.
        QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(page);
    }
    // The whole Edit menu is enabled only on the data page.
    m_editMenu->menuAction()->setEnabled(page == TcalcController::DataPage);
    setProperty(kHelpTopicProperty, page == TcalcController::SchedulePage ? HelpTopic::Schedule
                                    : page == TcalcController::ChartsPage ? HelpTopic::Charts
                                                                          : HelpTopic::ClassicWindow);
    // The page is shown once this returns; focus its widget then.
    if (page == TcalcController::SchedulePage)
        QTimer::singleShot(0, m_preview, [this] { m_preview->setFocus(); });
}

void TcalcTamsel::applyViewOptions() {
    const TbufTamsel& doc = m_controller->document();
    m_toolBar->setVisible(doc.viewToolBar());
    statusBar()->setVisible(doc.viewStatusBar());
    m_computeBar->setVisible(doc.viewComputeSettings());
    m_helpBox->setVisible(doc.viewHelp());
    // Banding applies only when the grid widget is a TInputGrid; any other grid widget skips it.
    if (auto* grid = qobject_cast<TInputGrid*>(m_grid))
        grid->setBanding(doc.viewAlternateRowColor());
}

void TcalcTamsel::refreshComputeBar() {
    // The controller's text is translated under the "Tamsel" context at each refresh.
    m_computeBar->setText(QCoreApplication::translate(
        "Tamsel", TBoxRules::computeSettingsText(m_controller->document()).c_str()));
}

// ---------------------------------------------------------------------------------
// Start-up, size and placement

void TcalcTamsel::startUp(const QString& pathArgument) {
    m_pages->setCurrentIndex(TcalcController::DataPage);
    m_labelBox->setFocus();
    m_controller->setHelpText(QCoreApplication::translate("Tamsel", TBoxRules::kLabelHelp));
    TcalcController& c = *m_controller;
    // A path given on the command line takes precedence over Automatically Load Last.
    if (!pathArgument.isEmpty()) {
        c.openPath(pathArgument);
    } else if (c.action(C::AutoLoadLast)->isChecked() && m_store != nullptr) {
        // The last document is opened only when the option is checked and a store exists. After it
        // opens, the controller is told to forget its file path.
        if (c.openPath(c.lastDocumentPath()))
            c.forgetFilePath();
    }
    // Drops are accepted only from here on, so none can arrive before start-up has opened its
    // document.
    setAcceptDrops(true);
    c.refreshEnabling();
}

void TcalcTamsel::resetToDefaultSize() {
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(kDefaultWidth, kDefaultHeight);
}

void TcalcTamsel::restorePlacement() {
    if (m_store == nullptr)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1280 by 800 area stands in for the screen's available area.
    const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const WindowRect current{x(), y(), width(), height()};
    const WindowRect r = m_store->restoreWindowPosition(
        current, m_controller->placementSection(), false,
        WindowRect{avail.x(), avail.y(), avail.width(), avail.height()});
    move(r.left, r.top);
    // The restored size is at least the default width and at least 200 pixels high, whatever was
    // stored.
    resize(std::max(r.width, kDefaultWidth), std::max(r.height, 200));
}

void TcalcTamsel::savePlacement() {
    if (m_store == nullptr)
        return;
    // normalGeometry keeps the restored size of a maximized window; when it is invalid, the
    // current geometry is saved.
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    try {
        m_store->saveWindowPosition(WindowRect{g.x(), g.y(), g.width(), g.height()},
                                    m_controller->placementSection(), false);
    } catch (const std::exception& e) {
        m_prompts->error(QString::fromStdString(e.what()));
    }
}

// ---------------------------------------------------------------------------------
// Events

bool TcalcTamsel::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        QLabel* panel = m_statusPanels[0];
        const QString text = tip.isEmpty() ? QString::fromLatin1(kReadyText) : tip;
        // The tip is shortened with an ellipsis to fit the panel less 8 pixels, and the full text
        // goes into the panel's tooltip. A panel 8 pixels wide or less gets the text as it is.
        panel->setText(panel->width() > 8 ? panel->fontMetrics().elidedText(
                                                text, Qt::ElideRight, panel->width() - 8)
                                          : text);
        panel->setToolTip(text);
        // Returning true keeps the main window's default handling from writing the tip into the
        // status bar as well.
        return true;
    }
    return QMainWindow::event(e);
}

void TcalcTamsel::closeEvent(QCloseEvent* e) {
    // The auto-load and auto-save options are stored before the save question, so they are kept
    // even if the window stays open.
    m_controller->storeAutoLastOptions();
    const bool close = m_controller->askToSaveOnClose();
    // The closing steps run whatever the answer, so the last document is kept even when
    // the window stays open.
    m_controller->saveLastDocument();
    savePlacement();
    // Only the answer to the save question decides whether the window closes.
    if (close)
        e->accept();
    else
        e->ignore();
}

namespace {

// The first dropped file that is a cash-flow document, "" when there is none.
QString droppedDocument(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        const QString ext = QFileInfo(path).suffix().toLower();
        // The suffix is compared in lower case, so "LOAN.TM1" counts. Non-local URLs give an empty
        // path and are skipped, as are paths longer than 260 characters.
        if (!path.isEmpty() && path.size() <= 260 && (ext == QLatin1String("tm1") || ext == QLatin1String("rv5")))
            return path;
    }
    return {};
}

} // namespace

void TcalcTamsel::dragEnterEvent(QDragEnterEvent* e) {
    // A drag with no usable document is not accepted, so dropping it does nothing.
    if (!droppedDocument(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TcalcTamsel::dropEvent(QDropEvent* e) {
    const QString path = droppedDocument(e->mimeData());
    if (path.isEmpty())
        return;
    // The drop is accepted before the save question, so it counts as handled even when the user
    // then cancels.
    e->acceptProposedAction();
    // When the user cancels, the current document stays open and the dropped file is not opened.
    if (!m_controller->askToSaveChanges(PromptKindForSave::Warning))
        return;
    m_controller->openPath(path);
    m_controller->refreshEnabling();
}

void TcalcTamsel::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Panels 0 to 2 each take 170/868 of the bar.
    const int w = statusBar()->width();
    for (int i = 0; i < 3; ++i)
        m_statusPanels[i]->setFixedWidth(static_cast<int>(std::lround(w * 170.0 / 868.0)));
}

void TcalcTamsel::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // This runs only on the first show; later shows, for example after being minimized, do
    // nothing.
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The tip of the day once the window is on the screen. Then the window asks for the
    // keyboard: without a window manager to give it (a bare X server) it would take
    // typed keys but no shortcut such as Ctrl+S or F9.
    QTimer::singleShot(0, this, [this] {
        // The tips open through the Tips command, the same path the Help menu takes.
        if (TfrmTips::showAtStart(m_store))
            m_controller->trigger(C::Tips);
        activateWindow();
    });
}
