/*
 * Completes the shared stock columns with a link to the combination, whose deletion removes the
 * stock row too.
 */
#include "TableDeclinaisonStock.h"
#include "TableDeclinaison.h"

const QString TableDeclinaisonStock::TABLE_NAME = QStringLiteral("stock_decl");

TableDeclinaisonStock::TableDeclinaisonStock(Database* db)
    : TableCommonStock(TABLE_NAME, db)
    , mFieldFkOwner(addFieldForeignKeyOnTable(TableDeclinaison::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
    addIndex({mFieldFkOwner, syncId()}, true);
}

QMap<QString, QVariant> TableDeclinaisonStock::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_FK_ID_DECLINAISON"), mFieldFkOwner->name());
    // Merges in the three shared stock names, giving four entries in all.
    map.insert(toConstant());
    return map;
}

QVariant TableDeclinaisonStock::tableIdentifier() const
{
    return QVariant(127);
}
