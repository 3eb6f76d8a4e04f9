#pragma once
#include "AttributeCaracteristicProperties.h"
#include "Document.h"

#include <QList>

class DocumentCaracteristicValue;

// A characteristic (a material, a weight...) as a document (type
// MarketDatabaseModel::DOCUMENT_CARACTERISTIC).
class DocumentCaracteristic : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentCaracteristic(const LocalSqlDatabase* database = nullptr, long long languageId = -1);
    ~DocumentCaracteristic() override;

    QString localizedName() const;
    void setLocalizedName(const QString& name);

    void setTypeCaracteristicValue(AttributeCaracteristicProperties::TypeValue type);
    // TYPE_TEXTE_VALUE when the field holds no number.
    AttributeCaracteristicProperties::TypeValue typeCaracteristicValue() const;

    // The measure of a numeric characteristic (0 when never set) and its unit.
    int caracteristicTypeUnity() const;
    QString caracteristicUnity() const;

    // Appends the characteristic's values, then sorts the list by position; false when they
    // cannot be read.
    bool getChildrenDocuments(QList<DocumentCaracteristicValue>& values) const;
};
