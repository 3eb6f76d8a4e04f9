/*
 * Holds one table row in memory as values keyed by field name, and moves it between the database
 * and its callers. Loads fill mValues and clear mChanged and mModified; setValue() sets them
 * again, and an update writes the marked fields. Saving and removing open a transaction, then hand
 * over to writeRow() or deleteRow(), which also record the change log entry and refresh the search
 * index, so that all three are committed together. The server state writers take a separate path
 * that touches two columns and skips the log and the index.
 */
#include "NetSqlRecord.h"

#include "ChangeLogWriter.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LogUtils.h"
#include "NetSqlTable.h"
#include "SqlRowWriter.h"
#include "SqlSession.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <memory>

NetSqlRecord::NetSqlRecord() = default;

NetSqlRecord::NetSqlRecord(const NetSqlTable* table, const LocalSqlDatabase* database)
    : mTable(table)
    , mDatabase(database)
{
}

NetSqlRecord::~NetSqlRecord() = default;

void NetSqlRecord::init(const LocalSqlDatabase* database)
{
    mDatabase = database;
}

void NetSqlRecord::setTable(const NetSqlTable* table)
{
    mTable = table;
}

bool NetSqlRecord::isValid() const
{
    return mTable && mDatabase;
}

QVariant NetSqlRecord::value(const QString& fieldName) const
{
    return mValues.value(fieldName);
}

QVariant NetSqlRecord::value(const QString& fieldName, const QVariant& defaultValue) const
{
    // The default also replaces a stored null, which the one-argument version returns as it is.
    auto it = mValues.constFind(fieldName);
    if (it == mValues.constEnd() || it.value().isNull())
        return defaultValue;
    return it.value();
}

// Two nulls count as equal whatever their types, and a null differs from any real value: going
// from null to 0 is a change.
static bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

void NetSqlRecord::setValue(const QString& fieldName, const QVariant& value)
{
    // Without a table the name can't be checked, so any name is accepted.
    if (mTable && !mTable->getField(fieldName)) {
        LOG_STREAM(4) << "table " << mTable->name() << " has no field " << fieldName << ", value ignored";
        return;
    }
    auto it = mValues.find(fieldName);
    // A field not held yet counts as changed even when it is given a null, because the stored
    // value is unknown here.
    if (it == mValues.end()) {
        mValues.insert(fieldName, value);
    } else if (!sameValue(it.value(), value)) {
        it.value() = value;
    } else {
        // Setting an equal value leaves no mark, so a later save does not rewrite the column.
        return;
    }
    mChanged.insert(fieldName);
    mModified = true;
}

bool NetSqlRecord::contains(const QString& fieldName) const
{
    return mValues.contains(fieldName);
}

NetSqlId NetSqlRecord::nsId() const
{
    auto it = mValues.constFind(NetSqlTable::ID_MAIN_NAME);
    bool ok = false;
    // An absent, null or non-numeric id leaves `ok` false and ends as -1, the id of a row not
    // stored yet.
    const long long sqlId = it == mValues.constEnd() ? -1 : it.value().toLongLong(&ok);
    return NetSqlId(mTable, ok ? sqlId : -1);
}

void NetSqlRecord::setSqlId(long long id)
{
    // Written straight into mValues: the id identifies the row and must not be marked as a changed
    // column. A negative id is held as null, which nsId() reads back as -1.
    mValues.insert(NetSqlTable::ID_MAIN_NAME, id < 0 ? QVariant() : QVariant(id));
}

QString NetSqlRecord::unid() const
{
    return mValues.value(NetSqlTable::FIELD_UNID_CREATION).toString();
}

// Returns false whatever happens, so callers can report and leave in one statement. The text goes
// to the log when no error object was given.
bool NetSqlRecord::reportFailure(Errorable* error, const QString& message) const
{
    const QString text = (mTable ? mTable->name() + QStringLiteral(": ") : QString()) + message;
    if (error)
        error->setError(text);
    else
        LOG_STREAM(Errorable::failureLevel()) << text;
    return false;
}

void NetSqlRecord::fillFromQuery(const QSqlQuery& query, int offset)
{
    // Only called with a session's table info field order (see TableSqlInfo::selectList).
    const QList<Field*>& fields = mTable->fields();
    // Column offset + i belongs to field i, so the select list must follow the order of the
    // table's fields.
    for (int i = 0; i < fields.size(); ++i) {
        const Field* field = fields.at(i);
        mValues.insert(field->name(), FieldTypeDef::fromSqlValue(field->type(), query.value(offset + i)));
    }
    // The values now equal the stored row, so no field is left to write.
    mChanged.clear();
    mModified = false;
}

// Null means a failure, already reported; a query with `found` false means that no such row
// exists. A returned query is still open on its row, and the caller must finish it.
QSqlQuery* NetSqlRecord::queryById(long long sqlId, bool& found, Errorable* error) const
{
    found = false;
    if (!isValid()) {
        reportFailure(error, QStringLiteral("record not bound to a table and a database"));
        return nullptr;
    }
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return nullptr;
    TableSqlInfo* info = session->tableInfo(mTable);
    QSqlQuery* query = session->prepared(info->selectByIdSql, error);
    if (!query)
        return nullptr;
    query->bindValue(0, sqlId);
    if (!SqlSession::exec(query, error, QStringLiteral("load ") + mTable->name())) {
        // The caller gets null and could not finish the query itself.
        query->finish();
        return nullptr;
    }
    found = query->next();
    return query;
}

bool NetSqlRecord::load(long long sqlId, Errorable* error)
{
    bool found = false;
    QSqlQuery* query = queryById(sqlId, found, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    if (!found)
        return reportFailure(error, QStringLiteral("no row %1").arg(sqlId));
    // Cleared only once the row is found, so a failed load leaves the record as it was.
    mValues.clear();
    fillFromQuery(*query, 0);
    return true;
}

// The result tells whether the lookup worked; the answer itself is in `found`.
bool NetSqlRecord::exists(long long sqlId, bool& found, Errorable* error) const
{
    QSqlQuery* query = queryById(sqlId, found, error);
    if (!query)
        return false;
    query->finish();
    return true;
}

// Loads the row that belongs to `owner`, in one language when languageId is not negative. True
// with no row found is a normal result: the record is then empty, or holds just the keys when
// keepOwnerWhenAbsent is set. If several rows match, the lowest id wins.
bool NetSqlRecord::loadByForeignKey(const NetSqlId& owner, long long languageId, bool keepOwnerWhenAbsent,
                                    Errorable* error)
{
    if (!isValid())
        return reportFailure(error, QStringLiteral("record not bound to a table and a database"));
    // An owner that names its table must have a key on that table. For an owner without a table,
    // the loop below takes the first foreign key that does not point at the languages.
    const Field* key = owner.table() ? mTable->foreignKeyOnTable(owner.table()->name()) : nullptr;
    const Field* langKey = nullptr;
    for (const Field* field : mTable->foreignKeys()) {
        if (field->foreignTableName() == TableLang::TABLE_NAME)
            langKey = langKey ? langKey : field;
        else if (!key && !owner.table())
            key = field;
    }
    if (!key)
        return reportFailure(error, QStringLiteral("no foreign key to load by"));
    if (languageId < 0)
        langKey = nullptr;
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    TableSqlInfo* info = session->tableInfo(mTable);
    // The statement text is kept per key, and the language variant has its own entry because it
    // has a second placeholder.
    const QString purpose = QStringLiteral("byfk:") + key->name() + (langKey ? QStringLiteral(":lang") : QString());
    QString sql = info->statements.value(purpose);
    if (sql.isEmpty()) {
        sql = QStringLiteral("SELECT ") + info->selectList + QStringLiteral(" FROM ") + info->sqlName
            + QStringLiteral(" WHERE ") + key->sqlName() + QStringLiteral(" = ?")
            + (langKey ? QStringLiteral(" AND ") + langKey->sqlName() + QStringLiteral(" = ?") : QString())
            + QStringLiteral(" ORDER BY ") + info->columns.value(info->idIndex) + QStringLiteral(" LIMIT 1");
        info->statements.insert(purpose, sql);
    }
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    query->bindValue(0, owner.sqlId());
    if (langKey)
        query->bindValue(1, languageId);
    if (!SqlSession::exec(query, error, QStringLiteral("load by key ") + mTable->name()))
        return false;
    // Any previous row is forgotten before the result is read, so its values can't mix with a
    // missing one.
    mValues.clear();
    mChanged.clear();
    mModified = false;
    if (query->next()) {
        fillFromQuery(*query, 0);
    } else if (keepOwnerWhenAbsent) {
        // setValue() marks the keys as changed and the record has no id, so a later save inserts a
        // new row attached to this owner.
        setValue(key->name(), owner.sqlId());
        if (langKey)
            setValue(langKey->name(), languageId);
    }
    return true;
}

// Takes from a row of any query the columns that belong to this table. Fields the row does not
// carry keep their present values, and false means that no column matched.
bool NetSqlRecord::fromSqlRecord(const QSqlRecord& row)
{
    if (!mTable)
        return false;
    SqlSession* session = mDatabase ? SqlSession::get(mDatabase) : nullptr;
    std::unique_ptr<TableSqlInfo> localInfo;
    // Without a session, the column names come from a description built for this call and freed on
    // return.
    if (!session)
        localInfo.reset(new TableSqlInfo(mTable));
    TableSqlInfo* info = session ? session->tableInfo(mTable) : localInfo.get();
    const QString aliasPrefix = info->sqlName + QStringLiteral("__");
    bool matched = false;
    // Plain names first, then this table's aliases, which win over a plain name that a
    // joined table shares.
    for (int pass = 0; pass < 2; ++pass) {
        // With a table named T, a joined row holding id = 7 and T__id = 3 first stores 7, then the
        // second pass replaces it with 3.
        for (int i = 0; i < row.count(); ++i) {
            const QString name = row.fieldName(i);
            if (name.startsWith(aliasPrefix) != (pass == 1))
                continue;
            const int index = info->indexOfColumn(name);
            if (index < 0)
                continue;
            const Field* field = info->fields.at(index);
            mValues.insert(field->name(), FieldTypeDef::fromSqlValue(field->type(), row.value(i)));
            matched = true;
        }
    }
    mChanged.clear();
    mModified = false;
    return matched;
}

bool NetSqlRecord::fromJsonSqlResult(const QSqlQuery& query)
{
    // The query must stand on a row, so next() has to succeed before this call.
    if (!query.isValid())
        return false;
    return fromSqlRecord(query.record());
}

void NetSqlRecord::setImportID(const QString& importId)
{
    setValue(NetSqlTable::FIELD_IMPORT_EXTERN_ID, importId);
}

void NetSqlRecord::setImportID(long long importId)
{
    // Stored as decimal text, so 42 and "42" give the same import id.
    setImportID(QString::number(importId));
}

void NetSqlRecord::setPosition(int position)
{
    setValue(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, position);
}

int NetSqlRecord::position() const
{
    // 0 is returned for an absent or null position too, so it can't be told from a real first
    // position.
    return mValues.value(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT).toInt();
}

// The value cut to its column's length (Field::fitted), left untouched when it fits.
static void fitValue(const Field* field, QVariant& value)
{
    if (field->type() == FieldTypeDef::TypeVarchar)
        value = field->fitted(value);
}

// Inserts the row when it has no id, else updates it; the caller must hold the transaction. Values
// are changed along the way (unid, times, defaults, new id), so after a failure the record may
// describe a row that was not kept. saveAndMarkAsUpdated() undoes this from its copy.
bool NetSqlRecord::writeRow(SqlSession* session, Errorable* error)
{
    TableSqlInfo* info = session->tableInfo(mTable);
    if (info->idIndex < 0)
        return reportFailure(error, QStringLiteral("table without row id"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    long long id = sqlId();
    QSqlQuery* query;
    const bool inserted = id < 0;
    if (inserted) {
        // A unid already set by the caller is kept; a random one is made only when there is none.
        if (unid().isEmpty())
            mValues.insert(NetSqlTable::FIELD_UNID_CREATION, QUuid::createUuid().toString(QUuid::WithoutBraces));
        mTable->fillValuesOfNewRow(mValues);
        // Set after fillValuesOfNewRow(), so these times win over any it may have put there.
        mValues.insert(NetSqlTable::RESERVED_TIME_CREATION, now);
        mValues.insert(NetSqlTable::RESERVED_TIME_MODIFICATION, now);
        if (!info->insertQuery)
            info->insertQuery = session->prepared(info->insertSql, error);
        query = info->insertQuery;
        if (!query)
            return false;
        SqlRowWriter row(query);
        // `position` counts placeholders, not fields: the id has none, so with the id at index 0,
        // field 1 binds at 0 and field 2 at 1.
        int position = 0;
        for (int i = 0; i < info->fields.size(); ++i) {
            if (i == info->idIndex)
                continue;
            const Field* field = info->fields.at(i);
            auto it = mValues.find(field->name());
            if (it == mValues.end())
                it = mValues.insert(field->name(), field->defaultValue());
            // Cut in place, so the text kept in memory is the one sent to the database.
            fitValue(field, it.value());
            row.bindField(position++, field->type(), it.value());
        }
        if (!row.exec(error, QStringLiteral("insert into ") + mTable->name()))
            return false;
        id = row.lastInsertId();
        // From here on the record has an id, and its next save is an update.
        setSqlId(id);
    } else {
        // The unid is set once, at insert: the entry carries the stored one.
        if (mChanged.contains(NetSqlTable::FIELD_UNID_CREATION))
            mValues.remove(NetSqlTable::FIELD_UNID_CREATION);
        if (!readStoredUnid(session, error))
            return false;
        mValues.insert(NetSqlTable::RESERVED_TIME_MODIFICATION, now);
        // Only what this record changed: columns written by others since it was loaded
        // (the server state above all) keep their stored values.
        QByteArray mask(info->fields.size(), '0');
        // One character per field. With five fields, the third changed by the caller and the
        // modification time last, the mask is "00101".
        for (int i = 0; i < info->fields.size(); ++i) {
            const Field* field = info->fields.at(i);
            if (field->role() == FieldRole::TimeModification
                || (FieldRoles::isWrittenBySave(field->role()) && mChanged.contains(field->name())))
                mask[i] = '1';
        }
        query = session->prepared(info->updateSql(mask), error);
        if (!query)
            return false;
        SqlRowWriter row(query);
        int position = 0;
        for (int i = 0; i < info->fields.size(); ++i) {
            if (mask.at(i) != '1')
                continue;
            const Field* field = info->fields.at(i);
            QVariant& value = mValues[field->name()];
            fitValue(field, value);
            row.bindField(position++, field->type(), value);
        }
        // The id follows the last written column: mask "00101" binds its two values at 0 and 1,
        // and the id at 2.
        row.bindInteger(position, id);
        if (!row.exec(error, QStringLiteral("update ") + mTable->name()))
            return false;
        // An update that touches no row is not an SQL error, so a row deleted since the load has
        // to be detected by the count.
        if (row.changes() < 1)
            return reportFailure(error, QStringLiteral("row %1 no longer exists").arg(id));
    }
    // Inserts are recorded with the same operation as updates.
    if (!ChangeLogWriter::recordChange(session, mTable, id, unid(), TableChangeLog::OPERATION_UPDATE, error))
        return false;
    // The keyword search's index follows the texts of its documents in the same transaction.
    if (inserted || FullTextIndexerRequester::touchesIndex(mTable, mChanged.values())) {
        FullTextIndexerRequester::IndexedRow indexed;
        if (!FullTextIndexerRequester::indexedRowOf(session, mTable, id, mValues, indexed, error)
            || !FullTextIndexerRequester::refreshDocument(session, indexed, error))
            return false;
    }
    mChanged.clear();
    mModified = false;
    return true;
}

// Makes sure the unid is in mValues, reading it from the row if needed. It succeeds even when the
// table has no unid field or the stored value is null; unid() then stays empty.
bool NetSqlRecord::readStoredUnid(SqlSession* session, Errorable* error)
{
    if (!unid().isEmpty())
        return true;
    TableSqlInfo* info = session->tableInfo(mTable);
    const int unidIndex = info->indexOf(NetSqlTable::FIELD_UNID_CREATION);
    if (unidIndex < 0 || info->idIndex < 0)
        return true;
    QSqlQuery* select = session->prepared(QStringLiteral("SELECT ") + info->columns.at(unidIndex) + QStringLiteral(" FROM ")
                                              + info->sqlName + QStringLiteral(" WHERE ") + info->columns.at(info->idIndex)
                                              + QStringLiteral(" = ?"),
                                          error);
    if (!select)
        return false;
    QueryFinisher finisher(select);
    select->bindValue(0, sqlId());
    if (!SqlSession::exec(select, error, QStringLiteral("unid of ") + mTable->name()))
        return false;
    if (select->next() && !select->value(0).isNull())
        mValues.insert(NetSqlTable::FIELD_UNID_CREATION, select->value(0).toString());
    return true;
}

bool NetSqlRecord::deleteRow(SqlSession* session, Errorable* error)
{
    const long long id = sqlId();
    if (id < 0)
        return reportFailure(error, QStringLiteral("record not stored, nothing to remove"));
    TableSqlInfo* info = session->tableInfo(mTable);
    if (info->idIndex < 0)
        return reportFailure(error, QStringLiteral("table without row id"));
    if (!readStoredUnid(session, error))
        return false;
    // The unid and the index entry are collected while the row still exists; after the DELETE
    // neither could be read from it.
    const QString rowUnid = unid();
    FullTextIndexerRequester::IndexedRow indexed;
    if (!FullTextIndexerRequester::indexedRowOf(session, mTable, id, mValues, indexed, error))
        return false;
    QSqlQuery* query = session->prepared(info->deleteByIdSql, error);
    if (!query)
        return false;
    SqlRowWriter row(query);
    row.bindInteger(0, id);
    if (!row.exec(error, QStringLiteral("delete from ") + mTable->name()))
        return false;
    // Deleting an absent row is reported as a failure, and no trash entry is recorded for it.
    if (row.changes() < 1)
        return reportFailure(error, QStringLiteral("row %1 does not exist").arg(id));
    return ChangeLogWriter::recordChange(session, mTable, id, rowUnid, TableChangeLog::OPERATION_TRASH, error)
        && FullTextIndexerRequester::refreshDocument(session, indexed, error);
}

bool NetSqlRecord::saveAndMarkAsUpdated(Errorable* error)
{
    if (!isValid())
        return reportFailure(error, QStringLiteral("record not bound to a table and a database"));
    // A stored record without changes costs no transaction. A record without an id is written even
    // if nothing was set, which gives a row of defaults.
    if (!mModified && sqlId() >= 0)
        return true;
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session)
        return reportFailure(error, token.failure());
    // Copied before writeRow() alters anything. If an insert gets id 12 and the commit then fails,
    // the record goes back to having no id, and a retry inserts again instead of updating a row
    // that does not exist.
    const NetSqlRecord before = *this;
    if (writeRow(session, error) && token.commit(error))
        return true;
    restoreFrom(before);
    return false;
}

bool NetSqlRecord::removeAndMarkAsTrashed(Errorable* error)
{
    if (!isValid())
        return reportFailure(error, QStringLiteral("record not bound to a table and a database"));
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session)
        return reportFailure(error, token.failure());
    if (!deleteRow(session, error) || !token.commit(error))
        return false;
    // Done only after the commit, so a failed removal keeps the id. Without id and unid, the
    // record can be saved again as a new row with a new unid; its other values remain.
    setSqlId(-1);
    mValues.remove(NetSqlTable::FIELD_UNID_CREATION);
    mModified = true;
    return true;
}

void NetSqlRecord::restoreFrom(const NetSqlRecord& before)
{
    // Table and database are left alone, since writing does not change them.
    mValues = before.mValues;
    mChanged = before.mChanged;
    mModified = before.mModified;
}

bool NetSqlRecord::writeServerState(const LocalSqlDatabase* database, const NetSqlTable* table, long long rowId,
                                    const QVariant& serverId, const QVariant& serverVersion, Errorable* error)
{
    // The batch does not treat a missing row as an error, so the count is what reveals it here.
    int written = 0;
    if (!writeServerStates(database, table, {ServerState{rowId, serverId, serverVersion}}, &written, error))
        return false;
    if (written < 1)
        return NetSqlRecord(table, database).reportFailure(error, QStringLiteral("row %1 does not exist").arg(rowId));
    return true;
}

// Writes the server id and version of many rows in one transaction. Since it bypasses writeRow(),
// the modification time is unchanged and no change log entry is made. Rows that no longer exist
// are passed over and left out of `written`.
bool NetSqlRecord::writeServerStates(const LocalSqlDatabase* database, const NetSqlTable* table,
                                     const QVector<ServerState>& states, int* written, Errorable* error)
{
    if (written)
        *written = 0;
    // This record carries no values; it serves for the validity check and for error messages.
    NetSqlRecord record(table, database);
    if (!record.isValid() || !table->fieldServerId() || !table->fieldVersionServer())
        return record.reportFailure(error, QStringLiteral("no table or database to write the server state in"));
    TransactionSqlToken token(database);
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return record.reportFailure(error, token.failure());
    TableSqlInfo* info = session->tableInfo(table);
    QByteArray mask(info->fields.size(), '0');
    mask[info->indexOf(table->fieldServerId()->name())] = '1';
    mask[info->indexOf(table->fieldVersionServer()->name())] = '1';
    QSqlQuery* query = session->prepared(info->updateSql(mask), error);
    if (!query)
        return false;
    // Bound in field order, as updateSql lists them.
    const bool idFirst = info->indexOf(table->fieldServerId()->name()) < info->indexOf(table->fieldVersionServer()->name());
    const QString context = QStringLiteral("server state of ") + table->name();
    const FieldTypeDef::FieldType idType = table->fieldServerId()->type();
    const FieldTypeDef::FieldType versionType = table->fieldVersionServer()->type();
    int count = 0;
    SqlRowWriter row(query);
    for (const ServerState& state : states) {
        row.bindField(idFirst ? 0 : 1, idType, state.serverId);
        row.bindField(idFirst ? 1 : 0, versionType, state.serverVersion);
        row.bindInteger(2, state.rowId);
        if (!row.exec(error, context))
            return false;
        count += row.changes() > 0 ? 1 : 0;
    }
    if (!token.commit(error))
        return false;
    // Set after the commit, so a caller that sees a failure also reads 0.
    if (written)
        *written = count;
    return true;
}

// Reads a yes or no from loosely typed input; whatever can't be understood gives defaultValue, so
// the caller decides what unclear means.
bool NetSqlRecord::readBoolFromVariant(const QVariant& value, bool defaultValue)
{
    if (!value.isValid() || value.isNull())
        return defaultValue;
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Compared as a double, so 0.5 counts as true instead of being cut to 0.
        return value.toDouble() != 0;
    default:
        break;
    }
    // Spaces and case are ignored: " TRUE " is true.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Other numeric text follows the rule for numbers, so "2" is true and "0.0" false, while
    // "maybe" gives the default.
    return ok ? number != 0 : defaultValue;
}
