#pragma once
// Registry of QtTest classes and child entries, without any application object: TestMain.h
// runs them under a QApplication, headless test executables under a QCoreApplication.
#include <QTemporaryDir>
#include <QtTest>

// Self-registration, for executables whose test classes are written by several hands: each
// tst_*.cpp says TM_REGISTER_TEST(TestClass) and main.cpp says TM_TEST_MAIN_REGISTERED().
// Classes run in the order of their names, so a run does not depend on link order.
#include <functional>
#include <map>
#include <memory>
#include <string>

inline std::map<std::string, std::function<std::unique_ptr<QObject>()>>& registeredTests()
{
    static std::map<std::string, std::function<std::unique_ptr<QObject>()>> tests;
    return tests;
}

struct TestRegistrar
{
    TestRegistrar(const char* name, std::function<std::unique_ptr<QObject>()> make)
    {
        registeredTests()[name] = std::move(make);
    }
};

#define TM_REGISTER_TEST(Class) \
    static const TestRegistrar tmRegistrar##Class(#Class, [] { return std::unique_ptr<QObject>(new Class); })

// A child entry: the executable run again with the environment variable TM_TEST_CHILD set to
// `Name` runs `Function` (int(int argc, char** argv), its exit code) instead of the tests, for
// tests that need a second process of the same code (crash tests killing it at random points).
inline std::map<std::string, std::function<int(int, char**)>>& registeredChildren()
{
    static std::map<std::string, std::function<int(int, char**)>> children;
    return children;
}

struct ChildRegistrar
{
    ChildRegistrar(const char* name, std::function<int(int, char**)> run) { registeredChildren()[name] = std::move(run); }
};

#define TM_REGISTER_CHILD(Name, Function) static const ChildRegistrar tmChild##Name(#Name, Function)

// A log file of the run's own, in the folder returned (its children share it): two runs of one
// program at once would otherwise read each other's lines. None when TM_LOG_FILE is set.
inline std::unique_ptr<QTemporaryDir> ownTestLogFile()
{
    if (!qEnvironmentVariableIsEmpty("TM_LOG_FILE"))
        return nullptr;
    std::unique_ptr<QTemporaryDir> folder(new QTemporaryDir);
    if (folder->isValid())
        qputenv("TM_LOG_FILE", QFile::encodeName(folder->filePath(QStringLiteral("tessaline.log"))));
    return folder;
}

// Runs the registered tests (only the class TM_TEST_CLASS names, when set, and none of those
// TM_TEST_SKIP_CLASSES names, comma-separated, left to another run), or the child entry named by
// TM_TEST_CHILD, under an application object of class App.
template <typename App>
int runRegisteredTests(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> logDir = ownTestLogFile();
    App app(argc, argv);
    const std::string child = qgetenv("TM_TEST_CHILD").toStdString();
    if (!child.empty())
        return registeredChildren().count(child) ? registeredChildren()[child](argc, argv) : 2;
    // TM_TEST_CLASS names the one class to run (its functions then given as arguments).
    const std::string only = qgetenv("TM_TEST_CLASS").toStdString();
    const QList<QByteArray> skipped = qgetenv("TM_TEST_SKIP_CLASSES").split(',');
    int status = 0;
    for (const auto& entry : registeredTests()) {
        if ((!only.empty() && entry.first != only) || skipped.contains(QByteArray(entry.first.c_str())))
            continue;
        std::unique_ptr<QObject> test = entry.second();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
