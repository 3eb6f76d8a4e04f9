#pragma once
// The data exchange between the project's local database and its shop server (the server side
// is NXDB\sync\DataExchange, class "SyncData"). Built, used and destroyed on a worker thread,
// on an explicit context: the local database (through the calling thread's own connection), its
// model and the shop's web-service settings; it uses none of the GUI's singletons.
//
// Identity: a row is known across machines by its unid, never by an id. A foreign key travels
// as the unid of the row it points at (with that row's table) and each side resolves it to its
// own id. A row whose parent has not arrived yet waits for it within the same exchange; it is
// never dropped.
//
// sendDatas(): every pending change-log entry (ChangeLogWriter), removals first, then the rows
// parent-before-child (ForeignKeyWalker), in batches of SyncOptions::sendBatchRows rows and at
// most SyncOptions::sendBatchBytes of text (a group of rows larger than that goes alone). Each batch
// is read inside one read transaction (a consistent snapshot), sent under a batch id of its own
// (the server applies it in one transaction and keeps its answer under that id, so a batch sent
// again after a lost answer is applied once), then, in one short write transaction, the server
// ids and versions of its rows are written (NetSqlRecord::writeServerStates) and exactly its
// entries are acknowledged; an entry changed while its batch was in flight stays pending. The
// next batch is read while the shop applies one (the call runs on a thread of its own) and
// posted behind it at once: the shop applies it after that one, or, that one not applied (refused,
// or reached later), answers that it comes later, and it is sent again in turn.
// No batch separates a row from its texts (localized rows) and links (relation rows, by their
// first side), written or removed with it: a send cut between them (killed there) would leave
// the shop a product without its names or its categories. A group larger than a batch goes
// alone.
// Own rows are not received back: the shop answers a batch with the versions it took (the
// counter before it and after it; every version between is a row of the batch, or unused), and
// when the project held every row up to the first (nobody wrote on the shop since its last
// receive or its last batch), its received version moves to the last in the transaction that
// stores the answer, so that the next receive starts after them. That skips only what the
// receive would leave as it is: a row the project stored at that version is its own copy (the
// receive takes a row at the version it holds as unchanged, whatever the shop's column made of
// a value: a price rounded to its decimals stays as the desktop wrote it); a removal's record
// names a row the project no longer has; a row of the batch the shop did not take (a table it
// owns, changed there since) keeps its older version, which the project has not received,
// since then the counter had moved. A row removed locally while its batch was in flight is not
// brought back by the receive: its removal, pending, is sent next. Otherwise (another desktop,
// the storefront or the stock push wrote in between, a join or a join again under way) the
// receive brings the batch's rows back and finds them unchanged.
// A batch the shop refuses (it answered 400 or 413 naming what it would not take, and applied
// none of it) is sent again in halves, in order, until each refused row stands alone: that row
// stays pending and is named, with the document it belongs to, in refusedRows(); every other
// row goes. The send then fails, after all the rest went. A 5xx (the shop failed, or its
// database did not answer: ServerErrorCode::ERROR_DATABASE_UNAVAILABLE, told as such) or no
// answer says nothing of the rows: the send stops there, every row still pending, and the next
// synchronisation sends them again. A batch the shop is still applying under the same id (the
// answer was lost, the batch sent again) is answered "in progress": the call waits and asks
// again (WebServiceRequest).
//
// receiveDatas(): the rows the server changed since the last version the project holds, lowest
// version first, in pages of SyncOptions::receiveBatchRows (each next page asked for, on a
// thread of its own, while this one is applied); applied in write transactions kept
// short (each ends once SyncOptions::receiveBatchMsec have passed), each storing with its rows
// the version up to which everything is applied (below the first row still waiting for its
// parent). A receive interrupted or killed half-way starts again from there. A row removed on
// the server (by a send of any project, or by the shop) comes as a removal and is deleted
// locally. A join (prepareToJoin) asks the shop for no removal older than itself: it holds
// none of those rows (STATE_REMOVALS_FROM). The shop keeps a bounded history of removals
// (DataExchange::purgeHistory on the server): a project behind it is told to join again
// (ServerErrorCode::ERROR_JOIN_AGAIN), its pending changes left as they are. Received rows get
// no change-log entry.
//
// Joining again (prepareToJoinAgain) keeps the project's rows and the pending changes that are
// safe to send again, and receives the whole shop as a join does, over the rows the project
// holds; the next send then sends the kept changes:
// - an edit or a creation meets the shop's copy of its row as any row changed on both sides
//   (the ownership rule below): a row of a table the desktop owns keeps the local copy, which the
//   send writes over the shop's; the shop's copy of a row of a table it owns replaces it;
// - a removal stays pending, its row is not received back, and the send removes it again (a
//   removal of a row the shop no longer has removes nothing);
// - a stock change (isConsumedByServer) is sent again only if no send ever posted it without
//   being answered (STATE_POSTED_STOCK): one posted whose answer was lost may have been applied
//   and pushed, and the record of its removal, which would have stopped a second push, may be
//   purged. Those are dropped with their rows and counted: the shop's stock is the one received.
// Every row the project held is marked unreceived (its server version cleared); a row still
// unmarked once the whole shop has come, with no pending change, is one the shop removed while
// the project was behind, and goes (children first; a row a kept row points at stays).
// A receive interrupted half-way starts again from where it was; the marks wait for its end. Secret columns (Field::isSecret, a customer's password hash) are never
// asked for.
//
// Ownership: a row changed both locally (a pending entry) and on the server since the last
// exchange is decided by its table (NetSqlTable::isOwnedByServer). The server's copy of a row of
// a table it owns (orders, customers, carts, stock) replaces the local one and the local entry
// is dropped; a row of a table the desktop owns (catalogue, settings, design, texts) keeps the
// local copy, which the next send writes over the server's. The server, for its part, refuses a
// sent row of a table it owns that it changed since the version the desktop held.
//
// Stock changes (NetSqlTable::isConsumedByServer: modif_stock_product, modif_stock_declinaison)
// are written once and never edited; the shop's stock push applies each and removes it, and the
// record of that removal says it was applied. So each is applied at most once, whatever answer
// is lost, whichever desktop pushes: a removal that comes for one drops it with its pending
// entry (a desktop that never had the answer to the batch that brought it does not send it
// again), and the push removes, without applying it, a change whose unid it recorded the removal
// of (one sent again before that removal reached its desktop).
//
// Natural keys (naturalKeysOf: each unique index without the row id or the unid). Two desktops
// may each create a row with one key, each under a unid of its own; the first to reach the shop
// holds the key there, and the other's row takes the place of the shop's row instead of failing
// on the index:
// - received, a new row of the shop holding the key of a local row the shop does not have yet
//   gives that row its unid (its id stays, and so does every row pointing at it) and is then one
//   row changed on both sides: the ownership rule above decides, the row's pending entry
//   following it;
// - sent, a new row whose key the shop holds writes over the shop's row (a table the shop owns
//   keeps the shop's copy), and the answer names the unid of that row, which the local row takes.
// The keys of the model, by their rule:
// - a text per owner and language, (owner, system_lang): product_loc, category_loc,
//   attribute_loc, attribute_group_loc, feature_loc, feature_value_loc, product_feature_loc,
//   system_gencode_loc. The desktop's: the text sent last is the one kept everywhere.
// - a link, (first, second): rel_product_category, rel_product_attribute_group,
//   rel_product_system_gencode, rel_combination_attribute, rel_combination_product_res_file.
//   The desktop's: one link, its values (a position) those sent last.
// - a customer's e-mail, customer_account (vc_128_email). The shop's: a desktop's account with
//   an e-mail the shop has becomes the shop's account (its addresses and orders with it) and
//   takes the shop's values.
// A key with a null column holds no place (a unique index lets nulls repeat). The other unique
// indexes of the model hold the row id (stock rows and changes by owner, a combination's
// default flag): no two rows share them.
//
// After each commit datasChanged() names the tables written with the ids of their rows written
// or removed, so that the GUI refreshes the lists showing them.
// Between batches, an interruption request of the thread given to setThreadForInterrupt() (or
// Thread::addThreadableChild) stops the exchange (false, ERROR_INTERRUPTED); what was committed
// stays. It is a synchronisation step (SynchroProcessCommon): sync() receives, then sends.
//
//   SqlSynchronizer synchronizer(database, SqlSynchronizer::CONTEXT_WORKER_THREAD, settings, SyncOptions(), QString());
//   SynchroDataInfos infos;
//   if (!synchronizer.receiveDatas(&infos) || !synchronizer.sendDatas(&infos))
//       log(infos.string_error());
#include "ChangeLogWriter.h"
#include "FullTextIndexerRequester.h"
#include "NetSqlRecord.h"
#include "SynchroProcessCommon.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>

class DocumentDef;
class LocalSqlDatabase;
class NetSqlTable;
class SqlSession;
class TransactionSqlToken;
class SynchroDataInfos;

// How an exchange is cut: rows per sent batch and the most bytes of its text (a batch over it
// is cut in two between its rows' groups, see sendDatas), rows per received page, and how long
// one write transaction of the receive may last before it is committed and the next one begins.
// A batch or a page is one call of the shop (its start, the request's check, its prepared
// statements and its commit come with each): large ones; the shop takes 5,000 rows a batch.
// Batches of 4,000 rows send a few per cent faster than 2,000; the next receive meets a product
// and its texts (further apart in the shop's versions) in different transactions more often,
// and loses some of that.
struct SyncOptions
{
    int sendBatchRows = 4000;
    int sendBatchBytes = 2 * 1024 * 1024;
    int receiveBatchRows = 2000;
    int receiveBatchMsec = 100;
    // Stock modifications one part of the stock push applies (the shop takes 1 to 50,000): a
    // part of 2,000 takes the shop a second or two, and the push shows its progress at each.
    int stockPushPart = 2000;
};

class SqlSynchronizer : public SynchroProcessCommon
{
    Q_OBJECT
public:
    // A send cut in batches of fewer rows than four times this has first batches like the others.
    static const int FIRST_BATCH_MIN_ROWS = 250;
    // The batches a send is cut into, as (first unit, end unit): `units` holds the position of
    // each unit's first row (a row with its texts and links), then the number of rows. Whole
    // units, at most `batchRows` rows a batch (a unit larger than that goes alone); the first
    // batch of a large send holds a quarter of that and the second three quarters, so that the
    // shop starts sooner and the next batch reaches it before it has applied the one before.
    static QList<QPair<int, int>> cutInBatches(const QList<int>& units, int batchRows);
    static const QString API_CLASS;            // "SyncData"
    static const QString STATE_TABLE;          // "reserved_sync_state": name -> value, local
    static const QString STATE_LAST_VERSION;   // "received_version"
    // "removals_from": the version a join began at (no removal at or below it concerns the
    // project), JOINING until its first page came.
    static const QString STATE_REMOVALS_FROM;
    static const long long JOINING = -1;
    // "rejoining": 1 from prepareToJoinAgain until the receive has come whole and removed the rows
    // the shop no longer has.
    static const QString STATE_REJOINING;
    // "posted_stock": the highest change-log sequence of a stock change posted by a send that
    // did not end with every batch answered; 0 once a send ends so.
    static const QString STATE_POSTED_STOCK;
    // The rows a commit wrote or removed: their local ids by table (logical name); none for a
    // table whose rows are not known (removed by a set-based statement).
    using WrittenRows = QHash<QString, QVector<long long>>;
    // Where the exchange runs (the values of the synchronisation steps' contexts).
    enum Context { CONTEXT_GUI_THREAD = 1, CONTEXT_WORKER_THREAD = 2 };

    SqlSynchronizer(const LocalSqlDatabase* database, int context, const WebServiceSettings& settings,
                    const SyncOptions& options, const QString& name, QObject* parent = nullptr);

    // receiveDatas(), then sendDatas().
    bool sync(SynchroDataInfos* infos) override;
    QString classApiService() const override { return API_CLASS; }
    void sendSignalSyncInProgress() override;

    // False on a failure (the error also copied into `infos` when given).
    bool receiveDatas(SynchroDataInfos* infos);
    bool sendDatas(SynchroDataInfos* infos);

    // The number of rows (removals included) the server changed since the version the project
    // holds: what receiveDatas() would bring, the project's own rows included when they come
    // back (another writer came between, see sendDatas).
    // One call; false on a failure (the error also copied into `infos` when given).
    bool countDatasToReceive(long long& count, SynchroDataInfos* infos);

    // Rows applied by the server / locally by this synchronizer so far.
    int sentRows() const { return mSent; }
    int receivedRows() const { return mReceived; }
    // Rows still waiting for their parent at the end of the last receive.
    int waitingRows() const { return mWaitingCount; }
    // The rows the shop refused in the last send, each named with the shop's reason (they stay
    // pending); when sendDatas() failed with none, it stopped on something else.
    QStringList refusedRows() const { return mRefused; }

    // The unique natural keys of `table`: each unique index that holds neither the row id nor
    // the unid (a relation's pair, a text's owner and language, a customer's e-mail).
    static QList<QList<const Field*>> naturalKeysOf(const NetSqlTable* table);

    // The server version up to which `database` holds every row (0 before the first receive).
    static long long receivedVersion(const LocalSqlDatabase* database, Errorable* error = nullptr);

    // For a project joining a shop, whose data are the shop's from then on: removes, in one
    // transaction, every row of the synchronised tables but the rows every shop has under one
    // unid (NetSqlDatabase::fixedUnidRows: the receive updates them in place, so their local ids,
    // the edition language's above all, stay), every pending change and the received version.
    // The next receive then brings the whole shop, and nothing of the project's own (its starting
    // rows, a default settings row) is ever sent over it. False (nothing removed) on a failure.
    static bool prepareToJoin(const LocalSqlDatabase* database, Errorable* error = nullptr);
    // For a project the shop told to join again (it is behind the removals the shop keeps): in
    // one transaction, drops the pending stock changes that may have reached the shop (their
    // number in `droppedStockChanges`), marks every synchronised row unreceived and the next
    // receive a join (see above). False (nothing changed) on a failure.
    static bool prepareToJoinAgain(const LocalSqlDatabase* database, int* droppedStockChanges = nullptr,
                                   Errorable* error = nullptr);
    // Whether the project holds rows received from a shop (a join of it is a join again).
    static bool hasJoined(const LocalSqlDatabase* database);
    // For a project leaving the shop it synchronised with (detached, or installed on a host
    // that does not hold that shop): forgets, in one transaction, all it knew of that shop (the
    // server ids and versions of its rows, the received version and the other states of the
    // exchange) and records every row of the synchronised tables as to be sent; its pending
    // removals stay (a shop without the row removes nothing). The next send then gives a new
    // shop the whole project, the changes not yet sent included. Nothing is done when the
    // project knows no shop (`forgotten` false). False (nothing changed) on a failure.
    static bool startAfresh(const LocalSqlDatabase* database, bool* forgotten = nullptr, Errorable* error = nullptr);

signals:
    void datasChanged(const SqlSynchronizer::WrittenRows& written);
    // How far the exchange is, after each page received (`done` rows read of the shop's, `total`
    // 0: not known here) and each batch sent (`done` rows of the send's `total`).
    void partExchanged(long long done, long long total);

private:
    struct Incoming
    {
        const NetSqlTable* table = nullptr;
        QJsonObject row;
        long long version = 0;
    };
    enum Applied { APPLIED, UNCHANGED, KEPT_LOCAL, WAITING, FAILED };
    // What became of a row's pending local change when a row of the shop came for it.
    enum LocalChange { NO_LOCAL_CHANGE, LOCAL_KEPT, LOCAL_DROPPED, LOCAL_FAILED };
    // A document whose main row the step inserted, with the written values of the searchable
    // columns of its rows (its localized rows in the order they were inserted, which is their id
    // order): its index text is made from them rather than read back. Dropped when a row of it is
    // updated or removed, or written without every searchable column as text.
    struct WrittenDocument
    {
        QMap<QString, QVariant> main;
        QList<QMap<QString, QVariant>> localized;
    };
    // One write transaction of the receive: whether the project had pending changes when it
    // began (none: no row needs its ownership decided), and the documents whose full-text entry
    // is rewritten once, before it commits, however many of their rows came (from the values
    // written, for the documents it wrote whole).
    // It also keeps the server state of the rows it wrote, written by table before it commits,
    // and the local ids of the rows it found or wrote by table and unid (no other writer runs
    // within it).
    struct ReceiveStep
    {
        bool pendingChanges = true;
        QHash<qint64, FullTextIndexerRequester::IndexedRow> documents;
        QHash<qint64, WrittenDocument> written;
        QList<const NetSqlTable*> stateTables;
        QHash<const NetSqlTable*, QVector<NetSqlRecord::ServerState>> states;
        QHash<const NetSqlTable*, QHash<QString, long long>> localIds;
        // The rows it wrote or removed.
        WrittenRows rows;
    };
    // What the exchange needs of a table, made once: its columns by their server name, the
    // statement finding a row by unid, and what a send reads of it ("SELECT id, server version,
    // unid, carried columns ... WHERE id IN (", the values before the keys) and writes: the
    // table's JSON object in the batch's "tables" (its columns named once), and each carried
    // column's parent table for a key.
    struct TableShape
    {
        struct SentColumn
        {
            const NetSqlTable* parent = nullptr;
        };
        QHash<QString, const Field*> byServerName;
        QString localIdSql;
        QString sendSelect;
        QByteArray sendTable;
        QVector<SentColumn> sent;
        // The columns a received row wrote last and the statements writing them: rows of a
        // table come with the same columns.
        QVector<const Field*> receivedColumns;
        QString insertSql;
        QString updateSql;
        // The searchable columns of the table for the full-text index (known once a row of it
        // belongs to an indexed document).
        bool searchableKnown = false;
        QList<const Field*> searchable;
        // The natural keys (naturalKeysOf) and the statements finding the row holding one.
        QList<QList<const Field*>> naturalKeys;
        QStringList naturalKeySql;
    };

    bool fail(SynchroDataInfos* infos, const QString& message);
    bool failRequest(SynchroDataInfos* infos);
    bool interrupted(SynchroDataInfos* infos);
    bool ensureStateTable(SqlSession* session);
    static bool ensureStateTable(SqlSession* session, Errorable* error);
    bool writeReceivedVersion(SqlSession* session, long long version);
    static bool writeState(SqlSession* session, const QString& name, long long value, Errorable* error);
    // The session of the write transaction `token` began on `database`; null (error set) when
    // it could not begin.
    static SqlSession* writeSession(const TransactionSqlToken& token, const LocalSqlDatabase* database, Errorable* error);
    // Notes, before `batch` is posted, the stock changes it holds (STATE_POSTED_STOCK).
    bool notePosting(const QList<ChangeLogWriter::Entry>& batch);
    // After a receive of a join again that came whole: the rows the shop no longer has go, in
    // one transaction with the keyword index rows of their documents (each rewritten, or
    // removed with its document).
    bool removeUnreceived();
    static long long readState(const LocalSqlDatabase* database, const QString& name, Errorable* error);
    // Whether `session`'s project holds anything of a shop: a state of the exchange (its table
    // made before), or a row with a server id or version. False with `error` set when it can't
    // be read.
    static bool knowsAShop(SqlSession* session, const LocalSqlDatabase* database, bool& knows, Errorable* error);

    // Send.
    bool orderEntries(QVector<ChangeLogWriter::Entry>& entries);
    // Reorders `entries` so that a row's texts and links follow it, and gives in `units` where
    // each run that no batch may cut starts.
    bool keepTextsAndLinksWithTheirRow(QVector<ChangeLogWriter::Entry>& entries, QList<int>& units);
    static QString newBatchId();
    // A send's parameters: the batch's id, the batch it is posted behind (none: empty), its rows.
    static QByteArray sendParameters(const QByteArray& rows, const QString& id, const QString& after = QString());
    // Whether the shop answered that a batch posted behind another comes after it (not applied).
    static bool comesLater(const WebServiceRequest& answered);
    // Reads and sends `batch` (under `id`, a new one when empty), then batchSent().
    bool sendBatch(const QList<ChangeLogWriter::Entry>& batch, SynchroDataInfos* infos, const QString& id = QString());
    // What follows the call sending `batch` under `id` (request() holds its answer): the server
    // state stored, a batch posted behind another (`sentBehind`) that comes later sent again in
    // turn, or a refused batch sent again in halves.
    bool batchSent(const QList<ChangeLogWriter::Entry>& batch, bool answered, SynchroDataInfos* infos, const QString& id,
                   bool sentBehind);
    // Stores the shop's `answer` to `batch`, when the send stops after it.
    void keepAnswer(const QList<ChangeLogWriter::Entry>& batch, const WebServiceRequest& answer);
    // The row of `entry` for a message: the document it belongs to and its label, and its table.
    QString describeRow(const ChangeLogWriter::Entry& entry);
    QString documentLabel(SqlSession* session, const DocumentDef* def, long long owner);
    // The batch as the JSON text of the shop's "tables" and "rows" members (the compact form:
    // each table's columns once, a row a list); gives each written row's entry its unid.
    bool readBatch(QList<ChangeLogWriter::Entry>& entries, QByteArray& rows);
    // Whether readBatch() put `entry` in its batch: a removal, or a row it read (it has its unid).
    bool inBatch(const ChangeLogWriter::Entry& entry) const;
    bool storeAnswer(const QList<ChangeLogWriter::Entry>& entries, const QJsonObject& answer, WrittenRows& written);
    // Within storeAnswer's transaction: the received version moved past the `versions` a batch
    // took ([counter before it, after it]) when the project held every row up to the first.
    bool skipOwnVersions(SqlSession* session, const QJsonArray& versions);

    // Receive.
    QJsonArray tablesToReceive() const;
    Applied applyIncoming(SqlSession* session, const Incoming& incoming, ReceiveStep& step);
    // Settles the pending local change of the row `unid` of `table` (if any) against the shop's
    // row or `removal` of it, by the rule of two edits of one row.
    LocalChange settleLocalChange(SqlSession* session, const NetSqlTable* table, const QString& unid, bool removal,
                                  const ReceiveStep& step);
    // The local row the shop does not have yet (no server id) holding the natural key that
    // `columns` take in `values` (`id` -1 when none), with its unid.
    bool localRowWithKey(SqlSession* session, const NetSqlTable* table, const QVector<const Field*>& columns,
                         const QVariantList& values, long long& id, QString& unid);
    // Gives the local row `id` of `table` the unid `to` in place of `from`, its pending change too.
    bool rekeyRow(SqlSession* session, const NetSqlTable* table, long long id, const QString& from, const QString& to);
    bool beginReceiveStep(SqlSession* session, ReceiveStep& step);
    bool endReceiveStep(SqlSession* session, ReceiveStep& step);
    // `inserted`: the text values of a row just inserted, by field name (none for another write).
    bool noteDocument(SqlSession* session, const NetSqlTable* table, long long id, const QVariant& owner, ReceiveStep& step,
                      const QMap<QString, QVariant>* inserted = nullptr);
    TableShape& shapeOf(const NetSqlTable* table);
    // Whether `values` hold every searchable column of `table` (a table of documents of `type`).
    bool hasSearchableText(TableShape& shape, DocumentID::TypeDocument type, const NetSqlTable* table,
                           const QMap<QString, QVariant>& values) const;
    // The local id of the row with `unid` (-1 when absent) and its server version (-1 when none).
    bool localIdOf(SqlSession* session, const NetSqlTable* table, const QString& unid, long long& id,
                   long long* version = nullptr);

    const NetSqlTable* synchronisedTable(const QString& name) const;
    QList<const NetSqlTable*> synchronisedTables() const;

    SyncOptions mOptions;
    int mSent = 0;
    int mReceived = 0;
    int mWaitingCount = 0;
    QStringList mRefused;
    // STATE_POSTED_STOCK as this send knows it (-1 before it read it).
    long long mPostedStock = -1;
    QHash<const NetSqlTable*, TableShape> mShapes;
    mutable QHash<QString, const NetSqlTable*> mSynchronisedByName;
};
