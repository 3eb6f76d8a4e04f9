/*
 * Hands an attribute's document type, database and language to Document, adding no state of its
 * own.
 */
#include "DocumentAttribute.h"

#include "MarketDatabaseModel.h"

DocumentAttribute::DocumentAttribute(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, languageId)
{
}

DocumentAttribute::~DocumentAttribute() = default;
