#pragma once
#include "DocumentFilteringRequester.h"
#include "DocumentID.h"
#include "ListIdReader.h"
#include "ListIds.h"

#include <QHash>
#include <QLatin1String>
#include <QLocale>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class AdvancedSearchProperties;
class LocalSqlDatabase;
class ModelViewIndexDef;
class NetSqlTableLocalized;
class QObject;

// The ids of a list in its order, without a window: what a list view shows is read through it.
//
// Owns the list's request (DocumentFilteringRequester::ListSql, built by buildBase()), what has
// been read of its ids (ListIds: the ids read so far in the list's order with the sort key of the
// last one, every id of a sort read at once, the count), and the SQL planning of each read: by key (the rows after the last one
// read, its sort key and id bound, in steps that each seek the sort's index), by groups of a key
// of few values (findKeyGroups), by the index of a kept key of the localized table (isKeyPaged,
// splitByKeyIndex, walkByKeyIndex), or, where the plan read back (planSays) sorts in a temporary
// B-tree, every id at once on a reading thread (ListIdReader), sorted there by its keys. Also the
// filtered reads that tell whether an outside write concerns the list (isConcernedBy), the
// rows of given documents among the ids read, the reads of the rows' values by their ids (a
// page's fields, its columns' requests, its pictures' files), and the requests that bring the
// rows to be shown next into the file's cache (warmRequest).
//
// Runs on its owner's thread (a list's: the GUI thread), on that thread's connection
// (SqlSession::preparedRecent, the statements kept prepared). A read of every id runs on a
// reading thread of its own: readAllIds() waits for it at most readWait() (a table of FEW_ROWS
// rows or fewer: until read), else leaves it to come, and the owner is told once it is in
// (setReceiver); a newer read supersedes it. A count may be made there too (countRowsAway).
//
// Promises: the pages of ids follow the list's order (ORDER BY the sort, then the id; NULL keys
// first ascending, last descending) whichever way they are read, each row after the last one
// read, none left out; a list whose ids are all read gives its pages from them at once; a
// failed read leaves lastError() set (logged) and takes nothing. It makes nothing that is shown:
// the texts, pictures and colours of the rows are its owner's.
class ListReader
{
public:
    static constexpr int PAGE_SIZE = 100;
    // How long a read of every id is waited for before it is left to come (setReadWait; 0: not
    // at all, even for a list of FEW_ROWS).
    static constexpr int READ_WAIT_MS = 80;
    static void setReadWait(int msec);
    static int readWait();
    // A list of so few rows that reading them all is quick is waited for until read (at most
    // SMALL_READ_WAIT_MS).
    static constexpr int FEW_ROWS = 20000;
    static constexpr int SMALL_READ_WAIT_MS = 10000;
    // Whether lists bring the rows to be shown next into the file's cache, a read of every id its
    // first rows (on by default; off for a benchmark's baseline).
    static void setWarming(bool on);
    static bool isWarmingOn();
    // Ids are bound to a list's statements, their number rounded up to a power of two (the slots
    // left bound NULL, which IN never matches), so that a few texts, kept prepared, serve every page.
    static int idSlots(int count);
    // "?, ?, ..." for `count` values; made once per count (a power of two, see idSlots).
    static QString placeholders(int count);

    // The list's sort: its ORDER BY expression (empty: by id), the indexed column of few values
    // its key is made from (the sorted column's sort source; empty: none), descending or not.
    struct Sort
    {
        QString order;
        QString source;
        bool descending = false;
    };

    // A sort by groups of a key of few values: each group's condition and values.
    struct KeyGroup
    {
        QString condition;
        QVariantList values;
    };
    // What has been read of the list (swapIds: a reload builds the next aside): its ids, and how
    // the next are read.
    struct Ids : ListIds
    {
        bool keyPaged = false;
        QVector<KeyGroup> keyGroups;
        bool groupPaged = false;
        int groupAt = 0;
    };

    ListReader();
    ~ListReader();
    ListReader(const ListReader&) = delete;
    ListReader& operator=(const ListReader&) = delete;

    void setDatabase(const LocalSqlDatabase* database) { mDatabase = database; }
    const LocalSqlDatabase* database() const { return mDatabase; }
    void setTypeDocument(DocumentID::TypeDocument type) { mType = type; }
    DocumentID::TypeDocument typeDocument() const { return mType; }
    // Not owned.
    void setRequester(DocumentFilteringRequester* requester) { mRequester = requester; }
    DocumentFilteringRequester* requester() const { return mRequester; }
    void setSearchProperties(AdvancedSearchProperties* properties) { mProperties = properties; }
    // The list's columns, handed to the requester (not owned).
    void setViewIndexDef(const ModelViewIndexDef* def) { mViewDef = def; }
    // Language of localized values (-1: the current edition language).
    void setLangId(long long langId) { mLangId = langId; }
    long long effectiveLangId() const;
    // The ORDER BY expression of a sort by a column: its kept key `sortKey`, else its request
    // `sqlRequest` (computed per row, NULL where the field `fieldName` keeps it from running;
    // texts in the user's locale), else the field `fieldName` (a text by its collation keys when
    // kept, else in the user's locale); empty when none (by id).
    QString orderBy(const QString& sortKey, const QString& fieldName, const QString& sqlRequest) const;
    void setSort(const Sort& sort) { mSort = sort; }
    const Sort& sort() const { return mSort; }
    // Every id to be read by the next first page.
    void setAllIdsWanted(bool wanted) { mAllIdsWanted = wanted; }
    bool allIdsWanted() const { return mAllIdsWanted; }
    // `arrived` runs (in `receiver`'s thread, while it lives) once a read of every id left to
    // come is in: the next first page takes it.
    void setReceiver(QObject* receiver, std::function<void()> arrived);

    // Builds the list's request; false (lastError() set) when it can't.
    bool buildBase();
    bool isBaseValid() const { return mBaseValid; }
    void invalidateBase() { mBaseValid = false; }
    const DocumentFilteringRequester::ListSql& base() const { return mBase; }
    // The language of the localized join (when joined), then the filter's values.
    QVariantList filterValues(bool withLocalized) const;
    // Whether the request filters the documents of its type (a keyword search, criteria, a
    // restriction, tables of the requester's own).
    bool isFiltered() const;
    bool isSearching() const { return mBaseValid && !mBase.keywordJoin.trimmed().isEmpty(); }
    // `request` read on a reading thread: a keyword search's matches made there first.
    ListIdReader::Request withMatches(ListIdReader::Request request) const;

    // The connection's kept statement for `sql` (SqlSession::preparedRecent); null with
    // lastError() set when it can't be prepared.
    QSqlQuery* statement(const QString& sql);
    // Logs `message`, kept as lastError(); false.
    bool fail(const QString& message);
    QString lastError() const { return mLastError; }
    void setLastError(const QString& error) { mLastError = error; }

    // The ids of at most `limit` rows (-1: all) after the last one read, whose sort key is
    // `lastKey` (then the key of the last one read); not taken among the ids read (appendIds).
    // With `wholeRead`, nothing is read: it is given the reading thread's request for every
    // id in the list's order.
    // With `readSteps`, nothing is read either: it is given the statements that read the ids (each
    // with all its values), for a warming; none when they read this connection's own tables.
    bool readNextIds(int limit, QVector<long long>& ids, QVariant& lastKey,
                     ListIdReader::Request* wholeRead = nullptr,
                     QVector<ListIdReader::Statement>* readSteps = nullptr);
    // Takes `ids` (read by readNextIds) after the ids read, `lastKey` the key of the last.
    void appendIds(const QVector<long long>& ids, const QVariant& lastKey);
    // What has been read of the list's ids.
    const ListIds& listIds() const { return mIds; }
    // The ids read, in the list's order; the sort key of the last one.
    const QVector<long long>& ids() const { return mIds.ids; }
    const QVariant& lastKey() const { return mIds.lastKey; }
    // Every id in the list's order, when read at once (isSortedIdsRead()).
    const QVector<long long>& sortedIds() const { return mIds.sortedIds; }
    bool isSortedIdsRead() const { return mIds.sortedIdsRead; }
    void setSortedIds(QVector<long long>&& ids);
    // Adds the ids of every id read after the ids read, up to `end` (excluded).
    void takeSortedIds(int end) { mIds.takeSortedIds(end); }
    // Takes the ids of a page (read by readNextIds) after the ids read: see ListIds::appendPage.
    void appendPage(const QVector<long long>& ids, const QVariant& lastKey, int limit) { mIds.appendPage(ids, lastKey, limit); }
    // Forgets every id read (not the count).
    void forgetIds();
    // Forgets the list read: its ids, its count (0), its request (built again by the next first
    // page), a count running, the statements of the warmings.
    void forgetList();
    void swapIds(Ids& held);
    // Takes the ids `isGone` says out of the ids read; how many rows of the list went.
    int leaveOut(const std::function<bool(long long)>& isGone) { return mIds.leaveOut(isGone); }

    // Rows matching the request; -1 until counted.
    int total() const { return mIds.total; }
    void setTotal(int total) { mIds.total = total; }
    // Counts the rows matching the request unless they are counted (the rows read when the
    // count fails).
    void countRows();
    // The statement counting the rows of the request (`localizedInFilter`: the localized join in it).
    QString countStatement(bool& localizedInFilter) const;
    // The same count on a reading thread, so that a count reading a large file from the disk
    // never holds the window: waited for at most COUNT_WAIT_MS, else counted once it comes
    // (unless the rows are counted meanwhile, or read again).
    void countRowsAway();
    static constexpr int COUNT_WAIT_MS = 20;
    // A count on the reading thread is no longer wanted.
    void stopCounting();

    // Where each value of a row is, by logical field name or custom select alias; shared by
    // the rows read with the same columns.
    using ValueNames = QHash<QString, int>;
    struct RowValues
    {
        DocumentID id;
        QSharedPointer<const ValueNames> names;
        QVector<QVariant> values;
        // The columns' requests' results, by request (runRequests); invalid where the request
        // did not run for the row.
        QVector<QVariant> requested;

        QVariant value(const QString& name) const
        {
            const int at = names ? names->value(name, -1) : -1;
            return at >= 0 ? values.at(at) : QVariant();
        }
    };
    // Appends the values of the rows `ids` to `out`, in the order of `ids` (a row gone is left
    // out): the id, the fields of the main and localized tables named in `shown` (the main
    // table's first field always), then the requester's computed columns (left out, logged,
    // when they fail). The statement kept for warmings. False (lastError()) when it fails.
    bool readValues(const QVector<long long>& ids, const QSet<QString>& shown, QVector<RowValues>& out);
    // A column's request `sqlRequest` run once for the rows `ids` (its "%id%" the row's id;
    // "%result%" the value of `fieldName`, a whole-number field of the main table), as a column of
    // a SELECT on them: the results by id. False when it can't run so (lastError() kept).
    bool readPageRequest(const QString& sqlRequest, const QString& fieldName, const QVariantList& ids,
                         QHash<long long, QVariant>& byId);
    // A column's request: its SQL ("%id%" the row's id, "%result%" the field's value), the field
    // `fieldName` whose value it is given (empty: none), that value as `convert` makes it (none:
    // as read). Given a field, it runs only for the rows where that value is true.
    struct ColumnRequest
    {
        QString sqlRequest;
        QString fieldName;
        std::function<QVariant(const QVariant&)> convert;
    };
    // Runs `requests` for `rows` (RowValues::requested): each once for the rows that run it
    // (readPageRequest), else, where it can't run so, row by row (RowRequest). Adds the rows
    // each ran for to `runs`.
    void runRequests(const QVector<ColumnRequest>& requests, QVector<RowValues>& rows, int& runs);
    // The picture files attached to the rows `rows` (the first of each, by its id), as stored.
    QHash<long long, QString> picturePaths(const QVector<long long>& rows);
    // A column's request run row by row (where it can't run for a page at once), prepared once
    // on the calling thread's connection: its "%id%" the row's id, its "%result%" a value bound
    // as a whole number (anything else NULL).
    class RowRequest
    {
    public:
        RowRequest(const LocalSqlDatabase* database, const QString& sqlRequest);
        // The first column of the first row it gives for the row `id` (invalid when none).
        QVariant run(long long id, const QVariant& raw);

    private:
        QSqlQuery mQuery;
        QList<bool> mOrder;
    };

    // A keyword search's first page, read on another reading thread while its every id is, when
    // they are not in within readWait(): the list's order walked by its index over at most
    // PREVIEW_WALK rows, each tested against the search (DocumentFilteringRequester::matchTest).
    // `arrived` runs with a whole page of ids (in `receiver`'s thread, setReceiver) while every id
    // is still being read; a walk finding fewer is dropped. Asked of the next first page that
    // reads every id (setPreviewWanted).
    static constexpr int PREVIEW_WALK = 3000;
    void setPreviewReceiver(std::function<void(const QVector<long long>&)> arrived) { mPreviewArrived = std::move(arrived); }
    void setPreviewWanted(bool wanted) { mPreviewWanted = wanted; }
    // The statement of that walk for a page of `limit` ids; false when no index gives the list's
    // order, or the list is filtered otherwise than by the search.
    bool previewRequest(int limit, ListIdReader::Request& request);

    // A read of every id on the reading thread.
    bool isReading() const { return bool(mReading); }
    const ListIdReader::Handle& reading() const { return mReading; }
    void setReading(const ListIdReader::Handle& job) { mReading = job; }
    // Cancels it and forgets the one read for the next first page.
    void cancelReading();
    // The next first page waits for it.
    bool isWaiting() const { return mWaiting; }
    void setWaiting(bool waiting) { mWaiting = waiting; }
    // Forgets the ids read on the reading thread for the next first page.
    void dropRead() { mRead.reset(); }
    // Reads every id on the reading thread (`request`): waits readWait() for them, else
    // leaves them to come (reading, waiting set, false returned).
    bool readAllIds(const ListIdReader::Request& request, int limit, QVector<long long>& ids);
    // The same for the ids after the ids read (`request` given by readNextIds), not for a first
    // page: the job when in within readWait(), else null, the read left to come (reading set) and
    // `arrived` run with it in `receiver`'s thread once it is in, unless a newer read superseded it.
    ListIdReader::Handle readRestAway(const ListIdReader::Request& request, QObject* receiver,
                                      const std::function<void(ListIdReader::Job&)>& arrived);
    // Takes every id that `job` read (ListIds::takeAll); false when it failed (lastError()) or
    // when the ids read are no longer its first.
    bool takeAll(ListIdReader::Job& job, bool& stale);

    // The rows of these documents among the ids read, or among every id read, fetching none;
    // `lastRow` (when given) the last of those beyond the ids read, else -1.
    QHash<DocumentID, int> rowsOfDocuments(const QList<DocumentID>& ids, int* lastRow = nullptr) const
    {
        return mIds.rowsOfDocuments(mType, ids, isAllIdsRead(), lastRow);
    }
    // The document at `row` among the ids read (documentId), or among every id read.
    DocumentID documentIdRead(int row) const { return mIds.documentIdRead(mType, row, isAllIdsRead()); }
    DocumentID documentId(int row) const { return mIds.documentId(mType, row); }
    // Row of a document among the ids read (-1 when not read).
    int rowOfDocument(const DocumentID& id) const { return mIds.rowOf(mType, id); }
    bool isAllIdsRead() const { return mIds.sortedIdsRead && !mReading; }
    // Whether a change of rows of `tableName` (the main or localized table of the listed type;
    // `ids` their SQL ids, empty when not known) may change the rows of the list: not when the
    // list is filtered and none of the documents is among the ids read nor matches the request
    // now (the keyword search's matches of those documents made again).
    bool isConcernedBy(const QString& tableName, const QVector<long long>& ids);

    // Whether the plan of `sql` has a step saying `step` (TEMP_B_TREE for a first page's
    // statement that no index sorts, so that each page by key would read and sort every row
    // again; COVERING_INDEX for a read of one index alone). Asked once per statement and step.
    bool planSays(const QString& sql, const QVariantList& values, QLatin1String step, bool& says);
    static const QLatin1String TEMP_B_TREE;
    static const QLatin1String COVERING_INDEX;
    // Whether the reads are by groups of a key of few values (findKeyGroups), or by a kept key's
    // index alone (isKeyPaged): known once the first page is read.
    bool isGroupPaged() const { return mIds.groupPaged; }
    bool isKeyPagedRead() const { return mIds.keyPaged; }
    // The request bringing into the file's cache the values of at most `rows` rows from `from` on,
    // the rows `isKept` says left out: by their ids when known (read, or among every id read),
    // else, from the row after the last one read, by the statements reading the next ids by key.
    // False when there is nothing to warm (or no statement of the values run yet).
    bool warmRequest(int from, int rows, const std::function<bool(int)>& isKept, ListIdReader::Request& request);
    // Statements that read the ids of the next rows, for a warming.
    void rememberWarm(const QString& role, const QString& head, const QVariantList& values);
    QVector<ListIdReader::Statement> warmStatements() const { return mWarmStatements.values().toVector(); }
    bool hasWarmStatements() const { return !mWarmStatements.isEmpty(); }
    void clearWarmStatements() { mWarmStatements.clear(); }
    // Forgets the plans read back (the database is closing).
    void forgetPlans() { mPlans.clear(); }

private:
    // A sort by a key made from one indexed column of few values (Sort::source): the
    // values grouped by key, in the list's order (false when it can't: a filtered
    // list, too many values); then the next ids, each group's by the column's index.
    bool findKeyGroups(const QString& order);
    bool readGroupedIds(int limit, QVector<long long>& ids);
    // The localized table when `order` is one of its kept key columns and the list reads no other
    // table than the main one, the localized one and a keyword search's; else null.
    const NetSqlTableLocalized* keyedLocalized(const QString& order) const;
    // The same when every row of the list's language has that key (SortKeyGaps): the key's index
    // then holds each row once. Else null.
    const NetSqlTableLocalized* keyedForEveryRow(const QString& order) const;
    // A keyword search's result sorted by `order`, a kept key of the localized table: `request`
    // (read by keys) given the walk of the key's index that reads it in order when the search
    // finds a large share of the rows (ListIdReader::Request::walkSql). False when the index can't
    // serve it: the keys are then read and sorted.
    bool walkByKeyIndex(const QString& order, bool descending, ListIdReader::Request& request);
    // Whether the sort by `order`, a kept key of the localized table, reads its pages in the
    // order of the key's index alone: the list unfiltered, every row keyed in its language
    // (SortKeyGaps), the index giving the order.
    bool isKeyPaged(const QString& order);
    // The sort by a kept key of the localized table, read by that key's index: `withKey` reads
    // the ids having a key in the list's order, `every` the id of every row of the list (`where`
    // its filter). False when the index can't serve it.
    bool splitByKeyIndex(const QString& where, const QString& order, bool descending,
                         ListIdReader::Statement& withKey, ListIdReader::Statement& every);
    // The locale this connection's texts sort in (the connection's collator's).
    QLocale localeOfCollation() const;
    // Whether the main table holds at most FEW_ROWS rows.
    bool fewRows();
    // The main table's highest id (-1 when it can't be read).
    long long highestId();
    // Whether one of `ids` is among the ids read.
    bool holdsAnyOf(const QVector<long long>& ids) const;
    // Whether one of the documents `ids` matches the request now; false when it can't be read.
    bool matchesAnyOf(const QVector<long long>& ids, bool& matches);
    // The documents owning the localized rows `ids`; false when one of those is gone or can't
    // be read.
    bool ownersOfTexts(const QVector<long long>& ids, QVector<long long>& owners);

    const LocalSqlDatabase* mDatabase = nullptr;
    DocumentID::TypeDocument mType = -1;
    DocumentFilteringRequester* mRequester = nullptr;
    AdvancedSearchProperties* mProperties = nullptr;
    const ModelViewIndexDef* mViewDef = nullptr;
    long long mLangId = -1;
    Sort mSort;
    bool mAllIdsWanted = false;
    QObject* mReceiver = nullptr;
    std::function<void()> mArrived;

    DocumentFilteringRequester::ListSql mBase;
    bool mBaseValid = false;
    Ids mIds;
    // What planSays found, by step and statement.
    QHash<QString, bool> mPlans;
    QString mLastError;
    // The ids being read on the reading thread; those it read, taken by the next first page of
    // the same request; the first page waits for them.
    ListIdReader::Handle mReading;
    ListIdReader::Handle mRead;
    bool mWaiting = false;
    // The walk reading a search's first page meanwhile (previewRequest).
    ListIdReader::Handle mPreview;
    std::function<void(const QVector<long long>&)> mPreviewArrived;
    bool mPreviewWanted = false;
    // The statements reading a page's values, as last run, by role (rememberWarm).
    QMap<QString, ListIdReader::Statement> mWarmStatements;
    // The rows being counted on a reading thread (countRowsAway).
    ListIdReader::Handle mCounting;
    // The names of the columns last read, with their table.
    QStringList mValueNameList;
    QSharedPointer<const ValueNames> mValueNames;
};
