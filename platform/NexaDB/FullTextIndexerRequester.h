#pragma once
#include "DocumentID.h"
#include "TriggerFamily.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class DocumentDef;
class Errorable;
class Field;
class LocalSqlDatabase;
class NetSqlDatabase;
class NetSqlTable;
class QSqlDatabase;
class SqlSession;

// The keyword search's full-text index, and text shared with the requests generated for the
// server.
//
// Index: the SQLite FTS5 table "system_fts_index" (trigram tokenizer, so any fragment of 3
// characters or more is found through the index) in the project database, one row per
// document whose type has searchable fields: its rowid is rowIdOf(type, id), its one column
// the document's searchable values (main row, then every language's localized row), folded
// (KeywordFolding: case and accents left out), joined by a unit separator (U+001F, written as a
// space inside a value) so that no fragment spans two values. Every row write and removal of
// the record layer (NetSqlRecord) refreshes the document's row in the same transaction, once per
// document when the transaction commits (refreshDocument); updateSchema() creates and fills the
// index of a database that has none, and makes it again when it was made with another folding.
//
// Search: the text is folded the same way (so "echarpe" finds "Écharpe"); fragments of 3
// characters or more are matched as one FTS5 phrase (quotes doubled, bound: operators are plain
// text); shorter ones, and texts holding a NUL, by instr() over the indexed text. Both mean: a
// searchable value contains the text, ignoring case and accents. The lists show the values as
// stored.
class FullTextIndexerRequester
{
public:
    // Where a document id goes in generated server text; the server writes the id there as an
    // integer (see php/PrecompiledSql.php).
    static const QString PATTERN_IdDoc; // "{{id_doc}}"
    static const QString TABLE_NAME;    // "system_fts_index"
    static const QString COLUMN_TEXT;   // "doc_text"
    // The name under which the file records the folding its index was made with
    // (LocalSqlDatabase::readFileState).
    static const QString FOLDING_STATE; // "keyword_index_folding"

    // The searchable columns of a type: the definition's label fields and the fields marked
    // for full-text indexing, of its main and localized tables; when there are none, every
    // text column of both except the framework's own.
    static QList<const Field*> searchableFields(const DocumentDef* definition);

    // Index rowid of a document: the type in the bits above 40, the SQL id below.
    static qint64 rowIdOf(DocumentID::TypeDocument type, long long sqlId);
    static qint64 firstRowIdOf(DocumentID::TypeDocument type) { return rowIdOf(type, 0); }
    static qint64 endRowIdOf(DocumentID::TypeDocument type) { return rowIdOf(type + 1, 0); }
    // What the index holds of a text and what a search looks for (KeywordFolding::fold): case and
    // accents left out, the separator as a space.
    static QString foldText(const QString& text);

    // Told how far a filling of the whole index is, on the thread that fills it: documents
    // indexed and in all, from (0, total) to (total, total), at most every PROGRESS_STEP
    // documents, then (0, 0) while it commits. Inside a long work (its connection stopped with
    // it, SqliteQueryMultiThread::stopWithLongWork), (done, 0) when FTS5 has spent BUSY_AFTER_MS
    // in one document (writing out and merging the terms it keeps in memory), and the count
    // again at the next document. One handler for the process (none: nothing told), unless a
    // filling is given its own. A filling stops when the long work it is part of is asked to
    // (LongWork::requestStop): it fails, its transaction rolled back.
    using ProgressHandler = std::function<void(long long done, long long total)>;
    static constexpr int PROGRESS_STEP = 500;
    static constexpr int BUSY_AFTER_MS = 80;
    static void setProgressHandler(ProgressHandler handler);
    // Creates the index when the database has none, or has one made with another folding, and
    // fills it from every document, on the calling thread's connection (inside the caller's
    // transaction when one is open). True when the index exists afterwards; `built` (when given)
    // tells whether it was made now.
    // `progress`, when given, is told how far the filling is instead of the process's handler.
    static bool ensureIndex(const LocalSqlDatabase* database, Errorable* error = nullptr, bool* built = nullptr,
                            const ProgressHandler& progress = ProgressHandler());
    // Whether the calling thread's connection has seen the index (in an ensureIndex outside any
    // transaction) and has no document pending: a keyword search then needs no ensureIndex,
    // whose transaction would wait for a writer's lock on the GUI thread.
    static bool isIndexReady(const LocalSqlDatabase* database);
    // Whether the database has the index (read on the calling thread's connection).
    static bool hasIndex(const LocalSqlDatabase* database, bool& exists, Errorable* error = nullptr);
    // Whether the database has the index made with this version's folding (KeywordFolding::VERSION,
    // kept in the file beside the index); one made with another is rebuilt by ensureIndex.
    static bool isIndexCurrent(const LocalSqlDatabase* database, bool& current, Errorable* error = nullptr);
    // Drops and rebuilds the whole index, in one transaction.
    static bool rebuildIndex(const LocalSqlDatabase* database, Errorable* error = nullptr);

    // The type of the documents whose rows `table` holds, for the index: -1 when the table is
    // not the main or localized table of a type with searchable fields.
    static DocumentID::TypeDocument indexedTypeOf(SqlSession* session, const NetSqlTable* table);
    // The document a row of `table` belongs to, for the index: type -1 when the table is not
    // the main or localized table of a type with searchable fields. `values` are the row's
    // values when known (the localized row's key to its document is read otherwise).
    struct IndexedRow
    {
        DocumentID::TypeDocument type = -1;
        long long documentId = -1;
        bool mainRow = false;
    };
    static bool indexedRowOf(SqlSession* session, const NetSqlTable* table, long long rowId,
                             const QMap<QString, QVariant>& values, IndexedRow& row, Errorable* error);
    // Whether a change of these fields of `table` changes what the index holds.
    static bool touchesIndex(const NetSqlTable* table, const QList<QString>& changedFields);
    // Rewrites the index row of the document of `row` from what the database holds (none
    // when the document is gone); nothing when the database has no index. Inside a
    // transaction of the tokens (TransactionSqlToken) the rewrite waits for the outermost
    // commit (flushPending): once per document, however many of its rows the transaction
    // writes, and no index write inside the savepoints of the nested saves (each savepoint
    // would make FTS5 write its pending terms out as a new segment). Outside one, at once.
    static bool refreshDocument(SqlSession* session, const IndexedRow& row, Errorable* error);
    // Removes every row of the index (nothing when the database has none).
    static bool clearIndex(SqlSession* session, Errorable* error);
    // Gives a document pending in the current transaction the text of its index row, for a
    // saver that wrote every row the document has: `localized` are its localized rows' values
    // in row id order. The rewrite then does not read the document back.
    static void setPendingText(SqlSession* session, DocumentID::TypeDocument type, long long documentId,
                               const QMap<QString, QVariant>& main, const QList<const QMap<QString, QVariant>*>& localized);
    // Rewrites the index rows of the pending documents in the current transaction. When that
    // is nested, a rollback of it or of an enclosing token makes them pending again. Run by
    // TransactionSqlToken before its outermost commit (and between nested saves when many are
    // pending), and before a keyword search (ensureIndex); a long work runs it itself before its
    // commit, told of the documents rewritten and in all (`progress`, when given).
    static bool flushPending(SqlSession* session, Errorable* error, const ProgressHandler& progress = ProgressHandler());
    // After a token's rollback: an outermost one drops the pending documents (their rows and
    // index rows are both as before), a nested one keeps them pending, read back from the
    // database (a text given may describe rows now undone).
    static void afterRollback(SqlSession* session, bool outermost);

    // Texts another program writes. The file's triggers (plain SQL, any SQLite program runs them)
    // name in TO_INDEX_TABLE each document whose indexed texts an insert, update or removal
    // changed; this program's connections take their own marks off at once (connectionTriggers(),
    // as each write of theirs rewrites its document's index row). The documents left marked are
    // indexed again from their rows by indexMarked(): at the opening, and by the watcher while the
    // project is open (OutsideWritesWatcher).
    static const QString TO_INDEX_TABLE; // "system_fts_index_to_make": (type, document)
    // Makes TO_INDEX_TABLE and the marking triggers of `model`'s indexed types where missing or
    // of another statement, in the transaction open on `db`; false with `problem` on a failure.
    static bool updateMarkTriggers(const QSqlDatabase& db, const NetSqlDatabase* model, QString* problem);
    // The statement giving a connection of this program the temporary trigger taking its own
    // marks off; for once TO_INDEX_TABLE exists.
    static QStringList connectionTriggers();
    // The keyword index's trigger family: documents named in TO_INDEX_TABLE, indexed again by the
    // pass (indexMarked()).
    static TriggerFamily markFamily(const NetSqlDatabase* model);
    // Whether documents are marked (a cheap test); false with `problem` on a failure.
    static bool hasMarked(const QSqlDatabase& db, bool& marked, QString* problem);
    // The documents indexed again by indexMarked(), by the main table holding them (logical name).
    using IndexedDocuments = QHash<QString, QVector<long long>>;
    // Indexes again, on the calling thread's connection and in a transaction of its own, at most
    // `documents` marked documents (or as many as take about PART_MS), and takes their marks off;
    // `indexed` (when given) is told the documents once committed. Nothing while the database has no index (its
    // building indexes every document and takes every mark off). `done` counts the documents.
    static constexpr int PART_MS = 150;
    static bool indexMarked(const LocalSqlDatabase* database, int documents, long long& done, IndexedDocuments* indexed,
                            Errorable* error);
};
