/*
 * Declares the stock rows of products: the common stock columns plus a product key, indexed
 * together with the sync id. Deleting a product deletes its stock rows.
 */
#include "TableProductStock.h"
#include "TableProduct.h"

const QString TableProductStock::TABLE_NAME = QStringLiteral("stock_prod");

TableProductStock::TableProductStock(Database* db)
    : TableCommonStock(TABLE_NAME, db)
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
    addIndex({mFieldFkOwner, syncId()}, true);
}

QMap<QString, QVariant> TableProductStock::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_FK_ID_PRODUCT"), mFieldFkOwner->name());
    // Merged last, so on an equal key the common constant wins.
    map.insert(toConstant());
    return map;
}

QVariant TableProductStock::tableIdentifier() const
{
    return QVariant(126);
}
