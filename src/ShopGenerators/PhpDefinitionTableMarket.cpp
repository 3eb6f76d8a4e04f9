/*
 * Turns one model table into a PHP class of constants. constants() combines the table's own
 * definition, its SQL name and, for synchronised tables, the framework's entries; toFileData()
 * writes the result.
 */
#include "PhpDefinitionTableMarket.h"

#include "NetSqlTable.h"
#include "Table.h"
#include "TypeUtils.h"

// A null table is accepted here and leaves the class name empty; toFileData() then reports it.
PhpDefinitionTableMarket::PhpDefinitionTableMarket(const LocalSqlDatabase* database, const Table* table)
    : mDatabase(database), mTable(table), mClassName(table ? TypeUtils::nameOf(*table) : QString())
{
}

QString PhpDefinitionTableMarket::filepath() const
{
    return shopConstantFolder() + TABLE_DEFINITIONS_SUB_FOLDER + mClassName + QStringLiteral(".php");
}

QMap<QString, QVariant> PhpDefinitionTableMarket::constants() const
{
    if (!mTable)
        return QMap<QString, QVariant>();
    // A copy, so the additions below don't alter the table's own definition.
    QMap<QString, QVariant> map = mTable->phpDefinition();
    map.insert(QStringLiteral("TABLE_NAME"), mTable->name());
    if (mTable->isDatasSynchronizableOnWebServer()) {
        const QMap<QString, QVariant> framework = NetSqlTable::staticPhpDefinition();
        for (auto it = framework.constBegin(); it != framework.constEnd(); ++it) {
            if (!map.contains(it.key()))
                map.insert(it.key(), it.value());
        }
    }
    return map;
}

QByteArray PhpDefinitionTableMarket::toFileData() const
{
    if (!mTable) {
        // Without a table there is no class name either, so an error is set instead of writing a
        // nameless class.
        setBuildError(QStringLiteral("no table"));
        return QByteArray();
    }
    return mapClassFileData(mClassName, constants(), 2);
}
