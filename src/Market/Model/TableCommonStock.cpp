/*
 * Declares three integer stock columns for a table named by the subclass and publishes their names
 * through a static map. TableDeclinaisonStock merges that map into its own PHP definition.
 */
#include "TableCommonStock.h"

const QString TableCommonStock::F_VAL_STOCK_PHYSICAL = QStringLiteral("stock_physical");
const QString TableCommonStock::F_VAL_STOCK_RESERVED = QStringLiteral("stock_reserved");
const QString TableCommonStock::F_VAL_STOCK_AVAILABLE = QStringLiteral("stock_available");

TableCommonStock::TableCommonStock(const QString& tableName, Database* db)
    : NetSqlTable(tableName, db)
{
    // The three figures are separate columns; nothing here derives the available stock from the
    // other two.
    new Field(this, F_VAL_STOCK_PHYSICAL, FieldTypeDef::TypeInt, -1);
    new Field(this, F_VAL_STOCK_RESERVED, FieldTypeDef::TypeInt, -1);
    new Field(this, F_VAL_STOCK_AVAILABLE, FieldTypeDef::TypeInt, -1);
}

QMap<QString, QVariant> TableCommonStock::toConstant()
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_VAL_STOCK_PHYSICAL"), F_VAL_STOCK_PHYSICAL);
    map.insert(QStringLiteral("F_VAL_STOCK_RESERVED"), F_VAL_STOCK_RESERVED);
    map.insert(QStringLiteral("F_VAL_STOCK_AVAILABLE"), F_VAL_STOCK_AVAILABLE);
    return map;
}
