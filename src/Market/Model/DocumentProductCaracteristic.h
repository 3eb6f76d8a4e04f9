#pragma once
#include "AttributeCaracteristicProperties.h"
#include "Document.h"

// The link of a product to a characteristic (type
// MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC): one of its predefined values, or a
// value typed for this product.
class DocumentProductCaracteristic : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentProductCaracteristic(const LocalSqlDatabase* database = nullptr, long long languageId = -1);
    ~DocumentProductCaracteristic() override;

    // Unlinks the predefined value, then stores `value` as the typed number (numeric type)
    // or text (custom text type); a text type stores an empty text, other types nothing.
    void setCustomValue(AttributeCaracteristicProperties::TypeValue type, const QVariant& value);
    // The typed number or text; an empty text for a text type, invalid for other types.
    QVariant customValue(AttributeCaracteristicProperties::TypeValue type) const;
};
