<?php
namespace NXDB\maintenance;

defined('NXDB_LOADED') || exit;

// The shop's maintenance switches, kept in the framework's table nxdb_state:
//   "paused"  set by the merchant (Updater/pause, Updater/unpause): the storefront answers 503
//             with a maintenance page, the web service goes on answering;
//   "locked"  set by the updater while it replaces the server's files or schema: the storefront
//             answers 503 as well, and the merchant's pause switch waits for the update's end.
// A shop whose table is missing (installed by an older framework) is neither paused nor locked.
final class ServerState
{
    const PAUSED = 'paused';
    const LOCKED = 'locked';

    private $database;

    public function __construct(\PDO $database)
    {
        $this->database = $database;
    }

    public function isPaused(): bool
    {
        return $this->flag(self::PAUSED);
    }

    public function isLocked(): bool
    {
        return $this->flag(self::LOCKED);
    }

    // True when the storefront must answer with the maintenance page.
    public function isInMaintenance(): bool
    {
        return $this->isPaused() || $this->isLocked();
    }

    public function setPaused(bool $paused): void
    {
        $this->setFlag(self::PAUSED, $paused);
    }

    public function setLocked(bool $locked): void
    {
        $this->setFlag(self::LOCKED, $locked);
    }

    private function flag(string $name): bool
    {
        try {
            $statement = $this->database->prepare('SELECT value FROM nxdb_state WHERE name = ?');
            $statement->execute([$name]);
        } catch (\PDOException $e) {
            return false;
        }
        return $statement->fetchColumn() === '1';
    }

    private function setFlag(string $name, bool $on): void
    {
        $this->database->prepare('DELETE FROM nxdb_state WHERE name = ?')->execute([$name]);
        if (!$on) {
            return;
        }
        try {
            $this->database->prepare('INSERT INTO nxdb_state (name, value) VALUES (?, ?)')->execute([$name, '1']);
        } catch (\PDOException $e) {
            // A request at the same time set it first: the flag is on, as asked.
            if ($e->getCode() !== '23000') {
                throw $e;
            }
        }
    }
}
