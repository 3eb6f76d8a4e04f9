#include "SqlSynchronizer.h"

#include "ChangeMarks.h"
#include "DocumentDef.h"
#include "ForeignKeyWalker.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "FullTextIndexerRequester.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SqlRowReader.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "SynchroDataInfos.h"
#include "SystemTables.h"
#include "TableRelation.h"
#include "TransactionSqlToken.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSqlError>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <numeric>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

const QString SqlSynchronizer::API_CLASS = QStringLiteral("SyncData");
const QString SqlSynchronizer::STATE_TABLE = QStringLiteral("reserved_sync_state");
const QString SqlSynchronizer::STATE_LAST_VERSION = QStringLiteral("received_version");
const QString SqlSynchronizer::STATE_REMOVALS_FROM = QStringLiteral("removals_from");
const QString SqlSynchronizer::STATE_REJOINING = QStringLiteral("rejoining");
const QString SqlSynchronizer::STATE_POSTED_STOCK = QStringLiteral("posted_stock");

namespace {

const int OPERATION_TRASH = TableChangeLog::OPERATION_TRASH;
// Rows refused one by one in one send before the shop counts as refusing everything.
const int MAX_REFUSED_ROWS = 10;
// Characters of a document's label in a message.
const int LABEL_LENGTH = 60;
// Row ids per IN list when reading rows by id; at least and at most per range (readByIds).
const int LOOKUP_ROWS = 500;
const int MIN_RANGE_ROWS = 50;
const int RANGE_ROWS = 5000;
// The columns a send reads of a row (TableShape::sendSelect): id, server version, unid, then
// the carried ones.
const int SENT_VERSION = 1;
const int SENT_UNID = 2;
const int SENT_FIRST = 3;

// Columns that the exchange carries as values: neither identity, server state nor secret.
bool isCarried(const Field* field)
{
    const FieldRole role = field->role();
    return role != FieldRole::RowId && role != FieldRole::Unid && !FieldRoles::isServerState(role) && !field->isSecret();
}

QVariant fromJson(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    if (value.isBool())
        return int(value.toBool());
    if (value.isDouble()) {
        const double number = value.toDouble();
        const qint64 whole = qint64(number);
        return double(whole) == number ? QVariant(whole) : QVariant(number);
    }
    return value.toString();
}

// A call of the shop's web service run on a thread of its own, so that the shop works on it
// while this thread does something else; waited for when it goes.
class RequestAhead
{
public:
    RequestAhead() = default;
    RequestAhead(const RequestAhead&) = delete;
    RequestAhead& operator=(const RequestAhead&) = delete;
    ~RequestAhead()
    {
        if (mThread) {
            release(false);
            mThread->wait();
        }
    }

    // Runs `action` with `parameters` on a copy of `request` (its settings, session and, when
    // `cuttable`, the thread whose interruption cuts the call). A call that writes on the shop is
    // not cut: it is applied there and its answer kept, so both sides agree. A `held` call is
    // built and signed at once but posted only once release(true) says so.
    void start(const WebServiceRequest& request, const QString& action, const QByteArray& parameters, bool cuttable,
               bool held = false)
    {
        mRequest = request;
        if (!cuttable)
            mRequest.setThreadForInterrupt(nullptr);
        mHold = held ? Hold::Held : Hold::Posted;
        if (held) {
            mRequest.setBeforePost([this] {
                std::unique_lock<std::mutex> lock(mMutex);
                mReleased.wait(lock, [this] { return mHold != Hold::Held; });
                return mHold == Hold::Posted;
            });
        }
        mThread.reset(QThread::create([this, action, parameters] {
            mAnswered = mRequest.exec(SqlSynchronizer::API_CLASS, action, parameters, true);
        }));
        mThread->start();
    }
    // Lets a held call be posted, or drops it unsent; nothing once it was let go.
    void release(bool post)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mHold == Hold::Held)
                mHold = post ? Hold::Posted : Hold::Dropped;
        }
        mReleased.notify_all();
    }
    // Waits for the call (a held one not let go is dropped); `request` then holds its answer or
    // its error, as if it had run there.
    bool finish(WebServiceRequest& request)
    {
        release(false);
        wait();
        QThread* const interrupting = request.threadForInterrupt();
        request = mRequest;
        request.setThreadForInterrupt(interrupting);
        request.setBeforePost(nullptr);
        return mAnswered;
    }
    // Drops a held call unsent (or waits for it, when it was let go).
    void drop()
    {
        release(false);
        wait();
    }

private:
    enum class Hold { Posted, Held, Dropped };

    void wait()
    {
        mThread->wait();
        mThread.reset();
    }

    WebServiceRequest mRequest;
    std::unique_ptr<QThread> mThread;
    bool mAnswered = false;
    std::mutex mMutex;
    std::condition_variable mReleased;
    Hold mHold = Hold::Posted;
};

// The entries at the positions of `order`, moved out of `entries`.
QVector<ChangeLogWriter::Entry> takeInOrder(QVector<ChangeLogWriter::Entry>& entries, const QVector<int>& order)
{
    QVector<ChangeLogWriter::Entry> ordered;
    ordered.reserve(order.size());
    for (int index : order)
        ordered << std::move(entries[index]);
    return ordered;
}

QString changeLogColumn(const Table* changeLog, const QString& name)
{
    return changeLog->getField(name)->sqlName();
}

// JSON text written as it is read: a batch is hundreds of rows, no document is built for it.
// `size` bytes of UTF-8 at `text` as a JSON string.
void appendJsonUtf8(QByteArray& out, const char* text, int size)
{
    static const char HEX[] = "0123456789abcdef";
    out += '"';
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        const uchar u = uchar(c);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20) {
            out += c;
        } else if (u == '\n') {
            out += "\\n";
        } else if (u == '\r') {
            out += "\\r";
        } else if (u == '\t') {
            out += "\\t";
        } else {
            out += "\\u00";
            out += HEX[u >> 4];
            out += HEX[u & 0xf];
        }
    }
    out += '"';
}

void appendJsonString(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    appendJsonUtf8(out, utf8.constData(), utf8.size());
}

// A column's value as JSON text: whole numbers (booleans too) as integers, other numbers as
// decimals (null when not finite), null, or text.
void appendJsonValue(QByteArray& out, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        out += "null";
        return;
    }
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        out += qIsFinite(number) ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest) : QByteArrayLiteral("null");
        return;
    }
    default:
        appendJsonString(out, value.toString());
    }
}

// Whether `size` bytes at `text` are well-formed UTF-8 (no overlong form, surrogate or code
// point past U+10FFFF).
bool isUtf8(const char* text, int size)
{
    const auto* bytes = reinterpret_cast<const uchar*>(text);
    for (int i = 0; i < size;) {
        const uchar lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint code = 0;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3f);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) || (length == 4 && (code < 0x10000 || code > 0x10ffff)))
            return false;
        i += length;
    }
    return true;
}

// A cell of the reader's current row as appendJsonValue writes its value, from SQLite's own
// integer, real or UTF-8 text (text that is not UTF-8 takes the value's conversion).
void appendJsonCell(QByteArray& out, const SqlRowReader& line, int column)
{
    switch (line.kind(column)) {
    case SqlRowReader::Null:
        out += "null";
        return;
    case SqlRowReader::Integer:
        out += QByteArray::number(line.integer(column));
        return;
    case SqlRowReader::Real: {
        const double number = line.real(column);
        out += qIsFinite(number) ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest) : QByteArrayLiteral("null");
        return;
    }
    default:
        break;
    }
    int size = 0;
    const char* text = line.utf8(column, &size);
    if (!text || !isUtf8(text, size)) {
        appendJsonValue(out, line.value(column));
        return;
    }
    appendJsonUtf8(out, text, size);
}

QByteArray jsonString(const QString& text)
{
    QByteArray out;
    appendJsonString(out, text);
    return out;
}

// Runs `head` (ending with the id column) on each chunk of `ids`, and gives each row read to
// `line`. A chunk of ids close together (at least half of the ids between its first and last
// one) is read as a range, whose rows outside `ids` the caller skips; the others as IN lists.
// Not kept prepared: each chunk is a text of its own.
bool readByIds(QSqlQuery& query, const QString& head, QList<long long> ids,
               const std::function<void(const SqlRowReader&)>& line, QString& error)
{
    query.setForwardOnly(true);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int first = 0; first < ids.size();) {
        int end = first + 1;
        while (end < ids.size() && end - first < RANGE_ROWS && ids.at(end) - ids.at(first) < 2LL * (end - first + 1))
            ++end;
        QString sql = head;
        if (end - first >= MIN_RANGE_ROWS) {
            sql += QStringLiteral(" BETWEEN %1 AND %2").arg(ids.at(first)).arg(ids.at(end - 1));
        } else {
            end = qMin(ids.size(), first + LOOKUP_ROWS);
            sql += QStringLiteral(" IN (");
            for (int i = first; i < end; ++i) {
                if (i > first)
                    sql += QLatin1Char(',');
                sql += QString::number(ids.at(i));
            }
            sql += QLatin1Char(')');
        }
        first = end;
        if (!query.prepare(sql)) {
            error = query.lastError().text();
            return false;
        }
        // Read through SQLite's handle: Qt would copy every cell of every row first.
        SqlRowReader rows(&query);
        if (!rows.exec({})) {
            error = rows.errorMessage();
            return false;
        }
        while (rows.next())
            line(rows);
        if (rows.failed()) {
            error = rows.errorMessage();
            return false;
        }
    }
    return true;
}

} // namespace

SqlSynchronizer::SqlSynchronizer(const LocalSqlDatabase* database, int context, const WebServiceSettings& settings,
                                 const SyncOptions& options, const QString& name, QObject* parent)
    : SynchroProcessCommon(ContextOperation(context), settings, database, name, parent), mOptions(options)
{
    mOptions.sendBatchRows = qMax(1, mOptions.sendBatchRows);
    mOptions.sendBatchBytes = qMax(1, mOptions.sendBatchBytes);
    mOptions.receiveBatchRows = qMax(1, mOptions.receiveBatchRows);
    abortCallOnInterrupt();
}

bool SqlSynchronizer::sync(SynchroDataInfos* infos)
{
    return receiveDatas(infos) && sendDatas(infos);
}

void SqlSynchronizer::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_DATAS);
}

bool SqlSynchronizer::fail(SynchroDataInfos* infos, const QString& message)
{
    if (!message.isEmpty())
        setError(message);
    if (infos)
        infos->addErrors(*this);
    return false;
}

bool SqlSynchronizer::failRequest(SynchroDataInfos* infos)
{
    if (infos)
        infos->setErrorOld(request());
    return false;
}

bool SqlSynchronizer::interrupted(SynchroDataInfos* infos)
{
    if (!isInterruptionRequested())
        return false;
    setStopped(tr("The data exchange with the shop was interrupted."), WebServiceRequest::ERROR_INTERRUPTED);
    if (infos)
        infos->addErrors(*this);
    return true;
}

QList<const NetSqlTable*> SqlSynchronizer::synchronisedTables() const
{
    QList<const NetSqlTable*> ordered;
    QList<const NetSqlTable*> held;
    ForeignKeyWalker::synchronisedTablesParentFirst(database()->base_modele(), ordered, nullptr);
    for (const NetSqlTable* table : qAsConst(ordered)) {
        if (table->isStructureSynchronizableOnWebServer())
            held << table;
    }
    return held;
}

const NetSqlTable* SqlSynchronizer::synchronisedTable(const QString& name) const
{
    // Asked several times for each row of a send: the model's tables are searched once per name.
    auto found = mSynchronisedByName.constFind(name);
    if (found == mSynchronisedByName.constEnd()) {
        const auto* table = dynamic_cast<const NetSqlTable*>(database()->base_modele()->getTable(name));
        found = mSynchronisedByName.insert(
            name, table && table->isDatasSynchronizableOnWebServer() && table->isStructureSynchronizableOnWebServer() ? table
                                                                                                                     : nullptr);
    }
    return found.value();
}

bool SqlSynchronizer::ensureStateTable(SqlSession* session)
{
    return ensureStateTable(session, this);
}

bool SqlSynchronizer::ensureStateTable(SqlSession* session, Errorable* error)
{
    QSqlQuery* query = session->prepared(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)").arg(STATE_TABLE),
        error);
    if (!query || !SqlSession::exec(query, error, STATE_TABLE))
        return false;
    query->finish();
    return true;
}

bool SqlSynchronizer::writeReceivedVersion(SqlSession* session, long long version)
{
    return writeState(session, STATE_LAST_VERSION, version, this);
}

bool SqlSynchronizer::writeState(SqlSession* session, const QString& name, long long value, Errorable* error)
{
    QSqlQuery* query = session->prepared(
        QStringLiteral("INSERT INTO %1 (name, value) VALUES (?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value")
            .arg(STATE_TABLE),
        error);
    if (!query)
        return false;
    query->bindValue(0, name);
    query->bindValue(1, value);
    return SqlSession::exec(query, error, STATE_TABLE);
}

long long SqlSynchronizer::receivedVersion(const LocalSqlDatabase* database, Errorable* error)
{
    return readState(database, STATE_LAST_VERSION, error);
}

long long SqlSynchronizer::readState(const LocalSqlDatabase* database, const QString& name, Errorable* error)
{
    SqlSession* session = SqlSession::get(database, error);
    if (!session)
        return 0;
    QSqlQuery* exists = session->prepared(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                          error);
    if (!exists)
        return 0;
    QueryFinisher finishExists(exists);
    exists->bindValue(0, STATE_TABLE);
    if (!SqlSession::exec(exists, error, STATE_TABLE) || !exists->next() || exists->value(0).toInt() == 0)
        return 0;
    QSqlQuery* query = session->prepared(QStringLiteral("SELECT value FROM %1 WHERE name = ?").arg(STATE_TABLE), error);
    if (!query)
        return 0;
    QueryFinisher finisher(query);
    query->bindValue(0, name);
    if (!SqlSession::exec(query, error, STATE_TABLE) || !query->next())
        return 0;
    return query->value(0).toLongLong();
}

SqlSession* SqlSynchronizer::writeSession(const TransactionSqlToken& token, const LocalSqlDatabase* database, Errorable* error)
{
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session && error && !error->hasError())
        error->setError(tr("The project's database could not begin a transaction."));
    return session;
}

bool SqlSynchronizer::prepareToJoin(const LocalSqlDatabase* database, Errorable* error)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const Table* changeLog = model ? model->getTable(TableChangeLog::TABLE_NAME) : nullptr;
    TransactionSqlToken token(database);
    SqlSession* session = changeLog ? writeSession(token, database, error) : nullptr;
    if (!session)
        return false;
    QHash<QString, QStringList> fixed;
    for (const NetSqlDatabase::FixedUnidRow& row : model->fixedUnidRows())
        fixed[row.table] << row.unid;
    QStringList statements{QStringLiteral("DELETE FROM ") + changeLog->sqlName(),
                           QStringLiteral("DROP TABLE IF EXISTS ") + STATE_TABLE};
    QList<const NetSqlTable*> ordered;
    ForeignKeyWalker::synchronisedTablesParentFirst(model, ordered, nullptr);
    for (const NetSqlTable* table : qAsConst(ordered)) {
        if (!table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
            continue;
        QString keep;
        for (const QString& unid : fixed.value(table->name()))
            keep += (keep.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('\'') + unid + QLatin1Char('\'');
        statements << QStringLiteral("DELETE FROM ") + table->sqlName()
                          + (keep.isEmpty() ? QString()
                                            : QStringLiteral(" WHERE ") + table->fieldUnid()->sqlName() + QStringLiteral(" NOT IN (")
                                                  + keep + QLatin1Char(')'));
    }
    // The kept rows forget the removed rows they pointed at, and any shop they came from: the
    // shop's values come with the receive.
    for (const NetSqlTable* table : qAsConst(ordered)) {
        if (!fixed.contains(table->name()))
            continue;
        statements << QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL")
                          .arg(table->sqlName(), table->fieldServerId()->sqlName(), table->fieldVersionServer()->sqlName());
        for (const Field* key : table->foreignKeys()) {
            const NetSqlTable* target = model->getNsTable(key->foreignTableName());
            if (!target)
                continue;
            statements << QStringLiteral("UPDATE ") + table->sqlName() + QStringLiteral(" SET ") + key->sqlName()
                              + QStringLiteral(" = NULL WHERE ") + key->sqlName() + QStringLiteral(" IS NOT NULL AND ")
                              + key->sqlName() + QStringLiteral(" NOT IN (SELECT ") + target->fieldId()->sqlName()
                              + QStringLiteral(" FROM ") + target->sqlName() + QLatin1Char(')');
        }
    }
    // The first receive is a join: it asks for no removal older than itself.
    statements << QStringLiteral("CREATE TABLE %1 (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)").arg(STATE_TABLE);
    for (const QString& sql : qAsConst(statements)) {
        QSqlQuery* query = session->prepared(sql, error);
        if (!query || !SqlSession::exec(query, error, QStringLiteral("join")))
            return false;
        query->finish();
    }
    return writeState(session, STATE_REMOVALS_FROM, JOINING, error) && token.commit(error);
}

bool SqlSynchronizer::hasJoined(const LocalSqlDatabase* database)
{
    return receivedVersion(database) > 0 || readState(database, STATE_REMOVALS_FROM, nullptr) > 0;
}

bool SqlSynchronizer::knowsAShop(SqlSession* session, const LocalSqlDatabase* database, bool& knows, Errorable* error)
{
    knows = false;
    QStringList probes{QStringLiteral("SELECT 1 FROM %1 WHERE value <> 0 LIMIT 1").arg(STATE_TABLE)};
    for (const NetSqlTable* table : database->base_modele()->nsTables()) {
        if (!table->isDatasSynchronizableOnWebServer())
            continue;
        probes << QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL OR %3 IS NOT NULL LIMIT 1")
                      .arg(table->sqlName(), table->fieldServerId()->sqlName(), table->fieldVersionServer()->sqlName());
    }
    for (const QString& sql : qAsConst(probes)) {
        QSqlQuery* probe = session->prepared(sql, error);
        if (!probe)
            return false;
        QueryFinisher finisher(probe);
        if (!SqlSession::exec(probe, error, QStringLiteral("server state")))
            return false;
        if (probe->next()) {
            knows = true;
            return true;
        }
    }
    return true;
}

bool SqlSynchronizer::startAfresh(const LocalSqlDatabase* database, bool* forgotten, Errorable* error)
{
    if (forgotten)
        *forgotten = false;
    if (!database || !database->base_modele()) {
        if (error)
            error->setError(tr("No project is open."));
        return false;
    }
    TransactionSqlToken token(database);
    SqlSession* session = writeSession(token, database, error);
    if (!session)
        return false;
    // Made if missing, within the transaction (rolled back with it when nothing is to be forgotten).
    if (!ensureStateTable(session, error))
        return false;
    bool knows = false;
    if (!knowsAShop(session, database, knows, error))
        return false;
    if (!knows)
        return true;
    QSqlQuery* clear = session->prepared(QStringLiteral("DELETE FROM %1").arg(STATE_TABLE), error);
    if (!clear || !SqlSession::exec(clear, error, STATE_TABLE))
        return false;
    clear->finish();
    if (!ChangeLogWriter::recordEveryRow(session, database, error) || !token.commit(error))
        return false;
    if (forgotten)
        *forgotten = true;
    return true;
}

bool SqlSynchronizer::prepareToJoinAgain(const LocalSqlDatabase* database, int* droppedStockChanges, Errorable* error)
{
    if (droppedStockChanges)
        *droppedStockChanges = 0;
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const Table* changeLog = model ? model->getTable(TableChangeLog::TABLE_NAME) : nullptr;
    const long long posted = changeLog ? readState(database, STATE_POSTED_STOCK, error) : 0;
    TransactionSqlToken token(database);
    SqlSession* session = changeLog ? writeSession(token, database, error) : nullptr;
    if (!session)
        return false;
    const QString entries = QStringLiteral(" FROM %1 WHERE %2 = ? AND %3 <= ?")
                                .arg(changeLog->sqlName(), changeLogColumn(changeLog, TableChangeLog::F_TABLE),
                                     changeLogColumn(changeLog, TableChangeLog::F_SEQUENCE));
    int dropped = 0;
    QList<const NetSqlTable*> ordered;
    ForeignKeyWalker::synchronisedTablesParentFirst(model, ordered, nullptr);
    for (const NetSqlTable* table : qAsConst(ordered)) {
        if (!table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
            continue;
        if (table->isConsumedByServer() && posted > 0) {
            for (const QString& verb : {QStringLiteral("SELECT COUNT(*)"), QStringLiteral("DELETE")}) {
                QSqlQuery* query = session->prepared(verb + entries, error);
                if (!query)
                    return false;
                QueryFinisher finisher(query);
                query->bindValue(0, table->name());
                query->bindValue(1, posted);
                if (!SqlSession::exec(query, error, changeLog->name()))
                    return false;
                if (query->next())
                    dropped += query->value(0).toInt();
            }
        }
        QSqlQuery* unmark = session->prepared(
            QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table->sqlName(), table->fieldVersionServer()->sqlName()), error);
        if (!unmark)
            return false;
        QueryFinisher finisher(unmark);
        if (!SqlSession::exec(unmark, error, table->name()))
            return false;
    }
    if (!ensureStateTable(session, error))
        return false;
    if (!writeState(session, STATE_LAST_VERSION, 0, error) || !writeState(session, STATE_REMOVALS_FROM, JOINING, error)
        || !writeState(session, STATE_REJOINING, 1, error) || !writeState(session, STATE_POSTED_STOCK, 0, error)
        || !token.commit(error))
        return false;
    if (droppedStockChanges)
        *droppedStockChanges = dropped;
    return true;
}

bool SqlSynchronizer::removeUnreceived()
{
    const NetSqlDatabase* model = database()->base_modele();
    const Table* changeLog = model->getTable(TableChangeLog::TABLE_NAME);
    TransactionSqlToken token(database());
    SqlSession* session = changeLog ? writeSession(token, database(), this) : nullptr;
    if (!session)
        return false;
    QList<const NetSqlTable*> ordered;
    ForeignKeyWalker::synchronisedTablesParentFirst(model, ordered, nullptr);
    WrittenRows written;
    // The documents of the rows let go, their keyword index rows rewritten (removed when the
    // document is gone) before the commit, as a received removal does.
    ReceiveStep step;
    // Children first: a row still pointed at by a kept row stays.
    for (int i = ordered.size() - 1; i >= 0; --i) {
        const NetSqlTable* table = ordered.at(i);
        if (!table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
            continue;
        QString where = QStringLiteral(" FROM %1 WHERE %2 IS NULL AND %3 NOT IN (SELECT %4 FROM %5 WHERE %6 = '%7')")
                            .arg(table->sqlName(), table->fieldVersionServer()->sqlName(), table->fieldUnid()->sqlName(),
                                 changeLogColumn(changeLog, TableChangeLog::F_UNID), changeLog->sqlName(),
                                 changeLogColumn(changeLog, TableChangeLog::F_TABLE), table->name());
        for (const NetSqlTable* child : qAsConst(ordered)) {
            for (const Field* key : child->foreignKeys()) {
                if (key->foreignTableName() == table->name())
                    where += QStringLiteral(" AND %1 NOT IN (SELECT %2 FROM %3 WHERE %2 IS NOT NULL)")
                                 .arg(table->fieldId()->sqlName(), key->sqlName(), child->sqlName());
            }
        }
        // The rows of indexed documents are noted; a localized row is read with its owner, which
        // names its document.
        const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
        if (FullTextIndexerRequester::indexedTypeOf(session, table) >= 0) {
            QSqlQuery* gone = session->prepared(QStringLiteral("SELECT ") + table->fieldId()->sqlName()
                                                    + (localized ? QStringLiteral(", ") + localized->fieldMainId()->sqlName()
                                                                 : QString())
                                                    + where,
                                                this);
            if (!gone)
                return false;
            QueryFinisher finisher(gone);
            if (!SqlSession::exec(gone, this, table->name()))
                return false;
            while (gone->next()) {
                if (!noteDocument(session, table, gone->value(0).toLongLong(), localized ? gone->value(1) : QVariant(), step))
                    return false;
            }
        }
        QSqlQuery* remove = session->prepared(QStringLiteral("DELETE") + where, this);
        if (!remove)
            return false;
        QueryFinisher finisher(remove);
        if (!SqlSession::exec(remove, this, table->name()))
            return false;
        // Removed by one statement: which rows is not known.
        if (remove->numRowsAffected() > 0)
            written.insert(table->name(), {});
    }
    if (!endReceiveStep(session, step) || !writeState(session, STATE_REJOINING, 0, this) || !token.commit(this))
        return false;
    if (!written.isEmpty())
        emit datasChanged(written);
    return true;
}

// ---- send

bool SqlSynchronizer::sendDatas(SynchroDataInfos* infos)
{
    mRefused.clear();
    mPostedStock = readState(database(), STATE_POSTED_STOCK, this);
    // What another program changed since the last look goes with this send; a Stop ends it
    // between two parts (each recorded whole).
    if (!ChangeMarks::record(database(), ChangeMarks::WORKER_PART,
                             [] { return QThread::currentThread()->isInterruptionRequested(); }, nullptr, nullptr, this))
        return !interrupted(infos) && fail(infos, QString());
    QVector<ChangeLogWriter::Entry> entries;
    QList<int> units;
    // A written row's unid is read with its batch: only the removals' are held for the whole send.
    if (!ChangeLogWriter::readPending(database(), INT_MAX, entries, this, true) || !orderEntries(entries)
        || !keepTextsAndLinksWithTheirRow(entries, units))
        return fail(infos, QString());
    units << entries.size();
    QList<QPair<int, int>> batches = cutInBatches(units, mOptions.sendBatchRows);
    const auto entriesOf = [&entries, &units, &batches](int b) {
        const int first = units.at(batches.at(b).first);
        return entries.mid(first, units.at(batches.at(b).second) - first).toList();
    };
    // A batch whose text is over sendBatchBytes is cut in two between its units until it fits
    // or holds one unit.
    const auto readBatchAt = [this, &batches, &entriesOf](int b, QList<ChangeLogWriter::Entry>& batch, QByteArray& rows) {
        for (;;) {
            batch = entriesOf(b);
            if (!readBatch(batch, rows))
                return false;
            const int first = batches.at(b).first;
            const int end = batches.at(b).second;
            if (rows.size() <= mOptions.sendBatchBytes || end - first < 2)
                return notePosting(batch);
            batches[b].second = first + (end - first) / 2;
            batches.insert(b + 1, qMakePair(batches.at(b).second, end));
        }
    };
    // Each next batch is read and signed while the shop applies the one before, and posted
    // behind it at once: the shop reads and checks it meanwhile, then applies it once that one
    // is committed, or answers that it comes later (that one was not applied: refused, or
    // reached the shop after it), and it is sent again in turn under its id. Behind such a
    // batch, the next one waits for its answer before it is posted.
    bool stopped = false;
    QByteArray rows;
    QList<ChangeLogWriter::Entry> next;
    RequestAhead calls[2];
    QString ids[2];
    bool started = false;
    // Whether the batch in flight was posted behind another (`behind`), and whether the shop will
    // apply it in turn (it was posted after the one before it was applied, or behind one the shop
    // applied as it came).
    bool behind = false;
    bool inTurn = true;
    if (!batches.isEmpty() && !readBatchAt(0, next, rows))
        return fail(infos, QString());
    for (int b = 0; b < batches.size() && !stopped; ++b) {
        RequestAhead& call = calls[b % 2];
        const QString id = started ? ids[b % 2] : newBatchId();
        if (!started) {
            if (interrupted(infos))
                return false;
            ids[b % 2] = id;
            behind = false;
            inTurn = true;
            call.start(request(), QStringLiteral("send"), sendParameters(rows, id), false);
        }
        const QList<ChangeLogWriter::Entry> batch = next;
        const bool last = b + 1 == batches.size();
        const bool nextRead = last || readBatchAt(b + 1, next, rows);
        const bool following = nextRead && !last;
        RequestAhead& followingCall = calls[(b + 1) % 2];
        // Behind one that will come out of turn, the next batch would too: it is held until that
        // one is answered (and sent again) instead.
        const bool followingBehind = inTurn;
        if (following) {
            ids[(b + 1) % 2] = newBatchId();
            followingCall.start(request(), QStringLiteral("send"),
                                sendParameters(rows, ids[(b + 1) % 2], followingBehind ? id : QString()), false,
                                !followingBehind);
        }
        const bool answered = call.finish(request());
        const bool applied = answered && !comesLater(request());
        if (following && !followingBehind && applied && !isInterruptionRequested())
            followingCall.release(true);
        stopped = !batchSent(batch, answered, infos, id, behind);
        if (!stopped)
            emit partExchanged(units.at(batches.at(b).second), entries.size());
        started = following && !stopped && !isInterruptionRequested();
        if (started) {
            followingCall.release(true);
            behind = followingBehind;
            inTurn = !followingBehind || applied;
        } else if (following && !followingBehind) {
            followingCall.drop();
        } else if (following) {
            // Posted behind this one, it may have been applied all the same (this one was, and
            // its answer was lost): its answer is kept.
            WebServiceRequest answer = request();
            if (followingCall.finish(answer) && !comesLater(answer))
                keepAnswer(next, answer);
        }
        if (!stopped && !nextRead)
            return fail(infos, QString());
    }
    // Every batch posted was answered: no stock change is left that the shop may hold unsaid.
    if (!stopped && mPostedStock > 0) {
        TransactionSqlToken token(database());
        SqlSession* session = token.isActive() ? SqlSession::get(database(), this) : nullptr;
        if (!session || !writeState(session, STATE_POSTED_STOCK, 0, this) || !token.commit(this))
            return fail(infos, QString());
        mPostedStock = 0;
    }
    if (mRefused.isEmpty())
        return !stopped;
    return fail(infos, tr("The shop refused %n row(s), which stay to be sent:", nullptr, mRefused.size()) + QLatin1Char('\n')
                           + mRefused.join(QLatin1Char('\n')));
}

QList<QPair<int, int>> SqlSynchronizer::cutInBatches(const QList<int>& units, int batchRows)
{
    // Whole units per batch: a unit that does not fit in what is left of a batch starts the next
    // one, and one larger than a batch goes alone. The first batch of a large send holds a
    // quarter of the rows of the others and the second one three quarters: nothing else is done
    // while the first is read, and the shop applies the second for longer than the desktop takes
    // to store the first one's answer and read a whole batch.
    QList<QPair<int, int>> batches;
    const bool rampUp = batchRows >= FIRST_BATCH_MIN_ROWS * 4;
    for (int unit = 0; unit + 1 < units.size();) {
        const int first = unit++;
        const int limit = rampUp && batches.size() < 2 ? batchRows / 4 * (batches.isEmpty() ? 1 : 3) : batchRows;
        while (unit + 1 < units.size() && units.at(unit + 1) - units.at(first) <= limit)
            ++unit;
        batches << qMakePair(first, unit);
    }
    return batches;
}

QString SqlSynchronizer::newBatchId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray SqlSynchronizer::sendParameters(const QByteArray& rows, const QString& id, const QString& after)
{
    return "{\"batch\":" + jsonString(id) + (after.isEmpty() ? QByteArray() : ",\"after\":" + jsonString(after)) + ','
        + rows + '}';
}

bool SqlSynchronizer::comesLater(const WebServiceRequest& answered)
{
    return answered.response().value(QStringLiteral("later")).toBool();
}

bool SqlSynchronizer::sendBatch(const QList<ChangeLogWriter::Entry>& batch, SynchroDataInfos* infos, const QString& id)
{
    if (interrupted(infos))
        return false;
    QByteArray rows;
    QList<ChangeLogWriter::Entry> read = batch;
    if (!readBatch(read, rows) || !notePosting(read))
        return fail(infos, QString());
    // Repeatable: the server answers a batch it applied already with its first answer.
    const QString batchId = id.isEmpty() ? newBatchId() : id;
    return batchSent(read, request().exec(API_CLASS, QStringLiteral("send"), sendParameters(rows, batchId), true), infos,
                     batchId, false);
}

bool SqlSynchronizer::notePosting(const QList<ChangeLogWriter::Entry>& batch)
{
    long long highest = 0;
    for (const ChangeLogWriter::Entry& entry : batch) {
        const NetSqlTable* table = synchronisedTable(entry.table);
        if (table && table->isConsumedByServer())
            highest = qMax(highest, entry.sequence);
    }
    if (highest <= mPostedStock)
        return true;
    TransactionSqlToken token(database());
    SqlSession* session = token.isActive() ? SqlSession::get(database(), this) : nullptr;
    if (!session || !ensureStateTable(session) || !writeState(session, STATE_POSTED_STOCK, highest, this) || !token.commit(this))
        return false;
    mPostedStock = highest;
    return true;
}

void SqlSynchronizer::keepAnswer(const QList<ChangeLogWriter::Entry>& batch, const WebServiceRequest& answer)
{
    WrittenRows written;
    if (storeAnswer(batch, answer.response(), written) && !written.isEmpty())
        emit datasChanged(written);
}

bool SqlSynchronizer::batchSent(const QList<ChangeLogWriter::Entry>& batch, bool answered, SynchroDataInfos* infos,
                                const QString& id, bool sentBehind)
{
    if (answered && comesLater(request())) {
        // Posted behind a batch the shop had not applied: sent again in turn, under its id.
        if (!sentBehind)
            return fail(infos, tr("The shop answered a batch out of turn."));
        return sendBatch(batch, infos, id);
    }
    if (!answered) {
        // The shop refused the batch (a 4xx naming what it would not take; it applied none of
        // it): a row of it is at fault, unless the shop refuses everything, which the cap ends.
        // A 5xx (the shop failed, its database did not answer) or no answer says nothing of the
        // rows: the send stops there, every row still pending.
        const int status = request().httpStatus();
        const bool refused = request().serverErrorCode() == ServerErrorCode::ERROR_COMMUNICATION
                             && (status == 400 || status == 413) && !request().serverMessage().isEmpty();
        if (!refused || mRefused.size() >= MAX_REFUSED_ROWS)
            return failRequest(infos);
        if (batch.size() == 1) {
            mRefused << describeRow(batch.first()) + QStringLiteral(": ") + request().serverMessage();
            return true;
        }
        const int half = batch.size() / 2;
        return sendBatch(batch.mid(0, half), infos) && sendBatch(batch.mid(half), infos);
    }
    WrittenRows written;
    if (!storeAnswer(batch, request().response(), written))
        return fail(infos, QString());
    if (!written.isEmpty())
        emit datasChanged(written);
    return true;
}

QString SqlSynchronizer::describeRow(const ChangeLogWriter::Entry& entry)
{
    const NetSqlTable* table = synchronisedTable(entry.table);
    const NetSqlDatabase* model = database()->base_modele();
    SqlSession* session = SqlSession::get(database(), this);
    if (!table || !session || entry.operation == OPERATION_TRASH)
        return tr("a row of %1 (%2)").arg(entry.table, entry.unid);
    // The document the row belongs to: its own, its localized companion's, or the one its
    // first key to a document points at (a link's first side, a stock row's owner).
    const DocumentDef* owner = nullptr;
    QString ownerKey;
    const QList<DocumentID::TypeDocument> types = model->documentInfos().types();
    for (DocumentID::TypeDocument type : types) {
        const DocumentDef* def = model->documentDef(type);
        if (def->mainTable() == table || def->localizedTable() == table) {
            owner = def;
            ownerKey = def->mainTable() == table ? table->fieldId()->sqlName() : def->localizedTable()->fieldMainId()->sqlName();
            break;
        }
    }
    for (int k = 0; !owner && k < table->foreignKeys().size(); ++k) {
        for (DocumentID::TypeDocument type : types) {
            const DocumentDef* def = model->documentDef(type);
            if (table->foreignKeys().at(k)->foreignTableName() == def->mainTable()->name()) {
                owner = def;
                ownerKey = table->foreignKeys().at(k)->sqlName();
                break;
            }
        }
    }
    long long ownerId = -1;
    QSqlQuery* query = owner ? session->prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                      .arg(ownerKey, table->sqlName(), table->fieldId()->sqlName()),
                                                  this)
                             : nullptr;
    if (query) {
        QueryFinisher finisher(query);
        query->bindValue(0, entry.rowId);
        if (SqlSession::exec(query, this, table->name()) && query->next() && !query->value(0).isNull())
            ownerId = query->value(0).toLongLong();
    }
    if (ownerId < 0)
        return tr("a row of %1 (%2)").arg(entry.table, entry.unid);
    const QString label = documentLabel(session, owner, ownerId);
    return tr("%1 \"%2\" (a row of %3)")
        .arg(owner->mainTable()->name(), label.isEmpty() ? QString::number(ownerId) : label, table->name());
}

QString SqlSynchronizer::documentLabel(SqlSession* session, const DocumentDef* def, long long owner)
{
    for (const DocumentField& field : def->fields()) {
        const auto* table = dynamic_cast<const NetSqlTable*>(field.table());
        const Field* column = table ? table->getField(field.fieldName()) : nullptr;
        if (!column)
            continue;
        const QString key = table == def->localizedTable() ? def->localizedTable()->fieldMainId()->sqlName()
                                                           : table->fieldId()->sqlName();
        QSqlQuery* query = session->prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 <> '' ORDER BY %4 LIMIT 1")
                                                 .arg(column->sqlName(), table->sqlName(), key, table->fieldId()->sqlName()),
                                             this);
        if (!query)
            return QString();
        QueryFinisher finisher(query);
        query->bindValue(0, owner);
        if (SqlSession::exec(query, this, table->name()) && query->next()) {
            const QString text = query->value(0).toString();
            return text.size() > LABEL_LENGTH ? Field::cutToLength(text, LABEL_LENGTH - 1) + QChar(0x2026) : text;
        }
    }
    return QString();
}

// Removals first (a removed parent takes its children on the server), then the rows of each
// table after those of the tables it points at, a table's own hierarchy parent-first.
bool SqlSynchronizer::orderEntries(QVector<ChangeLogWriter::Entry>& entries)
{
    // Positions in `entries`, in the order they go: a send may hold every row of the project.
    QVector<int> order;
    QHash<QString, QVector<int>> updates;
    QVector<int> others;
    for (int i = 0; i < entries.size(); ++i) {
        const ChangeLogWriter::Entry& entry = entries.at(i);
        if (entry.operation == OPERATION_TRASH)
            order << i;
        else if (synchronisedTable(entry.table))
            updates[entry.table] << i;
        else
            others << i;
    }
    SqlSession* session = SqlSession::get(database(), this);
    if (!session)
        return false;
    for (const NetSqlTable* table : synchronisedTables()) {
        QVector<int> rows = updates.take(table->name());
        if (rows.size() > 1 && !ForeignKeyWalker::selfKeys(table).isEmpty()) {
            QList<long long> ids;
            QHash<long long, int> byId;
            for (int index : qAsConst(rows)) {
                ids << entries.at(index).rowId;
                byId.insert(entries.at(index).rowId, index);
            }
            // A loop of parents leaves its rows last; the server then waits for them in the batch.
            ForeignKeyWalker::rowsParentFirst(session, table, ids, nullptr);
            rows.clear();
            for (long long id : qAsConst(ids)) {
                const int index = byId.value(id, -1);
                if (index >= 0)
                    rows << index;
            }
        }
        order << rows;
    }
    order << others;
    entries = takeInOrder(entries, order);
    return true;
}

// A row's texts (its localized rows) and links (relation rows, by their first side) stay with
// it. Removals come in the order they were made, a removed row's dependants just before it
// (TrashLogManager): a removed text or link joins the next removal of its owner's table, and
// everything between goes with them. A written text or link whose owner is written too moves
// to just after it, unless its other parent is written after the owner (the shop would then
// not find that parent in an earlier batch): there it stays. Texts and links never are parents.
bool SqlSynchronizer::keepTextsAndLinksWithTheirRow(QVector<ChangeLogWriter::Entry>& entries, QList<int>& units)
{
    units.clear();
    // The key to the owner and the other key of a text or link; null for any other table.
    const auto keysOf = [](const NetSqlTable* table, const Field*& owner, const Field*& other) {
        owner = other = nullptr;
        if (const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table)) {
            owner = localized->fieldMainId();
            other = localized->fieldLang();
        } else if (const auto* relation = dynamic_cast<const TableRelation*>(table)) {
            owner = relation->fieldLinkTable1();
            other = relation->fieldLinkTable2();
        }
        return owner != nullptr;
    };
    int removals = 0;
    while (removals < entries.size() && entries.at(removals).operation == OPERATION_TRASH)
        ++removals;

    // Removals: each text or link reaches to the next removal of its owner's table.
    QVector<int> reach(removals);
    QHash<QString, int> nextOfTable;
    for (int i = removals - 1; i >= 0; --i) {
        reach[i] = i;
        const Field* owner = nullptr;
        const Field* other = nullptr;
        if (const NetSqlTable* table = synchronisedTable(entries.at(i).table)) {
            if (keysOf(table, owner, other))
                reach[i] = nextOfTable.value(owner->foreignTableName(), i);
        }
        nextOfTable.insert(entries.at(i).table, i);
    }
    for (int i = 0, furthest = -1; i < removals; ++i) {
        if (i > furthest)
            units << i;
        furthest = qMax(furthest, reach.at(i));
    }

    // Written rows: the position of each by table and local id, then the owner and the other
    // parent of each text or link, read by table.
    QHash<QString, QHash<long long, int>> position;
    for (int i = removals; i < entries.size(); ++i)
        position[entries.at(i).table].insert(entries.at(i).rowId, i);
    QVector<QPair<int, int>> moved; // (owner's position, its text's or link's position)
    QVector<bool> movedAway(entries.size());
    QSqlQuery query;
    if (!SqliteQueryMultiThread::initQuery(query, database())) {
        setError(tr("The project's database could not be read."));
        return false;
    }
    for (auto it = position.constBegin(); it != position.constEnd(); ++it) {
        const NetSqlTable* table = synchronisedTable(it.key());
        const Field* owner = nullptr;
        const Field* other = nullptr;
        if (!table || !keysOf(table, owner, other))
            continue;
        const QHash<long long, int>& own = it.value();
        const QHash<long long, int> owners = position.value(owner->foreignTableName());
        const QHash<long long, int> others = position.value(other->foreignTableName());
        QString error;
        const bool read = readByIds(query, QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1")
                                               .arg(table->fieldId()->sqlName(), owner->sqlName(), other->sqlName(), table->sqlName()),
                                    own.keys(),
                                    [&](const SqlRowReader& line) {
                                        const int index = own.value(line.integer(0), -1);
                                        const int ownerAt = owners.value(line.integer(1), -1);
                                        const int otherAt = others.value(line.integer(2), -1);
                                        if (index >= 0 && ownerAt >= 0 && otherAt < ownerAt) {
                                            moved << qMakePair(ownerAt, index);
                                            movedAway[index] = true;
                                        }
                                    },
                                    error);
        if (!read) {
            setError(table->name() + QStringLiteral(": ") + error);
            return false;
        }
    }
    std::sort(moved.begin(), moved.end());
    QVector<int> order(removals);
    std::iota(order.begin(), order.end(), 0);
    for (int i = removals, next = 0; i < entries.size(); ++i) {
        while (next < moved.size() && moved.at(next).first < i)
            ++next;
        if (movedAway.at(i))
            continue;
        units << order.size();
        order << i;
        for (; next < moved.size() && moved.at(next).first == i; ++next)
            order << moved.at(next).second;
    }
    entries = takeInOrder(entries, order);
    return true;
}

bool SqlSynchronizer::readBatch(QList<ChangeLogWriter::Entry>& entries, QByteArray& rows)
{
    // One read transaction: the batch is a consistent snapshot.
    TransactionSqlToken snapshot(database());
    QSqlQuery query;
    if (!snapshot.isActive() || !SqliteQueryMultiThread::initQuery(query, database())) {
        setError(tr("The project's database could not be read."));
        return false;
    }
    // The rows by table, then the unids of the rows they point at by table: one query per
    // table and range or IN list of ids, not one per row and key.
    QHash<const NetSqlTable*, QList<long long>> wanted;
    for (const ChangeLogWriter::Entry& entry : entries) {
        const NetSqlTable* table = entry.operation == OPERATION_TRASH ? nullptr : synchronisedTable(entry.table);
        if (table)
            wanted[table] << entry.rowId;
    }
    // Each row read: its unid, and the JSON text of its version and carried values, with a gap
    // at `cuts` for each key, filled with the unid of the parent row `keys` (null when none).
    struct ReadRow
    {
        QString unid;
        QByteArray text;
        QVector<int> cuts;
        QVector<long long> keys;
    };
    typedef QPair<const NetSqlTable*, long long> RowKey;
    QHash<RowKey, ReadRow> values;
    QHash<const NetSqlTable*, QSet<long long>> parents;
    QString error;
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        const NetSqlTable* table = it.key();
        const TableShape& shape = shapeOf(table);
        const QSet<long long> ids(it.value().cbegin(), it.value().cend());
        const bool read = readByIds(query, shape.sendSelect, it.value(),
                                    [&](const SqlRowReader& line) {
                                        const long long id = line.integer(0);
                                        if (!ids.contains(id))
                                            return;
                                        ReadRow row;
                                        row.unid = line.value(SENT_UNID).toString();
                                        appendJsonCell(row.text, line, SENT_VERSION);
                                        for (int i = 0; i < shape.sent.size(); ++i) {
                                            row.text += ',';
                                            const NetSqlTable* parent = shape.sent.at(i).parent;
                                            if (!parent) {
                                                appendJsonCell(row.text, line, i + SENT_FIRST);
                                                continue;
                                            }
                                            const long long parentId = line.kind(i + SENT_FIRST) == SqlRowReader::Null
                                                                           ? -1 : line.integer(i + SENT_FIRST);
                                            row.cuts << row.text.size();
                                            row.keys << parentId;
                                            if (parentId > 0)
                                                parents[parent].insert(parentId);
                                        }
                                        values.insert(RowKey(table, id), row);
                                    },
                                    error);
        if (!read) {
            setError(table->name() + QStringLiteral(": ") + error);
            return false;
        }
    }
    QHash<RowKey, QString> unids;
    for (auto it = parents.constBegin(); it != parents.constEnd(); ++it) {
        const NetSqlTable* parent = it.key();
        const bool read = readByIds(query, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1")
                                               .arg(parent->fieldId()->sqlName(), parent->fieldUnid()->sqlName(), parent->sqlName()),
                                    it.value().values(),
                                    [&](const SqlRowReader& line) {
                                        unids.insert(RowKey(parent, line.integer(0)), line.value(1).toString());
                                    },
                                    error);
        if (!read) {
            setError(parent->name() + QStringLiteral(": ") + error);
            return false;
        }
    }
    snapshot.rollback();

    // Each table named once, with its columns; each row a list in their order.
    QHash<const NetSqlTable*, int> indexes;
    QHash<const NetSqlTable*, QVector<const NetSqlTable*>> parentsOf; // the parent table of each key
    QByteArray tables = QByteArrayLiteral("\"tables\":[");
    QByteArray list = QByteArrayLiteral("\"rows\":[");
    bool firstRow = true;
    for (ChangeLogWriter::Entry& entry : entries) {
        const NetSqlTable* table = synchronisedTable(entry.table);
        if (!table)
            continue;
        const TableShape& shape = shapeOf(table);
        const auto found = values.constFind(RowKey(table, entry.rowId));
        if (entry.operation != OPERATION_TRASH && found == values.constEnd()) {
            entry.unid.clear(); // removed since: its removal is pending (inBatch)
            continue;
        }
        if (entry.operation != OPERATION_TRASH)
            entry.unid = found.value().unid;
        auto index = indexes.constFind(table);
        if (index == indexes.constEnd()) {
            tables += (indexes.isEmpty() ? "" : ",") + shape.sendTable;
            index = indexes.insert(table, indexes.size());
        }
        list += (firstRow ? "[" : ",[") + QByteArray::number(index.value()) + ',';
        firstRow = false;
        appendJsonString(list, entry.unid);
        if (entry.operation == OPERATION_TRASH) {
            list += ',' + QByteArray::number(OPERATION_TRASH) + ']';
            continue;
        }
        const ReadRow& row = found.value();
        list += ',' + QByteArray::number(int(TableChangeLog::OPERATION_UPDATE)) + ',';
        auto keyTables = parentsOf.find(table);
        if (keyTables == parentsOf.end()) {
            keyTables = parentsOf.insert(table, {});
            for (const TableShape::SentColumn& column : shape.sent) {
                if (column.parent)
                    keyTables->append(column.parent);
            }
        }
        int from = 0;
        for (int k = 0; k < row.cuts.size(); ++k) {
            list.append(row.text.constData() + from, row.cuts.at(k) - from);
            from = row.cuts.at(k);
            const long long parentId = row.keys.at(k);
            const auto unid = unids.constFind(RowKey(keyTables->at(k), parentId));
            if (parentId > 0 && unid != unids.constEnd())
                appendJsonString(list, unid.value());
            else
                list += "null";
        }
        list.append(row.text.constData() + from, row.text.size() - from);
        list += ']';
    }
    rows = tables + "]," + list + ']';
    return true;
}

bool SqlSynchronizer::inBatch(const ChangeLogWriter::Entry& entry) const
{
    return synchronisedTable(entry.table) && (entry.operation == OPERATION_TRASH || !entry.unid.isEmpty());
}

bool SqlSynchronizer::storeAnswer(const QList<ChangeLogWriter::Entry>& entries, const QJsonObject& answered,
                                  WrittenRows& rows)
{
    const QJsonArray answer = answered.value(QStringLiteral("rows")).toArray();
    TransactionSqlToken token(database());
    SqlSession* session = token.isActive() ? SqlSession::get(database(), this) : nullptr;
    if (!session)
        return false;
    // The answer holds [id, version, applied] for each row sent, in the batch's order, and the
    // unid of the shop's row it merged into for a row that took the place of one holding its
    // natural key: the local row takes that unid. The server state of each table is written in
    // one go.
    QList<const NetSqlTable*> written;
    QHash<const NetSqlTable*, QVector<NetSqlRecord::ServerState>> states;
    int line = 0;
    for (const ChangeLogWriter::Entry& entry : entries) {
        if (!inBatch(entry))
            continue;
        const QJsonArray row = answer.at(line++).toArray();
        if (row.size() != 3 && row.size() != 4) {
            setError(tr("The shop's answer does not match the rows sent."));
            return false;
        }
        const NetSqlTable* table = synchronisedTable(entry.table);
        const QString mergedInto = row.at(3).toString();
        if (!mergedInto.isEmpty() && mergedInto != entry.unid && entry.operation != OPERATION_TRASH
            && !rekeyRow(session, table, entry.rowId, entry.unid, mergedInto))
            return false;
        if (!row.at(2).toBool())
            continue; // the server kept its own copy: the next receive brings it
        ++mSent;
        if (row.at(0).isNull())
            continue; // a removal
        if (!states.contains(table))
            written << table;
        // A row removed locally since is no longer written: its removal is pending.
        states[table] << NetSqlRecord::ServerState{entry.rowId, fromJson(row.at(0)), fromJson(row.at(1))};
    }
    if (line != answer.size()) {
        setError(tr("The shop's answer does not match the rows sent."));
        return false;
    }
    for (const NetSqlTable* table : qAsConst(written)) {
        int count = 0;
        if (!NetSqlRecord::writeServerStates(database(), table, states.value(table), &count, this))
            return false;
        if (count == 0)
            continue;
        QVector<long long>& ids = rows[table->name()];
        for (const NetSqlRecord::ServerState& state : states.value(table))
            ids << state.rowId;
    }
    return ChangeLogWriter::acknowledge(database(), entries, nullptr, this)
           && skipOwnVersions(session, answered.value(QStringLiteral("versions")).toArray()) && token.commit(this);
}

bool SqlSynchronizer::skipOwnVersions(SqlSession* session, const QJsonArray& versions)
{
    // The versions after `from` up to `to` are the batch's rows' (or unused), whose server state
    // is written: a project holding every row up to `from` holds every row up to `to`.
    if (versions.size() != 2)
        return true;
    const long long from = versions.at(0).toVariant().toLongLong();
    const long long to = versions.at(1).toVariant().toLongLong();
    Errorable error;
    if (to <= from || readState(database(), STATE_REJOINING, &error) == 1
        || readState(database(), STATE_REMOVALS_FROM, &error) == JOINING || receivedVersion(database(), &error) != from)
        return !error.hasError() || fail(nullptr, error.errorMessage());
    return ensureStateTable(session) && writeReceivedVersion(session, to);
}

bool SqlSynchronizer::localIdOf(SqlSession* session, const NetSqlTable* table, const QString& unid, long long& id,
                                long long* version)
{
    id = -1;
    QSqlQuery* query = session->prepared(shapeOf(table).localIdSql, this);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    query->bindValue(0, unid);
    if (!SqlSession::exec(query, this, table->name()))
        return false;
    if (query->next()) {
        id = query->value(0).toLongLong();
        if (version)
            *version = query->value(1).isNull() ? -1 : query->value(1).toLongLong();
    }
    return true;
}

SqlSynchronizer::TableShape& SqlSynchronizer::shapeOf(const NetSqlTable* table)
{
    auto found = mShapes.find(table);
    if (found != mShapes.end())
        return found.value();
    TableShape shape;
    for (const Field* field : table->fields())
        shape.byServerName.insert(field->sqlName(NetSqlManager::SERVER_DB_FORMAT), field);
    shape.localIdSql = QStringLiteral("SELECT %1, %4 FROM %2 WHERE %3 = ?")
                           .arg(table->fieldId()->sqlName(), table->sqlName(), table->fieldUnid()->sqlName(),
                                table->fieldVersionServer()->sqlName());
    // The values first, then the keys: the order of a sent row's list.
    QStringList columns{table->fieldId()->sqlName(), table->fieldVersionServer()->sqlName(), table->fieldUnid()->sqlName()};
    QByteArray values;
    QByteArray keys;
    for (const bool key : {false, true}) {
        for (const Field* field : table->fields()) {
            if (!isCarried(field) || field->isForeignKey() != key)
                continue;
            TableShape::SentColumn column;
            const QByteArray name = jsonString(field->sqlName(NetSqlManager::SERVER_DB_FORMAT));
            if (key) {
                column.parent = synchronisedTable(field->foreignTableName());
                if (!column.parent)
                    continue;
                keys += (keys.isEmpty() ? "[" : ",[") + name + ','
                        + jsonString(column.parent->sqlName(NetSqlManager::SERVER_DB_FORMAT)) + ']';
            } else {
                values += (values.isEmpty() ? "" : ",") + name;
            }
            columns << field->sqlName();
            shape.sent << column;
        }
    }
    shape.naturalKeys = naturalKeysOf(table);
    for (const QList<const Field*>& key : qAsConst(shape.naturalKeys)) {
        QStringList equal;
        for (const Field* field : key)
            equal << field->sqlName() + QStringLiteral(" = ?");
        shape.naturalKeySql << QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 AND %5 IS NULL")
                                   .arg(table->fieldId()->sqlName(), table->fieldUnid()->sqlName(), table->sqlName(),
                                        equal.join(QStringLiteral(" AND ")), table->fieldServerId()->sqlName());
    }
    shape.sendSelect = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                           .arg(columns.join(QStringLiteral(", ")), table->sqlName(), table->fieldId()->sqlName());
    shape.sendTable = "{\"t\":" + jsonString(table->sqlName(NetSqlManager::SERVER_DB_FORMAT)) + ",\"c\":[" + values
                      + "],\"r\":[" + keys + "],\"so\":" + (table->isOwnedByServer() ? "true" : "false") + '}';
    return mShapes.insert(table, shape).value();
}

// ---- receive

QJsonArray SqlSynchronizer::tablesToReceive() const
{
    QJsonArray tables;
    for (const NetSqlTable* table : synchronisedTables()) {
        QJsonArray columns;
        QJsonObject references;
        for (const Field* field : table->fields()) {
            if (!isCarried(field))
                continue;
            const QString column = field->sqlName(NetSqlManager::SERVER_DB_FORMAT);
            if (!field->isForeignKey())
                columns.append(column);
            else if (const NetSqlTable* parent = synchronisedTable(field->foreignTableName()))
                references.insert(column, parent->sqlName(NetSqlManager::SERVER_DB_FORMAT));
        }
        tables.append(QJsonObject{{QStringLiteral("t"), table->sqlName(NetSqlManager::SERVER_DB_FORMAT)},
                                  {QStringLiteral("c"), columns},
                                  {QStringLiteral("r"), references}});
    }
    return tables;
}

bool SqlSynchronizer::countDatasToReceive(long long& count, SynchroDataInfos* infos)
{
    count = 0;
    Errorable versionError;
    const long long since = receivedVersion(database(), &versionError);
    // A joined project asks for no removal older than its join, as its receive does.
    const long long removalsFrom = readState(database(), STATE_REMOVALS_FROM, &versionError);
    if (versionError.hasError())
        return fail(infos, versionError.errorMessage());
    QJsonArray tables;
    for (const QJsonValue& table : tablesToReceive())
        tables.append(table.toObject().value(QStringLiteral("t")));
    QJsonObject parameters{{QStringLiteral("since"), since}, {QStringLiteral("tables"), tables}};
    if (removalsFrom > since)
        parameters.insert(QStringLiteral("removals_after"), removalsFrom);
    if (!request().exec(API_CLASS, QStringLiteral("count"), QJsonDocument(parameters).toJson(QJsonDocument::Compact), true))
        return failRequest(infos);
    const QJsonValue value = request().response().value(QStringLiteral("count"));
    if (!value.isDouble() || value.toDouble() < 0)
        return fail(infos, tr("The shop did not say how many rows it holds for the project."));
    count = value.toVariant().toLongLong();
    return true;
}

bool SqlSynchronizer::receiveDatas(SynchroDataInfos* infos)
{
    SqlSession* session = SqlSession::get(database(), this);
    if (!session || !ensureStateTable(session))
        return fail(infos, QString());
    long long since = receivedVersion(database(), this);
    // A join (prepareToJoin) asks for no removal older than itself: the version the shop
    // answers its first page with, kept with the rows received.
    long long removalsFrom = readState(database(), STATE_REMOVALS_FROM, this);
    const bool joining = removalsFrom == JOINING && since == 0;
    const QJsonArray tables = tablesToReceive();
    QList<Incoming> waiting;
    mWaitingCount = 0;
    const auto pageFrom = [this, &tables, &removalsFrom, joining](long long version) {
        QJsonObject parameters{{QStringLiteral("since"), version},
                               {QStringLiteral("limit"), mOptions.receiveBatchRows},
                               {QStringLiteral("tables"), tables}};
        if (joining && version == 0)
            parameters.insert(QStringLiteral("join"), true);
        else if (removalsFrom > version)
            parameters.insert(QStringLiteral("removals_after"), removalsFrom);
        return QJsonDocument(parameters).toJson(QJsonDocument::Compact);
    };
    // Each next page is asked for as soon as this one has come: the shop reads it while this
    // one is applied.
    RequestAhead ahead;
    if (interrupted(infos))
        return false;
    ahead.start(request(), QStringLiteral("receive"), pageFrom(since), true);
    long long read = 0;
    for (;;) {
        if (!ahead.finish(request()))
            return failRequest(infos);
        const QJsonObject response = request().response();
        const bool more = response.value(QStringLiteral("more")).toBool();
        if (joining && since == 0)
            removalsFrom = response.value(QStringLiteral("counter")).toVariant().toLongLong();
        QList<Incoming> queue = waiting;
        const int waitingBefore = waiting.size();
        waiting.clear();
        for (const QJsonValue& value : response.value(QStringLiteral("rows")).toArray()) {
            Incoming incoming;
            incoming.row = value.toObject();
            incoming.table = synchronisedTable(incoming.row.value(QStringLiteral("t")).toString());
            incoming.version = incoming.row.value(QStringLiteral("version")).toVariant().toLongLong();
            if (!incoming.table)
                return fail(infos, tr("The shop sent a row of a table this program does not know."));
            queue << incoming;
        }
        if (queue.size() == waitingBefore)
            break; // nothing new
        since = queue.last().version;
        if (more)
            ahead.start(request(), QStringLiteral("receive"), pageFrom(since), true);
        // Short write transactions, each committed with the version up to which all is applied.
        long long appliedUpTo = receivedVersion(database(), this);
        int next = 0;
        while (next < queue.size()) {
            TransactionSqlToken token(database());
            if (!token.isActive())
                return fail(infos, tr("The project's database could not begin a transaction."));
            QElapsedTimer clock;
            clock.start();
            ReceiveStep step;
            if (!beginReceiveStep(session, step))
                return fail(infos, QString());
            do {
                const Incoming& incoming = queue.at(next);
                const Applied applied = applyIncoming(session, incoming, step);
                if (applied == FAILED)
                    return fail(infos, QString());
                if (applied == WAITING)
                    waiting << incoming;
                else if (applied == APPLIED)
                    ++mReceived;
                if (next >= waitingBefore)
                    appliedUpTo = qMax(appliedUpTo, incoming.version);
                ++next;
            } while (next < queue.size() && clock.elapsed() < mOptions.receiveBatchMsec);
            // Rows waiting for a parent that came in this transaction.
            for (bool progress = true; progress && !waiting.isEmpty();) {
                progress = false;
                for (int i = 0; i < waiting.size(); ++i) {
                    const Applied applied = applyIncoming(session, waiting.at(i), step);
                    if (applied == FAILED)
                        return fail(infos, QString());
                    if (applied == WAITING)
                        continue;
                    mReceived += applied == APPLIED ? 1 : 0;
                    waiting.removeAt(i--);
                    progress = true;
                }
            }
            long long safe = appliedUpTo;
            for (const Incoming& incoming : qAsConst(waiting))
                safe = qMin(safe, incoming.version - 1);
            for (int i = next; i < queue.size(); ++i)
                safe = qMin(safe, queue.at(i).version - 1);
            if (!endReceiveStep(session, step) || !writeReceivedVersion(session, safe)
                || (joining && !writeState(session, STATE_REMOVALS_FROM, removalsFrom, this)) || !token.commit(this))
                return fail(infos, QString());
            if (!step.rows.isEmpty())
                emit datasChanged(step.rows);
            if (next < queue.size() && interrupted(infos))
                return false;
        }
        read += queue.size() - waitingBefore;
        emit partExchanged(read, 0);
        if (!more)
            break;
        if (interrupted(infos))
            return false;
    }
    mWaitingCount = waiting.size();
    if (!waiting.isEmpty())
        return fail(infos, tr("%n row(s) received from the shop wait for a row the shop did not send (first: %1 %2).", nullptr,
                                  waiting.size())
                               .arg(waiting.first().table->name(), waiting.first().row.value(QStringLiteral("u")).toString()));
    if (readState(database(), STATE_REJOINING, this) == 1 && !removeUnreceived())
        return fail(infos, QString());
    return true;
}

bool SqlSynchronizer::beginReceiveStep(SqlSession* session, ReceiveStep& step)
{
    step = ReceiveStep();
    const Table* changeLog = database()->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    if (!changeLog) {
        step.pendingChanges = false;
        return true;
    }
    QSqlQuery* query = session->prepared(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(changeLog->sqlName()), this);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    if (!SqlSession::exec(query, this, changeLog->name()) || !query->next())
        return false;
    step.pendingChanges = query->value(0).toBool();
    return true;
}

// The keyword search finds what the shop wrote, as what the merchant saves: each document
// touched is indexed once, from what the transaction leaves.
bool SqlSynchronizer::noteDocument(SqlSession* session, const NetSqlTable* table, long long id, const QVariant& owner,
                                   ReceiveStep& step, const QMap<QString, QVariant>* inserted)
{
    QMap<QString, QVariant> values;
    if (const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table)) {
        if (!owner.isNull())
            values.insert(localized->fieldMainId()->name(), owner);
    }
    FullTextIndexerRequester::IndexedRow indexed;
    if (!FullTextIndexerRequester::indexedRowOf(session, table, id, values, indexed, this))
        return false;
    if (indexed.type < 0 || indexed.documentId < 0)
        return true;
    const qint64 rowId = FullTextIndexerRequester::rowIdOf(indexed.type, indexed.documentId);
    step.documents.insert(rowId, indexed);
    // Ids are never reused: a document whose main row is new has no row but those the step
    // inserts after it.
    auto written = step.written.find(rowId);
    const bool complete = inserted && hasSearchableText(shapeOf(table), indexed.type, table, *inserted);
    if (complete && indexed.mainRow && written == step.written.end())
        step.written.insert(rowId, WrittenDocument{*inserted, {}});
    else if (complete && !indexed.mainRow && written != step.written.end())
        written->localized << *inserted;
    else if (written != step.written.end())
        step.written.erase(written);
    return true;
}

bool SqlSynchronizer::hasSearchableText(TableShape& shape, DocumentID::TypeDocument type, const NetSqlTable* table,
                                        const QMap<QString, QVariant>& values) const
{
    if (!shape.searchableKnown) {
        for (const Field* field : FullTextIndexerRequester::searchableFields(database()->base_modele()->documentDef(type))) {
            if (field->table() == table)
                shape.searchable << field;
        }
        shape.searchableKnown = true;
    }
    for (const Field* field : qAsConst(shape.searchable)) {
        if (!values.contains(field->name()))
            return false;
    }
    return true;
}

bool SqlSynchronizer::endReceiveStep(SqlSession* session, ReceiveStep& step)
{
    for (const NetSqlTable* table : qAsConst(step.stateTables)) {
        if (!NetSqlRecord::writeServerStates(database(), table, step.states.value(table), nullptr, this))
            return false;
    }
    for (const FullTextIndexerRequester::IndexedRow& indexed : qAsConst(step.documents)) {
        if (!FullTextIndexerRequester::refreshDocument(session, indexed, this))
            return false;
    }
    // The documents the step made whole: their text as written, not read back.
    for (auto it = step.written.cbegin(); it != step.written.cend(); ++it) {
        const FullTextIndexerRequester::IndexedRow& indexed = step.documents[it.key()];
        QList<const QMap<QString, QVariant>*> localized;
        for (const QMap<QString, QVariant>& values : it->localized)
            localized << &values;
        FullTextIndexerRequester::setPendingText(session, indexed.type, indexed.documentId, it->main, localized);
    }
    step.documents.clear();
    step.written.clear();
    return true;
}

SqlSynchronizer::Applied SqlSynchronizer::applyIncoming(SqlSession* session, const Incoming& incoming, ReceiveStep& step)
{
    const NetSqlTable* table = incoming.table;
    const QString unid = incoming.row.value(QStringLiteral("u")).toString();
    if (unid.isEmpty()) {
        setError(tr("The shop sent a row of %1 without its unique id.").arg(table->name()));
        return FAILED;
    }
    long long localId = -1;
    long long localVersion = -1;
    if (!localIdOf(session, table, unid, localId, &localVersion))
        return FAILED;
    if (localId >= 0 && localVersion == incoming.version)
        return UNCHANGED; // the project's own row coming back, or a row applied before an interruption
    const bool removal = incoming.row.value(QStringLiteral("op")).toInt() == OPERATION_TRASH;
    const LocalChange local = settleLocalChange(session, table, unid, removal, step);
    if (local == LOCAL_FAILED)
        return FAILED;
    if (local == LOCAL_KEPT)
        return KEPT_LOCAL; // sent by the next send
    if (removal) {
        // Removed on the server: its dependants come with removals of their own.
        if (localId < 0)
            return UNCHANGED;
        if (!noteDocument(session, table, localId, QVariant(), step))
            return FAILED;
        step.localIds[table].remove(unid);
        QSqlQuery* remove = session->prepared(session->tableInfo(table)->deleteByIdSql, this);
        if (!remove)
            return FAILED;
        remove->bindValue(0, localId);
        if (!SqlSession::exec(remove, this, table->name()))
            return FAILED;
        step.rows[table->name()] << localId;
        return APPLIED;
    }
    TableShape& shape = shapeOf(table);
    QVector<const Field*> columns;
    QVariantList values;
    const QJsonObject carried = incoming.row.value(QStringLiteral("v")).toObject();
    for (auto it = carried.begin(); it != carried.end(); ++it) {
        const Field* field = shape.byServerName.value(it.key());
        if (!field || !isCarried(field) || field->isForeignKey())
            continue;
        columns << field;
        values << fromJson(it.value());
    }
    QVariant owner;
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
    const QJsonObject references = incoming.row.value(QStringLiteral("r")).toObject();
    for (auto it = references.begin(); it != references.end(); ++it) {
        const Field* field = shape.byServerName.value(it.key());
        const NetSqlTable* parent = field && field->isForeignKey() ? synchronisedTable(field->foreignTableName()) : nullptr;
        if (!parent)
            continue;
        QVariant parentId;
        if (!it.value().isNull()) {
            const QString parentUnid = it.value().toString();
            QHash<QString, long long>& known = step.localIds[parent];
            auto found = known.constFind(parentUnid);
            if (found == known.constEnd()) {
                long long id = -1;
                if (!localIdOf(session, parent, parentUnid, id))
                    return FAILED;
                if (id < 0)
                    return WAITING;
                found = known.insert(parentUnid, id);
            }
            parentId = found.value();
        }
        if (localized && field == localized->fieldMainId())
            owner = parentId;
        columns << field;
        values << parentId;
    }
    // A new row of the shop holding the natural key of a local row the shop does not have yet
    // takes that row's place: the local row takes its unid (what points at it stays), and its
    // pending change is settled as the change of one row edited on both sides.
    if (localId < 0 && !shapeOf(table).naturalKeys.isEmpty()) {
        QString localUnid;
        if (!localRowWithKey(session, table, columns, values, localId, localUnid))
            return FAILED;
        if (localId >= 0) {
            step.localIds[table].remove(localUnid);
            if (!rekeyRow(session, table, localId, localUnid, unid))
                return FAILED;
            step.rows[table->name()] << localId;
            const LocalChange merged = settleLocalChange(session, table, unid, false, step);
            if (merged == LOCAL_FAILED)
                return FAILED;
            if (merged == LOCAL_KEPT) {
                step.localIds[table].insert(unid, localId);
                return KEPT_LOCAL;
            }
        }
    }
    QMap<QString, QVariant> inserted;
    bool wasInserted = false;
    if (localId < 0 || !columns.isEmpty()) {
        // Rows of a table come with the same columns: their statements are made once.
        if (shape.insertSql.isEmpty() || columns != shape.receivedColumns) {
            QStringList names;
            for (const Field* field : qAsConst(columns))
                names << field->sqlName();
            shape.receivedColumns = columns;
            shape.updateSql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                  .arg(table->sqlName(), names.join(QStringLiteral(" = ?, ")), table->fieldId()->sqlName());
            names.prepend(table->fieldUnid()->sqlName());
            shape.insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table->sqlName(), names.join(QStringLiteral(", ")),
                                       QStringList(QVector<QString>(names.size(), QStringLiteral("?")).toList()).join(QStringLiteral(", ")));
        }
        if (localId >= 0)
            values << localId;
        else
            values.prepend(unid);
        QSqlQuery* query = session->prepared(localId >= 0 ? shape.updateSql : shape.insertSql, this);
        if (!query)
            return FAILED;
        for (int i = 0; i < values.size(); ++i)
            query->bindValue(i, values.at(i));
        if (!SqlSession::exec(query, this, table->name()))
            return FAILED;
        if (localId < 0) {
            localId = query->lastInsertId().toLongLong();
            // What the index will read of it: a text bound to a text column reads back as it is.
            for (int i = 0; i < columns.size(); ++i) {
                const int type = columns.at(i)->type();
                const QVariant& value = values.at(i + 1);
                if ((type == FieldTypeDef::TypeText || type == FieldTypeDef::TypeVarchar)
                    && (value.isNull() || value.userType() == QMetaType::QString))
                    inserted.insert(columns.at(i)->name(), value);
            }
            wasInserted = true;
        }
        query->finish();
    }
    step.localIds[table].insert(unid, localId);
    step.rows[table->name()] << localId;
    // The server state through its one writer, before the step commits.
    if (!step.states.contains(table))
        step.stateTables << table;
    step.states[table] << NetSqlRecord::ServerState{localId, fromJson(incoming.row.value(QStringLiteral("id"))), incoming.version};
    return noteDocument(session, table, localId, owner, step, wasInserted ? &inserted : nullptr) ? APPLIED : FAILED;
}

SqlSynchronizer::LocalChange SqlSynchronizer::settleLocalChange(SqlSession* session, const NetSqlTable* table, const QString& unid,
                                                                bool removal, const ReceiveStep& step)
{
    // A pending local change of the row: the table's owner wins; a row the shop consumes (a stock
    // change) goes with its removal, which says the shop applied it.
    const Table* changeLog = database()->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    if (!changeLog || !step.pendingChanges)
        return NO_LOCAL_CHANGE;
    const QString where = QStringLiteral(" FROM %1 WHERE %2 = ? AND %3 = ?")
                              .arg(changeLog->sqlName(), changeLogColumn(changeLog, TableChangeLog::F_TABLE),
                                   changeLogColumn(changeLog, TableChangeLog::F_UNID));
    QSqlQuery* pending = session->prepared(QStringLiteral("SELECT COUNT(*)") + where, this);
    if (!pending)
        return LOCAL_FAILED;
    {
        QueryFinisher finisher(pending);
        pending->bindValue(0, table->name());
        pending->bindValue(1, unid);
        if (!SqlSession::exec(pending, this, changeLog->name()) || !pending->next())
            return LOCAL_FAILED;
        if (pending->value(0).toInt() == 0)
            return NO_LOCAL_CHANGE;
    }
    if (!table->isOwnedByServer() && !(removal && table->isConsumedByServer()))
        return LOCAL_KEPT;
    QSqlQuery* drop = session->prepared(QStringLiteral("DELETE") + where, this);
    if (!drop)
        return LOCAL_FAILED;
    drop->bindValue(0, table->name());
    drop->bindValue(1, unid);
    return SqlSession::exec(drop, this, changeLog->name()) ? LOCAL_DROPPED : LOCAL_FAILED;
}

QList<QList<const Field*>> SqlSynchronizer::naturalKeysOf(const NetSqlTable* table)
{
    QList<QList<const Field*>> keys;
    for (const Table::Index& index : table->indexes()) {
        if (!index.unique)
            continue;
        QList<const Field*> fields;
        for (const Field* field : index.fields) {
            if (field->role() == FieldRole::RowId || field->role() == FieldRole::Unid) {
                fields.clear();
                break;
            }
            fields << field;
        }
        if (!fields.isEmpty())
            keys << fields;
    }
    return keys;
}

bool SqlSynchronizer::localRowWithKey(SqlSession* session, const NetSqlTable* table, const QVector<const Field*>& columns,
                                      const QVariantList& values, long long& id, QString& unid)
{
    id = -1;
    const TableShape& shape = shapeOf(table);
    for (int k = 0; k < shape.naturalKeys.size(); ++k) {
        // A key with a null column holds no row's place (SQL's UNIQUE lets nulls repeat).
        QVariantList bound;
        for (const Field* field : shape.naturalKeys.at(k)) {
            const int at = columns.indexOf(field);
            if (at < 0 || values.at(at).isNull())
                break;
            bound << values.at(at);
        }
        if (bound.size() != shape.naturalKeys.at(k).size())
            continue;
        QSqlQuery* query = session->prepared(shape.naturalKeySql.at(k), this);
        if (!query)
            return false;
        QueryFinisher finisher(query);
        for (int i = 0; i < bound.size(); ++i)
            query->bindValue(i, bound.at(i));
        if (!SqlSession::exec(query, this, table->name()))
            return false;
        if (query->next()) {
            id = query->value(0).toLongLong();
            unid = query->value(1).toString();
            return true;
        }
    }
    return true;
}

bool SqlSynchronizer::rekeyRow(SqlSession* session, const NetSqlTable* table, long long id, const QString& from, const QString& to)
{
    QSqlQuery* row = session->prepared(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                           .arg(table->sqlName(), table->fieldUnid()->sqlName(), table->fieldId()->sqlName()),
                                       this);
    if (!row)
        return false;
    row->bindValue(0, to);
    row->bindValue(1, id);
    if (!SqlSession::exec(row, this, table->name()))
        return false;
    const Table* changeLog = database()->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    if (!changeLog)
        return true;
    QSqlQuery* entry = session->prepared(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                                             .arg(changeLog->sqlName(), changeLogColumn(changeLog, TableChangeLog::F_UNID),
                                                  changeLogColumn(changeLog, TableChangeLog::F_TABLE)),
                                         this);
    if (!entry)
        return false;
    entry->bindValue(0, to);
    entry->bindValue(1, table->name());
    entry->bindValue(2, from);
    return SqlSession::exec(entry, this, changeLog->name());
}
