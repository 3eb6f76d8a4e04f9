<?php
namespace NXDB\db;

defined('NXDB_LOADED') || exit;

// The framework's own tables on the shop's database: the admin password's hash (one row), the
// sessions, the nonces seen within the timestamp window, the failed logins per client, the
// maintenance switches (NXDB\maintenance\ServerState) and the pool of e-mails that the shop
// application sends (one row per waiting e-mail).
// Plain SQL that MariaDB, MySQL and SQLite all read; creating them again changes nothing.
final class FrameworkSchema
{
    const ADMIN = 'nxdb_admin';
    const SESSION = 'nxdb_session';
    const NONCE = 'nxdb_nonce';
    const LOGIN_FAILURE = 'nxdb_login_failure';
    const STATE = 'nxdb_state';
    const EMAIL_POOL = 'nxdb_email_pool';

    const STATEMENTS = [
        'CREATE TABLE IF NOT EXISTS nxdb_admin (id INT NOT NULL PRIMARY KEY, '
            . 'password_hash VARCHAR(255) NOT NULL, changed_at BIGINT NOT NULL)',
        'CREATE TABLE IF NOT EXISTS nxdb_session (id CHAR(64) NOT NULL PRIMARY KEY, '
            . 'session_key CHAR(64) NOT NULL, expires_at BIGINT NOT NULL)',
        'CREATE TABLE IF NOT EXISTS nxdb_nonce (session_id CHAR(64) NOT NULL, nonce VARCHAR(64) NOT NULL, '
            . 'seen_at BIGINT NOT NULL, PRIMARY KEY (session_id, nonce))',
        'CREATE TABLE IF NOT EXISTS nxdb_login_failure (client VARCHAR(64) NOT NULL PRIMARY KEY, '
            . 'failures INT NOT NULL, locked_until BIGINT NOT NULL)',
        'CREATE TABLE IF NOT EXISTS nxdb_state (name VARCHAR(32) NOT NULL PRIMARY KEY, value VARCHAR(64) NOT NULL)',
        'CREATE TABLE IF NOT EXISTS nxdb_email_pool (id CHAR(32) NOT NULL PRIMARY KEY, recipient VARCHAR(255) NOT NULL, '
            . 'subject TEXT NOT NULL, body MEDIUMTEXT NOT NULL, is_html INT NOT NULL, created_at BIGINT NOT NULL, '
            . 'attempts INT NOT NULL, last_attempt_at BIGINT NOT NULL, last_error VARCHAR(1024) NOT NULL, '
            . 'locked_until BIGINT NOT NULL)',
    ];

    public static function create(\PDO $database): void
    {
        foreach (self::STATEMENTS as $statement) {
            $database->exec($statement);
        }
    }

    // True once the admin password is set; false before the install (no table yet, or no row).
    public static function isInstalled(\PDO $database): bool
    {
        try {
            $statement = $database->query('SELECT COUNT(*) FROM nxdb_admin WHERE id = 1');
        } catch (\PDOException $e) {
            return false;
        }
        return (int) $statement->fetchColumn() > 0;
    }
}
