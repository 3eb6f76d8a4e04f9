/*
 * Logs to a file in a temporary folder and checks the text that comes out: level, source path,
 * line and function in one test, a masked secret in the other.
 */
#include "LogUtils.h"

#include <QTemporaryDir>
#include <QtTest>

class TestLogUtils : public QObject
{
    Q_OBJECT
private slots:
    void lineCarriesLevelSourceFunctionAndLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("logs/test.log");
        LogUtils::setLogFile(path);
        LogUtils::setEchoToStderr(false);
        // The expected number is that of the very next line, so the LOG_STREAM call must stay
        // directly below this one.
        const int line = __LINE__ + 1;
        LOG_STREAM(2) << "can't load " << QString("x.xml") << ' ' << 42;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QString("[2] tests/platform/JournalKit/tst_journalkit.cpp:%1 ").arg(line)), qPrintable(text));
        QVERIFY(text.contains("lineCarriesLevelSourceFunctionAndLine: can't load x.xml 42"));
    }

    void secretsAreMasked()
    {
        QTemporaryDir dir;
        LogUtils::setLogFile(dir.filePath("s.log"));
        LogUtils::setEchoToStderr(false);
        LOG_STREAM(1) << "password " << LogUtils::secret(QString("hunter2"));
        // Takes the newest line, so nothing else may be logged after the statement above.
        const QString last = LogUtils::recentLines().constLast();
        QVERIFY(!last.contains("hunter2"));
        QVERIFY(last.endsWith(QString("password ") + LogUtils::MASK));
    }
};

QTEST_GUILESS_MAIN(TestLogUtils)
#include "tst_journalkit.moc"
