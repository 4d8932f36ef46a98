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

// The names of the elements that both the reader and the writer use, each spelled once.
namespace el {
// Each constant is the element's exact spelling in the file, and the reader finds elements by
// these names. A changed spelling stops files that use the old one from matching. A few names the
// writer spells as literals instead, such as "LocaleID", "OutPrecision", "Insurance" and
// "Security".
inline constexpr char APRDisclosure[] = "APRDisclosure";
// One group is written per report font, with FontType set to the font's slot index.
inline constexpr char AmortizationFont[] = "AmortizationFont";
inline constexpr char BottomMargin[] = "BottomMargin";
// The label is trimmed of leading and trailing blanks and line ends, and its CR LF pairs become LF
// before it is written.
inline constexpr char CFMLabel[] = "CFMLabel";
// BalanceTracking, InterestRounding, PaymentRounding and CurrencyUnit are written only to TM1
// files. Each is written only when it differs from a default-constructed TRoundingConvention.
inline constexpr char BalanceTracking[] = "BalanceTracking";
// "0" means semiannual and "1" annual. The element is absent for any other basis.
inline constexpr char CanadianBasis[] = "CanadianBasis";
inline constexpr char CanadianOddDays[] = "CanadianOddDays";
// Memory positions 0 start, 1 end and 2 none are stored as 1, 2 and 0.
inline constexpr char CashFlowDataLocation[] = "CashFlowDataLocation";
inline constexpr char CharacterSet[] = "CharacterSet";
inline constexpr char Compounding[] = "Compounding";
inline constexpr char CurrencyUnit[] = "CurrencyUnit";
// Memory order Normal, U.S. Rule, Canadian, Rule of 78 is stored as 0, 2, 3, 1.
inline constexpr char ComputeMethod[] = "ComputeMethod";
// This holds the memory frequency code in both flavours, unlike Compounding, which uses the Rv5
// table in Rv5 files.
inline constexpr char DefaultCompoundPeriod[] = "DefaultCompoundPeriod";
inline constexpr char DefaultEventType[] = "DefaultEventType";
// This holds "True" or "False", the inverse of the data's dateOnePeriodAfter.
inline constexpr char DefaultSecondEventDateSameAsFirst[] = "DefaultSecondEventDateSameAsFirst";
// There is one Event per row, in row order, after the ReportOptions group.
inline constexpr char Event[] = "Event";
// An empty amount means unknown. Rate-change rows always hold "0" and carry their rate in
// EventRate.
inline constexpr char EventAmount[] = "EventAmount";
inline constexpr char EventCmpFreq[] = "EventCmpFreq";
inline constexpr char EventDate[] = "EventDate";
inline constexpr char EventIndex[] = "EventIndex";
inline constexpr char EventNames[] = "EventNames";
// An empty number means unknown. Rate-change rows always hold 1.
inline constexpr char EventNumber[] = "EventNumber";
// This is present only when the number is known and above 1.
inline constexpr char EventPeriod[] = "EventPeriod";
inline constexpr char EventRate[] = "EventRate";
inline constexpr char EventRateCompounding[] = "EventRateCompounding";
inline constexpr char EventScheduledDate[] = "EventScheduledDate";
// This holds one child named after the series kind. Kinds outside 1-8 write no group.
inline constexpr char EventSpecialSeries[] = "EventSpecialSeries";
inline constexpr char EventType[] = "EventType";
inline constexpr char FillingFees[] = "FillingFees";
// Months are stored from 0, so December is 11.
inline constexpr char FiscalYearEndMonth[] = "FiscalYearEndMonth";
inline constexpr char FontColor[] = "FontColor";
// Bold is stored as 700 and regular as 400.
inline constexpr char FontHeight[] = "FontHeight";
inline constexpr char FontName[] = "FontName";
inline constexpr char FontType[] = "FontType";
inline constexpr char FontWeight[] = "FontWeight";
inline constexpr char IncludeStandardRavlenEvent[] = "IncludeStandardRavlenEvent";
inline constexpr char IncludeUserDepositAndWithdrawalEvents[] = "IncludeUserDepositAndWithdrawalEvents";
inline constexpr char IncludeUserLoanAndPaymentEvents[] = "IncludeUserLoanAndPaymentEvents";
inline constexpr char InsuranceType[] = "InsuranceType";
inline constexpr char Italic[] = "Italic";
inline constexpr char InterestRounding[] = "InterestRounding";
inline constexpr char Itemization[] = "Itemization";
inline constexpr char LateCharge[] = "LateCharge";
inline constexpr char LeftMargin[] = "LeftMargin";
inline constexpr char LongInterestPmtMthd[] = "LongInterestPmtMthd";
// This holds the rate-15 text, or the literal "Unknown" when the rate is unknown.
inline constexpr char NominalAnnualRate[] = "NominalAnnualRate";
inline constexpr char NonFillingInsurance[] = "NonFillingInsurance";
inline constexpr char OtherCharges[] = "OtherCharges";
inline constexpr char PaymentRounding[] = "PaymentRounding";
inline constexpr char PmtFrequency[] = "PmtFrequency";
// A 12-point font is stored as 120.
inline constexpr char PointSizeTimes10[] = "PointSizeTimes10";
// This is written only when the first row belongs to the loan family.
inline constexpr char PointsAndFees[] = "PointsAndFees";
inline constexpr char PointsPaidOnLoan[] = "PointsPaidOnLoan";
inline constexpr char PrePaidInterestDays[] = "PrePaidInterestDays";
inline constexpr char PrepaymentPenalty[] = "PrepaymentPenalty";
inline constexpr char PrepaymentRefund[] = "PrepaymentRefund";
// RavlenCfm is the root of ".rv5" files and TamselCfm the root of TM1 files. The matching version
// element is each root's first child.
inline constexpr char RavlenCfm[] = "RavlenCfm";
inline constexpr char RavlenVersion[] = "RavlenVersion";
inline constexpr char ReportOptions[] = "ReportOptions";
inline constexpr char ReportRange[] = "ReportRange";
// The range dates are whole day numbers, and both are 0 when the report range is off.
inline constexpr char ReportRangeFromDate[] = "ReportRangeFromDate";
inline constexpr char ReportRangeToDate[] = "ReportRangeToDate";
inline constexpr char RightMargin[] = "RightMargin";
inline constexpr char RoundingMessageLocation[] = "RoundingMessageLocation";
inline constexpr char RoundingOption[] = "RoundingOption";
// The SS elements are children of EventSpecialSeries. Some groups hold values, while the
// interest-only, fixed-principal and principal-first groups are empty.
inline constexpr char SSAmountStep[] = "SSAmountStep";
inline constexpr char SSAmountStepChangePerLevel[] = "SSAmountStepChangePerLevel";
inline constexpr char SSAmountStepNumBeforeChange[] = "SSAmountStepNumBeforeChange";
inline constexpr char SSExistingFixed[] = "SSExistingFixed";
inline constexpr char SSExistingFixedNoteBalance[] = "SSExistingFixedNoteBalance";
inline constexpr char SSExistingFixedRateForNote[] = "SSExistingFixedRateForNote";
inline constexpr char SSFixedPrincipal[] = "SSFixedPrincipal";
inline constexpr char SSInterestOnly[] = "SSInterestOnly";
inline constexpr char SSMonthlySkip[] = "SSMonthlySkip";
inline constexpr char SSMonthlySkipAmountDuringSkip[] = "SSMonthlySkipAmountDuringSkip";
inline constexpr char SSPercentStep[] = "SSPercentStep";
inline constexpr char SSPercentStepChangePerLevel[] = "SSPercentStepChangePerLevel";
inline constexpr char SSPercentStepNumBeforeChange[] = "SSPercentStepNumBeforeChange";
inline constexpr char SSPrincipalFirst[] = "SSPrincipalFirst";
inline constexpr char SSSkipPayment[] = "SSSkipPayment";
inline constexpr char SSSkipPaymentAmountDuringSkip[] = "SSSkipPaymentAmountDuringSkip";
inline constexpr char SSSkipPaymentNumToMake[] = "SSSkipPaymentNumToMake";
inline constexpr char SSSkipPaymentNumToSkip[] = "SSSkipPaymentNumToSkip";
inline constexpr char Security2[] = "Security2";
inline constexpr char SecurityGoodsPurchased[] = "SecurityGoodsPurchased";
inline constexpr char ShortInterestPmtMthd[] = "ShortInterestPmtMthd";
inline constexpr char StrikeOut[] = "StrikeOut";
inline constexpr char TamselCfm[] = "TamselCfm";
inline constexpr char TamselVersion[] = "TamselVersion";
inline constexpr char TopMargin[] = "TopMargin";
inline constexpr char Underline[] = "Underline";
// This is written as the integers 1 or 0.
inline constexpr char WholeDollarOnly[] = "WholeDollarOnly";
inline constexpr char WithFirst[] = "WithFirst";
inline constexpr char WithOrigination[] = "WithOrigination";
// The year length is stored in days, 360 to 366, rather than as the memory index.
inline constexpr char YearLength[] = "YearLength";
} // namespace el

// "ReportOptions": the sixteen flags at its head.
struct FlagElement {
    // This is the element name, written in the array's order at the head of ReportOptions.
    const char* name;
    // This pointer to a member is read through r.*field and written as "1" or "0".
    bool TReportSettings::*field;
};
// The array order is the written order. The sixteen flags precede RoundingMessageLocation and the
// remaining report elements.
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
    // This is the element holding the text, written first for each entry.
    const char* text;
    // When show is nullptr, showField is nullptr too. The writer tests show before dereferencing
    // showField, so the two must stay null together.
    const char* show; // nullptr for the templates
    const char* alignment;
    std::string TReportSettings::*textField;
    bool TReportSettings::*showField;
    // Alignments pass through alignmentToFile, which swaps memory 1 right and 2 centre.
    int TReportSettings::*alignmentField;
};
// The six entries write fourteen elements in all: six texts, two show flags and six alignments,
// each entry in the order text, show, alignment.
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
    // This is the element name. The first kAprLeadingTexts entries are written by a loop in array
    // order.
    const char* name;
    std::string TfrmAprInfoTransferClass::*field;
    // This is the most characters kept when the text is read, so "ACState" keeps 2 and "ACCity"
    // 40.
    std::size_t width;
};
// This is the 13 AC entries plus the 11 CR entries. Insurance and Security must stay at indices 24
// and 25, after them, because the writer places those two by hand among the insurance and security
// choices.
inline constexpr std::size_t kAprLeadingTexts = 24;
// Entries 0-23 are the contact texts of the borrower (AC) and creditor (CR). Entries 24-25 are
// written apart from the loop.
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
// The writer does not follow the slot order across the two arrays. It writes UserLoanName1, then
// all six deposit and withdrawal names, then the other five loan and payment names.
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
