// tamsel: the cash-flow calculator's window.
//
//   tamsel [FILE]     opens FILE (.tm1 or .rv5) in the calculator window
#include "main_true.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setOrganizationName(QStringLiteral("Mirrowan Software"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return TfrmMain::run(arguments);
}
