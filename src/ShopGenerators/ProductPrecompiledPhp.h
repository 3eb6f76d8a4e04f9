#pragma once
// The SQL with which the server-side shop lists, searches and details products, written in the
// server dialect into a PHP class of constants (DocumentProductRequester::precompiledRequests,
// in its order). The texts keep placeholders for the server to fill (ids, the language, the
// category list, the key of a global file, the database id) through NexaDB\PrecompiledSql,
// which writes only integers and identifiers.
#include "BaseShopPhpDefinition.h"

class LocalSqlDatabase;

class ProductPrecompiledPhp : public BaseShopPhpDefinition
{
public:
    explicit ProductPrecompiledPhp(const LocalSqlDatabase* database);
    ~ProductPrecompiledPhp() override;

    QByteArray toFileData() const override;
    QString classPhpName() const override;

private:
    const LocalSqlDatabase* mDatabase;
};
