#include "TrashLogManager.h"

#include "Errorable.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "TransactionSqlToken.h"

#include <QSqlQuery>

TrashLogManager::TrashLogManager(const LocalSqlDatabase* database)
    : mDatabase(database)
{
}

bool TrashLogManager::removeRecordAndMarkAsTrashed(const NetSqlTable* table, long long sqlId, Errorable* error)
{
    if (!table || !mDatabase) {
        if (error)
            error->setError(QStringLiteral("no table or database to remove from"));
        return false;
    }
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session) {
        if (error)
            error->setError(QStringLiteral("can't begin a transaction"));
        return false;
    }
    return trashRowAndLocalizedRows(session, table, sqlId, error) && token.commit(error);
}

bool TrashLogManager::removeRecordAndMarkAsTrashed(const NetSqlId& id, Errorable* error)
{
    return removeRecordAndMarkAsTrashed(id.table(), id.sqlId(), error);
}

bool TrashLogManager::trashRowAndLocalizedRows(SqlSession* session, const NetSqlTable* table, long long sqlId,
                                               Errorable* error)
{
    const auto* model = qobject_cast<const NetSqlDatabase*>(table->database());
    const NetSqlTableLocalized* localized = model ? model->getNsTableLocalized(table->name()) : nullptr;
    if (localized) {
        TableSqlInfo* info = session->tableInfo(localized);
        const QString purpose = QStringLiteral("ids_of_main");
        QString sql = info->statements.value(purpose);
        if (sql.isEmpty()) {
            sql = QStringLiteral("SELECT ") + localized->fieldId()->sqlName() + QStringLiteral(", ")
                + localized->fieldUnid()->sqlName() + QStringLiteral(" FROM ") + info->sqlName + QStringLiteral(" WHERE ")
                + localized->fieldMainId()->sqlName() + QStringLiteral(" = ?");
            info->statements.insert(purpose, sql);
        }
        QSqlQuery* query = session->prepared(sql, error);
        if (!query)
            return false;
        QList<NetSqlRecord> rows;
        {
            QueryFinisher finisher(query);
            query->bindValue(0, sqlId);
            if (!SqlSession::exec(query, error, QStringLiteral("localized rows of ") + table->name()))
                return false;
            while (query->next()) {
                NetSqlRecord row(localized, session->database());
                row.mValues.insert(NetSqlTable::ID_MAIN_NAME, query->value(0).toLongLong());
                row.mValues.insert(NetSqlTable::FIELD_UNID_CREATION, query->value(1).toString());
                rows.append(row);
            }
        }
        for (NetSqlRecord& row : rows) {
            if (!row.deleteRow(session, error))
                return false;
        }
    }
    NetSqlRecord row(table, session->database());
    row.setSqlId(sqlId);
    return row.deleteRow(session, error);
}
