// The product editor's Save while another program holds the project file's write lock: the
// window stays painted while the save waits for it, under a box with Stop; when the wait ends
// without the lock the merchant is told why and that nothing was lost, the edit stays in the
// window, and the next Save, the lock let go, stores it.
#include "DanglingRows.h"
#include "GuiStall.h"
#include "HeldWriteLock.h"
#include "LongWorkBox.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "ShopDb.h"
#include "ShopProjectServer.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "ProjectShop.h"
#include "TransactionSqlToken.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The window's longest stall a save may cause while it waits: a window held on the lock, not the
// merchant's figure, which the benchmarks print.
const double LONGEST_GAP_MS = GUI_FREEZE_MS;

} // namespace

class TestSaveUnderLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void saveWaitsWithTheWindowPainted_data();
    void saveWaitsWithTheWindowPainted();

private:
    QString storedName(long long id) const;

    QTemporaryDir mDir;
    long long mLang = -1;
    LongWork::Runner mRunnerBefore;
};

void TestSaveUnderLock::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    QString why;
    QVERIFY2(openNewShopProject(mDir.filePath(QStringLiteral("shop/")), &why), qPrintable(why));
    ProjectShop* project = ProjectShop::instance();
    project->loadLangObjects();
    mLang = project->langIds().first();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang);
    // The long work's box as the program shows it.
    mRunnerBefore = LongWork::runner();
    LongWorkProgress::install();
}

void TestSaveUnderLock::cleanupTestCase()
{
    LongWork::setRunner(mRunnerBefore);
    Project::instance()->closeProject();
}

void TestSaveUnderLock::cleanup()
{
    verifyNoDanglingRows();
}

QString TestSaveUnderLock::storedName(long long id) const
{
    DocumentProduct stored(db(), mLang);
    return stored.load(id) ? stored.valueString(FormProduct::F_LOC_NAME) : QStringLiteral("(not stored)");
}

void TestSaveUnderLock::saveWaitsWithTheWindowPainted_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("the wait given up") << "given up";
    QTest::newRow("the wait stopped by the merchant") << "stopped";
    QTest::newRow("the lock let go during the wait") << "let go";
}

void TestSaveUnderLock::saveWaitsWithTheWindowPainted()
{
    QFETCH(QString, ending);
    // Given up after a short wait here; the Stop and the lock let go come long before the
    // program's own end of the wait.
    const int waitBefore = TransactionSqlToken::lockWaitMs();
    const auto restoreWait = qScopeGuard([waitBefore] { TransactionSqlToken::setLockWaitMs(waitBefore); });
    // Given up well past the longest stall allowed, so that a window held on the lock shows.
    TransactionSqlToken::setLockWaitMs(ending == QLatin1String("given up") ? int(2 * LONGEST_GAP_MS) : 60000);

    DocumentProduct product(db(), mLang);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Lamp"));
    QVERIFY(product.saveAndMarkAsUpdated());
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* name = frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
    QVERIFY(merchantTypeInto(name, QStringLiteral("Desk lamp"), true));

    HeldWriteLock other(db()->filePath());
    QVERIFY(other.isHeld());
    MessageBoxAnswer answer(QMessageBox::Ok);
    // The box that says why the save waits, seen; then stopped as the merchant does, or the lock
    // let go by the other program.
    QString boxText;
    QTimer watchBox;
    connect(&watchBox, &QTimer::timeout, &frame, [&] {
        QWidget* box = shownLongWorkBox();
        if (!box || !boxText.isEmpty())
            return;
        boxText = box->findChild<QLabel*>(QStringLiteral("longWorkText"))->text();
        if (ending == QLatin1String("stopped"))
            merchantClick(box->findChild<QPushButton*>(QStringLiteral("longWorkStop")));
        else if (ending == QLatin1String("let go"))
            other.letGo();
    });
    watchBox.start(20);
    GuiStall stall;
    stall.start();
    QVERIFY(merchantClick(frame.buttonSave()));
    stall.stop();
    watchBox.stop();
    qInfo("the save waited %s: longest stall %.0f ms", qPrintable(ending), stall.longestMs());

    QVERIFY2(stall.longestMs() < LONGEST_GAP_MS, qPrintable(QStringLiteral("the window held %1 ms").arg(stall.longestMs())));
    QVERIFY2(boxText.contains(QStringLiteral("Another program is writing the project's file")), qPrintable(boxText));
    if (ending == QLatin1String("let go")) {
        // Saved as soon as the lock was free, without a word.
        QCOMPARE(answer.count, 0);
        QCOMPARE(storedName(product.sqlId()), QStringLiteral("Desk lamp"));
        QVERIFY(!frame.form()->isModified());
        return;
    }
    QCOMPARE(answer.count, 1);
    const QString told = answer.texts.value(0);
    QVERIFY2(told.contains(QStringLiteral("Another program is writing the project's file"))
                 && told.contains(QStringLiteral("nothing was lost")),
             qPrintable(told));
    // Nothing written, the edit still in the window, ready to be saved again.
    QCOMPARE(storedName(product.sqlId()), QStringLiteral("Lamp"));
    QCOMPARE(name->text(), QStringLiteral("Desk lamp"));
    QVERIFY(frame.form()->isModified());

    other.letGo();
    QVERIFY(merchantClick(frame.buttonSave()));
    QCOMPARE(answer.count, 1);
    QCOMPARE(storedName(product.sqlId()), QStringLiteral("Desk lamp"));
    QVERIFY(!frame.form()->isModified());
}

TM_REGISTER_TEST(TestSaveUnderLock);
#include "tst_save_under_lock.moc"
