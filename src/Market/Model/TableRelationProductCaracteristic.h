#pragma once
#include "NetSqlTable.h"

// Links a product to a characteristic, with either one of its values or a custom value.
class TableRelationProductCaracteristic : public NetSqlTable
{
public:
    static const QString TABLE_NAME;
    static const QString F_PROP_CUSTOM_NUM_VALUE;
    static const QString F_PROP_CUSTOM_STRING_VALUE;

    explicit TableRelationProductCaracteristic(Database* db);

    QVariant tableIdentifier() const override;

    // PHP constants of the custom-value columns (merged into the product-property constants).
    static QMap<QString, QVariant> toConstant();

    Field* fieldFkProduct() const { return mFieldFkProduct; }
    Field* fieldFkCaracteristic() const { return mFieldFkCaracteristic; }
    Field* fieldFkCaracteristicValue() const { return mFieldFkCaracteristicValue; }
    Field* fieldCustomNumValue() const { return mFieldCustomNumValue; }
    Field* fieldCustomStringValue() const { return mFieldCustomStringValue; }

private:
    Field* mFieldFkProduct;
    Field* mFieldFkCaracteristic;
    Field* mFieldFkCaracteristicValue;
    Field* mFieldCustomNumValue;
    Field* mFieldCustomStringValue;
};
