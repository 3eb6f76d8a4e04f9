<?php
namespace NXDB\auth;

defined('NXDB_LOADED') || exit;

use NXDB\apis\ApiError;
use NXDB\Config;
use NXDB\db\FrameworkSchema;

// The shop admin's authentication on the web service.
//
// - The install sets the admin password; the server keeps only its password_hash(). Once set,
//   only an authenticated request may set it again.
// - A login with the password opens a session: a random id and a random 256-bit key, both
//   answered once. The session lasts session_lifetime seconds after its last request.
// - Every other request is signed with the session key and carries four headers:
//     X-Nxdb-Session    the session id
//     X-Nxdb-Timestamp  the client's time, in seconds since 1970
//     X-Nxdb-Nonce      16 to 64 characters of [A-Za-z0-9_-], new for every request
//     X-Nxdb-Signature  hex HMAC-SHA256 with the session key over
//                       timestamp + "\n" + nonce + "\n" + the request body
//   A request is refused when a header is missing, the timestamp is more than timestamp_window
//   seconds away from the server's clock, the session is unknown or expired, the signature
//   differs, or the nonce was already accepted for this session: a captured request cannot be
//   sent again, nor its body changed. Nonces are kept twice the window at least, then forgotten
//   (a request that old is refused by its timestamp) by every so many requests, outside the
//   transaction that records a nonce.
// - Wrong passwords are counted per client address: the login_failures_before_lock-th wrong one
//   and every later one lock the client out, for lock_seconds, doubled with every further
//   failure up to max_lock_seconds; a locked client is refused without its password being checked. A
//   right password clears the count.
// Every refusal is the same authentication error (ApiError::authentication).
final class Authenticator
{
    const HEADER_SESSION = 'x-nxdb-session';
    const HEADER_TIMESTAMP = 'x-nxdb-timestamp';
    const HEADER_NONCE = 'x-nxdb-nonce';
    const HEADER_SIGNATURE = 'x-nxdb-signature';

    // One signed request in this many forgets the old nonces.
    const NONCE_PURGE_EVERY = 32;
    // MariaDB's errors for a lock waited for too long and for a transaction chosen to end a deadlock.
    const LOCK_WAIT_TIMEOUT = 1205;
    const DEADLOCK = 1213;

    const MINIMUM_PASSWORD_LENGTH = 8;
    const MAXIMUM_PASSWORD_LENGTH = 4096;

    private $database;
    private $config;
    private $clock;

    // $clock: returns the current time in seconds (time() on the server; the tests move it).
    public function __construct(\PDO $database, Config $config, callable $clock)
    {
        $this->database = $database;
        $this->config = $config;
        $this->clock = $clock;
    }

    // Sets the admin password. Without $authenticated, only while none is set: the insert of the
    // one row is what refuses a second install, so two installs at once cannot both pass.
    public function setPassword($password, bool $authenticated): void
    {
        if (!is_string($password) || (int) preg_match_all('/./su', $password) < self::MINIMUM_PASSWORD_LENGTH
            || strlen($password) > self::MAXIMUM_PASSWORD_LENGTH) {
            throw ApiError::badRequest('the password must have ' . self::MINIMUM_PASSWORD_LENGTH
                                       . ' characters or more');
        }
        $hash = password_hash($password, PASSWORD_DEFAULT);
        if ($authenticated) {
            $this->run('UPDATE nxdb_admin SET password_hash = ?, changed_at = ? WHERE id = 1', [$hash, $this->now()]);
            return;
        }
        try {
            $this->run('INSERT INTO nxdb_admin (id, password_hash, changed_at) VALUES (1, ?, ?)', [$hash, $this->now()]);
        } catch (\PDOException $e) {
            if ($e->getCode() === '23000') {
                throw ApiError::authentication();
            }
            throw $e;
        }
    }

    /** @return array{session: string, key: string, expires_in: int} */
    public function login($password, string $client): array
    {
        $client = substr($client, 0, 64);
        if (!FrameworkSchema::isInstalled($this->database)) {
            throw ApiError::authentication();
        }
        $now = $this->now();
        $lockedUntil = $this->lockedUntil($client);
        if ($lockedUntil > $now) {
            throw ApiError::authentication($lockedUntil - $now);
        }
        $hash = $this->database->query('SELECT password_hash FROM nxdb_admin WHERE id = 1')->fetchColumn();
        if (!is_string($password) || !is_string($hash) || !password_verify($password, $hash)) {
            throw ApiError::authentication($this->recordFailure($client, $now));
        }
        $this->run('DELETE FROM nxdb_login_failure WHERE client = ?', [$client]);
        $this->run('DELETE FROM nxdb_session WHERE expires_at < ?', [$now]);
        $session = bin2hex(random_bytes(32));
        $key = bin2hex(random_bytes(32));
        $lifetime = $this->config->integer('session_lifetime');
        $this->run('INSERT INTO nxdb_session (id, session_key, expires_at) VALUES (?, ?, ?)',
                   [$session, $key, $now + $lifetime]);
        return ['session' => $session, 'key' => $key, 'expires_in' => $lifetime];
    }

    // Whether $session is the id of a session that has not expired.
    public function isLive($session): bool
    {
        if (!is_string($session) || preg_match('/\A[0-9a-f]{64}\z/', $session) !== 1) {
            return false;
        }
        return $this->run('SELECT 1 FROM nxdb_session WHERE id = ? AND expires_at >= ?', [$session, $this->now()])->fetchColumn() !== false;
    }

    // Checks a signed request (headers with lower-case names); returns its session id.
    public function verify(array $headers, string $body): string
    {
        $session = $headers[self::HEADER_SESSION] ?? '';
        $timestamp = $headers[self::HEADER_TIMESTAMP] ?? '';
        $nonce = $headers[self::HEADER_NONCE] ?? '';
        $signature = $headers[self::HEADER_SIGNATURE] ?? '';
        if (preg_match('/\A[0-9a-f]{64}\z/', $session) !== 1 || preg_match('/\A[0-9]{1,12}\z/', $timestamp) !== 1
            || preg_match('/\A[A-Za-z0-9_-]{16,64}\z/', $nonce) !== 1 || preg_match('/\A[0-9a-fA-F]{64}\z/', $signature) !== 1) {
            throw ApiError::authentication();
        }
        $now = $this->now();
        $window = $this->config->integer('timestamp_window');
        if (abs($now - (int) $timestamp) > $window) {
            throw ApiError::authentication();
        }
        $statement = $this->run('SELECT session_key FROM nxdb_session WHERE id = ? AND expires_at >= ?', [$session, $now]);
        $key = $statement->fetchColumn();
        if (!is_string($key)
            || !hash_equals(self::signature($key, $timestamp, $nonce, $body), strtolower($signature))) {
            throw ApiError::authentication();
        }
        // The nonce and the session's new expiry in one commit, before the request is served.
        $this->database->beginTransaction();
        try {
            $this->run('INSERT INTO nxdb_nonce (session_id, nonce, seen_at) VALUES (?, ?, ?)', [$session, $nonce, $now]);
            $this->run('UPDATE nxdb_session SET expires_at = ? WHERE id = ?',
                       [$now + $this->config->integer('session_lifetime'), $session]);
            $this->database->commit();
        } catch (\PDOException $e) {
            $this->database->rollBack();
            if ($e->getCode() === '23000') {
                throw ApiError::authentication();
            }
            throw $e;
        }
        $this->forgetOldNonces($now - 2 * $window);
        return $session;
    }

    // Forgets the nonces seen before $before, on one request in NONCE_PURGE_EVERY: outside the
    // transaction that records a nonce (a purge's range locks taken there, by two requests at
    // once, deadlocked their inserts), and only as a saving (a nonce that old is refused by
    // its timestamp anyway), so a purge that meets a lock gives way.
    private function forgetOldNonces(int $before): void
    {
        if (random_int(1, self::NONCE_PURGE_EVERY) !== 1) {
            return;
        }
        try {
            $this->run('DELETE FROM nxdb_nonce WHERE seen_at < ?', [$before]);
        } catch (\PDOException $e) {
            if (!in_array($e->errorInfo[1] ?? null, [self::LOCK_WAIT_TIMEOUT, self::DEADLOCK], true)) {
                throw $e;
            }
        }
    }

    public static function signature(string $key, string $timestamp, string $nonce, string $body): string
    {
        return hash_hmac('sha256', $timestamp . "\n" . $nonce . "\n" . $body, $key);
    }

    private function lockedUntil(string $client): int
    {
        $value = $this->run('SELECT locked_until FROM nxdb_login_failure WHERE client = ?', [$client])->fetchColumn();
        return $value === false ? 0 : (int) $value;
    }

    // Counts one more failure of $client; returns the seconds it is now locked out (0: not).
    private function recordFailure(string $client, int $now): int
    {
        $lock = 0;
        $this->database->beginTransaction();
        try {
            $updated = $this->run('UPDATE nxdb_login_failure SET failures = failures + 1 WHERE client = ?', [$client]);
            if ($updated->rowCount() === 0) {
                $this->run('INSERT INTO nxdb_login_failure (client, failures, locked_until) VALUES (?, 1, 0)', [$client]);
            }
            $failures = (int) $this->run('SELECT failures FROM nxdb_login_failure WHERE client = ?', [$client])->fetchColumn();
            $beyond = $failures - $this->config->integer('login_failures_before_lock');
            if ($beyond >= 0) {
                $lock = $this->config->integer('lock_seconds') * (2 ** min($beyond, 20));
                $lock = min($lock, $this->config->integer('max_lock_seconds'));
                $this->run('UPDATE nxdb_login_failure SET locked_until = ? WHERE client = ?', [$now + $lock, $client]);
            }
            $this->database->commit();
        } catch (\Throwable $e) {
            $this->database->rollBack();
            throw $e;
        }
        return $lock;
    }

    private function run(string $sql, array $values): \PDOStatement
    {
        $statement = $this->database->prepare($sql);
        $statement->execute($values);
        return $statement;
    }

    private function now(): int
    {
        return (int) call_user_func($this->clock);
    }
}
