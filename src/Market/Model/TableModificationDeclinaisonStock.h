/*
 * Ties the common stock change columns to a combination, whose deletion also deletes its pending
 * changes.
 */
#pragma once
#include "TableModificationCommonStock.h"

// Pending stock changes of combinations.
class TableModificationDeclinaisonStock : public TableModificationCommonStock
{
public:
    static const QString TABLE_NAME;

    explicit TableModificationDeclinaisonStock(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkDeclinaison() const { return mFieldFkOwner; }

private:
    // Set by the constructor; phpDefinition() reads the column name from it.
    Field* mFieldFkOwner;
};
