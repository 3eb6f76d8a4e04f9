#pragma once
#include "DocumentID.h"

#include <QHash>
#include <QSet>
#include <QVector>

// The merchant's place in a list, without the list: the row at its top, the current row, the
// documents to show, and the selection kept as what it is: the documents selected, or every row
// of the list but some. The rows of a selection are given as sorted ranges (consecutive rows
// merged), never one per row, so that a view selects them in as many ranges as they make.
// Also what a view holds of the selection itself: the order in which the merchant picked the
// documents selected a few at a time, and the rows selected beyond those the view has fetched
// (given to it as they are fetched).
class ListPlace
{
public:
    // Rows `first` to `last`, both included.
    struct RowRange
    {
        int first = 0;
        int last = -1;
        int count() const { return last - first + 1; }
        bool operator==(const RowRange& other) const { return first == other.first && last == other.last; }
    };
    using RowRanges = QVector<RowRange>;

    // `rows` (any order, repeats allowed) as sorted ranges, consecutive rows merged.
    static RowRanges rangesOf(QVector<int> rows);
    // `ranges` (any order, overlapping or not) sorted and merged.
    static RowRanges normalized(RowRanges ranges);
    // Rows in sorted, merged ranges.
    static int countOf(const RowRanges& ranges);
    // Whether `row` is in sorted, merged ranges (a binary search).
    static bool contains(const RowRanges& ranges, int row);

    // The row at the top of the list (its document, its row, its offset from the top).
    DocumentID top;
    int topRow = -1;
    int topOffset = 0;
    DocumentID current;
    int currentRow = -1;
    bool currentInView = false;
    // Documents to show and select in place of the selection (a new document, copies).
    QList<DocumentID> shown;
    // Rows the list held (kept when read again).
    int fetchedRows = 0;

    // Forgets everything but the pick order and the rows beyond.
    void clear();
    // Takes the place and selection of `other`, this pick order and rows beyond kept.
    void setPlace(const ListPlace& other);
    // Whether there is anything to restore in a list read again.
    bool isPlaced() const;

    // The selection.
    void clearSelection();
    // The documents `ids`, in this order.
    void selectIds(const QList<DocumentID>& ids);
    // Every row of the list but those of the documents `except`.
    void selectAllBut(const QList<DocumentID>& except);
    // Many documents of the list's type, by their SQL ids (in no order): kept as one array, whose
    // rows a list finds by walking its ids once (no document made, nor looked up, one by one).
    void selectSqlIds(const QVector<long long>& ids);
    bool hasSelection() const { return mAllBut || !mIds.isEmpty() || !mSqlIds.isEmpty(); }
    bool isAllBut() const { return mAllBut; }
    // The documents selected (selectIds), or those left out (selectAllBut).
    const QList<DocumentID>& selectionIds() const { return mIds; }
    // The SQL ids selected (selectSqlIds).
    const QVector<long long>& selectionSqlIds() const { return mSqlIds; }
    // The selection's rows in a list of `rowCount` rows, `rowOf` giving the row of each document
    // listed (the documents missing are not listed).
    RowRanges selectedRows(int rowCount, const QHash<DocumentID, int>& rowOf) const;

    // The order of the picks: documents selected a few at a time, in the order they were.
    void picked(const DocumentID& id);
    // Those of `ids` picked are no longer.
    void unpicked(const QSet<DocumentID>& ids);
    bool isPicked(const DocumentID& id) const { return mPickedIds.contains(id); }
    bool hasPicks() const { return !mPickedIds.isEmpty(); }
    const QVector<DocumentID>& pickOrder() const { return mPickOrder; }
    void clearPicks();

    // The rows selected that the view has not fetched yet (sorted, merged ranges).
    void setRowsBeyond(const RowRanges& ranges);
    const RowRanges& rowsBeyond() const { return mBeyond; }
    int rowsBeyondCount() const { return mBeyondCount; }
    // Takes the rows beyond from `first` to `last` out (the rows fetched), returned as ranges.
    RowRanges takeRowsBeyond(int first, int last);
    // The selection's sorted ranges `ranges` split at `rowCount`: those before it returned, the rows
    // from it on kept as the rows beyond.
    RowRanges keepBeyond(const RowRanges& ranges, int rowCount);

private:
    QList<DocumentID> mIds;
    QVector<long long> mSqlIds;
    bool mAllBut = false;
    // A vector for the order and a set for lookups: no node per document in order.
    QVector<DocumentID> mPickOrder;
    QSet<DocumentID> mPickedIds;
    RowRanges mBeyond;
    int mBeyondCount = 0;
};
