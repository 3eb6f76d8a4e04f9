/*
 * Hands a product's document type, database and language to Document, adding no state of its own.
 */
#include "DocumentProduct.h"

#include "MarketDatabaseModel.h"

DocumentProduct::DocumentProduct(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_PRODUCT, languageId)
{
}

DocumentProduct::~DocumentProduct() = default;
