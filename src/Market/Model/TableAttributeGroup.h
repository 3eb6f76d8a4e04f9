#pragma once
#include "TableCommonProductProperty.h"

// Attribute groups (size, colour...) whose attributes make a product's combinations.
class TableAttributeGroup : public TableCommonProductProperty
{
public:
    static const QString TABLE_NAME;

    explicit TableAttributeGroup(Database* db);

    QVariant tableIdentifier() const override;
};
