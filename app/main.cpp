// tamsel: the cash-flow calculator's window.
//
//   tamsel [FILE]                     opens FILE (.tm1 or .rv5) in the calculator window
//   tamsel --print-pdf OUT.pdf FILE   writes the printed schedule of FILE to OUT.pdf
//   tamsel --help | --version         print to stdout and exit 0
//
// An option the program does not know prints the usage to stderr and exits 2, as GNU
// programs do. Qt's own options (-platform, -style, ...) are passed on to Qt.
#include "app_info_xml.h"
#include "shell/main_true.h"
#include "shell/gettext_translator.h"
#include "report_windows/print_pdf.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <array>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* kUsage = "usage: tamsel [FILE]\n"
                               "       tamsel --print-pdf OUT.pdf FILE\n"
                               "       tamsel --help | --version\n";

constexpr const char* kHelp =
    "Open the cash-flow calculator for loans, savings and investments: list the cash\n"
    "events, mark one value Unknown, and Calculate solves it, builds the amortization\n"
    "schedule and computes the APR.\n"
    "\n"
    "  FILE                     a cash-flow document (.tm1 or .rv5) to open\n"
    "  --print-pdf OUT.pdf FILE write the printed schedule of FILE to OUT.pdf without\n"
    "                           showing a window\n"
    "  -h, --help               print this help and exit\n"
    "  -V, --version            print the version and exit\n"
    "Qt's standard options (-platform NAME, -style NAME, ...) are accepted too.\n"
    "\n"
    "Environment:\n"
    "  TAMSEL_LOCALE    regional settings for amounts, rates and dates (e.g. de_DE.UTF-8);\n"
    "                   a document saved under other settings opens under them when\n"
    "                   only they fit, and the status bar says so\n"
    "  TAMSEL_DATA_DIR  the folder of the settings file Tamsel.xml\n"
    "  TAMSEL_RUNTIME_DIR  where running instances offer their documents to each\n"
    "                   other's Compare (default: tamsel-documents in the runtime folder)\n"
    "\n"
    "Command-line calculations without a window: tamsel-cli --help.\n";

// Qt's own options; the first group takes a value ("-style fusion" or "-style=fusion").
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "style", "stylesheet", "session", "display", "geometry",
    "title", "name"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb", "sync", "qmljsdebugger"};

enum class Action { Run, Help, Version, Error };

struct CommandLine {
    Action action = Action::Run;
    std::string problem; // for Action::Error
};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Looks at the options before Qt sees them, so that help, version and mistakes need no
// display.
CommandLine readCommandLine(int argc, char* argv[]) {
    int operands = 0;
    bool printPdf = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            operands += argc - i - 1;
            break;
        }
        if (arg == "--help" || arg == "-h")
            return {Action::Help, {}};
        if (arg == "--version" || arg == "-V")
            return {Action::Version, {}};
        if (arg == "--print-pdf") {
            printPdf = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            ++operands;
            continue;
        }
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (among(kQtOptionsWithValue, name)) {
            if (!valueAttached)
                ++i;
            continue;
        }
        if (among(kQtFlags, name))
            continue;
        return {Action::Error, "unrecognized option '" + std::string(arg) + "'"};
    }
    // --print-pdf checks its own two operands.
    if (!printPdf && operands > 1)
        return {Action::Error, "only one FILE can be opened"};
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    const CommandLine commandLine = readCommandLine(argc, argv);
    switch (commandLine.action) {
    case Action::Help:
        std::cout << kUsage << "\n" << kHelp;
        return 0;
    case Action::Version:
        std::cout << "tamsel " << TAppInfoXML::kProgramVersion << "\n";
        return 0;
    case Action::Error:
        std::cerr << "tamsel: " << commandLine.problem << "\n"
                  << kUsage << "Try 'tamsel --help' for more information.\n";
        return 2;
    case Action::Run:
        break;
    }
    bool printPdf = false;
    for (int i = 1; i < argc; ++i)
        printPdf = printPdf || QByteArray(argv[i]) == "--print-pdf";
    // Printing to a file needs no screen: without one the program still runs.
    if (printPdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setOrganizationName(QStringLiteral("Mirrowan Software"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tamsel"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tamsel-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    installTranslations(app);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    arguments.removeAll(QStringLiteral("--"));
    if (wantsPrintPdf(arguments))
        return runPrintPdf(arguments);
    return TfrmMain::run(arguments);
}
