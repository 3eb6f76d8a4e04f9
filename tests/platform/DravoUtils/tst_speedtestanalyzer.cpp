// The import's timing diagnostics: marks note each step's own duration, in order; the text
// names the analyzer, its total and its steps; only an enabled analyzer logs its marks.
#include "TestMain.h"

#include "LogUtils.h"
#include "SpeedTestAnalyzer.h"

#include <QThread>
#include <QtTest>

class TestSpeedTestAnalyzer : public QObject
{
    Q_OBJECT
private slots:
    void marksTimeEachStep();
    void onlyEnabledAnalyzerLogsItsMarks();
};

void TestSpeedTestAnalyzer::marksTimeEachStep()
{
    SpeedTestAnalyzer speed(QStringLiteral("speed_analyzer product"));
    speed.setEnabled(false);
    // The text's time is read between the two: a millisecond may pass between them.
    const qint64 from = speed.elapsed();
    const QString first = speed.text();
    const qint64 to = speed.elapsed();
    bool told = false;
    for (qint64 ms = from; ms <= to; ++ms)
        told = told || first == QStringLiteral("speed_analyzer product: %1 ms").arg(ms);
    QVERIFY2(told, qPrintable(first));
    speed.mark(QStringLiteral("preTraitment"));
    QThread::msleep(30);
    speed.mark(QStringLiteral("sendRequest"));
    speed.mark(QStringLiteral("import"));
    const QList<QPair<QString, qint64>> marks = speed.marks();
    QCOMPARE(marks.size(), 3);
    QCOMPARE(marks.at(0).first, QStringLiteral("preTraitment"));
    QCOMPARE(marks.at(1).first, QStringLiteral("sendRequest"));
    // Each mark counts from the one before, not from the start.
    QVERIFY2(marks.at(1).second >= 30, qPrintable(QString::number(marks.at(1).second)));
    QVERIFY(marks.at(2).second < 30);
    QVERIFY(speed.elapsed() >= marks.at(0).second + marks.at(1).second + marks.at(2).second);
    QVERIFY(speed.elapsed() > 20);
    const QString text = speed.text();
    QVERIFY2(text.startsWith(QStringLiteral("speed_analyzer product: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("(preTraitment ")) && text.contains(QStringLiteral(", sendRequest "))
                 && text.contains(QStringLiteral(", import ")) && text.endsWith(QStringLiteral(" ms)")),
             qPrintable(text));
}

void TestSpeedTestAnalyzer::onlyEnabledAnalyzerLogsItsMarks()
{
    SpeedTestAnalyzer quiet(QStringLiteral("#removeImportedRecords quiet_table"));
    quiet.setEnabled(false);
    quiet.mark(QStringLiteral("select"));
    SpeedTestAnalyzer traced(QStringLiteral("#removeImportedRecords traced_table"));
    QVERIFY(traced.isEnabled());
    traced.mark(QStringLiteral("select"));
    const QString logged = LogUtils::recentLines().join(QLatin1Char('\n'));
    QVERIFY(!logged.contains(QStringLiteral("quiet_table")));
    QVERIFY2(logged.contains(QStringLiteral("#removeImportedRecords traced_table: select ")), qPrintable(logged));
}

TM_REGISTER_TEST(TestSpeedTestAnalyzer);
#include "tst_speedtestanalyzer.moc"
