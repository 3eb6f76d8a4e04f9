/*
 * Finds the one row of a settings table and makes load and save act on it. storedRowId() gives a
 * row id, -1 for an empty table or -2 for a failed query, and both paths rely on keeping the last
 * two apart. Saving a document without an id looks the row up first, inside a transaction, and
 * becomes an update when there is one.
 */
#include "DocumentSingle.h"

#include "Errorable.h"
#include "NetSqlTable.h"
#include "SqlSession.h"
#include "TransactionSqlToken.h"

#include <QSqlQuery>

DocumentSingle::DocumentSingle(DocumentID::TypeDocument type, const LocalSqlDatabase* database, long long languageId)
    : Document(database, type, languageId)
{
}

DocumentSingle::~DocumentSingle() = default;

long long DocumentSingle::storedRowId(Errorable* error) const
{
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return -2;
    TableSqlInfo* info = session->tableInfo(mMainTable);
    const QString purpose = QStringLiteral("single_row");
    QString sql = info->statements.value(purpose);
    if (sql.isEmpty()) {
        const QString id = mMainTable->fieldId()->sqlName();
        // The lowest id is taken, so the choice stays the same from call to call. The text is kept
        // with the session's table info and built only when absent there.
        sql = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM ") + info->sqlName + QStringLiteral(" ORDER BY ") + id
            + QStringLiteral(" LIMIT 1");
        info->statements.insert(purpose, sql);
    }
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return -2;
    QueryFinisher finisher(query);
    if (!SqlSession::exec(query, error, QStringLiteral("single row of ") + mMainTable->name()))
        return -2;
    return query->next() ? query->value(0).toLongLong() : -1;
}

bool DocumentSingle::load(const LocalSqlDatabase* database)
{
    if (!database)
        return false;
    // Assigning the base part rebinds the document and drops what it held; type and language are
    // carried over.
    if (database != mDatabase)
        *static_cast<Document*>(this) = Document(database, mType, mIdLang);
    if (!mMainTable)
        return false;
    const long long id = storedRowId(nullptr);
    if (id == -2)
        return false;
    if (id < 0)
        return true;
    return Document::load(id);
}

bool DocumentSingle::saveAndMarkAsUpdated(Errorable* error)
{
    if (!mMainTable || !mDatabase || sqlId() >= 0)
        return Document::saveAndMarkAsUpdated(error);
    // Another instance may have created the row since this one was loaded.
    TransactionSqlToken token(mDatabase);
    const long long id = storedRowId(error);
    if (id == -2)
        return false;
    // Restored when the save or the commit fails. Otherwise the id set below would remain, and a
    // retry would skip the lookup above.
    const Document before = *this;
    if (id >= 0) {
        // The row's unid and other columns stay as stored: the update writes only the
        // fields this document changed (the unid is read back by the row writer).
        mMain.setSqlId(id);
        mMain.setModified(true);
    } else if (!fixedUnid().isEmpty() && mMain.unid().isEmpty()) {
        // Set before the save that creates the row; a unid the document already has is kept.
        mMain.setValue(NetSqlTable::FIELD_UNID_CREATION, fixedUnid());
    }
    if (Document::saveAndMarkAsUpdated(error) && token.commit(error))
        return true;
    Document::operator=(before);
    return false;
}
