#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

// Ids to be found among a list's ids: marked in a table of bits when they are small enough (a
// million rows are walked), else sorted and searched. An id given twice is marked once.
class MarkedIds
{
public:
    // Ids up to this are marked in a table of bits.
    static constexpr long long MARKED_MAX = 16 * 1024 * 1024;
    // `highest`: the highest of the ids to mark.
    explicit MarkedIds(long long highest) : mBits(highest <= MARKED_MAX)
    {
        if (mBits && highest >= 0)
            mMarked.resize(size_t(highest) + 1);
    }
    // Marks `id` (a negative id is none).
    void mark(long long id)
    {
        if (id < 0)
            return;
        if (!mBits) {
            mSorted.push_back(id);
            mSortedReady = false;
            return;
        }
        if (size_t(id) < mMarked.size() && !mMarked[size_t(id)]) {
            mMarked[size_t(id)] = true;
            ++mCount;
        }
    }
    // How many ids are marked.
    int count()
    {
        ready();
        return mBits ? mCount : int(mSorted.size());
    }
    bool has(long long id)
    {
        if (mBits)
            return id >= 0 && size_t(id) < mMarked.size() && mMarked[size_t(id)];
        ready();
        const auto at = std::lower_bound(mSorted.begin(), mSorted.end(), id);
        return at != mSorted.end() && *at == id && !mTaken[size_t(at - mSorted.begin())];
    }
    // Clears `id` (a row found: another row of the same id is not found again); whether it
    // was marked.
    bool take(long long id)
    {
        if (mBits) {
            if (!has(id))
                return false;
            mMarked[size_t(id)] = false;
            --mCount;
            return true;
        }
        ready();
        const auto at = std::lower_bound(mSorted.begin(), mSorted.end(), id);
        if (at == mSorted.end() || *at != id || mTaken[size_t(at - mSorted.begin())])
            return false;
        mTaken[size_t(at - mSorted.begin())] = true;
        return true;
    }

private:
    void ready()
    {
        if (mSortedReady)
            return;
        std::sort(mSorted.begin(), mSorted.end());
        mSorted.erase(std::unique(mSorted.begin(), mSorted.end()), mSorted.end());
        mTaken.assign(mSorted.size(), false);
        mSortedReady = true;
    }
    const bool mBits;
    std::vector<bool> mMarked;
    int mCount = 0;
    std::vector<long long> mSorted;
    // The sorted ids taken, by position.
    std::vector<bool> mTaken;
    bool mSortedReady = true;
};
