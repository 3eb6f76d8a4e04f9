/*
 * Keeps one process-wide holder, created on first use, whose model lookup follows the active
 * database.
 */
#include "LocalDatabaseGuiThread.h"

#include "LocalSqlDatabase.h"

LocalDatabaseGuiThread* LocalDatabaseGuiThread::instance()
{
    static LocalDatabaseGuiThread single;
    return &single;
}

NetSqlDatabase* LocalDatabaseGuiThread::base_modele() const
{
    return mActive ? mActive->base_modele() : nullptr;
}
