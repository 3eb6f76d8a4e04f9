#pragma once
// Opening a test model's database in a folder, and adding its languages.
#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "SystemTables.h"

#include <QDebug>

#include <memory>

// Registers the model's documents, opens (creating) the database file and brings its schema up
// to date; false (with the reason logged) when any step fails.
inline bool openModelDatabase(NetSqlDatabase& model, const QString& file, std::unique_ptr<LocalSqlDatabase>& db)
{
    model.initializeDocuments();
    db.reset(new LocalSqlDatabase(file, &model));
    Errorable error;
    if (!db->open(true, &error) || !db->updateSchema(&error)) {
        qWarning() << error.errorMessage();
        return false;
    }
    return true;
}

// Stores a language of that code; its SQL id, -1 on failure.
inline long long addModelLang(const NetSqlDatabase& model, const LocalSqlDatabase* db, const QString& code)
{
    NetSqlRecord lang(model.getNsTable(TableLang::TABLE_NAME), db);
    lang.setValue(TableLang::F_LANG_CODE, code);
    return lang.saveAndMarkAsUpdated() ? lang.sqlId() : -1;
}
