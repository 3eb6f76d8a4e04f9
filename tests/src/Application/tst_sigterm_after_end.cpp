/*
 * Checks that SIGTERM still ends a process whose application object is already gone. The test
 * starts its own executable again, with an environment variable naming the registered child
 * function. The child prints a mark from its exit handler and sleeps; the parent waits for that
 * mark, sends the signal and looks at how the child ended.
 */
#include "tst_sigterm_after_end.h"

#include "TestRegistry.h"

#include "SessionEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

const QByteArray LINGERING_AFTER_END = "lingering";
const QByteArray LINGERED_TO_ITS_END = "ended late";
// Longer than the test waits for the process once told to end.
const int LINGERING_AFTER_END_MS = 30000;
const int SIGTERM_END_WAIT_MS = 20000;

// The program's watcher of SIGTERM installed, then the application destroyed with it; the process
// then lingers in its last steps, saying so.
int runLingeringAfterEnd(int, char**)
{
    SessionEnd::install();
    // Runs once main has returned. The raw write is unbuffered, so the mark reaches the parent
    // before the sleep begins.
    std::atexit([] {
        const QByteArray told = LINGERING_AFTER_END + '\n';
        ssize_t written = ::write(STDOUT_FILENO, told.constData(), size_t(told.size()));
        QThread::msleep(LINGERING_AFTER_END_MS);
        const QByteArray late = LINGERED_TO_ITS_END + '\n';
        written = ::write(STDOUT_FILENO, late.constData(), size_t(late.size()));
        (void)written;
    });
    return 0;
}

} // namespace

TM_REGISTER_CHILD(lingeringAfterEnd, runLingeringAfterEnd);

void TestSigtermAfterEnd::sigtermEndsALingeringProcess()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("lingeringAfterEnd"));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QByteArray output;
    const bool lingering = QTest::qWaitFor([&] {
        output += program.readAllStandardOutput();
        // Also stops waiting when the child has died early, which is why the state is checked
        // again below.
        return output.contains(LINGERING_AFTER_END) || program.state() != QProcess::Running;
    }, SIGTERM_END_WAIT_MS);
    QVERIFY2(lingering && program.state() == QProcess::Running,
             qPrintable(QStringLiteral("the program did not reach its last steps: ") + QString::fromUtf8(output)
                        + QString::fromUtf8(program.readAllStandardError().right(2000))));

    QElapsedTimer told;
    told.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(SIGTERM_END_WAIT_MS);
    const qint64 endedMs = told.elapsed();
    output += program.readAllStandardOutput();
    // The result is already stored, so this clean-up kill cannot pass for an answer to SIGTERM.
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, qPrintable(QStringLiteral("SIGTERM left unanswered %1 ms").arg(endedMs)));
    // QProcess reports death by a signal as CrashExit; a handler that called exit() would give
    // NormalExit.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QVERIFY2(!output.contains(LINGERED_TO_ITS_END), output.constData());
}
