/*
 * Runs the calculator window's Totals, Balance, APR detail and APR disclosure commands. Each
 * command asks the controller's dialog factory for its dialog by name, passing a lambda that
 * builds it over `window`, fills the dialog from the document and executes it. Totals and Balance
 * first settle any Unknown in the cash flow through settleUnknowns. APR detail stops when the
 * report has no APR info. The disclosure command writes the accepted record back into the document
 * before previewing the report. installAprCommands captures the controller by reference in each
 * handler, so the controller must outlive its handlers.
 */
#include "classic/apr_commands.h"

#include "report_windows/apr_detail_form.h"
#include "report_windows/apr_info_dlg.h"
#include "apr_pages.h"
#include "balance_window_logic.h"
#include "buf_tamsel.h"
#include "classic/calc_commands.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "shell/gettext_translator.h"
#include "shell/prompts.h"
#include "report_windows/report_preview_dlg.h"
#include "report_windows/tamsel_balance_dlg.h"
#include "report_windows/tamsel_totals.h"

#include <QApplication>

namespace {

TMasks masksOf(const TbufTamsel& doc) {
    return doc.textFormat().masks();
}

// Asks the unknowns question when the cash flow holds an Unknown; Yes calculates.
// Returns whether the cash flow is free of unknowns (and so calculated, when asked).
bool settleUnknowns(TcalcController& c, const char* question) {
    // With no unknowns there is nothing to ask, and nothing is calculated here; the caller
    // calculates if it needs to.
    if (!cashFlowHasUnknowns(c.document()))
        return true;
    if (c.prompts().show(PromptKind::None, translatedText(question), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return false;
    // A failed calculation, or one that still leaves an Unknown, stops the command just as a No
    // answer does.
    return c.calculate() && !cashFlowHasUnknowns(c.document());
}

} // namespace

void runTotalsCommand(TcalcController& c, QWidget* window) {
    // This is taken before settleUnknowns, which calculates only when unknowns were present. The
    // next check then calculates in the other case, so every path that reaches the dialog
    // calculates exactly once.
    const bool hadUnknowns = cashFlowHasUnknowns(c.document());
    if (!settleUnknowns(c, kTotalsUnknownsQuestion))
        return;
    if (!hadUnknowns && !c.calculate())
        return;
    const TAprDetailFormat format(masksOf(c.document()));
    auto& dlg = c.dialogs().dialog<TfrmTotals>("Totals", [window] { return new TfrmTotals(window); });
    dlg.setSums(totalsOf(c.document()), format.moneyFormat());
    c.dialogs().exec(dlg);
}

void runBalanceCommand(TcalcController& c, QWidget* window) {
    if (!settleUnknowns(c, kBalanceUnknownsQuestion))
        return;
    const TAprDetailFormat format(masksOf(c.document()));
    auto& dlg = c.dialogs().dialog<TfrmBalanceDlg>("Balance", [&c, window, &format] {
        return new TfrmBalanceDlg(c.document(), c.prompts(), format.moneyFormat(), window);
    });
    dlg.restart();
    // Only an accepted dialog that created a balloon has changed the rows. The document is then
    // marked edited, rowsChanged is emitted and rowsEdited follows.
    if (c.dialogs().exec(dlg) == QDialog::Accepted && dlg.balloonCreated()) {
        c.markEdited();
        emit c.rowsChanged();
        c.rowsEdited();
    }
}

void runAprDetailCommand(TcalcController& c, QWidget* window) {
    const TbufTamsel& doc = c.document();
    // Without APR info in the report there is nothing to detail, so the user is told and no dialog
    // opens.
    if (!doc.report().aprInfo) {
        c.prompts().information(translatedText(kAprNotCalculatedText));
        return;
    }
    auto& dlg = c.dialogs().dialog<TfrmAPRDetail>(
        "APRDetail", [&c, window] { return new TfrmAPRDetail(c.prompts(), window); });
    dlg.setRecord(aprDetailOf(doc), TAprDetailFormat(masksOf(doc)), doc.labelText());
    c.dialogs().exec(dlg);
}

void runAprDisclosureCommand(TcalcController& c, QWidget* window) {
    TbufTamsel& doc = c.document();
    auto& dlg = c.dialogs().dialog<TfrmAprInfo>("APRInfo", [&c, &doc, window] {
        // The dialog's flag is true only when the masks' country code is 1.
        return new TfrmAprInfo(c.prompts(), c.store(), masksOf(doc).countryCode() == 1, window);
    });
    dlg.setRecord(doc.aprInfo());
    if (c.dialogs().exec(dlg) != QDialog::Accepted)
        return;
    // A cancelled dialog leaves the document untouched. An accepted one replaces its APR info and
    // marks it modified before the preview, so the edit stays whatever happens in the preview.
    doc.aprInfo() = dlg.record();
    c.setModified(true);
    const TAprDetailFormat format(masksOf(doc));
    auto& preview = c.dialogs().dialog<TfrmReportPreview>(
        "APRDisclosurePreview", [&c, window] { return new TfrmReportPreview(c.prompts(), window); });
    // The wait cursor covers only the building of the report and is restored before the preview
    // runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    preview.setReport(aprDisclosureReport(disclosureTextsOf(doc, doc.aprInfo(), format),
                                          doc.aprInfo()));
    QApplication::restoreOverrideCursor();
    c.dialogs().exec(preview);
}

void installAprCommands(TcalcController& c, QWidget* window) {
    c.setHandler(CalcCommand::Totals, [&c, window] { runTotalsCommand(c, window); });
    c.setHandler(CalcCommand::Balance, [&c, window] { runBalanceCommand(c, window); });
    c.setHandler(CalcCommand::AprDetail, [&c, window] { runAprDetailCommand(c, window); });
    c.setHandler(CalcCommand::FileAprDisclosure,
                 [&c, window] { runAprDisclosureCommand(c, window); });
}
