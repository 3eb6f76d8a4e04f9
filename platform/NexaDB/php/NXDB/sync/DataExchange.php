<?php
namespace NXDB\sync;

defined('NXDB_LOADED') || exit;

use NXDB\apis\ApiError;
use NXDB\apis\Handler;
use NXDB\apis\RequestContext;

// The data exchange with the desktop, class "SyncData" (signed requests only).
//
// Identity across machines is a row's unid (column vc_64_reserved_unid), never its id: a key
// travels as the unid of the row it points at, with that row's table, and each side resolves
// it to its own id. Every row written here gets a new server version (int_reserved_version_
// server), taken from one counter (nxdb_state "sync_version") read with a locking read, so
// versions are committed in increasing order and "changed since version N" misses nothing.
// Within a batch, versions follow the rows' order in it (a row's place, whichever pass applies
// it; a row that takes none leaves its number unused): a receiver gets a row with the rows sent
// after it, a product with its texts.
// Server code that writes a synchronised row (an order, a customer) takes its version the same
// way: nextVersion() inside its own transaction.
//
//   "send" {"batch": id, "tables": [{"t": table, "c": [column], "r": [[key column, parent table]],
//           "so": owned by the server}],
//           "rows": [[index in "tables", unid, 1 update, base, a value for each of "c", the
//                     parent unid or null for each of "r"] or [index in "tables", unid, 2 removal]]}
//       (base: the server version the desktop holds, or null). Each table's columns are named
//       once and checked once; the desktop sends this form. Applies the rows in one transaction
//       and answers each row's [id, version, applied] in the order of "rows", and the versions
//       the batch took: {"rows": [[id, version, applied]], "versions": [counter before it, counter
//       after it]} (every version between is one of its rows', or unused: the desktop that held
//       every row up to the first need not receive them back). The listed form, one object a
//       row, is still taken: "rows": [{"t": table, "u": unid, "op", "v": {column: value}, "r":
//       {key column: [parent table, parent unid or null]}, "base", "so"}]; it is answered
//       {"rows": [{"t", "u", "id", "version", "applied"}], "versions"}, in the order the rows
//       were applied. A row whose parent is later in the
//       batch waits for it; a parent found nowhere refuses the batch. A new row holding the
//       natural key of a row of the shop (a unique index other than the id's and the unid's)
//       takes that row's place (mergeRow): its answer is [id, version, applied, that row's unid]. A row owned by the server
//       that the server changed since "base" is not overwritten ("applied" false: the server's
//       row wins). A removal is answered with no id, and the version of its tombstone (none
//       when the row was not there). The answer is kept under the batch id: the same batch sent
//       again is answered without being applied twice; sent again while a request still applies
//       it, it is answered "in progress" (409, ApiError::IN_PROGRESS), to be asked again a little
//       later. With "after": the id of the batch sent before it, still being applied: the batch
//       waits for that one's request to end (MariaDB's wait for its lock, no polling) and is
//       applied only if that one was; else it is answered {"later": true}, not applied, to be
//       sent again once that one is answered. A batch after itself, or after one that waits
//       for it through any chain, is refused at once (400); a session has at most
//       MAX_WAITING_PER_SESSION batches waiting (429 beyond).
//   "receive" {"since": version, "limit": rows, "tables": [{"t": table, "c": [columns],
//           "r": {key column: parent table}}], "join": bool, "removals_after": version}
//       ("join" with since 0: a project that holds none of the shop's rows yet, answered with
//       "counter", the version it starts from, and no removal before it; its next pages give
//       that version as "removals_after" and get no removal at or below it. A project behind
//       the removal records purged is refused: ApiError::JOIN_AGAIN, 409.)
//       The rows of those tables whose version is above "since", lowest version first, at most
//       "limit", read in one snapshot: {"rows": [{"t", "u", "id", "version", "v", "r"}],
//       "more": bool}; a row removed since comes as {"t", "u", "version", "op": 2}. Only the columns asked for are read (the desktop never asks for a
//       secret column such as a customer's password hash).
//   "count" {"since": version, "tables": [table], "removals_after": version}
//       How many rows of those tables, removals included (those above "removals_after" when
//       given), have a version above "since": what "receive" would bring from there, {"count": n}.
// A removal is kept as a tombstone (nxdb_sync_trash: table, unid, version) so that every project
// learns of it; server code that removes a synchronised row calls recordRemoval() the same way.
// Table and column names are checked against the shop's schema before they reach SQL text;
// values are always bound, and must fit their column: a list or an object where the column
// holds one value, a number out of the column's range or a text longer than it refuse the
// batch (400), the message naming the table, the row and the column.
final class DataExchange extends Handler
{
    const CLASS_SYNC = 'SyncData';
    const OPERATION_UPDATE = 1;
    const OPERATION_TRASH = 2;
    const ID = 'sqlid_reserved_id';
    const UNID = 'vc_64_reserved_unid';
    const VERSION = 'int_reserved_version_server';
    const SERVER_ID = 'int_reserved_sync_id';
    const MAX_ROWS = 5000;
    const BATCH_ID = '/\A[A-Za-z0-9-]{8,64}\z/';
    // How long a batch posted behind another waits for it: to come when it is not in progress
    // yet (seconds), to be applied (seconds), and between two looks (microseconds).
    const ARRIVAL_WAIT = 1;
    const AFTER_WAIT = 60;
    const ARRIVAL_POLL_MICROSECONDS = 20000;
    // Batches of one session that may wait for another at once (the desktop posts one).
    const MAX_WAITING_PER_SESSION = 2;
    // Times a batch's transaction is run when it is chosen to end a deadlock.
    const DEADLOCK_ATTEMPTS = 3;
    // Removal records and batch answers kept by default (purgeHistory), and the state naming
    // the highest version of a removal record purged.
    const MAX_REMOVAL_RECORDS = 20000;
    const MAX_BATCH_ANSWERS = 100;
    const STATE_PURGED = 'removals_purged';
    // MariaDB's errors for a lock waited for too long and for a transaction chosen to end a deadlock.
    const LOCK_WAIT_TIMEOUT = 1205;
    const DEADLOCK = 1213;
    // Rows per IN list and per multi-row INSERT; placeholders per statement (MariaDB takes 65535).
    // An INSERT is prepared once per request and size: preparing one of 500 rows cost more than
    // running it.
    const LOOKUP_ROWS = 500;
    const INSERT_ROWS = 100;
    const MAX_PLACEHOLDERS = 60000;
    // Bits of the integer types of MariaDB.
    const INTEGER_BITS = ['tinyint' => 8, 'smallint' => 16, 'mediumint' => 24, 'int' => 32, 'bigint' => 64];
    const TEXT_TYPES = ['char' => true, 'varchar' => true, 'tinytext' => true, 'text' => true, 'mediumtext' => true,
                        'longtext' => true];
    // Columns the exchange never writes or reads as values.
    const RESERVED = [self::ID => true, self::UNID => true, self::VERSION => true, self::SERVER_ID => true];

    private $prefix;
    private $columns = [];
    // The SQL names of the tables checked so far, by name.
    private $tables = [];
    private $statements = [];
    // Whether the server gives a multi-row INSERT consecutive ids (consecutiveIds), once known.
    private $consecutiveIds;

    // The batch being applied by send: its tables (addShape) and, for the listed form, the index
    // of each table and set of columns there; the counter's value before it (null until read),
    // the rows known by table and unid ([id, version], or null: not on the server), the new rows
    // waiting to be written by table of the batch (their positions), their unids, each row's
    // result by its position in the batch ([id, version, applied]), the positions in the order
    // the rows were applied, and every unid the batch names by table.
    private $shapes = [];
    private $shapeOf = [];
    private $versionBase;
    private $known = [];
    private $pending = [];
    private $pendingUnids = [];
    private $results = [];
    private $order = [];
    private $batchUnids = [];
    // The batch's rows made ready (readyBatch), by position, and the values of a row written
    // otherwise than sent (checkedValue) by position and column, or the refusal of its values:
    // made before the batch waits. The keys of the new rows waiting, by table of the batch, one
    // after another in the order of $pending.
    private $rows = [];
    private $fixes = [];
    private $pendingKeys = [];
    // The natural keys of each table met (naturalKeys), by SQL name.
    private $naturalKeys = [];

    // Returns the table prefix of the shop (NXDB\Config::tablePrefix).
    private $loadPrefix;
    // [removal records, batch answers] kept (purgeHistory).
    private $historyBounds;

    public function __construct(callable $loadPrefix, array $historyBounds = [self::MAX_REMOVAL_RECORDS, self::MAX_BATCH_ANSWERS])
    {
        $this->loadPrefix = $loadPrefix;
        $this->historyBounds = $historyBounds;
    }

    public function actions(): array
    {
        return [self::CLASS_SYNC => [
            'send' => function (array $parameters, RequestContext $context) {
                return $this->send($context->database(), $parameters, $context->sessionId());
            },
            'receive' => function (array $parameters, RequestContext $context) {
                return $this->receive($context->database(), $parameters);
            },
            'count' => function (array $parameters, RequestContext $context) {
                return $this->count($context->database(), $parameters);
            },
        ]];
    }

    // The next server version; inside the caller's transaction (the counter row stays locked
    // until it ends).
    public static function nextVersion(\PDO $database): int
    {
        $version = self::lockCounter($database) + 1;
        $database->prepare("UPDATE nxdb_state SET value = ? WHERE name = 'sync_version'")->execute([(string) $version]);
        return $version;
    }

    // Locks the version counter until the caller's transaction ends: the first lock of every
    // transaction that writes synchronised rows (a batch, the stock push), so that two of them
    // never wait for each other's next lock.
    public static function lockVersions(\PDO $database): void
    {
        self::lockCounter($database);
    }

    // The counter's value, its row locked for writing until the caller's transaction ends. The
    // row is locked for writing at once: a shared lock first (an INSERT IGNORE meeting the row)
    // then raised would deadlock with another transaction doing the same.
    private static function lockCounter(\PDO $database): int
    {
        for ($attempt = 0;; ++$attempt) {
            $value = $database->query("SELECT value FROM nxdb_state WHERE name = 'sync_version' FOR UPDATE")->fetchColumn();
            if ($value !== false || $attempt > 0) {
                return (int) $value;
            }
            $database->exec("INSERT IGNORE INTO nxdb_state (name, value) VALUES ('sync_version', '0')");
        }
    }

    // Outside any transaction: DDL would end it. Also for server code that records removals.
    public static function createTables(\PDO $database): void
    {
        // applied_at: milliseconds since 1970 (seconds in rows of older versions, which sort
        // before them: they are older).
        $database->exec('CREATE TABLE IF NOT EXISTS nxdb_sync_batch (batch_id VARCHAR(64) NOT NULL PRIMARY KEY, '
                        . 'answer LONGTEXT NOT NULL, applied_at BIGINT NOT NULL)');
        $database->exec('CREATE TABLE IF NOT EXISTS nxdb_sync_trash (version BIGINT NOT NULL PRIMARY KEY, '
                        . 'table_name VARCHAR(64) NOT NULL, unid VARCHAR(64) NOT NULL)');
        $database->exec('CREATE TABLE IF NOT EXISTS nxdb_sync_wait (batch_id VARCHAR(64) NOT NULL PRIMARY KEY, '
                        . 'after_id VARCHAR(64) NOT NULL, session_id CHAR(64) NOT NULL, since BIGINT NOT NULL)');
    }

    // Records the removal of the row $unid of $table (its name without the shop's prefix),
    // inside the caller's transaction.
    public static function recordRemoval(\PDO $database, string $table, string $unid): void
    {
        $database->prepare('INSERT INTO nxdb_sync_trash (version, table_name, unid) VALUES (?, ?, ?)')
            ->execute([self::nextVersion($database), $table, $unid]);
    }

    private function send(\PDO $database, array $parameters, string $session): array
    {
        $batch = $parameters['batch'] ?? null;
        $after = $parameters['after'] ?? null;
        $rows = $parameters['rows'] ?? null;
        $tables = $parameters['tables'] ?? null;
        if (!is_string($batch) || preg_match(self::BATCH_ID, $batch) !== 1 || !is_array($rows)
            || count($rows) > self::MAX_ROWS || ($tables !== null && (!is_array($tables) || count($tables) > self::MAX_ROWS))
            || ($after !== null && (!is_string($after) || preg_match(self::BATCH_ID, $after) !== 1))) {
            throw ApiError::badRequest('a batch needs an id and at most ' . self::MAX_ROWS . ' rows');
        }
        if ($after === $batch) {
            throw ApiError::badRequest('a batch can\'t be sent after itself');
        }
        self::createTables($database);
        // What the request alone decides (its tables' columns, each row's form and values) is
        // made ready before it waits for the one before it: under the counter's lock, a batch
        // only does what depends on the shop's rows.
        if (is_array($tables)) {
            $this->loadColumnsNamed($database, $tables);
        }
        $ready = $this->readyBatch($database, $rows, $tables);
        // The batch is in progress for as long as the request holds its lock (to its end); a
        // request that finds it held leaves it to that one.
        if (!self::takeLock($database, self::batchLock($batch), 0)) {
            throw new ApiError(ApiError::IN_PROGRESS, 'the batch is in progress', 409);
        }
        // Once its answer is kept (or it is answered "later"), the batch is no longer in
        // progress: its lock is given back at once, and a batch sent behind it goes on while this
        // request forgets its wait, purges the history and writes its answer out.
        if ($after === null) {
            $answer = $this->applyBatch($database, $batch, $ready, null);
            self::releaseLock($database, self::batchLock($batch));
        } else {
            $this->startWaiting($database, $batch, $after, $session);
            try {
                $answer = $this->waitFor($database, $after) ? $this->applyBatch($database, $batch, $ready, $after)
                                                             : ['later' => true];
                self::releaseLock($database, self::batchLock($batch));
            } finally {
                $database->prepare('DELETE FROM nxdb_sync_wait WHERE batch_id = ?')->execute([$batch]);
            }
        }
        if (!isset($answer['later'])) {
            self::purgeHistory($database, $this->historyBounds[0], $this->historyBounds[1]);
        }
        return $answer;
    }

    // Keeps the newest $removals removal records and $answers batch answers, outside any
    // transaction (each statement commits on its own, holding no lock a writer waits on for
    // long). Why these bounds hold every project right:
    // - a batch's answer serves only a batch sent again under its id, within the send that
    //   made it (a lost answer, a batch answered "later"): the newest answers cover every send
    //   under way; an older batch sent again is applied as rows sent again, which the exchange
    //   takes (rows updated in place, removals found gone);
    // - a removal record serves every project whose received version is below its version.
    //   The highest version purged is kept (STATE_PURGED): a project that asks for changes
    //   since a version below it may have missed a removal and is told to join again
    //   (ApiError::JOIN_AGAIN), its pending changes kept; a join (since 0) needs no record
    //   older than itself, so it is never behind. Server code that records removals calls it
    //   after its commit.
    public static function purgeHistory(\PDO $database, int $removals, int $answers): void
    {
        $edge = $database->prepare('SELECT version FROM nxdb_sync_trash ORDER BY version DESC LIMIT 1 OFFSET ' . max(0, $removals));
        $edge->execute();
        $highest = $edge->fetchColumn();
        $edge->closeCursor();
        if ($highest !== false) {
            $database->exec("INSERT IGNORE INTO nxdb_state (name, value) VALUES ('" . self::STATE_PURGED . "', '0')");
            $database->prepare("UPDATE nxdb_state SET value = GREATEST(CAST(value AS SIGNED), ?) WHERE name = '"
                               . self::STATE_PURGED . "'")->execute([(int) $highest]);
            $database->prepare('DELETE FROM nxdb_sync_trash WHERE version <= ?')->execute([(int) $highest]);
        }
        $edge = $database->prepare('SELECT applied_at FROM nxdb_sync_batch ORDER BY applied_at DESC LIMIT 1 OFFSET '
                                   . max(0, $answers));
        $edge->execute();
        $oldest = $edge->fetchColumn();
        $edge->closeCursor();
        if ($oldest !== false) {
            $database->prepare('DELETE FROM nxdb_sync_batch WHERE applied_at < ?')->execute([(int) $oldest]);
        }
    }

    // Applies the batch $batch (or answers it again, applied already), in one transaction that
    // takes the version counter first, as every writer of synchronised rows does: two writers
    // never hold each other's next lock. A transaction chosen to end a deadlock (with server
    // code that takes its locks in another order) is run again, up to DEADLOCK_ATTEMPTS times.
    // With $after, the batch is applied only if that one was. $ready: readyBatch.
    private function applyBatch(\PDO $database, string $batch, array $ready, ?string $after): array
    {
        for ($attempt = 1;; ++$attempt) {
            $this->versionBase = null;
            if ($attempt > 1) {
                $this->results = self::emptyResults($ready['count']);
            }
            $database->beginTransaction();
            try {
                $this->readVersionBase($database);
                if ($after !== null && !$this->isApplied($database, $after)) {
                    $database->rollBack();
                    return ['later' => true];
                }
                // The batch's lock keeps any other request off this id: a plain read.
                $done = $database->prepare('SELECT answer FROM nxdb_sync_batch WHERE batch_id = ?');
                $done->execute([$batch]);
                $answer = $done->fetchColumn();
                $done->closeCursor();
                if ($answer !== false) {
                    $database->commit();
                    return json_decode($answer, true);
                }
                $answer = ['rows' => $this->applyBatchRows($database, $ready),
                           'versions' => [$this->versionBase, $this->versionBase + $ready['count']]];
                $database->prepare('INSERT INTO nxdb_sync_batch (batch_id, answer, applied_at) VALUES (?, ?, ?)')
                    ->execute([$batch, json_encode($answer), (int) round(microtime(true) * 1000)]);
                $database->commit();
                return $answer;
            } catch (\Throwable $e) {
                $database->rollBack();
                if ($e instanceof \PDOException && ($e->errorInfo[1] ?? null) === self::DEADLOCK
                    && $attempt < self::DEADLOCK_ATTEMPTS) {
                    continue;
                }
                // Waited too long for a lock: sent again in turn.
                if ($after !== null && $e instanceof \PDOException && ($e->errorInfo[1] ?? null) === self::LOCK_WAIT_TIMEOUT) {
                    return ['later' => true];
                }
                // A value the database can't take into its column (a date, a number it reads
                // otherwise): its message names the column. A row the database itself refuses
                // (a constraint, a trigger's signal) is refused as well: the desktop finds it
                // among the batch's rows.
                if ($e instanceof \PDOException && strncmp((string) $e->getCode(), '22', 2) === 0) {
                    throw ApiError::badRequest('a value does not fit its column: ' . ($e->errorInfo[2] ?? $e->getMessage()));
                }
                if ($e instanceof \PDOException && in_array((string) $e->getCode(), ['23000', '45000'], true)) {
                    throw ApiError::badRequest('the shop\'s database refused a row: ' . ($e->errorInfo[2] ?? $e->getMessage()));
                }
                throw $e;
            }
        }
    }

    // Makes the batch ready to be applied from the request alone, outside any transaction: its
    // tables checked against the shop's columns (addShape; the listed form turned compact), each
    // row's table and unid checked and the unids it names noted, and the values of each row to
    // be written checked (checkedValue), only those written otherwise than sent kept (the others
    // are read from the rows when they are written: little memory is taken). A fault is kept,
    // not thrown: it is told where applying the batch meets it (the batch's own once its answer
    // is known not to be kept already; a row's when that row is applied), so that the answers
    // are those of a batch checked as it is applied.
    private function readyBatch(\PDO $database, array $rows, $tables): array
    {
        $this->shapes = [];
        $this->shapeOf = [];
        $this->rows = [];
        $this->fixes = [];
        $this->results = [];
        $this->batchUnids = [];
        $ready = ['listed' => $tables === null, 'count' => count($rows), 'fault' => null];
        try {
            if ($tables === null) {
                $rows = $this->listedRows($database, $rows);
            } else {
                foreach ($tables as $shape) {
                    $this->addShape($database, $shape);
                }
            }
            $rows = array_values($rows);
            $unids = [];
            $inserted = [];
            foreach ($rows as $row) {
                $shape = is_array($row) && is_int($row[0] ?? null) ? ($this->shapes[$row[0]] ?? null) : null;
                if ($shape === null || !is_string($row[1] ?? null) || $row[1] === '') {
                    throw ApiError::badRequest('a row without its table or unid');
                }
                if (($row[3] ?? null) !== null || ($row[2] ?? null) === self::OPERATION_TRASH) {
                    $unids[$shape['name']][$row[1]] = true;
                } else {
                    $inserted[$row[0]] = ($inserted[$row[0]] ?? 0) + 1;
                }
                if (count($row) === $shape['length']) {
                    $at = $shape['keysAt'];
                    foreach ($shape['parents'] as $k => $parent) {
                        $unid = $row[$at + $k];
                        if (is_string($unid) && $unid !== '') {
                            $unids[$parent][$unid] = true;
                        }
                    }
                }
            }
        } catch (ApiError $e) {
            $ready['fault'] = $e;
            return $ready;
        }
        foreach ($rows as $position => $row) {
            $shape = $this->shapes[$row[0]];
            if (($row[2] ?? null) !== self::OPERATION_TRASH && count($row) === $shape['length']) {
                try {
                    $fixed = $this->fixedValues($shape, $row);
                    if ($fixed) {
                        $this->fixes[$position] = $fixed;
                    }
                } catch (ApiError $e) {
                    $this->fixes[$position] = $e;
                }
            }
        }
        $this->rows = $rows;
        $this->batchUnids = $unids;
        $this->results = self::emptyResults(count($rows));
        // The INSERT of a whole statement's rows is prepared now as well.
        foreach ($inserted as $index => $count) {
            $perStatement = $this->rowsPerInsert($this->shapes[$index]);
            if ($count >= $perStatement) {
                $this->insertStatement($database, $this->shapes[$index], $perStatement);
            }
        }
        return $ready;
    }

    // A result for each of $count rows, each its own array (filled in place as the rows are
    // applied).
    private static function emptyResults(int $count): array
    {
        $results = [];
        for ($position = 0; $position < $count; ++$position) {
            $results[] = [null, $position, true];
        }
        return $results;
    }

    // Each row's [id, version, applied], in the order of the batch; for the listed form,
    // objects in the order the rows were applied. Inside the caller's transaction.
    private function applyBatchRows(\PDO $database, array $ready): array
    {
        if ($ready['fault'] !== null) {
            throw $ready['fault'];
        }
        $results = $this->applyRows($database);
        if (!$ready['listed']) {
            return $results;
        }
        $listed = [];
        foreach ($this->order as $position) {
            $row = $this->rows[$position];
            $listed[] = ['t' => $this->shapes[$row[0]]['name'], 'u' => $row[1], 'id' => $results[$position][0],
                         'version' => $results[$position][1], 'applied' => $results[$position][2]];
        }
        return $listed;
    }

    // The name of the lock a request sending $batch holds (MariaDB's locks are named server-wide).
    private static function batchLock(string $batch): string
    {
        return 'nxdb_batch_' . md5($batch);
    }

    // GET_LOCK($name, $seconds): whether the lock was had.
    private static function takeLock(\PDO $database, string $name, int $seconds): bool
    {
        $lock = $database->prepare('SELECT GET_LOCK(?, ?)');
        $lock->execute([$name, $seconds]);
        $had = (int) $lock->fetchColumn() === 1;
        $lock->closeCursor();
        return $had;
    }

    private static function releaseLock(\PDO $database, string $name): void
    {
        $database->prepare('SELECT RELEASE_LOCK(?)')->execute([$name]);
    }

    // Notes that $batch waits for $after (nxdb_sync_wait, committed at once so that others see
    // it). Refused (400) when $after waits, through any chain, for $batch: they would wait for
    // each other; and (429) when the session has MAX_WAITING_PER_SESSION batches waiting
    // already. A row whose request has ended (its batch's lock free) counts for nothing.
    private function startWaiting(\PDO $database, string $batch, string $after, string $session): void
    {
        $live = 'IS_USED_LOCK(CONCAT(\'nxdb_batch_\', MD5(batch_id))) IS NOT NULL';
        $database->prepare('DELETE FROM nxdb_sync_wait WHERE batch_id = ? OR since < ?')
            ->execute([$batch, time() - 2 * self::AFTER_WAIT]);
        $waiting = $database->prepare("SELECT COUNT(*) FROM nxdb_sync_wait WHERE session_id = ? AND $live");
        $waiting->execute([$session]);
        if ((int) $waiting->fetchColumn() >= self::MAX_WAITING_PER_SESSION) {
            throw ApiError::badRequest('too many batches of this session wait for another', 429);
        }
        $database->prepare('INSERT INTO nxdb_sync_wait (batch_id, after_id, session_id, since) VALUES (?, ?, ?, ?)')
            ->execute([$batch, $after, $session, time()]);
        $next = $database->prepare("SELECT after_id FROM nxdb_sync_wait WHERE batch_id = ? AND $live");
        $seen = [$batch => true];
        for ($current = $after; $current !== false;) {
            if (isset($seen[$current])) {
                $database->prepare('DELETE FROM nxdb_sync_wait WHERE batch_id = ?')->execute([$batch]);
                throw ApiError::badRequest('the batches are sent after each other');
            }
            $seen[$current] = true;
            $next->execute([$current]);
            $current = $next->fetchColumn();
            $next->closeCursor();
        }
    }

    // Waits, outside any transaction, until the request applying $after has ended; false when
    // that batch did not come for ARRIVAL_WAIT seconds (it ended without being applied, or was
    // not sent: the two look alike, nothing is kept of a batch not applied). The wait is
    // MariaDB's for the batch's lock (no polling of the counter), at most AFTER_WAIT seconds.
    private function waitFor(\PDO $database, string $after): bool
    {
        $start = microtime(true);
        $inProgress = $database->prepare('SELECT IS_USED_LOCK(?) IS NOT NULL');
        $lockName = self::batchLock($after);
        for (;;) {
            if ($this->isApplied($database, $after)) {
                return true;
            }
            $inProgress->execute([$lockName]);
            $waiting = (bool) $inProgress->fetchColumn();
            $inProgress->closeCursor();
            $waited = microtime(true) - $start;
            if ($waiting) {
                // Had once that request has ended, and given back at once: a batch sent again
                // under that id meanwhile is answered "in progress" for that instant only.
                $left = (int) ceil(self::AFTER_WAIT - $waited);
                if ($left <= 0 || !self::takeLock($database, $lockName, $left)) {
                    return false;
                }
                self::releaseLock($database, $lockName);
                return true; // whether it was applied is read under the counter's lock
            }
            if ($waited >= self::ARRIVAL_WAIT) {
                return false;
            }
            usleep(self::ARRIVAL_POLL_MICROSECONDS);
        }
    }

    // Whether the batch $batch is applied (its answer kept).
    private function isApplied(\PDO $database, string $batch): bool
    {
        $applied = $this->statement($database, 'SELECT 1 FROM nxdb_sync_batch WHERE batch_id = ?');
        $applied->execute([$batch]);
        $found = $applied->fetchColumn() !== false;
        $applied->closeCursor();
        return $found;
    }

    // Checks a table of the compact form ({"t", "c", "r", "so"}) and adds it to $this->shapes:
    // its table, the columns and types of its values, its keys ([key column, parent table]), the
    // columns of its INSERT and UPDATE (values, keys, then the version; the unid last in the
    // INSERT), the length of its rows and where their keys start. For the check of each value,
    // the largest length in bytes of a text that fits its column as it is (-1: none, a text
    // column without a largest length or not a text column), and the range of a whole number
    // that fits it as it is (empty when it is neither an integer nor a decimal column; for a
    // decimal column, the numbers of at most 15 digits with its scale, which checkedValue
    // takes as they are).
    private function addShape(\PDO $database, $shape): void
    {
        $name = is_array($shape) ? ($shape['t'] ?? null) : null;
        $table = $this->table($database, $name);
        $columns = $this->columnsOf($database, $name);
        $values = is_array($shape['c'] ?? []) ? array_values($shape['c'] ?? []) : null;
        $keys = is_array($shape['r'] ?? []) ? array_values($shape['r'] ?? []) : null;
        if ($values === null || $keys === null) {
            throw ApiError::badRequest("the columns of $name are not lists");
        }
        $written = [];
        $types = [];
        $textBytes = [];
        $minimum = [];
        $maximum = [];
        foreach ($values as $column) {
            $written[] = $this->column($database, $name, $column);
            $type = $columns[$column];
            $types[] = $type;
            $textBytes[] = $type[5] ? $type[2] : -1;
            if ($type[0] === 'decimal' && $type[4] >= 0 && $type[4] < 15 && $type[3] > $type[4]) {
                $largest = min(10 ** min(15, $type[3] - $type[4]), 10 ** (15 - $type[4])) - 1;
                $minimum[] = $type[1] ? 0 : -$largest;
                $maximum[] = $largest;
            } else {
                $minimum[] = $type[6] ?? PHP_INT_MAX;
                $maximum[] = $type[7] ?? PHP_INT_MIN;
            }
        }
        $parents = [];
        foreach ($keys as $key) {
            if (!is_array($key) || !is_string($key[1] ?? null)) {
                throw ApiError::badRequest("a key of $name without its parent table");
            }
            $written[] = $this->column($database, $name, $key[0] ?? null);
            $parents[] = $key[1];
        }
        if (count(array_unique($written)) !== count($written)) {
            throw ApiError::badRequest("a column of $name is named twice");
        }
        $written[] = self::VERSION;
        $this->shapes[] = ['name' => $name, 'table' => $table, 'columns' => $values, 'types' => $types, 'parents' => $parents,
                           'textBytes' => $textBytes, 'minimum' => $minimum, 'maximum' => $maximum,
                           'so' => !empty($shape['so']), 'length' => 4 + count($values) + count($parents),
                           'keysAt' => 4 + count($values),
                           'update' => "UPDATE $table SET " . implode(' = ?, ', $written) . ' = ? WHERE ' . self::ID . ' = ?',
                           'insert' => array_merge($written, [self::UNID])];
    }

    // The rows of the listed form ({"t", "u", "op", "v": {column: value}, "r": {key column:
    // [parent table, parent unid]}, "base", "so"}) in the compact form, a table of it added for
    // each table and set of columns.
    private function listedRows(\PDO $database, array $rows): array
    {
        $compact = [];
        foreach ($rows as $row) {
            if (!is_array($row) || !is_string($row['u'] ?? null) || $row['u'] === '') {
                throw ApiError::badRequest('a row without unid');
            }
            $values = (array) ($row['v'] ?? []);
            $keys = [];
            $parentUnids = [];
            foreach ((array) ($row['r'] ?? []) as $column => $parent) {
                $keys[] = [$column, is_array($parent) && is_string($parent[0] ?? null) ? $parent[0] : ''];
                $parentUnids[] = is_array($parent) ? ($parent[1] ?? null) : null;
            }
            $shape = ['t' => $row['t'] ?? null, 'c' => array_keys($values), 'r' => $keys, 'so' => !empty($row['so'])];
            $signature = serialize($shape);
            if (!isset($this->shapeOf[$signature])) {
                $this->addShape($database, $shape);
                $this->shapeOf[$signature] = count($this->shapes) - 1;
            }
            $compact[] = array_merge([$this->shapeOf[$signature], $row['u'], (int) ($row['op'] ?? 0), $row['base'] ?? null],
                                     array_values($values), $parentUnids);
        }
        return $compact;
    }

    // Applies the rows of one batch made ready (readyBatch), inside the caller's transaction.
    // Parents and the rows themselves are looked up by unid one query per table (the batch's
    // unids of that table at once), new rows are written in multi-row INSERTs (flushed before
    // anything reads them: a removal, a row sent twice, the end of a pass; a child whose parent
    // waits there waits for the next pass), and the version counter is read once and written once
    // (past every row of the batch): its row stays locked until the transaction ends anyway.
    private function applyRows(\PDO $database): array
    {
        $rows = $this->rows;
        $this->known = [];
        $this->pending = [];
        $this->pendingKeys = [];
        $this->pendingUnids = [];
        $this->order = [];
        $waiting = array_keys($rows);
        while ($waiting) {
            $later = [];
            foreach ($waiting as $position) {
                if (!$this->applyRow($database, $rows[$position], $position)) {
                    $later[] = $position;
                }
            }
            $this->flush($database);
            if (count($later) === count($waiting)) {
                throw ApiError::badRequest('the parent of row ' . $rows[$later[0]][1] . ' is missing');
            }
            $waiting = $later;
        }
        if ($this->versionBase !== null) {
            $this->statement($database, "UPDATE nxdb_state SET value = ? WHERE name = 'sync_version'")
                ->execute([(string) ($this->versionBase + count($rows))]);
        }
        return $this->results;
    }

    // Applies one row, the $position-th of the batch (its result in $this->results); false when
    // a parent is not on the server yet.
    private function applyRow(\PDO $database, array $row, int $position): bool
    {
        $index = $row[0];
        $shape = $this->shapes[$index];
        $name = $shape['name'];
        $unid = $row[1];
        if ($row[2] === self::OPERATION_TRASH) {
            $this->flush($database);
            $delete = $this->statement($database, "DELETE FROM {$shape['table']} WHERE " . self::UNID . ' = ?');
            $delete->execute([$unid]);
            $version = null;
            if ($delete->rowCount() > 0) {
                $version = $this->versionAt($database, $position);
                $this->statement($database, 'INSERT INTO nxdb_sync_trash (version, table_name, unid) VALUES (?, ?, ?)')
                    ->execute([$version, $name, $unid]);
            }
            $this->known = []; // its dependants went with it, or lost their key
            $this->order[] = $position;
            $this->results[$position] = [null, $version, true];
            return true;
        }
        if (count($row) !== $shape['length']) {
            throw ApiError::badRequest("row $unid of $name does not hold a value for each of its columns");
        }
        // The references first: a row whose parent is not written yet waits before a refusal of
        // its values is told (when it is applied).
        $keys = [];
        $at = $shape['keysAt'];
        foreach ($shape['parents'] as $k => $parent) {
            $parentUnid = $row[$at + $k];
            if ($parentUnid === null || $parentUnid === '') {
                $keys[] = null;
                continue;
            }
            if (!is_string($parentUnid)) {
                throw ApiError::badRequest("row $unid of $name: a parent's unid is not a text");
            }
            $parentRow = $this->known[$parent][$parentUnid] ?? null;
            if ($parentRow === null) {
                // A parent written earlier in this pass waits in a multi-row INSERT: the row
                // waits for the next pass rather than have it written alone (a product, then its
                // texts).
                if (isset($this->pendingUnids[$parent][$parentUnid])) {
                    return false;
                }
                $parentRow = $this->current($database, $parent, $parentUnid);
                if ($parentRow === null) {
                    return false;
                }
            }
            $keys[] = $parentRow[0];
        }
        if (($this->fixes[$position] ?? null) instanceof \Throwable) {
            throw $this->fixes[$position];
        }
        // A row the desktop never had from the shop (no base) is new there: it is not looked up,
        // unless this batch wrote it already. Should it be there after all (the answer to the
        // batch that wrote it was lost), its INSERT finds it and it is updated (insertRows).
        $current = $row[3] === null && !isset($this->pendingUnids[$name][$unid]) && !isset($this->known[$name][$unid])
            ? null : $this->current($database, $name, $unid);
        if ($current !== null && $shape['so'] && $row[3] !== null && $current[1] > (int) $row[3]) {
            $this->order[] = $position;
            $this->results[$position] = [$current[0], $current[1], false];
            return true;
        }
        $version = $this->versionAt($database, $position);
        $this->order[] = $position;
        $this->results[$position][1] = $version;
        if ($current !== null) {
            $this->statement($database, $shape['update'])->execute($this->lineOf($shape, $position, $keys, $current[0]));
            $this->known[$name][$unid] = [$current[0], $version];
            $this->results[$position][0] = $current[0];
            return true;
        }
        // Written with the next INSERT of its table (flush), its values read then from its row.
        $this->pending[$index][] = $position;
        foreach ($keys as $key) {
            $this->pendingKeys[$index][] = $key;
        }
        $this->pendingUnids[$name][$unid] = true;
        $this->results[$position][0] = null; // its id once written (flush)
        return true;
    }

    // The statement values of the row at $position of $shape: its values as written, its $keys,
    // its version, then $last (its unid for the INSERT, its id for the UPDATE).
    private function lineOf(array $shape, int $position, array $keys, $last): array
    {
        $line = array_slice($this->rows[$position], 4, $shape['keysAt'] - 4);
        foreach ($this->fixes[$position] ?? [] as $i => $value) {
            $line[$i] = $value;
        }
        foreach ($keys as $key) {
            $line[] = $key;
        }
        $line[] = $this->results[$position][1];
        $line[] = $last;
        return $line;
    }

    // The values of the row $row of $shape that are written otherwise than sent (checkedValue),
    // by column; none for most rows: text that fits its column, or a whole number in its column's
    // range, goes as it is.
    private function fixedValues(array $shape, array $row): array
    {
        $fixed = [];
        $textBytes = $shape['textBytes'];
        $minimum = $shape['minimum'];
        $maximum = $shape['maximum'];
        // Read as lineOf reads them.
        foreach (array_slice($row, 4, $shape['keysAt'] - 4) as $i => $value) {
            if ($value !== null && (is_string($value) ? strlen($value) > $textBytes[$i]
                                                      : !is_int($value) || $value < $minimum[$i] || $value > $maximum[$i])) {
                $checked = $this->checkedValue($shape['types'][$i], $shape['name'], $row[1], $shape['columns'][$i], $value);
                if ($checked !== $value) {
                    $fixed[$i] = $checked;
                }
            }
        }
        return $fixed;
    }

    // $value (not null) as it is written into $column (its type: columnsOf) of the row $unid of
    // $table; refused when it does not fit the column (see above). A boolean is written as 0 or 1.
    private function checkedValue(array $type, string $table, string $unid, string $column, $value)
    {
        if (is_bool($value)) {
            $value = (int) $value;
        }
        if (!is_scalar($value)) {
            throw $this->refusal($table, $unid, $column, 'takes one value, not a list or an object');
        }
        list($type, $unsigned, $length, $precision, $scale, , $minimum, $maximum) = $type;
        if (isset(self::INTEGER_BITS[$type])) {
            if (is_int($value)) {
                // as it is
            } elseif (is_string($value) && preg_match('/\A-?[0-9]{1,19}\z/', $value) === 1 && (string) (int) $value === $value) {
                $value = (int) $value;
            } elseif (is_float($value) && is_finite($value) && floor($value) === $value && abs($value) < 9.2e18) {
                $value = (int) $value;
            } else {
                throw $this->refusal($table, $unid, $column, 'takes a whole number');
            }
            if ($value < $minimum || $value > $maximum) {
                throw $this->refusal($table, $unid, $column, "takes a number from $minimum to $maximum");
            }
            return $value;
        }
        if ($type === 'decimal' || $type === 'double' || $type === 'float') {
            if (!is_numeric($value) || !is_finite((float) $value)) {
                throw $this->refusal($table, $unid, $column, 'takes a number');
            }
            if ($type === 'decimal' && (abs(round((float) $value, $scale)) >= 10 ** ($precision - $scale)
                                        || ($unsigned && (float) $value < 0))) {
                throw $this->refusal($table, $unid, $column,
                                     'takes a number of at most ' . ($precision - $scale) . ' digits before the decimal point');
            }
            return $value;
        }
        if ($length !== null && isset(self::TEXT_TYPES[$type]) && strlen((string) $value) > $length
            && (int) preg_match_all('/./su', (string) $value) > $length) {
            throw $this->refusal($table, $unid, $column, "takes at most $length characters");
        }
        return $value;
    }

    private function refusal(string $table, string $unid, string $column, string $why): ApiError
    {
        return new ApiError(ApiError::COMMUNICATION, "row $unid of $table: column $column $why", 400,
                            ['table' => $table, 'unid' => $unid, 'column' => $column]);
    }

    // The server version of the $position-th row of the batch.
    private function versionAt(\PDO $database, int $position): int
    {
        return ($this->versionBase ?? $this->readVersionBase($database)) + $position + 1;
    }

    // The counter before this batch, read (and its row locked) once.
    private function readVersionBase(\PDO $database): int
    {
        return $this->versionBase = self::lockCounter($database);
    }

    // [id, version] of the row $unid of $table on the server; null when it has none. The first
    // question about a table looks up every unid of it that the batch names.
    private function current(\PDO $database, $name, string $unid): ?array
    {
        $table = $this->table($database, $name);
        if (isset($this->pendingUnids[$name][$unid])) {
            $this->flush($database);
        }
        if (!isset($this->known[$name]) || !array_key_exists($unid, $this->known[$name])) {
            $unids = [$unid => true];
            foreach (array_keys($this->batchUnids[$name] ?? []) as $other) {
                if (!isset($this->known[$name]) || !array_key_exists((string) $other, $this->known[$name])) {
                    $unids[(string) $other] = true;
                }
            }
            $this->lookUp($database, $name, $table, array_map('strval', array_keys($unids)));
        }
        return $this->known[$name][$unid];
    }

    // Stores [id, version] (or null) of each of $unids in $this->known.
    private function lookUp(\PDO $database, string $name, string $table, array $unids): void
    {
        foreach (array_chunk($unids, self::LOOKUP_ROWS) as $chunk) {
            foreach ($chunk as $unid) {
                $this->known[$name][$unid] = null;
            }
            $select = $this->statement($database, 'SELECT ' . self::UNID . ', ' . self::ID . ', ' . self::VERSION . " FROM $table WHERE "
                                                  . self::UNID . ' IN (' . implode(', ', array_fill(0, count($chunk), '?')) . ')');
            $select->execute($chunk);
            foreach ($select->fetchAll(\PDO::FETCH_NUM) as $line) {
                $this->known[$name][(string) $line[0]] = [(int) $line[1], (int) $line[2]];
            }
        }
    }

    // Writes the new rows waiting in $this->pending and puts their ids in their results.
    private function flush(\PDO $database): void
    {
        foreach ($this->pending as $index => $positions) {
            $shape = $this->shapes[$index];
            $name = $shape['name'];
            $keyCount = count($shape['parents']);
            $keys = $this->pendingKeys[$index] ?? [];
            $perStatement = $this->rowsPerInsert($shape);
            $unread = [];
            for ($from = 0, $count = count($positions); $from < $count; $from += $perStatement) {
                $chunk = array_slice($positions, $from, $perStatement);
                $lines = [];
                foreach ($chunk as $i => $position) {
                    $lines[] = $this->lineOf($shape, $position, array_slice($keys, ($from + $i) * $keyCount, $keyCount),
                                             $this->rows[$position][1]);
                }
                $this->insertRows($database, $shape, $chunk, $lines, $unread);
            }
            if ($unread) {
                $this->lookUp($database, $name, $shape['table'], $this->unidsAt($unread));
                foreach ($unread as $position) {
                    $unid = $this->rows[$position][1];
                    $written = $this->known[$name][$unid];
                    if ($written === null) {
                        throw new \RuntimeException("row $unid of $name was not written");
                    }
                    $this->results[$position][0] = $written[0];
                }
            }
        }
        $this->pending = [];
        $this->pendingKeys = [];
        $this->pendingUnids = [];
    }

    // Writes $chunk, new rows of the table $shape waiting in $this->pending (their positions; their
    // statement values in $lines), in one INSERT, and puts their ids in their results; those whose
    // ids must be read back are added to $unread. A row already on the shop (the INSERT finds its
    // unid) is updated instead, and the others inserted.
    private function insertRows(\PDO $database, array $shape, array $chunk, array $lines, array &$unread): void
    {
        $name = $shape['name'];
        $insert = $this->insertStatement($database, $shape, count($chunk));
        try {
            $insert->execute(array_merge(...$lines));
        } catch (\PDOException $e) {
            if ($e->getCode() !== '23000') {
                throw $e;
            }
            $this->lookUp($database, $name, $shape['table'], $this->unidsAt($chunk));
            $new = [];
            $newLines = [];
            foreach ($chunk as $i => $position) {
                $unid = $this->rows[$position][1];
                $found = $this->known[$name][$unid];
                $values = $lines[$i];
                if ($found === null) {
                    $holder = $this->holderOfKey($database, $shape, $values);
                    if ($holder === null) {
                        $new[] = $position;
                        $newLines[] = $values;
                    } else {
                        $this->mergeRow($database, $shape, $position, $values, $holder);
                    }
                    continue;
                }
                $values[count($values) - 1] = $found[0];
                $this->statement($database, $shape['update'])->execute($values);
                $this->known[$name][$unid] = [$found[0], $this->results[$position][1]];
                $this->results[$position][0] = $found[0];
            }
            if (count($new) === count($chunk)) {
                throw $e; // another key of the table
            }
            if ($new) {
                $this->insertRows($database, $shape, $new, $newLines, $unread);
            }
            return;
        }
        // Consecutive ids from the first one the statement took, where the server gives them so;
        // read back by unid otherwise.
        $first = (int) $database->lastInsertId();
        if ($this->consecutiveIds($database) && $first > 0 && $insert->rowCount() === count($chunk)) {
            foreach ($chunk as $i => $position) {
                $this->known[$name][$this->rows[$position][1]] = [$first + $i, $this->results[$position][1]];
                $this->results[$position][0] = $first + $i;
            }
        } else {
            foreach ($chunk as $position) {
                $unread[] = $position;
            }
        }
    }

    // The unids of the rows at $positions of the batch.
    private function unidsAt(array $positions): array
    {
        $unids = [];
        foreach ($positions as $position) {
            $unids[] = $this->rows[$position][1];
        }
        return $unids;
    }

    // Rows of the table $shape written by one INSERT at most.
    private function rowsPerInsert(array $shape): int
    {
        return max(1, min(self::INSERT_ROWS, intdiv(self::MAX_PLACEHOLDERS, count($shape['insert']))));
    }

    // The INSERT of $count new rows of the table $shape (prepared once per request).
    private function insertStatement(\PDO $database, array $shape, int $count): \PDOStatement
    {
        $tuple = '(' . implode(', ', array_fill(0, count($shape['insert']), '?')) . ')';
        return $this->statement($database, "INSERT INTO {$shape['table']} (" . implode(', ', $shape['insert']) . ') VALUES '
                                           . implode(', ', array_fill(0, $count, $tuple)));
    }

    // [id, version, unid] of the shop's row that holds a natural key (a unique index without the
    // id or the unid: a relation's pair, a text's owner and language, a customer's e-mail) of
    // the new row of $shape whose statement values are $line; null when none does. A locking
    // read: it sees a row another desktop's batch committed meanwhile.
    private function holderOfKey(\PDO $database, array $shape, array $line): ?array
    {
        $values = array_combine($shape['insert'], $line);
        foreach ($this->naturalKeys($database, $shape['table']) as $columns) {
            $bound = [];
            foreach ($columns as $column) {
                if (!isset($values[$column])) {
                    continue 2; // a null repeats freely
                }
                $bound[] = $values[$column];
            }
            $select = $this->statement($database, 'SELECT ' . self::ID . ', ' . self::VERSION . ', ' . self::UNID
                                                  . " FROM {$shape['table']} WHERE " . implode(' = ? AND ', $columns)
                                                  . ' = ? LIMIT 1 FOR UPDATE');
            $select->execute($bound);
            $holder = $select->fetch(\PDO::FETCH_NUM);
            $select->closeCursor();
            if ($holder !== false) {
                return [(int) $holder[0], (int) $holder[1], (string) $holder[2]];
            }
        }
        return null;
    }

    // The natural keys of the shop's table $table (its SQL name), each its columns in order.
    private function naturalKeys(\PDO $database, string $table): array
    {
        if (!isset($this->naturalKeys[$table])) {
            $statement = $database->prepare('SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE '
                                            . 'TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND NON_UNIQUE = 0 '
                                            . 'ORDER BY INDEX_NAME, SEQ_IN_INDEX');
            $statement->execute([$table]);
            $keys = [];
            foreach ($statement->fetchAll(\PDO::FETCH_NUM) as $column) {
                $keys[$column[0]][] = (string) $column[1];
            }
            $this->naturalKeys[$table] = array_values(array_filter($keys, function (array $columns): bool {
                return !in_array(self::ID, $columns, true) && !in_array(self::UNID, $columns, true);
            }));
        }
        return $this->naturalKeys[$table];
    }

    // The new row at $position of $shape (its statement values $line) takes the place of the
    // shop's row $holder ([id, version, unid]) that holds its natural key, as a second edit of that row: the row keeps its unid,
    // which the answer gives the desktop as the row's fourth item, and takes the sent values,
    // unless the server owns the table: its copy wins over a row the desktop never had from it.
    private function mergeRow(\PDO $database, array $shape, int $position, array $line, array $holder): void
    {
        $name = $shape['name'];
        $version = $holder[1];
        if (!$shape['so']) {
            $values = $line;
            $values[count($values) - 1] = $holder[0];
            $this->statement($database, $shape['update'])->execute($values);
            $version = $this->results[$position][1];
        }
        $this->known[$name][$this->rows[$position][1]] = [$holder[0], $version];
        $this->known[$name][$holder[2]] = [$holder[0], $version];
        $this->results[$position] = [$holder[0], $version, !$shape['so'], $holder[2]];
    }

    // Whether a multi-row INSERT takes consecutive ids, the first one its LAST_INSERT_ID():
    // InnoDB's traditional or consecutive lock mode (not the interleaved one) with a step of 1.
    private function consecutiveIds(\PDO $database): bool
    {
        if ($this->consecutiveIds === null) {
            $line = $database->query('SELECT @@innodb_autoinc_lock_mode, @@auto_increment_increment')->fetch(\PDO::FETCH_NUM);
            $this->consecutiveIds = $line !== false && in_array((int) $line[0], [0, 1], true) && (int) $line[1] === 1;
        }
        return $this->consecutiveIds;
    }

    // A statement prepared once per request.
    private function statement(\PDO $database, string $sql): \PDOStatement
    {
        if (!isset($this->statements[$sql])) {
            $this->statements[$sql] = $database->prepare($sql);
        }
        return $this->statements[$sql];
    }

    private function receive(\PDO $database, array $parameters): array
    {
        $since = (int) ($parameters['since'] ?? 0);
        $limit = max(1, min(self::MAX_ROWS, (int) ($parameters['limit'] ?? 500)));
        $tables = $parameters['tables'] ?? null;
        $join = $since === 0 && ($parameters['join'] ?? false) === true;
        if (!is_array($tables)) {
            throw ApiError::badRequest('receive needs the tables');
        }
        $found = [];
        self::createTables($database);
        $this->loadColumnsNamed($database, $tables);
        $database->beginTransaction(); // one snapshot for every table
        try {
            // A join holds nothing the shop removed before it began: it is given the removals
            // after the counter as it finds it ("counter"), and asks for the removals after it
            // on its next pages ("removals_after"). A project behind the last removal record
            // purged may have missed one: it joins again.
            $state = $database->prepare('SELECT value FROM nxdb_state WHERE name = ?');
            $state->execute(['sync_version']);
            $counter = (int) $state->fetchColumn();
            $state->closeCursor();
            $state->execute([self::STATE_PURGED]);
            $purged = (int) $state->fetchColumn();
            $state->closeCursor();
            $removalsAfter = max($since, $join ? $counter : (int) ($parameters['removals_after'] ?? 0));
            if (!$join && $removalsAfter < $purged) {
                throw new ApiError(ApiError::JOIN_AGAIN, 'the project is behind the changes the shop keeps: join again', 409);
            }
            $names = [];
            $reads = [];
            foreach ($tables as $wanted) {
                $name = $wanted['t'] ?? null;
                $table = $this->table($database, $name);
                $names[] = $name;
                $columns = [];
                foreach ((array) ($wanted['c'] ?? []) as $column) {
                    $columns[] = $this->column($database, $name, $column);
                }
                $keys = [];
                foreach ((array) ($wanted['r'] ?? []) as $column => $parent) {
                    $this->table($database, $parent);
                    $keys[$this->column($database, $name, $column)] = $parent;
                }
                $reads[] = [$name, $table, $columns, $keys];
            }
            // The version of the page's last row (the $limit-th lowest above "since" among the
            // tables' rows and removals; none when there are fewer: they all go), and whether
            // a row comes after it. Each table then reads only the rows of the page.
            $upTo = null;
            $more = false;
            if ($names) {
                $lowest = [];
                foreach ($reads as $read) {
                    $lowest[] = '(SELECT ' . self::VERSION . " AS version FROM {$read[1]} WHERE " . self::VERSION . ' > ? ORDER BY '
                              . self::VERSION . ' LIMIT ' . ($limit + 1) . ')';
                }
                $lowest[] = '(SELECT version FROM nxdb_sync_trash WHERE version > ? AND table_name IN ('
                          . implode(', ', array_fill(0, count($names), '?')) . ') ORDER BY version LIMIT ' . ($limit + 1) . ')';
                $last = $database->prepare('SELECT version FROM (' . implode(' UNION ALL ', $lowest) . ') AS page ORDER BY version '
                                           . 'LIMIT 2 OFFSET ' . ($limit - 1));
                $last->execute(array_merge(array_fill(0, count($reads), $since), [$removalsAfter], $names));
                $versions = $last->fetchAll(\PDO::FETCH_COLUMN);
                $upTo = $versions ? (int) $versions[0] : null;
                $more = count($versions) > 1;
            }
            $range = function (string $column) use ($upTo): string {
                return "$column > ?" . ($upTo === null ? '' : " AND $column <= ?");
            };
            $bounds = $upTo === null ? [$since] : [$since, $upTo];
            foreach ($reads as list($name, $table, $columns, $keys)) {
                $select = array_merge([self::ID, self::UNID, self::VERSION], $columns, array_keys($keys));
                $statement = $database->prepare('SELECT ' . implode(', ', $select) . " FROM $table WHERE " . $range(self::VERSION)
                                                . ' ORDER BY ' . self::VERSION . ' LIMIT ' . $limit);
                $statement->execute($bounds);
                while ($line = $statement->fetch(\PDO::FETCH_ASSOC)) {
                    $values = [];
                    foreach ($columns as $column) {
                        $values[$column] = $line[$column];
                    }
                    // Parent ids for now: turned into unids once the page is read.
                    $references = [];
                    foreach ($keys as $column => $parent) {
                        $references[$column] = $line[$column] === null ? null : [$parent, (int) $line[$column]];
                    }
                    $found[] = ['t' => $name, 'u' => $line[self::UNID], 'id' => (int) $line[self::ID],
                                'version' => (int) $line[self::VERSION], 'v' => (object) $values, 'r' => $references];
                }
            }
            if ($names) {
                $removed = $database->prepare('SELECT version, table_name, unid FROM nxdb_sync_trash WHERE '
                                              . $range('version') . ' AND table_name IN ('
                                              . implode(', ', array_fill(0, count($names), '?')) . ') ORDER BY version LIMIT '
                                              . $limit);
                $removed->execute(array_merge($upTo === null ? [$removalsAfter] : [$removalsAfter, $upTo], $names));
                while ($line = $removed->fetch(\PDO::FETCH_NUM)) {
                    $found[] = ['t' => $line[1], 'u' => $line[2], 'version' => (int) $line[0], 'op' => self::OPERATION_TRASH];
                }
            }
            $order = array_column($found, 'version');
            array_multisort($order, SORT_ASC, SORT_NUMERIC, $found);
            $found = array_slice($found, 0, $limit);
            $this->resolveReferences($database, $found);
            $database->commit();
        } catch (\Throwable $e) {
            $database->rollBack();
            throw $e;
        }
        return $join ? ['rows' => $found, 'more' => $more, 'counter' => $counter] : ['rows' => $found, 'more' => $more];
    }

    private function count(\PDO $database, array $parameters): array
    {
        $since = (int) ($parameters['since'] ?? 0);
        $removalsAfter = max($since, (int) ($parameters['removals_after'] ?? 0));
        $tables = $parameters['tables'] ?? null;
        if (!is_array($tables)) {
            throw ApiError::badRequest('count needs the tables');
        }
        self::createTables($database);
        $this->loadColumns($database, $tables);
        $count = 0;
        $names = [];
        $database->beginTransaction(); // one snapshot for every table
        try {
            foreach ($tables as $name) {
                $statement = $database->prepare('SELECT COUNT(*) FROM ' . $this->table($database, $name) . ' WHERE '
                                                . self::VERSION . ' > ?');
                $statement->execute([$since]);
                $count += (int) $statement->fetchColumn();
                $names[] = $name;
            }
            if ($names) {
                $removed = $database->prepare('SELECT COUNT(*) FROM nxdb_sync_trash WHERE version > ? AND table_name IN ('
                                              . implode(', ', array_fill(0, count($names), '?')) . ')');
                $removed->execute(array_merge([$removalsAfter], $names));
                $count += (int) $removed->fetchColumn();
            }
            $database->commit();
        } catch (\Throwable $e) {
            $database->rollBack();
            throw $e;
        }
        return ['count' => $count];
    }

    // Replaces the [parent table, parent id] keys of $rows by the parents' unids (null for a
    // parent that is gone), one query per parent table.
    private function resolveReferences(\PDO $database, array &$rows): void
    {
        $wanted = [];
        foreach ($rows as $row) {
            foreach ($row['r'] ?? [] as $key) {
                if ($key !== null) {
                    $wanted[$key[0]][$key[1]] = null;
                }
            }
        }
        foreach ($wanted as $parent => $ids) {
            $table = $this->table($database, $parent);
            foreach (array_chunk(array_keys($ids), self::LOOKUP_ROWS) as $chunk) {
                $select = $this->statement($database, 'SELECT ' . self::ID . ', ' . self::UNID . " FROM $table WHERE "
                                                      . self::ID . ' IN (' . implode(', ', array_fill(0, count($chunk), '?')) . ')');
                $select->execute($chunk);
                foreach ($select->fetchAll(\PDO::FETCH_NUM) as $line) {
                    $wanted[$parent][(int) $line[0]] = (string) $line[1];
                }
            }
        }
        foreach ($rows as &$row) {
            if (!isset($row['r'])) {
                continue;
            }
            $references = [];
            foreach ($row['r'] as $column => $key) {
                $references[$column] = $key === null ? null : $wanted[$key[0]][$key[1]];
            }
            $row['r'] = (object) $references;
        }
        unset($row);
    }

    // The SQL name of a synchronised table of the shop (one with a unid and a version column).
    private function table(\PDO $database, $name): string
    {
        if (is_string($name) && isset($this->tables[$name])) {
            return $this->tables[$name];
        }
        if (!is_string($name) || preg_match('/\A[a-z0-9_]{1,48}\z/', $name) !== 1) {
            throw ApiError::badRequest('invalid table name');
        }
        $columns = $this->columnsOf($database, $name);
        if (!isset($columns[self::UNID]) || !isset($columns[self::VERSION])) {
            throw ApiError::badRequest("unknown table $name");
        }
        return $this->tables[$name] = $this->prefix() . $name;
    }

    // A column of the table that the exchange may write or read (not its id, unid or versions).
    private function column(\PDO $database, $table, $column): string
    {
        if (!is_string($column) || !isset($this->columnsOf($database, (string) $table)[$column])
            || isset(self::RESERVED[$column])) {
            throw ApiError::badRequest("unknown column $table." . (is_string($column) ? $column : '?'));
        }
        return $column;
    }

    // The columns of a table of the shop, each as [data type, unsigned, largest length in
    // characters or null, precision, scale, whether it is text with a largest length, and for an
    // integer type its smallest and largest value (null otherwise); none for a table it does not
    // have). Read once per request and table, those of a batch's tables at once (loadColumns).
    private function columnsOf(\PDO $database, string $name): array
    {
        $table = $this->prefix() . $name;
        if (!isset($this->columns[$table])) {
            $this->loadColumns($database, [$name]);
        }
        return $this->columns[$table];
    }

    // Reads the columns of the tables a request names ({"t", "r"} each) and of their keys'
    // parent tables (a key's value, or its second item).
    private function loadColumnsNamed(\PDO $database, array $tables): void
    {
        $names = [];
        foreach ($tables as $table) {
            $names[] = is_array($table) ? ($table['t'] ?? null) : null;
            foreach (is_array($table) ? (array) ($table['r'] ?? []) : [] as $key) {
                $names[] = is_array($key) ? ($key[1] ?? null) : $key;
            }
        }
        $this->loadColumns($database, $names);
    }

    // Reads the columns of the tables $names (the shop's names, without the prefix; any other
    // value is left out).
    private function loadColumns(\PDO $database, array $names): void
    {
        $tables = [];
        foreach ($names as $name) {
            if (is_string($name) && !isset($this->columns[$this->prefix() . $name])) {
                $tables[$this->prefix() . $name] = true;
                $this->columns[$this->prefix() . $name] = [];
            }
        }
        if (!$tables) {
            return;
        }
        $statement = $database->prepare('SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, '
                                        . 'NUMERIC_PRECISION, NUMERIC_SCALE FROM information_schema.COLUMNS '
                                        . 'WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN ('
                                        . implode(', ', array_fill(0, count($tables), '?')) . ')');
        $statement->execute(array_map('strval', array_keys($tables)));
        foreach ($statement->fetchAll(\PDO::FETCH_NUM) as $line) {
            $type = strtolower((string) $line[2]);
            $unsigned = stripos((string) $line[3], 'unsigned') !== false;
            $minimum = $maximum = null;
            if (isset(self::INTEGER_BITS[$type])) {
                $bits = self::INTEGER_BITS[$type];
                $minimum = $unsigned ? 0 : ($bits === 64 ? PHP_INT_MIN : -(2 ** ($bits - 1)));
                $maximum = $bits === 64 ? PHP_INT_MAX : ($unsigned ? 2 ** $bits - 1 : 2 ** ($bits - 1) - 1);
            }
            $this->columns[$line[0]][$line[1]] = [$type, $unsigned, $line[4] === null ? null : (int) $line[4], (int) $line[5],
                                                  (int) $line[6], isset(self::TEXT_TYPES[$type]) && $line[4] !== null,
                                                  $minimum, $maximum];
        }
    }

    private function prefix(): string
    {
        if ($this->prefix === null) {
            $this->prefix = call_user_func($this->loadPrefix);
        }
        return $this->prefix;
    }
}
