#pragma once

class LocalSqlDatabase;
class NetSqlDatabase;

// The database of the open project as the GUI thread uses it (null when no project is open).
// Set by Project while it opens and closes a project.
class LocalDatabaseGuiThread
{
public:
    static LocalDatabaseGuiThread* instance();

    LocalSqlDatabase* activeDatabase() const { return mActive; }
    void setActiveDatabase(LocalSqlDatabase* database) { mActive = database; }
    // The model of the active database (null when none).
    NetSqlDatabase* base_modele() const;

private:
    LocalDatabaseGuiThread() = default;
    LocalSqlDatabase* mActive = nullptr;
};
