#include "ListIdReader.h"

#include <QScopedValueRollback>

#include "Errorable.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "SqlRowReader.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"

#include <QCollator>
#include <QCoreApplication>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QScopedValueRollback>
#include <QSqlQuery>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <list>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>

namespace {

// A benchmark's hook on the reading connections, and the read started last.
std::mutex gHookMutex;
std::function<void(sqlite3*, bool)> gConnectionHook;
std::shared_ptr<ListIdReader::Job> gLastStarted;

// Forgets the setup this thread's kept connection holds (the connection closing).
void forgetKeptSetup();

// A part of fewer rows gains less than its thread and connection cost.
std::atomic<long long> gRowsPerPart {ListIdReader::ROWS_PER_PART};

// The reading threads: each job runs on a thread of its own, so that the reads of different
// lists never wait for each other (a superseded read is cancelled by its list and stops at its
// next check). A thread done with its job waits for the next one with its connection open (a
// new connection's opening and its first statements cost milliseconds of every read); it closes
// it when the database closes (stop()), and ends after IDLE_SECONDS without a job. Ended threads
// are joined when the next job starts. At the program's end (shutDown(), as the application object
// goes, before any static) every job is cancelled and the threads are given a bounded time to end;
// the program never waits longer on one (a thread still in SQLite then is left to the process's
// end, with this object, which is never destroyed).
class Reader
{
public:
    static constexpr int IDLE_SECONDS = 60;
    // How long a wait looks at its job before it sleeps.
    static constexpr int SPIN_WAIT_US = 1000;
    // How long the program's end waits for the threads.
    static constexpr int END_WAIT_MS = 2000;

    void shutDown()
    {
        std::list<Worker> ended;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            if (mStopping)
                return;
            mStopping = true;
            for (const ListIdReader::Handle& job : mRunning)
                job->cancelled = true;
            wakeAll();
            // Each thread, stopping, moves itself to the ended ones.
            mDone.wait_for(lock, std::chrono::milliseconds(END_WAIT_MS), [this]() { return mWorkers.empty(); });
            ended = std::move(mEnded);
        }
        for (Worker& worker : ended)
            worker.thread.join();
    }

    void queue(const ListIdReader::Handle& job, QPointer<QObject> receiver,
               std::function<void(const ListIdReader::Handle&)> done)
    {
        std::list<Worker> ended;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ended = std::move(mEnded);
            if (mStopping) {
                job->finished = true;
                return;
            }
            mRunning.push_back(job);
            // An idle thread, the one whose connection to the same database read last preferred
            // (it holds that read's setup).
            auto chosen = mWorkers.end();
            for (auto at = mWorkers.begin(); at != mWorkers.end(); ++at) {
                if (!at->idle || !at->toClose.empty())
                    continue;
                const bool same = at->database == job->request.database;
                const bool chosenSame = chosen != mWorkers.end() && chosen->database == job->request.database;
                if (chosen == mWorkers.end() || (same && (!chosenSame || at->used > chosen->used)))
                    chosen = at;
            }
            if (chosen == mWorkers.end()) {
                mWorkers.emplace_back();
                chosen = std::prev(mWorkers.end());
                chosen->thread = std::thread([this, chosen]() { work(chosen); });
            }
            chosen->idle = false;
            chosen->used = ++mUses;
            chosen->job = job;
            chosen->delivery = Delivery {receiver, std::move(done)};
            chosen->wake.notify_one();
        }
        for (Worker& worker : ended)
            worker.thread.join();
    }

    bool wait(const ListIdReader::Handle& job, int msec)
    {
        // A short read ends within a fraction of a millisecond: looked at without sleeping
        // first, the waiting thread's wake-up is not added to it.
        const auto start = std::chrono::steady_clock::now();
        const auto spinEnd =
            start + std::min(std::chrono::microseconds(SPIN_WAIT_US), std::chrono::microseconds(msec * 1000LL));
        while (!job->moments.finished.load() && std::chrono::steady_clock::now() < spinEnd)
            std::this_thread::yield();
        std::unique_lock<std::mutex> lock(mMutex);
        const bool finished =
            mDone.wait_until(lock, start + std::chrono::milliseconds(msec), [&job]() { return job->finished; });
        if (finished && !job->moments.waited)
            job->moments.waited = ListIdReader::now();
        return finished;
    }

    // Cancels the jobs on `database`, waits until none runs, then until no thread keeps a
    // connection to it.
    void stop(const LocalSqlDatabase* database)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const auto onDatabase = [database](const ListIdReader::Handle& job) { return job->request.database == database; };
        for (const ListIdReader::Handle& job : mRunning) {
            if (onDatabase(job))
                job->cancelled = true;
        }
        mDone.wait(lock, [this, &onDatabase]() { return std::none_of(mRunning.begin(), mRunning.end(), onDatabase); });
        for (Worker& worker : mWorkers) {
            if (worker.database == database)
                worker.toClose.push_back(database);
        }
        wakeAll();
        mDone.wait(lock, [this, database]() {
            return std::none_of(mWorkers.begin(), mWorkers.end(), [database](const Worker& worker) {
                return worker.database == database;
            });
        });
    }

private:
    struct Delivery
    {
        QPointer<QObject> receiver;
        std::function<void(const ListIdReader::Handle&)> done;
    };
    struct Worker
    {
        std::thread thread;
        // The job given to it, and where it goes once read.
        ListIdReader::Handle job;
        Delivery delivery;
        bool idle = false;
        // When it was given its last job (the count of jobs given).
        unsigned long long used = 0;
        // The database of the connection it keeps open (none: null), and those to close.
        const LocalSqlDatabase* database = nullptr;
        std::vector<const LocalSqlDatabase*> toClose;
        // Woken alone when given a job.
        std::condition_variable wake;
    };

    // Under the lock.
    void wakeAll()
    {
        for (Worker& worker : mWorkers)
            worker.wake.notify_one();
    }

    void work(std::list<Worker>::iterator self)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            const bool woken = self->wake.wait_for(lock, std::chrono::seconds(IDLE_SECONDS), [this, self]() {
                return mStopping || self->job || !self->toClose.empty();
            });
            if (!self->toClose.empty() || (!woken && self->database)) {
                // Closed on its own thread (Qt's connections belong to their thread).
                const LocalSqlDatabase* database = self->database;
                lock.unlock();
                SqlSession::clearCurrentThread();
                forgetKeptSetup();
                SqliteQueryMultiThread::closeThreadConnexion(database);
                lock.lock();
                self->database = nullptr;
                self->toClose.clear();
                mDone.notify_all();
                continue;
            }
            if ((mStopping || !woken) && !self->job) {
                // Joined by the next job's start or at the program's end.
                mEnded.splice(mEnded.end(), mWorkers, self);
                mDone.notify_all();
                return;
            }
            ListIdReader::Handle job = std::move(self->job);
            const Delivery delivery = std::move(self->delivery);
            self->job.reset();
            // Another database's connection let go first.
            const LocalSqlDatabase* kept = self->database;
            self->database = job->request.database;
            lock.unlock();
            if (kept && kept != job->request.database) {
                SqlSession::clearCurrentThread();
                forgetKeptSetup();
                SqliteQueryMultiThread::closeThreadConnexion(kept);
            }
            run(job, delivery, self);
            lock.lock();
        }
    }

    // Runs `job` on the calling worker `self`, idle again (its connection to be chosen first for
    // the next read of the database) as the job is seen finished.
    void run(const ListIdReader::Handle& job, const Delivery& delivery, std::list<Worker>::iterator self)
    {
        job->moments.running = ListIdReader::now();
        if (!job->cancelled && !mStopping)
            ListIdReader::read(*job, false);
        bool deliver = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            job->moments.finished = ListIdReader::now();
            job->finished = true;
            self->idle = true;
            mRunning.erase(std::find(mRunning.begin(), mRunning.end(), job));
            mDone.notify_all();
            deliver = !job->cancelled && !mStopping && QCoreApplication::instance() && delivery.done;
        }
        // Posted once the lock is let go: a wait() sees the job finished meanwhile.
        if (deliver) {
            // Delivered in the main thread's event loop, to a receiver still there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [job, delivery]() {
                    if (delivery.receiver && !job->cancelled && !job->taken) {
                        job->taken = true;
                        delivery.done(job);
                    }
                },
                Qt::QueuedConnection);
        }
    }

    std::mutex mMutex;
    std::condition_variable mDone;
    std::vector<ListIdReader::Handle> mRunning;
    // The threads, and those ended, to be joined.
    std::list<Worker> mWorkers;
    std::list<Worker> mEnded;
    unsigned long long mUses = 0;
    bool mStopping = false;
};

// Both readers stop as the application object goes (its post routines), or else as the
// process's statics go: never later than the connections and Qt's own statics they use.
void shutDownReaders();

Reader& madeReader()
{
    static Reader* made = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(shutDownReaders);
        else
            std::atexit(shutDownReaders);
        return new Reader;
    }();
    return *made;
}

Reader& reader()
{
    return madeReader();
}

// Warmings are jobs of their own, apart from the reads of ids.
Reader& warmer()
{
    static Reader* made = [] {
        madeReader();
        return new Reader;
    }();
    return *made;
}

void shutDownReaders()
{
    reader().shutDown();
    warmer().shutDown();
}

int stopWhenCancelled(void* job)
{
    return static_cast<ListIdReader::Job*>(job)->cancelled.load() ? 1 : 0;
}

// In SQLite's order of a column under a collation: NULL, then numbers, then texts (by the
// collation), then blobs; equal keys by id.
struct KeyedIds
{
    struct Number
    {
        double value;
        long long id;
    };
    // A distinct text's collation key, and where it is among the distinct texts (in a run, the
    // id of its row).
    struct Text
    {
        QCollatorSortKey key;
        long long id;
    };
    // A blob (a text's kept collation key), with its first bytes, most significant first: most
    // comparisons end there, without reading the value.
    struct Blob
    {
        QByteArray value;
        long long id;
        quint64 prefix;
    };
    static Blob blob(const QByteArray& value, long long id)
    {
        quint64 prefix = 0;
        for (int i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < value.size() ? quint64(uchar(value.at(i))) : 0);
        return {value, id, prefix};
    }
    static bool blobBefore(const Blob& a, const Blob& b)
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return a.value < b.value || (a.value == b.value && a.id < b.id);
    }
    QVector<long long> nulls;
    std::vector<Number> numbers;
    // The texts as read, each distinct text once (its rows point to it): many rows share a few
    // texts (a payment method, a status).
    QHash<QString, int> textAt;
    bool sharedTexts = true;
    static constexpr size_t SHARED_TEXTS_PROBE = 20000;
    std::vector<QString> distinct;
    std::vector<std::pair<int, long long>> textRows;
    std::vector<Blob> blobs;
    // Blobs sorted where they were read (a part of a read).
    std::vector<std::vector<Blob>> blobRuns;
    // Rows whose text's key was made where they were read (a part of a read): each run sorted by
    // key, then by the row's id.
    std::vector<std::vector<Text>> runs;
    // The job's cancel, looked at between two parts of the key work (SQLite's steps look at it
    // too): keys are made, sorted and merged by parts of at most SORT_PART rows.
    const std::atomic<bool>* cancelled = nullptr;
    static constexpr size_t SORT_PART = 1 << 15;
    static constexpr size_t KEYS_BETWEEN_LOOKS = 4096;

    bool stopped() const { return cancelled && cancelled->load(); }

    static bool before(const Text& a, const Text& b)
    {
        const int c = a.key.compare(b.key);
        return c < 0 || (c == 0 && a.id < b.id);
    }

    void addText(const QString& text, long long id)
    {
        // Texts mostly distinct (names, numbers) are not looked up: each row has its own.
        if (textRows.size() == SHARED_TEXTS_PROBE && distinct.size() > SHARED_TEXTS_PROBE / 2) {
            textAt.clear();
            sharedTexts = false;
        }
        if (!sharedTexts) {
            textRows.push_back({int(distinct.size()), id});
            distinct.push_back(text);
            return;
        }
        auto found = textAt.find(text);
        if (found == textAt.end()) {
            found = textAt.insert(text, int(distinct.size()));
            distinct.push_back(text);
        }
        textRows.push_back({*found, id});
    }

    // A text as SQLite holds it (UTF-8): the same as the row before's (rows read from an index on
    // the key's column come grouped) takes its place at once, no text made.
    void addUtf8(const char* text, int size, long long id)
    {
        if (lastText >= 0 && size == lastUtf8.size() && std::memcmp(text, lastUtf8.constData(), size_t(size)) == 0) {
            textRows.push_back({lastText, id});
            return;
        }
        addText(QString::fromUtf8(text, size), id);
        lastText = textRows.back().first;
        lastUtf8 = QByteArray(text, size);
    }
    QByteArray lastUtf8;
    int lastText = -1;

    // Many rows share few texts: ranking the texts once sorts them faster than keying each row.
    bool fewTexts() const { return sharedTexts && distinct.size() * 8 < textRows.size(); }

    // The texts read so far become a run: each row with its text's key, sorted.
    void makeRun(const QLocale& locale)
    {
        if (textRows.empty())
            return;
        QCollator collator(locale);
        collator.setNumericMode(true);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(distinct.size());
        for (const QString& text : distinct) {
            if (keys.size() % KEYS_BETWEEN_LOOKS == 0 && stopped())
                return;
            keys.push_back(collator.sortKey(text));
        }
        std::vector<Text> run;
        run.reserve(textRows.size());
        for (const std::pair<int, long long>& row : textRows)
            run.push_back({keys[size_t(row.first)], row.second});
        sortIntoRuns(std::move(run), runs);
        textRows.clear();
        distinct.clear();
        textAt.clear();
        lastText = -1;
    }

    // Sorts `rows` by parts of SORT_PART, each part a run added to `into` (nothing more once
    // cancelled).
    template <typename Row, typename Before>
    void sortIntoRuns(std::vector<Row>&& rows, std::vector<std::vector<Row>>& into, Before before) const
    {
        if (rows.size() <= SORT_PART) {
            std::sort(rows.begin(), rows.end(), before);
            into.push_back(std::move(rows));
            return;
        }
        for (size_t from = 0; from < rows.size() && !stopped(); from += SORT_PART) {
            const auto first = rows.begin() + long(from);
            const auto last = rows.begin() + long(std::min(rows.size(), from + SORT_PART));
            std::vector<Row> run(std::make_move_iterator(first), std::make_move_iterator(last));
            std::sort(run.begin(), run.end(), before);
            into.push_back(std::move(run));
        }
    }
    void sortIntoRuns(std::vector<Text>&& rows, std::vector<std::vector<Text>>& into) const
    {
        sortIntoRuns(std::move(rows), into, before);
    }

    // `rows` sorted: by parts, then merged, the cancel looked at between parts.
    template <typename Row, typename Before>
    std::vector<Row> sortedByParts(std::vector<Row>&& rows, Before before) const
    {
        std::vector<std::vector<Row>> parts;
        sortIntoRuns(std::move(rows), parts, before);
        return merged(std::move(parts), before);
    }

    // The blobs read so far become sorted runs.
    void makeBlobRun()
    {
        sortIntoRuns(std::move(blobs), blobRuns, blobBefore);
        blobs.clear();
    }

    std::vector<Text> merged(std::vector<std::vector<Text>> runs) const { return merged(std::move(runs), before); }

    // Merges sorted `runs` into one, by pairs, each pair of a round on a thread; nothing once
    // cancelled.
    template <typename Row, typename Before>
    std::vector<Row> merged(std::vector<std::vector<Row>> runs, Before before) const
    {
        while (runs.size() > 1) {
            if (stopped())
                return std::vector<Row>();
            std::vector<std::vector<Row>> next((runs.size() + 1) / 2);
            const auto mergePair = [this, &runs, &next, before](size_t pair) {
                std::vector<Row>& first = runs[2 * pair];
                std::vector<Row>& second = runs[2 * pair + 1];
                std::vector<Row>& out = next[pair];
                out.reserve(first.size() + second.size());
                // As std::merge, the cancel looked at every SORT_PART rows.
                auto a = first.begin();
                auto b = second.begin();
                while (a != first.end() && b != second.end()) {
                    if (out.size() % SORT_PART == 0 && stopped())
                        return;
                    out.push_back(before(*b, *a) ? std::move(*b++) : std::move(*a++));
                }
                out.insert(out.end(), std::make_move_iterator(a), std::make_move_iterator(first.end()));
                out.insert(out.end(), std::make_move_iterator(b), std::make_move_iterator(second.end()));
            };
            std::vector<std::thread> threads;
            for (size_t pair = 1; pair < runs.size() / 2; ++pair)
                threads.emplace_back(mergePair, pair);
            mergePair(0);
            for (std::thread& thread : threads)
                thread.join();
            if (runs.size() % 2)
                next.back() = std::move(runs.back());
            runs = std::move(next);
        }
        return runs.empty() ? std::vector<Row>() : std::move(runs.front());
    }

    // Takes `other`'s rows (read apart): a text read in both stays twice among the distinct
    // texts, where both take the same rank.
    void absorb(KeyedIds&& other)
    {
        nulls += other.nulls;
        numbers.insert(numbers.end(), other.numbers.begin(), other.numbers.end());
        const int offset = int(distinct.size());
        distinct.insert(distinct.end(), std::make_move_iterator(other.distinct.begin()),
                        std::make_move_iterator(other.distinct.end()));
        textRows.reserve(textRows.size() + other.textRows.size());
        for (const std::pair<int, long long>& row : other.textRows)
            textRows.push_back({row.first + offset, row.second});
        blobs.insert(blobs.end(), std::make_move_iterator(other.blobs.begin()), std::make_move_iterator(other.blobs.end()));
        blobRuns.insert(blobRuns.end(), std::make_move_iterator(other.blobRuns.begin()),
                        std::make_move_iterator(other.blobRuns.end()));
        runs.insert(runs.end(), std::make_move_iterator(other.runs.begin()), std::make_move_iterator(other.runs.end()));
        // Rows added after keep to their own texts.
        textAt.clear();
        sharedTexts = false;
        lastText = -1;
    }

    // Each distinct text's rank in `locale`'s collation (numbers by their value): their keys made
    // and sorted by parts, each on a thread, then merged.
    std::vector<int> ranks(const QLocale& locale)
    {
        const size_t count = distinct.size();
        const size_t parts = count < 50000 ? 1 : qBound(1u, std::thread::hardware_concurrency() / 2, 4u);
        std::vector<std::vector<std::vector<Text>>> sorted(parts);
        const auto sortPart = [&](size_t part) {
            // Compares as the list's connection's collation does, with a collator of its own.
            QCollator collator(locale);
            collator.setNumericMode(true);
            std::vector<Text> out;
            const size_t from = count * part / parts;
            const size_t to = count * (part + 1) / parts;
            out.reserve(to - from);
            for (size_t i = from; i < to; ++i) {
                if ((i - from) % KEYS_BETWEEN_LOOKS == 0 && stopped())
                    return;
                out.push_back({collator.sortKey(distinct[i]), (long long)i});
            }
            sortIntoRuns(std::move(out), sorted[part]);
        };
        std::vector<std::thread> threads;
        for (size_t part = 1; part < parts; ++part)
            threads.emplace_back(sortPart, part);
        sortPart(0);
        for (std::thread& thread : threads)
            thread.join();
        std::vector<std::vector<Text>> runsOfParts;
        for (std::vector<std::vector<Text>>& part : sorted)
            runsOfParts.insert(runsOfParts.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        const std::vector<Text> all = merged(std::move(runsOfParts));
        if (stopped())
            return std::vector<int>();
        // Texts equal under the collation share a rank (their rows then go by id).
        std::vector<int> rank(count, 0);
        int current = -1;
        for (size_t i = 0; i < all.size(); ++i) {
            if (i % SORT_PART == 0 && stopped())
                return std::vector<int>();
            const Text& text = all[i];
            if (i == 0 || text.key.compare(all[i - 1].key) != 0)
                ++current;
            rank[size_t(text.id)] = current;
        }
        return rank;
    }

    // `rows` by rank, then by id: each put in its rank's place (counted), then the ranks whose
    // ids did not come in order sorted (the rows of one text, read from an index on it, come in
    // order of id).
    std::vector<std::pair<int, long long>> byRank(std::vector<std::pair<int, long long>>&& rows, int ranks) const
    {
        std::vector<size_t> first(size_t(ranks) + 1, 0);
        for (const std::pair<int, long long>& row : rows)
            ++first[size_t(row.first) + 1];
        for (size_t i = 1; i < first.size(); ++i)
            first[i] += first[i - 1];
        std::vector<std::pair<int, long long>> out(rows.size());
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i % SORT_PART == 0 && stopped())
                return std::vector<std::pair<int, long long>>();
            out[next[size_t(rows[i].first)]++] = rows[i];
        }
        for (int rank = 0; rank < ranks && !stopped(); ++rank) {
            const auto from = out.begin() + long(first[size_t(rank)]);
            const auto to = out.begin() + long(first[size_t(rank) + 1]);
            if (!std::is_sorted(from, to)) {
                std::vector<std::pair<int, long long>> part =
                    sortedByParts(std::vector<std::pair<int, long long>>(from, to), std::less<std::pair<int, long long>>());
                std::copy(part.begin(), part.end(), from);
            }
        }
        return out;
    }

    QVector<long long> sorted(const QLocale& locale, bool descending)
    {
        // Every sort below goes by parts, the cancel looked at between them: a list's cancel or
        // a database's close never waits for a whole sort.
        std::vector<long long> nullIds(nulls.begin(), nulls.end());
        nullIds = sortedByParts(std::move(nullIds), std::less<long long>());
        numbers = sortedByParts(std::move(numbers), [](const Number& a, const Number& b) {
            return a.value < b.value || (a.value == b.value && a.id < b.id);
        });
        // Texts keyed by parts: the rest keyed too, and every run merged.
        std::vector<Text> keyedTexts;
        if (!runs.empty() && !stopped()) {
            makeRun(locale);
            keyedTexts = merged(std::move(runs));
        }
        const std::vector<int> rank = stopped() ? std::vector<int>() : ranks(locale);
        if (stopped())
            return QVector<long long>();
        for (std::pair<int, long long>& row : textRows)
            row.first = rank[size_t(row.first)];
        textRows = byRank(std::move(textRows), rank.empty() ? 0 : *std::max_element(rank.begin(), rank.end()) + 1);
        makeBlobRun();
        blobs = merged(std::move(blobRuns), blobBefore);
        if (stopped())
            return QVector<long long>();
        QVector<long long> ids;
        ids.reserve(int(nullIds.size() + numbers.size() + keyedTexts.size() + textRows.size() + blobs.size()));
        for (long long id : nullIds)
            ids << id;
        for (const Number& n : numbers)
            ids << n.id;
        for (const Text& text : keyedTexts)
            ids << text.id;
        for (const std::pair<int, long long>& row : textRows)
            ids << row.second;
        for (const Blob& b : blobs)
            ids << b.id;
        // Descending by the key, then by the id: the whole order reversed.
        if (descending)
            std::reverse(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace

namespace {

// A database closing first stops the reads on it (its connections then close).
void stopReadsOnClosing()
{
    static const bool stopsOnClosing = [] {
        // Called on the closing thread, whichever it is: nothing reads the database once the close goes on.
        QObject::connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::databaseClosing,
                         [](const LocalSqlDatabase* database) { ListIdReader::stopReading(database); });
        return true;
    }();
    Q_UNUSED(stopsOnClosing);
}

} // namespace

ListIdReader::Handle ListIdReader::start(const Request& request, QObject* receiver,
                                         std::function<void(const Handle&)> done)
{
    stopReadsOnClosing();
    auto job = std::make_shared<Job>();
    job->request = request;
    job->moments.started = now();
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        gLastStarted = job;
    }
    reader().queue(job, receiver, std::move(done));
    return job;
}

ListIdReader::Handle ListIdReader::warm(const Request& request)
{
    stopReadsOnClosing();
    auto job = std::make_shared<Job>();
    job->request = request;
    job->warmOnly = true;
    warmer().queue(job, nullptr, nullptr);
    return job;
}

bool ListIdReader::wait(const Handle& job, int msec)
{
    return job && (job->warmOnly ? warmer() : reader()).wait(job, msec);
}

void ListIdReader::cancel(const Handle& job)
{
    if (job)
        job->cancelled = true;
}

void ListIdReader::setRowsPerPart(long long rows)
{
    gRowsPerPart = rows;
}

long long ListIdReader::now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ListIdReader::Handle ListIdReader::lastStarted()
{
    std::lock_guard<std::mutex> lock(gHookMutex);
    return gLastStarted;
}

void ListIdReader::setConnectionHook(std::function<void(sqlite3*, bool)> hook)
{
    std::lock_guard<std::mutex> lock(gHookMutex);
    gConnectionHook = std::move(hook);
}

void ListIdReader::stopReading(const LocalSqlDatabase* database)
{
    reader().stop(database);
    warmer().stop(database);
}

namespace {

// The calling reading thread takes or lets go of its connection's handle.
void hookConnection(sqlite3* sqlite, bool taken)
{
    std::function<void(sqlite3*, bool)> hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gConnectionHook;
    }
    if (hook && sqlite)
        hook(sqlite, taken);
}

// The setup last run on this thread's kept connection, and the file's version then (SQLite's
// data_version: it changes when another connection commits).
struct KeptSetup
{
    const LocalSqlDatabase* database = nullptr;
    QVector<ListIdReader::Statement> setup;
    long long version = -1;
};
thread_local KeptSetup tKeptSetup;

void forgetKeptSetup()
{
    tKeptSetup = KeptSetup();
}

long long dataVersion(sqlite3* sqlite)
{
    sqlite3_stmt* statement = nullptr;
    long long version = -1;
    if (sqlite3_prepare_v2(sqlite, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

bool sameStatements(const QVector<ListIdReader::Statement>& a, const QVector<ListIdReader::Statement>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).sql != b.at(i).sql || a.at(i).values != b.at(i).values)
            return false;
    }
    return true;
}

// The statement of `sql` on the calling thread's connection to `database`: on a connection
// kept open, the one its session prepared for that text before (prepared once); else one
// prepared in `own`. Null with `error` when it can't be prepared.
QSqlQuery* statementFor(const LocalSqlDatabase* database, const QSqlDatabase& db, const QString& sql, bool kept,
                        QSqlQuery& own, QString& error)
{
    if (kept) {
        Errorable failure;
        SqlSession* session = SqlSession::get(database, &failure);
        QSqlQuery* query = session ? session->preparedRecent(sql, &failure) : nullptr;
        if (!query)
            error = failure.errorMessage() + QStringLiteral(" in ") + sql;
        return query;
    }
    own = QSqlQuery(db);
    own.setForwardOnly(true);
    if (!own.prepare(sql)) {
        error = own.lastError().text() + QStringLiteral(" in ") + sql;
        return nullptr;
    }
    return &own;
}

// Runs `setup` on `db` (its statements kept by the session on a kept connection); the
// failure, if any.
QString setUp(const LocalSqlDatabase* database, const QSqlDatabase& db, const QVector<ListIdReader::Statement>& setup,
              bool kept)
{
    for (const ListIdReader::Statement& step : setup) {
        QSqlQuery own;
        QString error;
        QSqlQuery* query = statementFor(database, db, step.sql, kept, own, error);
        if (!query)
            return error;
        SqlRowReader rows(query);
        if (rows.exec(step.values)) {
            while (rows.next()) {
            }
        }
        if (rows.failed() || !rows.isValid())
            return (rows.isValid() ? rows.errorMessage() : QStringLiteral("not a SQLite statement")) + QStringLiteral(" in ")
                + step.sql;
    }
    return QString();
}

// Whether the request's share statement counts at least `walkFrom` rows (false with `error` when
// it fails).
bool shareReaches(const ListIdReader::Request& request, const QSqlDatabase& db, bool kept, QString& error)
{
    QSqlQuery own;
    QSqlQuery* query = statementFor(request.database, db, request.shareSql, kept, own, error);
    if (!query)
        return false;
    SqlRowReader rows(query);
    long long share = 0;
    if (rows.exec(request.shareValues) && rows.next())
        share = rows.integer(0);
    if (rows.failed())
        error = rows.errorMessage() + QStringLiteral(" in ") + request.shareSql;
    return error.isEmpty() && share >= request.walkFrom;
}

// The rows of `sql` with `values`, on the calling thread's connection (closed after when
// `closeConnection`): their ids, or with their keys (`byKey`). False with `error` on a failure
// or when the job was cancelled.
bool readRows(ListIdReader::Job& job, const QString& sql, const QVariantList& values, bool closeConnection,
              KeyedIds& keyed, QVector<long long>& ids, QString& error)
{
    const ListIdReader::Request& request = job.request;
    {
        QSqlDatabase db = SqliteQueryMultiThread::connection(request.database);
        sqlite3* sqlite = SqliteQueryMultiThread::handle(db);
        long long unset = 0;
        job.moments.connected.compare_exchange_strong(unset, ListIdReader::now());
        hookConnection(sqlite, true);
        if (!sqlite) {
            error = QStringLiteral("no connection to read the list");
        } else {
            sqlite3_progress_handler(sqlite, 1000, stopWhenCancelled, &job);
            // Run again unless this connection holds its effect, the file unchanged since. The
            // file's version is read first, in the same read transaction as the setup: a commit
            // made after that version, even while the setup runs, is seen by the next read.
            const bool keeping = !closeConnection && !request.setup.isEmpty();
            const bool inTransaction = keeping && sqlite3_exec(sqlite, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
            const long long version = inTransaction ? dataVersion(sqlite) : -1;
            const bool kept = version >= 0 && tKeptSetup.database == request.database && tKeptSetup.version == version
                && sameStatements(tKeptSetup.setup, request.setup);
            if (!kept) {
                tKeptSetup = KeptSetup();
                error = setUp(request.database, db, request.setup, !closeConnection);
                if (error.isEmpty() && version >= 0)
                    tKeptSetup = KeptSetup {request.database, request.setup, version};
            }
            if (inTransaction && sqlite3_exec(sqlite, error.isEmpty() ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
                if (error.isEmpty())
                    error = QString::fromUtf8(sqlite3_errmsg(sqlite)) + QStringLiteral(" ending the setup");
                sqlite3_exec(sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            // A large share of the rows: read in order by the key's index.
            const bool walking = error.isEmpty() && sql == request.sql && request.byKey && !request.walkSql.isEmpty()
                && shareReaches(request, db, !closeConnection, error);
            if (sql == request.sql)
                job.walked = walking;
            QSqlQuery own;
            QSqlQuery* query = error.isEmpty()
                ? statementFor(request.database, db, walking ? request.walkSql : sql, !closeConnection, own, error)
                : nullptr;
            if (query) {
                SqlRowReader rows(query);
                if (rows.exec(walking ? request.walkValues : values)) {
                    while (rows.next()) {
                        const long long id = rows.integer(0);
                        if (!request.byKey || walking) {
                            ids << id;
                            continue;
                        }
                        switch (rows.kind(1)) {
                        case SqlRowReader::Null:
                            keyed.nulls << id;
                            break;
                        case SqlRowReader::Text: {
                            int size = 0;
                            const char* text = rows.utf8(1, &size);
                            keyed.addUtf8(text, size, id);
                            break;
                        }
                        case SqlRowReader::Blob:
                            keyed.blobs.push_back(KeyedIds::blob(rows.value(1).toByteArray(), id));
                            break;
                        default:
                            keyed.numbers.push_back({rows.real(1), id});
                        }
                    }
                }
                if (job.cancelled)
                    error = QStringLiteral("cancelled");
                else if (rows.failed())
                    error = rows.errorMessage() + QStringLiteral(" in ") + sql;
            }
            own = QSqlQuery();
            sqlite3_progress_handler(sqlite, 0, nullptr, nullptr);
        }
        hookConnection(sqlite, false);
    }
    // A read cancelled or failed may have left its setup half made.
    if (!error.isEmpty())
        tKeptSetup = KeptSetup();
    if (closeConnection)
        SqliteQueryMultiThread::closeThreadConnexion(request.database);
    return error.isEmpty();
}

// Runs `job`'s warm statements for its first warmRows `ids` (read by its warm steps when none are
// given), on the calling thread's connection (closed after when `closeConnection`). Their rows
// are stepped through and let go: SQLite reads their pages, which the file's cache then holds.
void warmRows(ListIdReader::Job& job, QVector<long long> ids, bool closeConnection)
{
    const ListIdReader::Request& request = job.request;
    const int wanted = request.warmRows;
    {
        QSqlDatabase db = SqliteQueryMultiThread::connection(request.database);
        sqlite3* sqlite = SqliteQueryMultiThread::handle(db);
        // A warming of its own runs beside the list's reads, not for them.
        sqlite3* hooked = job.warmOnly ? nullptr : sqlite;
        hookConnection(hooked, true);
        if (sqlite && wanted > 0 && !request.warmStatements.isEmpty()) {
            // The pages this kept connection holds let go: its reads bring them into the
            // system's cache, where the list's connection finds them.
            sqlite3_db_release_memory(sqlite);
            sqlite3_progress_handler(sqlite, 1000, stopWhenCancelled, &job);
            for (const ListIdReader::Statement& step : request.warmSteps) {
                if (!ids.isEmpty() || job.cancelled)
                    break;
                QSqlQuery query(db);
                query.setForwardOnly(true);
                if (!query.prepare(step.sql))
                    continue;
                SqlRowReader rows(&query);
                if (rows.exec(step.values)) {
                    while (ids.size() < wanted && rows.next())
                        ids << rows.integer(0);
                }
            }
            if (ids.size() > wanted)
                ids.resize(wanted);
            for (int from = 0; from < ids.size() && !job.cancelled; from += ListIdReader::WARM_CHUNK) {
                const int count = qMin(ListIdReader::WARM_CHUNK, ids.size() - from);
                QString marks;
                marks.reserve(3 * count);
                for (int i = 0; i < count; ++i)
                    marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
                for (const ListIdReader::Statement& statement : request.warmStatements) {
                    if (job.cancelled)
                        break;
                    QSqlQuery query(db);
                    query.setForwardOnly(true);
                    if (!query.prepare(statement.sql + marks + QLatin1Char(')')))
                        continue;
                    QVariantList values = statement.values;
                    for (int i = from; i < from + count; ++i)
                        values << ids.at(i);
                    SqlRowReader rows(&query);
                    if (rows.exec(values)) {
                        while (rows.next()) {
                        }
                    }
                }
            }
            sqlite3_progress_handler(sqlite, 0, nullptr, nullptr);
        }
        hookConnection(hooked, false);
    }
    if (closeConnection)
        SqliteQueryMultiThread::closeThreadConnexion(request.database);
}

// The parts to read `request` in and the bounds of its main ids: one part where its ids span
// few rows or no statement reads by parts.
int partsOf(ListIdReader::Job& job, long long& low, long long& high, QString& error)
{
    const ListIdReader::Request& request = job.request;
    if (!request.byKey || request.partSql.isEmpty() || request.boundsSql.isEmpty())
        return 1;
    QSqlQuery query(SqliteQueryMultiThread::connection(request.database));
    if (!query.exec(request.boundsSql) || !query.next()) {
        error = query.lastError().text() + QStringLiteral(" in ") + request.boundsSql;
        return 1;
    }
    if (query.value(0).isNull())
        return 1;
    low = query.value(0).toLongLong();
    high = query.value(1).toLongLong();
    const int most = qBound(2, int(std::thread::hardware_concurrency()) - 1, 8);
    return int(qBound<long long>(1, (high - low + 1) / qMax(1LL, gRowsPerPart.load()), most));
}

// Of `ids` (in the list's order), keeps those `all` has, and puts the ids of `all` that `ids`
// lacks before them by id (after them by descending id when the job is descending). Nothing once
// cancelled.
void addRest(const ListIdReader::Job& job, QVector<long long>& all, QVector<long long>& ids)
{
    KeyedIds work;
    work.cancelled = &job.cancelled;
    const int checkEvery = int(KeyedIds::SORT_PART);
    QVector<long long> kept;
    kept.reserve(ids.size());
    QVector<long long> rest;
    const auto bounds = std::minmax_element(all.cbegin(), all.cend());
    const long long low = all.isEmpty() ? 0 : *bounds.first;
    const long long span = all.isEmpty() ? 0 : *bounds.second - low + 1;
    if (span <= 16LL * all.size() + 1024) {
        // Ids close together (as a table's rowids are): marked in bitmaps over their range, the
        // rest walked in the order of the ids.
        std::vector<bool> listed(size_t(span), false);
        for (long long id : qAsConst(all))
            listed[size_t(id - low)] = true;
        all.clear();
        std::vector<bool> keyed(size_t(span), false);
        for (int i = 0; i < ids.size(); ++i) {
            if (i % checkEvery == 0 && work.stopped())
                return;
            const long long id = ids.at(i);
            if (id >= low && id - low < span && listed[size_t(id - low)]) {
                kept << id;
                keyed[size_t(id - low)] = true;
            }
        }
        for (long long offset = 0; offset < span; ++offset) {
            if (offset % checkEvery == 0 && work.stopped())
                return;
            if (listed[size_t(offset)] && !keyed[size_t(offset)])
                rest << low + offset;
        }
    } else {
        const auto sortedIds = [&work](const QVector<long long>& from) {
            return work.sortedByParts(std::vector<long long>(from.begin(), from.end()), std::less<long long>());
        };
        const std::vector<long long> every = sortedIds(all);
        const std::vector<long long> listed = sortedIds(ids);
        all.clear();
        if (work.stopped())
            return;
        for (int i = 0; i < ids.size(); ++i) {
            if (i % checkEvery == 0 && work.stopped())
                return;
            if (std::binary_search(every.begin(), every.end(), ids.at(i)))
                kept << ids.at(i);
        }
        std::set_difference(every.begin(), every.end(), listed.begin(), listed.end(), std::back_inserter(rest));
    }
    if (job.request.descending) {
        std::reverse(rest.begin(), rest.end());
        ids = kept + rest;
    } else {
        ids = rest + kept;
    }
}

} // namespace

namespace {
thread_local const ListIdReader::Request* tRunning = nullptr;
} // namespace

const ListIdReader::Request* ListIdReader::runningRequest()
{
    return tRunning;
}

void ListIdReader::read(Job& job, bool closeConnection)
{
    const Request& request = job.request;
    const QScopedValueRollback<const Request*> running(tRunning, &request);
    if (job.warmOnly) {
        warmRows(job, request.warmIds, closeConnection);
        job.ok = !job.cancelled;
        return;
    }
    // The first rows' values are read next by the list: brought into the cache here, the list
    // then reads them without waiting for the disk.
    const bool warmsAfter = request.warmRows > 0 && !request.warmStatements.isEmpty();
    const bool closeAfterRead = closeConnection && !warmsAfter;
    KeyedIds keyed;
    keyed.cancelled = &job.cancelled;
    QVector<long long> ids;
    QString error;
    long long low = 0;
    long long high = -1;
    const int parts = partsOf(job, low, high, error);
    if (!error.isEmpty()) {
        if (closeAfterRead)
            SqliteQueryMultiThread::closeThreadConnexion(request.database);
    } else if (parts <= 1) {
        // The list's every row read beside, on a thread and connection of its own.
        QVector<long long> all;
        QString restError;
        KeyedIds unkeyed;
        unkeyed.cancelled = &job.cancelled;
        std::thread rest;
        if (!request.byKey && !request.restSql.isEmpty()) {
            rest = std::thread([&]() {
                readRows(job, request.restSql, request.restValues, true, unkeyed, all, restError);
            });
        }
        const bool read = readRows(job, request.sql, request.values, closeAfterRead, keyed, ids, error);
        if (rest.joinable()) {
            rest.join();
            if (read && restError.isEmpty())
                addRest(job, all, ids);
            else if (error.isEmpty())
                error = restError;
        }
    } else {
        // Each part reads the ids in [from, to), the last up to the highest; the parts' rows
        // then go together unsorted.
        std::vector<KeyedIds> partKeys(size_t(parts - 1));
        for (KeyedIds& keys : partKeys)
            keys.cancelled = &job.cancelled;
        std::vector<QString> partErrors(size_t(parts - 1));
        const long long span = high - low + 1;
        const auto range = [&](int part) {
            QVariantList values = request.values;
            values << low + span * part / parts << (part == parts - 1 ? high + 1 : low + span * (part + 1) / parts);
            return values;
        };
        std::vector<std::thread> threads;
        for (int part = 1; part < parts; ++part) {
            threads.emplace_back([&, part]() {
                QVector<long long> none;
                KeyedIds& keys = partKeys[size_t(part - 1)];
                if (readRows(job, request.partSql, range(part), true, keys, none, partErrors[size_t(part - 1)])
                    && !keys.fewTexts())
                    keys.makeRun(request.locale);
                keys.makeBlobRun();
            });
        }
        // Each part keys its texts where it read them (few texts shared by many rows are
        // ranked once, after).
        if (readRows(job, request.partSql, range(0), closeAfterRead, keyed, ids, error) && !keyed.fewTexts())
            keyed.makeRun(request.locale);
        keyed.makeBlobRun();
        for (std::thread& thread : threads)
            thread.join();
        for (size_t part = 0; part < partKeys.size(); ++part) {
            if (error.isEmpty())
                error = partErrors[part];
            keyed.absorb(std::move(partKeys[part]));
        }
    }
    job.moments.rows = now();
    if (job.cancelled) {
        job.error = QStringLiteral("cancelled");
    } else if (!error.isEmpty()) {
        job.error = error;
    } else {
        job.ids = request.byKey && !job.walked ? keyed.sorted(request.locale, request.descending) : std::move(ids);
        // A cancel seen in the key work leaves the order unfinished.
        job.ok = !job.cancelled;
        if (!job.ok)
            job.error = QStringLiteral("cancelled");
    }

    job.moments.read = now();
    if (warmsAfter) {
        warmRows(job, job.ok ? job.ids.mid(0, request.warmRows) : QVector<long long>(), closeConnection);
        if (job.cancelled) {
            job.ok = false;
            job.error = QStringLiteral("cancelled");
        }
    }
}
