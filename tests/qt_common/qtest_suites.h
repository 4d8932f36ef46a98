// The Qt Test suites of one folder share one program: linking each suite against the whole
// window library took longer than compiling it. Each suite registers its test class here,
// and the program runs the suite named by its first argument in a process of its own, so
// suites keep their own environment and a fresh application.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

using QtSuiteFactory = std::function<std::unique_ptr<QObject>()>;

bool registerQtSuite(const char* name, QtSuiteFactory factory);

// Stands where a suite of its own program would have QTEST_MAIN.
#define TAMSEL_QTEST_SUITE(Class)                                                              \
    namespace {                                                                                \
    const bool registered##Class =                                                             \
        registerQtSuite(#Class, [] { return std::unique_ptr<QObject>(new Class); });           \
    }
