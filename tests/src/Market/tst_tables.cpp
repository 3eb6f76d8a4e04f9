/*
 * Compares the shop's table classes with expectations written out as literals: identifiers,
 * exported constants, columns, indexes, labels and the order status helpers. Most data rows carry
 * a class name; build() turns it into a table inside a fresh NetSqlDatabase, so no row depends on
 * another. The describe functions flatten maps, columns and indexes into lists of short strings,
 * which QCOMPARE can compare and report entry by entry. The status and payment name tests call
 * static functions and need no database. A new table class has to be added to both factories() and
 * expectedIdentifiers(), as their sizes are compared.
 */
#include "tst_tables.h"

#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableAttributeGroupLocalized.h"
#include "TableAttributeLocalized.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValue.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCategory.h"
#include "TableCategoryImage.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"
#include "TableCommonStock.h"
#include "TableCustomer.h"
#include "TableCustomerAddress.h"
#include "TableCustomerPasswordReset.h"
#include "TableDeclinaisonStock.h"
#include "TableGlobalShopParameters.h"
#include "TableModificationCommonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableOrder.h"
#include "TableOrderAddress.h"
#include "TableOrderCartRow.h"
#include "TablePayment.h"
#include "TablePostalAddress.h"
#include "TableProductCaracteristicLocalized.h"
#include "TableProductDemat.h"
#include "TableProductStock.h"
#include "TablePromoCode.h"
#include "TableRelationProductCaracteristic.h"

#include <QtTest>
#include <functional>

namespace {

using Factory = std::function<Table*(Database*)>;

// Wraps the constructor of T so that a class can be picked at run time by its name. T must be
// constructible from a Database pointer. The new table registers itself with that database, which
// columns() checks through getTable().
template <class T>
Factory factory()
{
    return [](Database* db) -> Table* { return new T(db); };
}

// The table classes under test, by class name.
const QMap<QString, Factory>& factories()
{
    // QMap iterates in key order, not in the order written here. A loop over it therefore builds
    // TableAttribute before TableAttributeGroup, although the first has a foreign key to the
    // second's table; the constructors must not depend on the referenced table being there
    // already.
    static const QMap<QString, Factory> map = {
        {"TableAttributeGroup", factory<TableAttributeGroup>()},
        {"TableAttributeGroupLocalized", factory<TableAttributeGroupLocalized>()},
        {"TableAttribute", factory<TableAttribute>()},
        {"TableAttributeLocalized", factory<TableAttributeLocalized>()},
        {"TableCaracteristic", factory<TableCaracteristic>()},
        {"TableCaracteristicLocalized", factory<TableCaracteristicLocalized>()},
        {"TableCaracteristicValue", factory<TableCaracteristicValue>()},
        {"TableCaracteristicValueLocalized", factory<TableCaracteristicValueLocalized>()},
        {"TableRelationProductCaracteristic", factory<TableRelationProductCaracteristic>()},
        {"TableProductCaracteristicLocalized", factory<TableProductCaracteristicLocalized>()},
        {"TableCustomer", factory<TableCustomer>()},
        {"TableOrder", factory<TableOrder>()},
        {"TableCustomerAddress", factory<TableCustomerAddress>()},
        {"TableOrderCartRow", factory<TableOrderCartRow>()},
        {"TableCustomerPasswordReset", factory<TableCustomerPasswordReset>()},
        {"TableOrderAddress", factory<TableOrderAddress>()},
        {"TablePayment", factory<TablePayment>()},
        {"TablePromoCode", factory<TablePromoCode>()},
        {"TableProductDemat", factory<TableProductDemat>()},
        {"TableGlobalShopParameters", factory<TableGlobalShopParameters>()},
        {"TableProductStock", factory<TableProductStock>()},
        {"TableDeclinaisonStock", factory<TableDeclinaisonStock>()},
        {"TableModificationProductStock", factory<TableModificationProductStock>()},
        {"TableModificationDeclinaisonStock", factory<TableModificationDeclinaisonStock>()},
    };
    // The reference matters: callers take constBegin() and constEnd() from two separate calls, and
    // both iterators must belong to the same map.
    return map;
}

// Identifiers of the classes above.
const QList<QPair<QString, int>>& expectedIdentifiers()
{
    // The numbers are literals and not the classes' own constants, so a changed constant makes a
    // test fail instead of changing the expectation with it. The order here is that of the
    // identifiers, and the list gives the rows of tableIdentifier_data().
    static const QList<QPair<QString, int>> list = {
        {"TableAttributeGroup", 101},
        {"TableAttribute", 102},
        {"TableAttributeGroupLocalized", 106},
        {"TableAttributeLocalized", 107},
        {"TablePayment", 110},
        {"TableCaracteristic", 113},
        {"TableCaracteristicLocalized", 114},
        {"TableCaracteristicValue", 115},
        {"TableCaracteristicValueLocalized", 116},
        {"TableRelationProductCaracteristic", 117},
        {"TableProductCaracteristicLocalized", 118},
        {"TableCustomer", 119},
        {"TableOrder", 120},
        {"TableCustomerAddress", 121},
        {"TableOrderCartRow", 122},
        {"TableCustomerPasswordReset", 123},
        {"TableOrderAddress", 124},
        {"TableGlobalShopParameters", 125},
        {"TableProductStock", 126},
        {"TableDeclinaisonStock", 127},
        {"TableModificationProductStock", 128},
        {"TableModificationDeclinaisonStock", 129},
        {"TablePromoCode", 130},
        {"TableProductDemat", 131},
    };
    return list;
}

// Builds the named class in the given database, or returns null for a name that factories()
// doesn't hold. Callers check the result with QVERIFY before using it.
Table* build(const QString& className, Database* db)
{
    // For an unknown key, value() returns an empty std::function. Calling that would throw, hence
    // the test on the next line.
    const Factory make = factories().value(className);
    return make ? make(db) : nullptr;
}

// "KEY=value" for a text value, "KEY=#n" for an integer, sorted by key as the map is.
QStringList describe(const QMap<QString, QVariant>& map)
{
    // The "#" keeps the two types apart: an integer 1 gives "KEY=#1" and the text "1" gives
    // "KEY=1", so a constant that changes type fails the comparison. Any other type is written
    // with its type name, for example "KEY=?bool:true", which matches no expected entry and shows
    // the cause in the failure message.
    QStringList entries;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QVariant& value = it.value();
        if (value.type() == QVariant::Int)
            entries << it.key() + "=#" + QString::number(value.toInt());
        else if (value.type() == QVariant::String)
            entries << it.key() + "=" + value.toString();
        else
            entries << it.key() + "=?" + QString::fromLatin1(value.typeName()) + ":" + value.toString();
    }
    return entries;
}

// Works on its own copy, so the caller's list keeps its order. Sorting whole "KEY=value" entries
// gives the same order as the map's keys because "=" sorts before capitals and underscores. Digits
// sort before "=", so a key that extends another one with a digit, such as F_STREET1 beside a key
// F_STREET, would break that match.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// True for the columns the framework adds to a row, which the expected lists leave out. The
// position and import columns aren't among them: describeColumns() shows those as tokens, so that
// their presence and place are checked too.
bool isFrameworkRowColumn(const Table* table, const Field* field)
{
    // These columns are known by fixed names, while the id, main id and language columns below are
    // recognised by comparing field pointers, whatever their names are.
    static const QStringList names = {NetSqlTable::ID_MAIN_NAME,
                                      NetSqlTable::FIELD_UNID_CREATION,
                                      NetSqlTable::FIELD_SYNC_ID,
                                      NetSqlTable::FIELD_VERSION_RECORD_SERVER,
                                      NetSqlTable::RESERVED_TIME_CREATION,
                                      NetSqlTable::RESERVED_TIME_MODIFICATION};
    if (field == table->fieldId() || names.contains(field->name()))
        return true;
    // Only localized tables have a main id and a language column; for other tables the cast gives
    // null and the column counts as the table's own.
    if (auto localized = dynamic_cast<const NetSqlTableLocalized*>(table))
        return field == localized->fieldMainId() || field == localized->fieldLang();
    return false;
}

// The table's own columns in declaration order: "name:type:size[:ft]", foreign keys as
// "name->table/options", and the framework's position and import groups as one token each.
QStringList describeColumns(const Table* table)
{
    // Null for a table that isn't a NetSqlTable; such a table simply has no position column to
    // recognise.
    const auto* netTable = dynamic_cast<const NetSqlTable*>(table);
    QStringList columns;
    for (const Field* field : table->fields()) {
        if (isFrameworkRowColumn(table, field))
            continue;
        // The first matching case wins, so the position and import columns become tokens before
        // their type is looked at. A foreign key is described by its target and options, as in
        // "fk_product_id->product/3", and an ordinary column by the number of its type and its
        // size, as in "quantity:2:-1".
        QString text;
        if (netTable && field == netTable->fieldPosition())
            text = "<position>";
        else if (field->name() == NetSqlTable::FIELD_IMPORT_EXTERN_ID || field->name() == NetSqlTable::FIELD_IMPORT_MODIFIED)
            text = "<import>";
        else if (field->isForeignKey())
            text = QString("%1->%2/%3").arg(field->name(), field->foreignTableName()).arg(field->foreignKeyOptions());
        else
            text = QString("%1:%2:%3%4").arg(field->name()).arg(int(field->type())).arg(field->size())
                       .arg(field->isIndexedFT() ? ":ft" : "");
        // Merges neighbours with the same text: the two import columns, declared side by side,
        // give a single "<import>". If another column came between them the token would appear
        // twice and the comparison would fail.
        if (columns.isEmpty() || columns.last() != text)
            columns << text;
    }
    return columns;
}

// Indexes on the table's own columns (not the framework's row, import and language keys): "a+b" with ":u" when unique; "<sync>" is syncId().
QStringList describeIndexes(const Table* table)
{
    // Needed to recognise the sync column, which is written as "<sync>" whatever its real name is.
    const auto* netTable = dynamic_cast<const NetSqlTable*>(table);
    QStringList indexes;
    // An index is listed as soon as one of its columns belongs to the table itself, and then with
    // all its columns in index order. For example, a unique index on fk_product_id and the sync
    // column gives "fk_product_id+<sync>:u", while an index made only of framework columns is
    // dropped.
    for (const Table::Index& index : table->indexes()) {
        QStringList names;
        bool ownColumn = false;
        for (const Field* field : index.fields) {
            // The sync column is named but skips the ownership test below, so it can't get an
            // index listed by itself.
            if (netTable && field == netTable->syncId()) {
                names << "<sync>";
                continue;
            }
            const bool importColumn = field->name() == NetSqlTable::FIELD_IMPORT_EXTERN_ID
                                      || field->name() == NetSqlTable::FIELD_IMPORT_MODIFIED;
            // Once true it stays true, so the place of the table's own column within the index
            // doesn't matter.
            ownColumn = ownColumn || !(isFrameworkRowColumn(table, field) || importColumn);
            names << field->name();
        }
        if (ownColumn)
            indexes << names.join('+') + (index.unique ? ":u" : "");
    }
    return indexes;
}

} // namespace

// One row for each pair in expectedIdentifiers(), with the class name as the row's name, so a
// failure says which class is concerned.
void TstTables::tableIdentifier_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("identifier");
    for (const auto& expected : expectedIdentifiers())
        QTest::newRow(qPrintable(expected.first)) << expected.first << expected.second;
}

void TstTables::tableIdentifier()
{
    QFETCH(QString, className);
    QFETCH(int, identifier);
    NetSqlDatabase db;
    Table* table = build(className, &db);
    QVERIFY(table);
    // A fixed value of the class: a table that never held a row answers it.
    const QVariant value = table->tableIdentifier();
    // The type is compared first because toInt() would also accept a text such as "101" and hide a
    // change of type.
    QCOMPARE(value.type(), QVariant::Int);
    QCOMPARE(value.toInt(), identifier);
}

// tableIdentifier() checks each class alone; here the classes share one database, and the map from
// identifier to class name finds two classes claiming the same number.
void TstTables::identifiersAreUniqueAndReserved()
{
    // All the classes in one database, as the model builds them.
    NetSqlDatabase db;
    QMap<int, QString> owners;
    for (auto it = factories().constBegin(); it != factories().constEnd(); ++it) {
        const int id = it.value()(&db)->tableIdentifier().toInt();
        // A class given a number outside 100 to 131 fails here, so the upper bound has to move
        // when a class gets 132.
        QVERIFY2(id >= 100 && id <= 131, qPrintable(it.key()));
        // These three numbers lie inside the range but no class here may use them. Other gaps,
        // such as 103, are accepted by this test and caught only by the expected list.
        QVERIFY2(id != 105 && id != 111 && id != 112, qPrintable(it.key()));
        // Checked before the insert, which would overwrite the first owner; this way the message
        // can name both classes.
        QVERIFY2(!owners.contains(id), qPrintable(it.key() + " shares its id with " + owners.value(id)));
        owners.insert(id, it.key());
    }
    // Each class adds one entry to the map, so this fails when a class was added to only one of
    // the two lists.
    QCOMPARE(owners.size(), expectedIdentifiers().size());
    // The static constants can be read without an object; these two samples tie them to the
    // numbers that the objects return.
    QCOMPARE(TableAttributeLocalized::TABLE_IDENTIFIER, 107);
    QCOMPARE(TableProductDemat::TABLE_IDENTIFIER, 131);
}

// A plain class name stands for phpDefinition() called on a built table, and a name with "::" for
// a static function listed in phpDefinition(). Entries use the notation of describe() and may be
// written in any order, since the test sorts them.
void TstTables::phpDefinition_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("entries");

    const QStringList none;
    // These classes export nothing: their map must be empty, not merely free of certain keys.
    for (const char* name : {"TableAttributeGroup", "TableAttributeGroupLocalized", "TableAttribute",
                             "TableAttributeLocalized", "TableCaracteristic", "TableCaracteristicLocalized",
                             "TableCaracteristicValue", "TableCaracteristicValueLocalized",
                             "TableRelationProductCaracteristic", "TableProductCaracteristicLocalized", "TablePayment"})
        QTest::newRow(name) << name << none;

    // Shared by three rows: the static definition of the postal address, and the customer and
    // order addresses, which each add the key of their owner to it. A changed address column has
    // to be changed only here for this test, and once more in columns_data().
    const QStringList address = {"F_FULLNAME=fullname", "F_STREET1=street1", "F_STREET2=street2", "F_CITY=city",
                                 "F_STATE=state", "F_ZIPCODE=zipcode", "F_COUNTRY=country", "F_PHONE=phone",
                                 "F_TYPE_ADDRESS=type_address", "TYPE_ADRESS_DELIVERY=#1", "TYPE_ADRESS_BILLING=#2"};
    // The stock and modification lists work the same way: the common class is expected to give
    // exactly these entries, and each concrete table the same ones plus its foreign key.
    const QStringList stock = {"F_VAL_STOCK_PHYSICAL=stock_physical", "F_VAL_STOCK_RESERVED=stock_reserved",
                               "F_VAL_STOCK_AVAILABLE=stock_available"};
    const QStringList modification = {"F_VAL_STOCK_PHYSICAL=stock_physical",
                                      "F_FLAG_RESET_AVAILABLE_STOCK=flag_reset_avail"};

    QTest::newRow("TableCommonProductProperty::toConstant")
        << "TableCommonProductProperty::toConstant"
        << QStringList{"F_VAL_PROPERTY_TYPE=feature_val_type", "F_VAL_PROPERTY_GRP_UNITY=feature_val_group_unity",
                       "F_VAL_PROPERTY_UNITY=feature_val_unity", "F_SEARCH_SETTINGS=search_settings",
                       "F_SHOW_IN_SEARCH_PANEL=show_in_search_panel"};
    QTest::newRow("TableCommonProductPropertyValue::toConstant")
        << "TableCommonProductPropertyValue::toConstant"
        << QStringList{"F_PROP_NUM_VALUE=num_value", "F_PROP_STRING_VALUE=string_value",
                       "F_PROP_COLOR_VALUE=color_value"};
    // The same class also has a row with an empty list above. Its custom value columns are
    // available from toConstant() but must not appear in the phpDefinition() of the table.
    QTest::newRow("TableRelationProductCaracteristic::toConstant")
        << "TableRelationProductCaracteristic::toConstant"
        << QStringList{"F_PROP_CUSTOM_NUM_VALUE=custom_num_value", "F_PROP_CUSTOM_STRING_VALUE=custom_string_value"};
    QTest::newRow("TablePostalAddress::staticPhpDefinition") << "TablePostalAddress::staticPhpDefinition" << address;
    QTest::newRow("TableCommonStock::toConstant") << "TableCommonStock::toConstant" << stock;
    QTest::newRow("TableModificationCommonStock::toConstant") << "TableModificationCommonStock::toConstant"
                                                              << modification;

    // The integer entry is a limit and not a column name. It equals the size of the tva_number
    // column in columns_data(), "tva_number:8:16:ft", so the two have to change together.
    QTest::newRow("TableCustomer")
        << "TableCustomer"
        << QStringList{"F_PREFERED_LANG=prefered_lang", "F_PWD=pwd", "F_EMAIL=email", "F_FULLNAME=fullname",
                       "F_VAT_NUMBER=tva_number", "F_DATA_BASKET=data_basket",
                       "F_CONSENT_IP_ADDRESS=consent_ip_address", "F_CONSENT_DATETIME=consent_datetime",
                       "F_CONSENT_VERSION=consent_version",
                       "F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME=auto_remove_private_datetime",
                       "TVA_NUMBER_MAX_LENGTH=#16"};
    // Status numbers don't follow the progress of an order: the pickup point is 9, although
    // orderStatusWorkflow_data() places it between 5 and 6. The order status tests use the same
    // numbers as literals, so renumbering a status touches several data functions.
    QTest::newRow("TableOrder")
        << "TableOrder"
        << QStringList{"F_STATUT_ORDER=statut", "F_EMAIL=email", "F_CURRENCY=currency",
                       "F_ID_CUSTOMER=fk_customer_account_id", "F_TOTAL_PAID=total_paid",
                       "F_TOTAL_PRODUCTS=total_products", "F_TOTAL_TAX=total_tax", "F_TOTAL_SHIPPING=total_shipping",
                       "F_TOTAL_DISCOUNT=total_discount", "F_ORDER_RECEIPT_AVAILABLE=order_receipt_available",
                       "F_ORDER_INVOICE_AVAILABLE=order_invoice_available", "F_TYPE_PAYMENT=type_payment",
                       "F_TYPE_DELIVERY=type_delivery", "F_ID_PAYMENT=fk_system_gencode_id", "F_TYPE_DUMMY=dummy",
                       "F_ORDER_IDENTIFIER=order_identifier", "F_ORDER_INVOICE_REF=invoice_identifier",
                       "F_ORDER_INVOICE_TVA_NUMBER=tva_number", "F_ORDER_EXTRA_INFOS_VENDOR=extra_infos_vendor",
                       "STATUS_NEW_UNDEFINED=#-2", "STATUS_CANCELED=#1", "STATUS_WAITING_PAYMENT=#2",
                       "STATUS_PAYMENT_SUCCESS=#3", "STATUS_PAYMENT_ERROR=#4", "STATUS_PREPARING_ORDER=#5",
                       "STATUS_READY_IN_PICKUP_POINT=#9", "STATUS_SHIPPED=#6", "STATUS_DELIVERED=#7",
                       "STATUS_REFUNDED=#8"};
    QTest::newRow("TableCustomerAddress") << "TableCustomerAddress"
                                          << address + QStringList{"F_ID_CUSTOMER=fk_customer_account_id"};
    QTest::newRow("TableOrderAddress") << "TableOrderAddress" << address + QStringList{"F_ID_ORDER=fk_shop_order_id"};
    QTest::newRow("TableOrderCartRow")
        << "TableOrderCartRow"
        << QStringList{"F_QUANTITY=quantity", "F_DESCRIPTION=description", "F_PRICE=price", "F_REFERENCE=reference",
                       "F_ID_ORDER=fk_shop_order_id", "F_ID_PRODUCT=fk_product_id",
                       "F_ID_DECLINAISON=fk_combination_id", "F_SHIPPING_LABEL=shipping_label"};
    // RANDOM_CODE_SIZE is 64 here and so is the size of the random_code column in columns_data();
    // a longer code would need both changed.
    QTest::newRow("TableCustomerPasswordReset")
        << "TableCustomerPasswordReset"
        << QStringList{"F_ID_CUSTOMER=fk_customer_account_id", "F_RANDOM_CODE=random_code",
                       "F_TIME_EXPIRATION=time_expiration", "RANDOM_CODE_SIZE=#64"};
    // Here too the limit repeats a column size: 20 for promo_code.
    QTest::newRow("TablePromoCode")
        << "TablePromoCode"
        << QStringList{"F_ID_CUSTOMER=fk_customer_account_id", "F_UNID_DISCOUNT_RULE=unid_discount_rule",
                       "F_PROMO_CODE=promo_code", "F_INTERVAL_START=interval_start", "F_INTERVAL_END=interval_end",
                       "F_COUNT_USAGE=count_usage", "PROMO_CODE_MAX_LENGTH=#20"};
    QTest::newRow("TableProductDemat")
        << "TableProductDemat"
        << QStringList{"F_DEMAT_RESOURCE_TEXT=demat_res_text", "F_FK_ID_PRODUCT=fk_product_id"};
    // The last entry is a default text and not a column name; it has no "#" because it is a
    // string.
    QTest::newRow("TableGlobalShopParameters")
        << "TableGlobalShopParameters"
        << QStringList{"F_CURRENCY=currency", "F_SHOP_ZONE_CODE=shop_zone_code",
                       "F_ID_DEFAULT_TAX_RULE=fk_system_gencode_id", "F_CONTACT_EMAIL=contact_email",
                       "F_SHOP_OFFICIAL_NAME_FOR_CONTACT=shop_name_contact",
                       "F_ADDRESS_PAGE_LEGAL=address_legal_page", "F_SHOP_INTERNET_ADDRESS=shop_url",
                       "DEFAULT_SHOP_NAME_FOR_CONTACT=My Tessaline Market"};
    QTest::newRow("TableProductStock") << "TableProductStock"
                                       << QStringList{"F_FK_ID_PRODUCT=fk_product_id"} + stock;
    QTest::newRow("TableDeclinaisonStock") << "TableDeclinaisonStock"
                                           << QStringList{"F_FK_ID_DECLINAISON=fk_combination_id"} + stock;
    QTest::newRow("TableModificationProductStock") << "TableModificationProductStock"
                                                   << QStringList{"F_FK_ID_PRODUCT=fk_product_id"} + modification;
    QTest::newRow("TableModificationDeclinaisonStock")
        << "TableModificationDeclinaisonStock" << QStringList{"F_FK_ID_DECLINAISON=fk_combination_id"} + modification;
}

void TstTables::phpDefinition()
{
    QFETCH(QString, className);
    QFETCH(QStringList, entries);

    // Static functions that need no table object. Some of these classes have no entry in
    // factories(), so build() couldn't create them. The keys must match the row names exactly: a
    // misspelt one would fall through to build() and fail on the null table.
    static const QMap<QString, std::function<QMap<QString, QVariant>()>> staticMaps = {
        {"TableCommonProductProperty::toConstant", &TableCommonProductProperty::toConstant},
        {"TableCommonProductPropertyValue::toConstant", &TableCommonProductPropertyValue::toConstant},
        {"TableRelationProductCaracteristic::toConstant", &TableRelationProductCaracteristic::toConstant},
        {"TablePostalAddress::staticPhpDefinition", &TablePostalAddress::staticPhpDefinition},
        {"TableCommonStock::toConstant", &TableCommonStock::toConstant},
        {"TableModificationCommonStock::toConstant", &TableModificationCommonStock::toConstant},
    };

    // Declared outside the branches because a table built below uses this database for as long as
    // the test reads from it.
    NetSqlDatabase db;
    QMap<QString, QVariant> map;
    if (staticMaps.contains(className)) {
        map = staticMaps.value(className)();
    } else {
        Table* table = build(className, &db);
        QVERIFY(table);
        map = table->phpDefinition();
        QCOMPARE(describe(table->phpDefinition()), describe(map)); // a fresh, equal map on each call
    }
    // describe() follows the key order of the map, whereas the rows list entries in a readable
    // order, so only the expected side is sorted.
    QCOMPARE(describe(map), sorted(entries));
    QCOMPARE(map.size(), entries.size());
}

// Columns are expected in declaration order, in the notation of describeColumns(), so moving a
// column in a class fails its row even if nothing else changed. Indexes use the notation of
// describeIndexes(); an empty list means that no index touches the table's own columns, while
// framework indexes may still exist.
void TstTables::columns_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("indexes");

    // Attribute groups and features must have identical columns, so one list serves both; in the
    // same way propertyValue serves their values. A column added to only one of the two classes
    // makes its row fail.
    const QStringList property = {"feature_val_type:2:-1", "feature_val_group_unity:2:-1", "feature_val_unity:8:15",
                                  "search_settings:5:-1", "show_in_search_panel:4:-1", "<position>", "<import>"};
    const QStringList propertyValue = {"num_value:6:-1", "string_value:8:128", "color_value:8:7", "<position>",
                                       "<import>"};
    const QStringList localName = {"loc_name:8:128", "<import>"};
    // The customer and order address tables both start with these columns, and their foreign key
    // has to come after them.
    const QStringList address = {"fullname:8:64:ft", "street1:8:128:ft", "street2:8:128:ft", "city:8:64:ft",
                                 "state:8:32", "zipcode:8:16:ft", "country:8:10", "type_address:2:-1", "phone:8:20"};
    const QStringList stock = {"stock_physical:2:-1", "stock_reserved:2:-1", "stock_available:2:-1"};
    const QStringList modification = {"stock_physical:2:-1", "flag_reset_avail:4:-1"};
    const QStringList none;
    // The names of localized tables are computed by the framework's own function. These rows
    // therefore check that a table uses that naming, not what the resulting name looks like.
    auto localized = [](const char* mainTable) { return NetSqlDatabase::localizedTableName(mainTable); };

    QTest::newRow("TableAttributeGroup") << "TableAttributeGroup" << "attribute_group" << property << none;
    QTest::newRow("TableCaracteristic") << "TableCaracteristic" << "feature" << property << none;
    // The foreign key is expected after "<import>": the columns shared with feature values come
    // first, then the one that belongs to this class.
    QTest::newRow("TableAttribute") << "TableAttribute" << "attribute"
                                    << propertyValue + QStringList{"fk_attribute_group_id->attribute_group/0"} << none;
    QTest::newRow("TableCaracteristicValue") << "TableCaracteristicValue" << "feature_value"
                                             << propertyValue + QStringList{"fk_feature_id->feature/0"} << none;
    QTest::newRow("TableAttributeGroupLocalized") << "TableAttributeGroupLocalized" << localized("attribute_group")
                                                  << localName << none;
    QTest::newRow("TableAttributeLocalized") << "TableAttributeLocalized" << localized("attribute") << localName
                                             << none;
    QTest::newRow("TableCaracteristicLocalized") << "TableCaracteristicLocalized" << localized("feature")
                                                 << localName << none;
    // Written out instead of using localName, because the localized name of a feature value also
    // carries the ":ft" flag.
    QTest::newRow("TableCaracteristicValueLocalized")
        << "TableCaracteristicValueLocalized" << localized("feature_value")
        << QStringList{"loc_name:8:128:ft", "<import>"} << none;
    // The number after the slash is the foreign key's option value, compared as it is. It differs
    // within this one table, 3 for the product and 0 for the feature and its value, so a mix-up
    // between the keys would show.
    QTest::newRow("TableRelationProductCaracteristic")
        << "TableRelationProductCaracteristic" << "product_feature"
        << QStringList{"fk_product_id->product/3", "fk_feature_id->feature/0", "fk_feature_value_id->feature_value/0",
                       "custom_num_value:6:-1", "custom_string_value:8:128:ft", "<position>", "<import>"}
        << none;
    QTest::newRow("TableProductCaracteristicLocalized") << "TableProductCaracteristicLocalized"
                                                        << localized("product_feature") << localName << none;

    // The index list holds five separate indexes of one column each, none of them unique. A
    // combined index would appear as one entry joined with "+".
    QTest::newRow("TableOrder")
        << "TableOrder" << "shop_order"
        << QStringList{"statut:2:-1", "fk_customer_account_id->customer_account/2",
                       "fk_system_gencode_id->system_gencode/2", "currency:8:3", "total_paid:6:-1",
                       "total_products:6:-1", "total_tax:6:-1", "total_shipping:6:-1", "total_discount:6:-1",
                       "email:8:128:ft", "type_payment:8:25", "type_delivery:8:50", "order_identifier:8:32:ft",
                       "invoice_identifier:8:64:ft", "tva_number:8:16:ft", "order_receipt_available:4:-1",
                       "order_invoice_available:4:-1", "extra_infos_vendor:5:-1"}
        << QStringList{"statut", "fk_customer_account_id", "total_paid", "type_payment", "order_identifier"};
    // The index covers the email alone and is unique, so the database refuses a second account
    // with the same address.
    QTest::newRow("TableCustomer")
        << "TableCustomer" << "customer_account"
        << QStringList{"pwd:8:64", "email:8:128:ft", "prefered_lang:8:5", "fullname:8:32:ft", "tva_number:8:16:ft",
                       "data_basket:5:-1", "consent_ip_address:8:64", "consent_datetime:7:-1",
                       "auto_remove_private_datetime:7:-1", "consent_version:2:-1"}
        << QStringList{"email:u"};
    QTest::newRow("TableCustomerAddress") << "TableCustomerAddress" << "customer_address"
                                          << address + QStringList{"fk_customer_account_id->customer_account/3"}
                                          << none;
    QTest::newRow("TableOrderAddress") << "TableOrderAddress" << "order_address"
                                       << address + QStringList{"fk_shop_order_id->shop_order/3"} << none;
    QTest::newRow("TableOrderCartRow")
        << "TableOrderCartRow" << "shop_order_cart_row"
        << QStringList{"fk_shop_order_id->shop_order/3", "fk_product_id->product/2", "fk_combination_id->combination/2",
                       "quantity:2:-1", "description:8:128", "price:6:-1", "reference:8:32", "shipping_label:5:-1"}
        << none;
    QTest::newRow("TableCustomerPasswordReset")
        << "TableCustomerPasswordReset" << "customer_pwd_reset"
        << QStringList{"fk_customer_account_id->customer_account/3", "random_code:8:64", "time_expiration:3:-1"}
        << none;

    QTest::newRow("TablePayment") << "TablePayment" << "payment" << QStringList{"name:8:15", "<position>"} << none;
    QTest::newRow("TablePromoCode")
        << "TablePromoCode" << "promo_code_accepted"
        << QStringList{"fk_customer_account_id->customer_account/2", "unid_discount_rule:8:32", "promo_code:8:20",
                       "interval_start:7:-1", "interval_end:7:-1", "count_usage:2:-1"}
        << none;
    QTest::newRow("TableProductDemat") << "TableProductDemat" << "product_demat"
                                       << QStringList{"demat_res_text:5:-1", "fk_product_id->product/3"} << none;
    QTest::newRow("TableGlobalShopParameters")
        << "TableGlobalShopParameters" << "global_shop_params"
        << QStringList{"currency:8:3", "shop_zone_code:8:16", "contact_email:8:254", "shop_name_contact:8:128",
                       "address_legal_page:8:128", "shop_url:8:1024", "fk_system_gencode_id->system_gencode/2"}
        << none;

    // Uniqueness applies to the pair: a product may have several stock rows as long as their sync
    // values differ, but not two with the same one. The table for combinations follows the same
    // rule with its own foreign key.
    QTest::newRow("TableProductStock") << "TableProductStock" << "stock_prod"
                                       << stock + QStringList{"fk_product_id->product/3"}
                                       << QStringList{"fk_product_id+<sync>:u"};
    QTest::newRow("TableDeclinaisonStock") << "TableDeclinaisonStock" << "stock_decl"
                                           << stock + QStringList{"fk_combination_id->combination/3"}
                                           << QStringList{"fk_combination_id+<sync>:u"};
    // Besides the unique pair, the modification tables index the physical stock alone. That index
    // has no ":u", so many rows may hold the same quantity.
    QTest::newRow("TableModificationProductStock")
        << "TableModificationProductStock" << "modif_stock_product"
        << modification + QStringList{"fk_product_id->product/3"}
        << QStringList{"stock_physical", "fk_product_id+<sync>:u"};
    QTest::newRow("TableModificationDeclinaisonStock")
        << "TableModificationDeclinaisonStock" << "modif_stock_declinaison"
        << modification + QStringList{"fk_combination_id->combination/3"}
        << QStringList{"stock_physical", "fk_combination_id+<sync>:u"};
}

void TstTables::columns()
{
    QFETCH(QString, className);
    QFETCH(QString, tableName);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, indexes);

    NetSqlDatabase db;
    Table* table = build(className, &db);
    QVERIFY(table);
    QCOMPARE(table->name(), tableName);
    // The database must return the very same object under that name, which shows that building a
    // table also registers it.
    QCOMPARE(db.getTable(tableName), table);
    QCOMPARE(describeColumns(table), columns);
    QCOMPARE(describeIndexes(table), indexes);
}

// A status on the normal path offers itself first, then the later steps, and at the end canceled
// (1) and refunded (8). Preparing (5), for example, gives 5, 9, 6, 7, 1, 8, with 2 and 3 gone
// because they lie behind it. The statuses in the last four rows offer only 1 and 8. Payment error
// (4) and new undefined (-2) are in none of the lists, so they can't be chosen from these states.
void TstTables::orderStatusWorkflow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("offered");

    QTest::newRow("waiting payment") << int(TableOrder::WAITING_PAYMENT) << QList<int>{2, 3, 5, 9, 6, 7, 1, 8};
    QTest::newRow("preparing") << int(TableOrder::PREPARING_ORDER) << QList<int>{5, 9, 6, 7, 1, 8};
    QTest::newRow("pickup point") << int(TableOrder::READY_IN_PICKUP_POINT) << QList<int>{9, 6, 7, 1, 8};
    QTest::newRow("delivered") << int(TableOrder::DELIVERED) << QList<int>{7, 1, 8};
    QTest::newRow("canceled") << int(TableOrder::CANCELED) << QList<int>{1, 8};
    QTest::newRow("refunded") << int(TableOrder::REFUNDED) << QList<int>{1, 8};
    QTest::newRow("payment error") << int(TableOrder::PAYMENT_ERROR) << QList<int>{1, 8};
    QTest::newRow("new undefined") << int(TableOrder::NEW_UNDEFINED) << QList<int>{1, 8};
}

void TstTables::orderStatusWorkflow()
{
    QFETCH(int, current);
    QFETCH(QList<int>, offered);
    QList<int> actual;
    // Converted to plain integers so that the result can be compared with the literals of the
    // rows. The order counts as well as the content.
    for (TableOrder::OrderStatus status : TableOrder::orderStatusWorkflout(TableOrder::OrderStatus(current)))
        actual << int(status);
    QCOMPARE(actual, offered);
}

// A number without a name of its own must still give a usable answer: gray, and a text that
// includes the number. The rows 0 and 10 lie just outside the named range of 1 to 9 and guard its
// two ends.
void TstTables::orderStatusColorAndName_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("name");

    const QColor gray(Qt::gray);
    // Although -2 has a constant, NEW_UNDEFINED, it is treated like an unknown number.
    QTest::newRow("new undefined") << -2 << gray << "Unknown status (-2)";
    QTest::newRow("0") << 0 << gray << "Unknown status (0)";
    QTest::newRow("10") << 10 << gray << "Unknown status (10)";
    QTest::newRow("canceled") << 1 << QColor("#dc143c") << "CANCELED";
    QTest::newRow("waiting payment") << 2 << QColor("#ff8c00") << "WAITING_PAYMENT";
    QTest::newRow("payment success") << 3 << QColor("#4169e1") << "PAYMENT_SUCCESS";
    QTest::newRow("payment error") << 4 << QColor("#ec2e15") << "PAYMENT_ERROR";
    QTest::newRow("preparing") << 5 << QColor("#ff69b4") << "PREPARING_ORDER";
    QTest::newRow("shipped") << 6 << QColor("#8a2be2") << "SHIPPED";
    QTest::newRow("delivered") << 7 << QColor("#108510") << "DELIVERED";
    // Colors aren't unique: refunded shares its color with payment error, and the pickup point
    // shares one with delivered. Code can't work back from a color to a status.
    QTest::newRow("refunded") << 8 << QColor("#ec2e15") << "REFUNDED";
    QTest::newRow("pickup point") << 9 << QColor("#108510") << "STATUS_READY_IN_PICKUP_POINT";
}

// The rows hold integers because some of them, such as 10, have no enumerator; the cast passes
// them on to the functions.
void TstTables::orderStatusColorAndName()
{
    QFETCH(int, status);
    QFETCH(QColor, color);
    QFETCH(QString, name);
    QCOMPARE(TableOrder::orderStatusColor(TableOrder::OrderStatus(status)), color);
    QCOMPARE(TableOrder::orderStatusTranlation(TableOrder::OrderStatus(status)), name);
}

// Three codes have a name of their own, and the match is case-sensitive: "wire" is translated but
// "Wire" is returned as it came. The same fallback returns the code of a payment module, or an
// empty text, unchanged.
void TstTables::orderTypePaymentTranlation_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("check") << "check" << "Payment type check";
    QTest::newRow("wire") << "wire" << "Payment type wire";
    QTest::newRow("on delivery") << "paymentwhendelivery" << "Payment type PaymentWhenDelivery";
    QTest::newRow("case differs") << "Wire" << "Wire";
    QTest::newRow("module code") << "paypal" << "paypal";
    QTest::newRow("empty") << "" << "";
}

void TstTables::orderTypePaymentTranlation()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(TableOrder::orderTypePaymentTranlation(code), name);
}

// Rows with an empty label cover columns for which the class must leave the title to the
// framework; the others expect a text of the class itself. The tva_number column occurs in both
// tables and must have the same label in each.
void TstTables::labelField_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("label"); // empty: the framework's title

    QTest::newRow("order id") << "TableOrder" << NetSqlTable::ID_MAIN_NAME << "";
    QTest::newRow("order created") << "TableOrder" << NetSqlTable::RESERVED_TIME_CREATION << "";
    QTest::newRow("order modified") << "TableOrder" << NetSqlTable::RESERVED_TIME_MODIFICATION << "";
    QTest::newRow("order currency") << "TableOrder" << "currency" << "Currency";
    QTest::newRow("order email") << "TableOrder" << "email" << "Email";
    QTest::newRow("order identifier") << "TableOrder" << "order_identifier" << "Order identifier";
    QTest::newRow("order status") << "TableOrder" << "statut" << "Order status";
    QTest::newRow("order paid") << "TableOrder" << "total_paid" << "Order total amount";
    QTest::newRow("order payment") << "TableOrder" << "type_payment" << "Type payment";
    QTest::newRow("order tax") << "TableOrder" << "total_tax" << "Order total Tax";
    QTest::newRow("order products") << "TableOrder" << "total_products" << "Order total products HT";
    QTest::newRow("order shipping") << "TableOrder" << "total_shipping" << "Order total shipping";
    QTest::newRow("order discount") << "TableOrder" << "total_discount" << "Order total discount";
    QTest::newRow("order invoice") << "TableOrder" << "invoice_identifier" << "F_ORDER_INVOICE_REF";
    QTest::newRow("order vat") << "TableOrder" << "tva_number" << "F_VAT_NUMBER";
    QTest::newRow("order delivery type") << "TableOrder" << "type_delivery" << "Delivery type";

    QTest::newRow("customer id") << "TableCustomer" << NetSqlTable::ID_MAIN_NAME << "";
    QTest::newRow("customer created") << "TableCustomer" << NetSqlTable::RESERVED_TIME_CREATION << "";
    QTest::newRow("customer lang") << "TableCustomer" << "prefered_lang" << "F_PREFERED_LANG";
    QTest::newRow("customer vat") << "TableCustomer" << "tva_number" << "F_VAT_NUMBER";
    QTest::newRow("customer fullname") << "TableCustomer" << "fullname" << "Fullname";
    QTest::newRow("customer email") << "TableCustomer" << "email" << "Email";
    QTest::newRow("customer consent version") << "TableCustomer" << "consent_version" << "Consent version";
}

void TstTables::labelField()
{
    QFETCH(QString, className);
    QFETCH(QString, column);
    QFETCH(QString, label);

    NetSqlDatabase db;
    // build() returns the general Table type, while the framework's title comes from NetSqlTable.
    // The cast gives null both for an unknown class name and for a table of another kind, so the
    // next check covers the two cases.
    auto* table = dynamic_cast<NetSqlTable*>(build(className, &db));
    QVERIFY(table);
    // The qualified call skips the override in the table class and asks the framework directly.
    // The expected title is thus taken from the framework at run time and isn't repeated in the
    // rows.
    const QString expected = label.isEmpty() ? table->NetSqlTable::labelField(column) : label;
    QCOMPARE(table->labelField(column), expected);
}

void TstTables::customerPasswordIsSecret()
{
    // The password column holds the server's hash: flagged for the code that shows or exports rows.
    QVERIFY(TableCustomer::isSecretField(TableCustomer::F_PWD));
    NetSqlDatabase db;
    auto* customer = new TableCustomer(&db);
    // Goes through the other columns as well, the framework's included, so a function that simply
    // answered true for everything would fail here.
    for (const Field* field : customer->fields()) {
        if (field->name() != TableCustomer::F_PWD)
            QVERIFY2(!TableCustomer::isSecretField(field->name()), qPrintable(field->name()));
    }
}

// An image table belongs to the table it serves: its name is derived from "category" by the
// resource file class, and it must report the category table as its owner.
void TstTables::categoryImageTable()
{
    NetSqlDatabase db;
    auto* images = new TableCategoryImage(&db);
    QCOMPARE(images->ownerTableName(), TableCategory::TABLE_NAME);
    QCOMPARE(images->name(), TableResourceFile::resourceTableName("category"));
    // An invalid QVariant means no identifier at all, which isn't the same as an identifier of 0.
    // That is why this class has no entry in expectedIdentifiers().
    QVERIFY(!images->tableIdentifier().isValid());
    QVERIFY(images->phpDefinition().isEmpty());
}

#include "TestMain.h"
// The test class is declared in its header, so unlike the tests that declare theirs in the source
// file, no moc file is included here.
TM_REGISTER_TEST(TstTables);
