/*
 * Turns a calculated cash-flow document into the three outputs of `calc`: a JSON object, a CSV of
 * the schedule lines, and the printed text schedule. TSolvedKinds::of must read the document
 * before the calculation runs, because the calculation fills in the Unknown. writeJson then reads
 * the solved value back from the row or document that TSolvedKinds names. The small formatters
 * (isoDate, jsonString, money, number) are shared by every writer here and by the plan outputs.
 * The text form first builds a schedule report model and the report rows, then lays both out
 * through writeTextTable.
 */
#include "cli_output.h"

#include "masks.h"
#include "report_from_document.h"
#include "row_commands.h"
#include "report_text_export.h"
#include "schedule_columns.h"
#include "schedule_report.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

// Walks rows 1 to rowCount in order, so when several rows hold an Unknown of the same kind, the
// last one's index is kept. The tests form an else-if chain. A rate-change row with an unknown
// rate or amount counts only as a rate. A row whose number is unknown is not also checked for an
// unknown amount. The document-level rate flag seeds `rate` before any row is seen.
TSolvedKinds TSolvedKinds::of(const TbufTamsel& doc) {
    TSolvedKinds k;
    k.rate = doc.rateUnknown();
    for (int i = 1; i <= doc.rowCount(); ++i) {
        const TBufferInputClass& r = *doc.row(i);
        if (r.isRateChange() && (r.rateUnknown != 0 || r.amountIsUnknown())) {
            k.rate = true;
            k.rateRow = i;
        }
        else if (r.numberIsUnknown()) {
            k.number = true;
            k.numberRow = i;
        } else if (r.amountIsUnknown())
            k.amount = true;
    }
    return k;
}

// A serial of 0 is treated as no date and gives an empty string, which dateOrNull turns into JSON
// null. Any other serial goes through civilFromSerial and is zero-padded, so year 5, month 3, day
// 9 prints as "0005-03-09".
std::string isoDate(double serial) {
    if (serial == 0)
        return {};
    const CivilDate d = civilFromSerial(serial);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Amounts to the cent; -0.00 prints as 0.00.
std::string money(long double v) {
    char buf[64];
    // Rounds half away from zero with std::round on the value times 100, computed in double. The x
    // == 0 test is also true for -0.0, so -0.004 becomes round(-0.4) = -0.0 and prints "0.00".
    const double x = std::round(static_cast<double>(v) * 100) / 100;
    std::snprintf(buf, sizeof buf, "%.2f", x == 0 ? 0.0 : x);
    return buf;
}

std::string number(long double v) {
    // Non-finite values give the bare token null, since JSON has no literal for infinity or NaN.
    // "%.10g" drops trailing zeros, so 6.5 prints "6.5" and 1/3 prints "0.3333333333".
    if (!std::isfinite(static_cast<double>(v)))
        return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", static_cast<double>(v));
    return buf;
}

namespace {
std::string dateOrNull(double serial) {
    const std::string iso = isoDate(serial);
    return iso.empty() ? "null" : jsonString(iso);
}

// Returns an empty string for a value outside the three listed kinds, so callers always get a
// valid C string.
const char* kindName(FlowKind k) {
    switch (k) {
    case FlowKind::RateChange:
        return "rate change";
    case FlowKind::Advance:
        return "advance";
    case FlowKind::Repayment:
        return "repayment";
    }
    return "";
}

// Passes the document's user-defined loan-payment and deposit/withdrawal strings so that those
// event names are used; the last argument is empty.
std::string eventNameOf(const TbufTamsel& doc, const TBufferInputClass& r) {
    return TMasks::eventName(code(r.eventType), doc.userLoanPmtStrs(),
                             doc.userDepositWithdrawStrs(), "");
}
} // namespace

namespace {
// What the calculation wrote into the row that held "Unknown": a balloon takes a row of
// its own, so the series may hold one occurrence less than the periods counted; a rate
// change's rate is its row's, not the document's.
std::string solvedNumber(const TbufTamsel& doc, const TSolvedKinds& solved) {
    if (!solved.number)
        return "null";
    const TBufferInputClass* r = solved.numberRow ? doc.row(*solved.numberRow) : nullptr;
    // With no row index, the document's totalPeriods is reported instead of a row's number.
    return std::to_string(r != nullptr ? r->number : doc.totalPeriods());
}

std::string solvedRate(const TbufTamsel& doc, const TSolvedKinds& solved) {
    if (!solved.rate)
        return "null";
    // The amount field of a rate-change row holds its rate, so that field is what is printed.
    if (const TBufferInputClass* r = solved.rateRow ? doc.row(*solved.rateRow) : nullptr)
        return number(r->amount);
    // 0 is written while the document still reports its rate as unknown.
    return number(doc.rateUnknown() ? 0 : doc.nominalRate());
}
} // namespace

// Emits the members in a fixed order, one top-level member per line, with each element of the rows
// and lines arrays on its own line. `solved` was gathered before the calculation; everything else
// is read from the calculated document. "apr" appears both at top level and inside "disclosure",
// both from the same disclosureFigures call.
void writeJson(std::ostream& out, const TbufTamsel& doc, const TSolvedKinds& solved,
               const std::string& readAs) {
    // Each member of "solved" is null unless that kind held the Unknown; the amount is the
    // document's solvedAmount rounded to the cent.
    out << "{\n  \"solved\": {\"amount\": " << (solved.amount ? money(doc.solvedAmount()) : "null")
        << ", \"number\": " << solvedNumber(doc, solved) << ", \"rate\": " << solvedRate(doc, solved)
        << "},\n";
    out << "  \"rate\": " << number(doc.nominalRate()) << ",\n";
    const TDisclosureFigures f = doc.disclosureFigures();
    out << "  \"apr\": " << number(f.apr) << ",\n";
    out << "  \"method\": " << jsonString(std::string(computeMethodName(doc.computeMethod())))
        << ",\n";
    // An empty readAs means the file was read under the user's own settings, and it becomes null.
    out << "  \"read_as\": " << (readAs.empty() ? "null" : jsonString(readAs)) << ",\n";
    out << "  \"totals\": {\"payments\": " << money(doc.totalPayments())
        << ", \"principal\": " << money(doc.totalPrincipal())
        << ", \"interest\": " << money(doc.totalInterest()) << "},\n";
    const TPrepaidFinanceCharges& c = doc.prepaidCharges();
    out << "  \"disclosure\": {\"apr\": " << number(f.apr)
        << ", \"finance_charge\": " << money(f.financeCharge)
        << ", \"amount_financed\": " << money(f.amountFinanced)
        << ", \"total_of_payments\": " << money(f.totalOfPayments)
        << ", \"prepaid_finance_charges\": {\"points\": " << money(c.points)
        << ", \"fees\": " << money(c.fees) << ", \"prepaid_interest\": " << money(c.prepaidInterest)
        << ", \"odd_days_interest\": " << money(c.oddDaysInterest) << "}},\n";
    out << "  \"rounding\": {\"residual\": " << money(doc.roundingResidual())
        << ", \"message\": " << jsonString(doc.roundingMessage()) << "},\n";
    // Written only for a convention other than the default, so that the output of a
    // document of the default convention is what it always was.
    if (const TRoundingConvention& c = doc.convention(); !c.isDefault())
        out << "  \"conventions\": {\"interest\": "
            << jsonString(std::string(interestRoundingCode(c.interest)))
            << ", \"payment\": " << jsonString(std::string(paymentRoundingCode(c.payment)))
            << ", \"balance\": " << jsonString(std::string(balanceTrackingCode(c.balance)))
            << ", \"unit\": " << jsonString(std::string(currencyUnitCode(c.unit))) << "},\n";
    out << "  \"rows\": [";
    for (int i = 1; i <= doc.rowCount(); ++i) {
        const TBufferInputClass& r = *doc.row(i);
        // The separator is written before each element after the first, so the array has no
        // trailing comma and the closing bracket lands on its own line. A row whose amount or
        // number is still flagged unknown prints null for it. A row with a number of 1 or less
        // passes 0 as its end date, so end_date prints null.
        out << (i > 1 ? ",\n" : "\n") << "    {\"line\": " << r.lineNumber
            << ", \"type\": " << code(r.eventType)
            << ", \"event\": " << jsonString(eventNameOf(doc, r))
            << ", \"date\": " << dateOrNull(r.date)
            << ", \"amount\": " << (r.amountIsUnknown() ? "null" : number(r.amount))
            << ", \"number\": " << (r.numberIsUnknown() ? "null" : std::to_string(r.number))
            << ", \"period\": " << jsonString(std::string(frequencyName(r.period)))
            << ", \"end_date\": " << dateOrNull(r.number > 1 ? r.endDate : 0)
            << ", \"series\": " << jsonString(std::string(specialSeriesName(r.seriesShape())))
            << "}";
    }
    out << "\n  ],\n  \"lines\": [";
    const TTransactionsList& lines = doc.transactions();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TTransactionClass& t = lines[i];
        // Same separator scheme as the rows. t.rate is multiplied by 100, so a line rate of 0.065
        // prints as 6.5.
        out << (i > 0 ? ",\n" : "\n") << "    {\"n\": " << t.lineNumber
            << ", \"date\": " << dateOrNull(t.date)
            << ", \"kind\": " << jsonString(kindName(t.flowKind))
            << ", \"advance\": " << money(t.advance) << ", \"payment\": " << money(t.payment)
            << ", \"interest\": " << money(t.interest) << ", \"principal\": " << money(t.principal)
            << ", \"balance\": " << money(t.balance)
            << ", \"interest_paid\": " << money(t.interestPaid)
            << ", \"unpaid_interest\": " << money(t.unpaidInterest)
            << ", \"principal_balance\": " << money(t.principalBalance)
            << ", \"rate\": " << number(t.rate * 100) << "}";
    }
    out << "\n  ]\n}\n";
}

// The header's twelve names match the twelve fields written on each line, in the same order as the
// JSON line objects. A date serial of 0 leaves its field empty.
void writeCsv(std::ostream& out, const TbufTamsel& doc) {
    out << "n,date,kind,advance,payment,interest,principal,balance,interest_paid,"
           "unpaid_interest,principal_balance,rate\n";
    for (const TTransactionClass& t : doc.transactions())
        out << t.lineNumber << ',' << isoDate(t.date) << ',' << kindName(t.flowKind) << ','
            << money(t.advance) << ',' << money(t.payment) << ',' << money(t.interest) << ','
            << money(t.principal) << ',' << money(t.balance) << ',' << money(t.interestPaid) << ','
            << money(t.unpaidInterest) << ',' << money(t.principalBalance) << ','
            << number(t.rate * 100) << '\n';
}

// ---- Text: the printed schedule as the report model builds it ----

namespace {
// One printed column: its caption, the report field name shown on each of the four kinds of
// schedule line, and whether it is left-aligned. An empty field name leaves that cell blank.
struct TextColumn {
    std::string caption;
    std::string detail, quarter, year, grand; // report field names
    bool left = false;
};

// Copies the model's schedule columns so that writeText can pick a field for each line kind
// through a pointer to one of the four name members.
std::vector<TextColumn> textColumns(const TAmortScheduleReportClass& m) {
    std::vector<TextColumn> cols;
    for (const TScheduleColumn& c : scheduleColumns(m))
        cols.push_back({c.fullCaption(), c.detail, c.quarter, c.year, c.grand, c.leftAligned()});
    return cols;
}

// Passes only the caption and alignment on to writeTextTable, together with the cell strings
// already filled in.
void printTable(std::ostream& out, const std::vector<TextColumn>& cols,
                const std::vector<std::vector<std::string>>& lines) {
    std::vector<TTextTableColumn> columns;
    for (const TextColumn& c : cols)
        columns.push_back({c.caption, c.left});
    writeTextTable(out, columns, lines);
}

// A rate in percent with the locale's decimal separator: "6,5000%".
std::string percentText(double percent, int decimals, const std::string& separator) {
    char buf[64];
    // Formats with a fixed number of decimals, then replaces the first '.' with the regional
    // separator. For example, 0.0178 with 6 decimals and "." stays "0.017800%".
    std::snprintf(buf, sizeof buf, "%.*f", decimals, percent);
    std::string text = buf;
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, separator);
    return text + "%";
}

// buildReportRows must run first, because it fills doc.reportRows(), which is read right after;
// that is why the document is taken non-const. Of the seven columns, the last has an empty caption
// and collects notes.
void cashFlowData(std::ostream& out, TbufTamsel& doc) {
    TRowCommands commands(doc);
    commands.buildReportRows();
    std::vector<TextColumn> cols = {
        {"Event", "", "", "", "", true},  {"Date", "", "", "", "", true},
        {"Amount", "", "", "", ""},       {"Number", "", "", "", ""},
        {"Period", "", "", "", "", true}, {"End Date", "", "", "", "", true},
        {"", "", "", "", "", true}};
    std::vector<std::vector<std::string>> lines;
    for (const TReportRowClass& r : doc.reportRows().items) {
        // The last cell starts with the row's rate text. For each of the three slots, it then
        // appends any APR or special-series text with its amount, joined by two spaces. Empty
        // slots add nothing, so a row with only a rate text shows just that.
        std::string extra = r.rateText;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!r.aprTexts[i].empty())
                extra += (extra.empty() ? "" : "  ") + r.aprTexts[i] + " " + r.aprAmounts[i];
            if (!r.ssTexts[i].empty())
                extra += (extra.empty() ? "" : "  ") + r.ssTexts[i] + " " + r.ssAmounts[i];
        }
        // A row without its own description falls back to the event name, as the JSON "event"
        // does.
        lines.push_back({r.description.empty() ? eventNameOf(doc, r) : r.description, r.dateText,
                         r.amountText, r.numberText, r.periodText, r.endDateText, extra});
    }
    printTable(out, cols, lines);
}
} // namespace

// prepareScheduleReport and build must both run before the title, captions and rows are read from
// the model. The rate lines use 4 decimals for the nominal and effective rates, 6 for the periodic
// and daily ones, and 3 for the APR, each with the document's regional decimal separator.
void writeText(std::ostream& out, TbufTamsel& doc) {
    TAmortScheduleReportClass model;
    prepareScheduleReport(model, doc);
    model.build();
    out << model.title() << "\n";
    const std::string label = doc.labelText();
    if (!label.empty())
        out << label << "\n";
    out << "\n";
    const std::string& separator = doc.textFormat().regional().decimalSeparator;
    out << model.nominalRateCaption() << " " << percentText(doc.nominalRate(), 4, separator)
        << "\n";
    out << model.effectiveRateCaption() << " " << percentText(doc.effectiveRate(), 4, separator)
        << "\n";
    out << model.periodicRateCaption() << " " << percentText(doc.periodicRate(), 6, separator)
        << "\n";
    out << model.dailyRateCaption() << " " << percentText(doc.dailyRate(), 6, separator) << "\n";
    out << "Annual Percentage Rate (APR) " << percentText(doc.apr(), 3, separator) << "\n";
    // The rounding message gets a line only when there is one.
    if (!doc.roundingMessage().empty())
        out << doc.roundingMessage() << "\n";
    out << "\nCash Flow Data\n";
    cashFlowData(out, doc);
    out << "\nAmortization Schedule\n";
    std::vector<TextColumn> cols = textColumns(model);
    std::vector<std::vector<std::string>> lines;
    // Each model row may add up to five table lines, in this order: its detail line, a rate-change
    // note, then the quarter, year and grand totals. Each is added only when the row carries that
    // kind of text.
    for (const TScheduleClass& r : model.rows()) {
        // lineOf takes a pointer to one of TextColumn's four name members and reads that field
        // from the row for every column. The cell stays blank when the column has no field for
        // that line kind.
        auto lineOf = [&](auto member) {
            std::vector<std::string> l;
            for (const TextColumn& c : cols) {
                const std::string& name = c.*member;
                l.push_back(name.empty() ? std::string() : r.field(name));
            }
            return l;
        };
        // "TotalsOnly": the printed schedule leaves out the schedule rows, keeping the totals.
        const bool rowsShown = !model.input().options.totalsOnly;
        if (rowsShown && (!r.dAmortDate.empty() || !r.dAmortNo.empty()))
            lines.push_back(lineOf(&TextColumn::detail));
        // The rate-change note goes in the second column, with every other cell blank.
        if (rowsShown && !r.dRateChangeStr.empty()) {
            std::vector<std::string> l(cols.size());
            l[0] = "";
            l[1] = r.dRateChangeStr;
            lines.push_back(l);
        }
        if (!r.dQtrNo.empty())
            lines.push_back(lineOf(&TextColumn::quarter));
        if (!r.dYrNo.empty())
            lines.push_back(lineOf(&TextColumn::year));
        if (!r.dGrandNo.empty())
            lines.push_back(lineOf(&TextColumn::grand));
    }
    printTable(out, cols, lines);
}
