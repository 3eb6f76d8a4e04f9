#pragma once
// Orders, customers, addresses and cart rows written into the open project as the
// synchronisation brings them from the shop, for the tests of this folder.
#include "ShopDb.h"

#include "Document.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "TableCustomer.h"
#include "TableOrder.h"
#include "TableOrderCartRow.h"
#include "TablePostalAddress.h"

#include <QDateTime>
#include <QMap>
#include <QSqlQuery>
#include <QVariant>

// Saves a new document of `type` with these values (and key to `owner` when given); its SQL
// id, or -1 when the save fails.
inline long long saveShopDocument(DocumentID::TypeDocument type, const QMap<QString, QVariant>& values,
                                  DocumentID::TypeDocument ownerType = -1, long long owner = -1)
{
    Document document(db(), type, -1);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        document.setValue(it.key(), it.value());
    if (ownerType >= 0)
        document.setIdToForeignKey(ownerType, owner);
    return document.saveAndMarkAsUpdated() ? document.sqlId() : -1;
}

inline long long saveCustomer(const QString& fullname, const QString& email)
{
    return saveShopDocument(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT,
                            {{TableCustomer::F_FULLNAME, fullname}, {TableCustomer::F_EMAIL, email}});
}

// An address of an order (ownerType DOCUMENT_ORDER) or of a customer (DOCUMENT_CUSTOMER_ACCOUNT).
inline long long saveAddress(DocumentID::TypeDocument ownerType, long long owner, int typeAddress,
                             const QMap<QString, QVariant>& values)
{
    QMap<QString, QVariant> all = values;
    all.insert(TablePostalAddress::F_TYPE_ADDRESS, typeAddress);
    const DocumentID::TypeDocument type = ownerType == MarketDatabaseModel::DOCUMENT_ORDER
        ? MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS
        : MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS;
    return saveShopDocument(type, all, ownerType, owner);
}

// An order of `customer` (none when -1) with these values.
inline long long saveOrder(long long customer, const QMap<QString, QVariant>& values)
{
    return saveShopDocument(MarketDatabaseModel::DOCUMENT_ORDER, values,
                            customer >= 0 ? MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT : -1, customer);
}

inline long long saveCartRow(long long order, const QMap<QString, QVariant>& values)
{
    return saveShopDocument(MarketDatabaseModel::DOCUMENT_ORDER_CART_ROW, values, MarketDatabaseModel::DOCUMENT_ORDER,
                            order);
}

// Sets the creation time of a row, as the shop wrote it.
inline bool setCreationTime(const QString& table, long long id, const QDateTime& time)
{
    const NetSqlTable* nsTable = db()->base_modele()->getNsTable(table);
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("UPDATE ") + nsTable->sqlName() + QStringLiteral(" SET ")
                  + nsTable->fieldTimeCreation()->sqlName() + QStringLiteral(" = ? WHERE ")
                  + nsTable->syncId()->sqlName() + QStringLiteral(" = ?"));
    query.addBindValue(time.toMSecsSinceEpoch());
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

// A number that moves with every write to the project's database: the rows recorded for the
// next synchronisation and the database's own change counter.
inline QString databaseWrites()
{
    QSqlQuery query(db()->database());
    QStringList parts;
    if (query.exec(QStringLiteral("SELECT COUNT(*), IFNULL(MAX(rowid), 0) FROM system_change_log")) && query.next())
        parts << query.value(0).toString() << query.value(1).toString();
    if (query.exec(QStringLiteral("SELECT total_changes()")) && query.next())
        parts << query.value(0).toString();
    return parts.join(QLatin1Char('/'));
}
