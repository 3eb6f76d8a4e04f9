// Two desktops on one shop: the demo project installed on its host (FTP, Apache with mod_php,
// MariaDB on 127.0.0.1) is desktop A, open here; desktop B is another computer: a project joined
// to the same shop by sync_desktop_child, with data and settings folders of its own, which
// synchronises it there (and can be killed there). Each synchronises with its project's
// synchronisation thread (the data steps: receive, send, stock push, receive again); this test
// writes B's rows into B's database while B's program is not running. One shop for the whole
// class; the tests run in order on it, each leaving both projects and the shop in step.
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
#include "NetSqlManager.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "PhpShopHost.h"
#include "ProjectShop.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "StockDataRecord.h"
#include "SynchroDataInfos.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");
const QString SHOP_DB = QStringLiteral("shopdb");
// The unique natural keys of the synchronised model, "table(columns)", each with its rule (see
// SqlSynchronizer.h): a new key there must get a case and a rule.
const QStringList NATURAL_KEYS{
    QStringLiteral("attribute_group_loc(sqlid_fk_attribute_group_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("attribute_loc(sqlid_fk_attribute_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("category_loc(sqlid_fk_category_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("customer_account(vc_128_email)"),
    QStringLiteral("feature_loc(sqlid_fk_feature_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("feature_value_loc(sqlid_fk_feature_value_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("product_feature_loc(sqlid_fk_product_feature_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("product_loc(sqlid_fk_product_id, sqlid_fk_system_lang_id)"),
    QStringLiteral("rel_combination_attribute(sqlid_fk_combination_id, sqlid_fk_attribute_id)"),
    QStringLiteral("rel_combination_product_res_file(sqlid_fk_combination_id, sqlid_fk_product_res_file_id)"),
    QStringLiteral("rel_product_attribute_group(sqlid_fk_product_id, sqlid_fk_attribute_group_id)"),
    QStringLiteral("rel_product_category(sqlid_fk_product_id, sqlid_fk_category_id)"),
    QStringLiteral("rel_product_system_gencode(sqlid_fk_product_id, sqlid_fk_system_gencode_id)"),
    QStringLiteral("system_gencode_loc(sqlid_fk_system_gencode_id, sqlid_fk_system_lang_id)"),
};

QVariant localValue(const LocalSqlDatabase* database, const QString& sql)
{
    QSqlQuery query(database->database());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

QString keyName(const NetSqlTable* table, const QList<const Field*>& key)
{
    QStringList columns;
    for (const Field* field : key)
        columns << field->sqlName();
    return table->name() + QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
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
    void sameNaturalKeyMerges_data();
    void sameNaturalKeyMerges();

private:
    const LocalSqlDatabase* a() const { return ProjectShop::instance()->activeLocalDB(); }
    const LocalSqlDatabase* b() const { return mB.get(); }
    // Starts a synchronisation of the data of `desktop` on its thread (B's: `mode` of its
    // program, sync_desktop_child).
    void start(const LocalSqlDatabase* desktop, const QString& mode = QStringLiteral("sync"));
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
    // A stock change of `delta` on B for the owner `id`: the owner, and the stock it should end with.
    StockOwner changeStock(StockDataRecord::TypeStock type, long long id, int delta);
    // While the flag exists, the shop applies every batch sent and its answer is lost.
    QString loseAnswersFlag() const { return mServers.root() + QStringLiteral("/hooks/lose-send-answers"); }
    // While the flag exists, the shop holds the answer of every batch sent for seconds after
    // committing it.
    QString holdAnswersFlag() const { return mServers.root() + QStringLiteral("/hooks/hold-send-answers"); }
    // The rows of `table` in `desktop` (null: the shop's), by unid, with their server id and
    // version, their parents' unids and their carried values (`textOnly`: their texts only).
    QStringList tableRows(const NetSqlTable* table, const LocalSqlDatabase* desktop, bool textOnly = false);
    // A new row of `table` on `desktop` whose natural key `key` takes `values` (SQL column ->
    // value; a key column given the unid of its parent row); its unid.
    QString newRowWithKey(const LocalSqlDatabase* desktop, const NetSqlTable* table, const QList<const Field*>& key,
                          const QVariantMap& values);

    // A new row of `table` in A, pointing at the first row of each of its parents (a new one
    // when there is none); its unid, empty when it can't be saved.
    QString newParentRow(const NetSqlTable* table);

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    WebServiceSettings mSettings;
    std::unique_ptr<LocalSqlDatabase> mB;
    QString mFolderB;
    QProcess mDesktopB;
    int mRound = 0;
};

void TestTwoDesktops::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", ADMIN_PASSWORD, nullptr, SHOP_DB));
    mSettings = ProjectShop::instance()->webServiceSettings();
    answerSignInsWith(ADMIN_PASSWORD);
    QString why;

    // An answer lost on its way back, or held while its desktop is killed: a file prepended to
    // every request of the shop empties the answer of a send, or holds it, while a flag exists
    // (the batch is applied and committed all the same).
    const QString hook = QStringLiteral("<?php\n$tmCall = json_decode((string) file_get_contents('php://input'), true);\n"
                                        "if ((is_file('%1') || is_file('%2')) && is_array($tmCall) && ($tmCall['class'] ?? '') === 'SyncData'\n"
                                        "    && ($tmCall['action'] ?? '') === 'send') {\n"
                                        "    if (is_file('%2')) {\n"
                                        "        ob_start();\n"
                                        "        register_shutdown_function(function () { sleep(5); });\n"
                                        "    } else {\n"
                                        "        ob_start(function () { return ''; });\n"
                                        "    }\n"
                                        "}\nunset($tmCall);\n")
                             .arg(loseAnswersFlag(), holdAnswersFlag());
    QVERIFY(prependToShopRequests(mServers, QStringLiteral("shop"), QStringLiteral("hooks/lose.php"), hook));

    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QCOMPARE(pending(a()), 0);

    // B joins: a new project of its own, emptied for the shop's data, which its first
    // synchronisation brings.
    mFolderB = mDir.filePath(QStringLiteral("computer-b/project"));
    QVERIFY(QDir().mkpath(mDir.filePath(QStringLiteral("computer-b"))));
    start(nullptr, QStringLiteral("join"));
    QVERIFY2(finish(nullptr, &why), qPrintable(why));
    mB.reset(new LocalSqlDatabase(mFolderB + QLatin1Char('/') + Project::DATABASE_FILE_NAME, a()->base_modele()));
    Errorable error;
    QVERIFY2(mB->open(false, &error), qPrintable(error.errorMessages()));
    QCOMPARE(pending(b()), 0);
    QCOMPARE(localValue(b(), QStringLiteral("SELECT COUNT(*) FROM product")), localValue(a(), QStringLiteral("SELECT COUNT(*) FROM product")));
}

void TestTwoDesktops::cleanupTestCase()
{
    if (mDesktopB.state() != QProcess::NotRunning) {
        mDesktopB.kill();
        mDesktopB.waitForFinished();
    }
    if (mB) {
        mB->close();
        mB.reset();
    }
    leaveDemoShopOnHost(mServers);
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

void TestTwoDesktops::start(const LocalSqlDatabase* desktop, const QString& mode)
{
    if (desktop && desktop == a()) {
        BaseThreadSynchroGlobal* thread = ProjectShop::instance()->threadSync();
        SyncOptions options;
        options.sendBatchRows = 50;
        thread->setContext(desktop, mSettings, options);
        thread->setSyncFlags(BaseThreadSynchroGlobal::SYNC_DATAS);
        thread->start();
        return;
    }
    mDesktopB.setProgram(QStringLiteral(TM_DESKTOP_CHILD));
    mDesktopB.setArguments({mode, mFolderB, mDir.filePath(QStringLiteral("computer-b")), mSettings.url(), mSettings.connexionId()});
    // Its log (the program's output) for the reason of a failure.
    mDesktopB.setProcessChannelMode(QProcess::MergedChannels);
    mDesktopB.setStandardOutputFile(mDir.filePath(QStringLiteral("computer-b/output.txt")), QIODevice::Truncate);
    mDesktopB.start();
    // Written at once: the test may wait for the shop meanwhile, not for B.
    mDesktopB.waitForStarted();
    mDesktopB.write(ADMIN_PASSWORD.toUtf8() + '\n');
    mDesktopB.waitForBytesWritten();
    mDesktopB.closeWriteChannel();
}

bool TestTwoDesktops::finish(const LocalSqlDatabase* desktop, QString* why)
{
    if (desktop && desktop == a()) {
        BaseThreadSynchroGlobal* thread = ProjectShop::instance()->threadSync();
        if (!thread->wait(300000)) {
            *why = QStringLiteral("the synchronisation did not end in 5 minutes");
            return false;
        }
        QCoreApplication::processEvents();
        *why = thread->errorMessages() + QLatin1Char('\n') + thread->runFailedSteps().join(QLatin1Char('\n'));
        return thread->lastRunSucceeded() && thread->runFailedSteps().isEmpty();
    }
    if (!mDesktopB.waitForFinished(300000)) {
        *why = QStringLiteral("B's synchronisation did not end in 5 minutes: ") + mDesktopB.errorString();
        return false;
    }
    QFile output(mDir.filePath(QStringLiteral("computer-b/output.txt")));
    *why = output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll().right(4000)) : QString();
    return mDesktopB.exitStatus() == QProcess::NormalExit && mDesktopB.exitCode() == 0;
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
    stock.init(b(), type);
    stock.retrieveValues(NetSqlId(id));
    const int expected = stock.initialStock() + delta;
    const bool saved = stock.computeDeltaStock(expected) && stock.saveAndMarkAsUpdated(NetSqlId(id));
    const QString table = type == StockDataRecord::TYPE_STOCK_PRODUCT ? QStringLiteral("product") : QStringLiteral("combination");
    const QString unid = localValue(b(), QStringLiteral("SELECT vc_64_reserved_unid FROM %1 WHERE sqlid_reserved_id = %2").arg(table).arg(id)).toString();
    return StockOwner{type, saved ? unid : QString(), expected};
}

// B's batch of stock changes (a product, a combination, a new product and a copy of a product)
// is applied by the shop, but B never learns it: B is killed while the shop's answer is on its
// way, or the answer is lost. A synchronises, its stock push applying B's changes; then B
// synchronises: each change counts once, and both projects show the shop's stock with nothing
// pending. Either B's receive brings the removals of its applied changes before it sends again
// (it drops them), or A's push comes between B's receive and B's send (the shop, finding them
// applied already, removes them again without applying them).
void TestTwoDesktops::stockChangeAppliedOnce_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("pushBetweenReceiveAndSend");
    QTest::newRow("killed, push before its receive") << true << false;
    QTest::newRow("killed, push between its receive and send") << true << true;
    QTest::newRow("answer lost, push before its receive") << false << false;
    QTest::newRow("answer lost, push between its receive and send") << false << true;
}

void TestTwoDesktops::stockChangeAppliedOnce()
{
    QFETCH(bool, killed);
    QFETCH(bool, pushBetweenReceiveAndSend);
    QString why;
    const long long product = localValue(b(), QStringLiteral("SELECT MIN(sqlid_reserved_id) FROM product")).toLongLong();
    DocumentDeclinaison combination(b(), -1);
    combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product);
    QVERIFY(combination.saveAndMarkAsUpdated());
    QVERIFY2(synchronise(b(), &why), qPrintable(why));
    QMap<QString, QVariant> args;
    args.insert(QStringLiteral("ids"), QVariantList{DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, product).toString(QString())});
    DBViewProducts::staticRunTaskDuplicationProcess(b(), args, nullptr);
    DocumentID copy;
    QVERIFY(copy.fromString(args.value(QStringLiteral("result")).toList().value(0).toString()));
    DocumentProduct created(b(), -1);
    QVERIFY(created.saveAndMarkAsUpdated());

    const QList<StockOwner> owners{changeStock(StockDataRecord::TYPE_STOCK_PRODUCT, product, 1),
                                   changeStock(StockDataRecord::TYPE_STOCK_DECLINAISON, combination.sqlId(), 2),
                                   changeStock(StockDataRecord::TYPE_STOCK_PRODUCT, created.sqlId(), 3),
                                   changeStock(StockDataRecord::TYPE_STOCK_PRODUCT, copy.sqlId(), 4)};
    for (const StockOwner& owner : owners)
        QVERIFY(!owner.unid.isEmpty());
    QCOMPARE(stockChanges(b()), 4);

    const QString shopChanges = QStringLiteral("SELECT (SELECT COUNT(*) FROM shop_modif_stock_product) + "
                                               "(SELECT COUNT(*) FROM shop_modif_stock_declinaison)");
    const QString flag = killed ? holdAnswersFlag() : loseAnswersFlag();
    QVERIFY(PhpShopHost::writeFile(flag, QByteArray("on")));
    start(b());
    if (killed) {
        // Killed once the shop committed its batch, its answer held.
        QElapsedTimer clock;
        clock.start();
        while (serverRows(shopChanges) != QStringList{"4"} && clock.elapsed() < 15000)
            QThread::msleep(20);
        mDesktopB.kill();
    }
    QVERIFY(!finish(b(), &why));
    QCOMPARE(mDesktopB.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
    QVERIFY(QFile::remove(flag));
    QCOMPARE(serverRows(shopChanges), QStringList{"4"});
    QCOMPARE(stockChanges(b()), 4);
    QVERIFY(pending(b()) >= 4);

    if (pushBetweenReceiveAndSend) {
        start(b(), QStringLiteral("receive"));
        QVERIFY2(finish(b(), &why), qPrintable(why));
    }
    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    for (const StockOwner& owner : owners)
        QCOMPARE(serverStock(owner.type, owner.unid), QString::number(owner.expected));
    if (pushBetweenReceiveAndSend) {
        // B sends its changes again, not knowing they were applied.
        start(b(), QStringLiteral("send"));
        QVERIFY2(finish(b(), &why), qPrintable(why));
    } else {
        // The removals of the applied changes reach B: its changes go with them (the rest of
        // the batch stays pending, sent again).
        start(b(), QStringLiteral("receive"));
        QVERIFY2(finish(b(), &why), qPrintable(why));
        QCOMPARE(stockChanges(b()), 0);
        QCOMPARE(localValue(b(), QStringLiteral("SELECT COUNT(*) FROM system_change_log WHERE table_name LIKE 'modif_stock_%'")).toInt(), 0);
        for (const StockOwner& owner : owners)
            QCOMPARE(shownStock(b(), owner.type, owner.unid), owner.expected);
    }
    QVERIFY2(synchronise(b(), &why), qPrintable(why));
    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QVERIFY2(synchronise(b(), &why), qPrintable(why));

    for (const StockOwner& owner : owners) {
        QCOMPARE(serverStock(owner.type, owner.unid), QString::number(owner.expected));
        QCOMPARE(shownStock(a(), owner.type, owner.unid), owner.expected);
        QCOMPARE(shownStock(b(), owner.type, owner.unid), owner.expected);
    }
    for (const LocalSqlDatabase* desktop : {a(), b()}) {
        QCOMPARE(stockChanges(desktop), 0);
        QCOMPARE(pending(desktop), 0);
    }
    QCOMPARE(serverRows(shopChanges), QStringList{"0"});
}

QStringList TestTwoDesktops::tableRows(const NetSqlTable* table, const LocalSqlDatabase* desktop, bool textOnly)
{
    const bool shop = desktop == nullptr;
    const NetSqlDatabase* model = a()->base_modele();
    const auto name = [shop](const Field* field) { return shop ? field->sqlName(NetSqlManager::SERVER_DB_FORMAT) : field->sqlName(); };
    // Each value in brackets: an empty text at the end of a line stays there.
    const auto bracketed = [shop](const QString& value) {
        return shop ? QStringLiteral("CONCAT('<', COALESCE(%1, ''), '>')").arg(value) : QStringLiteral("'<' || COALESCE(%1, '') || '>'").arg(value);
    };
    const auto tableName = [shop](const Table* t) {
        return shop ? QStringLiteral("shop_") + t->sqlName(NetSqlManager::SERVER_DB_FORMAT) : t->sqlName();
    };
    QStringList columns{QStringLiteral("t.") + name(table->fieldUnid()),
                        QStringLiteral("t.") + (shop ? name(table->fieldId()) : name(table->fieldServerId())),
                        QStringLiteral("t.") + name(table->fieldVersionServer())};
    for (const Field* field : table->fields()) {
        const FieldRole role = field->role();
        if (role == FieldRole::RowId || role == FieldRole::Unid || FieldRoles::isServerState(role) || field->isSecret())
            continue;
        if (field->isForeignKey()) {
            const auto* parent = dynamic_cast<const NetSqlTable*>(model->getTable(field->foreignTableName()));
            if (!parent)
                continue;
            columns << bracketed(QStringLiteral("(SELECT p.%1 FROM %2 p WHERE p.%3 = t.%4)")
                                     .arg(name(parent->fieldUnid()), tableName(parent), name(parent->fieldId()), name(field)));
        } else if (!textOnly || field->type() == FieldTypeDef::TypeVarchar || field->type() == FieldTypeDef::TypeText) {
            columns << bracketed(QStringLiteral("t.") + name(field));
        }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t").arg(columns.join(QStringLiteral(", ")), tableName(table));
    if (!shop && !textOnly)
        return localRows(desktop, sql);
    QStringList rows = shop ? serverRows(sql) : localRows(desktop, sql);
    // As MariaDB's client writes them.
    for (QString& row : rows) {
        if (!shop)
            row.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }
    rows.sort();
    return rows;
}

QString TestTwoDesktops::newParentRow(const NetSqlTable* table)
{
    NetSqlRecord row(table, a());
    for (const Field* field : table->foreignKeys()) {
        const auto* parent = dynamic_cast<const NetSqlTable*>(a()->base_modele()->getTable(field->foreignTableName()));
        if (!parent || parent == table)
            continue;
        QVariant id = localValue(a(), QStringLiteral("SELECT MIN(sqlid_reserved_id) FROM %1").arg(parent->sqlName()));
        if (id.isNull()) {
            const QString unid = newParentRow(parent);
            id = localValue(a(), QStringLiteral("SELECT sqlid_reserved_id FROM %1 WHERE vc_64_reserved_unid = '%2'").arg(parent->sqlName(), unid));
        }
        row.setValue(field->name(), id);
    }
    return row.saveAndMarkAsUpdated() ? row.unid() : QString();
}

QString TestTwoDesktops::newRowWithKey(const LocalSqlDatabase* desktop, const NetSqlTable* table, const QList<const Field*>& key,
                                       const QVariantMap& values)
{
    NetSqlRecord row(table, desktop);
    for (const Field* field : key) {
        QVariant value = values.value(field->sqlName());
        if (field->isForeignKey()) {
            value = localValue(desktop, QStringLiteral("SELECT sqlid_reserved_id FROM %1 WHERE vc_64_reserved_unid = '%2'")
                                            .arg(a()->base_modele()->getTable(field->foreignTableName())->sqlName(), value.toString()));
        }
        row.setValue(field->name(), value);
    }
    // A text of its own on each desktop where the row has one: the merged row takes one of them.
    for (const Field* field : table->fields()) {
        if (field->type() == FieldTypeDef::TypeVarchar && field->role() == FieldRole::User && !key.contains(field)
            && !field->isForeignKey()) {
            row.setValue(field->name(), desktop == a() ? QStringLiteral("from A") : QStringLiteral("from B"));
            break;
        }
    }
    return row.saveAndMarkAsUpdated() ? row.unid() : QString();
}

// Both desktops create a row with the same natural key, for every unique natural key of the
// model at once; they synchronise one after the other in either order, at once, or B sends to
// a shop that holds A's rows already: every synchronisation succeeds, and both projects and the
// shop end equal row by row, one row per key, nothing pending.
void TestTwoDesktops::sameNaturalKeyMerges_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("A then B") << "A then B";
    QTest::newRow("B then A") << "B then A";
    QTest::newRow("at once") << "at once";
    QTest::newRow("B sends before it receives") << "B sends first";
}

void TestTwoDesktops::sameNaturalKeyMerges()
{
    QFETCH(QString, order);
    ++mRound;
    QString why;
    const NetSqlDatabase* model = a()->base_modele();
    struct Key
    {
        const NetSqlTable* table;
        QList<const Field*> fields;
        QVariantMap values;
    };
    QList<Key> keys;
    QStringList names;
    for (const Table* t : model->tables()) {
        const auto* table = dynamic_cast<const NetSqlTable*>(t);
        if (!table || !table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
            continue;
        for (const QList<const Field*>& fields : SqlSynchronizer::naturalKeysOf(table)) {
            keys << Key{table, fields, {}};
            names << keyName(table, fields);
        }
    }
    names.sort();
    QCOMPARE(names, NATURAL_KEYS);

    // A key no row holds yet: its first column points at a new row of A's (a parent both
    // desktops have once synchronised), its other columns at the first row of their parent (a
    // new one when there is none), or take a value of their own.
    for (Key& key : keys) {
        for (int i = 0; i < key.fields.size(); ++i) {
            const Field* field = key.fields.at(i);
            if (!field->isForeignKey()) {
                key.values.insert(field->sqlName(), field->type() == FieldTypeDef::TypeVarchar || field->type() == FieldTypeDef::TypeText
                                                        ? QVariant(QStringLiteral("same-%1@example.test").arg(mRound))
                                                        : QVariant(mRound));
                continue;
            }
            const auto* parent = dynamic_cast<const NetSqlTable*>(model->getTable(field->foreignTableName()));
            QVERIFY(parent);
            QString unid;
            if (i > 0) {
                unid = localValue(a(), QStringLiteral("SELECT vc_64_reserved_unid FROM %1 ORDER BY sqlid_reserved_id LIMIT 1")
                                           .arg(parent->sqlName())).toString();
            }
            if (unid.isEmpty())
                unid = newParentRow(parent);
            QVERIFY2(!unid.isEmpty(), qPrintable(parent->name()));
            key.values.insert(field->sqlName(), unid);
        }
    }
    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QVERIFY2(synchronise(b(), &why), qPrintable(why));

    for (const Key& key : qAsConst(keys)) {
        QVERIFY2(!newRowWithKey(a(), key.table, key.fields, key.values).isEmpty(), qPrintable(keyName(key.table, key.fields)));
        QVERIFY2(!newRowWithKey(b(), key.table, key.fields, key.values).isEmpty(), qPrintable(keyName(key.table, key.fields)));
    }
    if (order == QLatin1String("at once")) {
        start(a());
        start(b());
        QVERIFY2(finish(a(), &why), qPrintable(why));
        QVERIFY2(finish(b(), &why), qPrintable(why));
    } else if (order == QLatin1String("B sends first")) {
        // The shop holds A's rows when B's come: B's take their place there.
        QVERIFY2(synchronise(a(), &why), qPrintable(why));
        start(b(), QStringLiteral("send"));
        QVERIFY2(finish(b(), &why), qPrintable(why));
    } else {
        const bool aFirst = order == QLatin1String("A then B");
        QVERIFY2(synchronise(aFirst ? a() : b(), &why), qPrintable(why));
        QVERIFY2(synchronise(aFirst ? b() : a(), &why), qPrintable(why));
    }
    // Each learns what the other sent.
    QVERIFY2(synchronise(a(), &why), qPrintable(why));
    QVERIFY2(synchronise(b(), &why), qPrintable(why));
    QVERIFY2(synchronise(a(), &why), qPrintable(why));

    QCOMPARE(pending(a()), 0);
    QCOMPARE(pending(b()), 0);
    for (const Key& key : qAsConst(keys)) {
        const QStringList rowsOfA = tableRows(key.table, a());
        QCOMPARE(tableRows(key.table, b()), rowsOfA);
        // The shop's rows: the same unids, ids, versions, parents and texts.
        QCOMPARE(tableRows(key.table, nullptr, true), tableRows(key.table, a(), true));
        QStringList where;
        for (auto it = key.values.constBegin(); it != key.values.constEnd(); ++it)
            where << QLatin1Char('<') + it.value().toString() + QLatin1Char('>');
        int holding = 0;
        for (const QString& row : rowsOfA) {
            bool all = true;
            for (const QString& value : qAsConst(where))
                all = all && row.split(QLatin1Char('\t')).contains(value);
            holding += all ? 1 : 0;
        }
        QVERIFY2(holding == 1, qPrintable(keyName(key.table, key.fields) + QStringLiteral(": %1 rows").arg(holding)));
    }
}

TM_REGISTER_TEST(TestTwoDesktops);

#include "tst_two_desktops.moc"
