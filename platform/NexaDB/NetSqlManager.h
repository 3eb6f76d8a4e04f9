#pragma once
// SQL dialects the framework writes names for.
class NetSqlManager
{
public:
    enum SqlFormat { LOCAL_DB_FORMAT = 1, SERVER_DB_FORMAT = 2 };
};
