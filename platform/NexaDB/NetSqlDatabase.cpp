/*
 * Builds the base model of a project database and supplies default hooks that a subclass
 * overrides. The constructor declares the framework's tables, and the lookups narrow them to the
 * synchronised kinds by dynamic cast. Most hooks here succeed without doing anything, so a model
 * overrides just those it needs. The working part is the pair fixedUnidRows() and
 * applyFixedUnids(): the first describes rows as data, the second finds each one by SQL, rewrites
 * its unid and records the change.
 */
#include "NetSqlDatabase.h"

#include "ChangeLogWriter.h"
#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "LogUtils.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "SystemTables.h"

NetSqlDatabase::NetSqlDatabase(const QString& name, QObject* parent) : Database(name, parent)
{
    // The pointers are not kept: each table receives this database as its parent.
    new TableLang(this);
    new TableGeneratedCode(this);
    new TableGeneratedCodeLocalized(this);
    new TableEmailPooling(this);
    new TableChangeLog(this);
}

NetSqlDatabase::~NetSqlDatabase() = default;

QString NetSqlDatabase::localizedTableName(const QString& mainTableName)
{
    return mainTableName + QStringLiteral("_loc");
}

NetSqlTable* NetSqlDatabase::getNsTable(const QString& name) const
{
    // The cast gives null for a table that is not a synchronised one, so callers must test the
    // result.
    return dynamic_cast<NetSqlTable*>(getTable(name));
}

NetSqlTableLocalized* NetSqlDatabase::getNsTableLocalized(const QString& mainTableName) const
{
    return dynamic_cast<NetSqlTableLocalized*>(getTable(localizedTableName(mainTableName)));
}

QList<NetSqlTable*> NetSqlDatabase::nsTables() const
{
    QList<NetSqlTable*> list;
    for (Table* table : tables()) {
        if (auto* ns = dynamic_cast<NetSqlTable*>(table))
            list << ns;
    }
    return list;
}

bool NetSqlDatabase::checkValidityProjectToSynchronize(QWidget*) const
{
    return true;
}

bool NetSqlDatabase::initializeBasicDatas(const LocalSqlDatabase*)
{
    return true;
}

void NetSqlDatabase::onDatasReady(const LocalSqlDatabase*, bool, NetSqlProjectManager::TypeProjectInitialisation)
{
}

void NetSqlDatabase::triggerUpdatePack(const LocalSqlDatabase*, const QStringList&) const
{
}

bool NetSqlDatabase::serverConfigEntries(const LocalSqlDatabase*, QJsonObject& entries, QString*) const
{
    // Entries left by the caller are dropped, so the result holds nothing but the model's own;
    // `why` stays untouched because this version cannot fail.
    entries = QJsonObject();
    return true;
}

bool NetSqlDatabase::initializeDocuments()
{
    DocumentInfos::initSystemDocumentDefs(this);
    return true;
}

bool NetSqlDatabase::initializeVersionInfos(const InstallContextForGeneratedFile* context) const
{
    // Tested before the manager is reached, so an invalid context leaves the current declaration
    // as it was.
    if (!context || !context->isValid())
        return false;
    GeneratedResourceFileManager::instance()->init(context);
    return true;
}

QList<NetSqlDatabase::FixedUnidRow> NetSqlDatabase::fixedUnidRows() const
{
    QList<FixedUnidRow> rows;
    if (const NetSqlTable* lang = getNsTable(TableLang::TABLE_NAME)) {
        const QString code = lang->getField(TableLang::F_LANG_CODE)->sqlName();
        // The condition normalises the stored code before comparing: " FR_fr " is trimmed, its
        // underscore becomes a hyphen and it is lowered, giving "fr-fr".
        rows << FixedUnidRow{TableLang::TABLE_NAME, TableLang::UNID_FR_FR,
                             QStringLiteral("lower(replace(trim(%1), '_', '-')) = 'fr-fr'").arg(code)};
    }
    return rows;
}

// Opens no transaction: after a failure, rows already updated in earlier rounds stay changed
// unless the caller rolls back.
bool NetSqlDatabase::applyFixedUnids(const LocalSqlDatabase* database, Errorable* error) const
{
    SqlSession* session = SqlSession::get(database, error);
    if (!session)
        return false;
    for (const FixedUnidRow& fixed : fixedUnidRows()) {
        const NetSqlTable* table = getNsTable(fixed.table);
        // A table missing from the model, or one without id or unid field, is logged and skipped;
        // it does not fail the whole update.
        if (!table || !table->fieldId() || !table->fieldUnid()) {
            LOG_STREAM(4) << "no table " << fixed.table << " for the fixed unid " << fixed.unid;
            continue;
        }
        const QString id = table->fieldId()->sqlName();
        const QString unid = table->fieldUnid()->sqlName();
        // Not prepared once: conditions are the model's own constant texts.
        QSqlQuery* query = session->prepared(
            QStringLiteral("SELECT %1, %2, (SELECT COUNT(*) FROM %3 WHERE %2 = ?) FROM %3%4 ORDER BY %1 LIMIT 1")
                .arg(id, unid, table->sqlName(),
                     fixed.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + fixed.condition),
            error);
        if (!query)
            return false;
        QueryFinisher finisher(query);
        query->bindValue(0, fixed.unid);
        if (!SqlSession::exec(query, error, QStringLiteral("fixed unid of ") + fixed.table))
            return false;
        // Nothing to do in three cases, none of them an error: no row matches, the row already has
        // the fixed unid, or the count in column 2 shows another row holding it.
        if (!query->next() || query->value(1).toString() == fixed.unid || query->value(2).toLongLong() > 0)
            continue;
        const long long rowId = query->value(0).toLongLong();
        // The id is copied out first, then the select is closed before the same table is written.
        query->finish();
        QSqlQuery* update = session->prepared(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table->sqlName(), unid, id), error);
        if (!update)
            return false;
        update->bindValue(0, fixed.unid);
        update->bindValue(1, rowId);
        if (!SqlSession::exec(update, error, QStringLiteral("fixed unid of ") + fixed.table)
            || !ChangeLogWriter::recordChange(session, table, rowId, fixed.unid, TableChangeLog::OPERATION_UPDATE, error))
            return false;
        LOG_STREAM(1) << "row " << rowId << " of " << fixed.table << " given its fixed unid " << fixed.unid;
    }
    return true;
}
