#pragma once
// Runs several QtTest classes from one executable; fails when any of them fails.
#include <QApplication>
#include <QtTest>

#include "TestRegistry.h"

template <typename... Tests>
int runTests(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> logDir = ownTestLogFile();
    QApplication app(argc, argv);
    int status = 0;
    auto runOne = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
    (runOne(Tests()), ...);
    return status;
}

#define TM_TEST_MAIN(...) \
    int main(int argc, char** argv) { return runTests<__VA_ARGS__>(argc, argv); }

#define TM_TEST_MAIN_REGISTERED() \
    int main(int argc, char** argv) { return runRegisteredTests<QApplication>(argc, argv); }
