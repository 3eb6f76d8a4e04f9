#pragma once
#include "NetSqlTable.h"

// Common columns of the product property tables (attribute groups, characteristics).
class TableCommonProductProperty : public NetSqlTable
{
public:
    static const QString F_VAL_PROPERTY_TYPE;
    static const QString F_VAL_PROPERTY_GRP_UNITY;
    static const QString F_VAL_PROPERTY_UNITY;
    static const QString F_SEARCH_SETTINGS;
    static const QString F_SHOW_IN_SEARCH_PANEL;

    TableCommonProductProperty(const QString& tableName, Database* db);

    // PHP constants of the columns above (merged into the product-property constants).
    static QMap<QString, QVariant> toConstant();
};
