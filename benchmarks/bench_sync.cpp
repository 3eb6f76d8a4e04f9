// The data exchange with a shop on 127.0.0.1 (FTP, Apache with mod_php, MariaDB, as the sync
// tests start them), each way beside its baseline, the same work done without our layers:
//   send: the fashion demo project is installed on the shop and sent once, and 2,000 products
//         sent each way without being timed (the tables grown past their first pages); then
//         `count` new products with a text in each of two languages are made offline and sent,
//         in `rounds` rounds of count / rounds products; beside each send, PHP (php-cli, PDO)
//         writes the same rows into copies of the same tables of the same MariaDB (holding the
//         same rows and foreign keys), in multi-row INSERTs of 500 rows, one transaction for as
//         many rows as the program sends a batch (4,000), each text keyed to its product's id;
//   receive: `rounds` times, an empty project joined to the same shop receives the whole shop;
//         beside each, PHP reads the same pages (the same columns, the same queries, 500 rows a
//         page, JSON) and this process writes them into an empty project database of the same
//         schema, one transaction a page.
// The shop's PHP runs with its opcode cache as Debian ships it (file times checked every 2 s
// at most), as hosts run it, not checked at each request as in the tests; the baseline times
// only its writes in php-cli, which no cache setting touches.
// Baseline and ours alternate in order from round to round; medians are printed with the ratio,
// the load average, and the peak memory of each exchange (VmHWM, reset before each one).
// Counts every table row exchanged (a product is three rows: itself and its two texts).
// Exits with 2 when the servers can't start here, 1 when a step fails.
// Usage: bench_sync [count] [rounds] (10000 and 3 by default).
#include "BenchShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "AuthenticationCacheManager.h"
#include "FileUtils.h"
#include "ForeignKeyWalker.h"
#include "FormProduct.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"

#include "PeakMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-bench");
const QString DATABASE = QStringLiteral("benchdb");
const int BASELINE_ROWS = 500;
// The send's baseline commits as many rows a transaction as the program sends a batch.
const int SEND_BASELINE_ROWS = SyncOptions().sendBatchRows;
const double TARGET_RATIO = 0.5;
// The send is held to its ratio in every round, not only in the median.
const double SEND_TARGET_RATIO = 0.6;
const long TARGET_PEAK_KB = 100 * 1024;
// Products sent each way before the timed rounds (three rows each).
const int WARM_UP_PRODUCTS = 2000;

// PHP's half of the send's baseline: the rows of a JSON file ({"tables": [{"t", "c", "rows",
// "parent"}]}) written in multi-row INSERTs of `chunk` rows, one transaction for `batch` rows.
// A table's "parent" [column, table] names its key to an earlier table of the file: that column
// holds the position of the parent's row there, replaced by the id its INSERT gave it
// (consecutive from LAST_INSERT_ID(), as the shop's server gives them). Prints the nanoseconds
// the writes took (reading the file is not counted).
const char* const PHP_INSERT = R"php(<?php
[$script, $socket, $database, $file, $chunk, $batch] = $argv;
$pdo = new PDO("mysql:unix_socket=$socket;dbname=$database;charset=utf8mb4", 'root', '',
               [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_EMULATE_PREPARES => false]);
$data = json_decode(file_get_contents($file), true);
$start = hrtime(true);
$ids = [];
foreach ($data['tables'] as $t => $table) {
    $tuple = '(' . implode(', ', array_fill(0, count($table['c']), '?')) . ')';
    [$column, $parent] = $table['parent'] ?? [null, null];
    $ids[$t] = [];
    foreach (array_chunk($table['rows'], (int) $batch) as $transaction) {
        $pdo->beginTransaction();
        foreach (array_chunk($transaction, (int) $chunk) as $rows) {
            if ($column !== null) {
                foreach ($rows as &$row) {
                    $row[$column] = $ids[$parent][$row[$column]];
                }
                unset($row);
            }
            $pdo->prepare("INSERT INTO {$table['t']} (" . implode(', ', $table['c']) . ') VALUES '
                          . implode(', ', array_fill(0, count($rows), $tuple)))->execute(array_merge(...$rows));
            $first = (int) $pdo->lastInsertId();
            for ($i = 0, $count = count($rows); $i < $count; ++$i) {
                $ids[$t][] = $first + $i;
            }
        }
        $pdo->commit();
    }
}
echo hrtime(true) - $start, "\n";
)php";

// PHP's half of the receive's baseline: the pages the shop's receive reads (the same statements,
// one snapshot a page), one JSON line each; an empty line at the end.
const char* const PHP_READ = R"php(<?php
[$script, $socket, $database, $file, $limit] = $argv;
$pdo = new PDO("mysql:unix_socket=$socket;dbname=$database;charset=utf8mb4", 'root', '',
               [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_EMULATE_PREPARES => false]);
$tables = json_decode(file_get_contents($file), true);
$since = 0;
do {
    $found = [];
    $pdo->beginTransaction();
    foreach ($tables as $table) {
        $statement = $pdo->prepare('SELECT ' . implode(', ', $table['c']) . " FROM {$table['t']} "
                                   . "WHERE int_reserved_version_server > ? ORDER BY int_reserved_version_server LIMIT "
                                   . ($limit + 1));
        $statement->execute([$since]);
        while ($line = $statement->fetch(PDO::FETCH_NUM)) {
            $found[] = ['t' => $table['t'], 'version' => (int) $line[2], 'v' => $line];
        }
    }
    $pdo->commit();
    usort($found, function ($a, $b) { return $a['version'] <=> $b['version']; });
    $more = count($found) > $limit;
    $found = array_slice($found, 0, (int) $limit);
    if ($found) {
        $since = $found[count($found) - 1]['version'];
        echo json_encode(['rows' => $found], JSON_THROW_ON_ERROR), "\n";
    }
} while ($more);
echo "\n";
)php";

long long count(const LocalSqlDatabase* database, const QString& table)
{
    QSqlQuery query(database->database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toLongLong() : -1;
}

// The columns the exchange carries (neither row id, unid, server state nor secret).
bool isExchanged(const Field* field)
{
    const FieldRole role = field->role();
    return role != FieldRole::RowId && role != FieldRole::Unid && !FieldRoles::isServerState(role) && !field->isSecret();
}

QList<const NetSqlTable*> exchangedTables(const NetSqlDatabase* model)
{
    QList<const NetSqlTable*> ordered;
    QList<const NetSqlTable*> held;
    ForeignKeyWalker::synchronisedTablesParentFirst(model, ordered, nullptr);
    for (const NetSqlTable* table : qAsConst(ordered)) {
        if (table->isDatasSynchronizableOnWebServer() && table->isStructureSynchronizableOnWebServer())
            held << table;
    }
    return held;
}

QString serverTable(const QString& prefix, const Table* table)
{
    return prefix + table->sqlName(NetSqlManager::SERVER_DB_FORMAT);
}

// The shop's ids of the rows of `table` by their local ids.
QHash<long long, long long> serverIds(const LocalSqlDatabase* database, const NetSqlTable* table)
{
    QHash<long long, long long> ids;
    QSqlQuery query(database->database());
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                       .arg(table->fieldId()->sqlName(), table->fieldServerId()->sqlName(), table->sqlName()))) {
        while (query.next()) {
            if (!query.isNull(1))
                ids.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
        }
    }
    return ids;
}

// The send's rows of the products `ids` and their texts as the baseline writes them: the
// carried columns, the unid and a version, into the scratch copies "bench_<table>", whose
// foreign keys are the shop's tables'. A key holds the shop's id of its parent: a text's
// product, written by the baseline itself, is given by its position among the products
// ("parent"); empty when a parent is not on the shop.
QJsonObject sendBaselineRows(const LocalSqlDatabase* database, const QString& prefix, const QList<long long>& ids)
{
    const NetSqlDatabase* model = database->base_modele();
    const auto* product = dynamic_cast<const NetSqlTable*>(model->getTable(TableProduct::TABLE_NAME));
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(model->getNsTableLocalized(TableProduct::TABLE_NAME));
    // A product's position among the products read, by its local id.
    QHash<long long, long long> productPositions;
    QJsonArray tables;
    for (const NetSqlTable* table : {product, static_cast<const NetSqlTable*>(localized)}) {
        QStringList local{table->fieldUnid()->sqlName(), table->fieldVersionServer()->sqlName()};
        QJsonArray columns{table->fieldUnid()->sqlName(NetSqlManager::SERVER_DB_FORMAT),
                           table->fieldVersionServer()->sqlName(NetSqlManager::SERVER_DB_FORMAT)};
        // Per key column: what each local id of its parent is written as.
        QHash<int, QHash<long long, long long>> keys;
        int productKey = -1;
        for (const Field* field : table->fields()) {
            if (!isExchanged(field))
                continue;
            if (field->isForeignKey()) {
                if (table == localized && field == localized->fieldMainId()) {
                    productKey = local.size();
                    keys.insert(productKey, productPositions); // the products are read first
                } else if (const auto* parent = dynamic_cast<const NetSqlTable*>(model->getTable(field->foreignTableName()))) {
                    keys.insert(local.size(), serverIds(database, parent));
                }
            }
            local << field->sqlName();
            columns.append(field->sqlName(NetSqlManager::SERVER_DB_FORMAT));
        }
        const QString key = table == product ? product->fieldId()->sqlName() : localized->fieldMainId()->sqlName();
        QSqlQuery query(database->database());
        query.setForwardOnly(true);
        QJsonArray rows;
        if (ids.isEmpty()
            || !query.exec(QStringLiteral("SELECT %1, %6 FROM %2 WHERE %3 BETWEEN %4 AND %5 ORDER BY %3, %6")
                               .arg(local.join(QStringLiteral(", ")), table->sqlName(), key)
                               .arg(ids.first())
                               .arg(ids.last())
                               .arg(table->fieldId()->sqlName())))
            return QJsonObject();
        while (query.next()) {
            QJsonArray row;
            for (int i = 0; i < local.size(); ++i) {
                const auto parent = keys.constFind(i);
                if (i == 1) {
                    row.append(1);
                } else if (query.isNull(i)) {
                    row.append(QJsonValue::Null);
                } else if (parent == keys.constEnd()) {
                    row.append(QJsonValue::fromVariant(query.value(i)));
                } else {
                    const auto written = parent->constFind(query.value(i).toLongLong());
                    if (written == parent->constEnd())
                        return QJsonObject();
                    row.append(QJsonValue(qint64(written.value())));
                }
            }
            if (table == product)
                productPositions.insert(query.value(local.size()).toLongLong(), rows.size());
            rows.append(row);
        }
        QJsonObject written{{QStringLiteral("t"), QStringLiteral("bench_") + serverTable(prefix, table)},
                            {QStringLiteral("c"), columns},
                            {QStringLiteral("rows"), rows}};
        if (productKey >= 0)
            written.insert(QStringLiteral("parent"), QJsonArray{productKey, 0});
        tables.append(written);
    }
    return QJsonObject{{QStringLiteral("tables"), tables}};
}

// The tables and columns the shop's receive reads, as PHP_READ takes them: id, unid and
// version first, then the carried columns.
QJsonArray receiveBaselineTables(const NetSqlDatabase* model, const QString& prefix)
{
    QJsonArray tables;
    for (const NetSqlTable* table : exchangedTables(model)) {
        QJsonArray columns{table->fieldId()->sqlName(NetSqlManager::SERVER_DB_FORMAT),
                           table->fieldUnid()->sqlName(NetSqlManager::SERVER_DB_FORMAT),
                           table->fieldVersionServer()->sqlName(NetSqlManager::SERVER_DB_FORMAT)};
        for (const Field* field : table->fields()) {
            if (isExchanged(field))
                columns.append(field->sqlName(NetSqlManager::SERVER_DB_FORMAT));
        }
        tables.append(QJsonObject{{QStringLiteral("t"), serverTable(prefix, table)}, {QStringLiteral("c"), columns}});
    }
    return tables;
}

bool writeJson(const QString& path, const QJsonDocument& document)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document.toJson(QJsonDocument::Compact)) > 0;
}

// Runs PHP on `script` with `arguments`; its output in `output`.
bool runPhpScript(const QString& script, const QStringList& arguments, QByteArray& output)
{
    QProcess php;
    php.start(QStringLiteral("php"), QStringList{script} + arguments);
    if (!php.waitForFinished(600000) || php.exitCode() != 0) {
        std::fprintf(stderr, "php: %s\n", (php.readAllStandardOutput() + php.readAllStandardError()).constData());
        return false;
    }
    output = php.readAllStandardOutput();
    return true;
}

// The receive's baseline into `target`: PHP reads the pages, this process writes each page in
// one transaction with prepared INSERTs of the server's values. Nanoseconds, -1 on a failure.
qint64 receiveBaseline(const QString& script, const QStringList& arguments, const LocalSqlDatabase* target,
                       long long& rows)
{
    const NetSqlDatabase* model = target->base_modele();
    QHash<QString, std::shared_ptr<QSqlQuery>> inserts;
    QHash<QString, const NetSqlTable*> tables;
    QString prefix = arguments.value(4);
    for (const NetSqlTable* table : exchangedTables(model)) {
        QStringList columns{table->fieldId()->sqlName(), table->fieldUnid()->sqlName(), table->fieldVersionServer()->sqlName()};
        for (const Field* field : table->fields()) {
            if (isExchanged(field))
                columns << field->sqlName();
        }
        auto query = std::make_shared<QSqlQuery>(target->database());
        if (!query->prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                .arg(table->sqlName(), columns.join(QStringLiteral(", ")),
                                     QStringList(QVector<QString>(columns.size(), QStringLiteral("?")).toList())
                                         .join(QStringLiteral(", "))))) {
            std::fprintf(stderr, "%s\n", qPrintable(query->lastError().text()));
            return -1;
        }
        inserts.insert(serverTable(prefix, table), query);
    }
    QSqlDatabase database = target->database();
    rows = 0;
    QElapsedTimer timer;
    timer.start();
    QProcess php;
    php.start(QStringLiteral("php"), QStringList{script} + arguments.mid(0, 4));
    for (bool done = false; !done;) {
        if (!php.canReadLine() && !php.waitForReadyRead(600000))
            break;
        while (php.canReadLine()) {
            const QByteArray line = php.readLine();
            if (line.trimmed().isEmpty()) {
                done = true;
                break;
            }
            const QJsonDocument document = QJsonDocument::fromJson(line);
            if (!document.isObject()) {
                std::fprintf(stderr, "php: %s\n", line.left(1000).constData());
                return -1;
            }
            const QJsonArray page = document.object().value(QStringLiteral("rows")).toArray();
            database.transaction();
            for (const QJsonValue& value : page) {
                const QJsonObject row = value.toObject();
                QSqlQuery* insert = inserts.value(row.value(QStringLiteral("t")).toString()).get();
                const QJsonArray values = row.value(QStringLiteral("v")).toArray();
                for (int i = 0; insert && i < values.size(); ++i)
                    insert->bindValue(i, values.at(i).toVariant());
                if (!insert || !insert->exec()) {
                    std::fprintf(stderr, "baseline write: %s\n", insert ? qPrintable(insert->lastError().text()) : "no table");
                    return -1;
                }
                ++rows;
            }
            database.commit();
        }
    }
    php.waitForFinished(60000);
    const qint64 elapsed = timer.nsecsElapsed();
    if (php.exitCode() != 0) {
        std::fprintf(stderr, "php: %s\n", php.readAllStandardError().constData());
        return -1;
    }
    return elapsed;
}

// A new, empty project database of the model, in `path`.
std::unique_ptr<LocalSqlDatabase> emptyProject(const QString& path, NetSqlDatabase* model)
{
    auto database = std::make_unique<LocalSqlDatabase>(path, model);
    Errorable error;
    if (!database->open(true, &error) || !database->updateSchema(&error)) {
        std::fprintf(stderr, "empty project: %s\n", qPrintable(error.errorMessages()));
        return nullptr;
    }
    return database;
}

// The machine's load averages (1, 5 and 15 minutes), which the figures depend on.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.mid(0, 3).join(' ');
}

// Starts VmHWM again from the current resident size, once the heap has given back what the
// previous exchange freed (so that each exchange's peak is its own).
void resetPeakMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The CPU time this process has used, in nanoseconds: how much of an exchange is the client's.
qint64 cpuNsecs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double perSecond(long long rows, qint64 nsecs)
{
    return nsecs > 0 ? rows * 1e9 / nsecs : 0;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    BenchWorkFolder work("bench_sync");
    QTemporaryDir dir;
    runOffscreenIn(dir);
    QApplication app(argc, argv);
    const int products = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    if (products <= 0 || rounds <= 0 || !work.isValid() || !dir.isValid())
        return 1;
    ShopServerFixture servers;
    // PHP's opcode cache as Debian ships it, as hosts run it.
    ShopServerFixture::PhpOptions asShipped;
    asShipped.opcacheAsShipped = true;
    servers.setPhpOptions(asShipped);
    QString prefix;
    WebServiceSettings service;
    if (const int failed = signInToDemoShop(servers, dir.filePath(QStringLiteral("shop")), DATABASE, ADMIN_PASSWORD, prefix, service))
        return failed;
    ProjectShop* project = ProjectShop::instance();
    QString why;
    const LocalSqlDatabase* first = project->activeLocalDB();
    NetSqlDatabase* model = first->base_modele();
    const QString socket = servers.database().socket();
    const QString insertScript = dir.filePath(QStringLiteral("insert.php"));
    const QString readScript = dir.filePath(QStringLiteral("read.php"));
    {
        QFile insert(insertScript);
        QFile read(readScript);
        if (!insert.open(QIODevice::WriteOnly) || insert.write(PHP_INSERT) < 0 || !read.open(QIODevice::WriteOnly)
            || read.write(PHP_READ) < 0)
            return 1;
    }
    {
        // The demo's own rows first, so that the timed sends hold only the new products.
        SqlSynchronizer synchronizer(first, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        QElapsedTimer timer;
        timer.start();
        if (!synchronizer.receiveDatas(&infos) || !synchronizer.sendDatas(&infos)) {
            std::fprintf(stderr, "demo send: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
            return 1;
        }
        std::printf("demo project sent: %d rows in %.0f ms\n", synchronizer.sentRows(), timer.nsecsElapsed() / 1e6);
    }
    // The send's baseline writes into copies of the shop's tables (their columns, indexes,
    // foreign keys and rows): from round to round, into tables as large as those the program
    // writes into, each row's keys checked as the shop's are. CREATE TABLE ... LIKE leaves the
    // foreign keys out: they are added as the shop's tables have them, a key between two of
    // the copied tables joining their copies.
    const Table* productTable = model->getTable(TableProduct::TABLE_NAME);
    const Table* textTable = model->getNsTableLocalized(TableProduct::TABLE_NAME);
    QStringList copies;
    QStringList copied;
    for (const Table* table : {productTable, textTable}) {
        copied << serverTable(prefix, table);
        copies << QStringLiteral("CREATE TABLE bench_%1 LIKE %1").arg(copied.last())
               << QStringLiteral("INSERT INTO bench_%1 SELECT * FROM %1").arg(copied.last());
    }
    for (const QString& table : qAsConst(copied)) {
        const QStringList keys = servers.database().rows(
            QStringLiteral("SELECT k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, k.REFERENCED_COLUMN_NAME, "
                           "r.DELETE_RULE FROM information_schema.KEY_COLUMN_USAGE k JOIN "
                           "information_schema.REFERENTIAL_CONSTRAINTS r ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA "
                           "AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME WHERE k.TABLE_SCHEMA = DATABASE() AND "
                           "k.TABLE_NAME = '%1' AND k.REFERENCED_TABLE_NAME IS NOT NULL")
                .arg(table),
            DATABASE);
        if (keys.isEmpty()) {
            std::fprintf(stderr, "baseline tables: the shop's table %s has no foreign key\n", qPrintable(table));
            return 1;
        }
        for (const QString& line : keys) {
            const QStringList key = line.split(QLatin1Char('\t'));
            if (key.size() != 5)
                return 1;
            const QString parent = copied.contains(key.at(2)) ? QStringLiteral("bench_") + key.at(2) : key.at(2);
            copies << QStringLiteral("ALTER TABLE bench_%1 ADD CONSTRAINT bench_%2 FOREIGN KEY (%3) REFERENCES %4 (%5) "
                                     "ON DELETE %6")
                          .arg(table, key.at(0), key.at(1), parent, key.at(3), key.at(4));
        }
    }
    if (!servers.database().runStatements(copies, DATABASE, &why)) {
        std::fprintf(stderr, "baseline tables: %s\n", qPrintable(why));
        return 1;
    }

    // The baseline's writes of the rows of `ids` in nanoseconds, -1 on failure.
    const QString rowsFile = dir.filePath(QStringLiteral("send-rows.json"));
    const auto baselineWrites = [&](const QList<long long>& ids) -> qint64 {
        QByteArray output;
        const QJsonObject rows = sendBaselineRows(first, prefix, ids);
        if (rows.isEmpty()) {
            std::fprintf(stderr, "baseline rows: not read, or a key's parent is not on the shop\n");
            return -1;
        }
        if (!writeJson(rowsFile, QJsonDocument(rows))
            || !runPhpScript(insertScript, {socket, DATABASE, rowsFile, QString::number(BASELINE_ROWS),
                                             QString::number(SEND_BASELINE_ROWS)}, output))
            return -1;
        return output.trimmed().toLongLong();
    };
    // The database grows a small table a page at a time, each growth written through (the first
    // send of 10,000 rows made it flush its files about 200 times more than the next ones, on
    // both sides): WARM_UP_PRODUCTS products sent each way first, not counted, so that every
    // round meets tables grown as a shop's are.
    int made = 0;
    {
        QList<long long> ids;
        if (!makeProducts(first, made, WARM_UP_PRODUCTS, ids)) {
            std::fprintf(stderr, "making the products failed\n");
            return 1;
        }
        made += WARM_UP_PRODUCTS;
        SqlSynchronizer synchronizer(first, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        if (!synchronizer.sendDatas(&infos) || baselineWrites(ids) < 0) {
            std::fprintf(stderr, "warm-up send: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
            return 1;
        }
    }

    std::printf("load average at the start: %s\n", loadAverage().constData());
    QList<double> sendOurs, sendBase, sendRatios;
    long sendPeak = 0;
    long sendStart = 0;
    for (int round = 0; round < rounds; ++round) {
        const int batch = (products + WARM_UP_PRODUCTS - made) / (rounds - round);
        QList<long long> ids;
        QElapsedTimer timer;
        timer.start();
        if (!makeProducts(first, made, batch, ids)) {
            std::fprintf(stderr, "making the products failed\n");
            return 1;
        }
        made += batch;
        const qint64 making = timer.nsecsElapsed();
        double ours = 0;
        double base = 0;
        double clientShare = 0;
        int sent = 0;
        for (int step = 0; step < 2; ++step) {
            if ((step == 0) == (round % 2 == 0)) {
                const qint64 nsecs = baselineWrites(ids);
                if (nsecs < 0)
                    return 1;
                base = perSecond(3LL * batch, nsecs);
                continue;
            }
            SqlSynchronizer synchronizer(first, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
            SynchroDataInfos infos;
            resetPeakMemory();
            sendStart = qMax(sendStart, peakMemoryKb());
            const qint64 cpu = cpuNsecs();
            timer.restart();
            if (!synchronizer.sendDatas(&infos)) {
                std::fprintf(stderr, "send: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
                return 1;
            }
            ours = perSecond(synchronizer.sentRows(), timer.nsecsElapsed());
            clientShare = double(cpuNsecs() - cpu) / timer.nsecsElapsed();
            sendPeak = qMax(sendPeak, peakMemoryKb());
            sent = synchronizer.sentRows();
        }
        sendOurs << ours;
        sendBase << base;
        sendRatios << (base > 0 ? ours / base : 0);
        std::printf("send round %d: %d products made offline in %.0f ms; %d rows sent: ours %.0f rows/s "
                    "(client CPU %.0f %%), baseline %.0f rows/s, ratio %.2f (load %s)\n",
                    round + 1, batch, making / 1e6, sent, ours, 100 * clientShare, base, sendRatios.last(), loadAverage().constData());
    }

    const QString tablesFile = dir.filePath(QStringLiteral("receive-tables.json"));
    if (!writeJson(tablesFile, QJsonDocument(receiveBaselineTables(model, prefix))))
        return 1;
    QList<double> receiveOurs, receiveBase, receiveRatios;
    long receivePeak = 0;
    long receiveStart = 0;
    long long receivedProducts = 0;
    int result = 0;
    for (int round = 0; round < rounds && result == 0; ++round) {
        double ours = 0;
        double base = 0;
        double clientShare = 0;
        int received = 0;
        for (int step = 0; step < 2 && result == 0; ++step) {
            const QString path = dir.filePath(QStringLiteral("receive-%1-%2.sqlite").arg(round).arg(step));
            std::unique_ptr<LocalSqlDatabase> second = emptyProject(path, model);
            if (!second)
                return 1;
            if ((step == 0) == (round % 2 == 0)) {
                long long rows = 0;
                const qint64 elapsed = receiveBaseline(
                    readScript, {socket, DATABASE, tablesFile, QString::number(BASELINE_ROWS), prefix}, second.get(), rows);
                if (elapsed < 0)
                    return 1;
                base = perSecond(rows, elapsed);
            } else {
                SqlSynchronizer synchronizer(second.get(), SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(),
                                             QString());
                SynchroDataInfos infos;
                resetPeakMemory();
                receiveStart = qMax(receiveStart, peakMemoryKb());
                const qint64 cpu = cpuNsecs();
                QElapsedTimer timer;
                timer.start();
                const bool done = synchronizer.receiveDatas(&infos);
                const qint64 elapsed = timer.nsecsElapsed();
                clientShare = double(cpuNsecs() - cpu) / elapsed;
                receivePeak = qMax(receivePeak, peakMemoryKb());
                if (!done) {
                    std::fprintf(stderr, "receive: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
                    result = 1;
                } else if (count(second.get(), QStringLiteral("product")) != count(first, QStringLiteral("product"))
                           || count(second.get(), QStringLiteral("product_loc")) != count(first, QStringLiteral("product_loc"))) {
                    std::fprintf(stderr, "the second project does not hold the first one's products\n");
                    result = 1;
                }
                received = synchronizer.receivedRows();
                receivedProducts = count(second.get(), QStringLiteral("product"));
                ours = perSecond(received, elapsed);
                SqlSession::clearCurrentThread();
            }
            second->close();
        }
        receiveOurs << ours;
        receiveBase << base;
        receiveRatios << (base > 0 ? ours / base : 0);
        std::printf("receive round %d: %d rows (the whole shop, %lld products): ours %.0f rows/s "
                    "(client CPU %.0f %%), baseline %.0f rows/s, ratio %.2f (load %s)\n",
                    round + 1, received, receivedProducts, ours, 100 * clientShare, base, receiveRatios.last(), loadAverage().constData());
    }

    const double sendRatio = median(sendRatios);
    const double receiveRatio = median(receiveRatios);
    std::printf("medians over %d rounds, %d products:\n", rounds, products);
    std::printf("  send:    ours %.0f rows/s, baseline (PDO multi-row inserts, %d rows a transaction) %.0f rows/s, ratio %.2f\n",
                median(sendOurs), SEND_BASELINE_ROWS, median(sendBase), sendRatio);
    std::printf("  receive: ours %.0f rows/s, baseline (PDO pages + JSON, then SQLite) %.0f rows/s, ratio %.2f\n",
                median(receiveOurs), median(receiveBase), receiveRatio);
    std::printf("peak memory (VmHWM): send %.1f MB (%.1f MB before it), receive %.1f MB (%.1f MB before it)\n",
                sendPeak / 1024.0, sendStart / 1024.0, receivePeak / 1024.0, receiveStart / 1024.0);
    std::printf("load average at the end: %s\n", loadAverage().constData());
    const double lowestSendRatio = sendRatios.isEmpty() ? 0 : *std::min_element(sendRatios.begin(), sendRatios.end());
    std::printf("targets: send ratio >= %.1f in every round (lowest %.2f) %s, receive ratio >= %.1f %s, peak < 100 MB %s\n",
                SEND_TARGET_RATIO, lowestSendRatio, verdict(lowestSendRatio >= SEND_TARGET_RATIO), TARGET_RATIO,
                verdict(receiveRatio >= TARGET_RATIO),
                verdict(sendPeak > 0 && receivePeak > 0 && qMax(sendPeak, receivePeak) < TARGET_PEAK_KB));
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    project->closeProject();
    servers.stop();
    return result;
}
