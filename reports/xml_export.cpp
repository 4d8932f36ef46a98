/*
 * Writes the amortization schedule as an XML tree with pugixml. ScheduleWriter keeps the
 * transactions whose dates fall in the options' range. writeHeader must run before walk so the
 * header elements precede the lines. walk writes an AmortizationLine per line and quarter, year
 * and grand total lines as fiscal periods close. Amounts become integers scaled by 10^4 through
 * integerAmount. xmlText saves the tree with tab indentation behind one declaration, and exportTo
 * replaces the file atomically.
 */
#include "xml_export.h"

#include "calc_date_math_ex.h"
#include "event_types.h"
#include "file_io.h"
#include "masks.h"
#include "tamsel_file_codec.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <sstream>

namespace {


// Line type codes written in AmortizationLineType for the three kinds of total lines.
constexpr int kQuarterTotal = 50;
constexpr int kYearTotal = 51;
constexpr int kGrandTotal = 52;
// The compounding code written on every line that is not a rate change.
constexpr int kNoCompounding = 13;

// Per-type amounts: loan 1-3, payment 1-3.
using TypeAmounts = std::array<double, 6>;

// Running sums for one period: the six per-type amounts, interest, principal and interest paid.
struct PeriodSums {
    TypeAmounts type{};
    double interest = 0;
    double principal = 0;
    double interestPaid = 0;
};

std::string intText(std::int64_t v) {
    return std::to_string(v);
}

// An empty text still creates the element, empty, so every line carries the same set of elements.
void addText(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node n = parent.append_child(name);
    if (!text.empty())
        n.append_child(pugi::node_pcdata).set_value(file_io::withoutForbiddenXmlChars(text).c_str());
}

// The line's advance or payment under the element of its event type, then every
// advance under "Loan1Amount" and every payment under "Payment1Amount".
TypeAmounts typeAmounts(const TTransactionClass& t, int eventType) {
    TypeAmounts a{};
    const double advance = static_cast<double>(t.advance);
    const double payment = static_cast<double>(t.payment);
    const EventTypeInfo& info = eventTypeInfo(eventType);
    const auto group = static_cast<std::size_t>(info.amountGroup());
    if (info.advance())
        a[group] = advance;
    else if (info.repayment())
        a[3 + group] = payment;
    if (t.flowKind == FlowKind::Advance)
        a[0] = advance;
    else if (t.flowKind == FlowKind::Repayment)
        a[3] = payment;
    return a;
}

class ScheduleWriter {
public:
    // Lines outside the options' date range are dropped here, so they count toward neither lines
    // nor totals.
    ScheduleWriter(const TXMLExportSnapshot& in, pugi::xml_node root) : m_in(in), m_root(root) {
        for (const TTransactionClass& t : in.transactions)
            if (in.options.inRange(t.date))
                m_lines.push_back(t);
    }

    // Rates arrive in percent and are written as fractions: 7.5 becomes 0.075. An unknown nominal
    // rate is written as the text "Unknown %".
    void writeHeader() {
        addText(m_root, "Rounding", amountText(static_cast<double>(m_in.roundingResidual)));
        addText(m_root, "Compounding",
                intText(TXMLExport::fileFrequencyCode(m_in.compounding, m_in.fileKind)));
        addText(m_root, "NominalAnnualRate",
                m_in.rateUnknown ? std::string("Unknown %") : rateText(m_in.nominalRate / 100.0));
        addText(m_root, "APR", rateText(m_in.apr / 100.0));
        addText(m_root, "FinanceCharge", amountText(m_in.financeCharge));
        addText(m_root, "AmountFinanced", amountText(m_in.amountFinanced));
        addText(m_root, "TotalOfPayments", amountText(m_in.totalOfPayments));
    }

    void walk() {
        int runCount = 0;
        bool quarterEnd = false, yearEnd = false;
        const int fiscalEnd = m_in.options.fiscalYearEnd;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const TTransactionClass& t = m_lines[i];
            const bool last = i + 1 == m_lines.size();
            if (!last) {
                // A period closes between two lines when its end day is on or after this line's
                // day and before the next line's day. With day 100, quarter end 120 and next line
                // on 125, the quarter closes; with the next line on 120, it closes later. The last
                // line keeps the previous flags, but `last` forces every total.
                const double next = std::floor(m_lines[i + 1].date);
                const double day = std::floor(t.date);
                const double qEnd = TMasks::fiscalQuarterEnd(fiscalEnd, t.date);
                const double yEnd = TMasks::fiscalYearEnd(fiscalEnd, t.date);
                quarterEnd = day <= qEnd && qEnd < next;
                yearEnd = day <= yEnd && yEnd < next;
            }
            // Counts consecutive rate-change lines, 0 for any other line. Three rate changes in a
            // row count 1, 2, 3, and only the first is written, though all three are accumulated.
            runCount = t.flowKind == FlowKind::RateChange ? runCount + 1 : 0;
            const TypeAmounts amounts = typeAmounts(t, eventTypeOf(t));

            // totalsOnly suppresses the detail lines; their sums still reach the totals.
            if (runCount <= 1 && !m_in.options.totalsOnly)
                writeLine(t, amounts);
            // Summing before the totals are written puts the line that closes a period into that
            // period's total.
            accumulate(t, amounts, runCount);

            // Each total is written and reset right after the line closing its period. Quarter and
            // year totals are dated at the fiscal end for this line's date.
            if (m_in.options.qtrTotals && (quarterEnd || last)) {
                writeTotal(kQuarterTotal, TMasks::fiscalQuarterEnd(fiscalEnd, t.date), m_quarter,
                           t);
                m_quarter = PeriodSums{};
            }
            if (m_in.options.yearTotals && (yearEnd || last)) {
                writeTotal(kYearTotal, TMasks::fiscalYearEnd(fiscalEnd, t.date), m_year, t);
                m_year = PeriodSums{};
            }
            if (m_in.options.grandTotals && last) {
                writeTotal(kGrandTotal, t.date, m_grand, t);
                m_grand = PeriodSums{};
            }
        }
    }

private:
    // Layout codes 6 and above use the U.S. Rule columns.
    bool usRule() const { return m_in.layoutCode >= 6; }

    std::string amountText(double amount) const {
        return intText(TXMLExport::integerAmount(amount));
    }
    std::string rateText(double fraction) const {
        return formatGeneralNumber(fraction, m_in.regional);
    }
    std::string shortDate(double serial) const {
        return TMasks::formatDate(serial, m_in.regional.shortDateFormat);
    }
    // "mm/dd/yyyy" with the locale's date separator, on the last day of the month.
    std::string monthEndDate(double serial) const {
        const CivilDate d = civilFromSerial(serial);
        const std::string& sep = m_in.regional.dateSeparator;
        return TMasks::formatDate(serialFromCivil(d.year, d.month, daysInMonth(d.year, d.month)),
                                  "MM" + sep + "dd" + sep + "yyyy");
    }

    // The event type of the line's row; 0 for a line the engine made itself.
    int eventTypeOf(const TTransactionClass& t) const {
        // Row -1 marks a line the engine made and gives type 0. Any other row outside
        // 1..rowEventTypes.size() throws out_of_range, which ends the export.
        if (t.rowNumber == -1)
            return 0;
        const auto n = static_cast<int>(m_in.rowEventTypes.size());
        if (t.rowNumber < 1 || t.rowNumber > n)
            throw std::out_of_range("List index out of bounds (" + std::to_string(t.rowNumber) +
                                    ")");
        return code(m_in.rowEventTypes[static_cast<std::size_t>(t.rowNumber - 1)]);
    }

    // Savings categories 2 and 4 sum the net change in place of principal.
    double principalOf(const TTransactionClass& t) const {
        const bool savings = m_in.category == 2 || m_in.category == 4;
        return static_cast<double>(savings ? t.netChange : t.principal);
    }

    void accumulate(const TTransactionClass& t, const TypeAmounts& amounts, int runCount) {
        // Interest paid is summed only under the U.S. Rule, and only for lines outside a
        // rate-change run or, with includeRateChanges, the first of a run. Other layouts write the
        // summed interest as paid.
        const bool paidCounts =
            usRule() && (runCount == 0 || (runCount == 1 && m_in.options.includeRateChanges));
        for (PeriodSums* s : {&m_quarter, &m_year, &m_grand}) {
            for (std::size_t k = 0; k < 6; ++k)
                s->type[k] += amounts[k];
            s->interest += static_cast<double>(t.interest);
            s->principal += principalOf(t);
            if (paidCounts)
                s->interestPaid += static_cast<double>(t.interestPaid);
        }
    }

    pugi::xml_node beginLine(int lineType, const std::string& date) {
        pugi::xml_node line = m_root.append_child("AmortizationLine");
        addText(line, "AmortizationLineType", intText(lineType));
        addText(line, "Date", date);
        return line;
    }

    // Detail lines pass emptyZero, so a zero amount is an empty element; total lines write 0.
    void writeAmounts(pugi::xml_node line, const TypeAmounts& a, bool emptyZero) const {
        static const std::array<const char*, 6> names = {"Loan1Amount",    "Loan2Amount",
                                                         "Loan3Amount",    "Payment1Amount",
                                                         "Payment2Amount", "Payment3Amount"};
        for (std::size_t k = 0; k < 6; ++k)
            addText(line, names[k], emptyZero && a[k] == 0 ? std::string() : amountText(a[k]));
    }

    void writeBalances(pugi::xml_node line, double accrued, double paid, double principal,
                       double unpaid, double principalBalance, double total) const {
        addText(line, "InterestAccrued", amountText(accrued));
        addText(line, "InterestPaid", amountText(paid));
        addText(line, "PrincipalPaid", amountText(principal));
        addText(line, "UnpaidInterestBalance", amountText(unpaid));
        addText(line, "PrincipalBalance", amountText(principalBalance));
        addText(line, "TotalBalance", amountText(total));
    }

    void writeLine(const TTransactionClass& t, const TypeAmounts& amounts) {
        pugi::xml_node line = beginLine(code(t.flowKind), shortDate(t.date));
        writeAmounts(line, amounts, true);
        const double interest = static_cast<double>(t.interest);
        const double balance = static_cast<double>(t.balance);
        const bool rateChange = t.flowKind == FlowKind::RateChange;
        // U.S. Rule lines carry their own paid and principal balance. Other layouts write the
        // interest as paid, or 0 on a rate change, and the balance as both principal and total
        // balance.
        if (usRule())
            writeBalances(line, interest, static_cast<double>(t.interestPaid),
                          static_cast<double>(t.principal), static_cast<double>(t.unpaidInterest),
                          static_cast<double>(t.principalBalance), balance);
        else
            writeBalances(line, interest, rateChange ? 0.0 : interest,
                          static_cast<double>(t.principal), static_cast<double>(t.unpaidInterest),
                          balance, balance);
        if (rateChange) {
            // An Exact/Simple rate period reaches the engine as Monthly with its flag.
            const Frequency f = t.simpleInterest ? Frequency::ExactSimple : t.compounding;
            addText(line, "RateChangeRate", rateText(static_cast<double>(t.rate)));
            addText(line, "RateChangeCompounding",
                    intText(TXMLExport::fileFrequencyCode(f, m_in.fileKind)));
        } else {
            addText(line, "RateChangeRate", "");
            addText(line, "RateChangeCompounding", intText(kNoCompounding));
        }
    }

    void writeTotal(int lineType, double date, const PeriodSums& s, const TTransactionClass& t) {
        // The grand total is dated at the month end of the last line; quarter and year totals in
        // the short format.
        const std::string dateText = lineType == kGrandTotal ? monthEndDate(date) : shortDate(date);
        pugi::xml_node line = beginLine(lineType, dateText);
        writeAmounts(line, s.type, false);
        const double balance = static_cast<double>(t.balance);
        // Unpaid interest is always 0 on totals. The principal balance is 0 under the U.S. Rule,
        // otherwise the closing line's balance, which is also the total balance.
        if (usRule())
            writeBalances(line, s.interest, s.interestPaid, s.principal, 0, 0, balance);
        else
            writeBalances(line, s.interest, s.interest, s.principal, 0, balance, balance);
        addText(line, "RateChangeRate", "");
        addText(line, "RateChangeCompounding", intText(kNoCompounding));
    }

    const TXMLExportSnapshot& m_in;
    pugi::xml_node m_root;
    TTransactionsList m_lines;
    PeriodSums m_quarter, m_year, m_grand;
};

} // namespace

// Another trace: 1.23456789 rounds to 1234568 millionths, giving 12345.68, which truncates to
// 12345. Negative amounts truncate toward zero.
std::int64_t TXMLExport::integerAmount(double amount) {
    // Amounts are brought to six decimals first, so 340.03 (held as 340.0299999...) is
    // written 3400300 and only digits beyond the fourth decimal are cut.
    const double scaled = std::trunc(std::nearbyint(amount * 1000000.0) / 100.0);
    // Far beyond any schedule; keeps the conversion defined.
    constexpr double kLimit = 9.0e18;
    // A non-finite or oversized amount gives 0 rather than an undefined conversion.
    if (!std::isfinite(scaled) || std::fabs(scaled) > kLimit)
        return 0;
    return static_cast<std::int64_t>(scaled);
}

int TXMLExport::fileFrequencyCode(Frequency f, int fileKind) {
    // File kind 1 takes the engine's frequency code as is; any other kind maps it through
    // rv5FrequencyToFile.
    return fileKind == 1 ? code(f) : tamsel_file::rv5FrequencyToFile(f);
}

std::string TXMLExport::xmlText() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TamselAmortizationSchedule");
    // The writer appends to the root, so both steps must run before the tree is saved.
    ScheduleWriter writer(m_in, root);
    writer.writeHeader();
    writer.walk();
    std::ostringstream out;
    // Tab indentation, UTF-8, and no declaration from pugixml.
    doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text = out.str();
    // The one declaration of the file: the tree is saved without one (a declaration node in
    // the tree would be written as well, giving two, which no strict parser accepts).
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
}

void TXMLExport::exportTo(const std::filesystem::path& file) const {
    writeFileReplacing(file, xmlText());
}

// A file error becomes EXMLExportError naming the file and giving the reason.
void writeFileReplacing(const std::filesystem::path& file, const std::string& bytes) {
    try {
        file_io::writeFileAtomically(file, bytes);
    } catch (const file_io::EFileError& e) {
        throw EXMLExportError("Cannot write \"" + file.string() + "\": " + e.reason());
    }
}
