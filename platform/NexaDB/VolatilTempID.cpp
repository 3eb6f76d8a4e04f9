#include "VolatilTempID.h"

#include <QAtomicInteger>

VolatilTempID VolatilTempIDManager::newId()
{
    static QAtomicInteger<qint64> counter(0);
    return VolatilTempID(++counter);
}

void VolatilTempIDManager::update(qint64 /*listKey*/, VolatilTempID& id)
{
    if (!id.isValid())
        id = newId();
}
