#pragma once
#include "NetSqlTable.h"

// Per-language companion of a main table: SQL name NetSqlDatabase::localizedTableName(main),
// one row per main row and language, keyed by "fk_<main>_id" and "fk_system_lang_id".
class NetSqlTableLocalized : public NetSqlTable
{
public:
    NetSqlTableLocalized(const QString& mainTableName, Database* database);
    ~NetSqlTableLocalized() override = default;

    bool isDatasLocalizable() const override { return true; }
    QString mainTableName() const { return mMainTableName; }
    Field* fieldMainId() const { return mFieldMain; }
    Field* fieldLang() const { return mFieldLang; }

private:
    QString mMainTableName;
    Field* mFieldMain;
    Field* mFieldLang;
};
