#include "tst_one_window.h"

#include "ProjectShop.h"

#include "DanglingRows.h"
#include "MerchantAtXServer.h"
#include "PrivateXServer.h"
#include "ProgramEnd.h"
#include "ProgramEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Gives the program's shown window the keyboard's focus, as a click on it would; whether it has it.
bool focusWindowOf(const MerchantAtXServer& at, qint64 pid)
{
    const QString window = at.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                       QString::number(pid)})
                               .section(QLatin1Char('\n'), 0, 0);
    if (!window.isEmpty())
        at.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    return at.focusOn(pid);
}

// The program started at the X server with its own log; empty, or why its window did not show.
QString startProgram(QProcess& program, QProcessEnvironment environment, const QString& log, const MerchantAtXServer& at)
{
    environment.insert(QStringLiteral("TM_LOG_FILE"), log);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    if (!program.waitForStarted(10000))
        return QStringLiteral("the program did not start");
    const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                QString::number(program.processId())};
    bool shown = false;
    if (!waitUntil(program, [&] {
            at.xdotool(search, &shown);
            return shown;
        }))
        return QStringLiteral("the project manager did not show");
    return waitUntil(program, [&] { return focusWindowOf(at, program.processId()); }) ? QString()
                                                                                       : QStringLiteral("the project manager has no focus");
}

// Whether the log at path holds `part`.
bool logHolds(const QString& path, const QString& part)
{
    return readProgramLog(path).contains(part);
}

} // namespace

void TestOneWindow::secondProgramBringsTheFirstForward()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString project = home.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
    QVERIFY(ProjectShop::instance()->closeProject());
    setLastOpenedProject(home.path(), project);

    PrivateXServer server;
    const QString display = server.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    const MerchantAtXServer at(display);
    bool xdotoolRuns = false;
    at.xdotool({QStringLiteral("version")}, &xdotoolRuns);
    QVERIFY2(xdotoolRuns, "xdotool (package xdotool) did not run");
    const QProcessEnvironment environment = programTestEnvironment(home.path(), display);
    const QString firstLog = home.filePath(QStringLiteral("first.log"));
    const QString secondLog = home.filePath(QStringLiteral("second.log"));
    const QString opened = QStringLiteral("project opened ");

    QProcess first;
    QString notStarted = startProgram(first, environment, firstLog, at);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    at.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(waitUntil(first, [&] { return logHolds(firstLog, opened); }), "the first program did not open the project");

    // The second one, on the same last project: told where it is open, it does not open it.
    QProcess second;
    notStarted = startProgram(second, environment, secondLog, at);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    QVERIFY(!at.focusOn(first.processId()));
    at.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    const QString where = QStringLiteral("is already open in another window of the program on this computer, since ");
    QVERIFY2(waitUntil(second, [&] { return logHolds(secondLog, where); }), qPrintable(readProgramLog(secondLog).right(2000)));
    QVERIFY(!logHolds(secondLog, opened));
    // Its question takes the keyboard: Return (Yes) brings the first one's window forward.
    QVERIFY(waitUntil(second, [&] { return at.focusOn(second.processId()); }));
    at.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(waitUntil(first, [&] { return at.focusOn(first.processId()); }), "the first program's window was not brought forward");
    QVERIFY(logHolds(firstLog, QStringLiteral("another program asked for the project's window")));
    QVERIFY(!logHolds(secondLog, opened));

    // The first one killed: its lock holds nothing any more, and the second one opens the project.
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(60000));
    // The X server lets its windows go after the process: their focus goes back to the root window.
    QVERIFY(waitUntil(second, [&] { return focusWindowOf(at, second.processId()); }));
    at.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(waitUntil(second, [&] { return logHolds(secondLog, opened); }), qPrintable(readProgramLog(secondLog).right(2000)));
    ::kill(pid_t(second.processId()), SIGTERM);
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QVERIFY2(ProjectShop::instance()->openProject(project, false, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
    verifyNoDanglingRows();
    QVERIFY(ProjectShop::instance()->closeProject());
}
