/*
 * Describes the per-language category columns once, in a shared list, and creates the table's
 * fields from that list. The PHP map repeats the same three names by hand, so a new column has to
 * be added in both places.
 */
#include "TableCategoryLocalized.h"
#include "TableCategory.h"

const QString TableCategoryLocalized::F_LOC_NAME = QStringLiteral("loc_name");
const QString TableCategoryLocalized::F_META_TITLE = QStringLiteral("meta_title");
const QString TableCategoryLocalized::F_META_DESCRIPTION = QStringLiteral("meta_description");

const QList<ColumnSpec>& TableCategoryLocalized::columnSpecs()
{
    // Built on the first call and then shared, so the returned reference stays valid between
    // calls.
    static const QList<ColumnSpec> specs{
        {F_LOC_NAME, FieldTypeDef::TypeVarchar, 128, true, QVariant(), 2},
        {F_META_TITLE, FieldTypeDef::TypeText, 70, true},
        {F_META_DESCRIPTION, FieldTypeDef::TypeText, 160, true},
    };
    return specs;
}

TableCategoryLocalized::TableCategoryLocalized(Database* db)
    : NetSqlTableLocalized(TableCategory::TABLE_NAME, db)
{
    // The true here matches the true held by each of the three specs.
    ColumnSpec::declare(this, columnSpecs(), true);
    NetSqlTable::addFieldsImportExternal(this);
}

QMap<QString, QVariant> TableCategoryLocalized::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_LOC_NAME"), F_LOC_NAME);
    map.insert(QStringLiteral("F_META_TITLE"), F_META_TITLE);
    map.insert(QStringLiteral("F_META_DESCRIPTION"), F_META_DESCRIPTION);
    return map;
}

QVariant TableCategoryLocalized::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
