#pragma once
#include "Table.h"

#include <QStringList>

class Errorable;
class LocalSqlDatabase;

// The keyword search's match table: documents (type and SQL id) found by one search, keyed
// by a search number. A TEMP table of the calling thread's connection (not part of any model
// and never stored in the project file), created on first use.
class TableFTS_Match : public Table
{
public:
    static const QString TABLE_NAME; // "system_fts_match"

    TableFTS_Match();
    ~TableFTS_Match() override = default;

    Field* fieldIdSearch() const { return mFieldIdSearch; }  // "id_search" (int)
    Field* fieldIdDoc() const { return mFieldIdDoc; }        // "id_doc": SQL id of the document
    Field* fieldTypeDoc() const { return mFieldTypeDoc; }    // "type_doc" (int)

    // Creates the TEMP table (and its index) on the calling thread's connection when missing.
    bool ensureCreated(const LocalSqlDatabase* database, Errorable* error = nullptr) const;
    // The statements that make the table and its index on a connection (IF NOT EXISTS).
    QStringList createStatements() const;

private:
    Field* mFieldIdSearch;
    Field* mFieldIdDoc;
    Field* mFieldTypeDoc;
};
