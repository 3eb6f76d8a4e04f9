/*
 * Keeps an SQLite FTS5 trigram index with one row per document, holding the folded text of its
 * searchable fields. ensureIndex and rebuildIndex fill the whole index in one transaction. After
 * that, refreshDocument rewrites a document at once outside a transaction, or queues it in the
 * SqlSession until flushPending. The session also holds the caches of fields, types and whether
 * the index was seen. Triggers in the file mark changed documents in a second table, and
 * indexMarked works through those marks in batches. Bulk filling, rereading and setPendingText
 * must all build the same text for a document.
 */
#include "FullTextIndexerRequester.h"

#include "DocumentDef.h"
#include "Errorable.h"
#include "Field.h"
#include "KeywordFolding.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SqlRowReader.h"
#include "SqlRowWriter.h"
#include "SqlSession.h"
#include "SqliteDialect.h"
#include "SqliteQueryMultiThread.h"
#include "TransactionSqlToken.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>

#include <algorithm>

const QString FullTextIndexerRequester::PATTERN_IdDoc = QStringLiteral("{{id_doc}}");
const QString FullTextIndexerRequester::TABLE_NAME = QStringLiteral("system_fts_index");
const QString FullTextIndexerRequester::COLUMN_TEXT = QStringLiteral("doc_text");
// Name under which the file's state keeps the KeywordFolding version the index was filled with;
// ensureIndex compares it to decide between keeping and refilling the index.
const QString FullTextIndexerRequester::FOLDING_STATE = QStringLiteral("keyword_index_folding");

namespace {

// Stands between two values of a document so that a search cannot match across them: "rouge" and
// "vert" simply joined would answer to "gev". It is below 0x80, so its Latin-1 byte is also its
// UTF-8 form, which the byte-based filling relies on.
const QChar SEPARATOR(0x1f);
// 32 MiB, that is 33554432 bytes, passed to FTS5 as its "hashsize" before a filling.
const int FILL_HASH_BYTES = 32 * 1024 * 1024;
// Number of low bits of an index rowid left to the document's id; the type sits above them.
// Changing it makes every row already indexed unreachable by rowIdOf.
const int TYPE_SHIFT = 40;

// Both searchableFields and touchesIndex go through this test, so a field that fails it can
// neither be indexed nor cause a rewrite.
bool isTextField(const Field* field)
{
    return field->type() == FieldTypeDef::TypeText || field->type() == FieldTypeDef::TypeVarchar;
}

// Returns false in both cases so that callers can write "return failIndex(...)". After a stop the
// error is flagged as interrupted and nothing is logged here; otherwise the message is logged and
// set as an error. `error` may be null.
bool failIndex(Errorable* error, const QString& message)
{
    // Cut short by a stop, which the work logs itself, once, in words.
    if (Errorable::stopAsked()) {
        if (error)
            error->setInterrupted(QStringLiteral("full-text index: ") + message);
        return false;
    }
    LOG_STREAM(2) << "full-text index: " << message;
    if (error)
        error->setError(QStringLiteral("full-text index: ") + message);
    return false;
}

// The searchable fields of one table of a definition.
QList<const Field*> fieldsOfTable(const QList<const Field*>& fields, const NetSqlTable* table)
{
    // Keeps the order of `fields`: the columns selected, the offsets used to read them and the
    // order of the values in the text all depend on it.
    QList<const Field*> result;
    for (const Field* field : fields) {
        if (field->table() == table)
            result << field;
    }
    return result;
}

// The columns come out in the order of the list, so the caller reads field i at its own offset
// plus i.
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

// The result is in `exists`, which is written only when the function returns true; false means
// that the lookup itself failed, not that the table is missing.
bool tableExists(SqlSession* session, const QString& name, bool& exists, Errorable* error)
{
    // The statement belongs to the session and is used again by later calls, hence the finisher
    // below, which ends it on each way out.
    QSqlQuery* query = session->prepared(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), error);
    if (!query)
        return false;
    const QueryFinisher finisher(query);
    query->bindValue(0, name);
    if (!SqlSession::exec(query, error, QStringLiteral("full-text index lookup")))
        return false;
    exists = query->next();
    return true;
}

bool indexExists(SqlSession* session, bool& exists, Errorable* error)
{
    return tableExists(session, FullTextIndexerRequester::TABLE_NAME, exists, error);
}

// Whether the index of the file (which has one) was made with this version's folding.
bool foldingIsCurrent(SqlSession* session, bool& current, Errorable* error)
{
    qint64 version = 0;
    bool found = false;
    QString problem;
    if (!LocalSqlDatabase::readFileState(SqliteQueryMultiThread::connection(session->database()),
                                         FullTextIndexerRequester::FOLDING_STATE, version, found, &problem))
        return failIndex(error, problem);
    // A file with no recorded version counts as not current, so ensureIndex makes its index again
    // rather than trust texts of unknown folding.
    current = found && version == KeywordFolding::VERSION;
    return true;
}

// The session's statement for `sql` run with `id` bound; null (error set) when it fails.
QSqlQuery* runForDocument(SqlSession* session, const QString& sql, long long id, Errorable* error)
{
    // On success the query is returned still open, before its first row, and the caller has to
    // finish it (both callers use a QueryFinisher). On failure it is finished here.
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return nullptr;
    query->bindValue(0, id);
    if (SqlSession::exec(query, error, QStringLiteral("full-text index document")))
        return query;
    query->finish();
    return nullptr;
}

// Used only for filling a new index, where no row can be replaced: a plain INSERT is enough, and a
// rowid met twice shows up as an error.
QString insertSql()
{
    return QStringLiteral("INSERT INTO ") + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" (rowid, ")
        + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(") VALUES (?, ?)");
}

FullTextIndexerRequester::ProgressHandler& progressHandler()
{
    // Built on first use, so a handler can be set whatever the order in which static objects are
    // initialized. It is shared by the whole process and has no lock.
    static FullTextIndexerRequester::ProgressHandler handler;
    return handler;
}

// How far a filling is: told to the handler every PROGRESS_STEP documents and at the end, and as
// no count while FTS5 works at length between two documents.
struct FillProgress
{
    // The member is a reference, to the handler given or to the shared one; the handler given must
    // therefore outlive this object. An empty one falls back to the shared handler, which may be
    // empty too.
    explicit FillProgress(const FullTextIndexerRequester::ProgressHandler& given)
        : handler(given ? given : progressHandler())
    {
    }

    const FullTextIndexerRequester::ProgressHandler& handler;
    long long done = 0;
    long long total = 0;
    QElapsedTimer sinceDocument;
    bool counting = true;

    void step()
    {
        ++done;
        if (!handler)
            return;
        // Restarted at each document, so the time measured is that spent since the last finished
        // one. Before the first document the timer is invalid and no pause is reported.
        sinceDocument.start();
        // After a pause was reported the count is shown again at the next document, without
        // waiting for a multiple of PROGRESS_STEP.
        if (!counting || done % FullTextIndexerRequester::PROGRESS_STEP == 0) {
            counting = true;
            handler(done, total);
        }
    }

    // From SQLite's progress handler on the filling's connection: still in the same document
    // for a while, FTS5 is writing out and merging what it kept in memory, which counts nothing.
    void whileInDocument()
    {
        // `counting` makes a pause reported once, not at each tick. A total of 0 means that
        // nothing was counted, so there is no count to suspend.
        if (handler && counting && total > 0 && sinceDocument.isValid()
            && sinceDocument.elapsed() >= FullTextIndexerRequester::BUSY_AFTER_MS) {
            counting = false;
            handler(done, 0);
        }
    }
};

// A cell's text folded as foldText() folds it, appended in UTF-8 to `text` after the separator
// when the piece begun at `pieceStart` holds a value already; false (nothing appended) when the
// cell is NULL or empty. Texts read as Qt's driver reads them (SqlRowReader::value).
bool appendFoldedCell(const SqlRowReader& rows, int column, QByteArray& text, int pieceStart)
{
    // Text cells are folded straight from SQLite's UTF-8 bytes, without a QString for each. Other
    // kinds, such as a number stored in a text column, go through QVariant to get the same text as
    // the row-by-row path.
    const SqlRowReader::Kind kind = rows.kind(column);
    if (kind == SqlRowReader::Null)
        return false;
    int size = 0;
    const char* utf8 = kind == SqlRowReader::Text ? rows.utf8(column, &size) : nullptr;
    const QString other = utf8 ? QString() : rows.value(column).toString();
    if (utf8 ? size == 0 : other.isEmpty())
        return false;
    // Compared with the start of the piece, not with 0, because `text` may already hold other
    // rows. Empty cells add nothing: "a", "" and "b" give "a", separator, "b", with a single
    // separator.
    if (text.size() > pieceStart)
        text.append(SEPARATOR.toLatin1());
    if (utf8)
        KeywordFolding::appendFoldedUtf8(utf8, size, text);
    else
        text.append(FullTextIndexerRequester::foldText(other).toUtf8());
    return true;
}

// Appends the searchable cells of the reader's row from `offset` as one piece of a document.
void appendFoldedRow(const SqlRowReader& rows, int offset, int count, QByteArray& text)
{
    // Taken before the loop so that the first value of this row gets no separator, even when the
    // buffer holds earlier pieces; LocalizedPieces::appendTo puts in the one between pieces.
    const int pieceStart = text.size();
    for (int i = 0; i < count; ++i)
        appendFoldedCell(rows, offset + i, text, pieceStart);
}

// The searchable fields of a type, by table.
struct TypeColumns
{
    // `definition` must not be null, since it is read before anything is checked. A type without a
    // localized table gets a null `localized` and an empty `localizedFields`.
    explicit TypeColumns(const DocumentDef* definition)
        : main(definition->mainTable())
        , localized(definition->localizedTable())
    {
        const QList<const Field*> fields = FullTextIndexerRequester::searchableFields(definition);
        mainFields = fieldsOfTable(fields, main);
        if (localized)
            localizedFields = fieldsOfTable(fields, localized);
    }

    bool isEmpty() const { return mainFields.isEmpty() && localizedFields.isEmpty(); }

    // The main rows that make documents, as "FROM ... [WHERE ...]": every row when the type has
    // localized searchable fields, else those with a value in a searchable field (the others
    // make no document: combinations mostly have no reference).
    QString documentRowsSql() const
    {
        // Used both to count the documents and to read them, so the total announced matches the
        // number of steps. Call it only when isEmpty() is false: with no field at all the WHERE
        // would have no condition.
        const QString from = QStringLiteral(" FROM ") + main->sqlName();
        if (!localizedFields.isEmpty())
            return from;
        // A NULL cell fails too, as NULL <> '' is NULL in SQL. With fields a and b, a row with a
        // NULL and b = 'x' is kept by the OR, and one with NULL and '' is left out.
        QStringList filled;
        for (const Field* field : mainFields)
            filled << field->sqlNameWithTable() + QStringLiteral(" <> ''");
        return from + QStringLiteral(" WHERE ") + filled.join(QStringLiteral(" OR "));
    }

    const NetSqlTable* main;
    const NetSqlTableLocalized* localized;
    QList<const Field*> mainFields;
    QList<const Field*> localizedFields;
};

// One document's localized rows as read: pieces of a text, put in row id order when written.
struct LocalizedPieces
{
    // A slice [begin, end) of `text`, held as offsets because the buffer may move in memory when
    // it grows.
    struct Piece
    {
        qint64 rowId;
        int begin;
        int end;
    };
    QByteArray text;
    QVarLengthArray<Piece, 8> pieces;

    void clear()
    {
        // resize(0) instead of clear() keeps the reserved memory, so the same buffer serves
        // document after document without a new allocation.
        text.resize(0);
        pieces.clear();
    }

    void appendTo(QByteArray& document)
    {
        // Rows arrive ordered by document only. Rows 12 "bleu" and 7 "blue" are written "blue",
        // separator, "bleu", the order that readDocument gets from its ORDER BY; the bytes stay in
        // place and only the slices are sorted.
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.rowId < b.rowId; });
        for (const Piece& piece : pieces) {
            // A localized row whose searchable cells are all empty; skipping it avoids two
            // separators in a row.
            if (piece.end == piece.begin)
                continue;
            if (!document.isEmpty())
                document.append(SEPARATOR.toLatin1());
            document.append(text.constData() + piece.begin, piece.end - piece.begin);
        }
    }
};

// Every document of one type: its main rows in id order, beside its localized rows in the order
// of their document (the index on that key; each document's rows then put in row id order), each
// read once, in place. A document's text is made in UTF-8 and bound as it is.
bool fillType(SqlSession* session, const DocumentDef* definition, Errorable* error, FillProgress& progress)
{
    const TypeColumns columns(definition);
    // Such a type has no documents in the index; it must leave here, before documentRowsSql builds
    // its condition.
    if (columns.isEmpty())
        return true;
    const NetSqlTable* main = columns.main;
    const NetSqlTableLocalized* localized = columns.localized;
    const QList<const Field*>& mainFields = columns.mainFields;
    const QList<const Field*>& localizedFields = columns.localizedFields;
    QSqlQuery* insert = session->prepared(insertSql(), error);
    if (!insert)
        return false;

    const QSqlDatabase db = SqliteQueryMultiThread::connection(session->database());
    QSqlQuery mainsQuery(db);
    // Column 0 is the document's id and the main fields start at 1. The order by id is what the
    // merge below relies on.
    QString sql = QStringLiteral("SELECT ") + main->syncId()->sqlNameWithTable();
    if (!mainFields.isEmpty())
        sql += QStringLiteral(", ") + columnList(mainFields);
    sql += columns.documentRowsSql() + QStringLiteral(" ORDER BY ") + main->syncId()->sqlNameWithTable();
    if (!mainsQuery.prepare(sql))
        return failIndex(error, mainsQuery.lastError().text());
    SqlRowReader mains(&mainsQuery);
    if (!mains.exec({}))
        return failIndex(error, mains.errorMessage());

    QSqlQuery localsQuery(db);
    // Columns: document id, localized row id, then the fields from offset 2. Sorting by the
    // document alone lets one pass run beside the main rows. Without localized fields the query
    // stays unprepared, and the isValid() tests below leave it out.
    if (!localizedFields.isEmpty()) {
        const QString key = localized->fieldMainId()->sqlNameWithTable();
        if (!localsQuery.prepare(QStringLiteral("SELECT ") + key + QStringLiteral(", ")
                                 + localized->syncId()->sqlNameWithTable() + QStringLiteral(", ")
                                 + columnList(localizedFields) + QStringLiteral(" FROM ") + localized->sqlName()
                                 + QStringLiteral(" ORDER BY ") + key))
            return failIndex(error, localsQuery.lastError().text());
    }
    SqlRowReader locals(&localsQuery);
    if (locals.isValid() && !locals.exec({}))
        return failIndex(error, locals.errorMessage());
    // `hasLocal` says that the reader stands on a localized row not used yet. The merge reads one
    // row ahead, so this first step must come before the loop.
    bool hasLocal = locals.isValid() && locals.next();
    const DocumentID::TypeDocument type = definition->typeObject();
    SqlRowWriter row(insert);
    QByteArray document;
    document.reserve(4096); // kept through resize(0)
    LocalizedPieces pieces;
    pieces.text.reserve(4096);
    while (mains.next()) {
        const long long id = mains.integer(0);
        document.resize(0);
        appendFoldedRow(mains, 1, mainFields.size(), document);
        // Passes over localized rows whose document is not among the main rows. With main ids 1
        // and 3 and localized keys 1, 1, 2, 3, document 1 takes two rows, key 2 is skipped here
        // and document 3 takes the last.
        while (hasLocal && locals.integer(0) < id)
            hasLocal = locals.next();
        pieces.clear();
        while (hasLocal && locals.integer(0) == id) {
            // Noted before the cells are appended: the piece is what the buffer gains between the
            // two sizes, possibly nothing.
            const int begin = pieces.text.size();
            appendFoldedRow(locals, 2, localizedFields.size(), pieces.text);
            pieces.pieces.append({locals.integer(1), begin, pieces.text.size()});
            hasLocal = locals.next();
        }
        pieces.appendTo(document);
        // A document without any text gets no index row, as in rewriteDocument, which removes the
        // row in that case.
        if (!document.isEmpty()) {
            row.bindInteger(0, FullTextIndexerRequester::rowIdOf(type, id));
            row.bindUtf8(1, document);
            if (!row.exec(error, QStringLiteral("full-text index row")))
                return false;
        }
        // Looked at once per document, so a stop takes effect within one row. The callers then
        // return without committing, and no half-filled index is kept.
        if (LongWork::stopRequested())
            return failIndex(error, QStringLiteral("stopped"));
        // Counts main rows, with or without text, because the total was counted on the same rows.
        progress.step();
    }
    // next() gives false at the end of the rows and on an error alike. Without this test a read
    // cut short would pass for a complete index.
    if (mains.failed() || locals.failed())
        return failIndex(error, mains.failed() ? mains.errorMessage() : locals.errorMessage());
    return true;
}

// Must run inside the caller's transaction, which makes the table, its rows and the recorded
// folding version appear together. The default handler is a temporary that lives until the call
// returns, long enough for the reference FillProgress keeps.
bool createAndFill(SqlSession* session, Errorable* error,
                   const FullTextIndexerRequester::ProgressHandler& handler = FullTextIndexerRequester::ProgressHandler())
{
    // The trigram tokenizer matches any run of three characters or more, inside words too.
    QSqlQuery* create = session->prepared(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS ")
                                              + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" USING fts5(")
                                              + FullTextIndexerRequester::COLUMN_TEXT
                                              + QStringLiteral(", tokenize = 'trigram case_sensitive 0')"),
                                          error);
    if (!create || !SqlSession::exec(create, error, QStringLiteral("full-text index creation")))
        return false;
    // FTS5 writes out the terms it keeps in memory (and merges what it wrote) each time they
    // exceed this: a larger size, fewer and shorter pauses of the filling's count.
    QSqlQuery* hash = session->prepared(QStringLiteral("INSERT INTO ") + FullTextIndexerRequester::TABLE_NAME + QLatin1Char('(')
                                            + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(", rank) VALUES ('hashsize', ")
                                            + QString::number(FILL_HASH_BYTES) + QLatin1Char(')'),
                                        error);
    if (!hash || !SqlSession::exec(hash, error, QStringLiteral("full-text index memory")))
        return false;
    // Without a model there are no types to read: the table stays empty and the recorded folding
    // version is not touched.
    const NetSqlDatabase* model = session->database()->base_modele();
    if (!model)
        return true;
    FillProgress progress(handler);
    // Declared after `progress`, thus destroyed before it: the tick never calls into a
    // FillProgress that is gone.
    const SqliteQueryMultiThread::LongWorkTick tick([&progress] { progress.whileInDocument(); });
    if (progress.handler) {
        // The documents to index, counted first so that the progress has its end.
        for (DocumentID::TypeDocument type : model->documentInfos().types()) {
            const TypeColumns columns(model->documentDef(type));
            if (columns.isEmpty())
                continue;
            // Costs one more query per type, so it is done only when someone listens. A count that
            // fails merely makes the total smaller; the filling goes on.
            QSqlQuery count(SqliteQueryMultiThread::connection(session->database()));
            if (count.exec(QStringLiteral("SELECT COUNT(*)") + columns.documentRowsSql()) && count.next())
                progress.total += count.value(0).toLongLong();
        }
        progress.handler(0, progress.total);
    }
    for (DocumentID::TypeDocument type : model->documentInfos().types()) {
        if (!fillType(session, model->documentDef(type), error, progress))
            return false;
    }
    // Recorded last, once every type is filled, so a version in the file always goes with an index
    // filled to its end.
    QString problem;
    if (!LocalSqlDatabase::writeFileState(SqliteQueryMultiThread::connection(session->database()),
                                          FullTextIndexerRequester::FOLDING_STATE, KeywordFolding::VERSION, &problem))
        return failIndex(error, problem);
    if (progress.handler) {
        progress.handler(progress.total, progress.total);
        // What follows (the commit) has no count.
        progress.handler(0, 0);
    }
    return true;
}

// Only a positive answer is remembered in the session. While there is no index each call looks
// again, so one created later is noticed.
bool knownIndex(SqlSession* session, bool& exists, Errorable* error)
{
    exists = session->fullTextIndexSeen;
    if (exists)
        return true;
    if (!indexExists(session, exists, error))
        return false;
    session->fullTextIndexSeen = exists;
    return true;
}

// The searchable fields of a type, built once per session.
const QList<const Field*>& fieldsOfType(SqlSession* session, DocumentID::TypeDocument type)
{
    // An empty list is remembered as well, so a type with nothing to search is worked out only
    // once. The session's database must have a model here, since base_modele() is used without a
    // test.
    auto it = session->fullTextFields.constFind(type);
    if (it == session->fullTextFields.constEnd()) {
        const DocumentDef* definition = session->database()->base_modele()->documentDef(type);
        it = session->fullTextFields.insert(type, FullTextIndexerRequester::searchableFields(definition));
    }
    return it.value();
}

// Reads the searchable values of a document; false (error set) when a query fails.
bool readDocument(SqlSession* session, DocumentID::TypeDocument type, long long documentId, QStringList& parts,
                  Errorable* error)
{
    // Gives the values in the order used by fillType: main fields, then localized rows by row id.
    // Any other order would make a document's index text depend on how it was last written.
    const DocumentDef* definition = session->database()->base_modele()->documentDef(type);
    const QList<const Field*>& fields = fieldsOfType(session, type);
    const NetSqlTable* main = definition->mainTable();
    const NetSqlTableLocalized* localized = definition->localizedTable();
    const QList<const Field*> mainFields = fieldsOfTable(fields, main);
    const QList<const Field*> localizedFields = localized ? fieldsOfTable(fields, localized) : QList<const Field*>();
    {
        // The id is selected even though it is not read: a type with only localized fields still
        // needs a column, and whether a row comes back tells if the document exists.
        QSqlQuery* query = runForDocument(session,
                                          QStringLiteral("SELECT ") + main->syncId()->sqlNameWithTable()
                                              + (mainFields.isEmpty() ? QString() : QStringLiteral(", ") + columnList(mainFields))
                                              + QStringLiteral(" FROM ") + main->sqlName() + QStringLiteral(" WHERE ")
                                              + main->syncId()->sqlNameWithTable() + QStringLiteral(" = ?"),
                                          documentId, error);
        if (!query)
            return false;
        const QueryFinisher finisher(query);
        // Success with `parts` empty: rewriteDocument sees an empty text and removes the index
        // row. Localized rows left behind by a removed document are deliberately not read.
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
                                          documentId, error);
        if (!query)
            return false;
        const QueryFinisher finisher(query);
        while (query->next())
            appendValues(*query, 0, localizedFields.size(), parts);
    }
    return true;
}

// Rewrites the index row of one document, from its text when given, else from the database;
// nothing when there is no index.
bool rewriteDocument(SqlSession* session, const SqlSession::PendingFullText& entry, Errorable* error)
{
    // Reached from refreshDocument, flushPending and indexMarked. Returning true without an index
    // is right for them: when one is built later, it is filled from the rows themselves.
    bool exists = false;
    if (!knownIndex(session, exists, error))
        return false;
    if (!exists)
        return true;
    QString text = entry.text;
    // Read only now, when the row is written, so a document changed several times in a transaction
    // is read once, in its last state.
    if (!entry.hasText) {
        QStringList parts;
        if (!readDocument(session, entry.type, entry.documentId, parts, error))
            return false;
        text = parts.join(SEPARATOR);
    }
    // One statement: the row removed when the document has no text (or is gone), else
    // replaced; a document created in the transaction has none to replace (ids are not reused),
    // unless an index row was left behind: then it is replaced.
    static const QString removeSql = QStringLiteral("DELETE FROM ") + FullTextIndexerRequester::TABLE_NAME
        + QStringLiteral(" WHERE rowid = ?");
    static const QString insertNewSql = QStringLiteral("INSERT INTO ") + FullTextIndexerRequester::TABLE_NAME
        + QStringLiteral(" (rowid, ") + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(") VALUES (?, ?)");
    static const QString replaceSql = QStringLiteral("INSERT OR REPLACE INTO ") + FullTextIndexerRequester::TABLE_NAME
        + QStringLiteral(" (rowid, ") + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(") VALUES (?, ?)");
    const qint64 rowId = FullTextIndexerRequester::rowIdOf(entry.type, entry.documentId);
    auto run = [&](const QString& sql, Errorable* runError) {
        QSqlQuery* query = session->prepared(sql, runError);
        if (!query)
            return false;
        SqlRowWriter row(query);
        row.bindInteger(0, rowId);
        // The DELETE has the rowid as its single parameter, and it is the one run when the text is
        // empty; the other two statements take the text as their second.
        if (!text.isEmpty())
            row.bindText(1, text);
        return row.exec(runError, QStringLiteral("full-text index row"));
    };
    // A text given by setPendingText is first tried as a plain INSERT. That may fail on a row left
    // behind, so it runs with no error object, and the replacement that follows reports for both.
    const bool written = text.isEmpty() ? run(removeSql, error)
        : entry.hasText                  ? run(insertNewSql, nullptr) || run(replaceSql, error)
                                         : run(replaceSql, error);
    if (written)
        return true;
    // The index may be gone since it was seen (dropped, or its creation rolled back).
    session->fullTextIndexSeen = false;
    // The lookup has its own error object, so that it does not overwrite the one from the failed
    // write. If the table is really gone there was nothing to update and the result is true; if it
    // is still there, the write did fail.
    Errorable lookup;
    return indexExists(session, exists, &lookup) && !exists;
}

// Queues a document for flushPending, at most once: fullTextPendingByRow maps its index rowid to
// its position in fullTextPending. The positions stay right because entries are only appended, or
// all taken away together with the map.
void addPending(SqlSession* session, DocumentID::TypeDocument type, long long documentId)
{
    const qint64 rowId = FullTextIndexerRequester::rowIdOf(type, documentId);
    auto it = session->fullTextPendingByRow.constFind(rowId);
    if (it != session->fullTextPendingByRow.constEnd()) {
        // Written again: what the database holds now decides.
        SqlSession::PendingFullText& entry = session->fullTextPending[it.value()];
        // A text prepared by setPendingText dates from before this new write, so it is dropped and
        // the flush reads the rows instead.
        entry.hasText = false;
        entry.text.clear();
        return;
    }
    SqlSession::PendingFullText entry;
    entry.type = type;
    entry.documentId = documentId;
    session->fullTextPendingByRow.insert(rowId, session->fullTextPending.size());
    session->fullTextPending.append(entry);
}

// The list and the map must be emptied together: a position left in the map would point into a
// list that no longer has it.
void clearPending(SqlSession* session)
{
    session->fullTextPending.clear();
    session->fullTextPendingByRow.clear();
}


} // namespace

namespace fulltextmarks {
// Declared ahead because ensureIndex and rebuildIndex call it before its definition further down.
bool clearMarks(SqlSession* session, Errorable* error);
} // namespace fulltextmarks

// The fields named by the definition come first, then those flagged for full text; roles are
// looked at only when both give nothing. The order returned is the order of the values in the
// index text. A null definition gives an empty list.
QList<const Field*> FullTextIndexerRequester::searchableFields(const DocumentDef* definition)
{
    QList<const Field*> fields;
    if (!definition)
        return fields;
    const QList<const NetSqlTable*> tables = definition->usedTables();
    // Filters all three sources: a name the table does not know gives null, fields that are not
    // text are left out, and a field both listed and flagged is kept once, at its first place.
    auto add = [&fields](const Field* field) {
        if (field && isTextField(field) && !fields.contains(field))
            fields << field;
    };
    for (const DocumentField& label : definition->fields()) {
        for (const NetSqlTable* table : tables) {
            // A label tied to a table is looked up there only. One without a table is tried in
            // each used table, so the same name in the main and the localized table yields two
            // fields.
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
    // Roles are a fallback: a single field found above is enough to leave them out.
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

// Packs type and id into one number: type 3 and id 25 give 3 * 2^40 + 25 = 3298534883353. Ids must
// lie between 0 and 2^40 - 1, or the row would fall among those of another type.
qint64 FullTextIndexerRequester::rowIdOf(DocumentID::TypeDocument type, long long sqlId)
{
    return (qint64(type) << TYPE_SHIFT) + sqlId;
}

// The QString counterpart of KeywordFolding::appendFoldedUtf8. Both have to give the same text,
// because a filling uses one and the rewriting of a single document the other.
QString FullTextIndexerRequester::foldText(const QString& text)
{
    return KeywordFolding::fold(text);
}

// Makes sure there is an index with the current folding, building it if needed. `built` becomes
// true only after the commit of a new one, so a caller sees false both for an index already good
// and for a failure.
bool FullTextIndexerRequester::ensureIndex(const LocalSqlDatabase* database, Errorable* error, bool* built,
                                           const ProgressHandler& progress)
{
    if (built)
        *built = false;
    TransactionSqlToken token(database, QStringLiteral("full-text index"));
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return failIndex(error, QStringLiteral("no open database"));
    // A search inside a transaction finds what it wrote.
    if (!flushPending(session, error))
        return false;
    bool exists = false;
    bool current = false;
    if (!indexExists(session, exists, error) || (exists && !foldingIsCurrent(session, current, error)))
        return false;
    // `current` can be true only if the index exists, since the folding was not read otherwise.
    if (current) {
        // Found outside any enclosing transaction: no rollback can take it away.
        const bool outermost = session->transactionDepth == 1;
        // The depth is read above, while this token's own transaction is still open: 1 means that
        // no other encloses it.
        if (!token.commit(error))
            return false;
        // Within an enclosing transaction the flag is not raised, though one raised earlier stays.
        session->fullTextIndexSeen = session->fullTextIndexSeen || outermost;
        return true;
    }
    if (exists) {
        // Made with another folding: its texts would not match the words searched. Dropping a
        // large one takes seconds, which count nothing.
        if (const ProgressHandler& handler = progress ? progress : progressHandler())
            handler(0, 0);
        // Dropped in the same transaction as the new filling: if that fails, the drop is not
        // committed either.
        QSqlQuery drop(SqliteQueryMultiThread::connection(database));
        if (!drop.exec(QStringLiteral("DROP TABLE ") + TABLE_NAME))
            return failIndex(error, drop.lastError().text());
    }
    // The marks go after the filling and before the commit, as the rows just read already include
    // what they pointed to. fullTextIndexSeen is not raised here; the next knownIndex finds the
    // table and does so.
    if (!createAndFill(session, error, progress) || !fulltextmarks::clearMarks(session, error) || !token.commit(error))
        return false;
    if (built)
        *built = true;
    return true;
}

// Answers from the session's memory, without a query. False may only mean that nobody has looked
// yet, that a transaction is open or that documents wait to be written, so it does not prove that
// the index is missing.
bool FullTextIndexerRequester::isIndexReady(const LocalSqlDatabase* database)
{
    const SqlSession* session = SqlSession::get(database);
    return session && session->transactionDepth == 0 && session->fullTextIndexSeen && session->fullTextPending.isEmpty();
}

bool FullTextIndexerRequester::hasIndex(const LocalSqlDatabase* database, bool& exists, Errorable* error)
{
    exists = false;
    SqlSession* session = SqlSession::get(database, error);
    return session && knownIndex(session, exists, error);
}

// The return value says whether the question could be answered, `current` what the answer is.
// Without an index the call succeeds and `current` stays false.
bool FullTextIndexerRequester::isIndexCurrent(const LocalSqlDatabase* database, bool& current, Errorable* error)
{
    current = false;
    SqlSession* session = SqlSession::get(database, error);
    bool exists = false;
    return session && knownIndex(session, exists, error) && (!exists || foldingIsCurrent(session, current, error));
}

void FullTextIndexerRequester::setProgressHandler(ProgressHandler handler)
{
    progressHandler() = std::move(handler);
}

// Unlike ensureIndex, drops and refills whatever the recorded folding. The drop, the filling and
// the clearing of the marks share one transaction, so a failure commits none of them.
bool FullTextIndexerRequester::rebuildIndex(const LocalSqlDatabase* database, Errorable* error)
{
    TransactionSqlToken token(database, QStringLiteral("full-text index"));
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return failIndex(error, QStringLiteral("no open database"));
    QSqlQuery drop(SqliteQueryMultiThread::connection(database));
    if (!drop.exec(QStringLiteral("DROP TABLE IF EXISTS ") + TABLE_NAME))
        return failIndex(error, drop.lastError().text());
    return createAndFill(session, error) && fulltextmarks::clearMarks(session, error) && token.commit(error);
}

// Gives -1 for a table whose changes concern no indexed document, and also without a model or a
// table. The answer is remembered per table, -1 included, because writers ask for each row.
DocumentID::TypeDocument FullTextIndexerRequester::indexedTypeOf(SqlSession* session, const NetSqlTable* table)
{
    const NetSqlDatabase* model = session->database()->base_modele();
    if (!model || !table)
        return -1;
    auto known = session->fullTextTypeOfTable.constFind(table);
    if (known == session->fullTextTypeOfTable.constEnd()) {
        // The first type whose main or localized table it is decides.
        DocumentID::TypeDocument indexedType = -1;
        for (DocumentID::TypeDocument type : model->documentInfos().types()) {
            const DocumentDef* definition = model->documentDef(type);
            if (definition->mainTable() != table && definition->localizedTable() != table)
                continue;
            // The search ends at this type even when it has no searchable field, and the table is
            // then remembered as -1.
            if (!fieldsOfType(session, type).isEmpty())
                indexedType = type;
            break;
        }
        known = session->fullTextTypeOfTable.insert(table, indexedType);
    }
    return known.value();
}

// Finds the document whose index row depends on a row of `table`. A type below 0 in `row` means
// none, which is a success; false is kept for a failed query. The result is meant for
// refreshDocument, which ignores negative types and ids.
bool FullTextIndexerRequester::indexedRowOf(SqlSession* session, const NetSqlTable* table, long long rowId,
                                            const QMap<QString, QVariant>& values, IndexedRow& row, Errorable* error)
{
    row = IndexedRow();
    const DocumentID::TypeDocument type = indexedTypeOf(session, table);
    if (type < 0)
        return true;
    const DocumentDef* definition = session->database()->base_modele()->documentDef(type);
    const NetSqlTableLocalized* localized = definition->localizedTable();
    row.type = type;
    row.mainRow = definition->mainTable() == table;
    if (row.mainRow) {
        row.documentId = rowId;
        return true;
    }
    // A write that includes the owning document's id spares a query; a partial one does not have
    // it, and the row is then looked up.
    const QVariant owner = values.value(localized->fieldMainId()->name());
    if (!owner.isNull()) {
        row.documentId = owner.toLongLong();
        return true;
    }
    // Reads the owner from the localized row itself, so a row about to be deleted has to be
    // resolved before its deletion; afterwards the id found is -1 and the document would keep its
    // old text in the index.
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

// Deliberately broad: a change to any text field counts, even one that is not searchable. At worst
// a document is rewritten for nothing, while a change of searchable text is not missed.
bool FullTextIndexerRequester::touchesIndex(const NetSqlTable* table, const QList<QString>& changedFields)
{
    for (const QString& name : changedFields) {
        const Field* field = table ? table->getField(name) : nullptr;
        if (field && isTextField(field))
            return true;
    }
    return false;
}

// Empties the index but keeps the table, so fullTextIndexSeen stays true to the file. It asks the
// database rather than that flag, which may be out of date.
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

// In a transaction the document is only queued: saving a main row and five localized rows calls
// this six times and rewrites the index row once, at the flush. Outside one there is no later
// moment, so it is written immediately.
bool FullTextIndexerRequester::refreshDocument(SqlSession* session, const IndexedRow& row, Errorable* error)
{
    if (row.type < 0 || row.documentId < 0)
        return true;
    if (session->transactionDepth == 0) {
        SqlSession::PendingFullText entry;
        entry.type = row.type;
        entry.documentId = row.documentId;
        return rewriteDocument(session, entry, error);
    }
    addPending(session, row.type, row.documentId);
    return true;
}

// Gives a queued document its text, which spares reading it back at the flush. It must come after
// the refreshDocument that queued it, otherwise it does nothing, and a later refreshDocument
// discards the text again.
void FullTextIndexerRequester::setPendingText(SqlSession* session, DocumentID::TypeDocument type, long long documentId,
                                              const QMap<QString, QVariant>& main,
                                              const QList<const QMap<QString, QVariant>*>& localized)
{
    auto it = session->fullTextPendingByRow.constFind(rowIdOf(type, documentId));
    if (it == session->fullTextPendingByRow.constEnd())
        return;
    const DocumentDef* definition = session->database()->base_modele()->documentDef(type);
    QStringList parts;
    // As read back: a text column gives back the text bound (FieldTypeDef::toSqlValue).
    auto append = [&parts](const QList<const Field*>& fields, const QMap<QString, QVariant>& values) {
        // A field missing from the map counts as empty, so the maps must hold all the document's
        // searchable values, not just the changed ones. The localized maps are used in the order
        // given, where readDocument goes by row id.
        for (const Field* field : fields) {
            const QString value = values.value(field->name()).toString();
            if (!value.isEmpty())
                parts << foldText(value);
        }
    };
    const QList<const Field*>& fields = fieldsOfType(session, type);
    append(fieldsOfTable(fields, definition->mainTable()), main);
    if (definition->localizedTable()) {
        const QList<const Field*> localizedFields = fieldsOfTable(fields, definition->localizedTable());
        for (const QMap<QString, QVariant>* values : localized)
            append(localizedFields, *values);
    }
    SqlSession::PendingFullText& entry = session->fullTextPending[it.value()];
    entry.hasText = true;
    entry.text = parts.join(SEPARATOR);
}

// Writes the queued documents, in the order in which they were queued. ensureIndex calls it before
// looking at the index, so that a search in an open transaction sees the changes made so far.
bool FullTextIndexerRequester::flushPending(SqlSession* session, Errorable* error, const ProgressHandler& progress)
{
    if (session->fullTextPending.isEmpty())
        return true;
    // Kept pending until every row is written: a failure leaves them all to rewrite.
    const long long total = session->fullTextPending.size();
    long long done = 0;
    for (const SqlSession::PendingFullText& entry : qAsConst(session->fullTextPending)) {
        // Told before each document with the number already written: three documents give 0, 1 and
        // 2 of 3, then 3 of 3 after the loop.
        if (progress)
            progress(done, total);
        if (!rewriteDocument(session, entry, error))
            return false;
        ++done;
    }
    if (progress)
        progress(total, total);
    // The swap empties the queue and keeps its entries at hand for the nested case below.
    QVector<SqlSession::PendingFullText> written;
    written.swap(session->fullTextPending);
    session->fullTextPendingByRow.clear();
    if (session->transactionDepth > 1) {
        // Undone with the savepoint they were written in: to rewrite again, from the database.
        const LocalSqlDatabase* database = session->database();
        // Captures the database and not the session, which is fetched again when the call comes
        // and may be gone by then. The entries are queued without their texts, because the
        // rollback may have changed what the rows hold.
        TransactionSqlToken::whenFinished(database, nullptr, nullptr, [database, written] {
            if (SqlSession* current = SqlSession::get(database)) {
                for (const SqlSession::PendingFullText& entry : written)
                    addPending(current, entry.type, entry.documentId);
            }
        });
    }
    return true;
}

// After a full rollback the rows are as before the transaction, and so is the index: nothing is
// left to write. After a partial one the documents stay queued, since some may have been changed
// before the savepoint.
void FullTextIndexerRequester::afterRollback(SqlSession* session, bool outermost)
{
    if (outermost) {
        clearPending(session);
        return;
    }
    // A prepared text may describe values that were just undone; without it, flushPending reads
    // what the rows hold now.
    for (SqlSession::PendingFullText& entry : session->fullTextPending) {
        entry.hasText = false;
        entry.text.clear();
    }
}

// Named: a unity build joins the unnamed namespaces of several files.
namespace fulltextmarks {

// updateMarkTriggers treats every trigger of the file with this prefix as its own and drops those
// the model no longer calls for, so no other trigger may use it.
const QString TRIGGER_PREFIX = QStringLiteral("system_fts_mark_");

using Trigger = SqliteDialect::Trigger;

// The statement marking document `document` (an SQL expression) of `type`. A mark already there
// is left without a conflict: the writing statement's own conflict clause (OR ABORT, OR FAIL)
// would apply to one in its trigger, and fail the write.
QString markSql(DocumentID::TypeDocument type, const QString& document)
{
    // For type 3 and document NEW.id this gives "INSERT INTO system_fts_index_to_make (type,
    // document) SELECT 3, NEW.id WHERE NEW.id IS NOT NULL AND NOT EXISTS (...); ". The closing
    // semicolon lets two of them follow each other in one trigger body.
    const QString table = FullTextIndexerRequester::TO_INDEX_TABLE;
    const QString typeValue = QString::number(type);
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (type, document) SELECT ") + typeValue
        + QStringLiteral(", ") + document + QStringLiteral(" WHERE ") + document
        + QStringLiteral(" IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ") + table
        + QStringLiteral(" WHERE type = ") + typeValue + QStringLiteral(" AND document = ") + document + QStringLiteral("); ");
}

// "OF a, b ON table WHEN NEW.a IS NOT OLD.a OR ...": an update changing one of `columns`.
QString updateOf(const QString& table, const QStringList& columns)
{
    // UPDATE OF alone fires as soon as a column is named in the SET, even with the same value; the
    // WHEN keeps real changes only. IS NOT also compares NULLs, where <> would give NULL and miss
    // a change from NULL to a text.
    QStringList changed;
    for (const QString& column : columns)
        changed << QStringLiteral("NEW.") + column + QStringLiteral(" IS NOT OLD.") + column;
    return QStringLiteral("AFTER UPDATE OF ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" ON ") + table
        + QStringLiteral(" WHEN ") + changed.join(QStringLiteral(" OR "));
}

// Each indexed type's triggers: a main row inserted or removed, its indexed texts changed; a
// localized row inserted or removed, its indexed texts or its document changed.
QList<Trigger> triggersOf(const NetSqlDatabase* model)
{
    const SqliteDialect dialect;
    QList<Trigger> triggers;
    for (DocumentID::TypeDocument type : model->documentInfos().types()) {
        const TypeColumns columns(model->documentDef(type));
        if (columns.isEmpty())
            continue;
        // Type 3 gets names such as system_fts_mark_3_insert and system_fts_mark_3_text_update.
        // They must be unique in the file, and the type number keeps those of two types apart.
        const QString prefix = TRIGGER_PREFIX + QString::number(type) + QLatin1Char('_');
        const QString main = dialect.quoted(columns.main->sqlName());
        const QString id = dialect.quoted(columns.main->syncId()->sqlName());
        const QString newId = QStringLiteral("NEW.") + id;
        const QString oldId = QStringLiteral("OLD.") + id;
        const QString end = QStringLiteral("END");
        triggers << Trigger {prefix + QStringLiteral("insert"),
                             QStringLiteral("AFTER INSERT ON ") + main + QStringLiteral(" BEGIN ") + markSql(type, newId) + end}
                 << Trigger {prefix + QStringLiteral("delete"),
                             QStringLiteral("AFTER DELETE ON ") + main + QStringLiteral(" BEGIN ") + markSql(type, oldId) + end};
        // Skipped when only localized fields are searchable: an UPDATE OF without columns would
        // not be valid SQL.
        if (!columns.mainFields.isEmpty()) {
            QStringList texts;
            for (const Field* field : columns.mainFields)
                texts << dialect.quoted(field->sqlName());
            triggers << Trigger {prefix + QStringLiteral("update"),
                                 updateOf(main, texts) + QStringLiteral(" BEGIN ") + markSql(type, newId) + end};
        }
        if (columns.localizedFields.isEmpty())
            continue;
        const QString localized = dialect.quoted(columns.localized->sqlName());
        const QString owner = dialect.quoted(columns.localized->fieldMainId()->sqlName());
        // The owner column joins this list in the update trigger below, so moving a row to another
        // document fires it even when no text changes.
        QStringList texts;
        for (const Field* field : columns.localizedFields)
            texts << dialect.quoted(field->sqlName());
        // These mark the owning document, not the localized row. An update marks the old owner and
        // the new one, as both texts change when a row moves; when the owner is the same, the
        // second statement finds the mark and adds nothing.
        triggers << Trigger {prefix + QStringLiteral("text_insert"), QStringLiteral("AFTER INSERT ON ") + localized
                                 + QStringLiteral(" BEGIN ") + markSql(type, QStringLiteral("NEW.") + owner) + end}
                 << Trigger {prefix + QStringLiteral("text_delete"), QStringLiteral("AFTER DELETE ON ") + localized
                                 + QStringLiteral(" BEGIN ") + markSql(type, QStringLiteral("OLD.") + owner) + end}
                 << Trigger {prefix + QStringLiteral("text_update"),
                             updateOf(localized, texts << owner) + QStringLiteral(" BEGIN ")
                                 + markSql(type, QStringLiteral("OLD.") + owner) + markSql(type, QStringLiteral("NEW.") + owner)
                                 + end};
    }
    return triggers;
}

// Every mark taken off: the whole index was just filled from the rows.
bool clearMarks(SqlSession* session, Errorable* error)
{
    // Must run in the transaction of the filling. Cleared on its own, it would lose documents
    // changed but not yet indexed.
    bool exists = false;
    if (!tableExists(session, FullTextIndexerRequester::TO_INDEX_TABLE, exists, error))
        return false;
    if (!exists)
        return true;
    QSqlQuery* clear = session->prepared(QStringLiteral("DELETE FROM ") + FullTextIndexerRequester::TO_INDEX_TABLE, error);
    if (!clear || !SqlSession::exec(clear, error, QStringLiteral("full-text index marks")))
        return false;
    clear->finish();
    return true;
}

} // namespace fulltextmarks

const QString FullTextIndexerRequester::TO_INDEX_TABLE = QStringLiteral("system_fts_index_to_make");

// Brings the file's mark table and triggers in line with the model. The table comes first because
// the triggers write into it. The triggers present are read before the wanted ones are made, so
// that what remains in `inFile` can be told as left over.
bool FullTextIndexerRequester::updateMarkTriggers(const QSqlDatabase& db, const NetSqlDatabase* model, QString* problem)
{
    QSqlQuery query(db);
    const auto run = [&](const QString& sql) {
        if (query.exec(sql))
            return true;
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    };
    QHash<QString, QString> inFile;
    // The primary key allows one mark per document however often it is written, and makes the NOT
    // EXISTS of the triggers a key lookup.
    if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + TO_INDEX_TABLE
             + QStringLiteral(" (type INTEGER NOT NULL, document INTEGER NOT NULL, PRIMARY KEY (type, document)) WITHOUT ROWID"))
        || !TriggerFamily::readTriggers(query, fulltextmarks::TRIGGER_PREFIX, inFile, problem))
        return false;
    const TriggerFamily family = markFamily(model);
    if (!family.makeTriggers(query, &inFile, problem))
        return false;
    // Takes the wanted names out of `inFile`; what is left has the prefix but no place in the
    // model. Left in the file, those triggers would go on marking documents of a type nobody
    // indexes.
    for (const fulltextmarks::Trigger& trigger : family.triggers)
        inFile.remove(trigger.first);
    // Those of a type the model no longer indexes.
    const SqliteDialect dialect;
    for (auto left = inFile.constBegin(); left != inFile.constEnd(); ++left) {
        if (!run(QStringLiteral("DROP TRIGGER IF EXISTS ") + dialect.quoted(left.key())))
            return false;
    }
    return true;
}

QStringList FullTextIndexerRequester::connectionTriggers()
{
    // The two columns are the primary key of the mark table, which together name one mark.
    return {TriggerFamily::ownMarksOff(QStringLiteral("system_fts_own_marks"), TO_INDEX_TABLE,
                                       {QStringLiteral("type"), QStringLiteral("document")})};
}

TriggerFamily FullTextIndexerRequester::markFamily(const NetSqlDatabase* model)
{
    const auto pass = [](const LocalSqlDatabase* database, int part, const std::function<bool()>& stop,
                         TriggerFamily::Followed& followed) {
        IndexedDocuments written;
        // Starts at 1 only to enter the loop; afterwards it holds the number of marks handled by
        // the last batch, and a batch of 0 ends the pass.
        long long done = 1;
        long long all = 0;
        while (done > 0 && !stop()) {
            Errorable error;
            // Each batch is committed on its own, so a stop between two keeps the work already
            // done, and the marks not reached remain for a later pass.
            if (!database->isOpen() || !indexMarked(database, part, done, &written, &error)) {
                // A database closed meanwhile or a stop is an expected end and is not logged;
                // anything else is.
                if (database->isOpen() && !stop())
                    LOG_STREAM(2) << "keyword index of the texts another program wrote not made: " << error.errorMessage();
                break;
            }
            all += done;
        }
        if (all > 0)
            LOG_STREAM(1) << "keyword index of " << all << " documents another program wrote made";
        // Handed over even when the loop ended on an error: `written` only receives documents
        // whose batch was committed.
        followed.rows << written;
    };
    return {QStringLiteral("keyword index marks"), TO_INDEX_TABLE, fulltextmarks::triggersOf(model), connectionTriggers(),
            pass, true};
}

// Needs only a connection, not a session, unlike the same question inside indexMarked. `marked` is
// left as it was when the query fails, for instance because the mark table does not exist.
bool FullTextIndexerRequester::hasMarked(const QSqlDatabase& db, bool& marked, QString* problem)
{
    QSqlQuery query(db);
    const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + TO_INDEX_TABLE + QLatin1Char(')');
    if (!query.exec(sql) || !query.next()) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    marked = query.value(0).toBool();
    return true;
}

// Handles one batch of at most `documents` marks, or less when PART_MS runs out. `done` is the
// number of marks taken off, and 0 with a true result means there was nothing to do. `indexed`,
// which may be null, receives the documents rewritten, by main table name.
bool FullTextIndexerRequester::indexMarked(const LocalSqlDatabase* database, int documents, long long& done,
                                           IndexedDocuments* indexed, Errorable* error)
{
    done = 0;
    SqlSession* session = SqlSession::get(database, error);
    const NetSqlDatabase* model = database->base_modele();
    if (!session || !model)
        return failIndex(error, QStringLiteral("no open database"));
    bool exists = false;
    if (!knownIndex(session, exists, error))
        return false;
    // The marks stay in place without an index; the filling of a new one clears them.
    if (!exists)
        return true;
    // Looked at without the write lock: most of the time, nothing.
    {
        QSqlQuery* any =
            session->prepared(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + TO_INDEX_TABLE + QLatin1Char(')'), error);
        if (!any || !SqlSession::exec(any, error, QStringLiteral("full-text index marks")))
            return false;
        const bool marked = any->next() && any->value(0).toBool();
        any->finish();
        if (!marked)
            return true;
    }
    TransactionSqlToken token(database, QStringLiteral("keyword index of texts written elsewhere"));
    if (!token.isActive())
        return failIndex(error, QStringLiteral("no transaction"));
    // The marks are all read and the query finished before the loop deletes from the same table,
    // so no read is open on rows being removed.
    QVector<QPair<DocumentID::TypeDocument, long long>> marks;
    {
        QSqlQuery* read = session->prepared(
            QStringLiteral("SELECT type, document FROM ") + TO_INDEX_TABLE + QStringLiteral(" LIMIT ?"), error);
        if (!read)
            return false;
        const QueryFinisher finisher(read);
        read->bindValue(0, documents);
        if (!SqlSession::exec(read, error, QStringLiteral("full-text index marks")))
            return false;
        while (read->next())
            marks.append(qMakePair(DocumentID::TypeDocument(read->value(0).toInt()), read->value(1).toLongLong()));
    }
    const QList<DocumentID::TypeDocument> types = model->documentInfos().types();
    // Told once committed.
    IndexedDocuments rewritten;
    // Bounds how long the transaction is held: other writers of the file wait while it lasts.
    QElapsedTimer part;
    part.start();
    for (const auto& mark : qAsConst(marks)) {
        // A type the model no longer indexes: its mark only goes.
        if (types.contains(mark.first) && !fieldsOfType(session, mark.first).isEmpty()) {
            SqlSession::PendingFullText entry;
            entry.type = mark.first;
            entry.documentId = mark.second;
            if (!rewriteDocument(session, entry, error))
                return false;
            rewritten[model->documentDef(mark.first)->mainTable()->name()].append(mark.second);
        }
        // In the same transaction as the index row, so a mark never goes without its document
        // having been rewritten, and a failure leaves both as they were.
        QSqlQuery* remove = session->prepared(QStringLiteral("DELETE FROM ") + TO_INDEX_TABLE
                                                  + QStringLiteral(" WHERE type = ? AND document = ?"),
                                              error);
        if (!remove)
            return false;
        remove->bindValue(0, mark.first);
        remove->bindValue(1, mark.second);
        if (!SqlSession::exec(remove, error, QStringLiteral("full-text index marks")))
            return false;
        ++done;
        // Tested after a mark is handled, so each batch advances by at least one however slow the
        // document. With 100 marks read and the time used up after 40, `done` is 40 and the other
        // 60 stay marked.
        if (part.elapsed() >= PART_MS)
            break;
    }
    if (!token.commit(error)) {
        // Nothing was kept, so the count gathered in the loop must not be reported as work done.
        done = 0;
        return false;
    }
    // Adds to what earlier batches put in the caller's map instead of replacing it. A null
    // `indexed` ends the loop at once.
    for (auto documents = rewritten.constBegin(); indexed && documents != rewritten.constEnd(); ++documents)
        (*indexed)[documents.key()] += *documents;
    return true;
}
