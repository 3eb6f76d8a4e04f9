/*
 * Holds one document in memory as a main record plus one localized record per language, keyed by
 * language id, and moves it to and from the database. Field access by name is routed to the main
 * record or to that of the current language. Loading fills these records, edits stay in them, and
 * saving writes the changed ones in one transaction. A negative row id means the document is not
 * stored yet, which decides whether a save has to write the main row and whether a removal is
 * possible.
 */
#include "Document.h"

#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "TransactionSqlToken.h"
#include "TrashLogManager.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

Document::Document() = default;

// Resolves the type to its tables through the model but reads no row: the language is only
// remembered until load(). With an unknown type the tables stay unset, and loading, saving or
// removing then reports a failure.
Document::Document(const LocalSqlDatabase* database, DocumentID::TypeDocument type, long long langId)
    : mDatabase(database)
    , mType(type)
    , mIdLang(langId)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const DocumentDef* def = model ? model->documentInfos().documentDef(type) : nullptr;
    if (def) {
        mMainTable = def->mainTable();
        mLocalizedTable = def->localizedTable();
    } else if (database) {
        LOG_STREAM(4) << "no document definition for the type " << type;
    }
    mMain = NetSqlRecord(mMainTable, database);
}

Document::~Document() = default;

void Document::copyDoc(const Document& other)
{
    // The qualified call assigns the Document part only, whatever class derives from it.
    if (this != &other)
        Document::operator=(other);
}

bool Document::isValidDocumentObject() const
{
    return mDatabase && mMainTable && sqlId() >= 0;
}

// The result is false in every case, so a caller can report and leave in one return statement.
// Without an error holder the message goes to the log instead of being lost.
bool Document::reportFailure(Errorable* error, const QString& message) const
{
    const QString text = QStringLiteral("document %1: ").arg(id().toString()) + message;
    if (error)
        error->setError(text);
    else
        LOG_STREAM(Errorable::failureLevel()) << text;
    return false;
}

void Document::setIdLang(long long langId)
{
    mIdLang = langId;
    // Switching language on a stored document fetches that language's row on first use. A language
    // without a row gets an empty record, so switching back to it does not query again.
    if (mLocalizedTable && langId >= 0 && sqlId() >= 0 && !mLocalized.contains(langId))
        loadLocalizedRows(QList<long long>() << langId, false, nullptr);
}

// The pointer returned leads into mLocalized: don't keep it across a load, a save or anything else
// that replaces the map's content.
NetSqlRecord* Document::localizedRecord(long long langId, bool create)
{
    auto it = mLocalized.find(langId);
    if (it != mLocalized.end())
        return &it.value();
    if (!create || !mLocalizedTable || langId < 0)
        return nullptr;
    NetSqlRecord record(mLocalizedTable, mDatabase);
    // Keys of the row, not edits: written with the row, they do not mark it modified.
    record.mValues.insert(mLocalizedTable->fieldLang()->name(), langId);
    if (sqlId() >= 0)
        record.mValues.insert(mLocalizedTable->fieldMainId()->name(), sqlId());
    return &mLocalized.insert(langId, record).value();
}

QVariant Document::value(const QString& fieldName) const
{
    // The main table is asked first, so a name both tables have, such as a key column, means the
    // main row's value. setValue() follows the same order, which keeps reads and writes on the
    // same record.
    if (!mMainTable || mMainTable->getField(fieldName))
        return mMain.value(fieldName);
    if (mLocalizedTable && mLocalizedTable->getField(fieldName))
        return localizedValue(fieldName, mIdLang);
    return QVariant();
}

QVariant Document::localizedValue(const QString& fieldName, long long langId) const
{
    auto it = mLocalized.constFind(langId);
    return it == mLocalized.constEnd() ? QVariant() : it.value().value(fieldName);
}

QString Document::valueString(const QString& fieldName) const
{
    return value(fieldName).toString();
}

long long Document::intValue(const QString& fieldName, long long defaultValue) const
{
    const QVariant v = value(fieldName);
    if (v.isNull())
        return defaultValue;
    // Text that is no number gives the default just as a null does, so "abc" with a default of 5
    // reads as 5.
    bool ok = false;
    const long long number = v.toLongLong(&ok);
    return ok ? number : defaultValue;
}

bool Document::boolValue(const QString& fieldName, bool defaultValue) const
{
    return NetSqlRecord::readBoolFromVariant(value(fieldName), defaultValue);
}

void Document::setValue(const QString& fieldName, const QVariant& value)
{
    if (!mMainTable || mMainTable->getField(fieldName)) {
        mMain.setValue(fieldName, value);
        return;
    }
    if (mLocalizedTable && mLocalizedTable->getField(fieldName)) {
        if (NetSqlRecord* record = localizedRecord(mIdLang, true))
            record->setValue(fieldName, value);
        else
            LOG_STREAM(4) << "document " << id().toString() << ": localized field " << fieldName
                          << " set without a language, ignored";
        return;
    }
    LOG_STREAM(4) << "document " << id().toString() << " has no field " << fieldName << ", value ignored";
}

// Finds the main table's key towards another document type by that type's main table, so callers
// need not know the column's name. Null when the type has no definition or no key leads to it.
static const Field* foreignKeyToType(const NetSqlTable* mainTable, const LocalSqlDatabase* database,
                                     DocumentID::TypeDocument type)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const DocumentDef* def = model ? model->documentInfos().documentDef(type) : nullptr;
    if (!mainTable || !def)
        return nullptr;
    return mainTable->foreignKeyOnTable(def->mainTable()->name());
}

long long Document::getIdToForeignKey(DocumentID::TypeDocument type) const
{
    const Field* key = foreignKeyToType(mMainTable, mDatabase, type);
    if (!key)
        return -1;
    const QVariant v = mMain.value(key->name());
    bool ok = false;
    const long long id = v.toLongLong(&ok);
    // A missing key, a null and an unreadable value all read as -1, since 0 is accepted as an id.
    // setIdToForeignKey() mirrors this by storing null for a negative id.
    return v.isNull() || !ok ? -1 : id;
}

void Document::setIdToForeignKey(DocumentID::TypeDocument type, long long id)
{
    const Field* key = foreignKeyToType(mMainTable, mDatabase, type);
    if (!key) {
        LOG_STREAM(4) << "document " << this->id().toString() << " has no foreign key to the type " << type;
        return;
    }
    mMain.setValue(key->name(), id < 0 ? QVariant() : QVariant(id));
}

int Document::position() const
{
    return int(intValue(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, 0));
}

void Document::setPosition(int position)
{
    setValue(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, position);
}

bool Document::modified() const
{
    if (mMain.modified())
        return true;
    for (const NetSqlRecord& record : mLocalized) {
        if (record.modified())
            return true;
    }
    return false;
}

bool Document::load(long long sqlId, Errorable* error)
{
    if (!mMainTable || !mDatabase)
        return reportFailure(error, QStringLiteral("no database or unknown type"));
    // Read into a separate record first: when the row can't be loaded, the document keeps what it
    // held.
    NetSqlRecord main(mMainTable, mDatabase);
    if (!main.load(sqlId, error))
        return false;
    mMain = main;
    // The localized records belong to the row held before, so they are all dropped, edits
    // included. Only the current language is read again; others come with loadLocalizedDatas() or
    // setIdLang().
    mLocalized.clear();
    if (mLocalizedTable && mIdLang >= 0)
        return loadLocalizedRows(QList<long long>() << mIdLang, false, error);
    return true;
}

bool Document::loadLocalizedDatas(const QList<long long>& langIds, Errorable* error)
{
    return loadLocalizedRows(langIds, false, error);
}

bool Document::loadAllLocalizedDatas(Errorable* error)
{
    return loadLocalizedRows(QList<long long>(), true, error);
}

// Reads all the localized rows of the main row in one query and filters the languages in memory. A
// document not stored yet skips the query and only gets empty records for the languages asked.
bool Document::loadLocalizedRows(const QList<long long>& langIds, bool allLanguages, Errorable* error)
{
    if (!mLocalizedTable)
        return true;
    if (sqlId() >= 0) {
        SqlSession* session = SqlSession::get(mDatabase, error);
        if (!session)
            return false;
        TableSqlInfo* info = session->tableInfo(mLocalizedTable);
        const QString purpose = QStringLiteral("rows_of_main");
        // The statement's text is built once per table and kept with the session's table
        // information; the row id is bound, so the same text serves every document.
        QString sql = info->statements.value(purpose);
        if (sql.isEmpty()) {
            sql = QStringLiteral("SELECT ") + info->selectList + QStringLiteral(" FROM ") + info->sqlName
                + QStringLiteral(" WHERE ") + mLocalizedTable->fieldMainId()->sqlName() + QStringLiteral(" = ?");
            info->statements.insert(purpose, sql);
        }
        QSqlQuery* query = session->prepared(sql, error);
        if (!query)
            return false;
        QueryFinisher finisher(query);
        query->bindValue(0, sqlId());
        if (!SqlSession::exec(query, error, QStringLiteral("localized rows of ") + mMainTable->name()))
            return false;
        const QString langField = mLocalizedTable->fieldLang()->name();
        while (query->next()) {
            NetSqlRecord record(mLocalizedTable, mDatabase);
            record.fillFromQuery(*query, 0);
            const long long lang = record.value(langField).toLongLong();
            if (!allLanguages && !langIds.contains(lang))
                continue;
            // Edits not saved yet are kept.
            auto held = mLocalized.constFind(lang);
            if (held != mLocalized.constEnd() && held.value().modified())
                continue;
            mLocalized.insert(lang, record);
        }
    }
    // With rows for languages 1 and 2 and a request for 1 and 3, the loop above takes 1 and skips
    // 2, and this one adds an empty record for 3. A request for all languages passes an empty
    // list, so nothing is added.
    for (long long lang : langIds)
        localizedRecord(lang, true);
    return true;
}

// Fills the document from the row a query stands on, without reading the database again. The query
// must already be positioned on a row, and a main part that can't be read leaves the document
// untouched.
bool Document::fromJsonSqlResult(const QSqlQuery& query)
{
    if (!mMainTable || !query.isValid())
        return false;
    const QSqlRecord row = query.record();
    NetSqlRecord main(mMainTable, mDatabase);
    if (!main.fromSqlRecord(row))
        return false;
    mMain = main;
    mLocalized.clear();
    if (mLocalizedTable) {
        // Localized columns are recognised by their name: for a localized table named t_lang,
        // t_lang__title is taken and title is not.
        const QString prefix = mLocalizedTable->sqlName() + QStringLiteral("__");
        QSqlRecord localizedColumns;
        for (int i = 0; i < row.count(); ++i) {
            if (row.fieldName(i).startsWith(prefix))
                localizedColumns.append(row.field(i));
        }
        NetSqlRecord record(mLocalizedTable, mDatabase);
        if (!localizedColumns.isEmpty() && record.fromSqlRecord(localizedColumns)) {
            const QVariant lang = record.value(mLocalizedTable->fieldLang()->name());
            // When the row names no language, the values are filed under the current one; with no
            // current language either, they are dropped and the main row alone is kept.
            const long long langId = lang.isNull() ? mIdLang : lang.toLongLong();
            if (langId >= 0)
                mLocalized.insert(langId, record);
        }
    }
    return true;
}

bool Document::saveAndMarkAsUpdated(Errorable* error)
{
    if (!mMainTable || !mDatabase)
        return reportFailure(error, QStringLiteral("no database or unknown type"));
    const bool isNew = sqlId() < 0;
    // A stored document without edits succeeds here without opening a transaction.
    if (!isNew && !modified())
        return true;
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session)
        return reportFailure(error, token.failure());
    // Work on copies: the document changes only when everything is committed.
    NetSqlRecord main = mMain;
    QMap<long long, NetSqlRecord> localized = mLocalized;
    // The main row is written first because the localized rows below need its id, which a new
    // document has only after this insertion.
    if ((isNew || main.modified()) && !main.writeRow(session, error))
        return false;
    // A new document whose rows are all inserted now: its index text is what they hold.
    bool allInserted = isNew;
    QList<const QMap<QString, QVariant>*> inserted;
    if (mLocalizedTable) {
        // The current language is given a row even when nothing was typed in it; its keys are set
        // in the loop below.
        if (mIdLang >= 0 && !localized.contains(mIdLang))
            localized.insert(mIdLang, NetSqlRecord(mLocalizedTable, mDatabase));
        const QString mainKey = mLocalizedTable->fieldMainId()->name();
        const QString langKey = mLocalizedTable->fieldLang()->name();
        for (auto it = localized.begin(); it != localized.end(); ++it) {
            NetSqlRecord& record = it.value();
            // Skips unedited records, except the current language's when it has no row yet. For a
            // new document in language 1 holding unedited records for 1 and 2 and an edited one
            // for 3, rows 1 and 3 are written.
            if (!record.modified() && !(record.sqlId() < 0 && it.key() == mIdLang))
                continue;
            // Looked at before writeRow(), while a negative id still tells an insertion from an
            // update.
            allInserted = allInserted && record.sqlId() < 0;
            record.mValues.insert(mainKey, main.sqlId());
            record.mValues.insert(langKey, it.key());
            if (!record.writeRow(session, error))
                return false;
            // Inserted one after the other: in row id order.
            inserted << &record.mValues;
        }
    }
    if (allInserted)
        FullTextIndexerRequester::setPendingText(session, mType, main.sqlId(), main.mValues, inserted);
    if (!token.commit(error))
        return false;
    // Taken over only after the commit: on any failure above, the document still holds its edits
    // and its old ids, and can be saved again.
    mMain = main;
    mLocalized = localized;
    return true;
}

bool Document::removeAndMarkAsTrashed(Errorable* error)
{
    if (!mMainTable || !mDatabase)
        return reportFailure(error, QStringLiteral("no database or unknown type"));
    if (sqlId() < 0)
        return reportFailure(error, QStringLiteral("not stored, nothing to remove"));
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session)
        return reportFailure(error, token.failure());
    // The row and its dependants go in the transaction opened above, and the commit is tried only
    // when that worked. Until it succeeds the records in memory are not touched.
    if (!TrashLogManager::trashRowAndDependants(session, mMainTable, sqlId(), error) || !token.commit(error))
        return false;
    // Turns the removed document back into a new one that keeps its values. Without its row id and
    // unique id, and marked modified, each held record is inserted afresh by a later save, which
    // also replaces the old main id in the localized rows.
    auto forget = [](NetSqlRecord& record) {
        record.setSqlId(-1);
        record.mValues.remove(NetSqlTable::FIELD_UNID_CREATION);
        record.mModified = true;
    };
    forget(mMain);
    for (NetSqlRecord& record : mLocalized)
        forget(record);
    return true;
}
