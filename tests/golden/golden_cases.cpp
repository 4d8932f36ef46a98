/*
 * Builds a fixed list of golden test cases and renders each one, with its computed results, as a
 * text record to compare against. Cases come from a splitmix64 generator seeded by the case index,
 * so case i is the same on every run and platform; generated() draws settings, dates, a payment
 * series and optional extra flows, and benchShape adds the benchmark loans. goldenRecord writes
 * the settings and inputs, runs computeCashFlow on a copy of the inputs, then writes the results,
 * the inputs as the engine left them and every schedule line, or the engine's error. Floating
 * values are printed in hex notation so every bit shows.
 */
#include "golden_cases.h"

#include "engine_exceptions.h"
#include "engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace {

// splitmix64: a small generator whose sequence is the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    // Each call advances the state by the same increment, so the values depend only on the seed
    // and on how many draws came before; adding, removing or reordering any draw in generated()
    // shifts every later value of that case and changes its golden record.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives a value in [0, n); n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // One draw; chance(0) is never true and chance(100) always is.
    bool chance(int percent) { return below(100) < percent; }
    // Picks an index evenly over the array, so a repeated entry is weighted by its count.
    template <class T, std::size_t N> T pick(const T (&options)[N]) {
        return options[below(static_cast<int>(N))];
    }

private:
    std::uint64_t m_state;
};

// Monthly appears twice, so it is picked 2 times in 14.
constexpr Frequency kCompoundings[] = {
    Frequency::Continuous,   Frequency::Daily,     Frequency::Weekly,
    Frequency::BiWeekly,     Frequency::TwiceMonthly, Frequency::Every4Weeks,
    Frequency::Monthly,      Frequency::Monthly,   Frequency::BiMonthly,
    Frequency::Quarterly,    Frequency::FourMonth, Frequency::Semiannually,
    Frequency::Annually,     Frequency::ExactSimple};
// Monthly appears three times, so it is picked 3 times in 13.
constexpr Frequency kPeriods[] = {Frequency::Weekly,      Frequency::BiWeekly,
                                  Frequency::TwiceMonthly, Frequency::Every4Weeks,
                                  Frequency::Monthly,     Frequency::Monthly,
                                  Frequency::Monthly,     Frequency::BiMonthly,
                                  Frequency::Quarterly,   Frequency::FourMonth,
                                  Frequency::Semiannually, Frequency::Annually,
                                  Frequency::Daily};
constexpr Frequency kCanadianBases[] = {Frequency::Monthly, Frequency::Quarterly,
                                        Frequency::Semiannually, Frequency::Annually};
// None fills three of the ten slots, so most cases keep a plain series.
constexpr SpecialSeries kSeries[] = {
    SpecialSeries::None,        SpecialSeries::None,           SpecialSeries::None,
    SpecialSeries::InterestOnly, SpecialSeries::FixedPrincipal, SpecialSeries::PrincipalFirst,
    SpecialSeries::AmountStep,  SpecialSeries::PercentStep,    SpecialSeries::SkipSeries,
    SpecialSeries::MonthlySkip};
// Days the first payment is moved off one period after the start: short and long periods.
constexpr int kShifts[] = {0, 0, 0, -9, 12, 25};
// Days of the month a cash flow starts on; 0 stands for the month's last day.
constexpr int kDays[] = {1, 1, 5, 15, 28, 29, 30, 31, 0, 0};

// Which quantity a case leaves for the engine to solve; None solves nothing.
enum class Unknown { None, Payment, Number, Rate, Loan, MiddleNumber, RateChangeRate, Withdrawal };
// Payment is listed twice, so it is twice as likely as the others.
constexpr Unknown kUnknowns[] = {Unknown::None,   Unknown::Payment,      Unknown::Payment,
                                 Unknown::Number, Unknown::Rate,         Unknown::Loan,
                                 Unknown::MiddleNumber, Unknown::RateChangeRate,
                                 Unknown::Withdrawal};

// Clamps the day to the month: day 31 or 0 in February 2001 gives 28 February 2001.
double dateOn(int year, int month, int day) {
    const int last = daysInMonth(year, month);
    return serialFromCivil(year, month, day == 0 || day > last ? last : day);
}

// A flow with the month-end flag and day the document gives its rows.
TCashInputClass flow(FlowKind kind, double date, double amount, int number, Frequency period) {
    TCashInputClass x = fixture::flow(kind, date, amount, number, period);
    // For 28 February 2001 this sets monthEnd 1 and dayOfMonth 28.
    x.monthEnd = TcalcDateMathEx::isMonthEnd(date) ? 1 : 0;
    x.dayOfMonth = civilFromSerial(date).day;
    return x;
}

// The date `steps` periods after `from` by the series rules of a stepper anchored there.
double stepped(double from, Frequency period, int steps) {
    // Anchoring the stepper at `from` lets month-end and day-of-month rules follow the start date;
    // zero steps returns `from`.
    TcalcDateMathEx d;
    d.setReference(from);
    double date = from;
    for (int i = 0; i < steps; ++i)
        date = d.stepForward(period, date);
    return date;
}

// A payment that roughly pays `principal` off in `n` periods at `annualRate`.
double roughPayment(double principal, double annualRate, int n, Frequency period) {
    // A period with no positive count per year is treated as 365 a year.
    const int perYear = periodsPerYear(period) > 0 ? periodsPerYear(period) : 365;
    const double i = annualRate / perYear;
    // A zero rate divides evenly: 12000 over 12 periods gives 1000.
    if (i <= 0)
        return std::round(principal / n * 100) / 100;
    // Annuity payment rounded to cents: 1000 at 12% monthly over 12 gives i 0.01 and 10 / (1 -
    // 1.01^-12), about 88.85.
    return std::round(principal * i / (1 - std::pow(1 + i, -n)) * 100) / 100;
}

// Only the fields of the chosen kind are filled; InterestOnly, FixedPrincipal and PrincipalFirst
// keep a default series, and each kind makes a different number of draws.
void shapeSeries(Rng& rng, TCashInputClass& pay, SpecialSeries kind) {
    pay.specialSeries = kind;
    TSpecialSeriesClass s;
    switch (kind) {
    case SpecialSeries::AmountStep:
        // Steps of 10 to 209, taken 1 to 12 times.
        s.amountStep = 10 + rng.below(200);
        s.amountStepCount = 1 + rng.below(12);
        break;
    case SpecialSeries::PercentStep:
        // Steps of 0.1% to 5%.
        s.percentStep = (1 + rng.below(50)) / 1000.0;
        s.percentStepCount = 1 + rng.below(12);
        break;
    case SpecialSeries::SkipSeries:
        s.skipPayCount = 2 + rng.below(10);
        s.skipCount = 1 + rng.below(3);
        s.skipAmount = rng.chance(50) ? 0 : 50;
        break;
    case SpecialSeries::MonthlySkip:
        s.monthlySkipAmount = rng.chance(50) ? 0 : 25;
        // Two draws mark one or two months, since both may land on the same month.
        s.skipMonths[static_cast<std::size_t>(rng.below(12))] = 1;
        s.skipMonths[static_cast<std::size_t>(rng.below(12))] = 1;
        break;
    default:
        break;
    }
    pay.series = s;
}

void chooseSettings(Rng& rng, int index, TComputeSettings& s) {
    // The method follows the index, not the generator, so consecutive cases cycle through methods
    // 0 to 3.
    s.computeMethod = static_cast<ComputeMethod>(index % 4);
    s.compounding = rng.pick(kCompoundings);
    s.yearLength = rng.below(4);
    s.canadianBasis = rng.pick(kCanadianBases);
    s.canadianOddDays = rng.chance(50) ? CanadianOddDays::Simple : CanadianOddDays::Compounded;
    // Zero in 8 cases of 100, else 0.01 to 18.00 percent.
    s.nominalRatePercent = rng.chance(8) ? 0 : (rng.below(1800) + 1) / 100.0L;
    s.pointsPercent = rng.chance(25) ? rng.below(400) / 100.0L : 0;
    s.prepaidDays = rng.chance(15) ? rng.below(20) : 0;
    s.otherCharges = rng.chance(20) ? rng.below(300000) / 100.0L : 0;
    s.oddDaysPaid = static_cast<OddDaysPaid>(rng.below(4));
    s.shortPeriodPaid = static_cast<ShortPeriodPaid>(rng.below(3));
    s.roundingOption = static_cast<RoundingOption>(rng.below(6));
}

// A loan (or savings plan), its payments and at times a second advance, a rate change,
// an extra payment or a last balloon payment.
GoldenCase generated(int index) {
    // Multiplying by index + 1 keeps the seed of case 0 from being zero.
    Rng rng(0x7A45E1ULL * static_cast<std::uint64_t>(index + 1));
    GoldenCase c;
    // Settings are drawn first; every draw below follows in a fixed order.
    chooseSettings(rng, index, c.settings);
    const Frequency period = rng.pick(kPeriods);
    const bool savings = rng.chance(12);
    const int year = 2000 + rng.below(40);
    const int month = 1 + rng.below(12);
    const double start = dateOn(year, month, rng.pick(kDays));
    const int shift = rng.pick(kShifts);
    // Starting 15 January monthly, a shift of -9 gives 6 February (a short first period) and 25
    // gives 12 March (a long one); daily series take no shift.
    double firstPay = stepped(start, period, 1) + (period == Frequency::Daily ? 0 : shift);
    // Keeps the first payment after the start, as when a weekly step minus 9 days lands before it.
    if (firstPay <= start)
        firstPay = start + 1;
    // One case in ten moves the first payment to the last day of its month.
    if (rng.chance(10))
        firstPay = dateOn(civilFromSerial(firstPay).year, civilFromSerial(firstPay).month, 0);
    // 360 payments in one case of ten, else 1 to 96, or 1 to 400 for daily series.
    const int n = rng.chance(10) ? 360 : 1 + rng.below(period == Frequency::Daily ? 400 : 96);
    const double principal = 1000.0 * (1 + rng.below(300));
    const double rate = static_cast<double>(c.settings.nominalRatePercent) / 100;
    // With a zero rate, or a zero rate that is to be solved, the payment is sized at 5%.
    const double payment = roughPayment(principal, rate > 0 ? rate : 0.05, n, period);

    c.inputs.add(flow(FlowKind::Advance, start, principal, 1, period));
    TCashInputClass pay = flow(savings ? FlowKind::Advance : FlowKind::Repayment, firstPay,
                               savings ? payment / 4 : payment, n, period);
    SpecialSeries kind = rng.pick(kSeries);
    // Rule of 78 takes no series and the compound methods no Principal First; a few
    // cases keep the refusal.
    const ComputeMethod method = c.settings.computeMethod;
    const bool refused =
        method == ComputeMethod::Rule78 ||
        (kind == SpecialSeries::PrincipalFirst && method != ComputeMethod::USRule);
    // Most refused combinations fall back to a plain series, but one in twenty keeps it so the
    // engine's refusal is recorded as an E line.
    if (refused && !rng.chance(5))
        kind = SpecialSeries::None;
    if (kind != SpecialSeries::None)
        shapeSeries(rng, pay, kind);
    const Unknown unknown = rng.pick(kUnknowns);
    switch (unknown) {
    case Unknown::Payment:
        // amountUnknown -1 marks the amount for the engine to solve, so it starts at zero.
        pay.amountUnknown = -1;
        pay.amount = 0;
        break;
    case Unknown::Number:
        pay.amountUnknown = -1;
        // A count of -1 marks the number of payments as unknown; the amount stays known.
        pay.number = -1;
        break;
    case Unknown::Rate:
        c.settings.rateUnknown = true;
        break;
    case Unknown::Loan:
        c.inputs[0].amountUnknown = -1;
        c.inputs[0].amount = 0;
        break;
    default:
        break;
    }
    if (unknown == Unknown::MiddleNumber) {
        pay.amountUnknown = -1;
        pay.number = -1;
        // Sets a larger amount than roughPayment's; a last payment is always added for this case
        // below.
        pay.amount = payment * 1.5;
    }
    c.inputs.add(pay);
    // Date just past the series, used for the second advance and the last payment.
    const double afterSeries = stepped(firstPay, period, std::max(1, n));
    // Under Rule of 78 a rate change is allowed only when a 5% draw succeeds; other methods make
    // no draw here.
    const bool rateChanges = method != ComputeMethod::Rule78 || rng.chance(5);
    // The 20% draw comes first, so it is taken on every case whatever n is, keeping later draws in
    // step.
    if (rng.chance(20) && n > 4 && rateChanges) {
        // Dated a day after the middle occurrence, with a new rate of 1% to 15.99%.
        TCashInputClass change = flow(FlowKind::RateChange, stepped(firstPay, period, n / 2) + 1,
                                      (rng.below(1500) + 100) / 10000.0, 1, period);
        if (unknown == Unknown::RateChangeRate) {
            change.amountUnknown = -1;
            change.rateUnknown = -1;
        }
        // Rate changes sit between the occurrences of the series they change.
        TCashInputClass& series = c.inputs.back();
        // A count of -1 skips the split; with n 9, four payments stay here and five resume four
        // periods after the first.
        if (series.number > 0) {
            const int before = series.number / 2;
            TCashInputClass rest = series;
            series.number = static_cast<std::int16_t>(before);
            rest.date = stepped(firstPay, period, before);
            rest.number = static_cast<std::int16_t>(n - before);
            // The second part has a known amount; an amount zeroed for solving is replaced by the
            // rough payment.
            rest.amountUnknown = 0;
            if (rest.amount == 0)
                rest.amount = payment;
            c.inputs.add(change);
            c.inputs.add(rest);
        }
    }
    // A second advance is made just after the series, rarely under Rule of 78.
    if (rng.chance(method == ComputeMethod::Rule78 ? 2 : 15))
        c.inputs.add(flow(FlowKind::Advance, afterSeries, principal / 10, 1, period));
    if (unknown == Unknown::MiddleNumber || unknown == Unknown::Withdrawal || rng.chance(20)) {
        TCashInputClass last = flow(savings ? FlowKind::Repayment : FlowKind::Repayment,
                                    stepped(afterSeries, period, 2), principal / 20, 1, period);
        if (unknown == Unknown::Withdrawal) {
            last.amountUnknown = -1;
            last.amount = 0;
        }
        c.inputs.add(last);
    }
    // ExactSimple compounding is set on the flows as Monthly; the next line gives the loan advance
    // the setting itself.
    for (std::size_t i = 0; i < c.inputs.size(); ++i)
        c.inputs[i].compounding =
            c.settings.compounding == Frequency::ExactSimple ? Frequency::Monthly
                                                              : c.settings.compounding;
    c.inputs[0].compounding = c.settings.compounding;
    // The month-end rule is on in four cases of five.
    c.inputs.monthEndRule = rng.chance(80);
    c.name = "generated " + std::to_string(index);
    return c;
}

// The benchmark shapes, so the speed work is checked on exactly what it is timed on.
GoldenCase benchShape(const std::string& name, int day, int number, Frequency period,
                      double payment, bool rateUnknown, bool numberUnknown, bool middle) {
    // A 200000 loan in January 2027; the first payment is the next day for daily series, else 1
    // February when day is 1 and 1 March otherwise (day 15 or 31 gives 1 March).
    GoldenCase c;
    c.name = name;
    const double loanDate = serialFromCivil(2027, 1, day);
    const double first =
        period == Frequency::Daily ? loanDate + 1 : serialFromCivil(2027, day == 1 ? 2 : 3, 1);
    c.inputs.add(flow(FlowKind::Advance, loanDate, 200000, 1, period));
    TCashInputClass p = flow(FlowKind::Repayment, first, payment, number, period);
    if (numberUnknown) {
        p.amountUnknown = -1;
        p.number = -1;
    }
    c.inputs.add(p);
    // A single 1000 payment on 1 January 2057 follows the series.
    if (middle)
        c.inputs.add(flow(FlowKind::Repayment, serialFromCivil(2057, 1, 1), 1000, 1, period));
    for (std::size_t i = 0; i < c.inputs.size(); ++i)
        c.inputs[i].compounding = period;
    c.settings.compounding = period;
    c.settings.nominalRatePercent = rateUnknown ? 0 : 6.5L;
    c.settings.rateUnknown = rateUnknown;
    // Daily shapes use year length 2, the others 0.
    c.settings.yearLength = period == Frequency::Daily ? 2 : 0;
    return c;
}

// FNV-1a over the text of a block of lines: long blocks are recorded by their count, their
// first and last lines and this digest, which still changes with any bit of any line.
std::uint64_t digest(const std::string& text) {
    // FNV-1a: each byte is folded in with XOR and then a multiply.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char ch : text) {
        h ^= ch;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// A block of record lines: in full up to a few lines, else summarized.
void writeBlock(std::ostream& out, const std::string& tag, const std::string& text, bool full) {
    // Counts newlines, so each line must end in one; every block written here does.
    std::size_t lines = 0;
    for (const char ch : text)
        lines += ch == '\n' ? 1 : 0;
    if (full || lines <= 4) {
        out << text;
        return;
    }
    // Searching back from size - 2 skips the closing newline, so lastStart opens the last line:
    // "a\nb\nc\nd\ne\n" gives a header, "a\n" and "e\n".
    const std::size_t firstEnd = text.find('\n') + 1;
    const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
    // Sixteen hex digits and the terminator fit in 32 bytes.
    char hexDigest[32];
    std::snprintf(hexDigest, sizeof hexDigest, "%016llx",
                  static_cast<unsigned long long>(digest(text)));
    out << tag << "-BLOCK " << lines << ' ' << hexDigest << '\n'
        << text.substr(0, firstEnd) << text.substr(lastStart);
}

std::string hex(long double x) {
    char text[64];
    // %La prints the value exactly in hex, so any change in its last bit shows in the record.
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

std::string hex(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

// One L line per schedule line, fields in a fixed order; reordering them changes every stored
// record.
void writeLine(std::ostream& out, const TTransactionClass& t) {
    out << "L " << t.lineNumber << ' ' << hex(t.date) << ' ' << hex(t.accrualDate) << ' '
        << hex(t.payment) << ' ' << hex(t.advance) << ' ' << hex(t.principal) << ' '
        << hex(t.interest) << ' ' << hex(t.interestPaid) << ' ' << hex(t.unpaidInterest) << ' '
        << hex(t.principalBalance) << ' ' << hex(t.netChange) << ' ' << hex(t.balance) << ' '
        << hex(t.rate) << ' ' << hex(t.periodicRate) << ' ' << hex(t.dailyRate) << ' '
        << t.oddDays << ' ' << hex(t.wholePeriods) << ' ' << hex(t.totalPayments) << ' '
        << hex(t.totalAdvances) << ' ' << hex(t.totalPrincipal) << ' ' << hex(t.totalInterest)
        << ' ' << code(t.period) << ' ' << code(t.compounding) << ' ' << code(t.flowKind) << ' '
        << code(t.specialSeries) << ' ' << int(t.simpleInterest) << ' ' << int(t.solvedAmount)
        << ' ' << int(t.rateUnknown) << ' ' << t.rowNumber << '\n';
}

// The R, APR and M lines always appear together, in this order.
void writeResults(std::ostream& out, const TComputeResults& r) {
    out << "R " << hex(r.solvedAmount) << ' ' << r.totalPeriods << ' ' << r.rateSolved << ' '
        << hex(r.solvedRate) << ' ' << r.rateChangeRateSolved << ' '
        << hex(r.solvedRateChangeRate) << ' ' << hex(r.totalPrincipal) << ' ' << hex(r.totalPayments)
        << ' ' << hex(r.totalInterest) << ' ' << hex(r.residual) << ' '
        << hex(r.prepaidCharges.points) << ' ' << hex(r.prepaidCharges.prepaidInterest)
        << ' ' << hex(r.prepaidCharges.fees)
        << ' ' << hex(r.finalPrincipal) << ' ' << hex(r.interestDue) << '\n';
    out << "APR " << hex(r.apr) << '\n';
    out << "M " << r.roundingMessage << '\n';
}

std::string inputsText(const TCashInputsList& inputs) {
    std::ostringstream out;
    for (const TCashInputClass& x : inputs.items)
        out << "I " << code(x.flowKind) << ' ' << hex(x.date) << ' ' << hex(x.endDate) << ' '
            << hex(x.amount) << ' ' << x.number << ' ' << x.amountUnknown << ' '
            << x.rateUnknown << ' ' << code(x.period) << ' ' << code(x.specialSeries) << ' '
            << x.rowNumber << '\n';
    return out.str();
}

} // namespace

std::vector<GoldenCase> generatedGoldenCases() {
    std::vector<GoldenCase> cases;
    // 480 generated cases then 6 benchmark shapes, 486 in all; case i depends only on i.
    for (int i = 0; i < 480; ++i)
        cases.push_back(generated(i));
    cases.push_back(benchShape("loan 361 lines", 1, 360, Frequency::Monthly, 1264.14, false,
                               false, false));
    cases.push_back(benchShape("loan 361 lines on the 31st", 31, 360, Frequency::Monthly,
                               1264.14, false, false, false));
    cases.push_back(benchShape("rate unknown", 1, 360, Frequency::Monthly, 1264.14, true, false,
                               false));
    cases.push_back(benchShape("number counted up", 15, 360, Frequency::Monthly, 1264.14, false,
                               true, false));
    // One payment of unknown count followed by the 2057 payment.
    cases.push_back(benchShape("middle series counted down", 1, 1, Frequency::Monthly, 2000,
                               false, true, true));
    // 10950 daily payments are 30 years of 365 days.
    cases.push_back(benchShape("daily rate unknown", 1, 10950, Frequency::Daily, 39.39, true,
                               false, false));
    return cases;
}

// full writes every block in full; otherwise blocks over four lines are summarized.
std::string goldenRecord(const GoldenCase& c, bool full) {
    std::ostringstream out;
    const TComputeSettings& s = c.settings;
    out << "S " << code(s.computeMethod) << ' ' << code(s.compounding) << ' ' << s.yearLength
        << ' ' << code(s.canadianBasis) << ' ' << code(s.canadianOddDays) << ' '
        << hex(s.nominalRatePercent) << ' ' << s.rateUnknown << ' ' << hex(s.pointsPercent)
        << ' ' << s.prepaidDays << ' ' << hex(s.otherCharges) << ' ' << code(s.oddDaysPaid)
        << ' ' << code(s.shortPeriodPaid) << ' ' << code(s.roundingOption) << '\n';
    writeBlock(out, "I", inputsText(c.inputs), full);
    // The engine runs on a copy, so the AFTER block shows the inputs as the engine leaves them.
    TCashInputsList inputs = c.inputs;
    try {
        const TComputeResults r = computeCashFlow(inputs, c.settings);
        writeResults(out, r);
        out << "AFTER\n";
        writeBlock(out, "I", inputsText(inputs), full);
        std::ostringstream lines;
        for (const TTransactionClass& t : r.lines)
            writeLine(lines, t);
        writeBlock(out, "L", lines.str(), full);
    } catch (const EEngineException& e) {
        out << "E " << e.code() << ' ' << e.what() << '\n';
    }
    return out.str();
}
