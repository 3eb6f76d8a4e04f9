#include "TableProductLocalized.h"
#include "FormProduct.h"
#include "TableProduct.h"

TableProductLocalized::TableProductLocalized(Database* db)
    : NetSqlTableLocalized(TableProduct::TABLE_NAME, db)
{
    {
        FormProduct form(nullptr, nullptr);
        form.declareDatabaseFields(this, FormFieldType::MultiLang);
    }
    NetSqlTable::addFieldsImportExternal(this);
}

QMap<QString, QVariant> TableProductLocalized::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_LOC_NAME"), FormProduct::F_LOC_NAME);
    return map;
}

QVariant TableProductLocalized::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
