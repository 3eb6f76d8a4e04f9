#pragma once
#include "BaseShopPhpDefinition.h"

class LocalSqlDatabase;
class Table;

// The PHP class of constants describing one table of the shop's model to the server code,
// named after the table's most derived C++ class (TableProduct), in
// "app/Front/market_constants/TableDefinitions/". Its constants: the table's phpDefinition(),
// "TABLE_NAME" (the table's SQL name, replacing any entry of that name), and, for a table
// whose rows are synchronised with the server, the framework's constants of synchronised
// tables (NetSqlTable::staticPhpDefinition(); an entry the table declares itself keeps the
// table's value). The map is read from the table at each generation.
class PhpDefinitionTableMarket : public BaseShopPhpDefinition
{
public:
    // Neither is owned; both outlive the object (the registry frees it before the project closes).
    PhpDefinitionTableMarket(const LocalSqlDatabase* database, const Table* table);

    QString filepath() const override;
    QByteArray toFileData() const override;
    QString classPhpName() const override { return mClassName; }

    // The constants written (for tests and the installer's checks).
    QMap<QString, QVariant> constants() const;

private:
    const LocalSqlDatabase* mDatabase;
    const Table* mTable;
    QString mClassName;
};
