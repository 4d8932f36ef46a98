// tamsel-cli: the calculator for scripts.
//
//   tamsel-cli calc FILE [--format text|csv|json] [--sort] [lender conventions]
//   tamsel-cli export FILE OUT        (.xml, .xlsx, .docx, .tm1, .rv5)
//   tamsel-cli balance FILE --date YYYY-MM-DD | --amount X
//   tamsel-cli compare A.tm1 B.tm1 [C.tm1 ...] [--format text|csv|json]
//   tamsel-cli extra FILE --amount X --from YYYY-MM-DD [--every once|month|year]
//              [--times N] [--keep payment|date] [--out NEW.tm1] [--format text|json]
//   tamsel-cli --help | --version     (and COMMAND --help)
//
// Exit status: 0 success; 1 the calculation or the command failed (the window's message
// on stderr); 2 bad usage or a file that cannot be read. Help and version go to stdout;
// usage after a mistake goes to stderr, as GNU programs do.
#include "app_info_xml.h"
#include "balance_query.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "cli_output.h"
#include "cli_plans.h"
#include "comparison_report.h"
#include "report_from_document.h"
#include "engine_exceptions.h"
#include "schedule_report.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_data.h"
#include "xml_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every command returns one of these. usage() itself returns kUsage, so a parse failure can be
// reported with a single return of usage(...).
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// These synopses are shared by usage() on stderr and commandHelp() on stdout, so both show the
// same options.
constexpr const char* kCalcUsage =
    "tamsel-cli calc FILE [--format text|csv|json] [--sort]\n"
    "                 [--interest-rounding MODE] [--payment-rounding MODE]\n"
    "                 [--balance each-line|full-precision] [--unit cents|whole-units]";
constexpr const char* kExportUsage = "tamsel-cli export FILE OUT";
constexpr const char* kBalanceUsage = "tamsel-cli balance FILE --date YYYY-MM-DD | --amount X";
constexpr const char* kCompareUsage =
    "tamsel-cli compare A.tm1 B.tm1 [C.tm1 ...] [--format text|csv|json] [--out OUT.xlsx]";
constexpr const char* kExtraUsage =
    "tamsel-cli extra FILE --amount X --from YYYY-MM-DD [--every once|month|year]\n"
    "                  [--times N] [--keep payment|date] [--out NEW.tm1] [--format text|json]";

// The problem, when given, is printed first with the program prefix, and the full list of synopses
// follows in every case. main passes no problem when no command was given at all.
int usage(const std::string& problem = {}) {
    if (!problem.empty())
        std::cerr << "tamsel-cli: " << problem << "\n";
    std::cerr << "usage: " << kCalcUsage << "\n       " << kExportUsage
              << "   (OUT ending in .xml, .xlsx, .docx, .tm1 or .rv5)\n       " << kBalanceUsage
              << "\n       " << kCompareUsage << "\n       " << kExtraUsage
              << "\nTry 'tamsel-cli --help' for more information.\n";
    return kUsage;
}

// Goes to stdout and returns success, unlike the usage text after a mistake.
int help() {
    std::cout
        << "usage: tamsel-cli COMMAND FILE [OPTION]...\n"
           "Calculate cash-flow documents (.tm1, .rv5) without the window: solve the Unknown,\n"
           "print the amortization schedule, export it, query balances.\n"
           "\n"
           "Commands:\n"
           "  calc      calculate the document and print the schedule (text, CSV or JSON)\n"
           "  export    write the schedule (.xml, .xlsx, .docx) or the document (.tm1, .rv5)\n"
           "  balance   the balance on a date, or the date a balance is reached\n"
           "  compare   calculate several documents and compare payments, payoff and interest\n"
           "  extra     plan extra payments: before and after, and the document with them\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "Run 'tamsel-cli COMMAND --help' for the options of a command.\n"
           "\n"
           "Environment:\n"
           "  TAMSEL_LOCALE  the regional settings (e.g. de_DE.UTF-8) that documents are\n"
           "                 read and saved in; the process locale when unset. A document\n"
           "                 saved under other settings opens under them when only they fit.\n"
           "\n"
           "Exit status: 0 success; 1 the calculation or the command failed; 2 bad usage or a\n"
           "file that cannot be read.\n";
    return kOk;
}

// Prints the version held by TAppInfoXML to stdout.
int version() {
    std::cout << "tamsel-cli " << TAppInfoXML::kProgramVersion << "\n";
    return kOk;
}

// main checks the command before calling this, so the final else serves only `balance`. Each text
// starts with the same synopsis that usage() prints.
int commandHelp(const std::string& command) {
    if (command == "calc")
        std::cout
            << "usage: " << kCalcUsage
            << "\nOpen FILE, calculate its Unknown as the window's Calculate does, and print\n"
               "the result.\n"
               "\n"
               "  --format FORMAT  text (the printed schedule, the default), csv (the\n"
               "                   schedule lines) or json (values, rows and lines)\n"
               "  --sort           sort rows that are out of date order instead of failing\n"
               "\n"
               "Lender conventions for this run (the file is not changed; an option not\n"
               "given keeps the document's own setting):\n"
               "  --interest-rounding half-away|half-even|up|down\n"
               "                   each line's interest: half away from zero (the default),\n"
               "                   half to even, up or down\n"
               "  --payment-rounding nearest|up|down\n"
               "                   a solved payment: to the nearest unit (the default), up\n"
               "                   or down\n"
               "  --balance each-line|full-precision\n"
               "                   round every line (the default), or carry every figure\n"
               "                   and the solved payment unrounded\n"
               "  --unit cents|whole-units\n"
               "                   the currency unit amounts are rounded to\n"
               "  -h, --help       print this help and exit\n";
    else if (command == "export")
        std::cout << "usage: " << kExportUsage
                  << "\nWrite FILE's schedule or the document itself, by OUT's extension:\n"
                     "  .xml   the XML schedule export     .xlsx  a spreadsheet\n"
                     "  .docx  a word-processor document   .tm1, .rv5  the document in that flavour,\n"
                     "         with numbers and dates in the regional settings in force\n"
                     "  -h, --help  print this help and exit\n";
    else if (command == "compare")
        std::cout << "usage: " << kCompareUsage
                  << "\nCalculate each FILE as it stands (its Unknown solved first) and print the\n"
                     "scenarios side by side: first and regular payment, number of payments, payoff\n"
                     "date, total paid, total interest, APR, and the difference in total interest\n"
                     "and payoff date against the first.\n"
                     "\n"
                     "  --format FORMAT  text (a table, the default), csv (one line per scenario)\n"
                     "                   or json (with the balance and cumulative-interest series)\n"
                     "  --out OUT.xlsx   also write the table as a spreadsheet (numbers as numbers)\n"
                     "  -h, --help       print this help and exit\n";
    else if (command == "extra")
        std::cout << "usage: " << kExtraUsage
                  << "\nCalculate FILE as it stands, then with extra payments, and print both:\n"
                     "payoff date, number of payments, regular and last payment, total interest\n"
                     "and the interest saved.\n"
                     "\n"
                     "  --amount X          the extra payment\n"
                     "  --from YYYY-MM-DD   the date of the first extra payment\n"
                     "  --every WHEN        once (the default), month or year\n"
                     "  --times N           that many extra payments (month, year); until payoff\n"
                     "                      when not given\n"
                     "  --keep WHAT         payment: keep the payment, finish sooner (the default);\n"
                     "                      date: keep the end date, lower the payment\n"
                     "  --out NEW           save the document with the extra payments as rows\n"
                     "                      (.tm1 or .rv5)\n"
                     "  --format FORMAT     text (the default) or json\n"
                     "  -h, --help          print this help and exit\n";
    else
        std::cout << "usage: " << kBalanceUsage
                  << "\nCalculate FILE when it holds an Unknown, then print the balance on a date or\n"
                     "the first date the balance reaches an amount.\n"
                     "\n"
                     "  --date YYYY-MM-DD  the balance, principal and interest on that date\n"
                     "  --amount X         the date the balance reaches X\n"
                     "  -h, --help         print this help and exit\n";
    return kOk;
}

// The complaint about an argument a command does not take.
std::string unexpected(const std::string& arg) {
    // An argument that starts with '-' and is longer than one character is reported as an option,
    // so "-x" gives "unrecognized option '-x'". A lone "-" is reported as an unexpected argument.
    if (arg.rfind("-", 0) == 0 && arg.size() > 1)
        return "unrecognized option '" + arg + "'";
    return "unexpected argument: " + arg;
}

// Checks every argument, so `calc FILE --bogus --help` prints the help rather than a complaint.
// main checks this before any command parses its arguments.
bool wantsHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// extension() keeps the dot and is empty when the path has none. Lowering each byte as unsigned
// char lets "A.TM1" match ".tm1".
std::string lowerExtension(const std::filesystem::path& p) {
    std::string e = p.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

// After a number or date that did not parse: how to read the file under its own settings.
void regionalHint() {
    // A set, non-empty TAMSEL_LOCALE is named in the hint; otherwise the text speaks of the
    // current locale.
    const char* locale = std::getenv("TAMSEL_LOCALE");
    std::cerr << "tamsel-cli: the file may have been saved under other regional settings "
                 "(numbers and dates are read as "
              << (locale != nullptr && *locale != '\0' ? locale : "the current locale")
              << " writes them); select the file's own with TAMSEL_LOCALE, for example "
                 "TAMSEL_LOCALE=de_DE.UTF-8 tamsel-cli ...\n";
}

// Opens a document; events that fail are reported and left out, as the window does.
// Settings other than the user's that the file was read under go to `readAs` or, when it
// is not given, to a note on stderr.
bool openDocument(TbufTamsel& doc, const std::string& file, std::string* readAs = nullptr) {
    // The extension is checked before the file is opened. usage is printed, but the function
    // returns false, and every caller maps false to kUsage.
    const std::string ext = lowerExtension(file);
    if (ext != ".tm1" && ext != ".rv5") {
        usage("not a cash-flow document (.tm1 or .rv5): " + file);
        return false;
    }
    try {
        const TbufTamsel::OpenResult r = doc.openFromFile(file);
        // Event errors are only reported: the document still opens, and the command goes on
        // without those events.
        for (const std::string& e : r.eventErrors)
            std::cerr << "tamsel-cli: " << e << "\n";
        if (r.regionalMismatch)
            regionalHint();
        // When the caller passes a readAs pointer, it receives the settings name, even an empty
        // one, and the stderr note is skipped. calc uses this for JSON so that the name goes into
        // "read_as" instead.
        if (!r.readAs.empty() && readAs == nullptr)
            std::cerr << "tamsel-cli: " << file << ": read under the regional settings "
                      << r.readAs << ", which it was saved under\n";
        if (readAs != nullptr)
            *readAs = r.readAs;
        return true;
    } catch (const EDocumentFileError& e) {
        // The file error has its own handler so that dependsOnRegionalSettings can add the hint;
        // any other exception is reported with the file name only.
        std::cerr << "tamsel-cli: " << file << ": " << e.what() << "\n";
        if (e.dependsOnRegionalSettings())
            regionalHint();
        return false;
    } catch (const std::exception& e) {
        std::cerr << "tamsel-cli: " << file << ": " << e.what() << "\n";
        return false;
    }
}

// Runs Calculate as the window does; prints the message and returns false on failure.
bool calculate(TbufTamsel& doc, bool sort) {
    // The sort flag goes to calculateDocument. Out-of-order dates are reported with the engine's
    // question and a hint to rerun with --sort. Each failure prints to stderr and returns false,
    // which callers turn into kFailed.
    try {
        switch (calculateDocument(doc, sort)) {
        case CalculateOutcome::Calculated:
            return true;
        case CalculateOutcome::DatesOutOfOrder:
            std::cerr << kDatesOutOfOrderQuestion << "\n(run again with --sort to sort them)\n";
            return false;
        case CalculateOutcome::TooFewRows:
            std::cerr << kTooFewRowsText << "\n";
            return false;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
    // Reached when an exception was thrown, or when the outcome is none of the three listed.
    return false;
}

// The lender conventions `calc` takes for one run: each option given overrides the
// document's own setting; the file is not changed.
struct ConventionOptions {
    std::optional<InterestRounding> interest;
    std::optional<PaymentRounding> payment;
    std::optional<BalanceTracking> balance;
    std::optional<CurrencyUnit> unit;

    // value_or keeps the document's field for any option not given, so passing only --unit changes
    // only the unit.
    void applyTo(TRoundingConvention& c) const {
        c.interest = interest.value_or(c.interest);
        c.payment = payment.value_or(c.payment);
        c.balance = balance.value_or(c.balance);
        c.unit = unit.value_or(c.unit);
    }
};

// When the code is not recognised, the field is left empty and problem is set. Callers act on
// problem, not on the returned flag. A repeated option keeps its last value.
template <class E>
bool takeCode(std::optional<E>& field, std::optional<E> (*fromCode)(std::string_view),
              const std::string& option, const std::string& value, std::string& problem) {
    field = fromCode(value);
    if (!field)
        problem = "unknown value for " + option + ": " + value;
    return field.has_value();
}

// Reads `args[i]` (and its value) when it is a convention option; `problem` is set when
// its value is not one of the option's.
bool conventionOption(const std::vector<std::string>& args, std::size_t& i, ConventionOptions& o,
                      std::string& problem) {
    // Both "--unit cents" and "--unit=cents" are accepted. With '=', the name is cut at the first
    // '=' and the rest is the value, so "--balance=full-precision" gives the name "--balance".
    std::string name = args[i], value;
    const std::size_t eq = name.find('=');
    if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
    }
    const bool known = name == "--interest-rounding" || name == "--payment-rounding" ||
                       name == "--balance" || name == "--unit";
    // An unknown name returns false without consuming anything, leaving args[i] to the caller's
    // other checks.
    if (!known)
        return false;
    // Without '=', the next argument is taken as the value and i is moved past it. A name at the
    // end of the list returns true with problem set, so the caller reports it instead of reading
    // it as a file.
    if (eq == std::string::npos) {
        if (i + 1 >= args.size()) {
            problem = name + " needs a value";
            return true;
        }
        value = args[++i];
    }
    if (name == "--interest-rounding")
        takeCode(o.interest, interestRoundingFromCode, name, value, problem);
    else if (name == "--payment-rounding")
        takeCode(o.payment, paymentRoundingFromCode, name, value, problem);
    else if (name == "--balance")
        takeCode(o.balance, balanceTrackingFromCode, name, value, problem);
    else
        takeCode(o.unit, currencyUnitFromCode, name, value, problem);
    // True means the argument belonged to a convention option, whether or not its value was
    // usable.
    return true;
}

int commandCalc(const std::vector<std::string>& args) {
    std::string file, format = "text";
    bool sort = false;
    ConventionOptions conventions;
    // Arguments are read in one pass: convention options first, then --sort and --format. The
    // first argument not starting with '-' becomes the file. A second such argument, or "--format"
    // with nothing after it, is reported as unexpected.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string problem;
        if (conventionOption(args, i, conventions, problem)) {
            if (!problem.empty())
                return usage(problem);
        } else if (args[i] == "--sort")
            sort = true;
        else if (args[i] == "--format" && i + 1 < args.size())
            format = args[++i];
        else if (args[i].rfind("--format=", 0) == 0)
            format = args[i].substr(9);
        else if (file.empty() && args[i].rfind("-", 0) != 0)
            file = args[i];
        else
            return usage(unexpected(args[i]));
    }
    if (file.empty())
        return usage("calc needs a FILE");
    // The format is checked only after all arguments are read, so "--format=xml" is accepted by
    // the loop and refused here.
    if (format != "text" && format != "csv" && format != "json")
        return usage("unknown format: " + format);
    TbufTamsel doc(nullptr);
    std::string readAs;
    // readAs is collected only for JSON; the other formats get the note on stderr. A file that
    // cannot be opened exits with kUsage, not kFailed.
    if (!openDocument(doc, file, format == "json" ? &readAs : nullptr))
        return kUsage;
    // The overrides change only the document in memory, and they are applied before anything is
    // computed, so both the solved kinds and the calculation see them. calc never saves the file.
    TRoundingConvention convention = doc.convention();
    conventions.applyTo(convention);
    doc.setConvention(convention);
    // Taken before calculate, because the calculation fills in the Unknown that TSolvedKinds looks
    // for.
    const TSolvedKinds solved = TSolvedKinds::of(doc);
    if (!calculate(doc, sort))
        return kFailed;
    if (format == "json")
        writeJson(std::cout, doc, solved, readAs);
    else if (format == "csv")
        writeCsv(std::cout, doc);
    else
        writeText(std::cout, doc);
    return kOk;
}

int commandExport(const std::vector<std::string>& args) {
    // Any argument starting with '-', other than a lone "-", is refused before the count is
    // checked, so export takes no options; --help is handled in main.
    for (const std::string& a : args)
        if (a.rfind("-", 0) == 0 && a.size() > 1)
            return usage(unexpected(a));
    if (args.size() != 2)
        return usage("export needs FILE and OUT");
    const std::string& file = args[0];
    const std::filesystem::path out = args[1];
    const std::string ext = lowerExtension(out);
    // .xml, .xlsx and .docx are schedule exports and need the document calculated. .tm1 and .rv5
    // save the document as read, without calculating.
    const bool schedule = ext == ".xml" || ext == ".xlsx" || ext == ".docx";
    if (!schedule && ext != ".tm1" && ext != ".rv5")
        return usage("unknown export format: " + out.string());
    TbufTamsel doc(nullptr);
    if (!openDocument(doc, file))
        return kUsage;
    try {
        if (schedule) {
            if (!calculate(doc, false))
                return kFailed;
            if (ext == ".xml")
                exportScheduleXml(doc, out);
            else if (ext == ".xlsx")
                exportWorkbook(doc, out);
            else
                exportWordDocument(doc, out);
        } else {
            // The flavour follows OUT's extension, not FILE's, so exporting FILE.tm1 to OUT.rv5
            // converts the document.
            doc.setFileKind(ext == ".rv5" ? FileKind::Rv5 : FileKind::Tm1);
            doc.saveToFile(out);
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return kFailed;
    }
    return kOk;
}

// Reads the year, a separator, the month, a separator and the day by stream extraction, so
// single-digit parts such as 2024-1-5 are accepted. Anything left after the day, as in
// 2024-01-05x, fails the eof test. The day is bounded by daysInMonth for that year and month.
bool parseIsoDate(const std::string& text, double& serial) {
    int y = 0, m = 0, d = 0;
    char dash1 = 0, dash2 = 0;
    std::istringstream in(text);
    if (!(in >> y >> dash1 >> m >> dash2 >> d) || dash1 != '-' || dash2 != '-' || !in.eof())
        return false;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    serial = serialFromCivil(y, m, d);
    return true;
}

// Rounds to the cent half away from zero and prints two decimals, so 1500 prints "1500.00".
std::string amountText(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(std::round(v * 100) / 100));
    return buf;
}

int commandBalance(const std::vector<std::string>& args) {
    std::string file, dateText, amountArg;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--date" && i + 1 < args.size())
            dateText = args[++i];
        else if (args[i] == "--amount" && i + 1 < args.size())
            amountArg = args[++i];
        else if (file.empty() && args[i].rfind("-", 0) != 0)
            file = args[i];
        else
            return usage(unexpected(args[i]));
    }
    // Comparing the two emptiness flags rejects --date and --amount given together as well as
    // neither given.
    if (file.empty() || dateText.empty() == amountArg.empty())
        return usage("balance needs a FILE and one of --date or --amount");
    double date = 0;
    long double amount = 0;
    if (!dateText.empty() && !parseIsoDate(dateText, date))
        return usage("not a date (YYYY-MM-DD): " + dateText);
    if (!amountArg.empty()) {
        char* end = nullptr;
        // strtold must consume the whole argument and give a finite value. "1e3" is read as 1000,
        // but "1,000" stops at the comma and is refused.
        amount = std::strtold(amountArg.c_str(), &end);
        if (end == amountArg.c_str() || *end != '\0' || !std::isfinite(static_cast<double>(amount)))
            return usage("not an amount: " + amountArg);
    }
    TbufTamsel doc(nullptr);
    if (!openDocument(doc, file))
        return kUsage;
    // A cash flow with an Unknown is calculated first, as the Balance window offers.
    const TSolvedKinds unknowns = TSolvedKinds::of(doc);
    // A document with no Unknown is queried as read, without running the calculation, and rows out
    // of date order are never sorted here.
    if ((unknowns.amount || unknowns.number || unknowns.rate) && !calculate(doc, false))
        return kFailed;
    if (!dateText.empty()) {
        // The query's error text, when not empty, goes to stderr and the command fails; otherwise
        // the three figures print rounded to cents.
        const TBalanceQueryResult r = balanceOnDate(doc, date);
        if (!r.error.empty()) {
            std::cerr << r.error << "\n";
            return kFailed;
        }
        std::cout << "date: " << isoDate(date) << "\nbalance: " << amountText(r.balance)
                  << "\nprincipal: " << amountText(r.principal)
                  << "\ninterest: " << amountText(r.interest) << "\n";
        return kOk;
    }
    const TBalanceQueryResult r = dateOfBalance(doc, amount);
    if (!r.error.empty()) {
        std::cerr << r.error << "\n";
        return kFailed;
    }
    // A result date of 0 means no date was found for the amount. It is reported with the engine's
    // stock message for that case.
    if (r.date == 0) {
        std::cerr << ECashScheduleException::messageFor(1018) << "\n";
        return kFailed;
    }
    std::cout << "balance: " << amountText(amount) << "\ndate: " << isoDate(r.date) << "\n";
    return kOk;
}

// The name a scenario goes by: the first line of its label (the file names it besides).
std::string scenarioLabel(const TbufTamsel& doc) {
    return doc.labelLines().empty() ? std::string() : doc.labelLines().front();
}

int commandCompare(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string format = "text", out;
    // Every argument not starting with '-' is a file, kept in order. That order fixes the scenario
    // letters and the pairing with file names in the writers. --format and --out each take the
    // following argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format" && i + 1 < args.size())
            format = args[++i];
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i].rfind("--format=", 0) == 0)
            format = args[i].substr(9);
        else if (args[i].rfind("-", 0) != 0)
            files.push_back(args[i]);
        else
            return usage(unexpected(args[i]));
    }
    if (files.size() < 2)
        return usage("compare needs at least two FILEs");
    if (format != "text" && format != "csv" && format != "json")
        return usage("unknown format: " + format);
    // --out is checked before any file is opened, so a wrong extension costs no calculation.
    if (!out.empty() && lowerExtension(out) != ".xlsx")
        return usage("--out takes an .xlsx file: " + out);
    TScenarioComparison comparison;
    std::optional<TMasks> masks;
    // The first failing file ends the command with nothing on stdout: kUsage when it cannot be
    // opened, kFailed when comparison.add throws.
    for (const std::string& file : files) {
        TbufTamsel doc(nullptr);
        if (!openDocument(doc, file))
            return kUsage;
        try {
            comparison.add(doc, scenarioLabel(doc));
        } catch (const std::exception& e) {
            std::cerr << file << ": " << e.what() << "\n";
            return kFailed;
        }
        // Only the first file's regional settings format the spreadsheet. Because there are at
        // least two files and any failure returns early, masks is always set by the time the
        // spreadsheet is written.
        if (!masks)
            masks.emplace(doc.textFormat().regional());
    }
    if (!out.empty()) {
        // The spreadsheet gets bare file names, while the stdout output below gets the paths as
        // typed.
        std::vector<std::string> names;
        for (const std::string& f : files)
            names.push_back(std::filesystem::path(f).filename().string());
        try {
            exportComparisonWorkbook(comparison, names, *masks, out);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return kFailed;
        }
    }
    // The spreadsheet is written before the table goes to stdout, so a failed export leaves stdout
    // empty.
    if (format == "json")
        writeComparisonJson(std::cout, comparison, files);
    else if (format == "csv")
        writeComparisonCsv(std::cout, comparison, files);
    else
        writeComparisonText(std::cout, comparison, files);
    return kOk;
}

// The options of `extra` as given.
struct TExtraArgs {
    // The values are kept as typed; the defaults are the ones the help text names, and
    // commandExtra checks them.
    std::string file, amount, from, every = "once", times, keep = "payment", out,
        format = "text";
};

// Reads the options: nothing when they are usable, else the usage status.
std::optional<int> parseExtraArgs(const std::vector<std::string>& args, TExtraArgs& a) {
    // Each option name maps to the field it fills. An option takes the next argument only when
    // there is one; otherwise it falls through to the positional test and is reported as
    // unexpected. A repeated option keeps its last value.
    const std::pair<const char*, std::string*> options[] = {
        {"--amount", &a.amount}, {"--from", &a.from}, {"--every", &a.every},
        {"--times", &a.times},   {"--keep", &a.keep}, {"--out", &a.out},
        {"--format", &a.format}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool taken = false;
        for (const auto& [name, target] : options)
            if (args[i] == name && i + 1 < args.size()) {
                *target = args[++i];
                taken = true;
                break;
            }
        if (taken)
            continue;
        if (a.file.empty() && args[i].rfind("-", 0) != 0)
            a.file = args[i];
        else
            return usage(unexpected(args[i]));
    }
    // Only presence and the format are checked here. nullopt tells the caller to go on; any other
    // value is the usage status to return.
    if (a.file.empty() || a.amount.empty() || a.from.empty())
        return usage("extra needs a FILE, --amount and --from");
    if (a.format != "text" && a.format != "json")
        return usage("unknown format: " + a.format);
    return std::nullopt;
}

int commandExtra(const std::vector<std::string>& args) {
    TExtraArgs a;
    if (const std::optional<int> status = parseExtraArgs(args, a))
        return *status;
    TExtraPaymentPlan plan;
    char* end = nullptr;
    // The whole amount text must parse as a finite number.
    plan.amount = std::strtod(a.amount.c_str(), &end);
    if (end == a.amount.c_str() || *end != '\0' || !std::isfinite(plan.amount))
        return usage("not an amount: " + a.amount);
    if (!parseIsoDate(a.from, plan.from))
        return usage("not a date (YYYY-MM-DD): " + a.from);
    if (a.every == "once")
        plan.every = ExtraRepeat::Once;
    else if (a.every == "month")
        plan.every = ExtraRepeat::Monthly;
    else if (a.every == "year")
        plan.every = ExtraRepeat::Yearly;
    else
        return usage("--every takes once, month or year: " + a.every);
    if (a.keep == "payment" || a.keep == "date")
        plan.keep = a.keep == "payment" ? ExtraKeep::Payment : ExtraKeep::EndDate;
    else
        return usage("--keep takes payment or date: " + a.keep);
    // --times is refused together with --every once. When it is left out, plan.times keeps its
    // default, which the help describes as until payoff.
    if (!a.times.empty()) {
        if (plan.every == ExtraRepeat::Once)
            return usage("--times goes with --every month or year");
        const long n = std::strtol(a.times.c_str(), &end, 10);
        // The count must be a whole number from 1 to kMaxScheduleLines.
        if (end == a.times.c_str() || *end != '\0' || n < 1 || n > kMaxScheduleLines)
            return usage("--times takes a count from 1 to 32767: " + a.times);
        plan.times = static_cast<int>(n);
    }
    // An empty --out gives an empty extension too, which is why the check also requires --out to
    // be non-empty.
    const std::string outExt = lowerExtension(a.out);
    if (!a.out.empty() && outExt != ".tm1" && outExt != ".rv5")
        return usage("--out takes a .tm1 or .rv5 file: " + a.out);
    TbufTamsel doc(nullptr);
    // Every argument check, each returning kUsage, comes before the document is opened, so no
    // calculation runs on a bad command line.
    if (!openDocument(doc, a.file))
        return kUsage;
    TExtraPaymentOutcome outcome;
    try {
        // With --out, the document's rows are replaced by the plan's rows, renumbered and saved in
        // the flavour of the output extension. Only the --out path is written.
        outcome = planExtraPayments(doc, plan);
        if (!a.out.empty()) {
            doc.rows().items = outcome.rows;
            doc.renumberRows();
            doc.setFileKind(outExt == ".rv5" ? FileKind::Rv5 : FileKind::Tm1);
            doc.saveToFile(a.out);
        }
    } catch (const std::exception& e) {
        // Any failure in planning or saving exits with kFailed before anything reaches stdout.
        std::cerr << e.what() << "\n";
        return kFailed;
    }
    // The saved path is passed on so the output can name it; an empty path means no document was
    // written.
    if (a.format == "json")
        writeExtraJson(std::cout, outcome, a.out);
    else
        writeExtraText(std::cout, outcome, a.out);
    return kOk;
}

} // namespace

int main(int argc, char** argv) {
    // args leaves out the program name. The command must come first, so --help and --version count
    // as global options only in that position.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "-h")
        return help();
    if (command == "--version" || command == "-V")
        return version();
    // An unknown first word starting with '-' is reported as an option, any other as an unknown
    // command.
    if (command != "calc" && command != "export" && command != "balance" &&
        command != "compare" && command != "extra")
        return usage(command.rfind("-", 0) == 0 ? "unrecognized option '" + command + "'"
                                                 : "unknown command: " + command);
    // Per-command help wins over any other argument and is checked before the command parses them.
    if (wantsHelp(args))
        return commandHelp(command);
    if (command == "calc")
        return commandCalc(args);
    if (command == "export")
        return commandExport(args);
    if (command == "compare")
        return commandCompare(args);
    if (command == "extra")
        return commandExtra(args);
    // Every other command was matched above, so what reaches this line is balance.
    return commandBalance(args);
}
