/*
 * Hands out ids from one atomic counter and compares two lists of id pairs.
 */
#include "VolatilTempID.h"

#include <QAtomicInteger>
#include <QSet>

VolatilTempID VolatilTempIDManager::newId()
{
    // Ids start above the 32-bit range, so a caller that narrows them fails at once.
    static QAtomicInteger<qint64> counter(Q_INT64_C(1) << 32);
    // Incremented before use, so the first id is 4294967297 and none is 0.
    return VolatilTempID(++counter);
}

void VolatilTempIDManager::update(qint64 /*listKey*/, VolatilTempID& id)
{
    if (!id.isValid())
        id = newId();
}

void VolatilTempIDManager::compare(const QList<PairTempID>& oldPairs, const QList<PairTempID>& newPairs,
                                   DeltaPairTempID& delta)
{
    // The sets only answer lookups; walking the lists keeps their order, and a new pair listed
    // twice is added twice.
    const QSet<PairTempID> oldSet(oldPairs.begin(), oldPairs.end());
    const QSet<PairTempID> newSet(newPairs.begin(), newPairs.end());
    delta.added.clear();
    delta.removed.clear();
    for (const PairTempID& pair : newPairs) {
        if (!oldSet.contains(pair))
            delta.added.append(pair);
    }
    for (const PairTempID& pair : oldPairs) {
        if (!newSet.contains(pair))
            delta.removed.append(pair);
    }
}
