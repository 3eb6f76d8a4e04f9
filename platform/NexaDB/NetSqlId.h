#pragma once
#include <QString>

class NetSqlTable;

// Identity of a row: its local SQL id (-1 when the row is not stored yet), with the table it
// belongs to and a language id when the caller knows them (null / -1 otherwise).
class NetSqlId
{
public:
    NetSqlId(long long sqlId = -1) : mSqlId(sqlId) {}
    NetSqlId(const NetSqlTable* table, long long sqlId, long long idLang = -1)
        : mSqlId(sqlId), mTable(table), mIdLang(idLang)
    {
    }
    long long sqlId() const { return mSqlId; }
    const NetSqlTable* table() const { return mTable; }
    long long idLang() const { return mIdLang; }
    bool isValid() const { return mSqlId >= 0; }
    // Same id, and same table when both know theirs.
    bool operator==(const NetSqlId& other) const
    {
        return mSqlId == other.mSqlId && (!mTable || !other.mTable || mTable == other.mTable);
    }
    bool operator!=(const NetSqlId& other) const { return !(*this == other); }
    // "table:id" for logs ("?:id" without a table).
    QString toString() const;

private:
    long long mSqlId;
    const NetSqlTable* mTable = nullptr;
    long long mIdLang = -1;
};
