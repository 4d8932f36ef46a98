// Regional settings and display masks. Expected separators, currency symbols and date
// orders are those of the glibc locale database for each locale (and the US desktop
// convention M/d/yyyy); money layouts come from the money-format table by country code;
// dates are checked as calendar dates, amounts by hand.
#include "calc_date_math_ex.h"
#include "document_test_env.h"
#include "masks.h"

#include <cmath>
#include <tuple>

namespace {

// The masks of a locale; the suites' own locale is back in force afterwards.
TMasks masksFor(const char* locale) {
    // Overwrites TAMSEL_LOCALE, builds the masks from it, then sets it back to en_US.UTF-8 so
    // later code sees the suites' locale.
    setenv("TAMSEL_LOCALE", locale, 1);
    TMasks masks = TMasks::fromEnvironment();
    setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    return masks;
}

// A plain year, month and day, so dates can be compared field by field with std::tie.
struct Ymd {
    int y, m, d;
};

Ymd ymd(double serial) {
    // Turns a serial day number back into calendar fields.
    const CivilDate c = civilFromSerial(serial);
    return {c.year, c.month, c.day};
}

} // namespace

// The fixture for tests that set TAMSEL_LOCALE themselves.
class MasksTest : public DocumentEnvTest {};

TEST_F(MasksTest, RegionalSettingsFromTheLocale) {
    struct Case {
        const char* locale;
        int country;
        const char* currency;
        const char* decimal;
        const char* thousands;
        const char* shortDate;
        const char* dateSeparator;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 1, "$", ".", ",", "M/d/yyyy", "/"},
        {"de_DE.UTF-8", 49, "\xE2\x82\xAC", ",", ".", "dd.MM.yyyy", "."},
        {"fr_FR.UTF-8", 33, "\xE2\x82\xAC", ",", "\xE2\x80\xAF", "dd/MM/yyyy", "/"},
        {"en_GB.UTF-8", 44, "\xC2\xA3", ".", ",", "dd/MM/yyyy", "/"}, // two-digit %y widened
        {"C", 1, "$", ".", ",", "M/d/yyyy", "/"},
        {"POSIX", 1, "$", ".", ",", "M/d/yyyy", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each case sets the locale, then reads the regional settings from the environment. C and
        // POSIX give the US values.
        setenv("TAMSEL_LOCALE", c.locale, 1);
        const RegionalSettings rs = RegionalSettings::fromEnvironment();
        EXPECT_EQ(rs.countryCode, c.country);
        EXPECT_EQ(rs.currencySymbol, c.currency);
        EXPECT_EQ(rs.decimalSeparator, c.decimal);
        EXPECT_EQ(rs.thousandsSeparator, c.thousands);
        EXPECT_EQ(rs.shortDateFormat, c.shortDate);
        EXPECT_EQ(rs.dateSeparator, c.dateSeparator);
    }
    setenv("TAMSEL_LOCALE", "xx_YY.UTF-8", 1);
    // stderr is captured before the read, so the warning naming the unknown locale can be checked.
    // The settings then fall back to country 1 and "M/d/yyyy".
    testing::internal::CaptureStderr();
    const RegionalSettings unknown = RegionalSettings::fromEnvironment();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("xx_YY.UTF-8"), std::string::npos);
    EXPECT_EQ(unknown.countryCode, 1);
    EXPECT_EQ(unknown.shortDateFormat, "M/d/yyyy");
}

TEST(RegionalSettings, CountryCodesAndStrftimeFormats) {
    // Canada's code depends on the language: English gives 1 and French gives 2. Switzerland
    // without a language gives 41, and an unknown territory gives 0.
    EXPECT_EQ(countryCodeOfTerritory("CA", "en"), 1);
    EXPECT_EQ(countryCodeOfTerritory("CA", "fr"), 2);
    EXPECT_EQ(countryCodeOfTerritory("CH"), 41);
    EXPECT_EQ(countryCodeOfTerritory("ZZ"), 0);
    struct Case {
        const char* format;
        const char* mask;
    };
    const Case cases[] = {
        {"%m/%d/%Y", "MM/dd/yyyy"}, {"%d.%m.%Y", "dd.MM.yyyy"}, {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%d/%m/%y", "dd/MM/yyyy"}, {"%-d.%-m.%Y", "d.M.yyyy"}, {"%F", "yyyy-MM-dd"},
        {"%e %b %Y", "yyyy-MM-dd"}, // month names are not a short date: ISO instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // %m and %d become MM and dd, %-d and %-m become d and M, %Y and %y become yyyy, and %F
        // becomes yyyy-MM-dd. A format with a month name gives ISO yyyy-MM-dd.
        EXPECT_EQ(dateMaskFromStrftime(c.format), c.mask);
    }
}

TEST(Masks, DateMaskFromTheShortDateFormat) {
    struct Case {
        const char* shortDate;
        const char* mask;
    };
    // Single d and M doubled, one to three y widened to four, cut to ten characters.
    const Case cases[] = {
        {"M/d/yy", "MM/dd/yyyy"},    {"d.M.yyyy", "dd.MM.yyyy"},    {"yyyy-MM-dd", "yyyy-MM-dd"},
        {"dd/MM/yy", "dd/MM/yyyy"},  {"d/m/y", "dd/MM/yyyy"},       {"yyyy. MM. dd.", "yyyy. MM. "},
        {"M/d/yyyyy", "MM/dd/yyyy"}, {"dd-MMM-yyyy", "dd-MMM-yyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortDate);
        // Worked cases: "d/m/y" gives "dd/MM/yyyy", so a lowercase m is read as the month. "yyyy.
        // MM. dd." has 13 characters and is cut to the first ten, "yyyy. MM. ". "dd-MMM-yyyy"
        // loses its last y to the same cut.
        EXPECT_EQ(TMasks::dateMaskOf(c.shortDate), c.mask);
    }
    EXPECT_EQ(masksFor("en_US.UTF-8").dateMask(), "MM/dd/yyyy");
    EXPECT_EQ(masksFor("de_DE.UTF-8").dateMask(), "dd.MM.yyyy");
}

TEST(Masks, MoneyFormatsByCountry) {
    struct Case {
        int country;
        int digits;
        bool before;
        int spaces;
    };
    // From the money-format table; 7 is not in it and takes the default row.
    const Case cases[] = {
        {1, 8, true, 0},  {2, 9, true, 0},   {32, 8, false, 2}, {33, 8, false, 1},
        {41, 6, true, 3}, {49, 6, false, 1}, {886, 9, true, 0}, {7, 9, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Each country's row in the money-format table gives the digit count, whether the symbol
        // goes before or after, and the blanks between symbol and number. The decimals are always
        // 2 with grouping on.
        const EditFormat f = TMasks::moneyFormatOfCountry(c.country);
        EXPECT_EQ(f.digits, c.digits);
        EXPECT_EQ(f.decimals, 2);
        EXPECT_TRUE(f.useThousandSeparator);
        // "\c" stands where the currency goes: in leftInfo when it comes before the number, in
        // rightInfo when after.
        EXPECT_EQ(f.leftInfo, c.before ? "\\c" : "");
        EXPECT_EQ(f.rightInfo, c.before ? "" : "\\c");
        EXPECT_EQ(f.spaces, c.spaces);
    }
    const TMasks us(RegionalSettings::unitedStates());
    // The digit count is the number of integer positions, the last of them 0. Eight digits give
    // "##,###,##0.00", while country 2's nine give "###,###,##0.00".
    EXPECT_EQ(us.moneyFormat().numberMask(), "##,###,##0.00");
    EXPECT_EQ(us.percentFormat().numberMask(), "#0.0000");
    EXPECT_EQ(us.countFormat().numberMask(), "###,##0");
    EXPECT_EQ(TMasks::moneyFormatOfCountry(2).numberMask(), "###,###,##0.00");
}

TEST_F(MasksTest, FormattingUnderUsGermanFrenchAndSwissSettings) {
    struct Case {
        const char* what;
        TMasks masks;
        long double value;
        int kind; // 0 amount, 1 rate, 2 count
        const char* expected;
    };
    const TMasks us = masksFor("en_US.UTF-8");
    const TMasks de = masksFor("de_DE.UTF-8");
    const TMasks fr = masksFor("fr_FR.UTF-8");
    // The Swiss masks are built from explicit settings, not a locale, with country 41, whose table
    // row puts the symbol first with three blanks.
    const TMasks ch(RegionalSettings::make(41, "CHF", ".", "'", "dd.MM.yyyy"));
    const Case cases[] = {
        {"us amount", us, 1234.5L, 0, "$1,234.50"},
        {"us negative keeps the sign by the number", us, -5, 0, "$-5.00"},
        {"us millions", us, 12345678.9L, 0, "$12,345,678.90"},
        {"us half cent away from zero", us, 2.345L, 0, "$2.35"},
        {"us tiny negative is zero", us, -0.004L, 0, "$0.00"},
        {"us rate", us, 8.5L, 1, "8.5000%"},
        {"us count", us, 1000, 2, "1,000"},
        {"de amount: blank then symbol", de, 1234.5L, 0, "1.234,50 \xE2\x82\xAC"},
        {"de rate", de, 8.5L, 1, "8,5000%"},
        {"fr amount", fr, 1234567.5L, 0,
         "1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567,50 \xE2\x82\xAC"},
        {"ch amount: symbol then three blanks", ch, 1234.5L, 0, "CHF   1'234.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = c.kind == 0   ? c.masks.formatAmount(c.value)
                                : c.kind == 1 ? c.masks.formatRate(c.value)
                                              : c.masks.formatCount(c.value);
        EXPECT_EQ(got, c.expected);
    }
    // With 0 decimals 1,234.5 rounds to 1,235. The third argument false turns grouping off, giving
    // "1234.50".
    EXPECT_EQ(us.formatNumber(1234.5L, 0), "1,235");
    EXPECT_EQ(us.formatNumber(1234.5L, 2, false), "1234.50");
}

TEST_F(MasksTest, ParsingAmountTexts) {
    struct Case {
        const char* locale;
        const char* text;
        double expected;
    };
    // A lone "-", "Unknown", an empty text and blanks all read as 0. A minus inside the digits
    // makes the value negative, so "12-3" gives -123. A percent sign is accepted, and a French
    // plain blank is taken as the group separator.
    const Case cases[] = {
        {"en_US.UTF-8", "$1,234.50", 1234.5},
        {"en_US.UTF-8", "-", 0},
        {"en_US.UTF-8", "12-3", -123},
        {"en_US.UTF-8", "Unknown", 0},
        {"en_US.UTF-8", "", 0},
        {"en_US.UTF-8", "  ", 0},
        {"en_US.UTF-8", "8.5%", 8.5},
        {"en_US.UTF-8", "$-1,000.25", -1000.25},
        {"de_DE.UTF-8", "1.234,50 \xE2\x82\xAC", 1234.5},
        {"de_DE.UTF-8", "-1.234,50", -1234.5},
        {"de_DE.UTF-8", "7,25%", 7.25},
        {"fr_FR.UTF-8",
         "1\xE2\x80\xAF"
         "234,50 \xE2\x82\xAC",
         1234.5},
        {"fr_FR.UTF-8", "1 234,50", 1234.5}, // a plain blank typed for the group separator
        {"en_GB.UTF-8",
         "\xC2\xA3"
         "2,000.10",
         2000.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " [" + c.text + "]");
        // The masks are rebuilt for each case because the locale differs between cases.
        EXPECT_DOUBLE_EQ(masksFor(c.locale).parseAmount(c.text), c.expected);
    }
    const TMasks us = masksFor("en_US.UTF-8");
    // Letters, two decimal points and "inf" are refused with EConvertError.
    EXPECT_THROW(us.parseAmount("12abc"), EConvertError);
    EXPECT_THROW(us.parseAmount("1.2.3"), EConvertError);
    EXPECT_THROW(us.parseAmount("inf"), EConvertError);
    // A US-style point is not a German decimal separator once the points are gone:
    // "1.5" reads as 15, as grouped digits.
    EXPECT_DOUBLE_EQ(masksFor("de_DE.UTF-8").parseAmount("1.5"), 15);
}

TEST_F(MasksTest, DatesInTheShortDateFormat) {
    // 15 January 2024 is day 45306 counted from 30 December 1899 (1 January 1900 is
    // day 2, and 2024-01-15 is 45304 days after 1900-01-01).
    const double jan15 = 45306;
    const TMasks us = masksFor("en_US.UTF-8");
    const TMasks de = masksFor("de_DE.UTF-8");
    // The US short date has no padding, giving "1/15/2024", while the German one pads day and
    // month, giving "15.01.2024".
    EXPECT_EQ(us.formatDate(jan15), "1/15/2024");
    EXPECT_EQ(de.formatDate(jan15), "15.01.2024");
    EXPECT_EQ(TMasks::formatDate(jan15, "yyyy-MM-dd"), "2024-01-15");
    // A lowercase "mm" in an explicit mask is taken as the month, and "yy" gives the last two
    // digits of the year.
    EXPECT_EQ(TMasks::formatDate(jan15, "mm/dd/yy"), "01/15/24");
    EXPECT_DOUBLE_EQ(us.parseDate("1/15/2024"), jan15);
    EXPECT_DOUBLE_EQ(us.parseDate("01/15/2024"), jan15);
    // Parsing accepts padded and unpadded parts and reads a two-digit year 24 as 2024.
    EXPECT_DOUBLE_EQ(us.parseDate("1/15/24"), jan15);
    EXPECT_DOUBLE_EQ(de.parseDate("15.1.2024"), jan15);
    // Refused: 30 February, month 13, a date without a year, a month name, a fourth field and an
    // empty text.
    for (const char* bad : {"2/30/2024", "13/1/2024", "1/15", "Jan 15 2024", "1/15/2024/3", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(us.parseDate(bad), EConvertError);
    }
    // 45306 + 16 is 31 January and + 29 more is 29 February 2024, so the leap day parses.
    EXPECT_DOUBLE_EQ(us.parseDate("2/29/2024"), jan15 + 16 + 29);
}

TEST(Masks, EventNamesAndCategories) {
    const TMasks::UserNames loan = {"L1", "P1", "L2", "P2", "L3", "P3"};
    const TMasks::UserNames dep = {"D1", "W1", "D2", "W2", "D3", "W3"};
    struct Case {
        int type;
        const char* name;
        int category;
    };
    // Positions: 12,13,16,18,17,19 -> loan 0-5; 14,15,20,22,21,23 -> deposit 0-5.
    const Case cases[] = {
        {4, "Rate Change", 1}, {8, "Loan", 1},   {9, "Payment", 1}, {10, "Deposit", 2},
        {11, "Withdrawal", 2}, {12, "L1", 3},    {13, "P1", 3},     {16, "L2", 3},
        {18, "P2", 3},         {17, "L3", 3},    {19, "P3", 3},     {14, "D1", 4},
        {15, "W1", 4},         {20, "D2", 4},    {22, "W2", 4},     {21, "D3", 4},
        {23, "W3", 4},         {5, "as was", 1}, {0, "as was", 1},  {128 + 10, "as was", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Types 12 to 23 take the user names at the positions shown, and 4 and 8 to 11 have fixed
        // names. Any other type, such as 0 or 5, returns the fallback text. 128 + 10 also returns
        // the fallback as its name, but its category is 2, the same as 10.
        EXPECT_EQ(TMasks::eventName(c.type, loan, dep, "as was"), c.name);
        EXPECT_EQ(TMasks::eventCategory(c.type), c.category);
    }
}

TEST(Masks, ComputeSettingsDescription) {
    struct Case {
        int method, basis, oddDays, yearLength;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, 1, 2, "Normal Amortization, 365 Day Year"},
        {1, 10, 1, 3, "U.S. Rule (no compounding), 366 Day Year"},
        {2, 10, 1, 0, "Canadian, Odd Days Compounded, Semiannually, 360 Day Year"},
        {2, 11, 0, 1, "Canadian, Odd Days Simple, Annually, 364 Day Year"},
        {3, 10, 1, 0, "Rule of 78, 360 Day Year"},
        {9, 10, 1, 0, ", 360 Day Year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Year lengths 0 to 3 give 360, 364, 365 and 366 days. The Canadian method adds odd-days
        // and interval words, and U.S. Rule adds "(no compounding)". An unknown method 9 leaves
        // the name empty, so the text starts with ", ".
        EXPECT_EQ(TMasks::computeSettingsDescription(c.method, c.basis, c.oddDays, c.yearLength),
                  c.text);
    }
}

TEST(Masks, MaskHelpersAndCharacterRemoval) {
    // A lone d or m is doubled, and pairs already doubled are left as they are.
    EXPECT_EQ(TMasks::doubleSingleDM("m/d/yyyy"), "mm/dd/yyyy");
    EXPECT_EQ(TMasks::doubleSingleDM("d.m.yyyy"), "dd.mm.yyyy");
    EXPECT_EQ(TMasks::doubleSingleDM("dd.mm.yyyy"), "dd.mm.yyyy");
    EXPECT_EQ(TMasks::doubleSingleDM("yyyy-mm-d"), "yyyy-mm-dd");
    // The last integer position and the decimals become zeros, so "$###,###,###.##" gives
    // "$###,###,##0.00". A mask without decimals is left unchanged.
    EXPECT_EQ(TMasks::zeroDecimals("$###,###,###.##", "."), "$###,###,##0.00");
    EXPECT_EQ(TMasks::zeroDecimals("###,###,###", "."), "###,###,###");
    EXPECT_EQ(TMasks::zeroDecimals("###.###,## \xE2\x82\xAC", ","), "###.##0,0000");
    // removeFirstChar drops only the first match. removeAllChars drops every match and returns the
    // text unchanged when there is none.
    EXPECT_EQ(TMasks::removeFirstChar('-', "1-2-3"), "12-3");
    EXPECT_EQ(TMasks::removeAllChars('-', "1-2-3"), "123");
    EXPECT_EQ(TMasks::removeAllChars('x', "abc"), "abc");
}

TEST(Masks, FiscalQuarterAndYearEnds) {
    struct Case {
        const char* what;
        int yearEnd;
        Ymd date;
        Ymd quarterEnd;
        Ymd yearEndDate;
    };
    // Fiscal years by hand: ending December, quarters end Mar/Jun/Sep/Dec; ending March,
    // Jun/Sep/Dec/Mar; ending June, Sep/Dec/Mar/Jun; ending February, May/Aug/Nov/Feb.
    const Case cases[] = {
        {"Dec FY, 15 May", 12, {2024, 5, 15}, {2024, 6, 30}, {2024, 12, 31}},
        {"Mar FY, 15 Jan", 3, {2024, 1, 15}, {2024, 3, 31}, {2024, 3, 31}},
        {"Mar FY, 15 Apr", 3, {2024, 4, 15}, {2024, 6, 30}, {2025, 3, 31}},
        {"Jun FY, 15 Nov", 6, {2023, 11, 15}, {2023, 12, 31}, {2024, 6, 30}},
        {"Dec FY, leap day", 12, {2024, 2, 29}, {2024, 3, 31}, {2024, 12, 31}},
        {"Feb FY, 10 Dec: leap February", 2, {2023, 12, 10}, {2024, 2, 29}, {2024, 2, 29}},
        {"Feb FY, 1 Mar 2025", 2, {2025, 3, 1}, {2025, 5, 31}, {2026, 2, 28}},
        {"Dec FY, 31 Dec", 12, {2024, 12, 31}, {2024, 12, 31}, {2024, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The date goes to a serial number, through the fiscal functions, and back to calendar
        // fields. The results are compared as tuples, so one expectation covers year, month and
        // day.
        const double x = serialFromCivil(c.date.y, c.date.m, c.date.d);
        const Ymd q = ymd(TMasks::fiscalQuarterEnd(c.yearEnd, x));
        const Ymd y = ymd(TMasks::fiscalYearEnd(c.yearEnd, x));
        EXPECT_EQ(std::tie(q.y, q.m, q.d),
                  std::tie(c.quarterEnd.y, c.quarterEnd.m, c.quarterEnd.d));
        EXPECT_EQ(std::tie(y.y, y.m, y.d),
                  std::tie(c.yearEndDate.y, c.yearEndDate.m, c.yearEndDate.d));
    }
}
