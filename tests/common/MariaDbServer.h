#pragma once
// A private MariaDB server for one test executable: its own data folder in a temporary
// folder, reached by a Unix socket only (no network), run as the current user (root too),
// stopped by its own process in stop() or the destructor. Statements are run through the
// `mariadb` command-line client.
#include "LoopbackPorts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <unistd.h>
#include <pwd.h>

class MariaDbServer
{
public:
    ~MariaDbServer() { stop(); }

    // Also listens on a port of 127.0.0.1 (call before start()); by default the socket only.
    void listenOnTcp() { mOnTcp = true; }
    quint16 tcpPort() const { return mTcpPort; }

    // Initialises a data folder and starts the server; false with the reason when it can't.
    bool start(QString* why)
    {
        const QString server = serverProgram();
        const QString install = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
        mClient = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
        if (server.isEmpty() || install.isEmpty() || mClient.isEmpty()) {
            *why = QStringLiteral("mariadbd, mariadb-install-db or mariadb is not installed (package mariadb-server)");
            return false;
        }
        if (!mDir.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const struct passwd* user = getpwuid(geteuid());
        const QString userName = user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root");
        const QString data = mDir.filePath(QStringLiteral("db"));
        // A temporary folder of its own: servers started at the same time by parallel tests
        // must not share temporary table names in /tmp.
        const QString tmp = mDir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmp);
        QProcess init;
        init.setProcessChannelMode(QProcess::MergedChannels);
        init.start(install, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                             QStringLiteral("--tmpdir=") + tmp,
                             QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
                             QStringLiteral("--user=") + userName});
        if (!init.waitForFinished(120000) || init.exitStatus() != QProcess::NormalExit || init.exitCode() != 0) {
            *why = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(init.readAll().right(2000));
            return false;
        }
        return launch(why);
    }

    // Kills the server with SIGKILL (its own pid), as a crash would, then starts it again on
    // the same data folder (crash recovery); false with the reason when it does not come back.
    bool killAndRestart(QString* why)
    {
        if (mProcess) {
            mProcess->kill();
            mProcess->waitForFinished(30000);
            mProcess.reset();
        }
        return launch(why);
    }

    void stop()
    {
        if (!mProcess)
            return;
        mProcess->terminate(); // SIGTERM to the server's own pid: a clean shutdown
        if (!mProcess->waitForFinished(60000)) {
            mProcess->kill();
            mProcess->waitForFinished(10000);
        }
        mProcess.reset();
    }

    QString socket() const { return mDir.filePath(QStringLiteral("my.sock")); }

    // Runs a script (statements separated by ";" and new lines) as root on `database` (none
    // when empty); stops at the first failing statement. `output` holds what the client wrote
    // (tab-separated rows, or the error with the line it stopped at).
    bool run(const QString& script, const QString& database, QString* output) const
    {
        QProcess client;
        startClient(client, database);
        if (!client.waitForStarted(10000))
            return false;
        client.write(script.toUtf8());
        client.closeWriteChannel();
        client.waitForFinished(120000);
        *output = QString::fromUtf8(client.readAllStandardOutput() + client.readAllStandardError()).trimmed();
        return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }

    // Starts the command-line client as root on `database` (none when empty), reading its
    // statements from the process's input.
    void startClient(QProcess& client, const QString& database = QString()) const
    {
        // Unbuffered: a client kept open answers each statement as it ends.
        QStringList arguments = {QStringLiteral("--no-defaults"), QStringLiteral("-S"), socket(),
                                 QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("--batch"),
                                 QStringLiteral("--skip-column-names"), QStringLiteral("--unbuffered")};
        if (!database.isEmpty())
            arguments << QStringLiteral("-D") << database;
        client.start(mClient, arguments);
    }

    // Runs each statement on its own line; false with the failing statement and the server's
    // message when one fails.
    bool runStatements(const QStringList& statements, const QString& database, QString* problem) const
    {
        QString output;
        if (run(statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n"), database, &output))
            return true;
        // "ERROR 1071 (42000) at line 12: ..."
        const int at = output.indexOf(QStringLiteral(" at line "));
        const int line = at < 0 ? 0 : output.mid(at + 9).section(QLatin1Char(':'), 0, 0).toInt();
        *problem = output + (line > 0 && line <= statements.size() ? QStringLiteral("\n  in: ") + statements.at(line - 1)
                                                                   : QString());
        return false;
    }

    // The rows of a query, one string per row (columns joined by tabs); empty on failure.
    QStringList rows(const QString& query, const QString& database = QString()) const
    {
        QString output;
        if (!run(query + QStringLiteral(";\n"), database, &output) || output.isEmpty())
            return QStringList();
        return output.split(QLatin1Char('\n'));
    }

private:
    // Starts the server on the data folder made by start() and waits until it answers; on
    // another port when its own was taken meanwhile (a restart keeps it otherwise).
    bool launch(QString* why)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (mOnTcp && (mTcpPort == 0 || attempt > 0))
                mTcpPort = loopback::freeLoopbackPort();
            if (launchOnce(why))
                return true;
            if (!mOnTcp || !why->contains(QStringLiteral("Address already in use")))
                return false;
        }
        return false;
    }

    bool launchOnce(QString* why)
    {
        const struct passwd* user = getpwuid(geteuid());
        const QString userName = user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root");
        const QString data = mDir.filePath(QStringLiteral("db"));
        const QString tmp = mDir.filePath(QStringLiteral("tmp"));
        mProcess.reset(new QProcess);
        mProcess->setProcessChannelMode(QProcess::MergedChannels);
        mProcess->setStandardOutputFile(mDir.filePath(QStringLiteral("server.log")));
        const QStringList network = mOnTcp ? QStringList{QStringLiteral("--bind-address=127.0.0.1"),
                                                           QStringLiteral("--port=") + QString::number(mTcpPort)}
                                             : QStringList{QStringLiteral("--skip-networking")};
        mProcess->start(serverProgram(), QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                            QStringLiteral("--tmpdir=") + tmp, QStringLiteral("--socket=") + socket()}
                                    + network
                                    + QStringList{QStringLiteral("--user=") + userName,
                                                  QStringLiteral("--pid-file=") + mDir.filePath(QStringLiteral("my.pid"))});
        if (!mProcess->waitForStarted(10000)) {
            *why = QStringLiteral("mariadbd does not start: ") + mProcess->errorString();
            mProcess.reset();
            return false;
        }
        // Ready once the client gets an answer (a few seconds).
        QElapsedTimer timer;
        timer.start();
        QString output;
        while (timer.elapsed() < 60000) {
            if (mProcess->state() != QProcess::Running)
                break;
            if (run(QStringLiteral("SELECT 1"), QString(), &output))
                return true;
            QThread::msleep(200);
        }
        QFile log(mDir.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *why = QStringLiteral("mariadbd did not answer: ") + QString::fromLocal8Bit(log.readAll().right(2000));
        stop();
        return false;
    }

    static QString serverProgram()
    {
        const QString found = QStandardPaths::findExecutable(QStringLiteral("mariadbd"));
        if (!found.isEmpty())
            return found;
        return QFileInfo::exists(QStringLiteral("/usr/sbin/mariadbd")) ? QStringLiteral("/usr/sbin/mariadbd") : QString();
    }

    QTemporaryDir mDir;
    QString mClient;
    std::unique_ptr<QProcess> mProcess;
    bool mOnTcp = false;
    quint16 mTcpPort = 0;
};

// A session that holds every write to the server (FLUSH TABLES WITH READ LOCK) until release()
// or its end: what a test drives waits at its first write meanwhile.
class MariaDbWriteHold
{
public:
    ~MariaDbWriteHold() { release(); }

    bool take(const MariaDbServer& server, QString* why)
    {
        server.startClient(mClient);
        if (!mClient.waitForStarted(10000)) {
            *why = QStringLiteral("the mariadb client does not start");
            return false;
        }
        mClient.write("FLUSH TABLES WITH READ LOCK;\nSELECT 'held';\n");
        QByteArray answer;
        QElapsedTimer waited;
        waited.start();
        while (!answer.contains("held") && mClient.state() == QProcess::Running && waited.elapsed() < 60000) {
            mClient.waitForReadyRead(100);
            answer += mClient.readAllStandardOutput();
        }
        if (answer.contains("held"))
            return true;
        *why = QStringLiteral("no hold on the database: ") + QString::fromUtf8(answer + mClient.readAllStandardError());
        release();
        return false;
    }

    // Ending the session lets the writes go on.
    void release()
    {
        if (mClient.state() == QProcess::NotRunning)
            return;
        mClient.closeWriteChannel();
        if (!mClient.waitForFinished(10000))
            mClient.kill(); // its own pid only
        mClient.waitForFinished(10000);
    }

private:
    QProcess mClient;
};
