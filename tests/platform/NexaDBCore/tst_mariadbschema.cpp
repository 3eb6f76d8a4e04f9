#include "MissingPart.h"
#include "TestRegistry.h"

#include "MariaDbDialect.h"
#include "MariaDbSchemaCheck.h"
#include "MariaDbServer.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SqlSynchroContext.h"
#include "SystemTables.h"
#include "TableRelation.h"

#include <QtTest>

namespace {

const QString LONG_TABLE = QStringLiteral("customer_password_reset_request_history_archive");

// A parent and its localized table, a self-reference, a relation, a key on a table the model
// does not declare, a local-only table, names long enough to need shortening and defaults
// that need escaping.
class ServerModel : public NetSqlDatabase
{
public:
    ServerModel()
    {
        auto* category = new NetSqlTable("category", this);
        new Field(category, "label", FieldTypeDef::TypeVarchar, 64);
        category->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL), "parent_id");

        auto* product = new NetSqlTable("product", this);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        new Field(product, "description", FieldTypeDef::TypeText);
        new Field(product, "flag", FieldTypeDef::TypeBool);
        new Field(product, "expiry", FieldTypeDef::TypeDateTime);
        Field* reference = new Field(product, "reference", FieldTypeDef::TypeVarchar, 32);
        Field* note = new Field(product, "note", FieldTypeDef::TypeVarchar, 64);
        note->setDefaultValue(QStringLiteral("it's a \\ back"));
        product->addIndex(reference, true);
        product->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));
        NetSqlTable::addFieldsImportExternal(product);
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
        new TableRelation(this, product, category, true);

        auto* history = new NetSqlTable(LONG_TABLE, this);
        Field* first = new Field(history, "requested_from_address_of_the_customer", FieldTypeDef::TypeVarchar, 255);
        Field* second = new Field(history, "requested_with_the_browser_named", FieldTypeDef::TypeVarchar, 255);
        history->addIndex({first, second}, false);
        history->addIndex({second, first}, false);
        history->addFieldForeignKeyOnTable("warehouse", ForeignKey::ON_DELETE(ForeignKey::CASCADE));

        auto* localOnly = new Table("local_cache", this);
        new Field(localOnly, "payload", FieldTypeDef::TypeText);
    }
};

} // namespace

// The MariaDB schema of a model, applied to a private server.
class TestMariaDbSchema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void appliesWholeSchema();
    void serverKeepsTheModelRules();

private:
    MariaDbServer mServer;
    ServerModel mModel;
    SqlSynchroContext mContext{QStringLiteral("s1")};
};

void TestMariaDbSchema::initTestCase()
{
    QString why;
    if (!mServer.start(&why))
        TM_MISSING(qPrintable(QStringLiteral("MariaDB server can't start: ") + why));
}

void TestMariaDbSchema::cleanupTestCase()
{
    mServer.stop();
}

void TestMariaDbSchema::appliesWholeSchema()
{
    const QString problem = applyAndCheckMariaDbSchema(mServer, mModel, "whole", &mContext);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Long names were shortened, deterministically and without collision.
    const Table* history = mModel.getTable(LONG_TABLE);
    QStringList names;
    for (const Table::Index& index : SqlDialect::indexesOf(history)) {
        QVERIFY(MariaDbDialect::indexName(history, index).length() <= MariaDbDialect::MAX_IDENTIFIER_LENGTH);
        QCOMPARE(MariaDbDialect::indexName(history, index), MariaDbDialect::indexName(history, index));
        names << MariaDbDialect::indexName(history, index);
    }
    QVERIFY(SqlDialect::fullIndexName(history, history->indexes().first()).length() > 64);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QVERIFY(names.contains(MariaDbDialect::shortName(SqlDialect::fullIndexName(history, history->indexes().first()))));
    QCOMPARE(names.first().length(), MariaDbDialect::MAX_IDENTIFIER_LENGTH);

    // Money as an exact decimal, dates as the framework's msecs.
    QCOMPARE(mServer.rows("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'whole' "
                          "AND TABLE_NAME = 's1_product' AND COLUMN_NAME IN ('dbl_price', 'dt_expiry', "
                          "'sqlid_reserved_id') ORDER BY COLUMN_NAME"),
             (QStringList{"dbl_price\tdecimal(20,6)", "dt_expiry\tbigint(20)", "sqlid_reserved_id\tbigint(20)"}));
}

void TestMariaDbSchema::serverKeepsTheModelRules()
{
    const QString problem = applyAndCheckMariaDbSchema(mServer, mModel, "rules", nullptr);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QString error;
    QVERIFY2(mServer.runStatements(
                 {"INSERT INTO category (sqlid_reserved_id, vc_64_reserved_unid) VALUES (1, 'c1')",
                  "INSERT INTO category (sqlid_reserved_id, vc_64_reserved_unid, sqlid_parent_id) VALUES (2, 'c2', 1)",
                  "INSERT INTO system_lang (sqlid_reserved_id, vc_64_reserved_unid) VALUES (1, 'l1')",
                  "INSERT INTO product (sqlid_reserved_id, vc_64_reserved_unid, dbl_price, sqlid_fk_category_id) "
                  "VALUES (1, 'p1', 12345678901234.123456, 2)",
                  "INSERT INTO product_loc (vc_64_reserved_unid, sqlid_fk_product_id, sqlid_fk_system_lang_id) "
                  "VALUES ('pl1', 1, 1)",
                  "INSERT INTO product (vc_64_reserved_unid, vc_32_reference) VALUES ('p2', 'ABC'), ('p3', 'abc')"},
                 "rules", &error),
             qPrintable(error));
    // Unids are unique; money is exact; a default with a quote and a backslash is kept.
    QVERIFY(!mServer.runStatements({"INSERT INTO product (vc_64_reserved_unid) VALUES ('p1')"}, "rules", &error));
    QVERIFY2(error.contains("Duplicate"), qPrintable(error));
    QCOMPARE(mServer.rows("SELECT dbl_price, vc_64_note FROM product WHERE sqlid_reserved_id = 1", "rules"),
             QStringList{"12345678901234.123456\tit's a \\\\ back"}); // --batch escapes the backslash

    // Deleting on the server follows the declared rules: SET NULL for the parent category and
    // the product's category, CASCADE for the localized row.
    QVERIFY2(mServer.runStatements({"DELETE FROM category WHERE sqlid_reserved_id = 1",
                                    "DELETE FROM category WHERE sqlid_reserved_id = 2",
                                    "DELETE FROM product WHERE sqlid_reserved_id = 1"},
                                   "rules", &error),
             qPrintable(error));
    QCOMPARE(mServer.rows("SELECT COUNT(*) FROM product_loc", "rules"), QStringList{"0"});
    QCOMPARE(mServer.rows("SELECT COUNT(*) FROM product WHERE sqlid_fk_category_id IS NOT NULL", "rules"),
             QStringList{"0"});
}

TM_REGISTER_TEST(TestMariaDbSchema);
#include "tst_mariadbschema.moc"
