#pragma once
#include "NetSqlTable.h"

#include <QStringList>

// Common columns of the customer and order address tables.
class TablePostalAddress : public NetSqlTable
{
public:
    static const QString F_FULLNAME;
    static const QString F_STREET1;
    static const QString F_STREET2;
    static const QString F_CITY;
    static const QString F_STATE;
    static const QString F_ZIPCODE;
    static const QString F_COUNTRY;
    static const QString F_TYPE_ADDRESS;
    static const QString F_PHONE;

    // Values of F_TYPE_ADDRESS.
    static constexpr int TYPE_ADRESS_DELIVERY = 1;
    static constexpr int TYPE_ADRESS_BILLING = 2;

    TablePostalAddress(const QString& tableName, Database* db);

    // PHP constants shared by both address tables.
    static QMap<QString, QVariant> staticPhpDefinition();
    // The text columns of an address, in display order (the address type is not in it).
    static QStringList listAddressFieldName();
};
