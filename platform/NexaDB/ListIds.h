#pragma once
#include "DocumentID.h"
#include "ListPlace.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

#include <functional>

// What has been read of a list's ids, without a window: the ids read so far in the list's order
// (the rows a view holds) with the sort key of the last one, every id of the list when read at
// once (a sort that no index serves, a keyword search, a reload keeping the merchant's place),
// and the count of the rows matching the list's request. It finds rows from ids and ids from rows:
// a document's row, the rows of many documents as sorted ranges, the ids of ranges of rows, the
// ids of the rows to bring into the file's cache next.
//
// A plain value, owned by its ListReader (swapped whole when a reload reads the next aside), used
// on its owner's thread. It reads nothing from the file.
//
// Promises: the ids read are the first of every id read whenever both are held (takeAll refuses
// a read whose first ids differ); a row is found among the ids read, then, when `allUsable` (every id read and no
// newer read of them running), among every id read; an id held twice is found at its first row;
// a count never falls below the ids read.
struct ListIds
{
    // The ids read, in the list's order; the sort key of the last one.
    QVector<long long> ids;
    QVariant lastKey;
    // Every id in the list's order, when read at once (sortedIdsRead).
    QVector<long long> sortedIds;
    bool sortedIdsRead = false;
    // The row of each id read, indexed as they are looked up (rowOf).
    mutable QHash<long long, int> rowOfId;
    mutable int indexedRows = 0;
    // Rows matching the request; -1 until counted.
    int total = 0;

    // Whether every row of the list is read (counted, and as many ids read).
    bool isEveryRowRead() const { return total >= 0 && ids.size() >= total; }
    // How many ids the next page of `pageSize` rows reads (the rows left when counted).
    int nextPageSize(int pageSize) const;
    // Takes `read` after the ids read, `key` the sort key of the last. A page shorter than
    // `limit` (-1: every id left) is the end of a list not counted yet.
    void appendPage(const QVector<long long>& read, const QVariant& key, int limit);
    // Keeps `every` as every id of the list read at once; false (nothing kept) when the ids read
    // are not its first (the list changed since).
    bool takeAll(QVector<long long>&& every);
    // Takes every id read, from the ids read to `end` (excluded), after the ids read.
    void takeSortedIds(int end);
    // Whether the ids read are the first of `every` (a read of every id of the same list).
    bool isHeadOf(const QVector<long long>& every) const;
    // Takes the ids `isGone` says out of the ids read and of every id read; how many rows of the
    // list went.
    int leaveOut(const std::function<bool(long long)>& isGone);

    // The document at `row` among the ids read (invalid beyond them).
    DocumentID documentId(DocumentID::TypeDocument type, int row) const;
    // The same, or among every id read when `allUsable`.
    DocumentID documentIdRead(DocumentID::TypeDocument type, int row, bool allUsable) const;
    // Row of a document of `type` among the ids read (-1 when not read).
    int rowOf(DocumentID::TypeDocument type, const DocumentID& id) const;
    // The rows of these documents among the ids read, or among every id read when `allUsable`;
    // `lastRow` (when given) the last of those beyond the ids read, else -1.
    QHash<DocumentID, int> rowsOfDocuments(DocumentID::TypeDocument type, const QList<DocumentID>& documents,
                                           bool allUsable, int* lastRow = nullptr) const;
    // The rows of the SQL ids `sqlIds` (any order) among the ids read, or among every id read
    // when `allUsable`, as sorted ranges: the list's ids walked once.
    ListPlace::RowRanges rowRangesOf(const QVector<long long>& sqlIds, bool allUsable) const;
    // The SQL ids of the rows in `ranges` (sorted, merged) in the rows' order, those beyond the
    // ids read taken from every id read when `allUsable`.
    QVector<long long> idsOfRows(const ListPlace::RowRanges& ranges, bool allUsable) const;
    // The ids of at most `count` rows from `from` on, known (read, or among every id read), the
    // rows `isKept` says left out; stops at the first row not known.
    QVector<long long> idsFrom(int from, int count, const std::function<bool(int)>& isKept) const;
};
