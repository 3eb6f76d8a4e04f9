#include "TestMain.h"

#include "ThreadWorkerDialog.h"

#include <QAtomicInt>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// A task as the program writes them: a plain function reading and writing the map.
void countTask(QMap<QString, QVariant>& args, ThreadWorker* worker)
{
    const QStringList ids = args.value("ids").toStringList();
    QStringList done;
    for (int i = 0; i < ids.size(); ++i) {
        done << ids.at(i) + "-copy";
        worker->emitThreadProgress(QString("Step %1 / %2").arg(i).arg(ids.size()), ids.at(i));
    }
    args["result"] = done;
    args["worker_is_main"] = QThread::currentThread() == qApp->thread();
}

} // namespace

class TestThreadWorkerDialog : public QObject
{
    Q_OBJECT
private slots:
    void runsTaskAndRecordsProgressInOrder();
    void cannotBeClosedWhileRunning();
};

void TestThreadWorkerDialog::runsTaskAndRecordsProgressInOrder()
{
    QWidget parent;
    ThreadWorkerDialog dialog(&parent, "Working");
    QCOMPARE(dialog.windowTitle(), QString("Working"));
    QMap<QString, QVariant> args;
    args["ids"] = QStringList{"a", "b", "c"};
    QCOMPARE(dialog.exec(args, countTask), int(QDialog::Accepted));
    QVERIFY(!dialog.isRunning());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.progressTexts(), (QStringList{"Step 0 / 3", "Step 1 / 3", "Step 2 / 3"}));
    QCOMPARE(dialog.progressDetails(), (QStringList{"a", "b", "c"}));
    QCOMPARE(args.value("result").toStringList(), (QStringList{"a-copy", "b-copy", "c-copy"}));
    QCOMPARE(args.value("worker_is_main").toBool(), false);

    // A second run starts with fresh texts; a task that reports nothing leaves none.
    QMap<QString, QVariant> empty;
    QCOMPARE(dialog.exec(empty, countTask), int(QDialog::Accepted));
    QVERIFY(dialog.progressTexts().isEmpty());
    QCOMPARE(empty.value("result").toStringList(), QStringList());
}

void TestThreadWorkerDialog::cannotBeClosedWhileRunning()
{
    ThreadWorkerDialog dialog(nullptr, "Busy");
    QAtomicInt release(0);
    bool stayedOpen = false;
    QStringList shown;
    // While the task waits, the user presses Escape and closes the window; the dialog stays.
    QTimer::singleShot(50, &dialog, [&]() {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                shown << label->text();
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        dialog.reject();
        stayedOpen = dialog.isVisible() && dialog.isRunning();
        release.storeRelease(1);
    });
    QMap<QString, QVariant> args;
    QElapsedTimer timer;
    timer.start();
    dialog.exec(args, [&](QMap<QString, QVariant>& map, ThreadWorker* worker) {
        while (!release.loadAcquire() && timer.elapsed() < 10000)
            QThread::msleep(5);
        worker->emitThreadProgress("done");
        map["finished"] = true;
    });
    QVERIFY(stayedOpen);
    // Before any progress, the box's own words say what it does.
    QCOMPARE(shown, QStringList{"Busy"});
    QVERIFY(args.value("finished").toBool());
    QCOMPARE(dialog.progressTexts(), QStringList{"done"});
    // Once the task is over the dialog closes normally again.
    QVERIFY(!dialog.isRunning());
}

TM_REGISTER_TEST(TestThreadWorkerDialog);
#include "tst_threadworkerdialog.moc"
