/*
 * Defines the product table, its constants for PHP, and the computed keys that let the products
 * list sort by total stock and by number of combinations. columnSpecs() builds the main column
 * list once; the constructor declares it, then adds foreign keys, indexes and one date column.
 * sqlTotalStock() and sqlCombinationCount() return SQL text in which %id% stands for the product.
 * addListSortKeys() makes sort keys of them and names the tables they depend on, which it finds
 * through the database, so those tables must be registered there before it is called.
 */
#include "TableProduct.h"
#include "SystemTables.h"
#include "TableCategory.h"
#include "Database.h"
#include "StockDataRecord.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableProductStock.h"

const QString TableProduct::TABLE_NAME = QStringLiteral("product");
const QString TableProduct::KEY_DEMAT_FILES = QStringLiteral("demat_files");
const QString TableProduct::F_REFERENCE = QStringLiteral("reference");
const QString TableProduct::F_DEMAT_CODE = QStringLiteral("demat_txt_code");
const QString TableProduct::F_VAL_STOCK_ENABLED = QStringLiteral("stock_enabled");
const QString TableProduct::F_NEW_PRODUCT_DATETIME = QStringLiteral("new_flag_datetime");
const QString TableProduct::F_TYPE_PRODUCT = QStringLiteral("type_product");
const QString TableProduct::F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON = QStringLiteral("force_display_first_img");
const QString TableProduct::F_LOC_NAME = QStringLiteral("loc_name");
const QString TableProduct::F_PRICE = QStringLiteral("price");
const QString TableProduct::F_PRODUCT_OFFLINE = QStringLiteral("product_offline");
const QString TableProduct::F_LABEL_WHEN_PRICE_IS_NULL = QStringLiteral("alt_label_null_price");
const QString TableProduct::F_URL_REWRITING = QStringLiteral("url_rewriting");
const QString TableProduct::F_META_TITLE = QStringLiteral("meta_title");
const QString TableProduct::F_META_DESCRIPTION = QStringLiteral("meta_description");
const QString TableProduct::TOTAL_STOCK_SORTKEY = QStringLiteral("total_stock_sortkey");
const QString TableProduct::COMBINATIONS_SORTKEY = QStringLiteral("combinations_sortkey");

// Sums the shown physical stock of the product's combinations, or takes the product's own stock if
// there are none: SUM over no rows is NULL, and ifnull() then picks its second argument.
// Combinations with 3 and 4 give 7, whatever the product's own figure; a product without
// combinations and with 5 in stock gives 5.
QString TableProduct::sqlTotalStock()
{
    const QString& combination = TableDeclinaison::TABLE_NAME;
    // The id is a column of the surrounding select, so the expression is evaluated for each
    // combination that the select reads.
    const QString combinations = StockDataRecord::sqlShownPhysicalStock(StockDataRecord::TYPE_STOCK_DECLINAISON,
                                                                        combination + QStringLiteral(".sqlid_reserved_id"));
    // Here the id is the product's placeholder, which must be replaced before the SQL can run.
    const QString own = StockDataRecord::sqlShownPhysicalStock(StockDataRecord::TYPE_STOCK_PRODUCT, QStringLiteral("%id%"));
    return QStringLiteral("SELECT ifnull((select SUM(") + combinations + QStringLiteral(") from ") + combination
        + QStringLiteral(" where ") + combination + QStringLiteral(".sqlid_fk_product_id = %id%), ") + own
        + QStringLiteral(")");
}

// COUNT gives 0 and not NULL for a product without combinations, so no ifnull() is needed here.
QString TableProduct::sqlCombinationCount()
{
    const QString& combination = TableDeclinaison::TABLE_NAME;
    return QStringLiteral("select COUNT(") + combination + QStringLiteral(".sqlid_reserved_id) from ") + combination
        + QStringLiteral(" where ") + combination + QStringLiteral(".sqlid_fk_product_id = %id%");
}

void TableProduct::addListSortKeys(Database* db)
{
    const auto* combinations = dynamic_cast<const TableDeclinaison*>(db->getTable(TableDeclinaison::TABLE_NAME));
    const auto* stock = dynamic_cast<const TableProductStock*>(db->getTable(TableProductStock::TABLE_NAME));
    const auto* changes = dynamic_cast<const TableModificationProductStock*>(db->getTable(TableModificationProductStock::TABLE_NAME));
    const auto* combinationStock = dynamic_cast<const TableDeclinaisonStock*>(db->getTable(TableDeclinaisonStock::TABLE_NAME));
    const auto* combinationChanges =
        dynamic_cast<const TableModificationDeclinaisonStock*>(db->getTable(TableModificationDeclinaisonStock::TABLE_NAME));
    // dynamic_cast gives null for a table that is absent or of another type. Neither key is then
    // added, which also protects the dereferences below.
    if (!combinations || !stock || !changes || !combinationStock || !combinationChanges)
        return;
    // The product of the combination that a combination's stock row %row% names.
    const auto productOf = [combinations](const Field* combination) {
        // Goes from the stock row to its combination, and from there to the product. If the row
        // names combination 12 and that one belongs to product 5, the subquery gives 5.
        return QStringLiteral("(select ") + combinations->fieldProduct()->sqlNameWithTable() + QStringLiteral(" from ")
            + combinations->sqlName() + QStringLiteral(" where ") + combinations->fieldId()->sqlNameWithTable()
            + QStringLiteral(" = %row%.") + combination->sqlName() + QLatin1Char(')');
    };
    // As the list sorts the column: NULL while the stock is not managed.
    ComputedSortKey total;
    total.column = TOTAL_STOCK_SORTKEY;
    // A CASE without ELSE gives NULL when its condition does not hold, so a product without
    // managed stock stays distinct from one whose stock is 0.
    total.expression = QStringLiteral("CASE WHEN ") + getField(F_VAL_STOCK_ENABLED)->sqlNameWithTable()
        + QStringLiteral(" THEN (") + sqlTotalStock() + QStringLiteral(") END");
    // Each of these tables has its own foreign key to the product, so the product concerned is
    // read straight from the row.
    total.sources = {qMakePair<const Table*, const Field*>(combinations, combinations->fieldProduct()),
                     qMakePair<const Table*, const Field*>(stock, stock->fieldFkProduct()),
                     qMakePair<const Table*, const Field*>(changes, changes->fieldFkProduct())};
    // These rows name a combination and not a product, so the product has to be found through the
    // subquery of productOf().
    total.sourceRows = {qMakePair<const Table*, QString>(combinationStock, productOf(combinationStock->fieldFkDeclinaison())),
                        qMakePair<const Table*, QString>(combinationChanges,
                                                         productOf(combinationChanges->fieldFkDeclinaison()))};
    // The expression also reads this column of the product itself. Switching it changes the key
    // although no row of the tables above has changed.
    total.ownColumns = QStringList(getField(F_VAL_STOCK_ENABLED)->sqlName());
    // Sorted as text, 10 would come before 9.
    total.numeric = true;
    addComputedSortKey(total);
    ComputedSortKey count;
    count.column = COMBINATIONS_SORTKEY;
    count.expression = sqlCombinationCount();
    // The count depends on which combinations exist and on their product, not on any stock, so one
    // table is enough.
    count.sources = {qMakePair<const Table*, const Field*>(combinations, combinations->fieldProduct())};
    count.numeric = true;
    addComputedSortKey(count);
}

const QList<ColumnSpec>& TableProduct::columnSpecs()
{
    using T = FieldTypeDef;
    // The lambda runs on the first call and the list then lives until the program ends, so the
    // returned reference stays valid. It copies the static names defined above, so a first call
    // made during the static initialisation of another file could find them not yet constructed.
    static const QList<ColumnSpec> specs = [] {
        QList<ColumnSpec> list{
            {F_VAL_STOCK_ENABLED, T::TypeBool, -1, false, false},
            {F_TYPE_PRODUCT, T::TypeInt, -1, false, int(TYPE_PRODUCT_STANDARD)},
            {F_PRODUCT_OFFLINE, T::TypeBool, -1, false, false},
            {F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON, T::TypeBool, -1, false, false},
            {F_LOC_NAME, T::TypeVarchar, 128, true, QVariant(), 2},
            {F_LABEL_WHEN_PRICE_IS_NULL, T::TypeVarchar, 64, true, QVariant(), 2},
            {QStringLiteral("summary"), T::TypeText, 800, true, QVariant(), 1},
            {QStringLiteral("description"), T::TypeText, 6000, true, QVariant(), 1},
            // 3: the shop's default behaviour when out of stock (AVAILABILITY_DEFAULT).
            {QStringLiteral("availability"), T::TypeInt, -1, false, 3},
            {F_PRICE, T::TypeDouble, -1, false, 0},
            {F_META_TITLE, T::TypeText, 70, true},
            {F_META_DESCRIPTION, T::TypeText, 160, true},
            {F_URL_REWRITING, T::TypeText, 255, true},
            {F_DEMAT_CODE, T::TypeText, 8192},
        };
        // Appends the elements of both lists: the three dimensions and the weight, then the
        // reference.
        list << dimensionAndWeightSpecs() << commonSpecs();
        return list;
    }();
    return specs;
}

QList<ColumnSpec> TableProduct::dimensionAndWeightSpecs()
{
    QList<ColumnSpec> specs;
    // The four columns differ only by name and take the same settings as F_PRICE.
    for (const char* name : {"dim_width", "dim_height", "dim_depth", "weight"})
        specs.append({QLatin1String(name), FieldTypeDef::TypeDouble, -1, false, 0});
    return specs;
}

QList<ColumnSpec> TableProduct::commonSpecs()
{
    return {{F_REFERENCE, FieldTypeDef::TypeVarchar, 32, false, QVariant(), 2}};
}

TableProduct::TableProduct(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    // Must come first: the getField() calls below look up columns that this line declares.
    ColumnSpec::declare(this, columnSpecs(), false);
    NetSqlTable::addFieldsImportExternal(this);

    // Serves both keys. A deleted category or generated code leaves the product in place with a
    // null key, and a changed id is carried over to the product.
    const int options = ForeignKey::ON_DELETE(ForeignKey::SET_NULL) | ForeignKey::ON_UPDATE(ForeignKey::CASCADE);
    mFieldDefaultCategory = addFieldForeignKeyOnTable(TableCategory::TABLE_NAME, options, QString());
    mFieldTaxRule = addFieldForeignKeyOnTable(TableGeneratedCode::TABLE_NAME, options, QString());

    addIndex(getField(TableProduct::F_PRODUCT_OFFLINE), false);
    addIndex(getField(F_VAL_STOCK_ENABLED), false);
    // The products list sorts by it.
    addIndex(getField(F_PRICE), false);
    getField(F_REFERENCE)->setSortKey(true);

    // Declared apart from columnSpecs(), so code that walks through that list does not meet this
    // column.
    new Field(this, F_NEW_PRODUCT_DATETIME, FieldTypeDef::TypeDateTime, -1);
}

QMap<QString, QVariant> TableProduct::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_TYPE_PRODUCT"), TableProduct::F_TYPE_PRODUCT);
    map.insert(QStringLiteral("TYPE_PRODUCT_STANDARD"), int(TableProduct::TYPE_PRODUCT_STANDARD));
    map.insert(QStringLiteral("TYPE_PRODUCT_PACK"), int(TableProduct::TYPE_PRODUCT_PACK));
    map.insert(QStringLiteral("TYPE_PRODUCT_DEMATERIALIZED"), int(TableProduct::TYPE_PRODUCT_DEMATERIALIZED));
    map.insert(QStringLiteral("TYPE_PRODUCT_COURSE_SERVICE"), int(TableProduct::TYPE_PRODUCT_COURSE_SERVICE));
    // The names of the two foreign keys come from their fields, so the constructor must have set
    // both.
    map.insert(QStringLiteral("F_ID_DEFAULT_CATEGORY"), mFieldDefaultCategory->name());
    map.insert(QStringLiteral("F_ID_TAX_RULE"), mFieldTaxRule->name());
    map.insert(QStringLiteral("F_VAL_STOCK_ENABLED"), F_VAL_STOCK_ENABLED);
    // Values of "availability" (out-of-stock orders): shop default, refused, accepted.
    map.insert(QStringLiteral("AVAILABILITY_DEFAULT"), 3);
    // The values 3 to 5 are plain numbers here, and columnSpecs() repeats the 3 for
    // "availability". The compiler cannot notice if the two places drift apart.
    map.insert(QStringLiteral("AVAILABILITY_REFUSE"), 4);
    map.insert(QStringLiteral("AVAILABILITY_ACCEPT"), 5);
    map.insert(QStringLiteral("F_PRICE"), TableProduct::F_PRICE);
    map.insert(QStringLiteral("F_PRODUCT_OFFLINE"), TableProduct::F_PRODUCT_OFFLINE);
    map.insert(QStringLiteral("F_REFERENCE"), F_REFERENCE);
    map.insert(QStringLiteral("F_NEW_PRODUCT_DATETIME"), F_NEW_PRODUCT_DATETIME);
    map.insert(QStringLiteral("F_LABEL_WHEN_PRICE_IS_NULL"), TableProduct::F_LABEL_WHEN_PRICE_IS_NULL);
    map.insert(QStringLiteral("F_META_TITLE"), TableProduct::F_META_TITLE);
    map.insert(QStringLiteral("F_META_DESCRIPTION"), TableProduct::F_META_DESCRIPTION);
    map.insert(QStringLiteral("F_URL_REWRITING"), TableProduct::F_URL_REWRITING);
    map.insert(QStringLiteral("F_DEMAT_CODE"), F_DEMAT_CODE);
    return map;
}

QVariant TableProduct::tableIdentifier() const
{
    // Comes from a constant, so the number has to be changed where that constant is declared.
    return QVariant(TABLE_IDENTIFIER);
}
