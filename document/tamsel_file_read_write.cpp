/*
 * Turns the document's settings and rows into the bytes of a document file in either flavour. A
 * Writer builds a pugixml tree in the file's fixed order: the header values, then the APR
 * disclosure (TM1 only), the event names, the report options, one Event per row, and points and
 * fees. fileText then converts the tree to windows-1252 with CR LF line ends. fileBytes refuses an
 * Rv5 file whose settings fitsRavlen rejects before any tree is built, and save writes the
 * finished bytes in one atomic step.
 */
#include "tamsel_file_read_write.h"

#include "file_io.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_elements.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

namespace {

using namespace tamsel_file;

// One line per value: text with CR LF or CR becomes LF, which the file's CR LF
// conversion turns back into CR LF.
std::string plainLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR and a CR LF pair each become one LF, so "a\r\nb\rc" becomes "a\nb\nc".
        // fileText later turns each LF into exactly one CR LF.
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Leading and trailing blanks and line ends removed.
std::string trimmed(std::string_view text) {
    // Text made only of blanks and line ends, or empty text, yields an empty string.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // last is the index of the final kept character, so the length is inclusive: for "  ab " first
    // is 2, last is 3, length 2.
    return std::string(text.substr(first, last - first + 1));
}

// The file writes some booleans as "1"/"0" (flag) and others as "True"/"False" (truthText). Which
// form an element uses is fixed per element and must not be swapped.
const char* flag(bool on) {
    return on ? "1" : "0";
}
const char* truthText(bool on) {
    return on ? "True" : "False";
}

// Truncation drops the time-of-day fraction, so the serial 45000.75 is written as day 45000.
long long dayNumber(double serial) {
    return static_cast<long long>(std::trunc(serial));
}

bool isLoanFamilyRow(const TBufferInputClass& r) {
    return isLoanFamily(code(r.eventType));
}

class Writer {
public:
    // The flavour is decided once from data.fileKind. m_dates formats row dates with the masks of
    // the same regional settings that the number texts use.
    Writer(const TTamselFileData& data, const RegionalSettings& rs)
        : m_data(data), m_rs(rs), m_dates(TMasks(rs)), m_rv5(data.fileKind == FileKind::Rv5) {}

    // The children are appended in the file's order. The reader finds elements by name, but the
    // writer's order is what the file layout keeps.
    std::string bytes(const std::vector<TBufferInputClass>& rows) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child(m_rv5 ? el::RavlenCfm : el::TamselCfm);
        header(root);
        // The ".rv5" flavour has no APRDisclosure group.
        if (!m_rv5)
            aprDisclosure(root.append_child(el::APRDisclosure));
        eventNames(root.append_child(el::EventNames));
        reportOptions(root.append_child(el::ReportOptions));
        for (const TBufferInputClass& r : rows)
            event(root.append_child(el::Event), r);
        // Points and fees are written only when the first row is of the loan family. No rows means
        // no group.
        if (!rows.empty() && isLoanFamilyRow(rows.front()))
            pointsAndFees(root.append_child(el::PointsAndFees));
        return fileText(doc);
    }

private:
    // Empty text leaves an empty element with no text node, which is how unknown amounts and
    // numbers appear. Line ends are normalised first, then characters XML cannot hold are removed.
    static void add(pugi::xml_node parent, const char* name, std::string_view text) {
        pugi::xml_node n = parent.append_child(name);
        if (!text.empty())
            n.text().set(file_io::withoutForbiddenXmlChars(plainLines(text)).c_str());
    }
    // Integers are written as plain decimal digits, independent of the regional settings.
    static void add(pugi::xml_node parent, const char* name, long long value) {
        add(parent, name, std::string_view(std::to_string(value)));
    }
    // Rv5 files use their own frequency table. TM1 files store the memory code as it is.
    int freq(Frequency f) const { return m_rv5 ? rv5FrequencyToFile(f) : code(f); }

    void header(pugi::xml_node root) const {
        const TTamselFileData& d = m_data;
        if (m_rv5)
            add(root, el::RavlenVersion, TTamselFileReadWrite::kRavlenVersion);
        else
            add(root, el::TamselVersion, TTamselFileReadWrite::kTamselVersion);
        // LocaleID, DateFormat and DecimalPlaces are written as constants whatever the settings
        // are. Only the date separator comes from the regional settings.
        add(root, "LocaleID", 1024);
        add(root, "DateFormat", 0);
        add(root, "DateSeparator", m_rs.dateSeparator);
        add(root, "DecimalPlaces", 2);
        add(root, el::CFMLabel, trimmed(d.label));
        add(root, el::ComputeMethod, computeMethodToFile(d.computeMethod));
        // The file stores the year length in days (360, 364, 365 or 366), not the index kept in
        // memory.
        add(root, el::YearLength, daysInYearFromIndex(d.yearLength));
        // Only the semiannual basis ("0") and the annual basis ("1") are stored. Any other
        // frequency leaves CanadianBasis out.
        if (d.canadianBasis == Frequency::Semiannually)
            add(root, el::CanadianBasis, "0");
        else if (d.canadianBasis == Frequency::Annually)
            add(root, el::CanadianBasis, "1");
        add(root, el::CanadianOddDays, code(d.canadianOddDays));
        // The odd-days methods are left out of Rv5 files. fitsRavlen has already required their
        // defaults there.
        if (!m_rv5) {
            add(root, el::LongInterestPmtMthd, code(d.longInterestPmtMthd));
            add(root, el::ShortInterestPmtMthd, code(d.shortInterestPmtMthd));
        }
        add(root, el::RoundingOption, code(d.roundingOption));
        if (!m_rv5)
            lenderConvention(root, d.convention);
        // Compounding is mapped through freq, while the payment frequency is written only to TM1
        // files.
        add(root, el::Compounding, freq(d.compounding));
        if (!m_rv5)
            add(root, el::PmtFrequency, code(d.paymentFrequency));
        add(root, el::NominalAnnualRate,
            d.rateUnknown ? std::string("Unknown") : rate15Text(d.ratePercent, m_rs));
        // DefaultCompoundPeriod is stored with the memory code in both flavours, unlike
        // Compounding.
        add(root, el::DefaultCompoundPeriod, code(d.compoundIndex));
        add(root, el::DefaultEventType, d.defaultEventType);
        add(root, el::WholeDollarOnly, d.wholeDollar ? 1 : 0);
        // The element holds the inverse of dateOnePeriodAfter: true in memory is written "False".
        add(root, el::DefaultSecondEventDateSameAsFirst, truthText(!d.dateOnePeriodAfter));
    }

    // Only the settings that differ from the default are written, so a file of the default
    // convention is what it always was.
    static void lenderConvention(pugi::xml_node root, const TRoundingConvention& c) {
        // A default-constructed convention is the reference, so each setting equal to it is left
        // out.
        const TRoundingConvention def;
        if (c.interest != def.interest)
            add(root, el::InterestRounding, code(c.interest));
        if (c.payment != def.payment)
            add(root, el::PaymentRounding, code(c.payment));
        if (c.balance != def.balance)
            add(root, el::BalanceTracking, code(c.balance));
        if (c.unit != def.unit)
            add(root, el::CurrencyUnit, code(c.unit));
    }

    void aprDisclosure(pugi::xml_node n) const {
        const TfrmAprInfoTransferClass& a = m_data.aprInfo;
        for (std::size_t i = 0; i < kAprLeadingTexts; ++i)
            add(n, kAprTextElements[i].name, a.*kAprTextElements[i].field);
        // 0 means yes, 1 no, 2 neither. Yes wins if both flags are set.
        add(n, el::Itemization, a.itemizationYes ? 0 : a.itemizationNo ? 1 : 2);
        add(n, "Insurance", a.insurance);
        // InsuranceType is left out when none of the three kinds is set. The first set flag wins.
        if (a.insuranceLife)
            add(n, el::InsuranceType, 0);
        else if (a.insuranceDisability)
            add(n, el::InsuranceType, 1);
        else if (a.insuranceBoth)
            add(n, el::InsuranceType, 2);
        add(n, el::SecurityGoodsPurchased, truthText(a.securityGoodsPurchased));
        add(n, "Security", a.security);
        add(n, el::Security2, truthText(a.securityOther));
        add(n, el::FillingFees, generalText(a.fillingFees, m_rs));
        add(n, el::LateCharge, generalText(a.lateCharge, m_rs));
        add(n, el::NonFillingInsurance, generalText(a.nonFillingInsurance, m_rs));
        add(n, el::PrepaymentPenalty, truthText(a.prepaymentPenalty));
        add(n, el::PrepaymentRefund, truthText(a.prepaymentRefund));
    }

    void eventNames(pugi::xml_node n) const {
        const TTamselFileData& d = m_data;
        add(n, el::IncludeStandardRavlenEvent, flag(d.stdEvents));
        add(n, el::IncludeUserLoanAndPaymentEvents, flag(d.userLoanPmtEvents));
        add(n, el::IncludeUserDepositAndWithdrawalEvents, flag(d.userDepositWithdrawEvents));
        // Loan name 1 first, then the six deposit and withdrawal names, then the rest.
        add(n, kUserLoanPmtElements[0], d.userLoanPmtStrs[0]);
        // The six deposit and withdrawal names sit between loan name 1 and the other five loan and
        // payment names.
        for (std::size_t i = 0; i < 6; ++i)
            add(n, kUserDepositWithdrawElements[i], d.userDepositWithdrawStrs[i]);
        for (std::size_t i = 1; i < 6; ++i)
            add(n, kUserLoanPmtElements[i], d.userLoanPmtStrs[i]);
    }

    void reportOptions(pugi::xml_node n) const {
        const TReportSettings& r = m_data.report;
        for (const FlagElement& e : kReportFlagElements)
            add(n, e.name, flag(r.*e.field));
        add(n, el::RoundingMessageLocation, r.roundingMessage);
        add(n, el::CashFlowDataLocation, cashFlowPositionToFile(r.cashFlowPosition));
        // The file counts months from 0, so December (12) is written as 11.
        add(n, el::FiscalYearEndMonth, r.fiscalYearEnd - 1);
        add(n, el::ReportRange, flag(r.reportRange));
        // Both range dates are written as 0 when the report range is off, whatever dates are held.
        add(n, el::ReportRangeFromDate, r.reportRange ? dayNumber(r.reportStartDate) : 0);
        add(n, el::ReportRangeToDate, r.reportRange ? dayNumber(r.reportEndDate) : 0);
        add(n, el::TopMargin, generalText(r.topMargin, m_rs));
        add(n, el::BottomMargin, generalText(r.bottomMargin, m_rs));
        add(n, el::LeftMargin, generalText(r.leftMargin, m_rs));
        add(n, el::RightMargin, generalText(r.rightMargin, m_rs));
        // Each entry writes its text, then its show flag if it has one, then its alignment with 1
        // and 2 swapped.
        for (const HeaderFooterElement& e : kHeaderFooterElements) {
            add(n, e.text, r.*e.textField);
            if (e.show != nullptr)
                add(n, e.show, flag(r.*e.showField));
            add(n, e.alignment, alignmentToFile(r.*e.alignmentField));
        }
        // There is one AmortizationFont group per font slot, and its FontType is the slot index.
        for (int t = 0; t < kReportFontCount; ++t)
            font(n.append_child(el::AmortizationFont), t, r.fonts[static_cast<std::size_t>(t)]);
    }

    static void font(pugi::xml_node n, int type, const TReportFont& f) {
        add(n, el::FontType, type);
        add(n, el::FontHeight, f.height);
        // A bold font is stored as weight 700 and any other font as 400.
        add(n, el::FontWeight, f.bold ? 700 : 400);
        add(n, el::Italic, flag(f.italic));
        add(n, el::Underline, flag(f.underline));
        add(n, el::StrikeOut, flag(f.strikeOut));
        add(n, el::CharacterSet, f.charset);
        // The OutPrecision element carries pixelsPerInch.
        add(n, "OutPrecision", f.pixelsPerInch);
        add(n, el::FontName, f.name);
        // The point size is widened before the multiplication, so size 12 is written as 120.
        add(n, el::PointSizeTimes10, static_cast<long long>(f.size) * 10);
        add(n, el::FontColor, f.color);
    }

    void event(pugi::xml_node n, const TBufferInputClass& r) const {
        // A rate-change row always writes 1 as its number and "0" as its amount. Its rate goes
        // into EventRate instead.
        const bool rateChange = r.isRateChange();
        const bool numberUnknown = r.numberIsUnknown();
        const int number = rateChange ? 1 : r.number;
        add(n, el::EventType, code(r.eventType));
        add(n, el::EventIndex, r.eventIndex);
        add(n, el::EventDate, m_dates.dateText(r.date));
        if (rateChange)
            add(n, el::EventAmount, "0");
        else
            add(n, el::EventAmount, r.amountIsUnknown() ? std::string() : amountText(r.amount, m_rs));
        // An unknown number is written as an empty element, except on rate-change rows.
        add(n, el::EventNumber,
            !rateChange && numberUnknown ? std::string() : std::to_string(number));
        // EventPeriod appears only for a known number above 1, since a single event has no period.
        if (!rateChange && !numberUnknown && number > 1)
            add(n, el::EventPeriod, freq(r.period));
        add(n, el::EventCmpFreq, freq(r.enteredCompounding));
        add(n, el::EventScheduledDate, m_dates.dateText(r.scheduledDate));
        // Only series kinds 1 to 8 get an EventSpecialSeries group. Kind 0, or any other value,
        // writes none.
        if (r.seriesKind >= 1 && r.seriesKind <= 8)
            specialSeries(n.append_child(el::EventSpecialSeries), r);
        if (rateChange) {
            // A stored rate-change compounding in 0-12 is used as its memory code. Any other
            // value, such as -1, falls back to the row's entered compounding.
            const Frequency compounding =
                r.rateChangeCompounding >= 0 && r.rateChangeCompounding <= 12
                    ? frequencyFromCode(r.rateChangeCompounding)
                    : r.enteredCompounding;
            add(n, el::EventRateCompounding, freq(compounding));
            add(n, el::EventRate, r.amountIsUnknown() ? std::string() : rateText(r.amount, m_rs));
        }
    }

    void specialSeries(pugi::xml_node n, const TBufferInputClass& r) const {
        // A row with a series kind but no series values writes the default values of
        // TSpecialSeriesClass.
        const TSpecialSeriesClass s = r.series.value_or(TSpecialSeriesClass{});
        switch (static_cast<SpecialSeries>(r.seriesKind)) {
        case SpecialSeries::InterestOnly:
            n.append_child(el::SSInterestOnly);
            break;
        case SpecialSeries::FixedPrincipal:
            n.append_child(el::SSFixedPrincipal);
            break;
        case SpecialSeries::ExistingFixed: {
            pugi::xml_node c = n.append_child(el::SSExistingFixed);
            add(c, el::SSExistingFixedNoteBalance, amountText(s.existingNoteBalance, m_rs));
            add(c, el::SSExistingFixedRateForNote, rate15Text(s.existingNoteRate, m_rs));
            break;
        }
        case SpecialSeries::PrincipalFirst:
            n.append_child(el::SSPrincipalFirst);
            break;
        case SpecialSeries::AmountStep: {
            pugi::xml_node c = n.append_child(el::SSAmountStep);
            add(c, el::SSAmountStepChangePerLevel, amountText(s.amountStep, m_rs));
            add(c, el::SSAmountStepNumBeforeChange, s.amountStepCount);
            break;
        }
        case SpecialSeries::PercentStep: {
            pugi::xml_node c = n.append_child(el::SSPercentStep);
            add(c, el::SSPercentStepChangePerLevel, rate15Text(s.percentStep, m_rs));
            add(c, el::SSPercentStepNumBeforeChange, s.percentStepCount);
            break;
        }
        case SpecialSeries::SkipSeries: {
            pugi::xml_node c = n.append_child(el::SSSkipPayment);
            add(c, el::SSSkipPaymentNumToMake, s.skipPayCount);
            add(c, el::SSSkipPaymentNumToSkip, s.skipCount);
            add(c, el::SSSkipPaymentAmountDuringSkip, amountText(s.skipAmount, m_rs));
            break;
        }
        case SpecialSeries::MonthlySkip: {
            pugi::xml_node c = n.append_child(el::SSMonthlySkip);
            for (std::size_t m = 0; m < 12; ++m)
                add(c, kMonthlySkipElements[m], flag(s.skipMonths[m] != 0));
            add(c, el::SSMonthlySkipAmountDuringSkip, amountText(s.monthlySkipAmount, m_rs));
            break;
        }
        case SpecialSeries::None:
            break;
        }
    }

    void pointsAndFees(pugi::xml_node n) const {
        const TTamselFileData& d = m_data;
        // The points are a percent rate and use the 15-decimal rate text. The other charges are an
        // amount.
        add(n, el::PointsPaidOnLoan, rate15Text(d.pointsPercent, m_rs));
        add(n, el::PrePaidInterestDays, d.prepaidDays);
        add(n, el::OtherCharges, amountText(d.otherCharges, m_rs));
        add(n, el::WithOrigination, flag(d.withOrigination));
        add(n, el::WithFirst, flag(d.withFirst));
    }

    // The declaration, then the tree with one TAB per level, in windows-1252 with CR LF.
    static std::string fileText(const pugi::xml_document& doc) {
        // pugixml writes without its own declaration, indents with one TAB per level and encodes
        // in UTF-8. The conversion to windows-1252 follows.
        std::ostringstream tree;
        doc.save(tree, "\t", pugi::format_indent | pugi::format_no_declaration,
                 pugi::encoding_utf8);
        // The declaration ends with LF so that the loop below gives it CR LF like every other
        // line.
        const std::string text = std::string(kFileDeclaration) + "\n" + tree.str();
        const std::string ansi = file_io::utf8ToXmlWindows1252(text);
        std::string out;
        // The extra sixteenth is room for the CR bytes that will be inserted.
        out.reserve(ansi.size() + ansi.size() / 16);
        for (const char c : ansi) {
            // CRs were already turned into LF by plainLines, so every line end becomes CR LF
            // exactly once.
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }

    const TTamselFileData& m_data;
    const RegionalSettings& m_rs;
    TRowTextFormat m_dates;
    bool m_rv5;
};

} // namespace

TTamselFileReadWrite::TTamselFileReadWrite(RegionalSettings regional)
    : m_regional(std::move(regional)) {}

// These are exactly the settings the Rv5 writer leaves out: the two odd-days methods and the
// lender rounding convention must all be at their defaults.
bool TTamselFileReadWrite::fitsRavlen(const TTamselFileData& data) {
    return data.longInterestPmtMthd == OddDaysPaid::Amortized &&
           data.shortInterestPmtMthd == ShortPeriodPaid::ReduceAll && data.convention.isDefault();
}

std::string TTamselFileReadWrite::fileBytes(const TTamselFileData& data,
                                            const std::vector<TBufferInputClass>& rows) const {
    // The check runs before the tree is built, so an incompatible document produces no bytes at
    // all.
    if (data.fileKind == FileKind::Rv5 && !fitsRavlen(data))
        throw EDocumentFileError::notRavlenCompatible();
    return Writer(data, m_regional).bytes(rows);
}

void TTamselFileReadWrite::save(const TTamselFileData& data,
                                const std::vector<TBufferInputClass>& rows,
                                const std::filesystem::path& path) const {
    // All the bytes are built before anything is written, so a failure while building leaves the
    // file on disk untouched.
    writeFileAtomically(path, fileBytes(data, rows));
}
