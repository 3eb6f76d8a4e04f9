// Faults during a synchronisation, each at many random points: the shop's server (Apache with
// mod_php, or MariaDB) killed while the project sends, and the program killed with SIGKILL
// while it receives (sync_receive_child). After each, a new synchronisation must leave the
// project and the shop equal row for row, by unid, with nothing lost or doubled.
// The random points come from a seed printed at the start; TM_SYNC_FAULTS_SEED=<seed> replays
// a run.
#include "MissingPart.h"
#include "LocalRows.h"
#include "DemoShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "AuthenticationCacheManager.h"
#include "FileUtils.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "TrashLogManager.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>

namespace {

// The shop is installed with this password, sign-ins in this process are answered with it, and the
// receiving child gets it on its standard input, so the three uses must stay the same value.
const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");
// Rounds in each of the two tests. In the sending test, rounds 2, 5 and 8 hit MariaDB and the
// other seven hit Apache.
const int KILL_POINTS = 10;

// Each synchronised table compared: its rows by unid with their server id and version, the
// unid of the parent row named, and values of its own.
struct Compared
{
    // Name without the shop's prefix; comparedQuery() adds "shop_" for the server side.
    QString table;
    QString parent; // a parent table, or empty
    QStringList values; // columns compared as they are
};

// Drives bothSidesEqual(): a table missing from this list can differ between project and shop
// without failing a test.
const QList<Compared>& comparedTables()
{
    // A parent named here requires a column sqlid_fk_<parent>_id in the table, since
    // comparedQuery() builds the join from that pattern: "shop_order" as parent of order_address
    // means sqlid_fk_shop_order_id.
    static const QList<Compared> tables{
        {"product", QString(), {"vc_32_reference", "dbl_price"}},
        {"product_loc", "product", {"vc_128_loc_name"}},
        {"rel_product_category", "product", {}},
        {"category", QString(), {}},
        {"system_lang", QString(), {}},
        {"customer_account", QString(), {"vc_128_email"}},
        {"customer_address", "customer_account", {"vc_64_city"}},
        {"shop_order", QString(), {"vc_128_email"}},
        {"order_address", "shop_order", {"vc_64_city"}},
    };
    return tables;
}

} // namespace

// Both tests repeat one cycle on a single installed shop: change one side, start a transfer, break
// it at a random point, then run synchronise() undisturbed and require bothSidesEqual(). Each
// round therefore starts from equal sides and builds on the rows left by earlier rounds. The
// project, the servers and the random generator are shared by the tests, so a round that leaves
// them unequal affects what follows.
class TestSyncFaults : public QObject
{
    Q_OBJECT

private slots:
    // Installs the shop and proves that the sides are equal before any fault, so that a later
    // difference comes from a round and not from the starting state.
    void initTestCase()
    {
        const QByteArray seed = qgetenv("TM_SYNC_FAULTS_SEED");
        // A variable that is not a number gives seed 0, as toUInt() does on failure.
        mSeed = seed.isEmpty() ? QRandomGenerator::global()->generate() : seed.toUInt();
        // Seeded once for the whole run. The receiving test draws after the sending test, so a
        // replay needs the same test functions run in the same order; running one alone with the
        // same seed can give other kill points.
        mRandom.seed(mSeed);
        qInfo("random kill points from seed %u (TM_SYNC_FAULTS_SEED=%u replays them)", mSeed, mSeed);

        TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", ADMIN_PASSWORD, nullptr, "shopdb"));
        // Kept as a member because the receiving test closes and reopens the project, while
        // synchronise() goes on using these settings.
        mSettings = ProjectShop::instance()->webServiceSettings();
        answerSignInsWith(ADMIN_PASSWORD);
        QVERIFY(synchronise());
        QVERIFY(bothSidesEqual());
    }

    void cleanupTestCase()
    {
        leaveDemoShopOnHost(mServers);
    }

    // Apache with its mod_php children, or MariaDB, killed with SIGKILL while batches of
    // catalogue changes go up, then started again: the send fails or its retry goes through;
    // either way the next synchronisation evens both sides.
    void serverKilledDuringSend()
    {
        for (int round = 0; round < KILL_POINTS; ++round) {
            const int pending = changeCatalogue(round);
            // Also stops on the -1 that changeCatalogue() returns when a local change fails.
            QVERIFY(pending > 0);
            const int batchRows = 2;
            // The division rounds up to the number of batches expected, and bounded() excludes its
            // limit. With 15 entries and batches of 2, that is (15 + 1) / 2 = 8 batches and a draw
            // from 0 to 7, so the wait aims to end before the last batch.
            const int afterBatches = mRandom.bounded((pending + batchRows - 1) / batchRows);
            const int delayMsec = mRandom.bounded(20);
            // True in every third round, starting with round 2.
            const bool killDatabase = round % 3 == 2;

            // These two are atomic because the test thread polls them while the worker writes
            // them. The plain variables sent and error are read only after wait() has returned.
            std::atomic<int> committed{0};
            std::atomic<bool> finished{false};
            bool sent = false;
            QString error;
            // The send needs a thread of its own, as this one has to watch its progress and kill a
            // server while it runs. The lambda captures the round's local variables by reference,
            // so they must outlive the worker.
            QThread* worker = QThread::create([&] {
                SyncOptions options;
                options.sendBatchRows = batchRows;
                SqlSynchronizer synchronizer(db(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, options, QString());
                // The direct connection runs the counter inside the emitting call. The worker has
                // no event loop running during sendDatas(), so a queued call would not be
                // delivered in time to steer the kill.
                connect(&synchronizer, &SqlSynchronizer::datasChanged, &synchronizer, [&] { ++committed; },
                        Qt::DirectConnection);
                SynchroDataInfos infos;
                sent = synchronizer.sendDatas(&infos);
                error = infos.string_error();
                // Acts on the calling thread, so it has to run here in the worker and not after
                // the join.
                SqlSession::clearCurrentThread();
                finished = true;
            });
            worker->start();
            // Testing finished as well ends the wait when the send stops before reaching the drawn
            // batch. With afterBatches at 0 the loop is skipped and the kill comes 0 to 19 ms
            // after the start.
            while (!finished && committed < afterBatches)
                QThread::msleep(1);
            QThread::msleep(delayMsec);
            // Sampled before the kill, and used only to show in the log whether the fault could
            // still hit the send.
            const bool wasRunning = !finished;
            QString why;
            if (killDatabase)
                QVERIFY2(mServers.database().killAndRestart(&why), qPrintable(why));
            else
                QVERIFY2(mServers.killAndRestartApache(&why), qPrintable(why));
            // Joining first makes sent and error readable here and keeps the interrupted send from
            // overlapping the next synchronisation. The limit is five minutes.
            QVERIFY(worker->wait(300000));
            delete worker;
            qInfo("send %d: %d rows, %s killed after %d batches + %d ms%s; send %s %s", round, pending,
                  killDatabase ? "MariaDB" : "Apache", afterBatches, delayMsec, wasRunning ? "" : " (send already over)",
                  sent ? "done" : "failed:", qPrintable(error.left(200)));

            QVERIFY2(synchronise(), qPrintable(QStringLiteral("after kill point %1 of seed %2").arg(round).arg(mSeed)));
            QVERIFY2(bothSidesEqual(), qPrintable(QStringLiteral("after kill point %1 of seed %2").arg(round).arg(mSeed)));
        }
    }

    // The program killed with SIGKILL while it receives the shop's changes (one row per
    // transaction), after a random number of commits and a random delay: the project's database
    // stays sound and the next synchronisation brings what was missing, once.
    void programKilledDuringReceive()
    {
        ProjectShop* project = ProjectShop::instance();
        for (int round = 0; round < KILL_POINTS; ++round) {
            const int changed = changeShop(round);
            // At least two rows are needed: bounded(changed - 1) below requires a positive limit.
            // The -1 of a failed changeShop() is stopped here too.
            QVERIFY(changed > 1);
            // Gives 1 to changed - 1. With 14 rows to receive, the draw is from 1 to 13, so at
            // least one commit precedes the kill and the target stays below the number of rows.
            const int afterCommits = 1 + mRandom.bounded(changed - 1);
            const int delayMsec = mRandom.bounded(15);

            // The child opens the same project folder, so this process gives it up first and opens
            // it again once the child is dead.
            QVERIFY(project->closeProject());
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The child creates a QApplication; the offscreen platform lets it start without a
            // display.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            child.setProcessEnvironment(environment);
            child.start(QStringLiteral(TM_RECEIVE_CHILD), {projectFolder(), mDir.path()});
            QVERIFY2(child.waitForStarted(30000), qPrintable(child.errorString()));
            child.write((ADMIN_PASSWORD + QLatin1Char('\n')).toUtf8());
            // Sends end of file after the password line, so a further read in the child ends
            // instead of waiting.
            child.closeWriteChannel();
            int commits = 0;
            // Checking the state ends the wait if the child exits early; the 100 ms limit on each
            // read makes sure that the check is repeated even when no output comes.
            while (commits < afterCommits && child.state() == QProcess::Running) {
                child.waitForReadyRead(100);
                // Takes only whole lines and leaves a partly received one in the buffer for the
                // next pass. Several commits may be read at once, so the count can pass
                // afterCommits; the log line below prints the count really read.
                while (child.canReadLine()) {
                    if (child.readLine().trimmed() == "commit")
                        ++commits;
                }
            }
            QThread::msleep(delayMsec);
            const bool wasRunning = child.state() == QProcess::Running;
            child.kill(); // SIGKILL, its own pid
            // The state is tested first because waitForFinished() returns false for a process that
            // has already ended.
            QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
            qInfo("receive %d: %d rows, killed after %d commits + %d ms%s", round, changed, commits, delayMsec,
                  wasRunning ? "" : qPrintable(QStringLiteral(" (already ended, code %1: %2)")
                                                   .arg(child.exitCode())
                                                   .arg(QString::fromLocal8Bit(child.readAllStandardError().left(300)))));

            QVERIFY2(project->openProject(projectFolder(), false, nullptr), qPrintable(project->errorMessage()));
            // Checked before synchronising, so that damage from the kill is seen before new writes
            // touch the file. SQLite answers with the single row "ok" when it finds no problem.
            QCOMPARE(localRows(db(), QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
            QVERIFY2(synchronise(), qPrintable(QStringLiteral("after kill point %1 of seed %2").arg(round).arg(mSeed)));
            QVERIFY2(bothSidesEqual(), qPrintable(QStringLiteral("after kill point %1 of seed %2").arg(round).arg(mSeed)));
        }
    }

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    QString projectFolder() const { return mDir.filePath(QStringLiteral("shop")); }

    // The name must be a table of the project's model: the cast gives null for another kind of
    // object, and callers pass the result straight on.
    const NetSqlTable* table(const QString& name) const
    {
        return dynamic_cast<const NetSqlTable*>(db()->base_modele()->getTable(name));
    }

    // First column of every row as integers, which serves for counts as well as ids. A failed
    // query gives an empty list, so callers using value(0) then get 0.
    QList<long long> localIds(const QString& sql) const
    {
        QList<long long> ids;
        QSqlQuery query(db()->database());
        query.exec(sql);
        while (query.next())
            ids << query.value(0).toLongLong();
        return ids;
    }

    // Offline catalogue changes: new prices, a new product with its texts and a category, the
    // product of two rounds before removed with its own. The pending change-log entries.
    int changeCatalogue(int round)
    {
        // The fixed order makes a random index pick the same product when a seed is replayed.
        const QList<long long> products = localIds(QStringLiteral("SELECT sqlid_reserved_id FROM product ORDER BY sqlid_reserved_id"));
        for (int i = 0; i < 12; ++i) {
            NetSqlRecord product(table("product"), db());
            if (!product.load(products.at(mRandom.bounded(products.size()))))
                return -1;
            // Round 3, change 4 gives 34.5. A product drawn twice in a round keeps the later
            // price.
            setColumn(product, "dbl_price", round * 10 + i + 0.5);
            if (!product.saveAndMarkAsUpdated())
                return -1;
        }
        NetSqlRecord product(table("product"), db());
        setColumn(product, "vc_32_reference", QStringLiteral("KILL-%1").arg(round));
        setColumn(product, "dbl_price", 7.5);
        // Saved before its texts and its category link, which need product.sqlId() for their
        // foreign keys.
        if (!product.saveAndMarkAsUpdated())
            return -1;
        for (long long lang : localIds(QStringLiteral("SELECT sqlid_reserved_id FROM system_lang"))) {
            NetSqlRecord text(table("product_loc"), db());
            setColumn(text, "sqlid_fk_product_id", product.sqlId());
            setColumn(text, "sqlid_fk_system_lang_id", lang);
            setColumn(text, "vc_128_loc_name", QStringLiteral("Kill point %1 (%2)").arg(round).arg(lang));
            if (!text.saveAndMarkAsUpdated())
                return -1;
        }
        NetSqlRecord link(table("rel_product_category"), db());
        setColumn(link, "sqlid_fk_product_id", product.sqlId());
        setColumn(link, "sqlid_fk_category_id", localIds(QStringLiteral("SELECT MIN(sqlid_reserved_id) FROM category")).value(0));
        if (!link.saveAndMarkAsUpdated())
            return -1;
        // Round 5 removes KILL-3. Rounds 0 and 1 look for KILL--2 and KILL--1, find nothing and
        // skip the removal.
        const QList<long long> old = localIds(QStringLiteral("SELECT sqlid_reserved_id FROM product WHERE vc_32_reference = 'KILL-%1'").arg(round - 2));
        if (!old.isEmpty() && !TrashLogManager(db()).removeRecordAndMarkAsTrashed(table("product"), old.first()))
            return -1;
        return localIds(QStringLiteral("SELECT COUNT(*) FROM system_change_log")).value(0);
    }

    // Changes made on the shop by its own side, each row with a version of its own: every
    // product's price and text, a new customer with an address, the customer of the round
    // before removed (with the tombstones the server keeps). The rows to receive.
    int changeShop(int round)
    {
        // Each evaluation raises the MariaDB session variable by one, so every row written takes
        // the next version. Session variables belong to one connection, so the whole script has to
        // run in one.
        const QString next = QStringLiteral("(@v := @v + 1)");
        // Versions continue from the stored sync_version, and ORDER BY hands them out in id order.
        // The order is inserted with version 0 because its address needs its id; the address then
        // takes a version n and the final UPDATE gives the order n + 1, which puts the child row
        // ahead of its parent.
        QStringList script{
            QStringLiteral("SET @v = (SELECT CAST(value AS SIGNED) FROM nxdb_state WHERE name = 'sync_version')"),
            QStringLiteral("UPDATE shop_product SET dbl_price = dbl_price + 1, int_reserved_version_server = %1 "
                           "ORDER BY sqlid_reserved_id").arg(next),
            QStringLiteral("UPDATE shop_product_loc SET vc_128_loc_name = CONCAT('S%1 ', vc_128_loc_name), "
                           "int_reserved_version_server = %2 ORDER BY sqlid_reserved_id").arg(round).arg(next),
            QStringLiteral("INSERT INTO shop_customer_account (vc_64_reserved_unid, int_reserved_version_server, vc_128_email) "
                           "VALUES ('kill-cust-%1', %2, 'c%1@example.com')").arg(round).arg(next),
            QStringLiteral("INSERT INTO shop_customer_address (vc_64_reserved_unid, int_reserved_version_server, vc_64_city, "
                           "sqlid_fk_customer_account_id) SELECT 'kill-addr-%1', %2, 'City %1', sqlid_reserved_id "
                           "FROM shop_customer_account WHERE vc_64_reserved_unid = 'kill-cust-%1'").arg(round).arg(next),
            // The order's address comes before its order and waits for it.
            QStringLiteral("INSERT INTO shop_shop_order (vc_64_reserved_unid, int_reserved_version_server, vc_128_email) "
                           "VALUES ('kill-order-%1', 0, 'o%1@example.com')").arg(round),
            QStringLiteral("INSERT INTO shop_order_address (vc_64_reserved_unid, int_reserved_version_server, vc_64_city, "
                           "sqlid_fk_shop_order_id) SELECT 'kill-oaddr-%1', %2, 'Town %1', sqlid_reserved_id "
                           "FROM shop_shop_order WHERE vc_64_reserved_unid = 'kill-order-%1'").arg(round).arg(next),
            QStringLiteral("UPDATE shop_shop_order SET int_reserved_version_server = %2 WHERE vc_64_reserved_unid = 'kill-order-%1'")
                .arg(round).arg(next)};
        // Round 0 has no earlier customer or order to remove.
        if (round > 0) {
            // Addresses are listed before the customer or order they point to, so child rows are
            // deleted first and their tombstones get the lower versions.
            for (const QString& removed : {QStringLiteral("customer_address:kill-addr-%1"), QStringLiteral("customer_account:kill-cust-%1"),
                                           QStringLiteral("order_address:kill-oaddr-%1"), QStringLiteral("shop_order:kill-order-%1")}) {
                const QString name = removed.section(QLatin1Char(':'), 0, 0);
                // In round 4 the first entry becomes table customer_address and unid kill-addr-3.
                const QString unid = removed.section(QLatin1Char(':'), 1).arg(round - 1);
                script << QStringLiteral("DELETE FROM shop_%1 WHERE vc_64_reserved_unid = '%2'").arg(name, unid)
                       << QStringLiteral("INSERT INTO nxdb_sync_trash (version, table_name, unid) VALUES (%1, '%2', '%3')")
                              .arg(next, name, unid);
            }
        }
        // Stores the last version handed out, so that the next round, or a change sent by the
        // project, continues above it. It must stay last in the script.
        script << QStringLiteral("UPDATE nxdb_state SET value = @v WHERE name = 'sync_version'");
        QString why;
        if (!mServers.database().runStatements(script, QStringLiteral("shopdb"), &why)) {
            qWarning("%s", qPrintable(why));
            return -1;
        }
        // All products and texts were updated, plus four inserted rows, plus four tombstones after
        // round 0. With 10 products and 20 texts that is 34 in round 0 and 38 later.
        return serverRows(QStringLiteral("SELECT COUNT(*) FROM shop_product")).value(0).toInt()
               + serverRows(QStringLiteral("SELECT COUNT(*) FROM shop_product_loc")).value(0).toInt() + (round > 0 ? 8 : 4);
    }

    // Receive then send, as a synchronisation does.
    bool synchronise()
    {
        SyncOptions options;
        options.sendBatchRows = 25;
        options.receiveBatchRows = 25;
        SqlSynchronizer synchronizer(db(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, options, QString());
        SynchroDataInfos infos;
        // The send is skipped when the receive fails, so infos then still holds the receive's
        // error.
        const bool done = synchronizer.receiveDatas(&infos) && synchronizer.sendDatas(&infos);
        if (!done)
            qWarning("%s\n%s", qPrintable(infos.string_error()), qPrintable(mServers.apacheLog()));
        return done;
    }

    // Every compared table equal on both sides (a row doubled on either side shows twice), and
    // nothing left to send.
    bool bothSidesEqual()
    {
        // A mismatch does not end the loop, so one run logs every table that differs.
        bool equal = true;
        for (const Compared& compared : comparedTables()) {
            const QStringList local = localRows(db(), comparedQuery(compared, QString()));
            const QStringList server = serverRows(comparedQuery(compared, QStringLiteral("shop_")));
            if (local != server) {
                equal = false;
                // The sets serve only the message and drop repeated rows. If a row is doubled on
                // one side, both difference lists may be empty and only the two row counts show
                // it.
                const QSet<QString> localSet(local.begin(), local.end());
                const QSet<QString> serverSet(server.begin(), server.end());
                qWarning("%s differs (%d rows in the project, %d on the shop)\n  project only: %s\n  shop only: %s",
                         qPrintable(compared.table), int(local.size()), int(server.size()),
                         qPrintable(QStringList(QSet<QString>(localSet).subtract(serverSet).values()).join("\n    ")),
                         qPrintable(QStringList(QSet<QString>(serverSet).subtract(localSet).values()).join("\n    ")));
            }
        }
        const QStringList pending = localRows(db(), QStringLiteral("SELECT COUNT(*) FROM system_change_log"));
        if (pending != QStringList{QStringLiteral("0")}) {
            qWarning("change-log entries left: %s", qPrintable(pending.join(QString())));
            equal = false;
        }
        return equal;
    }

    // The compared columns of a table, in the project (prefix empty) or on the shop ("shop_").
    static QString comparedQuery(const Compared& compared, const QString& prefix)
    {
        const bool server = !prefix.isEmpty();
        QStringList columns{QStringLiteral("t.vc_64_reserved_unid"), QStringLiteral("t.int_reserved_version_server"),
                            server ? QStringLiteral("t.sqlid_reserved_id") : QStringLiteral("t.int_reserved_sync_id")};
        // On the shop, dbl_price becomes CAST(t.dbl_price AS DOUBLE); in the project it stays
        // t.dbl_price, and columns with other prefixes are read plainly on both sides.
        for (const QString& value : compared.values)
            columns << (server && value.startsWith(QLatin1String("dbl_")) ? QStringLiteral("CAST(t.%1 AS DOUBLE)") : QStringLiteral("t.%1")).arg(value);
        QString join;
        if (!compared.parent.isEmpty()) {
            columns << QStringLiteral("p.vc_64_reserved_unid");
            // A left join keeps a row whose parent is missing, so that it shows up in the
            // comparison instead of vanishing from it.
            join = QStringLiteral(" LEFT JOIN %1%2 p ON p.sqlid_reserved_id = t.sqlid_fk_%2_id").arg(prefix, compared.parent);
        }
        return QStringLiteral("SELECT %1 FROM %2%3 t%4").arg(columns.join(QStringLiteral(", ")), prefix, compared.table, join);
    }

    // Sorted here because the compared queries have no ORDER BY, while bothSidesEqual() compares
    // the lists position by position.
    QStringList serverRows(const QString& query)
    {
        QStringList rows = mServers.database().rows(query, QStringLiteral("shopdb"));
        rows.sort();
        return rows;
    }

    // Declared before mServers so that it is destroyed after it: the folder outlives the servers'
    // fixture.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    WebServiceSettings mSettings;
    quint32 mSeed = 0;
    QRandomGenerator mRandom;
};

TM_REGISTER_TEST(TestSyncFaults);

#include "tst_sync_faults.moc"
