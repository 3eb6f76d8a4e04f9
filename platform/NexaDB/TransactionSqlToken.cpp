#include "TransactionSqlToken.h"

#include "ChangeMarks.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

static bool runStatement(SqlSession* session, const QString& sql, Errorable* error)
{
    QSqlQuery* query = session->prepared(sql, error);
    return query && SqlSession::exec(query, error, sql);
}

// Pending full-text index rows written between two nested saves once they are this many.
static const int PENDING_FULL_TEXT_BATCH = 1000;

// On the GUI thread, a try for the write lock waits this long at most: the window is painted
// between two tries.
static const int GUI_LOCK_TRY_MS = 50;
// A try of the worker that waits for the lock meanwhile: how soon it sees a Stop.
static const int WORKER_LOCK_TRY_MS = 100;

// Whether the last outermost token of the thread did not begin for another program's lock.
static thread_local bool tLastLockedElsewhere = false;

static QAtomicInt& lockWait()
{
    static QAtomicInt ms(20000);
    return ms;
}

static bool isBusy(const QSqlQuery* query)
{
    return (query->lastError().nativeErrorCode().toInt() & 0xff) == SQLITE_BUSY;
}

// Waits, on a connection of the calling thread's own, until the write lock of the file is free
// (true), the deadline passes or the long work is asked to stop (false). A file it can't open or
// lock for another reason is left to the caller's own try, which says why.
static bool waitForWriteLock(const QString& filePath, const QDeadlineTimer& deadline)
{
    sqlite3* db = nullptr;
    bool free = true;
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, WORKER_LOCK_TRY_MS);
        free = false;
        while (!free && !LongWork::stopRequested() && !deadline.hasExpired()) {
            const int result = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (result == SQLITE_OK)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            free = (result & 0xff) != SQLITE_BUSY;
        }
    }
    sqlite3_close(db);
    return free;
}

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
    sqlite3* handle = session->transactionDepth == 0
        ? SqliteQueryMultiThread::handle(SqliteQueryMultiThread::connection(mDatabase))
        : nullptr;
    // Outermost, unless in a transaction begun outside the tokens.
    if (handle && sqlite3_get_autocommit(handle)) {
        // Out of any transaction: copies of the file's triggers made again are not rolled back.
        SqliteQueryMultiThread::followFileTriggers(mDatabase);
        // IMMEDIATE takes the write lock now instead of failing later when a reader upgrades.
        // A lock held elsewhere is no reason to try a savepoint: it would wait again at its
        // first write.
        mActive = beginImmediate(session, handle);
        tLastLockedElsewhere = mLockedElsewhere;
        // The file's change marks leave the transaction's writes alone.
        session->ownWrites = mActive && mDatabase->skipsOwnWrites() && ChangeMarks::beginOwnWrites(session);
        if (!mActive) {
            if (!mLockedElsewhere && !Errorable::stopAsked())
                LOG_STREAM(2) << "can't begin transaction " << mName;
            return;
        }
    } else {
        // Inside a token, or in a transaction begun outside the tokens: a savepoint in it.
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

bool TransactionSqlToken::beginImmediate(SqlSession* session, sqlite3* handle)
{
    QSqlQuery* begin = session->prepared(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begin)
        return false;
    const QCoreApplication* application = QCoreApplication::instance();
    const bool guiThread = application && QThread::currentThread() == application->thread();
    // Short tries: the GUI thread's window is painted between them, a worker's work sees a stop.
    sqlite3_busy_timeout(handle, guiThread ? GUI_LOCK_TRY_MS : WORKER_LOCK_TRY_MS);
    const auto restore = qScopeGuard([handle] { sqlite3_busy_timeout(handle, SqliteQueryMultiThread::BUSY_TIMEOUT_MS); });
    if (begin->exec())
        return true;
    if (!isBusy(begin))
        return false;
    if (!guiThread) {
        // Away from the GUI thread, as long as the busy timeout, unless the work is stopped.
        const QDeadlineTimer deadline(SqliteQueryMultiThread::BUSY_TIMEOUT_MS);
        while (!Errorable::stopAsked() && !deadline.hasExpired()) {
            if (begin->exec())
                return true;
            if (!isBusy(begin))
                return false;
        }
        mLockedElsewhere = !Errorable::stopAsked();
        LOG_STREAM(1) << "transaction " << (mName.isEmpty() ? QStringLiteral("of a save") : mName) << " not begun: "
                      << (mLockedElsewhere ? "another program kept the write lock of the file for "
                                           : "its work was stopped while another program held the write lock, after ")
                      << SqliteQueryMultiThread::BUSY_TIMEOUT_MS - deadline.remainingTime() << " ms";
        return false;
    }
    // Between the GUI thread's tries a worker waits for the lock under the long work's box.
    // One box and one Stop for the whole wait.
    const LongWork::Sequence sequence;
    const QDeadlineTimer deadline(lockWaitMs());
    QElapsedTimer waited;
    waited.start();
    const QString filePath = mDatabase->filePath();
    LOG_STREAM(1) << "transaction " << (mName.isEmpty() ? QStringLiteral("of a save") : mName) << ": another program holds the write lock of " << filePath
                  << ", waited for up to " << lockWaitMs() << " ms";
    for (;;) {
        const bool free = LongWork::run(
            tr("Saving"),
            tr("Another program is writing the project's file: the save waits for it to finish...\n\nNothing is "
               "lost meanwhile. Stop leaves your changes as they are, not saved."),
            [&filePath, &deadline](const LongWork::Progress&) { return waitForWriteLock(filePath, deadline); });
        if (free && begin->exec()) {
            LOG_STREAM(1) << "transaction " << (mName.isEmpty() ? QStringLiteral("of a save") : mName) << ": write lock taken after " << waited.elapsed() << " ms";
            return true;
        }
        if (free && !isBusy(begin))
            return false;
        if (LongWork::stopRequested() || deadline.hasExpired())
            break;
    }
    mLockedElsewhere = true;
    LOG_STREAM(1) << "transaction " << (mName.isEmpty() ? QStringLiteral("of a save") : mName) << " not begun: "
                  << (LongWork::stopRequested() ? "the wait for another program's write lock was stopped after "
                                                : "another program kept the write lock for ")
                  << waited.elapsed() << " ms";
    return false;
}

QString TransactionSqlToken::failure() const
{
    return mLockedElsewhere ? lockedElsewhereMessage() : QStringLiteral("can't begin a transaction");
}

QString TransactionSqlToken::lockedElsewhereMessage()
{
    return tr("Another program is writing the project's file: nothing was saved, and nothing was lost.");
}

QString TransactionSqlToken::explained(const QString& message)
{
    return tLastLockedElsewhere ? message + QStringLiteral("\n\n") + lockedElsewhereMessage() : message;
}

int TransactionSqlToken::lockWaitMs()
{
    return lockWait().loadAcquire();
}

void TransactionSqlToken::setLockWaitMs(int ms)
{
    lockWait().storeRelease(ms);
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
    // Never committed: another program's writes would go unmarked.
    if (!mNested && session->ownWrites && !ChangeMarks::endOwnWrites(session, error)) {
        rollback();
        return false;
    }
    if (!mNested)
        session->ownWrites = false;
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
    sqlite3* handle = mWithoutSavepoint ? nullptr
                                        : SqliteQueryMultiThread::handle(SqliteQueryMultiThread::connection(mDatabase));
    if (mWithoutSavepoint) {
        // Undone with the WholeOrNothing token, which can't commit now.
        session->wholeFailed = true;
    } else if (handle && sqlite3_get_autocommit(handle)) {
        // Already undone by SQLite, savepoints and all: a write it interrupted (a stop) rolls its
        // whole transaction back. Nothing is left to roll back, and nothing half-written.
        LOG_STREAM(1) << "transaction " << mName << " rolled back by SQLite";
    } else if (mNested) {
        done = runStatement(session, QStringLiteral("ROLLBACK TO SAVEPOINT ") + mSavepoint, nullptr)
            && runStatement(session, QStringLiteral("RELEASE SAVEPOINT ") + mSavepoint, nullptr);
    } else {
        done = runStatement(session, QStringLiteral("ROLLBACK"), nullptr);
    }
    // After a stop, SQLite refuses the statements of the interrupted work: the outermost
    // transaction's rollback undoes it.
    if (!done && mNested && Errorable::stopAsked())
        LOG_STREAM(1) << "transaction " << mName << " stopped: rolled back with the transaction around it";
    else if (!done)
        LOG_STREAM(Errorable::failureLevel()) << "can't roll back transaction " << mName;
    if (mWhole) {
        session->wholeDepth = 0;
        session->wholeFailed = false;
    }
    if (!mNested)
        session->ownWrites = false;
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
