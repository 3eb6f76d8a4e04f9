/*
 * Has the shop apply the stock changes it holds, part by part, then deletes the matching rows from
 * the project's database. sync() repeats one request and adds up the replies; a failed call or an
 * interruption returns before dropAppliedChanges(), so the local rows then stay. The deletion
 * covers both stock modification tables in a single transaction.
 */
#include "SyncModificationStock.h"

#include "FileIndexAppApi.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SqliteQueryMultiThread.h"
#include "SynchroDataInfos.h"
#include "SystemTables.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TransactionSqlToken.h"

#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

SyncModificationStock::SyncModificationStock(Thread* /*thread*/, SynchroProcessCommon::ContextOperation context,
                                             const WebServiceSettings& settings, const LocalSqlDatabase* database)
    : SynchroProcessCommon(context, settings, database, QString())
{
    request().setIndexFile(FileIndexAppApi::apiIndexFilename());
}

QString SyncModificationStock::classApiService() const
{
    return QStringLiteral("SyncModificationStock");
}

void SyncModificationStock::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_NONE);
}

bool SyncModificationStock::sync(SynchroDataInfos* infos)
{
    // Both counts start again at 0, so an object used twice does not report the rows of its former
    // call.
    mCountTraited = 0;
    mDroppedChanges = 0;
    for (;;) {
        // A part sent is a part answered: the interruption is read once it has come back.
        initializeRequest(QJsonObject{{QStringLiteral("limit"), mPartSize}});
        if (!request().exec(classApiService(), QStringLiteral("modificationStock"), QByteArray(), false)) {
            if (infos)
                infos->setErrorOld(request());
            return false;
        }
        const int applied = replyInteger(QStringLiteral("traited_obj"));
        const int left = replyInteger(QStringLiteral("left"));
        mCountTraited += applied;
        // The total is rebuilt from each reply. With 250 changes waiting and parts of 100, the
        // signal carries (100, 250), (200, 250) and (250, 250).
        emit partApplied(mCountTraited, mCountTraited + left);
        // Stopped: false, with no error; what is left stays on the shop for the next push, and
        // the next receive brings the removals of the applied changes.
        if (isInterruptionRequested()) {
            LOG_STREAM(1) << "stock push stopped: " << mCountTraited << " stock changes applied, " << left
                          << " left on the shop for the next synchronisation";
            return false;
        }
        // A part that applied nothing also ends the loop; otherwise a server that keeps answering
        // the same "left" would be asked forever.
        if (left <= 0 || applied <= 0)
            break;
    }
    return reportTo(infos, dropAppliedChanges());
}

bool SyncModificationStock::dropAppliedChanges()
{
    mDroppedChanges = 0;
    const NetSqlDatabase* model = database() ? database()->base_modele() : nullptr;
    const Table* changeLog = model ? model->getTable(TableChangeLog::TABLE_NAME) : nullptr;
    // With no database, or no change log in its model, there is nothing to compare with: this
    // counts as success with 0 rows dropped.
    if (!changeLog)
        return true;
    TransactionSqlToken token(database());
    QSqlQuery query;
    if (!token.isActive() || !SqliteQueryMultiThread::initQuery(query, database())) {
        setError(tr("The project's database could not begin a transaction."));
        return false;
    }
    for (const QString& name : {TableModificationProductStock::TABLE_NAME, TableModificationDeclinaisonStock::TABLE_NAME}) {
        const NetSqlTable* table = model->getNsTable(name);
        if (!table)
            continue;
        // Without a change-log entry: the shop removed them itself.
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 IS NOT NULL AND %3 NOT IN (SELECT %4 FROM %5 WHERE %6 = ?)")
                                .arg(table->sqlName(), table->fieldVersionServer()->sqlName(), table->fieldId()->sqlName(),
                                     changeLog->getField(TableChangeLog::F_ROW_ID)->sqlName(), changeLog->sqlName(),
                                     changeLog->getField(TableChangeLog::F_TABLE)->sqlName());
        // Two sorts of rows are spared: those without a server version, and those whose id the
        // change log lists for this table. Given row 4 without a version, row 5 with a version and
        // a log entry, and row 6 with a version only, just row 6 goes.
        query.prepare(sql);
        query.addBindValue(table->name());
        if (!query.exec()) {
            setError(tr("The stock changes applied by the shop could not be cleared from the project: %1")
                         .arg(query.lastError().text()));
            return false;
        }
        mDroppedChanges += query.numRowsAffected();
    }
    // The statement is released first so that it is no longer active when the transaction commits.
    query.finish();
    return token.commit(this);
}
