#pragma once
#include "NetSqlManager.h"

#include <QString>

class SqlSynchroContext;
class Table;

// Select lists for reading records.
class RecordRequester
{
public:
    // "t.c1 AS t__f1, t.c2 AS t__f2, ..." for every field of the table, in declaration order;
    // rows read with it fill a NetSqlRecord or Document (fromJsonSqlResult).
    static QString buildRequestSelect(const Table* table, NetSqlManager::SqlFormat format = NetSqlManager::LOCAL_DB_FORMAT,
                                      const SqlSynchroContext* context = nullptr);
};
