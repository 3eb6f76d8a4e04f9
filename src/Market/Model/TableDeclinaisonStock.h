/*
 * Declares the stock table tied to combinations through one foreign key.
 */
#pragma once
#include "TableCommonStock.h"

// Server stock of combinations.
class TableDeclinaisonStock : public TableCommonStock
{
public:
    static const QString TABLE_NAME;

    explicit TableDeclinaisonStock(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkDeclinaison() const { return mFieldFkOwner; }

private:
    // Set in the constructor's initialiser list, once the base table exists.
    Field* mFieldFkOwner;
};
