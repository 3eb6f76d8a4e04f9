#pragma once
// SQL dialects the framework writes names for, and whole-database work on a project database.
class Errorable;
class LocalSqlDatabase;

class NetSqlManager
{
public:
    enum SqlFormat { LOCAL_DB_FORMAT = 1, SERVER_DB_FORMAT = 2 };

    explicit NetSqlManager(const LocalSqlDatabase* database = nullptr) : mDatabase(database) {}

    // Removes every row of every table of the model, and the keyword search's index, in one
    // transaction; the tables stay. Nothing is removed when one of them fails.
    bool removeDatasFromAllTables(Errorable* error = nullptr) const;

private:
    const LocalSqlDatabase* mDatabase;
};
