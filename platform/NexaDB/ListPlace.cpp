/*
 * Keeps a list's selection and scroll place as documents, SQL ids and row ranges, and turns them
 * into rows when a list asks. Ranges made by rangesOf or normalized are sorted and disjoint with a
 * gap between neighbours, and contains, takeRowsBeyond and keepBeyond rely on that order. The
 * three ways of selecting replace one another, since each starts from clearSelection. Picks and
 * the rows beyond have a separate life: clear and setPlace leave them as they were.
 */
#include "ListPlace.h"

#include <algorithm>

ListPlace::RowRanges ListPlace::rangesOf(QVector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    RowRanges ranges;
    for (int row : qAsConst(rows)) {
        // Negative rows, such as the -1 of a row not found, are dropped. Repeats and neighbours
        // extend the last range: 5, 3, 4, 4, 9 gives 3-5 and 9-9.
        if (row < 0)
            continue;
        if (!ranges.isEmpty() && row <= ranges.last().last + 1)
            ranges.last().last = qMax(ranges.last().last, row);
        else
            ranges.append({row, row});
    }
    return ranges;
}

ListPlace::RowRanges ListPlace::normalized(RowRanges ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
    RowRanges merged;
    for (const RowRange& range : qAsConst(ranges)) {
        // A default RowRange (0 to -1) counts 0 rows and is dropped here, so it can't join its
        // neighbours.
        if (range.count() <= 0)
            continue;
        // The larger end is kept because a range may lie inside the one before: 0-9 then 2-3 stays
        // 0-9.
        if (!merged.isEmpty() && range.first <= merged.last().last + 1)
            merged.last().last = qMax(merged.last().last, range.last);
        else
            merged.append(range);
    }
    return merged;
}

int ListPlace::countOf(const RowRanges& ranges)
{
    int count = 0;
    for (const RowRange& range : ranges)
        count += range.count();
    return count;
}

bool ListPlace::contains(const RowRanges& ranges, int row)
{
    // Finds the first range starting after the row; only the one before it can hold the row. With
    // 2-4 and 8-9, row 5 lands on 8-9, and 5 is past the end of 2-4.
    const auto after = std::upper_bound(ranges.cbegin(), ranges.cend(), row,
                                        [](int wanted, const RowRange& range) { return wanted < range.first; });
    return after != ranges.cbegin() && row <= (after - 1)->last;
}

void ListPlace::clear()
{
    top = DocumentID();
    topRow = -1;
    topOffset = 0;
    current = DocumentID();
    currentRow = -1;
    currentInView = false;
    shown.clear();
    fetchedRows = 0;
    clearSelection();
}

void ListPlace::setPlace(const ListPlace& other)
{
    // Copied out first, since the assignment below overwrites every member.
    const QVector<DocumentID> order = mPickOrder;
    const QSet<DocumentID> picks = mPickedIds;
    const RowRanges beyond = mBeyond;
    *this = other;
    mPickOrder = order;
    mPickedIds = picks;
    setRowsBeyond(beyond);
}

bool ListPlace::isPlaced() const
{
    // A top row of 0 or -1 is where a fresh list starts, so it alone leaves nothing to restore.
    return topRow > 0 || hasSelection() || !shown.isEmpty() || current.isValid();
}

void ListPlace::clearSelection()
{
    mIds.clear();
    mSqlIds.clear();
    mAllBut = false;
}

void ListPlace::selectIds(const QList<DocumentID>& ids)
{
    clearSelection();
    mIds = ids;
}

void ListPlace::selectAllBut(const QList<DocumentID>& except)
{
    clearSelection();
    mIds = except;
    mAllBut = true;
}

void ListPlace::selectSqlIds(const QVector<long long>& ids)
{
    clearSelection();
    mSqlIds = ids;
}

// Reads only the document ids: a selection made by selectSqlIds gives no ranges here. Documents
// without a row, or at rowCount or beyond, are skipped.
ListPlace::RowRanges ListPlace::selectedRows(int rowCount, const QHash<DocumentID, int>& rowOf) const
{
    QVector<int> rows;
    rows.reserve(mIds.size());
    for (const DocumentID& id : mIds) {
        const int row = rowOf.value(id, -1);
        if (row >= 0 && row < rowCount)
            rows << row;
    }
    if (!mAllBut)
        return rangesOf(rows);
    // The whole list cut at the rows left out.
    RowRanges ranges;
    // The first row not yet dealt with. In 10 rows with 3 and 4 left out, 0-2 is added, this
    // becomes 5, and 5-9 closes the list.
    int next = 0;
    for (const RowRange& out : rangesOf(rows)) {
        if (out.first > next)
            ranges.append({next, out.first - 1});
        next = out.last + 1;
    }
    if (next < rowCount)
        ranges.append({next, rowCount - 1});
    return ranges;
}

void ListPlace::picked(const DocumentID& id)
{
    if (mPickedIds.contains(id))
        return;
    mPickedIds.insert(id);
    mPickOrder.append(id);
}

void ListPlace::unpicked(const QSet<DocumentID>& ids)
{
    bool gone = false;
    // The removal comes first in the expression, so that it still runs for each id once one was
    // found.
    for (const DocumentID& id : ids)
        gone = mPickedIds.remove(id) || gone;
    if (!gone)
        return;
    mPickOrder.erase(std::remove_if(mPickOrder.begin(), mPickOrder.end(),
                                    [&ids](const DocumentID& id) { return ids.contains(id); }),
                     mPickOrder.end());
}

void ListPlace::clearPicks()
{
    mPickOrder.clear();
    mPickedIds.clear();
}

void ListPlace::setRowsBeyond(const RowRanges& ranges)
{
    mBeyond = ranges;
    // The count is cached here, so mBeyond must change through this method to keep the two in
    // step.
    mBeyondCount = countOf(ranges);
}

ListPlace::RowRanges ListPlace::takeRowsBeyond(int first, int last)
{
    RowRanges taken;
    RowRanges kept;
    for (const RowRange& range : qAsConst(mBeyond)) {
        if (range.last < first || range.first > last) {
            kept.append(range);
            continue;
        }
        // A range straddling the window is cut: 10-20 taken from 12 to 15 keeps 10-11 and 16-20.
        if (range.first < first)
            kept.append({range.first, first - 1});
        taken.append({qMax(range.first, first), qMin(range.last, last)});
        if (range.last > last)
            kept.append({last + 1, range.last});
    }
    if (!taken.isEmpty())
        setRowsBeyond(kept);
    return taken;
}

ListPlace::RowRanges ListPlace::keepBeyond(const RowRanges& ranges, int rowCount)
{
    RowRanges before;
    RowRanges beyond;
    for (const RowRange& range : ranges) {
        if (range.last < rowCount) {
            before.append(range);
        } else if (range.first >= rowCount) {
            beyond.append(range);
        } else {
            // The range crosses the limit: 3-8 with 5 rows gives 3-4 before and 5-8 beyond.
            before.append({range.first, rowCount - 1});
            beyond.append({rowCount, range.last});
        }
    }
    // Replaces whatever rows beyond were held, even with none.
    setRowsBeyond(beyond);
    return before;
}
