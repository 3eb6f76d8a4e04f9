#pragma once
// Copies documents with the records tied to them.
//
// A copy takes the document's main row and, recursively, every row of the model's tables
// that points at a copied row by a foreign key: localized rows, child rows (combinations
// with their own localized, stock and relation rows, attached files...) and relation rows.
// Tables set with setExcludeTableFromParcours() are not walked (nor what hangs from them).
// The walk is the model's (ForeignKeyWalker): each row once, so a table's key to itself
// copies the rows below a copied row (the sub-categories of a category) and ends.
// Each copied row gets a new id, the foreign keys that pointed at a copied row point at
// its copy, and the columns the server owns (unique id, server id and version, import
// identity, creation and modification times) start afresh. Every row is written with its
// change entry for the next synchronisation, in one transaction per document: a copy that
// fails leaves nothing written.
//
// Many documents are copied set by set (duplicateDocs): the tables the walk reaches are known
// from the model, so each is copied for the whole set in a few statements, parents first: its
// rows found through the keys to the rows copied before, given new ids in a map of the ids (a
// temporary table), then written by one INSERT ... SELECT that points their keys at the copies.
// Each copy is the same as duplicateDoc() makes it (the copies of a set take unique ids that follow
// each other, each still a version 4 UUID as written); where the model has no parent-first order
// (a key to its own table, a cycle of keys), the documents are copied one by one.
//
// Works on the calling thread's connection (SqliteQueryMultiThread): a worker thread closes
// it with SqliteQueryMultiThread::closeThreadConnexion when it is done.
//
//   DocumentDuplicator duplicator(database);
//   duplicator.setExcludeTableFromParcours({model->getNsTable("order_row")});
//   duplicator.setFieldTextToChangeWhenCopy(nameField, tr("Copy (%1) of product %2"));
//   duplicator.initDuplication();
//   DocumentID copy;
//   if (duplicator.duplicateDoc(source, copy)) ...

#include "DocumentID.h"
#include "ErrorableCode.h"
#include "ForeignKeyWalker.h"

#include <QList>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

class Field;
class LocalSqlDatabase;
class NetSqlDatabase;
class NetSqlTable;
class Table;

class DocumentDuplicator
{
public:
    explicit DocumentDuplicator(const LocalSqlDatabase* database);

    // Tables whose rows are never copied (nulls are ignored).
    void setExcludeTableFromParcours(const QList<const Table*>& tables);
    // Tables of pending changes (rows without dependants) whose rows are copied only while they
    // wait to be sent: a row the server has acknowledged (it has a server version) is a change
    // already on its way for the source alone, which the copy must not take again.
    void setTablesCopiedUntilSent(const QList<const Table*>& tables);
    // The copies' value of `field` (a text column of a copied table) becomes
    // pattern.arg(n, original value): n is the first number from 1 that gives a value no row of
    // that table holds yet (in the same language for a localized table), so the copies of one
    // name are numbered 1, 2, 3... A value longer than the column loses the pattern's prefixes
    // the original holds (a copy of a copy), outermost first, never the words under them; when
    // it is still too long, it is cut with an ellipsis at its end.
    void setFieldTextToChangeWhenCopy(const Field* field, const QString& pattern);
    // The pattern of that field in the rows of each language (by language id), so that each
    // language's copy is named in its own words; a language left out takes the pattern above.
    void setFieldTextPatternsByLanguage(const QMap<long long, QString>& patterns) { mLanguagePatterns = patterns; }
    // Starts a run: forgets the ids of previous copies. False when there is no database.
    bool initDuplication();

    // Copies the document `source`; `copy` receives the copy's id. False (nothing written,
    // `copy` left invalid, the reason in lastError()) when the source cannot be read or a
    // write fails.
    bool duplicateDoc(const DocumentID& source, DocumentID& copy);
    // Copies the documents `sources` (of one type; an id given twice is copied once) in one
    // transaction, set by set. `copies` receives the copies' ids in the order of their sources;
    // the sources that no longer exist go to `missing`. False (nothing written, the reason in
    // lastError()) when a read or a write fails.
    bool duplicateDocs(const QList<DocumentID>& sources, QList<DocumentID>& copies, QList<DocumentID>& missing);
    // A document whose copy failed, and why: the failure's text (for the log), the table whose
    // rows could not be copied (null when it is no one table's) and the error that stopped it
    // (SQLite's code with it, see SqliteFailure).
    struct Failure
    {
        DocumentID source;
        QString reason;
        const Table* table = nullptr;
        ErrorableCode cause;
    };
    // The same, skipping the documents that can't be copied: when the set fails for another
    // reason than a stop, it is copied again one document at a time, each in a savepoint, and
    // those that fail go to `failed`. False (nothing written) only when the work was stopped
    // (`stopRequested`) or the transaction around it was lost.
    bool duplicateDocsSkippingFailures(const QList<DocumentID>& sources, QList<DocumentID>& copies,
                                       QList<DocumentID>& missing, QList<Failure>& failed,
                                       const std::function<bool()>& stopRequested);
    // The copies made since initDuplication(), in order.
    QList<DocumentID> duplicatedIds() const { return mDuplicatedIds; }
    QString lastError() const { return mLastError; }
    // What stopped the last failure (SQLite's code with it, see SqliteFailure).
    ErrorableCode lastCause() const { return mLastCause; }

private:
    // A table the walk from a document's main table reaches, the main table first, and the keys
    // by which its rows are reached (pointing at tables before it).
    struct PlannedTable
    {
        const NetSqlTable* table;
        QList<QPair<const Field*, int>> keys; // key, index of the table it points at
    };
    // The tables of a copy of `mainTable`'s documents, parents first; empty when there is no such
    // order (the documents are then copied one by one).
    QList<PlannedTable> plan(const NetSqlTable* mainTable);
    bool copyDoc(const DocumentID& source, DocumentID& copy);
    bool copyDocs(const QList<DocumentID>& sources, QList<DocumentID>& copies, QList<DocumentID>& missing);
    bool copyTableSet(const QList<PlannedTable>& tables, int index);
    bool renameCopies(const PlannedTable& planned, int index);
    bool collectRows(const NetSqlTable* mainTable, long long sourceId, QList<ForeignKeyWalker::Row>& rows);
    bool copyRows(const QList<ForeignKeyWalker::Row>& rows, long long& newMainId);
    // The SQL condition that a row `t` of `table` holds the name `text` (in the language `langId`,
    // by language when `byLanguage`), through its collation key when `keyed`.
    QString takenCondition(const NetSqlTable* table, bool byLanguage, const QString& text, const QString& langId, bool keyed) const;
    // The names a copy of `original` in the language `langId` takes, by number.
    std::function<QString(int)> copyNames(const QString& original, const QVariant& langId) const;
    // The key of mNextNumbers.
    static QString numbersKey(const NetSqlTable* table, const QVariant& langId, const QString& original);
    // `taken`: the texts given to copies not yet written, by language.
    QString changedText(const NetSqlTable* table, const QString& original, const QVariant& langId,
                        const QSet<QPair<long long, QString>>* taken = nullptr);
    bool fail(const QString& message, const ErrorableCode& cause = ErrorableCode());

    const LocalSqlDatabase* mDatabase = nullptr;
    QSet<const Table*> mExcluded;
    QSet<const Table*> mCopiedUntilSent;
    const Field* mFieldToChange = nullptr;
    QString mPattern;
    QMap<long long, QString> mLanguagePatterns;
    QList<DocumentID> mDuplicatedIds;
    // The number from which the names of further copies of a text are looked for (by table,
    // language and original text), in this run.
    QHash<QString, int> mNextNumbers;
    // The expression that matches a text each pattern made, by pattern.
    mutable QHash<QString, QRegularExpression> mPatternExpressions;
    QHash<const NetSqlTable*, QList<PlannedTable>> mPlans;
    QString mLastError;
    ErrorableCode mLastCause;
    // The table being copied when a copy failed.
    const Table* mFailedTable = nullptr;
};
