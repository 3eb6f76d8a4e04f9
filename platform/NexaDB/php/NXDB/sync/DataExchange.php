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
// Server code that writes a synchronised row (an order, a customer) takes its version the same
// way: nextVersion() inside its own transaction.
//
//   "send" {"batch": id, "rows": [{"t": table, "u": unid, "op": 1 update | 2 removal,
//           "v": {column: value}, "r": {key column: [parent table, parent unid or null]},
//           "base": server version the desktop holds or null, "so": owned by the server}]}
//       Applies the rows in one transaction and answers {"rows": [{"t", "u", "id", "version",
//       "applied"}]}. A row whose parent is later in the batch waits for it; a parent found
//       nowhere refuses the batch. A row owned by the server that the server changed since
//       "base" is not overwritten ("applied" false: the server's row wins). The answer is kept
//       under the batch id: the same batch sent again is answered without being applied twice.
//   "receive" {"since": version, "limit": rows, "tables": [{"t": table, "c": [columns],
//           "r": {key column: parent table}}]}
//       The rows of those tables whose version is above "since", lowest version first, at most
//       "limit", read in one snapshot: {"rows": [{"t", "u", "id", "version", "v", "r"}],
//       "more": bool}; a row removed since comes as {"t", "u", "version", "op": 2}. Only the columns asked for are read (the desktop never asks for a
//       secret column such as a customer's password hash).
// A removal is kept as a tombstone (nxdb_sync_trash: table, unid, version) so that every project
// learns of it; server code that removes a synchronised row calls recordRemoval() the same way.
// Table and column names are checked against the shop's schema before they reach SQL text;
// values are always bound.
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

    private $prefix;
    private $columns = [];

    // Returns the table prefix of the shop (NXDB\Config::tablePrefix).
    private $loadPrefix;

    public function __construct(callable $loadPrefix)
    {
        $this->loadPrefix = $loadPrefix;
    }

    public function actions(): array
    {
        return [self::CLASS_SYNC => [
            'send' => function (array $parameters, RequestContext $context) {
                return $this->send($context->database(), $parameters);
            },
            'receive' => function (array $parameters, RequestContext $context) {
                return $this->receive($context->database(), $parameters);
            },
        ]];
    }

    // The next server version; inside the caller's transaction (the counter row stays locked
    // until it ends).
    public static function nextVersion(\PDO $database): int
    {
        $database->exec("INSERT IGNORE INTO nxdb_state (name, value) VALUES ('sync_version', '0')");
        $statement = $database->query("SELECT value FROM nxdb_state WHERE name = 'sync_version' FOR UPDATE");
        $version = (int) $statement->fetchColumn() + 1;
        $database->prepare("UPDATE nxdb_state SET value = ? WHERE name = 'sync_version'")->execute([(string) $version]);
        return $version;
    }

    // Outside any transaction: DDL would end it.
    private static function createTables(\PDO $database): void
    {
        $database->exec('CREATE TABLE IF NOT EXISTS nxdb_sync_batch (batch_id VARCHAR(64) NOT NULL PRIMARY KEY, '
                        . 'answer LONGTEXT NOT NULL, applied_at BIGINT NOT NULL)');
        $database->exec('CREATE TABLE IF NOT EXISTS nxdb_sync_trash (version BIGINT NOT NULL PRIMARY KEY, '
                        . 'table_name VARCHAR(64) NOT NULL, unid VARCHAR(64) NOT NULL)');
    }

    // Records the removal of the row $unid of $table (its name without the shop's prefix),
    // inside the caller's transaction.
    public static function recordRemoval(\PDO $database, string $table, string $unid): void
    {
        $database->prepare('INSERT INTO nxdb_sync_trash (version, table_name, unid) VALUES (?, ?, ?)')
            ->execute([self::nextVersion($database), $table, $unid]);
    }

    private function send(\PDO $database, array $parameters): array
    {
        $batch = $parameters['batch'] ?? null;
        $rows = $parameters['rows'] ?? null;
        if (!is_string($batch) || preg_match('/\A[A-Za-z0-9-]{8,64}\z/', $batch) !== 1 || !is_array($rows)
            || count($rows) > self::MAX_ROWS) {
            throw ApiError::badRequest('a batch needs an id and at most ' . self::MAX_ROWS . ' rows');
        }
        self::createTables($database);
        $database->beginTransaction();
        try {
            $done = $database->prepare('SELECT answer FROM nxdb_sync_batch WHERE batch_id = ? FOR UPDATE');
            $done->execute([$batch]);
            $answer = $done->fetchColumn();
            if ($answer !== false) {
                $database->commit();
                return json_decode($answer, true);
            }
            $answer = ['rows' => $this->applyRows($database, $rows)];
            $database->prepare('INSERT INTO nxdb_sync_batch (batch_id, answer, applied_at) VALUES (?, ?, ?)')
                ->execute([$batch, json_encode($answer), time()]);
            $database->commit();
            return $answer;
        } catch (\Throwable $e) {
            $database->rollBack();
            throw $e;
        }
    }

    private function applyRows(\PDO $database, array $rows): array
    {
        $results = [];
        $waiting = $rows;
        while ($waiting) {
            $later = [];
            foreach ($waiting as $row) {
                $result = $this->applyRow($database, $row);
                if ($result === null) {
                    $later[] = $row;
                } else {
                    $results[] = $result;
                }
            }
            if (count($later) === count($waiting)) {
                throw ApiError::badRequest('the parent of row ' . $later[0]['u'] . ' is missing');
            }
            $waiting = $later;
        }
        return $results;
    }

    // The row's result; null when a parent is not on the server yet.
    private function applyRow(\PDO $database, $row): ?array
    {
        if (!is_array($row) || !is_string($row['u'] ?? null) || $row['u'] === '') {
            throw ApiError::badRequest('a row without unid');
        }
        $table = $this->table($database, $row['t'] ?? null);
        $unid = $row['u'];
        $existing = $database->prepare('SELECT ' . self::ID . ', ' . self::VERSION . " FROM $table WHERE " . self::UNID . ' = ?');
        $existing->execute([$unid]);
        $current = $existing->fetch(\PDO::FETCH_NUM);
        if ((int) ($row['op'] ?? 0) === self::OPERATION_TRASH) {
            $database->prepare("DELETE FROM $table WHERE " . self::UNID . ' = ?')->execute([$unid]);
            if ($current !== false) {
                self::recordRemoval($database, $row['t'], $unid);
            }
            return ['t' => $row['t'], 'u' => $unid, 'id' => null, 'version' => null, 'applied' => true];
        }
        $values = [];
        foreach ((array) ($row['v'] ?? []) as $column => $value) {
            $values[$this->column($database, $row['t'], $column)] = is_bool($value) ? (int) $value : $value;
        }
        foreach ((array) ($row['r'] ?? []) as $column => $parent) {
            $column = $this->column($database, $row['t'], $column);
            $parentUnid = is_array($parent) ? ($parent[1] ?? null) : null;
            if ($parentUnid === null || $parentUnid === '') {
                $values[$column] = null;
                continue;
            }
            $parentId = $this->idOf($database, $parent[0] ?? null, (string) $parentUnid);
            if ($parentId === null) {
                return null;
            }
            $values[$column] = $parentId;
        }
        if ($current !== false && !empty($row['so']) && ($row['base'] ?? null) !== null
            && (int) $current[1] > (int) $row['base']) {
            return ['t' => $row['t'], 'u' => $unid, 'id' => (int) $current[0], 'version' => (int) $current[1], 'applied' => false];
        }
        $values[self::VERSION] = self::nextVersion($database);
        if ($current !== false) {
            $set = implode(', ', array_map(function ($column) {
                return "$column = ?";
            }, array_keys($values)));
            $database->prepare("UPDATE $table SET $set WHERE " . self::ID . ' = ?')
                ->execute(array_merge(array_values($values), [$current[0]]));
            $id = (int) $current[0];
        } else {
            $values[self::UNID] = $unid;
            $database->prepare("INSERT INTO $table (" . implode(', ', array_keys($values)) . ') VALUES ('
                               . implode(', ', array_fill(0, count($values), '?')) . ')')
                ->execute(array_values($values));
            $id = (int) $database->lastInsertId();
        }
        return ['t' => $row['t'], 'u' => $unid, 'id' => $id, 'version' => $values[self::VERSION], 'applied' => true];
    }

    private function receive(\PDO $database, array $parameters): array
    {
        $since = (int) ($parameters['since'] ?? 0);
        $limit = max(1, min(self::MAX_ROWS, (int) ($parameters['limit'] ?? 500)));
        $tables = $parameters['tables'] ?? null;
        if (!is_array($tables)) {
            throw ApiError::badRequest('receive needs the tables');
        }
        $found = [];
        self::createTables($database);
        $database->beginTransaction(); // one snapshot for every table
        try {
            $names = [];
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
                    $keys[$this->column($database, $name, $column)] = $parent;
                }
                $select = array_merge([self::ID, self::UNID, self::VERSION], $columns, array_keys($keys));
                $statement = $database->prepare('SELECT ' . implode(', ', $select) . " FROM $table WHERE "
                                                . self::VERSION . ' > ? ORDER BY ' . self::VERSION . ' LIMIT ' . ($limit + 1));
                $statement->execute([$since]);
                while ($line = $statement->fetch(\PDO::FETCH_ASSOC)) {
                    $values = [];
                    foreach ($columns as $column) {
                        $values[$column] = $line[$column];
                    }
                    $references = [];
                    foreach ($keys as $column => $parent) {
                        $references[$column] = $line[$column] === null ? null
                            : $this->unidOf($database, $parent, (int) $line[$column]);
                    }
                    $found[] = ['t' => $name, 'u' => $line[self::UNID], 'id' => (int) $line[self::ID],
                                'version' => (int) $line[self::VERSION], 'v' => (object) $values, 'r' => (object) $references];
                }
            }
            if ($names) {
                $removed = $database->prepare('SELECT version, table_name, unid FROM nxdb_sync_trash WHERE version > ? '
                                              . 'AND table_name IN (' . implode(', ', array_fill(0, count($names), '?'))
                                              . ') ORDER BY version LIMIT ' . ($limit + 1));
                $removed->execute(array_merge([$since], $names));
                while ($line = $removed->fetch(\PDO::FETCH_NUM)) {
                    $found[] = ['t' => $line[1], 'u' => $line[2], 'version' => (int) $line[0], 'op' => self::OPERATION_TRASH];
                }
            }
            $database->commit();
        } catch (\Throwable $e) {
            $database->rollBack();
            throw $e;
        }
        usort($found, function ($a, $b) {
            return $a['version'] <=> $b['version'];
        });
        return ['rows' => array_slice($found, 0, $limit), 'more' => count($found) > $limit];
    }

    private function idOf(\PDO $database, $table, string $unid): ?int
    {
        $statement = $database->prepare('SELECT ' . self::ID . ' FROM ' . $this->table($database, $table) . ' WHERE '
                                        . self::UNID . ' = ?');
        $statement->execute([$unid]);
        $id = $statement->fetchColumn();
        return $id === false ? null : (int) $id;
    }

    private function unidOf(\PDO $database, $table, int $id): ?string
    {
        $statement = $database->prepare('SELECT ' . self::UNID . ' FROM ' . $this->table($database, $table) . ' WHERE '
                                        . self::ID . ' = ?');
        $statement->execute([$id]);
        $unid = $statement->fetchColumn();
        return $unid === false ? null : (string) $unid;
    }

    // The SQL name of a synchronised table of the shop (one with a unid and a version column).
    private function table(\PDO $database, $name): string
    {
        if (!is_string($name) || preg_match('/\A[a-z0-9_]{1,48}\z/', $name) !== 1) {
            throw ApiError::badRequest('invalid table name');
        }
        $columns = $this->columnsOf($database, $name);
        if (!isset($columns[self::UNID]) || !isset($columns[self::VERSION])) {
            throw ApiError::badRequest("unknown table $name");
        }
        return $this->prefix() . $name;
    }

    // A column of the table that the exchange may write or read (not its id, unid or versions).
    private function column(\PDO $database, $table, $column): string
    {
        if (!is_string($column) || !isset($this->columnsOf($database, (string) $table)[$column])
            || in_array($column, [self::ID, self::UNID, self::VERSION, self::SERVER_ID], true)) {
            throw ApiError::badRequest("unknown column $table." . (is_string($column) ? $column : '?'));
        }
        return $column;
    }

    private function columnsOf(\PDO $database, string $name): array
    {
        if (!isset($this->columns[$name])) {
            $statement = $database->prepare('SELECT COLUMN_NAME FROM information_schema.COLUMNS '
                                            . 'WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?');
            $statement->execute([$this->prefix() . $name]);
            $this->columns[$name] = array_flip($statement->fetchAll(\PDO::FETCH_COLUMN));
        }
        return $this->columns[$name];
    }

    private function prefix(): string
    {
        if ($this->prefix === null) {
            $this->prefix = call_user_func($this->loadPrefix);
        }
        return $this->prefix;
    }
}
