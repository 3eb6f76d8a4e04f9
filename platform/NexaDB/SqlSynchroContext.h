#pragma once
#include <QString>

// How names are written in server-dialect SQL: the server database id that prefixes table
// names ("<id>_product"). Text generated for the server's code carries the placeholder in
// place of the id; the server substitutes it. Local SQL ignores the context.
class SqlSynchroContext
{
public:
    static const QString PLACEHOLDER_DATABASE_ID; // "{{nexadb_db_id}}"

    explicit SqlSynchroContext(const QString& databaseId = PLACEHOLDER_DATABASE_ID) : mDatabaseId(databaseId) {}

    QString databaseId() const { return mDatabaseId; }
    void setDatabaseId(const QString& databaseId) { mDatabaseId = databaseId; }
    // The same, under the name the generators use (PATTERN_NEXADBID for generated text).
    void setIdNexaDB(const QString& databaseId) { mDatabaseId = databaseId; }

private:
    QString mDatabaseId;
};
