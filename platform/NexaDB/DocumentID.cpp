/*
 * Converts a document identity to and from its "type:sqlId" text and hashes it for Qt containers,
 * over the same two fields that equality compares.
 */
#include "DocumentID.h"

#include <QHash>

QString DocumentID::toString(const QString&) const
{
    return QString::number(mType) + QLatin1Char(':') + QString::number(mSqlId);
}

bool DocumentID::fromString(const QString& text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    // A colon at index 0 leaves no type to read, so ":42" is refused like a text without a colon.
    if (colon <= 0)
        return false;
    bool typeOk = false;
    bool idOk = false;
    const int type = text.leftRef(colon).trimmed().toInt(&typeOk);
    const long long sqlId = text.midRef(colon + 1).trimmed().toLongLong(&idOk);
    if (!typeOk || !idOk)
        return false;
    mType = type;
    mSqlId = sqlId;
    return true;
}

DocumentID DocumentID::fromText(const QString& text)
{
    DocumentID id;
    id.fromString(text);
    return id;
}

uint qHash(const DocumentID& id, uint seed)
{
    return qHash(qMakePair(id.typeDocument(), id.sqlId()), seed);
}
