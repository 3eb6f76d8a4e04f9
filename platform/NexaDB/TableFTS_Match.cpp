/*
 * Describes a temporary SQLite table as an ordinary Table and creates it on demand. The
 * constructor declares three fields on a table without a database; createStatements builds the SQL
 * from their names, and ensureCreated runs it on the calling thread's session.
 */
#include "TableFTS_Match.h"

#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "SqlSession.h"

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
    SqlSession* session = database ? SqlSession::get(database) : nullptr;
    if (!session) {
        if (error)
            error->setError(QStringLiteral("no open database for the search"));
        return false;
    }
    // Kept on the connection: each search runs them again (the TEMP table lives as long as
    // the connection).
    for (const QString& sql : createStatements()) {
        // Each statement is prepared only after the previous one ran: SQLite refuses to compile
        // CREATE INDEX while its table is missing.
        QSqlQuery* query = session->prepared(sql, error);
        if (!query || !SqlSession::exec(query, error, QStringLiteral("search table")))
            return false;
    }
    return true;
}

QStringList TableFTS_Match::createStatements() const
{
    // The schema prefix goes on the index name, as SQLite's syntax requires. The index holds all
    // three columns, led by the search number.
    return {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2 INTEGER, %3 INTEGER, %4 INTEGER)")
                .arg(sqlName(), mFieldIdSearch->sqlName(), mFieldIdDoc->sqlName(), mFieldTypeDoc->sqlName()),
            QStringLiteral("CREATE INDEX IF NOT EXISTS temp.idx_%1 ON %1 (%2, %3, %4)")
                .arg(sqlName(), mFieldIdSearch->sqlName(), mFieldIdDoc->sqlName(), mFieldTypeDoc->sqlName())};
}
