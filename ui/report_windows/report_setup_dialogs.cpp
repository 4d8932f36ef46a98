/*
 * Runs one of the four report setup dialogs through the dialog factory. Each dialog is seeded from
 * the settings, and its values are written back only when the factory's exec returns Accepted; a
 * cancel returns false and leaves the settings as they were.
 */
#include "report_windows/report_setup_dialogs.h"

#include "shell/dialog_factory.h"
#include "report_windows/tamsel_fonts.h"
#include "report_windows/tamsel_header_footer.h"
#include "report_windows/tamsel_margins.h"
#include "report_windows/tamsel_report_range.h"

bool runReportSetupDialog(TfrmSetup::ReportDialog which, TReportSettings& s,
                          TDialogFactory& dialogs, QWidget* parent, const std::string& dateMask) {
    using D = TfrmSetup::ReportDialog;
    switch (which) {
    case D::HeaderFooter: {
        TfrmHeaderFooter dialog(THeaderFooterValues::of(s), dialogs, parent);
        if (dialogs.exec(dialog) != QDialog::Accepted)
            return false;
        dialog.values().applyTo(s);
        return true;
    }
    case D::Fonts: {
        TfrmFonts dialog(TfrmFonts::of(s), parent);
        if (dialogs.exec(dialog) != QDialog::Accepted)
            return false;
        TfrmFonts::applyTo(dialog.fonts(), s);
        return true;
    }
    case D::Margins: {
        // The margins go in and come back in the order top, bottom, left, right, so m[0] to m[3]
        // must keep that order.
        TfrmMargins dialog({s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin}, parent);
        if (dialogs.exec(dialog) != QDialog::Accepted)
            return false;
        const TfrmMargins::Margins m = dialog.margins();
        s.topMargin = m[0];
        s.bottomMargin = m[1];
        s.leftMargin = m[2];
        s.rightMargin = m[3];
        return true;
    }
    case D::Range: {
        // The range dialog is given the part, start and end together, plus the mask that formats
        // its date pickers; its values come back as part, start and end.
        TfrmReportRange dialog({s.reportRange, s.reportStartDate, s.reportEndDate}, dateMask,
                               parent);
        if (dialogs.exec(dialog) != QDialog::Accepted)
            return false;
        const TReportRangeValues v = dialog.values();
        s.reportRange = v.part;
        s.reportStartDate = v.start;
        s.reportEndDate = v.end;
        return true;
    }
    }
    // Reached only for a value outside the four cases, and such a value changes nothing.
    return false;
}
