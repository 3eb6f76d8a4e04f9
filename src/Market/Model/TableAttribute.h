#pragma once
#include "TableCommonProductPropertyValue.h"

// Attributes, the values of an attribute group.
class TableAttribute : public TableCommonProductPropertyValue
{
public:
    static const QString TABLE_NAME;

    explicit TableAttribute(Database* db);

    QVariant tableIdentifier() const override;
    // The attribute group of the row ("fk_attribute_group_id").
    Field* fieldFkAttributeGroup() const { return mFieldFkAttributeGroup; }

private:
    Field* mFieldFkAttributeGroup;
};
