#pragma once
#include <QHash>
#include <QVector>

#include <utility>

// The values of a list's rows kept by page (row / pageSize), without a window: the pages around
// those shown stay, the pages least recently shown beyond `keptPages` are let go and read again
// by their owner when shown again. `Row` is what the owner keeps of a row (a list view's model:
// the values read and the cells made of them).
//
// A plain value, used on its owner's thread (a list's: the GUI thread).
//
// Promises: a page is kept from its first row, its rows consecutive (keep() takes whole pages
// only, or the rows that continue a kept page); no more than `keptPages` pages are kept once a
// page is marked as shown (use()); the page marked last is never let go.
template <typename Row>
class ListPages
{
public:
    using Pages = QHash<int, QVector<Row>>;

    ListPages(int pageSize, int keptPages) : mPageSize(pageSize), mKeptPages(keptPages) {}

    bool isEmpty() const { return mPages.isEmpty(); }
    // Whether the values of `row` are kept.
    bool holds(int row) const { return at(row) != nullptr; }
    // The values of `row` when kept, else null.
    const Row* at(int row) const
    {
        const auto kept = mPages.constFind(row / mPageSize);
        return kept != mPages.constEnd() && row % mPageSize < kept->size() ? &kept->at(row % mPageSize) : nullptr;
    }
    // The same, to be changed.
    Row* find(int row)
    {
        const auto kept = mPages.find(row / mPageSize);
        return kept != mPages.end() && row % mPageSize < kept->size() ? &(*kept)[row % mPageSize] : nullptr;
    }
    // Keeps `rows`, rows `first` on: a page begun there, or the rows continuing a kept page (a
    // page begun elsewhere is read again when shown); each page kept marked as shown.
    void keep(int first, QVector<Row>&& rows)
    {
        for (int at = 0; at < rows.size();) {
            const int row = first + at;
            const int page = row / mPageSize;
            const int count = qMin(rows.size() - at, (page + 1) * mPageSize - row);
            auto kept = mPages.find(page);
            if (kept != mPages.end() && kept->size() == row - page * mPageSize) {
                kept->append(rows.mid(at, count));
                use(page);
            } else if (kept == mPages.end() && row == page * mPageSize) {
                mPages.insert(page, rows.mid(at, count));
                use(page);
            }
            at += count;
        }
    }
    // Keeps `rows` as the whole of page `page`.
    void setPage(int page, const QVector<Row>& rows) { mPages.insert(page, rows); }
    // Marks `page` as shown last; lets go of the pages least recently shown beyond `keptPages`.
    void use(int page)
    {
        if (!mPageUse.isEmpty() && mPageUse.last() == page)
            return;
        mPageUse.removeOne(page);
        mPageUse.append(page);
        while (mPageUse.size() > mKeptPages)
            mPages.remove(mPageUse.takeFirst());
    }
    // Takes out the rows whose ids `isGone` says (`Row::id.sqlId()`): the values of the others
    // stay at their rows among `ids` (the list's ids once those went), by page from its first
    // row (a page's other rows are read again when shown).
    template <typename IsGone>
    void leaveOut(const QVector<long long>& ids, const IsGone& isGone)
    {
        QHash<long long, Row> kept;
        for (QVector<Row>& page : mPages) {
            for (Row& row : page) {
                if (!isGone(row.id.sqlId()))
                    kept.insert(row.id.sqlId(), std::move(row));
            }
        }
        clear();
        for (int first = 0; first < ids.size() && !kept.isEmpty(); first += mPageSize) {
            QVector<Row> rows;
            for (int row = first; row < qMin(first + mPageSize, int(ids.size())); ++row) {
                const auto found = kept.find(ids.at(row));
                if (found == kept.end())
                    break;
                rows << std::move(*found);
                kept.erase(found);
            }
            if (!rows.isEmpty()) {
                setPage(first / mPageSize, rows);
                use(first / mPageSize);
            }
        }
    }
    // The pages kept, by page.
    Pages& pages() { return mPages; }
    // Forgets every page.
    void clear()
    {
        mPages = Pages();
        mPageUse.clear();
    }
    // Every page kept, forgotten here (to be freed later).
    Pages takeAll()
    {
        Pages taken = std::move(mPages);
        clear();
        return taken;
    }
    void swap(ListPages& other)
    {
        std::swap(mPages, other.mPages);
        std::swap(mPageUse, other.mPageUse);
    }

private:
    int mPageSize;
    int mKeptPages;
    Pages mPages;
    // The pages in order of use, the last shown last.
    QVector<int> mPageUse;
};
