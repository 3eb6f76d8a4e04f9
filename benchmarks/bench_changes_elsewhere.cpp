// Prices changed by another program and by the program itself, with a shop on 127.0.0.1 (FTP,
// Apache with mod_php, MariaDB, as the sync tests start them): the fashion demo project is
// installed, `count` products with a text in each of two languages are made and sent; then
//   elsewhere: a plain SQLite connection (as the sqlite3 shell) raises every one of their prices in
//              one statement with the project open; the statement's time, the recording of its
//              marks (rows a second) and the synchronisation that sends them;
//   program:   the program saves the same count of prices (records, each with its change-log
//              entry, in one transaction); the saves' time and the synchronisation's;
//   own marks: the program's saves, its own bulk statement raising every price and inserting
//              copies of the products (each in one transaction), and the other program's
//              statement again, without the file's marking triggers and with them, to show what
//              the marks cost each (the program's own writes: at most 20 % more).
// Exits with 2 when the servers can't start here, 1 when a step fails.
// Usage: bench_changes_elsewhere [count] (100,000 by default).
#include "BenchShopOnHost.h"

#include "ChangeLogWriter.h"
#include "ChangeMarks.h"
#include "Errorable.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-bench");
const QString DATABASE = QStringLiteral("elsewherebenchdb");

const int MARK_ROUNDS = 3;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').mid(0, 3).join(' ') : QByteArrayLiteral("unknown");
}

// Milliseconds a receive then a send of `database` took, on a worker as the program does it; -1
// when it failed. `sent` counts the rows sent.
double synchronise(const LocalSqlDatabase* database, const WebServiceSettings& service, const ShopServerFixture& servers,
                   int& sent)
{
    double msec = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        SqlSynchronizer synchronizer(database, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        QElapsedTimer timer;
        timer.start();
        if (synchronizer.receiveDatas(&infos) && synchronizer.sendDatas(&infos)) {
            msec = timer.nsecsElapsed() / 1e6;
            sent = synchronizer.sentRows();
        } else {
            std::fprintf(stderr, "synchronisation: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
        }
        SqlSession::clearCurrentThread();
    }));
    worker->start();
    worker->wait();
    return msec;
}

// The program's own saves of the prices of `ids` (one more each), in one transaction.
bool savePrices(const LocalSqlDatabase* database, const QList<long long>& ids)
{
    const NetSqlTable* products = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    TransactionSqlToken token(database);
    for (long long id : ids) {
        NetSqlRecord row(products, database);
        if (!row.load(id))
            return false;
        row.setValue(FormProduct::F_PRICE, row.value(FormProduct::F_PRICE).toDouble() + 1);
        if (!row.saveAndMarkAsUpdated())
            return false;
    }
    return token.commit();
}

bool run(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

// Milliseconds the program's own statement `sql` took in a transaction of its own, rolled back
// (-1 on a failure).
double ownStatement(const LocalSqlDatabase* database, const QString& sql)
{
    TransactionSqlToken token(database);
    QSqlQuery query(database->database());
    QElapsedTimer timer;
    timer.start();
    if (!token.isActive() || !run(query, sql))
        return -1;
    const double msec = timer.nsecsElapsed() / 1e6;
    token.rollback();
    return msec;
}

double percent(const QList<double>* rounds)
{
    return 100.0 * (median(rounds[1]) - median(rounds[0])) / qMax(median(rounds[0]), 1.0);
}

} // namespace

int main(int argc, char** argv)
{
    BenchWorkFolder work("bench_changes_elsewhere");
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    runOffscreenIn(dir);
    QApplication app(argc, argv);
    if (count <= 0 || !work.isValid() || !dir.isValid())
        return 1;
    ShopServerFixture servers;
    QString prefix;
    WebServiceSettings service;
    if (const int failed = signInToDemoShop(servers, dir.filePath(QStringLiteral("shop")), DATABASE, ADMIN_PASSWORD, prefix, service))
        return failed;
    const LocalSqlDatabase* local = ProjectShop::instance()->activeLocalDB();
    QList<long long> ids;
    QElapsedTimer timer;
    timer.start();
    if (!makeProducts(local, 0, count, ids))
        return 1;
    std::printf("%d products made in %.0f ms\n", count, timer.nsecsElapsed() / 1e6);
    int sent = 0;
    const double first = synchronise(local, service, servers, sent);
    if (first < 0)
        return 1;
    std::printf("first synchronisation: %d rows in %.0f ms\n", sent, first);
    std::printf("load average at the start: %s\n", loadAverage().constData());

    const NetSqlTable* products = local->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const QString price = products->getField(FormProduct::F_PRICE)->sqlName();
    const QString reference = products->getField(TableProduct::F_REFERENCE)->sqlName();
    {
        // Another program: a plain connection, without the program's functions and triggers.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        other.setDatabaseName(local->filePath());
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
        if (!other.open())
            return 1;
        QSqlQuery query(other);
        timer.restart();
        if (!run(query, QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 LIKE 'BENCH-%'").arg(products->sqlName(), price, reference)))
            return 1;
        const double statement = timer.nsecsElapsed() / 1e6;
        // Recorded here at once (the project's worker may take parts of it meanwhile: the time is
        // that of the whole recording).
        timer.restart();
        Errorable error;
        if (!ChangeMarks::record(local, ChangeMarks::WORKER_PART, nullptr, nullptr, nullptr, &error)) {
            std::fprintf(stderr, "recording: %s\n", qPrintable(error.errorMessage()));
            return 1;
        }
        const double recording = timer.nsecsElapsed() / 1e6;
        long long pending = 0;
        if (!ChangeLogWriter::countPending(local, pending) || pending < count) {
            std::fprintf(stderr, "%lld changes pending, %d expected\n", pending, count);
            return 1;
        }
        const double sync = synchronise(local, service, servers, sent);
        if (sync < 0 || sent < count)
            return 1;
        std::printf("elsewhere: %d prices changed in one statement in %.0f ms (load %s); recorded in %.0f ms, %.0f rows/s; "
                    "synchronisation of %d rows %.0f ms\n",
                    count, statement, loadAverage().constData(), recording, count * 1000.0 / qMax(recording, 1.0), sent, sync);

        timer.restart();
        if (!savePrices(local, ids))
            return 1;
        const double saves = timer.nsecsElapsed() / 1e6;
        const double ownSync = synchronise(local, service, servers, sent);
        if (ownSync < 0)
            return 1;
        std::printf("program: %d prices saved in %.0f ms, %.0f rows/s (load %s); synchronisation of %d rows %.0f ms\n", count,
                    saves, count * 1000.0 / qMax(saves, 1.0), loadAverage().constData(), sent, ownSync);

        // What the marks cost: the program's saves and the other program's statement (rolled back)
        // without the file's marking triggers of the products and with them, alternately, the
        // medians of MARK_ROUNDS rounds.
        const QString raise = QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 LIKE 'BENCH-%'").arg(products->sqlName(), price, reference);
        // The program's own copies: every column but the id, a unique id of their own.
        QStringList copied;
        QStringList values;
        for (const Field* field : products->fields()) {
            if (field == products->fieldId())
                continue;
            copied << field->sqlName();
            values << (field == products->fieldUnid() ? QStringLiteral("lower(hex(randomblob(16)))") : field->sqlName());
        }
        const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 LIKE 'BENCH-%'")
                                 .arg(products->sqlName(), copied.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                      reference);
        QList<double> saved[2];
        QList<double> statements[2];
        QList<double> ownRaises[2];
        QList<double> ownCopies[2];
        // A round not counted first: the first statements after the synchronisations meet a cold
        // cache, which would count against the triggers (the first round is a marked one).
        if (!savePrices(local, ids) || ownStatement(local, raise) < 0 || ownStatement(local, copy) < 0)
            return 1;
        for (int round = 0; round < 2 * MARK_ROUNDS; ++round) {
            const bool marked = (round + round / 2) % 2 == 0;
            QString problem;
            if (marked && !ChangeMarks::makeTriggers(local->database(), local->base_modele(), &problem)) {
                std::fprintf(stderr, "triggers: %s\n", qPrintable(problem));
                return 1;
            }
            for (const QString& kind : {QStringLiteral("replace"), QStringLiteral("insert"), QStringLiteral("keys"),
                                        QStringLiteral("update"), QStringLiteral("delete")}) {
                if (!marked && !run(query, QStringLiteral("DROP TRIGGER IF EXISTS %1_change_%2").arg(products->sqlName(), kind)))
                    return 1;
            }
            timer.restart();
            if (!savePrices(local, ids))
                return 1;
            saved[marked] << timer.nsecsElapsed() / 1e6;
            ownRaises[marked] << ownStatement(local, raise);
            ownCopies[marked] << ownStatement(local, copy);
            if (ownRaises[marked].last() < 0 || ownCopies[marked].last() < 0)
                return 1;
            if (!run(query, QStringLiteral("BEGIN")))
                return 1;
            timer.restart();
            if (!run(query, raise))
                return 1;
            statements[marked] << timer.nsecsElapsed() / 1e6;
            if (!run(query, QStringLiteral("ROLLBACK")))
                return 1;
        }
        std::printf("marks' cost, medians of %d rounds (load %s): the program's %d price saves %.0f ms without the marking "
                    "triggers, %.0f ms with them (%+.1f %%); its own statement raising them %.0f ms without, %.0f ms with "
                    "(%+.1f %%); its own insert of %d copies %.0f ms without, %.0f ms with (%+.1f %%); another program's "
                    "statement %.0f ms without, %.0f ms with (%+.1f %%)\n",
                    MARK_ROUNDS, loadAverage().constData(), count, median(saved[0]), median(saved[1]), percent(saved),
                    median(ownRaises[0]), median(ownRaises[1]), percent(ownRaises), count, median(ownCopies[0]),
                    median(ownCopies[1]), percent(ownCopies), median(statements[0]), median(statements[1]), percent(statements));
        const double worst = qMax(percent(saved), qMax(percent(ownRaises), percent(ownCopies)));
        std::printf("the program's own writes at most 20 %% more with the marking triggers: %s (%+.1f %% at most)\n",
                    worst <= 20 ? "met" : "MISSED", worst);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    std::printf("load average at the end: %s\n", loadAverage().constData());
    ProjectShop::instance()->closeProject();
    servers.stop();
    return 0;
}
