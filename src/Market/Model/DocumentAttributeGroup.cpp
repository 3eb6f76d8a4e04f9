/*
 * Gives an attribute group typed access to values that Document holds by column name, and leaves
 * the reading of its attributes to AttributesManager.
 */
#include "DocumentAttributeGroup.h"

#include "AttributesManager.h"
#include "DocumentAttribute.h"
#include "MarketDatabaseModel.h"
#include "TableAttributeGroupLocalized.h"
#include "TableCommonProductProperty.h"

DocumentAttributeGroup::DocumentAttributeGroup(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, languageId)
{
}

DocumentAttributeGroup::~DocumentAttributeGroup() = default;

void DocumentAttributeGroup::setTypeCaracteristicValue(AttributeCaracteristicProperties::TypeValue type)
{
    // Stored as the enum's number, so renumbering TypeValue would change the meaning of values
    // already stored.
    setValue(TableCommonProductProperty::F_VAL_PROPERTY_TYPE, int(type));
}

AttributeCaracteristicProperties::TypeValue DocumentAttributeGroup::typeCaracteristicValue() const
{
    return AttributeCaracteristicProperties::typeValueCaracteristique(this);
}

QString DocumentAttributeGroup::localizedName() const
{
    return valueString(TableAttributeGroupLocalized::FIELD_LOCAL_NAME);
}

void DocumentAttributeGroup::setLocalizedName(const QString& name)
{
    setValue(TableAttributeGroupLocalized::FIELD_LOCAL_NAME, name);
}

bool DocumentAttributeGroup::getAttributeDocuments(QList<DocumentAttribute>& attributes) const
{
    // The manager is made for this one call, on the database the document currently uses.
    return AttributesManager(activeSqlDatabase()).getAttributeDocuments(*this, attributes);
}
