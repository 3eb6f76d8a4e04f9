#pragma once
// Rows of a shop installed on the loopback host (ShopServerFixture), written as the storefront
// writes them, read back, and exchanged with a project as a synchronisation does.
#include "ShopServerFixture.h"

#include "LocalSqlDatabase.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "WebServiceSettings.h"

#include <QStringList>

class ShopHostData
{
public:
    ShopHostData(ShopServerFixture& servers, const QString& database) : mServers(servers), mDatabase(database) {}

    // The shop's version counter (DataExchange::nextVersion on the server): a statement that
    // names it is run just after the counter is raised, as the storefront writes a row.
    static QString nextVersion()
    {
        return QStringLiteral("(SELECT CAST(value AS SIGNED) FROM nxdb_state WHERE name = 'sync_version')");
    }

    bool run(const QStringList& statements) const
    {
        QStringList script;
        for (const QString& statement : statements) {
            if (statement.contains(nextVersion()))
                script << QStringLiteral("UPDATE nxdb_state SET value = value + 1 WHERE name = 'sync_version'");
            script << statement;
        }
        QString why;
        if (mServers.database().runStatements(script, mDatabase, &why))
            return true;
        qWarning("%s", qPrintable(why));
        return false;
    }

    // The rows of a query on the shop's database, columns joined by tabs, sorted.
    QStringList rows(const QString& query) const
    {
        QStringList rows = mServers.database().rows(query, mDatabase);
        rows.sort();
        return rows;
    }

    // Receive then send, as a synchronisation does.
    bool synchronise(const LocalSqlDatabase* local, const WebServiceSettings& settings,
                     const SyncOptions& options = SyncOptions()) const
    {
        SqlSynchronizer synchronizer(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, settings, options, QString());
        SynchroDataInfos infos;
        const bool done = synchronizer.receiveDatas(&infos) && synchronizer.sendDatas(&infos);
        if (!done)
            qWarning("%s\n%s", qPrintable(infos.string_error()), qPrintable(mServers.apacheLog()));
        return done;
    }

private:
    ShopServerFixture& mServers;
    QString mDatabase;
};
