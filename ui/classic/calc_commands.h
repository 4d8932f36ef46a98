// The commands of a calculator window: one entry per menu item, hidden key and pop-up
// item, with the object name tests trigger it by, its caption, key, hint and menu.
// The window builds one QAction per entry (TcalcController::action).
#pragma once

#include <QCoreApplication>
#include <span>

enum class CalcCommand {
    // File
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FilePrintSetup,
    FilePrintPreview,
    FilePrint,
    FileAprDisclosure,
    FilePrintChart,
    FileExport,
    FileCompare,
    FileRecent1,
    FileRecent2,
    FileRecent3,
    FileRecent4,
    FileWizard,
    FileExit,
    // Edit
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    EditInsert,
    EditDelete,
    EditExpand,
    EditSort,
    EditSelectAll,
    // Preferences
    ResetSize,
    ResetOptions,
    // View
    ViewToolbar,
    ViewStatusBar,
    ViewComputeSettings,
    ViewHelpBox,
    ViewAltRowColors,
    ViewWizard,
    // Compute
    Calculate,
    CalcKey,
    RestoreUnknowns,
    Balance,
    ExtraPayments,
    Totals,
    Rounding,
    SwitchPage,
    AprDetail,
    PointsFees,
    SpecialSeries,
    RowDialogKey,
    // Settings
    InputSetup,
    ComputeSetup,
    ReportSetup,
    EventNames,
    AutoSaveLast,
    AutoLoadLast,
    // Skins
    SelectSkin,
    UnSkin,
    // Help
    HelpContents,
    HelpTopicSearch,
    HelpOnHelp,
    WhatsThis,
    WebMaker,
    WebProduct,
    WebSupportGroups,
    MailSupport,
    MailWhatsNew,
    Tips,
    About,
    HelpButton,
    // Row pop-up menu
    PopCut,
    PopCopy,
    PopPaste,
    PopInsert,
    PopDelete,
    PopExpand,
    PopSort,
    PopRowDialog,
    PopEventNames,
    // Schedule page bar
    PagePrint,
    PageSetup,
    PageHeaderFooter,
    PageFonts,
    PageTotals,
    PageToExcel,
    PageToWord,
    PageFirst,
    PagePrior,
    PageNext,
    PageLast,
    Count_
};

enum class CalcMenu {
    File,
    Edit,
    Preferences,
    View,
    Compute,
    Settings,
    Skins,
    Help,
    Hidden,
    Popup,
    PageBar
};

struct CalcCommandInfo {
    CalcCommand id;
    const char* objectName;
    const char* caption;
    const char* key = "";  // portable text of the shortcut ("Ctrl+N"), "" for none
    const char* hint = ""; // status-bar hint and tooltip
    CalcMenu menu = CalcMenu::Hidden;
    bool checkable = false;
};

// Every command, in menu order.
std::span<const CalcCommandInfo> calcCommandTable();
const CalcCommandInfo& calcCommandInfo(CalcCommand id);

// The two captions of the page switch (F4).
inline constexpr const char* kToScheduleCaption =
    QT_TRANSLATE_NOOP("Tamsel", "&Amortization Schedule");
inline constexpr const char* kToDataCaption = QT_TRANSLATE_NOOP("Tamsel", "&Cash Flow Data");
