#include "row_text_format.h"

#include "calc_date_math_ex.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// One run of a date-format letter ("dd", "M", "yyyy") or a literal character.
struct DateToken {
    char letter = 0; // 'd', 'M', 'y' or 0 for a literal
    int width = 0;
    char literal = 0;
};

std::vector<DateToken> tokenize(std::string_view format) {
    std::vector<DateToken> tokens;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            std::size_t j = i;
            while (j < format.size() &&
                   std::tolower(static_cast<unsigned char>(format[j])) == lower)
                ++j;
            tokens.push_back({lower == 'm' ? 'M' : lower, static_cast<int>(j - i), 0});
            i = j;
        } else {
            tokens.push_back({0, 0, c});
            ++i;
        }
    }
    return tokens;
}

std::string padded(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

} // namespace

std::string TRowTextFormat::dateText(double serial) const {
    const CivilDate d = civilFromSerial(serial);
    std::string out;
    for (const DateToken& t : tokenize(m_regional.shortDateFormat)) {
        if (t.letter == 'd')
            out += padded(d.day, t.width >= 2 ? 2 : 1);
        else if (t.letter == 'M')
            out += padded(d.month, t.width >= 2 ? 2 : 1);
        else if (t.letter == 'y')
            out += t.width <= 2 ? padded(d.year % 100, 2) : padded(d.year, 4);
        else
            out += t.literal;
    }
    return out;
}

bool TRowTextFormat::parseDate(const std::string& text, double& serial) const {
    int day = 0, month = 0, year = 0;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    for (const DateToken& t : tokenize(m_regional.shortDateFormat)) {
        skipBlanks();
        if (t.letter == 0) {
            // Any separator that is not a digit stands for the format's literal.
            if (pos < text.size() && !std::isdigit(static_cast<unsigned char>(text[pos])))
                ++pos;
            continue;
        }
        const int maxDigits = t.letter == 'y' ? 4 : 2;
        int value = 0, digits = 0;
        while (pos < text.size() && digits < maxDigits &&
               std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return false;
        if (t.letter == 'd')
            day = value;
        else if (t.letter == 'M')
            month = value;
        else
            year = digits <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
    }
    skipBlanks();
    if (pos != text.size() || year < 1 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return false;
    serial = serialFromCivil(year, month, day);
    return true;
}

std::string TRowTextFormat::generalNumber(double value) const {
    return formatGeneralNumber(value, m_regional);
}

bool TRowTextFormat::parseNumber(const std::string& text, double& value) const {
    std::string plain;
    const std::string& sep = m_regional.thousandsSeparator;
    for (std::size_t i = 0; i < text.size();) {
        if (!sep.empty() && text.compare(i, sep.size(), sep) == 0 &&
            sep != m_regional.decimalSeparator) {
            i += sep.size();
            continue;
        }
        plain += text[i++];
    }
    try {
        value = ::parseNumber(plain, m_regional);
        return std::isfinite(value);
    } catch (const EConvertError&) {
        return false;
    }
}

bool TRowTextFormat::parseInteger(const std::string& text, int& value) const {
    try {
        value = ::parseInteger(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

std::string TRowTextFormat::groupedNumber(double value, int decimals, bool grouping) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string digits = buf;
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.erase(dot);
    }
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (grouping && i > 0 && (n - i) % 3 == 0)
            out += m_regional.thousandsSeparator;
        out += digits[i];
    }
    if (!fraction.empty())
        out += m_regional.decimalSeparator + fraction;
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && out.find_first_of("123456789") != std::string::npos;
    return negative ? "-" + out : out;
}

std::string TRowTextFormat::amountText(double value) const {
    const std::string number = groupedNumber(value, wholeDollar ? 0 : 2, true);
    if (number.starts_with('-'))
        return "-" + m_regional.currencySymbol + number.substr(1);
    return m_regional.currencySymbol + number;
}

std::string TRowTextFormat::maskedNumber(const std::string& mask, double value) const {
    const auto dot = mask.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
    return groupedNumber(value, decimals, mask.find(',') != std::string::npos);
}
