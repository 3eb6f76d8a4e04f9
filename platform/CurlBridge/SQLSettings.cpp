/*
 * Stores, copies and checks the fields of a database connection.
 */
#include "SQLSettings.h"

SQLSettings::SQLSettings()
    : Serializable(false)
{
}

void SQLSettings::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("host"), mHost);
    SContext::syncMember<int>(context(), QStringLiteral("port"), mPort);
    SContext::syncMember<QString>(context(), QStringLiteral("database"), mDatabase);
    SContext::syncMember<QString>(context(), QStringLiteral("user"), mUser);
    SContext::syncMember<QString>(context(), QStringLiteral("prefix"), mPrefix);
}

void SQLSettings::copy(const Serializable* other)
{
    const auto* settings = dynamic_cast<const SQLSettings*>(other);
    // Assigns every field, the unsynced password included. Null, another type or the object itself
    // goes to the base class.
    if (settings && settings != this)
        *this = *settings;
    else
        Serializable::copy(other);
}

bool SQLSettings::isValid() const
{
    // Trimmed for the test only: a host of blanks is refused, but " db " passes and keeps its
    // blanks.
    return !mHost.trimmed().isEmpty() && !mDatabase.trimmed().isEmpty() && !mUser.trimmed().isEmpty()
        && mPort > 0 && mPort <= 65535;
}
