// The project's synchronisation thread (ThreadSynchroGlobal) against a demo shop installed on its
// host (FTP, Apache with mod_php, MariaDB on 127.0.0.1) with an SMTP sink for the e-mail pool.
// What the server received is read from a request log: a PHP file prepended to every request of
// the shop (php_value auto_prepend_file in the shop's .htaccess) appends the class and action of
// each web-service call. One shop for the whole class; the tests run in order on it, each
// leaving the project and the shop in step.
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "ShopServerFixture.h"
#include "SmtpSink.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "ApplicationUtils.h"
#include "AuthenticationCacheManager.h"
#include "BaseThreadSynchroGlobal.h"
#include "ChangeLogWriter.h"
#include "ConnexionWalletManager.h"
#include "DBViewProducts.h"
#include "DashboardWidget.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "FileUtils.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlRecord.h"
#include "NetSqlRecordFile.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "ServerErrorCode.h"
#include "ServerInstallOperation.h"
#include "StockDataRecord.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "ThreadSynchroGlobal.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WebServiceRequest.h"
#include "WidgetGlobalWarning.h"
#include "WizardJoinDialog.h"
#include "WizardSlideError.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "ModalWidgets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");
const QString SHOP_DB = QStringLiteral("shopdb");

const QString COUNT = QStringLiteral("SyncData/count");
const QString RECEIVE = QStringLiteral("SyncData/receive");
const QString SEND = QStringLiteral("SyncData/send");
const QString STOCK = QStringLiteral("SyncModificationStock/modificationStock");
const QString FILES = QStringLiteral("FileSync/state");
const QString UPLOAD = QStringLiteral("FileSync/upload");
const QString EMAILS = QStringLiteral("SyncEmailPooling/sendPendingEmails");

QVariant localValue(const LocalSqlDatabase* database, const QString& sql)
{
    QSqlQuery query(database->database());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// The dashboard as the dashboard frame holds it: inside a window, `width` pixels wide.
struct DashboardWindow
{
    explicit DashboardWindow(int width)
    {
        dashboard = new DashboardWidget(&window);
        (new QVBoxLayout(&window))->addWidget(dashboard);
        window.resize(width, 700);
    }
    QWidget window;
    DashboardWidget* dashboard;
};

} // namespace

class TestSyncThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();
    void flagWordSequences_data();
    void flagWordSequences();
    void emailLoop_data();
    void emailLoop();
    void failingStockPushLetsTheRestRun();
    void interruptedSyncResumes();
    void interruptedDownloadStopsBeforeUploads();
    void dashboardCounts();
    void stockChangeAppliedOnce_data();
    void stockChangeAppliedOnce();
    void stockPushInParts_data();
    void stockPushInParts();
    void refusedRowIsNamedAndTheRestGoes();
    void dashboardBannerKeepsSyncResult();
    void joinAgainFromTheBanner();

private:
    BaseThreadSynchroGlobal* thread() const { return ProjectShop::instance()->threadSync(); }
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Runs the thread with `flags` on the project's context and waits for it; its result.
    bool run(int flags, const SyncOptions& options = SyncOptions());
    // The web-service calls the shop received since the last clearRequests(), logins left out.
    QStringList requests() const;
    void clearRequests();
    // While this file exists, the shop holds every file download before answering it.
    QString holdFlag() const { return mServers.root() + QStringLiteral("/requests/hold-downloads"); }
    QStringList serverRows(const QString& query) { return mServers.database().rows(query, SHOP_DB); }
    bool serverSql(const QStringList& statements);
    // A stock change waiting on the shop for its first product, which the shop refuses to
    // apply (a trigger), and its removal.
    bool addRefusedStockPush();
    bool dropRefusedStockPush();
    // Sets the price of a product of the project (a pending change).
    bool setLocalPrice(long long id, double price);
    // Sets the columns (by SQL name) of a product's name row in the project (a pending change).
    bool setLocalNameRow(long long product, const QVariantMap& columns);
    QList<long long> productIds() const;
    int pendingChanges() const { return localValue(db(), QStringLiteral("SELECT COUNT(*) FROM system_change_log")).toInt(); }
    // The shop's configuration with these e-mail settings.
    bool writeMailSettings(quint16 smtpPort, int batchSize);
    void addEmails(int count);
    // A new image of a product of the project.
    void addFile();
    // The physical stock of a product or combination of the project on the shop (empty without
    // stock row), found by the owner's unid.
    QString serverStock(StockDataRecord::TypeStock type, long long owner);
    // The project's stock of `owner` as its editor loads it.
    StockDataRecord localStock(StockDataRecord::TypeStock type, long long owner) const;
    // Rows of the project's stock change tables.
    int localStockChanges() const
    {
        return localValue(db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM modif_stock_product) + "
                                               "(SELECT COUNT(*) FROM modif_stock_declinaison)")).toInt();
    }

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mConnexion;
    SmtpSink mSmtp;
    QString mShopRoot;
    QString mRequestLog;
    QByteArray mConfig;
    std::vector<std::unique_ptr<NetSqlRecordFile>> mFiles;
};

void TestSyncThread::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", ADMIN_PASSWORD, &mConnexion, SHOP_DB));
    QVERIFY(ProjectShop::instance()->isConnectedToCloud());
    answerSignInsWith(ADMIN_PASSWORD);
    QVERIFY(thread());

    // The request log, beside the shop in the served folder (which the web server's user reaches).
    mShopRoot = mServers.root() + QStringLiteral("/shop/");
    mRequestLog = mServers.root() + QStringLiteral("/requests/log.txt");
    const QString logger = QStringLiteral("<?php\n$nxdbLogged = json_decode((string) file_get_contents('php://input'), true);\n"
                                          "if (is_array($nxdbLogged) && isset($nxdbLogged['class'], $nxdbLogged['action'])) {\n"
                                          "    file_put_contents('%1', $nxdbLogged['class'] . '/' . $nxdbLogged['action'] . \"\\n\", FILE_APPEND | LOCK_EX);\n"
                                          "    for ($i = 0; $nxdbLogged['action'] === 'download' && is_file('%2') && $i < 600; ++$i) {\n"
                                          "        usleep(50000);\n"
                                          "        clearstatcache();\n"
                                          "    }\n"
                                          "}\nunset($nxdbLogged);\n")
                               .arg(mRequestLog, holdFlag());
    QVERIFY(prependToShopRequests(mServers, QStringLiteral("shop"), QStringLiteral("requests/log.php"), logger));
    QVERIFY(QDir().mkpath(mShopRoot + QStringLiteral("resources")));
    QVERIFY(QFile::setPermissions(mShopRoot + QStringLiteral("resources"), QFileDevice::Permissions(0x7777)));

    QString why;
    QVERIFY2(mSmtp.start(mDir.path(), &why), qPrintable(why));
    QFile config(mShopRoot + QStringLiteral("loader/config.php"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    mConfig = config.readAll();
    QVERIFY2(mConfig.lastIndexOf(");") > 0, mConfig.constData());
    QVERIFY(writeMailSettings(mSmtp.port(), 10));

    // The first synchronisation fills the shop.
    QVERIFY(pendingChanges() > 50);
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages() + mServers.apacheLog()));
    QCOMPARE(pendingChanges(), 0);
    QVERIFY2(requests().contains(SEND), qPrintable(requests().join('\n')));
}

void TestSyncThread::cleanupTestCase()
{
    mSmtp.stop();
    leaveDemoShopOnHost(mServers);
}

// Every test leaves no row pointing at a missing row.
void TestSyncThread::cleanup()
{
    verifyNoDanglingRows();
}

void TestSyncThread::init()
{
    clearRequests();
}

bool TestSyncThread::addRefusedStockPush()
{
    const QString product = serverRows(QStringLiteral("SELECT MIN(sqlid_reserved_id) FROM shop_product")).value(0);
    return !product.isEmpty()
        && serverSql({QStringLiteral("INSERT INTO shop_modif_stock_product (vc_64_reserved_unid, int_stock_physical, "
                                     "bool_flag_reset_avail, sqlid_fk_product_id) VALUES ('modif-failing', 3, 0, %1)")
                          .arg(product),
                      QStringLiteral("CREATE TRIGGER refuse_stock_push BEFORE DELETE ON shop_modif_stock_product FOR EACH ROW "
                                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stock refused'")});
}

bool TestSyncThread::dropRefusedStockPush()
{
    return serverSql({QStringLiteral("DROP TRIGGER refuse_stock_push"),
                      QStringLiteral("DELETE FROM shop_modif_stock_product WHERE vc_64_reserved_unid = 'modif-failing'")});
}

bool TestSyncThread::run(int flags, const SyncOptions& options)
{
    BaseThreadSynchroGlobal* synchro = thread();
    synchro->setContext(db(), ProjectShop::instance()->webServiceSettings(), options);
    synchro->setSyncFlags(flags);
    synchro->start();
    if (!synchro->wait(300000))
        return false;
    QCoreApplication::processEvents();
    return synchro->lastRunSucceeded();
}

QStringList TestSyncThread::requests() const
{
    QFile log(mRequestLog);
    QStringList calls;
    if (log.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(QStringLiteral("Auth/")))
                calls << line;
        }
    }
    return calls;
}

void TestSyncThread::clearRequests()
{
    QFile log(mRequestLog);
    if (log.exists()) {
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else {
        QVERIFY(log.open(QIODevice::WriteOnly));
        QVERIFY(log.setPermissions(QFileDevice::Permissions(0x6666)));
    }
}

bool TestSyncThread::serverSql(const QStringList& statements)
{
    QString problem;
    const bool ran = mServers.database().runStatements(statements, SHOP_DB, &problem);
    if (!ran)
        qWarning() << problem;
    return ran;
}

bool TestSyncThread::setLocalPrice(long long id, double price)
{
    const auto* table = dynamic_cast<const NetSqlTable*>(db()->base_modele()->getTable(QStringLiteral("product")));
    NetSqlRecord product(table, db());
    if (!product.load(id))
        return false;
    for (const Field* field : table->fields()) {
        if (field->sqlName() == QLatin1String("dbl_price"))
            product.setValue(field->name(), price);
    }
    return product.saveAndMarkAsUpdated();
}

bool TestSyncThread::setLocalNameRow(long long product, const QVariantMap& columns)
{
    const NetSqlTable* table = db()->base_modele()->getNsTableLocalized(QStringLiteral("product"));
    NetSqlRecord row(table, db());
    if (!row.load(localValue(db(), QStringLiteral("SELECT MIN(sqlid_reserved_id) FROM product_loc WHERE sqlid_fk_product_id = %1")
                                       .arg(product)).toLongLong()))
        return false;
    for (const Field* field : table->fields()) {
        if (columns.contains(field->sqlName()))
            row.setValue(field->name(), columns.value(field->sqlName()));
    }
    return row.saveAndMarkAsUpdated();
}

QList<long long> TestSyncThread::productIds() const
{
    QSqlQuery query(db()->database());
    QList<long long> ids;
    query.exec(QStringLiteral("SELECT sqlid_reserved_id FROM product ORDER BY sqlid_reserved_id"));
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

bool TestSyncThread::writeMailSettings(quint16 smtpPort, int batchSize)
{
    QByteArray config = mConfig;
    // The configuration returns a var_export()ed array: one more entry before its end.
    config.insert(config.lastIndexOf(");"),
                  QStringLiteral("'mail' => ['transport' => 'smtp', 'from' => 'shop@example.test', 'from_name' => 'Test shop', "
                                 "'host' => '127.0.0.1', 'port' => %1, 'secure' => '', 'username' => '', 'password' => '', "
                                 "'timeout' => 5, 'batch_size' => %2],\n")
                      .arg(smtpPort)
                      .arg(batchSize)
                      .toUtf8());
    QFile file(mShopRoot + QStringLiteral("loader/config.php"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(config) == config.size();
}

void TestSyncThread::addFile()
{
    const QString source = mDir.filePath(QStringLiteral("image-%1.jpg").arg(mFiles.size()));
    QVERIFY(PhpShopHost::writeFile(source, QByteArray(2000, char('a' + mFiles.size()))));
    auto* file = new NetSqlRecordFile(db()->base_modele()->getNsTable(TableResourceFile::resourceTableName(TableProduct::TABLE_NAME)), db());
    mFiles.emplace_back(file);
    file->linkTo(productIds().first());
    file->setAttachedFile(source);
    QVERIFY(file->save());
}

void TestSyncThread::addEmails(int count)
{
    for (int i = 0; i < count; ++i) {
        QVERIFY(serverSql({QStringLiteral("INSERT INTO nxdb_email_pool (id, recipient, subject, body, is_html, created_at, attempts, "
                                          "last_attempt_at, last_error, locked_until) VALUES (LEFT(REPLACE(UUID(), '-', ''), 24), 'client@example.test', "
                                          "'Order %1', 'Hello from the shop', 0, UNIX_TIMESTAMP(), 0, 0, '', 0)")
                               .arg(i)}));
    }
}

// What each bit of the flag word makes the thread ask of the shop, the project and the shop
// being in step beforehand (one call answers each receive).
void TestSyncThread::flagWordSequences_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("localChange");
    QTest::addColumn<bool>("newFile");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("signalled");

    // The demo shop has no file: the file step asks nothing until the first one.
    QTest::newRow("nothing") << 0 << false << false << QStringList() << false;
    QTest::newRow("count to send only") << 4 << true << false << QStringList() << false;
    QTest::newRow("counts") << 12 << false << false << QStringList{COUNT} << false;
    QTest::newRow("file counts") << 48 << false << false << QStringList() << false;
    QTest::newRow("data, nothing to send") << 1 << false << false << QStringList{RECEIVE, STOCK, RECEIVE, EMAILS, COUNT} << true;
    QTest::newRow("data") << 1 << true << false << QStringList{RECEIVE, SEND, STOCK, RECEIVE, EMAILS, COUNT} << true;
    QTest::newRow("data, a new file") << 1 << false << true << QStringList{RECEIVE, SEND, STOCK, RECEIVE, EMAILS, COUNT} << true;
    // The file of the row before, whose row went up with the data, goes up now with the new one.
    QTest::newRow("files") << 2 << true << true << QStringList{FILES, UPLOAD, UPLOAD, COUNT} << true;
    QTest::newRow("everything") << int(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC) << true << false
                                << QStringList{COUNT, RECEIVE, SEND, STOCK, RECEIVE, FILES, EMAILS, COUNT} << true;
}

void TestSyncThread::flagWordSequences()
{
    QFETCH(int, flags);
    QFETCH(bool, localChange);
    QFETCH(bool, newFile);
    QFETCH(QStringList, expected);
    QFETCH(bool, signalled);

    static int edits = 0;
    if (localChange)
        QVERIFY(setLocalPrice(productIds().first(), 100 + ++edits));
    if (newFile)
        addFile();
    const int pendingBefore = pendingChanges();
    QSignalSpy started(thread(), &BaseThreadSynchroGlobal::syncStarted);
    QSignalSpy finished(thread(), &BaseThreadSynchroGlobal::syncFinished);
    QSignalSpy changed(thread(), &BaseThreadSynchroGlobal::datasToSynchronizeChanged);
    const int toSendBefore = thread()->countElementsToSend();
    const int toReceiveBefore = thread()->countElementsToReceive();

    QVERIFY2(run(flags), qPrintable(thread()->errorMessages()));
    QCOMPARE(requests(), expected);
    QCOMPARE(started.count(), signalled ? 1 : 0);
    QCOMPARE(finished.count(), signalled ? 1 : 0);
    QVERIFY(thread()->runFailedSteps().isEmpty());
    const bool countsMoved = thread()->countElementsToSend() != toSendBefore || thread()->countElementsToReceive() != toReceiveBefore;
    QCOMPARE(changed.count(), countsMoved ? 1 : 0);
    if (flags & BaseThreadSynchroGlobal::SYNC_DATAS) {
        QCOMPARE(pendingChanges(), 0);
        QCOMPARE(thread()->countElementsToSend(), 0);
        QCOMPARE(thread()->countElementsToReceive(), 0);
    } else {
        QCOMPARE(pendingChanges(), pendingBefore); // bit 1 unset: no data moved
    }
    if (flags & BaseThreadSynchroGlobal::COMPUTE_DATAS_TO_SEND && !(flags & BaseThreadSynchroGlobal::SYNC_DATAS))
        QCOMPARE(thread()->countElementsToSend(), pendingBefore);
    // What a run leaves pending goes with the next full one.
    if (!(flags & BaseThreadSynchroGlobal::SYNC_DATAS))
        QVERIFY(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC));
}

// The e-mail passes: another pass only while one sends and some still wait; one receive after
// the loop when the last pass sent something.
void TestSyncThread::emailLoop_data()
{
    QTest::addColumn<bool>("smtpUp");
    QTest::addColumn<int>("batchSize");
    QTest::addColumn<int>("emails");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<int>("leftOnServer");

    QTest::newRow("3 sent, none left") << true << 10 << 3 << QStringList{EMAILS, RECEIVE, COUNT} << 3 << 0;
    QTest::newRow("passes of 2") << true << 2 << 5 << QStringList{EMAILS, EMAILS, EMAILS, RECEIVE, COUNT} << 5 << 0;
    QTest::newRow("none sent, 5 left") << false << 10 << 5 << QStringList{EMAILS, COUNT} << 0 << 5;
    QTest::newRow("empty pool") << true << 10 << 0 << QStringList{EMAILS, COUNT} << 0 << 0;
}

void TestSyncThread::emailLoop()
{
    QFETCH(bool, smtpUp);
    QFETCH(int, batchSize);
    QFETCH(int, emails);
    QFETCH(QStringList, tail);
    QFETCH(int, delivered);
    QFETCH(int, leftOnServer);

    QVERIFY(serverSql({QStringLiteral("DELETE FROM nxdb_email_pool")}));
    QVERIFY(writeMailSettings(smtpUp ? mSmtp.port() : PhpShopHost::freePort(), batchSize));
    const int deliveredBefore = mSmtp.receivedSubjects().size();
    addEmails(emails);

    QVERIFY2(run(BaseThreadSynchroGlobal::SYNC_DATAS), qPrintable(thread()->errorMessages()));
    const QStringList calls = requests();
    QCOMPARE(calls.mid(calls.indexOf(EMAILS)), tail);
    QCOMPARE(mSmtp.receivedSubjects().size() - deliveredBefore, delivered);
    QCOMPARE(serverRows(QStringLiteral("SELECT COUNT(*) FROM nxdb_email_pool")), QStringList{QString::number(leftOnServer)});
    QVERIFY(thread()->runFailedSteps().isEmpty());

    QVERIFY(serverSql({QStringLiteral("DELETE FROM nxdb_email_pool")}));
    QVERIFY(writeMailSettings(mSmtp.port(), 10));
}

// A stock push the shop can't apply: the second receive, the files and the e-mails still run,
// the run completes, and its result names the stock push.
void TestSyncThread::failingStockPushLetsTheRestRun()
{
    QVERIFY(addRefusedStockPush());
    const long long local = productIds().first();
    QVERIFY(setLocalPrice(local, 77));
    addEmails(1);
    const int deliveredBefore = mSmtp.receivedSubjects().size();

    const bool succeeded = run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC);
    QVERIFY(dropRefusedStockPush());
    QVERIFY2(succeeded, qPrintable(thread()->errorMessages()));
    QCOMPARE(requests(), (QStringList{COUNT, RECEIVE, SEND, STOCK, RECEIVE, FILES, EMAILS, RECEIVE, COUNT}));
    QCOMPARE(mSmtp.receivedSubjects().size(), deliveredBefore + 1);
    QCOMPARE(serverRows(QStringLiteral("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product p WHERE vc_64_reserved_unid = '%1'")
                            .arg(localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1")
                                                      .arg(local))
                                     .toString())),
             QStringList{"77"});
    const QStringList failed = thread()->runFailedSteps();
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().startsWith(ThreadSynchroGlobal::tr("Stock update on the shop")), qPrintable(failed.first()));
    const QString banner = DashboardWidget::syncResultMessage(true, false, failed, QString());
    QVERIFY2(banner.contains(failed.first()), qPrintable(banner));
    QCOMPARE(DashboardWidget::syncResultMessage(true, false, QStringList(), QString()), QString());
}

// An abort while the data go up: the run ends with false, what was committed stays on both
// sides and agrees, and the next synchronisation completes. The abort comes while the first
// batch's answer is stored, when the second batch is already on its way: that one is applied
// and its answer stored too, nothing after it.
void TestSyncThread::interruptedSyncResumes()
{
    const QList<long long> products = productIds();
    QVERIFY(products.size() >= 8);
    for (long long id : products)
        QVERIFY(setLocalPrice(id, 500 + id));
    QCOMPARE(pendingChanges(), products.size());

    BaseThreadSynchroGlobal* synchro = thread();
    const QMetaObject::Connection abort = connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged,
                                                  synchro, [synchro](const QString&) { synchro->requestInterruption(); },
                                                  Qt::DirectConnection);
    SyncOptions smallBatches;
    smallBatches.sendBatchRows = 3;
    const bool succeeded = run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC, smallBatches);
    disconnect(abort);
    QVERIFY(!succeeded);
    QVERIFY2(thread()->errorMessage().contains(QStringLiteral("interrupted")), qPrintable(thread()->errorMessages()));
    QCOMPARE(requests(), (QStringList{COUNT, RECEIVE, SEND, SEND}));
    QCOMPARE(pendingChanges(), products.size() - 6);
    // Stopped, not failed: the banner says who stopped it and that the next one goes on.
    QVERIFY(thread()->lastRunInterrupted());
    const QString banner = DashboardWidget::syncResultMessage(false, thread()->lastRunInterrupted(),
                                                              thread()->runFailedSteps(), thread()->errorMessage());
    QCOMPARE(banner, QStringLiteral("You stopped the synchronisation. The next one goes on from where it stopped."));

    // A product whose change was acknowledged has its new price on the shop; the others wait.
    auto serverPrice = [this](long long id) {
        const QString unid = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1").arg(id)).toString();
        return serverRows(QStringLiteral("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = '%1'").arg(unid)).value(0);
    };
    int onServer = 0;
    QList<ChangeLogWriter::Entry> entries;
    QVERIFY(ChangeLogWriter::readPending(db(), 1000, entries));
    QSet<long long> pending;
    for (const ChangeLogWriter::Entry& entry : qAsConst(entries)) {
        if (entry.table == QLatin1String("product"))
            pending.insert(entry.rowId);
    }
    for (long long id : products) {
        if (!pending.contains(id)) {
            QCOMPARE(serverPrice(id), QString::number(500 + id));
            ++onServer;
        }
    }
    QCOMPARE(onServer, 6);

    clearRequests();
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC, smallBatches), qPrintable(thread()->errorMessages()));
    QCOMPARE(pendingChanges(), 0);
    for (long long id : products)
        QCOMPARE(serverPrice(id), QString::number(500 + id));
    QCOMPARE(requests().count(SEND), (products.size() - 6 + 2) / 3);
}

// An abort while a file comes down ends the run before any file goes up (the file being
// moved is finished or left as it was); the next run moves what is left.
void TestSyncThread::interruptedDownloadStopsBeforeUploads()
{
    addFile();
    QVERIFY(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC));
    const QString lost = ProjectShop::instance()->currentProjectDir() + mFiles.back()->relativePath();
    QVERIFY2(QFile::remove(lost), qPrintable(lost));
    addFile();
    const QString newPath = mFiles.back()->relativePath();
    QVERIFY(run(BaseThreadSynchroGlobal::SYNC_DATAS)); // the new row only
    QVERIFY(!QFile::exists(mShopRoot + newPath));
    clearRequests();

    QVERIFY(PhpShopHost::writeFile(holdFlag(), "hold"));
    QVERIFY(QFile::setPermissions(holdFlag(), QFileDevice::Permissions(0x6666)));
    BaseThreadSynchroGlobal* synchro = thread();
    synchro->setSyncFlags(BaseThreadSynchroGlobal::SYNC_FILES);
    synchro->start();
    // The download is under way once the shop logged it (it waits for the flag to go).
    for (int i = 0; i < 600 && !requests().contains(QStringLiteral("FileSync/download")); ++i)
        QThread::msleep(50);
    synchro->requestInterruption();
    QFile::remove(holdFlag());
    QVERIFY(synchro->wait(120000));
    QCoreApplication::processEvents();
    QVERIFY(!synchro->lastRunSucceeded());
    QCOMPARE(requests(), (QStringList{FILES, QStringLiteral("FileSync/download")}));
    QVERIFY(!QFile::exists(mShopRoot + newPath));

    clearRequests();
    QVERIFY2(run(BaseThreadSynchroGlobal::SYNC_FILES), qPrintable(synchro->errorMessages()));
    QVERIFY(QFile::exists(lost));
    QVERIFY(QFile::exists(mShopRoot + newPath));
    QVERIFY(synchro->runFailedSteps().isEmpty());
}

// The synchronisation tile shows what waits on each side, recounted when the dashboard comes
// back on top, and nothing once synchronised.
void TestSyncThread::dashboardCounts()
{
    DashboardWidget dashboard;
    TuileItemWidget* tile = dashboard.tuileBoard()->getTuile(QStringLiteral("synchronize"));
    QVERIFY(tile);
    QSignalSpy changed(ProjectShop::instance(), &Project::datasToSynchronizeChanged);
    auto waitForCounts = [this]() {
        QVERIFY(thread()->wait(120000));
        QCoreApplication::processEvents();
    };

    dashboard.onFrameRaise();
    waitForCounts();
    QCOMPARE(tile->label(), DashboardWidget::synchronizeTileLabel(true, 0, 0, 0));

    // One row changed on each side.
    const QList<long long> products = productIds();
    QVERIFY(setLocalPrice(products.first(), 12.5));
    const QString other = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1")
                                               .arg(products.last())).toString();
    QVERIFY(serverSql({QStringLiteral("UPDATE nxdb_state SET value = value + 1 WHERE name = 'sync_version'"),
                       QStringLiteral("UPDATE shop_product SET dbl_price = 31, int_reserved_version_server = "
                                      "(SELECT value FROM nxdb_state WHERE name = 'sync_version') WHERE vc_64_reserved_unid = '%1'")
                           .arg(other)}));
    changed.clear();
    dashboard.onFrameRaise();
    waitForCounts();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(thread()->countElementsToSend(), 1);
    QCOMPARE(thread()->countElementsToReceive(), 1);
    QCOMPARE(tile->label(), DashboardWidget::synchronizeTileLabel(true, 0, 1, 1));
    QVERIFY(tile->label().endsWith(QStringLiteral("&darr; 1 &uarr; 1")));

    // Data and files only: the request log's line in the shop's .htaccess is a change made on
    // the host, which the server files step would report and put right.
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
    QCOMPARE(tile->label(), DashboardWidget::synchronizeTileLabel(true, 0, 0, 0));
    QCOMPARE(localValue(db(), QStringLiteral("SELECT dbl_price FROM product WHERE vc_64_reserved_unid = '%1'").arg(other))
                 .toDouble(), 31.0);
    QVERIFY(!dashboard.warningBanner()->isMessageVisible());
}

QString TestSyncThread::serverStock(StockDataRecord::TypeStock type, long long owner)
{
    const bool product = type == StockDataRecord::TYPE_STOCK_PRODUCT;
    const QString ownerTable = product ? QStringLiteral("product") : QStringLiteral("combination");
    const QString unid = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM %1 WHERE sqlid_reserved_id = %2")
                                              .arg(ownerTable).arg(owner)).toString();
    return serverRows(QStringLiteral("SELECT s.int_stock_physical FROM shop_%1 s JOIN shop_%2 o ON o.sqlid_reserved_id = s.%3 "
                                     "WHERE o.vc_64_reserved_unid = '%4'")
                          .arg(product ? QStringLiteral("stock_prod") : QStringLiteral("stock_decl"), ownerTable,
                               product ? QStringLiteral("sqlid_fk_product_id") : QStringLiteral("sqlid_fk_combination_id"), unid))
        .join(QLatin1Char(','));
}

StockDataRecord TestSyncThread::localStock(StockDataRecord::TypeStock type, long long owner) const
{
    StockDataRecord stock;
    stock.init(db(), type);
    stock.retrieveValues(NetSqlId(owner));
    return stock;
}

// A stock change made on the desktop is applied once by the shop: afterwards the project shows
// the shop's stock with nothing pending, and another synchronisation changes nothing. The same
// for a new product, a copy of a product whose change went up before, and a combination; a sale
// made on the shop meanwhile is kept.
// A stock push of more changes than a part holds goes in parts, the tile's bar moving at each
// (as it does with the batches of the data sent before it); stopped between two parts, the
// parts applied stay applied and the next synchronisation applies the rest: every change lands
// once on the shop.
void TestSyncThread::stockPushInParts_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("whole") << false;
    QTest::newRow("stopped between parts") << true;
}

void TestSyncThread::stockPushInParts()
{
    QFETCH(bool, stopped);
    const int part = 3;
    const QList<long long> products = productIds();
    QVERIFY(products.size() > 2 * part);
    QMap<long long, int> expected;
    for (long long id : products) {
        StockDataRecord stock = localStock(StockDataRecord::TYPE_STOCK_PRODUCT, id);
        const int delta = 1 + int(id % 4);
        QVERIFY(stock.computeDeltaStock(stock.initialStock() + delta));
        QVERIFY(stock.saveAndMarkAsUpdated(NetSqlId(id)));
        expected.insert(id, serverStock(StockDataRecord::TYPE_STOCK_PRODUCT, id).toInt() + delta);
    }
    QCOMPARE(localStockChanges(), products.size());

    BaseThreadSynchroGlobal* synchro = thread();
    // The bar's values before the stock push (the data exchange's), and from its first part on.
    QList<qreal> exchanged;
    QList<qreal> progress;
    const QMetaObject::Connection told = connect(
        GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::progressUpdatePack, synchro,
        [&, synchro, stopped](qreal done) {
            if (!requests().contains(STOCK)) {
                exchanged << done;
                return;
            }
            progress << done;
            if (stopped && done > 0 && done < 1)
                synchro->requestInterruption();
        },
        Qt::DirectConnection);
    SyncOptions options;
    options.stockPushPart = part;
    options.sendBatchRows = 2;
    const bool succeeded = run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC, options);
    disconnect(told);
    const int parts = (products.size() + part - 1) / part;
    const QString waiting = QStringLiteral("SELECT COUNT(*) FROM shop_modif_stock_product");
    if (stopped) {
        QVERIFY(!succeeded);
        QCOMPARE(requests().count(STOCK), 1);
        QCOMPARE(progress, QList<qreal>{qreal(part) / products.size()});
        QCOMPARE(serverRows(waiting), QStringList{QString::number(products.size() - part)});
        clearRequests();
        QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC, options), qPrintable(thread()->errorMessages()));
        QCOMPARE(requests().count(STOCK), parts - 1);
    } else {
        QVERIFY2(succeeded, qPrintable(thread()->errorMessages()));
        QCOMPARE(requests().count(STOCK), parts);
        // One value a part, rising to the whole.
        QCOMPARE(progress.size(), parts);
        for (int i = 0; i < parts; ++i)
            QCOMPARE(progress.at(i), qreal(qMin((i + 1) * part, products.size())) / products.size());
        // The changes sent before it, in batches of two: the bar rose to the whole.
        QVERIFY2(exchanged.size() > 2 && exchanged.last() == 1, qPrintable(QString::number(exchanged.size())));
    }
    QVERIFY(thread()->runFailedSteps().isEmpty());
    QCOMPARE(serverRows(waiting), QStringList{"0"});
    QCOMPARE(localStockChanges(), 0);
    for (long long id : products) {
        QCOMPARE(serverStock(StockDataRecord::TYPE_STOCK_PRODUCT, id), QString::number(expected.value(id)));
        QCOMPARE(localStock(StockDataRecord::TYPE_STOCK_PRODUCT, id).initialStock(), expected.value(id));
    }
}

void TestSyncThread::stockChangeAppliedOnce_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("soldOnline");
    QTest::newRow("demo product") << "demo product" << 0;
    QTest::newRow("new product") << "new product" << 0;
    QTest::newRow("copy of a product") << "copy" << 0;
    QTest::newRow("combination") << "combination" << 0;
    QTest::newRow("sold on the shop meanwhile") << "demo product" << 2;
}

void TestSyncThread::stockChangeAppliedOnce()
{
    QFETCH(QString, owner);
    QFETCH(int, soldOnline);

    StockDataRecord::TypeStock type = StockDataRecord::TYPE_STOCK_PRODUCT;
    long long id = productIds().at(1);
    if (owner == QLatin1String("new product")) {
        DocumentProduct product(db(), -1);
        QVERIFY(product.saveAndMarkAsUpdated());
        id = product.sqlId();
    } else if (owner == QLatin1String("copy")) {
        // The original's own change went up first: the copy must not take it again.
        const long long original = productIds().at(2);
        StockDataRecord stock = localStock(type, original);
        QVERIFY(stock.computeDeltaStock(stock.initialStock() + 3));
        QVERIFY(stock.saveAndMarkAsUpdated(NetSqlId(original)));
        QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
        QMap<QString, QVariant> args;
        args.insert(QStringLiteral("ids"), QVariantList{DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, original).toString(QString())});
        DBViewProducts::staticRunTaskDuplicationProcess(db(), args, nullptr);
        const QVariantList copies = args.value(QStringLiteral("result")).toList();
        QCOMPARE(copies.size(), 1);
        DocumentID copy;
        QVERIFY(copy.fromString(copies.first().toString()));
        id = copy.sqlId();
        QCOMPARE(localStock(type, id).initialStock(), serverStock(type, original).toInt());
        QCOMPARE(localStock(type, id).valueDeltaStock(), 0);
    } else if (owner == QLatin1String("combination")) {
        DocumentDeclinaison combination(db(), -1);
        combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, productIds().at(3));
        QVERIFY(combination.saveAndMarkAsUpdated());
        QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
        type = StockDataRecord::TYPE_STOCK_DECLINAISON;
        id = combination.sqlId();
    }

    StockDataRecord before = localStock(type, id);
    QCOMPARE(before.valueDeltaStock(), 0);
    const int shown = before.initialStock();
    if (owner == QLatin1String("demo product"))
        QCOMPARE(serverStock(type, id), QString::number(shown));
    if (soldOnline) {
        const QString unid = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1").arg(id)).toString();
        QVERIFY(serverSql({QStringLiteral("UPDATE nxdb_state SET value = value + 1 WHERE name = 'sync_version'"),
                           QStringLiteral("UPDATE shop_stock_prod s JOIN shop_product p ON p.sqlid_reserved_id = s.sqlid_fk_product_id "
                                          "SET s.int_stock_physical = s.int_stock_physical - %1, "
                                          "s.int_stock_available = s.int_stock_available - %1, s.int_reserved_version_server = "
                                          "(SELECT value FROM nxdb_state WHERE name = 'sync_version') WHERE p.vc_64_reserved_unid = '%2'")
                               .arg(soldOnline)
                               .arg(unid)}));
    }
    QVERIFY(before.computeDeltaStock(shown + 5));
    QVERIFY(before.saveAndMarkAsUpdated(NetSqlId(id)));
    QCOMPARE(localStock(type, id).initialStock(), shown + 5);

    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
    QVERIFY(thread()->runFailedSteps().isEmpty());
    const int expected = shown + 5 - soldOnline;
    QCOMPARE(serverStock(type, id), QString::number(expected));
    StockDataRecord after = localStock(type, id);
    QCOMPARE(after.initialStock(), expected);
    QCOMPARE(after.valueServerStockPhysical(), expected);
    QCOMPARE(after.valueDeltaStock(), 0);
    QCOMPARE(localStockChanges(), 0);
    QCOMPARE(pendingChanges(), 0);
    QCOMPARE(serverRows(QStringLiteral("SELECT (SELECT COUNT(*) FROM shop_modif_stock_product) + "
                                       "(SELECT COUNT(*) FROM shop_modif_stock_declinaison)")),
             QStringList{"0"});
    QCOMPARE(localValue(db(), QStringLiteral("SELECT ") + StockDataRecord::sqlShownPhysicalStock(type, QString::number(id))).toInt(),
             expected);

    // Nothing left to do: the next synchronisation sends nothing and changes no stock.
    clearRequests();
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
    QVERIFY2(!requests().contains(SEND), qPrintable(requests().join('\n')));
    QCOMPARE(serverStock(type, id), QString::number(expected));
    QCOMPARE(localStock(type, id).initialStock(), expected);
    QCOMPARE(localStockChanges(), 0);
}

// A name longer than the shop's column, stored by an older version of the program: the shop
// refuses its row, which stays pending and is named with its product, while the other changes
// go and the rest of the synchronisation runs. Renamed (and cut to the column), it goes.
void TestSyncThread::refusedRowIsNamedAndTheRestGoes()
{
    const QList<long long> products = productIds();
    const long long longName = products.at(4);
    const QString name = QStringLiteral("Copy (1) of product ").repeated(10);
    QCOMPARE(name.size(), 200);
    QSqlQuery legacy(db()->database());
    QVERIFY(legacy.exec(QStringLiteral("UPDATE product_loc SET vc_128_loc_name = '%1' WHERE sqlid_fk_product_id = %2").arg(name).arg(longName)));
    QVERIFY(setLocalNameRow(longName, {{QStringLiteral("txt_summary"), QStringLiteral("A summary")}}));
    QVERIFY(setLocalPrice(products.at(5), 41));
    QVERIFY(setLocalPrice(products.at(6), 42));
    const auto serverPrice = [this](long long id) {
        const QString unid = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1").arg(id)).toString();
        return serverRows(QStringLiteral("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = '%1'").arg(unid)).value(0);
    };

    SyncOptions oneBatch;
    oneBatch.sendBatchRows = 50;
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC, oneBatch), qPrintable(thread()->errorMessages()));
    QCOMPARE(serverPrice(products.at(5)), QStringLiteral("41"));
    QCOMPARE(serverPrice(products.at(6)), QStringLiteral("42"));
    QCOMPARE(pendingChanges(), 1);
    const QStringList calls = requests();
    QStringList afterSend = calls.mid(calls.lastIndexOf(SEND) + 1);
    afterSend.removeAll(FILES); // asked once the project has files
    QCOMPARE(afterSend, (QStringList{STOCK, RECEIVE, EMAILS, COUNT}));
    const QStringList failed = thread()->runFailedSteps();
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().startsWith(ThreadSynchroGlobal::tr("Sending of data to the shop")), qPrintable(failed.first()));
    QVERIFY2(failed.first().contains(QStringLiteral("product \"Copy (1) of product Copy (1)")), qPrintable(failed.first()));
    QVERIFY2(failed.first().contains(QStringLiteral("product_loc")), qPrintable(failed.first()));

    // Renamed, the name is cut to what the shop's column holds, and goes.
    const QString renamed = QStringLiteral("Renamed to ") + name;
    QVERIFY(setLocalNameRow(longName, {{QStringLiteral("vc_128_loc_name"), renamed}}));
    QCOMPARE(localValue(db(), QStringLiteral("SELECT vc_128_loc_name FROM product_loc WHERE sqlid_fk_product_id = %1").arg(longName)).toString(),
             renamed.left(128));
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
    QVERIFY2(thread()->runFailedSteps().isEmpty(), qPrintable(thread()->runFailedSteps().join('\n')));
    QCOMPARE(pendingChanges(), 0);
    const QString unid = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product_loc WHERE sqlid_fk_product_id = %1").arg(longName)).toString();
    QCOMPARE(serverRows(QStringLiteral("SELECT vc_128_loc_name FROM shop_product_loc WHERE vc_64_reserved_unid = '%1'").arg(unid)),
             QStringList{renamed.left(128)});
}

// The result of a run the shop took but for its stock push: on a narrow dashboard the banner
// shows it whole over several lines, keeps it when the merchant comes back from a frame, and
// the next synchronisation, complete, replaces it.
void TestSyncThread::dashboardBannerKeepsSyncResult()
{
    DashboardWindow shown(520);
    QVERIFY(showOnScreen(&shown.window));
    DashboardWidget* dashboard = shown.dashboard;
    WidgetGlobalWarning* banner = dashboard->warningBanner();
    QVERIFY(!banner->isMessageVisible());

    QVERIFY(addRefusedStockPush());
    QVERIFY(setLocalPrice(productIds().first(), 41));
    // Data and files only: this test's request-log line in the host's .htaccess is a change on
    // the host that the server-files step would report.
    run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC);
    QVERIFY(dropRefusedStockPush());

    const QString message = banner->message();
    QVERIFY2(banner->isMessageVisible() && message.contains(ThreadSynchroGlobal::tr("Stock update on the shop")),
             qPrintable(message));
    settleScreen(banner->label());
    const int wrapped = banner->label()->heightForWidth(banner->label()->width());
    QVERIFY2(wrapped > 2 * banner->label()->fontMetrics().height(), "the message takes several lines");
    QVERIFY2(banner->label()->height() >= wrapped,
             qPrintable(QStringLiteral("%1 pixels for %2").arg(banner->label()->height()).arg(wrapped)));

    // Back from a frame: the message stays.
    dashboard->onFrameRaise();
    QVERIFY(thread()->wait(120000));
    QCoreApplication::processEvents();
    QVERIFY(banner->isMessageVisible());
    QCOMPARE(banner->message(), message);

    // The next synchronisation completes: nothing left to warn about.
    run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC);
    QVERIFY2(thread()->lastRunSucceeded() && thread()->runFailedSteps().isEmpty(), qPrintable(thread()->errorMessages()));
    QVERIFY2(!banner->isMessageVisible(), qPrintable(banner->message()));
}

// A project behind the removal records the shop keeps is told to join again, in the ordinary
// mode (no developer menu to join from): the banner offers the join, on the project's own
// connection; the merchant types the admin password and the project is level with the shop
// again. Its price and stock changes reach the shop (the stock applied once); the named product
// the shop removed meanwhile goes, from the keyword index too. Last: the shop's history is cut.
void TestSyncThread::joinAgainFromTheBanner()
{
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    qunsetenv(ApplicationUtils::ENV_QUALIF_MODE);
    QVERIFY(!ApplicationUtils::detectDeveloperModeOrQualifMode());
    // The project's connection in the wallet, as the install wizard leaves it (no keyring here).
    qputenv(SecretStore::ENV_STORE, "file");
    ServerSettings connexion = mConnexion;
    QVERIFY(ConnexionWalletManager().save(connexion));
    QCOMPARE(ProjectShop::instance()->nexaDBInformation().connexionId(), connexion.connexionId());

    // Another desktop gives the shop a named product, which the project receives.
    const QList<long long> products = productIds();
    const WebServiceSettings settings = ProjectShop::instance()->webServiceSettings();
    const QString lang = serverRows(QStringLiteral("SELECT vc_64_reserved_unid FROM shop_system_lang")).value(0);
    const auto send = [&settings](const QString& batch, const QJsonArray& rows) {
        WebServiceRequest request(settings);
        const bool sent = request.exec(SqlSynchronizer::API_CLASS, QStringLiteral("send"),
                                       QJsonDocument(QJsonObject{{"batch", batch}, {"rows", rows}}).toJson(QJsonDocument::Compact), true);
        return sent ? QString() : request.errorMessage();
    };
    QCOMPARE(send(QStringLiteral("join-again-ghost"),
                  {QJsonObject{{"t", "product"}, {"u", "join-again-ghost"}, {"op", 1}, {"v", QJsonObject{{"dbl_price", 3}}}},
                   QJsonObject{{"t", "product_loc"}, {"u", "join-again-ghost-name"}, {"op", 1},
                               {"v", QJsonObject{{"vc_128_loc_name", "Lamp of the vanished aisle"}}},
                               {"r", QJsonObject{{"sqlid_fk_product_id", QJsonArray{"product", "join-again-ghost"}},
                                                 {"sqlid_fk_system_lang_id", QJsonArray{"system_lang", lang}}}}}}),
             QString());
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
    const QString ghostIndexed = QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" WHERE ")
                                 + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(" LIKE '%lamp of the vanished aisle%'");
    QCOMPARE(localValue(db(), ghostIndexed).toInt(), 1);

    // The project's own changes wait: a price, and a stock change.
    QVERIFY(setLocalPrice(products.first(), 77.25));
    const StockDataRecord::TypeStock type = StockDataRecord::TYPE_STOCK_PRODUCT;
    StockDataRecord stock = localStock(type, products.last());
    const int expected = stock.initialStock() + 4;
    QVERIFY(stock.computeDeltaStock(expected));
    QVERIFY(stock.saveAndMarkAsUpdated(NetSqlId(products.last())));
    const int pending = pendingChanges();
    QCOMPARE(pending, 2);

    // The other desktop removes the product; the shop then lets go of its removal records up
    // to now, as its purge does past the number it keeps.
    QCOMPARE(send(QStringLiteral("join-again-ghost-removal"),
                  {QJsonObject{{"t", "product_loc"}, {"u", "join-again-ghost-name"}, {"op", 2}},
                   QJsonObject{{"t", "product"}, {"u", "join-again-ghost"}, {"op", 2}}}),
             QString());
    QVERIFY(serverSql({QStringLiteral("INSERT IGNORE INTO nxdb_state (name, value) VALUES ('removals_purged', '0')"),
                       QStringLiteral("UPDATE nxdb_state p JOIN nxdb_state v ON v.name = 'sync_version' SET p.value = v.value "
                                      "WHERE p.name = 'removals_purged'"),
                       QStringLiteral("DELETE FROM nxdb_sync_trash")}));

    DashboardWindow shown(1100);
    QVERIFY(showOnScreen(&shown.window));
    WidgetGlobalWarning* banner = shown.dashboard->warningBanner();

    // Told to join again, nothing of its own lost.
    QVERIFY(!run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC));
    QCOMPARE(thread()->lastRunServerCode(), ServerErrorCode::ERROR_JOIN_AGAIN);
    QCOMPARE(pendingChanges(), pending);
    QVERIFY2(banner->isMessageVisible() && banner->message().contains(DashboardWidget::messageForServerCode(ServerErrorCode::ERROR_JOIN_AGAIN)),
             qPrintable(banner->message()));
    QPushButton* join = banner->actionButton();
    QCOMPARE(join->text(), DashboardWidget::tr("Join the shop again"));

    // The wizard opens on the project's connection: Next, the password, Next, then Close.
    QString failure = QStringLiteral("the wizard did not end");
    bool missed = false;
    onNextModal<WizardJoinDialog>([&](WizardJoinDialog* wizard) {
        const auto drive = [&] {
            QCOMPARE(wizard->currentIndex(), int(WizardServerDialog::SLIDE_CONNEXION));
            QCOMPARE(wizard->connexion().connexionId(), connexion.connexionId());
            QVERIFY(!wizard->buttonChooseConnexion()->isVisible());
            QVERIFY(merchantClick(wizard->buttonNext(), Qt::LeftButton));
            QVERIFY(merchantTypeInto(wizard->passwordEdit(), ADMIN_PASSWORD));
            // The loopback shop is plain http: the merchant sends the password anyway.
            onNextModal<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
            QVERIFY(merchantClick(wizard->buttonNext(), Qt::LeftButton));
            QTRY_VERIFY_WITH_TIMEOUT(wizard->currentIndex() >= WizardServerDialog::SLIDE_FINISH, 300000);
        };
        drive();
        if (wizard->currentIndex() == WizardServerDialog::SLIDE_FINISH) {
            failure.clear();
            merchantClick(wizard->buttonCancel(), Qt::LeftButton);
        } else {
            failure = wizard->errorSlide()->errorString();
            wizard->done(QDialog::Rejected);
        }
    }, &missed);
    QVERIFY(merchantClick(join, Qt::LeftButton));
    QVERIFY(!missed);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + mServers.apacheLog()));
    QVERIFY2(!banner->isMessageVisible(), qPrintable(banner->message()));
    QCOMPARE(localValue(db(), QStringLiteral("SELECT COUNT(*) FROM product WHERE vc_64_reserved_unid = 'join-again-ghost'")).toInt(), 0);
    QCOMPARE(localValue(db(), ghostIndexed).toInt(), 0);

    // The next synchronisation pushes the stock change; nothing waits on either side.
    QVERIFY2(run(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC), qPrintable(thread()->errorMessages()));
    QVERIFY2(thread()->runFailedSteps().isEmpty(), qPrintable(thread()->runFailedSteps().join('\n')));
    QCOMPARE(pendingChanges(), 0);
    QCOMPARE(localStockChanges(), 0);
    const QString priced = localValue(db(), QStringLiteral("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1")
                                                .arg(products.first())).toString();
    QCOMPARE(serverRows(QStringLiteral("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = '%1'").arg(priced)),
             QStringList{QStringLiteral("77.25")});
    QCOMPARE(serverStock(type, products.last()), QString::number(expected));
    QCOMPARE(localStock(type, products.last()).initialStock(), expected);
    QCOMPARE(localValue(db(), QStringLiteral("SELECT COUNT(*) FROM product")).toString(),
             serverRows(QStringLiteral("SELECT COUNT(*) FROM shop_product")).value(0));
    QVERIFY(!banner->isMessageVisible());
}

TM_REGISTER_TEST(TestSyncThread);

#include "tst_sync_thread.moc"
