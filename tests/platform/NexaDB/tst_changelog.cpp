// The change log that the synchronisation reads: what every write path leaves in it (table,
// operation, unique id, raised sequence), acknowledgement by sequence, the server state that
// only the synchronisation writes, and the reset of a project made by copying.
#include "TestMain.h"
#include "ModelDatabase.h"

#include "ChangeLogWriter.h"
#include "ChangeMarks.h"
#include "DanglingRows.h"
#include "Document.h"
#include "DocumentDuplicator.h"
#include "DocumentSingle.h"
#include "Errorable.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "NetSqlTableLocalized.h"
#include "ConditionWait.h"
#include "RelationRecord.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SqliteQueryMultiThread.h"
#include "SynchroDataInfos.h"
#include "TableRelation.h"
#include "TransactionSqlToken.h"
#include "TrashLogManager.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <sqlite3.h>

namespace {

const int DOC_PRODUCT = 101;
const int DOC_SETTINGS = 120;

// A parent (product) with its localized table, a relation to a self-referencing table
// (category and its parent), a child removed with its parent (combination), a child whose
// key is cleared (review) and a table of one row (settings).
class IdentityModel : public NetSqlDatabase
{
public:
    IdentityModel()
    {
        auto* category = new NetSqlTable("category", this);
        new Field(category, "title", FieldTypeDef::TypeVarchar, 64);
        category->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL), "parent_id");

        auto* product = new NetSqlTable("product", this);
        new Field(product, "reference", FieldTypeDef::TypeVarchar, 32);
        new Field(new NetSqlTableLocalized("product", this), "loc_name", FieldTypeDef::TypeVarchar, 128);
        new TableRelation(this, product, category, true);

        auto* combination = new NetSqlTable("combination", this);
        new Field(combination, "reference", FieldTypeDef::TypeVarchar, 32);
        combination->addFieldForeignKeyOnTable("product", ForeignKey::ON_DELETE(ForeignKey::CASCADE));

        auto* review = new NetSqlTable("review", this);
        new Field(review, "text", FieldTypeDef::TypeVarchar, 64);
        review->addFieldForeignKeyOnTable("product", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));

        new Field(new NetSqlTable("settings", this), "title", FieldTypeDef::TypeVarchar, 64);
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << (DocumentDef(DOC_PRODUCT, getNsTable("product"))
                            << DocumentField("loc_name", getNsTableLocalized("product")));
        documentInfos() << DocumentDef(DOC_SETTINGS, getNsTable("settings"));
        return true;
    }
};

typedef QMap<QPair<QString, long long>, ChangeLogWriter::Entry> LogByRow;

struct ChangelogFixture
{
    QTemporaryDir dir;
    IdentityModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    long long lang = -1;
    long long rootCategory = -1;
    long long category = -1;
    long long product = -1;
    long long combination = -1;
    long long review = -1;

    bool open() { return openModelDatabase(model, dir.filePath("shop.db"), db); }

    // A product with its name, a combination, a review and a link to a sub-category.
    bool seed()
    {
        lang = addModelLang(model, db.get(), "fr-fr");
        rootCategory = insert("category", {{"title", "root"}});
        category = insert("category", {{"title", "sub"}, {"parent_id", rootCategory}});
        Document doc(db.get(), DOC_PRODUCT, lang);
        doc.setValue("reference", "P-1");
        doc.setValue("loc_name", "Teapot");
        if (lang < 0 || category < 0 || !doc.saveAndMarkAsUpdated())
            return false;
        product = doc.sqlId();
        combination = insert("combination", {{"reference", "P-1-a"}, {"fk_product_id", product}});
        review = insert("review", {{"text", "fine"}, {"fk_product_id", product}});
        RelationRecord link(db.get());
        if (!link.linkDocToDoc(DocumentID(DOC_PRODUCT, product), DocumentID(DocumentInfos::DOCUMENT_CATEGORY, category)))
            return false;
        return combination >= 0 && review >= 0 && link.saveAndMarkAsUpdated();
    }

    long long insert(const QString& table, const QVariantMap& values)
    {
        NetSqlRecord record(model.getNsTable(table), db.get());
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            record.setValue(it.key(), it.value());
        return record.saveAndMarkAsUpdated() ? record.sqlId() : -1;
    }

    QVariant scalar(const QString& sql) const { return modelScalar(db.get(), sql); }

    bool exec(const QString& sql) const { return modelExec(db.get(), sql); }

    LogByRow log() const
    {
        QList<ChangeLogWriter::Entry> entries;
        Errorable error;
        if (!ChangeLogWriter::readPending(db.get(), 100000, entries, &error))
            qWarning() << error.errorMessage();
        LogByRow byRow;
        for (const ChangeLogWriter::Entry& entry : entries)
            byRow.insert(qMakePair(entry.table, entry.rowId), entry);
        return byRow;
    }
};

long long highestSequence(const LogByRow& log)
{
    long long highest = 0;
    for (const ChangeLogWriter::Entry& entry : log)
        highest = qMax(highest, entry.sequence);
    return highest;
}

} // namespace

class TestChangeLog : public QObject
{
    Q_OBJECT

private slots:
    void writePaths_data();
    void writePaths();
    void editDuringBatchSurvivesAcknowledgement();
    void staleCopyKeepsServerState();
    void emptyUnidIsRefused();
    void reopeningKeepsSequencesAndFixesIdentities();
    void copiedProjectIsSentAgain();
    void sequencesInOneTransactionFollowTheLog();
    void sendCutInBatches_data();
    void sendCutInBatches();
    void changesMadeElsewhereAreRecorded_data();
    void changesMadeElsewhereAreRecorded();
    void stoppedRecordingKeepsWholeParts();
    void keysChangedElsewhereAreRefused_data();
    void keysChangedElsewhereAreRefused();
    void removalElsewhereTakesItsDependants_data();
    void removalElsewhereTakesItsDependants();
    void doubledUnidGoesToTheRowWrittenElsewhere_data();
    void doubledUnidGoesToTheRowWrittenElsewhere();
    void ownWritesRunOnCopiesOfTheFileTriggers_data();
    void ownWritesRunOnCopiesOfTheFileTriggers();

private:
    // Runs `statements` on a connection of another program (as the sqlite3 shell); empty, else
    // the failure of the first that fails.
    static QString elsewhere(const ChangelogFixture& f, const QStringList& statements);
    // Every id and unid of product, combination and product_loc, and their other values.
    static QStringList snapshot(const ChangelogFixture& f);
};

void TestChangeLog::writePaths_data()
{
    // Each entry the write leaves: "table:operation" (1 update, 2 removal).
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("new") << "new" << QStringList{"product:1", "product_loc:1"};
    QTest::newRow("edited") << "edited" << QStringList{"product:1"};
    QTest::newRow("edited localized") << "edited localized" << QStringList{"product_loc:1"};
    QTest::newRow("stale-copy save") << "stale" << QStringList{"product:1"};
    QTest::newRow("removal with dependants")
        << "removal" << QStringList{"combination:2", "product:2", "product_loc:2", "rel_product_category:2", "review:1"};
    QTest::newRow("removal of a self-referenced row") << "removal self" << QStringList{"category:1", "category:2"};
    QTest::newRow("duplicate") << "duplicate"
                               << QStringList{"combination:1", "product:1", "product_loc:1", "rel_product_category:1", "review:1"};
    QTest::newRow("second DocumentSingle instance") << "single" << QStringList{"settings:1"};
    QTest::newRow("upgraded row without unid") << "upgraded" << QStringList{"product:1"};
}

void TestChangeLog::writePaths()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    ChangelogFixture f;
    QVERIFY(f.open());
    // Made before the settings row exists, as a second window would hold it.
    DocumentSingle lateSettings(DOC_SETTINGS, f.db.get(), -1);
    QVERIFY(lateSettings.load(f.db.get()));
    QVERIFY(f.seed());
    DocumentSingle settings(DOC_SETTINGS, f.db.get(), -1);
    QVERIFY(settings.load(f.db.get()));
    settings.setValue("title", "first");
    QVERIFY(settings.saveAndMarkAsUpdated());
    const LogByRow before = f.log();
    const long long highestBefore = highestSequence(before);

    Errorable error;
    if (path == "new") {
        Document doc(f.db.get(), DOC_PRODUCT, f.lang);
        doc.setValue("reference", "P-2");
        doc.setValue("loc_name", "Cup");
        QVERIFY(doc.saveAndMarkAsUpdated(&error));
    } else if (path == "edited" || path == "edited localized") {
        Document doc(f.db.get(), DOC_PRODUCT, f.lang);
        QVERIFY(doc.load(f.product, &error));
        doc.setValue(path == "edited" ? "reference" : "loc_name", "changed");
        QVERIFY(doc.saveAndMarkAsUpdated(&error));
    } else if (path == "stale") {
        Document fresh(f.db.get(), DOC_PRODUCT, f.lang);
        Document stale(f.db.get(), DOC_PRODUCT, f.lang);
        QVERIFY(fresh.load(f.product) && stale.load(f.product));
        fresh.setValue("reference", "P-1b");
        QVERIFY(fresh.saveAndMarkAsUpdated(&error));
        stale.setValue("reference", "P-1c");
        QVERIFY(stale.saveAndMarkAsUpdated(&error));
    } else if (path == "removal") {
        Document doc(f.db.get(), DOC_PRODUCT, f.lang);
        QVERIFY(doc.load(f.product));
        QVERIFY(doc.removeAndMarkAsTrashed(&error));
    } else if (path == "removal self") {
        QVERIFY(TrashLogManager(f.db.get()).removeRecordAndMarkAsTrashed(f.model.getNsTable("category"), f.rootCategory, &error));
    } else if (path == "duplicate") {
        DocumentDuplicator duplicator(f.db.get());
        QVERIFY(duplicator.initDuplication());
        DocumentID copy;
        QVERIFY(duplicator.duplicateDoc(DocumentID(DOC_PRODUCT, f.product), copy));
    } else if (path == "single") {
        lateSettings.setValue("title", "second");
        QVERIFY(lateSettings.saveAndMarkAsUpdated(&error));
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM settings").toInt(), 1);
        QCOMPARE(f.scalar("SELECT vc_64_title FROM settings").toString(), QString("second"));
    } else if (path == "upgraded") {
        // As a database made before the unid column and its index: the row has no unid and
        // no pending entry until the schema update gives it one.
        const QString table = f.model.getNsTable("product")->sqlName();
        const QString index = f.scalar(QString("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' "
                                               "AND sql LIKE '%reserved_unid%'").arg(table)).toString();
        QVERIFY(!index.isEmpty());
        QVERIFY(f.exec("DROP INDEX " + index));
        QVERIFY(f.exec(QString("UPDATE %1 SET vc_64_reserved_unid = NULL").arg(table)));
        QVERIFY(f.exec(QString("DELETE FROM system_change_log WHERE vc_128_table_name = 'product'")));
        // The language already holds its fixed identity, so only the product is written.
        QVERIFY(f.exec(QString("UPDATE %1 SET vc_64_reserved_unid = '%2'")
                           .arg(f.model.getNsTable(TableLang::TABLE_NAME)->sqlName(), TableLang::UNID_FR_FR)));
        f.db->close();
        QVERIFY(f.db->open(false, nullptr) && f.db->updateSchema(nullptr));
        Document doc(f.db.get(), DOC_PRODUCT, f.lang);
        QVERIFY(doc.load(f.product, &error));
        QVERIFY(!doc.mainRecord().unid().isEmpty());
        doc.setValue("reference", "after upgrade");
        QVERIFY(doc.saveAndMarkAsUpdated(&error));
    } else {
        QFAIL("unknown path");
    }
    QVERIFY2(error.errorMessage().isEmpty(), qPrintable(error.errorMessage()));

    // The entries the write left: new ones, and those whose sequence it raised.
    QStringList written;
    const LogByRow after = f.log();
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        const ChangeLogWriter::Entry& entry = it.value();
        const auto old = before.constFind(it.key());
        if (old != before.constEnd() && old.value().sequence == entry.sequence && old.value().operation == entry.operation)
            continue;
        written << QString("%1:%2").arg(entry.table).arg(int(entry.operation));
        QVERIFY2(!entry.unid.isEmpty(), qPrintable(entry.table));
        QVERIFY2(entry.sequence > highestBefore, qPrintable(entry.table));
        if (entry.operation == TableChangeLog::OPERATION_UPDATE) {
            const QString table = f.model.getNsTable(entry.table)->sqlName();
            QCOMPARE(f.scalar(QString("SELECT vc_64_reserved_unid FROM %1 WHERE sqlid_reserved_id = %2").arg(table).arg(entry.rowId)).toString(),
                     entry.unid);
        } else if (old != before.constEnd()) {
            QCOMPARE(entry.unid, old.value().unid);
        }
    }
    written.sort();
    QCOMPARE(written, expected);
}

void TestChangeLog::editDuringBatchSurvivesAcknowledgement()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    QList<ChangeLogWriter::Entry> batch;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, batch));
    QVERIFY(batch.size() >= 5);

    // The product is edited while its batch is on its way to the server.
    Document doc(f.db.get(), DOC_PRODUCT, f.lang);
    QVERIFY(doc.load(f.product));
    doc.setValue("reference", "while sending");
    QVERIFY(doc.saveAndMarkAsUpdated());

    int acknowledged = -1;
    Errorable error;
    QVERIFY2(ChangeLogWriter::acknowledge(f.db.get(), batch, &acknowledged, &error), qPrintable(error.errorMessage()));
    QCOMPARE(acknowledged, batch.size() - 1);
    QList<ChangeLogWriter::Entry> left;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, left));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().table, QString("product"));
    QCOMPARE(left.first().rowId, f.product);

    // Batches are read in sequence order and in slices.
    QList<ChangeLogWriter::Entry> slice;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1, slice));
    QCOMPARE(slice.size(), 1);
    QVERIFY(ChangeLogWriter::acknowledge(f.db.get(), left, &acknowledged));
    QCOMPARE(acknowledged, 1);
    QVERIFY(f.log().isEmpty());
}

void TestChangeLog::staleCopyKeepsServerState()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    const NetSqlTable* product = f.model.getNsTable("product");
    NetSqlRecord fresh(product, f.db.get());
    NetSqlRecord stale(product, f.db.get());
    QVERIFY(fresh.load(f.product) && stale.load(f.product));
    const QString unid = stale.unid();
    const long long sequence = f.log().value(qMakePair(QString("product"), f.product)).sequence;

    Errorable error;
    QVERIFY2(NetSqlRecord::writeServerState(f.db.get(), product, f.product, 77, 3, &error), qPrintable(error.errorMessage()));
    // The server state is no change to send.
    QCOMPARE(f.log().value(qMakePair(QString("product"), f.product)).sequence, sequence);

    stale.setValue("reference", "from the editor");
    // Never written by an ordinary save.
    stale.setValue(NetSqlTable::FIELD_SYNC_ID, 5);
    stale.setValue(NetSqlTable::FIELD_UNID_CREATION, "another");
    QVERIFY2(stale.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessage()));
    QCOMPARE(f.scalar("SELECT int_reserved_sync_id FROM product").toLongLong(), 77LL);
    QCOMPARE(f.scalar("SELECT int_reserved_version_server FROM product").toLongLong(), 3LL);
    QCOMPARE(f.scalar("SELECT vc_64_reserved_unid FROM product").toString(), unid);
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM product").toString(), QString("from the editor"));
    QCOMPARE(f.log().value(qMakePair(QString("product"), f.product)).unid, unid);

    // The server state of a row that does not exist is an error.
    QVERIFY(!NetSqlRecord::writeServerState(f.db.get(), product, 999, 1, 1, &error));
}

void TestChangeLog::emptyUnidIsRefused()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    // A row an older version left without a unique id.
    QVERIFY(f.exec(QString("UPDATE product SET vc_64_reserved_unid = NULL")));
    Document doc(f.db.get(), DOC_PRODUCT, f.lang);
    QVERIFY(doc.load(f.product));
    doc.setValue("reference", "refused");
    Errorable error;
    QVERIFY(!doc.saveAndMarkAsUpdated(&error));
    QVERIFY(error.errorMessage().contains("unique id"));
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM product").toString(), QString("P-1"));

    // A failed write keeps the record's changes: once the row has its unid, the retry writes them.
    NetSqlRecord record(f.model.getNsTable("product"), f.db.get());
    QVERIFY(record.load(f.product));
    record.setValue("reference", "retried");
    QVERIFY(!record.saveAndMarkAsUpdated());
    QVERIFY(record.isModified());
    QVERIFY(f.exec(QString("UPDATE product SET vc_64_reserved_unid = 'given-later'")));
    QVERIFY(record.saveAndMarkAsUpdated(&error));
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM product").toString(), QString("retried"));
    QCOMPARE(f.log().value(qMakePair(QString("product"), f.product)).unid, QString("given-later"));
}

void TestChangeLog::reopeningKeepsSequencesAndFixesIdentities()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    // Made with a random unid, as by an earlier version.
    const QString langTable = f.model.getNsTable(TableLang::TABLE_NAME)->sqlName();
    const QString randomUnid = f.scalar("SELECT vc_64_reserved_unid FROM " + langTable).toString();
    QVERIFY(randomUnid != TableLang::UNID_FR_FR);
    const long long highest = highestSequence(f.log());
    f.db->close();
    QVERIFY(f.db->open(false, nullptr) && f.db->updateSchema(nullptr));

    // The "fr-fr" row has the unid it has in every shop, and its entry follows.
    QCOMPARE(f.scalar("SELECT vc_64_reserved_unid FROM " + langTable).toString(), TableLang::UNID_FR_FR);
    const ChangeLogWriter::Entry lang = f.log().value(qMakePair(TableLang::TABLE_NAME, f.lang));
    QCOMPARE(lang.unid, TableLang::UNID_FR_FR);
    QCOMPARE(lang.sequence, highest + 1);

    Document doc(f.db.get(), DOC_PRODUCT, f.lang);
    QVERIFY(doc.load(f.product));
    doc.setValue("reference", "reopened");
    QVERIFY(doc.saveAndMarkAsUpdated());
    QCOMPARE(f.log().value(qMakePair(QString("product"), f.product)).sequence, highest + 2);

    // Once given, the fixed unid is not written again.
    f.db->close();
    QVERIFY(f.db->open(false, nullptr) && f.db->updateSchema(nullptr));
    QCOMPARE(f.log().value(qMakePair(TableLang::TABLE_NAME, f.lang)).sequence, highest + 1);
}

void TestChangeLog::copiedProjectIsSentAgain()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    const NetSqlTable* product = f.model.getNsTable("product");
    QVERIFY(NetSqlRecord::writeServerState(f.db.get(), product, f.product, 12, 4));
    QList<ChangeLogWriter::Entry> batch;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, batch) && ChangeLogWriter::acknowledge(f.db.get(), batch));
    QVERIFY(f.log().isEmpty());

    Errorable error;
    QVERIFY2(ChangeLogWriter::resetForCopiedProject(f.db.get(), &error), qPrintable(error.errorMessage()));
    QVERIFY(f.scalar("SELECT int_reserved_sync_id FROM product").isNull());
    QVERIFY(f.scalar("SELECT int_reserved_version_server FROM product").isNull());
    long long rows = 0;
    for (const NetSqlTable* table : f.model.nsTables()) {
        if (table->isDatasSynchronizableOnWebServer())
            rows += f.scalar("SELECT COUNT(*) FROM " + table->sqlName()).toLongLong();
    }
    const LogByRow log = f.log();
    QCOMPARE(log.size(), int(rows));
    QVERIFY(log.contains(qMakePair(QString("product"), f.product)));
    for (const ChangeLogWriter::Entry& entry : log)
        QVERIFY(!entry.unid.isEmpty() && entry.operation == TableChangeLog::OPERATION_UPDATE);
}

void TestChangeLog::sequencesInOneTransactionFollowTheLog()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    QList<ChangeLogWriter::Entry> seeded;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, seeded));
    QVERIFY(ChangeLogWriter::acknowledge(f.db.get(), seeded));
    // Each entry gets the log's highest sequence plus one, as the log holds it at that moment:
    // a savepoint rolled back or an acknowledgement inside the transaction included.
    auto sequenceOf = [&f](long long id) {
        return f.scalar(QString("SELECT int_sequence FROM system_change_log WHERE vc_128_table_name = 'category' "
                                "AND int_row_id = %1").arg(id)).toLongLong();
    };
    {
        TransactionSqlToken token(f.db.get());
        const long long first = f.insert("category", {{"title", "a"}});
        const long long second = f.insert("category", {{"title", "b"}});
        {
            TransactionSqlToken undone(f.db.get());
            QVERIFY(f.insert("category", {{"title", "undone"}}) >= 0);
        }
        const long long third = f.insert("category", {{"title", "c"}});
        QCOMPARE(sequenceOf(first), 1LL);
        QCOMPARE(sequenceOf(second), 2LL);
        QCOMPARE(sequenceOf(third), 3LL);
        QList<ChangeLogWriter::Entry> sent;
        QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, sent));
        QVERIFY(ChangeLogWriter::acknowledge(f.db.get(), sent));
        const long long fourth = f.insert("category", {{"title", "d"}});
        QCOMPARE(sequenceOf(fourth), 1LL);
        QVERIFY(token.commit());
    }
    const long long fifth = f.insert("category", {{"title", "e"}});
    QCOMPARE(sequenceOf(fifth), 2LL);
}

// A send goes in batches of whole units (a row with its texts and links), the first one of a
// large send a quarter of the others and the second one three quarters.
void TestChangeLog::sendCutInBatches_data()
{
    QTest::addColumn<QList<int>>("unitSizes");
    QTest::addColumn<int>("batchRows");
    QTest::addColumn<QList<int>>("batchSizes");
    const auto repeated = [](int count, int size) { return QVector<int>(count, size).toList(); };
    QTest::newRow("nothing to send") << QList<int>() << 4000 << QList<int>();
    QTest::newRow("large send, rows alone") << repeated(2600, 1) << 1000 << QList<int>{250, 750, 1000, 600};
    QTest::newRow("rows with two texts") << repeated(500, 3) << 1000 << QList<int>{249, 750, 501};
    QTest::newRow("a unit over the first batch goes alone") << QList<int>{400, 1000, 5} << 1000
                                                           << QList<int>{400, 1000, 5};
    QTest::newRow("a unit over the second batch goes alone") << QList<int>{100, 800, 5} << 1000
                                                            << QList<int>{100, 800, 5};
    QTest::newRow("a unit over any batch goes alone") << QList<int>{1, 1500, 1} << 1000 << QList<int>{1, 1500, 1};
    QTest::newRow("small batches: the first like the others") << repeated(10, 1) << 3 << QList<int>{3, 3, 3, 1};
    QTest::newRow("batches just too small for a short first one") << repeated(2000, 1) << 999
                                                                  << QList<int>{999, 999, 2};
    QTest::newRow("one batch") << repeated(30, 1) << 4000 << QList<int>{30};
}

void TestChangeLog::sendCutInBatches()
{
    QFETCH(QList<int>, unitSizes);
    QFETCH(int, batchRows);
    QFETCH(QList<int>, batchSizes);
    QList<int> units;
    int rows = 0;
    for (int size : unitSizes) {
        units << rows;
        rows += size;
    }
    units << rows;
    QList<int> sizes;
    int next = 0;
    for (const QPair<int, int>& batch : SqlSynchronizer::cutInBatches(units, batchRows)) {
        QCOMPARE(batch.first, next); // in order, each unit once
        QVERIFY(batch.second > batch.first);
        sizes << units.at(batch.second) - units.at(batch.first);
        next = batch.second;
    }
    QCOMPARE(next, units.size() - 1);
    QCOMPARE(sizes, batchSizes);
}

// Another program's writes, through a plain SQLite connection, are recorded at the opening and,
// while the project is open, by its worker; the program's own writes leave no mark.
void TestChangeLog::changesMadeElsewhereAreRecorded_data()
{
    QTest::addColumn<bool>("whileOpen");
    // More rows than the opening records at once: recorded as long work.
    QTest::addColumn<int>("bulk");
    // A statement replacing a product the shop knows (%1 the id column, %2 its id, %3 the other
    // columns but the unique id): SQLite deletes the old row without telling the file's triggers.
    QTest::addColumn<QString>("replacing");
    QTest::newRow("at the opening") << false << 0 << QString();
    QTest::newRow("at the opening, many") << false << 1500 << QString();
    QTest::newRow("while open") << true << 0 << QString();
    QTest::newRow("at the opening, replaced without its unique id")
        << false << 0 << "INSERT OR REPLACE INTO product (%1, vc_32_reference) VALUES (%2, 'replaced')";
    QTest::newRow("while open, replaced with its other columns")
        << true << 0 << "REPLACE INTO product (%1%3) SELECT %1%3 FROM product WHERE %1 = %2";
}

void TestChangeLog::changesMadeElsewhereAreRecorded()
{
    QFETCH(bool, whileOpen);
    QFETCH(int, bulk);
    QFETCH(QString, replacing);
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    const long long otherProduct = f.insert("product", {{"reference", "P-2"}});
    QVERIFY(otherProduct > 0);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0);
    QList<ChangeLogWriter::Entry> seeded;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, seeded) && ChangeLogWriter::acknowledge(f.db.get(), seeded));
    const NetSqlTable* product = f.model.getNsTable("product");
    const NetSqlTableLocalized* names = f.model.getNsTableLocalized("product");
    const QString unid = product->fieldUnid()->sqlName();
    const QString productUnid = f.scalar(QString("SELECT %1 FROM product WHERE %2 = %3")
                                             .arg(unid, product->fieldId()->sqlName()).arg(f.product)).toString();
    const QString combinationUnid = f.scalar("SELECT " + unid + " FROM combination").toString();
    const QString reviewUnid = f.scalar("SELECT " + unid + " FROM review").toString();
    const QString otherUnid = f.scalar(QString("SELECT %1 FROM product WHERE %2 = %3")
                                           .arg(unid, product->fieldId()->sqlName()).arg(otherProduct)).toString();
    QString otherColumns;
    for (const Field* field : product->fields()) {
        if (field != product->fieldId() && field != product->fieldUnid())
            otherColumns += ", " + field->sqlName();
    }
    if (!replacing.isEmpty())
        replacing = replacing.arg(product->fieldId()->sqlName(), QString::number(otherProduct), otherColumns);
    if (!whileOpen)
        f.db->close();
    // The windows are told which rows changed (queued here from the worker): the products, their
    // names' among them, in one notice once recorded and indexed.
    QObject listener;
    QSet<long long> noticedProducts;
    int productNotices = 0;
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged, &listener,
            [&noticedProducts, &productNotices](const QString& table, const QVector<long long>& ids) {
                productNotices += table == "product" || table == "product_loc";
                if (table == "product")
                    noticedProducts += QSet<long long>(ids.cbegin(), ids.cend());
            },
            Qt::QueuedConnection);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "elsewhere");
        other.setDatabaseName(f.dir.filePath("shop.db"));
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
        QVERIFY(other.open());
        QSqlQuery query(other);
        QStringList statements{
            "BEGIN",
            QString("UPDATE product SET vc_32_reference = 'renamed' WHERE %1 = %2").arg(product->fieldId()->sqlName()).arg(f.product),
            // A product and its name, without unique ids.
            "INSERT INTO product (vc_32_reference) VALUES ('inserted')",
            QString("INSERT INTO %1 (%2, %3, vc_128_loc_name) VALUES (last_insert_rowid(), %4, 'Kettle')")
                .arg(names->sqlName(), names->fieldMainId()->sqlName(), names->fieldLang()->sqlName())
                .arg(f.lang),
            "DELETE FROM combination",
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO category (vc_64_title) SELECT 'bulk ' || i FROM n WHERE %1 > 0").arg(bulk),
            "COMMIT"};
        if (!replacing.isEmpty())
            statements.insert(1, replacing);
        // A file made before the marking of replaced rows: the opening gives it its trigger.
        if (!replacing.isEmpty() && !whileOpen)
            statements << "DROP TRIGGER product_change_replace";
        for (const QString& sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(sql + ": " + query.lastError().text()));
        // A unique id, the key the shop knows the row by, is the file's to refuse.
        QVERIFY(!query.exec("UPDATE review SET " + unid + " = 'changed-elsewhere'"));
        QVERIFY2(query.lastError().text().contains("review: the id and the unique id of a row are the keys the shop knows "
                                                   "it by and can't be changed"),
                 qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase("elsewhere");
    if (!whileOpen) {
        Errorable error;
        QVERIFY2(f.db->open(false, &error) && f.db->updateSchema(&error), qPrintable(error.errorMessage()));
    }
    if (!replacing.isEmpty())
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'product_change_replace'").toInt(), 1);
    const long long inserted = f.scalar("SELECT " + product->fieldId()->sqlName() + " FROM product WHERE vc_32_reference = 'inserted'").toLongLong();
    QTRY_COMPARE_WITH_TIMEOUT(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0, 15000);
    LogByRow log = f.log();
    // The reopening gives the language its fixed unid, a change of the program's own.
    log.remove(qMakePair(TableLang::TABLE_NAME, f.lang));
    const auto entry = [&log](const QString& table, long long id) {
        return log.value(qMakePair(table, id), ChangeLogWriter::Entry());
    };
    QCOMPARE(log.size(), 4 + bulk + (replacing.isEmpty() ? 0 : 1));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM category WHERE COALESCE(" + unid + ", '') = ''").toInt(), 0);
    QCOMPARE(entry("product", f.product).unid, productUnid);
    QCOMPARE(entry("product", f.product).operation, TableChangeLog::OPERATION_UPDATE);
    QCOMPARE(entry("combination", f.combination).unid, combinationUnid);
    QCOMPARE(entry("combination", f.combination).operation, TableChangeLog::OPERATION_TRASH);
    QVERIFY(!log.contains(qMakePair(QString("review"), f.review)));
    QCOMPARE(f.scalar("SELECT " + unid + " FROM review").toString(), reviewUnid);
    // A replaced product is an update of the one the shop knows, never a new one beside it.
    if (!replacing.isEmpty()) {
        QCOMPARE(entry("product", otherProduct).unid, otherUnid);
        QCOMPARE(entry("product", otherProduct).operation, TableChangeLog::OPERATION_UPDATE);
        QCOMPARE(f.scalar(QString("SELECT %1 FROM product WHERE %2 = %3")
                              .arg(unid, product->fieldId()->sqlName()).arg(otherProduct)).toString(),
                 otherUnid);
    }
    // The inserted rows have unique ids of their own, recorded with them.
    const QString insertedUnid = entry("product", inserted).unid;
    QVERIFY(!insertedUnid.isEmpty());
    QCOMPARE(f.scalar(QString("SELECT %1 FROM product WHERE %2 = %3").arg(unid, product->fieldId()->sqlName()).arg(inserted)).toString(),
             insertedUnid);
    const long long insertedName = f.scalar(QString("SELECT %1 FROM %2 WHERE %3 = %4")
                                                .arg(names->fieldId()->sqlName(), names->sqlName(), names->fieldMainId()->sqlName())
                                                .arg(inserted)).toLongLong();
    QVERIFY(!entry(names->name(), insertedName).unid.isEmpty());
    if (whileOpen) {
        QSet<long long> written{f.product, inserted};
        if (!replacing.isEmpty())
            written << otherProduct;
        QTRY_COMPARE(noticedProducts, written);
        QCOMPARE(productNotices, 1);
    }
    QVERIFY(entry("product", inserted).unid != entry(names->name(), insertedName).unid);

    // The merchant edits the inserted product: saved and recorded like any other.
    Document doc(f.db.get(), DOC_PRODUCT, f.lang);
    QVERIFY(doc.load(inserted));
    doc.setValue("loc_name", "Kettle, steel");
    Errorable error;
    QVERIFY2(doc.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessage()));
    // The program's own replacing leaves no mark either.
    if (!replacing.isEmpty())
        QVERIFY(f.exec(replacing));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0);
    QVERIFY(f.log().value(qMakePair(names->name(), insertedName)).sequence > entry(names->name(), insertedName).sequence);
}

// A recording stopped between two parts (the opening's Stop, SIGTERM) keeps the parts recorded
// whole, each row with its unique id and its entry, and leaves the rest marked for the next one.
void TestChangeLog::stoppedRecordingKeepsWholeParts()
{
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    const QString unid = f.model.getNsTable("category")->fieldUnid()->sqlName();
    // Opened again without its worker, which would record the marks meanwhile.
    f.db->close();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "elsewhere");
        other.setDatabaseName(f.dir.filePath("shop.db"));
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                           "INSERT INTO category (vc_64_title) SELECT 'bulk ' || i FROM n"));
    }
    QSqlDatabase::removeDatabase("elsewhere");
    Errorable error;
    QVERIFY2(f.db->open(false, &error), qPrintable(error.errorMessage()));
    int parts = 0;
    long long recorded = 0;
    QVERIFY(!ChangeMarks::record(f.db.get(), 500, [&parts] { return parts++ > 0; }, nullptr, &recorded, &error));
    QCOMPARE(recorded, 500LL);
    const QString entries = "SELECT COUNT(*) FROM system_change_log AS c JOIN category AS t ON t.sqlid_reserved_id = "
                            "c.int_row_id WHERE c.vc_128_table_name = 'category' AND c.vc_64_unid = t." + unid;
    const QString withoutUnid = "SELECT COUNT(*) FROM category WHERE COALESCE(" + unid + ", '') = ''";
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 1000);
    QCOMPARE(f.scalar(withoutUnid).toInt(), 1000);
    // The seeded categories and the part recorded.
    QCOMPARE(f.scalar(entries).toInt(), 2 + 500);
    // A send stopped records no more of them.
    bool sent = true;
    std::unique_ptr<QThread> sending(QThread::create([&f, &sent] {
        QThread::currentThread()->requestInterruption();
        SqlSynchronizer synchronizer(f.db.get(), SqlSynchronizer::CONTEXT_WORKER_THREAD, WebServiceSettings(), SyncOptions(),
                                     QString());
        synchronizer.setThreadForInterrupt(QThread::currentThread());
        SynchroDataInfos infos;
        sent = synchronizer.sendDatas(&infos);
        SqlSession::clearCurrentThread();
        SqliteQueryMultiThread::closeThreadConnexion(f.db.get());
    }));
    sending->start();
    QVERIFY(sending->wait(CONDITION_WAIT_MS));
    QVERIFY(!sent);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 1000);
    QVERIFY(ChangeMarks::record(f.db.get(), 500, nullptr, nullptr, &recorded, &error));
    QCOMPARE(recorded, 1000LL);
    QCOMPARE(f.scalar(withoutUnid).toInt(), 0);
    QCOMPARE(f.scalar(entries).toInt(), 2 + 1500);
}

QString TestChangeLog::elsewhere(const ChangelogFixture& f, const QStringList& statements)
{
    return otherProgramRuns(f.dir.filePath("shop.db"), statements);
}

QStringList TestChangeLog::snapshot(const ChangelogFixture& f)
{
    QStringList rows;
    for (const QString& table : {QString("product"), QString("combination"), QString("product_loc")}) {
        QSqlQuery query(f.db->database());
        if (!query.exec("SELECT * FROM " + table + " ORDER BY 1"))
            return {query.lastError().text()};
        while (query.next()) {
            QStringList values{table};
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join('|');
        }
    }
    return rows;
}

void TestChangeLog::keysChangedElsewhereAreRefused_data()
{
    QTest::addColumn<QStringList>("statements");
    // What the refusal says, in part.
    QTest::addColumn<QString>("refusal");
    const QString keys = "product: the id and the unique id of a row are the keys the shop knows it by and can't be changed";
    const QString taken = "another row has this unique id";
    // %1 the product's id, %2 its unid, %3 another product's id, %4 its unid.
    QTest::newRow("unique id changed") << QStringList{"UPDATE product SET vc_64_reserved_unid = 'new-one' WHERE "
                                                      "sqlid_reserved_id = %1"}
                                       << keys;
    QTest::newRow("unique id cleared") << QStringList{"UPDATE product SET vc_64_reserved_unid = NULL"} << keys;
    QTest::newRow("id changed") << QStringList{"UPDATE product SET sqlid_reserved_id = 999 WHERE sqlid_reserved_id = %1"}
                                << keys;
    QTest::newRow("unique ids swapped through a temporary one")
        << QStringList{"BEGIN", "UPDATE product SET vc_64_reserved_unid = 'swap' WHERE sqlid_reserved_id = %1",
                       "UPDATE product SET vc_64_reserved_unid = '%2' WHERE sqlid_reserved_id = %3",
                       "UPDATE product SET vc_64_reserved_unid = '%4' WHERE sqlid_reserved_id = %1", "COMMIT"}
        << keys;
    QTest::newRow("unique ids chained") << QStringList{"BEGIN",
                                                       "UPDATE product SET vc_64_reserved_unid = 'chained' WHERE "
                                                       "sqlid_reserved_id = %1",
                                                       "UPDATE product SET vc_64_reserved_unid = '%2' WHERE "
                                                       "sqlid_reserved_id = %3",
                                                       "COMMIT"}
                                        << keys;
    QTest::newRow("unique id taken by an insert, the index dropped")
        << QStringList{"DROP INDEX uidx_product_vc_64_reserved_unid",
                       "INSERT INTO product (vc_32_reference, vc_64_reserved_unid) VALUES ('copy', '%2')"}
        << taken;
    QTest::newRow("unique id taken by INSERT OR REPLACE")
        << QStringList{"INSERT OR REPLACE INTO product (vc_32_reference, vc_64_reserved_unid) VALUES ('new', '%2')"} << taken;
    QTest::newRow("row replaced with another unique id")
        << QStringList{"INSERT OR REPLACE INTO product (sqlid_reserved_id, vc_32_reference, vc_64_reserved_unid) VALUES "
                       "(%1, 'new', 'another')"}
        << keys;
    QTest::newRow("UPDATE OR REPLACE of an id")
        << QStringList{"UPDATE OR REPLACE product SET sqlid_reserved_id = %1 WHERE sqlid_reserved_id = %3"} << keys;
    QTest::newRow("UPDATE OR REPLACE of a unique id")
        << QStringList{"UPDATE OR REPLACE product SET vc_64_reserved_unid = '%2' WHERE sqlid_reserved_id = %3"} << keys;
    QTest::newRow("a text replaced by another row")
        << QStringList{"INSERT OR REPLACE INTO product_loc (sqlid_fk_product_id, sqlid_fk_system_lang_id, vc_128_loc_name) "
                       "SELECT sqlid_fk_product_id, sqlid_fk_system_lang_id, 'Kettle' FROM product_loc"}
        << "product_loc: another row has the same values of";
}

// Another program's change of the keys the shop knows rows by is refused by the file, in words,
// whatever its conflict clause: nothing is written, nothing marked; the program's own connection
// still gives unique ids.
void TestChangeLog::keysChangedElsewhereAreRefused()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, refusal);
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    const long long other = f.insert("product", {{"reference", "P-2"}});
    QVERIFY(other > 0);
    const auto unidOf = [&f](long long id) {
        return f.scalar(QString("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1").arg(id)).toString();
    };
    for (QString& sql : statements)
        sql.replace("%1", QString::number(f.product))
            .replace("%2", unidOf(f.product))
            .replace("%3", QString::number(other))
            .replace("%4", unidOf(other));
    const QStringList before = snapshot(f);
    const LogByRow logBefore = f.log();
    const QString failed = elsewhere(f, statements);
    QVERIFY2(failed.contains(refusal), qPrintable(failed));
    QCOMPARE(snapshot(f), before);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0);
    QCOMPARE(f.log().keys(), logBefore.keys());
    QVERIFY(f.exec(QString("UPDATE product SET vc_64_reserved_unid = 'given-here' WHERE sqlid_reserved_id = %1").arg(other)));
    QCOMPARE(unidOf(other), QString("given-here"));
}

void TestChangeLog::removalElsewhereTakesItsDependants_data()
{
    QTest::addColumn<bool>("whileOpen");
    QTest::newRow("project closed") << false;
    QTest::newRow("project open") << true;
}

// A product removed elsewhere by its row alone takes its texts, combination and category link
// with it in the same statement, its review let go, as the program's own removal does: each
// recorded for the shop, no row pointing at a missing row. A value written again is no change.
void TestChangeLog::removalElsewhereTakesItsDependants()
{
    QFETCH(bool, whileOpen);
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    QList<ChangeLogWriter::Entry> seeded;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, seeded) && ChangeLogWriter::acknowledge(f.db.get(), seeded));
    if (!whileOpen)
        f.db->close();
    QCOMPARE(elsewhere(f, {"UPDATE category SET vc_64_title = vc_64_title",
                           QString("DELETE FROM product WHERE sqlid_reserved_id = %1").arg(f.product)}),
             QString());
    if (!whileOpen) {
        Errorable error;
        QVERIFY2(f.db->open(false, &error) && f.db->updateSchema(&error), qPrintable(error.errorMessage()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0, 15000);
    QStringList written;
    for (const ChangeLogWriter::Entry& entry : f.log()) {
        if (entry.table != TableLang::TABLE_NAME)
            written << QString("%1:%2").arg(entry.table).arg(entry.operation);
    }
    written.sort();
    QCOMPARE(written, (QStringList{"combination:2", "product:2", "product_loc:2", "rel_product_category:2", "review:1"}));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM review WHERE sqlid_fk_product_id IS NOT NULL").toInt(), 0);
    QCOMPARE(danglingRowsOf(f.db.get()), QStringList());
}

void TestChangeLog::doubledUnidGoesToTheRowWrittenElsewhere_data()
{
    QTest::addColumn<bool>("whileOpen");
    // Whether the first product takes the other's unique id, or the other takes one of its own
    // with as many categories written beside it as the opening records on a worker.
    QTest::addColumn<bool>("doubled");
    QTest::newRow("doubled, project closed") << false << true;
    QTest::newRow("doubled, project open") << true << true;
    QTest::newRow("changed, many marks, project closed") << false << false;
}

// Another program that dropped the unique index and the refusal doubles a product's unique id on
// another product (or changes one): the product nobody touched keeps its own, the other gets back
// its own, and the opening gives the file its index and its refusal again.
void TestChangeLog::doubledUnidGoesToTheRowWrittenElsewhere()
{
    QFETCH(bool, whileOpen);
    QFETCH(bool, doubled);
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    const long long other = f.insert("product", {{"reference", "P-2"}});
    const auto unidOf = [&f](long long id) {
        return f.scalar(QString("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1").arg(id)).toString();
    };
    const QString productUnid = unidOf(f.product);
    const QString otherUnid = unidOf(other);
    QList<ChangeLogWriter::Entry> seeded;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, seeded) && ChangeLogWriter::acknowledge(f.db.get(), seeded));
    if (!whileOpen)
        f.db->close();
    // The lower id takes the doubled unid: the first by id is not the one to keep.
    QVERIFY(f.product < other);
    const long long written = doubled ? f.product : other;
    QStringList statements{"DROP INDEX uidx_product_vc_64_reserved_unid", "DROP TRIGGER product_change_keys",
                           "DROP TRIGGER product_change_replace",
                           QString("UPDATE product SET vc_64_reserved_unid = '%1' WHERE sqlid_reserved_id = %2")
                               .arg(doubled ? otherUnid : QString("changed-elsewhere"))
                               .arg(written)};
    if (!doubled)
        statements << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                      "INSERT INTO category (vc_64_title) SELECT 'bulk ' || i FROM n";
    QCOMPARE(elsewhere(f, statements), QString());
    if (whileOpen)
        QTRY_COMPARE_WITH_TIMEOUT(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0, 15000);
    // Opened anew, as by the next start of the program.
    f.db->close();
    f.db.reset(new LocalSqlDatabase(f.dir.filePath("shop.db"), &f.model));
    Errorable error;
    QVERIFY2(f.db->open(false, &error) && f.db->updateSchema(&error), qPrintable(error.errorMessage()));
    QTRY_COMPARE_WITH_TIMEOUT(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0, 15000);
    QCOMPARE(unidOf(other), otherUnid);
    QCOMPARE(unidOf(f.product), productUnid);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('uidx_product_vc_64_reserved_unid', "
                      "'product_change_keys', 'product_change_replace')").toInt(),
             3);
    const LogByRow log = f.log();
    QCOMPARE(log.value(qMakePair(QString("product"), written)).unid, written == f.product ? productUnid : otherUnid);
    QVERIFY(!log.contains(qMakePair(QString("product"), written == f.product ? other : f.product)));
}

TM_REGISTER_TEST(TestChangeLog);

void TestChangeLog::ownWritesRunOnCopiesOfTheFileTriggers_data()
{
    QTest::addColumn<QString>("made");
    const QString body = " AFTER UPDATE OF vc_32_reference ON product BEGIN INSERT INTO audit VALUES (NEW.vc_32_reference); END";
    // The file keeps the statement from the name on, as written.
    QTest::newRow("bare name") << "CREATE TRIGGER audit" + body;
    QTest::newRow("quoted, if not exists, lower case") << "create trigger if not exists main.\"audit\"" + body;
    QTest::newRow("bracketed, a comment after") << "CREATE TRIGGER [audit] /* kept */" + body;
}

void TestChangeLog::ownWritesRunOnCopiesOfTheFileTriggers()
{
    QFETCH(QString, made);
    ChangelogFixture f;
    QVERIFY(f.open() && f.seed());
    QList<ChangeLogWriter::Entry> seeded;
    QVERIFY(ChangeLogWriter::readPending(f.db.get(), 1000, seeded) && ChangeLogWriter::acknowledge(f.db.get(), seeded));
    const auto fileTriggersOn = [&f] {
        int on = -1;
        sqlite3_db_config(SqliteQueryMultiThread::handle(f.db->database()), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &on);
        return on;
    };
    const auto rename = [&f](const QString& reference) {
        NetSqlRecord row(f.model.getNsTable("product"), f.db.get());
        if (!row.load(f.product))
            return false;
        row.setValue("reference", reference);
        return row.saveAndMarkAsUpdated();
    };
    QCOMPARE(fileTriggersOn(), 0);
    // A trigger another program adds while the project is open fires for this program's writes,
    // which leave no mark of a change made elsewhere; one it drops no longer fires.
    QCOMPARE(elsewhere(f, {"CREATE TABLE audit (reference TEXT)", made}), QString());
    QVERIFY(rename("P-renamed"));
    QCOMPARE(f.scalar("SELECT group_concat(reference) FROM audit").toString(), QString("P-renamed"));
    QCOMPARE(fileTriggersOn(), 0);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0);
    QCOMPARE(elsewhere(f, {"DROP TRIGGER audit"}), QString());
    QVERIFY(rename("P-again"));
    QCOMPARE(f.scalar("SELECT group_concat(reference) FROM audit").toString(), QString("P-renamed"));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 0);
    const LogByRow log = f.log();
    QCOMPARE(log.size(), 1);
    QVERIFY(log.contains(qMakePair(QString("product"), f.product)));
    // Another program's write is still marked by the file's triggers.
    QCOMPARE(elsewhere(f, {"UPDATE product SET vc_32_reference = 'P-elsewhere'"}), QString());
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM changes_to_record").toInt(), 1);
    QCOMPARE(danglingRowsOf(f.db.get()), QStringList());
}

#include "tst_changelog.moc"

