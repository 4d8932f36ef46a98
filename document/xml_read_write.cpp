/*
 * Reads a ".tm1" or ".rv5" document file back into a TTamselFileData and its rows. parse turns the
 * bytes into UTF-8 and loads the XML tree; parseHeader then decides the flavour, reads the
 * document-wide values and optional sections into a copy of the caller's data, and keeps the Event
 * nodes; readEvent later turns one kept Event into a row on demand. Fields wraps one element and
 * converts its children's text, throwing EDocumentFileError for missing, malformed or out-of-range
 * values. Numbers and dates in the file are read under the file's regional settings, while the
 * texts put into rows use the reader's own. parseHeader must come before readEvent, and readEvent
 * passes the rate-change compounding from one call to the next through its `carried` argument, so
 * events read in order see it.
 */
#include "xml_read_write.h"

#include "file_io.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_elements.h"
#include "value_ranges.h"

#include <cmath>

namespace {

using namespace tamsel_file;

// Bounds of what a document can sensibly hold; beyond them a file is damaged.
constexpr double kMaxFee = 1e15;    // currency units of the APR disclosure's fees
// Files hold rates as fractions, so requiredRate checks the stored value against plus or minus 100
// (10000 percent).
constexpr double kMaxRate = 10000;  // percent
constexpr double kMaxMargin = 100;  // inches
constexpr int kMaxFonts = 1000;     // el::AmortizationFont elements looked at
// Day serials of 1 January 0001 and 31 December 9999.
constexpr int kFirstDay = -693593;
constexpr int kLastDay = 2958465;

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

// The first `n` characters of a UTF-8 text.
std::string cutChars(const std::string& text, std::size_t n) {
    // Counts only lead bytes (those not of the form 10xxxxxx) and cuts just before the lead byte
    // of character n+1. For "héllo" with n = 2, the lead bytes sit at 0, 1 and 3, so the result is
    // bytes 0..2, "hé". With n = 0 a non-empty text gives "".
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n)
            return text.substr(0, i);
    }
    // Fewer than n characters: the text is returned whole.
    return text;
}

std::string trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    // An all-blank text trims to empty.
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Only element children count, so an element holding nothing but text or blanks reads as having no
// data. seriesKindOf relies on this so that an empty section does not pick its series kind.
bool hasElementChild(pugi::xml_node n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

// Typed access to the values of one element's children.
class Fields {
public:
    // Numbers and dates are read under `rs` and `dates`; `strict` takes only dates
    // exactly as `dates` prints them.
    Fields(pugi::xml_node node, const RegionalSettings& rs, const TRowTextFormat& dates, bool rv5,
           bool strict)
        : m_node(node), m_rs(rs), m_dates(dates), m_rv5(rv5), m_strict(strict) {}

    // The same reading for the children of `node`.
    Fields child(pugi::xml_node node) const { return Fields(node, m_rs, m_dates, m_rv5, m_strict); }
    pugi::xml_node node() const { return m_node; }
    bool has(const char* name) const { return static_cast<bool>(m_node.child(name)); }

    // Nothing when the element is missing; its text (perhaps empty) otherwise.
    std::optional<std::string> text(const char* name) const {
        const pugi::xml_node c = m_node.child(name);
        if (!c)
            return std::nullopt;
        // The text has characters that XML forbids removed before any conversion.
        return file_io::withoutForbiddenXmlChars(c.text().get());
    }
    std::string textOr(const char* name, const std::string& current) const {
        return text(name).value_or(current);
    }
    // Nothing when missing or empty.
    std::optional<std::string> value(const char* name) const {
        std::optional<std::string> t = text(name);
        // A blank-only value counts as missing, so every optional reader falls back to the
        // caller's default for it.
        if (!t || t->find_first_not_of(" \t\r\n") == std::string::npos)
            return std::nullopt;
        return t;
    }

    // lo and hi are long long so INT32_MIN and INT32_MAX can be passed as "no limit" without
    // narrowing.
    std::optional<int> optionalInt(const char* name, long long lo, long long hi) const {
        const std::optional<std::string> t = value(name);
        if (!t)
            return std::nullopt;
        int v = 0;
        try {
            v = parseInteger(*t);
        } catch (const EConvertError&) {
            throw EDocumentFileError::notAnInteger(name, *t);
        }
        // The error carries the text as written, not the parsed number.
        if (v < lo || v > hi)
            throw EDocumentFileError::outOfRange(name, *t);
        return v;
    }
    int requiredInt(const char* name, long long lo, long long hi) const {
        const std::optional<int> v = optionalInt(name, lo, hi);
        if (!v)
            throw EDocumentFileError::missingValue(name);
        return *v;
    }
    std::optional<bool> optionalFlag(const char* name) const {
        // Any nonzero integer is true; text that is not an integer throws rather than reading as
        // false.
        const std::optional<int> v = optionalInt(name, INT32_MIN, INT32_MAX);
        return v ? std::optional<bool>(*v != 0) : std::nullopt;
    }
    bool requiredFlag(const char* name) const {
        return requiredInt(name, INT32_MIN, INT32_MAX) != 0;
    }
    // "True" or 1 is true; anything else, a missing element too, is false.
    bool truth(const char* name) const {
        // Unlike optionalFlag, this never throws: "False", "yes" or "2" all read as false.
        const std::optional<std::string> t = value(name);
        if (!t)
            return false;
        if (*t == "True")
            return true;
        try {
            return parseInteger(*t) == 1;
        } catch (const EConvertError&) {
            return false;
        }
    }

    std::optional<double> optionalNumber(const char* name, double lo, double hi) const {
        const std::optional<std::string> t = value(name);
        if (!t)
            return std::nullopt;
        double v = 0;
        try {
            // The decimal and grouping separators come from the file's regional settings, not the
            // reader's.
            v = parseNumber(*t, m_rs);
        } catch (const EConvertError&) {
            throw EDocumentFileError::notANumber(name, *t);
        }
        // A text that parses to infinity or NaN is refused here, before the range test.
        if (!std::isfinite(v))
            throw EDocumentFileError::notANumber(name, *t);
        if (v < lo || v > hi)
            throw EDocumentFileError::outOfRange(name, *t);
        return v;
    }
    double requiredNumber(const char* name, double lo, double hi) const {
        const std::optional<double> v = optionalNumber(name, lo, hi);
        if (!v)
            throw EDocumentFileError::missingValue(name);
        return *v;
    }
    // Amounts are stored x 10000 and keep the range the grid keeps.
    std::optional<double> optionalAmount(const char* name) const {
        // Any finite stored value is first taken, then scaled: "1234567" gives 123.4567, and only
        // that result is checked against the grid's range.
        const std::optional<double> v = optionalNumber(name, -HUGE_VAL, HUGE_VAL);
        if (!v)
            return std::nullopt;
        const double amount = *v / 10000.0;
        if (!value_ranges::amountInRange(amount))
            throw EDocumentFileError::outOfRange(name, *value(name));
        return amount;
    }
    double requiredAmount(const char* name) const {
        const std::optional<double> v = optionalAmount(name);
        if (!v)
            throw EDocumentFileError::missingValue(name);
        return *v;
    }
    // Rates are stored as fractions; the result is percent.
    double requiredRate(const char* name) const {
        // For example a stored 0.0625 passes the fraction bounds and comes back as 6.25.
        return percentFromFraction(requiredNumber(name, -kMaxRate / 100, kMaxRate / 100));
    }

    // A frequency: the memory code in ".tm1", the exchange numbering in ".rv5".
    std::optional<Frequency> optionalFrequency(const char* name, bool mapped) const {
        // Only elements marked `mapped` use the exchange numbering in ".rv5"; there the code is
        // not range-checked here but handed whole to rv5FrequencyFromFile. Every other case
        // accepts only codes 0 to 12.
        if (mapped && m_rv5) {
            const std::optional<int> v = optionalInt(name, INT32_MIN, INT32_MAX);
            return v ? std::optional<Frequency>(rv5FrequencyFromFile(*v)) : std::nullopt;
        }
        const std::optional<int> v = optionalInt(name, 0, 12);
        return v ? std::optional<Frequency>(frequencyFromCode(*v)) : std::nullopt;
    }
    Frequency requiredFrequency(const char* name, bool mapped) const {
        const std::optional<Frequency> f = optionalFrequency(name, mapped);
        if (!f)
            throw EDocumentFileError::missingValue(name);
        return *f;
    }

    // A date in the short date format; a time part after it ("3/31/2025 12:00:00 AM") is
    // left out. Only a blank before the time's first colon ends the date, so extra digits
    // ("12/31/40000") are never cut away into a valid date.
    std::optional<double> optionalDate(const char* name) const {
        const std::optional<std::string> t = value(name);
        if (!t)
            return std::nullopt;
        std::string date = *t;
        // "3/31/2025 12:00:00 AM": the colon is at 12, the last blank before it at 9, so
        // "3/31/2025" is parsed. A colon with no blank before it empties the date, which then
        // fails.
        if (const auto colon = date.find(':'); colon != std::string::npos) {
            const auto blank = date.rfind(' ', colon);
            date = blank == std::string::npos ? std::string() : date.substr(0, blank);
        }
        double serial = 0;
        // In strict mode the date must print back exactly as written (after trimming), so text
        // that parses but differs from the format's own output, such as other padding, is refused.
        if (!date.empty() && m_dates.parseDate(date, serial) &&
            (!m_strict || trimmed(date) == m_dates.dateText(serial)))
            return serial;
        throw EDocumentFileError::notADate(name, *t);
    }
    double requiredDate(const char* name) const {
        const std::optional<double> d = optionalDate(name);
        if (!d)
            throw EDocumentFileError::missingValue(name);
        return *d;
    }

private:
    pugi::xml_node m_node;
    const RegionalSettings& m_rs;
    const TRowTextFormat& m_dates;
    bool m_rv5;
    bool m_strict;
};

void readAprDisclosure(const Fields& f, TfrmAprInfoTransferClass& a) {
    // Each text field keeps its current value when its element is missing and is cut to its width
    // in characters, never splitting a UTF-8 character.
    for (const AprTextElement& t : kAprTextElements)
        a.*t.field = cutChars(f.textOr(t.name, a.*t.field), t.width);

    // 0 means yes, 1 no, 2 leaves both flags false; the element must be present.
    const int itemization = f.requiredInt(el::Itemization, 0, 2);
    a.itemizationYes = itemization == 0;
    a.itemizationNo = itemization == 1;
    // A missing insurance kind keeps the three flags as they were; a present one sets exactly one
    // of them.
    if (const std::optional<int> kind = f.optionalInt(el::InsuranceType, 0, 2)) {
        a.insuranceLife = *kind == 0;
        a.insuranceDisability = *kind == 1;
        a.insuranceBoth = *kind == 2;
    }
    a.securityGoodsPurchased = f.truth(el::SecurityGoodsPurchased);
    a.securityOther = f.truth(el::Security2);
    a.prepaymentPenalty = f.truth(el::PrepaymentPenalty);
    a.prepaymentRefund = f.truth(el::PrepaymentRefund);
    // Each fee keeps the document's current value when absent or blank.
    a.fillingFees =
        f.optionalNumber(el::FillingFees, -kMaxFee, kMaxFee).value_or(a.fillingFees);
    a.lateCharge = f.optionalNumber(el::LateCharge, -kMaxFee, kMaxFee).value_or(a.lateCharge);
    a.nonFillingInsurance = f.optionalNumber(el::NonFillingInsurance, -kMaxFee, kMaxFee)
                                .value_or(a.nonFillingInsurance);
}

void readEventNames(const Fields& f, TTamselFileData& d) {
    d.stdEvents = f.optionalFlag(el::IncludeStandardRavlenEvent).value_or(d.stdEvents);
    d.userLoanPmtEvents =
        f.optionalFlag(el::IncludeUserLoanAndPaymentEvents).value_or(d.userLoanPmtEvents);
    d.userDepositWithdrawEvents = f.optionalFlag(el::IncludeUserDepositAndWithdrawalEvents)
                                      .value_or(d.userDepositWithdrawEvents);
    // The six user event names are cleared to empty when their element is missing, unlike the
    // flags above, which keep their values.
    for (std::size_t i = 0; i < 6; ++i) {
        d.userLoanPmtStrs[i] = f.textOr(kUserLoanPmtElements[i], "");
        d.userDepositWithdrawStrs[i] = f.textOr(kUserDepositWithdrawElements[i], "");
    }
}

int alignment(const Fields& f, const char* name) {
    // The raw text is taken first only to report it if the code has no alignment.
    const std::string text = f.value(name).value_or("");
    int a = 0;
    if (!alignmentFromFile(f.requiredInt(name, INT32_MIN, INT32_MAX), a))
        throw EDocumentFileError::outOfRange(name, text);
    return a;
}

TReportFont readFont(const Fields& f) {
    TReportFont font;
    font.height = f.requiredInt(el::FontHeight, -32768, 32767);
    font.italic = f.requiredFlag(el::Italic);
    font.underline = f.requiredFlag(el::Underline);
    font.strikeOut = f.requiredFlag(el::StrikeOut);
    // Bold only for a weight of exactly 700; a missing weight, or any other, is not bold.
    font.bold = f.optionalInt(el::FontWeight, INT32_MIN, INT32_MAX).value_or(0) == 700;
    font.charset = f.requiredInt(el::CharacterSet, 0, 255);
    if (const std::optional<std::string> name = f.value(el::FontName))
        font.name = *name;
    // Whole points; a size of 10.5 points is 10.
    font.setSize(f.requiredInt(el::PointSizeTimes10, 10, 9999) / 10);
    font.color = f.requiredInt(el::FontColor, INT32_MIN, INT32_MAX);
    return font;
}

void readReportOptions(const Fields& f, TReportSettings& r) {
    // Every flag in the table is required; a missing one stops the read.
    for (const FlagElement& e : kReportFlagElements)
        r.*e.field = f.requiredFlag(e.name);
    r.roundingMessage = f.requiredInt(el::RoundingMessageLocation, 0, 3);
    const int position = f.requiredInt(el::CashFlowDataLocation, INT32_MIN, INT32_MAX);
    if (!cashFlowPositionFromFile(position, r.cashFlowPosition))
        throw EDocumentFileError::outOfRange(el::CashFlowDataLocation, std::to_string(position));
    // The file counts months from 0, the settings from 1: a stored 11 becomes 12.
    r.fiscalYearEnd = f.requiredInt(el::FiscalYearEndMonth, 0, 11) + 1;
    r.reportRange = f.requiredFlag(el::ReportRange);
    // With the range off, the range dates are not read and keep their current values.
    if (r.reportRange) {
        r.reportStartDate = f.requiredInt(el::ReportRangeFromDate, kFirstDay, kLastDay);
        r.reportEndDate = f.requiredInt(el::ReportRangeToDate, kFirstDay, kLastDay);
    }
    r.topMargin = f.requiredNumber(el::TopMargin, 0, kMaxMargin);
    r.bottomMargin = f.requiredNumber(el::BottomMargin, 0, kMaxMargin);
    r.leftMargin = f.requiredNumber(el::LeftMargin, 0, kMaxMargin);
    r.rightMargin = f.requiredNumber(el::RightMargin, 0, kMaxMargin);
    // Header and footer texts keep their current value when missing; entries without a show
    // element (null) set no show flag, but every alignment is required.
    for (const HeaderFooterElement& e : kHeaderFooterElements) {
        r.*e.textField = f.textOr(e.text, r.*e.textField);
        if (e.show != nullptr)
            r.*e.showField = f.requiredFlag(e.show);
        r.*e.alignmentField = alignment(f, e.alignment);
    }

    // At most kMaxFonts elements are looked at. A font type outside 0..kReportFontCount-1 is
    // skipped but still counted, and a later element of the same type overwrites an earlier one.
    int seen = 0;
    for (pugi::xml_node n = f.node().child(el::AmortizationFont); n && seen < kMaxFonts;
         n = n.next_sibling(el::AmortizationFont), ++seen) {
        const Fields font = f.child(n);
        const int type = font.requiredInt(el::FontType, INT32_MIN, INT32_MAX);
        if (type >= 0 && type < kReportFontCount)
            r.fonts[static_cast<std::size_t>(type)] = readFont(font);
    }
}

void readPointsAndFees(const Fields& f, TTamselFileData& d) {
    // The rate reader allows plus or minus 10000 percent; points are then held to 0..100 percent.
    d.pointsPercent = f.requiredRate(el::PointsPaidOnLoan);
    if (d.pointsPercent < 0 || d.pointsPercent > 100)
        throw EDocumentFileError::outOfRange(el::PointsPaidOnLoan,
                                             f.value(el::PointsPaidOnLoan).value_or(""));
    // Prepaid days are limited to plus or minus 3660.
    d.prepaidDays = f.requiredInt(el::PrePaidInterestDays, -3660, 3660);
    d.otherCharges = f.requiredAmount(el::OtherCharges);
    // Kept with the points; older files lack them and keep the document's flags.
    d.withOrigination = f.optionalFlag(el::WithOrigination).value_or(d.withOrigination);
    d.withFirst = f.optionalFlag(el::WithFirst).value_or(d.withFirst);
}

// The special-series kind of an el::EventSpecialSeries element, by the first test that holds.
SpecialSeries seriesKindOf(pugi::xml_node s) {
    if (!s)
        return SpecialSeries::None;
    // Interest-only, fixed-principal and principal-first are chosen by the element's presence
    // alone; the other kinds need data children. When several are present, the earliest test in
    // this order wins.
    if (s.child(el::SSInterestOnly))
        return SpecialSeries::InterestOnly;
    if (s.child(el::SSFixedPrincipal))
        return SpecialSeries::FixedPrincipal;
    if (hasElementChild(s.child(el::SSExistingFixed)))
        return SpecialSeries::ExistingFixed;
    if (s.child(el::SSPrincipalFirst))
        return SpecialSeries::PrincipalFirst;
    if (hasElementChild(s.child(el::SSAmountStep)))
        return SpecialSeries::AmountStep;
    if (hasElementChild(s.child(el::SSPercentStep)))
        return SpecialSeries::PercentStep;
    if (hasElementChild(s.child(el::SSSkipPayment)))
        return SpecialSeries::SkipSeries;
    if (hasElementChild(s.child(el::SSMonthlySkip)))
        return SpecialSeries::MonthlySkip;
    return SpecialSeries::None;
}

void readSeriesValues(const Fields& f, SpecialSeries kind, TSpecialSeriesClass& s) {
    // Interest-only, fixed-principal and principal-first carry no values and fall to the default
    // branch.
    switch (kind) {
    case SpecialSeries::ExistingFixed:
        s.existingNoteBalance = f.requiredAmount(el::SSExistingFixedNoteBalance);
        s.existingNoteRate = f.requiredRate(el::SSExistingFixedRateForNote);
        break;
    case SpecialSeries::AmountStep:
        s.amountStep = f.requiredAmount(el::SSAmountStepChangePerLevel);
        s.amountStepCount = f.requiredInt(el::SSAmountStepNumBeforeChange, 0, 32767);
        break;
    case SpecialSeries::PercentStep:
        s.percentStep = f.requiredRate(el::SSPercentStepChangePerLevel);
        s.percentStepCount = f.requiredInt(el::SSPercentStepNumBeforeChange, 0, 32767);
        break;
    case SpecialSeries::SkipSeries:
        s.skipPayCount = f.requiredInt(el::SSSkipPaymentNumToMake, 0, 32767);
        s.skipCount = f.requiredInt(el::SSSkipPaymentNumToSkip, 0, 32767);
        s.skipAmount = f.requiredAmount(el::SSSkipPaymentAmountDuringSkip);
        break;
    case SpecialSeries::MonthlySkip: {
        // All twelve month flags are required and stored as 1 or 0.
        for (std::size_t m = 0; m < 12; ++m)
            s.skipMonths[m] = f.requiredFlag(kMonthlySkipElements[m]) ? 1 : 0;
        s.monthlySkipAmount = f.requiredAmount(el::SSMonthlySkipAmountDuringSkip);
        break;
    }
    default:
        break;
    }
}

// Names only the kinds that readSeriesValues reads; the empty string tells the caller there is
// nothing to read.
const char* seriesElementName(SpecialSeries kind) {
    switch (kind) {
    case SpecialSeries::ExistingFixed:
        return el::SSExistingFixed;
    case SpecialSeries::AmountStep:
        return el::SSAmountStep;
    case SpecialSeries::PercentStep:
        return el::SSPercentStep;
    case SpecialSeries::SkipSeries:
        return el::SSSkipPayment;
    case SpecialSeries::MonthlySkip:
        return el::SSMonthlySkip;
    default:
        return "";
    }
}

// The compounding of a row and what follows from it: the Exact Days flag, and the
// compounding handed to the engine (the Canadian basis under the Canadian method,
// Exact/Simple otherwise replaced by Monthly).
void setRowCompounding(TBufferInputClass& row, Frequency f, const TTamselFileData& d) {
    row.enteredCompounding = f;
    // The Exact Days flag follows the compounding as entered, even when the Canadian method then
    // replaces it.
    row.simpleInterest = f == Frequency::ExactSimple ? 1 : 0;
    // Under the Canadian method both the entered and the counted compounding become the Canadian
    // basis, whatever the row gave.
    if (d.computeMethod == ComputeMethod::Canadian) {
        row.enteredCompounding = d.canadianBasis;
        row.compounding = d.canadianBasis;
    } else {
        row.compounding = compoundingCounted(f);
    }
}

// The compute method and the options that go with it. The exchange flavour stores only
// some of them; the others take the only values it knows.
void readComputeOptions(const Fields& f, TTamselFileData& d, bool rv5) {
    // An unknown method code is refused rather than kept.
    if (const std::optional<int> m = f.optionalInt(el::ComputeMethod, INT32_MIN, INT32_MAX)) {
        if (!computeMethodFromFile(*m, d.computeMethod))
            throw EDocumentFileError::outOfRange(el::ComputeMethod, std::to_string(*m));
    }
    // The year length is stored as a day count and matched against the four known lengths; a count
    // matching none leaves the current index unchanged without an error.
    if (const std::optional<int> days = f.optionalInt(el::YearLength, INT32_MIN, INT32_MAX)) {
        for (int i = 0; i < 4; ++i)
            if (daysInYearFromIndex(i) == *days) {
                d.yearLength = i;
                break;
            }
    }
    // 0 is semiannual, 1 annual; any other value leaves the basis unchanged.
    if (const std::optional<int> basis = f.optionalInt(el::CanadianBasis, INT32_MIN, INT32_MAX)) {
        if (*basis == 0)
            d.canadianBasis = Frequency::Semiannually;
        else if (*basis == 1)
            d.canadianBasis = Frequency::Annually;
    }
    // Only 0 or 1 is accepted, so the cast always gives a defined enumerator.
    if (const std::optional<int> odd = f.optionalInt(el::CanadianOddDays, 0, 1))
        d.canadianOddDays = static_cast<CanadianOddDays>(*odd);

    // These three are set whatever the ".rv5" file holds; fitsRavlen in the writer requires the
    // first two for the same reason.
    if (rv5) {
        // The exchange flavour knows only these.
        d.longInterestPmtMthd = OddDaysPaid::Amortized;
        d.shortInterestPmtMthd = ShortPeriodPaid::ReduceAll;
        d.roundingOption = RoundingOption::OpenBalance;
    } else {
        if (const std::optional<int> v = f.optionalInt(el::LongInterestPmtMthd, 0, 3))
            d.longInterestPmtMthd = static_cast<OddDaysPaid>(*v);
        if (const std::optional<int> v = f.optionalInt(el::ShortInterestPmtMthd, 0, 2))
            d.shortInterestPmtMthd = static_cast<ShortPeriodPaid>(*v);
        // In ".tm1" the rounding option must be present; the odd-days and short-period methods
        // stay as they were when missing.
        d.roundingOption = static_cast<RoundingOption>(f.requiredInt(el::RoundingOption, 0, 5));
    }
}

// An event's amount and number; a missing one is the Unknown.
void readEventValues(const Fields& f, const TRowTextFormat& texts, TBufferInputClass& row) {
    // A missing or blank amount reads as the Unknown: the value 0 with the text "Unknown".
    if (const std::optional<double> amount = f.optionalAmount(el::EventAmount)) {
        row.amount = *amount;
        row.amountText = texts.generalNumber(*amount);
    } else {
        row.amount = 0;
        row.amountText = "Unknown";
    }

    // The range 1..32767 keeps the number within int16; a missing number becomes -1, shown as
    // "Unknown".
    if (const std::optional<int> number = f.optionalInt(el::EventNumber, 1, 32767)) {
        row.number = static_cast<std::int16_t>(*number);
        row.numberText = std::to_string(*number);
    } else {
        row.number = -1;
        row.numberText = "Unknown";
    }
    // The row's value is marked unknown when either the amount or the number is.
    if (row.amountIsUnknown() || row.numberIsUnknown())
        row.valueUnknown = -1;
}

// A rate change's rate, held in the amount; a missing or "Unknown" rate is the Unknown.
void readEventRate(const Fields& f, const TRowTextFormat& texts, TBufferInputClass& row) {
    // Only a present rate element touches the row; without one the amount read by readEventValues
    // stands.
    if (f.has(el::EventRate)) {
        const std::optional<std::string> rate = f.value(el::EventRate);
        // Blank text or any text containing "Unknown" marks both the value and the rate unknown
        // and replaces the amount read before.
        if (rate && !contains(*rate, "Unknown")) {
            row.amount = f.requiredRate(el::EventRate);
            row.amountText = texts.generalNumber(row.amount);
        } else {
            row.amount = 0;
            row.amountText = "Unknown";
            row.valueUnknown = -1;
            row.rateUnknown = -1;
        }
    }
}

} // namespace

// The file's settings start equal to the reader's; setFileSettings later changes only the file's.
TXMLReadWrite::TXMLReadWrite(RegionalSettings regional)
    : m_regional(regional), m_fileRegional(std::move(regional)),
      m_doc(std::make_unique<pugi::xml_document>()) {}

// Takes effect at the next parseHeader or readEvent; the tree already parsed is not read again
// here.
void TXMLReadWrite::setFileSettings(RegionalSettings file, bool strict) {
    m_fileRegional = std::move(file);
    m_strict = strict;
}

void TXMLReadWrite::parse(std::string_view bytes) {
    // Cleared first so that a failed parse leaves no events or tree from an earlier file.
    m_events.clear();
    m_doc->reset();
    // Characters are never lost: no declaration means windows-1252 unless the bytes are
    // UTF-8; a declared encoding is honoured or the file is refused.
    const std::optional<std::string> converted = file_io::xmlTextAsUtf8(bytes);
    // Bytes whose encoding cannot be honoured are refused before the XML parser sees them.
    if (!converted)
        throw EDocumentFileError::badFormat();
    const std::string& text = *converted;
    const pugi::xml_encoding as = pugi::encoding_utf8;
    pugi::xml_parse_result ok =
        m_doc->load_buffer(text.data(), text.size(), pugi::parse_default, as);
    if (!ok) {
        // Second try with every line end rewritten as CR LF, as a line-based editor
        // would save the file. The file on disk is left alone.
        std::string lines;
        lines.reserve(text.size() + text.size() / 16);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A CR LF pair stays one pair, and a lone CR or LF becomes CR LF: "a\rb\nc\r\nd"
            // becomes "a\r\nb\r\nc\r\nd".
            if (text[i] == '\r' || text[i] == '\n') {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                lines += "\r\n";
            } else {
                lines += text[i];
            }
        }
        m_doc->reset();
        ok = m_doc->load_buffer(lines.data(), lines.size(), pugi::parse_default, as);
    }
    // A tree with no root element is refused too, and the tree is emptied so nothing half-loaded
    // stays.
    if (!ok || !m_doc->document_element()) {
        m_doc->reset();
        throw EDocumentFileError::badFormat();
    }
}

FileKind TXMLReadWrite::decideFlavour(pugi::xml_node root) const {
    // Only integers and plain texts are read here, so the flavour flag passed to Fields does not
    // matter.
    const TRowTextFormat dates{TMasks(m_fileRegional)};
    const Fields f(root, m_fileRegional, dates, false, m_strict);
    std::optional<int> format;
    // A "FileFormat" that is not an integer is ignored, so the version elements still decide.
    try {
        format = f.optionalInt("FileFormat", INT32_MIN, INT32_MAX);
    } catch (const EDocumentFileError&) {
        format.reset(); // a "FileFormat" that is not a number marks nothing
    }
    if (format == 1)
        return FileKind::Tm1;
    const std::string tamsel = f.textOr(el::TamselVersion, "");
    // Either known Tamsel version marks ".tm1"; other versions fall through to the tests below.
    if (tamsel == "1.00.0" || tamsel == "1.00.1")
        return FileKind::Tm1;
    if (f.textOr(el::RavlenVersion, "") == "5.05.1")
        return FileKind::Rv5;
    const std::string_view name = root.name();
    // A root named like a document, or carrying any version marker, with no version this code
    // knows is taken as written by a newer program. Anything else is some other XML file. For
    // example root "TamselCfm" with TamselVersion "2.00.0" gives newerVersion.
    const bool marked = f.has("FileFormat") || f.has(el::TamselVersion) || f.has(el::RavlenVersion);
    if (!marked && name != el::TamselCfm && name != el::RavlenCfm)
        throw EDocumentFileError::badFormat(); // some other XML file
    throw EDocumentFileError::newerVersion();
}

bool TXMLReadWrite::isDocument(std::string_view bytes) {
    // United States settings are enough, since only the parse and the flavour decision are tried;
    // a file whose values would fail parseHeader can still count as a document.
    TXMLReadWrite reader(RegionalSettings::unitedStates());
    try {
        reader.parse(bytes);
        reader.decideFlavour(reader.m_doc->document_element());
        return true;
    } catch (const EDocumentFileError&) {
        // Only EDocumentFileError is turned into false; other exceptions pass to the caller.
        return false;
    }
}

TXMLReadWrite::Header TXMLReadWrite::openHeader(const std::filesystem::path& path,
                                                TTamselFileData& data) {
    // The whole file is read into memory before parsing.
    return parseHeader(readFileBytes(path), data);
}

TXMLReadWrite::Header TXMLReadWrite::parseHeader(std::string_view bytes, TTamselFileData& data) {
    parse(bytes);
    const pugi::xml_node root = m_doc->document_element();
    Header h;
    h.kind = decideFlavour(root);
    // Kept for readEvent, which has no other way to know the flavour.
    m_kind = h.kind;
    const bool rv5 = h.kind == FileKind::Rv5;
    const TRowTextFormat dates{TMasks(m_fileRegional)};
    const Fields f(root, m_fileRegional, dates, rv5, m_strict);
    // All reading goes into a copy; the caller's data is replaced only at the end, so an exception
    // leaves it as it was.
    TTamselFileData d = data;
    d.fileKind = h.kind;

    d.label = f.textOr(el::CFMLabel, d.label);

    const std::optional<std::string> rate = f.value(el::NominalAnnualRate);
    // A missing, blank or "Unknown" rate marks the rate unknown and keeps the previous
    // ratePercent.
    if (!rate || contains(*rate, "Unknown")) {
        d.rateUnknown = true;
    } else {
        d.rateUnknown = false;
        d.ratePercent = f.requiredRate(el::NominalAnnualRate);
    }

    // Compounding uses the exchange numbering in ".rv5"; the payment frequency and default
    // compound period do not.
    d.compounding = f.optionalFrequency(el::Compounding, true).value_or(d.compounding);
    if (const std::optional<Frequency> p = f.optionalFrequency(el::PmtFrequency, false))
        d.paymentFrequency = *p;
    else
        d.paymentFrequency = isPeriodic(d.compounding) ? d.compounding : Frequency::Monthly;

    d.compoundIndex = f.optionalFrequency(el::DefaultCompoundPeriod, false).value_or(d.compoundIndex);
    h.defaultEventType = f.optionalInt(el::DefaultEventType, 0, 255).value_or(0);
    // The file stores the opposite sense. Only a present value changes the flag: "True" or 1 sets
    // dateOnePeriodAfter false, while "0" or "False" sets it true.
    if (f.value(el::DefaultSecondEventDateSameAsFirst))
        d.dateOnePeriodAfter = !f.truth(el::DefaultSecondEventDateSameAsFirst);
    d.wholeDollar = f.optionalFlag(el::WholeDollarOnly).value_or(d.wholeDollar);
    readComputeOptions(f, d, rv5);

    // Each section is optional; a missing one leaves that part of the data as it was.
    if (const pugi::xml_node n = root.child(el::APRDisclosure))
        readAprDisclosure(f.child(n), d.aprInfo);
    if (const pugi::xml_node n = root.child(el::EventNames))
        readEventNames(f.child(n), d);
    if (const pugi::xml_node n = root.child(el::ReportOptions))
        readReportOptions(f.child(n), d.report);

    std::vector<pugi::xml_node> events;
    for (pugi::xml_node e = root.child(el::Event); e; e = e.next_sibling(el::Event)) {
        // A file with more than kMaxEvents events is refused outright rather than cut short.
        if (static_cast<int>(events.size()) >= kMaxEvents)
            throw EDocumentFileError::outOfRange(el::Event,
                                                 "more than " + std::to_string(kMaxEvents));
        events.push_back(e);
    }
    h.eventCount = static_cast<int>(events.size());

    // Points are read only when the section holds PointsPaidOnLoan; otherwise every points value
    // stays as it was.
    if (const pugi::xml_node n = root.child(el::PointsAndFees); n && n.child(el::PointsPaidOnLoan))
        readPointsAndFees(f.child(n), d);

    // The events are kept only once the whole header has been read without error.
    m_events = std::move(events);
    data = std::move(d);
    return h;
}

std::optional<TBufferInputClass> TXMLReadWrite::readEvent(int index, Frequency& carried,
                                                          TTamselFileData& data) const {
    // An index out of range, or any index before a successful parseHeader, gives nothing rather
    // than throwing.
    if (index < 0 || index >= static_cast<int>(m_events.size()))
        return std::nullopt;
    const bool rv5 = m_kind == FileKind::Rv5;
    // Dates in the file are read with the file's settings; the texts shown in the row use the
    // reader's.
    const TRowTextFormat dates{TMasks(m_fileRegional)};
    const TRowTextFormat texts{TMasks(m_regional)};
    const Fields f(m_events[static_cast<std::size_t>(index)], m_fileRegional, dates, rv5, m_strict);
    Frequency carriedOut = carried;

    TBufferInputClass row;
    row.lineNumber = static_cast<std::int16_t>(index + 1);
    row.lineNumberText = std::to_string(index + 1);
    row.rateChangeCompounding = -1;
    row.period = data.paymentFrequency;
    // The row begins with the compounding carried from earlier events; the elements below may
    // replace it.
    setRowCompounding(row, carried, data);

    row.eventType = static_cast<EventType>(f.requiredInt(el::EventType, 0, 23));
    // A negative index is raised to 0; one above 255 is refused.
    row.eventIndex = std::max(f.requiredInt(el::EventIndex, INT32_MIN, 255), 0);
    row.date = f.requiredDate(el::EventDate);
    if (!value_ranges::dateInRange(row.date))
        throw EDocumentFileError::dateTooEarly(el::EventDate, *f.value(el::EventDate), index + 1);
    row.dateText = texts.dateText(row.date);

    // This compounding applies to this row only and is not carried to later events.
    if (const std::optional<Frequency> c = f.optionalFrequency(el::EventCmpFreq, true))
        setRowCompounding(row, *c, data);
    row.scheduledDate = f.optionalDate(el::EventScheduledDate).value_or(row.date);
    if (!value_ranges::dateInRange(row.scheduledDate))
        throw EDocumentFileError::dateTooEarly(el::EventScheduledDate, *f.value(el::EventScheduledDate),
                                               index + 1);

    readEventValues(f, texts, row);
    // The period is read, and the series end checked, only for series of more than one payment; a
    // single event keeps the document's payment frequency.
    if (row.number > 1) {
        row.period = f.optionalFrequency(el::EventPeriod, true).value_or(row.period);
        if (!value_ranges::seriesInRange(row.date, row.period, row.number))
            throw EDocumentFileError::seriesTooLate(index + 1);
    }

    // A rate-change compounding applies to this row and also becomes the carried compounding for
    // the events that follow.
    if (f.has(el::EventRateCompounding)) {
        const Frequency c = f.requiredFrequency(el::EventRateCompounding, true);
        row.rateChangeCompounding = code(c);
        setRowCompounding(row, c, data);
        carriedOut = c;
    }

    const pugi::xml_node seriesNode = f.node().child(el::EventSpecialSeries);
    const SpecialSeries kind = seriesKindOf(seriesNode);
    row.seriesKind = code(kind);
    row.specialSeries = kind;
    // The series is reset for every row, so no values from another event remain.
    row.series = TSpecialSeriesClass{};
    if (const char* name = seriesElementName(kind); *name != '\0')
        readSeriesValues(f.child(seriesNode.child(name)), kind, *row.series);

    // Read after the amount so that a rate change's rate replaces it.
    readEventRate(f, texts, row);

    if (index == 0) {
        data.firstLoanAmount = row.amount;
        // The first event's amount sets the loan amount and the points on it: an amount of 100000
        // with 2 percent points gives 2000.
        data.pointsAmount = row.amount * data.pointsPercent / 100.0;
    }
    // Written back only once the whole event has been read, so a failed read leaves the caller's
    // carried value unchanged.
    carried = carriedOut;
    return row;
}
