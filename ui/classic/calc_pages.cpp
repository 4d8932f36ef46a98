/*
 * Assembles the calculator window around its controller. It builds the menus and the row popup
 * from the command table, creates the schedule and charts pages, and installs the dialog, chart,
 * export and skin handlers. It also saves and restores the window's placement, keeps the page tabs
 * in step, and accepts dropped documents. Buttons mirror the controller's actions, so enabling and
 * triggering always follow the action. The controller is the shared hub: handlers are registered
 * on it with setHandler, and its signals (pageChanged, previewPageChanged, chartsPageShown) drive
 * the widgets.
 */
#include "classic/calc_pages.h"

#include "classic/apr_commands.h"
#include "classic/calc_controller.h"
#include "classic/calc_dialogs.h"
#include "charts_view.h"
#include "classic/office_export_command.h"
#include "shell/prompts.h"
#include "report_windows/report_setup_dialogs.h"
#include "report_from_document.h"
#include "report_preview.h"
#include "classic/schedule_page.h"
#include "grid/row_edit_commands.h"
#include "app_info_xml.h"
#include "box_rules.h"
#include "buf_tamsel.h"
#include "shell/dialog_factory.h"
#include "shell/gettext_translator.h"
#include "shell/help_viewer.h"
#include "masks.h"
#include "shell/skin_settings.h"
#include "shell/wait_cursor.h"
#include "report_windows/tamsel_compare_dlg.h"
#include "dialogs/tamsel_extra_payments_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QTimer>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using C = CalcCommand;

// Uses the same "Tamsel" context as the QT_TRANSLATE_NOOP marks in buildCalcMenus, so the marked
// titles find their translations.
QString tr(const char* text) { return QCoreApplication::translate("Tamsel", text); }

// The first item of each group of a menu: a separator goes before it.
bool startsGroup(C id) {
    switch (id) {
    case C::FilePrintSetup:
    case C::FileRecent1:
    case C::FileWizard:
    case C::FileExit:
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
        return true;
    default:
        return false;
    }
}

// The schedule page's bar: the report buttons, then the page buttons on the same line
// where the page is wide enough for both, else on a line of their own below.
class TScheduleBarWrap : public QObject {
public:
    // m_oneLine is the width needed for both groups side by side: report 500 + spacing 6 + paging
    // 150 + margins 4 + 4 = 664. The page may shrink to the wider group plus margins (508);
    // place(true) sets the first layout before any resize.
    TScheduleBarWrap(QWidget* page, QGridLayout* bar, QHBoxLayout* buttons, QHBoxLayout* pages)
        : QObject(page), m_page(page), m_bar(bar), m_pages(pages) {
        const QMargins m = page->layout()->contentsMargins();
        const int report = buttons->sizeHint().width();
        const int paging = pages->sizeHint().width();
        m_oneLine = report + bar->horizontalSpacing() + paging + m.left() + m.right();
        page->setMinimumWidth(std::max(report, paging) + m.left() + m.right());
        page->installEventFilter(this);
        place(true);
    }

protected:
    // Returning false lets the resize go on to the page's own handling; the filter only watches
    // it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_page && e->type() == QEvent::Resize)
            place(m_page->width() >= m_oneLine);
        return false;
    }

private:
    void place(bool oneLine) {
        // m_placed forces the first call through; after that, a resize that keeps the same
        // arrangement changes nothing.
        if (m_placed && oneLine == m_oneLineNow)
            return;
        // The page buttons are detached first, then put back either in column 1 of row 0 or on row
        // 1 spanning both columns.
        m_bar->removeItem(m_pages);
        if (oneLine)
            m_bar->addLayout(m_pages, 0, 1, Qt::AlignRight);
        else
            m_bar->addLayout(m_pages, 1, 0, 1, 2, Qt::AlignRight);
        m_placed = true;
        m_oneLineNow = oneLine;
    }

    QWidget* m_page;
    QGridLayout* m_bar;
    QHBoxLayout* m_pages;
    int m_oneLine = 0;
    bool m_placed = false;
    bool m_oneLineNow = true;
};

} // namespace

// The button's name replaces the action name's first three characters with "btn" (an action named
// xyzPrint gives btnPrint). Clicking triggers the action, and enabling follows the action's
// changed signal; the caption is left to the caller.
void mirrorAction(QAbstractButton* b, QAction* a) {
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    b->setStatusTip(a->statusTip());
    b->setToolTip(a->toolTip());
    b->setEnabled(a->isEnabled());
    QObject::connect(b, &QAbstractButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
}

// The icon goes on the action but is hidden in menus. The button takes text, enabling and
// triggering from its default action and is named "tb" plus the action name minus its first three
// characters.
QToolButton* addCommandButton(QToolBar* bar, QAction* a, const QIcon& icon) {
    a->setIcon(icon);
    a->setIconVisibleInMenu(false);
    auto* b = new QToolButton(bar);
    b->setDefaultAction(a);
    b->setObjectName(QStringLiteral("tb") + a->objectName().mid(3));
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

// Runs once per process. With no icon theme, or only hicolor, it switches the whole application to
// Adwaita before any lookup.
QIcon toolbarIcon(const char* themeName, const QString& caption) {
    static const bool themed = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themed);
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!icon.isNull())
        return icon;
    // With no theme icon, it draws a 40×30 tile with a rounded box and the caption's first letter
    // after '&' is removed: "&Print" gives "P".
    QPixmap tile(40, 30);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xdd, 0xe3, 0xf0));
    p.setPen(QPen(QColor(0x8a, 0x94, 0xab), 1));
    p.drawRoundedRect(QRectF(7.5, 0.5, 25, 29), 4, 4);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(QRect(7, 0, 26, 30), Qt::AlignCenter,
               QString(caption).remove(QLatin1Char('&')).left(1));
    return QIcon(tile);
}

// The menus are built in the fixed order below. For each one, the whole command table is walked
// and the actions of that menu are added in table order, unless hooks.skip rejects them. The Edit
// menu is returned for connectPageTabs.
QMenu* buildCalcMenus(QMenuBar* bar, QWidget* window, TcalcController& c,
                      const CalcMenuHooks& hooks) {
    struct MenuDef {
        CalcMenu menu;
        const char* title;
    };
    static const MenuDef menus[] = {
        {CalcMenu::File, QT_TRANSLATE_NOOP("Tamsel", "&File")},
        {CalcMenu::Edit, QT_TRANSLATE_NOOP("Tamsel", "&Edit")},
        {CalcMenu::Preferences, QT_TRANSLATE_NOOP("Tamsel", "Preferences")},
        {CalcMenu::View, QT_TRANSLATE_NOOP("Tamsel", "&View")},
        {CalcMenu::Compute, QT_TRANSLATE_NOOP("Tamsel", "&Compute")},
        {CalcMenu::Settings, QT_TRANSLATE_NOOP("Tamsel", "&Settings")},
        {CalcMenu::Skins, QT_TRANSLATE_NOOP("Tamsel", "Skins")},
        {CalcMenu::Help, QT_TRANSLATE_NOOP("Tamsel", "&Help")},
    };
    QMenu* editMenu = nullptr;
    // The recent files stand between two separators that go when there are none.
    QList<QAction*> recentSeparators;
    for (const MenuDef& def : menus) {
        QMenu* menu = bar->addMenu(tr(def.title));
        // Object names stay the untranslated captions: tests and skins find menus by them.
        menu->setObjectName(QStringLiteral("menu") +
                            QString::fromLatin1(def.title).remove(QLatin1Char('&')));
        if (def.menu == CalcMenu::Edit)
            editMenu = menu;
        for (const CalcCommandInfo& info : calcCommandTable()) {
            if (info.menu != def.menu || (hooks.skip && hooks.skip(info.id)))
                continue;
            // A skipped command adds no separator. The separators before FileRecent1 and
            // FileWizard are kept so they can hide along with the recent files.
            if (startsGroup(info.id)) {
                QAction* separator = menu->addSeparator();
                if (info.id == C::FileRecent1 || info.id == C::FileWizard)
                    recentSeparators << separator;
            }
            menu->addAction(c.action(info.id));
            if (hooks.after)
                for (QAction* a : hooks.after(info.id))
                    menu->addAction(a);
        }
    }
    // The separators follow the first recent-file action's visibility from now on. The window is
    // the connection's context, so the link ends with it. The immediate call sets the initial
    // state.
    QAction* newest = c.action(C::FileRecent1);
    const auto showSeparators = [newest, recentSeparators] {
        for (QAction* separator : recentSeparators)
            separator->setVisible(newest->isVisible());
    };
    QObject::connect(newest, &QAction::changed, window, showSeparators);
    showSeparators();
    // Keys of items that are in no menu still work anywhere in the window.
    for (const CalcCommandInfo& info : calcCommandTable())
        if (info.menu == CalcMenu::Hidden || info.menu == CalcMenu::PageBar)
            window->addAction(c.action(info.id));
    return editMenu;
}

// Separators before Insert, Expand and RowDialog split the nine commands into four groups.
QMenu* buildRowPopupMenu(QWidget* window, TcalcController& c) {
    auto* popup = new QMenu(window);
    popup->setObjectName(QStringLiteral("rowPopupMenu"));
    for (C id : {C::PopCut, C::PopCopy, C::PopPaste, C::PopInsert, C::PopDelete, C::PopExpand,
                 C::PopSort, C::PopRowDialog, C::PopEventNames}) {
        if (id == C::PopInsert || id == C::PopExpand || id == C::PopRowDialog)
            popup->addSeparator();
        popup->addAction(c.action(id));
    }
    return popup;
}

// The report opener captures c and dialogs by reference, so both must outlive the returned object.
// It reads the date mask at each call, so it follows the current document's masks.
TCalcDialogs* installCalcDialogs(TcalcController& c, TDialogFactory& dialogs, QWidget* window) {
    installAprCommands(c, window);
    installExtraPaymentsCommand(c, window);
    installCompareCommand(c, window);
    // The row commands come first: the grid and the dialogs find them on the controller.
    new TRowEditCommands(c);
    auto* calcDialogs = new TCalcDialogs(c, window);
    calcDialogs->setReportDialogOpener(
        [&c, &dialogs, window](TfrmSetup::ReportDialog which, TReportSettings& s) {
            return runReportSetupDialog(which, s, dialogs, window,
                                        c.document().textFormat().masks().dateMask());
        });
    return calcDialogs;
}

// Lays out the report buttons, the export button, the page arrows with the page box, and then the
// preview below them. The page is created without a parent and returned in parts for the caller to
// place.
SchedulePageParts buildCalcSchedulePage(TcalcController& c, QWidget* window) {
    SchedulePageParts parts;
    auto* page = new QWidget;
    parts.page = page;
    page->setObjectName(QStringLiteral("schedulePage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    auto* pageButtons = new QHBoxLayout;
    pageButtons->setSpacing(4);
    // Tool buttons, narrower than push buttons: the bar fits a small screen in any language.
    const auto textButton = [page, bar](const QString& caption) {
        auto* b = new QToolButton(page);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    // These seven buttons take their captions from the actions' texts and mirror everything else.
    for (C id : {C::PagePrint, C::PageSetup, C::PageHeaderFooter, C::PageFonts, C::PageTotals,
                 C::PageToExcel, C::PageToWord})
        mirrorAction(textButton(c.action(id)->text()), c.action(id));
    QToolButton* exportButton = textButton(tr("E&xport..."));
    exportButton->setObjectName(QStringLiteral("btnExportReport"));
    exportButton->setToolTip(tr("Export the schedule as PDF, images, HTML, CSV or text"));
    bar->addStretch(1);
    auto addArrow = [&c, page, pageButtons](C id, const char* themeName,
                                            QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(page);
        mirrorAction(b, c.action(id));
        // A theme icon is preferred; otherwise the style's standard icon is used.
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(themeName), page->style()->standardIcon(icon)));
        pageButtons->addWidget(b);
    };
    addArrow(C::PageFirst, "go-first", QStyle::SP_MediaSkipBackward);
    addArrow(C::PagePrior, "go-previous", QStyle::SP_MediaSeekBackward);
    auto* pageBox = new QLineEdit(page);
    parts.pageBox = pageBox;
    pageBox->setObjectName(QStringLiteral("pageBox"));
    // The validator admits 0 and an empty box while typing. Only a positive number jumps (typing
    // "12" jumps to page 1, then 12), and leaving the box with 0 or nothing restores the current
    // page.
    pageBox->setValidator(new QIntValidator(0, 99999, pageBox));
    pageBox->setFixedWidth(48);
    pageBox->setAlignment(Qt::AlignCenter);
    pageBox->setText(QStringLiteral("1"));
    QObject::connect(pageBox, &QLineEdit::textEdited, &c, [&c](const QString& text) {
        const int n = text.toInt();
        if (n > 0)
            c.gotoPreviewPage(n);
    });
    QObject::connect(pageBox, &QLineEdit::editingFinished, &c, [&c, pageBox] {
        if (pageBox->text().toInt() <= 0)
            pageBox->setText(QString::number(c.previewPage()));
    });
    // setText does not emit textEdited, so the controller's page updates never loop back into
    // gotoPreviewPage.
    QObject::connect(&c, &TcalcController::previewPageChanged, pageBox,
                     [pageBox](int n) { pageBox->setText(QString::number(n)); });
    pageButtons->addWidget(pageBox);
    addArrow(C::PageNext, "go-next", QStyle::SP_MediaSeekForward);
    addArrow(C::PageLast, "go-last", QStyle::SP_MediaSkipForward);
    auto* bars = new QGridLayout;
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setVerticalSpacing(2);
    bars->addLayout(bar, 0, 0);
    column->addLayout(bars);
    // Created only after both button rows are filled, since its constructor measures their size
    // hints. The page becomes its parent.
    new TScheduleBarWrap(page, bars, bar, pageButtons);
    auto* preview = new TReportPreview(page);
    preview->setObjectName(QStringLiteral("schedulePreviewHost"));
    parts.preview = preview;
    parts.schedule = new TSchedulePage(c, *preview, window);
    QObject::connect(exportButton, &QToolButton::clicked, parts.schedule,
                     [schedule = parts.schedule] { schedule->exportReport(); });
    column->addWidget(preview, 1);
    return parts;
}

// The page goes out through pageOut. The charts are filled from the document each time the page is
// shown and cleared when it is left.
TChartsView* buildCalcChartsPage(TcalcController& c, TPrompts& prompts, QWidget* window,
                             QWidget** pageOut) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("chartsPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    auto* charts = new TChartsView(page);
    charts->tabs()->setObjectName(QStringLiteral("chartTabs"));
    column->addWidget(charts, 1);
    *pageOut = page;

    QObject::connect(&c, &TcalcController::chartsPageShown, charts,
                     [&c, charts] { charts->showValues(chartValuesOf(c.document())); });
    QObject::connect(&c, &TcalcController::chartsPageLeft, charts, &TChartsView::clear);
    QObject::connect(charts, &TChartsView::saveFailed, window,
                     [&prompts](const QString& text) { prompts.warning(text); });
    // Printing refuses with a message unless the charts page is current. The dialog runs through
    // the factory, and the wait cursor stays up only while the chart renders.
    c.setHandler(C::FilePrintChart, [&c, &prompts, charts] {
        if (c.page() != TcalcController::ChartsPage) {
            prompts.information(tr("Please select a chart before printing."));
            return;
        }
        // The print dialog through the window's factory, like every other dialog.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintDialog dialog(&printer, charts);
        dialog.setObjectName(QStringLiteral("printChartDialog"));
        if (c.dialogs().exec(dialog) != QDialog::Accepted)
            return;
        TWaitCursor wait;
        charts->renderCurrent(&printer);
    });
    // These handlers serve the PageToExcel and PageToWord actions that the schedule page's buttons
    // mirror; each run builds a fresh export command.
    c.setHandler(C::PageToExcel, [&c, window] {
        TOfficeExportCommand(c, window).run(TOfficeExportCommand::Kind::Workbook);
    });
    c.setHandler(C::PageToWord, [&c, window] {
        TOfficeExportCommand(c, window).run(TOfficeExportCommand::Kind::WordDocument);
    });
    return charts;
}

// Without a store, the window keeps its current geometry. Screen bounds come from the primary
// screen (1280×800 if there is none), and the current geometry is passed as the default.
void restoreWindowPlacement(QWidget* window, TAppInfoXML* store, const std::string& section,
                            int minimumWidth) {
    if (store == nullptr)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const WindowRect current{window->x(), window->y(), window->width(), window->height()};
    const WindowRect r = store->restoreWindowPosition(
        current, section, false, WindowRect{avail.x(), avail.y(), avail.width(), avail.height()});
    window->move(r.left, r.top);
    // The size has a floor: a stored 300×150 with minimumWidth 640 becomes 640×200.
    window->resize(std::max(r.width, minimumWidth), std::max(r.height, 200));
}

void saveWindowPlacement(QWidget* window, TAppInfoXML* store, const std::string& section,
                         TPrompts& prompts) {
    if (store == nullptr)
        return;
    // The normal geometry is used while it is valid, so the size before maximizing is what gets
    // saved. A failure to save is shown as an error and not rethrown.
    const QRect g = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    try {
        store->saveWindowPosition(WindowRect{g.x(), g.y(), g.width(), g.height()}, section, false);
    } catch (const std::exception& e) {
        prompts.error(QString::fromStdString(e.what()));
    }
}

void connectPageTabs(TcalcController& c, QTabWidget* pages, QMenu* editMenu, QWidget* window,
                     QWidget* preview, int dataPageHelpTopic) {
    // A tab click asks the controller for that page. If the controller shows another one, the tab
    // is moved back with signals blocked so this handler does not run again; a tab already
    // matching the page is ignored.
    QObject::connect(pages, &QTabWidget::currentChanged, window, [&c, pages](int index) {
        if (index == c.page())
            return;
        const int shown = c.requestPage(index);
        if (shown != index) {
            QSignalBlocker block(pages);
            pages->setCurrentIndex(shown);
        }
    });
    // The tab follows the controller silently, and the Edit menu is enabled only on the data page.
    // The help topic is the schedule or charts topic, else the data page's topic from the caller.
    QObject::connect(&c, &TcalcController::pageChanged, window,
                     [pages, editMenu, window, preview, dataPageHelpTopic](int page) {
        {
            QSignalBlocker block(pages);
            pages->setCurrentIndex(page);
        }
        editMenu->menuAction()->setEnabled(page == TcalcController::DataPage);
        window->setProperty(kHelpTopicProperty,
                            page == TcalcController::SchedulePage ? HelpTopic::Schedule
                            : page == TcalcController::ChartsPage ? HelpTopic::Charts
                                                                  : dataPageHelpTopic);
        // The page is shown once this returns; focus its widget then.
        if (page == TcalcController::SchedulePage)
            QTimer::singleShot(0, preview, [preview] { preview->setFocus(); });
    });
}

void installSkinCommands(TcalcController& c, TAppInfoXML* store, QWidget* window,
                         TPrompts& prompts) {
    // The factory's "skins" dialog is reloaded from its folder with the current skin file
    // selected. The exec result goes to finish(), and enabling is refreshed and skinChanged
    // emitted whether or not it was accepted.
    c.setHandler(C::SelectSkin, [store, window, &c] {
        auto& dlg = c.dialogs().dialog<TfrmSkinSettings>(
            QStringLiteral("skins"), [store, window] { return new TfrmSkinSettings(store, window); });
        dlg.loadFolder(dlg.folder(), QFileInfo(TSkinEngine::instance().file()).fileName());
        dlg.finish(c.dialogs().exec(dlg));
        c.refreshEnabling();
        emit c.skinChanged();
    });
    // A failed unskin is shown as an error; enabling and skinChanged are refreshed either way.
    c.setHandler(C::UnSkin, [store, &c, &prompts] {
        try {
            TSkinEngine::instance().unskin(store);
        } catch (const std::exception& e) {
            prompts.error(QString::fromStdString(e.what()));
        }
        c.refreshEnabling();
        emit c.skinChanged();
    });
}

// The rules build UTF-8 text through translatedUtf8, and it is converted to a QString here.
QString computeSettingsText(const TbufTamsel& doc) {
    return QString::fromStdString(TBoxRules::computeSettingsText(doc, translatedUtf8));
}

// Returns the first URL that is a local file with a tm1 or rv5 suffix (any case) and a path of at
// most 260 characters. Non-local URLs give an empty path and are skipped. If none qualifies, an
// empty string is returned.
QString droppedDocument(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        const QString ext = QFileInfo(path).suffix().toLower();
        if (!path.isEmpty() && path.size() <= 260 &&
            (ext == QLatin1String("tm1") || ext == QLatin1String("rv5")))
            return path;
    }
    return {};
}

void acceptDocumentDrag(QDragEnterEvent* e) {
    if (!droppedDocument(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

bool openDroppedDocument(TcalcController& controller, QDropEvent* e) {
    const QString path = droppedDocument(e->mimeData());
    if (path.isEmpty())
        return false;
    // The drop is accepted as soon as a document path is found, before the save prompt. Declining
    // that prompt returns false without opening anything.
    e->acceptProposedAction();
    if (!controller.askToSaveChanges(PromptKindForSave::Warning))
        return false;
    const bool opened = controller.openPath(path);
    controller.refreshEnabling();
    return opened;
}

// Missing services are filled with owned defaults: message-box prompts on the window and a new
// dialog factory. Given ones are only borrowed, and neither pointer is null afterwards.
TWindowServices::TWindowServices(QWidget* window, TPrompts* prompts, TDialogFactory* dialogs) {
    if (prompts == nullptr) {
        m_ownPrompts = std::make_unique<TMessageBoxPrompts>(window);
        prompts = m_ownPrompts.get();
    }
    if (dialogs == nullptr) {
        m_ownDialogs = std::make_unique<TDialogFactory>();
        dialogs = m_ownDialogs.get();
    }
    m_prompts = prompts;
    m_dialogs = dialogs;
}

// Destroys only the owned prompts and factory, if any; borrowed ones are left alone.
TWindowServices::~TWindowServices() = default;
