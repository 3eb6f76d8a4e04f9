/*
 * Declares the columns common to the postal address tables and offers them in two static forms, a
 * map of PHP constants and a list of the address texts. A subclass passes its table name to the
 * constructor and can build its own definition on staticPhpDefinition(). A column added to the
 * constructor has to be added by hand to the map and, if it is part of the address text, to the
 * list.
 */
#include "TablePostalAddress.h"

const QString TablePostalAddress::F_FULLNAME = QStringLiteral("fullname");
const QString TablePostalAddress::F_STREET1 = QStringLiteral("street1");
const QString TablePostalAddress::F_STREET2 = QStringLiteral("street2");
const QString TablePostalAddress::F_CITY = QStringLiteral("city");
const QString TablePostalAddress::F_STATE = QStringLiteral("state");
const QString TablePostalAddress::F_ZIPCODE = QStringLiteral("zipcode");
const QString TablePostalAddress::F_COUNTRY = QStringLiteral("country");
const QString TablePostalAddress::F_TYPE_ADDRESS = QStringLiteral("type_address");
const QString TablePostalAddress::F_PHONE = QStringLiteral("phone");

TablePostalAddress::TablePostalAddress(const QString& tableName, Database* db)
    : NetSqlTable(tableName, db)
{
    // Creates a varchar column, with full-text indexation on request. The state, the country and
    // the phone go without it.
    auto textField = [this](const QString& name, int size, bool fullText) {
        Field* field = new Field(this, name, FieldTypeDef::TypeVarchar, size);
        if (fullText)
            field->setEnabledIndexationFT(2, 1);
    };
    textField(F_FULLNAME, 64, true);
    textField(F_STREET1, 128, true);
    textField(F_STREET2, 128, true);
    textField(F_CITY, 64, true);
    textField(F_STATE, 32, false);
    textField(F_ZIPCODE, 16, true);
    textField(F_COUNTRY, 10, false);
    // Created directly because textField() makes varchar columns and this one holds a number.
    new Field(this, F_TYPE_ADDRESS, FieldTypeDef::TypeInt, -1);
    textField(F_PHONE, 20, false);
}

QMap<QString, QVariant> TablePostalAddress::staticPhpDefinition()
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_FULLNAME"), F_FULLNAME);
    map.insert(QStringLiteral("F_STREET1"), F_STREET1);
    map.insert(QStringLiteral("F_STREET2"), F_STREET2);
    map.insert(QStringLiteral("F_CITY"), F_CITY);
    map.insert(QStringLiteral("F_STATE"), F_STATE);
    map.insert(QStringLiteral("F_ZIPCODE"), F_ZIPCODE);
    map.insert(QStringLiteral("F_COUNTRY"), F_COUNTRY);
    map.insert(QStringLiteral("F_PHONE"), F_PHONE);
    map.insert(QStringLiteral("F_TYPE_ADDRESS"), F_TYPE_ADDRESS);
    // Unlike the entries above, these two are not column names but the values to compare with
    // F_TYPE_ADDRESS.
    map.insert(QStringLiteral("TYPE_ADRESS_DELIVERY"), TYPE_ADRESS_DELIVERY);
    map.insert(QStringLiteral("TYPE_ADRESS_BILLING"), TYPE_ADRESS_BILLING);
    return map;
}

QStringList TablePostalAddress::listAddressFieldName()
{
    return {F_FULLNAME, F_STREET1, F_STREET2, F_CITY, F_STATE, F_ZIPCODE, F_COUNTRY, F_PHONE};
}
