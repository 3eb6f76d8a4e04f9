#pragma once
#include <QProcess>
#include <QString>

// A private X server for one test; its display (":N"), empty when it did not start.
class PrivateXServer
{
public:
    QString start()
    {
        // The server writes its display number on the given descriptor once it accepts clients.
        // It must not reset when its last client leaves: a program starting meanwhile would find
        // no display.
        mProcess.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-noreset")});
        if (!mProcess.waitForStarted(10000))
            return QString();
        QByteArray output;
        while (!output.contains('\n') && mProcess.waitForReadyRead(10000))
            output += mProcess.readAllStandardOutput();
        const QByteArray number = output.left(output.indexOf('\n')).trimmed();
        return number.isEmpty() ? QString() : QLatin1Char(':') + QString::fromLatin1(number);
    }
    ~PrivateXServer()
    {
        mProcess.terminate();
        if (!mProcess.waitForFinished(5000))
            mProcess.kill();
        mProcess.waitForFinished();
    }

private:
    QProcess mProcess;
};
