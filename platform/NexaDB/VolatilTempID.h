#pragma once
#include <QList>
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

// Hands out fresh temporary ids (GUI thread and workers alike).
class VolatilTempIDManager
{
public:
    static VolatilTempID newId();
    // Gives `id` a fresh id when it has none. `listKey` names the list the id belongs to
    // (kept for callers; ids are unique program-wide anyway).
    static void update(qint64 listKey, VolatilTempID& id);
};
