#include "TableCustomerAddress.h"
#include "TableCustomer.h"

#include "ForeignKey.h"

const QString TableCustomerAddress::TABLE_NAME = QStringLiteral("customer_address");

TableCustomerAddress::TableCustomerAddress(Database* db)
    : TablePostalAddress(TABLE_NAME, db)
    // A customer's addresses go with the account.
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableCustomer::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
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
