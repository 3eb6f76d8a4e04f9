/*
 * Hands a predefined value's document type, database and language to Document, with no accessors
 * of its own.
 */
#include "DocumentCaracteristicValue.h"

#include "MarketDatabaseModel.h"

DocumentCaracteristicValue::DocumentCaracteristicValue(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, languageId)
{
}

DocumentCaracteristicValue::~DocumentCaracteristicValue() = default;
