/*
 * Adds a foreign key to the product to the common stock change columns, and publishes its column
 * name to PHP with the inherited constants.
 */
#include "TableModificationProductStock.h"
#include "TableProduct.h"

const QString TableModificationProductStock::TABLE_NAME = QStringLiteral("modif_stock_product");

TableModificationProductStock::TableModificationProductStock(Database* db)
    : TableModificationCommonStock(TABLE_NAME, db)
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
    // The key was created in the initializer list, so it can already be paired with syncId() here.
    addIndex({mFieldFkOwner, syncId()}, true);
}

QMap<QString, QVariant> TableModificationProductStock::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_FK_ID_PRODUCT"), mFieldFkOwner->name());
    map.insert(toConstant());
    return map;
}

QVariant TableModificationProductStock::tableIdentifier() const
{
    return QVariant(128);
}
