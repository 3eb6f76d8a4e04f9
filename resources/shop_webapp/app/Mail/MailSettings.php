<?php
namespace App\Mail;

defined('NXDB_LOADED') || exit;

use NXDB\apis\ApiError;

// How the shop sends its e-mails: the "mail" entry of the server's configuration (NXDB\Config,
// written with the shop's other secrets in the protected configuration file), e.g.
//
//   'mail' => ['transport' => 'smtp', 'from' => 'shop@example.com', 'from_name' => 'My shop',
//              'host' => 'smtp.example.com', 'port' => 587, 'secure' => 'tls',
//              'username' => 'shop@example.com', 'password' => '...']
//
// transport "smtp" (host, port, secure "" | "tls" (STARTTLS) | "ssl", username and password
// when the server asks for a login) or "mail" (PHP's mail()). Optional, with their defaults:
// timeout (seconds of an SMTP exchange) 10, batch_size (e-mails of one pass) 20, max_attempts
// (tries of one e-mail) 5, retry_delay (seconds before an e-mail that failed is tried again)
// 300, pass_seconds (no new e-mail is started after them, well within PHP's usual 30 s) 15.
// The password is handed to the mailer only: never logged, never answered.
final class MailSettings
{
    const OPTIONAL = ['timeout' => 10, 'batch_size' => 20, 'max_attempts' => 5, 'retry_delay' => 300, 'pass_seconds' => 15];

    private $values;

    private function __construct(array $values)
    {
        $this->values = $values;
    }

    // The settings of the configuration's "mail" entry; an ApiError that says what is wrong
    // (never a value) when they are missing or unusable.
    public static function fromConfig($mail): self
    {
        if (!is_array($mail)) {
            throw self::invalid('no e-mail settings in the server configuration');
        }
        $transport = $mail['transport'] ?? null;
        if ($transport !== 'smtp' && $transport !== 'mail') {
            throw self::invalid('the e-mail transport is neither "smtp" nor "mail"');
        }
        $from = $mail['from'] ?? null;
        if (!is_string($from) || filter_var($from, FILTER_VALIDATE_EMAIL) === false) {
            throw self::invalid('the sender address of the e-mails is missing or invalid');
        }
        $values = ['transport' => $transport, 'from' => $from, 'from_name' => (string) ($mail['from_name'] ?? '')];
        foreach (self::OPTIONAL as $name => $default) {
            $value = $mail[$name] ?? $default;
            if (!is_int($value) || $value < ($name === 'retry_delay' ? 0 : 1)) {
                throw self::invalid("the e-mail setting $name is not a positive integer");
            }
            $values[$name] = $value;
        }
        if ($transport === 'smtp') {
            $host = $mail['host'] ?? null;
            $port = $mail['port'] ?? null;
            $secure = $mail['secure'] ?? '';
            $problem = self::smtpProblem($host, $port, $secure);
            if ($problem !== null) {
                throw self::invalid($problem);
            }
            $values += ['host' => $host, 'port' => $port, 'secure' => $secure,
                        'username' => (string) ($mail['username'] ?? ''), 'password' => (string) ($mail['password'] ?? '')];
        }
        return new self($values);
    }

    // What is wrong with an SMTP server's host, port and security ("" | "tls" | "ssl"), or null.
    public static function smtpProblem($host, $port, $secure): ?string
    {
        if (!is_string($host) || preg_match('/\A[A-Za-z0-9.:\[\]-]{1,255}\z/', $host) !== 1) {
            return 'the SMTP host is missing or invalid';
        }
        if (!is_int($port) || $port < 1 || $port > 65535) {
            return 'the SMTP port is missing or invalid';
        }
        if (!in_array($secure, ['', 'tls', 'ssl'], true)) {
            return 'the SMTP security is neither "", "tls" nor "ssl"';
        }
        return null;
    }

    public function isSmtp(): bool
    {
        return $this->values['transport'] === 'smtp';
    }

    public function value(string $name)
    {
        return $this->values[$name] ?? null;
    }

    // $text without the SMTP password (a mailer's error may quote what it was given).
    public function scrub(string $text): string
    {
        $password = (string) ($this->values['password'] ?? '');
        return $password === '' ? $text : str_replace($password, '***', $text);
    }

    private static function invalid(string $what): ApiError
    {
        return new ApiError(ApiError::SERVER_FILES, $what, 500);
    }
}
