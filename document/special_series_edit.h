// The special series of one row as the special series dialog edits it: the kind, the
// amount text and the parameters of every kind, the checks of OK and the copy into the
// row.
//
// Conventions: kind -1 is no series, 0 Normal and 1-8 the kinds of SpecialSeries; the
// percent step is in percent (3 means +3 % per level); the amount text is a number in
// general format, "Unknown" or "Interest Only".
#pragma once

#include "cash_buffer.h"
#include "text_marker.h"

#include <optional>
#include <string>

struct TSpecialSeriesValues {
    int kind = -1;
    std::string amountText;
    TSpecialSeriesClass series;
};

class TSpecialSeriesEdit {
public:
    static constexpr const char* kZeroPrincipalText =
        N_("The principal payment amount cannot be zero. A fixed principal amount of zero is "
           "Interest Only. Select the Interest Only special series instead. ");
    static constexpr const char* kPrincipalFirstText =
        N_("A principal first series is only allowed with the U.S. Rule compute method. You can "
           "change the compute method in the compute setup window. \n\r\n\rWould you like the "
           "compute method changed to U.S. Rule now?");
    static constexpr const char* kDepositSeriesText =
        N_("Deposits cannot have fixed principal or interest only series.");
    // A step series must make at least one payment at each level, a skip series at least
    // one payment between skips and skip at least one; a monthly skip needs a month.
    static constexpr const char* kStepCountText =
        N_("The number made before each change must be at least 1.");
    static constexpr const char* kSkipCountText =
        N_("The numbers to make and to skip must each be at least 1.");
    static constexpr const char* kNoMonthText = N_("Check at least one month to skip.");

    enum class Verdict { Accept, Refuse, AskUSRule };
    struct Check {
        Verdict verdict = Verdict::Accept;
        std::string message;
    };

    // OK of the dialog: `amount` is the amount box (nullopt: Unknown). A Principal First
    // series under another method than U.S. Rule asks whether to switch the method.
    static Check checkOk(const TSpecialSeriesValues& values, std::optional<long double> amount,
                         ComputeMethod method);

    // The caller's own refusal: no Interest Only or Fixed Principal on a deposit.
    static std::optional<std::string> depositRefusal(EventType type, int kind);

    // The row's series as the dialog starts from it.
    static TSpecialSeriesValues fromRow(const TBufferInputClass& row);
    // The dialog's result into row i of `doc`: the kind, the amount and its Unknown
    // flag, the parameters and the row's special text. Principal First switches the
    // document to U.S. Rule.
    static void applyToRow(TCash_Buffer& doc, int i, const TSpecialSeriesValues& values);
};
