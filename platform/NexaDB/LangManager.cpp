/*
 * Reads languages from the table that LangRecord::langTable finds in the database's model, either
 * the whole ordered list or a single match by code. Both reads stop with an error when there is no
 * table or the query can't be set up, and both build LangRecord objects bound to the same
 * database. Codes are compared in normalised form on both sides, so stored rows keep their own
 * spelling.
 */
#include "LangManager.h"

#include "LangRecord.h"

#include "Errorable.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

LangManager::LangManager(const LocalSqlDatabase* database) : mDatabase(database)
{
}

QString LangManager::normalizedCode(const QString& code)
{
    return code.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

bool LangManager::getLangRecords(QList<LangRecord>& records, Errorable* error) const
{
    const NetSqlTable* table = LangRecord::langTable(mDatabase);
    QSqlQuery query;
    if (!table || !SqliteQueryMultiThread::initQuery(query, mDatabase))
        return failOn(error, QStringLiteral("no project database to read the languages from"));
    // The position field is optional in the model: without it the order is by id alone. A null
    // position counts as 0, so ids 3, 5, 6 with positions 2, null, 0 come out as 5, 6, 3.
    const Field* position = table->getField(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT);
    const QString sql = position ? QStringLiteral("SELECT * FROM %1 ORDER BY COALESCE(%3, 0), %2")
                                       .arg(table->sqlName(), table->fieldId()->sqlName(), position->sqlName())
                                 : QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table->sqlName(), table->fieldId()->sqlName());
    if (!query.exec(sql))
        return failOn(error, QStringLiteral("can't read the languages: ") + query.lastError().text());
    // Cleared only once the query has run: on a failure the caller's list keeps its content.
    records.clear();
    while (query.next()) {
        LangRecord record(mDatabase);
        record.fromSqlRecord(query.record());
        record.setModified(false);
        records << record;
    }
    return true;
}

bool LangManager::checkIsoExists(const QString& code, bool& exists, LangRecord* record, Errorable* error) const
{
    // Set before any early return, so a failure also leaves it false.
    exists = false;
    const NetSqlTable* table = LangRecord::langTable(mDatabase);
    QSqlQuery query;
    if (!table || !SqliteQueryMultiThread::initQuery(query, mDatabase))
        return failOn(error, QStringLiteral("no project database to read the languages from"));
    const QString column = table->getField(TableLang::F_LANG_CODE)->sqlName();
    // The SQL must mirror normalizedCode(): a stored "FR_fr" becomes "fr-fr" here, as the bound
    // value does. Among duplicates the lowest id wins.
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE lower(replace(trim(%2), '_', '-')) = ? ORDER BY %3 LIMIT 1")
                      .arg(table->sqlName(), column, table->fieldId()->sqlName()));
    query.addBindValue(normalizedCode(code));
    if (!query.exec())
        return failOn(error, QStringLiteral("can't read the languages: ") + query.lastError().text());
    exists = query.next();
    // Without a match, `record` is left as it was.
    if (exists && record) {
        *record = LangRecord(mDatabase);
        record->fromSqlRecord(query.record());
        record->setModified(false);
    }
    return true;
}
