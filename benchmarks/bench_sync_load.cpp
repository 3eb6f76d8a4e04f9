// A synchronisation under storefront load, and a join after a long history, with a shop on
// 127.0.0.1 (FTP, Apache with mod_php, MariaDB, as the sync tests start them):
//   load: the fashion demo project is installed and sent; then, `rounds` times each, `count` new
//         products with a text in each of two languages are made offline and synchronised
//         (receive, send) alone, then the same with `clients` storefront clients fetching the
//         shop's front page in a loop; the medians of both, their ratio, and the storefront's
//         median and worst request time during the loaded synchronisations;
//   join: an empty project joins the shop (prepareToJoin, receive) on the shop as it is, then
//         again after 10,000 stock changes pushed and removed (10,000 removal records); the
//         medians of both, their ratio, and the removal records and batch answers kept;
//   stock push in parts: as many stock changes again, pushed in parts as a synchronisation sends
//         them: the parts, the whole time and the longest part (the longest wait without progress).
// Exits with 2 when the servers can't start here, 1 when a step fails.
// Usage: bench_sync_load [count] [rounds] [clients] (1700, 3 and 20 by default: 1,700 products
// are 5,100 rows).
#include "BenchShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "FileUtils.h"
#include "FormProduct.h"
#include "HTTPCurl.h"
#include "LangRecord.h"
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
#include "TableProduct.h"
#include "TransactionSqlToken.h"
#include "WebServiceRequest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-bench");
const QString DATABASE = QStringLiteral("loadbenchdb");
const int STOCK_CHANGES = 10000;

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds a receive then a send of `database` took; -1 when it failed.
double synchronise(const LocalSqlDatabase* database, const WebServiceSettings& service, const ShopServerFixture& servers)
{
    double msec = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        SqlSynchronizer synchronizer(database, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        QElapsedTimer timer;
        timer.start();
        const bool received = synchronizer.receiveDatas(&infos);
        const double receiveMsec = timer.nsecsElapsed() / 1e6;
        if (received && synchronizer.sendDatas(&infos)) {
            msec = timer.nsecsElapsed() / 1e6;
            std::printf("  receive of %d rows %.0f ms, send of %d rows %.0f ms\n", synchronizer.receivedRows(), receiveMsec,
                        synchronizer.sentRows(), msec - receiveMsec);
        } else
            std::fprintf(stderr, "synchronisation: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
        SqlSession::clearCurrentThread();
    }));
    worker->start();
    worker->wait();
    return msec;
}

// Milliseconds an empty project took to join the shop; -1 when it failed.
double join(const QString& file, const NetSqlDatabase* model, const WebServiceSettings& service)
{
    double msec = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        LocalSqlDatabase joining(file, const_cast<NetSqlDatabase*>(model));
        Errorable error;
        if (!joining.open(true, &error) || !joining.updateSchema(&error) || !SqlSynchronizer::prepareToJoin(&joining, &error)) {
            std::fprintf(stderr, "empty project: %s\n", qPrintable(error.errorMessages()));
            return;
        }
        SqlSynchronizer synchronizer(&joining, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        QElapsedTimer timer;
        timer.start();
        if (synchronizer.receiveDatas(&infos))
            msec = timer.nsecsElapsed() / 1e6;
        else
            std::fprintf(stderr, "join: %s\n", qPrintable(infos.string_error()));
        joining.close();
        SqlSession::clearCurrentThread();
    }));
    worker->start();
    worker->wait();
    QFile::remove(file);
    return msec;
}

// Storefront clients fetching `url` in a loop until stopped; the time of each request.
class Storefront
{
public:
    Storefront(const QString& url, int clients)
    {
        for (int c = 0; c < clients; ++c) {
            mThreads.emplace_back(QThread::create([this, url] {
                HTTPCurl http;
                while (!mStop) {
                    QByteArray page;
                    QElapsedTimer timer;
                    timer.start();
                    const bool fetched = http.getData(url, page) && http.HTTPResponseCode() == 200;
                    const double msec = timer.nsecsElapsed() / 1e6;
                    QMutexLocker lock(&mMutex);
                    (fetched ? mTimes : mFailed) << msec;
                }
            }));
            mThreads.back()->start();
        }
    }
    ~Storefront() { stop(); }
    void stop()
    {
        mStop = true;
        for (auto& thread : mThreads)
            thread->wait();
    }
    // The times of the requests so far, forgotten.
    QList<double> take()
    {
        QMutexLocker lock(&mMutex);
        QList<double> times;
        times.swap(mTimes);
        return times;
    }
    int failed()
    {
        QMutexLocker lock(&mMutex);
        return mFailed.size();
    }

private:
    std::atomic<bool> mStop{false};
    QMutex mMutex;
    QList<double> mTimes;
    QList<double> mFailed;
    std::vector<std::unique_ptr<QThread>> mThreads;
};

} // namespace

int main(int argc, char** argv)
{
    BenchWorkFolder work("bench_sync_load");
    const int products = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1700;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    const int clients = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 20;
    QTemporaryDir dir;
    runOffscreenIn(dir);
    QApplication app(argc, argv);
    if (products <= 0 || rounds <= 0 || clients <= 0 || !work.isValid() || !dir.isValid())
        return 1;
    ShopServerFixture servers;
    QString prefix;
    WebServiceSettings service;
    if (const int failed = signInToDemoShop(servers, dir.filePath(QStringLiteral("shop")), DATABASE, ADMIN_PASSWORD, prefix, service))
        return failed;
    const LocalSqlDatabase* local = ProjectShop::instance()->activeLocalDB();
    if (synchronise(local, service, servers) < 0)
        return 1;
    const QString front = service.url() + QStringLiteral("shop_index.php");

    QList<double> alone, loaded, storefrontTimes;
    int made = 0;
    for (int round = 0; round < rounds; ++round) {
        QList<long long> ids;
        if (!makeProducts(local, made, products, ids))
            return 1;
        made += products;
        alone << synchronise(local, service, servers);
        if (alone.last() < 0 || !makeProducts(local, made, products, ids))
            return 1;
        made += products;
        Storefront storefront(front, clients);
        QThread::msleep(1000); // the clients under way
        storefront.take();
        loaded << synchronise(local, service, servers);
        storefrontTimes << storefront.take();
        storefront.stop();
        if (loaded.last() < 0 || storefront.failed() > 0) {
            std::fprintf(stderr, "%d storefront requests failed\n", storefront.failed());
            return 1;
        }
        std::printf("round %d: %d rows alone %.0f ms, under %d storefront clients %.0f ms\n", round + 1, products * 3,
                    alone.last(), clients, loaded.last());
    }
    std::sort(storefrontTimes.begin(), storefrontTimes.end());
    std::printf("synchronisation of %d rows: alone %.0f ms, under %d storefront clients %.0f ms (ratio %.2f); storefront "
                "during it: %d requests, median %.0f ms, worst %.0f ms\n",
                products * 3, median(alone), clients, median(loaded), median(loaded) / median(alone), int(storefrontTimes.size()),
                median(storefrontTimes), storefrontTimes.isEmpty() ? 0.0 : storefrontTimes.last());

    QList<double> fresh, after;
    for (int round = 0; round < rounds; ++round)
        fresh << join(dir.filePath(QStringLiteral("join-%1.sqlite").arg(round)), local->base_modele(), service);
    const QString product = QStringLiteral("(SELECT MIN(sqlid_reserved_id) FROM %1product)").arg(prefix);
    // STOCK_CHANGES stock changes of one product waiting on the shop, their unids starting with `unids`.
    const auto addStockChanges = [&](const QString& unids) {
        QString why;
        if (servers.database().runStatements({QStringLiteral("INSERT INTO %1modif_stock_product (vc_64_reserved_unid, "
                                                             "int_reserved_version_server, int_stock_physical, bool_flag_reset_avail, "
                                                             "sqlid_fk_product_id) SELECT CONCAT('%2', seq), 0, 1, 0, %3 FROM seq_1_to_%4")
                                                  .arg(prefix, unids, product)
                                                  .arg(STOCK_CHANGES)},
                                             DATABASE, &why))
            return true;
        std::fprintf(stderr, "stock changes: %s\n", qPrintable(why));
        return false;
    };
    if (!addStockChanges(QStringLiteral("bench-")))
        return 1;
    WebServiceRequest push(service);
    QElapsedTimer pushTimer;
    pushTimer.start();
    if (!push.exec(QStringLiteral("SyncModificationStock"), QStringLiteral("modificationStock"), QByteArray("{}"), false)) {
        std::fprintf(stderr, "stock push: %s\n", qPrintable(push.errorMessage()));
        return 1;
    }
    std::printf("%d stock changes pushed in %.0f ms\n", push.response().value(QStringLiteral("traited_obj")).toInt(),
                pushTimer.nsecsElapsed() / 1e6);
    for (int round = 0; round < rounds; ++round)
        after << join(dir.filePath(QStringLiteral("join-after-%1.sqlite").arg(round)), local->base_modele(), service);
    if (fresh.contains(-1) || after.contains(-1))
        return 1;
    const QStringList kept = servers.database().rows(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM nxdb_sync_trash), (SELECT COUNT(*) FROM nxdb_sync_batch)"), DATABASE);
    std::printf("join: fresh shop %.0f ms, after %d stock changes %.0f ms (ratio %.2f); removal records and batch answers "
                "kept: %s\n",
                median(fresh), STOCK_CHANGES, median(after), median(after) / median(fresh),
                qPrintable(kept.value(0).replace(QLatin1Char('\t'), QStringLiteral(" and "))));

    // The same changes pushed in parts, as a synchronisation sends them: the longest part is the
    // longest time the merchant sees no progress.
    if (!addStockChanges(QStringLiteral("bench-parts-")))
        return 1;
    const int part = SyncOptions().stockPushPart;
    const QByteArray parameters = QJsonDocument(QJsonObject{{QStringLiteral("limit"), part}}).toJson(QJsonDocument::Compact);
    int parts = 0;
    int applied = 0;
    double longest = 0;
    pushTimer.start();
    for (int left = 1; left > 0; ++parts) {
        QElapsedTimer partTimer;
        partTimer.start();
        if (!push.exec(QStringLiteral("SyncModificationStock"), QStringLiteral("modificationStock"), parameters, false)) {
            std::fprintf(stderr, "stock push: %s\n", qPrintable(push.errorMessage()));
            return 1;
        }
        longest = qMax(longest, partTimer.nsecsElapsed() / 1e6);
        applied += push.response().value(QStringLiteral("traited_obj")).toInt();
        left = push.response().value(QStringLiteral("left")).toInt();
    }
    std::printf("%d stock changes pushed in %d parts of %d in %.0f ms, the longest part %.0f ms\n", applied, parts, part,
                pushTimer.nsecsElapsed() / 1e6, longest);
    return 0;
}
