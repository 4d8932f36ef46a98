// The report settings of a document as the schedule report model and the XML schedule
// export read them: the document's report settings plus the amount format, and the
// compute settings that the report captions describe.
//
// Conventions: dates are day serials (calc_date_math_ex.h); rates are percent (8.5 is
// 8.5 %); margins are inches.
#pragma once

#include "app_info_xml.h"
#include "codes.h"
#include "masks.h"
#include "report_settings.h"
#include "rounding_convention.h"

#include <array>
#include <string>

// The six fonts of the printed schedule, each one of the document's ten report fonts.
enum class TScheduleFontKind : int { Header = 0, Label, Titles, Body, Totals, Footer };
inline constexpr int kScheduleFontCount = 6;
// The document font a schedule font takes.
ReportFontType documentFontOf(TScheduleFontKind k);

// The user event names: loan 1, payment 1, loan 2, payment 2, loan 3, payment 3 and
// deposit 1, withdrawal 1, deposit 2, withdrawal 2, deposit 3, withdrawal 3.
struct TEventNames {
    TMasks::UserNames loanPayment = TAppInfoXML::factoryLoanPmtNames();
    TMasks::UserNames depositWithdrawal = TAppInfoXML::factoryDepositWithdrawNames();

    // The name of an event type: standard names for 4 and 8-11, user names for 12-23,
    // "" for any other code.
    std::string nameOf(int eventType) const;
    std::string nameOf(EventType t) const { return nameOf(code(t)); }
    // Names from a document; an empty name keeps the factory name, so that no column
    // goes without a caption.
    static TEventNames withFallback(const TMasks::UserNames& loanPayment,
                                    const TMasks::UserNames& depositWithdrawal);
};

// Report options: the document's report settings and "WholeDollar".
struct TReportOptions : TReportSettings {
    bool wholeDollar = false;

    // Whether a date lies inside the report range (both ends inclusive, whole days);
    // always true when the range is off.
    bool inRange(double date) const;
};

// The compute settings the report captions describe.
struct TReportComputeInfo {
    ComputeMethod computeMethod = ComputeMethod::Normal;
    int yearLength = 0; // index: 360, 364, 365, 366
    Frequency canadianBasis = Frequency::Semiannually;
    CanadianOddDays canadianOddDays = CanadianOddDays::Compounded;
    Frequency compounding = Frequency::Monthly; // the document compounding
    double nominalRate = 0;                     // percent
    TRoundingConvention convention;
};
