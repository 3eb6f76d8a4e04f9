/*
 * Declares the translated columns of products from the list shared with the product table.
 */
#include "TableProductLocalized.h"
#include "TableProduct.h"

TableProductLocalized::TableProductLocalized(Database* db)
    : NetSqlTableLocalized(TableProduct::TABLE_NAME, db)
{
    ColumnSpec::declare(this, TableProduct::columnSpecs(), true);
    NetSqlTable::addFieldsImportExternal(this);
    // The lookup by name works only once declare() has added the column, so this stays last.
    getField(TableProduct::F_LOC_NAME)->setSortKey(true);
}

QMap<QString, QVariant> TableProductLocalized::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_LOC_NAME"), TableProduct::F_LOC_NAME);
    return map;
}

QVariant TableProductLocalized::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
