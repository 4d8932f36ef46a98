/*
 * Formats and parses amounts, percentages, counts and dates according to the regional settings
 * held in TMasks, and provides small text and calendar helpers. EditFormat describes a field by
 * its digits, decimals, grouping and surrounding text; leftText and rightText replace its currency
 * mark with the regional symbol. At construction TMasks takes the money format from a per-country
 * table and uses fixed formats for percentages and counts. Numbers are built from a rounded digit
 * string, so the separators come from the regional settings; parseAmount strips those same
 * decorations before parseNumber reads what remains. Date masks use runs of d, m and y to set the
 * field widths and order for both formatDate and parseDate.
 */
#include "masks.h"

#include "calc_date_math_ex.h"
#include "codes.h"
#include "equations.h"
#include "event_types.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// One row of the money table: the number of integer digits in the field, whether the currency text
// comes before the number, and how many spaces separate them.
struct CountryMoney {
    int country;
    int digits;
    bool currencyBefore;
    int spaces;
};

// Looked up by moneyFormatOfCountry; a code that is not listed here keeps the default format.
constexpr std::array<CountryMoney, 24> kMoneyByCountry = {{
    {1, 8, true, 0},   {2, 9, true, 0},    {31, 9, true, 0},   {32, 8, false, 2},
    {33, 8, false, 1}, {34, 8, false, 1},  {39, 8, true, 1},   {41, 6, true, 3},
    {43, 9, true, 1},  {44, 8, true, 0},   {45, 7, true, 2},   {46, 7, false, 2},
    {47, 7, true, 2},  {49, 6, false, 1},  {52, 9, true, 0},   {55, 7, true, 2},
    {61, 9, true, 0},  {64, 9, true, 0},   {82, 9, true, 0},   {351, 8, false, 1},
    {353, 9, true, 0}, {354, 7, false, 2}, {358, 8, false, 1}, {886, 9, true, 0},
}};

// The two characters backslash and c, which stand for the currency symbol in leftInfo and
// rightInfo.
constexpr std::string_view kCurrencyMark = "\\c";

bool isSpaceSeparator(std::string_view sep) {
    return sep == " " || sep == "\xC2\xA0" || sep == "\xE2\x80\xAF";
}

void removeAll(std::string& s, std::string_view what) {
    // Without this guard, find would match the empty string at the same position forever.
    if (what.empty())
        return;
    // The search resumes at the erase point, because erasing moved the following text there.
    for (std::size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos))
        s.erase(pos, what.size());
}

std::string replaceCurrencyMark(std::string_view info, std::string_view replacement) {
    // Only the first mark is replaced; text without a mark is returned unchanged.
    std::string out(info);
    const std::size_t pos = out.find(kCurrencyMark);
    if (pos != std::string::npos)
        out.replace(pos, kCurrencyMark.size(), replacement);
    return out;
}

// Digits of |value| rounded to `decimals` places, without separators: "123450" for
// 1234.5 at two places.
std::string roundedDigits(long double value, int decimals) {
    const long double r = std::fabs(roundTo(decimals, value));
    const long double scaled = std::round(r * std::pow(10.0L, decimals));
    // Below this bound the scaled value fits an unsigned long long; larger values are printed
    // without a fraction by snprintf instead.
    if (scaled < 9.0e18L)
        return std::to_string(static_cast<unsigned long long>(scaled));
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.0Lf", scaled);
    return buf;
}

// Length in bytes of the UTF-8 character starting at s[i].
std::size_t charLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte alone; a stray continuation byte counts as 1, and the
    // result is clipped so it never runs past the end.
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

bool isLetterIn(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

int currentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

// Last day of `month` (1-12) of `year` as a serial.
double monthEnd(int year, int month) {
    return serialFromCivil(year, month, daysInMonth(year, month));
}

} // namespace

// ---- EditFormat ---------------------------------------------------------------------

std::string EditFormat::leftText(std::string_view currencySymbol) const {
    // The spaces follow the symbol on the left and precede it on the right, so they always sit
    // between symbol and number; when leftInfo has no mark, neither symbol nor spaces appear.
    return replaceCurrencyMark(leftInfo,
                               std::string(currencySymbol) + std::string(std::max(spaces, 0), ' '));
}

std::string EditFormat::rightText(std::string_view currencySymbol) const {
    return replaceCurrencyMark(rightInfo,
                               std::string(std::max(spaces, 0), ' ') + std::string(currencySymbol));
}

std::string EditFormat::numberMask() const {
    // Nine digits with grouping and two decimals give "###,###,##0.00"; only the units place is
    // '0', so at least one digit always shows.
    const int n = std::max(digits, 1);
    std::string mask;
    for (int i = 0; i < n; ++i) {
        const int fromRight = n - i; // position counted from the decimal point
        mask += i == n - 1 ? '0' : '#';
        // A comma follows each digit whose place, counted from the decimal point, is 4, 7, 10 and
        // so on.
        if (useThousandSeparator && fromRight > 1 && (fromRight - 1) % 3 == 0)
            mask += ',';
    }
    if (decimals > 0)
        mask += "." + std::string(decimals, '0');
    return mask;
}

// ---- TMasks -------------------------------------------------------------------------

TMasks::TMasks(RegionalSettings regional)
    : m_regional(std::move(regional)), m_money(moneyFormatOfCountry(m_regional.countryCode)) {
    // m_money was built from m_regional after the move into the member. Percentages get four
    // decimals, two integer digits and a trailing percent sign; counts are whole numbers of up to
    // six digits.
    m_percent.decimals = 4;
    m_percent.digits = 2;
    m_percent.rightInfo = "%";
    m_count.decimals = 0;
    m_count.digits = 6;
}

TMasks TMasks::fromEnvironment() {
    return TMasks(RegionalSettings::fromEnvironment());
}

EditFormat TMasks::moneyFormatOfCountry(int countryCode) {
    // Defaults for a code missing from the table: two decimals, grouping, nine digits and the
    // symbol in front.
    EditFormat f;
    f.decimals = 2;
    f.useThousandSeparator = true;
    f.digits = 9;
    f.leftInfo = std::string(kCurrencyMark);
    for (const CountryMoney& c : kMoneyByCountry) {
        if (c.country != countryCode)
            continue;
        f.digits = c.digits;
        f.spaces = c.spaces;
        f.leftInfo = c.currencyBefore ? std::string(kCurrencyMark) : std::string();
        f.rightInfo = c.currencyBefore ? std::string() : std::string(kCurrencyMark);
    }
    return f;
}

std::string TMasks::dateMaskOf(std::string_view shortDateFormat) {
    std::string mask(shortDateFormat);
    const auto countOf = [&](std::string_view set) {
        int n = 0;
        for (const char c : mask)
            n += isLetterIn(c, set) ? 1 : 0;
        return n;
    };
    const auto replaceEvery = [&](std::string_view set, std::string_view by) {
        std::string out;
        for (const char c : mask)
            out += isLetterIn(c, set) ? std::string(by) : std::string(1, c);
        mask = out;
    };
    // A single month or day letter is widened to two, so "M/d/yy" becomes "MM/dd/yyyy"; the
    // replacement writes "MM" and "dd" regardless of the letter's case.
    if (countOf("mM") == 1)
        replaceEvery("mM", "MM");
    if (countOf("dD") == 1)
        replaceEvery("dD", "dd");
    const int years = countOf("yY");
    // Only the first run of year letters is widened to four; masks with four or more year letters
    // are left as they are.
    if (years >= 1 && years <= 3) {
        const std::size_t first = mask.find_first_of("yY");
        std::size_t last = first;
        while (last < mask.size() && isLetterIn(mask[last], "yY"))
            ++last;
        mask.replace(first, last - first, "yyyy");
    }
    return mask.substr(0, 10);
}

std::string TMasks::formatNumber(long double value, int decimals, bool thousands) const {
    decimals = std::clamp(decimals, 0, 8);
    const std::string digits = roundedDigits(value, decimals);
    // When the digit string is no longer than the decimals, the whole part is "0" and the fraction
    // is left-padded: 0.05 at two places gives digits "5", and so "0" and "05".
    std::string whole = digits.size() > static_cast<std::size_t>(decimals)
                            ? digits.substr(0, digits.size() - decimals)
                            : "0";
    std::string fraction = digits.size() > static_cast<std::size_t>(decimals)
                               ? digits.substr(digits.size() - decimals)
                               : std::string(decimals - digits.size(), '0') + digits;
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes before each position that leaves a multiple of three digits to its
        // right: "1234567" becomes "1,234,567".
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0)
            grouped += m_regional.thousandsSeparator;
        grouped += whole[i];
    }
    // A value that rounds to all zeros, such as -0.001 at two places, shows no minus sign.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" + grouped : grouped;
    if (decimals > 0)
        out += m_regional.decimalSeparator + fraction;
    return out;
}

std::string TMasks::formatWith(long double value, const EditFormat& format) const {
    return format.leftText(m_regional.currencySymbol) +
           formatNumber(value, format.decimals, format.useThousandSeparator) +
           format.rightText(m_regional.currencySymbol);
}

double TMasks::parseAmount(std::string_view text) const {
    std::string s(text);
    removeAll(s, m_regional.thousandsSeparator);
    // Where the group separator is a no-break space users type a plain one.
    if (isSpaceSeparator(m_regional.thousandsSeparator)) {
        removeAll(s, "\xE2\x80\xAF");
        removeAll(s, "\xC2\xA0");
        removeAll(s, " ");
    }
    // The symbol, the percent sign and the word Unknown are stripped, so a displayed value pastes
    // back as a number.
    removeAll(s, m_regional.currencySymbol);
    removeAll(s, "%");
    removeAll(s, "Unknown");
    const std::size_t first = s.find_first_not_of(" \t");
    // Blank text, like a lone minus below, reads as 0 rather than failing.
    if (first == std::string::npos)
        return 0;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    if (s == "-")
        return 0;
    // A minus anywhere, leading or trailing, makes the value negative: with "$" as symbol and ","
    // as separator, "$1,234.50-" reads as -1234.5.
    const bool negative = s.find('-') != std::string::npos;
    removeAll(s, "-");
    const double v = parseNumber(s, m_regional);
    return negative ? -v : v;
}

std::string TMasks::formatDate(double serial) const {
    return formatDate(serial, m_regional.shortDateFormat);
}

double TMasks::parseDate(std::string_view text) const {
    return parseDate(text, m_regional.shortDateFormat);
}

std::string TMasks::formatDate(double serial, std::string_view mask) {
    const CivilDate d = civilFromSerial(serial);
    const auto padded = [](int v, std::size_t width) {
        std::string s = std::to_string(v);
        return s.size() < width ? std::string(width - s.size(), '0') + s : s;
    };
    std::string out;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        std::size_t run = 1;
        while (i + run < mask.size() && mask[i + run] == c)
            ++run;
        // Day and month runs set a minimum width (one letter unpadded, two or more zero-padded); a
        // year run of three or more prints four digits, a shorter run the last two.
        if (isLetterIn(c, "dD"))
            out += padded(d.day, run >= 2 ? 2 : 1);
        else if (isLetterIn(c, "mM"))
            out += padded(d.month, run >= 2 ? 2 : 1);
        else if (isLetterIn(c, "yY"))
            out += run >= 3 ? padded(d.year, 4) : padded(d.year % 100, 2);
        else
            out.append(run, c);
        i += run;
    }
    return out;
}

double TMasks::parseDate(std::string_view text, std::string_view mask) {
    const std::string original(text);
    const auto fail = [&]() { return EConvertError("'" + original + "' is not a valid date"); };
    // The order of day, month and year in the mask.
    std::string order;
    // The field order comes from the first letter of each field; a mask that lacks any of the
    // three makes every parse fail.
    for (const char c : mask) {
        const char field = isLetterIn(c, "dD")   ? 'd'
                           : isLetterIn(c, "mM") ? 'm'
                           : isLetterIn(c, "yY") ? 'y'
                                                 : 0;
        if (field && order.find(field) == std::string::npos)
            order += field;
    }
    if (order.size() != 3)
        throw fail();
    int values[3] = {0, 0, 0};
    int lengths[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int field = 0; field < 3; ++field) {
        // Any non-digit except a letter may separate the numbers, so a month written as a name is
        // refused.
        while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) {
            const char c = text[i];
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                throw fail();
            ++i;
        }
        // A field takes at most four digits, so a longer run of digits spills into the next field.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && lengths[field] < 4) {
            values[field] = values[field] * 10 + (text[i] - '0');
            ++lengths[field];
            ++i;
        }
        if (lengths[field] == 0)
            throw fail();
    }
    if (text.substr(i).find_first_not_of(" \t") != std::string_view::npos)
        throw fail();
    int day = 0, month = 0, year = 0, yearDigits = 0;
    for (int f = 0; f < 3; ++f) {
        if (order[f] == 'd')
            day = values[f];
        else if (order[f] == 'm')
            month = values[f];
        else {
            year = values[f];
            yearDigits = lengths[f];
        }
    }
    // One- and two-digit years are windowed: adding the current century and then shifting by 100
    // puts the year between the current year minus 50 and plus 49; three-digit years are taken as
    // they stand.
    if (yearDigits <= 2) {
        // Two-digit years fall within fifty years either side of this year.
        const int now = currentYear();
        year += (now / 100) * 100;
        if (year > now + 49)
            year -= 100;
        else if (year < now - 50)
            year += 100;
    }
    // The calendar check comes after windowing, so the day count of a leap-year month uses the
    // final year.
    if (month < 1 || month > 12 || year < 1 || day < 1 || day > daysInMonth(year, month))
        throw fail();
    return serialFromCivil(year, month, day);
}

std::string TMasks::eventName(int eventType, const UserNames& userLoanPmt,
                              const UserNames& userDepositWithdraw, std::string_view current) {
    const EventTypeInfo& info = eventTypeInfo(eventType);
    // An unused type keeps the text the cell already shows.
    if (!info.used)
        return std::string(current);
    if (info.userSlot < 0)
        return std::string(info.factoryName);
    // Category 3 takes its names from the loan and payment list, and every other category from the
    // deposit and withdrawal list, indexed by the type's slot.
    const UserNames& names = info.category == 3 ? userLoanPmt : userDepositWithdraw;
    return names[static_cast<std::size_t>(info.userSlot)];
}

int TMasks::eventCategory(int eventType) {
    // The high bit is a flag of the grid; every type outside the deposit and user groups
    // reports as a standard loan or payment.
    const int category = ::eventCategory(eventType & 0x7F);
    return category == 0 ? 1 : category;
}

std::string TMasks::computeSettingsDescription(int computeMethod, int canadianBasis,
                                               int canadianOddDays, int yearLengthIndex,
                                               TTextTranslation translate) {
    std::string method;
    // An unknown method code leaves the method part empty, but the year-length part is still
    // written.
    switch (computeMethod) {
    case 0:
        method = translate(N_("Normal Amortization"));
        break;
    case 1:
        method = translate(N_("U.S. Rule (no compounding)"));
        break;
    case 2: {
        // The odd-days and basis names also pass through translate before they are placed in the
        // Canadian template.
        const std::string oddDays(
            canadianOddDaysName(static_cast<CanadianOddDays>(canadianOddDays)));
        const std::string basis(frequencyName(frequencyFromCode(canadianBasis)));
        method = withValues(translate(N_("Canadian, Odd Days %1, %2")),
                            {translate(oddDays.c_str()), translate(basis.c_str())});
        break;
    }
    case 3:
        method = translate(N_("Rule of 78"));
        break;
    default:
        break;
    }
    return withValues(translate(N_("%1, %2 Day Year")),
                      {method, std::to_string(daysInYearFromIndex(yearLengthIndex))});
}

std::string TMasks::doubleSingleDM(std::string_view lowerCaseMask) {
    std::string mask(lowerCaseMask);
    // Only lowercase letters are doubled, and only their first occurrence is checked: "d/m/yy"
    // becomes "dd/mm/yy".
    for (const char c : {'d', 'm'}) {
        const std::size_t pos = mask.find(c);
        if (pos != std::string::npos && (pos + 1 >= mask.size() || mask[pos + 1] != c))
            mask.insert(pos + 1, 1, c);
    }
    return mask;
}

std::string TMasks::zeroDecimals(std::string_view amountMask, std::string_view decimalSeparator) {
    // An empty separator, or a mask without one, is returned unchanged.
    const std::size_t sep =
        decimalSeparator.empty() ? std::string_view::npos : amountMask.find(decimalSeparator);
    if (sep == std::string_view::npos)
        return std::string(amountMask);
    // The character before the separator (it may be a multi-byte one).
    std::size_t before = sep;
    // Steps back over UTF-8 continuation bytes to the start of the character before the separator.
    if (before > 0) {
        --before;
        while (before > 0 && (static_cast<unsigned char>(amountMask[before]) & 0xC0) == 0x80)
            --before;
    }
    std::string out(amountMask.substr(0, before));
    // That character becomes '0', and so does every character after the separator: "#,##0.##"
    // turns into "#,##0.00" and "###.##" into "##0.00".
    if (sep > 0)
        out += '0';
    out += decimalSeparator;
    for (std::size_t i = sep + decimalSeparator.size(); i < amountMask.size();
         i += charLength(amountMask, i))
        out += '0';
    return out;
}

double TMasks::fiscalYearEnd(int yearEndMonth, double date) {
    const CivilDate d = civilFromSerial(date);
    const int e = std::clamp(yearEndMonth, 1, 12);
    // When the clamped year-end month comes before the date's month, the end falls in the next
    // year: year end 6 and a date in month 8 give the end of month 6 a year later.
    return monthEnd(e < d.month ? d.year + 1 : d.year, e);
}

double TMasks::fiscalQuarterEnd(int yearEndMonth, double date) {
    const CivilDate d = civilFromSerial(date);
    const int e = std::clamp(yearEndMonth, 1, 12);
    const int diff = e - d.month;
    int quarter = 1;
    // diff places the date in a quarter of the fiscal year, quarter 4 being the three months that
    // end with the year-end month; the remaining differences, 9..11 and -3..-1, fall in quarter 1.
    if ((diff >= 0 && diff <= 2) || (diff >= -11 && diff <= -10))
        quarter = 4;
    else if ((diff >= 3 && diff <= 5) || (diff >= -9 && diff <= -7))
        quarter = 3;
    else if ((diff >= 6 && diff <= 8) || (diff >= -6 && diff <= -4))
        quarter = 2;
    // With year end 6 and a date in month 8, diff is -2, the quarter is 1, and the end is month 9
    // of the same year; year end 1 with month 12 gives month 1, which is then placed in the
    // following year.
    int month = quarter == 4 ? e : e + 3 * quarter;
    if (month > 12)
        month -= 12;
    return monthEnd(month < d.month ? d.year + 1 : d.year, month);
}

std::string TMasks::removeFirstChar(char c, std::string_view text) {
    std::string s(text);
    // Only the first occurrence is erased.
    if (const std::size_t pos = s.find(c); pos != std::string::npos)
        s.erase(pos, 1);
    return s;
}

std::string TMasks::removeAllChars(char c, std::string_view text) {
    std::string s(text);
    // std::erase is the C++20 form that removes every occurrence.
    std::erase(s, c);
    return s;
}
