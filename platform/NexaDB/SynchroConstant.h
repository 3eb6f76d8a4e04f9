#pragma once
#include "NetSqlManager.h"

// Constants shared by the local store and the server synchronisation.
class SynchroConstant
{
public:
    // SQL dialect of a text: 1 the local SQLite store, 2 the shop server.
    typedef NetSqlManager::SqlFormat SqlFormat;
    static constexpr SqlFormat SQL_FORMAT_LOCAL = NetSqlManager::LOCAL_DB_FORMAT;
    static constexpr SqlFormat SQL_FORMAT_SERVER = NetSqlManager::SERVER_DB_FORMAT;
};
