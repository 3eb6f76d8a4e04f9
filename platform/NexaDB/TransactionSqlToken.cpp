#include "TransactionSqlToken.h"

#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LogUtils.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"

#include <QSqlQuery>

#include <sqlite3.h>

static bool runStatement(SqlSession* session, const QString& sql, Errorable* error)
{
    QSqlQuery* query = session->prepared(sql, error);
    return query && SqlSession::exec(query, error, sql);
}

// Pending full-text index rows written between two nested saves once they are this many.
static const int PENDING_FULL_TEXT_BATCH = 1000;

static bool isLive(const SqlSession::CompletionAction& action)
{
    return !action.hasContext || action.context;
}

// Takes the session's completion actions of tokens at `depth` or deeper.
static QList<SqlSession::CompletionAction> takeActions(SqlSession* session, int depth)
{
    QList<SqlSession::CompletionAction> taken;
    QList<SqlSession::CompletionAction> kept;
    for (const SqlSession::CompletionAction& action : qAsConst(session->completionActions))
        (action.depth >= depth ? taken : kept).append(action);
    session->completionActions = kept;
    return taken;
}

void TransactionSqlToken::whenFinished(const LocalSqlDatabase* database, const QObject* context,
                                       std::function<void()> onCommit, std::function<void()> onRollback)
{
    SqlSession* session = SqlSession::get(database);
    if (!session || session->transactionDepth == 0) {
        if (onCommit)
            onCommit();
        return;
    }
    SqlSession::CompletionAction action;
    action.depth = session->transactionDepth;
    action.hasContext = context != nullptr;
    action.context = const_cast<QObject*>(context);
    action.onCommit = std::move(onCommit);
    action.onRollback = std::move(onRollback);
    session->completionActions.append(action);
}

TransactionSqlToken::TransactionSqlToken(const LocalSqlDatabase* database, const QString& name, Mode mode)
    : mDatabase(database)
    , mName(name)
{
    begin(mode);
}

void TransactionSqlToken::begin(Mode mode)
{
    SqlSession* session = SqlSession::get(mDatabase);
    if (!session)
        return;
    mDepth = session->transactionDepth + 1;
    if (session->wholeDepth > 0) {
        // Inside a WholeOrNothing token: its fate is this token's.
        mNested = true;
        mWithoutSavepoint = true;
        mActive = true;
        session->transactionDepth = mDepth;
        return;
    }
    if (session->transactionDepth == 0) {
        // IMMEDIATE takes the write lock now (waiting on the busy timeout) instead of failing
        // later when a reader upgrades. A transaction begun outside the tokens makes this
        // fail; the token then nests in it through a savepoint.
        QSqlQuery* begin = session->prepared(QStringLiteral("BEGIN IMMEDIATE"));
        mActive = begin && begin->exec();
    }
    if (!mActive) {
        mNested = true;
        mSavepoint = QStringLiteral("tm_token_%1").arg(mDepth);
        mActive = runStatement(session, QStringLiteral("SAVEPOINT ") + mSavepoint, nullptr);
    }
    if (mActive) {
        session->transactionDepth = mDepth;
        if (mode == WholeOrNothing) {
            mWhole = true;
            session->wholeDepth = mDepth;
            session->wholeFailed = false;
        }
    } else {
        LOG_STREAM(2) << "can't begin transaction " << mName;
    }
}

TransactionSqlToken::~TransactionSqlToken()
{
    if (mActive)
        rollback();
}

bool TransactionSqlToken::commit(Errorable* error)
{
    if (!mActive) {
        if (error)
            error->setError(QStringLiteral("transaction not active"));
        return false;
    }
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session) {
        mActive = false;
        return false;
    }
    if ((mWhole || mWithoutSavepoint) && session->wholeFailed) {
        if (error)
            error->setError(QStringLiteral("transaction %1: a part of it failed, nothing is kept").arg(mName));
        rollback();
        return false;
    }
    // The full-text index rows of the documents the transaction wrote, once each.
    if (mDepth == 1 && !FullTextIndexerRequester::flushPending(session, error)) {
        rollback();
        return false;
    }
    const QString sql = mNested ? QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint : QStringLiteral("COMMIT");
    if (!mWithoutSavepoint && !runStatement(session, sql, error)) {
        rollback();
        return false;
    }
    if (mWhole)
        session->wholeDepth = 0;
    mActive = false;
    session->transactionDepth = mDepth - 1;
    if (session->transactionDepth > 0) {
        // Released into the enclosing token: its fate decides.
        for (SqlSession::CompletionAction& action : session->completionActions) {
            if (action.depth >= mDepth)
                action.depth = mDepth - 1;
        }
        // Between the saves of a long transaction, outside any savepoint: a batch of index rows
        // at a time keeps the pending documents few. What fails here fails again at the commit.
        if (session->transactionDepth == 1 && session->fullTextPending.size() >= PENDING_FULL_TEXT_BATCH) {
            Errorable indexError;
            if (!FullTextIndexerRequester::flushPending(session, &indexError))
                LOG_STREAM(Errorable::failureLevel())
                    << "full-text index rows of transaction " << mName << ": " << indexError.errorMessage();
        }
        return true;
    }
    // Outermost (or inside a transaction begun outside the tokens, whose end is not seen).
    session->changeLogSequence = -1;
    for (const SqlSession::CompletionAction& action : takeActions(session, 0)) {
        if (action.onCommit && isLive(action))
            action.onCommit();
    }
    return true;
}

void TransactionSqlToken::rollback()
{
    if (!mActive)
        return;
    mActive = false;
    SqlSession* session = SqlSession::get(mDatabase);
    if (!session)
        return;
    bool done = true;
    if (mWithoutSavepoint) {
        // Undone with the WholeOrNothing token, which can't commit now.
        session->wholeFailed = true;
    } else if (mNested) {
        done = runStatement(session, QStringLiteral("ROLLBACK TO SAVEPOINT ") + mSavepoint, nullptr)
            && runStatement(session, QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint, nullptr);
    } else if (sqlite3* handle = SqliteQueryMultiThread::handle(SqliteQueryMultiThread::connection(mDatabase));
               handle && sqlite3_get_autocommit(handle)) {
        // Already undone by SQLite: a write it interrupted (a stop) rolls its transaction back.
        LOG_STREAM(1) << "transaction " << mName << " rolled back by SQLite";
    } else {
        done = runStatement(session, QStringLiteral("ROLLBACK"), nullptr);
    }
    // After a stop, SQLite refuses the statements of the interrupted work: the outermost
    // transaction's rollback undoes it.
    if (!done)
        LOG_STREAM(Errorable::failureLevel()) << "can't roll back transaction " << mName;
    if (mWhole) {
        session->wholeDepth = 0;
        session->wholeFailed = false;
    }
    session->changeLogSequence = -1;
    session->transactionDepth = mDepth - 1;
    const QList<SqlSession::CompletionAction> undone = takeActions(session, mDepth);
    for (int i = undone.size() - 1; i >= 0; --i) {
        const SqlSession::CompletionAction& action = undone.at(i);
        if (action.onRollback && isLive(action))
            action.onRollback();
    }
    FullTextIndexerRequester::afterRollback(session, mDepth == 1);
}
