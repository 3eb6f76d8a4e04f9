/*
 * Runs a background loop that periodically lets each trigger family handle its marks, collects the
 * rows they followed and announces them to the windows. The owner's thread and the loop share the
 * stop flag and the thread pointer under mMutex, which is released during a pass so that the
 * destructor can interrupt it. Before an announcement, localized rows are traced back to their
 * main rows, so listeners hear of a document under one table name.
 */
#include "OutsideWritesWatcher.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "SqliteDialect.h"
#include "SqliteQueryMultiThread.h"

#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

// The thread starts during construction. mThread is declared last in the class, so the mutex, the
// condition and the flag exist before run() uses them.
OutsideWritesWatcher::OutsideWritesWatcher(const LocalSqlDatabase* database, const QList<TriggerFamily>& families)
    : mDatabase(database)
    , mFamilies(families)
    , mThread([this] { run(); })
{
}

OutsideWritesWatcher::~OutsideWritesWatcher()
{
    {
        // With flag and interruption set under one lock, a thread that has not yet published its
        // QThread still sees mStop at its first wait.
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
        // Its waits for another program's write lock end at once (Errorable::stopAsked()).
        if (mQThread)
            mQThread->requestInterruption();
    }
    mWake.notify_all();
    // run() uses the members until it returns, so they must outlive it.
    mThread.join();
}

void OutsideWritesWatcher::run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mQThread = QThread::currentThread();
    // The wait gives false on a timeout, which starts a pass, and true once mStop is set. The
    // first pass therefore comes one interval after the start, and each interval counts from the
    // end of the previous pass.
    while (!mWake.wait_for(lock, std::chrono::milliseconds(LOOK_EVERY_MS), [this] { return mStop; })) {
        lock.unlock();
        pass();
        lock.lock();
    }
    mQThread = nullptr;
    lock.unlock();
    SqlSession::clearCurrentThread();
    // Closed here because a Qt SQL connection may be used only from the thread that created it.
    SqliteQueryMultiThread::closeThreadConnexion(mDatabase);
}

void OutsideWritesWatcher::pass()
{
    const auto stop = [this] { return stopping(); };
    TriggerFamily::Followed followed;
    for (const TriggerFamily& family : qAsConst(mFamilies))
        family.pass(mDatabase, ROWS_PER_PART, stop, followed);
    // The windows follow once the keys, the change log and the index are as the rows (unless
    // the project is closing).
    if (!stopping() && mDatabase->isOpen())
        noticeWritten(followed);
}

bool OutsideWritesWatcher::stopping()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStop;
}

void OutsideWritesWatcher::noticeWritten(const TriggerFamily::Followed& followed)
{
    const NetSqlDatabase* model = mDatabase->base_modele();
    // A document's rows: those of its main table, and its texts (their ids, of its localized table).
    struct Family
    {
        bool whole = false;
        QVector<long long> ids;
        QVector<long long> texts;
        const NetSqlTableLocalized* localized = nullptr;
    };
    QHash<QString, Family> families;
    // Finds the entry of a table's document; the flag tells whether the ids are those of localized
    // rows. Without a model, each table counts as its own main table.
    const auto familyOf = [model, &families](const QString& table) -> std::pair<Family*, bool> {
        const auto* localized = model ? dynamic_cast<const NetSqlTableLocalized*>(model->getTable(table)) : nullptr;
        Family& family = families[localized ? localized->mainTableName() : table];
        if (localized)
            family.localized = localized;
        return {&family, localized != nullptr};
    };
    // A keyed row may move in any list sorted by its key: every row read again.
    for (const QString& table : followed.everyRow)
        familyOf(table).first->whole = true;
    for (const TriggerFamily::Rows& rows : followed.rows) {
        for (auto table = rows.constBegin(); table != rows.constEnd(); ++table) {
            const auto family = familyOf(table.key());
            // A set of exactly NOTICED_ROWS_MAX rows is still listed; one more turns the notice
            // into a whole-table one.
            if (table->size() > GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX)
                family.first->whole = true;
            else
                (family.second ? family.first->texts : family.first->ids) += *table;
        }
    }
    const QSqlDatabase db = SqliteQueryMultiThread::connection(mDatabase);
    GlobalNexaDBEventDispatcher* windows = GlobalNexaDBEventDispatcher::instance();
    for (auto family = families.begin(); family != families.end(); ++family) {
        // The texts' documents: all of them when one is gone (its document not known).
        if (!family->whole && !family->texts.isEmpty())
            family->whole = !ownersOf(db, family->localized, family->texts, family->ids);
        QVector<long long>& ids = family->ids;
        // A row and its text may both have been written: ids 7 and 3 with a text owned by 7 become
        // 3, 7.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // A whole table is announced with an empty list.
        windows->emit_tableDatasChanged(family.key(), family->whole ? QVector<long long>() : ids);
    }
}

bool OutsideWritesWatcher::ownersOf(const QSqlDatabase& db, const NetSqlTableLocalized* localized, QVector<long long> texts,
                                QVector<long long>& owners)
{
    const SqliteDialect dialect;
    // Duplicates must go before the count below: ids 4, 4 would find one row for two ids and look
    // like a missing text.
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    QSqlQuery query(db);
    const int chunk = 500;
    // 1200 texts are read as 500, 500 and 200.
    for (int from = 0; from < texts.size(); from += chunk) {
        QStringList ids;
        for (int i = from; i < qMin(from + chunk, texts.size()); ++i)
            ids << QString::number(texts.at(i));
        if (!query.exec(QStringLiteral("SELECT ") + dialect.quoted(localized->fieldMainId()->sqlName()) + QStringLiteral(" FROM ")
                        + dialect.quoted(localized->sqlName()) + QStringLiteral(" WHERE ")
                        + dialect.quoted(localized->fieldId()->sqlName()) + QStringLiteral(" IN (")
                        + ids.join(QLatin1Char(',')) + QLatin1Char(')')))
            return false;
        int found = 0;
        for (; query.next(); ++found)
            owners << query.value(0).toLongLong();
        // A deleted text no longer names its main row. Owners already added stay in the list, but
        // the caller then announces the whole table and ignores them.
        if (found < ids.size())
            return false;
    }
    query.finish();
    return true;
}
