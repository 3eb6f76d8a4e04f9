/*
 * Empties a project database by running one DELETE per table of the model, then clearing the
 * search index, under a single transaction token.
 */
#include "NetSqlManager.h"

#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "SqlSession.h"
#include "TransactionSqlToken.h"

bool NetSqlManager::removeDatasFromAllTables(Errorable* error) const
{
    const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
    TransactionSqlToken token(mDatabase);
    SqlSession* session = model && token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session)
        return failOn(error, QStringLiteral("no open project database to clear"));
    // An early return leaves the token uncommitted, so tables already emptied are not kept that
    // way. These deletes add no change log entries.
    for (const Table* table : model->tables()) {
        const QString name = session->tableInfo(table)->sqlName;
        QSqlQuery* query = session->prepared(QStringLiteral("DELETE FROM ") + name, error);
        if (!query || !SqlSession::exec(query, error, name))
            return false;
        query->finish();
    }
    return FullTextIndexerRequester::clearIndex(session, error) && token.commit(error);
}
