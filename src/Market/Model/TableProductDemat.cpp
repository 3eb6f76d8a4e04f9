/*
 * Declares a table that attaches a text resource to a product, and gives its two column names to
 * PHP. The constructor must run first, since phpDefinition() reads the key's name from the field
 * made there.
 */
#include "TableProductDemat.h"
#include "TableProduct.h"

const QString TableProductDemat::TABLE_NAME = QStringLiteral("product_demat");
const QString TableProductDemat::F_DEMAT_RESOURCE_TEXT = QStringLiteral("demat_res_text");

TableProductDemat::TableProductDemat(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    new Field(this, F_DEMAT_RESOURCE_TEXT, FieldTypeDef::TypeText, -1);
    // Deleting a product deletes its rows here.
    mFieldFkProduct = addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString());
}

QMap<QString, QVariant> TableProductDemat::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_DEMAT_RESOURCE_TEXT"), F_DEMAT_RESOURCE_TEXT);
    map.insert(QStringLiteral("F_FK_ID_PRODUCT"), mFieldFkProduct->name());
    return map;
}

QVariant TableProductDemat::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
