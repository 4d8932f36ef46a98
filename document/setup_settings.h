// The settings the settings dialog edits, as one copy of a document's values: taken
// from the document before the dialog shows, checked on OK, and put back (and saved as
// the user's defaults when asked) afterwards. Also the rules of its event-name page and
// its Reset.
#pragma once

#include "buf_tamsel.h"
#include "text_marker.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct TSetupSettings {
    static constexpr const char* kNoEventNamesText =
        N_("There are no event names in the current selections.  Please change your 'include' "
           "selections or type in an event name.");
    static constexpr const char* kDuplicateNameText =
        N_("Duplicate event name.  Another event within that group has the same name.");
    static constexpr int kMaxNameLength = 15;
    static constexpr int kMaxDirectoryLength = 120;

    // Input page
    Frequency compoundIndex = Frequency::Monthly;
    int eventIndex = 0;
    bool dateOnePeriodAfter = true;
    bool wholeDollar = false;
    bool multipleLoanWarning = true;
    std::string defaultDirectory;
    // Compute page
    ComputeMethod computeMethod = ComputeMethod::Normal;
    int yearLength = 0;
    Frequency canadianBasis = Frequency::Semiannually;
    CanadianOddDays canadianOddDays = CanadianOddDays::Compounded;
    OddDaysPaid oddDaysPaid = OddDaysPaid::Amortized;
    ShortPeriodPaid shortPeriodPaid = ShortPeriodPaid::ReduceAll;
    // The document's own, never a default of new documents.
    TRoundingConvention convention;
    // Report page (with what the report setup dialogs edit)
    TReportSettings report;
    // Event page
    bool stdEvents = true;
    bool userLoanPmtEvents = false;
    bool userDepositWithdrawEvents = false;
    TUserNames userLoanPmt;
    TUserNames userDepositWithdraw;

    bool operator==(const TSetupSettings&) const = default;

    static TSetupSettings fromDocument(const TbufTamsel& doc);
    // Puts every value into `doc` and rebuilds its event lists; with `saveAsDefault` the
    // document's settings then become the defaults of new documents.
    void applyTo(TbufTamsel& doc, bool saveAsDefault) const;
    // The refusal of OK, or nullopt.
    std::optional<std::string> checkOk() const;

    // Which of a group's six name boxes (order loan 1, payment 1, loan 2, payment 2,
    // loan 3, payment 3) may be typed in: the first two while the group is included,
    // each later one while its predecessor of the same kind holds a non-blank name.
    static std::array<bool, 6> nameBoxesEnabled(bool included, const TUserNames& names);
    // The dialog's Reset: the document takes its stored defaults again and the twelve
    // user names their built-in texts.
    static void resetDocument(TbufTamsel& doc);

    // Choice lists of the dialog, index = stored value unless said otherwise.
    static const std::vector<std::string>& methodNames();
    static const std::vector<std::string>& yearLengthNames();
    // "Rounding Message" choices End of Report, Separate Page, None are stored 2, 3, 0.
    static int roundingMessageOfChoice(int choice);
    static int choiceOfRoundingMessage(int stored);
};
