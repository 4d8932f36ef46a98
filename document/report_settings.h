// The report settings of a document: what the printed schedule shows, its header and
// footer texts, margins, date range and its ten fonts.
//
// Alignments are 0 left, 1 right, 2 centre. Margins are inches. Range dates are day
// serials (calc_date_math_ex.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One report font. The height is in device pixels at `pixelsPerInch` (negative: a
// character height) and follows the point size.
struct TReportFont {
    std::string name = "Arial";
    int size = 10; // points
    int height = -13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 1; // the platform's default character set
    int pixelsPerInch = 96;
    std::int32_t color = 0; // 0x00BBGGRR; black

    // Sets the size and the height that goes with it (rounded to the nearest pixel).
    void setSize(int points) {
        size = points;
        const int pixels = (points * pixelsPerInch + (points >= 0 ? 36 : -36)) / 72;
        height = -pixels;
    }

    bool operator==(const TReportFont&) const = default;
};

// Which of the ten report fonts, by the document file's font type.
enum class ReportFontType : std::uint8_t {
    Header = 0,
    HeaderTemplateA = 1,
    HeaderTemplateB = 2,
    Footer = 3,
    FooterTemplateA = 4,
    FooterTemplateB = 5,
    Label = 6,
    Titles = 7,
    Body = 8,
    Totals = 9,
};
constexpr int kReportFontCount = 10;

struct TReportSettings {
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
    int roundingMessage = 0;  // where the rounding message prints: 0 none, 2 end, 3 own page
    int cashFlowPosition = 0; // 0 start of report, 1 end of report, 2 none
    bool includeNominalRate = true;
    bool includeEffectiveRate = false;
    bool includePeriodicRate = false;
    bool includeDailyRate = false;
    bool includeRateChanges = true;
    int fiscalYearEnd = 12; // last month of the fiscal year, 1 to 12
    std::string headerText;
    std::string footerText;
    std::string headerTextA;
    std::string headerTextB;
    std::string footerTextA;
    std::string footerTextB;
    int headerAlignment = 0;
    int footerAlignment = 0;
    int headerAlignmentA = 0;
    int headerAlignmentB = 0;
    int footerAlignmentA = 0;
    int footerAlignmentB = 0;
    bool showHeader = true;
    bool showFooter = true;
    double topMargin = 0.5;
    double bottomMargin = 0.5;
    double leftMargin = 0.5;
    double rightMargin = 0.5;
    bool reportRange = false;
    double reportStartDate = 0;
    double reportEndDate = 0;
    std::array<TReportFont, kReportFontCount> fonts{};

    TReportFont& font(ReportFontType t) { return fonts[static_cast<std::size_t>(t)]; }
    const TReportFont& font(ReportFontType t) const { return fonts[static_cast<std::size_t>(t)]; }

    bool operator==(const TReportSettings&) const = default;
};
