/*
 * Formats the results of `compare` and `extra` as JSON, CSV and fixed-width text, using the money,
 * number, isoDate and jsonString formatters from cli_output. The comparison writers take the
 * scenarios together with the file list and pair them by index. They print an empty file name for
 * a scenario with no matching entry. The text table asks comparisonValueKind how each comparison
 * line's value is to be shown.
 */
#include "cli_plans.h"

#include "cli_output.h"

#include <cstdio>
#include <iomanip>

namespace {

// Unlike the dates in writeJson, the payoff date is always a quoted string, so a serial of 0
// prints as "" instead of null.
std::string figuresJson(const TLoanFigures& f) {
    return "{\"payoff_date\": " + jsonString(isoDate(f.payoffDate)) +
           ", \"payments\": " + std::to_string(f.payments) +
           ", \"first_payment\": " + money(f.firstPayment) +
           ", \"regular_payment\": " + money(f.regularPayment) +
           ", \"last_payment\": " + money(f.lastPayment) + ", \"total_paid\": " + money(f.totalPaid) +
           ", \"total_interest\": " + money(f.totalInterest) + ", \"apr\": " + number(f.apr) + "}";
}

// Each point becomes an object of its ISO date and its value rounded to the cent; an empty series
// gives "[]".
std::string seriesJson(const std::vector<TDatedValue>& points) {
    std::string s = "[";
    for (std::size_t i = 0; i < points.size(); ++i)
        s += (i ? ", " : "") + std::string("{\"date\": ") + jsonString(isoDate(points[i].date)) +
             ", \"value\": " + money(points[i].value) + "}";
    return s + "]";
}

// A field holding a comma, a double quote or a newline is wrapped in quotes with inner quotes
// doubled, so a"b,c becomes "a""b,c". Any other field is written as is.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// The plus sign is added only above 0.004, so 0.003 prints as "0.00" and 12.5 as "+12.50".
std::string signedMoney(double v) {
    const std::string m = money(v);
    return v > 0.004 ? "+" + m : m;
}

// A figure of the comparison as the text table shows it.
std::string figureText(const TScenario& s, ComparisonLine line) {
    // Every comparison line yields a double from comparisonValue, and its kind decides the form.
    // Counts are truncated toward zero, and only the payoff difference gets a "+" when positive,
    // so a value of 3 prints "+3". Percentages use three decimals and a spaced sign, so 6.125
    // prints "6.125 %". A date of 0 prints empty.
    const double v = comparisonValue(s, line);
    switch (comparisonValueKind(line)) {
    case ComparisonValueKind::Text:
        return s.label;
    case ComparisonValueKind::Amount:
        return line == ComparisonLine::InterestDifference ? signedMoney(v) : money(v);
    case ComparisonValueKind::Count:
        return (line == ComparisonLine::PayoffDifference && v > 0 ? "+" : "") +
               std::to_string(static_cast<long long>(v));
    case ComparisonValueKind::Date:
        return isoDate(v);
    case ComparisonValueKind::Percent: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f %%", v);
        return buf;
    }
    }
    return {};
}

// One line of the text tables: a caption and a column per value.
void textLine(std::ostream& out, const std::string& caption, const std::vector<std::string>& values) {
    // The caption is padded to 30 characters and left-aligned, and each value is right-aligned in
    // 16. setw pads but never cuts, so a longer text pushes the following columns to the right.
    out << std::left << std::setw(30) << caption << std::right;
    for (const std::string& v : values)
        out << std::setw(16) << v;
    out << "\n";
}

} // namespace

void writeComparisonJson(std::ostream& out, const TScenarioComparison& c,
                         const std::vector<std::string>& files) {
    // Scenarios are written in the comparison's order. Each object spans several lines, with the
    // figures, the differences and the two dated series nested in it.
    out << "{\n  \"scenarios\": [";
    for (std::size_t i = 0; i < c.scenarios().size(); ++i) {
        const TScenario& s = c.scenarios()[i];
        out << (i ? ",\n    " : "\n    ") << "{\"label\": " << jsonString(s.label)
            << ", \"file\": " << jsonString(i < files.size() ? files[i] : std::string())
            << ",\n     \"figures\": " << figuresJson(s.figures)
            << ",\n     \"difference\": {\"total_interest\": " << money(s.interestDifference)
            << ", \"payoff_months\": " << s.payoffDifferenceMonths
            << ", \"payoff_days\": " << s.payoffDifferenceDays << "}"
            << ",\n     \"balance\": " << seriesJson(s.balance)
            << ",\n     \"cumulative_interest\": " << seriesJson(s.cumulativeInterest) << "}";
    }
    out << "\n  ]\n}\n";
}

void writeComparisonCsv(std::ostream& out, const TScenarioComparison& c,
                        const std::vector<std::string>& files) {
    out << "label,file,first_payment,regular_payment,payments,payoff_date,total_paid,"
           "total_interest,apr,interest_difference,payoff_difference_months\n";
    for (std::size_t i = 0; i < c.scenarios().size(); ++i) {
        const TScenario& s = c.scenarios()[i];
        const TLoanFigures& f = s.figures;
        out << csvField(s.label) << ',' << csvField(i < files.size() ? files[i] : std::string())
            << ',' << money(f.firstPayment) << ',' << money(f.regularPayment) << ','
            << f.payments << ',' << isoDate(f.payoffDate) << ',' << money(f.totalPaid) << ','
            << money(f.totalInterest) << ',' << number(f.apr) << ','
            << money(s.interestDifference) << ',' << s.payoffDifferenceMonths << '\n';
    }
}

void writeComparisonText(std::ostream& out, const TScenarioComparison& c,
                         const std::vector<std::string>& files) {
    // Columns are headed by letters, starting with A for the first scenario. The letter wraps
    // after Z, so a 27th scenario is headed A again. The label line is left out of the table and
    // shown in the key printed after it, which pairs each letter with its file and, when present,
    // its label in parentheses.
    std::vector<std::string> heads;
    for (std::size_t i = 0; i < c.scenarios().size(); ++i)
        heads.push_back(std::string(1, static_cast<char>('A' + i % 26)));
    textLine(out, "", heads);
    const auto row = [&](const std::string& caption, auto value) {
        std::vector<std::string> v;
        for (const TScenario& s : c.scenarios())
            v.push_back(value(s));
        textLine(out, caption, v);
    };
    for (const TComparisonLineInfo& info : kComparisonLines)
        if (info.line != ComparisonLine::Label)
            row(info.caption, [&](const TScenario& s) { return figureText(s, info.line); });
    out << "\n";
    for (std::size_t i = 0; i < c.scenarios().size(); ++i)
        out << heads[i] << ": " << (i < files.size() ? files[i] : std::string())
            << (c.scenarios()[i].label.empty() ? "" : " (" + c.scenarios()[i].label + ")") << "\n";
}

// row_count gives how many rows the plan produced, and "out" is null when nothing was saved.
void writeExtraJson(std::ostream& out, const TExtraPaymentOutcome& o, const std::string& saved) {
    out << "{\n  \"before\": " << figuresJson(o.before) << ",\n  \"after\": " << figuresJson(o.after)
        << ",\n  \"interest_saved\": " << money(o.interestSaved)
        << ",\n  \"extra_payments\": " << o.extraPayments
        << ",\n  \"row_count\": " << o.rows.size()
        << ",\n  \"out\": " << (saved.empty() ? "null" : jsonString(saved)) << "\n}\n";
}

void writeExtraText(std::ostream& out, const TExtraPaymentOutcome& o, const std::string& saved) {
    // The "Interest saved" row leaves the Before column blank, and the Saved line appears only
    // when a document was written.
    textLine(out, "", {"Before", "After"});
    textLine(out, "Payoff date", {isoDate(o.before.payoffDate), isoDate(o.after.payoffDate)});
    textLine(out, "Number of payments",
             {std::to_string(o.before.payments), std::to_string(o.after.payments)});
    textLine(out, "Regular payment", {money(o.before.regularPayment), money(o.after.regularPayment)});
    textLine(out, "Last payment", {money(o.before.lastPayment), money(o.after.lastPayment)});
    textLine(out, "Total interest", {money(o.before.totalInterest), money(o.after.totalInterest)});
    textLine(out, "Interest saved", {"", money(o.interestSaved)});
    out << "Extra payments: " << o.extraPayments << "\n";
    if (!saved.empty())
        out << "Saved: " << saved << "\n";
}
