#include "NetSqlDatabase.h"

#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SystemTables.h"

NetSqlDatabase::NetSqlDatabase(const QString& name, QObject* parent) : Database(name, parent)
{
    new TableLang(this);
    new TableGeneratedCode(this);
    new TableGeneratedCodeLocalized(this);
    new TableEmailPooling(this);
    new TableChangeLog(this);
}

NetSqlDatabase::~NetSqlDatabase() = default;

QString NetSqlDatabase::localizedTableName(const QString& mainTableName)
{
    return mainTableName + QStringLiteral("_loc");
}

NetSqlTable* NetSqlDatabase::getNsTable(const QString& name) const
{
    return dynamic_cast<NetSqlTable*>(getTable(name));
}

NetSqlTableLocalized* NetSqlDatabase::getNsTableLocalized(const QString& mainTableName) const
{
    return dynamic_cast<NetSqlTableLocalized*>(getTable(localizedTableName(mainTableName)));
}

QList<NetSqlTable*> NetSqlDatabase::nsTables() const
{
    QList<NetSqlTable*> list;
    for (Table* table : tables()) {
        if (auto* ns = dynamic_cast<NetSqlTable*>(table))
            list << ns;
    }
    return list;
}

bool NetSqlDatabase::checkValidityProjectToSynchronize(QWidget*) const
{
    return true;
}

bool NetSqlDatabase::initializeBasicDatas()
{
    return true;
}

void NetSqlDatabase::onDatasReady(bool, NetSqlProjectManager::TypeProjectInitialisation)
{
}

void NetSqlDatabase::triggerUpdatePack(const QStringList&) const
{
}

bool NetSqlDatabase::initializeDocuments()
{
    DocumentInfos::initSystemDocumentDefs(this);
    return true;
}

void NetSqlDatabase::initializeVersionInfos(const InstallContextForGeneratedFile*) const
{
}
