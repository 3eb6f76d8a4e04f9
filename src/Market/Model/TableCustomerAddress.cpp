#include "TableCustomerAddress.h"
#include "TableCustomer.h"

const QString TableCustomerAddress::TABLE_NAME = QStringLiteral("customer_address");

TableCustomerAddress::TableCustomerAddress(Database* db)
    : TablePostalAddress(TABLE_NAME, db)
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableCustomer::TABLE_NAME, 0, QString()))
{
}

QMap<QString, QVariant> TableCustomerAddress::phpDefinition() const
{
    QMap<QString, QVariant> map = staticPhpDefinition();
    map.insert(QStringLiteral("F_ID_CUSTOMER"), mFieldFkOwner->name());
    return map;
}

QVariant TableCustomerAddress::tableIdentifier() const
{
    return QVariant(121);
}
