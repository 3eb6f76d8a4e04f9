#pragma once
// The description of one table import from a PrestaShop table to a local table (see
// PrestaImporter::importRecords): plain fields, foreign keys translated through another
// table's import log ("table:column"), the remote key columns (default "id_" + table) and
// the parent tables whose "id_" + parent column is translated into the local foreign key on
// the parent's local table (a row whose parent is unknown is dropped and counted).
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class NetSqlRecord;
class PrestaImporter;
class PrestaInstallInfo;
class ServerSettings;

class MappingTableShopMysql
{
public:
    virtual ~MappingTableShopMysql() = default;

    // Called once before the table's rows are read; false skips the mapping (a success).
    virtual bool preTraitment(PrestaImporter* importer, const ServerSettings& server, const PrestaInstallInfo& install)
    {
        Q_UNUSED(importer)
        Q_UNUSED(server)
        Q_UNUSED(install)
        return true;
    }
    // Called for each new record before it is saved; false fails the mapping.
    virtual bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const
    {
        Q_UNUSED(importer)
        Q_UNUSED(row)
        Q_UNUSED(record)
        return true;
    }

    QString mTableSqlite;
    QString mTablePresta;
    QMap<QString, QString> mMapFields;
    QMap<QString, QString> mMapForeignKeys;
    QString mFieldsIdPresta;
    QString mTablesParentPresta;
};

// A main mapping and further mappings imported after it, all or none.
class ImportRecordsParam : public MappingTableShopMysql
{
public:
    QList<MappingTableShopMysql*> mListMappings;
};
