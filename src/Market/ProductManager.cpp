/*
 * Keeps the database pointer it is given; list() returns no documents.
 */
#include "ProductManager.h"

#include "Document.h"

ProductManager::ProductManager(const LocalSqlDatabase* database)
    : mDatabase(database)
{
}

QList<Document> ProductManager::list() const
{
    return QList<Document>();
}
