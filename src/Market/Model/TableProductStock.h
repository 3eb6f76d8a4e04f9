/*
 * Declares the stock table whose rows belong to products, adding the owning product's key to what
 * TableCommonStock provides.
 */
#pragma once
#include "TableCommonStock.h"

// Server stock of products.
class TableProductStock : public TableCommonStock
{
public:
    static const QString TABLE_NAME;

    explicit TableProductStock(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkProduct() const { return mFieldFkOwner; }

private:
    Field* mFieldFkOwner;
};
