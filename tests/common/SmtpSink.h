#pragma once
// An SMTP server on 127.0.0.1 that keeps what it receives (aiosmtpd, package python3-aiosmtpd) in
// a maildir of a given folder, for tests of the shop's e-mails. Stopped by its own pid (stop()
// or destructor).
//
//   SmtpSink sink;
//   if (!sink.start(dir.path(), &why)) TM_MISSING(...);
//   ... port() ... messages({"To", "Subject"})
#include "PhpShopHost.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QThread>

class SmtpSink
{
public:
    ~SmtpSink() { stop(); }

    // Listens once it answers; its log is logPath().
    bool start(const QString& folder, QString* why)
    {
        mFolder = folder;
        mPort = PhpShopHost::freePort();
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.setStandardOutputFile(logPath());
        mProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                        QStringLiteral("127.0.0.1:%1").arg(mPort), QStringLiteral("-c"),
                        QStringLiteral("aiosmtpd.handlers.Mailbox"), folder + QStringLiteral("/maildir")});
        if (mProcess.waitForStarted()) {
            for (int attempt = 0; attempt < 100 && !PhpShopHost::listening(mPort); ++attempt)
                QThread::msleep(100);
        }
        if (mPort == 0 || !PhpShopHost::listening(mPort)) {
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
    QString logPath() const { return mFolder + QStringLiteral("/smtp.log"); }

    // Each message received, as the values of its headers `names` ("From", "Subject"...) joined
    // by "|"; sorted.
    QStringList messages(const QList<QByteArray>& names) const
    {
        QStringList messages;
        for (QDirIterator it(mFolder + QStringLiteral("/maildir/new"), QDir::Files); it.hasNext();) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QMap<QByteArray, QString> headers;
            for (const QByteArray& line : file.readAll().split('\n')) {
                const int colon = line.indexOf(": ");
                if (colon > 0 && !headers.contains(line.left(colon)))
                    headers.insert(line.left(colon), QString::fromUtf8(line.mid(colon + 2).trimmed()));
            }
            QStringList values;
            for (const QByteArray& name : names)
                values << headers.value(name);
            messages << values.join(QLatin1Char('|'));
        }
        messages.sort();
        return messages;
    }

    // Subjects of the messages received, sorted.
    QStringList receivedSubjects() const { return messages({QByteArrayLiteral("Subject")}); }

private:
    QString mFolder;
    QProcess mProcess;
    quint16 mPort = 0;
};
