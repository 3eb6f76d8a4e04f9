// The shop's server half under what a live shop meets, on its host (FTP, Apache with mod_php,
// MariaDB on 127.0.0.1): two desktops synchronising at once with stock changes while signed
// clients call, the same batch posted twice at once, batches posted after themselves or after
// each other, an authenticated body of millions of tiny lists, the database restarted during a
// send, and the shop's history kept bounded. One demo shop for the class, joined by a
// second project with its own database (another computer); the tests run in order on it.
//
// TM_LOAD_ROUNDS and TM_LOAD_MIN_SECONDS make the concurrent rounds longer (the CI runs a few;
// TM_LOAD_ROUNDS=20 TM_LOAD_MIN_SECONDS=60 is the long run).
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "LocalRows.h"
#include "MariaDbServer.h"
#include "MissingPart.h"
#include "ShopHostData.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "AuthenticationCacheManager.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "ProjectShop.h"
#include "ServerErrorCode.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "WebServiceRequest.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace {

const QString LOAD_ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Runs each of `works` on a thread of its own, all at once; returns once all have ended.
void runTogether(const QList<std::function<void()>>& works)
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (const auto& work : works) {
        threads.emplace_back(QThread::create([work] {
            work();
            SqlSession::clearCurrentThread();
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
}

// A refusal comes before any wait: well within the minute a batch waits for one in progress,
// however loaded the machine.
const qint64 REFUSED_AT_ONCE_MS = 30000;

// Batch `batch` in progress for as long as the object lives: its lock taken by a client of the
// test's own, as the request applying it takes it; batches sent after it wait for it.
class HeldBatch
{
public:
    HeldBatch(const MariaDbServer& database, const QString& batch)
    {
        database.startClient(mClient);
        if (!mClient.waitForStarted(CONDITION_WAIT_MS))
            return;
        mClient.write(QStringLiteral("SELECT GET_LOCK(CONCAT('nxdb_batch_', MD5('%1')), 0);\n").arg(batch).toUtf8());
        while (!mClient.canReadLine() && mClient.waitForReadyRead(CONDITION_WAIT_MS)) {
        }
        mHeld = mClient.readLine().trimmed() == "1";
    }
    // Given back as the client ends.
    ~HeldBatch()
    {
        mClient.closeWriteChannel();
        if (!mClient.waitForFinished(CONDITION_WAIT_MS))
            mClient.kill();
    }
    bool isHeld() const { return mHeld; }

private:
    QProcess mClient;
    bool mHeld = false;
};

} // namespace

class TestShopUnderLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", LOAD_ADMIN_PASSWORD, nullptr, "loaddb"));
        mSettings = ProjectShop::instance()->webServiceSettings();
        answerSignInsWith(LOAD_ADMIN_PASSWORD);
        QVERIFY(mShop.synchronise(db(), mSettings));
        QString why;
        mSecond = openSecondProject(mDir, &why);
        QVERIFY2(mSecond, qPrintable(why));
        QVERIFY(mShop.synchronise(mSecond.get(), mSettings));
    }

    void cleanupTestCase()
    {
        closeSecondProject(mSecond);
        leaveDemoShopOnHost(mServers);
    }

    // A batch posted after itself, or after one that waits for it, is refused at once: it
    // would hold a PHP worker and a database connection waiting for nothing. The batch waited
    // for is held in progress by the test's own client (its lock, as the request applying it
    // holds it) so that the first one waits at the server as long as the test needs, not only
    // the second that a batch not come yet is waited for; standing for a request that waits in
    // turn for the second batch, it closes the loop: second -> first -> held -> second.
    void batchesAfterEachOtherRefused_data()
    {
        QTest::addColumn<bool>("cycle");
        QTest::newRow("after itself") << false;
        QTest::newRow("after each other") << true;
    }
    void batchesAfterEachOtherRefused()
    {
        QFETCH(bool, cycle);
        const QString suffix = cycle ? "cycle" : "self";
        const QString first = "loop-first-" + suffix;
        const QString second = "loop-second-" + suffix;
        const QString held = "loop-held-" + suffix;
        std::unique_ptr<HeldBatch> holding;
        std::unique_ptr<QThread> waiting;
        WebServiceRequest firstRequest(mSettings);
        if (cycle) {
            holding.reset(new HeldBatch(mServers.database(), held));
            QVERIFY(holding->isHeld());
            QVERIFY(mShop.run({"INSERT INTO nxdb_sync_wait (batch_id, after_id, session_id, since) VALUES ('" + held
                               + "', '" + second + "', 'another-desktop', UNIX_TIMESTAMP())"}));
            waiting.reset(QThread::create([&] {
                firstRequest.exec(SqlSynchronizer::API_CLASS, "send", sendBody(first, held, {productRow("loop-a", 1)}));
            }));
            waiting->start();
            TM_TRY_COMPARE(waitingAtTheServer({first}), 1);
        }
        WebServiceRequest request(mSettings);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!request.exec(SqlSynchronizer::API_CLASS, "send",
                              sendBody(second, cycle ? first : second, {productRow("loop-b", 2)})));
        // Not waited for the first (the server waits up to a minute for a batch in progress).
        QVERIFY2(timer.elapsed() < REFUSED_AT_ONCE_MS, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(request.httpStatus(), 400);
        QCOMPARE(request.serverErrorCode(), ServerErrorCode::ERROR_COMMUNICATION);
        if (waiting) {
            holding.reset();
            waiting->wait();
            QCOMPARE(firstRequest.response(), (QJsonObject{{"later", true}}));
            QVERIFY(mShop.run({"DELETE FROM nxdb_sync_wait WHERE batch_id = '" + held + "'"}));
        }
        QCOMPARE(mShop.rows("SELECT COUNT(*) FROM shop_product WHERE vc_64_reserved_unid LIKE 'loop-%'"), QStringList{"0"});
    }

    // A session has at most two batches waiting for another: a third is refused at once. The
    // two wait for a batch the test holds in progress, as long as it needs.
    void waitingBatchesCappedPerSession()
    {
        auto holding = std::make_unique<HeldBatch>(mServers.database(), "capped-held");
        QVERIFY(holding->isHeld());
        WebServiceRequest first(mSettings);
        WebServiceRequest second(mSettings);
        std::unique_ptr<QThread> waiting(QThread::create([&] {
            runTogether({[&] { first.exec(SqlSynchronizer::API_CLASS, "send", sendBody("capped-1", "capped-held", {})); },
                         [&] { second.exec(SqlSynchronizer::API_CLASS, "send", sendBody("capped-2", "capped-held", {})); }});
        }));
        waiting->start();
        TM_TRY_COMPARE(waitingAtTheServer({"capped-1", "capped-2"}), 2);
        WebServiceRequest third(mSettings);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!third.exec(SqlSynchronizer::API_CLASS, "send", sendBody("capped-3", "capped-held", {})));
        QVERIFY2(timer.elapsed() < REFUSED_AT_ONCE_MS, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(third.httpStatus(), 429);
        holding.reset();
        waiting->wait();
        QCOMPARE(first.response(), (QJsonObject{{"later", true}}));
        QCOMPARE(second.response(), (QJsonObject{{"later", true}}));
    }

    // An authenticated body within the size limit whose JSON would decode into millions of
    // values is refused (413) before it is decoded: PHP's memory is never exhausted.
    void authenticatedBodyOfTinyListsRefused()
    {
        QByteArray parameters = "{\"pad\":[" + QByteArray("[0],").repeated(2000000);
        parameters.chop(1);
        parameters += "]}";
        WebServiceRequest request(mSettings);
        QVERIFY(!request.exec("Updater", "state", parameters));
        QCOMPARE(request.httpStatus(), 413);
        QCOMPARE(request.serverErrorCode(), ServerErrorCode::ERROR_COMMUNICATION);
        QVERIFY2(!mServers.apacheLog().contains("memory size"), qPrintable(mServers.apacheLog()));
    }

    // The same batch posted twice at once (its answer lost, sent again while the shop still
    // applies it): the second is told it is in progress, waits, and gets the first's answer;
    // the rows are written once.
    void sameBatchTwiceAtOnce()
    {
        QJsonArray rows;
        for (int i = 0; i < 2000; ++i)
            rows.append(productRow(QString("twice-at-once-%1").arg(i), i));
        const QByteArray body = sendBody("batch-twice-at-once", QString(), rows);
        const QString counter = mShop.rows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0);
        WebServiceRequest first(mSettings);
        WebServiceRequest second(mSettings);
        bool firstSent = false;
        bool secondSent = false;
        runTogether({[&] { firstSent = first.exec(SqlSynchronizer::API_CLASS, "send", body, true); },
                     [&] {
                         QThread::msleep(50);
                         secondSent = second.exec(SqlSynchronizer::API_CLASS, "send", body, true);
                     }});
        QVERIFY2(firstSent && secondSent, qPrintable(first.errorMessage() + second.errorMessage() + mServers.apacheLog()));
        QCOMPARE(second.response(), first.response());
        QCOMPARE(mShop.rows("SELECT COUNT(*) FROM shop_product WHERE vc_64_reserved_unid LIKE 'twice-at-once-%'"),
                 QStringList{"2000"});
        QCOMPARE(mShop.rows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0).toLongLong(),
                 counter.toLongLong() + 2000);
        QVERIFY(mShop.run({"DELETE FROM shop_product WHERE vc_64_reserved_unid LIKE 'twice-at-once-%'"}));
        QVERIFY(bothSynchronise());
    }

    // Both desktops synchronise at once, each with stock changes of the same products, while
    // signed clients call the shop: every synchronisation and every call succeeds (no
    // deadlock, no internal error) and each change is applied once.
    void twoDesktopsAndSignedClientsAtOnce()
    {
        const int rounds = environmentNumber("TM_LOAD_ROUNDS", 4);
        const qint64 minMsec = environmentNumber("TM_LOAD_MIN_SECONDS", 1) * 1000LL;
        const QStringList products = localRows(db(), "SELECT vc_64_reserved_unid FROM product ORDER BY 1").mid(0, 3);
        QCOMPARE(products.size(), 3);
        const QString stockSql = "SELECT p.vc_64_reserved_unid, COALESCE(SUM(s.int_stock_physical), 0) FROM shop_product p "
                                 "LEFT JOIN shop_stock_prod s ON s.sqlid_fk_product_id = p.sqlid_reserved_id WHERE "
                                 "p.vc_64_reserved_unid IN ('" + products.join("', '") + "') GROUP BY p.vc_64_reserved_unid";
        // The products' stock rows on the shop first (a push makes them), then the changes.
        for (const LocalSqlDatabase* desktop : {db(), static_cast<const LocalSqlDatabase*>(mSecond.get())}) {
            for (const QString& product : products)
                QVERIFY(saveStockChange(desktop, product, 0));
            const QString failure = synchroniseWithStock(desktop);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        QVERIFY(bothSynchronise());
        const QStringList before = mShop.rows(stockSql);

        std::atomic<bool> stop{false};
        std::atomic<int> calls{0};
        QStringList clientFailures;
        QMutex failuresMutex;
        QList<std::function<void()>> clients;
        for (int c = 0; c < 20; ++c) {
            clients << [&] {
                WebServiceRequest request(mSettings);
                while (!stop) {
                    if (request.exec("Updater", "state", QByteArray(), true)) {
                        ++calls;
                        continue;
                    }
                    QMutexLocker lock(&failuresMutex);
                    clientFailures << QString("%1 %2").arg(request.httpStatus()).arg(request.errorMessage());
                }
            };
        }
        QStringList desktopFailures;
        std::unique_ptr<QThread> load(QThread::create([&] { runTogether(clients); }));
        load->start();
        QElapsedTimer timer;
        timer.start();
        int round = 0;
        for (; round < rounds || timer.elapsed() < minMsec; ++round) {
            for (const LocalSqlDatabase* desktop : {db(), static_cast<const LocalSqlDatabase*>(mSecond.get())}) {
                for (const QString& product : products)
                    QVERIFY(saveStockChange(desktop, product, 1));
            }
            QList<std::function<void()>> desktops;
            for (const LocalSqlDatabase* desktop : {db(), static_cast<const LocalSqlDatabase*>(mSecond.get())}) {
                desktops << [this, desktop, &desktopFailures, &failuresMutex] {
                    const QString failure = synchroniseWithStock(desktop);
                    if (!failure.isEmpty()) {
                        QMutexLocker lock(&failuresMutex);
                        desktopFailures << failure;
                    }
                };
            }
            runTogether(desktops);
        }
        stop = true;
        load->wait();
        qInfo("%d rounds and %d signed calls in %lld ms", round, int(calls), timer.elapsed());
        QVERIFY2(desktopFailures.isEmpty(), qPrintable(desktopFailures.join('\n') + mServers.apacheLog()));
        QVERIFY2(clientFailures.isEmpty(), qPrintable(clientFailures.mid(0, 5).join('\n') + mServers.apacheLog()));
        QVERIFY(calls > 0);
        QVERIFY2(!mServers.apacheLog().contains("Deadlock"), qPrintable(mServers.apacheLog()));

        // Every change applied once; both desktops end level with the shop, nothing pending.
        QVERIFY(bothSynchronise());
        QStringList expected;
        for (const QString& line : before)
            expected << line.section('\t', 0, 0) + '\t' + QString::number(line.section('\t', 1).toLongLong() + 2 * round);
        QCOMPARE(mShop.rows(stockSql), expected);
        for (const LocalSqlDatabase* desktop : {db(), static_cast<const LocalSqlDatabase*>(mSecond.get())}) {
            QCOMPARE(localRows(desktop, "SELECT COUNT(*) FROM system_change_log"), QStringList{"0"});
            QCOMPARE(localRows(desktop, "SELECT COUNT(*) FROM modif_stock_product"), QStringList{"0"});
        }
    }

    // MariaDB stopped during a send (a restart, a crash): the send stops, naming the database,
    // not a row; nothing is lost, and the next synchronisation, once it is back, sends it all.
    void databaseRestartedDuringSend()
    {
        const NetSqlTable* product = table("product");
        const QStringList unids = localRows(db(), "SELECT vc_64_reserved_unid FROM product ORDER BY 1").mid(0, 12);
        for (int i = 0; i < unids.size(); ++i) {
            NetSqlRecord row(product, db());
            QVERIFY(row.load(localId(db(), "product", unids.at(i))));
            setColumn(row, "dbl_price", 300 + i);
            QVERIFY(row.saveAndMarkAsUpdated());
        }
        bool sent = true;
        QStringList refused;
        SynchroDataInfos infos;
        // The first batch answered, the send waits until the database is stopped (here: its
        // process belongs to this thread).
        std::atomic<int> stage{0};
        std::unique_ptr<QThread> worker(QThread::create([&] {
            SyncOptions twoRows;
            twoRows.sendBatchRows = 2;
            SqlSynchronizer synchronizer(db(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, twoRows, QString());
            connect(&synchronizer, &SqlSynchronizer::datasChanged, &synchronizer, [&] {
                if (stage == 0) {
                    stage = 1;
                    while (stage != 2)
                        QThread::msleep(10);
                }
            }, Qt::DirectConnection);
            sent = synchronizer.sendDatas(&infos);
            refused = synchronizer.refusedRows();
            SqlSession::clearCurrentThread();
        }));
        worker->start();
        while (!worker->wait(10)) {
            if (stage == 1) {
                mServers.database().stop();
                stage = 2;
            }
        }
        QCOMPARE(int(stage), 2);
        QString why;
        QVERIFY2(mServers.database().killAndRestart(&why), qPrintable(why));
        QVERIFY(!sent);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join('\n')));
        QCOMPARE(infos.serverErrorCode(), ServerErrorCode::ERROR_DATABASE_UNAVAILABLE);
        QVERIFY2(infos.string_error().contains("database did not answer") && !infos.string_error().contains("refused"),
                 qPrintable(infos.string_error()));
        QVERIFY(localRows(db(), "SELECT COUNT(*) FROM system_change_log").value(0).toInt() > 0);

        QVERIFY(bothSynchronise());
        QCOMPARE(localRows(db(), "SELECT COUNT(*) FROM system_change_log"), QStringList{"0"});
        QCOMPARE(mShop.rows("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid IN ('"
                            + unids.join("', '") + "')"),
                 localRows(db(), "SELECT dbl_price FROM product WHERE vc_64_reserved_unid IN ('" + unids.join("', '") + "')"));
    }

    // After 10,000 stock changes applied and removed, and many batches, the shop keeps the
    // newest removal records and batch answers only (here 2,000 and 20, set in its
    // configuration): a project behind them is told to join again, its pending changes kept; a
    // join is complete. Last: every project is behind then.
    void historyStaysBounded()
    {
        const QString config = mServers.root() + "/shop/loader/config.php";
        QByteArray text = readFile(config);
        const QByteArray values = "return array (";
        const int at = text.indexOf(values);
        QVERIFY2(at >= 0, text.constData());
        text.insert(at + values.size(), "'max_removal_records' => 2000, 'max_batch_answers' => 20, ");
        writeFile(config, text);
        QThread::msleep(2100); // past the opcode cache's protection of young files

        // Both desktops level with the shop and no stock change waiting there, whatever ran before.
        QCOMPARE(synchroniseWithStock(db()), QString());
        QCOMPARE(synchroniseWithStock(mSecond.get()), QString());

        // A named product the second desktop holds (in its keyword index), removed on the shop
        // once it falls behind.
        const QString lang = mShop.rows("SELECT vc_64_reserved_unid FROM shop_system_lang").value(0);
        const QJsonObject ghostName{{"t", "product_loc"}, {"u", "history-ghost-name"}, {"op", 1},
                                    {"v", QJsonObject{{"vc_128_loc_name", "Lantern of the ghost aisle"}}},
                                    {"r", QJsonObject{{"sqlid_fk_product_id", QJsonArray{"product", "history-ghost"}},
                                                      {"sqlid_fk_system_lang_id", QJsonArray{"system_lang", lang}}}}};
        WebServiceRequest ghost(mSettings);
        QVERIFY2(ghost.exec(SqlSynchronizer::API_CLASS, "send",
                            sendBody("history-ghost", QString(), {productRow("history-ghost", 1), ghostName}), true),
                 qPrintable(ghost.errorMessage()));
        QVERIFY(mShop.synchronise(mSecond.get(), mSettings));
        QCOMPARE(localRows(mSecond.get(), "SELECT COUNT(*) FROM product WHERE vc_64_reserved_unid = 'history-ghost'"), QStringList{"1"});
        const QString ghostIndexed = QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" WHERE ")
                                     + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(" LIKE '%lantern of the ghost aisle%'");
        QCOMPARE(localRows(mSecond.get(), ghostIndexed), QStringList{"1"});
        const QJsonArray removals{QJsonObject{{"t", "product_loc"}, {"u", "history-ghost-name"}, {"op", 2}},
                                  QJsonObject{{"t", "product"}, {"u", "history-ghost"}, {"op", 2}}};
        QVERIFY2(ghost.exec(SqlSynchronizer::API_CLASS, "send", sendBody("history-ghost-removal", QString(), removals), true),
                 qPrintable(ghost.errorMessage()));

        // Changes pending on the second desktop, which falls behind: a stock change posted by a
        // send that got no answer (it may have been applied), then a stock change and a price.
        const QString product = localRows(mSecond.get(), "SELECT vc_64_reserved_unid FROM product WHERE vc_64_reserved_unid NOT LIKE 'history%' ORDER BY 1").value(0);
        QVERIFY(saveStockChange(mSecond.get(), product, 7));
        SqlSynchronizer unanswered(mSecond.get(), SqlSynchronizer::CONTEXT_WORKER_THREAD,
                                   WebServiceSettings("http://127.0.0.1:1/shop/", mSettings.connexionId()), SyncOptions(), QString());
        SynchroDataInfos lost;
        QVERIFY(!unanswered.sendDatas(&lost));
        QVERIFY(saveStockChange(mSecond.get(), product, 5));
        NetSqlRecord edited(table("product"), mSecond.get());
        QVERIFY(edited.load(localId(mSecond.get(), "product", product)));
        setColumn(edited, "dbl_price", 77.25);
        QVERIFY(edited.saveAndMarkAsUpdated());
        const QString shopStock = "SELECT COALESCE(SUM(s.int_stock_physical), 0) FROM shop_stock_prod s JOIN shop_product p "
                                  "ON s.sqlid_fk_product_id = p.sqlid_reserved_id WHERE p.vc_64_reserved_unid = '" + product + "'";
        const QStringList pendingBefore = localRows(mSecond.get(), "SELECT * FROM system_change_log");

        QVERIFY(mShop.run({"INSERT INTO shop_modif_stock_product (vc_64_reserved_unid, int_reserved_version_server, "
                           "int_stock_physical, bool_flag_reset_avail, sqlid_fk_product_id) SELECT CONCAT('churn-', seq), 0, 1, 0, "
                           "(SELECT MIN(sqlid_reserved_id) FROM shop_product) FROM seq_1_to_10000"}));
        WebServiceRequest push(mSettings);
        QVERIFY2(push.exec("SyncModificationStock", "modificationStock", "{}", false), qPrintable(push.errorMessage()));
        QCOMPARE(push.response().value("traited_obj").toInt(), 10000);
        const int stockBefore = mShop.rows(shopStock).value(0).toInt();
        for (int i = 0; i < 30; ++i) {
            WebServiceRequest send(mSettings);
            QVERIFY2(send.exec(SqlSynchronizer::API_CLASS, "send",
                               sendBody(QString("history-batch-%1").arg(i, 4, 10, QChar('0')), QString(),
                                        {productRow(QString("history-%1").arg(i), i)}),
                               true),
                     qPrintable(send.errorMessage()));
        }
        QCOMPARE(mShop.rows("SELECT COUNT(*) FROM nxdb_sync_trash").value(0).toInt(), 2000);
        QVERIFY(mShop.rows("SELECT COUNT(*) FROM nxdb_sync_batch").value(0).toInt() <= 21);

        // Behind the records kept: told to join again, nothing of its own lost.
        SqlSynchronizer behind(mSecond.get(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
        SynchroDataInfos infos;
        QVERIFY(!behind.receiveDatas(&infos));
        QCOMPARE(infos.serverErrorCode(), ServerErrorCode::ERROR_JOIN_AGAIN);
        QCOMPARE(localRows(mSecond.get(), "SELECT * FROM system_change_log"), pendingBefore);

        // Joining again keeps what is safe to send again: the shop comes whole, the removed
        // product goes, the price and the stock change never posted reach the shop, the stock
        // change applied once; the one posted unanswered is dropped.
        Errorable error;
        int dropped = -1;
        QVERIFY2(SqlSynchronizer::prepareToJoinAgain(mSecond.get(), &dropped, &error), qPrintable(error.errorMessages()));
        QCOMPARE(dropped, 1);
        QCOMPARE(synchroniseWithStock(mSecond.get()), QString());
        QCOMPARE(localRows(mSecond.get(), "SELECT vc_64_reserved_unid FROM product"), mShop.rows("SELECT vc_64_reserved_unid FROM shop_product"));
        QCOMPARE(mShop.rows("SELECT dbl_price FROM shop_product WHERE vc_64_reserved_unid = '" + product + "'").value(0).toDouble(), 77.25);
        QCOMPARE(mShop.rows(shopStock).value(0).toInt(), stockBefore + 5);
        QCOMPARE(localRows(mSecond.get(), "SELECT COUNT(*) FROM system_change_log"), QStringList{"0"});
        QCOMPARE(danglingRowsOf(mSecond.get()), QStringList());
        // The keyword index is in step with what was kept: the removed product is no longer
        // found, and filling the index again changes nothing.
        QCOMPARE(localRows(mSecond.get(), ghostIndexed), QStringList{"0"});
        const QString indexed = QStringLiteral("SELECT rowid, ") + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(" FROM ")
                                + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" ORDER BY 1");
        const QStringList indexedAfterJoin = localRows(mSecond.get(), indexed);
        QVERIFY2(FullTextIndexerRequester::rebuildIndex(mSecond.get(), &error), qPrintable(error.errorMessages()));
        QCOMPARE(localRows(mSecond.get(), indexed), indexedAfterJoin);
        QCOMPARE(synchroniseWithStock(mSecond.get()), QString());
        QCOMPARE(mShop.rows(shopStock).value(0).toInt(), stockBefore + 5);

        // A join gets the whole shop.
        LocalSqlDatabase third(mDir.filePath("third.sqlite"), db()->base_modele());
        QVERIFY2(third.open(true, &error) && third.updateSchema(&error), qPrintable(error.errorMessages()));
        QVERIFY2(SqlSynchronizer::prepareToJoin(&third, &error), qPrintable(error.errorMessages()));
        SqlSynchronizer joining(&third, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
        QVERIFY2(joining.receiveDatas(&infos), qPrintable(infos.string_error()));
        // Nothing left to receive: the removals older than the join are not counted.
        long long toReceive = -1;
        QVERIFY2(joining.countDatasToReceive(toReceive, &infos), qPrintable(infos.string_error()));
        QCOMPARE(toReceive, 0LL);
        QCOMPARE(localRows(&third, "SELECT vc_64_reserved_unid FROM product"), mShop.rows("SELECT vc_64_reserved_unid FROM shop_product"));
        QCOMPARE(localRows(&third, "SELECT vc_64_reserved_unid FROM product_loc"),
                 mShop.rows("SELECT vc_64_reserved_unid FROM shop_product_loc"));
        third.close();
    }

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    const NetSqlTable* table(const QString& name) const
    {
        return dynamic_cast<const NetSqlTable*>(db()->base_modele()->getTable(name));
    }

    static long long localId(const LocalSqlDatabase* database, const QString& tableName, const QString& unid)
    {
        return localRows(database, "SELECT sqlid_reserved_id FROM " + tableName + " WHERE vc_64_reserved_unid = '" + unid + "'")
            .value(0)
            .toLongLong();
    }

    static QJsonObject productRow(const QString& unid, double price)
    {
        return QJsonObject{{"t", "product"}, {"u", unid}, {"op", 1}, {"v", QJsonObject{{"dbl_price", price}}}};
    }

    // How many of `batches` wait at the server for another batch: noted there, their request
    // still running.
    int waitingAtTheServer(const QStringList& batches) const
    {
        return mShop
            .rows("SELECT COUNT(*) FROM nxdb_sync_wait WHERE batch_id IN ('" + batches.join("', '")
                  + "') AND IS_USED_LOCK(CONCAT('nxdb_batch_', MD5(batch_id))) IS NOT NULL")
            .value(0)
            .toInt();
    }

    static QByteArray sendBody(const QString& batch, const QString& after, const QJsonArray& rows)
    {
        QJsonObject object{{"batch", batch}, {"rows", rows}};
        if (!after.isEmpty())
            object.insert("after", after);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // A pending stock change of `delta` of the product `unid` in `desktop`.
    bool saveStockChange(const LocalSqlDatabase* desktop, const QString& unid, int delta)
    {
        NetSqlRecord change(table("modif_stock_product"), desktop);
        setColumn(change, "sqlid_fk_product_id", localId(desktop, "product", unid));
        setColumn(change, "int_stock_physical", delta);
        setColumn(change, "bool_flag_reset_avail", 0);
        return change.saveAndMarkAsUpdated();
    }

    // A data synchronisation as the global thread runs it: receive, send, stock push, receive.
    // Empty, or what failed.
    QString synchroniseWithStock(const LocalSqlDatabase* desktop)
    {
        SqlSynchronizer synchronizer(desktop, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
        SynchroDataInfos infos;
        if (!synchronizer.receiveDatas(&infos) || !synchronizer.sendDatas(&infos))
            return "data: " + infos.string_error();
        WebServiceRequest push(mSettings);
        if (!push.exec("SyncModificationStock", "modificationStock", "{}", false))
            return "stock push: " + push.errorMessage();
        SqlSynchronizer again(desktop, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
        if (!again.receiveDatas(&infos))
            return "receive: " + infos.string_error();
        return QString();
    }

    bool bothSynchronise()
    {
        return mShop.synchronise(db(), mSettings) && mShop.synchronise(mSecond.get(), mSettings)
               && mShop.synchronise(db(), mSettings);
    }

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ShopHostData mShop{mServers, QStringLiteral("loaddb")};
    WebServiceSettings mSettings;
    std::unique_ptr<LocalSqlDatabase> mSecond;
};

TM_REGISTER_TEST(TestShopUnderLoad);

#include "tst_shop_under_load.moc"
