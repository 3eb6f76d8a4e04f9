/*
 * Declares the payment table, with a name of at most 15 characters and the field for ordered
 * elements.
 */
#include "TablePayment.h"

TablePayment::TablePayment(Database* db)
    : NetSqlTable(QStringLiteral("payment"), db)
{
    new Field(this, QStringLiteral("name"), FieldTypeDef::TypeVarchar, 15);
    addFieldIndexForOrderedElement();
}

QVariant TablePayment::tableIdentifier() const
{
    return QVariant(110);
}
