#pragma once
// An SMTP server on 127.0.0.1 for one test (aiosmtpd, package python3-aiosmtpd) that keeps what
// it receives in a maildir under `folder`; stopped (its own process) when destroyed.
#include "PhpShopHost.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

class SmtpSink
{
public:
    ~SmtpSink() { stop(); }

    bool start(const QString& folder, QString* why)
    {
        mFolder = folder;
        mPort = PhpShopHost::freePort();
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.setStandardOutputFile(folder + QStringLiteral("/smtp.log"));
        mProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                        QStringLiteral("127.0.0.1:%1").arg(mPort), QStringLiteral("-c"),
                        QStringLiteral("aiosmtpd.handlers.Mailbox"), folder + QStringLiteral("/maildir")});
        for (int attempt = 0; attempt < 100 && mProcess.waitForStarted() && !PhpShopHost::listening(mPort); ++attempt)
            QThread::msleep(100);
        if (!PhpShopHost::listening(mPort)) {
            *why = QStringLiteral("aiosmtpd does not start (package python3-aiosmtpd)");
            return false;
        }
        return true;
    }

    void stop()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.terminate();
            mProcess.waitForFinished(10000);
        }
    }

    quint16 port() const { return mPort; }

    // Subjects of the messages received, sorted.
    QStringList receivedSubjects() const
    {
        QStringList subjects;
        for (QDirIterator it(mFolder + QStringLiteral("/maildir/new"), QDir::Files); it.hasNext();) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("Subject: "))
                    subjects << QString::fromUtf8(line.mid(9).trimmed());
            }
        }
        subjects.sort();
        return subjects;
    }

private:
    QString mFolder;
    QProcess mProcess;
    quint16 mPort = 0;
};
