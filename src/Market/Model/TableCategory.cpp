/*
 * Declares the categories as a tree held in one table, with an order field and a foreign key to
 * itself.
 */
#include "TableCategory.h"

const QString TableCategory::TABLE_NAME = QStringLiteral("category");

TableCategory::TableCategory(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    // Every category text is per language (TableCategoryLocalized::columnSpecs()).
    addFieldIndexForOrderedElement();
    // Deleting a parent keeps its children; their key becomes null, as for a root.
    mFieldParentCategory = addFieldForeignKeyOnTable(TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::SET_NULL), QString());
    NetSqlTable::addFieldsImportExternal(this);
}

QVariant TableCategory::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
