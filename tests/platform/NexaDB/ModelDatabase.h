#pragma once
// Opening a test model's database in a folder, adding its languages, and plain SQL on it.
#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "SystemTables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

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

// The first column of the first row of `sql`; null (the error logged) when it fails or has no row.
inline QVariant modelScalar(const LocalSqlDatabase* db, const QString& sql)
{
    QSqlQuery query(db->database());
    if (!query.exec(sql) || !query.next()) {
        qWarning() << sql << query.lastError().text();
        return QVariant();
    }
    return query.value(0);
}

// Runs `sql`; false (the error logged) when it fails.
inline bool modelExec(const LocalSqlDatabase* db, const QString& sql)
{
    QSqlQuery query(db->database());
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

// Runs `statements` on the file `file` through a connection of another program (a plain SQLite
// connection, without this program's functions or triggers); empty, else the failure of the
// first that fails.
inline QString otherProgramRuns(const QString& file, const QStringList& statements)
{
    QString failed;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherProgram");
        other.setDatabaseName(file);
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
        if (!other.open())
            return other.lastError().text();
        QSqlQuery query(other);
        for (const QString& sql : statements) {
            if (failed.isEmpty() && !query.exec(sql))
                failed = query.lastError().text() + " in " + sql;
        }
    }
    QSqlDatabase::removeDatabase("otherProgram");
    return failed;
}
