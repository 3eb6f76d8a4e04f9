#pragma once
#include "NetSqlTable.h"

// Stock of a product or combination as the shop's server knows it (read only here).
class TableCommonStock : public NetSqlTable
{
public:
    static const QString F_VAL_STOCK_PHYSICAL;
    static const QString F_VAL_STOCK_RESERVED;
    static const QString F_VAL_STOCK_AVAILABLE;

    TableCommonStock(const QString& tableName, Database* db);

    // PHP constants of the columns above.
    static QMap<QString, QVariant> toConstant();
};
