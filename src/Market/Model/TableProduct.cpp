#include "TableProduct.h"
#include "FormProduct.h"
#include "SystemTables.h"
#include "TableCategory.h"

const QString TableProduct::TABLE_NAME = QStringLiteral("product");
const QString TableProduct::F_REFERENCE = QStringLiteral("reference");
const QString TableProduct::F_DEMAT_CODE = QStringLiteral("demat_txt_code");
const QString TableProduct::F_VAL_STOCK_ENABLED = QStringLiteral("stock_enabled");
const QString TableProduct::F_NEW_PRODUCT_DATETIME = QStringLiteral("new_flag_datetime");

TableProduct::TableProduct(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    {
        FormProduct form(nullptr, nullptr);
        form.declareDatabaseFields(this, FormFieldType::NoMultiLang);
    }
    NetSqlTable::addFieldsImportExternal(this);

    const int options = ForeignKey::ON_DELETE(ForeignKey::SET_NULL) | ForeignKey::ON_UPDATE(ForeignKey::CASCADE);
    mFieldDefaultCategory = addFieldForeignKeyOnTable(TableCategory::TABLE_NAME, options, QString());
    mFieldTaxRule = addFieldForeignKeyOnTable(TableGeneratedCode::TABLE_NAME, options, QString());

    addIndex(getField(FormProduct::F_PRODUCT_OFFLINE), false);
    addIndex(getField(F_VAL_STOCK_ENABLED), false);

    new Field(this, F_NEW_PRODUCT_DATETIME, FieldTypeDef::TypeDateTime, -1);
}

QMap<QString, QVariant> TableProduct::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_TYPE_PRODUCT"), FormProduct::F_TYPE_PRODUCT);
    map.insert(QStringLiteral("TYPE_PRODUCT_STANDARD"), int(FormProduct::TYPE_PRODUCT_STANDARD));
    map.insert(QStringLiteral("TYPE_PRODUCT_PACK"), int(FormProduct::TYPE_PRODUCT_PACK));
    map.insert(QStringLiteral("TYPE_PRODUCT_DEMATERIALIZED"), int(FormProduct::TYPE_PRODUCT_DEMATERIALIZED));
    map.insert(QStringLiteral("TYPE_PRODUCT_COURSE_SERVICE"), int(FormProduct::TYPE_PRODUCT_COURSE_SERVICE));
    map.insert(QStringLiteral("F_ID_DEFAULT_CATEGORY"), mFieldDefaultCategory->name());
    map.insert(QStringLiteral("F_ID_TAX_RULE"), mFieldTaxRule->name());
    map.insert(QStringLiteral("F_VAL_STOCK_ENABLED"), F_VAL_STOCK_ENABLED);
    // Values of "availability" (out-of-stock orders): shop default, refused, accepted.
    map.insert(QStringLiteral("AVAILABILITY_DEFAULT"), 3);
    map.insert(QStringLiteral("AVAILABILITY_REFUSE"), 4);
    map.insert(QStringLiteral("AVAILABILITY_ACCEPT"), 5);
    map.insert(QStringLiteral("F_PRICE"), FormProduct::F_PRICE);
    map.insert(QStringLiteral("F_PRODUCT_OFFLINE"), FormProduct::F_PRODUCT_OFFLINE);
    map.insert(QStringLiteral("F_REFERENCE"), F_REFERENCE);
    map.insert(QStringLiteral("F_NEW_PRODUCT_DATETIME"), F_NEW_PRODUCT_DATETIME);
    map.insert(QStringLiteral("F_LABEL_WHEN_PRICE_IS_NULL"), FormProduct::F_LABEL_WHEN_PRICE_IS_NULL);
    map.insert(QStringLiteral("F_META_TITLE"), FormProduct::F_META_TITLE);
    map.insert(QStringLiteral("F_META_DESCRIPTION"), FormProduct::F_META_DESCRIPTION);
    map.insert(QStringLiteral("F_URL_REWRITING"), FormProduct::F_URL_REWRITING);
    map.insert(QStringLiteral("F_DEMAT_CODE"), F_DEMAT_CODE);
    return map;
}

QVariant TableProduct::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
