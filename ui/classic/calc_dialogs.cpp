/*
 * Implements the dialog commands of a calculator window on top of its controller. The constructor
 * registers one handler per command, and each handler gets its dialog from the controller's dialog
 * factory, fills it from the document and runs it modally. Only on OK are the results written
 * back. Row edits snapshot the rows before applying, then push an undo step with that snapshot.
 * changed() then emits the controller's signals and marks the document edited, so every accepted
 * edit ends the same way.
 */
#include "classic/calc_dialogs.h"

#include "classic/calc_controller.h"
#include "compute_rules.h"
#include "shell/dialog_factory.h"
#include "dialogs/file_delete_form.h"
#include "shell/gettext_translator.h"
#include "grid_rules.h"
#include "shell/prompts.h"
#include "grid/row_edit_commands.h"
#include "grid/undo_step.h"
#include "dialogs/tamsel_label_dlg.h"
#include "dialogs/tamsel_points_fees_dlg.h"
#include "dialogs/tamsel_rate_change_dlg.h"
#include "dialogs/tamsel_rate_dlg.h"
#include "dialogs/tamsel_round_dlg.h"
#include "dialogs/tamsel_spl_series_dlg.h"

#include <QAction>
#include <QStringList>

namespace {
using C = CalcCommand;
} // namespace

TCalcDialogs::TCalcDialogs(TcalcController& controller, QWidget* parent)
    : QObject(&controller), m_c(controller), m_parent(parent) {
    m_c.setHandler(C::Rounding, [this] { rounding(); });
    m_c.setHandler(C::PointsFees, [this] { pointsAndFees(); });
    // The current row is clamped to at least 1, so with row 0 current (or less) the dialog opens
    // on row 1: currentRow() 0 gives max(1, 0) = 1.
    m_c.setHandler(C::SpecialSeries, [this] { specialSeries(std::max(1, m_c.currentRow())); });
    m_c.setHandler(C::RowDialogKey, [this] { rowDialog(std::max(1, m_c.currentRow())); });
    m_c.setHandler(C::PopRowDialog, [this] { rowDialog(std::max(1, m_c.currentRow())); });
    m_c.setHandler(C::InputSetup, [this] { setup(TfrmSetup::InputPage); });
    m_c.setHandler(C::ComputeSetup, [this] { setup(TfrmSetup::ComputePage); });
    m_c.setHandler(C::ReportSetup, [this] { setup(TfrmSetup::ReportPage); });
    m_c.setHandler(C::EventNames, [this] { setup(TfrmSetup::EventPage); });
    m_c.setHandler(C::ResetOptions, [this] { resetOptions(); });
    // Lets the controller route any row to rowDialog; the runner returns whether the dialog ended
    // with OK.
    m_c.setRowDialogRunner([this](int row) { return rowDialog(row); });
}

namespace {
// Only marked for extraction under the TCalcDialogs context; the text is handed as is to each undo
// step pushed after a dialog edit.
constexpr const char* kDialogUndoCaption = QT_TRANSLATE_NOOP("TCalcDialogs", "&Undo");
} // namespace

// The factory gets the key and a maker; when called, the maker builds the dialog on the window and
// hands it the controller's prompts.
template <class Dialog> Dialog& TCalcDialogs::dialog(const char* key) {
    Dialog& d = m_c.dialogs().dialog<Dialog>(QString::fromLatin1(key), [this] {
        auto* made = new Dialog(m_parent);
        made->setPrompts(&m_c.prompts());
        return made;
    });
    return d;
}

// Any result other than Accepted, including a rejected dialog, counts as Cancel.
bool TCalcDialogs::run(QDialog& dialog) {
    return m_c.dialogs().exec(dialog) == QDialog::Accepted;
}

// The rows or settings of the document changed through a dialog: the window refreshes
// and the results are no longer current.
void TCalcDialogs::changed(bool rows, bool settings) {
    if (rows)
        emit m_c.rowsChanged();
    if (settings)
        emit m_c.settingsChanged();
    // Called after the signals, so every accepted change marks the document edited even when
    // neither signal fires, as with changed(false, false).
    m_c.markEdited();
    m_c.refreshEnabling();
}

bool TCalcDialogs::rounding() {
    TbufTamsel& doc = m_c.document();
    auto& d = dialog<TfrmRoundDlg>("rounding");
    d.setRegional(doc.textFormat().regional());
    d.setNames(TRoundingChoice::namesFor(doc));
    d.setRoundingAmount(doc.roundingResidual());
    d.setRoundingOption(doc.roundingOption());
    if (!run(d))
        return false;
    // Only a different option writes the document and marks it edited; OK on the same option still
    // returns true with nothing changed.
    if (d.roundingOption() != doc.roundingOption()) {
        doc.setRoundingOption(d.roundingOption());
        changed(false, false);
    }
    return true;
}

bool TCalcDialogs::pointsAndFees() {
    TbufTamsel& doc = m_c.document();
    // Points and fees belong to row 1; an empty document returns false without showing the dialog.
    if (doc.row(1) == nullptr)
        return false;
    auto& d = dialog<TfrmPointsFeesDlg>("pointsFees");
    d.setMasks(doc.textFormat().masks(), doc.wholeDollar());
    TPointsFees figures;
    figures.loadFrom(doc);
    d.setPointsFees(figures);
    if (!run(d))
        return false;
    // The snapshot is taken after OK and before applying, so the undo step restores the rows as
    // they were before the dialog.
    TRowsState before = TRowsState::of(doc, true);
    d.pointsFees().applyTo(doc);
    changed(true, false);
    m_c.rowEdits().pushRowsStep(kDialogUndoCaption, std::move(before));
    return true;
}

bool TCalcDialogs::specialSeries(int row) {
    TbufTamsel& doc = m_c.document();
    const TBufferInputClass* r = doc.row(row);
    if (r == nullptr)
        return false;
    // Under Rule78 the dialog is refused with an error before it is ever shown.
    if (doc.computeMethod() == ComputeMethod::Rule78) {
        m_c.prompts().error(translatedText(ComputeRules::kRule78Text));
        return false;
    }
    auto& d = dialog<TfrmSplSeriesDlg>("specialSeries");
    d.setMasks(doc.textFormat().masks(), doc.wholeDollar());
    d.setMethod(doc.computeMethod());
    d.setValues(TSpecialSeriesEdit::fromRow(*r));
    if (!run(d))
        return false;
    const TSpecialSeriesValues v = d.values();
    // The refusal is checked after OK but before the snapshot; on a refusal the dialog's values
    // are dropped and the document is untouched.
    if (const auto refusal = TSpecialSeriesEdit::depositRefusal(r->eventType, v.kind)) {
        m_c.prompts().error(QString::fromStdString(*refusal));
        return false;
    }
    TRowsState before = TRowsState::of(doc);
    TSpecialSeriesEdit::applyToRow(doc, row, v);
    // Settings are signalled only when applying the row switched the compute method away from the
    // one in the snapshot.
    changed(true, doc.computeMethod() != before.method);
    m_c.rowEdits().pushRowsStep(kDialogUndoCaption, std::move(before));
    // Leaves the cursor on the amount cell of the edited row.
    m_c.rowEdits().gotoCell(row, TGridRules::AmountColumn);
    return true;
}

bool TCalcDialogs::rateChange(int row) {
    TbufTamsel& doc = m_c.document();
    // Row 1 never gets a rate change dialog; it and any missing row return false.
    if (row < 2 || doc.row(row) == nullptr)
        return false;
    auto& d = dialog<TfrmRateChangeDlg>("rateChange");
    d.setDialogFactory(&m_c.dialogs());
    d.setDateMask(QString::fromStdString(doc.textFormat().masks().dateMask()));
    QStringList names;
    for (const std::string& n : TbufTamsel::compoundingNames())
        names << translatedText(n);
    d.setCompoundingNames(names);
    d.setValues(TRateChangeEdit::loadFrom(doc, row));
    const bool ok = run(d);
    // Captured even on Cancel, before setSinglePeriods and propagateCompounding, so on OK the undo
    // step also reverses their recalculation.
    TRowsState before = TRowsState::of(doc);
    if (ok)
        TRateChangeEdit::applyTo(doc, row, d.values());
    // The periods follow the rate changes whether or not the dialog was confirmed.
    doc.setSinglePeriods();
    doc.propagateCompounding();
    if (ok) {
        changed(true, false);
        m_c.rowEdits().pushRowsStep(kDialogUndoCaption, std::move(before));
    } else {
        // On Cancel the periods may still have been recomputed, so the rows are redrawn, but
        // nothing is marked edited and no undo step is pushed.
        emit m_c.rowsChanged();
    }
    return ok;
}

// The checks run in order: a rate change wins, then any non-loan event goes to special series,
// then a loan on row 1 goes to points and fees. A loan on row 3, for example, returns false.
bool TCalcDialogs::rowDialog(int row) {
    const TBufferInputClass* r = m_c.document().row(row);
    if (r == nullptr)
        return false;
    if (r->isRateChange())
        return rateChange(row);
    if (!isLoanFamily(code(r->eventType)))
        return specialSeries(row);
    if (row == 1)
        return pointsAndFees();
    return false;
}

bool TCalcDialogs::setup(int page) {
    TbufTamsel& doc = m_c.document();
    // Every opening starts from the document's settings alone.
    auto& d = m_c.dialogs().freshDialog<TfrmSetup>(QStringLiteral("setup"), [this] {
        auto* made = new TfrmSetup(m_parent);
        made->setPrompts(&m_c.prompts());
        return made;
    });
    d.setDocument(&doc);
    d.setReportDialogOpener(m_reportOpener);
    QStringList events;
    for (const TEventName& n : doc.buildCombinedList())
        events << translatedText(n.name);
    d.setEventNames(events);
    d.setSettings(TSetupSettings::fromDocument(doc));
    d.setPage(page);
    if (!run(d))
        return false;
    // The save-as-default check box is passed along, so applyTo decides whether the settings also
    // become the defaults.
    d.settings().applyTo(doc, d.saveAsDefault());
    doc.propagateCompounding();
    changed(true, true);
    // While the schedule is showing, it is recomputed at once; schedulePageShown is emitted only
    // if calculate() reports success.
    if (m_c.page() == TcalcController::SchedulePage && m_c.calculate())
        emit m_c.schedulePageShown();
    return true;
}

bool TCalcDialogs::resetOptions() {
    // Without a store there is nothing to reset, so false is returned. This dialog is built on the
    // stack for each call instead of through the factory.
    if (m_c.store() == nullptr)
        return false;
    TfrmFileDeleteFormSettings d(*m_c.store(), m_parent);
    d.setPrompts(&m_c.prompts());
    return run(d);
}

bool TCalcDialogs::rateDetails() {
    TbufTamsel& doc = m_c.document();
    auto& d = dialog<TfrmRateDlg>("rate");
    d.setMethod(doc.computeMethod());
    d.setCompounding(doc.compounding());
    d.setYearLength(doc.yearLength());
    d.setRateText(m_c.rateText());
    if (!run(d))
        return false;
    // The rate is set, and the document marked edited, only when the text actually differs.
    if (d.rateText() != m_c.rateText()) {
        m_c.setRateText(d.rateText());
        changed(false, false);
    }
    return true;
}

bool TCalcDialogs::label(int caret) {
    auto& d = dialog<TfrmLabelDlg>("label");
    d.setLabelText(m_c.labelText(), caret);
    if (!run(d))
        return false;
    // Unlike rounding and rate, OK here always marks the document edited, even when the label text
    // is unchanged.
    m_c.setLabelText(d.labelText());
    changed(false, false);
    return true;
}

void TCalcDialogs::multipleLoansWarning() {
    TbufTamsel& doc = m_c.document();
    if (!doc.multipleLoanWarning())
        return;
    auto& d = dialog<TMultipleLoansWarning>("multipleLoans");
    // The box starts unchecked on every showing. OK and Cancel are treated alike, and only the box
    // decides whether the warning stays on.
    d.setDontShowAgain(false);
    run(d);
    doc.setMultipleLoanWarning(!d.dontShowAgain());
}
