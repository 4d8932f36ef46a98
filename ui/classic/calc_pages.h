// The pieces both calculator windows build the same way: the menus from the command
// table, toolbar pictures, buttons that mirror a command, the dialogs of the commands,
// the amortization schedule page and the charts page. A window calls these and mounts the
// results; no window lays out its own copy.
#pragma once

#include "classic/calc_commands.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class QDragEnterEvent;
class QDropEvent;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMimeData;
class QTabWidget;
class QToolBar;
class QToolButton;
class TbufTamsel;
class QWidget;
class TAppInfoXML;
class TcalcController;
class TCalcDialogs;
class TChartsView;
class TDialogFactory;
class TPrompts;
class TSchedulePage;

// The row commands of `window`, and the dialogs its commands open: the APR commands, the
// calculator dialogs and the report setup dialogs, run through `dialogs`.
TCalcDialogs* installCalcDialogs(TcalcController& controller, TDialogFactory& dialogs,
                                 QWidget* window);

// The button runs the action and follows its enabling and hint.
void mirrorAction(QAbstractButton* button, QAction* action);

// A toolbar button that takes `action` as its own (caption, picture, hint, enabling);
// named "tb" + the command's name. The picture shows on the toolbar only.
QToolButton* addCommandButton(QToolBar* bar, QAction* action, const QIcon& icon);

// A toolbar picture from the desktop's icon theme (Adwaita when the desktop names none),
// else our own: the caption's first letter on a light tile.
QIcon toolbarIcon(const char* themeName, const QString& caption);

// Fills `bar` with the menus of the command table, separators between the groups, and
// adds the keys of hidden commands to `window`. `skip` leaves items out; `extra` is
// asked after each item whether window-own actions follow it in the same menu. Returns
// the Edit menu.
struct CalcMenuHooks {
    std::function<bool(CalcCommand)> skip;
    std::function<QList<QAction*>(CalcCommand)> after;
};
QMenu* buildCalcMenus(QMenuBar* bar, QWidget* window, TcalcController& controller,
                      const CalcMenuHooks& hooks = {});

// The row pop-up menu the grid opens on a used row.
QMenu* buildRowPopupMenu(QWidget* window, TcalcController& controller);

// A window's placement from and to its section of the settings store (`store` may be
// null: nothing is kept). Failures to write are shown through `prompts`.
void restoreWindowPlacement(QWidget* window, TAppInfoXML* store, const std::string& section,
                            int minimumWidth);
void saveWindowPlacement(QWidget* window, TAppInfoXML* store, const std::string& section,
                         TPrompts& prompts);

// The three pages follow the controller: a tab clicked asks for its page (which may
// refuse it), a page shown selects its tab, enables the Edit menu only on the data page,
// names the help topic and focuses the preview.
void connectPageTabs(TcalcController& controller, QTabWidget* pages, QMenu* editMenu,
                     QWidget* window, QWidget* preview, int dataPageHelpTopic);

// The first dropped file that is a cash-flow document (".tm1" or ".rv5"), "" when there
// is none.
QString droppedDocument(const QMimeData* data);
// A drag is taken only when it carries a cash-flow document.
void acceptDocumentDrag(QDragEnterEvent* e);
// Opens the dropped document once the changes in hand are saved or given up; true when
// it was opened.
bool openDroppedDocument(TcalcController& controller, QDropEvent* e);

// The prompts and dialog factory a window runs with: those handed in or, where none was,
// its own message boxes and modal dialogs.
class TWindowServices {
public:
    TWindowServices(QWidget* window, TPrompts* prompts, TDialogFactory* dialogs);
    ~TWindowServices();
    TPrompts& prompts() const { return *m_prompts; }
    TDialogFactory& dialogs() const { return *m_dialogs; }

private:
    std::unique_ptr<TPrompts> m_ownPrompts;
    std::unique_ptr<TDialogFactory> m_ownDialogs;
    TPrompts* m_prompts;
    TDialogFactory* m_dialogs;
};

// "Select Skins..." and "UnSkin".
void installSkinCommands(TcalcController& controller, TAppInfoXML* store, QWidget* window,
                         TPrompts& prompts);

// The compute settings bar's text: two blanks, the method and the year length.
QString computeSettingsText(const TbufTamsel& doc);

// The "Amortization Schedule" page: the page buttons, the page box, the preview.
struct SchedulePageParts {
    QWidget* page = nullptr;
    QWidget* preview = nullptr;
    TSchedulePage* schedule = nullptr;
    QLineEdit* pageBox = nullptr;
};
SchedulePageParts buildCalcSchedulePage(TcalcController& controller, QWidget* window);

// The "Charts" page with its three charts, filled when the page is shown and emptied
// when it is left; Print Chart, To Excel and To Word are wired to it.
TChartsView* buildCalcChartsPage(TcalcController& controller, TPrompts& prompts, QWidget* window,
                                 QWidget** page);
