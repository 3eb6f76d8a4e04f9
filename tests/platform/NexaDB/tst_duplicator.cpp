/*
 * Builds a small shop schema in a temporary database and checks what DocumentDuplicator writes
 * when it copies a document with the rows tied to it. DuplicationModel declares the tables and
 * document types, and DuplicatorFixture opens the database, fills it and reads it back with plain
 * SQL. Each test opens its own fixture, adds sources, notes the row counts where it needs them,
 * runs the duplicator and compares. The duplicator must be configured and initialised before its
 * first copy, and the ids returned by the fixture's insert are the keys that later rows are built
 * on.
 */
#include "TestMain.h"
#include "ModelDatabase.h"

#include "DocumentDuplicator.h"
#include "Errorable.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableRelation.h"
#include "ThreadWorkerDialog.h"
#include "TransactionSqlToken.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Document types used to build a DocumentID. They work only because initializeDocuments() ties
// each one to a main table; a type without such an entry, like the 555 used below, can't be
// duplicated.
const int DOC_ITEM = 101;
const int DOC_FOLDER = 102;
// %1 receives the copy number and %2 the source's name. With a one-digit number the text around
// the name takes 20 characters, which matters for the 128-character name column.
const QString PATTERN = QStringLiteral("Copy (%1) of product %2");

// Items with names per language, variants (with their own names, stock rows and attribute
// links), item stock, category links, options that point at an item and one of its
// variants, order rows (never copied), barcodes whose code must be unique, and folders under
// a parent folder.
class DuplicationModel : public NetSqlDatabase
{
public:
    // Tables are declared in an order the tests depend on. Foreign keys name their target as text,
    // so a table may point at one that is declared further down, as item_option does with variant.
    DuplicationModel()
    {
        auto* category = new NetSqlTable("category", this);
        auto* attribute = new NetSqlTable("attribute", this);
        new Field(attribute, "label", FieldTypeDef::TypeVarchar, 32);

        auto* item = new NetSqlTable("item", this);
        new Field(item, "reference", FieldTypeDef::TypeVarchar, 32);
        new Field(item, "price", FieldTypeDef::TypeDouble);
        // The category is a parent of the item, not something hanging from it, so a copy keeps the
        // same key and the category itself is not copied.
        item->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));
        // Supplies the import column that copiesDocumentWithTiedRows fills on the source and
        // expects to be null on the copy.
        NetSqlTable::addFieldsImportExternal(item);
        // Produces the table item_loc, with one row per item and language, keyed by fk_item_id and
        // fk_system_lang_id. The fixture inserts into it under that name.
        auto* itemLocalized = new NetSqlTableLocalized("item", this);
        new Field(itemLocalized, "loc_name", FieldTypeDef::TypeVarchar, 128);

        // Declared before "variant": its variant key is set once the variant is copied.
        auto* option = new NetSqlTable("item_option", this);
        new Field(option, "label", FieldTypeDef::TypeVarchar, 32);
        option->addFieldForeignKeyOnTable("item", 0);
        option->addFieldForeignKeyOnTable("variant", 0);

        auto* variant = new NetSqlTable("variant", this);
        new Field(variant, "reference", FieldTypeDef::TypeVarchar, 32);
        // Variants are reached through this key, and they have rows of their own below them, so
        // copying an item has to go down two levels: item to variant, then variant to stock, names
        // and attributes.
        variant->addFieldForeignKeyOnTable("item", 0);
        auto* variantLocalized = new NetSqlTableLocalized("variant", this);
        new Field(variantLocalized, "loc_name", FieldTypeDef::TypeVarchar, 128);

        auto* variantStock = new NetSqlTable("variant_stock", this);
        new Field(variantStock, "physical", FieldTypeDef::TypeInt);
        variantStock->addFieldForeignKeyOnTable("variant", 0);
        auto* itemStock = new NetSqlTable("item_stock", this);
        new Field(itemStock, "physical", FieldTypeDef::TypeInt);
        itemStock->addFieldForeignKeyOnTable("item", 0);

        // Each relation gives a link table named after both sides, here rel_variant_attribute,
        // with a key to each. Copying a variant adds link rows but no attribute.
        new TableRelation(this, variant, attribute, true);
        new TableRelation(this, item, category, true);

        // Order rows hold keys to both item and variant, so they would be found from either side.
        // The duplicator has to be told to leave this table out, see duplicator().
        auto* orderRow = new NetSqlTable("order_row", this);
        new Field(orderRow, "quantity", FieldTypeDef::TypeInt);
        orderRow->addFieldForeignKeyOnTable("item", 0);
        orderRow->addFieldForeignKeyOnTable("variant", 0);

        auto* barcode = new NetSqlTable("barcode", this);
        // The unique index is what makes a copy fail on purpose: a copied barcode repeats the code
        // of its source.
        barcode->addIndex(new Field(barcode, "code", FieldTypeDef::TypeVarchar, 32), true);
        barcode->addFieldForeignKeyOnTable("item", 0);

        // Folders under a parent folder, with their notes.
        auto* folder = new NetSqlTable("folder", this);
        new Field(folder, "label", FieldTypeDef::TypeVarchar, 32);
        // The key is named explicitly because it expresses a parent rather than the default
        // fk_folder_id. It makes folder refer to itself, so the rows below a folder are in the
        // same table as the folder.
        folder->addFieldForeignKeyOnTable("folder", ForeignKey::ON_DELETE(ForeignKey::CASCADE), "fk_parent_id");
        auto* folderNote = new NetSqlTable("folder_note", this);
        new Field(folderNote, "text", FieldTypeDef::TypeVarchar, 32);
        folderNote->addFieldForeignKeyOnTable("folder", 0);
    }

    // Ties each document type to the table holding its main row. The system definitions are put in
    // first and the two test types are appended to them.
    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << DocumentDef(DOC_ITEM, getNsTable("item"));
        documentInfos() << DocumentDef(DOC_FOLDER, getNsTable("folder"));
        return true;
    }
};

// Owns one temporary database and offers short ways to fill and query it. Member order matters:
// members are destroyed in reverse, so the database goes before the model it was opened with, and
// the directory holding its file goes last.
struct DuplicatorFixture
{
    QTemporaryDir dir;
    DuplicationModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    // Ids of the shared rows, -1 until open() has inserted them. addItem() uses them as foreign
    // keys, so open() must have succeeded first.
    long long fr = -1;
    long long en = -1;
    long long category = -1;
    long long attribute1 = -1;
    long long attribute2 = -1;

    // Creates the database file and the rows that items refer to: two languages, a category and
    // two attributes. Call it once, before any other helper; false means the test can't go on.
    bool open()
    {
        if (!openModelDatabase(model, dir.filePath("shop.db"), db))
            return false;
        fr = insert(TableLang::TABLE_NAME, {{TableLang::F_LANG_CODE, "fr-fr"}});
        en = insert(TableLang::TABLE_NAME, {{TableLang::F_LANG_CODE, "en-gb"}});
        category = insert("category", {});
        attribute1 = insert("attribute", {{"label", "red"}});
        attribute2 = insert("attribute", {{"label", "blue"}});
        return en >= 0 && attribute2 >= 0;
    }

    // Writes one row through NetSqlRecord and returns its new id, or -1 when saving fails. Keys of
    // the map are the model's field names, such as "fk_item_id", not the SQL column names used in
    // the queries below.
    long long insert(const QString& table, const QVariantMap& values)
    {
        NetSqlRecord record(model.getNsTable(table), db.get());
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            record.setValue(it.key(), it.value());
        if (!record.saveAndMarkAsUpdated())
            return -1;
        return record.sqlId();
    }

    // An item named in both languages, with what hangs from it.
    long long addItem(const QString& reference, const QString& frName, const QString& enName, bool withVariants)
    {
        // With variants, one call creates 13 rows that a copy must repeat, plus one order row that
        // it must not. Without variants only the item, its names, its stock and its category link
        // are created.
        const long long item = insert("item", {{"reference", reference}, {"price", 9.5}, {"fk_category_id", category}});
        insert("item_loc", {{"fk_item_id", item}, {"fk_system_lang_id", fr}, {"loc_name", frName}});
        // Only a null name leaves the language out. An empty but non-null string would still
        // create an English row.
        if (!enName.isNull())
            insert("item_loc", {{"fk_item_id", item}, {"fk_system_lang_id", en}, {"loc_name", enName}});
        insert("item_stock", {{"fk_item_id", item}, {"physical", 12}});
        insert("rel_item_category", {{"fk_item_id", item}, {"fk_category_id", category}});
        if (withVariants) {
            // The two variants differ in stock (5 and 7) and attribute (red and blue), and only
            // the first has a localized name. A copy that mixes up their keys therefore gives
            // wrong values and not just wrong ids.
            const long long v1 = insert("variant", {{"reference", reference + "-A"}, {"fk_item_id", item}});
            const long long v2 = insert("variant", {{"reference", reference + "-B"}, {"fk_item_id", item}});
            insert("variant_loc", {{"fk_variant_id", v1}, {"fk_system_lang_id", fr}, {"loc_name", "Rouge"}});
            insert("variant_stock", {{"fk_variant_id", v1}, {"physical", 5}});
            insert("variant_stock", {{"fk_variant_id", v2}, {"physical", 7}});
            insert("rel_variant_attribute", {{"fk_variant_id", v1}, {"fk_attribute_id", attribute1}});
            insert("rel_variant_attribute", {{"fk_variant_id", v2}, {"fk_attribute_id", attribute2}});
            // Points at the second variant on purpose: a duplicator that simply took the first
            // copied variant would be caught.
            insert("item_option", {{"label", "gift"}, {"fk_item_id", item}, {"fk_variant_id", v2}});
            insert("order_row", {{"quantity", 2}, {"fk_item_id", item}, {"fk_variant_id", v1}});
        }
        return item;
    }

    // Returns the first column of the first row. A failed query or an empty result gives an
    // invalid QVariant, which converts to 0 or an empty string, so callers test ids with "> 0".
    // The SQL needs real column names, where the type is put in front: "reference", a varchar of
    // 32, is vc_32_reference, and fk_item_id is sqlid_fk_item_id.
    QVariant scalar(const QString& sql) const
    {
        QSqlQuery query(db->database());
        if (!query.exec(sql) || !query.next()) {
            qWarning() << sql << query.lastError().text();
            return QVariant();
        }
        return query.value(0);
    }

    // The condition is pasted into the SQL as it stands, so it must be a complete expression using
    // SQL column names.
    int count(const QString& table, const QString& where = QString()) const
    {
        return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
    }

    // Gives an empty string when the item has no row in that language.
    QString name(long long item, long long lang) const
    {
        return scalar(QString("SELECT vc_128_loc_name FROM item_loc WHERE sqlid_fk_item_id = %1 "
                              "AND sqlid_fk_system_lang_id = %2").arg(item).arg(lang)).toString();
    }

    // Row count of every table of the model, change log included.
    QMap<QString, int> counts() const
    {
        QMap<QString, int> map;
        // The map is keyed by the model's name for the table, which is what the tests look up,
        // while the query uses the SQL name.
        for (const Table* table : model.tables())
            map.insert(table->name(), count(table->sqlName()));
        return map;
    }

    // Filling the fixture leaves entries in the change log. Emptying it before a copy means that
    // whatever is there afterwards was written by the copy.
    void clearChangeLog() const { QSqlQuery(db->database()).exec("DELETE FROM system_change_log"); }

    // Returns a duplicator set up as most tests need it. Exclusions and the name pattern are given
    // before initDuplication(). It works on the fixture's database, so the fixture must outlive
    // it.
    DocumentDuplicator duplicator() const
    {
        DocumentDuplicator duplicator(db.get());
        duplicator.setExcludeTableFromParcours({model.getNsTable("order_row")});
        duplicator.setFieldTextToChangeWhenCopy(model.getNsTableLocalized("item")->getField("loc_name"), PATTERN);
        duplicator.initDuplication();
        return duplicator;
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. No state is kept in the class, so the tests don't depend on their order.
class TestDuplicator : public QObject
{
    Q_OBJECT
private slots:
    void copiesDocumentWithTiedRows_data();
    void copiesDocumentWithTiedRows();
    void copyNamesFollowPatternPerLanguage();
    void copyNamesFitTheirColumn_data();
    void copyNamesFitTheirColumn();
    void failedCopyWritesNothing();
    void copiesRowsBelowInSelfReferencingTable_data();
    void copiesRowsBelowInSelfReferencingTable();
    void runsOnWorkerThreadUnderDialog();
};

void TestDuplicator::copiesDocumentWithTiedRows_data()
{
    // The same expectations are run against duplicateDoc() and duplicateDocs(), which must give
    // the same rows for a single source.
    QTest::addColumn<bool>("setBySet");
    QTest::newRow("one by one") << false;
    QTest::newRow("set by set") << true;
}

void TestDuplicator::copiesDocumentWithTiedRows()
{
    QFETCH(bool, setBySet);
    DuplicatorFixture f;
    QVERIFY(f.open());
    // The second item has the same shape as the first. It is never copied, so any extra row in the
    // counts would show that the copy reached beyond its source.
    const long long item = f.addItem("R1", "Chaise", "Chair", true);
    const long long other = f.addItem("R2", "Table", "Table", true);
    // The source is synchronised and came from an import: the copy must not claim either.
    QSqlQuery(f.db->database()).exec(QString("UPDATE item SET int_reserved_sync_id = 55, int_reserved_version_server = 3, "
                                             "vc_64_import_extern_id = 'ps-7' WHERE sqlid_reserved_id = %1").arg(item));
    // Must come after the last insert and before the counts: later the log is expected to hold
    // exactly one entry per copied row.
    f.clearChangeLog();
    const QMap<QString, int> before = f.counts();

    DocumentDuplicator duplicator = f.duplicator();
    DocumentID copy;
    if (setBySet) {
        QList<DocumentID> copies;
        QList<DocumentID> missing;
        // One list receives the new documents and the other the sources that were not found.
        // Success with an empty second list means that the source was really copied.
        QVERIFY2(duplicator.duplicateDocs({DocumentID(DOC_ITEM, item)}, copies, missing), qPrintable(duplicator.lastError()));
        QCOMPARE(missing, QList<DocumentID>());
        QCOMPARE(copies.size(), 1);
        copy = copies.first();
    } else {
        QVERIFY2(duplicator.duplicateDoc(DocumentID(DOC_ITEM, item), copy), qPrintable(duplicator.lastError()));
    }
    QCOMPARE(copy.type(), DOC_ITEM);
    QVERIFY(copy.isValid());
    QVERIFY(copy.sqlId() != item && copy.sqlId() != other);
    QCOMPARE(duplicator.duplicatedIds(), QList<DocumentID>{copy});
    const QString n = QString::number(copy.sqlId());

    // Main row: values copied, identity and server state fresh, parent key kept.
    NetSqlRecord source(f.model.getNsTable("item"), f.db.get());
    // Both rows are loaded through the record class so that fields can be compared by model name
    // and the unid read on each side.
    NetSqlRecord made(f.model.getNsTable("item"), f.db.get());
    QVERIFY(source.load(item) && made.load(copy.sqlId()));
    QCOMPARE(made.value("reference").toString(), QString("R1"));
    QCOMPARE(made.value("price").toDouble(), 9.5);
    QCOMPARE(made.value("fk_category_id").toLongLong(), f.category);
    QVERIFY(made.value(NetSqlTable::FIELD_SYNC_ID).isNull());
    QVERIFY(made.value(NetSqlTable::FIELD_VERSION_RECORD_SERVER).isNull());
    QVERIFY(made.value(NetSqlTable::FIELD_IMPORT_EXTERN_ID).isNull());
    QVERIFY(!made.unid().isEmpty() && made.unid() != source.unid());

    // Each language is built from its own source name, so the French copy refers to Chaise and the
    // English one to Chair.
    QCOMPARE(f.name(copy.sqlId(), f.fr), QString("Copy (1) of product Chaise"));
    QCOMPARE(f.name(copy.sqlId(), f.en), QString("Copy (1) of product Chair"));
    QCOMPARE(f.count("item_stock", "sqlid_fk_item_id = " + n + " AND int_physical = 12"), 1);
    QCOMPARE(f.count("rel_item_category", "sqlid_fk_item_id = " + n + " AND sqlid_fk_category_id = "
                                              + QString::number(f.category)), 1);

    // Variants belong to the copy, with their own rows re-keyed to the copied variants.
    const long long v1 = f.scalar("SELECT sqlid_reserved_id FROM variant WHERE vc_32_reference = 'R1-A' "
                                  "AND sqlid_fk_item_id = " + n).toLongLong();
    const long long v2 = f.scalar("SELECT sqlid_reserved_id FROM variant WHERE vc_32_reference = 'R1-B' "
                                  "AND sqlid_fk_item_id = " + n).toLongLong();
    // A missing variant would read as 0 here. Checking now keeps the queries below from searching
    // for rows of variant 0.
    QVERIFY(v1 > 0 && v2 > 0);
    QCOMPARE(f.scalar(QString("SELECT vc_128_loc_name FROM variant_loc WHERE sqlid_fk_variant_id = %1").arg(v1)).toString(),
             QString("Rouge"));
    QCOMPARE(f.count("variant_stock", QString("sqlid_fk_variant_id = %1 AND int_physical = 5").arg(v1)), 1);
    QCOMPARE(f.count("variant_stock", QString("sqlid_fk_variant_id = %1 AND int_physical = 7").arg(v2)), 1);
    QCOMPARE(f.count("rel_variant_attribute", QString("sqlid_fk_variant_id = %1 AND sqlid_fk_attribute_id = %2")
                                                  .arg(v1).arg(f.attribute1)), 1);
    QCOMPARE(f.count("rel_variant_attribute", QString("sqlid_fk_variant_id = %1 AND sqlid_fk_attribute_id = %2")
                                                  .arg(v2).arg(f.attribute2)), 1);
    // A row found through the item before its variant was copied still ends on the copied variant.
    QCOMPARE(f.scalar("SELECT sqlid_fk_variant_id FROM item_option WHERE sqlid_fk_item_id = " + n).toLongLong(), v2);

    // Exactly one of each tied row more; order rows, attributes, categories and the other item untouched.
    const QMap<QString, int> after = f.counts();
    // Only tables that should grow are listed. value() gives 0 for the others, so the loop also
    // proves that order_row, attribute, category and the language table stayed the same. The sum
    // is 13.
    const QMap<QString, int> added = {{"item", 1}, {"item_loc", 2}, {"item_option", 1}, {"variant", 2},
                                      {"variant_loc", 1}, {"variant_stock", 2}, {"item_stock", 1},
                                      {"rel_variant_attribute", 2}, {"rel_item_category", 1}};
    int total = 0;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        // The log doesn't grow by a fixed number of its own but by the sum of the others, so it is
        // compared after the loop, against 13 for this item.
        if (it.key() == TableChangeLog::TABLE_NAME)
            continue;
        QVERIFY2(after.value(it.key()) == it.value() + added.value(it.key()), qPrintable(it.key()));
        total += added.value(it.key());
    }
    // Every written row waits for the next synchronisation, as an update carrying its unid.
    QCOMPARE(after.value(TableChangeLog::TABLE_NAME), total);
    QCOMPARE(f.count("system_change_log", "int_operation <> 1"), 0);
    QCOMPARE(f.scalar("SELECT vc_64_unid FROM system_change_log WHERE vc_128_table_name = 'item' AND int_row_id = " + n)
                 .toString(),
             made.unid());
}

// Checks how the copy number is chosen: it is the first one whose full name is still free in that
// language.
void TestDuplicator::copyNamesFollowPatternPerLanguage()
{
    DuplicatorFixture f;
    QVERIFY(f.open());
    const long long item = f.addItem("R1", "Chaise", "Chair", false);
    // The name contains the pattern's own markers, and the null English name means this item has a
    // French row only.
    const long long percent = f.addItem("R3", "Promo %1 %2", QString(), false);
    DocumentDuplicator duplicator = f.duplicator();
    DocumentID first, second, ofCopy, promo;
    QVERIFY(duplicator.duplicateDoc(DocumentID(DOC_ITEM, item), first));
    // Someone already used the next English name: the languages are numbered apart.
    f.addItem("R9", "Autre", "Copy (2) of product Chair", false);
    // In French only number 1 is taken, so this copy gets 2. In English number 1 is held by the
    // first copy and 2 by the item just added, so it gets 3.
    QVERIFY(duplicator.duplicateDoc(DocumentID(DOC_ITEM, item), second));
    // The source name is now "Copy (1) of product Chaise", and it is wrapped whole. No name starts
    // that way yet, so numbering restarts at 1 instead of continuing the series of the original.
    QVERIFY(duplicator.duplicateDoc(first, ofCopy));
    QVERIFY(duplicator.duplicateDoc(DocumentID(DOC_ITEM, percent), promo));

    QCOMPARE(f.name(first.sqlId(), f.fr), QString("Copy (1) of product Chaise"));
    QCOMPARE(f.name(second.sqlId(), f.fr), QString("Copy (2) of product Chaise"));
    QCOMPARE(f.name(second.sqlId(), f.en), QString("Copy (3) of product Chair"));
    QCOMPARE(f.name(ofCopy.sqlId(), f.fr), QString("Copy (1) of product Copy (1) of product Chaise"));
    // Markers inside the original name are not substituted; a language without a row gets none.
    QCOMPARE(f.name(promo.sqlId(), f.fr), QString("Copy (1) of product Promo %1 %2"));
    QCOMPARE(f.count("item_loc", "sqlid_fk_item_id = " + QString::number(promo.sqlId())), 1);
    // The list builds up over separate calls and keeps the order in which the copies were made.
    QCOMPARE(duplicator.duplicatedIds(), (QList<DocumentID>{first, second, ofCopy, promo}));
    // The originals keep their names.
    QCOMPARE(f.name(item, f.fr), QString("Chaise"));
}

void TestDuplicator::copyNamesFitTheirColumn_data()
{
    QTest::addColumn<QString>("frName");
    QTest::addColumn<QString>("enName");
    // What each copy's name holds of the product's own name (in each language).
    QTest::addColumn<QString>("frKept");
    QTest::addColumn<QString>("enKept");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short names") << "Chemise" << "Shirt" << "Chemise" << "Shirt" << false;
    // One visible letter made of two code points, a plain e followed by a combining accent.
    // Cutting between the two would leave a bare e.
    const QString accented = QString::fromUtf8("e\xCC\x81");
    // 100 + 20 x 2 = 140 code points, already more than the column's 128 before a prefix is added.
    // With "Copie (2) de ", 13 characters, the 100 n's still fit and the cut falls among the
    // accented letters.
    const QString longName = QString(100, QLatin1Char('n')) + accented.repeated(20);
    QTest::newRow("a name too long for any prefix, accents at the cut")
        << longName << "Shirt" << QString(100, QLatin1Char('n')) << "Shirt" << true;
    // In French, 80 + 3 x 13 = 119 fits but a fourth prefix would reach 132, so ten generations of
    // copies force prefixes to be dropped while the 80 letters stay.
    QTest::newRow("a name that leaves room for two prefixes") << QString(80, QLatin1Char('c')) << QString(90, QLatin1Char('s'))
                                                             << QString(80, QLatin1Char('c')) << QString(90, QLatin1Char('s')) << false;
}

// Copies of copies, ten times over, in both languages (each in its own words): every name fits its
// column and holds the product's own name; the prefixes give way, never those words. A name too
// long even for one prefix is cut with an ellipsis at its end, between whole letters.
void TestDuplicator::copyNamesFitTheirColumn()
{
    QFETCH(QString, frName);
    QFETCH(QString, enName);
    QFETCH(QString, frKept);
    QFETCH(QString, enKept);
    QFETCH(bool, cut);
    DuplicatorFixture f;
    QVERIFY(f.open());
    DocumentDuplicator duplicator = f.duplicator();
    // Only French gets wording of its own. English has no entry and falls back to the general
    // pattern, which the startsWith check below relies on.
    duplicator.setFieldTextPatternsByLanguage({{f.fr, QStringLiteral("Copie (%1) de %2")}});
    const DocumentID original(DOC_ITEM, f.addItem("R1", frName, enName, false));
    // The first French name of a copy is held already: numbered on.
    f.addItem("R2", QStringLiteral("Copie (1) de ") + frName, QString(), false);
    DocumentID source = original;
    QList<DocumentID> copies;
    // Each round copies the copy made in the round before, so the names grow by a prefix each
    // time. Even "Chemise" gets too long: 7 + 9 x 13 = 124 fits, a tenth prefix would make 137.
    for (int i = 0; i < 10; ++i) {
        QList<DocumentID> made;
        QList<DocumentID> missing;
        QVERIFY2(duplicator.duplicateDocs({source}, made, missing), qPrintable(duplicator.lastError()));
        QCOMPARE(made.size(), 1);
        copies << made.first();
        source = made.first();
    }
    // The original copied again, and the fifth copy: numbered on.
    QList<DocumentID> made;
    QList<DocumentID> missing;
    // Both sources already have a copy, so their first names are taken. The list now holds 12
    // copies: ten in a chain and these two.
    QVERIFY(duplicator.duplicateDocs({original, copies.at(4)}, made, missing));
    copies << made;
    // Each pair holds a language id and the part of the product name that must survive in that
    // language.
    for (const auto& language : {qMakePair(f.fr, frKept), qMakePair(f.en, enKept)}) {
        QStringList names;
        for (const DocumentID& copy : qAsConst(copies)) {
            const QString name = f.name(copy.sqlId(), language.first);
            names << name;
            // Length is counted in code points, not in the UTF-16 units that QString::size()
            // gives.
            QVERIFY2(name.toUcs4().size() <= 128, qPrintable(name));
            QVERIFY2(name.contains(language.second), qPrintable(name));
            QVERIFY2(name.startsWith(language.first == f.fr ? QStringLiteral("Copie (") : QStringLiteral("Copy (")), qPrintable(name));
            if (cut && language.first == f.fr) {
                // The ellipsis is a single QChar, so chopping one character below uncovers the
                // last one kept from the name. A plain e there would mean that its accent was cut
                // off.
                QVERIFY2(name.endsWith(QChar(0x2026)), qPrintable(name));
                // Never an accent without its letter.
                QVERIFY2(!name.chopped(1).endsWith(QLatin1Char('e')), qPrintable(name));
            }
        }
        // A set drops duplicates, so equal sizes mean that the 12 names differ even after
        // shortening.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }
    // While they fit, the copies of copies keep every prefix.
    // Two names cut alike, copied in one set: each copy's name its own.
    if (cut) {
        // The names differ only in a suffix that lies past the cut, so both shorten to the same
        // text. Being in one call, the second must also take account of the name given to the
        // first, and only the number can tell them apart.
        QList<DocumentID> twins;
        QList<DocumentID> none;
        QVERIFY(duplicator.duplicateDocs({DocumentID(DOC_ITEM, f.addItem("R3", frName + QStringLiteral(" A"), enName, false)),
                                          DocumentID(DOC_ITEM, f.addItem("R4", frName + QStringLiteral(" B"), enName, false))},
                                         twins, none));
        QCOMPARE(twins.size(), 2);
        QVERIFY(f.name(twins.first().sqlId(), f.fr) != f.name(twins.last().sqlId(), f.fr));
    }
    if (frName == QStringLiteral("Chemise")) {
        // Number 1 is held by the item R2 added above, so the first copy starts at 2.
        QCOMPARE(f.name(copies.at(0).sqlId(), f.fr), QStringLiteral("Copie (2) de Chemise"));
        // Third generation: 5 + 3 x 20 = 65 characters, well within 128, so all three prefixes are
        // kept.
        QCOMPARE(f.name(copies.at(2).sqlId(), f.en), QStringLiteral("Copy (1) of product Copy (1) of product Copy (1) of product Shirt"));
    }
}

// A copy that fails writes nothing; in a set, it alone is skipped.
void TestDuplicator::failedCopyWritesNothing()
{
    DuplicatorFixture f;
    QVERIFY(f.open());
    const long long item = f.addItem("R1", "Chaise", "Chair", true);
    const long long coded = f.addItem("R2", "Lampe", "Lamp", true);
    // The barcode is copied last and breaks its unique index: the whole copy must go.
    QVERIFY(f.insert("barcode", {{"code", "B-1"}, {"fk_item_id", coded}}) > 0);
    f.clearChangeLog();
    // Taken after the log was emptied, so comparing whole maps also proves that a failed copy
    // leaves no change log entry.
    const QMap<QString, int> before = f.counts();

    DocumentDuplicator duplicator = f.duplicator();
    // Starts with a valid id so that the test can tell whether a failing call resets it. Otherwise
    // a caller could take the old id for a new copy.
    DocumentID copy(DOC_ITEM, 77);
    QVERIFY(!duplicator.duplicateDoc(DocumentID(DOC_ITEM, coded), copy));
    QVERIFY(!copy.isValid());
    QVERIFY(!duplicator.lastError().isEmpty());
    QCOMPARE(f.counts(), before);
    // Two other ways to fail: an item id that doesn't exist, then an existing item id under a
    // document type that the model doesn't define.
    QVERIFY(!duplicator.duplicateDoc(DocumentID(DOC_ITEM, 9999), copy));
    QVERIFY(!duplicator.duplicateDoc(DocumentID(555, item), copy));
    QCOMPARE(f.counts(), before);
    // Failed attempts are not listed, whatever the reason for the failure.
    QVERIFY(duplicator.duplicatedIds().isEmpty());

    // The run goes on: the next document copies, and only it is listed.
    QVERIFY(duplicator.duplicateDoc(DocumentID(DOC_ITEM, item), copy));
    QCOMPARE(duplicator.duplicatedIds(), QList<DocumentID>{copy});
    QCOMPARE(f.count("item"), before.value("item") + 1);

    // In a set, inside the caller's transaction: the set fails, then is copied one by one; the
    // document that can't be copied is skipped and named, the others copied.
    const long long other = f.addItem("R3", "Table", "Table", true);
    const QMap<QString, int> beforeSet = f.counts();
    // The caller holds its own transaction around both calls. The failed set must undo only its
    // own rows and leave this transaction usable, as the later commit requires.
    TransactionSqlToken token(f.db.get(), QStringLiteral("set"));
    QVERIFY(token.isActive());
    QList<DocumentID> copies;
    QList<DocumentID> missing;
    QList<DocumentDuplicator::Failure> failed;
    const QList<DocumentID> sources{DocumentID(DOC_ITEM, item), DocumentID(DOC_ITEM, coded), DocumentID(DOC_ITEM, 9999),
                                    DocumentID(DOC_ITEM, other)};
    // Without skipping, the barcode clash makes the call fail for the set as a whole.
    QVERIFY(!duplicator.duplicateDocs(sources, copies, missing));
    // The last argument is asked whether to stop; false lets the run go on. Sources that don't
    // exist and sources that fail to copy are reported in separate lists.
    QVERIFY(duplicator.duplicateDocsSkippingFailures(sources, copies, missing, failed, [] { return false; }));
    QVERIFY(token.commit());
    // The four sources split into two copies, one missing and one failure. The counts below agree:
    // two items, with two variants each, and no barcode.
    QCOMPARE(copies.size(), 2);
    QCOMPARE(missing, QList<DocumentID>{DocumentID(DOC_ITEM, 9999)});
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().source, DocumentID(DOC_ITEM, coded));
    // The reason must name the table that caused the failure, so that a user can find the row to
    // correct.
    QVERIFY2(failed.first().reason.contains(QStringLiteral("barcode")), qPrintable(failed.first().reason));
    QCOMPARE(f.count("item"), beforeSet.value("item") + 2);
    QCOMPARE(f.count("variant"), beforeSet.value("variant") + 4);
    QCOMPARE(f.count("barcode"), beforeSet.value("barcode"));
    // Copies come in the order of their sources, so the last one belongs to R3.
    QCOMPARE(f.name(copies.last().sqlId(), f.fr), QStringLiteral("Copy (1) of product Table"));
    // A stop ends the run with nothing of the set.
    const QMap<QString, int> beforeStop = f.counts();
    // The same sources with a callback that asks to stop at once. The result is false and nothing
    // is written, this time with no transaction held by the caller.
    QVERIFY(!duplicator.duplicateDocsSkippingFailures(sources, copies, missing, failed, [] { return true; }));
    QCOMPARE(f.counts(), beforeStop);
}

void TestDuplicator::copiesRowsBelowInSelfReferencingTable_data()
{
    QTest::addColumn<bool>("setBySet");
    QTest::newRow("one by one") << false;
    // A key to its own table: no parent-first order of the tables, the documents copied one by one.
    QTest::newRow("set by set") << true;
}

void TestDuplicator::copiesRowsBelowInSelfReferencingTable()
{
    QFETCH(bool, setBySet);
    DuplicatorFixture f;
    QVERIFY(f.open());
    // home -> docs -> (letters with a note, drafts); apart, loop1 and loop2 are each other's parent.
    const long long home = f.insert("folder", {{"label", "home"}});
    const long long docs = f.insert("folder", {{"label", "docs"}, {"fk_parent_id", home}});
    const long long letters = f.insert("folder", {{"label", "letters"}, {"fk_parent_id", docs}});
    QVERIFY(f.insert("folder", {{"label", "drafts"}, {"fk_parent_id", docs}}) > 0);
    QVERIFY(f.insert("folder_note", {{"text", "note"}, {"fk_folder_id", letters}}) > 0);
    // The first folder of the loop has to be inserted without a parent, since the second doesn't
    // exist yet. The UPDATE below closes the loop.
    const long long loop1 = f.insert("folder", {{"label", "loop1"}});
    const long long loop2 = f.insert("folder", {{"label", "loop2"}, {"fk_parent_id", loop1}});
    QVERIFY(QSqlQuery(f.db->database()).exec(QString("UPDATE folder SET sqlid_fk_parent_id = %1 "
                                                     "WHERE sqlid_reserved_id = %2").arg(loop2).arg(loop1)));
    const QMap<QString, int> before = f.counts();

    // The copy of docs takes the rows below it, keyed to their copies; its own parent stays home.
    DocumentDuplicator duplicator = f.duplicator();
    // Gives both ways of copying one signature, so the checks are written once. value(0) yields a
    // default DocumentID when the list is empty, where first() would not be allowed.
    const auto duplicate = [&duplicator, setBySet](const DocumentID& source, DocumentID& copy) {
        if (!setBySet)
            return duplicator.duplicateDoc(source, copy);
        QList<DocumentID> copies;
        QList<DocumentID> missing;
        const bool done = duplicator.duplicateDocs({source}, copies, missing) && copies.size() == 1 && missing.isEmpty();
        copy = copies.value(0);
        return done;
    };
    DocumentID copy;
    QVERIFY2(duplicate(DocumentID(DOC_FOLDER, docs), copy), qPrintable(duplicator.lastError()));
    const QString n = QString::number(copy.sqlId());
    // Three folders more: docs, letters and drafts. Only rows below the source are followed, so
    // home, which is above it, is not copied.
    QCOMPARE(f.count("folder"), before.value("folder") + 3);
    QCOMPARE(f.scalar("SELECT sqlid_fk_parent_id FROM folder WHERE sqlid_reserved_id = " + n).toLongLong(), home);
    QCOMPARE(f.count("folder", "sqlid_fk_parent_id = " + n + " AND vc_32_label IN ('letters', 'drafts')"), 2);
    const long long lettersCopy = f.scalar("SELECT sqlid_reserved_id FROM folder WHERE vc_32_label = 'letters' "
                                           "AND sqlid_fk_parent_id = " + n).toLongLong();
    // The note hangs two levels below the copied document, so its key must follow the copy of
    // letters.
    QCOMPARE(f.count("folder_note", "sqlid_fk_folder_id = " + QString::number(lettersCopy)), 1);
    // The source still has its own two children: they were copied, not moved.
    QCOMPARE(f.count("folder", "sqlid_fk_parent_id = " + QString::number(docs)), 2);

    // Rows that name each other are copied once each, the loop kept between the copies.
    QVERIFY2(duplicate(DocumentID(DOC_FOLDER, loop1), copy), qPrintable(duplicator.lastError()));
    const long long loop1Copy = copy.sqlId();
    // The copy's parent should be the copy of loop2. If the key had not been changed it would
    // still be loop2 itself, and if it had been lost it would read as 0; the next check rules out
    // both.
    const long long loop2Copy = f.scalar(QString("SELECT sqlid_fk_parent_id FROM folder WHERE sqlid_reserved_id = %1")
                                             .arg(loop1Copy)).toLongLong();
    QVERIFY(loop2Copy != loop2 && loop2Copy > 0);
    QCOMPARE(f.scalar(QString("SELECT sqlid_fk_parent_id FROM folder WHERE sqlid_reserved_id = %1").arg(loop2Copy))
                 .toLongLong(), loop1Copy);
    // Three folders from the first copy and two from the loop. Following the loop without
    // remembering the rows already copied would not end at two.
    QCOMPARE(f.count("folder"), before.value("folder") + 5);
}

// Runs the duplicator as an application would, on a worker thread behind a dialog, then checks
// that the results come back and that the main thread can still write.
void TestDuplicator::runsOnWorkerThreadUnderDialog()
{
    DuplicatorFixture f;
    QVERIFY(f.open());
    const long long a = f.addItem("R1", "Chaise", "Chair", true);
    const long long b = f.addItem("R2", "Lampe", "Lamp", false);
    // Set for the duration of the dialog and cleared right after it, because the fixture owns the
    // database and destroys it at the end of the test.
    LocalDatabaseGuiThread::instance()->setActiveDatabase(f.db.get());

    QMap<QString, QVariant> args;
    // Ids travel as text inside the QVariant map, and the worker turns them back with fromText().
    args["ids"] = QStringList{DocumentID(DOC_ITEM, a).toString(), DocumentID(DOC_ITEM, b).toString()};
    ThreadWorkerDialog dialog(nullptr, "Duplication");
    // The lambda refers to the fixture and to the argument map, so both must stay alive until it
    // is done. The test reads the map only after exec() has returned.
    dialog.exec(args, [&f](QMap<QString, QVariant>& map, ThreadWorker* worker) {
        // The duplicator is created here and not outside, because a Qt SQL connection may only be
        // used on the thread that opened it.
        DocumentDuplicator duplicator(f.db.get()); // on this thread's connection
        duplicator.setExcludeTableFromParcours({f.model.getNsTable("order_row")});
        duplicator.setFieldTextToChangeWhenCopy(f.model.getNsTableLocalized("item")->getField("loc_name"), PATTERN);
        duplicator.initDuplication();
        const QStringList ids = map.value("ids").toStringList();
        for (int i = 0; i < ids.size(); ++i) {
            DocumentID copy;
            // Progress is sent only after a successful copy, and the index starts at 0, hence the
            // expected texts "0 / 2" and "1 / 2".
            if (duplicator.duplicateDoc(DocumentID::fromText(ids.at(i)), copy))
                worker->emitThreadProgress(QString("Duplicate %1 / %2").arg(i).arg(ids.size()));
        }
        QStringList result;
        for (const DocumentID& id : duplicator.duplicatedIds())
            result << id.toString();
        // The map is passed by reference, so this entry is what the test later finds in args.
        map["result"] = result;
        // Has to run on the worker itself, as it closes the connection belonging to the calling
        // thread. The insert at the end of the test depends on this connection no longer holding
        // the database.
        SqliteQueryMultiThread::closeThreadConnexion(f.db.get());
    });
    LocalDatabaseGuiThread::instance()->setActiveDatabase(nullptr);

    QCOMPARE(dialog.progressTexts(), (QStringList{"Duplicate 0 / 2", "Duplicate 1 / 2"}));
    const QStringList result = args.value("result").toStringList();
    QCOMPARE(result.size(), 2);
    QCOMPARE(f.name(DocumentID::fromText(result.at(0)).sqlId(), f.en), QString("Copy (1) of product Chair"));
    QCOMPARE(f.name(DocumentID::fromText(result.at(1)).sqlId(), f.fr), QString("Copy (1) of product Lampe"));
    // The first item's two variants and their two copies; the second item has none.
    QCOMPARE(f.count("variant"), 4);
    // The worker's writes are committed and its connection released: the main thread writes on.
    QVERIFY(f.insert("category", {}) > 0);
}

// Makes the class known to the shared test runner. The moc file is included after it because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
TM_REGISTER_TEST(TestDuplicator);
#include "tst_duplicator.moc"
