#include "calc_commands.h"

#include <array>
#include <cassert>

namespace {

using C = CalcCommand;
using M = CalcMenu;

constexpr std::array kCommands = {
    // File
    CalcCommandInfo{C::FileNew, "actFileNew", "&New", "Ctrl+N", "Clear and create new cash flow", M::File},
    CalcCommandInfo{C::FileOpen, "actFileOpen", "&Open...", "Ctrl+O", "Open a cash flow file", M::File},
    CalcCommandInfo{C::FileSave, "actFileSave", "&Save", "Ctrl+S", "Save cash flow to a file...", M::File},
    CalcCommandInfo{C::FileSaveAs, "actFileSaveAs", "Save &As...", "", "Save cash flow under a new name", M::File},
    CalcCommandInfo{C::FilePrintSetup, "actFilePrintSetup", "Print Setup...", "", "Choose a printer", M::File},
    CalcCommandInfo{C::FilePrintPreview, "actFilePrintPreview", "Print Preview", "", "Preview the printed schedule in its own window", M::File},
    CalcCommandInfo{C::FilePrint, "actFilePrint", "&Print...", "Ctrl+P", "Print a cash flow schedule...", M::File},
    CalcCommandInfo{C::FileAprDisclosure, "actFileAprDisclosure", "APR Disclosure", "", "Print the APR disclosure with borrower and creditor details", M::File},
    CalcCommandInfo{C::FilePrintChart, "actFilePrintChart", "Print Chart", "", "Print the chart shown", M::File},
    CalcCommandInfo{C::FileExport, "actFileExport", "Export Schedule...", "", "Export the amortization schedule to a file", M::File},
    CalcCommandInfo{C::FileRecent1, "actFileRecent1", "1. ", "", "Open this recent cash flow", M::File},
    CalcCommandInfo{C::FileRecent2, "actFileRecent2", "2. ", "", "Open this recent cash flow", M::File},
    CalcCommandInfo{C::FileRecent3, "actFileRecent3", "3. ", "", "Open this recent cash flow", M::File},
    CalcCommandInfo{C::FileRecent4, "actFileRecent4", "4. ", "", "Open this recent cash flow", M::File},
    CalcCommandInfo{C::FileWizard, "actFileWizard", "Wizard...", "Ctrl+W", "Switch to the step-by-step wizard", M::File},
    CalcCommandInfo{C::FileExit, "actFileExit", "E&xit", "", "Close the calculator", M::File},
    // Edit
    CalcCommandInfo{C::EditUndo, "actEditUndo", "&Undo", "", "Undo the last change to the cash flow lines", M::Edit},
    CalcCommandInfo{C::EditCut, "actEditCut", "Cu&t", "Ctrl+X", "Cut the selected lines or text", M::Edit},
    CalcCommandInfo{C::EditCopy, "actEditCopy", "Cop&y", "Ctrl+C", "Copy the selected lines, cell or text", M::Edit},
    CalcCommandInfo{C::EditPaste, "actEditPaste", "&Paste", "Ctrl+V", "Paste lines or text", M::Edit},
    CalcCommandInfo{C::EditInsert, "actEditInsert", "&Insert Line", "Ctrl+I", "Insert a new cash flow line", M::Edit},
    CalcCommandInfo{C::EditDelete, "actEditDelete", "&Delete Line", "Ctrl+D", "Delete current cash flow line", M::Edit},
    CalcCommandInfo{C::EditExpand, "actEditExpand", "&Expand", "Ctrl+E", "Expand cash flows", M::Edit},
    CalcCommandInfo{C::EditSort, "actEditSort", "&Sort", "Ctrl+F", "Sort cash flows by event date", M::Edit},
    CalcCommandInfo{C::EditSelectAll, "actEditSelectAll", "Select &All", "Ctrl+A", "Select all cash flow lines", M::Edit},
    // Preferences
    CalcCommandInfo{C::ResetSize, "actResetSize", "R&eset to default size", "", "Give the window its default size", M::Preferences},
    CalcCommandInfo{C::ResetOptions, "actResetOptions", "Reset Options...", "", "Return the program options to their defaults", M::Preferences},
    // View
    CalcCommandInfo{C::ViewToolbar, "actViewToolbar", "&Toolbar", "", "Show or hide the toolbar", M::View, true},
    CalcCommandInfo{C::ViewStatusBar, "actViewStatusBar", "&Status Bar", "", "Show or hide the status bar", M::View, true},
    CalcCommandInfo{C::ViewComputeSettings, "actViewComputeSettings", "&Compute Settings", "", "Show or hide the compute settings bar", M::View, true},
    CalcCommandInfo{C::ViewHelpBox, "actViewHelpBox", "&Help Box", "", "Show or hide the help box", M::View, true},
    CalcCommandInfo{C::ViewAltRowColors, "actViewAltRowColors", "&Alternate Row Colors", "", "Band the cash flow lines in alternate colors", M::View, true},
    CalcCommandInfo{C::ViewWizard, "actViewWizard", "Wizard...", "", "Switch to the step-by-step wizard", M::View},
    // Compute
    CalcCommandInfo{C::Calculate, "actCalculate", "Calculate Unknowns", "", "Solve for unknowns", M::Compute},
    CalcCommandInfo{C::CalcKey, "actCalc", "Calc", "F9", "Solve for unknowns", M::Hidden},
    CalcCommandInfo{C::RestoreUnknowns, "actRestoreUnknowns", "Restore Un&knowns", "Ctrl+K", "Show the values that were Unknown before the calculation", M::Compute},
    CalcCommandInfo{C::Balance, "actBalance", "&Balance...", "Ctrl+B", "Balance at a date, or the date of a balance", M::Compute},
    CalcCommandInfo{C::Totals, "actTotals", "Totals...", "Ctrl+T", "Totals of the schedule", M::Compute},
    CalcCommandInfo{C::Rounding, "actRounding", "&Rounding...", "Ctrl+R", "Select a rounding option", M::Compute},
    CalcCommandInfo{C::SwitchPage, "actSwitchPage", kToScheduleCaption, "F4", "Switch between the cash flow data and the amortization schedule", M::Compute},
    CalcCommandInfo{C::AprDetail, "actAprDetail", "APR Detail...", "", "How the annual percentage rate was found", M::Compute},
    CalcCommandInfo{C::PointsFees, "actPointsFees", "&Points and Fees...", "", "Points and fees of the current loan line", M::Compute},
    CalcCommandInfo{C::SpecialSeries, "actSpecialSeries", "&Special Series...", "", "Special series of the current line", M::Compute},
    CalcCommandInfo{C::RowDialogKey, "actRowDialog", "Row Dialog", "F2", "Details of the current line", M::Hidden},
    // Settings
    CalcCommandInfo{C::InputSetup, "actInputSetup", "&Input Setup", "F5", "Input settings", M::Settings},
    CalcCommandInfo{C::ComputeSetup, "actComputeSetup", "&Compute Setup", "F6", "Compute settings", M::Settings},
    CalcCommandInfo{C::ReportSetup, "actReportSetup", "&Report Setup", "F7", "Report settings", M::Settings},
    CalcCommandInfo{C::EventNames, "actEventNames", "Event Names...", "F8", "Names of the cash flow events", M::Settings},
    CalcCommandInfo{C::AutoSaveLast, "actAutoSaveLast", "Automatically Save Last", "", "Save the cash flow as Last.tm1 when the window closes", M::Settings, true},
    CalcCommandInfo{C::AutoLoadLast, "actAutoLoadLast", "Automatically Load Last", "", "Open Last.tm1 when the window opens", M::Settings, true},
    // Skins
    CalcCommandInfo{C::SelectSkin, "actSelectSkin", "Select Skins...", "", "Choose a look for the windows", M::Skins},
    CalcCommandInfo{C::UnSkin, "actUnSkin", "UnSkin", "", "Back to the plain look of the desktop", M::Skins},
    // Help
    CalcCommandInfo{C::HelpContents, "actHelpContents", "Contents...", "", "Contents of the help", M::Help},
    CalcCommandInfo{C::HelpTopicSearch, "actHelpTopicSearch", "Topic Search...", "", "Search the help by keyword", M::Help},
    CalcCommandInfo{C::HelpOnHelp, "actHelpOnHelp", "Help on Help...", "", "How to use the help viewer", M::Help},
    CalcCommandInfo{C::WhatsThis, "actWhatsThis", "What's this?", "Shift+F1", "", M::Help},
    CalcCommandInfo{C::WebMaker, "actWebMaker", "Mirrowan Software's Homepage...", "", "Visit the maker's web site", M::Help},
    CalcCommandInfo{C::WebProduct, "actWebProduct", "Tamsel's Homepage...", "", "Visit the calculator's web page", M::Help},
    CalcCommandInfo{C::WebSupportGroups, "actWebSupportGroups", "Support Groups....", "", "Ask other users for help", M::Help},
    CalcCommandInfo{C::MailSupport, "actMailSupport", "Prepare an e-mail to support...", "", "Write to support", M::Help},
    CalcCommandInfo{C::MailWhatsNew, "actMailWhatsNew", "What's new via email...", "", "Ask for news of new versions by e-mail", M::Help},
    CalcCommandInfo{C::Tips, "actTips", "Tips...", "", "Tip of the day", M::Help},
    CalcCommandInfo{C::About, "actAbout", "About...", "", "About the calculator", M::Help},
    CalcCommandInfo{C::HelpButton, "actHelp", "Help", "", "Additional help...", M::Hidden},
    // Row pop-up menu
    CalcCommandInfo{C::PopCut, "actPopCut", "Cut", "", "Cut the selected lines", M::Popup},
    CalcCommandInfo{C::PopCopy, "actPopCopy", "Copy", "", "Copy the selected lines", M::Popup},
    CalcCommandInfo{C::PopPaste, "actPopPaste", "Paste", "", "Paste lines after this one", M::Popup},
    CalcCommandInfo{C::PopInsert, "actPopInsert", "Insert Line", "", "Insert a new cash flow line", M::Popup},
    CalcCommandInfo{C::PopDelete, "actPopDelete", "Delete Line", "", "Delete current cash flow line", M::Popup},
    CalcCommandInfo{C::PopExpand, "actPopExpand", "Expand", "", "Expand the selected lines", M::Popup},
    CalcCommandInfo{C::PopSort, "actPopSort", "Sort", "", "Sort cash flows by event date", M::Popup},
    CalcCommandInfo{C::PopRowDialog, "actPopRowDialog", "Rate Change...", "", "Details of the current line", M::Popup},
    CalcCommandInfo{C::PopEventNames, "actPopEventNames", "Event Names...", "", "Names of the cash flow events", M::Popup},
    // Schedule page bar
    CalcCommandInfo{C::PagePrint, "actPagePrint", "&Print", "", "Print a cash flow schedule...", M::PageBar},
    CalcCommandInfo{C::PageSetup, "actPageSetup", "&Setup...", "", "Report settings", M::PageBar},
    CalcCommandInfo{C::PageHeaderFooter, "actPageHeaderFooter", "&Header/Footer...", "", "Header and footer of the printed schedule", M::PageBar},
    CalcCommandInfo{C::PageFonts, "actPageFonts", "&Fonts...", "", "Fonts of the printed schedule", M::PageBar},
    CalcCommandInfo{C::PageTotals, "actPageTotals", "&Totals", "", "Totals of the schedule", M::PageBar},
    CalcCommandInfo{C::PageToExcel, "actPageToExcel", "To &Excel", "", "Write the schedule into a spreadsheet", M::PageBar},
    CalcCommandInfo{C::PageToWord, "actPageToWord", "To &Word", "", "Write the schedule into a text document", M::PageBar},
    CalcCommandInfo{C::PageFirst, "actPageFirst", "First", "", "First Year or All", M::PageBar},
    CalcCommandInfo{C::PagePrior, "actPagePrior", "Prior", "Ctrl+PgUp", "Goto Prior Year [Ctrl][PgUp]", M::PageBar},
    CalcCommandInfo{C::PageNext, "actPageNext", "Next", "Ctrl+PgDown", "Goto Next Year [Ctrl][PgDn]", M::PageBar},
    CalcCommandInfo{C::PageLast, "actPageLast", "Last", "", "Goto Last Year", M::PageBar},
};

static_assert(kCommands.size() == static_cast<std::size_t>(CalcCommand::Count_));

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (static_cast<std::size_t>(kCommands[i].id) != i)
            return false;
    return true;
}
static_assert(inEnumOrder(), "the table is indexed by CalcCommand");

} // namespace

std::span<const CalcCommandInfo> calcCommandTable() { return kCommands; }

const CalcCommandInfo& calcCommandInfo(CalcCommand id) {
    return kCommands[static_cast<std::size_t>(id)];
}
