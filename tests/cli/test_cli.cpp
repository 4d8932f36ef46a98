// tamsel-cli as scripts use it: the JSON contract, the exit codes and the messages.
#include "scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun cli(const std::string& args, const std::string& locale = "en_US.UTF-8") {
    const ScopedTempDir errDir("tamsel-cli-err");
    const fs::path errFile = errDir.path() / "stderr";
    const std::string command = "TAMSEL_LOCALE=" + locale + " '" + TAMSEL_CLI + "' " + args +
                                " 2>'" + errFile.string() + "'";
    CliRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    return r;
}

std::string example(const std::string& name) {
    return std::string("'") + TAMSEL_EXAMPLES + "/" + name + "'";
}

double jsonNumber(const std::string& json, const std::string& key) {
    const std::regex re("\"" + key + "\": (-?[0-9.]+)");
    std::smatch m;
    if (!std::regex_search(json, m, re))
        return NAN;
    return std::stod(m[1]);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every value of one key in the JSON text, in order.
std::vector<double> jsonNumbers(const std::string& json, const std::string& key) {
    const std::regex re("\"" + key + "\": (-?[0-9.]+)");
    std::vector<double> out;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), re); it != std::sregex_iterator();
         ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}
} // namespace

// Every test's files live in a folder of its own that goes with the test.
class Cli : public ::testing::Test {
protected:
    const fs::path& dir() const { return m_tmp.path(); }

    // A copy of an example with one text replaced, in the test's folder.
    fs::path editedExample(const std::string& name, const std::string& from,
                           const std::string& to) const {
        std::ifstream in(std::string(TAMSEL_EXAMPLES) + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        const fs::path out = dir() / name;
        std::ofstream(out, std::ios::binary) << text;
        return out;
    }

private:
    ScopedTempDir m_tmp{"tamsel-cli"};
};

// 200,000 at 6.5 % a month over 360 months: the annuity 200,000 i / (1 - (1+i)^-360)
// with i = 0.065/12 is 1,264.136, so 1,264.14; the loan is repaid in full.
TEST_F(Cli, CalcJsonKeepsTheContractKeys) {
    const CliRun r = cli("calc " + example("mortgage-30y-payment-unknown.tm1") + " --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"\"solved\"",
                            "\"amount\"",
                            "\"number\"",
                            "\"rate\"",
                            "\"apr\"",
                            "\"totals\"",
                            "\"payments\"",
                            "\"principal\"",
                            "\"interest\"",
                            "\"rounding\"",
                            "\"residual\"",
                            "\"message\"",
                            "\"rows\"",
                            "\"line\"",
                            "\"type\"",
                            "\"event\"",
                            "\"date\"",
                            "\"period\"",
                            "\"end_date\"",
                            "\"series\"",
                            "\"lines\"",
                            "\"n\"",
                            "\"kind\"",
                            "\"advance\"",
                            "\"payment\"",
                            "\"balance\"",
                            "\"interest_paid\"",
                            "\"unpaid_interest\"",
                            "\"principal_balance\""})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_NE(r.out.find("\"solved\": {\"amount\": 1264.14, \"number\": null, \"rate\": null}"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(jsonNumber(r.out, "principal"), 200000.00);
    EXPECT_NEAR(jsonNumber(r.out, "apr"), 6.5, 0.0005);
    EXPECT_NE(r.out.find("\"date\": \"2055-01-01\""), std::string::npos);
}

TEST_F(Cli, CalcTextAndCsv) {
    const CliRun text = cli("calc " + example("mortgage-30y-payment-unknown.tm1"));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("AMORTIZATION SCHEDULE - Normal Amortization, 360 Day Year"),
              std::string::npos);
    EXPECT_NE(text.out.find("Grand  Totals"), std::string::npos);
    EXPECT_NE(text.out.find("2025 Totals"), std::string::npos);
    const CliRun csv = cli("calc " + example("mortgage-30y-payment-unknown.tm1") + " --format csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 1 + 361);
    EXPECT_NE(csv.out.find("1,2025-02-01,repayment,0.00,1264.14,1083.33,180.81,199819.19"),
              std::string::npos);
}

TEST_F(Cli, FailuresExitWithTheirStatusAndMessage) {
    // The rate and the payment both Unknown: the engine's own message, status 1.
    const fs::path both = editedExample("mortgage-30y-payment-unknown.tm1",
                                        "<NominalAnnualRate>0.065000000000000</NominalAnnualRate>",
                                        "<NominalAnnualRate>Unknown</NominalAnnualRate>");
    CliRun r = cli("calc '" + both.string() + "' --format json");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Both rate and amount can't be unknown."), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());

    // Not a document, a missing file, a bad option: status 2.
    const fs::path notXml = editedExample("mortgage-30y-payment-unknown.tm1", "<TamselCfm>", "<<<");
    r = cli("calc '" + notXml.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Bad file format."), std::string::npos) << r.err;
    EXPECT_EQ(cli("calc /nonexistent/file.tm1").status, 2);
    EXPECT_EQ(cli("calc " + example("mortgage-30y-payment-unknown.tm1") + " --format pdf").status,
              2);
    EXPECT_EQ(cli("frobnicate").status, 2);
    EXPECT_EQ(cli("").status, 2);
}

TEST_F(Cli, ExportSavesDocumentsAndTheXmlSchedule) {
    const fs::path dir = this->dir() / "export";
    fs::create_directories(dir);
    const std::string src = example("car-loan-points-odd-first.tm1");
    ASSERT_EQ(cli("export " + src + " '" + (dir / "a.rv5").string() + "'").status, 0);
    ASSERT_EQ(cli("export " + src + " '" + (dir / "a.tm1").string() + "'").status, 0);
    ASSERT_EQ(cli("export " + src + " '" + (dir / "s.xml").string() + "'").status, 0);
    std::ifstream xml(dir / "s.xml");
    std::stringstream ss;
    ss << xml.rdbuf();
    EXPECT_NE(ss.str().find("<TamselAmortizationSchedule"), std::string::npos);
    // The saved documents calculate to the same payment as the original.
    const CliRun original = cli("calc " + src + " --format json");
    for (const char* name : {"a.rv5", "a.tm1"}) {
        SCOPED_TRACE(name);
        const CliRun again = cli("calc '" + (dir / name).string() + "' --format json");
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_DOUBLE_EQ(jsonNumber(again.out, "amount"), jsonNumber(original.out, "amount"));
    }
    EXPECT_EQ(cli("export " + src + " '" + (dir / "a.pdf").string() + "'").status, 2);
    // The workbook and the document are zip containers; a folder that is not there fails
    // with the reason and exit status 1.
    for (const char* name : {"s.xlsx", "s.docx"}) {
        SCOPED_TRACE(name);
        const CliRun run = cli("export " + src + " '" + (dir / name).string() + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        std::ifstream in(dir / name, std::ios::binary);
        char magic[2] = {};
        in.read(magic, 2);
        EXPECT_EQ(std::string(magic, 2), "PK");
        const CliRun bad = cli("export " + src + " '" + (dir / "none" / name).string() + "'");
        EXPECT_EQ(bad.status, 1);
        EXPECT_FALSE(bad.err.empty());
    }
}

// The balance query. After five payments of 1,264.14 on 200,000 at 6.5 %/12 a month the
// closed form gives 200,000 (1+i)^5 - 1,264.14 ((1+i)^5 - 1)/i = 199,086.12 (199,086.11
// with each month's interest rounded to cents). Fifteen days later, 199,086.11 x 0.065 /
// 360 x 15 = 539.19 of simple interest has accrued on top.
TEST_F(Cli, BalanceOnADateAndTheDateOfABalance) {
    const std::string doc = example("mortgage-30y-payment-unknown.tm1");
    struct Case {
        const char* date;
        const char* balance;
        const char* principal;
        const char* interest;
    };
    const Case cases[] = {
        {"2025-06-01", "199086.11", "199086.11", "0.00"},
        {"2025-06-16", "199625.30", "199086.11", "539.19"},
        {"2025-01-01", "200000.00", "200000.00", "0.00"},
        {"2024-12-31", "0.00", "0.00", "0.00"},
        // The schedule ends at 0.00 on 1 January 2055 with its last payment cut to
        // 1,259.56: paid off, then and ever after.
        {"2055-01-01", "0.00", "0.00", "0.00"},
        {"2055-02-01", "0.00", "0.00", "0.00"},
        {"2060-01-01", "0.00", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const CliRun r = cli("balance " + doc + " --date " + c.date);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("balance: ") + c.balance + "\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(std::string("principal: ") + c.principal + "\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(std::string("interest: ") + c.interest + "\n"), std::string::npos)
            << r.out;
    }
    // The balance first falls to 199,086.11 or below on the fifth payment.
    CliRun r = cli("balance " + doc + " --amount 199086.11");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("date: 2025-06-01"), std::string::npos) << r.out;
    r = cli("balance " + doc + " --amount -100000");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Balance date for the amount can't be calculated."), std::string::npos);
    EXPECT_EQ(cli("balance " + doc + " --date 2025-02-30").status, 2);
    EXPECT_EQ(cli("balance " + doc).status, 2);
}

// Rule of 78 between two payments: the balance after 1 March (4,209.08) plus the next
// line's interest (42.42) for 14 of its 31 days, 19.16.
TEST_F(Cli, BalanceUnderRuleOf78) {
    const CliRun r = cli("balance " + example("rule78-loan.tm1") + " --date 2025-03-15");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("principal: 4209.08\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("interest: 19.16\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("balance: 4228.24\n"), std::string::npos) << r.out;
    const CliRun after = cli("balance " + example("rule78-loan.tm1") + " --date 2030-01-01");
    EXPECT_NE(after.out.find("balance: 0.00\n"), std::string::npos) << after.out;
}

// Every example document: it calculates; saved as .tm1 it calculates to the same output and
// saves to the same bytes again; saved as .rv5 (which carries no rounding option and opens
// with option 4, so the source is set to 4 first) it calculates to the same output; its XML
// schedule is a well-formed file with one declaration. The figures where a closed form
// exists: the annuity P i / (1 - (1+i)^-n) with i = 0.065/12, n = 360 (1,264.14); i =
// 1.02625^(1/6) - 1 (5.25 % compounded half-yearly), n = 300 (1,787.75); i = 0.01, n = 12
// (444.24). Savings: 50,000 at 4 %/12 less 1,000 a month, interest to the cent each month,
// leaves 785.26 after 54 withdrawals; the 55th is 785.26 + 2.62 = 787.88.
TEST_F(Cli, EveryExampleCalculatesAndSurvivesSaveAndExport) {
    struct Case {
        const char* file;
        const char* amount; // as the JSON prints it
        std::optional<int> number;
        std::optional<double> lastPayment;
    };
    const Case cases[] = {
        {"mortgage-30y-payment-unknown.tm1", "1264.14", {}, {}},
        {"canadian-mortgage.tm1", "1787.75", {}, {}},
        {"rule78-loan.tm1", "444.24", {}, {}},
        {"savings-number-unknown.tm1", nullptr, 55, 787.88},
        {"car-loan-points-odd-first.tm1", nullptr, {}, {}},
        {"loan-rate-change.tm1", nullptr, {}, {}},
        {"usrule-skipped-payment.tm1", nullptr, {}, {}},
        {"amount-step-series.tm1", nullptr, {}, {}},
    };
    const fs::path dir = this->dir() / "examples";
    fs::create_directories(dir);
    const auto quoted = [](const fs::path& p) { return "'" + p.string() + "'"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun json = cli("calc " + example(c.file) + " --format json");
        ASSERT_EQ(json.status, 0) << json.err;
        if (c.amount != nullptr) {
            EXPECT_NE(json.out.find(std::string("\"solved\": {\"amount\": ") + c.amount + ","),
                      std::string::npos)
                << json.out.substr(0, 200);
        }
        if (c.number) {
            EXPECT_NE(
                json.out.find("\"number\": " + std::to_string(*c.number) + ", \"rate\": null}"),
                std::string::npos)
                << json.out.substr(0, 200);
        }
        // Every amount advanced is repaid and the balance ends at zero.
        const std::vector<double> advances = jsonNumbers(json.out, "advance");
        const std::vector<double> balances = jsonNumbers(json.out, "balance");
        const std::vector<double> payments = jsonNumbers(json.out, "payment");
        ASSERT_FALSE(balances.empty());
        double advanced = 0;
        for (const double a : advances)
            advanced += a;
        EXPECT_NEAR(jsonNumber(json.out, "principal"), advanced, 0.005);
        EXPECT_NEAR(balances.back(), 0.0, 0.005);
        if (c.lastPayment) {
            EXPECT_DOUBLE_EQ(payments.back(), *c.lastPayment);
        }

        // Own flavour: the same result, and the same bytes when saved again.
        const fs::path tm1 = dir / "a.tm1";
        const fs::path tm1Again = dir / "b.tm1";
        ASSERT_EQ(cli("export " + example(c.file) + " " + quoted(tm1)).status, 0);
        ASSERT_EQ(cli("export " + quoted(tm1) + " " + quoted(tm1Again)).status, 0);
        EXPECT_EQ(cli("calc " + quoted(tm1) + " --format json").out, json.out);
        EXPECT_EQ(readFile(tm1Again), readFile(tm1));

        // Exchange flavour, from a source with the rounding option it will open with.
        const fs::path source = editedExample(c.file, "<RoundingOption>0</RoundingOption>",
                                              "<RoundingOption>4</RoundingOption>");
        const fs::path rv5 = dir / "a.rv5";
        ASSERT_EQ(cli("export " + quoted(source) + " " + quoted(rv5)).status, 0);
        const CliRun direct = cli("calc " + quoted(source) + " --format json");
        ASSERT_EQ(direct.status, 0) << direct.err;
        EXPECT_EQ(cli("calc " + quoted(rv5) + " --format json").out, direct.out);

        // The XML schedule: one declaration, then a tree any strict parser reads.
        const fs::path xml = dir / "s.xml";
        ASSERT_EQ(cli("export " + example(c.file) + " " + quoted(xml)).status, 0);
        const std::string bytes = readFile(xml);
        EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tamsel"));
        EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos) << "a second declaration";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(bytes.c_str()));
        const pugi::xml_node root = doc.child("TamselAmortizationSchedule");
        std::size_t lines = 0;
        for (pugi::xml_node n : root.children("AmortizationLine")) {
            (void)n;
            ++lines;
        }
        EXPECT_GE(lines, balances.size()); // every schedule line, plus the totals
    }
}

// Rows out of date order stop Calculate with the window's question; --sort sorts them first
// and then gives what the same rows in order give. The source swaps the last two rows of
// the rate-change example (the payments after the change ahead of the change itself).
TEST_F(Cli, RowsOutOfOrderNeedSort) {
    const std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/loan-rate-change.tm1");
    std::vector<std::pair<std::size_t, std::size_t>> events;
    for (std::size_t at = text.find("\t<Event>"); at != std::string::npos && events.size() < 10;
         at = text.find("\t<Event>", at + 1))
        events.emplace_back(at, text.find("\t</Event>\r\n", at) + 10);
    ASSERT_EQ(events.size(), 4u);
    const auto block = [&](std::size_t i) {
        return text.substr(events[i].first, events[i].second - events[i].first);
    };
    const std::string swapped =
        text.substr(0, events[2].first) + block(3) + block(2) + text.substr(events[3].second);
    const fs::path dir = this->dir() / "sort";
    fs::create_directories(dir);
    const fs::path file = dir / "swapped.tm1";
    std::ofstream(file, std::ios::binary) << swapped;

    const CliRun refused = cli("calc '" + file.string() + "' --format json");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Dates are out of order. Would you like to sort the cash flows "
                               "before calculating?"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(refused.out.empty());
    const CliRun sorted = cli("calc '" + file.string() + "' --sort --format json");
    ASSERT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_EQ(sorted.out, cli("calc " + example("loan-rate-change.tm1") + " --format json").out);
}

// The text schedule follows the document's report options: quarter totals and a fiscal year
// ending in March. Rule of 78 by hand: 12 payments of 444.24, the last 444.23, carry a
// finance charge of 11 x 444.24 + 444.23 - 5,000 = 330.87; payment k takes (13 - k)/78 of
// it (50.90, 46.66, 42.42, ...). The quarter to 31 March holds payments 1 and 2; April to
// June holds 42.42 + 38.18 + 33.94 = 114.54 of interest; the fiscal year to March 2026
// holds payments 3 to 12: 9 x 444.24 + 444.23 = 4,442.39, interest 330.87 - 97.56 = 233.31.
TEST_F(Cli, CalcTextPrintsTheTotalsTheOptionsAskFor) {
    std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/rule78-loan.tm1");
    const auto set = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    set("<IncludeQuarterlyTotals>0<", "<IncludeQuarterlyTotals>1<");
    set("<FiscalYearEndMonth>11<", "<FiscalYearEndMonth>2<"); // March, stored as month - 1
    const fs::path dir = this->dir() / "text";
    fs::create_directories(dir);
    const fs::path file = dir / "quarters.tm1";
    std::ofstream(file, std::ios::binary) << text;
    const CliRun r = cli("calc '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const char* expected[] = {
        "4th Q Totals :                 888.48     97.56     790.92  4,209.08\n",
        "1st Q Totals :               1,332.72    114.54   1,218.18  2,990.90\n",
        "2nd Q Totals :               1,332.72     76.35   1,256.37  1,734.53\n",
        "3rd Q Totals :               1,332.72     38.18   1,294.54    439.99\n",
        "4th Q Totals :                 444.23      4.24     439.99      0.00\n",
        "2026 Totals :                4,442.39    233.31   4,209.08      0.00\n",
        "Grand  Totals                5,330.87    330.87   5,000.00",
    };
    std::size_t from = 0;
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        const std::size_t at = r.out.find(line, from);
        EXPECT_NE(at, std::string::npos) << r.out; // and in this order
        if (at != std::string::npos)
            from = at;
    }
    // The March year end comes right after the quarter that closes it.
    EXPECT_NE(r.out.find("4th Q Totals :                 888.48     97.56     790.92  4,209.08\n"
                         "2025 Totals :"),
              std::string::npos);

    set("<IncludeQuarterlyTotals>1<", "<IncludeQuarterlyTotals>0<");
    set("<IncludeAnnualTotals>1<", "<IncludeAnnualTotals>0<");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const CliRun bare = cli("calc '" + file.string() + "'");
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out.find("Q Totals"), std::string::npos);
    EXPECT_EQ(bare.out.find("2025 Totals"), std::string::npos);
    EXPECT_NE(bare.out.find("Grand  Totals"), std::string::npos);
}

// Under German settings a document holds d.M.yyyy dates and decimal commas. The JSON keeps
// its numbers in the contract's form (a point, no grouping), and the text columns still line
// up although the euro sign takes three bytes of UTF-8.
TEST_F(Cli, GermanSettingsKeepTheJsonNumbersAndTheTextColumns) {
    std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/rule78-loan.tm1");
    text = std::regex_replace(text, std::regex(">([0-9]+)/([0-9]+)/([0-9]{4})<"), ">$2.$1.$3<");
    text = std::regex_replace(text, std::regex(">(-?[0-9]+)\\.([0-9]+)<"), ">$1,$2<");
    const fs::path dir = this->dir() / "de";
    fs::create_directories(dir);
    const fs::path file = dir / "de.tm1";
    std::ofstream(file, std::ios::binary) << text;

    const CliRun json = cli("calc '" + file.string() + "' --format json", "de_DE.UTF-8");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"solved\": {\"amount\": 444.24,"), std::string::npos);
    EXPECT_NE(json.out.find("\"principal\": 5000.00,"), std::string::npos);

    const CliRun r = cli("calc '" + file.string() + "'", "de_DE.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto width = [](const std::string& s) {
        std::size_t n = 0;
        for (const char c : s)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> table;
    bool inTable = false;
    for (int guard = 0; guard < 200 && std::getline(lines, line); ++guard) {
        if (line == "Cash Flow Data")
            inTable = true;
        else if (line.empty())
            inTable = false;
        else if (inTable)
            table.push_back(line);
    }
    ASSERT_EQ(table.size(), 4u) << r.out; // captions, rule, two rows
    EXPECT_NE(table[2].find("5.000,00 \xE2\x82\xAC"), std::string::npos) << table[2];
    for (const std::string& l : table) {
        SCOPED_TRACE(l);
        EXPECT_EQ(width(l), width(table[0]));
    }
}

// U.S. Rule text: a year's total row prints the period's interest accrued and principal paid
// under those captions, not under the balance columns. By hand, 10,000 at 9 %/12 with 11
// payments of 345.61 in 2025 (interest to the cent each month): interest 710.84, balance
// 6,909.13, so principal paid 10,000 - 6,909.13 = 3,090.87 and payments 11 x 345.61 =
// 3,801.71. With "TotalsOnly" the schedule rows go and the balances (unpaid interest 0,
// principal 6,909.13) fill the two balance columns of the total rows.
TEST_F(Cli, CalcTextUsRuleTotalsUnderTheirCaptions) {
    const auto tokensOf = [](const std::string& out, const std::string& label) {
        std::vector<std::string> tokens;
        const std::size_t at = out.find("\n" + label);
        if (at == std::string::npos)
            return tokens;
        std::istringstream line(
            out.substr(at + 1 + label.size(), out.find('\n', at + 1) - at - 1 - label.size()));
        std::string t;
        for (int guard = 0; guard < 20 && line >> t; ++guard)
            tokens.push_back(t);
        return tokens;
    };
    struct Case {
        const char* what;
        const char* totalsOnly;
        std::vector<std::string> year2025;
        bool detailRows;
    };
    const Case cases[] = {
        {"schedule rows and totals",
         "0",
         {"3,801.71", "710.84", "710.84", "3,090.87", "6,909.13"},
         true},
        {"totals only",
         "1",
         {"3,801.71", "710.84", "710.84", "3,090.87", "0.00", "6,909.13", "6,909.13"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = editedExample("usrule-skipped-payment.tm1", "<TotalsOnly>0<",
                                            std::string("<TotalsOnly>") + c.totalsOnly + "<");
        const CliRun r = cli("calc '" + file.string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(
            std::regex_search(r.out, std::regex("Interest Accrued +Interest Paid +"
                                                "Principal Paid +Interest +Principal +Total")))
            << r.out;
        EXPECT_EQ(tokensOf(r.out, "2025 Totals :"), c.year2025) << r.out;
        EXPECT_EQ(r.out.find("\n11              12/01/2025") != std::string::npos, c.detailRows);
        EXPECT_NE(r.out.find("\nGrand  Totals"), std::string::npos);
    }
}

// Odd days paid with the first payment: 25,000 at 7.9 %, 60 payments. The regular payment
// is the annuity 25,000 i / (1 - (1+i)^-60) with i = 0.079/12: 505.71. The 22 odd days
// (10 January to 1 February) cost 22 x 5.49 (25,000 x 0.079 / 360 = 5.486, to the cent) =
// 120.78 on top of the first payment: 626.49. The rows show that first payment on its own
// and 59 regular payments after it.
TEST_F(Cli, OddDaysWithTheFirstPaymentGetARowOfTheirOwn) {
    const fs::path doc = editedExample("car-loan-points-odd-first.tm1",
                                       "<LongInterestPmtMthd>3</LongInterestPmtMthd>",
                                       "<LongInterestPmtMthd>2</LongInterestPmtMthd>");
    const CliRun r = cli("calc '" + doc.string() + "' --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"solved\": {\"amount\": 505.71,"), std::string::npos)
        << r.out.substr(0, 200);
    EXPECT_NE(
        r.out.find("\"line\": 2, \"type\": 9, \"event\": \"Payment\", \"date\": \"2025-03-01\", "
                   "\"amount\": 626.49, \"number\": 1,"),
        std::string::npos);
    EXPECT_NE(
        r.out.find("\"line\": 3, \"type\": 9, \"event\": \"Payment\", \"date\": \"2025-04-01\", "
                   "\"amount\": 505.71, \"number\": 59,"),
        std::string::npos);
}

// A document with odd-days interest paid "With Origination" cannot be a ".rv5": it would
// reopen with other interest settings and another payment. Refused, nothing written.
TEST_F(Cli, ExportRefusesARv5ThatWouldChangeTheCashFlow) {
    const fs::path doc =
        editedExample("car-loan-points-odd-first.tm1", "<LongInterestPmtMthd>3<",
                      "<LongInterestPmtMthd>1<");
    const fs::path out = doc.parent_path() / "out.rv5";
    fs::remove(out);
    const CliRun r = cli("export '" + doc.string() + "' '" + out.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Enhanced options that are not Ravlen compatible are being used.\r\n"
                         "You must save as a TM1 file."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(cli("export '" + doc.string() + "' '" + (doc.parent_path() / "ok.tm1").string() +
                  "'")
                  .status,
              0);
}

// A balance query on a cash flow the engine refuses (a rate change under the Rule of 78)
// fails with the engine's message instead of a balance of 0.00.
TEST_F(Cli, BalanceOfACashFlowThatCannotBeCalculatedFails) {
    std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/loan-rate-change.tm1");
    text = std::regex_replace(text, std::regex("<ComputeMethod>0<"), "<ComputeMethod>1<");
    text = std::regex_replace(text, std::regex("<EventAmount />"), "<EventAmount>19767200<"
                                                                    "/EventAmount>");
    const fs::path dir = this->dir() / "bal";
    fs::create_directories(dir);
    const fs::path file = dir / "rule78-rate-change.tm1";
    std::ofstream(file, std::ios::binary) << text;
    for (const char* query : {"--date 2026-01-01", "--amount 50000"}) {
        SCOPED_TRACE(query);
        const CliRun r = cli("balance '" + file.string() + "' " + query);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Rate change event not allowed with Rule-of-78s.\n");
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// "solved" is what the calculation wrote into the row that held "Unknown".
TEST_F(Cli, SolvedHoldsWhatTheUnknownRowNowHolds) {
    // The example's payment, 1,976.72, solved at 6 % and then 7.5 % from the rate change:
    // with that payment given and the change's rate Unknown, the solve gives 7.5 % back
    // (to the rounding of the payment), not the document's 6 %.
    std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/loan-rate-change.tm1");
    text = std::regex_replace(text, std::regex("<EventAmount />"), "<EventAmount>19767200<"
                                                                    "/EventAmount>");
    text = std::regex_replace(text, std::regex("<EventRate>0.075</EventRate>"), "<EventRate />");
    const fs::path dir = this->dir() / "sol";
    fs::create_directories(dir);
    std::ofstream(dir / "rate.tm1", std::ios::binary) << text;
    CliRun r = cli("calc '" + (dir / "rate.tm1").string() + "' --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::regex solvedRate("\"solved\": \\{\"amount\": null, \"number\": null, \"rate\": "
                                "([0-9.]+)\\}");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, solvedRate)) << r.out.substr(0, 200);
    EXPECT_NEAR(std::stod(m[1]), 7.5, 0.001);
    EXPECT_NE(r.out.find("\"type\": 4, \"event\": \"Rate Change\", \"date\": \"2026-01-15\", "
                         "\"amount\": " +
                         std::string(m[1])),
              std::string::npos);

    // 200,000 at 6.5 %/12 repaid by 1,500 a month: n = -ln(1 - 200,000 i / 1,500) / ln(1 + i)
    // = 237.12 with i = 0.065/12, so 237 full payments; with the Balloon option the rest
    // is a row of its own and the series holds 237.
    text = readFile(std::string(TAMSEL_EXAMPLES) + "/mortgage-30y-payment-unknown.tm1");
    text = std::regex_replace(text, std::regex("<RoundingOption>0<"), "<RoundingOption>2<");
    text = std::regex_replace(text, std::regex("<EventAmount />"), "<EventAmount>15000000<"
                                                                    "/EventAmount>");
    text = std::regex_replace(text, std::regex("<EventNumber>360</EventNumber>"),
                              "<EventNumber />");
    std::ofstream(dir / "balloon.tm1", std::ios::binary) << text;
    r = cli("calc '" + (dir / "balloon.tm1").string() + "' --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"solved\": {\"amount\": null, \"number\": 237, \"rate\": null}"),
              std::string::npos)
        << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\"amount\": 1500, \"number\": 237,"), std::string::npos);
    EXPECT_NE(r.out.find("{\"line\": 3, \"type\": 9, \"event\": \"Payment\", \"date\": "
                         "\"2044-11-01\""),
              std::string::npos);
}

// "WholeDollarOnly": the cash-flow data prints whole units as the schedule rows do; the
// rates of the heading take the locale's decimal separator.
TEST_F(Cli, TextFollowsWholeDollarsAndTheDecimalSeparator) {
    const fs::path whole = editedExample("car-loan-points-odd-first.tm1", "<WholeDollarOnly>0<",
                                         "<WholeDollarOnly>1<");
    CliRun r = cli("calc '" + whole.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string data = r.out.substr(r.out.find("Cash Flow Data"));
    EXPECT_NE(data.find("$25,000 "), std::string::npos) << data.substr(0, 600);
    EXPECT_EQ(data.substr(0, data.find("Amortization Schedule")).find(".00"), std::string::npos)
        << data.substr(0, 600);

    std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/rule78-loan.tm1");
    text = std::regex_replace(text, std::regex(">([0-9]+)/([0-9]+)/([0-9]{4})<"), ">$2.$1.$3<");
    text = std::regex_replace(text, std::regex(">(-?[0-9]+)\\.([0-9]+)<"), ">$1,$2<");
    const fs::path de = whole.parent_path() / "de.tm1";
    std::ofstream(de, std::ios::binary) << text;
    r = cli("calc '" + de.string() + "'", "de_DE.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string heading = r.out.substr(0, r.out.find("Cash Flow Data"));
    EXPECT_NE(heading.find("12,0000%"), std::string::npos) << heading;
    EXPECT_FALSE(std::regex_search(heading, std::regex("[0-9]\\.[0-9]"))) << heading;
}

// A number or date that does not parse under the regional settings in force: the message
// says the file may come from other settings and how to choose them.
TEST_F(Cli, UnreadableNumbersHintAtTheRegionalSettings) {
    std::string text = readFile(std::string(TAMSEL_EXAMPLES) + "/rule78-loan.tm1");
    text = std::regex_replace(text, std::regex(">(-?[0-9]+)\\.([0-9]+)<"), ">$1,$2<");
    const fs::path dir = this->dir() / "hint";
    fs::create_directories(dir);
    std::ofstream(dir / "comma.tm1", std::ios::binary) << text;
    const std::string hint = "the file may have been saved under other regional settings";
    CliRun r = cli("calc '" + (dir / "comma.tm1").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is not a valid number for"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(hint), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("TAMSEL_LOCALE="), std::string::npos) << r.err;
    // A row's date in another order is a failed event: the same hint.
    text = readFile(std::string(TAMSEL_EXAMPLES) + "/rule78-loan.tm1");
    text = std::regex_replace(text, std::regex("<EventDate>2/1/2025<"), "<EventDate>13.2.2025<");
    std::ofstream(dir / "dots.tm1", std::ios::binary) << text;
    r = cli("calc '" + (dir / "dots.tm1").string() + "'");
    EXPECT_NE(r.err.find(hint), std::string::npos) << r.err;
    // Failures that no setting explains carry no hint.
    r = cli("calc /nonexistent/file.tm1");
    EXPECT_EQ(r.err.find(hint), std::string::npos) << r.err;
}

// Dates and amounts beyond what a row may hold are refused, never clamped or passed as a
// result: a series running past 12/31/9999 by the reader (as a date past 9999 would
// be), a solved amount beyond 999,999,999.99 by the engine. Each was calculated with exit
// status 0 before: 240 payments all dated 12/31/9999, a payment of 1.8 x 10^62.
TEST_F(Cli, ValuesBeyondTheRangesAreRefused) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"series-past-9999.tm1", "The series on row 2 runs past December 31, 9999."},
        {"payments-from-12-31-9999.tm1", "The series on row 2 runs past December 31, 9999."},
        {"solved-amount-beyond-largest.tm1", "Invalid inputs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = std::string("'") + TAMSEL_FIXTURES + "/" + c.file + "'";
        const CliRun r = cli("calc " + file + " --format json");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        const CliRun export_ = cli("export " + file + " '" + (dir() / "out.xml").string() + "'");
        EXPECT_NE(export_.status, 0);
    }
}

// Help and version go to stdout with status 0; a mistake prints the usage to stderr with
// status 2, as GNU programs do.
TEST_F(Cli, HelpVersionAndUnknownOptions) {
    struct Case {
        std::string args;
        int status;
        std::string out; // on stdout; stderr stays empty
    };
    const std::string mortgage = example("mortgage-30y-payment-unknown.tm1");
    const Case ok[] = {
        {"--help", 0, "usage: tamsel-cli COMMAND"},
        {"-h", 0, "TAMSEL_LOCALE"},
        {"--version", 0, "tamsel-cli 2.0g\n"},
        {"-V", 0, "tamsel-cli 2.0g\n"},
        {"calc --help", 0, "usage: tamsel-cli calc FILE [--format text|csv|json] [--sort]"},
        {"calc " + mortgage + " --help", 0, "--sort"},
        {"export --help", 0, "usage: tamsel-cli export FILE OUT"},
        {"balance -h", 0, "--amount X"},
        {"compare --help", 0, "usage: tamsel-cli compare A.tm1 B.tm1"},
        {"extra -h", 0, "--keep WHAT"},
    };
    for (const Case& c : ok) {
        SCOPED_TRACE(c.args);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
    const std::pair<std::string, std::string> bad[] = {
        {"--frobnicate", "unrecognized option '--frobnicate'"},
        {"-x", "unrecognized option '-x'"},
        {"calc " + mortgage + " --frobnicate", "unrecognized option '--frobnicate'"},
        {"export " + mortgage + " out.xml --sort", "unrecognized option '--sort'"},
        {"balance " + mortgage + " -q --date 2025-01-01", "unrecognized option '-q'"},
        {"frobnicate", "unknown command: frobnicate"},
        {"", ""},
    };
    for (const auto& [args, problem] : bad) {
        SCOPED_TRACE(args);
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: tamsel-cli calc FILE"), std::string::npos) << r.err;
    }
}

// A document saved under other regional settings: every example gives the same JSON under
// German, French and British settings as under American ones, but for "read_as", which
// names the settings it was read under (null under the file's own). Text output notes it
// on stderr. A file that reads as two cash flows is refused with the settings named.
TEST_F(Cli, ExamplesReadUnderTheirOwnSettingsEverywhere) {
    const std::string own = "\"read_as\": null,";
    const std::string us = "\"read_as\": \"en_US.UTF-8\",";
    for (const auto& e : fs::directory_iterator(TAMSEL_EXAMPLES)) {
        if (e.path().extension() != ".tm1")
            continue;
        const std::string file = "'" + e.path().string() + "'";
        const CliRun want = cli("calc " + file + " --format json");
        ASSERT_EQ(want.status, 0) << want.err;
        ASSERT_NE(want.out.find(own), std::string::npos) << want.out;
        for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8"}) {
            SCOPED_TRACE(e.path().filename().string() + " under " + locale);
            CliRun got = cli("calc " + file + " --format json", locale);
            ASSERT_EQ(got.status, 0) << got.err;
            EXPECT_EQ(got.err, "");
            const std::size_t at = got.out.find(us);
            ASSERT_NE(at, std::string::npos) << got.out.substr(0, 400);
            got.out.replace(at, us.size(), own);
            EXPECT_EQ(got.out, want.out);
        }
    }
    const CliRun text = cli("calc " + example("rule78-loan.tm1"), "de_DE.UTF-8");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.err.find("read under the regional settings en_US.UTF-8"), std::string::npos)
        << text.err;

    const fs::path ambiguous =
        editedExample("rule78-loan.tm1", "<EventDate>1/1/2025<", "<EventDate>10/11/2025<");
    std::string bytes = readFile(ambiguous);
    bytes = std::regex_replace(bytes, std::regex(">1/1/2025<"), ">10/11/2025<");
    bytes = std::regex_replace(bytes, std::regex(">2/1/2025<"), ">11/11/2025<");
    std::ofstream(ambiguous, std::ios::binary) << bytes;
    const CliRun refused = cli("calc '" + ambiguous.string() + "' --format json", "de_DE.UTF-8");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("en_US.UTF-8, en_GB.UTF-8"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("TAMSEL_LOCALE="), std::string::npos) << refused.err;
    fs::remove_all(ambiguous.parent_path());
}

// The example beside a copy at 5.5 %: the 5.5 % payment is the annuity
// 200,000 i / (1 - (1+i)^-360) with i = 0.055/12, 1,135.58; its interest is what the
// 360 payments pay beyond the 200,000.
TEST_F(Cli, CompareTwoScenarios) {
    const fs::path lower = editedExample("mortgage-30y-payment-unknown.tm1",
                                         "<NominalAnnualRate>0.065000000000000",
                                         "<NominalAnnualRate>0.055000000000000");
    const std::string args =
        "compare " + example("mortgage-30y-payment-unknown.tm1") + " '" + lower.string() + "'";
    const double i = 0.055 / 12;
    const double payment = std::round(200000 * i / (1 - std::pow(1 + i, -360)) * 100) / 100;
    ASSERT_DOUBLE_EQ(payment, 1135.58);

    CliRun r = cli(args + " --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"\"scenarios\"", "\"label\"", "\"file\"", "\"figures\"",
                            "\"payoff_date\"", "\"payments\"", "\"first_payment\"",
                            "\"regular_payment\"", "\"last_payment\"", "\"total_paid\"",
                            "\"total_interest\"", "\"apr\"", "\"difference\"", "\"payoff_months\"",
                            "\"payoff_days\"", "\"balance\"", "\"cumulative_interest\""})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_EQ(jsonNumbers(r.out, "regular_payment"), (std::vector<double>{1264.14, payment}));
    const std::vector<double> interest = jsonNumbers(r.out, "total_interest");
    ASSERT_EQ(interest.size(), 4U); // figures and difference of each scenario
    EXPECT_DOUBLE_EQ(interest[0], 255085.82);
    EXPECT_NEAR(interest[2], payment * 359 + jsonNumbers(r.out, "last_payment")[1] - 200000, 0.005);
    EXPECT_NEAR(interest[3], interest[2] - interest[0], 0.005);
    EXPECT_EQ(jsonNumbers(r.out, "payments"), (std::vector<double>{360, 360}));

    r = cli(args + " --format csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
    EXPECT_EQ(r.out.rfind("label,file,first_payment,regular_payment,payments,payoff_date,", 0), 0U);
    EXPECT_NE(r.out.find(",1135.58,1135.58,360,2055-01-01,"), std::string::npos) << r.out;

    const fs::path sheet = dir() / "compare.xlsx";
    r = cli(args + " --out '" + sheet.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Difference in total interest"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(sheet).rfind("PK", 0), 0U); // a zip container: the workbook
    EXPECT_EQ(cli(args + " --out compare.csv").status, 2);

    // Too few files, a bad format, a file that is not there, one that cannot be calculated.
    EXPECT_EQ(cli("compare " + example("mortgage-30y-payment-unknown.tm1")).status, 2);
    EXPECT_EQ(cli(args + " --format xml").status, 2);
    EXPECT_EQ(cli(args + " /nonexistent.tm1").status, 2);
    const fs::path both = editedExample("mortgage-30y-payment-unknown.tm1",
                                        "<NominalAnnualRate>0.065000000000000</NominalAnnualRate>",
                                        "<NominalAnnualRate>Unknown</NominalAnnualRate>");
    r = cli(args + " '" + both.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Both rate and amount can't be unknown."), std::string::npos) << r.err;
}

// 100 more every month from the first payment, keeping the payment: 293 payments, the last
// 812.56, 55,944.38 of interest saved (an amortization by hand with the interest rounded
// to the cent each month gives the same; see the document tests). The saved document
// calculates to the same interest.
TEST_F(Cli, ExtraPaymentsBeforeAndAfter) {
    const fs::path out = dir() / "with-extra.tm1";
    CliRun r = cli("extra " + example("mortgage-30y-payment-unknown.tm1") +
                   " --amount 100 --from 2025-02-01 --every month --keep payment --out '" +
                   out.string() + "' --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"\"before\"", "\"after\"", "\"interest_saved\"", "\"extra_payments\"",
                            "\"row_count\"", "\"out\"", "\"payoff_date\"", "\"payments\"",
                            "\"regular_payment\"", "\"last_payment\"", "\"total_interest\""})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_EQ(jsonNumbers(r.out, "payments"), (std::vector<double>{360, 293}));
    EXPECT_EQ(jsonNumbers(r.out, "last_payment"), (std::vector<double>{1259.56, 812.56}));
    EXPECT_EQ(jsonNumbers(r.out, "total_interest"), (std::vector<double>{255085.82, 199141.44}));
    EXPECT_DOUBLE_EQ(jsonNumber(r.out, "interest_saved"), 55944.38);
    EXPECT_DOUBLE_EQ(jsonNumber(r.out, "extra_payments"), 292);
    EXPECT_NE(r.out.find("\"payoff_date\": \"2049-06-01\""), std::string::npos) << r.out;

    r = cli("calc '" + out.string() + "' --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_DOUBLE_EQ(jsonNumber(r.out, "interest"), 199141.44);

    // Keeping the end date: the 348 payments after the 10,000 are 1,200.21.
    r = cli("extra " + example("mortgage-30y-payment-unknown.tm1") +
            " --amount 10000 --from 2026-01-01 --keep date --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(jsonNumbers(r.out, "regular_payment"), (std::vector<double>{1264.14, 1200.21}));
    EXPECT_DOUBLE_EQ(jsonNumber(r.out, "interest_saved"), 12238.52);
    EXPECT_NE(r.out.find("\"out\": null"), std::string::npos);

    // Text: the before and after table.
    r = cli("extra " + example("mortgage-30y-payment-unknown.tm1") +
            " --amount 100 --from 2025-02-01 --every year --times 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Interest saved"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Extra payments: 3"), std::string::npos) << r.out;
}

TEST_F(Cli, ExtraPaymentsRefuseBadPlansAndUsage) {
    const std::string mortgage = example("mortgage-30y-payment-unknown.tm1");
    const std::string usage[] = {
        "extra " + mortgage,
        "extra " + mortgage + " --amount 100",
        "extra " + mortgage + " --amount x --from 2025-02-01",
        "extra " + mortgage + " --amount 100 --from 2025-02-30",
        "extra " + mortgage + " --amount 100 --from 2025-02-01 --every week",
        "extra " + mortgage + " --amount 100 --from 2025-02-01 --keep nothing",
        "extra " + mortgage + " --amount 100 --from 2025-02-01 --times 3",
        "extra " + mortgage + " --amount 100 --from 2025-02-01 --every month --times 0",
        "extra " + mortgage + " --amount 100 --from 2025-02-01 --out plan.xlsx",
        "extra " + mortgage + " --amount 100 --from 2025-02-01 --format csv",
        "extra /nonexistent.tm1 --amount 100 --from 2025-02-01",
    };
    for (const std::string& args : usage) {
        SCOPED_TRACE(args);
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
    // A plan the loan cannot take: the window's message, status 1, nothing written.
    const fs::path out = dir() / "never.tm1";
    CliRun r = cli("extra " + mortgage + " --amount 100 --from 2060-01-01 --out '" +
                   out.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The first extra payment must fall after the loan is made"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out));
    r = cli("extra " + mortgage + " --amount -5 --from 2025-02-01");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The extra payment must be more than zero."), std::string::npos) << r.err;
}

// Documents of ordinary loans whose solve failed or came out wrong, through the command
// line as scripts run them. Each must calculate (exit 0) to the figure that was computed
// apart from the program:
// - 10,000 with 240 payments of 154.33 (the annuity at 18 %): the rate is 18 % (it exited
//   with "Can't calculate unknown rate");
// - 10,000, 100 quarterly payments of 628.99 at daily compounding: 24 % (the payment at
//   24 %), where -12,596.71 % came out with a first interest of -10,000;
// - "Reduce First" under daily compounding: the first payment is reduced below the
//   regular one (it was 156.87 against 103.59) and the residual stays within the cents
//   of the payment grown over 360 months (0.01 s(360) at 1 %, 34.9), not 116.33;
// - "No Reduction": no payment below 0 (the last was -1,438.14), the loan paid off early;
// - U.S. Rule, the loan of 360 x 600 at 1 % a month: the present value, 58,331.00, to
//   the cent the schedule's own cents settle best;
// - U.S. Rule, "No Reduction", 40 quarterly payments of 3,000: the residual within a cent
//   a payment (it was -1,066.10);
// - "First Loan" with the odd days "With First": the loan near 100,000 (it was 99,717.93)
//   and the last balance within the cents a cent of the loan moves it, 0.06;
// - U.S. Rule payment of 100,000 over 360 months at 12 %: 1,031.54 (+6.81), not 1,031.55.
TEST_F(Cli, OrdinaryLoansSolveToTheCent) {
    struct Case {
        const char* file;
        std::function<void(const std::string& json)> check;
    };
    const Case cases[] = {
        {"rate-unknown-18pct-240.tm1",
         [](const std::string& json) { EXPECT_NEAR(jsonNumber(json, "rate"), 18, 0.001); }},
        {"rate-unknown-daily-quarterly.tm1",
         [](const std::string& json) {
             EXPECT_NEAR(jsonNumber(json, "rate"), 24, 0.001);
             EXPECT_GT(jsonNumbers(json, "interest").at(2), 0); // line 1, after the totals
         }},
        {"daily-reduce-first-360.tm1",
         [](const std::string& json) {
             const std::vector<double> payments = jsonNumbers(json, "payment");
             EXPECT_LT(payments.at(1), payments.at(2));
             EXPECT_LT(std::fabs(jsonNumber(json, "residual")), 34.9);
         }},
        {"no-reduction-paid-off-early.tm1",
         [](const std::string& json) {
             const std::vector<double> payments = jsonNumbers(json, "payment");
             EXPECT_LT(payments.size(), 361u);
             EXPECT_GE(*std::min_element(payments.begin(), payments.end()), 0);
             EXPECT_NEAR(jsonNumbers(json, "balance").back(), 0, 0.001);
         }},
        {"usrule-loan-unknown-360.tm1",
         [](const std::string& json) { EXPECT_NEAR(jsonNumber(json, "amount"), 58331.00, 0.0101); }},
        {"usrule-no-reduction-loan-unknown.tm1",
         [](const std::string& json) {
             EXPECT_LE(std::fabs(jsonNumber(json, "residual")), 0.01 * 40);
         }},
        {"first-loan-odd-days-with-first.tm1",
         [](const std::string& json) {
             EXPECT_NEAR(jsonNumbers(json, "amount").at(1), 100000, 1.0); // the loan row
             EXPECT_LE(std::fabs(jsonNumbers(json, "balance").back()), 0.03);
         }},
        {"usrule-payment-cent.tm1",
         [](const std::string& json) { EXPECT_NEAR(jsonNumber(json, "amount"), 1031.54, 0.001); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r =
            cli("calc '" + std::string(TAMSEL_FIXTURES) + "/" + c.file + "' --format json");
        ASSERT_EQ(r.status, 0) << r.err;
        c.check(r.out);
    }
}

// A document of a lender convention other than the default: ¥30,000,000 at 1 % over 360
// months in whole yen, interest and payment rounded down. The closed-form payment
// 96,491.856 is ¥96,491 and month 1's interest 30,000,000 / 1200 = ¥25,000 exactly. The
// JSON names the convention. Options of `calc` override it for the run alone: in cents to
// the nearest the payment is 96,491.86, and the file keeps its bytes; the mortgage
// example's 1,264.136 rounded down is 1,264.13.
TEST_F(Cli, CalcFollowsTheDocumentsConventionsAndItsOptions) {
    const std::string fixture = std::string(TAMSEL_FIXTURES) + "/yen-whole-units-rounded-down.tm1";
    const std::string quoted = "'" + fixture + "'";
    const std::string before = readFile(fixture);

    const CliRun own = cli("calc " + quoted + " --format json");
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_NE(own.out.find("\"solved\": {\"amount\": 96491.00,"), std::string::npos);
    EXPECT_NE(own.out.find("\"conventions\": {\"interest\": \"down\", \"payment\": \"down\", "
                           "\"balance\": \"each-line\", \"unit\": \"whole-units\"}"),
              std::string::npos)
        << own.out;
    const std::vector<double> interest = jsonNumbers(own.out, "interest");
    ASSERT_GE(interest.size(), 3u);
    EXPECT_NE(std::find(interest.begin(), interest.end(), 25000.00), interest.end());
    for (double v : jsonNumbers(own.out, "balance"))
        EXPECT_EQ(v, std::floor(v)) << "a balance in whole yen";

    const CliRun cents = cli("calc " + quoted +
                             " --format json --unit cents --payment-rounding=nearest "
                             "--interest-rounding half-away");
    ASSERT_EQ(cents.status, 0) << cents.err;
    EXPECT_NE(cents.out.find("\"solved\": {\"amount\": 96491.86,"), std::string::npos);
    EXPECT_EQ(cents.out.find("\"conventions\""), std::string::npos) << "the default is not named";
    EXPECT_EQ(readFile(fixture), before);

    const CliRun down = cli("calc " + example("mortgage-30y-payment-unknown.tm1") +
                            " --format json --payment-rounding down");
    ASSERT_EQ(down.status, 0) << down.err;
    EXPECT_NE(down.out.find("\"solved\": {\"amount\": 1264.13,"), std::string::npos);

    const std::pair<std::string, std::string> bad[] = {
        {"--unit yen", "unknown value for --unit: yen"},
        {"--interest-rounding=bankers", "unknown value for --interest-rounding: bankers"},
        {"--balance", "--balance needs a value"},
    };
    for (const auto& [args, problem] : bad) {
        SCOPED_TRACE(args);
        const CliRun r = cli("calc " + quoted + " " + args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
    }
    const CliRun help = cli("calc --help");
    for (const char* option : {"--interest-rounding", "--payment-rounding", "--balance", "--unit"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}
