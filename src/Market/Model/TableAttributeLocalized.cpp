/*
 * Builds the table of translated attribute names on the attribute table's own name, passed to the
 * localized base, with one text column of length 128.
 */
#include "TableAttributeLocalized.h"
#include "TableAttribute.h"

const QString TableAttributeLocalized::FIELD_LOCAL_NAME = QStringLiteral("loc_name");

TableAttributeLocalized::TableAttributeLocalized(Database* db)
    : NetSqlTableLocalized(TableAttribute::TABLE_NAME, db)
{
    new Field(this, FIELD_LOCAL_NAME, FieldTypeDef::TypeVarchar, 128);
    addFieldsImportExternal(this);
}

QVariant TableAttributeLocalized::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
