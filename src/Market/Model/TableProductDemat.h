#pragma once
#include "NetSqlTable.h"

// Declared table of downloadable-product texts; the database model does not create it
// (the text lives in the product table).
class TableProductDemat : public NetSqlTable
{
public:
    static const QString TABLE_NAME;
    static const QString F_DEMAT_RESOURCE_TEXT;

    static constexpr int TABLE_IDENTIFIER = 131;

    explicit TableProductDemat(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkProduct() const { return mFieldFkProduct; }

private:
    Field* mFieldFkProduct;
};
