#include "regional_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace {

struct TerritoryCode {
    std::string_view territory;
    int code;
};

// Telephone codes of the countries the money formats know, plus a few common ones.
constexpr std::array<TerritoryCode, 40> kTerritoryCodes = {{
    {"US", 1},   {"CA", 1},   {"PR", 1},   {"NL", 31},  {"BE", 32},  {"FR", 33},  {"ES", 34},
    {"IT", 39},  {"CH", 41},  {"AT", 43},  {"GB", 44},  {"DK", 45},  {"SE", 46},  {"NO", 47},
    {"PL", 48},  {"DE", 49},  {"MX", 52},  {"AR", 54},  {"BR", 55},  {"CL", 56},  {"AU", 61},
    {"NZ", 64},  {"SG", 65},  {"JP", 81},  {"KR", 82},  {"CN", 86},  {"TR", 90},  {"IN", 91},
    {"ZA", 27},  {"GR", 30},  {"HU", 36},  {"RU", 7},   {"LU", 352}, {"PT", 351}, {"IE", 353},
    {"IS", 354}, {"FI", 358}, {"CZ", 420}, {"HK", 852}, {"TW", 886},
}};

// Desktop short date conventions that differ from the locale database: US users expect
// 1/5/2024, not 01/05/2024.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kDateOverrides = {{
    {"US", "M/d/yyyy"},
}};

std::string langinfo(locale_t loc, nl_item item) {
    const char* v = nl_langinfo_l(item, loc);
    return v ? std::string(v) : std::string();
}

bool isCLocaleName(std::string_view name) {
    return name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

std::string_view trimBlanks(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty())
        return;
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}


// Whether a strftime time format ("%r", "%I:%M %p", "%T") counts hours 1-12.
bool usesTwelveHourClock(std::string_view format) {
    for (std::size_t at = format.find('%'); at != std::string_view::npos && at + 1 < format.size();
         at = format.find('%', at + 2))
        if (std::string_view("rIlp").find(format[at + 1]) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

RegionalSettings RegionalSettings::unitedStates() {
    return RegionalSettings{};
}

RegionalSettings RegionalSettings::make(int countryCode, std::string currencySymbol,
                                        std::string decimalSeparator,
                                        std::string thousandsSeparator,
                                        std::string shortDateFormat) {
    RegionalSettings rs;
    rs.countryCode = countryCode;
    rs.currencySymbol = std::move(currencySymbol);
    rs.decimalSeparator = std::move(decimalSeparator);
    rs.thousandsSeparator = std::move(thousandsSeparator);
    rs.dateSeparator = dateSeparatorOfMask(shortDateFormat);
    rs.shortDateFormat = std::move(shortDateFormat);
    rs.localeName = "custom";
    rs.twelveHourClock = countryCode == 1; // North America; elsewhere mostly 0-23 hours
    return rs;
}

RegionalSettings RegionalSettings::fromLocale(const std::string& name, bool* known) {
    if (known)
        *known = true;
    RegionalSettings rs = unitedStates();
    rs.localeName = name.empty() ? "C" : name;
    if (isCLocaleName(name))
        return rs;
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!loc) {
        if (known)
            *known = false;
        return rs;
    }
#ifdef _NL_LOCALE_NAME
    if (name.empty())
        rs.localeName = langinfo(loc, _NL_LOCALE_NAME(LC_MONETARY));
#endif
    const std::string territory = langinfo(loc, _NL_ADDRESS_COUNTRY_AB2);
    if (territory.empty()) { // a C-like locale reached through the environment
        freelocale(loc);
        return rs;
    }
    rs.territory = territory;
    const std::string language = langinfo(loc, _NL_ADDRESS_LANG_AB);

    std::string currency = langinfo(loc, CRNCYSTR);
    if (!currency.empty() && (currency[0] == '-' || currency[0] == '+' || currency[0] == '.'))
        currency.erase(0, 1); // the position marker of CRNCYSTR
    rs.currencySymbol = currency;
    const std::string radix = langinfo(loc, RADIXCHAR);
    rs.decimalSeparator = radix.empty() ? "." : radix;
    rs.thousandsSeparator = langinfo(loc, THOUSEP);

    rs.shortDateFormat = dateMaskFromStrftime(langinfo(loc, D_FMT));
    for (const auto& [t, mask] : kDateOverrides)
        if (t == territory)
            rs.shortDateFormat = mask;
    rs.dateSeparator = dateSeparatorOfMask(rs.shortDateFormat);
    rs.twelveHourClock = usesTwelveHourClock(langinfo(loc, T_FMT));

    rs.countryCode = countryCodeOfTerritory(territory, language);
    if (rs.countryCode == 0) {
        const std::string prefix = langinfo(loc, _NL_TELEPHONE_INT_PREFIX);
        int code = 0;
        const auto res = std::from_chars(prefix.data(), prefix.data() + prefix.size(), code);
        if (res.ec == std::errc() && res.ptr == prefix.data() + prefix.size())
            rs.countryCode = code;
    }
    freelocale(loc);
    return rs;
}

RegionalSettings RegionalSettings::fromEnvironment() {
    const char* forced = std::getenv("TAMSEL_LOCALE");
    if (forced && *forced) {
        bool known = true;
        RegionalSettings rs = fromLocale(forced, &known);
        if (!known)
            std::cerr << "Tamsel: the locale \"" << forced
                      << "\" is not installed; using United States regional settings.\n";
        return rs;
    }
    return fromLocale("");
}

int countryCodeOfTerritory(std::string_view territory, std::string_view language) {
    if (territory == "CA" && language == "fr")
        return 2;
    for (const auto& t : kTerritoryCodes)
        if (t.territory == territory)
            return t.code;
    return 0;
}

std::string dateMaskFromStrftime(std::string_view format) {
    const std::string iso = "yyyy-MM-dd";
    std::string mask;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            mask += c;
            continue;
        }
        if (++i >= format.size())
            return iso;
        bool unpadded = false;
        if (format[i] == '-' || format[i] == '_' || format[i] == '0' || format[i] == '^' ||
            format[i] == '#') {
            unpadded = format[i] == '-';
            if (++i >= format.size())
                return iso;
        }
        if (format[i] == 'E' || format[i] == 'O') {
            if (++i >= format.size())
                return iso;
        }
        switch (format[i]) {
        case 'd':
            mask += unpadded ? "d" : "dd";
            break;
        case 'e':
            mask += "d";
            break;
        case 'm':
            mask += unpadded ? "M" : "MM";
            break;
        case 'Y':
        case 'y':
            mask += "yyyy";
            break;
        case 'F':
            mask += "yyyy-MM-dd";
            break;
        case 'D':
            mask += "MM/dd/yyyy";
            break;
        case '%':
            mask += '%';
            break;
        default:
            return iso;
        }
    }
    const bool complete = mask.find('d') != std::string::npos &&
                          mask.find('M') != std::string::npos &&
                          mask.find('y') != std::string::npos;
    return complete ? mask : iso;
}

std::string dateSeparatorOfMask(std::string_view mask) {
    for (const char c : mask) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter)
            return std::string(1, c);
    }
    return "/";
}

std::string formatGeneralNumber(double value, const RegionalSettings& rs) {
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    std::string s(buf.data(), res.ptr);
    if (s == "-0")
        s = "0";
    replaceAll(s, ".", rs.decimalSeparator);
    return s;
}

double parseNumber(std::string_view text, const RegionalSettings& rs) {
    const std::string original(text);
    const auto fail = [&]() {
        return EConvertError("'" + original + "' is not a valid floating point value");
    };
    std::string s(trimBlanks(text));
    if (rs.decimalSeparator != "." && s.find('.') != std::string::npos)
        throw fail();
    replaceAll(s, rs.decimalSeparator, ".");
    bool negative = false;
    std::size_t start = 0;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        start = 1;
    }
    // from_chars would also take "inf" and "nan"; a number starts with a digit or a point.
    if (start >= s.size() || !((s[start] >= '0' && s[start] <= '9') || s[start] == '.'))
        throw fail();
    double value = 0;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last)
        throw fail();
    return negative ? -value : value;
}

int parseInteger(std::string_view text) {
    const std::string original(text);
    std::string_view s = trimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    long long value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || s[0] < '0' || s[0] > '9' || res.ec != std::errc() ||
        res.ptr != s.data() + s.size() ||
        value > static_cast<long long>(INT_MAX) + (negative ? 1 : 0))
        throw EConvertError("'" + original + "' is not a valid integer value");
    return static_cast<int>(negative ? -value : value);
}
