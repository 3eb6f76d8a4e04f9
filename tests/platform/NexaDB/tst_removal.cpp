// Removing documents with what hangs on them, by the ON_DELETE rules of the model's keys:
// cascaded rows with their change entries, cleared keys, restrictions, cycles, stored files
// released only after the outermost commit, and all-or-nothing failures.
#include "TestMain.h"
#include "FileSnapshot.h"
#include "ModelDatabase.h"
#include "TestFiles.h"

#include "Document.h"
#include "Errorable.h"
#include "NetSqlRecordFile.h"
#include "NetSqlTableLocalized.h"
#include "RelationRecord.h"
#include "TableRelation.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"
#include "TrashLogManager.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <memory>

#include <csignal>

namespace {

const int DOC_REMOVAL_PRODUCT = 101;
const int DOC_REMOVAL_COMBINATION = 104;

// Products with every kind of dependant: localized rows, stock, combinations with their own
// stock, stored files (shared with combinations through a relation), category links, a key
// that clears (the product's category), a key that restricts (invoice lines), a key without
// rule (notes), a table without row id (audit), two tables whose keys make a cycle, and two
// tables whose rows hang on a row of their own table.
class RemovalModel : public NetSqlDatabase
{
public:
    RemovalModel()
    {
        auto* category = new NetSqlTable("category", this);
        new Field(new NetSqlTableLocalized("category", this), "loc_name", FieldTypeDef::TypeVarchar, 128);

        auto* product = new NetSqlTable("product", this);
        new Field(product, "reference", FieldTypeDef::TypeVarchar, 32);
        product->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));
        new Field(new NetSqlTableLocalized("product", this), "loc_name", FieldTypeDef::TypeVarchar, 128);
        auto* files = new TableResourceFile(this, "product");
        new TableRelation(this, product, category, true);

        auto* combination = new NetSqlTable("combination", this);
        new Field(combination, "reference", FieldTypeDef::TypeVarchar, 32);
        combination->addFieldForeignKeyOnTable("product", ForeignKey::ON_DELETE(ForeignKey::CASCADE));
        new TableRelation(this, combination, files, true);

        const int cascade = ForeignKey::ON_DELETE(ForeignKey::CASCADE);
        new Field(new NetSqlTable("stock_prod", this), "stock", FieldTypeDef::TypeInt);
        getNsTable("stock_prod")->addFieldForeignKeyOnTable("product", cascade);
        new Field(new NetSqlTable("stock_comb", this), "stock", FieldTypeDef::TypeInt);
        getNsTable("stock_comb")->addFieldForeignKeyOnTable("combination", cascade);
        new Field(new NetSqlTable("invoice_line", this), "quantity", FieldTypeDef::TypeInt);
        getNsTable("invoice_line")->addFieldForeignKeyOnTable("product", ForeignKey::ON_DELETE(ForeignKey::RESTRICT));
        new Field(new NetSqlTable("note", this), "text", FieldTypeDef::TypeVarchar, 64);
        getNsTable("note")->addFieldForeignKeyOnTable("product", 0);
        // Not synchronised, without row id.
        (new Table("audit", this))->addFieldForeignKeyOnTable("product", cascade);

        auto* ringA = new NetSqlTable("ring_a", this);
        auto* ringB = new NetSqlTable("ring_b", this);
        ringA->addFieldForeignKeyOnTable("ring_b", cascade);
        ringA->addFieldForeignKeyOnTable("ring_a", cascade);
        ringB->addFieldForeignKeyOnTable("ring_a", cascade);

        // Rows under a parent row of the same table, removed with it or cleared.
        (new NetSqlTable("tree_cascade", this))->addFieldForeignKeyOnTable("tree_cascade", cascade, "fk_parent_id");
        (new NetSqlTable("tree_clear", this))
            ->addFieldForeignKeyOnTable("tree_clear", ForeignKey::ON_DELETE(ForeignKey::SET_NULL), "fk_parent_id");
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << (DocumentDef(DOC_REMOVAL_PRODUCT, getNsTable("product"))
                            << DocumentField("loc_name", getNsTableLocalized("product")));
        documentInfos() << DocumentDef(DOC_REMOVAL_COMBINATION, getNsTable("combination"));
        return true;
    }
};

struct RemovalFixture
{
    QTemporaryDir dir;
    RemovalModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    long long lang1 = -1;
    long long lang2 = -1;

    RemovalFixture() { NetSqlRecordFile::setProjectDirForTests(dir.path()); }
    ~RemovalFixture() { NetSqlRecordFile::setProjectDirForTests(QString()); }

    bool open()
    {
        if (!openModelDatabase(model, dir.filePath("shop.db"), db))
            return false;
        lang1 = addModelLang(model, db.get(), "fr-fr");
        lang2 = addModelLang(model, db.get(), "en-gb");
        return lang1 >= 0 && lang2 >= 0;
    }

    QString resources() const { return dir.filePath("resources"); }

    QVariant scalar(const QString& sql) const { return modelScalar(db.get(), sql); }

    bool exec(const QString& sql) const { return modelExec(db.get(), sql); }

    QString column(const QString& table, const QString& field) const
    {
        return model.getTable(table)->getField(field)->sqlName();
    }

    int count(const QString& table, const QString& where = QString()) const
    {
        return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
    }

    // Rows of `table` whose key `field` holds `id`.
    int countBy(const QString& table, const QString& field, long long id) const
    {
        return count(table, QString("%1 = %2").arg(column(table, field)).arg(id));
    }

    // Every row of every table, as text: what a failed operation must leave as it was.
    QStringList dump() const
    {
        QStringList rows;
        for (const Table* table : model.tables()) {
            QSqlQuery query(db->database());
            if (!query.exec("SELECT * FROM " + table->sqlName()))
                return {"unreadable " + table->name()};
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << table->name() + ": " + values.join('|');
            }
        }
        return rows;
    }

    // Rows (all tables but the change log) and pending entries by operation.
    int totalRows() const
    {
        int total = 0;
        for (const Table* table : model.tables()) {
            if (table->name() != TableChangeLog::TABLE_NAME)
                total += count(table->sqlName());
        }
        return total;
    }
    int pending(TableChangeLog::Operation operation) const
    {
        return count("system_change_log", QString("int_operation = %1").arg(int(operation)));
    }

    // Pending updates of rows that no longer exist (a later synchronisation would re-create them).
    int updatesOfMissingRows() const
    {
        int missing = 0;
        QSqlQuery query(db->database());
        query.exec("SELECT vc_128_table_name, int_row_id FROM system_change_log WHERE int_operation = 1");
        while (query.next()) {
            const Table* table = model.getTable(query.value(0).toString());
            if (!table || count(table->sqlName(), QString("%1 = %2").arg(table->fieldId()->sqlName())
                                                      .arg(query.value(1).toLongLong())) == 0)
                ++missing;
        }
        return missing;
    }

    long long saveRow(const QString& table, const QMap<QString, QVariant>& values)
    {
        NetSqlRecord record(model.getNsTable(table), db.get());
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            record.setValue(it.key(), it.value());
        return record.saveAndMarkAsUpdated() ? record.sqlId() : -1;
    }

    // A file of the product stored in the project (copied from a new source file); its row.
    NetSqlRecordFile storeFile(long long product, const QByteArray& content)
    {
        const QString source = dir.filePath(QString("source-%1.png").arg(++mSources));
        writeFile(source, content);
        NetSqlRecordFile file(model.getNsTable("product_res_file"), db.get());
        file.linkTo(product);
        file.setAttachedFile(source);
        if (!file.save())
            qWarning() << "file not stored";
        QFile::remove(source);
        return file;
    }

    // A row of the product that refers to a file already stored (as a duplicated product does).
    bool shareFile(long long product, const NetSqlRecordFile& stored)
    {
        NetSqlRecordFile file(model.getNsTable("product_res_file"), db.get());
        file.linkTo(product);
        file.setValue(TableResourceFile::F_PATH, stored.relativePath());
        file.setValue(TableResourceFile::F_NAME, stored.fileName());
        return file.save();
    }

    bool link(const NetSqlTable* first, long long id1, const NetSqlTable* second, long long id2)
    {
        const auto* relation = dynamic_cast<const TableRelation*>(
            model.getTable(TableRelation::relationTableName(first->name(), second->name())));
        RelationRecord record(relation, db.get());
        record.setValue(relation->fieldLinkTable1()->name(), id1);
        record.setValue(relation->fieldLinkTable2()->name(), id2);
        return record.saveAndMarkAsUpdated();
    }

    long long newCategory(const QString& name)
    {
        Document category(db.get(), DocumentInfos::DOCUMENT_CATEGORY, lang1);
        category.setValue("loc_name", name);
        return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
    }

    // A product in two languages with every kind of dependant but invoice lines: its id.
    long long newProduct(const QString& reference, long long category)
    {
        Document product(db.get(), DOC_REMOVAL_PRODUCT, lang1);
        product.setValue("reference", reference);
        product.setValue("loc_name", reference + " fr");
        product.setIdLang(lang2);
        product.setValue("loc_name", reference + " en");
        if (category >= 0)
            product.setIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY, category);
        if (!product.saveAndMarkAsUpdated())
            return -1;
        const long long id = product.sqlId();
        const NetSqlTable* productTable = model.getNsTable("product");
        const NetSqlRecordFile file = storeFile(id, reference.toUtf8());
        if (saveRow("stock_prod", {{"stock", 4}, {"fk_product_id", id}}) < 0
            || saveRow("note", {{"text", "kept"}, {"fk_product_id", id}}) < 0 || file.sqlId() < 0
            || (category >= 0 && !link(productTable, id, model.getNsTable("category"), category)))
            return -1;
        for (int i = 0; i < 2; ++i) {
            const long long combination = saveRow("combination", {{"reference", reference}, {"fk_product_id", id}});
            if (combination < 0 || saveRow("stock_comb", {{"stock", i}, {"fk_combination_id", combination}}) < 0
                || !link(model.getNsTable("combination"), combination, model.getNsTable("product_res_file"),
                         file.sqlId()))
                return -1;
        }
        return id;
    }

    // Rows of any table that hold a key to a row that does not exist.
    int danglingKeys() const
    {
        int dangling = 0;
        for (const Table* table : model.tables()) {
            for (const Field* key : table->foreignKeys()) {
                const Table* target = model.getTable(key->foreignTableName());
                dangling += count(table->sqlName(), QString("%1 IS NOT NULL AND %1 NOT IN (SELECT %2 FROM %3)")
                                                        .arg(key->sqlName(), target->fieldId()->sqlName(),
                                                             target->sqlName()));
            }
        }
        return dangling;
    }

    QStringList storedFiles() const { return QDir(resources()).entryList(QDir::Files); }

    Document product(long long id) const
    {
        Document document(db.get(), DOC_REMOVAL_PRODUCT, lang1);
        document.load(id);
        return document;
    }

private:
    int mSources = 0;
};

} // namespace

class TestRemoval : public QObject
{
    Q_OBJECT
private slots:
    void removalTakesDependantsAndReleasesFiles();
    void clearedKeysAndRestriction();
    void keyCyclesEnd();
    void selfReferencingRemoval_data();
    void selfReferencingRemoval();
    void failedRemovalLeavesEverything_data();
    void failedRemovalLeavesEverything();
    void filesGoOnlyWhenOutermostCommits();
    void lockOfANoteNeverWrittenGoes();
    void releasesNeverFollowLinks();
};

void TestRemoval::removalTakesDependantsAndReleasesFiles()
{
    RemovalFixture f;
    QVERIFY(f.open());
    const long long category = f.newCategory("Chairs");
    const long long first = f.newProduct("P-1", category);
    const long long second = f.newProduct("P-2", category);
    QVERIFY(first >= 0 && second >= 0);
    // The second product also refers to the first one's stored file.
    QList<NetSqlRecordFile*> files;
    QVERIFY(NetSqlRecordFile::loadFiles(f.model.getNsTable("product_res_file"), f.db.get(), first, QString(), files));
    QCOMPARE(files.size(), 1);
    const QString sharedName = QFileInfo(files.first()->relativePath()).fileName();
    QVERIFY(f.shareFile(second, *files.first()));
    qDeleteAll(files);
    QCOMPARE(f.storedFiles().size(), 2);
    QVERIFY(f.exec(QString("INSERT INTO audit (sqlid_fk_product_id) VALUES (%1), (%2)").arg(first).arg(second)));
    const int rowsBefore = f.totalRows();
    const int updatesBefore = f.pending(TableChangeLog::OPERATION_UPDATE);

    Document product = f.product(first);
    Errorable error;
    QVERIFY2(product.removeAndMarkAsTrashed(&error), qPrintable(error.errorMessages()));

    // Nothing refers to the removed product: localized rows, stock, combinations and their
    // stock, files and both relations went with it; the note (no rule) stays.
    QCOMPARE(f.count("product", QString("sqlid_reserved_id = %1").arg(first)), 0);
    for (const QString& table : {"product_loc", "stock_prod", "combination", "product_res_file", "rel_product_category"})
        QCOMPARE(f.countBy(table, "fk_product_id", first), 0);
    QCOMPARE(f.count("stock_comb"), 2);
    QCOMPARE(f.count("rel_combination_product_res_file"), 2);
    QCOMPARE(f.countBy("note", "fk_product_id", first), 1);
    QCOMPARE(f.countBy("audit", "fk_product_id", first), 0);
    QCOMPARE(f.count("audit"), 1);
    QCOMPARE(f.danglingKeys(), 1); // the note
    // 1 product + 2 localized + 1 stock + 2 combinations + 2 their stock + 1 file + 2 file
    // links + 1 category link: each removal recorded, replacing the row's pending update; and
    // the audit row, which has no change entry.
    const int removed = 12;
    QCOMPARE(f.totalRows(), rowsBefore - removed - 1);
    QCOMPARE(f.pending(TableChangeLog::OPERATION_TRASH), removed);
    QCOMPARE(f.pending(TableChangeLog::OPERATION_UPDATE), updatesBefore - removed);
    QCOMPARE(f.updatesOfMissingRows(), 0);
    // The first product's file is still referenced by the second one.
    QCOMPARE(f.storedFiles().size(), 2);
    QVERIFY(f.storedFiles().contains(sharedName));

    // The second product releases both files; the category stays.
    QVERIFY(f.product(second).removeAndMarkAsTrashed());
    QCOMPARE(f.storedFiles(), QStringList());
    QCOMPARE(f.count("product_res_file"), 0);
    QCOMPARE(f.count("category"), 1);
    QCOMPARE(f.danglingKeys(), 2);
    QCOMPARE(f.updatesOfMissingRows(), 0);
}

void TestRemoval::clearedKeysAndRestriction()
{
    RemovalFixture f;
    QVERIFY(f.open());
    const long long category = f.newCategory("Tables");
    const long long product = f.newProduct("P-1", category);
    QVERIFY(product >= 0);
    const long long line = f.saveRow("invoice_line", {{"quantity", 2}, {"fk_product_id", product}});
    QVERIFY(line >= 0);

    // An invoice line restricts the product's removal: a clear failure, nothing changed.
    const QStringList before = f.dump();
    const QStringList filesBefore = fileSnapshot(f.resources());
    Errorable error;
    QVERIFY(!f.product(product).removeAndMarkAsTrashed(&error));
    QVERIFY2(error.errorMessage().contains(QString("product row %1 can't be removed: invoice_line row %2 refers to it")
                                               .arg(product).arg(line)),
             qPrintable(error.errorMessage()));
    QCOMPARE(f.dump(), before);
    QCOMPARE(fileSnapshot(f.resources()), filesBefore);

    // Removing the category clears the product's key (an update for the server) and takes
    // the product's link to it.
    f.exec("DELETE FROM system_change_log");
    QVERIFY(TrashLogManager(f.db.get()).removeRecordAndMarkAsTrashed(f.model.getNsTable("category"), category));
    QVERIFY(f.product(product).value("fk_category_id").isNull());
    QCOMPARE(f.scalar(QString("SELECT int_operation FROM system_change_log WHERE vc_128_table_name = 'product' "
                              "AND int_row_id = %1").arg(product)).toInt(),
             int(TableChangeLog::OPERATION_UPDATE));
    QCOMPARE(f.count("rel_product_category"), 0);
    QCOMPARE(f.count("category_loc"), 0);
    QCOMPARE(f.danglingKeys(), 0);

    // Once the line is gone the product goes.
    QVERIFY(TrashLogManager(f.db.get()).removeRecordAndMarkAsTrashed(f.model.getNsTable("invoice_line"), line));
    QVERIFY(f.product(product).removeAndMarkAsTrashed());
    QCOMPARE(f.count("product"), 0);
}

void TestRemoval::selfReferencingRemoval_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("cascade");
    QTest::newRow("cascade takes the rows below") << "tree_cascade" << true;
    QTest::newRow("set null clears the rows just below") << "tree_clear" << false;
}

void TestRemoval::selfReferencingRemoval()
{
    QFETCH(QString, table);
    QFETCH(bool, cascade);
    RemovalFixture f;
    QVERIFY(f.open());
    // top (its own parent too) -> child1 -> grandchild, top -> child2; other stands apart.
    const long long top = f.saveRow(table, {});
    QVERIFY(f.exec(QString("UPDATE %1 SET %2 = %3 WHERE sqlid_reserved_id = %3")
                       .arg(table, f.column(table, "fk_parent_id")).arg(top)));
    const long long child1 = f.saveRow(table, {{"fk_parent_id", top}});
    const long long child2 = f.saveRow(table, {{"fk_parent_id", top}});
    const long long grandchild = f.saveRow(table, {{"fk_parent_id", child1}});
    const long long other = f.saveRow(table, {});
    QVERIFY(grandchild >= 0 && other >= 0);
    QVERIFY(f.exec("DELETE FROM system_change_log"));

    Errorable error;
    QVERIFY2(TrashLogManager(f.db.get()).removeRecordAndMarkAsTrashed(f.model.getNsTable(table), top, &error),
             qPrintable(error.errorMessages()));
    const QString parent = f.column(table, "fk_parent_id");
    QCOMPARE(f.count(table, "sqlid_reserved_id = " + QString::number(top)), 0);
    QCOMPARE(f.count(table, "sqlid_reserved_id = " + QString::number(other)), 1);
    QCOMPARE(f.danglingKeys(), 0);
    if (cascade) {
        QCOMPARE(f.count(table), 1);
        QCOMPARE(f.pending(TableChangeLog::OPERATION_TRASH), 4);
        QCOMPARE(f.pending(TableChangeLog::OPERATION_UPDATE), 0);
    } else {
        // The children stay as top rows, each cleared key an update; the grandchild keeps its parent.
        QCOMPARE(f.count(table), 4);
        QCOMPARE(f.count(table, QString("%1 IS NULL AND sqlid_reserved_id IN (%2, %3)").arg(parent).arg(child1).arg(child2)), 2);
        QCOMPARE(f.count(table, QString("%1 = %2 AND sqlid_reserved_id = %3").arg(parent).arg(child1).arg(grandchild)), 1);
        QCOMPARE(f.pending(TableChangeLog::OPERATION_TRASH), 1);
        QCOMPARE(f.pending(TableChangeLog::OPERATION_UPDATE), 2);
    }
    QCOMPARE(f.updatesOfMissingRows(), 0);
}

void TestRemoval::keyCyclesEnd()
{
    RemovalFixture f;
    QVERIFY(f.open());
    // a1 -> b1 -> a1, a1 -> a1, a2 -> a1; an unrelated pair stays.
    const long long a1 = f.saveRow("ring_a", {});
    const long long b1 = f.saveRow("ring_b", {{"fk_ring_a_id", a1}});
    QVERIFY(f.exec(QString("UPDATE ring_a SET sqlid_fk_ring_b_id = %1, sqlid_fk_ring_a_id = %2 WHERE sqlid_reserved_id = %2")
                       .arg(b1).arg(a1)));
    const long long a2 = f.saveRow("ring_a", {{"fk_ring_a_id", a1}});
    const long long other = f.saveRow("ring_a", {});
    QVERIFY(f.saveRow("ring_b", {{"fk_ring_a_id", other}}) >= 0);
    QVERIFY(a2 >= 0);

    Errorable error;
    QVERIFY2(TrashLogManager(f.db.get()).removeRecordAndMarkAsTrashed(f.model.getNsTable("ring_b"), b1, &error),
             qPrintable(error.errorMessages()));
    QCOMPARE(f.count("ring_a"), 1);
    QCOMPARE(f.count("ring_b"), 1);
    QCOMPARE(f.pending(TableChangeLog::OPERATION_TRASH), 3);
}

void TestRemoval::failedRemovalLeavesEverything_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("deepest dependant") << "stock_comb";
    QTest::newRow("file row") << "product_res_file";
    QTest::newRow("file link") << "rel_combination_product_res_file";
    QTest::newRow("main row, last") << "product";
}

void TestRemoval::failedRemovalLeavesEverything()
{
    QFETCH(QString, table);
    RemovalFixture f;
    QVERIFY(f.open());
    const long long product = f.newProduct("P-1", f.newCategory("Beds"));
    QVERIFY(product >= 0);
    QVERIFY(f.exec("CREATE TRIGGER refuse BEFORE DELETE ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = f.dump();
    const QStringList filesBefore = fileSnapshot(f.resources());
    QCOMPARE(f.storedFiles().size(), 1);

    Document document = f.product(product);
    Errorable error;
    QVERIFY(!document.removeAndMarkAsTrashed(&error));
    QVERIFY2(error.errorMessage().contains("refused"), qPrintable(error.errorMessage()));
    QCOMPARE(document.sqlId(), product);
    QCOMPARE(f.dump(), before);
    QCOMPARE(fileSnapshot(f.resources()), filesBefore);
}

void TestRemoval::filesGoOnlyWhenOutermostCommits()
{
    RemovalFixture f;
    QVERIFY(f.open());
    const long long first = f.newProduct("P-1", -1);
    const long long second = f.newProduct("P-2", -1);
    QVERIFY(first >= 0 && second >= 0);
    const QStringList files = fileSnapshot(f.resources());
    {
        TransactionSqlToken outer(f.db.get());
        QVERIFY(f.product(first).removeAndMarkAsTrashed());
        QCOMPARE(f.storedFiles().size(), 2); // not committed yet
    } // rolled back: a failure of a later document of the list ends so
    QCOMPARE(fileSnapshot(f.resources()), files);
    QCOMPARE(f.count("product"), 2);
    QCOMPARE(f.count("product_res_file"), 2);

    {
        TransactionSqlToken outer(f.db.get());
        {
            TransactionSqlToken inner(f.db.get());
            QVERIFY(f.product(first).removeAndMarkAsTrashed());
            QVERIFY(inner.commit());
        }
        {
            TransactionSqlToken dropped(f.db.get());
            QVERIFY(f.product(second).removeAndMarkAsTrashed());
        }
        QCOMPARE(f.storedFiles().size(), 2);
        QVERIFY(outer.commit());
    }
    // Only the committed removal released its file.
    QCOMPARE(f.storedFiles().size(), 1);
    QCOMPARE(f.count("product"), 1);
    QCOMPARE(f.countBy("product_res_file", "fk_product_id", second), 1);
    QVERIFY(QFileInfo::exists(QDir(f.dir.path()).filePath(
        f.scalar("SELECT " + f.column("product_res_file", TableResourceFile::F_PATH) + " FROM product_res_file").toString())));
}

namespace {

const char* const HELD_LOCK_ENV = "TM_TEST_HELD_LOCK";

// Takes the lock named by TM_TEST_HELD_LOCK and is killed holding it, as a removal stopped
// between the lock of its note and the note's first line.
int holdLockThenDie(int, char**)
{
    QLockFile lock(qEnvironmentVariable(HELD_LOCK_ENV));
    if (!lock.tryLock(0))
        return 3;
    ::raise(SIGKILL);
    return 4;
}

} // namespace

TM_REGISTER_CHILD(removalLockHeldThenKilled, holdLockThenDie);

// A note's lock left without its note by a stopped process goes at the next opening; one that a
// running process holds stays.
void TestRemoval::lockOfANoteNeverWrittenGoes()
{
    RemovalFixture f;
    QVERIFY(f.open());
    const QDir resources(f.resources());
    QVERIFY(resources.mkpath(QStringLiteral(".")));
    const QString left = resources.filePath(QStringLiteral(".releasing-0123456789abcdef.lock"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("removalLockHeldThenKilled"));
    environment.insert(QString::fromLatin1(HELD_LOCK_ENV), left);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(left));
    // A process killed as it made its lock leaves it empty: no process named in it.
    const QString empty = resources.filePath(QStringLiteral(".releasing-00112233445566778899.lock"));
    QFile made(empty);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    const QString heldPath = resources.filePath(QStringLiteral(".releasing-fedcba9876543210.lock"));
    QLockFile held(heldPath);
    QVERIFY(held.tryLock(0));

    TrashLogManager::finishReleases(f.dir.path(), f.db.get());
    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(!QFileInfo::exists(empty));
    QVERIFY(QFileInfo::exists(heldPath));
}

// A note names files under the resources folder reached through symbolic links (a linked folder,
// a linked file) to a folder outside the project: at the next opening, the project's own file
// named goes, what lies outside stays.
void TestRemoval::releasesNeverFollowLinks()
{
    RemovalFixture f;
    QVERIFY(f.open());
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QDir resources(f.resources());
    QVERIFY(resources.mkpath(QStringLiteral("images")));
    const auto write = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("kept") == 4;
    };
    QVERIFY(write(outside.filePath(QStringLiteral("photo.png"))));
    QVERIFY(write(outside.filePath(QStringLiteral("other.png"))));
    QVERIFY(write(resources.filePath(QStringLiteral("images/own.png"))));
    QVERIFY(QFile::link(outside.path(), resources.filePath(QStringLiteral("linked"))));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("other.png")), resources.filePath(QStringLiteral("images/alias.png"))));
    QFile note(resources.filePath(QStringLiteral(".releasing-0a1b2c3d4e5f")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("resources/linked/photo.png\nresources/images/alias.png\nresources/images/own.png\n");
    note.close();

    TrashLogManager::finishReleases(f.dir.path(), f.db.get());
    QVERIFY(!QFileInfo::exists(resources.filePath(QStringLiteral("images/own.png"))));
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("photo.png"))));
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("other.png"))));
    QVERIFY(QFileInfo(resources.filePath(QStringLiteral("images/alias.png"))).isSymLink());
    QVERIFY(!note.exists());
}

TM_REGISTER_TEST(TestRemoval);

#include "tst_removal.moc"
