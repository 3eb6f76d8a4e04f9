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

#include <QString>

class Errorable;
class LocalSqlDatabase;
class SqlSession;

class TransactionSqlToken
{
public:
    explicit TransactionSqlToken(const LocalSqlDatabase* database, const QString& name = QString());
    // On the active database of the open project (LocalDatabaseGuiThread).
    explicit TransactionSqlToken(const QString& name = QString());
    ~TransactionSqlToken();
    TransactionSqlToken(const TransactionSqlToken&) = delete;
    TransactionSqlToken& operator=(const TransactionSqlToken&) = delete;

    // True from a successful begin until commit or rollback.
    bool isActive() const { return mActive; }
    // True when the token works inside an enclosing transaction.
    bool isNested() const { return mNested; }
    QString name() const { return mName; }

    // Keeps the changes (durable when outermost). False, with everything of the token
    // rolled back, when the token is not active or the commit fails.
    bool commit(Errorable* error = nullptr);
    // Undoes the token's changes; does nothing when not active.
    void rollback();

private:
    void begin();

    const LocalSqlDatabase* mDatabase;
    QString mName;
    QString mSavepoint;
    bool mActive = false;
    bool mNested = false;
    int mDepth = 0;
};
