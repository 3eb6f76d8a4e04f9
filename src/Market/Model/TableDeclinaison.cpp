#include "TableDeclinaison.h"
#include "FormDeclinaison.h"
#include "TableProduct.h"

const QString TableDeclinaison::TABLE_NAME = QStringLiteral("combination");

TableDeclinaison::TableDeclinaison(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    {
        FormDeclinaison form(nullptr, nullptr);
        form.declareDatabaseFields(this, FormFieldType::NoMultiLang);
    }
    mFieldProduct = addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString());
    addIndex(QList<Field*>{syncId(), getField(FormDeclinaison::F_IS_DEFAULT)}, true);
    NetSqlTable::addFieldsImportExternal(this);
}

QMap<QString, QVariant> TableDeclinaison::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_FK_ID_PRODUCT"), mFieldProduct->name());
    map.insert(QStringLiteral("F_IS_DEFAULT"), FormDeclinaison::F_IS_DEFAULT);
    map.insert(QStringLiteral("F_PRICE_IMPACT"), FormDeclinaison::F_PRICE_IMPACT);
    map.insert(QStringLiteral("F_WEIGHT_IMPACT"), FormDeclinaison::F_WEIGHT_IMPACT);
    return map;
}

QVariant TableDeclinaison::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
