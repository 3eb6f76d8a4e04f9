#pragma once
// Transaction guard on the calling thread's connection to a database: begins on
// construction, rolls back in its destructor unless commit() was called.
//
// Tokens nest: a token made while another is open on the same connection works on a
// SAVEPOINT, so its commit keeps its changes inside the outer transaction (only the
// outermost commit makes them durable) and its rollback undoes only its own changes.
// Tokens are scoped objects: an inner token ends before its outer one.
//
//   TransactionSqlToken token(database);
//   if (!a.saveAndMarkAsUpdated() || !b.saveAndMarkAsUpdated())
//       return false;            // both undone
//   return token.commit();
//
// Work outside the database that must share the transaction's fate (a file copied for a row
// it writes) registers completion actions with whenFinished().
//
// A user action that commits whole or not at all (an editor's save of many rows) opens its
// token WholeOrNothing: the tokens nested in it take no savepoint (a savepoint costs a copy
// of every page a save writes), and the rollback of any of them makes the whole token fail:
// its commit then rolls everything back. A nested save's failure leaves no half-written
// action either way.
//
// The outermost token takes the file's write lock. Held by another program, it is waited for
// in short tries: on a worker thread for as long as the busy timeout, unless its work is asked
// to stop; on the GUI thread up to lockWaitMs(), a worker waiting for it between two tries under
// the long work's box (LongWork), whose Stop ends the wait. A token that gave up for the lock is
// not active and tells lockedElsewhere().

#include <QCoreApplication>
#include <QString>

#include <functional>

class Errorable;
class LocalSqlDatabase;
class QObject;
class SqlSession;
struct sqlite3;

class TransactionSqlToken
{
    Q_DECLARE_TR_FUNCTIONS(TransactionSqlToken)

public:
    enum Mode { Savepoints, WholeOrNothing };

    explicit TransactionSqlToken(const LocalSqlDatabase* database, const QString& name = QString(),
                                 Mode mode = Savepoints);
    ~TransactionSqlToken();
    TransactionSqlToken(const TransactionSqlToken&) = delete;
    TransactionSqlToken& operator=(const TransactionSqlToken&) = delete;

    // True from a successful begin until commit or rollback.
    bool isActive() const { return mActive; }
    // True when the token works inside an enclosing transaction.
    bool isNested() const { return mNested; }
    QString name() const { return mName; }
    // True when the token did not begin because another program held the file's write lock
    // longer than the wait, or the merchant stopped the wait.
    bool lockedElsewhere() const { return mLockedElsewhere; }
    // Why the token is not active, for the error of the save that needed it.
    QString failure() const;
    // What the merchant is told when another program's write lock stopped a save.
    static QString lockedElsewhereMessage();
    // `message` (a save's failure told to the merchant), followed by lockedElsewhereMessage()
    // when the last outermost token of the calling thread did not begin for that reason.
    static QString explained(const QString& message);
    // How long an outermost token waits for another program's write lock (tests shorten it).
    static int lockWaitMs();
    static void setLockWaitMs(int ms);

    // Keeps the changes (durable when outermost). False, with everything of the token
    // rolled back, when the token is not active or the commit fails.
    bool commit(Errorable* error = nullptr);
    // Undoes the token's changes; does nothing when not active.
    void rollback();

    // Actions following the current transaction on the calling thread's connection to
    // `database`: `onCommit` runs once its changes are durable (the outermost token
    // committed), `onRollback` once they are undone (the token innermost now, or one
    // enclosing it, rolled back); rollback actions run in reverse order of registration.
    // Without an open token, `onCommit` runs at once. Neither runs once `context` (when
    // given) is destroyed. Either may be empty.
    static void whenFinished(const LocalSqlDatabase* database, const QObject* context, std::function<void()> onCommit,
                             std::function<void()> onRollback);

private:
    void begin(Mode mode);
    // BEGIN IMMEDIATE, waiting for another program's write lock as the class comment says.
    bool beginImmediate(SqlSession* session, sqlite3* handle);

    const LocalSqlDatabase* mDatabase;
    QString mName;
    QString mSavepoint;
    bool mActive = false;
    bool mNested = false;
    bool mLockedElsewhere = false;
    // Nested in a WholeOrNothing token: no savepoint of its own.
    bool mWithoutSavepoint = false;
    // The WholeOrNothing token of the session.
    bool mWhole = false;
    int mDepth = 0;
};
