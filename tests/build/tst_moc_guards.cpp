// The members of a class that stand under Qt's macros, as the compiler sees them, are found
// through its meta-object: moc's output, through the build's wrapper, has them all.
#include "GuardedMembers.h"
#include "TestMain.h"

class TestMocGuards : public QObject
{
    Q_OBJECT
private slots:
    void membersUnderGuards_data();
    void membersUnderGuards();
};

void TestMocGuards::membersUnderGuards_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("platform: Q_OS_LINUX") << QByteArray("platform");
    QTest::newRow("compiler: Q_CC_GNU") << QByteArray("compiler");
    QTest::newRow("Qt feature: QT_CONFIG(process)") << QByteArray("feature");
    QTest::newRow("Qt version: QT_VERSION >= 5.15") << QByteArray("version");
}

// The property reads by name, the invokable method and the signal are called by name, and a
// connection by name from the signal to the slot delivers it.
void TestMocGuards::membersUnderGuards()
{
    QFETCH(QByteArray, kind);
    GuardedMembers object;
    const QMetaObject* meta = object.metaObject();
    QVERIFY(meta->indexOfProperty(kind + "Property") >= 0);
    QCOMPARE(object.property(kind + "Property"), QVariant(1));
    QVERIFY(meta->indexOfMethod(kind + "Invokable()") >= 0);
    int result = 0;
    QVERIFY(QMetaObject::invokeMethod(&object, kind + "Invokable", Q_RETURN_ARG(int, result)));
    QCOMPARE(result, 1);
    QVERIFY(meta->indexOfSlot(kind + "Slot()") >= 0);
    QVERIFY(meta->indexOfSignal(kind + "Signal()") >= 0);
    // As SIGNAL() and SLOT() write them.
    QVERIFY(QObject::connect(&object, "2" + kind + "Signal()", &object, "1" + kind + "Slot()"));
    QVERIFY(QMetaObject::invokeMethod(&object, kind + "Signal"));
    QCOMPARE(object.slotCalls, 1);
}

TM_TEST_MAIN(TestMocGuards)
#include "tst_moc_guards.moc"
