/*
 * Ties the common stock change columns to a product, whose deletion also deletes its pending
 * changes.
 */
#pragma once
#include "TableModificationCommonStock.h"

// Pending stock changes of products.
class TableModificationProductStock : public TableModificationCommonStock
{
public:
    static const QString TABLE_NAME;

    explicit TableModificationProductStock(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkProduct() const { return mFieldFkOwner; }

private:
    // Set by the constructor; phpDefinition() reads the column name from it.
    Field* mFieldFkOwner;
};
