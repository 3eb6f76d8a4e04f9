/*
 * Binds the common address columns to the order they belong to.
 */
#pragma once
#include "TablePostalAddress.h"

// Delivery and billing addresses of orders.
class TableOrderAddress : public TablePostalAddress
{
public:
    static const QString TABLE_NAME;

    explicit TableOrderAddress(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkOrder() const { return mFieldFkOwner; }

private:
    // Set by the constructor; phpDefinition() reads the column name from it.
    Field* mFieldFkOwner;
};
