/*
 * Holds the order of a list's rows as ids: `ids` grows page by page or from `sortedIds`, the whole
 * order once takeAll() has accepted it. What is read is the head of the whole order, so a row
 * number means the same row in both vectors, and the lookups go on from one to the other. The
 * lookups taking `allUsable` look past `ids` only when the caller passes true. `total` stays
 * negative until the end of the list is known, and rowOf() fills its index as it is asked.
 */
#include "ListIds.h"

#include "MarkedIds.h"

#include <algorithm>

// With 250 rows in all and 200 read, a page of 100 becomes 50; at the end it is 0.
int ListIds::nextPageSize(int pageSize) const
{
    return total < 0 ? pageSize : qMin(pageSize, total - ids.size());
}

void ListIds::appendPage(const QVector<long long>& read, const QVariant& key, int limit)
{
    ids += read;
    lastKey = key;
    // A page shorter than its limit proves the end, as does a read without a limit (negative). A
    // full last page proves nothing: 200 rows read by 100 get their total from a third, empty
    // page.
    if (total < 0 && (limit < 0 || read.size() < limit))
        total = ids.size();
}

// `end` is the row after the last one wanted; rows already read are never given back.
void ListIds::takeSortedIds(int end)
{
    const int first = ids.size();
    if (end <= first)
        return;
    // The ids read are the first of every id read: all of them taken, the ids are shared (a
    // million copied cost tens of milliseconds, most in the new memory's page faults).
    if (end == sortedIds.size())
        ids = sortedIds;
    else
        ids += sortedIds.mid(first, end - first);
}

// On false nothing is moved, so `every` is still the caller's.
bool ListIds::takeAll(QVector<long long>&& every)
{
    if (!isHeadOf(every))
        return false;
    sortedIds = std::move(every);
    sortedIdsRead = true;
    return true;
}

bool ListIds::isHeadOf(const QVector<long long>& every) const
{
    return every.size() >= ids.size() && std::equal(ids.cbegin(), ids.cend(), every.cbegin());
}

// Filtering both vectors by the same test keeps `ids` the head of `sortedIds`.
int ListIds::leaveOut(const std::function<bool(long long)>& isGone)
{
    const int fetched = ids.size();
    ids.erase(std::remove_if(ids.begin(), ids.end(), isGone), ids.end());
    int removed = fetched - ids.size();
    // The whole order also counts the rows gone beyond those fetched: 2 gone of 100 fetched but 5
    // of all 300 make the total 295.
    if (sortedIdsRead) {
        const int read = sortedIds.size();
        sortedIds.erase(std::remove_if(sortedIds.begin(), sortedIds.end(), isGone), sortedIds.end());
        removed = read - sortedIds.size();
    }
    if (total >= 0)
        total = qMax(total - removed, int(ids.size()));
    // Rows after a removed one have moved up, so rowOf() must index again from row 0.
    rowOfId.clear();
    indexedRows = 0;
    return removed;
}

DocumentID ListIds::documentId(DocumentID::TypeDocument type, int row) const
{
    return row >= 0 && row < ids.size() ? DocumentID(type, ids.at(row)) : DocumentID();
}

DocumentID ListIds::documentIdRead(DocumentID::TypeDocument type, int row, bool allUsable) const
{
    if (row >= 0 && row < ids.size())
        return DocumentID(type, ids.at(row));
    if (allUsable && row >= 0 && row < sortedIds.size())
        return DocumentID(type, sortedIds.at(row));
    return DocumentID();
}

int ListIds::rowOf(DocumentID::TypeDocument type, const DocumentID& id) const
{
    // The rows read since the last look are indexed once.
    for (; indexedRows < ids.size(); ++indexedRows)
        rowOfId.insert(ids.at(indexedRows), indexedRows);
    if (id.typeDocument() != type)
        return -1;
    return rowOfId.value(id.sqlId(), -1);
}

// Documents of another type or not found are left out of the result. `lastRow` gets the highest
// row found beyond `ids`, or -1 when none was needed from there.
QHash<DocumentID, int> ListIds::rowsOfDocuments(DocumentID::TypeDocument type, const QList<DocumentID>& documents,
                                                bool allUsable, int* lastRow) const
{
    if (lastRow)
        *lastRow = -1;
    QHash<DocumentID, int> rows;
    long long highest = -1;
    for (const DocumentID& id : documents) {
        if (id.typeDocument() == type)
            highest = qMax(highest, id.sqlId());
    }
    if (highest < 0)
        return rows;
    MarkedIds marked(highest);
    for (const DocumentID& id : documents) {
        if (id.typeDocument() == type)
            marked.mark(id.sqlId());
    }
    // Counts the ids still to be found, so that the scans end at the last one instead of the
    // list's end.
    int left = marked.count();
    // An id the list holds twice (a filter joining other rows) is found at its first row.
    const auto find = [&](long long id, int row) {
        if (!marked.take(id))
            return false;
        rows.insert(DocumentID(type, id), row);
        --left;
        return true;
    };
    for (int row = 0; row < ids.size() && left > 0; ++row)
        find(ids.at(row), row);
    if (!allUsable)
        return rows;
    for (int row = ids.size(); row < sortedIds.size() && left > 0; ++row) {
        if (find(sortedIds.at(row), row) && lastRow)
            *lastRow = row;
    }
    return rows;
}

ListPlace::RowRanges ListIds::rowRangesOf(const QVector<long long>& sqlIds, bool allUsable) const
{
    ListPlace::RowRanges ranges;
    if (sqlIds.isEmpty())
        return ranges;
    // The highest id sizes the marks; the empty case has returned above, as max_element would give
    // an end iterator there.
    MarkedIds marked(*std::max_element(sqlIds.cbegin(), sqlIds.cend()));
    for (long long id : sqlIds)
        marked.mark(id);
    const int rowCount = allUsable ? qMax(ids.size(), sortedIds.size()) : ids.size();
    for (int row = 0; row < rowCount; ++row) {
        if (!marked.has(row < ids.size() ? ids.at(row) : sortedIds.at(row)))
            continue;
        // Rows come in ascending order, so only the last range can grow: rows 3, 4, 5 and 9 give
        // 3-5 and 9-9.
        if (!ranges.isEmpty() && ranges.last().last == row - 1)
            ranges.last().last = row;
        else
            ranges.append({row, row});
    }
    return ranges;
}

QVector<long long> ListIds::idsOfRows(const ListPlace::RowRanges& ranges, bool allUsable) const
{
    // Every row: the list's ids shared, not copied.
    if (ranges.size() == 1 && ranges.first().first == 0) {
        if (ranges.first().count() == ids.size())
            return ids;
        if (allUsable && ranges.first().count() == sortedIds.size() && ids.size() <= sortedIds.size())
            return sortedIds;
    }
    QVector<long long> found;
    found.reserve(ListPlace::countOf(ranges));
    // Each range copied at once from the ids read, then from every id read.
    const auto copy = [&found](const QVector<long long>& from, int first, int last) {
        if (first > last)
            return;
        const int at = found.size();
        found.resize(at + last - first + 1);
        std::copy(from.cbegin() + first, from.cbegin() + last + 1, found.begin() + at);
    };
    for (const ListPlace::RowRange& range : ranges) {
        // With 100 ids read of 300, the range 90-120 takes 90-99 from `ids` and 100-120 from
        // `sortedIds`; a side with nothing to give has first > last and is skipped.
        const int first = qMax(range.first, 0);
        copy(ids, first, qMin(range.last, ids.size() - 1));
        if (allUsable)
            copy(sortedIds, qMax(first, ids.size()), qMin(range.last, sortedIds.size() - 1));
    }
    return found;
}

// `count` bounds the rows looked at, not the ids returned: rows for which `isKept` is true are
// passed over without a replacement. The first other row whose id isn't known ends the search.
QVector<long long> ListIds::idsFrom(int from, int count, const std::function<bool(int)>& isKept) const
{
    QVector<long long> found;
    for (int row = from; row < from + count; ++row) {
        if (isKept(row))
            continue;
        if (row < ids.size())
            found << ids.at(row);
        else if (sortedIdsRead && row < sortedIds.size())
            found << sortedIds.at(row);
        else
            break;
    }
    return found;
}
