/*
 * Gives a characteristic typed access to its name, value type and unit, which Document holds by
 * column name, and leaves the reading of its predefined values to CaracteristiquesManager.
 */
#include "DocumentCaracteristic.h"

#include "CaracteristiquesManager.h"
#include "DocumentCaracteristicValue.h"
#include "MarketDatabaseModel.h"
#include "TableCaracteristicLocalized.h"
#include "TableCommonProductProperty.h"

DocumentCaracteristic::DocumentCaracteristic(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_CARACTERISTIC, languageId)
{
}

DocumentCaracteristic::~DocumentCaracteristic() = default;

QString DocumentCaracteristic::localizedName() const
{
    return valueString(TableCaracteristicLocalized::FIELD_LOCAL_NAME);
}

void DocumentCaracteristic::setLocalizedName(const QString& name)
{
    setValue(TableCaracteristicLocalized::FIELD_LOCAL_NAME, name);
}

void DocumentCaracteristic::setTypeCaracteristicValue(AttributeCaracteristicProperties::TypeValue type)
{
    // The enum is kept as its number; typeCaracteristicValue() turns the field back into a type
    // through the shared helper, so the two must stay in step.
    setValue(TableCommonProductProperty::F_VAL_PROPERTY_TYPE, int(type));
}

AttributeCaracteristicProperties::TypeValue DocumentCaracteristic::typeCaracteristicValue() const
{
    return AttributeCaracteristicProperties::typeValueCaracteristique(this);
}

int DocumentCaracteristic::caracteristicTypeUnity() const
{
    // toInt() also gives 0 for a value that isn't a number, so 0 alone doesn't prove that the
    // field was never set.
    return value(TableCommonProductProperty::F_VAL_PROPERTY_GRP_UNITY).toInt();
}

QString DocumentCaracteristic::caracteristicUnity() const
{
    return valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY);
}

bool DocumentCaracteristic::getChildrenDocuments(QList<DocumentCaracteristicValue>& values) const
{
    return CaracteristiquesManager(activeSqlDatabase()).getChildrenDocuments(*this, values);
}
