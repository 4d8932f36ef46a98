// The controller of one calculator window: it owns the document, the window's state and
// flags, and every command as a QAction with its work. The classic window and the wizard
// only lay out pages and show these actions (menus, toolbar, buttons); no command is
// written twice and none is wired by a window.
//
// How the other pieces of a window hook on:
// - the input grid reads and writes document() through its own model, reports the
//   current row and selection (setCurrentRow, setSelectedRows), calls markEdited() after
//   every change and listens to rowsChanged() to refresh itself;
// - the preview builds the schedule report on schedulePageShown(), tells the page count
//   with setPreviewPageCount() and follows previewPageChanged();
// - the charts fill themselves on chartsPageShown() and clear on chartsPageLeft();
// - the controller installs the work of every command itself (file commands, dialogs,
//   help, skins); only the commands of the schedule and charts pages are plugged in with
//   setHandler() by those pages, which both windows build the same way;
// - what a command needs from the face showing it is a signal: newDocumentStarted()
//   (focus), faceSwitchRequested(), closeRequested(), resetSizeRequested();
// - every message box goes through prompts(), every modal dialog through dialogs().
#pragma once

#include "classic/calc_commands.h"

#include <QObject>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QUndoStack;
class QWidget;
class TAppInfoXML;
class TbufTamsel;
class TCalcDialogs;
class TDialogFactory;
class TFileCommands;
class TPrompts;
class TRowEditCommands;

// New and closing ask with a question mark, Open and dropped files with a warning.
enum class PromptKindForSave { Question, Warning };

// Which calculator window a controller serves: its caption, settings section and
// placement differ, the commands are the same.
enum class CalcFace { Classic, Wizard };

class TcalcController : public QObject {
    Q_OBJECT
public:
    enum Page { DataPage = 0, SchedulePage = 1, ChartsPage = 2 };

    // `store` may be null (nothing persists). The prompts and the dialog factory must
    // outlive the controller. `window` (may be null) owns the controller and the dialogs
    // its commands open.
    TcalcController(TAppInfoXML* store, TPrompts& prompts, TDialogFactory& dialogs,
                    QWidget* window = nullptr, CalcFace face = CalcFace::Classic);
    ~TcalcController() override;

    TbufTamsel& document() { return *m_doc; }
    const TbufTamsel& document() const { return *m_doc; }
    TAppInfoXML* store() const { return m_store; }
    TPrompts& prompts() const { return m_prompts; }
    TDialogFactory& dialogs() const { return m_dialogs; }

    // The row commands (shared by every face of the window); the window that shows the
    // controller makes them.
    TRowEditCommands& rowEdits() { return *m_rowEdits; }
    TRowEditCommands* rowEditsIfAny() const { return m_rowEdits; }
    void setRowEdits(TRowEditCommands* edits) { m_rowEdits = edits; }
    // The window's undo steps: row commands, cell edits, label typing, row dialogs. New,
    // Open and a page change clear it.
    QUndoStack& undoStack() const { return *m_undoStack; }
    // The row dialog of `row` (points and fees, special series, rate change); false when
    // none ran or it was cancelled.
    bool runRowDialog(int row);
    void setRowDialogRunner(std::function<bool(int row)> runner) {
        m_rowDialogRunner = std::move(runner);
    }
    // Open, Save, Save As and the recent files.
    TFileCommands& fileCommands() { return *m_fileCommands; }
    // The event, rounding and settings dialogs (also opened by the boxes and the grid).
    TCalcDialogs& calcDialogs() { return *m_calcDialogs; }

    // --- commands -------------------------------------------------------------------
    QAction* action(CalcCommand id) const { return m_actions[index(id)]; }
    // Replaces what a command does when triggered.
    void setHandler(CalcCommand id, std::function<void()> handler);
    // Triggers a command as the user would (nothing happens while it is disabled).
    void trigger(CalcCommand id);
    // Recomputes every rule-driven enabling: row count, page, skins, calculation.
    void refreshEnabling();
    // A window's own enabling rules, applied after the common ones on every refresh.
    void setEnablingRules(std::function<void()> rules) { m_enablingRules = std::move(rules); }
    // Asked before every command runs: a face takes the value of the box being typed in
    // (as leaving it would); false (the value was refused) stops the command.
    void setCommandGuard(std::function<bool()> guard) { m_commandGuard = std::move(guard); }
    // What the New command makes once the changes are saved or given up: newDocument()
    // unless a face makes its own kind of new document.
    void setNewDocumentRule(std::function<void()> rule) { m_newDocumentRule = std::move(rule); }

    // --- window identity --------------------------------------------------------------
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("Tamsel", "Tamsel! Classic");
    static constexpr const char* kWizardTitle = QT_TRANSLATE_NOOP("Tamsel", "Tamsel! Wizard");
    static constexpr int kWindowNumber = 1;
    CalcFace face() const { return m_face; }
    // "Tamsel! Classic 1", or with a file "Tamsel! Classic  - [name.tm1]" (the wizard
    // likewise with "Tamsel! Wizard").
    QString caption() const { return m_caption; }
    // The settings section of the window's placement ("TamselNWMain1").
    std::string placementSection() const;

    // --- flags ------------------------------------------------------------------------
    bool isModified() const { return m_modified; }
    bool resultsCurrent() const { return m_resultsCurrent; }
    bool calculationSucceeded() const { return m_calcSucceeded; }
    bool hasFileName() const { return m_hasFileName; }
    QString filePath() const { return m_filePath; }
    // The regional settings (a locale name) the open file was read under when they are
    // not the user's own; empty otherwise, and again once the file is saved.
    QString readAs() const { return m_readAs; }
    // The status bar's file panel: the file's name and, for a file read under other
    // regional settings, which ones; its tool tip says what saving does.
    QString fileStatusText() const;
    QString fileStatusTip() const;
    bool dateChecking() const { return m_dateChecking; }
    void setDateChecking(bool on) { m_dateChecking = on; }
    // An edit: modified, results no longer current.
    void markEdited();
    void setModified(bool on);

    // --- rows the grid points at --------------------------------------------------------
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    int selectionFirst() const { return m_selFirst; }
    int selectionLast() const { return m_selLast; }
    void setSelectedRows(int first, int last);
    bool allRowsSelected() const { return m_allRowsSelected; }
    void setAllRowsSelected(bool on) { m_allRowsSelected = on; }
    // The grid tells that the document's rows changed under it (refresh enabling).
    void rowsEdited();

    // --- rate and label boxes -------------------------------------------------------------
    // The annual rate in percent as the rate box shows it; "Unknown" text marks it.
    double annualRate() const { return m_annualRate; }
    QString rateText() const;
    // Takes the rate box's text: "Unknown" (in any case) or a number; sets the
    // document's rate and its unknown flag. Returns false for text that is no number.
    bool setRateText(const QString& text);
    // The same from a number: a magnitude above 1000 % is taken as 0.
    void setRate(double percent, bool unknown);
    QString rateTextBeforeCalculation() const { return m_rateTextBeforeCalc; }
    QString labelText() const;
    void setLabelText(const QString& text);
    // The trimmed label and the annual rate into the document (before a calculation or
    // a save).
    void storeBoxesInDocument();

    // --- calculation ----------------------------------------------------------------------
    // The Calculate command: returns whether it succeeded; on failure the message has
    // been shown and the rows are as they were.
    bool calculate();
    // Restore Unknowns: only after a successful calculation.
    void restoreUnknowns();

    // --- pages ------------------------------------------------------------------------------
    int page() const { return m_page; }
    // Asks to show `to`. Leaving the data page calculates; the charts need a computed
    // schedule. Returns the page now shown (which may be another one).
    int requestPage(int to);
    int previewPage() const { return m_previewPage; }
    int previewPageCount() const { return m_previewPageCount; }
    void setPreviewPageCount(int count);
    // Moves the preview to `page`, kept within 1 and the page count.
    void gotoPreviewPage(int page);

    // --- documents --------------------------------------------------------------------------
    // A new, empty document with one row (no question asked).
    void newDocument();
    // Opens a document file; on failure says why and starts a new document. Returns
    // whether the file was read.
    bool openPath(const QString& path);
    // After loading the last document at start: no file name, so Save asks for one.
    void forgetFilePath();
    // Writes the document to "Last.tm1" in the data folder when "Automatically Save
    // Last" is checked; that file becomes the current path.
    void saveLastDocument();

    // When the document is modified: "Do you want to save the changes?" with Yes (which
    // saves first), No and Cancel. Returns false for Cancel and for a Yes whose save did
    // not happen.
    bool askToSaveChanges(PromptKindForSave kind);
    // The question of closing the window, for any modified document. Returns false when
    // the window is to stay open.
    bool askToSaveOnClose();
    // The document was written to `path`: its file name, caption, recent files, flags.
    void documentSaved(const QString& path);
    // "Tamsel! Classic  - [name.tm1]".
    QString fileCaption(const QString& path) const;
    // Puts `path` first in the recent files (unless it is the last document or there
    // already).
    void addRecentFile(const QString& path);
    // The per-user data folder and the last document in it ("Last.tm1").
    std::filesystem::path dataFolder() const;
    QString lastDocumentPath() const;

    // --- view options -----------------------------------------------------------------------
    // Copies the check marks of the two "Automatically ..." items into the document.
    void storeAutoLastOptions();

    // The help text for the focused field (shown in the help box).
    QString helpText() const { return m_helpText; }
    void setHelpText(const QString& text);

signals:
    void rowsChanged();   // the document's rows changed: refresh the grid
    void documentReset(); // New or Open: refresh every box from the document
    void calculated();    // a calculation succeeded
    void rateTextChanged(const QString& text);
    void boxesChanged();       // label or compounding changed: every copy of the boxes follows
    void recentFilesChanged(); // rebuild the recent-file items
    void settingsChanged();    // document settings changed (masks, captions, bar)
    void pageChanged(int page);
    void schedulePageShown(); // build the schedule report into the preview
    void chartsPageShown();   // title and fill the charts
    void chartsPageLeft();    // clear the charts' series
    void previewPageChanged(int page);
    void previewPageCountChanged(int count);
    void captionChanged(const QString& caption);
    void viewOptionsChanged(); // a view check mark changed
    void modifiedChanged(bool modified);
    void helpTextChanged(const QString& text);
    void skinChanged();        // a skin was chosen or dropped (grid colour)
    void resetSizeRequested(); // "R&eset to default size"
    void closeRequested();     // "E&xit"
    void faceSwitchRequested(); // "Wizard..." or "Classic View...": show the other face
    void newDocumentStarted();  // the New command made a new document: focus its first box

private:
    static std::size_t index(CalcCommand id) { return static_cast<std::size_t>(id); }
    void createActions();
    void installHandlers();
    void installCommandWork(QWidget* window);
    void runCommand(CalcCommand id);
    bool runCalculation(bool forPageChange);
    void setCaption(const QString& caption);
    void toggleView(CalcCommand id, bool on);
    void syncViewChecks();
    void updateSwitchPageCaption();
    void updateRowDialogItem();
    void updateUndoItem();
    CalcCommand rowDialogCommand() const;

    TAppInfoXML* m_store;
    CalcFace m_face;
    const char* m_title;
    std::function<void()> m_enablingRules;
    std::function<bool()> m_commandGuard;
    std::function<void()> m_newDocumentRule;
    TPrompts& m_prompts;
    TDialogFactory& m_dialogs;
    std::unique_ptr<TbufTamsel> m_doc;
    TRowEditCommands* m_rowEdits = nullptr;
    QUndoStack* m_undoStack = nullptr;
    std::function<bool(int row)> m_rowDialogRunner;
    TFileCommands* m_fileCommands = nullptr;
    TCalcDialogs* m_calcDialogs = nullptr;
    std::array<QAction*, static_cast<std::size_t>(CalcCommand::Count_)> m_actions{};
    std::array<std::function<void()>, static_cast<std::size_t>(CalcCommand::Count_)> m_handlers;

    QString m_caption;
    QString m_filePath;
    QString m_readAs;
    bool m_hasFileName = false;
    bool m_modified = false;
    bool m_resultsCurrent = true;
    bool m_calcSucceeded = false;
    bool m_dateChecking = true;
    bool m_allRowsSelected = false;
    QString m_rateTextBeforeCalc;
    double m_annualRate = 0;
    int m_currentRow = 1;
    int m_selFirst = 0;
    int m_selLast = 0;
    int m_page = DataPage;
    int m_previewPage = 1;
    int m_previewPageCount = 0;
    QString m_helpText;
};
