#include "TableCustomerAddress.h"
#include "TableCustomer.h"

#include "Database.h"
#include "ForeignKey.h"

#include <QStringList>

const QString TableCustomerAddress::TABLE_NAME = QStringLiteral("customer_address");

TableCustomerAddress::TableCustomerAddress(Database* db)
    : TablePostalAddress(TABLE_NAME, db)
    // A customer's addresses go with the account.
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableCustomer::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
    // The customers list sorts by these texts: each customer keeps their keys, made again by
    // every write of its addresses.
    if (Table* customers = db ? db->getTable(TableCustomer::TABLE_NAME) : nullptr) {
        for (int type : {TYPE_ADRESS_DELIVERY, TYPE_ADRESS_BILLING})
            customers->addComputedSortKey({sortKeyColumn(type), newestAddressSql(type), {qMakePair(this, mFieldFkOwner)}});
    }
}

QString TableCustomerAddress::newestAddressSql(int typeAddress) const
{
    // A missing part leaves the others shown (|| with NULL would blank the whole text).
    QStringList parts;
    for (const QString& name : {F_STREET1, F_CITY, F_ZIPCODE})
        parts << QStringLiteral("ifnull(") + getField(name)->sqlNameWithTable() + QStringLiteral(", '')");
    return QStringLiteral("select trim(") + parts.join(QStringLiteral(" ||' '|| ")) + QStringLiteral(") from ")
        + sqlName() + QStringLiteral(" where ") + getField(F_TYPE_ADDRESS)->sqlNameWithTable() + QStringLiteral(" = ")
        + QString::number(typeAddress) + QStringLiteral(" AND ") + mFieldFkOwner->sqlNameWithTable()
        + QStringLiteral(" = %id% order by ") + syncId()->sqlNameWithTable() + QStringLiteral(" desc limit 1");
}

QString TableCustomerAddress::sortKeyColumn(int typeAddress)
{
    return QStringLiteral("address_%1_sortkey").arg(typeAddress);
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
