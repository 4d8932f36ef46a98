// The elements of the document file that the reader and the writer both name, with the
// field each one holds: one table per group, in the writer's order. The reader finds
// elements by name in any order; the writer writes them in this order.
#pragma once

#include "apr_info_transfer.h"
#include "report_settings.h"

#include <array>
#include <cstddef>
#include <string>

namespace tamsel_file {

// "ReportOptions": the sixteen flags at its head.
struct FlagElement {
    const char* name;
    bool TReportSettings::*field;
};
inline constexpr std::array<FlagElement, 16> kReportFlagElements = {{
    {"CombineUserColumns", &TReportSettings::combineColumns},
    {"TotalsOnly", &TReportSettings::totalsOnly},
    {"IncludeCompoundPeriod", &TReportSettings::displayCompound},
    {"IncludePageBreakBeforeAmortization", &TReportSettings::amortPageBreak},
    {"IncludeLabel", &TReportSettings::displayLabel},
    {"IncludeDate", &TReportSettings::displayDate},
    {"IncludeTime", &TReportSettings::displayTime},
    {"IncludeQuarterlyTotals", &TReportSettings::qtrTotals},
    {"IncludeAnnualTotals", &TReportSettings::yearTotals},
    {"IncludeGrandTotals", &TReportSettings::grandTotals},
    {"IncludeAPRInformation", &TReportSettings::aprInfo},
    {"IncludeNominalRate", &TReportSettings::includeNominalRate},
    {"IncludeEffectiveRate", &TReportSettings::includeEffectiveRate},
    {"IncludePeriodicRate", &TReportSettings::includePeriodicRate},
    {"IncludeDailyRate", &TReportSettings::includeDailyRate},
    {"IncludeRateChanges", &TReportSettings::includeRateChanges},
}};

// "ReportOptions": the header and footer texts, each with its alignment and, for the two
// main ones, its show flag (written between text and alignment).
struct HeaderFooterElement {
    const char* text;
    const char* show; // nullptr for the templates
    const char* alignment;
    std::string TReportSettings::*textField;
    bool TReportSettings::*showField;
    int TReportSettings::*alignmentField;
};
inline constexpr std::array<HeaderFooterElement, 6> kHeaderFooterElements = {{
    {"AmortizationHeader", "ShowHeader", "HeaderAlignment", &TReportSettings::headerText,
     &TReportSettings::showHeader, &TReportSettings::headerAlignment},
    {"AmortizationFooter", "ShowFooter", "FooterAlignment", &TReportSettings::footerText,
     &TReportSettings::showFooter, &TReportSettings::footerAlignment},
    {"HeaderTemplateA", nullptr, "HeaderTemplateAAlignment", &TReportSettings::headerTextA,
     nullptr, &TReportSettings::headerAlignmentA},
    {"HeaderTemplateB", nullptr, "HeaderTemplateBAlignment", &TReportSettings::headerTextB,
     nullptr, &TReportSettings::headerAlignmentB},
    {"FooterTemplateA", nullptr, "FooterTemplateAAlignment", &TReportSettings::footerTextA,
     nullptr, &TReportSettings::footerAlignmentA},
    {"FooterTemplateB", nullptr, "FooterTemplateBAlignment", &TReportSettings::footerTextB,
     nullptr, &TReportSettings::footerAlignmentB},
}};

// "APRDisclosure": its texts, cut to the record's widths when read. The first
// kAprLeadingTexts come first in the group; "Insurance" and "Security" are written later,
// among the choices they belong to.
struct AprTextElement {
    const char* name;
    std::string TfrmAprInfoTransferClass::*field;
    std::size_t width;
};
inline constexpr std::size_t kAprLeadingTexts = 24;
inline constexpr std::array<AprTextElement, 26> kAprTextElements = {{
    {"ACFirstName", &TfrmAprInfoTransferClass::firstName, 25},
    {"ACMidName", &TfrmAprInfoTransferClass::midName, 1},
    {"ACLastName", &TfrmAprInfoTransferClass::lastName, 25},
    {"ACBusiness", &TfrmAprInfoTransferClass::business, 40},
    {"ACAddress1", &TfrmAprInfoTransferClass::address1, 40},
    {"ACAddress2", &TfrmAprInfoTransferClass::address2, 40},
    {"ACCity", &TfrmAprInfoTransferClass::city, 40},
    {"ACState", &TfrmAprInfoTransferClass::state, 2},
    {"ACZip", &TfrmAprInfoTransferClass::zip, 10},
    {"ACCountry", &TfrmAprInfoTransferClass::country, 40},
    {"ACPhone1", &TfrmAprInfoTransferClass::phone1, 12},
    {"ACPhone2", &TfrmAprInfoTransferClass::phone2, 12},
    {"ACExt", &TfrmAprInfoTransferClass::ext, 4},
    {"CRCreditor", &TfrmAprInfoTransferClass::creditor, 35},
    {"CRLoanOfficer", &TfrmAprInfoTransferClass::loanOfficer, 35},
    {"CRAddress1", &TfrmAprInfoTransferClass::crAddress1, 40},
    {"CRAddress2", &TfrmAprInfoTransferClass::crAddress2, 40},
    {"CRCity", &TfrmAprInfoTransferClass::crCity, 30},
    {"CRState", &TfrmAprInfoTransferClass::crState, 2},
    {"CRZip", &TfrmAprInfoTransferClass::crZip, 10},
    {"CRCountry", &TfrmAprInfoTransferClass::crCountry, 30},
    {"CRPhone1", &TfrmAprInfoTransferClass::crPhone1, 12},
    {"CRPhone2", &TfrmAprInfoTransferClass::crPhone2, 12},
    {"CRExt", &TfrmAprInfoTransferClass::crExt, 4},
    {"Insurance", &TfrmAprInfoTransferClass::insurance, 40},
    {"Security", &TfrmAprInfoTransferClass::security, 25},
}};

// "EventNames": the user names in slot order (loan 1, payment 1, loan 2, payment 2, loan 3,
// payment 3; deposits and withdrawals likewise).
inline constexpr std::array<const char*, 6> kUserLoanPmtElements = {
    "UserLoanName1", "UserPaymentName1", "UserLoanName2",
    "UserPaymentName2", "UserLoanName3", "UserPaymentName3"};
inline constexpr std::array<const char*, 6> kUserDepositWithdrawElements = {
    "UserDepositName1", "UserWithdrawalName1", "UserDepositName2",
    "UserWithdrawalName2", "UserDepositName3", "UserWithdrawalName3"};

// "SSMonthlySkip": one flag per month, January first.
inline constexpr std::array<const char*, 12> kMonthlySkipElements = {
    "SSMonthlySkipJanuary", "SSMonthlySkipFebruary", "SSMonthlySkipMarch",
    "SSMonthlySkipApril",   "SSMonthlySkipMay",      "SSMonthlySkipJune",
    "SSMonthlySkipJuly",    "SSMonthlySkipAugust",   "SSMonthlySkipSeptember",
    "SSMonthlySkipOctober", "SSMonthlySkipNovember", "SSMonthlySkipDecember"};

} // namespace tamsel_file
