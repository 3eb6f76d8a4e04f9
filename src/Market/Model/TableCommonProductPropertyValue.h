#pragma once
#include "NetSqlTable.h"

// Common columns of the product property value tables (attributes, characteristic values).
class TableCommonProductPropertyValue : public NetSqlTable
{
public:
    static const QString F_PROP_NUM_VALUE;
    static const QString F_PROP_STRING_VALUE;
    static const QString F_PROP_COLOR_VALUE;

    TableCommonProductPropertyValue(const QString& tableName, Database* db);

    // PHP constants of the columns above (merged into the product-property constants).
    static QMap<QString, QVariant> toConstant();
};
