#pragma once
#include "TriggerFamily.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <mutex>
#include <thread>

class LocalSqlDatabase;
class NetSqlTableLocalized;
class QThread;

// The watcher of the writes another program makes to the project's file while it is open.
//
// Owns: a thread of its own and that thread's connection to the file (closed when it ends). It
// owns no mark: the file's triggers (the trigger families: sort keys, change marks, the keyword
// index's marks) name what another program wrote, this program's connections take their own
// marks off, and the watcher turns the marks left into what the program would have made itself.
//
// Runs: every LOOK_EVERY_MS, a pass on its thread, through each family's own (TriggerFamily::
// pass), in the order given: the sort keys of the rows marked (SortKeys::makeMarked), the change
// marks recorded for the next synchronisation (ChangeMarks::recordWhileOpen), the documents
// whose texts were written indexed again (FullTextIndexerRequester::indexMarked); each by parts
// of a short transaction of its own, so that the program's own writes never wait long; another
// program's write lock is waited for as a TransactionSqlToken waits.
//
// Promises: the windows are told of the rows a pass followed only once its keys, change log
// and index are as the rows (GlobalNexaDBEventDispatcher's tableDatasChanged, queued to the GUI
// thread), once per document's tables, under its main table's name: an open list reads its rows
// again, keeping the merchant's place. A part stopped or failed is whole or not there (its marks
// kept for the next pass). Stopped and joined when deleted, before the database closes: its
// waits for another program's write lock end then, and it tells nothing more.
class OutsideWritesWatcher
{
public:
    // Watches `families`, whose passes run in that order.
    OutsideWritesWatcher(const LocalSqlDatabase* database, const QList<TriggerFamily>& families);
    ~OutsideWritesWatcher();
    OutsideWritesWatcher(const OutsideWritesWatcher&) = delete;
    OutsideWritesWatcher& operator=(const OutsideWritesWatcher&) = delete;

    static constexpr int LOOK_EVERY_MS = 2000;
    static constexpr int ROWS_PER_PART = 2000;

private:
    void run();
    // One look at the file: the marks left turned into keys, log entries and index rows, and the
    // windows told.
    void pass();
    // Whether the watcher is asked to stop.
    bool stopping();
    // Tells the windows of the rows a pass followed, once per main table and its localized one:
    // every row of a table keyed, else the main rows written, their texts' among them.
    void noticeWritten(const TriggerFamily::Followed& followed);
    // The main rows of the localized rows `texts`, added to `owners`; false when one is gone or
    // on a failure.
    static bool ownersOf(const QSqlDatabase& db, const NetSqlTableLocalized* localized, QVector<long long> texts,
                         QVector<long long>& owners);

    const LocalSqlDatabase* mDatabase;
    QList<TriggerFamily> mFamilies;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    // The watcher's thread once it runs, asked to stop with mStop.
    QThread* mQThread = nullptr;
    std::thread mThread;
};
