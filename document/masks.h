// Display masks and value formatting: the number formats of the numeric edits (money by
// the user's country, percent, count), the date mask of the date editors, parsing of
// amount texts, and the small formatting helpers the windows, reports and files share.
//
// Conventions: amounts and rates are plain numbers (rates in percent, 8.5 is 8.5 %);
// dates are day serial numbers (days since 30 December 1899). Masks are texts of
// letters: d/dd day, M/MM month (m/mm accepted as month too), yy/yyyy year; every other
// character stands for itself. "\c" in the left or right text of a format stands for
// the currency symbol with the format's blanks between it and the number.
#pragma once

#include "regional_settings.h"
#include "text_marker.h"

#include <array>
#include <string>
#include <string_view>

// One number format of the numeric edits.
struct EditFormat {
    int decimals = 2;
    int digits = 8;        // integer digits that may be typed
    std::string leftInfo;  // text before the number
    std::string rightInfo; // text after the number
    int spaces = 0;        // blanks between the currency symbol and the number
    bool useThousandSeparator = true;

    // leftInfo / rightInfo with "\c" replaced by the currency symbol and the blanks.
    std::string leftText(std::string_view currencySymbol) const;
    std::string rightText(std::string_view currencySymbol) const;
    // The placeholder mask: `digits` placeholders, the last "0" and the others "#",
    // grouped by "," when the separator is on, then "." and `decimals` zeros
    // (9 digits, 2 decimals: "###,###,##0.00").
    std::string numberMask() const;
};

class TMasks {
public:
    using UserNames = std::array<std::string, 6>;

    explicit TMasks(RegionalSettings regional);
    // The program-wide masks: the regional settings of the environment.
    static TMasks fromEnvironment();

    const RegionalSettings& regional() const { return m_regional; }
    int countryCode() const { return m_regional.countryCode; }
    const EditFormat& moneyFormat() const { return m_money; }
    const EditFormat& percentFormat() const { return m_percent; }
    const EditFormat& countFormat() const { return m_count; }
    // The date mask of the date editors built from the short date format (at most 10
    // characters: M/d/yy gives MM/dd/yyyy).
    std::string dateMask() const { return dateMaskOf(m_regional.shortDateFormat); }

    // The money format of a country code (digits, currency side, blanks).
    static EditFormat moneyFormatOfCountry(int countryCode);
    static std::string dateMaskOf(std::string_view shortDateFormat);

    // ---- values to text and back, under the regional settings ----
    // The number alone: thousands separators, `decimals` places (halves away from zero).
    std::string formatNumber(long double value, int decimals, bool thousands = true) const;
    // Left text + number + right text of a format; a minus sign stays with the number,
    // as the numeric edit shows it ("$-5.00", "-5,00 €").
    std::string formatWith(long double value, const EditFormat& format) const;
    std::string formatAmount(long double value) const { return formatWith(value, m_money); }
    std::string formatRate(long double percent) const { return formatWith(percent, m_percent); }
    std::string formatCount(long double count) const { return formatWith(count, m_count); }
    // Amount text to number: thousands separators, the currency symbol, "%" and "Unknown"
    // go; an empty text or "-" is 0; any "-" makes the number negative ("12-3" is -123).
    // Throws EConvertError for other characters.
    double parseAmount(std::string_view text) const;
    // A date in the short date format of the user, and back. parseDate throws
    // EConvertError for a text that is not a valid date in that format.
    std::string formatDate(double serial) const;
    double parseDate(std::string_view text) const;
    static std::string formatDate(double serial, std::string_view mask);
    static double parseDate(std::string_view text, std::string_view mask);

    // ---- helpers ----
    // The name of an event type: the standard names for 4 and 8-11, the user names for
    // 12-23 (loan/payment and deposit/withdrawal arrays in their file order); any other
    // type gives `current` back.
    static std::string eventName(int eventType, const UserNames& userLoanPmt,
                                 const UserNames& userDepositWithdraw, std::string_view current);
    // 2 standard deposit/withdrawal, 3 user loan/payment, 4 user deposit/withdrawal,
    // 1 for every other value (of the low seven bits), 4 and 8-9 included.
    static int eventCategory(int eventType);
    // "Normal Amortization, 365 Day Year" and the like.
    static std::string computeSettingsDescription(int computeMethod, int canadianBasis,
                                                  int canadianOddDays, int yearLengthIndex,
                                                  TTextTranslation translate = untranslatedText);
    // Inserts a second "d" after a single first "d", then likewise for "m".
    static std::string doubleSingleDM(std::string_view lowerCaseMask);
    // Every character after the decimal separator, and the one just before it, become
    // "0" ("$###,###,###.##" gives "$###,###,##0.00"); no separator: unchanged.
    static std::string zeroDecimals(std::string_view amountMask, std::string_view decimalSeparator);
    std::string zeroDecimals(std::string_view amountMask) const {
        return zeroDecimals(amountMask, m_regional.decimalSeparator);
    }
    // Last day of the fiscal year (ending with month 1-12) that holds `date`.
    static double fiscalYearEnd(int yearEndMonth, double date);
    // Last day of the fiscal quarter that holds `date`.
    static double fiscalQuarterEnd(int yearEndMonth, double date);
    static std::string removeFirstChar(char c, std::string_view text);
    static std::string removeAllChars(char c, std::string_view text);

private:
    RegionalSettings m_regional;
    EditFormat m_money;
    EditFormat m_percent;
    EditFormat m_count;
};
