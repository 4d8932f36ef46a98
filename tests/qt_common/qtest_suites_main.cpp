// The program of a folder's Qt Test suites: `PROGRAM SUITE [QtTest options]` runs one suite.
#include "qtest_suites.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, QtSuiteFactory>& suites() {
    static std::map<std::string, QtSuiteFactory> all;
    return all;
}

} // namespace

bool registerQtSuite(const char* name, QtSuiteFactory factory) {
    suites().emplace(name, std::move(factory));
    return true;
}

int main(int argc, char** argv) {
    const auto found = argc > 1 ? suites().find(argv[1]) : suites().end();
    if (found == suites().end()) {
        std::fprintf(stderr, "usage: %s SUITE [QtTest options]\nsuites:", argv[0]);
        for (const auto& [name, factory] : suites())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The suite's name is not a QtTest option: QtTest sees the program name and the rest.
    argv[1] = argv[0];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = argc - 1;
    QApplication app(qtArgc, argv + 1);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    std::unique_ptr<QObject> suite = found->second();
    return QTest::qExec(suite.get(), qtArgc, argv + 1);
}
