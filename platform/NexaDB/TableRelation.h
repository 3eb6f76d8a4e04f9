#pragma once
#include "NetSqlTable.h"

// Link table between two tables: SQL name "rel_<first>_<second>", with a foreign key to
// each ("fk_<first>_id", "fk_<second>_id"); a pair is linked at most once.
class TableRelation : public NetSqlTable
{
public:
    TableRelation(Database* database, const Table* first, const Table* second, bool synchronized = true);
    ~TableRelation() override = default;

    static QString relationTableName(const QString& first, const QString& second);

    bool isDatasSynchronizableOnWebServer() const override { return mSynchronized; }
    const Table* firstTable() const { return mFirst; }
    const Table* secondTable() const { return mSecond; }
    Field* fieldLinkTable1() const { return mLink1; }
    Field* fieldLinkTable2() const { return mLink2; }
    // The link field that references the given table (null when neither does).
    Field* fieldLinkTable(const Table* table) const;

private:
    const Table* mFirst;
    const Table* mSecond;
    Field* mLink1;
    Field* mLink2;
    bool mSynchronized;
};
