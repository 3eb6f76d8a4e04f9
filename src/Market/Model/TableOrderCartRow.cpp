/*
 * Defines the lines of an order's cart. The constructor declares the foreign keys to the order,
 * the product and the combination, then the columns that describe the line itself. The
 * description, price and reference are stored in the row, so it stays readable once its product is
 * gone. phpDefinition() publishes the column names, taking those of the foreign keys from the
 * fields that the constructor has set.
 */
#include "TableOrderCartRow.h"
#include "TableDeclinaison.h"
#include "TableOrder.h"
#include "TableProduct.h"

const QString TableOrderCartRow::TABLE_NAME = QStringLiteral("shop_order_cart_row");
const QString TableOrderCartRow::F_QUANTITY = QStringLiteral("quantity");
const QString TableOrderCartRow::F_DESCRIPTION = QStringLiteral("description");
const QString TableOrderCartRow::F_PRICE = QStringLiteral("price");
const QString TableOrderCartRow::F_REFERENCE = QStringLiteral("reference");
const QString TableOrderCartRow::F_SHIPPING_LABEL = QStringLiteral("shipping_label");

TableOrderCartRow::TableOrderCartRow(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    // The rows go with their order; a removed product or combination leaves the rows of past
    // orders in place.
    const int onDeleteSetNull = ForeignKey::ON_DELETE(ForeignKey::SET_NULL);
    mFieldFkOrder = addFieldForeignKeyOnTable(TableOrder::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString());
    // After such a removal this key or the next one is null, so code that reads a row must not
    // count on either.
    mFieldFkProduct = addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, onDeleteSetNull, QString());
    mFieldFkDeclinaison = addFieldForeignKeyOnTable(TableDeclinaison::TABLE_NAME, onDeleteSetNull, QString());
    new Field(this, F_QUANTITY, FieldTypeDef::TypeInt, -1);
    new Field(this, F_DESCRIPTION, FieldTypeDef::TypeVarchar, 128);
    new Field(this, F_PRICE, FieldTypeDef::TypeDouble, -1);
    new Field(this, F_REFERENCE, FieldTypeDef::TypeVarchar, 32);
    new Field(this, F_SHIPPING_LABEL, FieldTypeDef::TypeText, -1);
}

QMap<QString, QVariant> TableOrderCartRow::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_QUANTITY"), F_QUANTITY);
    map.insert(QStringLiteral("F_DESCRIPTION"), F_DESCRIPTION);
    map.insert(QStringLiteral("F_PRICE"), F_PRICE);
    map.insert(QStringLiteral("F_REFERENCE"), F_REFERENCE);
    // The names of the three keys come from the fields, as no F_ constant holds them.
    map.insert(QStringLiteral("F_ID_ORDER"), mFieldFkOrder->name());
    map.insert(QStringLiteral("F_ID_PRODUCT"), mFieldFkProduct->name());
    map.insert(QStringLiteral("F_ID_DECLINAISON"), mFieldFkDeclinaison->name());
    map.insert(QStringLiteral("F_SHIPPING_LABEL"), F_SHIPPING_LABEL);
    return map;
}

QVariant TableOrderCartRow::tableIdentifier() const
{
    return QVariant(122);
}
