// Texts of the document rows: dates in the short date format, amounts in general number
// format or under the document's amount mask, and the reverse conversions used when a
// cell is pasted. The document's rows and report rows are written through one object of
// this class, built on the display masks of the user's regional settings, so the
// application document can hand in other masks once.
#pragma once

#include "masks.h"

#include <string>

class TRowTextFormat {
public:
    // The United States defaults.
    TRowTextFormat() : m_masks(RegionalSettings::unitedStates()) {}
    explicit TRowTextFormat(TMasks masks) : m_masks(std::move(masks)) {}
    explicit TRowTextFormat(const RegionalSettings& regional) : m_masks(regional) {}
    virtual ~TRowTextFormat() = default;

    const TMasks& masks() const { return m_masks; }
    const RegionalSettings& regional() const { return m_masks.regional(); }

    // The date in the short date format.
    virtual std::string dateText(double serial) const;
    // Reads a date typed in the short date format; false when it is not a valid date.
    virtual bool parseDate(const std::string& text, double& serial) const;

    // General number format, up to 15 significant digits.
    virtual std::string generalNumber(double value) const;
    // False when the text is not a number; thousands separators are accepted.
    virtual bool parseNumber(const std::string& text, double& value) const;
    virtual bool parseInteger(const std::string& text, int& value) const;

    // An amount under the document's amount mask (the money format of the user's
    // country; whole currency units when `wholeDollar`).
    virtual std::string amountText(double value) const;

    // A number under a numeric mask of '#', '0', ',' and '.' ("###,##0.000", "###,##0"):
    // the count of characters after '.' gives the decimals, a ',' asks for grouping.
    std::string maskedNumber(const std::string& mask, double value) const;

    bool wholeDollar = false;

protected:
    TMasks m_masks;
};
