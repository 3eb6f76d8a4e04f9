/*
 * Links a product to a characteristic through either a predefined value or one typed for this
 * product. Typed numbers and texts have separate columns, and the type passed by the caller
 * chooses which is written or read, so both methods must be given the same type.
 */
#include "DocumentProductCaracteristic.h"

#include "MarketDatabaseModel.h"
#include "TableRelationProductCaracteristic.h"

DocumentProductCaracteristic::DocumentProductCaracteristic(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, languageId)
{
}

DocumentProductCaracteristic::~DocumentProductCaracteristic() = default;

void DocumentProductCaracteristic::setCustomValue(AttributeCaracteristicProperties::TypeValue type, const QVariant& value)
{
    // Done before the type is looked at, so even a type that stores nothing loses its predefined
    // value.
    setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, -1);
    switch (type) {
    case AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE:
        setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE, value);
        break;
    case AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE:
        setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE, value);
        break;
    case AttributeCaracteristicProperties::TYPE_TEXTE_VALUE:
        // Clears a text typed earlier; the number column is left alone by both text types.
        setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE, QString());
        break;
    default:
        break;
    }
}

QVariant DocumentProductCaracteristic::customValue(AttributeCaracteristicProperties::TypeValue type) const
{
    switch (type) {
    case AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE:
        return value(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE);
    case AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE:
        return value(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE);
    case AttributeCaracteristicProperties::TYPE_TEXTE_VALUE:
        // A valid variant holding an empty text, given without reading the column, unlike the
        // invalid one returned for unknown types.
        return QVariant(QString());
    default:
        return QVariant();
    }
}
