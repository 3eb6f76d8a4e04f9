/*
 * Merges the constants of three table classes and the page size into one map, which toFileData()
 * writes out as a PHP class.
 */
#include "ConstantProductProperty.h"

#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"
#include "TableRelationProductCaracteristic.h"

ConstantProductProperty::ConstantProductProperty() = default;

ConstantProductProperty::~ConstantProductProperty() = default;

QMap<QString, QVariant> ConstantProductProperty::constants()
{
    QMap<QString, QVariant> map;
    for (const QMap<QString, QVariant>& part :
         {TableCommonProductProperty::toConstant(), TableCommonProductPropertyValue::toConstant(),
          TableRelationProductCaracteristic::toConstant()}) {
        // insert() replaces an existing key, so a name shared by two tables keeps the value of the
        // later one in the list.
        for (auto it = part.constBegin(); it != part.constEnd(); ++it)
            map.insert(it.key(), it.value());
    }
    // Added after the merge, so it wins over a table constant of the same name.
    map.insert(QStringLiteral("PRODUCTS_PER_PAGE"), PRODUCTS_PER_PAGE);
    return map;
}

QByteArray ConstantProductProperty::toFileData() const
{
    return mapClassFileData(classPhpName(), constants(), 1);
}
