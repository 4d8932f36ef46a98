// The event, rounding and settings dialogs of a calculator window, hooked onto its
// controller's commands: each command loads its dialog from the document, runs it
// through the window's dialog factory and, on OK, copies the results into the document
// (Cancel copies nothing). The wizard hooks the same object onto its own controller.
#pragma once

#include "dialogs/tamsel_setup.h"

#include <QObject>

class TcalcController;

class TCalcDialogs : public QObject {
    Q_OBJECT
public:
    // Installs the handlers of Rounding, Points and Fees, Special Series, the row dialog
    // keys, the four setup commands and Reset Options on `controller` (which owns the
    // object). `parent` (may be null) is the window the dialogs belong to.
    TCalcDialogs(TcalcController& controller, QWidget* parent);

    // The dialogs, also for the boxes above the grid and for the grid itself. Each
    // returns whether it ended with OK.
    bool rounding();
    bool pointsAndFees();
    bool specialSeries(int row);
    bool rateChange(int row);
    bool setup(int page);
    bool resetOptions();
    // The rate dialog on the window's annual rate; OK sets the rate (or Unknown).
    bool rateDetails();
    // The label dialog with the whole label and the caret at `caret` (-1: the end).
    bool label(int caret = -1);
    // The warning after several loans were typed on line 1, unless switched off; its
    // check box switches it off.
    void multipleLoansWarning();
    // The row dialog of row `row`: points and fees on a loan in row 1, the rate change
    // dialog on a rate change, special series on other rows, nothing on later loans.
    // Whether a dialog ended with OK.
    bool rowDialog(int row);

    void setReportDialogOpener(TfrmSetup::ReportDialogOpener opener) {
        m_reportOpener = std::move(opener);
    }

private:
    template <class Dialog> Dialog& dialog(const char* key);
    bool run(QDialog& dialog);
    void changed(bool rows, bool settings);

    TcalcController& m_c;
    QWidget* m_parent;
    TfrmSetup::ReportDialogOpener m_reportOpener;
};
