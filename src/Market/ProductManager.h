#pragma once
#include <QList>

class Document;
class LocalSqlDatabase;

// Products of one local database.
class ProductManager
{
public:
    explicit ProductManager(const LocalSqlDatabase* database);

    // Empty for now.
    QList<Document> list() const;

private:
    const LocalSqlDatabase* mDatabase;
};
