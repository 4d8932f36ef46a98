// A rate-change row as the rate change dialog edits it: what the dialog is loaded with
// from the row and the row before it, and how its result goes back into the row.
//
// Conventions: the rate is in percent; "Unknown" (or "Unknown %") in the rate text asks
// for the rate to be solved; dates are day serials; compounding is a frequency code
// (0 to 12).
#pragma once

#include "buf_tamsel.h"

#include <string>

struct TRateChangeValues {
    std::string rateText; // a number in general format or "Unknown"
    double date = 0;
    int compounding = 6;
    ComputeMethod method = ComputeMethod::Normal;
    int yearLength = 0;
    bool exactDays = false;              // the document compounds Exact/Simple
    bool unknownAmountElsewhere = false; // another value of the cash flow is Unknown
    bool unknownNumberElsewhere = false; // another row's number is Unknown
};

class TRateChangeEdit {
public:
    // The dialog's inputs for row i (i >= 2): the row's rate, its date (a row that is no
    // rate change yet starts on the previous row's last date), the compounding in force
    // (the current period under Canadian, else the document's, replaced by the row's own
    // choice) and the Unknowns elsewhere in the cash flow.
    static TRateChangeValues loadFrom(const TbufTamsel& doc, int i);
    // OK: row i becomes a single rate change on the chosen date with the rate (or the
    // Unknown rate) and compounding of `values`.
    static void applyTo(TbufTamsel& doc, int i, const TRateChangeValues& values);
};
