/*
 * Formats a row's identity; an unstored row of T gives "T:-1".
 */
#include "NetSqlId.h"

#include "NetSqlTable.h"

QString NetSqlId::toString() const
{
    return (mTable ? mTable->name() : QStringLiteral("?")) + QLatin1Char(':') + QString::number(mSqlId);
}
