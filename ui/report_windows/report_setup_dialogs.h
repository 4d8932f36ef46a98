// The four report setup dialogs (header & footer, fonts, margins, report range) run on
// a copy of a document's report settings: the schedule page's buttons and the report
// page of the settings dialog open them the same way.
#pragma once

#include "report_settings.h"
#include "dialogs/tamsel_setup.h"

#include <string>

class QWidget;
class TDialogFactory;

// Runs the dialog on `settings`; true when it closed with OK, the changes then in
// `settings` (untouched otherwise). `dateMask` formats the range's date pickers.
bool runReportSetupDialog(TfrmSetup::ReportDialog which, TReportSettings& settings,
                          TDialogFactory& dialogs, QWidget* parent, const std::string& dateMask);
