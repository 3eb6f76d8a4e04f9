#include "FullTextIndexerRequester.h"

#include "DocumentDef.h"
#include "Errorable.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "TransactionSqlToken.h"

#include <QSqlError>
#include <QSqlQuery>

const QString FullTextIndexerRequester::PATTERN_IdDoc = QStringLiteral("{{id_doc}}");
const QString FullTextIndexerRequester::TABLE_NAME = QStringLiteral("system_fts_index");
const QString FullTextIndexerRequester::COLUMN_TEXT = QStringLiteral("doc_text");

namespace {

const QChar SEPARATOR(0x1f);
const int TYPE_SHIFT = 40;

bool isTextField(const Field* field)
{
    return field->type() == FieldTypeDef::TypeText || field->type() == FieldTypeDef::TypeVarchar;
}

bool failIndex(Errorable* error, const QString& message)
{
    LOG_STREAM(2) << "full-text index: " << message;
    if (error)
        error->setError(QStringLiteral("full-text index: ") + message);
    return false;
}

// The searchable fields of one table of a definition.
QList<const Field*> fieldsOfTable(const QList<const Field*>& fields, const NetSqlTable* table)
{
    QList<const Field*> result;
    for (const Field* field : fields) {
        if (field->table() == table)
            result << field;
    }
    return result;
}

QString columnList(const QList<const Field*>& fields)
{
    QStringList columns;
    for (const Field* field : fields)
        columns << field->sqlNameWithTable();
    return columns.join(QStringLiteral(", "));
}

// Appends the non-empty values of `count` columns of the current row from `offset`.
void appendValues(const QSqlQuery& query, int offset, int count, QStringList& parts)
{
    for (int i = 0; i < count; ++i) {
        const QString value = query.value(offset + i).toString();
        if (!value.isEmpty())
            parts << FullTextIndexerRequester::foldText(value);
    }
}

bool indexExists(SqlSession* session, bool& exists, Errorable* error)
{
    QSqlQuery* query = session->prepared(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), error);
    if (!query)
        return false;
    const QueryFinisher finisher(query);
    query->bindValue(0, FullTextIndexerRequester::TABLE_NAME);
    if (!SqlSession::exec(query, error, QStringLiteral("full-text index lookup")))
        return false;
    exists = query->next();
    return true;
}

bool writeText(QSqlQuery* insert, qint64 rowId, const QStringList& parts, Errorable* error)
{
    if (parts.isEmpty())
        return true;
    insert->bindValue(0, rowId);
    insert->bindValue(1, parts.join(SEPARATOR));
    return SqlSession::exec(insert, error, QStringLiteral("full-text index row"));
}

// The session's statement for `sql` run with `id` bound; null (error set) when it fails.
QSqlQuery* runForDocument(SqlSession* session, const QString& sql, long long id, Errorable* error)
{
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return nullptr;
    query->bindValue(0, id);
    if (SqlSession::exec(query, error, QStringLiteral("full-text index document")))
        return query;
    query->finish();
    return nullptr;
}

QString insertSql()
{
    return QStringLiteral("INSERT INTO ") + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" (rowid, ")
        + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(") VALUES (?, ?)");
}

// Every document of one type, main rows and localized rows read in id order side by side.
bool fillType(SqlSession* session, const DocumentDef* definition, Errorable* error)
{
    const QList<const Field*> fields = FullTextIndexerRequester::searchableFields(definition);
    if (fields.isEmpty())
        return true;
    const NetSqlTable* main = definition->mainTable();
    const NetSqlTableLocalized* localized = definition->localizedTable();
    const QList<const Field*> mainFields = fieldsOfTable(fields, main);
    const QList<const Field*> localizedFields = localized ? fieldsOfTable(fields, localized) : QList<const Field*>();
    QSqlQuery* insert = session->prepared(insertSql(), error);
    if (!insert)
        return false;

    QSqlQuery mains(SqliteQueryMultiThread::connection(session->database()));
    mains.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT ") + main->syncId()->sqlNameWithTable();
    if (!mainFields.isEmpty())
        sql += QStringLiteral(", ") + columnList(mainFields);
    sql += QStringLiteral(" FROM ") + main->sqlName() + QStringLiteral(" ORDER BY ") + main->syncId()->sqlNameWithTable();
    if (!mains.exec(sql))
        return failIndex(error, mains.lastError().text());

    QSqlQuery locals(SqliteQueryMultiThread::connection(session->database()));
    locals.setForwardOnly(true);
    bool hasLocal = false;
    if (!localizedFields.isEmpty()) {
        const QString key = localized->fieldMainId()->sqlNameWithTable();
        if (!locals.exec(QStringLiteral("SELECT ") + key + QStringLiteral(", ") + columnList(localizedFields)
                         + QStringLiteral(" FROM ") + localized->sqlName() + QStringLiteral(" ORDER BY ") + key
                         + QStringLiteral(", ") + localized->syncId()->sqlNameWithTable()))
            return failIndex(error, locals.lastError().text());
        hasLocal = locals.next();
    }
    const DocumentID::TypeDocument type = definition->typeObject();
    while (mains.next()) {
        const long long id = mains.value(0).toLongLong();
        QStringList parts;
        appendValues(mains, 1, mainFields.size(), parts);
        while (hasLocal && locals.value(0).toLongLong() < id)
            hasLocal = locals.next();
        while (hasLocal && locals.value(0).toLongLong() == id) {
            appendValues(locals, 1, localizedFields.size(), parts);
            hasLocal = locals.next();
        }
        if (!writeText(insert, FullTextIndexerRequester::rowIdOf(type, id), parts, error))
            return false;
    }
    return true;
}

bool createAndFill(SqlSession* session, Errorable* error)
{
    QSqlQuery* create = session->prepared(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS ")
                                              + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" USING fts5(")
                                              + FullTextIndexerRequester::COLUMN_TEXT
                                              + QStringLiteral(", tokenize = 'trigram case_sensitive 0')"),
                                          error);
    if (!create || !SqlSession::exec(create, error, QStringLiteral("full-text index creation")))
        return false;
    const NetSqlDatabase* model = session->database()->base_modele();
    if (!model)
        return true;
    for (DocumentID::TypeDocument type : model->documentInfos().types()) {
        if (!fillType(session, model->documentDef(type), error))
            return false;
    }
    return true;
}

} // namespace

QList<const Field*> FullTextIndexerRequester::searchableFields(const DocumentDef* definition)
{
    QList<const Field*> fields;
    if (!definition)
        return fields;
    const QList<const NetSqlTable*> tables = definition->usedTables();
    auto add = [&fields](const Field* field) {
        if (field && isTextField(field) && !fields.contains(field))
            fields << field;
    };
    for (const DocumentField& label : definition->fields()) {
        for (const NetSqlTable* table : tables) {
            if (label.table() && label.table() != table)
                continue;
            add(table->getField(label.fieldName()));
        }
    }
    for (const NetSqlTable* table : tables) {
        for (const Field* field : table->fields()) {
            if (field->isIndexedFT())
                add(field);
        }
    }
    if (!fields.isEmpty())
        return fields;
    for (const NetSqlTable* table : tables) {
        for (const Field* field : table->fields()) {
            if (FieldRoles::isSearchable(field->role()))
                add(field);
        }
    }
    return fields;
}

qint64 FullTextIndexerRequester::rowIdOf(DocumentID::TypeDocument type, long long sqlId)
{
    return (qint64(type) << TYPE_SHIFT) + sqlId;
}

QString FullTextIndexerRequester::foldText(const QString& text)
{
    QString folded = text.normalized(QString::NormalizationForm_C).toCaseFolded();
    folded.replace(SEPARATOR, QLatin1Char(' '));
    return folded;
}

bool FullTextIndexerRequester::ensureIndex(const LocalSqlDatabase* database, Errorable* error, bool* built)
{
    if (built)
        *built = false;
    TransactionSqlToken token(database, QStringLiteral("full-text index"));
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return failIndex(error, QStringLiteral("no open database"));
    bool exists = false;
    if (!indexExists(session, exists, error))
        return false;
    if (exists)
        return token.commit(error);
    if (!createAndFill(session, error) || !token.commit(error))
        return false;
    if (built)
        *built = true;
    return true;
}

bool FullTextIndexerRequester::rebuildIndex(const LocalSqlDatabase* database, Errorable* error)
{
    TransactionSqlToken token(database, QStringLiteral("full-text index"));
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return failIndex(error, QStringLiteral("no open database"));
    QSqlQuery drop(SqliteQueryMultiThread::connection(database));
    if (!drop.exec(QStringLiteral("DROP TABLE IF EXISTS ") + TABLE_NAME))
        return failIndex(error, drop.lastError().text());
    return createAndFill(session, error) && token.commit(error);
}

bool FullTextIndexerRequester::indexedRowOf(SqlSession* session, const NetSqlTable* table, long long rowId,
                                            const QMap<QString, QVariant>& values, IndexedRow& row, Errorable* error)
{
    row = IndexedRow();
    const NetSqlDatabase* model = session->database()->base_modele();
    if (!model || !table)
        return true;
    for (DocumentID::TypeDocument type : model->documentInfos().types()) {
        const DocumentDef* definition = model->documentDef(type);
        const NetSqlTableLocalized* localized = definition->localizedTable();
        if (definition->mainTable() != table && (!localized || localized != table))
            continue;
        if (searchableFields(definition).isEmpty())
            return true;
        row.type = type;
        row.mainRow = definition->mainTable() == table;
        if (row.mainRow) {
            row.documentId = rowId;
            return true;
        }
        const QVariant owner = values.value(localized->fieldMainId()->name());
        if (!owner.isNull()) {
            row.documentId = owner.toLongLong();
            return true;
        }
        QSqlQuery* query = session->prepared(QStringLiteral("SELECT ") + localized->fieldMainId()->sqlNameWithTable()
                                                 + QStringLiteral(" FROM ") + localized->sqlName() + QStringLiteral(" WHERE ")
                                                 + localized->syncId()->sqlNameWithTable() + QStringLiteral(" = ?"),
                                             error);
        if (!query)
            return false;
        const QueryFinisher finisher(query);
        query->bindValue(0, rowId);
        if (!SqlSession::exec(query, error, QStringLiteral("document of a localized row")))
            return false;
        row.documentId = query->next() ? query->value(0).toLongLong() : -1;
        return true;
    }
    return true;
}

bool FullTextIndexerRequester::touchesIndex(const NetSqlTable* table, const QList<QString>& changedFields)
{
    for (const QString& name : changedFields) {
        const Field* field = table ? table->getField(name) : nullptr;
        if (field && isTextField(field))
            return true;
    }
    return false;
}

bool FullTextIndexerRequester::clearIndex(SqlSession* session, Errorable* error)
{
    bool exists = false;
    if (!indexExists(session, exists, error))
        return false;
    if (!exists)
        return true;
    QSqlQuery* clear = session->prepared(QStringLiteral("DELETE FROM ") + TABLE_NAME, error);
    if (!clear || !SqlSession::exec(clear, error, QStringLiteral("full-text index clearing")))
        return false;
    clear->finish();
    return true;
}

bool FullTextIndexerRequester::refreshDocument(SqlSession* session, const IndexedRow& row, Errorable* error)
{
    if (row.type < 0 || row.documentId < 0)
        return true;
    bool exists = false;
    if (!indexExists(session, exists, error))
        return false;
    if (!exists)
        return true;
    const DocumentDef* definition = session->database()->base_modele()->documentDef(row.type);
    const qint64 rowId = rowIdOf(row.type, row.documentId);
    QSqlQuery* remove = session->prepared(QStringLiteral("DELETE FROM ") + TABLE_NAME + QStringLiteral(" WHERE rowid = ?"),
                                          error);
    if (!remove)
        return false;
    remove->bindValue(0, rowId);
    if (!SqlSession::exec(remove, error, QStringLiteral("full-text index removal")))
        return false;

    const QList<const Field*> fields = searchableFields(definition);
    const NetSqlTable* main = definition->mainTable();
    const NetSqlTableLocalized* localized = definition->localizedTable();
    const QList<const Field*> mainFields = fieldsOfTable(fields, main);
    const QList<const Field*> localizedFields = localized ? fieldsOfTable(fields, localized) : QList<const Field*>();
    QStringList parts;
    {
        QSqlQuery* query = runForDocument(session,
                                          QStringLiteral("SELECT ") + main->syncId()->sqlNameWithTable()
                                              + (mainFields.isEmpty() ? QString() : QStringLiteral(", ") + columnList(mainFields))
                                              + QStringLiteral(" FROM ") + main->sqlName() + QStringLiteral(" WHERE ")
                                              + main->syncId()->sqlNameWithTable() + QStringLiteral(" = ?"),
                                          row.documentId, error);
        if (!query)
            return false;
        const QueryFinisher finisher(query);
        if (!query->next())
            return true; // the document is gone: no row
        appendValues(*query, 1, mainFields.size(), parts);
    }
    if (!localizedFields.isEmpty()) {
        QSqlQuery* query = runForDocument(session,
                                          QStringLiteral("SELECT ") + columnList(localizedFields) + QStringLiteral(" FROM ")
                                              + localized->sqlName() + QStringLiteral(" WHERE ")
                                              + localized->fieldMainId()->sqlNameWithTable()
                                              + QStringLiteral(" = ? ORDER BY ") + localized->syncId()->sqlNameWithTable(),
                                          row.documentId, error);
        if (!query)
            return false;
        const QueryFinisher finisher(query);
        while (query->next())
            appendValues(*query, 0, localizedFields.size(), parts);
    }
    QSqlQuery* insert = session->prepared(insertSql(), error);
    return insert && writeText(insert, rowId, parts, error);
}
