/*
 * Describes every calculator command once, in a compile-time table. Each entry holds its
 * CalcCommand id, the object name its action gets, the menu text, a key sequence in Qt's text
 * form, a status tip and the menu it belongs to. The show/hide and the automatic save and load
 * entries also carry a final true. Two static_asserts prove, when the program is built, that the
 * table holds one entry per command in enum order. calcCommandInfo can therefore use an id as a
 * position without searching, and calcCommandTable hands out the whole table to code that walks
 * every command.
 */
#include "calc_commands.h"

#include <array>
#include <cassert>

namespace {

using C = CalcCommand;
using M = CalcMenu;

// Texts are wrapped in QT_TRANSLATE_NOOP under one shared context. The macro marks them for Qt's
// translation tools and expands to the bare literal, so the array stays constexpr and each text is
// translated where it is shown, under that same context. Entries must follow CalcCommand one for
// one: a command placed between EditCut and EditCopy in the enum needs its entry between theirs
// here. The comment lines only group entries; the menu each entry fills is its M:: value, and
// M::Hidden entries such as CalcKey on F9 and RowDialogKey on F2 belong to no visible menu.
constexpr std::array kCommands = {
    // File
    CalcCommandInfo{C::FileNew, "actFileNew", QT_TRANSLATE_NOOP("Tamsel", "&New"), "Ctrl+N",
                    QT_TRANSLATE_NOOP("Tamsel", "Clear and create new cash flow"), M::File},
    CalcCommandInfo{C::FileOpen, "actFileOpen", QT_TRANSLATE_NOOP("Tamsel", "&Open..."), "Ctrl+O",
                    QT_TRANSLATE_NOOP("Tamsel", "Open a cash flow file"), M::File},
    CalcCommandInfo{C::FileSave, "actFileSave", QT_TRANSLATE_NOOP("Tamsel", "&Save"), "Ctrl+S",
                    QT_TRANSLATE_NOOP("Tamsel", "Save cash flow to a file..."), M::File},
    CalcCommandInfo{C::FileSaveAs, "actFileSaveAs", QT_TRANSLATE_NOOP("Tamsel", "Save &As..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Save cash flow under a new name"), M::File},
    CalcCommandInfo{C::FilePrintSetup, "actFilePrintSetup",
                    QT_TRANSLATE_NOOP("Tamsel", "Print Setup..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Choose a printer"), M::File},
    CalcCommandInfo{
        C::FilePrintPreview, "actFilePrintPreview", QT_TRANSLATE_NOOP("Tamsel", "Print Preview"),
        "", QT_TRANSLATE_NOOP("Tamsel", "Preview the printed schedule in its own window"), M::File},
    CalcCommandInfo{C::FilePrint, "actFilePrint", QT_TRANSLATE_NOOP("Tamsel", "&Print..."),
                    "Ctrl+P", QT_TRANSLATE_NOOP("Tamsel", "Print a cash flow schedule..."),
                    M::File},
    CalcCommandInfo{
        C::FileAprDisclosure, "actFileAprDisclosure", QT_TRANSLATE_NOOP("Tamsel", "APR Disclosure"),
        "",
        QT_TRANSLATE_NOOP("Tamsel", "Print the APR disclosure with borrower and creditor details"),
        M::File},
    CalcCommandInfo{C::FilePrintChart, "actFilePrintChart",
                    QT_TRANSLATE_NOOP("Tamsel", "Print Chart"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Print the chart shown"), M::File},
    CalcCommandInfo{
        C::FileExport, "actFileExport", QT_TRANSLATE_NOOP("Tamsel", "Export Schedule..."), "",
        QT_TRANSLATE_NOOP("Tamsel", "Export the amortization schedule to a file"), M::File},
    CalcCommandInfo{C::FileRecent1, "actFileRecent1", "1. ", "",
                    QT_TRANSLATE_NOOP("Tamsel", "Open this recent cash flow"), M::File},
    CalcCommandInfo{C::FileRecent2, "actFileRecent2", "2. ", "",
                    QT_TRANSLATE_NOOP("Tamsel", "Open this recent cash flow"), M::File},
    CalcCommandInfo{C::FileRecent3, "actFileRecent3", "3. ", "",
                    QT_TRANSLATE_NOOP("Tamsel", "Open this recent cash flow"), M::File},
    CalcCommandInfo{C::FileRecent4, "actFileRecent4", "4. ", "",
                    QT_TRANSLATE_NOOP("Tamsel", "Open this recent cash flow"), M::File},
    CalcCommandInfo{C::FileWizard, "actFileWizard", QT_TRANSLATE_NOOP("Tamsel", "Wizard..."),
                    "Ctrl+W", QT_TRANSLATE_NOOP("Tamsel", "Switch to the step-by-step wizard"),
                    M::File},
    CalcCommandInfo{C::FileExit, "actFileExit", QT_TRANSLATE_NOOP("Tamsel", "E&xit"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Close the calculator"), M::File},
    // Edit
    CalcCommandInfo{C::EditUndo, "actEditUndo", QT_TRANSLATE_NOOP("Tamsel", "&Undo"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Undo the last change to the cash flow lines"),
                    M::Edit},
    CalcCommandInfo{C::EditCut, "actEditCut", QT_TRANSLATE_NOOP("Tamsel", "Cu&t"), "Ctrl+X",
                    QT_TRANSLATE_NOOP("Tamsel", "Cut the selected lines or text"), M::Edit},
    CalcCommandInfo{C::EditCopy, "actEditCopy", QT_TRANSLATE_NOOP("Tamsel", "Cop&y"), "Ctrl+C",
                    QT_TRANSLATE_NOOP("Tamsel", "Copy the selected lines, cell or text"), M::Edit},
    CalcCommandInfo{C::EditPaste, "actEditPaste", QT_TRANSLATE_NOOP("Tamsel", "&Paste"), "Ctrl+V",
                    QT_TRANSLATE_NOOP("Tamsel", "Paste lines or text"), M::Edit},
    CalcCommandInfo{C::EditInsert, "actEditInsert", QT_TRANSLATE_NOOP("Tamsel", "&Insert Line"),
                    "Ctrl+I", QT_TRANSLATE_NOOP("Tamsel", "Insert a new cash flow line"), M::Edit},
    CalcCommandInfo{C::EditDelete, "actEditDelete", QT_TRANSLATE_NOOP("Tamsel", "&Delete Line"),
                    "Ctrl+D", QT_TRANSLATE_NOOP("Tamsel", "Delete current cash flow line"),
                    M::Edit},
    CalcCommandInfo{C::EditExpand, "actEditExpand", QT_TRANSLATE_NOOP("Tamsel", "&Expand"),
                    "Ctrl+E", QT_TRANSLATE_NOOP("Tamsel", "Expand cash flows"), M::Edit},
    CalcCommandInfo{C::EditSort, "actEditSort", QT_TRANSLATE_NOOP("Tamsel", "&Sort"), "Ctrl+F",
                    QT_TRANSLATE_NOOP("Tamsel", "Sort cash flows by event date"), M::Edit},
    CalcCommandInfo{C::EditSelectAll, "actEditSelectAll",
                    QT_TRANSLATE_NOOP("Tamsel", "Select &All"), "Ctrl+A",
                    QT_TRANSLATE_NOOP("Tamsel", "Select all cash flow lines"), M::Edit},
    // Preferences
    CalcCommandInfo{
        C::ResetSize, "actResetSize", QT_TRANSLATE_NOOP("Tamsel", "R&eset to default size"), "",
        QT_TRANSLATE_NOOP("Tamsel", "Give the window its default size"), M::Preferences},
    CalcCommandInfo{C::ResetOptions, "actResetOptions",
                    QT_TRANSLATE_NOOP("Tamsel", "Reset Options..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Return the program options to their defaults"),
                    M::Preferences},
    // View
    CalcCommandInfo{C::ViewToolbar, "actViewToolbar", QT_TRANSLATE_NOOP("Tamsel", "&Toolbar"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Show or hide the toolbar"), M::View, true},
    CalcCommandInfo{C::ViewStatusBar, "actViewStatusBar",
                    QT_TRANSLATE_NOOP("Tamsel", "&Status Bar"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Show or hide the status bar"), M::View, true},
    CalcCommandInfo{C::ViewComputeSettings, "actViewComputeSettings",
                    QT_TRANSLATE_NOOP("Tamsel", "&Compute Settings"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Show or hide the compute settings bar"), M::View,
                    true},
    CalcCommandInfo{C::ViewHelpBox, "actViewHelpBox", QT_TRANSLATE_NOOP("Tamsel", "&Help Box"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Show or hide the help box"), M::View, true},
    CalcCommandInfo{C::ViewAltRowColors, "actViewAltRowColors",
                    QT_TRANSLATE_NOOP("Tamsel", "&Alternate Row Colors"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Band the cash flow lines in alternate colors"),
                    M::View, true},
    CalcCommandInfo{C::ViewWizard, "actViewWizard", QT_TRANSLATE_NOOP("Tamsel", "Wizard..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Switch to the step-by-step wizard"), M::View},
    // Compute
    CalcCommandInfo{C::Calculate, "actCalculate", QT_TRANSLATE_NOOP("Tamsel", "Calculate Unknowns"),
                    "", QT_TRANSLATE_NOOP("Tamsel", "Solve for unknowns"), M::Compute},
    CalcCommandInfo{C::CalcKey, "actCalc", QT_TRANSLATE_NOOP("Tamsel", "Calc"), "F9",
                    QT_TRANSLATE_NOOP("Tamsel", "Solve for unknowns"), M::Hidden},
    CalcCommandInfo{
        C::RestoreUnknowns, "actRestoreUnknowns", QT_TRANSLATE_NOOP("Tamsel", "Restore Un&knowns"),
        "Ctrl+K",
        QT_TRANSLATE_NOOP("Tamsel", "Show the values that were Unknown before the calculation"),
        M::Compute},
    CalcCommandInfo{C::Balance, "actBalance", QT_TRANSLATE_NOOP("Tamsel", "&Balance..."), "Ctrl+B",
                    QT_TRANSLATE_NOOP("Tamsel", "Balance at a date, or the date of a balance"),
                    M::Compute},
    CalcCommandInfo{C::Totals, "actTotals", QT_TRANSLATE_NOOP("Tamsel", "Totals..."), "Ctrl+T",
                    QT_TRANSLATE_NOOP("Tamsel", "Totals of the schedule"), M::Compute},
    CalcCommandInfo{C::Rounding, "actRounding", QT_TRANSLATE_NOOP("Tamsel", "&Rounding..."),
                    "Ctrl+R", QT_TRANSLATE_NOOP("Tamsel", "Select a rounding option"), M::Compute},
    CalcCommandInfo{C::SwitchPage, "actSwitchPage", kToScheduleCaption, "F4",
                    "Switch between the cash flow data and the amortization schedule", M::Compute},
    CalcCommandInfo{C::AprDetail, "actAprDetail", QT_TRANSLATE_NOOP("Tamsel", "APR Detail..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "How the annual percentage rate was found"),
                    M::Compute},
    CalcCommandInfo{
        C::PointsFees, "actPointsFees", QT_TRANSLATE_NOOP("Tamsel", "&Points and Fees..."), "",
        QT_TRANSLATE_NOOP("Tamsel", "Points and fees of the current loan line"), M::Compute},
    CalcCommandInfo{C::SpecialSeries, "actSpecialSeries",
                    QT_TRANSLATE_NOOP("Tamsel", "&Special Series..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Special series of the current line"), M::Compute},
    CalcCommandInfo{C::RowDialogKey, "actRowDialog", QT_TRANSLATE_NOOP("Tamsel", "Row Dialog"),
                    "F2", QT_TRANSLATE_NOOP("Tamsel", "Details of the current line"), M::Hidden},
    // Settings
    CalcCommandInfo{C::InputSetup, "actInputSetup", QT_TRANSLATE_NOOP("Tamsel", "&Input Setup"),
                    "F5", QT_TRANSLATE_NOOP("Tamsel", "Input settings"), M::Settings},
    CalcCommandInfo{C::ComputeSetup, "actComputeSetup",
                    QT_TRANSLATE_NOOP("Tamsel", "&Compute Setup"), "F6",
                    QT_TRANSLATE_NOOP("Tamsel", "Compute settings"), M::Settings},
    CalcCommandInfo{C::ReportSetup, "actReportSetup", QT_TRANSLATE_NOOP("Tamsel", "&Report Setup"),
                    "F7", QT_TRANSLATE_NOOP("Tamsel", "Report settings"), M::Settings},
    CalcCommandInfo{C::EventNames, "actEventNames", QT_TRANSLATE_NOOP("Tamsel", "Event Names..."),
                    "F8", QT_TRANSLATE_NOOP("Tamsel", "Names of the cash flow events"),
                    M::Settings},
    CalcCommandInfo{
        C::AutoSaveLast, "actAutoSaveLast", QT_TRANSLATE_NOOP("Tamsel", "Automatically Save Last"),
        "", QT_TRANSLATE_NOOP("Tamsel", "Save the cash flow as Last.tm1 when the window closes"),
        M::Settings, true},
    CalcCommandInfo{
        C::AutoLoadLast, "actAutoLoadLast", QT_TRANSLATE_NOOP("Tamsel", "Automatically Load Last"),
        "", QT_TRANSLATE_NOOP("Tamsel", "Open Last.tm1 when the window opens"), M::Settings, true},
    // Skins
    CalcCommandInfo{C::SelectSkin, "actSelectSkin", QT_TRANSLATE_NOOP("Tamsel", "Select Skins..."),
                    "", QT_TRANSLATE_NOOP("Tamsel", "Choose a look for the windows"), M::Skins},
    CalcCommandInfo{C::UnSkin, "actUnSkin", QT_TRANSLATE_NOOP("Tamsel", "UnSkin"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Back to the plain look of the desktop"), M::Skins},
    // Help
    CalcCommandInfo{C::HelpContents, "actHelpContents", QT_TRANSLATE_NOOP("Tamsel", "Contents..."),
                    "", QT_TRANSLATE_NOOP("Tamsel", "Contents of the help"), M::Help},
    CalcCommandInfo{C::HelpTopicSearch, "actHelpTopicSearch",
                    QT_TRANSLATE_NOOP("Tamsel", "Topic Search..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Search the help by keyword"), M::Help},
    CalcCommandInfo{C::HelpOnHelp, "actHelpOnHelp", QT_TRANSLATE_NOOP("Tamsel", "Help on Help..."),
                    "", QT_TRANSLATE_NOOP("Tamsel", "How to use the help viewer"), M::Help},
    CalcCommandInfo{C::WhatsThis, "actWhatsThis", QT_TRANSLATE_NOOP("Tamsel", "What's this?"),
                    "Shift+F1", "", M::Help},
    CalcCommandInfo{C::WebMaker, "actWebMaker",
                    QT_TRANSLATE_NOOP("Tamsel", "Mirrowan Software's Homepage..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Visit the maker's web site"), M::Help},
    CalcCommandInfo{C::WebProduct, "actWebProduct",
                    QT_TRANSLATE_NOOP("Tamsel", "Tamsel's Homepage..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Visit the calculator's web page"), M::Help},
    CalcCommandInfo{C::WebSupportGroups, "actWebSupportGroups",
                    QT_TRANSLATE_NOOP("Tamsel", "Support Groups...."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Ask other users for help"), M::Help},
    CalcCommandInfo{C::MailSupport, "actMailSupport",
                    QT_TRANSLATE_NOOP("Tamsel", "Prepare an e-mail to support..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Write to support"), M::Help},
    CalcCommandInfo{C::MailWhatsNew, "actMailWhatsNew",
                    QT_TRANSLATE_NOOP("Tamsel", "What's new via email..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Ask for news of new versions by e-mail"), M::Help},
    CalcCommandInfo{C::Tips, "actTips", QT_TRANSLATE_NOOP("Tamsel", "Tips..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Tip of the day"), M::Help},
    CalcCommandInfo{C::About, "actAbout", QT_TRANSLATE_NOOP("Tamsel", "About..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "About the calculator"), M::Help},
    CalcCommandInfo{C::HelpButton, "actHelp", QT_TRANSLATE_NOOP("Tamsel", "Help"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Additional help..."), M::Hidden},
    // Row pop-up menu
    CalcCommandInfo{C::PopCut, "actPopCut", QT_TRANSLATE_NOOP("Tamsel", "Cut"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Cut the selected lines"), M::Popup},
    CalcCommandInfo{C::PopCopy, "actPopCopy", QT_TRANSLATE_NOOP("Tamsel", "Copy"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Copy the selected lines"), M::Popup},
    CalcCommandInfo{C::PopPaste, "actPopPaste", QT_TRANSLATE_NOOP("Tamsel", "Paste"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Paste lines after this one"), M::Popup},
    CalcCommandInfo{C::PopInsert, "actPopInsert", QT_TRANSLATE_NOOP("Tamsel", "Insert Line"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Insert a new cash flow line"), M::Popup},
    CalcCommandInfo{C::PopDelete, "actPopDelete", QT_TRANSLATE_NOOP("Tamsel", "Delete Line"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Delete current cash flow line"), M::Popup},
    CalcCommandInfo{C::PopExpand, "actPopExpand", QT_TRANSLATE_NOOP("Tamsel", "Expand"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Expand the selected lines"), M::Popup},
    CalcCommandInfo{C::PopSort, "actPopSort", QT_TRANSLATE_NOOP("Tamsel", "Sort"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Sort cash flows by event date"), M::Popup},
    CalcCommandInfo{C::PopRowDialog, "actPopRowDialog",
                    QT_TRANSLATE_NOOP("Tamsel", "Rate Change..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Details of the current line"), M::Popup},
    CalcCommandInfo{C::PopEventNames, "actPopEventNames",
                    QT_TRANSLATE_NOOP("Tamsel", "Event Names..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Names of the cash flow events"), M::Popup},
    // Schedule page bar
    CalcCommandInfo{C::PagePrint, "actPagePrint", QT_TRANSLATE_NOOP("Tamsel", "&Print"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Print a cash flow schedule..."), M::PageBar},
    CalcCommandInfo{C::PageSetup, "actPageSetup", QT_TRANSLATE_NOOP("Tamsel", "&Setup..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Report settings"), M::PageBar},
    CalcCommandInfo{C::PageHeaderFooter, "actPageHeaderFooter",
                    QT_TRANSLATE_NOOP("Tamsel", "&Header/Footer..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Header and footer of the printed schedule"),
                    M::PageBar},
    CalcCommandInfo{C::PageFonts, "actPageFonts", QT_TRANSLATE_NOOP("Tamsel", "&Fonts..."), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Fonts of the printed schedule"), M::PageBar},
    CalcCommandInfo{C::PageTotals, "actPageTotals", QT_TRANSLATE_NOOP("Tamsel", "&Totals"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Totals of the schedule"), M::PageBar},
    CalcCommandInfo{C::PageToExcel, "actPageToExcel", QT_TRANSLATE_NOOP("Tamsel", "To &Excel"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Write the schedule into a spreadsheet"),
                    M::PageBar},
    CalcCommandInfo{C::PageToWord, "actPageToWord", QT_TRANSLATE_NOOP("Tamsel", "To &Word"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Write the schedule into a text document"),
                    M::PageBar},
    CalcCommandInfo{C::PageFirst, "actPageFirst", QT_TRANSLATE_NOOP("Tamsel", "First"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "First Year or All"), M::PageBar},
    CalcCommandInfo{C::PagePrior, "actPagePrior", QT_TRANSLATE_NOOP("Tamsel", "Prior"), "Ctrl+PgUp",
                    QT_TRANSLATE_NOOP("Tamsel", "Goto Prior Year [Ctrl][PgUp]"), M::PageBar},
    CalcCommandInfo{C::PageNext, "actPageNext", QT_TRANSLATE_NOOP("Tamsel", "Next"), "Ctrl+PgDown",
                    QT_TRANSLATE_NOOP("Tamsel", "Goto Next Year [Ctrl][PgDn]"), M::PageBar},
    CalcCommandInfo{C::PageLast, "actPageLast", QT_TRANSLATE_NOOP("Tamsel", "Last"), "",
                    QT_TRANSLATE_NOOP("Tamsel", "Goto Last Year"), M::PageBar},
};

// Stops the build when the enum and the table differ in size. A value added to CalcCommand without
// an entry, or an entry added without a value, fails here, before calcCommandInfo could look past
// the table or a command could lack its description.
static_assert(kCommands.size() == static_cast<std::size_t>(CalcCommand::Count_));

// Compares each entry's id with its position; because the function is constexpr, the check runs
// inside the static_assert below at compile time. For example, the File entries fill positions 0
// to 15, so EditUndo must have the value 16 and EditCut 17. With EditCut and EditCopy swapped,
// position 17 would hold EditCopy, whose value is 18, and the check would return false.
constexpr bool inEnumOrder() {
    // The scoped enum is cast to the index type so its value can be compared with the position.
    // The first mismatch ends the check.
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (static_cast<std::size_t>(kCommands[i].id) != i)
            return false;
    // Reached when every entry sits at the position of its own value.
    return true;
}
// Together with the size check, this makes the table a complete map: each value from 0 to Count_ -
// 1 has exactly one entry, the one at that position.
static_assert(inEnumOrder(), "the table is indexed by CalcCommand");

} // namespace

// Returns a view over the static array itself, not a copy. The array lasts for the whole program,
// so a caller may keep the span. Entries come in enum order, so a loop over the span meets every
// File command before the Edit ones, and M::Hidden and M::Popup entries appear among the rest.
std::span<const CalcCommandInfo> calcCommandTable() {
    // The array converts to std::span<const CalcCommandInfo> implicitly, and the span's size is
    // taken from kCommands.
    return kCommands;
}

// Finds an entry in constant time by using the id as its array position, which the two
// compile-time checks make correct for each real command. The id must be one of those commands,
// below Count_, because std::array's operator[] does no range check. For example,
// CalcCommand::EditCut selects entry 17, the "Cu&t" entry with Ctrl+X.
const CalcCommandInfo& calcCommandInfo(CalcCommand id) {
    // The reference points into the static array, so it stays valid for the program's life, and
    // each call with the same id returns the same entry.
    return kCommands[static_cast<std::size_t>(id)];
}
