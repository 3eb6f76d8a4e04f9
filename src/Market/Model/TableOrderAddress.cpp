/*
 * Extends the common postal address table with a foreign key to the order, and adds that key's
 * column name to the shared PHP constants.
 */
#include "TableOrderAddress.h"
#include "TableOrder.h"

#include "ForeignKey.h"

const QString TableOrderAddress::TABLE_NAME = QStringLiteral("order_address");

TableOrderAddress::TableOrderAddress(Database* db)
    : TablePostalAddress(TABLE_NAME, db)
    // An order's addresses go with it.
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableOrder::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
}

QMap<QString, QVariant> TableOrderAddress::phpDefinition() const
{
    // Starts from the base map, so a constant added there also reaches PHP through this table.
    QMap<QString, QVariant> map = staticPhpDefinition();
    map.insert(QStringLiteral("F_ID_ORDER"), mFieldFkOwner->name());
    return map;
}

QVariant TableOrderAddress::tableIdentifier() const
{
    return QVariant(124);
}
