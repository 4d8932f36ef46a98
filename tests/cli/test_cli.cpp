// tamsel-cli as scripts use it: the JSON contract, the exit codes and the messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

CliRun cli(const std::string& args) {
    const fs::path errFile = fs::temp_directory_path() / ("tamsel-cli-err-" + std::to_string(::getpid()));
    const std::string command = std::string("TAMSEL_LOCALE=en_US.UTF-8 '") + TAMSEL_CLI + "' " +
                                args + " 2>'" + errFile.string() + "'";
    CliRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    fs::remove(errFile);
    return r;
}

std::string example(const std::string& name) {
    return std::string("'") + TAMSEL_EXAMPLES + "/" + name + "'";
}

// A copy of an example with one text replaced, in a fresh folder.
fs::path editedExample(const std::string& name, const std::string& from, const std::string& to) {
    std::ifstream in(std::string(TAMSEL_EXAMPLES) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    const fs::path dir = fs::temp_directory_path() / ("tamsel-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / name;
    std::ofstream(out, std::ios::binary) << text;
    return out;
}

double jsonNumber(const std::string& json, const std::string& key) {
    const std::regex re("\"" + key + "\": (-?[0-9.]+)");
    std::smatch m;
    if (!std::regex_search(json, m, re)) return NAN;
    return std::stod(m[1]);
}
} // namespace

// 200,000 at 6.5 % a month over 360 months: the annuity 200,000 i / (1 - (1+i)^-360)
// with i = 0.065/12 is 1,264.136, so 1,264.14; the loan is repaid in full.
TEST(Cli, CalcJsonKeepsTheContractKeys) {
    const CliRun r = cli("calc " + example("mortgage-30y-payment-unknown.tm1") + " --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"\"solved\"", "\"amount\"", "\"number\"", "\"rate\"", "\"apr\"",
                            "\"totals\"", "\"payments\"", "\"principal\"", "\"interest\"",
                            "\"rounding\"", "\"residual\"", "\"message\"", "\"rows\"", "\"line\"",
                            "\"type\"", "\"event\"", "\"date\"", "\"period\"", "\"end_date\"",
                            "\"series\"", "\"lines\"", "\"n\"", "\"kind\"", "\"advance\"",
                            "\"payment\"", "\"balance\"", "\"interest_paid\"",
                            "\"unpaid_interest\"", "\"principal_balance\""})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_NE(r.out.find("\"solved\": {\"amount\": 1264.14, \"number\": null, \"rate\": null}"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(jsonNumber(r.out, "principal"), 200000.00);
    EXPECT_NEAR(jsonNumber(r.out, "apr"), 6.5, 0.0005);
    EXPECT_NE(r.out.find("\"date\": \"2055-01-01\""), std::string::npos);
}

TEST(Cli, CalcTextAndCsv) {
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

TEST(Cli, FailuresExitWithTheirStatusAndMessage) {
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
    EXPECT_EQ(cli("calc " + example("mortgage-30y-payment-unknown.tm1") + " --format pdf").status, 2);
    EXPECT_EQ(cli("frobnicate").status, 2);
    EXPECT_EQ(cli("").status, 2);
}

TEST(Cli, ExportSavesDocumentsAndTheXmlSchedule) {
    const fs::path dir = fs::temp_directory_path() / ("tamsel-cli-export-" + std::to_string(::getpid()));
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
    fs::remove_all(dir);
}

// The balance query. After five payments of 1,264.14 on 200,000 at 6.5 %/12 a month the
// closed form gives 200,000 (1+i)^5 - 1,264.14 ((1+i)^5 - 1)/i = 199,086.12 (199,086.11
// with each month's interest rounded to cents). Fifteen days later, 199,086.11 x 0.065 /
// 360 x 15 = 539.19 of simple interest has accrued on top.
TEST(Cli, BalanceOnADateAndTheDateOfABalance) {
    const std::string doc = example("mortgage-30y-payment-unknown.tm1");
    struct Case { const char* date; const char* balance; const char* principal; const char* interest; };
    const Case cases[] = {
        {"2025-06-01", "199086.11", "199086.11", "0.00"},
        {"2025-06-16", "199625.30", "199086.11", "539.19"},
        {"2025-01-01", "200000.00", "200000.00", "0.00"},
        {"2024-12-31", "0.00", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const CliRun r = cli("balance " + doc + " --date " + c.date);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("balance: ") + c.balance + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("principal: ") + c.principal + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("interest: ") + c.interest + "\n"), std::string::npos) << r.out;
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
TEST(Cli, BalanceUnderRuleOf78) {
    const CliRun r = cli("balance " + example("rule78-loan.tm1") + " --date 2025-03-15");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("principal: 4209.08\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("interest: 19.16\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("balance: 4228.24\n"), std::string::npos) << r.out;
    const CliRun after = cli("balance " + example("rule78-loan.tm1") + " --date 2030-01-01");
    EXPECT_NE(after.out.find("balance: 0.00\n"), std::string::npos) << after.out;
}
