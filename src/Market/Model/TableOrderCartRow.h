/*
 * Describes one line of an order's cart by its own columns and by its links to the order, the
 * product and the combination.
 */
#pragma once
#include "NetSqlTable.h"

// Rows of an order's cart: a product or combination with its quantity and price.
class TableOrderCartRow : public NetSqlTable
{
public:
    static const QString TABLE_NAME;
    static const QString F_QUANTITY;
    static const QString F_DESCRIPTION;
    static const QString F_PRICE;
    static const QString F_REFERENCE;
    static const QString F_SHIPPING_LABEL;

    explicit TableOrderCartRow(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkOrder() const { return mFieldFkOrder; }
    Field* fieldFkProduct() const { return mFieldFkProduct; }
    Field* fieldFkDeclinaison() const { return mFieldFkDeclinaison; }

private:
    // The three keys are assigned in the constructor's body, so they must not be read before that;
    // phpDefinition() dereferences them without a test.
    Field* mFieldFkOrder;
    Field* mFieldFkProduct;
    Field* mFieldFkDeclinaison;
};
