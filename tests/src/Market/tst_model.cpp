/*
 * Runs the shop's data model against real project files made in a temporary folder. Tests open a
 * project through the ProjectShop singleton, write to it through documents, records or raw SQL,
 * then compare what the database holds with what the classes report. The helpers of the anonymous
 * namespace read the schema, row counts, pending changes and payment rows behind the classes'
 * back. The open project, the default locale and the seeded ids are shared state: making a project
 * makes it the active one, and the data-driven tests that reuse a project first check that the
 * open folder is theirs. Several tests close and reopen a project, because part of the behaviour
 * checked happens at opening.
 */
#include "TestFiles.h"
#include "tst_model.h"

#include "CategoryManager.h"
#include "ChangeLogWriter.h"
#include "ChangeMarks.h"
#include "Database.h"
#include "DeliveryZoneIdentifier.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "DocumentCategory.h"
#include "DocumentDeclinaison.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "DocumentProduct.h"
#include "Errorable.h"
#include "ForeignKeyWalker.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "ForeignKey.h"
#include "MarketDatabaseModel.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModulePayment.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SortKeyGaps.h"
#include "SortKeys.h"
#include "SqliteQueryMultiThread.h"
#include "StockDataRecord.h"
#include "SystemTables.h"
#include "TableCategory.h"
#include "TableCommonStock.h"
#include "TableCustomer.h"
#include "TableCustomerAddress.h"
#include "TableDeclinaison.h"
#include "TableGlobalShopParameters.h"
#include "TableModificationCommonStock.h"
#include "TableOrder.h"
#include "TablePayment.h"
#include "TableProduct.h"
#include "TableProductDemat.h"
#include "TableRelation.h"
#include "TableResourceFile.h"

#include <QCollator>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include <set>

// globalParametersDefaults_data() has a QLocale column, and QTest identifies the type of a column
// through Qt's meta-type system.
Q_DECLARE_METATYPE(QLocale)

namespace {

// Items are built by adding a main table's name to this prefix, and expandColumns() takes the name
// back by cutting off the prefix's length. "@loc:product" thus gives "product".
const QString LOC_TOKEN = QStringLiteral("@loc:");

// The framework is asked for the name, so the expectations follow its naming of localized tables
// instead of repeating it.
QString localized(const QString& mainTable)
{
    return NetSqlDatabase::localizedTableName(mainTable);
}

QStringList columnsOf(const QList<Field*>& fields, int from = 0)
{
    QStringList columns;
    for (int i = from; i < fields.size(); ++i)
        columns << fields.at(i)->sqlName() + QLatin1Char(' ') + fields.at(i)->sqliteType();
    return columns;
}

// The framework's own column groups, as the framework declares them: "@base" (every
// synchronised row), "@import" (foreign shop identity), "@position" (ordered rows) and
// "@loc:<main table>" (a localized row's base and keys).
QStringList expandColumns(const QStringList& expected)
{
    // Items without a known placeholder pass through unchanged, and the order of the items is
    // kept, since the comparison with the file covers the order of the columns too.
    QStringList columns;
    for (const QString& item : expected) {
        // A new scratch database for each item: one expected list can hold several placeholders,
        // and each of them makes a table named "scratch". The tables are made after the database
        // they point to, so they are destroyed before it.
        Database scratch;
        if (item == QLatin1String("@base")) {
            columns << columnsOf(NetSqlTable(QStringLiteral("scratch"), &scratch).fields());
        } else if (item.startsWith(LOC_TOKEN)) {
            columns << columnsOf(NetSqlTableLocalized(item.mid(LOC_TOKEN.size()), &scratch).fields());
        } else if (item == QLatin1String("@import")) {
            NetSqlTable table(QStringLiteral("scratch"), &scratch);
            // The constructor has already given the table its base fields. Counting them here lets
            // columnsOf() return just the fields that the next call adds; otherwise "@import"
            // would repeat the columns of "@base".
            const int before = table.fields().size();
            NetSqlTable::addFieldsImportExternal(&table);
            columns << columnsOf(table.fields(), before);
        } else if (item == QLatin1String("@position")) {
            NetSqlTable table(QStringLiteral("scratch"), &scratch);
            // Same method as for "@import": the fields present before the call are counted, then
            // left out of the result.
            const int before = table.fields().size();
            table.addFieldIndexForOrderedElement();
            columns << columnsOf(table.fields(), before);
        } else {
            columns << item;
        }
    }
    return columns;
}

// The project in `dir` closed and opened again, as an older project at its opening.
bool reopenProject(const QString& dir)
{
    // The steps are chained, so a failed close stops the opening. `false` asks for an ordinary
    // opening, not a creation. Pointers to the old database, its model or its tables must not be
    // used after this call; callers keep names as strings and drop their queries first.
    return ProjectShop::instance()->closeProject() && ProjectShop::instance()->openProject(dir, false, nullptr)
        && ProjectShop::instance()->activeLocalDB();
}

// Gives a query bound to the connection of `db`, for SQL that goes round the document and record
// classes. Such a query should not outlive the project's closing, which is why tests that reopen a
// project replace theirs with an empty one.
QSqlQuery sqlQuery(const LocalSqlDatabase* db)
{
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db);
    return query;
}

// Reads the columns as the file declares them, in their order in the table. In a row of
// table_info, value 1 is the column's name and value 2 its declared type. SQLite returns no row
// for an unknown table, so a missing table gives an empty list, as a failed query does.
QStringList pragmaColumns(const LocalSqlDatabase* db, const QString& table)
{
    QSqlQuery query = sqlQuery(db);
    QStringList columns;
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return columns;
    while (query.next())
        columns << query.value(1).toString() + QLatin1Char(' ') + query.value(2).toString();
    return columns;
}

// Returns -1 when the table can't be read, so a failure isn't taken for an empty table, whose
// count is 0. The table's name is joined to the text because SQL can't bind an identifier as a
// value.
long long countRows(const LocalSqlDatabase* db, const QString& table)
{
    QSqlQuery query = sqlQuery(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Pending changes recorded for the next synchronisation on rows of `table`.
long long changeLogCount(const LocalSqlDatabase* db, const QString& table)
{
    // The names of the log table and of its column come from the model, while the table looked for
    // is a bound value. Tests take this count before and after a save: an unchanged count means
    // the save recorded nothing to send for that table. A failed read gives -1.
    const Table* log = db->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    QSqlQuery query = sqlQuery(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + log->sqlName() + QStringLiteral(" WHERE ")
                  + log->getField(TableChangeLog::F_TABLE)->sqlName() + QStringLiteral(" = ?"));
    query.addBindValue(table);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Lists the key of each payment row in the order the module returns them. A failed read gives the
// single entry "unreadable", which differs from the empty list of a shop without payments. The row
// ids are appended to `ids` when it is given, without clearing it, so the caller passes an empty
// list.
QStringList paymentKeys(const LocalSqlDatabase* db, QList<long long>* ids = nullptr)
{
    QList<Document> payments;
    if (!ModulePayment::retrievePaymentSystems(db, payments))
        return QStringList() << QStringLiteral("unreadable");
    QStringList keys;
    for (const Document& payment : qAsConst(payments)) {
        keys << payment.valueString(TableGeneratedCode::F_KEYFILE);
        if (ids)
            ids->append(payment.sqlId());
    }
    return keys;
}

// Copies a folder with its subfolders and hidden files. It stops at the first failure and leaves
// what was already copied. QFile::copy() doesn't overwrite, so a file already present in the
// target counts as a failure.
bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // A folder is copied by recursion and a file by QFile::copy(); either one failing ends the
        // copy.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// "url_address" of the project information file ("<no file>", "<no url_address>" otherwise).
QString infoUrlAddress(const QString& folder)
{
    // The file's name is joined directly to `folder`, so the folder must end with a slash, as the
    // paths from createProject() do. A file that is missing and one that isn't valid XML give the
    // same result.
    QFile file(folder + QStringLiteral("infos_project.xml"));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("<no file>");
    const QDomElement url = document.documentElement().firstChildElement(QStringLiteral("url_address"));
    return url.hasAttribute(QStringLiteral("val")) ? url.attribute(QStringLiteral("val")) : QStringLiteral("<no url_address>");
}

// Row ids of the project seeded by hardCodedSqlOnSeededProject(), by short key such as "P1" or
// "CUSTOMER". They are filled for the first data row and reused by the following ones, and have a
// meaning only in that project's database. They are cleared when the project is seeded again.
QMap<QString, long long> gSeededIds;

} // namespace

// Prepares what the tests share: the temporary folder that holds the projects, the test folders,
// the default locale and the model's settings. The folders are redirected and the locale is set
// before the settings and the first project are made. The same French locale is put back by
// cleanup().
void TstModel::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    MarketDatabaseModel::initSettingsNexaDBForShop();
    QVERIFY(ProjectShop::instance());
}

// QTest calls this after each test function and after each data row, even when a check failed and
// left the test early. A locale set by globalParametersDefaults() therefore doesn't reach the next
// row or test.
void TstModel::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// Makes the project's folder and opens it as a creation (`true`). A failure is only printed, and
// the path is returned in both cases, so callers check db() next. The returned path ends with a
// slash: the tests that reuse a project look for endings such as "/schema/", and infoUrlAddress()
// joins a file name to it.
QString TstModel::createProject(const QString& name)
{
    const QString path = mDir->path() + QLatin1Char('/') + name + QLatin1Char('/');
    QDir().mkpath(path);
    if (!ProjectShop::instance()->openProject(path, true, nullptr))
        qWarning() << "project not created:" << ProjectShop::instance()->errorMessage();
    return path;
}

// Asks the project at each call instead of keeping a pointer, so the result follows each closing
// and opening. Don't hold it across a closing. Tests check it for null before they use it.
LocalSqlDatabase* TstModel::db() const
{
    return ProjectShop::instance()->activeLocalDB();
}

// Gives the expected columns of each table. The row's name is the table's name in the file,
// because schemaOfNewProject() uses it for the query. The order of items counts: a column moved
// within its table fails the comparison just as a missing one does.
void TstModel::schemaOfNewProject_data()
{
    QTest::addColumn<QStringList>("expected");
    const QStringList base{QStringLiteral("@base")};
    const QStringList property{QStringLiteral("@base"), QStringLiteral("int_feature_val_type INTEGER"),
                               QStringLiteral("int_feature_val_group_unity INTEGER"),
                               QStringLiteral("vc_15_feature_val_unity VARCHAR(15)"), QStringLiteral("txt_search_settings TEXT"),
                               QStringLiteral("bool_show_in_search_panel INTEGER"), QStringLiteral("@position"),
                               QStringLiteral("@import")};
    // Values of attributes and of characteristics have the same columns up to the key that names
    // their owner, which each row below adds at the end.
    const QStringList propertyValue{QStringLiteral("@base"), QStringLiteral("dbl_num_value REAL"),
                                    QStringLiteral("vc_128_string_value VARCHAR(128)"),
                                    QStringLiteral("vc_7_color_value VARCHAR(7)"), QStringLiteral("@position"),
                                    QStringLiteral("@import")};
    // For localized tables that hold just a name. Those of products and categories have more
    // texts, so they are written out in their own rows.
    const auto localizedName = [](const QString& main) {
        return QStringList{LOC_TOKEN + main, QStringLiteral("vc_128_loc_name VARCHAR(128)"), QStringLiteral("@import")};
    };
    const QStringList address{QStringLiteral("@base"), QStringLiteral("vc_64_fullname VARCHAR(64)"),
                              QStringLiteral("vc_128_street1 VARCHAR(128)"), QStringLiteral("vc_128_street2 VARCHAR(128)"),
                              QStringLiteral("vc_64_city VARCHAR(64)"), QStringLiteral("vc_32_state VARCHAR(32)"),
                              QStringLiteral("vc_16_zipcode VARCHAR(16)"), QStringLiteral("vc_10_country VARCHAR(10)"),
                              QStringLiteral("int_type_address INTEGER"), QStringLiteral("vc_20_phone VARCHAR(20)")};
    const QStringList stock{QStringLiteral("@base"), QStringLiteral("int_stock_physical INTEGER"),
                            QStringLiteral("int_stock_reserved INTEGER"), QStringLiteral("int_stock_available INTEGER")};
    // These tables repeat the name int_stock_physical, but with another meaning: here it is a
    // difference to apply to the stock, not a quantity. stockDelta() stores 3 or -4 in it next to
    // a stock of 10.
    const QStringList modification{QStringLiteral("@base"), QStringLiteral("int_stock_physical INTEGER"),
                                   QStringLiteral("bool_flag_reset_avail INTEGER")};

    // The kept sort keys come after the declared columns. The key of a text is a BLOB to be
    // compared byte by byte, while the total stock and the number of combinations are kept as
    // numbers, in NUMERIC columns.
    QTest::newRow("product") << (base + QStringList{
        "bool_stock_enabled INTEGER", "int_type_product INTEGER", "bool_product_offline INTEGER",
        "bool_force_display_first_img INTEGER", "int_availability INTEGER", "dbl_price REAL", "txt_demat_txt_code TEXT",
        "dbl_dim_width REAL", "dbl_dim_height REAL", "dbl_dim_depth REAL", "dbl_weight REAL", "vc_32_reference VARCHAR(32)",
        "@import", "sqlid_fk_category_id INTEGER", "sqlid_fk_system_gencode_id INTEGER", "dt_new_flag_datetime INTEGER",
        "vc_32_reference_sortkey BLOB", "total_stock_sortkey NUMERIC", "combinations_sortkey NUMERIC"});
    QTest::newRow(qPrintable(localized("product"))) << QStringList{
        LOC_TOKEN + "product", "vc_128_loc_name VARCHAR(128)", "vc_64_alt_label_null_price VARCHAR(64)", "txt_summary TEXT",
        "txt_description TEXT", "txt_meta_title TEXT", "txt_meta_description TEXT", "txt_url_rewriting TEXT", "@import",
        "vc_128_loc_name_sortkey BLOB"};
    QTest::newRow("attribute_group") << property;
    QTest::newRow(qPrintable(localized("attribute_group"))) << localizedName("attribute_group");
    QTest::newRow("combination") << (base + QStringList{
        "bool_is_default INTEGER", "vc_10_price_impact VARCHAR(10)", "vc_10_weight_impact VARCHAR(10)",
        "vc_32_reference VARCHAR(32)", "sqlid_fk_product_id INTEGER", "@import"});
    QTest::newRow("attribute") << (propertyValue + QStringList{"sqlid_fk_attribute_group_id INTEGER"});
    QTest::newRow(qPrintable(localized("attribute"))) << localizedName("attribute");
    QTest::newRow("feature") << property;
    QTest::newRow(qPrintable(localized("feature"))) << localizedName("feature");
    QTest::newRow("feature_value") << (propertyValue + QStringList{"sqlid_fk_feature_id INTEGER"});
    QTest::newRow(qPrintable(localized("feature_value"))) << localizedName("feature_value");
    QTest::newRow("product_feature") << (base + QStringList{
        "sqlid_fk_product_id INTEGER", "sqlid_fk_feature_id INTEGER", "sqlid_fk_feature_value_id INTEGER",
        "dbl_custom_num_value REAL", "vc_128_custom_string_value VARCHAR(128)", "@position", "@import"});
    QTest::newRow(qPrintable(localized("product_feature"))) << localizedName("product_feature");
    QTest::newRow("global_shop_params") << (base + QStringList{
        "vc_3_currency VARCHAR(3)", "vc_16_shop_zone_code VARCHAR(16)", "vc_254_contact_email VARCHAR(254)",
        "vc_128_shop_name_contact VARCHAR(128)", "vc_128_address_legal_page VARCHAR(128)", "vc_1024_shop_url VARCHAR(1024)",
        "sqlid_fk_system_gencode_id INTEGER"});
    QTest::newRow("stock_prod") << (stock + QStringList{"sqlid_fk_product_id INTEGER"});
    QTest::newRow("stock_decl") << (stock + QStringList{"sqlid_fk_combination_id INTEGER"});
    QTest::newRow("modif_stock_product") << (modification + QStringList{"sqlid_fk_product_id INTEGER"});
    QTest::newRow("modif_stock_declinaison") << (modification + QStringList{"sqlid_fk_combination_id INTEGER"});
    // Here the key to the parent category stands between the position and the import columns,
    // while for attributes and feature values the owner's key comes last. Grouping the
    // placeholders together would give the wrong order.
    QTest::newRow("category") << (base + QStringList{"@position", "sqlid_fk_category_id INTEGER", "@import"});
    QTest::newRow(qPrintable(localized("category"))) << QStringList{
        LOC_TOKEN + "category", "vc_128_loc_name VARCHAR(128)", "txt_meta_title TEXT", "txt_meta_description TEXT", "@import"};
    // customer_name_sortkey has no text column of its own in this table: the name is in
    // customer_account, and the order keeps a key made from it. orderListNameFollowsCustomers()
    // checks that the two stay in step.
    QTest::newRow("shop_order") << (base + QStringList{
        "int_statut INTEGER", "sqlid_fk_customer_account_id INTEGER", "sqlid_fk_system_gencode_id INTEGER",
        "vc_3_currency VARCHAR(3)", "dbl_total_paid REAL", "dbl_total_products REAL", "dbl_total_tax REAL",
        "dbl_total_shipping REAL", "dbl_total_discount REAL", "vc_128_email VARCHAR(128)", "vc_25_type_payment VARCHAR(25)",
        "vc_50_type_delivery VARCHAR(50)", "vc_32_order_identifier VARCHAR(32)", "vc_64_invoice_identifier VARCHAR(64)",
        "vc_16_tva_number VARCHAR(16)", "bool_order_receipt_available INTEGER", "bool_order_invoice_available INTEGER",
        "txt_extra_infos_vendor TEXT", "vc_3_currency_sortkey BLOB", "vc_128_email_sortkey BLOB",
        "vc_32_order_identifier_sortkey BLOB", "customer_name_sortkey BLOB"});
    QTest::newRow("shop_order_cart_row") << (base + QStringList{
        "sqlid_fk_shop_order_id INTEGER", "sqlid_fk_product_id INTEGER", "sqlid_fk_combination_id INTEGER",
        "int_quantity INTEGER", "vc_128_description VARCHAR(128)", "dbl_price REAL", "vc_32_reference VARCHAR(32)",
        "txt_shipping_label TEXT"});
    QTest::newRow("order_address") << (address + QStringList{"sqlid_fk_shop_order_id INTEGER"});
    QTest::newRow("customer_account") << (base + QStringList{
        "vc_64_pwd VARCHAR(64)", "vc_128_email VARCHAR(128)", "vc_5_prefered_lang VARCHAR(5)", "vc_32_fullname VARCHAR(32)",
        "vc_16_tva_number VARCHAR(16)", "txt_data_basket TEXT", "vc_64_consent_ip_address VARCHAR(64)",
        "dt_consent_datetime INTEGER", "dt_auto_remove_private_datetime INTEGER", "int_consent_version INTEGER",
        "vc_128_email_sortkey BLOB", "vc_32_fullname_sortkey BLOB", "address_1_sortkey BLOB", "address_2_sortkey BLOB"});
    QTest::newRow("customer_address") << (address + QStringList{"sqlid_fk_customer_account_id INTEGER"});
    // Not a synchronised table: no framework columns.
    QTest::newRow("customer_pwd_reset") << QStringList{
        "sqlid_fk_customer_account_id INTEGER", "vc_64_random_code VARCHAR(64)", "ts_time_expiration INTEGER"};
    QTest::newRow("promo_code_accepted") << (base + QStringList{
        "sqlid_fk_customer_account_id INTEGER", "vc_32_unid_discount_rule VARCHAR(32)", "vc_20_promo_code VARCHAR(20)",
        "dt_interval_start INTEGER", "dt_interval_end INTEGER", "int_count_usage INTEGER"});
}

// The project is made by the first row that finds another folder open, then serves the following
// rows. A single row can therefore be run alone. The placeholders are expanded here, when a
// project is already open, and not while the data is built.
void TstModel::schemaOfNewProject()
{
    QFETCH(QStringList, expected);
    if (!ProjectShop::instance()->currentProjectDir().endsWith(QLatin1String("/schema/")))
        createProject(QStringLiteral("schema"));
    QVERIFY(db());
    QCOMPARE(pragmaColumns(db(), QString::fromUtf8(QTest::currentDataTag())), expandColumns(expected));
}

// Compares three views of the schema: the tables the model declares, in order; the tables found in
// the file; and the order that foreign keys impose on them. It then checks the document types
// built on these tables. A table added to the model must be added to the list here, at the place
// where it is declared.
void TstModel::tableOrderAndDocumentTypes()
{
    createProject(QStringLiteral("order"));
    QVERIFY(db());
    const NetSqlDatabase* model = db()->base_modele();
    QVERIFY(qobject_cast<const MarketDatabaseModel*>(model));

    const QString product = QStringLiteral("product");
    const QString gencode = TableGeneratedCode::TABLE_NAME;
    // Names of resource, relation and localized tables are built by the functions that the
    // framework offers for it, so this list fixes which tables exist and their order, not how such
    // names are composed.
    const QStringList declared{
        TableResourceFile::resourceTableName(product), TableResourceFileGlobal::TABLE_NAME, product, localized(product),
        "attribute_group", localized("attribute_group"), "combination", "attribute", localized("attribute"), "feature",
        localized("feature"), "feature_value", localized("feature_value"), "product_feature", localized("product_feature"),
        "global_shop_params", "stock_prod", "stock_decl", "modif_stock_product", "modif_stock_declinaison",
        TableRelation::relationTableName(product, gencode), "category", localized("category"),
        TableResourceFile::resourceTableName("category"), "shop_order", "shop_order_cart_row", "order_address",
        "customer_account", "customer_address", "customer_pwd_reset", "promo_code_accepted", TableEmailPooling::TABLE_NAME,
        TableRelation::relationTableName(product, "attribute_group"), TableRelation::relationTableName("combination", "attribute"),
        TableRelation::relationTableName("combination", TableResourceFile::resourceTableName(product)),
        TableRelation::relationTableName(product, "category")};
    // The framework's own tables that the model does not declare again.
    const QStringList frameworkOwn{TableLang::TABLE_NAME, gencode, localized(gencode), TableChangeLog::TABLE_NAME};

    // Two lists from one pass. modelOrder leaves out the framework's own tables, since `declared`
    // covers what the model declares. modelSqlNames keeps them, because the file must contain them
    // as well.
    QStringList modelOrder;
    QStringList modelSqlNames;
    for (const Table* table : model->tables()) {
        modelSqlNames << table->sqlName();
        if (!frameworkOwn.contains(table->name()))
            modelOrder << table->name();
    }
    QCOMPARE(modelOrder, declared);

    // Every table of the model exists in the file, and nothing else (no "payment", no
    // "product_demat").
    QSqlQuery query = sqlQuery(db());
    // Besides the keyword search's full-text index (an FTS5 table and its own tables).
    QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'system_fts_index%'")));
    QStringList fileTables;
    while (query.next())
        fileTables << query.value(0).toString();
    // And the collation the lists' kept sort keys were made in, the rows whose key is to be made,
    // and the counts of rows without one.
    QVERIFY(fileTables.removeOne(QLatin1String(SortKeys::STATE_TABLE)));
    // removeOne() returns false when the name isn't in the list. Each of these checks therefore
    // proves that the table exists in the file and also takes it out before the comparison with
    // the model, which doesn't declare it.
    QVERIFY(fileTables.removeOne(QLatin1String(SortKeys::TO_MAKE_TABLE)));
    QVERIFY(fileTables.removeOne(QLatin1String(SortKeyGaps::TABLE)));
    // And the file's state, which records the folding the keyword index was made with.
    QVERIFY(fileTables.removeOne(LocalSqlDatabase::MAKING_TABLE));
    // And the marks of the rows another program changed, to be recorded for the shop.
    QVERIFY(fileTables.removeOne(QLatin1String(ChangeMarks::TABLE)));
    // And the rows of the program's own transactions under way, never committed.
    QVERIFY(fileTables.removeOne(QLatin1String(ChangeMarks::OWN_WRITES)));
    // Both lists are sorted, as this comparison is about which tables exist. Their order was
    // checked above on the model alone.
    fileTables.sort();
    modelSqlNames.sort();
    QCOMPARE(fileTables, modelSqlNames);

    // Every key names a declared table, and no keys between tables make a cycle: the
    // synchronised tables have a parent-first order.
    QVERIFY(ForeignKeyWalker::checkKeys(model, nullptr));
    QList<const NetSqlTable*> parentFirst;
    Errorable orderError;
    QVERIFY2(ForeignKeyWalker::synchronisedTablesParentFirst(model, parentFirst, &orderError),
             qPrintable(orderError.errorMessage()));
    // A product names its category and a combination names its product, so the parent has to come
    // first in both pairs for a row's key to find its target.
    QVERIFY(parentFirst.indexOf(model->getNsTable("category")) < parentFirst.indexOf(model->getNsTable(product)));
    QVERIFY(parentFirst.indexOf(model->getNsTable(product)) < parentFirst.indexOf(model->getNsTable("combination")));

    const QList<int> types = model->documentInfos().types();
    // The list is complete and ordered: 1, 3 and 4, then 101 to 114 without 105. A new document
    // type fails here until it is added.
    QCOMPARE(types, (QList<int>{1, 3, 4, 101, 102, 103, 104, 106, 107, 108, 109, 110, 111, 112, 113, 114}));
    const DocumentDef* productDef = model->documentInfos().documentDef(MarketDatabaseModel::DOCUMENT_PRODUCT);
    QVERIFY(productDef);
    // The two fields of a product's definition come from different tables: the name belongs to the
    // localized table and the reference to the product's own fields. This is why the table of the
    // first field is checked as well as its name.
    QCOMPARE(productDef->fields().size(), 2);
    QCOMPARE(productDef->fields().at(0).fieldName(), FormProduct::F_LOC_NAME);
    QCOMPARE(productDef->fields().at(0).table(), model->getNsTableLocalized(product));
    QCOMPARE(productDef->fields().at(1).fieldName(), TableProduct::F_REFERENCE);
    const DocumentDef* orderDef = model->documentInfos().documentDef(MarketDatabaseModel::DOCUMENT_ORDER);
    QVERIFY(orderDef);
    QCOMPARE(orderDef->fields().size(), 2);
    QCOMPARE(orderDef->fields().at(1).fieldName(), QStringLiteral("order_identifier"));
    QCOMPARE(model->documentInfos().documentDef(DocumentInfos::DOCUMENT_CATEGORY)->mainTable()->name(), QStringLiteral("category"));
}

// A removed row takes or frees what hangs on it: each key of the model says how (a delete
// rule), except the keys below, whose rows the program removes itself: an attribute group's
// attributes and a characteristic's values go with it as children of the removal, and the
// product lines that name them are removed first, after a question that counts the products
// (PropertyUsage). A new key without a rule fails here until it is given one or joins them.
void TstModel::everyKeyHasItsDeleteRule()
{
    createProject(QStringLiteral("keys"));
    QVERIFY(db());
    // Keys without a rule are gathered as text, "table.field -> target", so a failure names the
    // key at fault instead of giving a number. Sorting makes the result independent of the order
    // in which tables and keys are declared.
    QStringList withoutRule;
    for (const Table* table : db()->base_modele()->tables()) {
        for (const Field* key : table->foreignKeys()) {
            if (ForeignKey::onDelete(key->foreignKeyOptions()) == ForeignKey::NO_ACTION)
                withoutRule << table->name() + QLatin1Char('.') + key->name() + QStringLiteral(" -> ") + key->foreignTableName();
        }
    }
    withoutRule.sort();
    QCOMPARE(withoutRule, (QStringList{QStringLiteral("attribute.fk_attribute_group_id -> attribute_group"),
                                       QStringLiteral("feature_value.fk_feature_id -> feature"),
                                       QStringLiteral("product_feature.fk_feature_id -> feature"),
                                       QStringLiteral("product_feature.fk_feature_value_id -> feature_value")}));
}

// Checks that table identifiers are unique and that the set in use is exactly the expected one. It
// needs no project: a model on its own is enough, completed with two tables that are built on it
// by hand. Tables whose identifier isn't valid are left out of the check.
void TstModel::tableIdentifiers()
{
    MarketDatabaseModel model;
    // Declared but never created by the model: their identifiers stay reserved.
    new TablePayment(&model);
    new TableProductDemat(&model);
    std::set<int> ids;
    int withId = 0;
    for (const Table* table : model.tables()) {
        const QVariant id = table->tableIdentifier();
        if (!id.isValid())
            continue;
        ++withId;
        // insert() returns a pair whose second part is false when the value was already in the
        // set, so the first duplicate fails with its number.
        QVERIFY2(ids.insert(id.toInt()).second, qPrintable(QStringLiteral("identifier %1 used twice").arg(id.toInt())));
    }
    // From 100 to 131 there are 32 numbers; without 105, 111 and 112, 29 remain. The count gives a
    // quick and readable failure, then the comparison of sets catches an identifier replaced by
    // another one.
    std::set<int> expected;
    for (int id = 100; id <= 131; ++id) {
        if (id != 105 && id != 111 && id != 112)
            expected.insert(id);
    }
    QCOMPARE(withId, int(expected.size()));
    QVERIFY(ids == expected);
}

// Each row has a statement with a placeholder, the key in gSeededIds of the row whose id replaces
// it, and the expected value. An empty QVariant means that the statement must return a row holding
// NULL, which isn't the same as 0.
void TstModel::hardCodedSqlOnSeededProject_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QVariant>("expected");

    // SUM over no rows is NULL in SQL, and ifnull() then takes the product's own stock. P1 has
    // combinations with 5 and 7, so it gives 12 although its own stock row says 100. P2 has no
    // combination and gives its own 9. P3 has neither, so the result stays NULL.
    const QString totalStock = QStringLiteral(
        "SELECT ifnull((select SUM(stock_decl.int_stock_physical) from combination,stock_decl where "
        "combination.sqlid_reserved_id = stock_decl.sqlid_fk_combination_id AND combination.sqlid_fk_product_id = %id% ),"
        "(select stock_prod.int_stock_physical from stock_prod where stock_prod.sqlid_fk_product_id = %id% ))");
    // COUNT gives 0 when nothing matches, so a product without combinations expects 0 here, where
    // the total stock of P3 expects NULL.
    const QString combinationCount =
        QStringLiteral("select COUNT(combination.sqlid_reserved_id) from combination where combination.sqlid_fk_product_id = %id%");
    const QString combinationStock = QStringLiteral(
        "select stock_decl.int_stock_physical from combination,stock_decl where combination.sqlid_reserved_id = "
        "stock_decl.sqlid_fk_combination_id AND combination.sqlid_reserved_id = %id% ");
    // This statement has the placeholder %result% instead of %id%. The test replaces both with the
    // id of the row's owner, here the customer.
    const QString fullname = QStringLiteral(
        "select customer_account.vc_32_fullname from customer_account where customer_account.sqlid_reserved_id = %result%");
    // Type 1 is the delivery address and type 2 the billing address of the same customer. Both are
    // seeded with different texts, so a statement that ignored the type could return the wrong
    // one.
    const auto address = [](int type) {
        return QStringLiteral("select customer_address.vc_128_street1 ||' '|| customer_address.vc_64_city ||' '|| "
                              "customer_address.vc_16_zipcode from customer_address where customer_address.int_type_address = ")
            + QString::number(type) + QStringLiteral(" AND customer_address.sqlid_fk_customer_account_id = %id%");
    };

    QTest::newRow("total stock: sum of the combinations") << totalStock << "P1" << QVariant(12);
    QTest::newRow("total stock: product stock") << totalStock << "P2" << QVariant(9);
    QTest::newRow("total stock: none") << totalStock << "P3" << QVariant();
    QTest::newRow("combination count") << combinationCount << "P1" << QVariant(2);
    QTest::newRow("combination count: none") << combinationCount << "P2" << QVariant(0);
    QTest::newRow("combination stock") << combinationStock << "C1" << QVariant(5);
    QTest::newRow("order customer fullname") << fullname << "CUSTOMER" << QVariant(QStringLiteral("Ada Lovelace"));
    QTest::newRow("customer delivery address") << address(1) << "CUSTOMER" << QVariant(QStringLiteral("1 Main Street Paris 75001"));
    QTest::newRow("customer billing address") << address(2) << "CUSTOMER" << QVariant(QStringLiteral("9 Side Road Lyon 69001"));
}

// Seeds the project once, for the first row that finds another folder open, then runs each row's
// statement on it. The statements only read, so the rows don't affect each other and can be run
// alone or in another order.
void TstModel::hardCodedSqlOnSeededProject()
{
    QFETCH(QString, sql);
    QFETCH(QString, owner);
    QFETCH(QVariant, expected);

    if (!ProjectShop::instance()->currentProjectDir().endsWith(QLatin1String("/sql/"))) {
        createProject(QStringLiteral("sql"));
        QVERIFY(db());
        gSeededIds.clear();
        const NetSqlDatabase* model = db()->base_modele();
        // A QVERIFY that fails in a lambda returns from the lambda alone. The key isn't recorded
        // in that case, and the check of gSeededIds further down fails for the rows that need this
        // product.
        const auto addProduct = [&](const QString& key) {
            DocumentProduct product(db(), -1);
            product.setValue(TableProduct::F_REFERENCE, key);
            QVERIFY(product.saveAndMarkAsUpdated());
            gSeededIds.insert(key, product.sqlId());
        };
        // Serves both stock tables, which hold the same numbers and differ in the name of the key
        // to their owner. That name is therefore passed in `key`.
        const auto addStock = [&](const QString& table, const QString& key, long long ownerId, int physical) {
            NetSqlRecord stock(model->getNsTable(table), db());
            stock.setValue(key, ownerId);
            stock.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, physical);
            QVERIFY(stock.saveAndMarkAsUpdated());
        };
        // Attaches the combination to P1, so P1 must have been added before: value() on a missing
        // key gives 0, which would be the id of no seeded product. The stock goes to stock_decl,
        // under the combination's id and not the product's.
        const auto addCombination = [&](const QString& key, int physical) {
            DocumentDeclinaison combination(db(), -1);
            combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, gSeededIds.value("P1"));
            QVERIFY(combination.saveAndMarkAsUpdated());
            gSeededIds.insert(key, combination.sqlId());
            addStock(QStringLiteral("stock_decl"), QStringLiteral("fk_combination_id"), combination.sqlId(), physical);
        };
        addProduct("P1");
        addProduct("P2");
        addProduct("P3");
        addCombination("C1", 5);
        addCombination("C2", 7);
        // A product with combinations counts their stock, not its own.
        addStock(QStringLiteral("stock_prod"), QStringLiteral("fk_product_id"), gSeededIds.value("P1"), 100);
        addStock(QStringLiteral("stock_prod"), QStringLiteral("fk_product_id"), gSeededIds.value("P2"), 9);

        Document customer(db(), MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, -1);
        customer.setValue(TableCustomer::F_FULLNAME, QStringLiteral("Ada Lovelace"));
        QVERIFY(customer.saveAndMarkAsUpdated());
        gSeededIds.insert("CUSTOMER", customer.sqlId());
        // The saved customer must exist before its addresses, as each of them takes its id for the
        // foreign key.
        const auto addAddress = [&](int type, const QString& street, const QString& city, const QString& zip) {
            Document address(db(), MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, -1);
            address.setValue(QStringLiteral("street1"), street);
            address.setValue(QStringLiteral("city"), city);
            address.setValue(QStringLiteral("zipcode"), zip);
            address.setValue(QStringLiteral("type_address"), type);
            address.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, customer.sqlId());
            QVERIFY(address.saveAndMarkAsUpdated());
        };
        addAddress(1, QStringLiteral("1 Main Street"), QStringLiteral("Paris"), QStringLiteral("75001"));
        addAddress(2, QStringLiteral("9 Side Road"), QStringLiteral("Lyon"), QStringLiteral("69001"));
    }
    QVERIFY(gSeededIds.contains(owner));
    const QString id = QString::number(gSeededIds.value(owner));
    sql.replace(QStringLiteral("%id%"), id).replace(QStringLiteral("%result%"), id);

    QSqlQuery query = sqlQuery(db());
    QVERIFY2(query.exec(sql), qPrintable(sql));
    QVERIFY(query.next());
    // An empty expected value asks for a NULL. Other values are compared as text, so that an int
    // written in the data matches the wider integer type the SQL driver returns: 12 and 12LL both
    // read "12".
    if (expected.isNull())
        QVERIFY(query.value(0).isNull());
    else
        QCOMPARE(query.value(0).toString(), expected.toString());
}

// Follows one project through a creation and two ordinary openings. The creation must give the
// basic rows, and the next opening must neither repeat nor reset them. The shop's address is then
// saved, read at the next opening, emptied, and read again at the last one.
void TstModel::createThenOpenKeepsBasicDataAndParameters()
{
    ProjectShop* project = ProjectShop::instance();
    const QString dir = createProject(QStringLiteral("shop"));
    QVERIFY(db());

    // A new project: one language, one root category in it, no payment method.
    QList<LangRecord> languages;
    QVERIFY(LangManager(db()).getLangRecords(languages));
    QCOMPARE(languages.size(), 1);
    QCOMPARE(languages.first().langCode(), QStringLiteral("fr-fr"));
    QCOMPARE(countRows(db(), QStringLiteral("category")), 1LL);
    long long rootId = -1;
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(rootId));
    DocumentCategory root(db(), languages.first().idlang());
    QVERIFY(root.load(rootId));
    QCOMPARE(root.localizedName(), QStringLiteral("Home category"));
    QCOMPARE(root.idParentCategory(), -1LL);
    QCOMPARE(paymentKeys(db()), QStringList());
    QCOMPARE(FormProduct::defaultCurrency(), QStringLiteral("EUR"));

    // The merchant fills the contact e-mail and the shop's address.
    const QString url = QStringLiteral("https://shop.example.com/");
    {
        // The block ends the document's life before the project closes, since the document works
        // on the database returned by db().
        DocumentGlobalShopParameters parameters(db(), -1);
        QVERIFY(parameters.contactEmail().isEmpty());
        QVERIFY(parameters.shopCustomUrl().isEmpty());
        parameters.setContactEmail(QStringLiteral("owner@example.com"));
        parameters.setShopCustomUrl(url);
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    QVERIFY(project->closeProject());

    // An ordinary open is not a creation: nothing is created again or reset, and the shop's
    // address goes to the web-service settings.
    QVERIFY(project->openProject(dir, false, nullptr));
    // The list still holds the language read after the creation. A size of 1 shows both that no
    // language was added by the opening and that the call fills the list afresh rather than
    // appending to it.
    QVERIFY(LangManager(db()).getLangRecords(languages));
    QCOMPARE(languages.size(), 1);
    QCOMPARE(countRows(db(), QStringLiteral("category")), 1LL);
    QCOMPARE(paymentKeys(db()), QStringList());
    {
        DocumentGlobalShopParameters parameters(db(), -1);
        QCOMPARE(parameters.contactEmail(), QStringLiteral("owner@example.com"));
        QCOMPARE(parameters.shopCustomUrl(), url);
        // The stored address is emptied while the project is open. The settings were filled at the
        // opening, so activeWebAppUrl() still gives the former address below, and the change shows
        // at the next opening.
        parameters.setShopCustomUrl(QString());
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    QCOMPARE(project->activeWebAppUrl(), url);
    QVERIFY(project->closeProject());

    // An empty address gives the framework nothing.
    QVERIFY(project->openProject(dir, false, nullptr));
    QVERIFY(project->activeWebAppUrl().isEmpty());
    QVERIFY(project->closeProject());
}

// Copies the folder of a project that has been used, then opens the copy as a creation. What ties
// the original to its owner and its server must be gone from the copy: contact, address, server
// state. What makes it useful must remain: language, category and the payment rows with their ids.
void TstModel::copiedProjectIsReset()
{
    ProjectShop* project = ProjectShop::instance();
    const QString original = createProject(QStringLiteral("demo"));
    QVERIFY(db());
    // As the demos are made: with the demo payments.
    QVERIFY(ModulePayment::createDemoPayments(db()));
    // The ids are kept to show that the copy has the very same payment rows. Comparing the keys
    // alone wouldn't tell them from new rows made with the same keys.
    QList<long long> originalPayments;
    paymentKeys(db(), &originalPayments);
    {
        DocumentGlobalShopParameters parameters(db(), -1);
        parameters.setContactEmail(QStringLiteral("demo@example.com"));
        parameters.setShopCustomUrl(QStringLiteral("https://demo.example.com/"));
        QVERIFY(parameters.saveAndMarkAsUpdated());
        // The demo was synchronised once: its rows are known to its server.
        QVERIFY(NetSqlRecord::writeServerState(db(), parameters.mainTable(), parameters.sqlId(), 41, 2));
    }
    // Rows every shop has carry the same unid in every shop.
    const QMap<QString, QString> fixedUnids{
        {TableLang::TABLE_NAME, TableLang::UNID_FR_FR},
        {TableCategory::TABLE_NAME, MarketDatabaseModel::UNID_ROOT_CATEGORY},
        {TableGlobalShopParameters::TABLE_NAME, DocumentGlobalShopParameters::FIXED_UNID}};
    // These tables have one row at this point, so reading the first one is enough. The name of the
    // unid column is the same for the three, as it belongs to the columns common to synchronised
    // tables.
    for (auto it = fixedUnids.constBegin(); it != fixedUnids.constEnd(); ++it) {
        QSqlQuery query = sqlQuery(db());
        QVERIFY(query.exec(QStringLiteral("SELECT vc_64_reserved_unid FROM ") + it.key()) && query.next());
        QCOMPARE(query.value(0).toString(), it.value());
    }
    // So do the single module rows: the global settings and the promotions.
    QVERIFY(DocumentModuleGlobalSerializableWrapper(db()).settings());
    QVERIFY(DocumentPromotionSerializableWrapper(db()).settings());
    for (const QString& unid : {DocumentModuleGlobalSerializableWrapper::FIXED_UNID,
                                DocumentPromotionSerializableWrapper::FIXED_UNID}) {
        // The settings were requested just above, so the row of each wrapper has to exist by now.
        // A count of 1 shows that it carries the fixed unid and that there is no second one.
        QSqlQuery moduleSettings = sqlQuery(db());
        QVERIFY(moduleSettings.exec(
            QStringLiteral("SELECT COUNT(*) FROM system_gencode WHERE vc_64_reserved_unid = '%1'").arg(unid)));
        QVERIFY(moduleSettings.next());
        QCOMPARE(moduleSettings.value(0).toInt(), 1);
    }
    // Reads the pending changes and acknowledges them, which empties the change log as a completed
    // synchronisation would. Entries found later in the copy then come from its opening and not
    // from the writes made above.
    QList<ChangeLogWriter::Entry> sent;
    QVERIFY(ChangeLogWriter::readPending(db(), 100000, sent) && ChangeLogWriter::acknowledge(db(), sent));
    QVERIFY(project->closeProject());

    // The folder is copied after the project was closed, so that the database file isn't in use
    // and holds the last writes.
    const QString copy = mDir->path() + QStringLiteral("/copy/");
    QVERIFY(copyFolder(original, copy));
    QVERIFY(project->openProject(copy, true, nullptr));

    DocumentGlobalShopParameters parameters(db(), -1);
    QVERIFY(parameters.contactEmail().isEmpty());
    QVERIFY(parameters.shopCustomUrl().isEmpty());
    QVERIFY(project->activeWebAppUrl().isEmpty());
    QList<long long> payments;
    // The copy keeps the payment rows it came with: demo payments never replace existing ones.
    QCOMPARE(paymentKeys(db(), &payments), (QStringList{ModulePayment::ID_MODULE_CHECK, ModulePayment::ID_MODULE_WIRE}));
    QCOMPARE(payments, originalPayments);
    QCOMPARE(countRows(db(), TableLang::TABLE_NAME), 1LL);
    QCOMPARE(countRows(db(), QStringLiteral("category")), 1LL);
    // Nothing of the copy is on a server: no server state, every row to be sent.
    QSqlQuery serverState = sqlQuery(db());
    // The original's parameters row was given the server values 41 and 2 above. In the copy both
    // columns must be NULL, as for a row that no server has seen.
    QVERIFY(serverState.exec(QStringLiteral("SELECT int_reserved_sync_id, int_reserved_version_server FROM ")
                             + TableGlobalShopParameters::TABLE_NAME));
    QVERIFY(serverState.next());
    QVERIFY(serverState.value(0).isNull() && serverState.value(1).isNull());
    // Adds up the rows of the tables that are synchronised. The number of update entries must
    // equal it, so that the whole content of the copy goes to its new server. Removal entries are
    // left out of the count, since they match no row that is still there.
    long long rows = 0;
    for (const NetSqlTable* table : db()->base_modele()->nsTables()) {
        if (table->isDatasSynchronizableOnWebServer())
            rows += countRows(db(), table->sqlName());
    }
    QList<ChangeLogWriter::Entry> pending;
    QVERIFY(ChangeLogWriter::readPending(db(), 100000, pending));
    // (The demo payments replaced when the copy opened leave removal entries.)
    long long updates = 0;
    for (const ChangeLogWriter::Entry& entry : qAsConst(pending))
        updates += entry.operation == TableChangeLog::OPERATION_UPDATE ? 1 : 0;
    QCOMPARE(updates, rows);
    QVERIFY(project->closeProject());
}

// The information file is written when an open project is closed. The test removes it and closes
// once more, with nothing open: closeProject() still returns true but the file doesn't come back.
// After a real opening with an address set, closing writes that address.
void TstModel::infoProjectOnlyWhenDatabaseOpen()
{
    ProjectShop* project = ProjectShop::instance();
    const QString dir = createProject(QStringLiteral("info"));
    QVERIFY(project->isOpen());
    QVERIFY(project->closeProject());
    // Never installed: an empty address.
    QCOMPARE(infoUrlAddress(dir), QStringLiteral(""));

    // Closing again without an open project writes nothing.
    QVERIFY(QFile::remove(dir + QStringLiteral("infos_project.xml")));
    QVERIFY(project->closeProject());
    QVERIFY(!QFile::exists(dir + QStringLiteral("infos_project.xml")));

    QVERIFY(project->openProject(dir, false, nullptr));
    // The address is set on the project's web-service settings and not in the shop's parameters
    // row. The value found in the file after closing is the one held by these settings.
    project->setWebServiceSettings(WebServiceSettings(QStringLiteral("https://info.example.com/")));
    QVERIFY(project->closeProject());
    QCOMPARE(infoUrlAddress(dir), QStringLiteral("https://info.example.com/"));
}

// Checks the call in two situations: without a database, where it must simply return, and on a new
// project, where the three cache counters must go up.
void TstModel::triggerUpdatePackRaisesCacheCounters()
{
    // The result isn't checked, because an earlier test may or may not have left a project open.
    // What matters is that no database is active, which the next line verifies.
    ProjectShop::instance()->closeProject();
    QVERIFY(!LocalDatabaseGuiThread::instance()->activeDatabase());
    MarketDatabaseModel standalone;
    standalone.triggerUpdatePack(nullptr, QStringList());

    createProject(QStringLiteral("pack"));
    QVERIFY(db());
    db()->base_modele()->triggerUpdatePack(db(), QStringList() << QStringLiteral("pack"));
    DocumentModuleGlobalSerializableWrapper wrapper(db());
    QVERIFY(wrapper.settings());
    // The counters are read back through the wrapper of the module settings. toInt() gives 0 for a
    // missing key, so a counter that was never written fails just like one that wasn't raised.
    const QVariantMap counters = wrapper.settings()->cacheControl().toVariant().toMap();
    QCOMPARE(counters.value("key_cache_img").toInt(), 1);
    QCOMPARE(counters.value("key_cache_resources").toInt(), 1);
    QCOMPARE(counters.value("key_cache_twig").toInt(), 1);
}

// Puts a plain Project in the place of the shop's instance. checkExistsInstance() must still see
// an instance, while instance() must return null because that object isn't a ProjectShop. A caller
// therefore can't rely on the first to use the second.
void TstModel::instanceOfAnotherProjectClass()
{
    QVERIFY(ProjectShop::instance());
    // The shop's instance is saved before the other object is built and put back before that
    // object goes out of scope. The other tests work on this same static pointer.
    Project* shop = Project::mProjectInstance;
    Project other;
    Project::mProjectInstance = &other;
    QVERIFY(ProjectShop::checkExistsInstance());
    QVERIFY(!ProjectShop::instance());
    Project::mProjectInstance = shop;
    QCOMPARE(ProjectShop::instance(), shop);
}

// Two sums explain the rows. The quantity shown first is the server's stock plus the pending
// change: 10 + 3 = 13. The change kept after typing is the quantity typed minus the server's
// stock: typing 12 gives 12 - 10 = 2, not 12 - 13 = -1. An empty pendingDelta means that there is
// no modification row, which differs from a row with 0.
void TstModel::stockDelta_data()
{
    QTest::addColumn<bool>("combination");
    QTest::addColumn<bool>("stockRow");
    QTest::addColumn<int>("serverPhysical");
    QTest::addColumn<QVariant>("pendingDelta");
    QTest::addColumn<int>("typed"); // -1: saved without touching the quantity
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("delta");

    QTest::newRow("10 to 14") << false << true << 10 << QVariant() << 14 << 10 << 4;
    QTest::newRow("10 to 7") << false << true << 10 << QVariant() << 7 << 10 << -3;
    QTest::newRow("10 to 10") << false << true << 10 << QVariant() << 10 << 10 << 0;
    QTest::newRow("no stock row") << false << false << 0 << QVariant() << 6 << 0 << 6;
    QTest::newRow("combination 10 to 14") << true << true << 10 << QVariant() << 14 << 10 << 4;
    // A change not synchronised yet: the editor shows 13 and keeps +3 unless edited.
    QTest::newRow("pending kept by untouched save") << false << true << 10 << QVariant(3) << -1 << 13 << 3;
    QTest::newRow("pending kept, combination") << true << true << 10 << QVariant(-4) << -1 << 6 << -4;
    QTest::newRow("pending replaced") << false << true << 10 << QVariant(3) << 12 << 13 << 2;
    QTest::newRow("pending undone") << false << true << 10 << QVariant(3) << 10 << 13 << 0;
}

// Prepares a stock row and a pending change as the data asks, passes a quantity through
// StockDataRecord as an editor would, then reloads it. The server's numbers must be unchanged, and
// the difference must be in the modification table.
void TstModel::stockDelta()
{
    QFETCH(bool, combination);
    QFETCH(bool, stockRow);
    QFETCH(int, serverPhysical);
    QFETCH(QVariant, pendingDelta);
    QFETCH(int, typed);
    QFETCH(int, initial);
    QFETCH(int, delta);

    if (!ProjectShop::instance()->currentProjectDir().endsWith(QLatin1String("/stock/")))
        createProject(QStringLiteral("stock"));
    QVERIFY(db());
    const NetSqlDatabase* model = db()->base_modele();
    // A new product for each data row: the project is shared by the rows, and a stock or a pending
    // change left by one would otherwise be read by the next.
    DocumentProduct product(db(), -1);
    QVERIFY(product.saveAndMarkAsUpdated());
    NetSqlId owner = product.mainRecordId();
    QString stockTable = QStringLiteral("stock_prod");
    QString modificationTable = QStringLiteral("modif_stock_product");
    QString ownerKey = QStringLiteral("fk_product_id");
    // A combination has its own pair of tables and its own key name. From here on the test uses
    // these variables and follows the same path for both kinds of owner.
    if (combination) {
        DocumentDeclinaison declinaison(db(), -1);
        declinaison.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId());
        QVERIFY(declinaison.saveAndMarkAsUpdated());
        owner = declinaison.mainRecordId();
        stockTable = QStringLiteral("stock_decl");
        modificationTable = QStringLiteral("modif_stock_declinaison");
        ownerKey = QStringLiteral("fk_combination_id");
    }
    if (stockRow) {
        NetSqlRecord stock(model->getNsTable(stockTable), db());
        stock.setValue(ownerKey, owner.sqlId());
        stock.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, serverPhysical);
        // Two units are reserved, so 8 of 10 are available. This gives a non-zero reserved stock
        // to read back below, and 0 is expected when there is no stock row.
        stock.setValue(TableCommonStock::F_VAL_STOCK_RESERVED, 2);
        stock.setValue(TableCommonStock::F_VAL_STOCK_AVAILABLE, serverPhysical - 2);
        QVERIFY(stock.saveAndMarkAsUpdated());
    }
    // Writes the change directly in the modification table, as a former save would have left it,
    // before the record is made and reads it.
    if (pendingDelta.isValid()) {
        NetSqlRecord modification(model->getNsTable(modificationTable), db());
        modification.setValue(ownerKey, owner.sqlId());
        modification.setValue(TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, pendingDelta.toInt());
        QVERIFY(modification.saveAndMarkAsUpdated());
    }
    // Counted after the preparation, since saving the stock row above may itself be recorded. The
    // comparison at the end then concerns the save of `record` alone.
    const long long stockChanges = changeLogCount(db(), stockTable);

    const auto type = combination ? StockDataRecord::TYPE_STOCK_DECLINAISON : StockDataRecord::TYPE_STOCK_PRODUCT;
    StockDataRecord record;
    record.init(db(), type);
    QVERIFY(record.retrieveValues(owner));
    QCOMPARE(record.valueServerStockPhysical(), serverPhysical);
    QCOMPARE(record.valueServerStockReserved(), stockRow ? 2 : 0);
    // toInt() on an empty QVariant gives 0, which is also the difference expected when no
    // modification row exists.
    QCOMPARE(record.valueDeltaStock(), pendingDelta.toInt());
    QCOMPARE(record.initialStock(), initial);
    // -1 stands for an editor that wasn't touched: the quantity first shown is given back. With a
    // stock of 10 and a pending 3, it passes 13, and 13 - 10 keeps the change at 3. Passing the
    // server's 10 instead would have cancelled it.
    QVERIFY(record.computeDeltaStock(typed < 0 ? record.initialStock() : typed));
    QCOMPARE(record.valueDeltaStock(), delta);
    QVERIFY(record.saveAndMarkAsUpdated(owner));

    // A second record reads the values from the database, so the checks below cover what was
    // stored and not what the first one still has in memory.
    StockDataRecord reloaded;
    reloaded.init(db(), type);
    QVERIFY(reloaded.retrieveValues(owner));
    QCOMPARE(reloaded.valueDeltaStock(), delta);
    QCOMPARE(reloaded.valueServerStockPhysical(), serverPhysical);
    // The server's stock row is not sent back as a local change.
    QCOMPARE(changeLogCount(db(), stockTable), stockChanges);
}

// The products list sorts by total stock and by number of combinations through the numbers each
// product keeps: every write of its stock, its combinations and their stock keeps them equal to
// what the list computes.
void TstModel::productListNumbersFollowStockAndCombinations()
{
    createProject(QStringLiteral("listnumbers"));
    QVERIFY(db());
    const NetSqlDatabase* model = db()->base_modele();
    // Written with its table, because it replaces %id% in the statements of the list. The
    // subqueries then refer to the product of the outer row and compute a value for each product
    // at once, instead of for one given id.
    const QString id = model->getNsTable(TableProduct::TABLE_NAME)->syncId()->sqlNameWithTable();
    const QString enabled = model->getNsTable(TableProduct::TABLE_NAME)->getField(TableProduct::F_VAL_STOCK_ENABLED)->sqlName();
    // Returns an empty text when the kept numbers match the computed ones, otherwise a description
    // of the difference. It uses the strings `id` and `enabled` and asks db() again at each call,
    // so it still works after the project is reopened, when `model` no longer can be used.
    const auto outOfStep = [&]() {
        QSqlQuery query = sqlQuery(db());
        // IS NOT compares NULL as a plain value, where <> would give NULL and hide a difference.
        // CASE without ELSE gives NULL, so a product whose stock isn't enabled must keep no total.
        // Each comparison is 1 or 0, and SUM counts the products out of step.
        const QString sql = QStringLiteral("SELECT COUNT(*), SUM(%1 IS NOT (CASE WHEN product.%2 THEN (%3) END)), "
                                           "SUM(%4 IS NOT (%5)), SUM(%4 > 0) FROM product")
                                .arg(TableProduct::TOTAL_STOCK_SORTKEY, enabled,
                                     QString(TableProduct::sqlTotalStock()).replace(QStringLiteral("%id%"), id),
                                     TableProduct::COMBINATIONS_SORTKEY,
                                     QString(TableProduct::sqlCombinationCount()).replace(QStringLiteral("%id%"), id));
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("read: ") + query.lastError().text();
        // Without products, or without one that has combinations, the comparison would succeed
        // while checking nothing. Such a state is reported as an error.
        if (query.value(0).toInt() == 0 || query.value(3).toInt() == 0)
            return QStringLiteral("no product with combinations");
        return query.value(1).toInt() + query.value(2).toInt() == 0
            ? QString()
            : QStringLiteral("%1 totals and %2 counts out of step").arg(query.value(1).toInt()).arg(query.value(2).toInt());
    };
    // Works for the stock tables and for the modification tables alike, as they name the
    // quantity's field in the same way. Returns the id of the new row, or -1 when the save failed,
    // hence the checks for >= 0.
    const auto addRow = [&](const QString& table, const QString& key, long long ownerId, int physical) {
        NetSqlRecord row(model->getNsTable(table), db());
        row.setValue(key, ownerId);
        row.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, physical);
        return row.saveAndMarkAsUpdated() ? row.sqlId() : -1LL;
    };
    QList<long long> products;
    QList<long long> combinations;
    // The three products get 10, 20 and 30 in stock. The third has its stock disabled, so its kept
    // total must be NULL even though it has a stock row.
    for (int i = 0; i < 3; ++i) {
        DocumentProduct product(db(), -1);
        product.setValue(TableProduct::F_VAL_STOCK_ENABLED, i != 2);
        QVERIFY(product.saveAndMarkAsUpdated());
        products << product.sqlId();
        QVERIFY(addRow(QStringLiteral("stock_prod"), QStringLiteral("fk_product_id"), product.sqlId(), 10 * (i + 1)) >= 0);
    }
    // The three combinations belong to the first product, with stocks of 1, 2 and 3. The two other
    // products have none, which gives the comparison both cases.
    for (int i = 0; i < 3; ++i) {
        DocumentDeclinaison combination(db(), -1);
        combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, products.first());
        QVERIFY(combination.saveAndMarkAsUpdated());
        combinations << combination.sqlId();
        QVERIFY(addRow(QStringLiteral("stock_decl"), QStringLiteral("fk_combination_id"), combination.sqlId(), i + 1) >= 0);
    }
    QCOMPARE(outOfStep(), QString());
    // A pending change of a product's and of a combination's stock, changed, then removed.
    QVERIFY(addRow(QStringLiteral("modif_stock_product"), QStringLiteral("fk_product_id"), products.at(1), -4) >= 0);
    QVERIFY(addRow(QStringLiteral("modif_stock_declinaison"), QStringLiteral("fk_combination_id"), combinations.at(0), 6) >= 0);
    QCOMPARE(outOfStep(), QString());
    QSqlQuery query = sqlQuery(db());
    // These writes go straight to the tables, so the kept numbers must follow without help from
    // the document classes. They run in order on the same rows. Once the stock switch is inverted,
    // the third product counts its stock of 30, and the last statement takes that stock away. The
    // first two products still have one combination each at the end.
    const QStringList writes {
        QStringLiteral("UPDATE modif_stock_declinaison SET int_stock_physical = 9"),
        QStringLiteral("UPDATE stock_decl SET int_stock_physical = int_stock_physical + 1"),
        QStringLiteral("UPDATE stock_prod SET int_stock_physical = 0 WHERE sqlid_fk_product_id = %1").arg(products.at(1)),
        // A combination's stock moved to another combination, a combination moved to another product.
        QStringLiteral("UPDATE stock_decl SET sqlid_fk_combination_id = %1 WHERE sqlid_fk_combination_id = %2")
            .arg(combinations.at(1))
            .arg(combinations.at(2)),
        QStringLiteral("UPDATE combination SET sqlid_fk_product_id = %1 WHERE sqlid_reserved_id = %2")
            .arg(products.at(1))
            .arg(combinations.at(2)),
        QStringLiteral("UPDATE product SET %1 = NOT %1").arg(enabled),
        QStringLiteral("DELETE FROM modif_stock_product"),
        // A combination removed takes its stock rows with it.
        QStringLiteral("DELETE FROM combination WHERE sqlid_reserved_id = %1").arg(combinations.at(0)),
        QStringLiteral("DELETE FROM stock_prod WHERE sqlid_fk_product_id = %1").arg(products.at(2)),
    };
    // Compared after each write, not once at the end: a later write could put right a number that
    // an earlier one had left wrong. The message names the statement.
    for (const QString& write : writes) {
        QVERIFY2(query.exec(write), qPrintable(query.lastError().text()));
        QVERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep() + QStringLiteral(" after ") + write));
    }

    // An older project (no numbers kept yet) gets them at its opening.
    const QString dir = ProjectShop::instance()->currentProjectDir();
    // Brings the file back to the state of a project from before the kept numbers: no index, no
    // values, and no record in sort_keys that they were made. The check that follows makes sure
    // the numbers are really out of step, or the reopening would prove nothing.
    QVERIFY(query.exec(QStringLiteral("DROP INDEX idx_product_%1").arg(TableProduct::TOTAL_STOCK_SORTKEY)));
    QVERIFY(query.exec(QStringLiteral("UPDATE product SET %1 = NULL, %2 = NULL")
                           .arg(TableProduct::TOTAL_STOCK_SORTKEY, TableProduct::COMBINATIONS_SORTKEY)));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM sort_keys WHERE name LIKE 'product.%sortkey'")));
    QVERIFY(!outOfStep().isEmpty());
    // Replaces the query bound to the connection that is about to close.
    query = QSqlQuery();
    QVERIFY(reopenProject(dir));
    QCOMPARE(outOfStep(), QString());
}

// The orders list sorts by their customer's name through the key each order keeps: a new order,
// an order given to another customer, a customer renamed or removed, and the opening of an older
// project keep it equal to the key of what the list shows.
void TstModel::orderListNameFollowsCustomers()
{
    createProject(QStringLiteral("ordernames"));
    QVERIFY(db());
    // The cast gives access to fieldFkCustomer(), which belongs to TableOrder. It gives null if
    // the model uses another class for this table, and the next line then fails.
    const auto* orders = dynamic_cast<const TableOrder*>(db()->base_modele()->getNsTable(TableOrder::TABLE_NAME));
    QVERIFY(orders);
    const QString fk = orders->fieldFkCustomer()->sqlName();
    // Texts that are not localized are keyed in the shop's default language.
    QList<LangRecord> languages;
    QVERIFY(LangManager(db()).getLangRecords(languages) && !languages.isEmpty());
    const QLocale locale = SortKeys::localeOfLanguage(languages.first().langCode());
    // Compares the key kept by each order with the key made from its customer's current name. The
    // LEFT JOIN keeps orders without a customer, whose name reads as NULL. The name is fetched
    // from the customer each time, so an order that missed a change is found.
    const auto outOfStep = [&]() {
        QSqlQuery query = sqlQuery(db());
        if (!query.exec(QStringLiteral("SELECT customer_account.vc_32_fullname, shop_order.%1 FROM shop_order LEFT JOIN "
                                       "customer_account ON customer_account.sqlid_reserved_id = shop_order.%2")
                            .arg(TableOrder::CUSTOMER_NAME_SORTKEY, fk)))
            return QStringLiteral("read: ") + query.lastError().text();
        int rows = 0;
        for (; query.next(); ++rows) {
            const QVariant name = query.value(0);
            // No name requires no key at all: an empty key in place of NULL isn't told apart by
            // toByteArray(), so NULL is tested on the variant. A name requires exactly the bytes
            // that SortKeys::key() makes of it in the shop's language.
            if (name.isNull() ? !query.value(1).isNull() : query.value(1).toByteArray() != SortKeys::key(name.toString(), locale))
                return QStringLiteral("the key of '%1' is out of step").arg(name.toString());
        }
        return rows > 0 ? QString() : QStringLiteral("no orders");
    };
    QList<long long> customers;
    for (const QString& name : {QStringLiteral("Zoé Martin"), QStringLiteral("adam Smith")}) {
        Document customer(db(), MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, -1);
        customer.setValue(TableCustomer::F_FULLNAME, name);
        QVERIFY(customer.saveAndMarkAsUpdated());
        customers << customer.sqlId();
    }
    // Orders 0 and 2 go to the first customer, order 1 to the second, and order 3 to nobody. One
    // change of name thus has to reach several orders, and the case without a customer is present
    // from the start.
    for (int i = 0; i < 4; ++i) {
        Document order(db(), MarketDatabaseModel::DOCUMENT_ORDER, -1);
        if (i < 3)
            order.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, customers.at(i % 2));
        QVERIFY(order.saveAndMarkAsUpdated());
    }
    QCOMPARE(outOfStep(), QString());
    QSqlQuery query = sqlQuery(db());
    // Each write builds on the former ones. The first customer is renamed, which concerns two
    // orders. The order without a customer is given the second one. That customer loses its name,
    // so two keys must become NULL, then gets a name again. Last, the first customer is removed.
    const QStringList writes {
        QStringLiteral("UPDATE customer_account SET vc_32_fullname = 'Émile' WHERE sqlid_reserved_id = %1").arg(customers.at(0)),
        QStringLiteral("UPDATE shop_order SET %1 = %2 WHERE %1 IS NULL").arg(fk).arg(customers.at(1)),
        QStringLiteral("UPDATE customer_account SET vc_32_fullname = NULL WHERE sqlid_reserved_id = %1").arg(customers.at(1)),
        QStringLiteral("UPDATE customer_account SET vc_32_fullname = 'Bea' WHERE sqlid_reserved_id = %1").arg(customers.at(1)),
        QStringLiteral("DELETE FROM customer_account WHERE sqlid_reserved_id = %1").arg(customers.at(0)),
    };
    for (const QString& write : writes) {
        QVERIFY2(query.exec(write), qPrintable(query.lastError().text()));
        QVERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep() + QStringLiteral(" after ") + write));
    }
    // Two orders still have a customer with a name: the second order, and the fourth, which was
    // given the same customer by the writes above. The two orders of the removed customer keep no
    // key.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM shop_order WHERE %1 IS NOT NULL").arg(TableOrder::CUSTOMER_NAME_SORTKEY))
            && query.next());
    QCOMPARE(query.value(0).toInt(), 2);

    // An older project (no keys yet) gets them at its opening.
    const QString dir = ProjectShop::instance()->currentProjectDir();
    // Clears the keys and their record in sort_keys, as in a project from before them. The opening
    // has to notice the missing record and make the keys again.
    QVERIFY(query.exec(QStringLiteral("UPDATE shop_order SET %1 = NULL").arg(TableOrder::CUSTOMER_NAME_SORTKEY)));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM sort_keys WHERE name LIKE 'shop_order.%1%'").arg(TableOrder::CUSTOMER_NAME_SORTKEY)));
    QVERIFY(!outOfStep().isEmpty());
    query = QSqlQuery();
    QVERIFY(reopenProject(dir));
    QCOMPARE(outOfStep(), QString());
}

// The sqlite3 shell, as any SQLite program, writes the keyed texts of a project's file: a product
// renamed and one added, a customer renamed, an order's e-mail changed. The next opening keys
// those rows, each text in its language's collation (é with e, œ as oe), and a sort by the keys
// puts them at their place.
void TstModel::keyedTextsWrittenByAnotherProgram()
{
    // The folder is kept because the file is written from outside while the project is closed,
    // then opened again from the same place.
    const QString dir = createProject(QStringLiteral("othertool"));
    QVERIFY(db());
    const NetSqlDatabase* model = db()->base_modele();
    const NetSqlTable* products = model->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* names = model->getNsTableLocalized(TableProduct::TABLE_NAME);
    const NetSqlTable* customers = model->getNsTable(TableCustomer::TABLE_NAME);
    const auto* orders = dynamic_cast<const TableOrder*>(model->getNsTable(TableOrder::TABLE_NAME));
    QVERIFY(products && names && customers && orders);
    QList<LangRecord> languages;
    QVERIFY(LangManager(db()).getLangRecords(languages) && !languages.isEmpty());
    const long long lang = languages.first().idlang();
    const QLocale locale = SortKeys::localeOfLanguage(languages.first().langCode());
    // Names are taken from the model as strings here, while it exists. They are used after the
    // project is closed, to build the statements for the sqlite3 shell, and again after it is
    // reopened with a new model.
    const QString product = products->syncId()->sqlName();
    const QString nameOf = names->fieldMainId()->sqlName();
    const QString langOf = names->fieldLang()->sqlName();
    const QString name = names->getField(TableProduct::F_LOC_NAME)->sqlName();
    const QString customer = customers->syncId()->sqlName();
    const QString fullname = customers->getField(TableCustomer::F_FULLNAME)->sqlName();
    const QString order = orders->syncId()->sqlName();
    const QString email = orders->getField(TableOrder::F_EMAIL)->sqlName();
    const QString orderCustomer = orders->fieldFkCustomer()->sqlName();
    // The model goes with the project's close: its tables' names kept.
    const QString productTable = products->sqlName();
    const QString nameTable = names->sqlName();
    const QString customerTable = customers->sqlName();
    const QString orderTable = orders->sqlName();

    // Written by the program on its own connection: keyed at once.
    QSqlQuery query = sqlQuery(db());
    // The ids are given explicitly, so the later statements can name a row by its number. The call
    // to arg() with several texts fills their markers at once, and the following arg(lang) puts
    // the language's id in each place of the remaining marker.
    const QStringList seed {
        QStringLiteral("INSERT INTO %1 (%2) VALUES (1), (2), (3)").arg(productTable, product),
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, %5, 'Zoo'), (2, %5, 'abricot'), (3, %5, 'Ours')")
            .arg(nameTable, nameOf, langOf, name)
            .arg(lang),
        QString::fromUtf8("INSERT INTO %1 (%2, %3) VALUES (1, 'Zoé Martin'), (2, 'adam Smith'), (3, 'Fabien')")
            .arg(customerTable, customer, fullname),
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, 'zed@example.org', 1), (2, 'alice@example.org', 2), "
                       "(3, 'franck@example.org', 3)")
            .arg(orderTable, order, email, orderCustomer),
    };
    for (const QString& sql : seed)
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
    // Counts the rows whose key is still to be made. It is 0 after writes on the program's own
    // connection, and must be 0 again once a project changed elsewhere has been opened.
    const QString toMake = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(SortKeys::TO_MAKE_TABLE);
    QVERIFY(query.exec(toMake) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    // The texts in the order of their keys, and whether each key is its text's.
    const auto sorted = [&](const QString& table, const QString& column, const QString& key, const QString& where) {
        // Reads the texts sorted by their kept keys and compares each key with the one its text
        // should have. A wrong key adds a mark to its text, and a failed read returns the error's
        // text, so that the comparison of lists shows the cause in both cases.
        QSqlQuery read = sqlQuery(db());
        QStringList texts;
        if (!read.exec(QStringLiteral("SELECT %1, %2 FROM %3 %4 ORDER BY %2").arg(column, key, table, where)))
            return QStringList(read.lastError().text());
        while (read.next()) {
            const QString text = read.value(0).toString();
            texts << (read.value(1).toByteArray() == SortKeys::key(text, locale) ? text : text + QStringLiteral(" (out of step)"));
        }
        return texts;
    };
    // Product names are limited to one language, because keys are compared with those made in that
    // language's locale.
    const QString inLanguage = QStringLiteral("WHERE %1 = %2").arg(langOf).arg(lang);
    // A comparison of bytes would put "Ours" and "Zoo" before "abricot", since capitals come
    // first. This order shows that the keys follow the language and not the bytes.
    QCOMPARE(sorted(nameTable, name, name + QStringLiteral("_sortkey"), inLanguage),
             QStringList({QStringLiteral("abricot"), QStringLiteral("Ours"), QStringLiteral("Zoo")}));

    QVERIFY(ProjectShop::instance()->closeProject());
    const QString file = dir + QStringLiteral("local.sqlite");
    QVERIFY(QFileInfo::exists(file));
    // The project is closed, so the program takes no part in these writes and can't make the keys
    // at once. The second entry holds two statements, for a product and for its name, in one call
    // of the shell.
    const QStringList writes {
        QString::fromUtf8("UPDATE %1 SET %2 = 'Écharpe' WHERE %3 = 1").arg(nameTable, name, nameOf),
        QString::fromUtf8("INSERT INTO %1 (%2) VALUES (4); INSERT INTO %3 (%4, %5, %6) VALUES (4, %7, 'œuf')")
            .arg(productTable, product, nameTable, nameOf, langOf, name)
            .arg(lang),
        QString::fromUtf8("UPDATE %1 SET %2 = 'Émile Zola' WHERE %3 = 1").arg(customerTable, fullname, customer),
        QString::fromUtf8("UPDATE %1 SET %2 = 'élodie@example.org' WHERE %3 = 1").arg(orderTable, email, order),
    };
    for (const QString& sql : writes) {
        // The statement is passed as one argument of its own, without a command shell, so its
        // quotes and spaces need no escaping. -bail makes sqlite3 stop at the first error. The
        // program must be installed where QProcess can find it.
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file, sql});
        // Waits up to 30 seconds. waitForFinished() also returns false when the program couldn't
        // be started.
        QVERIFY2(shell.waitForFinished(30000), "sqlite3 did not end");
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0,
                 qPrintable(QString::fromUtf8(shell.readAllStandardError()) + QStringLiteral(" in ") + sql));
    }

    QVERIFY(ProjectShop::instance()->openProject(dir, false, nullptr));
    QVERIFY(db());
    // The former query belonged to the connection closed above, so a new one is made for the
    // reopened database.
    query = sqlQuery(db());
    QVERIFY(query.exec(toMake) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    // "Zoo" has become "Écharpe" and is sorted with the words in e. "œuf" is sorted as "oeuf",
    // which comes before "Ours" because e comes before u. With byte order both would stand at the
    // end, after the plain letters.
    QCOMPARE(sorted(nameTable, name, name + QStringLiteral("_sortkey"), inLanguage),
             QStringList({QStringLiteral("abricot"), QString::fromUtf8("Écharpe"), QString::fromUtf8("œuf"), QStringLiteral("Ours")}));
    QCOMPARE(sorted(customerTable, fullname, fullname + QStringLiteral("_sortkey"), QString()),
             QStringList({QStringLiteral("adam Smith"), QString::fromUtf8("Émile Zola"), QStringLiteral("Fabien")}));
    QCOMPARE(sorted(orderTable, email, email + QStringLiteral("_sortkey"), QString()),
             QStringList({QStringLiteral("alice@example.org"), QString::fromUtf8("élodie@example.org"),
                          QStringLiteral("franck@example.org")}));
    // The orders' customer names, kept from the customers'.
    QSqlQuery read = sqlQuery(db());
    QVERIFY(read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                          .arg(orderCustomer, orderTable, TableOrder::CUSTOMER_NAME_SORTKEY)));
    // Order 1 belongs to Émile Zola, order 2 to adam Smith and order 3 to Fabien. Sorted by name
    // that gives customers 2, 1, 3. The orders' own rows were not given a new customer, so their
    // keys had to be made again from the changed name.
    QList<long long> byName;
    while (read.next())
        byName << read.value(0).toLongLong();
    QCOMPARE(byName, QList<long long>({2, 1, 3}));
}

// First saves the reset flag without any change of quantity: a modification row must exist, with a
// difference of 0, and the server's stock must stay as it was. Then uses a record with a type that
// is bound to no table, which must do nothing and still report success.
void TstModel::stockResetFlagAndUnknownType()
{
    createProject(QStringLiteral("stockreset"));
    QVERIFY(db());
    DocumentProduct product(db(), -1);
    QVERIFY(product.saveAndMarkAsUpdated());
    NetSqlRecord stock(db()->base_modele()->getNsTable(QStringLiteral("stock_prod")), db());
    stock.setValue(QStringLiteral("fk_product_id"), product.sqlId());
    stock.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, 10);
    stock.setValue(TableCommonStock::F_VAL_STOCK_AVAILABLE, 8);
    QVERIFY(stock.saveAndMarkAsUpdated());
    // Taken after the stock row was saved, so that the later comparison shows whether saving the
    // flag recorded a change on the server's stock table.
    const long long stockChanges = changeLogCount(db(), QStringLiteral("stock_prod"));

    StockDataRecord record;
    record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    QVERIFY(record.retrieveValues(product.mainRecordId()));
    QVERIFY(!record.flagResetAvailableStock());
    record.setFlagResetAvailableStock(true);
    QVERIFY(record.saveAndMarkAsUpdated(product.mainRecordId()));

    StockDataRecord reloaded;
    reloaded.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    QVERIFY(reloaded.retrieveValues(product.mainRecordId()));
    QVERIFY(reloaded.flagResetAvailableStock());
    QCOMPARE(reloaded.valueDeltaStock(), 0);
    QCOMPARE(reloaded.valueServerStockAvailable(), 8);
    QCOMPARE(changeLogCount(db(), QStringLiteral("stock_prod")), stockChanges);
    QCOMPARE(countRows(db(), QStringLiteral("modif_stock_product")), 1LL);

    StockDataRecord unbound;
    // Neither of the two stock types. Both inner records stay invalid, reading gives a stock of 0,
    // and saving returns true without adding a row: the modification table still has the one made
    // for the flag.
    unbound.init(db(), StockDataRecord::TypeStock(2));
    QVERIFY(!unbound.stockRecord().isValid());
    QVERIFY(!unbound.modificationRecord().isValid());
    QVERIFY(unbound.retrieveValues(product.mainRecordId()));
    QCOMPARE(unbound.initialStock(), 0);
    QVERIFY(unbound.saveAndMarkAsUpdated(product.mainRecordId()));
    QCOMPARE(countRows(db(), QStringLiteral("modif_stock_product")), 1LL);
}

// The table is dropped after the values were read, so the reading succeeds and the failure occurs
// in the save, which must return false. The project is then closed, because its file lacks a table
// and no other test should go on with it.
void TstModel::stockSaveFailureIsReported()
{
    createProject(QStringLiteral("stockfail"));
    QVERIFY(db());
    DocumentProduct product(db(), -1);
    QVERIFY(product.saveAndMarkAsUpdated());
    StockDataRecord record;
    record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    QVERIFY(record.retrieveValues(product.mainRecordId()));
    QSqlQuery query = sqlQuery(db());
    QVERIFY(query.exec(QStringLiteral("DROP TABLE modif_stock_product")));
    record.computeDeltaStock(3);
    QVERIFY(!record.saveAndMarkAsUpdated(product.mainRecordId()));
    QVERIFY(ProjectShop::instance()->closeProject());
}

// The rows show that ids are sorted as numbers, not as text: 12, 3, 7 gives "3_7_12", where text
// order would put 12 first. Duplicates are kept, an empty list gives an empty key, and 9000000000
// checks that ids beyond 32 bits aren't cut.
void TstModel::signatureKey_data()
{
    QTest::addColumn<QList<long long>>("ids");
    QTest::addColumn<QString>("key");
    QTest::newRow("sorted") << QList<long long>{12, 3, 7} << "3_7_12";
    QTest::newRow("one") << QList<long long>{5} << "5";
    QTest::newRow("duplicates stay") << QList<long long>{4, 4} << "4_4";
    QTest::newRow("empty") << QList<long long>{} << "";
    QTest::newRow("signed order") << QList<long long>{10, -2, 9000000000LL} << "-2_10_9000000000";
}

// The key depends on the ids and not on their order, so two lists of the same ids compare equal by
// their keys. The method is static and needs no project.
void TstModel::signatureKey()
{
    QFETCH(QList<long long>, ids);
    QFETCH(QString, key);
    QCOMPARE(DocumentDeclinaison::signatureKey(ids), key);
}

// Checks the typed accessors of the documents: what they give before a value is set, which values
// they refuse, and what is still there after a save and a load.
void TstModel::documentAccessors()
{
    createProject(QStringLiteral("documents"));
    QVERIFY(db());
    const long long lang = GlobalNexaDBEventDispatcher::currentIdLang();
    QVERIFY(lang >= 0);

    DocumentCategory category(db(), lang);
    QCOMPARE(category.typeDocument(), 4);
    QCOMPARE(category.idParentCategory(), -1LL);
    // A negative id is ignored and leaves the parent as it was: after 7 then -1, the parent is
    // still 7. Zero is accepted as an id, so -1 alone means "no parent", as read on the new
    // document above.
    category.setParentCategoryId(7);
    category.setParentCategoryId(-1);
    QCOMPARE(category.idParentCategory(), 7LL);
    category.setParentCategoryId(0);
    QCOMPARE(category.idParentCategory(), 0LL);

    DocumentDeclinaison declinaison(db(), -1);
    QVERIFY(!declinaison.isDefaultDeclinaison());
    declinaison.setDefaultDeclinaison(true);
    declinaison.setDeclinaisonReference(QStringLiteral("REF-1"));
    QVERIFY(declinaison.saveAndMarkAsUpdated());
    // Loaded into a second document, so that the values come from the database and not from the
    // one that set them.
    DocumentDeclinaison stored(db(), -1);
    QVERIFY(stored.load(declinaison.sqlId()));
    QVERIFY(stored.isDefaultDeclinaison());
    QCOMPARE(stored.declinaisonReference(), QStringLiteral("REF-1"));

    DocumentAttributeGroup group(db(), lang);
    // A group whose type wasn't set reads as 3. After the numeric type is set it reads as 2, and
    // the numbers are checked because they are what the column holds.
    QCOMPARE(int(group.typeCaracteristicValue()), 3);
    group.setTypeCaracteristicValue(AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE);
    group.setLocalizedName(QStringLiteral("Taille"));
    QVERIFY(group.saveAndMarkAsUpdated());
    QCOMPARE(int(group.typeCaracteristicValue()), 2);
    QCOMPARE(group.localizedName(), QStringLiteral("Taille"));
    // Two attributes go to the first group and none to the second one made below. The number found
    // for each shows that the search follows the group's key and doesn't return the whole table.
    for (int i = 0; i < 2; ++i) {
        DocumentAttribute attribute(db(), lang);
        attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group.sqlId());
        QVERIFY(attribute.saveAndMarkAsUpdated());
    }
    DocumentAttributeGroup other(db(), lang);
    QVERIFY(other.saveAndMarkAsUpdated());
    QList<DocumentAttribute> attributes;
    QVERIFY(group.getAttributeDocuments(attributes));
    QCOMPARE(attributes.size(), 2);
    QCOMPARE(attributes.first().typeDocument(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE);
    // Emptied by hand, so the check on the second group doesn't depend on whether the call clears
    // the list it receives.
    attributes.clear();
    QVERIFY(other.getAttributeDocuments(attributes));
    QVERIFY(attributes.isEmpty());
}

// The zone expected is the country part of the locale in lower case, and not its language: German
// in Switzerland gives "ch". The currency isn't a column, as the test expects EUR for the three
// locales.
void TstModel::globalParametersDefaults_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("zone");
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << "fr";
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland) << "ch";
    // "C": no country part, the zone stays undefined.
    QTest::newRow("C") << QLocale::c() << "";
}

// Removes the parameters row of a new project, changes the default locale, and lets a new document
// fill and save the default values. A second document must find them stored and write nothing.
void TstModel::globalParametersDefaults()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, zone);

    // The data row's name is part of the folder's name, so each locale gets a new project.
    createProject(QStringLiteral("params_") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(db());
    // Start from a project without its parameters row.
    {
        DocumentGlobalShopParameters existing(db(), -1);
        QVERIFY(existing.removeAndMarkAsTrashed());
    }
    QCOMPARE(countRows(db(), QStringLiteral("global_shop_params")), 0LL);
    // Set after the project was created and its parameters row removed. The defaults checked below
    // are then made under this locale and not under the French one of the creation. cleanup() puts
    // the French one back.
    QLocale::setDefault(locale);

    // The constructor is enough: it finds no row, fills in the defaults and saves them, which
    // defaultValuesModified() reports. The zone is valid only when the locale has a country, so
    // the "C" row expects an invalid one.
    DocumentGlobalShopParameters parameters(db(), -1);
    QVERIFY(parameters.defaultValuesModified());
    QCOMPARE(parameters.currency(), QStringLiteral("EUR"));
    QCOMPARE(parameters.shopFiscalZone().typeZone(), DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY);
    QCOMPARE(parameters.shopFiscalZone().firstZoneCode(), zone);
    QCOMPARE(parameters.shopFiscalZone().isValid(), !zone.isEmpty());
    // load() saved the row itself.
    QCOMPARE(countRows(db(), QStringLiteral("global_shop_params")), 1LL);
    const long long saved = parameters.mainRecord().value(NetSqlTable::RESERVED_TIME_MODIFICATION).toLongLong();

    // Lets the clock move on, so that a second save would give the row another modification time.
    // Without the wait, both saves could carry the same time and the comparison below would miss
    // it.
    QTest::qWait(20);
    DocumentGlobalShopParameters again(db(), -1);
    QVERIFY(!again.defaultValuesModified());
    QCOMPARE(again.currency(), QStringLiteral("EUR"));
    QCOMPARE(again.mainRecord().value(NetSqlTable::RESERVED_TIME_MODIFICATION).toLongLong(), saved);
    QVERIFY(ProjectShop::instance()->closeProject());
}

// Starts with a document without a database: load() must return false and the currency stay empty,
// without the defaults. Then values other than the defaults are saved, and a new document must
// read them back without replacing them.
void TstModel::globalParametersStoredValues()
{
    DocumentGlobalShopParameters withoutDatabase(nullptr, -1);
    QVERIFY(!withoutDatabase.load(nullptr));
    QVERIFY(withoutDatabase.currency().isEmpty());

    createProject(QStringLiteral("params_stored"));
    QVERIFY(db());
    {
        DocumentGlobalShopParameters parameters(db(), -1);
        QCOMPARE(parameters.idDefaultTaxRule(), -1LL);
        parameters.setCurrency(QStringLiteral("USD"));
        // The zone set is a world region with two codes, "EU" and "AS". Read back, it is a country
        // zone with the single code "eu": the parameters keep the first code, in lower case, and
        // not the zone's type. Code that needs a region or several codes can't store them here.
        DeliveryZoneIdentifier region(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, QString());
        region.setZoneCodes(QStringList() << QStringLiteral("EU") << QStringLiteral("AS"));
        parameters.setShopZoneFiscal(region);
        parameters.setIdDefaultTaxRule(5);
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    // This document is made after the first one is gone and reads from the database.
    // defaultValuesModified() is false because the row exists, so USD isn't replaced with the
    // default EUR.
    DocumentGlobalShopParameters parameters(db(), -1);
    QVERIFY(!parameters.defaultValuesModified());
    QCOMPARE(parameters.currency(), QStringLiteral("USD"));
    QCOMPARE(parameters.shopFiscalZone().typeZone(), DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY);
    QCOMPARE(parameters.shopFiscalZone().zoneCodes(), QStringList() << QStringLiteral("eu"));
    QCOMPARE(parameters.idDefaultTaxRule(), 5LL);
    QVERIFY(ProjectShop::instance()->closeProject());
}

#include "TestMain.h"
TM_REGISTER_TEST(TstModel);
