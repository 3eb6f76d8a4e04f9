#pragma once
#include "NetSqlTable.h"

// Stock changes made by the merchant since the last synchronisation.
class TableModificationCommonStock : public NetSqlTable
{
public:
    // Delta of the physical stock.
    static const QString F_VAL_STOCK_PHYSICAL;
    // Request to reset the available stock on the server.
    static const QString F_FLAG_RESET_AVAILABLE_STOCK;

    TableModificationCommonStock(const QString& tableName, Database* db);

    // PHP constants of the columns above.
    static QMap<QString, QVariant> toConstant();
};
