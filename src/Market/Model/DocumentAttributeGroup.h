#pragma once
#include "AttributeCaracteristicProperties.h"
#include "Document.h"

#include <QList>

class DocumentAttribute;

// An attribute group (a size, a colour...) as a document (type
// MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP).
class DocumentAttributeGroup : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentAttributeGroup(const LocalSqlDatabase* database, long long languageId);
    ~DocumentAttributeGroup() override;

    void setTypeCaracteristicValue(AttributeCaracteristicProperties::TypeValue type);
    // TYPE_TEXTE_VALUE when the field holds no number.
    AttributeCaracteristicProperties::TypeValue typeCaracteristicValue() const;

    QString localizedName() const;
    void setLocalizedName(const QString& name);

    // Appends the group's attributes; false when they cannot be read.
    bool getAttributeDocuments(QList<DocumentAttribute>& attributes) const;
};
