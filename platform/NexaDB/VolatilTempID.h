#pragma once
#include <QList>
#include <QPair>
#include <QtGlobal>

// Identity of an in-memory object (a record not saved yet, a combination) for the life of the
// program: unique among all ids handed out by VolatilTempIDManager. 0 is no id.
class VolatilTempID
{
public:
    VolatilTempID() = default;
    explicit VolatilTempID(qint64 id) : mId(id) {}
    qint64 id() const { return mId; }
    bool isValid() const { return mId != 0; }
    bool operator==(const VolatilTempID& other) const { return mId == other.mId; }
    bool operator!=(const VolatilTempID& other) const { return mId != other.mId; }
    bool operator<(const VolatilTempID& other) const { return mId < other.mId; }

private:
    qint64 mId = 0;
};

// An ordered list of temporary ids (the files of a combination, in order).
using ListVolatilTempID = QList<VolatilTempID>;

// Pairs of temporary ids (an owner and an item of it, a combination and one of its files).
using PairTempID = QPair<qint64, qint64>;

// What changed between two lists of pairs: pairs only in the new list, pairs only in the old.
struct DeltaPairTempID
{
    QList<PairTempID> added;
    QList<PairTempID> removed;
};

// Hands out fresh temporary ids (GUI thread and workers alike).
class VolatilTempIDManager
{
public:
    static VolatilTempID newId();
    // Gives `id` a fresh id when it has none. `listKey` names the list the id belongs to
    // (kept for callers; ids are unique program-wide anyway).
    static void update(qint64 listKey, VolatilTempID& id);
    // Fills `delta` with the pairs of `newPairs` absent from `oldPairs` and the reverse, each in
    // its list's order.
    static void compare(const QList<PairTempID>& oldPairs, const QList<PairTempID>& newPairs, DeltaPairTempID& delta);
};
