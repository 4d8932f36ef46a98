// Texts of the document rows: dates in the short date format, amounts in general number
// format or under the document's amount mask, and the reverse conversions used when a
// cell is pasted. The document's rows and report rows are written through one object of
// this class, so the application document can hand in the user's regional settings and
// masks once.
#pragma once

#include "regional_settings.h"

#include <string>

class TRowTextFormat {
public:
    TRowTextFormat() = default;
    explicit TRowTextFormat(RegionalSettings regional) : m_regional(std::move(regional)) {}
    virtual ~TRowTextFormat() = default;

    const RegionalSettings& regional() const { return m_regional; }
    void setRegional(RegionalSettings regional) { m_regional = std::move(regional); }

    // The date in the short date format (d, dd, M, MM, yy, yyyy and literal characters).
    virtual std::string dateText(double serial) const;
    // Reads a date typed in the short date format; false when it is not a valid date.
    virtual bool parseDate(const std::string& text, double& serial) const;

    // General number format, up to 15 significant digits.
    virtual std::string generalNumber(double value) const;
    // False when the text is not a number; thousands separators are accepted.
    virtual bool parseNumber(const std::string& text, double& value) const;
    virtual bool parseInteger(const std::string& text, int& value) const;

    // An amount under the document's amount mask: currency symbol, thousands separators,
    // the mask's decimals (whole currency units when `wholeDollar`).
    virtual std::string amountText(double value) const;

    // A number under a numeric mask of '#', '0', ',' and '.' ("###,##0.000", "###,##0"):
    // the count of characters after '.' gives the decimals, a ',' asks for grouping.
    std::string maskedNumber(const std::string& mask, double value) const;

    bool wholeDollar = false;

protected:
    std::string groupedNumber(double value, int decimals, bool grouping) const;

    RegionalSettings m_regional = RegionalSettings::unitedStates();
};
