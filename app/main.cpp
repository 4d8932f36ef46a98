// tamsel: the cash-flow calculator's window.
//
//   tamsel [FILE]                     opens FILE (.tm1 or .rv5) in the calculator window
//   tamsel --print-pdf OUT.pdf FILE   writes the printed schedule of FILE to OUT.pdf
#include "main_true.h"
#include "gettext_translator.h"
#include "print_pdf.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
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
    if (wantsPrintPdf(arguments))
        return runPrintPdf(arguments);
    return TfrmMain::run(arguments);
}
