/*
 * Declares the two columns shared by the tables of pending stock changes, and the map of constants
 * that their subclasses merge into phpDefinition().
 */
#include "TableModificationCommonStock.h"

const QString TableModificationCommonStock::F_VAL_STOCK_PHYSICAL = QStringLiteral("stock_physical");
const QString TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK = QStringLiteral("flag_reset_avail");

TableModificationCommonStock::TableModificationCommonStock(const QString& tableName, Database* db)
    : NetSqlTable(tableName, db)
{
    // The pointer is kept because addIndex() needs it below; nothing here uses the flag's field
    // again.
    Field* delta = new Field(this, F_VAL_STOCK_PHYSICAL, FieldTypeDef::TypeInt, -1);
    new Field(this, F_FLAG_RESET_AVAILABLE_STOCK, FieldTypeDef::TypeBool, -1);
    addIndex(delta, false);
    setConsumedByServer(true);
}

// Static, so the map can be built without a table instance.
QMap<QString, QVariant> TableModificationCommonStock::toConstant()
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_VAL_STOCK_PHYSICAL"), F_VAL_STOCK_PHYSICAL);
    map.insert(QStringLiteral("F_FLAG_RESET_AVAILABLE_STOCK"), F_FLAG_RESET_AVAILABLE_STOCK);
    return map;
}
