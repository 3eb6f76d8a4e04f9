/*
 * Stores a dialog's key and geometry bytes as a serializable entry: the registered class is
 * created empty by newInstance(), and sync() passes both members to the context by name.
 */
#include "DialogGeometry.h"

PERSIST_REGISTER_CLASS(DialogGeometry, "DialogGeometry");

DialogGeometry::DialogGeometry()
    : Serializable(true)
{
}

DialogGeometry::DialogGeometry(const QString& key, const QByteArray& geometry)
    : Serializable(true)
    , mKey(key)
    , mGeometry(geometry)
{
}

void DialogGeometry::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("key"), mKey);
    SContext::syncMember<QByteArray>(context(), QStringLiteral("geometry"), mGeometry);
}

Serializable* DialogGeometry::newInstance()
{
    return new DialogGeometry();
}
