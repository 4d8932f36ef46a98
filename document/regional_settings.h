// Regional settings: the country code, currency symbol, separators and short date
// format that amounts, rates and dates are shown and typed in.
//
// Read from the process locale (or the one $TAMSEL_LOCALE names) through newlocale and
// nl_langinfo_l, so the global C locale is never touched. The C/POSIX locale, and a
// locale name the machine does not know, mean the United States defaults: M/d/yyyy,
// ".", ",", "$", country code 1. Separators are texts because several locales use a
// multi-byte one (a narrow no-break space in fr_FR).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

struct RegionalSettings {
    int countryCode = 1; // international telephone code of the country
    std::string currencySymbol = "$";
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
    std::string shortDateFormat = "M/d/yyyy"; // d, dd, M, MM, yyyy and literal separators
    std::string dateSeparator = "/";
    bool twelveHourClock = true; // times with AM/PM rather than 0-23 hours
    std::string localeName = "C"; // the locale these values came from
    std::string territory;        // two-letter country, empty for C/POSIX

    // The United States defaults (the values of the C locale).
    static RegionalSettings unitedStates();
    // The settings of a named locale ("de_DE.UTF-8"); "" is the process locale from the
    // environment. An unknown name gives the United States defaults with `localeName`
    // kept and `known` (when given) set to false.
    static RegionalSettings fromLocale(const std::string& name, bool* known = nullptr);
    // $TAMSEL_LOCALE when set, else the process locale of the environment. An unknown
    // $TAMSEL_LOCALE is reported on stderr and falls back to the United States defaults.
    static RegionalSettings fromEnvironment();
    // Settings built by hand (tests, or a locale the machine lacks).
    static RegionalSettings make(int countryCode, std::string currencySymbol,
                                 std::string decimalSeparator, std::string thousandsSeparator,
                                 std::string shortDateFormat);
};

// Country code of a two-letter territory ("US" 1, "DE" 49...); `language` separates
// French Canada (2) from English Canada (1). 0 for a territory not in the table.
int countryCodeOfTerritory(std::string_view territory, std::string_view language = {});

// Turns a strftime date format ("%d.%m.%Y") into a date mask ("dd.MM.yyyy"). Years
// always get four digits so that saved dates stay unambiguous. An unsupported
// conversion gives the ISO form "yyyy-MM-dd".
std::string dateMaskFromStrftime(std::string_view format);

// The first character of a date mask that is not a letter, "/" when there is none.
std::string dateSeparatorOfMask(std::string_view mask);

// A text that is not a valid number where one is expected.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shortest general text of a number with up to 15 significant digits, using the
// decimal separator of `rs` ("0.5", "1234.5", "0,5").
std::string formatGeneralNumber(double value, const RegionalSettings& rs);
// The reverse: optional blanks and sign, digits, the decimal separator of `rs`,
// an exponent. Throws EConvertError for anything else.
double parseNumber(std::string_view text, const RegionalSettings& rs);
// Optional blanks and sign, then decimal digits; throws EConvertError otherwise or when
// the value does not fit an int.
int parseInteger(std::string_view text);
