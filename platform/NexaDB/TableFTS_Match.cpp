#include "TableFTS_Match.h"

#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "SqliteQueryMultiThread.h"

#include <QSqlError>
#include <QSqlQuery>

const QString TableFTS_Match::TABLE_NAME = QStringLiteral("system_fts_match");

TableFTS_Match::TableFTS_Match() : Table(TABLE_NAME, nullptr)
{
    mFieldIdSearch = new Field(this, QStringLiteral("id_search"), FieldTypeDef::TypeInt);
    mFieldIdDoc = new Field(this, QStringLiteral("id_doc"), FieldTypeDef::TypeId);
    mFieldTypeDoc = new Field(this, QStringLiteral("type_doc"), FieldTypeDef::TypeInt);
}

bool TableFTS_Match::ensureCreated(const LocalSqlDatabase* database, Errorable* error) const
{
    QSqlQuery query;
    if (!database || !SqliteQueryMultiThread::initQuery(query, database)) {
        if (error)
            error->setError(QStringLiteral("no open database for the search"));
        return false;
    }
    const QString create = QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2 INTEGER, %3 INTEGER, %4 INTEGER)")
                               .arg(sqlName(), mFieldIdSearch->sqlName(), mFieldIdDoc->sqlName(),
                                    mFieldTypeDoc->sqlName());
    const QString index = QStringLiteral("CREATE INDEX IF NOT EXISTS temp.idx_%1 ON %1 (%2, %3, %4)")
                              .arg(sqlName(), mFieldIdSearch->sqlName(), mFieldIdDoc->sqlName(),
                                   mFieldTypeDoc->sqlName());
    for (const QString& sql : {create, index}) {
        if (!query.exec(sql)) {
            const QString message = QStringLiteral("search table: %1").arg(query.lastError().text());
            if (error)
                error->setError(message);
            LOG_STREAM(2) << message;
            return false;
        }
    }
    return true;
}
