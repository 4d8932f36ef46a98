/*
 * Turns the command table into one QAction per entry, sends every trigger through runCommand to a
 * handler slot (or to nothing when the slot is empty), and keeps the actions' enabling in step
 * with the document's row count, the shown page and the preview page. The document, page number,
 * file flags and a one-step undo stack are shared by all handlers. The constructor's order
 * matters: actions exist before any handler or refreshEnabling touches them, and the document's
 * settings are read before the file, dialog, help and skin work is installed. Leaving the data
 * page runs a calculation first. New and Open reset the document and announce it with
 * documentReset, rateTextChanged and rowsChanged.
 */
#include "classic/calc_controller.h"

#include "app_info_xml.h"
#include "box_rules.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "data_folder.h"
#include "shell/dialog_factory.h"
#include "document_files.h"
#include "shell/gettext_translator.h"
#include "tamsel_file_codec.h"
#include "xml_read_write.h"
#include "shell/prompts.h"
#include "regional_settings.h"
#include "row_commands.h"
#include "grid/undo_step.h"
#include "shell/wait_cursor.h"
#include "classic/calc_dialogs.h"
#include "classic/calc_pages.h"
#include "classic/file_commands.h"
#include "shell/help_commands.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace {

using C = CalcCommand;

// True only for the loan event and the three user loan types; rowDialogCommand uses it to offer
// points and fees.
bool isLoanFamily(EventType t) {
    switch (t) {
    case EventType::Loan:
    case EventType::UserLoan1:
    case EventType::UserLoan2:
    case EventType::UserLoan3:
        return true;
    default:
        return false;
    }
}

// The caption a row pop-up command shares with its menu counterpart's enabling.
C menuCounterpart(C id) {
    // Any id not listed maps to itself, so both the handler loop and the enabling loop can call it
    // without checking first.
    switch (id) {
    case C::PopCut:
        return C::EditCut;
    case C::PopCopy:
        return C::EditCopy;
    case C::PopPaste:
        return C::EditPaste;
    case C::PopInsert:
        return C::EditInsert;
    case C::PopDelete:
        return C::EditDelete;
    case C::PopExpand:
        return C::EditExpand;
    case C::PopSort:
        return C::EditSort;
    case C::PopEventNames:
        return C::EventNames;
    case C::CalcKey:
        return C::Calculate;
    case C::PagePrint:
        return C::FilePrint;
    case C::PageSetup:
        return C::ReportSetup;
    case C::PageTotals:
        return C::Totals;
    default:
        return id;
    }
}

} // namespace

// The face picks both the title and the settings section the document reads from.
TcalcController::TcalcController(TAppInfoXML* store, TPrompts& prompts, TDialogFactory& dialogs,
                                 QWidget* window, CalcFace face)
    : QObject(window), m_store(store), m_face(face),
      m_title(face == CalcFace::Wizard ? kWizardTitle : kTitle), m_prompts(prompts),
      m_dialogs(dialogs),
      m_doc(std::make_unique<TbufTamsel>(store, face == CalcFace::Wizard
                                                    ? TbufTamsel::kWizardSection
                                                    : TbufTamsel::kClassicSection)) {
    // One step back or forth, as the single Undo item offers.
    m_undoStack = new QUndoStack(this);
    // Set while the stack is still empty, which QUndoStack requires for a new limit to take
    // effect.
    m_undoStack->setUndoLimit(1);
    // Must come before anything that calls action(), because every later step, refreshEnabling
    // included, dereferences the stored pointers.
    createActions();
    installHandlers();
    // After each push, undo or clear, the Undo caption and enabling follow the stack.
    connect(m_undoStack, &QUndoStack::indexChanged, this, [this] {
        updateUndoItem();
        refreshEnabling();
    });
    // Needs the actions and the undo stack built above, since it clears the stack and refreshes
    // enabling.
    newDocument();
    // After the document's settings are read: the recent-file items show them.
    installCommandWork(window);
    // The check marks come from the settings that newDocument has just loaded.
    syncViewChecks();
}

TcalcController::~TcalcController() = default;

// The document's section with the window number appended, e.g. the section followed by "1".
std::string TcalcController::placementSection() const {
    return m_doc->section() + std::to_string(kWindowNumber);
}

// ---------------------------------------------------------------------------------
// Actions

void TcalcController::createActions() {
    // Each action is stored at its command's index, so action(id) finds it directly.
    for (const CalcCommandInfo& info : calcCommandTable()) {
        auto* a = new QAction(tr(info.caption), this);
        a->setObjectName(QString::fromLatin1(info.objectName));
        // An empty key text leaves the action without a shortcut.
        if (*info.key != '\0')
            a->setShortcut(QKeySequence(QString::fromLatin1(info.key)));
        a->setStatusTip(tr(info.hint));
        a->setToolTip(tr(info.hint));
        a->setCheckable(info.checkable);
        const CalcCommand id = info.id;
        // The id is captured by value; triggering goes through runCommand, so the command guard
        // applies to menu, key and toolbar use alike.
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_actions[index(id)] = a;
    }
    // These start hidden or disabled; refreshEnabling later changes only enabling, never
    // visibility, and keeps What's This disabled.
    action(C::FilePrintSetup)->setVisible(false);
    action(C::WhatsThis)->setEnabled(false);
    for (C id : {C::FileRecent1, C::FileRecent2, C::FileRecent3, C::FileRecent4})
        action(id)->setVisible(false);
}

// An empty function leaves the command doing nothing when triggered.
void TcalcController::setHandler(CalcCommand id, std::function<void()> handler) {
    m_handlers[index(id)] = std::move(handler);
}

// QAction::trigger toggles a checkable action and emits triggered, which runs the handler through
// runCommand; a disabled action is skipped.
void TcalcController::trigger(CalcCommand id) {
    QAction* a = action(id);
    if (a->isEnabled())
        a->trigger();
}

// With no handler nothing runs; a guard that returns false, such as one for a box whose value was
// refused, stops the command before its work.
void TcalcController::runCommand(CalcCommand id) {
    const auto& work = m_handlers[index(id)];
    if (!work || (m_commandGuard && !m_commandGuard()))
        return;
    work();
}

// The work of the commands that open dialogs, files, help and skins: one set per
// controller, whichever face shows it.
void TcalcController::installCommandWork(QWidget* window) {
    // Until this runs, fileCommands() and calcDialogs() would dereference null pointers.
    m_fileCommands = new TFileCommands(*this, window);
    m_calcDialogs = installCalcDialogs(*this, m_dialogs, window);
    installHelpCommands(*this, window);
    installSkinCommands(*this, m_store, window, m_prompts);
}

// Pop-up, hidden-key and page-bar copies trigger their counterpart, so they run only when that
// counterpart is enabled.
void TcalcController::installHandlers() {
    // Commands that share the work of another one.
    for (C id : {C::PopCut, C::PopCopy, C::PopPaste, C::PopInsert, C::PopDelete, C::PopEventNames,
                 C::CalcKey, C::PagePrint, C::PageSetup, C::PageTotals})
        setHandler(id, [this, id] { trigger(menuCounterpart(id)); });

    // Cancel, or a Yes whose save left the document modified, ends the command here; otherwise the
    // face's rule or newDocument runs, and either way newDocumentStarted follows.
    setHandler(C::FileNew, [this] {
        if (!askToSaveChanges(PromptKindForSave::Question))
            return;
        if (m_newDocumentRule)
            m_newDocumentRule();
        else
            newDocument();
        emit newDocumentStarted();
    });
    for (C id : {C::FileRecent1, C::FileRecent2, C::FileRecent3, C::FileRecent4})
        setHandler(id, [this, id] {
            // FileRecent1 gives 1 through FileRecent4 gives 4, which relies on the four ids being
            // consecutive in the enum.
            const int n = static_cast<int>(id) - static_cast<int>(C::FileRecent1) + 1;
            // The path is read before the save question, because a save moves its own file to the
            // top of the recent list and would shift entry n.
            const QString path = QString::fromStdString(m_doc->recentFileName(n));
            if (!askToSaveChanges(PromptKindForSave::Warning))
                return;
            // An empty entry opens nothing, although the save question has already been asked.
            if (!path.isEmpty())
                openPath(path);
            refreshEnabling();
        });
    setHandler(C::FileExit, [this] { emit closeRequested(); });
    for (C id : {C::FileWizard, C::ViewWizard})
        setHandler(id, [this] { emit faceSwitchRequested(); });

    setHandler(C::ResetSize, [this] { emit resetSizeRequested(); });

    for (C id : {C::ViewToolbar, C::ViewStatusBar, C::ViewComputeSettings, C::ViewHelpBox,
                 C::ViewAltRowColors})
        setHandler(id, [this, id] { toggleView(id, action(id)->isChecked()); });
    // The two "Automatically ..." items only keep their check mark until the window
    // closes (saving) or next opens (loading).
    setHandler(C::AutoSaveLast, [] {});
    setHandler(C::AutoLoadLast, [] {});

    setHandler(C::Calculate, [this] { calculate(); });
    setHandler(C::RestoreUnknowns, [this] { restoreUnknowns(); });
    // The wizard face always goes to the schedule; the classic face swaps data and schedule, and
    // on the charts page it only repeats chartsPageShown.
    setHandler(C::SwitchPage, [this] {
        // The wizard's item is "Cash Flow Schedule": it always goes to the schedule.
        if (m_face == CalcFace::Wizard)
            requestPage(SchedulePage);
        else if (m_page == ChartsPage)
            emit chartsPageShown();
        else
            requestPage(m_page == DataPage ? SchedulePage : DataPage);
    });
    setHandler(C::EditUndo, [this] { takeUndoStep(*m_undoStack); });
    // Both run the dialog command that rowDialogCommand picks from the current row.
    setHandler(C::RowDialogKey, [this] { trigger(rowDialogCommand()); });
    setHandler(C::PopRowDialog, [this] { trigger(rowDialogCommand()); });

    // gotoPreviewPage clamps the target, so Prior on page 1 asks for page 0 and stays on 1.
    setHandler(C::PageFirst, [this] { gotoPreviewPage(1); });
    setHandler(C::PagePrior, [this] { gotoPreviewPage(m_previewPage - 1); });
    setHandler(C::PageNext, [this] { gotoPreviewPage(m_previewPage + 1); });
    setHandler(C::PageLast, [this] { gotoPreviewPage(m_previewPageCount); });
}

// The menu commands are set first, because the copy loop below reads their enabling; the window's
// own rules run last and may override any of them.
void TcalcController::refreshEnabling() {
    const bool rows = m_doc->rowCount() > 0;
    const bool data = m_page == DataPage;
    auto set = [this](C id, bool on) { action(id)->setEnabled(on); };

    // For example, an empty document on the data page leaves Cut and Paste enabled but Delete and
    // Calculate disabled.
    for (C id : {C::EditCut, C::EditCopy, C::EditPaste, C::EditInsert, C::EditSelectAll})
        set(id, data);
    for (C id : {C::EditDelete, C::EditExpand, C::EditSort, C::Calculate, C::RestoreUnknowns,
                 C::Rounding, C::RowDialogKey})
        set(id, rows && data);
    set(C::EditUndo, data && undoItemEnabled(*m_undoStack));
    for (C id : {C::Balance, C::ExtraPayments, C::Totals, C::SwitchPage})
        set(id, rows);
    // A rate-change row gives neither id, so both dialog items are disabled.
    const C rowDialog = rowDialogCommand();
    set(C::PointsFees, rows && data && rowDialog == C::PointsFees);
    set(C::SpecialSeries, rows && data && rowDialog == C::SpecialSeries);
    set(C::FilePrintChart, m_page == ChartsPage);
    set(C::AprDetail, m_page == SchedulePage);
    set(C::FileAprDisclosure, m_page == SchedulePage && m_doc->report().aprInfo);
    set(C::UnSkin, m_store != nullptr && m_store->hasSkinned());
    set(C::WhatsThis, false);
    set(C::PageFirst, m_previewPage > 1);
    set(C::PagePrior, m_previewPage > 1);
    set(C::PageNext, m_previewPage < m_previewPageCount);
    set(C::PageLast, m_previewPage < m_previewPageCount);

    // Copies whatever the counterparts were just given, so a copy never differs from its menu
    // item.
    for (C id :
         {C::PopCut, C::PopCopy, C::PopPaste, C::PopInsert, C::PopDelete, C::PopExpand, C::PopSort,
          C::PopEventNames, C::CalcKey, C::PagePrint, C::PageSetup, C::PageTotals})
        set(id, action(menuCounterpart(id))->isEnabled());
    set(C::PopRowDialog, rows && data);
    // The row-dialog and page-switch captions depend on the current row and page, so they follow
    // every refresh.
    updateRowDialogItem();
    updateSwitchPageCaption();
    if (m_enablingRules)
        m_enablingRules();
}

// Points and fees belong to loans; any other event takes a special series; a rate change
// has its own dialog.
CalcCommand TcalcController::rowDialogCommand() const {
    // The row number is raised to at least 1; when that row does not exist, row 1 is used instead.
    const TBufferInputClass* r = m_doc->row(std::max(m_currentRow, 1));
    if (r == nullptr)
        r = m_doc->row(1);
    // Count_ serves as the marker for a rate change, which has no command of its own in the table.
    if (r != nullptr && r->isRateChange())
        return C::Count_;
    // With no row at all, points and fees is chosen.
    if (r == nullptr || isLoanFamily(r->eventType))
        return C::PointsFees;
    return C::SpecialSeries;
}

// The base caption is translated and handed to undoItemCaption, which builds the text from the
// stack's state.
void TcalcController::updateUndoItem() {
    action(C::EditUndo)->setText(
        undoItemCaption(*m_undoStack, tr(calcCommandInfo(C::EditUndo).caption)));
}

// Without a runner from the face, it triggers the pop-up item and reports true, since the outcome
// of that dialog is not returned here.
bool TcalcController::runRowDialog(int row) {
    if (m_rowDialogRunner)
        return m_rowDialogRunner(row);
    trigger(C::PopRowDialog);
    return true;
}

void TcalcController::updateRowDialogItem() {
    const C id = rowDialogCommand();
    // The pop-up item copies the current caption of the chosen dialog command, or reads "Rate
    // Change..." for the marker.
    action(C::PopRowDialog)->setText(id == C::Count_ ? tr("Rate Change...") : action(id)->text());
}

void TcalcController::updateSwitchPageCaption() {
    // The caption names the page the switch leads to: the schedule from the data page, the data
    // page from the schedule or the charts.
    action(C::SwitchPage)->setText(tr(m_page == DataPage ? kToScheduleCaption : kToDataCaption));
}

// ---------------------------------------------------------------------------------
// Flags

void TcalcController::markEdited() {
    m_resultsCurrent = false;
    setModified(true);
}

void TcalcController::setModified(bool on) {
    // Emits only on a real change, so listeners see each transition once.
    if (m_modified == on)
        return;
    m_modified = on;
    emit modifiedChanged(on);
}

void TcalcController::setCaption(const QString& caption) {
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

// Refreshes only when the row changes, because the row dialog item depends on the current row.
void TcalcController::setCurrentRow(int row) {
    if (m_currentRow == row)
        return;
    m_currentRow = row;
    refreshEnabling();
}

// Only stored; no enabling depends on the selection.
void TcalcController::setSelectedRows(int first, int last) {
    m_selFirst = first;
    m_selLast = last;
}

void TcalcController::rowsEdited() {
    m_allRowsSelected = false;
    refreshEnabling();
}

void TcalcController::setHelpText(const QString& text) {
    if (m_helpText == text)
        return;
    m_helpText = text;
    emit helpTextChanged(text);
}

// ---------------------------------------------------------------------------------
// Rate and label

QString TcalcController::rateText() const {
    // The number is formatted under the document's regional settings, so the box shows the user's
    // decimal separator.
    if (m_doc->rateUnknown())
        return QString::fromLatin1(kUnknownText);
    return QString::fromStdString(
        formatGeneralNumber(m_annualRate, m_doc->textFormat().regional()));
}

// Text that gives no rate leaves the rate and its flag untouched and returns false.
bool TcalcController::setRateText(const QString& text) {
    const std::optional<TBoxRules::Rate> rate =
        TBoxRules::rateFromText(text.toStdString(), m_doc->textFormat().regional());
    if (!rate)
        return false;
    setRate(rate->percent, rate->unknown);
    return true;
}

// limitedRate bounds the value before both the flag and the nominal rate reach the document; the
// signal lets every rate box follow.
void TcalcController::setRate(double percent, bool unknown) {
    const TBoxRules::Rate rate = TBoxRules::limitedRate(percent, unknown);
    m_annualRate = rate.percent;
    m_doc->setRateUnknown(rate.unknown);
    m_doc->setNominalRate(m_annualRate);
    emit rateTextChanged(rateText());
}

QString TcalcController::labelText() const {
    return QString::fromStdString(m_doc->labelText());
}

// Unchanged text emits nothing, so boxes that mirror each other do not echo the change back and
// forth.
void TcalcController::setLabelText(const QString& text) {
    const std::string label = text.toStdString();
    if (label == m_doc->labelText())
        return;
    m_doc->setLabelText(label);
    emit boxesChanged();
}

// With an unknown rate, the document's nominal rate is left as it is, so the box's placeholder
// zero does not replace it.
void TcalcController::storeBoxesInDocument() {
    m_doc->setLabelText(labelText().trimmed().toStdString());
    if (!m_doc->rateUnknown())
        m_doc->setNominalRate(m_annualRate);
}

// ---------------------------------------------------------------------------------
// Calculate and Restore Unknowns

bool TcalcController::calculate() {
    // Cleared first, so a failed calculation also disables the work of Restore Unknowns.
    m_calcSucceeded = false;
    if (!runCalculation(false))
        return false;
    refreshEnabling();
    m_calcSucceeded = true;
    // A successful calculation writes results into the rows, so the document counts as changed.
    setModified(true);
    return true;
}

bool TcalcController::runCalculation(bool forPageChange) {
    storeBoxesInDocument();

    bool sort = false;
    // Out-of-order dates ask first; Cancel ends without calculating, OK sorts during the
    // calculation.
    if (rowsOutOfOrder(*m_doc)) {
        if (m_prompts.show(PromptKind::None, tr(kDatesOutOfOrderQuestion),
                           PromptButtons::OkCancel) != PromptAnswer::Ok)
            return false;
        sort = true;
    }
    // Set before computing; a later edit clears it through markEdited.
    m_resultsCurrent = true;
    const bool rateWasUnknown = m_doc->rateUnknown();
    // Taken before the calculation can replace an unknown rate; it is kept for Restore Unknowns
    // only when there are at least two rows.
    const QString rateBefore = rateText();
    // A failure while changing pages is a warning that names the calculation; the
    // Calculate command shows the failure's own text as an error.
    const auto failed = [&](const char* what) {
        const QString text = QString::fromStdString(what);
        if (forPageChange)
            m_prompts.warning(tr("Error in calculation : %1").arg(translatedText(text)));
        else
            m_prompts.error(text);
        emit rowsChanged();
        return false;
    };
    // Stays TooFewRows only if an exception leaves before calculateDocument returns.
    CalculateOutcome outcome = CalculateOutcome::TooFewRows;
    try {
        TWaitCursor wait;
        if (m_doc->rowCount() >= 2)
            m_rateTextBeforeCalc = rateBefore;
        outcome = calculateDocument(*m_doc, sort);
    } catch (const ECalculateError& e) {
        // A calculation error shows the data page before its message, so the user sees the rows it
        // concerns.
        if (m_page != DataPage)
            requestPage(DataPage);
        return failed(e.what());
    } catch (const std::exception& e) {
        // The compute entry has put the rows back as they were.
        return failed(e.what());
    }
    // Sorting changed the row order even when the outcome below is not a calculation.
    if (sort)
        emit rowsChanged();
    if (outcome != CalculateOutcome::Calculated)
        return false;
    // A rate solved for by the calculation is read back; for example, an unknown rate solved as
    // 6.5 now shows 6.5 in the box.
    if (rateWasUnknown && !m_doc->rateUnknown()) {
        m_annualRate = m_doc->nominalRate();
        emit rateTextChanged(rateText());
    }
    emit rowsChanged();
    emit calculated();
    return true;
}

void TcalcController::restoreUnknowns() {
    // Without a successful calculation there are no computed values to undo.
    if (!m_calcSucceeded)
        return;
    TRowCommands(*m_doc).restoreUnknowns();
    // The rate as it was typed before the calculation: "Unknown" or its number.
    setRateText(m_rateTextBeforeCalc);
    m_allRowsSelected = false;
    emit rowsChanged();
    refreshEnabling();
}

// ---------------------------------------------------------------------------------
// Pages

int TcalcController::requestPage(int to) {
    // Asking for the shown page does no work, including no calculation.
    if (to == m_page)
        return m_page;
    // A failed calculation keeps the data page; the caller gets the data page back.
    if (m_page == DataPage && !runCalculation(true))
        return m_page;
    // The charts need computed transactions; with none, the data page is shown instead.
    if (to == ChartsPage && m_doc->transactions().empty())
        to = DataPage;
    if (m_page == ChartsPage)
        emit chartsPageLeft();
    m_page = to;
    // Undo steps belong to a page, so every change of page drops them.
    m_undoStack->clear();
    refreshEnabling();
    emit pageChanged(to);
    if (to == SchedulePage) {
        // Each visit to the schedule starts its preview at page 1.
        m_previewPage = 1;
        emit schedulePageShown();
        emit previewPageChanged(1);
    } else if (to == ChartsPage) {
        emit chartsPageShown();
    }
    return m_page;
}

void TcalcController::setPreviewPageCount(int count) {
    // A negative count becomes 0; the current page is clamped, e.g. count 3 moves page 5 to 3, and
    // count 0 keeps page 1.
    m_previewPageCount = std::max(count, 0);
    m_previewPage = std::clamp(m_previewPage, 1, std::max(m_previewPageCount, 1));
    emit previewPageCountChanged(m_previewPageCount);
    refreshEnabling();
}

void TcalcController::gotoPreviewPage(int page) {
    // Clamped between 1 and the count, e.g. page 7 of 4 becomes 4; with no pages the target is 1.
    page = std::clamp(page, 1, std::max(m_previewPageCount, 1));
    m_previewPage = page;
    refreshEnabling();
    emit previewPageChanged(page);
}

// ---------------------------------------------------------------------------------
// Documents

namespace {

// The text of a file that could not be opened, in the user's language.
QString openErrorText(const EDocumentFileError& e) {
    // An ambiguous reading puts every candidate reading, joined by ", ", into %1 and the first of
    // them into %2 (empty when there are none).
    if (e.kind() != EDocumentFileError::Kind::AmbiguousReading)
        return translatedText(std::string(e.what()));
    QStringList names;
    for (const std::string& r : e.readings())
        names << QString::fromStdString(r);
    return translatedText(kAmbiguousReadingText)
        .replace(QStringLiteral("%1"), names.join(QStringLiteral(", ")))
        .replace(QStringLiteral("%2"), names.value(0));
}

} // namespace

void TcalcController::newDocument() {
    // Settings load after the reset; a failure is reported and the document continues with its
    // reset values.
    m_doc->reset();
    try {
        m_doc->loadSettings();
    } catch (const std::exception& e) {
        // A damaged default keeps the document's own value; say which.
        m_prompts.error(QString::fromStdString(e.what()));
    }
    m_doc->setCompounding(m_doc->defaultCompounding());
    const Frequency c = m_doc->compounding();
    // The payment frequency follows the compounding when it lies between Weekly and Annually in
    // the enum's order, otherwise Monthly.
    m_doc->setPaymentFrequency(
        c >= Frequency::Weekly && c <= Frequency::Annually ? c : Frequency::Monthly);
    m_doc->setRateUnknown(false);
    m_annualRate = 0;
    m_doc->setLabelText({});
    // The path names the new-file name in the data folder, while m_hasFileName stays false so Save
    // asks for a name.
    m_filePath = QString::fromStdString((dataFolder() / TDocumentFiles::kNewFileName).string());
    m_readAs.clear();
    m_dateChecking = true;
    m_resultsCurrent = true;
    m_calcSucceeded = false;
    m_hasFileName = false;
    setModified(false);
    // A new document has one row, which becomes the current row.
    TRowCommands(*m_doc).appendRow();
    m_currentRow = 1;
    m_undoStack->clear();
    // For example "Tamsel! Classic 1" for the classic face.
    setCaption(QStringLiteral("%1 %2").arg(tr(m_title)).arg(kWindowNumber));
    // Charts listeners are told before the page switch, so they can drop their series.
    if (m_page != DataPage) {
        if (m_page == ChartsPage)
            emit chartsPageLeft();
        m_page = DataPage;
        emit pageChanged(DataPage);
    }
    emit documentReset();
    emit rateTextChanged(rateText());
    emit rowsChanged();
    refreshEnabling();
}

bool TcalcController::openPath(const QString& path) {
    // A missing file returns false without a message and without touching the current document.
    if (!QFileInfo::exists(path))
        return false;
    if (m_page != DataPage)
        requestPage(DataPage);
    bool ok = false;
    {
        TWaitCursor wait;
        // newDocument loads the settings, then its blank row is removed so the file's rows are not
        // preceded by it.
        newDocument();
        m_doc->rows().clear();
        try {
            const TbufTamsel::OpenResult r = m_doc->openFromFile(path.toStdString());
            const QString prefix = QString::fromLatin1(TXMLReadWrite::kEventErrorText);
            for (const std::string& e : r.eventErrors) {
                // The document's text starts with the English heading; show it once.
                QString detail = QString::fromStdString(e);
                // The heading is shown once, translated, in front; a copy at the start of the text
                // is cut off and trimmed away.
                if (detail.startsWith(prefix))
                    detail = detail.mid(prefix.size()).trimmed();
                m_prompts.error(tr(TXMLReadWrite::kEventErrorText) + QStringLiteral("\r\n") +
                                translatedText(detail));
            }
            m_readAs = QString::fromStdString(r.readAs);
            ok = true;
        } catch (const EDocumentFileError& e) {
            m_prompts.error(tr("Error in loading %1: %2").arg(path, openErrorText(e)));
        } catch (const std::exception& e) {
            m_prompts.error(
                tr("Error in loading %1: %2").arg(path, translatedText(std::string(e.what()))));
        }
    }
    // A failed read leaves partial rows, so a second reset starts a clean new document.
    if (!ok) {
        newDocument();
        return false;
    }
    // With an unknown rate the box shows 0 behind its unknown text.
    m_annualRate = m_doc->rateUnknown() ? 0 : m_doc->nominalRate();
    const Frequency c = m_doc->compounding();
    m_doc->setPaymentFrequency(
        c >= Frequency::Weekly && c <= Frequency::Annually ? c : Frequency::Monthly);
    // The row list is built only when there are at least two rows.
    if (m_doc->rowCount() >= 2)
        m_doc->buildRowList();
    m_hasFileName = true;
    m_filePath = path;
    m_currentRow = 1;
    m_undoStack->clear();
    setCaption(fileCaption(path));
    m_doc->setSinglePeriods();
    m_doc->propagateCompounding();
    addRecentFile(path);
    emit documentReset();
    emit rateTextChanged(rateText());
    emit rowsChanged();
    refreshEnabling();
    return true;
}

bool TcalcController::askToSaveChanges(PromptKindForSave kind) {
    // An unmodified document is never asked about.
    if (!m_modified)
        return true;
    const PromptAnswer a = m_prompts.show(
        kind == PromptKindForSave::Question ? PromptKind::Question : PromptKind::Warning,
        tr("Do you want to save the changes?"), PromptButtons::YesNoCancel);
    if (a == PromptAnswer::Cancel)
        return false;
    if (a == PromptAnswer::Yes) {
        // The save runs through runCommand, so the command guard and the save's own refusals
        // apply; the modified flag tells the outcome afterwards.
        runCommand(C::FileSave);
        // A save that did not happen (refused, failed, no name given) must not let the
        // next step throw the changes away.
        if (m_modified)
            return false;
    }
    return true;
}

bool TcalcController::askToSaveOnClose() {
    // Asked for every changed document, also one never saved: with "Automatically Save
    // Last" off, closing without a word would lose it.
    return askToSaveChanges(PromptKindForSave::Question);
}

void TcalcController::documentSaved(const QString& path) {
    m_filePath = path;
    const bool wasReadAsOther = !m_readAs.isEmpty();
    m_readAs.clear(); // saved in the user's own settings
    m_hasFileName = true;
    setCaption(fileCaption(path));
    // setCaption emits only on a change, so an unchanged caption is announced here to clear the
    // note.
    if (wasReadAsOther) // same caption, but the file panel drops its note
        emit captionChanged(m_caption);
    m_resultsCurrent = true;
    setModified(false);
    addRecentFile(path);
}

void TcalcController::addRecentFile(const QString& path) {
    try {
        // The document stays as it was even when the list cannot be written; the recent items are
        // rebuilt either way.
        TDocumentFiles::addRecentFile(*m_doc, path.toStdString());
    } catch (const std::exception& e) {
        // The settings file cannot be written: the list holds for this run.
        m_prompts.error(QString::fromStdString(e.what()));
    }
    emit recentFilesChanged();
}

QString TcalcController::fileStatusText() const {
    if (!m_hasFileName)
        return {};
    const QString name = QFileInfo(m_filePath).fileName();
    // For example "name.tm1 (read as X)" while the file was read under other regional settings X.
    return m_readAs.isEmpty() ? name : tr("%1 (read as %2)").arg(name, m_readAs);
}

QString TcalcController::fileStatusTip() const {
    if (!m_hasFileName || m_readAs.isEmpty())
        return {};
    return tr("The file was saved under the regional settings %1 and was read under them. "
              "Saving writes it in your own settings.")
        .arg(m_readAs);
}

QString TcalcController::fileCaption(const QString& path) const {
    // Two spaces come before the dash, as in "Tamsel! Classic  - [loan.tm1]".
    return QStringLiteral("%1  - [%2]").arg(tr(m_title), QFileInfo(path).fileName());
}

void TcalcController::forgetFilePath() {
    m_filePath.clear();
    m_readAs.clear();
    m_hasFileName = false;
    // The caption becomes the bare title, without the window number.
    setCaption(tr(m_title));
}

std::filesystem::path TcalcController::dataFolder() const {
    // Without a store, the default data folder location is used.
    return m_store != nullptr ? m_store->dataFolder() : dataFolderLocation();
}

QString TcalcController::lastDocumentPath() const {
    return QString::fromStdString((dataFolder() / TDocumentFiles::kLastFileName).string());
}

void TcalcController::saveLastDocument() {
    // Does nothing when the item is unchecked, when there is no store, or when the data folder is
    // not a directory.
    if (!action(C::AutoSaveLast)->isChecked() || m_store == nullptr)
        return;
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing.
    if (!std::filesystem::is_directory(dataFolder(), ec))
        return;
    const std::filesystem::path last = lastDocumentPath().toStdString();
    try {
        TWaitCursor wait;
        storeBoxesInDocument();
        m_doc->setFileKind(FileKind::Tm1);
        // A planted link or a file of other content there is set aside, never written.
        const std::filesystem::path keptAs = m_doc->saveToOwnFile(last);
        // The path becomes the last document, but m_hasFileName is left unchanged.
        m_filePath = QString::fromStdString(last.string());
        if (!keptAs.empty())
            m_prompts.warning(tr("\"%1\" did not hold a cash flow; it was set aside as \"%2\".")
                                  .arg(QString::fromStdString(last.string()),
                                       QString::fromStdString(keptAs.string())));
    } catch (const std::exception& e) {
        m_prompts.error(QString::fromStdString(e.what()));
    }
}

// ---------------------------------------------------------------------------------
// View options

namespace {

// A view check mark and the document option it mirrors.
struct ViewOption {
    // A pointer to the getter and setter member functions of the document option.
    CalcCommand id;
    bool (TbufTamsel::*get)() const;
    void (TbufTamsel::*set)(bool);
};

// The five view items and the two "Automatically ..." items; toggleView ignores any command
// missing here.
constexpr ViewOption kViewOptions[] = {
    {C::ViewToolbar, &TbufTamsel::viewToolBar, &TbufTamsel::setViewToolBar},
    {C::ViewStatusBar, &TbufTamsel::viewStatusBar, &TbufTamsel::setViewStatusBar},
    {C::ViewComputeSettings, &TbufTamsel::viewComputeSettings, &TbufTamsel::setViewComputeSettings},
    {C::ViewHelpBox, &TbufTamsel::viewHelp, &TbufTamsel::setViewHelp},
    {C::ViewAltRowColors, &TbufTamsel::viewAlternateRowColor,
     &TbufTamsel::setViewAlternateRowColor},
    {C::AutoSaveLast, &TbufTamsel::saveLast, &TbufTamsel::setSaveLast},
    {C::AutoLoadLast, &TbufTamsel::loadLast, &TbufTamsel::setLoadLast},
};

} // namespace

void TcalcController::syncViewChecks() {
    // Sets every listed check mark from the document.
    for (const ViewOption& v : kViewOptions)
        action(v.id)->setChecked(((*m_doc).*v.get)());
}

void TcalcController::toggleView(CalcCommand id, bool on) {
    // A linear search over the table; an id missing from it changes nothing and emits nothing.
    for (const ViewOption& v : kViewOptions) {
        if (v.id != id)
            continue;
        try {
            ((*m_doc).*v.set)(on);
        } catch (const std::exception& e) {
            // The option holds for this run even when the settings file cannot be written.
            m_prompts.error(QString::fromStdString(e.what()));
        }
        // Emitted even after a write error, since the option already holds for this run.
        emit viewOptionsChanged();
    }
}

void TcalcController::storeAutoLastOptions() {
    for (C id : {C::AutoSaveLast, C::AutoLoadLast}) {
        // The blocker mutes every signal of the controller, viewOptionsChanged included, for this
        // iteration only.
        QSignalBlocker quiet(this);
        toggleView(id, action(id)->isChecked());
    }
}
