#pragma once
#include "TableCommonProductPropertyValue.h"

// Possible values of a characteristic.
class TableCaracteristicValue : public TableCommonProductPropertyValue
{
public:
    static const QString TABLE_NAME;

    explicit TableCaracteristicValue(Database* db);

    QVariant tableIdentifier() const override;
    // The characteristic of the row ("fk_feature_id").
    Field* fieldFkCaracteristic() const { return mFieldFkCaracteristic; }

private:
    Field* mFieldFkCaracteristic;
};
