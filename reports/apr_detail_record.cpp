/*
 * Turns a loan's computed schedule lines and the prepaid finance charges reported with them into
 * the APR detail figures, then writes those figures out. buildAprDetail stores the two rates and,
 * for non-empty lines, runs fillAmounts for the money fields and fillDates for the date and period
 * fields; aprDetailOf feeds it from a document. aprDetailLines formats each field through a
 * TAprDetailFormat and then translates the captions. aprDetailClipboardText sets those same lines
 * in fixed columns.
 */
#include "apr_detail_record.h"

#include "calc_date_math_ex.h"
#include "cash_buffer.h"
#include "report_language.h"

#include <cmath>

namespace {

// One cent: a payment below it counts as none when finding the first payment, and payments closer
// than it share a class.
constexpr long double kCent = 0.01L;

// Truncating both serials before subtracting ignores the time of day: 100.7 to 130.2 gives 130 -
// 100 = 30 days.
int wholeDays(double from, double to) {
    return static_cast<int>(std::trunc(to) - std::trunc(from));
}

// The line of the first payment: the first repayment line, else the second line.
std::size_t firstPaymentLine(const TTransactionsList& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].flowKind == FlowKind::Repayment)
            return i;
    return 1;
}

void fillAmounts(const TTransactionsList& lines, const TPrepaidFinanceCharges& charges,
                 double aprPercent, TAprDetailRecord& r) {
    // The loan amount sums every line's advance. The first payment amount is overwritten until a
    // line pays at least a cent: payments 0, 0, 512.30, 400 give 512.30.
    for (const TTransactionClass& t : lines) {
        r.amountOfLoan += t.advance;
        if (r.firstPaymentAmount < kCent)
            r.firstPaymentAmount = t.payment;
    }
    r.points = charges.points;
    r.totalOneTimeFees = charges.fees;
    r.oddDaysInterest = charges.prepaidInterest + charges.oddDaysInterest;
    const TDisclosureFigures f = disclosureFigures(lines, charges, aprPercent);
    r.netAmountFinanced = f.amountFinanced;
    r.totalFinanceCharge = f.financeCharge;
    r.totalOfPayments = f.totalOfPayments;
    r.lastPaymentAmount = lines.back().payment;

    // The most frequent class is the regular payment, and the strict comparison keeps the earliest
    // class on a tie. Zero payments count as a class too. Non-empty lines give at least one class,
    // so regular is never null here.
    const std::vector<TPaymentClass> classes = paymentClasses(lines);
    const TPaymentClass* regular = nullptr;
    for (const TPaymentClass& c : classes)
        if (regular == nullptr || c.count > regular->count)
            regular = &c;
    r.regularPaymentAmount = regular->value;
    r.numberOfRegularPeriods = regular->count;

    // A balloon: the last payment is larger than the one before it.
    const std::size_t n = lines.size();
    // A last payment at least half a cent above the previous one, as 300.00 then 1300.00, is a
    // balloon recorded at the last line's index; otherwise the balloon fields stay zero.
    if (n >= 2 && lines[n - 1].payment - lines[n - 2].payment >= kCent / 2) {
        r.balloonPrincipal = lines[n - 1].principal;
        r.balloonInterest = lines[n - 1].interest;
        r.balloonTotal = lines[n - 1].payment;
        r.balloonAtPaymentNumber = static_cast<int>(n - 1);
    }
}

void fillDates(const TTransactionsList& lines, TAprDetailRecord& r) {
    const TTransactionClass& first = lines.front();
    r.originationDate = first.date;
    r.lastPaymentDate = lines.back().date;
    r.daysToMaturity = wholeDays(first.date, lines.back().date);
    // With a single line, only origination, last payment date and days to maturity are set; the
    // first-payment and period fields stay zero.
    if (lines.size() < 2)
        return;
    const TTransactionClass& pay = lines[firstPaymentLine(lines)];
    r.firstPaymentDate = pay.date;
    r.daysToFirstPayment = wholeDays(first.date, pay.date);
    // Only a periodic or daily first-payment frequency gets period counts; any other frequency
    // leaves them at zero.
    if (!isPeriodic(pay.period) && pay.period != Frequency::Daily)
        return;
    // The stepper is anchored at the origination date and counts the periods of the first
    // payment's frequency; its oddDays is read after that count.
    TcalcDateMathEx stepper;
    stepper.setReference(first.date);
    r.unitPeriodsToFirst = stepper.countPeriods(pay.period, pay.date, first.date);
    r.oddDaysToFirstPeriod = stepper.oddDays;
    r.paymentsPerYear = periodsPerYear(pay.period);
    const int perPeriod = daysPerPeriod(pay.period);
    // This is zero when the frequency gives no positive day length; 15 odd days over 30-day
    // periods give 0.5.
    r.fractionalPeriod = perPeriod > 0 ? static_cast<double>(r.oddDaysToFirstPeriod) / perPeriod : 0;
}

} // namespace

// Each payment joins the first class within a cent of it, and a class keeps its first value. So
// 100.00, 100.009 and 100.018 make two classes, because the third is 0.018 from 100.00.
std::vector<TPaymentClass> paymentClasses(const TTransactionsList& lines) {
    std::vector<TPaymentClass> classes;
    for (const TTransactionClass& t : lines) {
        bool joined = false;
        for (TPaymentClass& c : classes) {
            if (std::fabs(c.value - t.payment) < kCent) {
                ++c.count;
                joined = true;
                break;
            }
        }
        if (!joined)
            classes.push_back({t.payment, 1});
    }
    return classes;
}

TAprDetailRecord buildAprDetail(const TTransactionsList& lines,
                                const TPrepaidFinanceCharges& charges, double nominalRatePercent,
                                double aprPercent) {
    TAprDetailRecord r;
    r.quotedNominalRate = nominalRatePercent;
    r.disclosedRate = aprPercent;
    // The rates are set before this check, so an empty schedule still reports them; the fill
    // helpers read front() and back() and depend on the check.
    if (lines.empty())
        return r;
    fillAmounts(lines, charges, aprPercent, r);
    fillDates(lines, r);
    return r;
}

TAprDetailRecord aprDetailOf(const TCash_Buffer& doc) {
    return buildAprDetail(doc.transactions(), doc.prepaidCharges(), doc.nominalRate(), doc.apr());
}

// ---- presentation ----

TAprDetailFormat::TAprDetailFormat(const TMasks& userMasks)
    : m_numbers(userMasks.countryCode() == 1 ? TMasks(RegionalSettings::unitedStates())
                                             : userMasks),
      m_dateMask(userMasks.dateMask()) {}

std::string TAprDetailFormat::money(long double v) const {
    return m_numbers.formatAmount(v);
}

std::string TAprDetailFormat::number(long double v, int decimals) const {
    return m_numbers.formatNumber(v, decimals);
}

std::string TAprDetailFormat::count(int v) const {
    return std::to_string(v);
}

std::string TAprDetailFormat::percent(long double v, int decimals) const {
    return m_numbers.formatNumber(v, decimals) + "%";
}

// Dates left at zero in the record print blank.
std::string TAprDetailFormat::date(double serial) const {
    return serial > 0 ? TMasks::formatDate(serial, m_dateMask) : std::string();
}

std::vector<TAprDetailLine> aprDetailLines(const TAprDetailRecord& r,
                                           const TAprDetailFormat& f, int rateDecimals) {
    // The rate line must stay last, because aprDetailClipboardText sets it apart by its position.
    std::vector<TAprDetailLine> lines = {
        {"Amount of Loan:", f.money(r.amountOfLoan), "Total of Payments:",
         f.money(r.totalOfPayments)},
        {"Total One Time Fees:", f.money(r.totalOneTimeFees), "Origination Date:",
         f.date(r.originationDate)},
        {"Points:", f.money(r.points), "1st Payment Date:", f.date(r.firstPaymentDate)},
        {"Net Amount Financed:", f.money(r.netAmountFinanced), "Days to First Payment:",
         f.count(r.daysToFirstPayment)},
        {"Odd Day's Interest:", f.money(r.oddDaysInterest), "Odd Days to First Period:",
         f.count(r.oddDaysToFirstPeriod)},
        {"Total Finance Charge:", f.money(r.totalFinanceCharge), "Unit Periods to First:",
         f.count(r.unitPeriodsToFirst)},
        {"First Payment Amount:", f.money(r.firstPaymentAmount), "Fractional Period:",
         f.number(r.fractionalPeriod, 4)},
        {"Regular Payment Amt:", f.money(r.regularPaymentAmount), "Last Payment Date:",
         f.date(r.lastPaymentDate)},
        {"Last Payment Amount:", f.money(r.lastPaymentAmount), "Days to Maturity:",
         f.count(r.daysToMaturity)},
        {"Balloon Pmt Interest:", f.money(r.balloonInterest), "Payments Per Year:",
         f.count(r.paymentsPerYear)},
        {"Balloon Payment Prin:", f.money(r.balloonPrincipal), "Number of Regular Periods:",
         f.count(r.numberOfRegularPeriods)},
        {"Balloon Payment Total:", f.money(r.balloonTotal), "Balloon at Payment Number:",
         f.count(r.balloonAtPaymentNumber)},
        {"Quoted Nominal Rate:", f.percent(r.quotedNominalRate, rateDecimals),
         "Disclosed Rate (APR):", f.percent(r.disclosedRate, rateDecimals)},
    };
    // The captions are the APR detail window's own, so the catalogue has them already.
    for (TAprDetailLine& l : lines) {
        l.leftCaption = reportText(l.leftCaption.c_str());
        l.rightCaption = reportText(l.rightCaption.c_str());
    }
    return lines;
}

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "€5" is four bytes but counts
// 2.
std::size_t characterCount(const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

} // namespace

// Text at or over the width comes back uncut, so an overlong value pushes the rest of its line to
// the right.
std::string padRight(const std::string& text, std::size_t width) {
    const std::size_t w = characterCount(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

std::string padLeft(const std::string& text, std::size_t width) {
    const std::size_t w = characterCount(text);
    return w >= width ? text : std::string(width - w, ' ') + text;
}

// Column widths are: left caption 25, value 16 right-aligned, a tab, right caption 28, value 16.
// Rates use the default four decimals.
std::string aprDetailClipboardText(const TAprDetailRecord& r, const TAprDetailFormat& f) {
    constexpr std::size_t kLeftCaption = 25;
    constexpr std::size_t kRightCaption = 28;
    constexpr std::size_t kValue = 16;
    const std::vector<TAprDetailLine> lines = aprDetailLines(r, f);
    std::string text = reportText(kAprDetailTitle) + "\r\n\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TAprDetailLine& l = lines[i];
        if (i + 1 == lines.size())
            text += "\r\n\r\n";
        text += padRight(l.leftCaption, kLeftCaption) + " " + padLeft(l.leftValue, kValue) +
                "\t" + padRight(l.rightCaption, kRightCaption) + " " +
                padLeft(l.rightValue, kValue) + "\r\n";
    }
    return text;
}
