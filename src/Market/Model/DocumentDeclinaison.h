#pragma once
#include "Document.h"

#include <QList>

// A combination of a product (a declinaison) as a document (type
// MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON).
class DocumentDeclinaison : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentDeclinaison(const LocalSqlDatabase* database, long long languageId);
    ~DocumentDeclinaison() override;

    void setDeclinaisonReference(const QString& reference);
    QString declinaisonReference() const;
    // False when never set.
    bool isDefaultDeclinaison() const;
    void setDefaultDeclinaison(bool isDefault);

    // Identity of a combination by the ids of its attributes, whatever their order: the ids
    // sorted ascending and joined with "_" ("3_7_12"); empty for no id.
    static QString signatureKey(const QList<long long>& ids);
};
