/*
 * Gives the shared product property columns a table name and identifier of their own.
 */
#pragma once
#include "TableCommonProductProperty.h"

// Characteristics: descriptive properties of products.
class TableCaracteristic : public TableCommonProductProperty
{
public:
    static const QString TABLE_NAME;

    explicit TableCaracteristic(Database* db);

    QVariant tableIdentifier() const override;
};
