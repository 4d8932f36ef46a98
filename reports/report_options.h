// The report settings of a document as the schedule report model and the XML schedule
// export read them, held in plain values so that both can be driven without a window.
//
// Conventions: dates are day serials (calc_date_math_ex.h); rates are percent (8.5 is
// 8.5 %); margins are inches. The six report fonts are indexed by TReportFontKind.
#pragma once

#include "codes.h"
#include "masks.h"

#include <array>
#include <cstdint>
#include <string>

// One report font.
struct TReportFont {
    std::string name = "Arial";
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t color = 0; // 0xRRGGBB

    bool regular() const { return !bold && !italic && !underline && !strikeOut; }
    bool operator==(const TReportFont&) const = default;
};

// The six fonts of the printed schedule.
enum class TReportFontKind : int { Header = 0, Label, Titles, Body, Totals, Footer };
inline constexpr int kReportFontCount = 6;

// The user event names: loan 1, payment 1, loan 2, payment 2, loan 3, payment 3 and
// deposit 1, withdrawal 1, deposit 2, withdrawal 2, deposit 3, withdrawal 3.
struct TEventNames {
    TMasks::UserNames loanPayment = {"Loan Amt", "Pmt Amt", "Add'l Loan",
                                     "Xtra Pmt", "Late Fee", "Missed Pmt"};
    TMasks::UserNames depositWithdrawal = {"To Savings",     "From Savings", "Stock Purchase",
                                           "Stock Sale",     "Bond Purchase", "Bond Sale"};

    // The name of an event type: standard names for 4 and 8-11, user names for 12-23,
    // "" for any other code.
    std::string nameOf(int eventType) const;
    std::string nameOf(EventType t) const { return nameOf(code(t)); }
};

// Report options of the document.
struct TReportOptions {
    bool displayDate = true;
    bool displayTime = true;
    bool displayLabel = true;
    bool displayCompound = true;
    bool amortPageBreak = false;
    bool totalsOnly = false;
    bool qtrTotals = false;
    bool yearTotals = true;
    bool grandTotals = true;
    bool aprInfo = false;
    bool combineColumns = false;
    int roundingMessage = 0;  // 0 none, 2 end of report, 3 separate page
    int cashFlowPosition = 0; // 0 start of report, 1 end of report, 2 none
    bool includeNominalRate = true;
    bool includeEffectiveRate = false;
    bool includePeriodicRate = false;
    bool includeDailyRate = false;
    bool includeRateChanges = true;
    int fiscalYearEnd = 12; // last month of the fiscal year, 1-12
    bool showHeader = true;
    bool showFooter = true;
    std::string headerText;
    std::string footerText;
    int headerAlignment = 0; // 0 left, 1 right, 2 centre
    int footerAlignment = 0;
    bool reportRange = false;
    double reportStartDate = 0;
    double reportEndDate = 0;
    bool wholeDollar = false;
    double topMargin = 0.5;
    double bottomMargin = 0.5;
    double leftMargin = 0.5;
    double rightMargin = 0.5;
    std::array<TReportFont, kReportFontCount> fonts{};

    TReportFont& font(TReportFontKind k) { return fonts[static_cast<std::size_t>(k)]; }
    const TReportFont& font(TReportFontKind k) const {
        return fonts[static_cast<std::size_t>(k)];
    }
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
};
