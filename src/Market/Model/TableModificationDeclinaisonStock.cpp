/*
 * Adds a foreign key to the combination to the common stock change columns, and publishes its
 * column name to PHP with the inherited constants.
 */
#include "TableModificationDeclinaisonStock.h"
#include "TableDeclinaison.h"

const QString TableModificationDeclinaisonStock::TABLE_NAME = QStringLiteral("modif_stock_declinaison");

TableModificationDeclinaisonStock::TableModificationDeclinaisonStock(Database* db)
    : TableModificationCommonStock(TABLE_NAME, db)
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableDeclinaison::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
    // The key was created in the initializer list, after the base constructor, so it is ready to
    // be paired with syncId() here.
    addIndex({mFieldFkOwner, syncId()}, true);
}

QMap<QString, QVariant> TableModificationDeclinaisonStock::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_FK_ID_DECLINAISON"), mFieldFkOwner->name());
    map.insert(toConstant());
    return map;
}

QVariant TableModificationDeclinaisonStock::tableIdentifier() const
{
    return QVariant(129);
}
