// Two desktops on one shop: the demo project installed on its host (FTP, Apache with mod_php,
// MariaDB on 127.0.0.1) is desktop A; a second project joined to the same shop, with its own
// database, is desktop B. Each synchronises with its own synchronisation thread (the data steps:
// receive, send, stock push, receive again). One shop for the whole class; the tests run in
// order on it, each leaving both projects and the shop in step.
#include "MissingPart.h"
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "LocalRows.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "DBViewProducts.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "PhpShopHost.h"
#include "ProjectShop.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "StockDataRecord.h"
#include "SynchroDataInfos.h"
#include "ThreadSynchroGlobal.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");
const QString SHOP_DB = QStringLiteral("shopdb");
QVariant localValue(const LocalSqlDatabase* database, const QString& sql)
{
    QSqlQuery query(database->database());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

struct StockOwner
{
    StockDataRecord::TypeStock type;
    QString unid;
    int expected; // the stock the shop and both projects end with
};

} // namespace

class TestTwoDesktops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void stockChangeAppliedOnce_data();
    void stockChangeAppliedOnce();

private:
    const LocalSqlDatabase* a() const { return ProjectShop::instance()->activeLocalDB(); }
    const LocalSqlDatabase* b() const { return mB.get(); }
    BaseThreadSynchroGlobal* threadOf(const LocalSqlDatabase* desktop)
    {
        return desktop == a() ? ProjectShop::instance()->threadSync() : &mThreadB;
    }
    // Starts a synchronisation of the data of `desktop` on its thread.
    void start(const LocalSqlDatabase* desktop);
    // Waits for it: whether it succeeded with no step failing (the errors in `why`).
    bool finish(const LocalSqlDatabase* desktop, QString* why);
    bool synchronise(const LocalSqlDatabase* desktop, QString* why)
    {
        start(desktop);
        return finish(desktop, why);
    }
    int pending(const LocalSqlDatabase* desktop) const
    {
        return localValue(desktop, QStringLiteral("SELECT COUNT(*) FROM system_change_log")).toInt();
    }
    int stockChanges(const LocalSqlDatabase* desktop) const
    {
        return localValue(desktop, QStringLiteral("SELECT (SELECT COUNT(*) FROM modif_stock_product) + "
                                                  "(SELECT COUNT(*) FROM modif_stock_declinaison)")).toInt();
    }
    QStringList serverRows(const QString& query) { return mServers.database().rows(query, SHOP_DB); }
    // The stock `desktop` shows for the owner `unid`, and the shop's.
    int shownStock(const LocalSqlDatabase* desktop, StockDataRecord::TypeStock type, const QString& unid) const;
    QString serverStock(StockDataRecord::TypeStock type, const QString& unid);
    // A stock change of `delta` on A for the owner `id`: the owner, and the stock it should end with.
    StockOwner changeStock(StockDataRecord::TypeStock type, long long id, int delta);
    // While the flag exists, the shop applies every batch sent and its answer is lost.
    QString loseAnswersFlag() const { return mServers.root() + QStringLiteral("/hooks/lose-send-answers"); }
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    WebServiceSettings mSettings;
    std::unique_ptr<LocalSqlDatabase> mB;
    ThreadSynchroGlobal mThreadB;
};

void TestTwoDesktops::initTestCase()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    QVERIFY(mDir.isValid());
    QString why;
    if (!mServers.start(&why))
        TM_MISSING(qPrintable("the shop's host can't start here: " + why));
    QVERIFY2(openDemoShop(mDir.path(), &why), qPrintable(why));
    ServerSettings settings;
    QVERIFY2(installOpenProject(mServers, "shop", ADMIN_PASSWORD, &settings, &why, SHOP_DB), qPrintable(why));
    mSettings = ProjectShop::instance()->webServiceSettings();
    AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings&, QString& password) {
        password = ADMIN_PASSWORD;
        return true;
    });

    // An answer lost on its way back: a file prepended to every request of the shop empties the
    // answer of a send while the flag exists (the batch is applied and committed all the same).
    const QString hooks = mServers.root() + QStringLiteral("/hooks");
    QVERIFY(QDir().mkpath(hooks));
    QVERIFY(QFile::setPermissions(hooks, QFileDevice::Permissions(0x7777)));
    const QString prepend = hooks + QStringLiteral("/lose.php");
    QVERIFY(PhpShopHost::writeFile(prepend, QStringLiteral("<?php\n$tmCall = json_decode((string) file_get_contents('php://input'), true);\n"
                                                           "if (is_file('%1') && is_array($tmCall) && ($tmCall['class'] ?? '') === 'SyncData'\n"
                                                           "    && ($tmCall['action'] ?? '') === 'send') {\n"
                                                           "    ob_start(function () { return ''; });\n"
                                                           "}\nunset($tmCall);\n")
                                                .arg(loseAnswersFlag())
                                                .toUtf8()));
    QFile htaccess(mServers.root() + QStringLiteral("/shop/.htaccess"));
    QVERIFY(htaccess.open(QIODevice::Append));
    htaccess.write(QStringLiteral("\nphp_value auto_prepend_file %1\n").arg(prepend).toUtf8());
    htaccess.close();

    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QCOMPARE(pending(a()), 0);

    // B joins: a project of its own, emptied for the shop's data, which its first receive brings.
    mB.reset(new LocalSqlDatabase(mDir.filePath(QStringLiteral("desktop-b.sqlite")), a()->base_modele()));
    Errorable error;
    QVERIFY2(mB->open(true, &error) && mB->updateSchema(&error), qPrintable(error.errorMessages()));
    QVERIFY2(SqlSynchronizer::prepareToJoin(b(), &error), qPrintable(error.errorMessages()));
    QVERIFY2(synchronise(b(), &why), qPrintable(why));
    QCOMPARE(pending(b()), 0);
    QCOMPARE(localValue(b(), QStringLiteral("SELECT COUNT(*) FROM product")), localValue(a(), QStringLiteral("SELECT COUNT(*) FROM product")));
#endif
}

void TestTwoDesktops::cleanupTestCase()
{
    mThreadB.wait();
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    if (mB) {
        mB->close();
        mB.reset();
    }
    ProjectShop::instance()->closeProject();
    mServers.stop();
}

// Every test leaves no row of either project pointing at a missing row.
void TestTwoDesktops::cleanup()
{
    for (const LocalSqlDatabase* desktop : {a(), b()}) {
        const QStringList texts = danglingRowsOf(desktop);
        QVERIFY2(texts.isEmpty(), qPrintable(desktop->filePath() + QStringLiteral(": rows point at a missing row:\n  ")
                                             + texts.join(QStringLiteral("\n  "))));
    }
}

void TestTwoDesktops::start(const LocalSqlDatabase* desktop)
{
    BaseThreadSynchroGlobal* thread = threadOf(desktop);
    SyncOptions options;
    options.sendBatchRows = 50;
    thread->setContext(desktop, mSettings, options);
    thread->setSyncFlags(BaseThreadSynchroGlobal::SYNC_DATAS);
    thread->start();
}

bool TestTwoDesktops::finish(const LocalSqlDatabase* desktop, QString* why)
{
    BaseThreadSynchroGlobal* thread = threadOf(desktop);
    if (!thread->wait(300000)) {
        *why = QStringLiteral("the synchronisation did not end in 5 minutes");
        return false;
    }
    QCoreApplication::processEvents();
    *why = thread->errorMessages() + QLatin1Char('\n') + thread->runFailedSteps().join(QLatin1Char('\n'));
    return thread->lastRunSucceeded() && thread->runFailedSteps().isEmpty();
}

int TestTwoDesktops::shownStock(const LocalSqlDatabase* desktop, StockDataRecord::TypeStock type, const QString& unid) const
{
    const QString owner = QStringLiteral("(SELECT sqlid_reserved_id FROM %1 WHERE vc_64_reserved_unid = '%2')")
                              .arg(type == StockDataRecord::TYPE_STOCK_PRODUCT ? QStringLiteral("product") : QStringLiteral("combination"),
                                   unid);
    return localValue(desktop, QStringLiteral("SELECT ") + StockDataRecord::sqlShownPhysicalStock(type, owner)).toInt();
}

QString TestTwoDesktops::serverStock(StockDataRecord::TypeStock type, const QString& unid)
{
    const bool product = type == StockDataRecord::TYPE_STOCK_PRODUCT;
    return serverRows(QStringLiteral("SELECT s.int_stock_physical FROM shop_%1 s JOIN shop_%2 o ON o.sqlid_reserved_id = s.%3 "
                                     "WHERE o.vc_64_reserved_unid = '%4'")
                          .arg(product ? QStringLiteral("stock_prod") : QStringLiteral("stock_decl"),
                               product ? QStringLiteral("product") : QStringLiteral("combination"),
                               product ? QStringLiteral("sqlid_fk_product_id") : QStringLiteral("sqlid_fk_combination_id"), unid))
        .join(QLatin1Char(','));
}

StockOwner TestTwoDesktops::changeStock(StockDataRecord::TypeStock type, long long id, int delta)
{
    StockDataRecord stock;
    stock.init(a(), type);
    stock.retrieveValues(NetSqlId(id));
    const int expected = stock.initialStock() + delta;
    const bool saved = stock.computeDeltaStock(expected) && stock.saveAndMarkAsUpdated(NetSqlId(id));
    const QString table = type == StockDataRecord::TYPE_STOCK_PRODUCT ? QStringLiteral("product") : QStringLiteral("combination");
    const QString unid = localValue(a(), QStringLiteral("SELECT vc_64_reserved_unid FROM %1 WHERE sqlid_reserved_id = %2").arg(table).arg(id)).toString();
    return StockOwner{type, saved ? unid : QString(), expected};
}

// A's batch of stock changes (a demo product, a combination, a new product and a copy of a
// product) is applied by the shop, but A never learns it (the answer lost, as when A is killed
// right after the shop committed). B synchronises, its stock push applying A's changes; then A
// synchronises: each change counts once, and both projects show the shop's stock with nothing
// pending. Once A learns of the push before it sends again (its receive drops the changes the
// shop applied); once B's push comes between A's receive and A's send (the shop, finding them
// applied already, removes them again without applying them).
void TestTwoDesktops::stockChangeAppliedOnce_data()
{
    QTest::addColumn<bool>("pushBetweenReceiveAndSend");
    QTest::newRow("A learns of the push first") << false;
    QTest::newRow("push between A's receive and send") << true;
}

void TestTwoDesktops::stockChangeAppliedOnce()
{
    QFETCH(bool, pushBetweenReceiveAndSend);
    QString why;
    const long long demoProduct = localValue(a(), QStringLiteral("SELECT MIN(sqlid_reserved_id) FROM product")).toLongLong();
    DocumentProduct product(a(), -1);
    QVERIFY(product.saveAndMarkAsUpdated());
    DocumentDeclinaison combination(a(), -1);
    combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, demoProduct);
    QVERIFY(combination.saveAndMarkAsUpdated());
    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QMap<QString, QVariant> args;
    args.insert(QStringLiteral("ids"), QVariantList{DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, demoProduct).toString(QString())});
    DBViewProducts::staticRunTaskDuplicationProcess(a(), args, nullptr);
    DocumentID copy;
    QVERIFY(copy.fromString(args.value(QStringLiteral("result")).toList().value(0).toString()));
    DocumentProduct created(a(), -1);
    QVERIFY(created.saveAndMarkAsUpdated());

    const QList<StockOwner> owners{changeStock(StockDataRecord::TYPE_STOCK_PRODUCT, demoProduct, 1),
                                   changeStock(StockDataRecord::TYPE_STOCK_DECLINAISON, combination.sqlId(), 2),
                                   changeStock(StockDataRecord::TYPE_STOCK_PRODUCT, created.sqlId(), 3),
                                   changeStock(StockDataRecord::TYPE_STOCK_PRODUCT, copy.sqlId(), 4)};
    for (const StockOwner& owner : owners)
        QVERIFY(!owner.unid.isEmpty());
    QCOMPARE(stockChanges(a()), 4);

    QVERIFY(PhpShopHost::writeFile(loseAnswersFlag(), QByteArray("lost")));
    QVERIFY(!synchronise(a(), &why));
    QVERIFY(QFile::remove(loseAnswersFlag()));
    QCOMPARE(serverRows(QStringLiteral("SELECT (SELECT COUNT(*) FROM shop_modif_stock_product) + "
                                       "(SELECT COUNT(*) FROM shop_modif_stock_declinaison)")),
             QStringList{"4"});
    QCOMPARE(stockChanges(a()), 4);
    QVERIFY(pending(a()) >= 4);

    SqlSynchronizer receivedFirst(a(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
    SynchroDataInfos infos;
    if (pushBetweenReceiveAndSend)
        QVERIFY2(receivedFirst.receiveDatas(&infos), qPrintable(infos.string_error()));
    QVERIFY2(synchronise(b(), &why), qPrintable(why));
    for (const StockOwner& owner : owners)
        QCOMPARE(serverStock(owner.type, owner.unid), QString::number(owner.expected));
    if (pushBetweenReceiveAndSend) {
        // A sends its changes again, not knowing they were applied.
        QVERIFY2(receivedFirst.sendDatas(&infos), qPrintable(infos.string_error()));
    } else {
        // The removals of the applied changes reach A: its changes go with them (the rest of
        // the lost batch stays pending, sent again).
        QVERIFY2(receivedFirst.receiveDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(stockChanges(a()), 0);
        QCOMPARE(localValue(a(), QStringLiteral("SELECT COUNT(*) FROM system_change_log WHERE table_name LIKE 'modif_stock_%'")).toInt(), 0);
        for (const StockOwner& owner : owners)
            QCOMPARE(shownStock(a(), owner.type, owner.unid), owner.expected);
    }
    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QVERIFY2(synchronise(b(), &why), qPrintable(why));
    QVERIFY2(synchronise(a(), &why), qPrintable(why));

    for (const StockOwner& owner : owners) {
        QCOMPARE(serverStock(owner.type, owner.unid), QString::number(owner.expected));
        QCOMPARE(shownStock(a(), owner.type, owner.unid), owner.expected);
        QCOMPARE(shownStock(b(), owner.type, owner.unid), owner.expected);
    }
    for (const LocalSqlDatabase* desktop : {a(), b()}) {
        QCOMPARE(stockChanges(desktop), 0);
        QCOMPARE(pending(desktop), 0);
    }
    QCOMPARE(serverRows(QStringLiteral("SELECT (SELECT COUNT(*) FROM shop_modif_stock_product) + "
                                       "(SELECT COUNT(*) FROM shop_modif_stock_declinaison)")),
             QStringList{"0"});
}

TM_REGISTER_TEST(TestTwoDesktops);

#include "tst_two_desktops.moc"
