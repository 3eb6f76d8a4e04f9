<?php
namespace App\Sync;

defined('NXDB_LOADED') || exit;

// The stock push: applies the stock modifications the desktop sent to the server's stock.
//
// The desktop never writes stock quantities: it sends modification rows ("modif_stock_product",
// "modif_stock_declinaison": a delta of the physical stock and a flag asking to reset the
// available stock to the physical one), and apply() adds them to the server's stock rows
// ("stock_prod", "stock_decl") and deletes them, all in one transaction. So a sale made online
// while the merchant changed the stock offline adds up (10, sold 2 online, +5 offline: 13), and
// a push run twice applies each modification once: the second finds none left. The push takes
// the shop's version counter first, as a send does (DataExchange::lockVersions), so that a push
// and a send at once wait for each other instead of each holding what the other needs next; the
// modification rows are then read with a locking read. A push chosen to end a deadlock all the
// same (with other server code) is run again, a few times at most. Each deletion is
// recorded as a removal of the synchronised row (DataExchange::recordRemoval), so that every
// project drops its copy of a modification once it is applied.
// That removal record is also what makes a modification applied once whatever happens around it:
// a desktop that never had the answer to the batch that brought it (killed, or the answer lost)
// and did not learn of the removal before it sent again sends it once more under the same unid;
// the push finds its removal recorded and removes it without applying it a second time.
//
// A push may be sent in parts (apply($limit)): each part applies the oldest $limit modifications
// in a transaction of its own and answers how many are left, so that a long push shows its
// progress; a push stopped between parts leaves the rest held here, applied by the next push
// like any other (each modification once, whichever push applies it).
//
// A stock row changed here gets the shop's next sync version and a new modification time
// (milliseconds), so that the next receive brings it back to the desktop. An owner without stock row gets one (its
// reserved stock 0); a modification whose owner is no longer on the server is dropped.
final class StockModifications
{
    // [modification table, stock table, owner table, owner key column]
    const PAIRS = [
        ['modif_stock_product', 'stock_prod', 'product', 'sqlid_fk_product_id'],
        ['modif_stock_declinaison', 'stock_decl', 'combination', 'sqlid_fk_combination_id'],
    ];
    const ID = 'sqlid_reserved_id';
    const UNID = 'vc_64_reserved_unid';
    const VERSION = 'int_reserved_version_server';
    const TIME_CREATION = 'dt_reserved_time_creation';
    const TIME_MODIFICATION = 'dt_reserved_time_modification';
    const PHYSICAL = 'int_stock_physical';
    const RESERVED = 'int_stock_reserved';
    const AVAILABLE = 'int_stock_available';
    const RESET_AVAILABLE = 'bool_flag_reset_avail';
    // MariaDB's error for a transaction chosen to end a deadlock, and how many times the push
    // runs then.
    const DEADLOCK = 1213;
    const DEADLOCK_ATTEMPTS = 3;

    private $database;
    private $prefix;
    private $historyBounds;
    private $left = 0;

    // $prefix: the shop's table prefix (NXDB\Config::tablePrefix); $historyBounds: the removal
    // records and batch answers the shop keeps (DataExchange::purgeHistory), none purged when
    // not given.
    public function __construct(\PDO $database, string $prefix, ?array $historyBounds = null)
    {
        $this->database = $database;
        $this->prefix = $prefix;
        $this->historyBounds = $historyBounds;
    }

    // Applies and deletes the pending modifications, the oldest $limit of them when given (at
    // least 1); answers how many were consumed. leftAfterApply() then tells how many wait.
    public function apply(?int $limit = null): int
    {
        $this->left = 0;
        if ($this->database->getAttribute(\PDO::ATTR_DRIVER_NAME) === 'mysql') {
            \NXDB\sync\DataExchange::createTables($this->database); // the removals' record, outside the transaction
            $this->indexRemovalsByUnid();
        }
        for ($attempt = 1;; ++$attempt) {
            $this->database->beginTransaction();
            try {
                if ($this->database->getAttribute(\PDO::ATTR_DRIVER_NAME) === 'mysql') {
                    \NXDB\sync\DataExchange::lockVersions($this->database);
                }
                $count = 0;
                $left = 0;
                foreach (self::PAIRS as $pair) {
                    $room = $limit === null ? null : max(0, $limit - $count);
                    if ($room === 0) {
                        $left += $this->pendingCount($pair[0]);
                        continue;
                    }
                    $count += $this->applyPair($pair[0], $pair[1], $pair[2], $pair[3], $room);
                    if ($room !== null) {
                        $left += $this->pendingCount($pair[0]);
                    }
                }
                $this->database->commit();
                $this->left = $left;
                if ($count > 0 && $this->historyBounds !== null && $this->database->getAttribute(\PDO::ATTR_DRIVER_NAME) === 'mysql') {
                    \NXDB\sync\DataExchange::purgeHistory($this->database, $this->historyBounds[0], $this->historyBounds[1]);
                }
                return $count;
            } catch (\Throwable $e) {
                $this->database->rollBack();
                if ($e instanceof \PDOException && ($e->errorInfo[1] ?? null) === self::DEADLOCK
                    && $attempt < self::DEADLOCK_ATTEMPTS) {
                    continue;
                }
                throw $e;
            }
        }
    }

    // The modifications still pending after the last apply() (0 after a whole push).
    public function leftAfterApply(): int
    {
        return $this->left;
    }

    // The modifications of $modificationTable still held, read in the push's transaction.
    private function pendingCount(string $modificationTable): int
    {
        return (int) $this->database->query('SELECT COUNT(*) FROM ' . $this->prefix . $modificationTable)->fetchColumn();
    }

    // Applies the oldest $limit modifications of $modificationTable (all of them when null).
    private function applyPair(string $modificationTable, string $stockTable, string $ownerTable, string $ownerKey, ?int $limit): int
    {
        $modifications = $this->prefix . $modificationTable;
        $rows = $this->database->query('SELECT ' . self::ID . ', ' . self::UNID . ", $ownerKey AS owner, " . self::PHYSICAL . ' AS delta, '
                                       . self::RESET_AVAILABLE . " AS reset FROM $modifications ORDER BY " . self::ID
                                       . ($limit === null ? '' : ' LIMIT ' . (int) $limit)
                                       . $this->forUpdate())->fetchAll(\PDO::FETCH_ASSOC);
        if (!$rows) {
            return 0;
        }
        $recorded = $this->database->getAttribute(\PDO::ATTR_DRIVER_NAME) === 'mysql';
        $appliedBefore = $recorded ? $this->appliedBefore($modificationTable, array_column($rows, self::UNID)) : [];
        // One change per owner: the deltas summed, the reset asked by any of them.
        $changes = [];
        foreach ($rows as $row) {
            if ($row['owner'] === null || isset($appliedBefore[(string) $row[self::UNID]])) {
                continue;
            }
            $owner = (int) $row['owner'];
            $change = $changes[$owner] ?? ['delta' => 0, 'reset' => false];
            $change['delta'] += (int) $row['delta'];
            $change['reset'] = $change['reset'] || (int) $row['reset'] !== 0;
            $changes[$owner] = $change;
        }
        ksort($changes);
        foreach ($changes as $owner => $change) {
            $this->applyChange($stockTable, $ownerTable, $ownerKey, $owner, $change['delta'], $change['reset']);
        }
        $delete = $this->database->prepare("DELETE FROM $modifications WHERE " . self::ID . ' = ?');
        foreach ($rows as $row) {
            $delete->execute([(int) $row[self::ID]]);
            if ($recorded && (string) $row[self::UNID] !== '') {
                \NXDB\sync\DataExchange::recordRemoval($this->database, $modificationTable, (string) $row[self::UNID]);
            }
        }
        return count($rows);
    }

    // The unids among $unids of modifications of $modificationTable whose removal is recorded:
    // applied by an earlier push.
    private function appliedBefore(string $modificationTable, array $unids): array
    {
        $found = [];
        foreach (array_chunk(array_values(array_filter(array_map('strval', $unids), 'strlen')), 500) as $chunk) {
            $select = $this->database->prepare('SELECT unid FROM nxdb_sync_trash WHERE table_name = ? AND unid IN ('
                                               . implode(', ', array_fill(0, count($chunk), '?')) . ')');
            $select->execute(array_merge([$modificationTable], $chunk));
            foreach ($select->fetchAll(\PDO::FETCH_COLUMN) as $unid) {
                $found[(string) $unid] = true;
            }
        }
        return $found;
    }

    // The removals' record is looked up by unid (appliedBefore): its index, made once.
    private function indexRemovalsByUnid(): void
    {
        $exists = $this->database->query("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                         . "AND TABLE_NAME = 'nxdb_sync_trash' AND INDEX_NAME = 'nxdb_sync_trash_unid'");
        if ((int) $exists->fetchColumn() === 0) {
            $this->database->exec('CREATE INDEX IF NOT EXISTS nxdb_sync_trash_unid ON nxdb_sync_trash (unid)');
        }
    }

    private function applyChange(string $stockTable, string $ownerTable, string $ownerKey, int $owner, int $delta, bool $reset): void
    {
        $stock = $this->prefix . $stockTable;
        $now = (int) round(microtime(true) * 1000);
        $select = $this->database->prepare('SELECT ' . self::ID . ', ' . self::PHYSICAL . ' AS physical, ' . self::AVAILABLE
                                           . ' AS available, ' . self::VERSION
                                           . " AS version FROM $stock WHERE $ownerKey = ? ORDER BY " . self::ID
                                           . ' LIMIT 1' . $this->forUpdate());
        $select->execute([$owner]);
        $row = $select->fetch(\PDO::FETCH_ASSOC);
        if ($row !== false) {
            $physical = (int) $row['physical'] + $delta;
            $available = $reset ? $physical : (int) $row['available'] + $delta;
            $this->database->prepare("UPDATE $stock SET " . self::PHYSICAL . ' = ?, ' . self::AVAILABLE . ' = ?, '
                                     . self::VERSION . ' = ?, ' . self::TIME_MODIFICATION . ' = ? WHERE ' . self::ID . ' = ?')
                ->execute([$physical, $available, $this->nextVersion((int) $row['version']), $now, (int) $row[self::ID]]);
            return;
        }
        $exists = $this->database->prepare('SELECT COUNT(*) FROM ' . $this->prefix . $ownerTable . ' WHERE ' . self::ID . ' = ?');
        $exists->execute([$owner]);
        if ((int) $exists->fetchColumn() === 0) {
            error_log("stock push: no $ownerTable $owner on the server, its stock modification is dropped");
            return;
        }
        $this->database->prepare("INSERT INTO $stock (" . self::UNID . ', ' . self::VERSION . ', ' . self::TIME_CREATION . ', '
                                 . self::TIME_MODIFICATION . ', ' . self::PHYSICAL . ', ' . self::RESERVED . ', '
                                 . self::AVAILABLE . ", $ownerKey) VALUES (?, ?, ?, ?, ?, 0, ?, ?)")
            ->execute([self::newUnid(), $this->nextVersion(0), $now, $now, $delta, $delta, $owner]);
    }

    // The version of a changed stock row: the shop's next sync version on MariaDB and MySQL, so
    // that the next receive (rows above the version the desktop holds) brings it back; elsewhere
    // the row's own version plus one.
    private function nextVersion(int $current): int
    {
        if ($this->database->getAttribute(\PDO::ATTR_DRIVER_NAME) === 'mysql') {
            return \NXDB\sync\DataExchange::nextVersion($this->database);
        }
        return $current + 1;
    }

    // Locking reads on MariaDB and MySQL; SQLite locks the whole database on the first write.
    private function forUpdate(): string
    {
        return $this->database->getAttribute(\PDO::ATTR_DRIVER_NAME) === 'mysql' ? ' FOR UPDATE' : '';
    }

    // A random (version 4) UUID, the form of the desktop's unids.
    private static function newUnid(): string
    {
        $bytes = random_bytes(16);
        $bytes[6] = chr((ord($bytes[6]) & 0x0f) | 0x40);
        $bytes[8] = chr((ord($bytes[8]) & 0x3f) | 0x80);
        $hex = bin2hex($bytes);
        return substr($hex, 0, 8) . '-' . substr($hex, 8, 4) . '-' . substr($hex, 12, 4) . '-' . substr($hex, 16, 4) . '-'
            . substr($hex, 20);
    }
}
