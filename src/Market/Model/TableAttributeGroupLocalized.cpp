/*
 * Builds the table of translated group names on the group table's own name, which the localized
 * base receives, and adds one text column of length 128.
 */
#include "TableAttributeGroupLocalized.h"
#include "TableAttributeGroup.h"

const QString TableAttributeGroupLocalized::FIELD_LOCAL_NAME = QStringLiteral("loc_name");

TableAttributeGroupLocalized::TableAttributeGroupLocalized(Database* db)
    : NetSqlTableLocalized(TableAttributeGroup::TABLE_NAME, db)
{
    new Field(this, FIELD_LOCAL_NAME, FieldTypeDef::TypeVarchar, 128);
    addFieldsImportExternal(this);
}

QVariant TableAttributeGroupLocalized::tableIdentifier() const
{
    return QVariant(106);
}
