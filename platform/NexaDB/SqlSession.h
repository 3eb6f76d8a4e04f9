#pragma once
// Per-thread state of one connection to a LocalSqlDatabase: prepared statements kept for
// reuse, the SQL texts of each table (built once from the schema), and the depth of nested
// TransactionSqlTokens. Internal to the document and record layer.
//
// A session belongs to the calling thread and lives as long as its connection: when the
// connection is closed or replaced, the next get() starts a fresh session.

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Database;
class Errorable;
class Field;
class LocalSqlDatabase;
class NetSqlTable;
class QSqlRecord;
class Table;

// SQL of one table, built once per session.
class TableSqlInfo
{
public:
    explicit TableSqlInfo(const Table* table);

    const Table* table;
    QString sqlName;
    QVector<const Field*> fields;      // declaration order
    QStringList columns;               // SQL names, same order
    int idIndex = -1;                  // row id column (-1 when none)
    QString selectList;                // "t.c1, t.c2, ..." in field order
    QString insertSql;                 // every column but the id, in field order
    QString selectByIdSql;
    QString deleteByIdSql;

    // Index of a field by logical name (-1 when absent).
    int indexOf(const QString& fieldName) const { return mIndexByName.value(fieldName, -1); }
    // Index of a result column: "table__name" alias, SQL column name or logical name.
    int indexOfColumn(const QString& columnName) const;
    // "UPDATE ... SET" the fields flagged in `mask` ('1' per field, id excluded) "WHERE id = ?".
    const QString& updateSql(const QByteArray& mask);
    // Further SQL texts of the table, built once by their users, by purpose.
    QHash<QString, QString> statements;
    // Statements of the session prepared from insertSql, and from the change log's upsert
    // (ChangeLogWriter) for that table, kept here by their users: looking a long text up in
    // the session's statements for every row costs as much as a short statement.
    QSqlQuery* insertQuery = nullptr;
    QSqlQuery* upsertQuery = nullptr;

private:
    QHash<QString, int> mIndexByName;
    QHash<QString, int> mIndexByColumn;
    QHash<QByteArray, QString> mUpdateSql;
};

class SqlSession
{
public:
    // The calling thread's session for `database`; null (error set) when it has no open connection.
    static SqlSession* get(const LocalSqlDatabase* database, Errorable* error = nullptr);
    // Drops every session of the calling thread (their statements are finalized).
    static void clearCurrentThread();

    ~SqlSession();

    const LocalSqlDatabase* database() const { return mDatabase; }
    // A statement prepared once for this text and reused; null when it cannot be prepared.
    QSqlQuery* prepared(const QString& sql, Errorable* error = nullptr);
    // The same for texts that may each be run for a while only (a list's filters): the last
    // RECENT_STATEMENTS texts keep their statement, the oldest is finalized.
    static const int RECENT_STATEMENTS = 32;
    QSqlQuery* preparedRecent(const QString& sql, Errorable* error = nullptr);
    // Runs a prepared statement; on failure records the driver's message and returns false.
    static bool exec(QSqlQuery* query, Errorable* error, const QString& context);
    // Prepares `sql` (prepared()), binds `values` by position and runs it (exec()): the
    // statement run, or null with the error recorded.
    QSqlQuery* execPrepared(const QString& sql, const QVariantList& values, Errorable* error, const QString& context);
    // Runs a prepared statement that reads rows, `values` bound by position (parameters past
    // them NULL), and gives `onRow` each row's values as Qt's SQLite driver reads them
    // (integers as qlonglong, reals as double, texts as QString, blobs as QByteArray, NULL as
    // a null QString) and `names` its columns' names. On SQLite the statement runs through its
    // handle, without Qt copying each value bound and read, and is reset after (no lock kept).
    // False with the error recorded when it fails.
    static bool readRows(QSqlQuery* query, const QVariantList& values,
                         const std::function<void(const QVector<QVariant>&)>& onRow, Errorable* error,
                         QStringList* names = nullptr);
    TableSqlInfo* tableInfo(const Table* table);
    // The model's change-log table (null when the model has none).
    const Table* changeLogTable(const Table* anyTable);

    int transactionDepth = 0;
    // Depth of the open WholeOrNothing token (0: none), and whether a token nested in it
    // rolled back.
    int wholeDepth = 0;
    bool wholeFailed = false;
    // The outermost token's transaction holds the row that makes the file's change marks skip
    // its writes (ChangeMarks::beginOwnWrites()).
    bool ownWrites = false;
    // The change log's highest sequence while this connection's transaction holds the write
    // lock (ChangeLogWriter); -1 when to be read again.
    long long changeLogSequence = -1;

    // Completion actions of the open transaction (TransactionSqlToken::whenFinished), each
    // tied to the depth of the token its rollback undoes.
    struct CompletionAction
    {
        int depth = 0;
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void()> onCommit;
        std::function<void()> onRollback;
    };
    QList<CompletionAction> completionActions;

    // The keyword search's index (FullTextIndexerRequester): whether this connection saw it
    // exist, and the documents whose index row is rewritten before the outermost token
    // commits, in the order they were first changed (position by index rowid).
    struct PendingFullText
    {
        int type = -1;
        long long documentId = -1;
        bool hasText = false; // the saver's text, else read from the database
        QString text;
    };
    bool fullTextIndexSeen = false;
    QVector<PendingFullText> fullTextPending;
    QHash<qint64, int> fullTextPendingByRow;
    // The indexed type of a main or localized table (-1: none), the searchable fields of a type.
    QHash<const Table*, int> fullTextTypeOfTable;
    QHash<int, QList<const Field*>> fullTextFields;

private:
    explicit SqlSession(const LocalSqlDatabase* database, QSqlDriver* driver);
    static void reportError(Errorable* error, const QString& message);
    friend class SqlSessionRegistry;

    const LocalSqlDatabase* mDatabase;
    QPointer<QSqlDriver> mDriver;
    QString mConnectionName;
    QHash<QString, QSqlQuery*> mQueries;
    QHash<QString, QSqlQuery*> mRecentQueries;
    QList<QString> mRecentOrder; // most recently used last
    QHash<const Table*, TableSqlInfo*> mTables;
    QHash<const Database*, const Table*> mChangeLogTables;
};

// Resets a query that read rows so it holds no read snapshot once the reader is done.
class QueryFinisher
{
public:
    explicit QueryFinisher(QSqlQuery* query) : mQuery(query) {}
    ~QueryFinisher() { if (mQuery) mQuery->finish(); }
    QueryFinisher(const QueryFinisher&) = delete;
    QueryFinisher& operator=(const QueryFinisher&) = delete;

private:
    QSqlQuery* mQuery;
};
