/*
 * Checks the SQLite schema that LocalSqlDatabase makes from a NetSqlDatabase model: its columns,
 * tables, indexes, SQL functions and per-thread connections, and how it treats old, damaged or
 * unclosed files. Each database test builds a SchemaModel, hands its address to a LocalSqlDatabase
 * on a file in a temporary folder, calls open() and, where tables are needed, updateSchema() after
 * it, then reads the result back with plain SQL. Tests that need an existing file get one from
 * makeDatabase(), which leaves it closed so that it can be reopened, altered or damaged. No state
 * is shared between tests, and each one's model is declared before its database so that it
 * outlives it.
 */
#include "ConditionWait.h"
#include "TestMain.h"
#include "tst_schema.h"

#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableRelation.h"
#include "TableResourceFile.h"

#include "FileSnapshot.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// A small model: a main table with every column type, its localized table, a relation, a
// resource-file table, and the tables of the stock request written by hand elsewhere.
// `version` 2 adds a column to "product" and a table "brand".
class SchemaModel : public NetSqlDatabase
{
public:
    // The order of the declarations below matters: fields become columns in that order, and
    // createsExpectedColumns() compares whole ordered lists. Moving or adding a field for version
    // 1 means changing those lists too.
    explicit SchemaModel(int version = 1)
    {
        auto* category = new NetSqlTable("category", this);
        new Field(category, "label", FieldTypeDef::TypeVarchar, 64);

        // The resource-file table names "product" before that table is declared.
        // createsExactlyTheModelTables() checks that the link between the two is still found from
        // the finished model.
        new TableResourceFile(this, "product");
        new TableResourceFileGlobal(this);
        auto* product = new NetSqlTable("product", this);
        new Field(product, "stock_physical", FieldTypeDef::TypeInt);
        new Field(product, "expiry", FieldTypeDef::TypeTimestamp);
        new Field(product, "flag", FieldTypeDef::TypeBool);
        new Field(product, "description", FieldTypeDef::TypeText);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        new Field(product, "new_flag_datetime", FieldTypeDef::TypeDateTime);
        Field* reference = new Field(product, "reference", FieldTypeDef::TypeVarchar, 32);
        reference->setEnabledIndexationFT(2, 1);
        // Adds the column sqlid_fk_category_id at this point, after the reference. The other table
        // is given by name here, while the relation further down takes pointers.
        product->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));
        product->addIndex(reference, false);
        if (version >= 2) {
            // Declared in the middle of the table on purpose of no order check: version 2 tests
            // look for this column by name. The default matters because rows already in the file
            // must read 0.5 once the column is added.
            Field* weight = new Field(product, "weight", FieldTypeDef::TypeDouble);
            weight->setDefaultValue(0.5);
        }
        // This call gives the columns vc_64_import_extern_id and bool_import_modified, and the
        // next one int_reserved_position, which is why "product" ends with three columns that no
        // Field here declares.
        NetSqlTable::addFieldsImportExternal(product);
        product->addFieldIndexForOrderedElement();
        // Shares the name "product" with the main table but becomes product_loc in SQL. The links
        // to the product and to the language are added by the class, ahead of loc_name.
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
        new TableRelation(this, product, category, true);

        auto* combination = new NetSqlTable("combination", this);
        combination->addFieldForeignKeyOnTable("product", 0);
        auto* stockProduct = new NetSqlTable("stock_prod", this);
        new Field(stockProduct, "stock_physical", FieldTypeDef::TypeInt);
        stockProduct->addFieldForeignKeyOnTable("product", 0);
        auto* stockCombination = new NetSqlTable("stock_decl", this);
        new Field(stockCombination, "stock_physical", FieldTypeDef::TypeInt);
        stockCombination->addFieldForeignKeyOnTable("combination", 0);
        if (version >= 2) {
            auto* brand = new NetSqlTable("brand", this);
            new Field(brand, "name", FieldTypeDef::TypeVarchar, 64);
        }
    }
};

// Leading columns of the synchronised tables, so the expected lists are written as this list plus
// the table's own columns. The change log does not have them and spells out its full list.
const QStringList FRAMEWORK_COLUMNS = {
    "sqlid_reserved_id INTEGER",           "vc_64_reserved_unid VARCHAR(64)",
    "int_reserved_sync_id INTEGER",        "int_reserved_version_server INTEGER",
    "dt_reserved_time_creation INTEGER",   "dt_reserved_time_modification INTEGER"};

// "name TYPE" of every column, in table order.
QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    // In the rows of table_info, value 1 is the column's name and value 2 its declared type. An
    // unknown table gives no rows and a failed query returns early, so both yield an empty list,
    // which fails the callers' comparisons.
    QSqlQuery query(db);
    QStringList columns;
    if (!query.exec(QString("PRAGMA table_info(%1)").arg(table)))
        return columns;
    while (query.next())
        columns << query.value(1).toString() + " " + query.value(2).toString();
    return columns;
}


// A closed, valid database of the test model with `rows` products.
void makeDatabase(const QString& path, int rows)
{
    // The QVERIFY macros return from this helper only, not from the test that called it. A caller
    // that goes on to use the file should look at QTest::currentTestFailed() first.
    SchemaModel model;
    LocalSqlDatabase db(path, &model);
    Errorable error;
    QVERIFY2(db.open(true, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QSqlQuery query(db.database());
    // One transaction for all the inserts, as SQLite would otherwise commit each row by itself,
    // which is slow for the 1000 rows some tests ask for.
    QVERIFY(query.exec("BEGIN"));
    // Row i gets the stock i and 200 times one letter, cycling through the alphabet: id 1 has
    // stock 0 and "aaa...", id 2 has stock 1 and "bbb...". updateAddsColumnsAndKeepsRows() relies
    // on this pattern, and the length gives the file enough pages to damage.
    for (int i = 0; i < rows; ++i) {
        QVERIFY(query.exec(QString("INSERT INTO product (int_stock_physical, txt_description) VALUES (%1, '%2')")
                               .arg(i)
                               .arg(QString(200, QChar('a' + i % 26)))));
    }
    QVERIFY(query.exec("COMMIT"));
    // Drops the last statement before closing, since a query still alive would keep the connection
    // in use.
    query = QSqlQuery();
    db.close();
    // SQLite folds the -wal file into the database and deletes it when the last connection closes.
    // Its absence shows that the main file holds everything by itself, which the tests that damage
    // the file depend on.
    QVERIFY(!QFile::exists(path + "-wal"));
}

QVariant selectOne(const QSqlDatabase& db, const QString& expression, QString* error = nullptr)
{
    // The expression is put straight after SELECT, so it may carry its own FROM and WHERE. Failure
    // or an empty result gives an invalid QVariant, whereas an SQL NULL gives a valid one that is
    // null; sqlFunctions() needs that difference. `error` is written only on failure.
    QSqlQuery query(db);
    if (!query.exec("SELECT " + expression) || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return QVariant(QVariant::Invalid);
    }
    return query.value(0);
}

} // namespace

void TestSchema::createsExpectedColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");

    // A column's name is its type's prefix, then the model's name: "reference", a varchar of 32,
    // becomes vc_32_reference VARCHAR(32). The length is part of the name, so another length in
    // the model means another column. Booleans and times are all stored as INTEGER.
    QTest::newRow("main table, every type") << "product"
        << FRAMEWORK_COLUMNS + QStringList{
               "int_stock_physical INTEGER", "ts_expiry INTEGER", "bool_flag INTEGER", "txt_description TEXT",
               "dbl_price REAL", "dt_new_flag_datetime INTEGER", "vc_32_reference VARCHAR(32)",
               "sqlid_fk_category_id INTEGER", "vc_64_import_extern_id VARCHAR(64)", "bool_import_modified INTEGER",
               "int_reserved_position INTEGER"};
    QTest::newRow("localized table") << "product_loc"
        << FRAMEWORK_COLUMNS + QStringList{"sqlid_fk_product_id INTEGER", "sqlid_fk_system_lang_id INTEGER",
                                           "vc_128_loc_name VARCHAR(128)"};
    QTest::newRow("relation") << "rel_product_category"
        << FRAMEWORK_COLUMNS + QStringList{"sqlid_fk_product_id INTEGER", "sqlid_fk_category_id INTEGER"};
    QTest::newRow("resource files") << "product_res_file"
        << FRAMEWORK_COLUMNS + QStringList{
               "sqlid_fk_product_id INTEGER", "vc_1024_path VARCHAR(1024)", "vc_255_file_name VARCHAR(255)",
               "vc_64_md5 VARCHAR(64)", "int_file_size INTEGER", "int_progress_server INTEGER",
               "int_progress_local INTEGER", "vc_64_key_res_file VARCHAR(64)", "int_reserved_position INTEGER"};
    QTest::newRow("global resource files") << "global_res_file"
        << FRAMEWORK_COLUMNS + QStringList{
               "vc_1024_path VARCHAR(1024)", "vc_255_file_name VARCHAR(255)", "vc_64_md5 VARCHAR(64)",
               "int_file_size INTEGER", "int_progress_server INTEGER", "int_progress_local INTEGER",
               "vc_64_key_res_file VARCHAR(64)", "int_reserved_position INTEGER"};
    QTest::newRow("languages") << "system_lang"
        << FRAMEWORK_COLUMNS + QStringList{"vc_16_lang_code VARCHAR(16)", "vc_64_import_extern_id VARCHAR(64)",
                                           "bool_import_modified INTEGER", "int_reserved_position INTEGER"};
    QTest::newRow("generated code") << "system_gencode"
        << FRAMEWORK_COLUMNS + QStringList{"int_type_processor INTEGER", "int_type_group INTEGER",
                                           "vc_255_keyfile VARCHAR(255)", "vc_64_unid_gencode VARCHAR(64)",
                                           "txt_source_code TEXT", "int_reserved_position INTEGER"};
    QTest::newRow("generated code, localized") << "system_gencode_loc"
        << FRAMEWORK_COLUMNS + QStringList{"sqlid_fk_system_gencode_id INTEGER", "sqlid_fk_system_lang_id INTEGER",
                                           "vc_255_loc_name VARCHAR(255)", "txt_loc_source_code TEXT"};
    QTest::newRow("e-mail pooling") << "system_email_pooling"
        << FRAMEWORK_COLUMNS + QStringList{"vc_255_recipient VARCHAR(255)", "txt_subject TEXT", "txt_body TEXT",
                                           "int_state INTEGER"};
    // The one table here without the framework columns. Since its list does not start with
    // sqlid_reserved_id, the test also expects it to have no AUTOINCREMENT key.
    QTest::newRow("change log") << "system_change_log"
        << QStringList{"vc_128_table_name VARCHAR(128)", "int_row_id INTEGER", "vc_64_unid VARCHAR(64)",
                       "int_operation INTEGER", "dt_time INTEGER", "int_sequence INTEGER"};
}

// Runs once for each row of the data function, each time on a new database, and compares names,
// types and order at once.
void TestSchema::createsExpectedColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QTemporaryDir dir;
    SchemaModel model;
    LocalSqlDatabase db(dir.filePath("db.sqlite"), &model);
    Errorable error;
    QVERIFY2(db.open(true, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QCOMPARE(columnsOf(db.database(), table), columns);

    // The row id is the primary key and ids are never reused.
    QVERIFY(db.database().exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(table)).lastError().type() == QSqlError::NoError);
    // sqlite_master keeps the text of the CREATE TABLE statement. The comparison works both ways:
    // a table starting with sqlid_reserved_id must have the AUTOINCREMENT key, and a table without
    // that column must not.
    const QString sql = selectOne(db.database(), QString("sql FROM sqlite_master WHERE name = '%1'").arg(table)).toString();
    QCOMPARE(sql.contains("PRIMARY KEY AUTOINCREMENT"), columns.first().startsWith("sqlid_reserved_id"));
}

// Compares the model's list of tables with those in the file in both directions, so a table that
// is missing and one too many both fail.
void TestSchema::createsExactlyTheModelTables()
{
    QTemporaryDir dir;
    SchemaModel model;
    // Collected before the database is opened, from the model alone. The checks that follow look
    // up tables by their model name ("product") and compare SQL names, so they cover the
    // translation from one to the other.
    QStringList modelTables;
    for (const Table* table : model.tables())
        modelTables << table->sqlName();
    // The framework's tables come first, in this order.
    QCOMPARE(modelTables.mid(0, 5), (QStringList{"system_lang", "system_gencode", "system_gencode_loc",
                                                 "system_email_pooling", "system_change_log"}));
    QVERIFY(model.getNsTableLocalized("product"));
    QCOMPARE(model.getNsTableLocalized("product")->fieldMainId()->sqlName(), QString("sqlid_fk_product_id"));
    QCOMPARE(TableResourceFile::tableAttachFile(model.getTable("product")), model.getTable("product_res_file"));
    QCOMPARE(model.getNsTable("product")->syncId()->sqlNameWithTable(), QString("product.sqlid_reserved_id"));

    LocalSqlDatabase db(dir.filePath("db.sqlite"), &model);
    Errorable error;
    QVERIFY2(db.open(true, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QSqlQuery query(db.database());
    // Besides the keyword search's full-text index (an FTS5 table and its own tables) and the
    // file's state, which records the folding the index was made with, and the marks of changes
    // made by other programs with the table telling the program's own writes.
    QVERIFY(query.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'system_fts_index%'"
                       " AND name <> '" + LocalSqlDatabase::MAKING_TABLE + "' AND name NOT IN ('changes_to_record', 'own_writes')"));
    QStringList created;
    while (query.next())
        created << query.value(0).toString();
    // The file lists tables in the order they were created, which need not be the model's order,
    // so both lists are sorted. This has to come after the check above on the first five names,
    // which depends on the model's order.
    created.sort();
    modelTables.sort();
    QCOMPARE(created, modelTables);

    // A framework table that the model declares again takes the model's place, once.
    SchemaModel again;
    // The constructor registers the table in the model by itself. The earlier entry must go: the
    // new one is last in the list and the name is counted once.
    new TableEmailPooling(&again);
    QCOMPARE(again.tables().last()->name(), TableEmailPooling::TABLE_NAME);
    int count = 0;
    for (const Table* table : again.tables())
        count += table->name() == TableEmailPooling::TABLE_NAME;
    QCOMPARE(count, 1);
}

// Uniqueness is on the pair of product and language. (1,1), (1,2) and (2,1) are accepted because
// each differs in one of the two, and only the second (1,1) is refused.
void TestSchema::localizedRowIsUniquePerLanguage()
{
    QTemporaryDir dir;
    SchemaModel model;
    LocalSqlDatabase db(dir.filePath("db.sqlite"), &model);
    Errorable error;
    QVERIFY2(db.open(true, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QSqlQuery query(db.database());
    const QString insert = "INSERT INTO product_loc (sqlid_fk_product_id, sqlid_fk_system_lang_id, vc_128_loc_name) "
                           "VALUES (%1, %2, 'x')";
    QVERIFY(query.exec(insert.arg(1).arg(1)));
    QVERIFY(query.exec(insert.arg(1).arg(2)));
    QVERIFY(query.exec(insert.arg(2).arg(1)));
    QVERIFY(!query.exec(insert.arg(1).arg(1)));
    // Foreign keys are not enforced: a row may arrive before its parent.
    QVERIFY(query.exec("INSERT INTO combination (sqlid_fk_product_id) VALUES (999)"));
}

// Runs a stock request whose table and column names are typed by hand, so a change in how SQL
// names are derived from the model makes it fail here.
void TestSchema::handWrittenSqlMatchesNames()
{
    QTemporaryDir dir;
    SchemaModel model;
    LocalSqlDatabase db(dir.filePath("db.sqlite"), &model);
    Errorable error;
    QVERIFY2(db.open(true, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QSqlQuery query(db.database());
    // Ids are set explicitly so that the rows below can refer to them. Product 1 has two
    // combinations and no stock of its own; product 2 has its own stock and no combination.
    QVERIFY(query.exec("INSERT INTO product (sqlid_reserved_id) VALUES (1), (2)"));
    QVERIFY(query.exec("INSERT INTO combination (sqlid_reserved_id, sqlid_fk_product_id) VALUES (10, 1), (11, 1)"));
    QVERIFY(query.exec("INSERT INTO stock_decl (int_stock_physical, sqlid_fk_combination_id) VALUES (3, 10), (4, 11)"));
    QVERIFY(query.exec("INSERT INTO stock_prod (int_stock_physical, sqlid_fk_product_id) VALUES (7, 2)"));
    // The sum over no rows is NULL, and ifnull then falls back to the product's own stock.
    const QString totalStock =
        "SELECT ifnull((select SUM(stock_decl.int_stock_physical) from combination,stock_decl where "
        "combination.sqlid_reserved_id = stock_decl.sqlid_fk_combination_id AND combination.sqlid_fk_product_id = %id% ),"
        "(select stock_prod.int_stock_physical from stock_prod where stock_prod.sqlid_fk_product_id = %id% ))";
    // Both paths give 7: product 1 sums its combinations, 3 + 4, and product 2, without any, takes
    // the 7 from stock_prod.
    for (const auto& expected : {qMakePair(1, 7), qMakePair(2, 7)}) {
        QString sql = totalStock;
        sql.replace("%id%", QString::number(expected.first));
        QVERIFY2(query.exec(sql) && query.next(), qPrintable(query.lastError().text()));
        QCOMPARE(query.value(0).toInt(), expected.second);
    }
}

// Opens a version 1 file with the version 2 model, then the resulting file with version 1 again,
// to show that an update in either direction loses no data.
void TestSchema::updateAddsColumnsAndKeepsRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    makeDatabase(path, 3);
    if (QTest::currentTestFailed())
        return;

    SchemaModel newer(2);
    LocalSqlDatabase db(path, &newer);
    Errorable error;
    // Opened with false, as the file must already be there; a database newly created here would
    // make the checks on kept rows meaningless.
    QVERIFY2(db.open(false, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QVERIFY(columnsOf(db.database(), "product").contains("dbl_weight REAL"));
    QCOMPARE(columnsOf(db.database(), "brand"), FRAMEWORK_COLUMNS + QStringList{"vc_64_name VARCHAR(64)"});
    QSqlQuery query(db.database());
    QVERIFY(query.exec("SELECT sqlid_reserved_id, int_stock_physical, substr(txt_description, 1, 1), dbl_weight "
                       "FROM product ORDER BY sqlid_reserved_id"));
    // Row i has the id i + 1, because ids start at 1 while makeDatabase() counts from 0. For i = 2
    // that is id 3, stock 2 and letter "c".
    for (int i = 0; i < 3; ++i) {
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), i + 1);
        QCOMPARE(query.value(1).toInt(), i);
        QCOMPARE(query.value(2).toString(), QString(QChar('a' + i)));
        QCOMPARE(query.value(3).toDouble(), 0.5); // the new column's default
    }
    QVERIFY(!query.next());
    // Nothing left to do the second time.
    QVERIFY2(db.updateSchema(&error), qPrintable(error.errorMessage()));

    // An older model on the newer file: the extra column and table stay with their data.
    query = QSqlQuery();
    // Closed before the older model opens the same file, so that it meets a finished file and not
    // one in use.
    db.close();
    SchemaModel older(1);
    LocalSqlDatabase again(path, &older);
    QVERIFY2(again.open(false, &error) && again.updateSchema(&error), qPrintable(error.errorMessage()));
    // Three rows at the default 0.5 add up to 1.5, so the column unknown to this model is still
    // there with its values.
    QCOMPARE(selectOne(again.database(), "SUM(dbl_weight) FROM product").toDouble(), 1.5);
}

// A unique index cannot be created over duplicate values, so the update has to hand out missing
// unids and replace repeated ones first. This test prepares such a file and checks the unids, the
// log, the triggers and the index afterwards.
void TestSchema::updateGivesUnidsBeforeUniqueIndex()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    makeDatabase(path, 0);
    if (QTest::currentTestFailed())
        return;
    // A database of an older version: "product" without its unid index nor the triggers marking
    // changes made elsewhere, rows without a unid or sharing one, and "brand" made before it had
    // a unid column.
    {
        // updateSchema() is left out here, as it belongs to the newer model below. The block ends
        // the query and this database before the file is opened again.
        SchemaModel model;
        LocalSqlDatabase db(path, &model);
        Errorable error;
        QVERIFY2(db.open(false, &error), qPrintable(error.errorMessage()));
        QSqlQuery query(db.database());
        // The order counts: the index must go before the insert, which repeats 'dup', and the
        // triggers before it too, so that these rows are not marked as changes. The table is
        // empty, so the rows get ids 1 to 7: NULL, '', dup, ok, dup, '', dup.
        for (const char* sql : {"DROP INDEX uidx_product_vc_64_reserved_unid", "DROP TRIGGER product_change_insert",
                                "DROP TRIGGER product_change_update", "DROP TRIGGER product_change_delete",
                                "DROP TRIGGER product_change_replace", "DROP TRIGGER product_change_keys",
                                "INSERT INTO product (vc_64_reserved_unid) VALUES (NULL), (''), ('dup'), ('ok'), "
                                "('dup'), (''), ('dup')",
                                "CREATE TABLE brand (sqlid_reserved_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "vc_64_name VARCHAR(64))",
                                "INSERT INTO brand (vc_64_name) VALUES ('a'), ('b')"})
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

    SchemaModel newer(2);
    LocalSqlDatabase db(path, &newer);
    Errorable error;
    QVERIFY2(db.open(false, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    QSqlQuery query(db.database());
    // Maps row id to unid. It reuses the outer query, so no other result may be half read when it
    // is called. A failed request gives an empty map, which the size checks below catch.
    auto unidsOf = [&](const QString& table) {
        QMap<int, QString> unids;
        if (query.exec(QString("SELECT sqlid_reserved_id, vc_64_reserved_unid FROM %1").arg(table))) {
            while (query.next())
                unids.insert(query.value(0).toInt(), query.value(1).toString());
        }
        return unids;
    };
    const QMap<int, QString> products = unidsOf("product");
    const QMap<int, QString> brands = unidsOf("brand");
    QCOMPARE(products.size(), 7);
    QCOMPARE(brands.size(), 2);
    // The first row of a shared unid keeps it, as does a row of its own.
    QCOMPARE(products.value(3), QString("dup"));
    QCOMPARE(products.value(4), QString("ok"));
    // Seven products and two brands must give nine different unids, so they are unique across the
    // two tables and not only within each.
    QSet<QString> distinct;
    for (const QString& unid : products.values() + brands.values()) {
        QVERIFY(!unid.isEmpty());
        distinct.insert(unid);
    }
    QCOMPARE(distinct.size(), 9);

    // Each row given a unid is in the change log with it, and only those.
    QStringList logged;
    QVERIFY(query.exec("SELECT vc_128_table_name, int_row_id, vc_64_unid, int_operation FROM system_change_log "
                       "ORDER BY vc_128_table_name, int_row_id"));
    while (query.next()) {
        const QString table = query.value(0).toString();
        const int row = query.value(1).toInt();
        // The logged unid is compared with the one now in the row, so logging the old or empty
        // value would fail.
        QCOMPARE(query.value(2).toString(), (table == "brand" ? brands : products).value(row));
        QCOMPARE(query.value(3).toInt(), int(TableChangeLog::OPERATION_UPDATE));
        logged << table + ":" + QString::number(row);
    }
    // Products 3 and 4 are absent as they kept their unids. Rows 1, 2 and 6 had none, and 5 and 7
    // repeated the "dup" of row 3.
    QCOMPARE(logged, (QStringList{"brand:1", "brand:2", "product:1", "product:2", "product:5", "product:6",
                                  "product:7"}));

    // The older file marks the changes made elsewhere from now on.
    QCOMPARE(selectOne(db.database(), "COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'product\\_change\\_%' "
                                      "ESCAPE '\\'").toInt(), 5);
    // Every synchronised table has its unique unid index now.
    for (const NetSqlTable* table : newer.nsTables()) {
        const QString sql = selectOne(db.database(), QString("sql FROM sqlite_master WHERE type = 'index' AND name = "
                                                             "'uidx_%1_vc_64_reserved_unid'").arg(table->sqlName()))
                                .toString();
        QVERIFY2(sql.startsWith("CREATE UNIQUE INDEX"), qPrintable(table->sqlName()));
    }
    // The index must not only exist but also work: 'ok' belongs to row 4, so a second one is
    // refused.
    QVERIFY(!query.exec("INSERT INTO product (vc_64_reserved_unid) VALUES ('ok')"));

    // A later update leaves the unids and the log as they are.
    QVERIFY2(db.updateSchema(&error), qPrintable(error.errorMessage()));
    QCOMPARE(unidsOf("product"), products);
    // Still the seven entries listed above. An update that logged or renewed unids on each run
    // would make every opening look like a change.
    QCOMPARE(selectOne(db.database(), "COUNT(*) FROM system_change_log").toInt(), logged.size());
}

// Each row names a way to spoil the file and the error expected for it. The codes are stored as
// int and cast back to OpenError in the test.
void TestSchema::refusesBadFilesUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("not a database") << "text" << int(LocalSqlDatabase::ERROR_NOT_A_DATABASE);
    // SQLite itself takes an empty file for a new database, so refusing it has to be an explicit
    // decision of open().
    QTest::newRow("empty file") << "empty" << int(LocalSqlDatabase::ERROR_NOT_A_DATABASE);
    QTest::newRow("folder in place of the file") << "folder" << int(LocalSqlDatabase::ERROR_NOT_A_DATABASE);
    QTest::newRow("truncated") << "truncated" << int(LocalSqlDatabase::ERROR_DAMAGED);
    QTest::newRow("damaged pages") << "damaged" << int(LocalSqlDatabase::ERROR_DAMAGED);
    QTest::newRow("read-only folder") << "readonly" << int(LocalSqlDatabase::ERROR_READ_ONLY);
    QTest::newRow("read-only file") << "readonlyfile" << int(LocalSqlDatabase::ERROR_READ_ONLY);
    QTest::newRow("missing file") << "missing" << int(LocalSqlDatabase::ERROR_FILE_MISSING);
    QTest::newRow("missing folder") << "nofolder" << int(LocalSqlDatabase::ERROR_FOLDER_MISSING);
}

// Prepares the bad file, takes a snapshot of the folder, and expects open() to fail with the right
// error while leaving everything in the folder as it was.
void TestSchema::refusesBadFilesUntouched()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QTemporaryDir root;
    const QString folder = root.filePath("project");
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + "/db.sqlite";

    if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name;price\nshirt;12.50\nthis is a spreadsheet export, not a database\n");
    } else if (kind == "empty") {
        // Opening for writing is enough to create the file with no bytes in it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "truncated" || kind == "damaged") {
        makeDatabase(path, 1000);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Makes sure there are enough pages for the cut or the overwrite to hit real content. A
        // thousand rows of 200 characters are at least 200,000 bytes, above the 122,880 asked for
        // here.
        QVERIFY(file.size() > 30 * 4096);
        if (kind == "truncated") {
            QVERIFY(file.resize(file.size() / 3));
        } else {
            // Overwrites 8192 bytes in the middle without changing the size, so the header at the
            // start stays valid and the damage is only found by reading further.
            file.seek(file.size() / 2);
            file.write(QByteArray(8192, '\x5a'));
        }
    } else if (kind == "readonly") {
        makeDatabase(path, 2);
        // The file itself stays as it was; it is the folder that takes no new files, and SQLite in
        // WAL mode needs to create its -wal file there.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
    } else if (kind == "readonlyfile") {
        makeDatabase(path, 2);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    } else if (kind == "nofolder") {
        // Neither this folder nor the file exists, unlike "missing", which has no branch here
        // because its folder was made above and only the file is absent.
        path = root.filePath("nowhere/db.sqlite");
    }
    // Taken after all the preparation, permissions included, and over the root folder, so that a
    // stray file or a newly made folder would show up as well.
    const QStringList before = fileSnapshot(root.path());

    SchemaModel model;
    LocalSqlDatabase db(path, &model);
    Errorable error;
    QVERIFY(!db.open(false, &error));
    QVERIFY(!db.isOpen());
    QVERIFY(!error.errorMessage().isEmpty());
    QVERIFY2(error.lastError().is(LocalSqlDatabase::OpenError(code)), qPrintable(error.errorMessage()));
    QCOMPARE(fileSnapshot(root.path()), before);

    // Asking to create does not write over a refused file either.
    if (kind != "missing" && kind != "nofolder" && kind != "empty") {
        QVERIFY(!db.open(true, &error));
        QCOMPARE(fileSnapshot(root.path()), before);
    }
    // Gives the folder its write permission back, without which the temporary directory could not
    // delete what is inside.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSchema::wholeFileReadWhenNotClosedCleanly_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<bool>("refused");
    // Pages damaged behind the program's back, the file's size and time kept: a clean close
    // leaves nothing to read again at open (which stays quick on a large file)...
    QTest::newRow("closed cleanly") << "nothing" << false;
    // ...unless a journal stays beside it (the program stopped) or the file was written since.
    QTest::newRow("journal left") << "journal" << true;
    QTest::newRow("written since") << "written" << true;
}

// Damages one page of rows and sees whether open() notices. The three cases differ only in the
// file's time and in a -wal file beside it, so the result depends on those signs and not on the
// damage.
void TestSchema::wholeFileReadWhenNotClosedCleanly()
{
    QFETCH(QString, since);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    makeDatabase(path, 1000);
    if (QTest::currentTestFailed())
        return;
    // A page of rows in the middle of the table (the schema's pages, damaged, would keep any
    // opening from reading the file).
    long long page = 0;
    long long pageSize = 0;
    {
        // A plain Qt connection, so that finding the page does not go through the class being
        // tested.
        QSqlDatabase plain = QSqlDatabase::addDatabase("QSQLITE", "pages");
        plain.setDatabaseName(path);
        QVERIFY(plain.open());
        pageSize = selectOne(plain, "page_size FROM pragma_page_size()").toLongLong();
        // dbstat is an optional SQLite table listing the pages each table uses. The offset is half
        // the number of leaf pages: with 60 of them, 30 are skipped and the 31st is taken. If
        // dbstat is not available the result reads as 0 and the check on `page` below fails.
        page = selectOne(plain, "pageno FROM dbstat WHERE name = 'product' AND pagetype = 'leaf' ORDER BY pageno "
                                "LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM dbstat WHERE name = 'product' AND pagetype = 'leaf')")
                   .toLongLong();
        plain.close();
    }
    // The connection may be removed only once no QSqlDatabase refers to it any more, which is why
    // `plain` lives in the block above.
    QSqlDatabase::removeDatabase("pages");
    // Page 1 holds the file header and the start of the schema, so it must not be the one damaged.
    QVERIFY(page > 1 && pageSize > 0);
    // Has to be read before the damage is written, as it is the time put back afterwards.
    const QDateTime written = QFileInfo(path).lastModified();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page 40 of 4096 bytes starts at byte 39 * 4096 = 159744.
        // Exactly one page is overwritten, which keeps the file's size.
        file.seek((page - 1) * pageSize);
        file.write(QByteArray(int(pageSize), '\x5a'));
        // Flushed before the time is set; bytes still in the buffer would be written later and
        // move the time again.
        QVERIFY(file.flush());
        // The time is put back in the "journal" case too, so that there the -wal file is the only
        // sign left.
        if (since != "written")
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    if (since == "journal") {
        // Zero bytes hold no change that SQLite could replay. What counts is that the file is
        // there.
        QFile journal(path + "-wal");
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(64, '\0'));
    }
    SchemaModel model;
    LocalSqlDatabase db(path, &model);
    Errorable error;
    // When no refusal is expected, open() must succeed although the page is damaged: that proves
    // the file was not read through.
    QVERIFY2(db.open(false, &error) == !refused, qPrintable(error.errorMessage()));
    if (refused)
        QVERIFY2(error.lastError().is(LocalSqlDatabase::ERROR_DAMAGED), qPrintable(error.errorMessage()));
    db.close();
}

void TestSchema::opensDatabaseLeftByCrash()
{
    // Files copied while the database was open: the rows are only in the -wal file.
    QTemporaryDir dir;
    const QString path = dir.filePath("db.sqlite");
    const QString copy = dir.filePath("copy.sqlite");
    makeDatabase(path, 0);
    if (QTest::currentTestFailed())
        return;
    SchemaModel model;
    Errorable error;
    {
        LocalSqlDatabase db(path, &model);
        QVERIFY2(db.open(false, &error), qPrintable(error.errorMessage()));
        QSqlQuery query(db.database());
        QVERIFY(query.exec("INSERT INTO product (int_stock_physical) VALUES (1), (2), (3)"));
        // Both files are copied while the database is open, since closing it would fold the -wal
        // file into the main one and remove it. The copies are what a stopped program would leave.
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(QFile::copy(path + "-wal", copy + "-wal"));
    }
    LocalSqlDatabase recovered(copy, &model);
    QVERIFY2(recovered.open(false, &error), qPrintable(error.errorMessage()));
    // Written into the file by the check, which a large project waits for in its box: the
    // opened connection has no -wal to read nor to write back at its first commit.
    QCOMPARE(QFileInfo(copy + "-wal").size(), 0);
    QCOMPARE(selectOne(recovered.database(), "SUM(int_stock_physical) FROM product").toInt(), 6);
}

void TestSchema::sqlFunctions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // A default QVariant is null, and the test looks only at isNull() for these rows, so it stands
    // for an SQL NULL result.
    const QVariant null;
    QTest::newRow("format grouping") << "FORMAT(1234567.891, 2)" << QVariant("1,234,567.89");
    QTest::newRow("format integer") << "FORMAT(1234567, 2)" << QVariant("1,234,567.00");
    QTest::newRow("format no decimals") << "FORMAT(1000, 0)" << QVariant("1,000");
    QTest::newRow("format three digits") << "FORMAT(100, 0)" << QVariant("100");
    // Halves go away from zero: 2.5 gives 3, where rounding to even would give 2, and -0.5 gives
    // -1.
    QTest::newRow("format half up") << "FORMAT(2.5, 0)" << QVariant("3");
    QTest::newRow("format half away from zero") << "FORMAT(-0.5, 0)" << QVariant("-1");
    // The nearest double to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected 1.01 requires rounding the number as it is written in decimal.
    QTest::newRow("format decimal literal half") << "FORMAT(1.005, 2)" << QVariant("1.01");
    QTest::newRow("format negative") << "FORMAT(-1234.5678, 3)" << QVariant("-1,234.568");
    // The carry runs through all the digits and adds one, so the separators must be placed after
    // rounding, not before.
    QTest::newRow("format carry") << "FORMAT(999999.995, 2)" << QVariant("1,000,000.00");
    // A negative number of decimals counts as zero and does not round to tens: 12.7 gives 13, not
    // 10.
    QTest::newRow("format negative decimals") << "FORMAT(12.7, -1)" << QVariant("13");
    QTest::newRow("format small") << "FORMAT(0.0001, 3)" << QVariant("0.000");
    QTest::newRow("format large") << "FORMAT(1e20, 0)" << QVariant("100,000,000,000,000,000,000");
    QTest::newRow("format text number") << "FORMAT('12.345', 2)" << QVariant("12.35");
    QTest::newRow("format text") << "FORMAT('abc', 1)" << QVariant("0.0");
    QTest::newRow("format null number") << "FORMAT(NULL, 2)" << null;
    QTest::newRow("format null decimals") << "FORMAT(1, NULL)" << null;
    QTest::newRow("concat") << "CONCAT('a', 'b', 'c')" << QVariant("abc");
    QTest::newRow("concat numbers") << "CONCAT('x', 1, 2.5)" << QVariant("x12.5");
    // One NULL argument makes the whole result NULL; it is not skipped as an empty string would
    // be.
    QTest::newRow("concat null") << "CONCAT('a', NULL, 'b')" << null;
    QTest::newRow("concat of format") << "CONCAT(FORMAT(1234.5, 2), ' EUR')" << QVariant("1,234.50 EUR");
}

void TestSchema::sqlFunctions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    QTemporaryDir dir;
    SchemaModel model;
    LocalSqlDatabase db(dir.filePath("db.sqlite"), &model);
    Errorable error;
    // No updateSchema() here: the functions belong to the connection and must work as soon as the
    // file is open, without any table.
    QVERIFY2(db.open(true, &error), qPrintable(error.errorMessage()));
    QString sqlError;
    const QVariant value = selectOne(db.database(), expression, &sqlError);
    // Tells a request that failed, which gives an invalid value, from one that returned NULL,
    // which is valid. Without this check a missing function would pass in the rows expecting NULL.
    QVERIFY2(value.isValid(), qPrintable(sqlError));
    QCOMPARE(value.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(value.toString(), expected.toString());
}

// A Qt SQL connection may be used only in the thread that created it, so database() has to give
// each thread its own. The test checks that these are set up like the main one and go away with
// their threads.
void TestSchema::connectionsPerThread()
{
    QTemporaryDir dir;
    SchemaModel model;
    LocalSqlDatabase db(dir.filePath("db.sqlite"), &model);
    Errorable error;
    QVERIFY2(db.open(true, &error) && db.updateSchema(&error), qPrintable(error.errorMessage()));
    const QString mainName = db.database().connectionName();
    QSqlQuery pragma(db.database());
    QVERIFY(pragma.exec("PRAGMA journal_mode") && pragma.next());
    QCOMPARE(pragma.value(0).toString(), QString("wal"));
    QVERIFY(pragma.exec("PRAGMA busy_timeout") && pragma.next());
    QCOMPARE(pragma.value(0).toInt(), SqliteQueryMultiThread::BUSY_TIMEOUT_MS);
    pragma = QSqlQuery();

    QString workerName;
    QString workerResult;
    // The thread reports through the two captured strings. They are read only after wait() has
    // returned, so they need no lock; if initQuery() fails, workerName stays empty and the check
    // below fails.
    QScopedPointer<QThread> worker(QThread::create([&] {
        QSqlQuery query;
        if (!SqliteQueryMultiThread::initQuery(query, &db))
            return;
        workerName = db.database().connectionName();
        if (query.exec("INSERT INTO product (int_stock_physical) VALUES (5)") &&
            query.exec("SELECT FORMAT(SUM(int_stock_physical) * 1000.5, 1) FROM product") && query.next())
            workerResult = query.value(0).toString();
        // The query is released before the connection is closed, as it would still be using it.
        query = QSqlQuery();
        SqliteQueryMultiThread::closeThreadConnexion(&db);
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QVERIFY(!workerName.isEmpty());
    QVERIFY(workerName != mainName);
    QVERIFY(!QSqlDatabase::contains(workerName));
    // 5 * 1000.5 = 5002.5, written with a separator: FORMAT must therefore be registered on the
    // worker's connection too, not only on the main one.
    QCOMPARE(workerResult, QString("5,002.5"));
    // The main connection sees the worker's row.
    QCOMPARE(selectOne(db.database(), "COUNT(*) FROM product").toInt(), 1);

    // A thread that ends without closing its connection still releases it.
    QString forgottenName;
    // Asking for database() is enough to give the new thread a connection; this one never calls
    // closeThreadConnexion().
    QScopedPointer<QThread> forgetful(QThread::create([&] { forgottenName = db.database().connectionName(); }));
    forgetful->start();
    QVERIFY(forgetful->wait(10000));
    QVERIFY(!forgottenName.isEmpty());
    TM_TRY_VERIFY(!QSqlDatabase::contains(forgottenName));

    // A second database of the same file gets connections of its own.
    LocalSqlDatabase other(dir.filePath("db.sqlite"), &model);
    QVERIFY2(other.open(false, &error), qPrintable(error.errorMessage()));
    // Both are asked for in the same thread and for the same file, so connections must be told
    // apart by database object as well as by thread.
    QVERIFY(other.database().connectionName() != db.database().connectionName());
    other.close();
    db.close();
    // SQLite deletes the -wal file only when the last connection to the file closes, so this also
    // shows that none of the connections made above, the threads' included, was left open.
    QVERIFY(!QFile::exists(dir.filePath("db.sqlite-wal")));
}

TM_REGISTER_TEST(TestSchema);
