/*
 * Names and identifies the attribute group table, adding no column to its common base.
 */
#include "TableAttributeGroup.h"

const QString TableAttributeGroup::TABLE_NAME = QStringLiteral("attribute_group");

TableAttributeGroup::TableAttributeGroup(Database* db)
    : TableCommonProductProperty(TABLE_NAME, db)
{
}

QVariant TableAttributeGroup::tableIdentifier() const
{
    return QVariant(101);
}
