/*
 * Copies a PrestaShop shop into the project's database. importShop() runs a fixed list of steps
 * inside one transaction; the catalogue tables go through importRecords(), which reads a whole
 * shop table, removes what an earlier import left and saves the new rows. It notes the shop id and
 * local id of a saved row in a RecortImportedLog, and later steps use these logs to turn shop
 * references into local ones, so a table must come after those it refers to. A row with an unknown
 * reference is dropped and counted, while an unreadable table or a failed save stops the import
 * through fail().
 */
#include "PrestaImporter.h"

#include "Errorable.h"
#include "Field.h"
#include "GenericDocumentManager.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "PrestaCatalogueMappings.h"
#include "PrestaDBRequester.h"
#include "SqlHelper.h"
#include "SqliteFailure.h"
#include "SpeedTestAnalyzer.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableAttributeGroupLocalized.h"
#include "TableAttributeLocalized.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValue.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCategory.h"
#include "TableRelation.h"
#include "NetSqlRecordFile.h"
#include "TableResourceFile.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include "TableRelationProductCaracteristic.h"
#include "PrestaProductMappings.h"
#include "StockDataRecord.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include <QTextDocument>
#include "CategoryManager.h"
#include "TransactionSqlToken.h"
#include "TrashLogManager.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>

// The database is held by pointer and not freed here, so it must outlive the importer. The
// requester to the shop is made by importShop(), not here.
PrestaImporter::PrestaImporter(const LocalSqlDatabase* database, const ServerSettings& server, QObject* parent)
    : Threadable(parent)
    , mServerSettings(server)
    , mDatabase(database)
{
}

PrestaImporter::~PrestaImporter()
{
    // Both log maps point to the same objects, so they are freed through one map alone;
    // insertLogInfos() keeps the two in step.
    qDeleteAll(mLogsByTableSqlite);
}

// Keeps the first error, the one nearest the cause, and sends later ones to the log alone. It
// returns false whatever happens, so that a caller can write "return fail(...)".
bool PrestaImporter::fail(const QString& error)
{
    if (mError.isEmpty())
        mError = error;
    LOG_STREAM(2) << QStringLiteral("import failed: ") + error;
    return false;
}

// Takes the share done of the current step, from 0 to 1, and derives the overall share from it. At
// step index 3 of 16, half done, the overall value is (3 + 0.5) / 16, about 0.219.
void PrestaImporter::advance(qreal fraction)
{
    // Only what a bar can show: a step's second table starts again from 0 below, never above.
    const qreal shown = 0.001;
    // A fraction below the last one is let through, as a step with two tables starts again from 0.
    // One at or above 1 is let through too, so that the end is shown even after a very small move.
    if (fraction < mSubProgress || fraction >= mSubProgress + shown || fraction >= 1) {
        mSubProgress = fraction;
        emit subProgress(fraction);
    }
    const qreal overall = mSteps > 0 ? (mStep + fraction) / mSteps : fraction;
    // Unlike the step's own value, the overall one can't go back: while a step's second table
    // repeats fractions already passed, nothing is sent until the earlier maximum is exceeded.
    if (overall >= mOverall + shown) {
        mOverall = overall;
        emit progress(overall);
    }
}

// Returns true when a stop was requested, and records the cancel as the error. Callers therefore
// return false at once without calling fail() themselves.
bool PrestaImporter::interrupted()
{
    if (!isInterruptionRequested())
        return false;
    // fail() returns false, so the negation gives the true that means "stop".
    return !fail(tr("The import was cancelled."));
}

// Counts a skipped row under its shop table for the report; the reason goes to the log alone. The
// import carries on after it.
void PrestaImporter::drop(const QString& tablePresta, const QString& why)
{
    ++mDroppedRows[tablePresta];
    LOG_STREAM(2) << QStringLiteral("row skipped in %1: %2").arg(tablePresta, why);
}

// Reads a column held as text in the JSON row. A missing column, a null, an empty text or one that
// is no decimal number gives 0, which callers treat as "no id" or, for a stock, as no quantity.
qint64 PrestaImporter::prestaNumber(const QJsonObject& row, const QString& column)
{
    bool ok = false;
    const qint64 number = row.value(column).toString().trimmed().toLongLong(&ok, 10);
    return ok ? number : 0;
}

// Builds the key under which a row is known in the logs and as its import id. One key column gives
// "12"; the columns id_attribute and id_lang with 7 and 1 give "7|1". The column order matters,
// since idFromIdPresta() must be asked with the same form.
QString PrestaImporter::identifierPresta(const RecortImportedLog* log, const QJsonObject& row)
{
    QStringList parts;
    for (const QString& column : log->mFieldsIdPresta) {
        const qint64 id = prestaNumber(row, column);
        // One key column without a positive id makes the whole key empty, and importRecords() then
        // drops the row.
        if (id < 1)
            return QString();
        parts << QString::number(id);
    }
    return parts.join(QLatin1Char('|'));
}

// Takes ownership of `log` and files it under both its project table and its shop table. A log
// already there for the same project table is replaced and deleted, so pointers to it must not be
// kept across this call.
void PrestaImporter::insertLogInfos(RecortImportedLog* log)
{
    RecortImportedLog* previous = mLogsByTableSqlite.value(log->mTableSqlite);
    // Filing the same log twice must not delete it, hence the second test. The old log leaves the
    // other map before it is deleted, or that map would keep a dangling pointer.
    if (previous && previous != log) {
        mLogsByTablePresta.remove(previous->mTablePresta);
        delete previous;
    }
    mLogsByTableSqlite.insert(log->mTableSqlite, log);
    mLogsByTablePresta.insert(log->mTablePresta, log);
}

// Reads a shop table page by page into `rows`, which is emptied first. On a failure or a cancel it
// returns false with the pages read so far still in `rows`, so the caller must not use them.
bool PrestaImporter::readWholeTable(const QString& tablePresta, QJsonArray& rows)
{
    rows = QJsonArray();
    for (int offset = 0;; offset += mLimitRecords) {
        if (interrupted())
            return false;
        QJsonArray page;
        if (!mDBRequester || !mDBRequester->sendRequest(page, tablePresta, offset, mLimitRecords))
            return fail(tr("The table \"%1\" of the PrestaShop shop could not be read: %2")
                            .arg(tablePresta, mDBRequester ? mDBRequester->error() : tr("no connection to the shop")));
        for (const QJsonValue& row : page)
            rows.append(row);
        emit threadProgress(tr("Import %1").arg(tablePresta), tr("%n row(s) read", nullptr, rows.size()));
        // A page shorter than the limit is the last. With a limit of 100, a table of 250 rows
        // takes three requests, and one of 200 rows also takes three, the third coming back empty.
        if (page.size() < mLimitRecords)
            return true;
    }
}

// Tells whether the project table holds a record with this import id. False also stands for a
// query that could not run; `queryRan` tells the two apart, and importRecords() checks it before
// it trusts a false.
bool PrestaImporter::recordExists(const NetSqlTable* table, const QString& importId, bool* queryRan)
{
    if (queryRan)
        *queryRan = true;
    const Field* importField = table->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID);
    const Field* idField = table->syncId();
    QSqlQuery query;
    // The names come from the project's model and are put into the SQL text, while the import id
    // comes from the shop and is bound as a value.
    if (!importField || !idField || !SqliteQueryMultiThread::initQuery(query, mDatabase)
        || !query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(idField->sqlName(), table->sqlName(), importField->sqlName()))) {
        if (queryRan)
            *queryRan = false;
        return false;
    }
    query.addBindValue(importId);
    if (!query.exec()) {
        if (queryRan)
            *queryRan = false;
        return false;
    }
    return query.next();
}

// Moves to the trash the records of `table` that carry an import id. Records without one, such as
// those made in the project itself, stay. It is used for relation and image tables as well as for
// plain ones.
bool PrestaImporter::removeImportedRecords(const NetSqlTable* table)
{
    SpeedTestAnalyzer speed(QStringLiteral("#removeImportedRecords ") + table->name());
    speed.setEnabled(false);
    const Field* importField = table->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID);
    const Field* idField = table->syncId();
    if (!importField || !idField)
        return fail(tr("The table %1 of the project can't hold imported records.").arg(table->name()));
    QSqlQuery query;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL AND %3 <> ''")
                            .arg(idField->sqlName(), table->sqlName(), importField->sqlName());
    if (!SqliteQueryMultiThread::initQuery(query, mDatabase) || !query.exec(sql)) {
        const ErrorableCode failure = SqliteFailure::error(query.lastError().nativeErrorCode().toInt(), query.lastError().text());
        LOG_STREAM(2) << "earlier imported records of " << table->name() << " not read: " << failure.errorMessage();
        return fail(tr("The earlier imported records of %1 could not be read: %2").arg(table->name(), SqliteFailure::why(failure)));
    }
    // The ids are gathered first and the query finished before the removals begin, so that no open
    // cursor is reading the table while its rows are taken out.
    QList<qint64> ids;
    while (query.next())
        ids << query.value(0).toLongLong();
    query.finish();
    TrashLogManager trash(mDatabase);
    for (qint64 id : ids) {
        if (interrupted())
            return false;
        Errorable error;
        if (!trash.removeRecordAndMarkAsTrashed(table, id, &error))
            return fail(tr("The earlier imported record %1 of %2 could not be removed: %3")
                            .arg(id)
                            .arg(table->name(), SqliteFailure::why(error.lastError())));
    }
    if (speed.elapsed() > 5)
        LOG_STREAM(1) << speed.text();
    return true;
}

// The form taking a reference opens and commits a transaction of its own, whereas the form taking
// a pointer works within its caller's. The steps of importShop() use the pointer form, so that
// their changes stand or fall together.
bool PrestaImporter::importRecords(ImportRecordsParam& param)
{
    TransactionSqlToken token(mDatabase);
    // The parameter is itself the first mapping; the cast selects the overload for one table. The
    // mappings in its list follow in order, so they can refer to the ids of this first one.
    if (!importRecords(static_cast<MappingTableShopMysql*>(&param)))
        return false;
    for (MappingTableShopMysql* mapping : param.mListMappings) {
        if (!importRecords(mapping))
            return false;
    }
    Errorable error;
    return token.commit(&error)
        || fail(tr("The import could not be stored in the project: %1").arg(SqliteFailure::why(error.lastError())));
}

// Imports one shop table into one project table as the mapping describes: read, remove the earlier
// import, then for each row build the key, copy the fields, resolve the links and save. It commits
// nothing itself.
bool PrestaImporter::importRecords(MappingTableShopMysql* mapping)
{
    SpeedTestAnalyzer speed(QStringLiteral("speed_analyzer ") + mapping->mTableSqlite);
    speed.setEnabled(false);
    const NetSqlTable* table = mDatabase->base_modele()->getNsTable(mapping->mTableSqlite);
    if (!table) {
        LOG_STREAM(4) << "la table " << mapping->mTableSqlite << " n'exsite pas en local";
        return fail(tr("The project has no table %1.").arg(mapping->mTableSqlite));
    }
    // Runs before the table is read or changed, so a mapping that refuses here leaves this table's
    // earlier records in place.
    if (!mapping->preTraitment(this, mServerSettings, mInstallInfo))
        return fail(tr("The import of \"%1\" could not be prepared.").arg(mapping->mTablePresta));
    speed.mark(QStringLiteral("preTraitment"));
    emit threadProgress(tr("Import %1").arg(mapping->mTablePresta), QString());
    if (interrupted())
        return false;

    // The log is filed before the rows are read, so that a row may refer to an earlier row of its
    // own table through the same lookup.
    RecortImportedLog* log = importByTableSqlite(mapping->mTableSqlite);
    if (!log) {
        log = new RecortImportedLog;
        log->mTablePresta = mapping->mTablePresta;
        log->mTableSqlite = mapping->mTableSqlite;
        // Without key columns in the mapping, the key is "id_" and the table's name: "product"
        // gives "id_product". A text table needs two, such as "id_feature,id_lang", since its rows
        // repeat the first id once per language.
        log->mFieldsIdPresta = mapping->mFieldsIdPresta.isEmpty()
                                   ? QStringList{QStringLiteral("id_") + mapping->mTablePresta}
                                   : mapping->mFieldsIdPresta.split(QLatin1Char(','));
        if (!mapping->mTablesParentPresta.isEmpty())
            log->mTablesParentPresta = mapping->mTablesParentPresta.split(QLatin1Char(','));
        insertLogInfos(log);
    }

    // The whole table first: nothing earlier imported goes before the new rows are in hand.
    QJsonArray rows;
    if (!readWholeTable(mapping->mTablePresta, rows))
        return false;
    speed.mark(QStringLiteral("sendRequest"));
    // This must come before the loop: recordExists() looks in the project table, and records left
    // from an earlier import would make the same shop rows look like duplicates.
    if (!removeImportedRecords(table))
        return false;
    speed.mark(QStringLiteral("removeImportedRecords"));

    int done = 0;
    int imported = 0;
    for (const QJsonValue& value : rows) {
        ++done;
        if (interrupted())
            return false;
        const QJsonObject row = value.toObject();
        // `done` is already raised for this row, so the last row gives exactly 1. The division
        // can't be by zero, as the loop doesn't run for an empty table.
        advance(qreal(done) / rows.size());
        emit threadProgress(tr("Import %1").arg(mapping->mTablePresta), tr("record %1 / %2").arg(done).arg(rows.size()));
        const QString key = identifierPresta(log, row);
        if (key.isEmpty()) {
            drop(mapping->mTablePresta, QStringLiteral("no key in ") + log->mFieldsIdPresta.join(QLatin1Char(',')));
            continue;
        }
        bool ran = false;
        // The rows of this run are saved one by one, so a key found here was already seen in this
        // table. The first row with a key is kept and later ones are dropped.
        if (recordExists(table, key, &ran)) {
            drop(mapping->mTablePresta, QStringLiteral("key seen twice ") + key);
            continue;
        }
        // Tested after the lookup because a query that failed also answers false; without this the
        // row would be saved with no knowledge of a duplicate.
        if (!ran)
            return fail(tr("The project's table %1 could not be searched.").arg(table->name()));

        NetSqlRecord record(table, mDatabase);
        // The map goes from project field to shop column. A field the project lacks is logged and
        // passed over, so the row is still imported without it; a wrongly described link, further
        // down, stops the import instead.
        for (auto field = mapping->mMapFields.cbegin(); field != mapping->mMapFields.cend(); ++field) {
            const Field* local = table->getField(field.key());
            if (!local) {
                LOG_STREAM(4) << "#2 le champs " << field.key() << " n'exsite pas en local dans " << table->name();
                continue;
            }
            // The shop's value arrives as text and is converted to the type of the project's
            // field. A column the row lacks gives an empty text to convert.
            record.setValue(local->name(), SqlHelper::formatvalueAccordingType(row.value(field.value()).toString(), local->type()));
        }
        bool keep = true;
        // A link is written as "table:column". For "feature:id_feature" the row's id_feature is
        // read and looked up in the log of the shop table "feature", and the local id found goes
        // into the project field named by the map's key.
        for (auto link = mapping->mMapForeignKeys.cbegin(); keep && link != mapping->mMapForeignKeys.cend(); ++link) {
            const QStringList parts = link.value().split(QLatin1Char(':'));
            const RecortImportedLog* linked = parts.size() == 2 ? importByTablePresta(parts.at(0)) : nullptr;
            // A missing log means that the linked table was not imported before this one. That is
            // an error in the mapping or the order of steps, not in the row, so it ends the
            // import.
            if (!table->getField(link.key()) || !linked)
                return fail(tr("The import of \"%1\" is described wrongly (%2).").arg(mapping->mTablePresta, link.value()));
            const qint64 remote = prestaNumber(row, parts.at(1));
            // A shop id of 0, or none, means that the row links to nothing: the field is left
            // unset and the row is kept.
            if (remote <= 0)
                continue;
            const qint64 local = linked->idFromIdPresta(remote);
            // The row names a record that was not imported. It is dropped as a whole, since saving
            // it without the link would lose what it belongs to.
            if (local < 0) {
                drop(mapping->mTablePresta, QStringLiteral("unknown %1 %2").arg(link.value()).arg(remote));
                keep = false;
            } else {
                record.setValue(link.key(), local);
            }
        }
        // Parents follow a shorter convention: the shop column is "id_" and the parent's name, and
        // the project field is the table's foreign key on the parent's project table. For the
        // parents "feature,lang", id_feature and id_lang are read.
        for (const QString& parent : log->mTablesParentPresta) {
            if (!keep)
                break;
            const RecortImportedLog* parentLog = importByTablePresta(parent);
            const Field* target = parentLog ? table->foreignKeyOnTable(parentLog->mTableSqlite) : nullptr;
            if (!target)
                return fail(tr("The import of \"%1\" is described wrongly (%2).").arg(mapping->mTablePresta, parent));
            const qint64 remote = prestaNumber(row, QStringLiteral("id_") + parent);
            if (remote <= 0)
                continue;
            const qint64 local = parentLog->idFromIdPresta(remote);
            // Texts in a shop language that importLanguages() left out end here too, because that
            // language's id is not in the log of "lang".
            if (local < 0) {
                drop(mapping->mTablePresta, QStringLiteral("unknown %1 %2").arg(parent).arg(remote));
                keep = false;
            } else {
                record.setValue(target->name(), local);
            }
        }
        if (!keep)
            continue;
        record.setImportID(key);
        // The mapping gets the raw shop row and the record with its fields, links and import id
        // set. It runs before the save so that what it changes in the record is stored; its
        // refusal ends the import.
        if (!mapping->postTraitment(this, row, record))
            return fail(tr("A row of \"%1\" could not be imported.").arg(mapping->mTablePresta));
        Errorable error;
        if (!record.saveAndMarkAsUpdated(&error)) {
            LOG_STREAM(4) << "impossible de sauver le rec " << key;
            return fail(tr("The row %1 of \"%2\" could not be saved: %3").arg(key, mapping->mTablePresta, SqliteFailure::why(error.lastError())));
        }
        // The local id is known once the record is saved, so the pair is noted here. Rows dropped
        // above never reach the log, which is how rows that refer to them come to be dropped in
        // turn.
        log->setIdPresta(key, record.sqlId());
        ++imported;
    }
    mImportedRows[mapping->mTableSqlite] = imported;
    LOG_STREAM(1) << imported << " object imported ! (table : " << mapping->mTableSqlite << ")";
    speed.mark(QStringLiteral("import"));
    if (speed.elapsed() > 20)
        LOG_STREAM(1) << speed.text();
    return true;
}

// Links two imported tables from pairs of shop ids, the keys belonging to the first table and the
// values to the second. Both tables must have been imported already, as the pairs are translated
// through their logs.
bool PrestaImporter::createRelation(const QString& tableSqlite1, const QString& tableSqlite2,
                                    const QMultiMap<qint64, qint64>& map, const QString& tablePresta,
                                    qint64 localForMinusTwo)
{
    const NetSqlDatabase* model = mDatabase->base_modele();
    const NetSqlTable* table1 = model->getNsTable(tableSqlite1);
    const NetSqlTable* table2 = model->getNsTable(tableSqlite2);
    const TableRelation* relation = (table1 && table2) ? GenericDocumentManager::searchTableRelation(model, table1, table2) : nullptr;
    const Field* field1 = relation ? relation->fieldLinkTable1() : nullptr;
    const Field* field2 = relation ? relation->fieldLinkTable2() : nullptr;
    if (!field1 || !field2)
        return fail(tr("The project has no link between %1 and %2.").arg(tableSqlite1, tableSqlite2));
    const RecortImportedLog* log1 = importByTableSqlite(tableSqlite1);
    const RecortImportedLog* log2 = importByTableSqlite(tableSqlite2);
    if (!log1 || !log2)
        return fail(tr("The link between %1 and %2 comes before their import.").arg(tableSqlite1, tableSqlite2));
    // The earlier links go before new ones are written, or a second import would double them.
    if (!removeImportedRecords(relation))
        return false;
    qint64 counter = 0;
    for (auto pair = map.cbegin(); pair != map.cend(); ++pair) {
        if (interrupted())
            return false;
        const qint64 id1 = log1->idFromIdPresta(pair.key());
        // A value of -2 is no shop id but stands for the record given by `localForMinusTwo`. With
        // 40 as that local id, the pair 12 and -2 links product 12's local record to record 40. A
        // negative local id there makes the pair unknown and it is skipped.
        const qint64 id2 = pair.value() == -2 ? localForMinusTwo : log2->idFromIdPresta(pair.value());
        if (id1 < 0 || id2 < 0) {
            const QString why = QStringLiteral("unknown link %1 - %2 for %3").arg(pair.key()).arg(pair.value()).arg(relation->name());
            // Without a shop table name the skipped pair is written to the log alone and does not
            // appear in the report's dropped rows.
            if (tablePresta.isEmpty())
                LOG_STREAM(2) << why;
            else
                drop(tablePresta, why);
            continue;
        }
        NetSqlRecord record(relation, mDatabase);
        record.setValue(field1->name(), id1);
        record.setValue(field2->name(), id2);
        // A link has no id of its own in these pairs, so a running number serves as its import id.
        // Without one, removeImportedRecords() would not find the link at the next import.
        record.setImportID(counter);
        Errorable error;
        if (!record.saveAndMarkAsUpdated(&error))
            return fail(tr("A link between %1 and %2 could not be saved: %3").arg(tableSqlite1, tableSqlite2, SqliteFailure::why(error.lastError())));
        ++counter;
    }
    mImportedRows[relation->name()] = int(counter);
    LOG_STREAM(1) << "create " << counter << " relations " << relation->name();
    return true;
}

namespace {

// The language of a code without its region: "fr" for "fr-FR", "fr_fr" or "FR".
QString languageOfCode(const QString& code)
{
    return LangManager::normalizedCode(code).section(QLatin1Char('-'), 0, 0);
}

} // namespace

bool PrestaImporter::readShopConfiguration()
{
    QJsonArray rows;
    if (!readWholeTable(QStringLiteral("configuration"), rows))
        return false;
    // A setting may be given for the whole installation and again per shop group or shop: the
    // first shop's own value wins, then its group's, then the installation's.
    QMap<QString, QPair<int, QString>> settings;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const qint64 shop = prestaNumber(row, QStringLiteral("id_shop"));
        const qint64 group = prestaNumber(row, QStringLiteral("id_shop_group"));
        // The first shop gives 3, its group 2, the whole installation 1, and values of other shops
        // or groups 0, which are ignored. A null id reads as 0, so a row with neither shop nor
        // group belongs to the installation.
        const int rank = shop == 1 ? 3 : (shop <= 0 && group == 1) ? 2 : (shop <= 0 && group <= 0) ? 1 : 0;
        const QString name = row.value(QStringLiteral("name")).toString();
        // A name not yet seen has rank 0, so its first usable row is taken. If PS_LANG_DEFAULT is
        // 1 for the installation and 2 for shop 1, the result is 2 in whichever order the two rows
        // come.
        if (rank > 0 && rank > settings.value(name).first)
            settings.insert(name, qMakePair(rank, row.value(QStringLiteral("value")).toString()));
    }
    bool ok = false;
    const qint64 lang = settings.value(QStringLiteral("PS_LANG_DEFAULT")).second.toLongLong(&ok);
    // With -1 no shop language counts as the default, and importLanguages() keeps the table's
    // order.
    mShopDefaultLang = ok ? lang : -1;
    // PrestaShop installs itself with stock management on.
    const QString stock = settings.value(QStringLiteral("PS_STOCK_MANAGEMENT"), qMakePair(0, QStringLiteral("1"))).second;
    // A setting that is absent counts as on through the fallback above, while one that is present
    // but empty counts as off.
    mShopManagesStock = stock.trimmed() != QLatin1String("0") && !stock.trimmed().isEmpty();
    return true;
}

// Pairs the shop's active languages with the project's and adds those the project lacks. It fills
// the log of "lang", which the text tables need. The project's languages are not removed first as
// other tables' records are: one added by an earlier import is found again by its code.
bool PrestaImporter::importLanguages()
{
    setProgress(tr("Import languages"));
    QJsonArray rows;
    if (!readWholeTable(QStringLiteral("lang"), rows))
        return false;
    RecortImportedLog* log = importByTableSqlite(TableLang::TABLE_NAME);
    if (!log) {
        log = new RecortImportedLog;
        log->mTablePresta = QStringLiteral("lang");
        log->mTableSqlite = TableLang::TABLE_NAME;
        log->mFieldsIdPresta = QStringList{QStringLiteral("id_lang")};
        insertLogInfos(log);
    }
    // One active language of the shop; the label, its code and name, is what the report shows.
    struct ShopLanguage
    {
        qint64 id;
        QString code;
        QString label;
    };
    // The shop's active languages, its default one first so that it wins a project language
    // that two of them could share.
    QList<ShopLanguage> shopLanguages;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // A row without an "active" column counts as active; a language is left out only when the
        // shop says "0".
        if (row.contains(QStringLiteral("active")) && row.value(QStringLiteral("active")).toString() == QLatin1String("0"))
            continue;
        const qint64 idLang = prestaNumber(row, QStringLiteral("id_lang"));
        // 1.7 names the language by its locale ("fr-FR"), 1.6 by its code ("fr", "en-us").
        QString code = LangManager::normalizedCode(row.value(QStringLiteral("locale")).toString());
        if (code.isEmpty())
            code = LangManager::normalizedCode(row.value(QStringLiteral("language_code")).toString());
        if (code.isEmpty())
            code = LangManager::normalizedCode(row.value(QStringLiteral("iso_code")).toString());
        if (idLang < 1 || code.isEmpty()) {
            drop(QStringLiteral("lang"), QStringLiteral("no id or code"));
            continue;
        }
        const ShopLanguage language{idLang, code, code + QLatin1Char(' ') + row.value(QStringLiteral("name")).toString()};
        // matchLanguages() serves the languages in list order, so the place in the list is what
        // gives the default one its priority.
        if (idLang == mShopDefaultLang)
            shopLanguages.prepend(language);
        else
            shopLanguages.append(language);
    }

    LangManager languages(mDatabase);
    QList<LangRecord> projectLanguages;
    Errorable error;
    if (!languages.getLangRecords(projectLanguages, &error))
        return fail(tr("The project's languages could not be read: %1").arg(SqliteFailure::why(error.lastError())));
    QStringList shopCodes;
    for (const ShopLanguage& shop : qAsConst(shopLanguages))
        shopCodes << shop.code;
    QStringList projectCodes;
    for (const LangRecord& project : qAsConst(projectLanguages))
        projectCodes << project.langCode();
    // The answer has one entry per shop language, in the same order: an index into
    // projectLanguages, or LANGUAGE_NEW or LANGUAGE_TAKEN.
    const QList<int> chosen = matchLanguages(shopCodes, projectCodes);
    mLanguagePairs.clear();
    for (int i = 0; i < shopLanguages.size(); ++i) {
        if (interrupted())
            return false;
        const ShopLanguage& shop = shopLanguages.at(i);
        if (chosen.at(i) == LANGUAGE_TAKEN) {
            // Its texts would stand beside those of the shop language that took it.
            drop(QStringLiteral("lang"), QStringLiteral("%1 shares its project language").arg(shop.code));
            // The empty second text tells the report that this shop language went to no project
            // language. No id is logged for it, so its texts are dropped by the tables that
            // follow.
            mLanguagePairs << qMakePair(shop.label, QString());
            continue;
        }
        LangRecord project(mDatabase);
        if (chosen.at(i) == LANGUAGE_NEW) {
            project.setLangCode(shop.code);
            project.setImportID(shop.id);
            if (!project.saveAndMarkAsUpdated(&error))
                return fail(tr("The language %1 could not be added: %2").arg(shop.code, SqliteFailure::why(error.lastError())));
        } else {
            project = projectLanguages.at(chosen.at(i));
        }
        // Done for a matched language as for a new one: the texts' id_lang is translated through
        // this log, whoever created the project's language.
        log->setIdPresta(shop.id, project.sqlId());
        mLanguagePairs << qMakePair(shop.label, project.langCode());
    }
    return true;
}

// Gives each shop language a project language, at most one shop language to each. With shop codes
// fr, en-us, en-gb and project codes en-gb, fr-fr, the first pass gives en-gb index 0 and the
// second gives fr index 1. For en-us the only English is used up, so the result is 1,
// LANGUAGE_TAKEN, 0.
QList<int> PrestaImporter::matchLanguages(const QStringList& shopCodes, const QStringList& projectCodes)
{
    QList<int> chosen;
    for (int i = 0; i < shopCodes.size(); ++i)
        chosen << LANGUAGE_NEW;
    QSet<int> taken;
    // The same code first, then the same language whatever the region; the project's order
    // (its default language first) decides between two of the same language.
    for (const bool sameCode : {true, false}) {
        // The exact pass goes over the whole list before the looser one starts. Otherwise an early
        // en-us could take the project's en-gb from a shop language with that very code.
        for (int i = 0; i < shopCodes.size(); ++i) {
            const QString shop = LangManager::normalizedCode(shopCodes.at(i));
            // The test on `chosen` leaves a language matched in the first pass alone, and ends the
            // search as soon as a project language is found.
            for (int p = 0; chosen.at(i) == LANGUAGE_NEW && p < projectCodes.size(); ++p) {
                const QString project = LangManager::normalizedCode(projectCodes.at(p));
                const bool match = sameCode ? project == shop : languageOfCode(project) == languageOfCode(shop);
                if (match && !taken.contains(p)) {
                    chosen[i] = p;
                    taken.insert(p);
                }
            }
        }
    }
    // A language the project has, or gets from an earlier shop language, is never made twice.
    QSet<QString> present;
    for (const QString& project : projectCodes)
        present.insert(languageOfCode(project));
    for (int i = 0; i < shopCodes.size(); ++i) {
        if (chosen.at(i) != LANGUAGE_NEW)
            continue;
        const QString language = languageOfCode(shopCodes.at(i));
        if (present.contains(language))
            chosen[i] = LANGUAGE_TAKEN;
        // Noted for a new language too, so a second region of it isn't added: for de-de and de-at
        // in a project with French alone, the first is new and the second is taken.
        present.insert(language);
    }
    return chosen;
}

// Imports a table and then its translated texts, whose columns are given as comma-separated lists.
// `keyColumns` makes the text's key, and `parents` names the shop tables it hangs from.
bool PrestaImporter::importLocalizedStep(MappingTableShopMysql& main, const QString& tablePresta, const QString& localField,
                                         const QString& column, const QString& keyColumns, const QString& parents)
{
    MappingTableShopMysql localized;
    localized.mTableSqlite = NetSqlDatabase::localizedTableName(main.mTableSqlite);
    localized.mTablePresta = tablePresta;
    localized.mMapFields.insert(localField, column);
    localized.mFieldsIdPresta = keyColumns;
    localized.mTablesParentPresta = parents;
    // The order is needed: a text row finds its owner through the log that the main import fills.
    // If the main import fails, the texts are not tried.
    return importRecords(&main) && importRecords(&localized);
}

// A name row with id_attribute_group 3 and id_lang 1 gets the key "3|1", and hangs from the
// imported group 3 and the project language paired with shop language 1.
bool PrestaImporter::importGroupAttributs()
{
    setProgress(tr("Import Group Attributs"));
    MappingTableAttributeGroup groups;
    return importLocalizedStep(groups, QStringLiteral("attribute_group_lang"), TableAttributeGroupLocalized::FIELD_LOCAL_NAME,
                               QStringLiteral("name"), QStringLiteral("id_attribute_group,id_lang"),
                               QStringLiteral("attribute_group,lang"));
}

bool PrestaImporter::importAttributs()
{
    setProgress(tr("Import Attributs"));
    MappingTableAttribute attributes;
    return importLocalizedStep(attributes, QStringLiteral("attribute_lang"), TableAttributeLocalized::FIELD_LOCAL_NAME,
                               QStringLiteral("name"), QStringLiteral("id_attribute,id_lang"), QStringLiteral("attribute,lang"));
}

bool PrestaImporter::importCaracteristics()
{
    setProgress(tr("Import Caracteristics"));
    MappingTableCaracteristic features;
    return importLocalizedStep(features, QStringLiteral("feature_lang"), TableCaracteristicLocalized::FIELD_LOCAL_NAME,
                               QStringLiteral("name"), QStringLiteral("id_feature,id_lang"), QStringLiteral("feature,lang"));
}

// The text of a feature value stands in the column "value", not "name" as for the other three
// translated tables.
bool PrestaImporter::importCaracteristicsValues()
{
    setProgress(tr("Import Caracteristics Values"));
    MappingTableCaracteristicValue values;
    return importLocalizedStep(values, QStringLiteral("feature_value_lang"), TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE,
                               QStringLiteral("value"), QStringLiteral("id_feature_value,id_lang"),
                               QStringLiteral("feature_value,lang"));
}

// Works in two passes: the categories and their texts are saved first, then each one is placed in
// the tree. A category may come before its parent in the shop's table, so a parent's local id is
// sure to be known only once the whole table is in.
bool PrestaImporter::importCategories()
{
    setProgress(tr("Import Categories"));
    const NetSqlTable* table = mDatabase->base_modele()->getNsTable(TableCategory::TABLE_NAME);
    const Field* parentField = table ? table->getField(QStringLiteral("fk_category_id")) : nullptr;
    if (!parentField)
        return fail(tr("The project has no category tree."));
    // Stays at -1 when the project has no root category. createRelationProduct_Categories() uses
    // this value later, for the products that belong to the root.
    mIdCategoryRootLocal = -1;
    long long root = -1;
    CategoryManager(mDatabase).retrieveRootCategoryItemId(root);
    mIdCategoryRootLocal = root;
    ImportCategory categories;
    ImportCategoryLang texts;
    if (!importRecords(&categories) || !importRecords(&texts))
        return false;
    const RecortImportedLog* log = importByTableSqlite(TableCategory::TABLE_NAME);
    // The map goes from a category's shop id to its parent's. If the shop's home category is 2,
    // then category 5 under 2 goes under the project's root, and category 6 under 5 goes under the
    // local record of 5.
    for (auto category = mCategoryParents.cbegin(); category != mCategoryParents.cend(); ++category) {
        if (interrupted())
            return false;
        // Categories that were not imported have no record to place. PrestaShop's own top and home
        // categories are passed over, since removeObsoleteCategories() takes them out at the end.
        const qint64 local = log->idFromIdPresta(category.key());
        if (local < 0 || category.key() == mIdCategoryTopPresta || category.key() == mIdCategoryHomePresta)
            continue;
        qint64 parent = log->idFromIdPresta(category.value());
        // A parent that was not imported is treated like the top category: the child goes under
        // the project's root rather than being lost.
        if (category.value() == mIdCategoryTopPresta || category.value() == mIdCategoryHomePresta || parent < 0)
            parent = mIdCategoryRootLocal;
        NetSqlRecord record(table, mDatabase);
        Errorable error;
        // The record saved by the first pass is loaded back, so that setting the parent updates
        // that row and keeps the fields already imported.
        if (!record.load(local, &error))
            return fail(tr("The imported category %1 could not be read back: %2").arg(local).arg(SqliteFailure::why(error.lastError())));
        // With no root in the project the parent is set to null, as -1 would be a reference to no
        // record.
        record.setValue(parentField->name(), parent >= 0 ? QVariant(parent) : QVariant());
        if (!record.saveAndMarkAsUpdated(&error))
            return fail(tr("The imported category %1 could not be placed in the tree: %2").arg(local).arg(SqliteFailure::why(error.lastError())));
    }
    return true;
}

// Removes PrestaShop's top and home categories, which have no use in a project with a root of its
// own. importCategories() has hung their children from that root by now, and running last keeps
// them in place for the steps that link to categories.
bool PrestaImporter::removeObsoleteCategories()
{
    const RecortImportedLog* log = importByTableSqlite(TableCategory::TABLE_NAME);
    const NetSqlTable* table = mDatabase->base_modele()->getNsTable(TableCategory::TABLE_NAME);
    if (!log || !table)
        return true;
    TrashLogManager trash(mDatabase);
    for (qint64 remote : {mIdCategoryTopPresta, mIdCategoryHomePresta}) {
        const qint64 local = log->idFromIdPresta(remote);
        Errorable error;
        // A shop id that is not positive means that the category was not identified, and a
        // negative local id that it was not imported; there is nothing to remove in either case.
        if (remote > 0 && local >= 0 && !trash.removeRecordAndMarkAsTrashed(table, local, &error))
            return fail(tr("PrestaShop's own top category could not be removed: %1").arg(SqliteFailure::why(error.lastError())));
    }
    // The report counts the categories and texts the project keeps.
    const NetSqlTable* texts = mDatabase->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(table->name()));
    // importRecords() counted the rows before this removal, so its numbers are too high for the
    // report. They are replaced by a fresh count, for the tables that have an entry.
    for (const NetSqlTable* kept : {table, texts}) {
        if (kept && mImportedRows.contains(kept->name()) && !countImportedRecords(kept, mImportedRows[kept->name()]))
            return fail(tr("The imported categories could not be counted."));
    }
    return true;
}

// Counts by the same condition that removeImportedRecords() selects by. When the query fails,
// `count` keeps its earlier value.
bool PrestaImporter::countImportedRecords(const NetSqlTable* table, int& count)
{
    const Field* importField = table->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID);
    QSqlQuery query;
    if (!importField || !SqliteQueryMultiThread::initQuery(query, mDatabase)
        || !query.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND %2 <> ''")
                           .arg(table->sqlName(), importField->sqlName()))
        || !query.next())
        return false;
    count = query.value(0).toInt();
    return true;
}

// Lets Qt read the HTML, so tags go and entities are decoded: "<p>Salt &amp; pepper</p>" becomes
// "Salt & pepper". The trim removes blank lines and spaces left at both ends.
QString PrestaImporter::htmlToPlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().trimmed();
}

// Splits the shop's stock into quantities by product and by combination. The rows (product 4,
// combination 0, 9), (4, 11, 5) and (4, 12, 4) give 9 for product 4, 5 for combination 11 and 4
// for combination 12.
bool PrestaImporter::readStock(QMap<qint64, qint64>& products, QMap<qint64, qint64>& combinations)
{
    QJsonArray rows;
    if (!readWholeTable(QStringLiteral("stock_available"), rows))
        return false;
    // Emptied once the table is read, so a failed read leaves the earlier quantities alone.
    products.clear();
    combinations.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const qint64 product = prestaNumber(row, QStringLiteral("id_product"));
        const qint64 combination = prestaNumber(row, QStringLiteral("id_product_attribute"));
        const qint64 quantity = prestaNumber(row, QStringLiteral("quantity"));
        if (combination > 0) {
            // The table may hold several rows for the same combination; the first one read counts
            // and the quantities are not added up. The same goes for products below.
            if (!combinations.contains(combination))
                combinations.insert(combination, quantity);
        } else if (product > 0 && !products.contains(product)) {
            products.insert(product, quantity);
        }
    }
    return true;
}

// Stores the quantities of the records just imported. It goes through the log rather than through
// `quantities`, so stock of products or combinations that were dropped is passed over.
bool PrestaImporter::writeStock(const QString& tableSqlite, int type, const QMap<qint64, qint64>& quantities)
{
    const RecortImportedLog* log = importByTableSqlite(tableSqlite);
    const NetSqlTable* table = mDatabase->base_modele()->getNsTable(tableSqlite);
    if (!log || !table)
        return true;
    for (auto entry = log->mMapIds.cbegin(); entry != log->mMapIds.cend(); ++entry) {
        if (interrupted())
            return false;
        // The log's keys are shop ids as text. A record without a stock row gets 0 and, like one
        // whose stock is 0, needs no stock record.
        const qint64 quantity = quantities.value(entry.key().toLongLong(), 0);
        if (quantity == 0)
            continue;
        StockDataRecord stock;
        stock.init(mDatabase, StockDataRecord::TypeStock(type));
        const NetSqlId owner(table, entry.value());
        // The record's present values are loaded before the change is computed, as a delta needs a
        // starting point.
        stock.retrieveValues(owner);
        // Held within the range of an int before the cast: 3000000000 becomes 2147483647 instead
        // of wrapping round to a negative stock.
        stock.computeDeltaStock(int(qBound<qint64>(INT_MIN, quantity, INT_MAX)));
        if (!stock.saveAndMarkAsUpdated(owner))
            return fail(tr("The stock of the imported %1 %2 could not be saved.").arg(tableSqlite, entry.key()));
    }
    return true;
}

bool PrestaImporter::importProducts()
{
    setProgress(tr("Import Products"));
    // One read serves two steps: the combinations' quantities are kept in mStockDeclinaisons until
    // importDeclinaisons() runs, which therefore must come after this step.
    if (!readStock(mStockProducts, mStockDeclinaisons))
        return false;
    ImportProducts products;
    ImportProductsLang texts;
    // The stock is written last because it needs the local ids that the product import puts in the
    // log.
    return importRecords(&products) && importRecords(&texts)
        && writeStock(TableProduct::TABLE_NAME, StockDataRecord::TYPE_STOCK_PRODUCT, mStockProducts);
}

bool PrestaImporter::importDeclinaisons()
{
    setProgress(tr("Import Declinaisons"));
    ImportDeclinaisons combinations;
    return importRecords(&combinations)
        && writeStock(TableDeclinaison::TABLE_NAME, StockDataRecord::TYPE_STOCK_DECLINAISON, mStockDeclinaisons);
}

bool PrestaImporter::createRelationProduct_AttributeGroups()
{
    setProgress(tr("Import RelationProduct_AttributeGroups"));
    // No shop table is named for these pairs, so those with an unknown side are logged but left
    // out of the report.
    return createRelation(TableProduct::TABLE_NAME, TableAttributeGroup::TABLE_NAME, mMapProductAttributeGroups, QString());
}

bool PrestaImporter::createRelationDeclinaisons_Attributes()
{
    setProgress(tr("Import RelationDeclinaisons_Attributes"));
    return createRelation(TableDeclinaison::TABLE_NAME, TableAttribute::TABLE_NAME, mMapDeclinaisonAttributes,
                          QStringLiteral("product_attribute_combination"));
}

bool PrestaImporter::createRelationProduct_Categories()
{
    setProgress(tr("Import RelationProduct_Categories"));
    // A product whose category is given as -2 is linked to the project's root category, found
    // earlier by importCategories().
    return createRelation(TableProduct::TABLE_NAME, TableCategory::TABLE_NAME, mMapProductCategories, QStringLiteral("category_product"),
                          mIdCategoryRootLocal);
}

// Links a product, a characteristic and its value in one record. createRelation() handles two
// sides, so the three lookups and the save are done here, with the same order of removal before
// writing.
bool PrestaImporter::createRelationProduct_Caracteristiques()
{
    setProgress(tr("Import RelationProduct_Caracteristiques"));
    const NetSqlTable* table = mDatabase->base_modele()->getNsTable(TableRelationProductCaracteristic::TABLE_NAME);
    const Field* toProduct = table ? table->foreignKeyOnTable(TableProduct::TABLE_NAME) : nullptr;
    const Field* toFeature = table ? table->foreignKeyOnTable(TableCaracteristic::TABLE_NAME) : nullptr;
    const Field* toValue = table ? table->foreignKeyOnTable(TableCaracteristicValue::TABLE_NAME) : nullptr;
    const RecortImportedLog* products = importByTableSqlite(TableProduct::TABLE_NAME);
    const RecortImportedLog* features = importByTableSqlite(TableCaracteristic::TABLE_NAME);
    const RecortImportedLog* values = importByTableSqlite(TableCaracteristicValue::TABLE_NAME);
    if (!toProduct || !toFeature || !toValue || !products || !features || !values)
        return fail(tr("The project can't link products to characteristics."));
    if (!removeImportedRecords(table))
        return false;
    qint64 counter = 0;
    // The key is the product's shop id, and the value holds the feature's id and then the feature
    // value's. A product can appear several times, once for each of its characteristics.
    for (auto pair = mMapProductCaracteristics.cbegin(); pair != mMapProductCaracteristics.cend(); ++pair) {
        if (interrupted())
            return false;
        const qint64 product = products->idFromIdPresta(pair.key());
        const qint64 feature = features->idFromIdPresta(pair.value().first);
        const qint64 value = values->idFromIdPresta(pair.value().second);
        // The three ids must be known: a link with one side missing would say nothing useful, so
        // it is dropped and counted under "feature_product".
        if (product < 0 || feature < 0 || value < 0) {
            drop(QStringLiteral("feature_product"), QStringLiteral("unknown product %1 or value %2").arg(pair.key()).arg(pair.value().second));
            continue;
        }
        NetSqlRecord record(table, mDatabase);
        record.setValue(toFeature->name(), feature);
        record.setValue(toValue->name(), value);
        record.setValue(toProduct->name(), product);
        record.setImportID(counter);
        Errorable error;
        if (!record.saveAndMarkAsUpdated(&error))
            return fail(tr("A characteristic of a product could not be saved: %1").arg(SqliteFailure::why(error.lastError())));
        ++counter;
    }
    mImportedRows[table->name()] = int(counter);
    return true;
}

// Fetches the image files one at a time and attaches them to their products. An image that can't
// be had is reported and passed over, while a failure to write or save on this side ends the
// import.
bool PrestaImporter::importImages()
{
    setProgress(tr("Import Images"));
    QJsonArray table;
    if (!readWholeTable(QStringLiteral("image"), table))
        return false;
    // Each product's images are stored in their order, the cover first: where the project
    // shows a product's first image, it is the shop's cover.
    const auto place = [](const QJsonObject& row) {
        return row.value(QStringLiteral("cover")).toString() == QLatin1String("1") ? 0
                                                                                  : int(prestaNumber(row, QStringLiteral("position"))) + 1;
    };
    QVector<QJsonObject> rows;
    rows.reserve(table.size());
    for (const QJsonValue& value : qAsConst(table))
        rows << value.toObject();
    table = QJsonArray();
    // The sort runs over the whole table and not product by product, which is enough: each
    // product's own images still come in rising order. Being stable, it keeps the table's order
    // between equal places.
    std::stable_sort(rows.begin(), rows.end(), [&place](const QJsonObject& a, const QJsonObject& b) { return place(a) < place(b); });
    const RecortImportedLog* products = importByTableSqlite(TableProduct::TABLE_NAME);
    const NetSqlTable* productTable = mDatabase->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* imageTable = productTable ? TableResourceFile::tableAttachFile(productTable) : nullptr;
    if (!products || !imageTable)
        return fail(tr("The project can't hold product images."));
    if (!removeImportedRecords(imageTable))
        return false;
    // The folder and what is left in it are deleted when this object goes out of scope, so the
    // early returns below need no clean-up.
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(tr("No temporary folder for the images: %1").arg(folder.errorString()));
    auto* log = new RecortImportedLog;
    log->mTablePresta = QStringLiteral("image");
    log->mTableSqlite = imageTable->name();
    log->mFieldsIdPresta = QStringList{QStringLiteral("id_image")};
    // Handed over before the loop, so that the log has an owner if the loop returns early.
    // createRelationDeclinaison_Images() needs it even when no image was saved.
    insertLogInfos(log);
    int saved = 0;
    int done = 0;
    for (const QJsonObject& row : qAsConst(rows)) {
        if (interrupted())
            return false;
        ++done;
        const qint64 id = prestaNumber(row, QStringLiteral("id_image"));
        const qint64 product = products->idFromIdPresta(prestaNumber(row, QStringLiteral("id_product")));
        advance(qreal(done) / rows.size());
        emit threadProgress(tr("Import images"), tr("Image %1 / %2").arg(done).arg(rows.size()));
        if (id < 1 || product < 0) {
            drop(QStringLiteral("image"), QStringLiteral("image %1 of no imported product").arg(id));
            continue;
        }
        const QString path = PrestaDBRequester::imagePath(id);
        QByteArray bytes;
        if (!mDBRequester->getImage(bytes, id)) {
            const QString why = mDBRequester->error();
            // Remembered so that createRelationDeclinaison_Images() can leave out the links to
            // this image.
            mImagesLeftOut.insert(id);
            // An image absent from the host and one that is there but can't be used go to separate
            // lists, the second with its reason.
            if (mDBRequester->imageMissing())
                mMissingImages << path;
            else
                mUnreadableImages << path + QStringLiteral(": ")
                        + (mDBRequester->imageNotAnImage() ? tr("not an image") : why);
            drop(QStringLiteral("image"), QStringLiteral("image %1: %2").arg(id).arg(mDBRequester->error()));
            continue;
        }
        QBuffer buffer(&bytes);
        // Looks for a picture format that Qt can read, without decoding the whole image. It
        // catches content that was fetched without an error but is no picture.
        if (!QImageReader(&buffer).canRead()) {
            mImagesLeftOut.insert(id);
            mUnreadableImages << path + QStringLiteral(": ") + tr("not an image");
            drop(QStringLiteral("image"), QStringLiteral("image %1 is no image").arg(id));
            continue;
        }
        // Under the shop's own name, which the stored copy keeps as its original name.
        QFile file(QDir(folder.path()).filePath(QFileInfo(path).fileName()));
        // The flush brings out a full disk here, where it can still be reported; otherwise the
        // data might wait in the buffer until close(), which returns no result.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
            return fail(tr("The image %1 could not be stored for the import: %2").arg(id).arg(file.errorString()));
        file.close();
        NetSqlRecordFile record(imageTable, mDatabase);
        record.linkTo(NetSqlId(productTable, product, -1));
        // The same function that sorted the rows gives the stored position, so the two orders
        // agree and the cover is at 0.
        record.setPosition(place(row));
        record.setAttachedFile(file.fileName());
        record.setImportID(id);
        Errorable error;
        const bool stored = record.save(&error);
        // Removed after the save, which takes the attached file by its path, and before the result
        // is checked. The temporary folder so holds one image at a time, however many the shop
        // has.
        file.remove();
        if (!stored)
            return fail(tr("The image %1 could not be saved: %2").arg(id).arg(SqliteFailure::why(error.lastError())));
        log->setIdPresta(id, record.sqlId());
        ++saved;
    }
    mImportedRows[imageTable->name()] = saved;
    LOG_STREAM(1) << saved << " images copied from presta ";
    return true;
}

bool PrestaImporter::createRelationDeclinaison_Images()
{
    setProgress(tr("Import RelationDeclinaison_Images"));
    // Found by its shop name, because the name of the project's image table is known from the log
    // that importImages() filed.
    const RecortImportedLog* images = importByTablePresta(QStringLiteral("image"));
    if (!images)
        return fail(tr("The combination images come before the images."));
    // The links to the images the report names as missing or unreadable go with them.
    QMultiMap<qint64, qint64> links = mMapDeclinaisonImages;
    // Works on a copy, so the map itself stays whole. Left in, these links would be counted as
    // dropped rows of their own, although the image is already in the report. erase() gives the
    // next link, so the iterator moves on in both cases.
    for (auto link = links.begin(); link != links.end();)
        link = mImagesLeftOut.contains(link.value()) ? links.erase(link) : std::next(link);
    return createRelation(TableDeclinaison::TABLE_NAME, images->mTableSqlite, links, QStringLiteral("product_attribute_image"));
}

// Runs the whole import of one installation and returns whether it was stored. The script is taken
// off the host afterwards in either case; a failure to do so is kept apart in mCleanupError and
// does not change the result.
bool PrestaImporter::importShop(const PrestaInstallInfo& install)
{
    mError.clear();
    mCleanupError.clear();
    mDroppedRows.clear();
    mImportedRows.clear();
    mLanguagePairs.clear();
    mMissingImages.clear();
    mUnreadableImages.clear();
    mImagesLeftOut.clear();
    mInactiveCategories.clear();
    mInstallInfo = install;
    // A new requester for this installation, with the importer as its QObject parent, which
    // deletes it in the end.
    mDBRequester = new PrestaDBRequester(mServerSettings, install, this);
    mDBRequester->setThreadForInterrupt(threadForInterrupt());

    bool imported = false;
    {
        // One transaction: a failure, a cancel or a killed process leaves the project as it was.
        TransactionSqlToken token(mDatabase);
        if (!token.isActive()) {
            fail(tr("The project's database could not start the import."));
        } else {
            using Step = bool (PrestaImporter::*)();
            // The order follows what each step needs: the settings give the default language,
            // languages come before texts, features before their values, products before their
            // combinations, and links after both of their sides. A new step must stand after those
            // whose logs or maps it reads.
            const Step steps[] = {&PrestaImporter::readShopConfiguration,
                                  &PrestaImporter::importLanguages,
                                  &PrestaImporter::importGroupAttributs,
                                  &PrestaImporter::importAttributs,
                                  &PrestaImporter::importCaracteristics,
                                  &PrestaImporter::importCaracteristicsValues,
                                  &PrestaImporter::importCategories,
                                  &PrestaImporter::importProducts,
                                  &PrestaImporter::importDeclinaisons,
                                  &PrestaImporter::createRelationProduct_AttributeGroups,
                                  &PrestaImporter::createRelationDeclinaisons_Attributes,
                                  &PrestaImporter::createRelationProduct_Categories,
                                  &PrestaImporter::createRelationProduct_Caracteristiques,
                                  &PrestaImporter::importImages,
                                  &PrestaImporter::createRelationDeclinaison_Images,
                                  &PrestaImporter::removeObsoleteCategories};
            mSteps = int(std::size(steps));
            // Below 0 so that the first call of advance() passes its threshold and shows an
            // overall progress of 0; the step's own value is reset the same way in the loop.
            mOverall = -1;
            imported = true;
            for (mStep = 0; imported && mStep < mSteps; ++mStep) {
                mSubProgress = -1;
                advance(0);
                const Step step = steps[mStep];
                imported = (this->*step)();
            }
            // Needed because the last step reports no progress of its own: with 16 steps the bar
            // would stop at 15/16, about 0.94.
            if (imported)
                emit progress(qreal(1));
            // A cancel that came during the last step is still honoured here; once the commit
            // below has gone through, the import stands.
            if (imported && interrupted())
                imported = false;
            Errorable error;
            if (imported && !token.commit(&error))
                imported = fail(tr("The import could not be stored in the project: %1").arg(SqliteFailure::why(error.lastError())));
        }
    }
    // Done after the block above has closed, so the project's transaction is over before the host
    // is contacted again.
    if (!mDBRequester->removeFromServer()) {
        mCleanupError = mDBRequester->error();
        LOG_STREAM(2) << "the requester stays on the host:" << mCleanupError;
    }
    return imported;
}

// Gathers the counts and lists kept by the last importShop(). It also makes sense after a failed
// import, but the counts then describe rows that were not kept.
PrestaImportReport PrestaImporter::report() const
{
    PrestaImportReport report;
    report.importedRows = mImportedRows;
    report.droppedRows = mDroppedRows;
    report.languages = mLanguagePairs;
    report.missingImages = mMissingImages;
    report.unreadableImages = mUnreadableImages;
    // The map goes from a category's shop id to its name; one without a name is shown by its id,
    // such as "Category 12".
    for (auto category = mInactiveCategories.cbegin(); category != mInactiveCategories.cend(); ++category)
        report.inactiveCategories << (category->isEmpty() ? tr("Category %1").arg(category.key()) : category.value());
    return report;
}
