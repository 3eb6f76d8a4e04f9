/*
 * Builds the attribute table from its common base plus a foreign key that ties each attribute to
 * its group.
 */
#include "TableAttribute.h"
#include "TableAttributeGroup.h"

const QString TableAttribute::TABLE_NAME = QStringLiteral("attribute");

TableAttribute::TableAttribute(Database* db)
    : TableCommonProductPropertyValue(TABLE_NAME, db)
    , mFieldFkAttributeGroup(addFieldForeignKeyOnTable(TableAttributeGroup::TABLE_NAME, 0, QString()))
{
}

QVariant TableAttribute::tableIdentifier() const
{
    return QVariant(102);
}
