<?php
namespace App\Mail;

defined('NXDB_LOADED') || exit;

use NXDB\apis\ApiError;
use NXDB\db\FrameworkSchema;
use PHPMailer\PHPMailer\Exception as MailerException;
use PHPMailer\PHPMailer\PHPMailer;

// The shop's e-mails waiting to be sent (table nxdb_email_pool, created by the install), sent in
// passes of bounded size through PHPMailer (app/PHPLibs) as MailSettings say.
//
// A pass takes at most batch_size e-mails that may be tried now (fewest tries first, then the
// oldest), each claimed by a conditional update so that two passes at once never send the same
// e-mail, and starts no new one after pass_seconds. A sent e-mail leaves the pool. A failed one
// stays with its error (the SMTP password scrubbed out), its tries counted: it is tried again,
// retry_delay seconds later at the soonest, until max_attempts tries; then it stays in the pool
// as failed and is no longer pending. An e-mail whose recipient is not an address fails for
// good at once. A try is counted when the e-mail is claimed: a pass that dies half-way leaves
// the e-mail it held claimed for LOCK_SECONDS, with that try used.
final class EmailPool
{
    const TABLE = FrameworkSchema::EMAIL_POOL;
    const LOCK_SECONDS = 600;
    const MAX_ERROR_LENGTH = 1000;

    private $database;
    private $clock;

    // $clock: returns the time in seconds.
    public function __construct(\PDO $database, callable $clock)
    {
        $this->database = $database;
        $this->clock = $clock;
    }

    // Puts an e-mail in the pool; answers its id.
    public function add(string $recipient, string $subject, string $body, bool $isHtml = false): string
    {
        $id = bin2hex(random_bytes(16));
        $this->database->prepare('INSERT INTO ' . self::TABLE . ' (id, recipient, subject, body, is_html, created_at, attempts, '
                                 . "last_attempt_at, last_error, locked_until) VALUES (?, ?, ?, ?, ?, ?, 0, 0, '', 0)")
            ->execute([$id, $recipient, $subject, $body, $isHtml ? 1 : 0, $this->now()]);
        return $id;
    }

    /**
     * One pass. $settings returns the MailSettings; it is called only when the pool is not empty.
     * Answers the web service's counts: traited_emails (tried in this pass),
     * successfully_mail_sent (sent in this pass) and pendind_emails (still to send after it).
     */
    public function sendPass(callable $settings): array
    {
        $counts = ['traited_emails' => 0, 'successfully_mail_sent' => 0, 'pendind_emails' => 0];
        if (!$this->hasTable()) {
            return $counts;
        }
        if ((int) $this->database->query('SELECT COUNT(*) FROM ' . self::TABLE)->fetchColumn() === 0) {
            return $counts;
        }
        $mailSettings = call_user_func($settings);
        $started = microtime(true);
        $due = $this->dueIds($mailSettings);
        $mailer = $due ? self::mailer($mailSettings) : null;
        foreach ($due as $id) {
            if (microtime(true) - $started >= $mailSettings->value('pass_seconds')) {
                break;
            }
            $mail = $this->claim($id, $mailSettings);
            if ($mail === null) {
                continue;
            }
            $counts['traited_emails']++;
            $error = self::send($mailer, $mailSettings, $mail);
            if ($error === null) {
                $this->database->prepare('DELETE FROM ' . self::TABLE . ' WHERE id = ?')->execute([$id]);
                $counts['successfully_mail_sent']++;
            } else {
                $this->recordFailure($mail, $error, $mailSettings);
            }
        }
        if ($mailer !== null) {
            $mailer->smtpClose();
        }
        $counts['pendind_emails'] = $this->pendingCount($mailSettings->value('max_attempts'));
        return $counts;
    }

    // Ids of the e-mails that may be tried now, in sending order.
    private function dueIds(MailSettings $mailSettings): array
    {
        $now = $this->now();
        $statement = $this->database->prepare(
            'SELECT id FROM ' . self::TABLE . ' WHERE attempts < ? AND locked_until <= ? AND (attempts = 0 OR last_attempt_at <= ?) '
            . 'ORDER BY attempts, created_at, id LIMIT ' . (int) $mailSettings->value('batch_size'));
        $statement->execute([$mailSettings->value('max_attempts'), $now, $now - $mailSettings->value('retry_delay')]);
        return $statement->fetchAll(\PDO::FETCH_COLUMN);
    }

    // The e-mail, now held by this pass and its try counted (so that a pass that dies while
    // sending it uses a try too); null when another pass took it first.
    private function claim(string $id, MailSettings $settings): ?array
    {
        $now = $this->now();
        $update = $this->database->prepare('UPDATE ' . self::TABLE . ' SET locked_until = ?, attempts = attempts + 1, '
                                           . 'last_attempt_at = ? WHERE id = ? AND locked_until <= ? AND attempts < ?');
        $update->execute([$now + self::LOCK_SECONDS, $now, $id, $now, $settings->value('max_attempts')]);
        if ($update->rowCount() !== 1) {
            return null;
        }
        $select = $this->database->prepare('SELECT id, recipient, subject, body, is_html, attempts FROM ' . self::TABLE . ' WHERE id = ?');
        $select->execute([$id]);
        $mail = $select->fetch(\PDO::FETCH_ASSOC);
        return $mail === false ? null : $mail;
    }

    private function recordFailure(array $mail, string $error, MailSettings $settings): void
    {
        $attempts = (int) $mail['attempts'];
        if (!PHPMailer::validateAddress((string) $mail['recipient'])) {
            $attempts = max($attempts, (int) $settings->value('max_attempts'));
        }
        $error = $settings->scrub($error);
        if (strlen($error) > self::MAX_ERROR_LENGTH) {
            // Cut on a character boundary (no mbstring on every host).
            $error = preg_replace('/[\x80-\xBF]*[\xC0-\xFF]?\z/', '', substr($error, 0, self::MAX_ERROR_LENGTH));
        }
        $this->database->prepare('UPDATE ' . self::TABLE . ' SET attempts = ?, last_error = ?, locked_until = 0 WHERE id = ?')
            ->execute([$attempts, $error, $mail['id']]);
    }

    // E-mails still to send: those with tries left.
    private function pendingCount(int $maxAttempts): int
    {
        $statement = $this->database->prepare('SELECT COUNT(*) FROM ' . self::TABLE . ' WHERE attempts < ?');
        $statement->execute([$maxAttempts]);
        return (int) $statement->fetchColumn();
    }

    private function hasTable(): bool
    {
        try {
            $this->database->query('SELECT COUNT(*) FROM ' . self::TABLE . ' WHERE 1 = 0');
        } catch (\PDOException $e) {
            return false;
        }
        return true;
    }

    private function now(): int
    {
        return (int) call_user_func($this->clock);
    }

    private static function mailer(MailSettings $settings): PHPMailer
    {
        $libraries = dirname(__DIR__) . '/PHPLibs/autoload.php';
        if (!is_file($libraries) || !is_file(dirname(__DIR__) . '/PHPLibs/PHPMailer/src/PHPMailer.php')) {
            throw new ApiError(ApiError::SERVER_FILES, 'the mailer library (app/PHPLibs) is missing', 500);
        }
        require_once $libraries;
        $mailer = new PHPMailer(true);
        $mailer->CharSet = PHPMailer::CHARSET_UTF8;
        $mailer->SMTPDebug = 0;
        if ($settings->isSmtp()) {
            $mailer->isSMTP();
            $mailer->Host = $settings->value('host');
            $mailer->Port = $settings->value('port');
            $mailer->Timeout = $settings->value('timeout');
            $mailer->SMTPKeepAlive = true;
            $secure = $settings->value('secure');
            $mailer->SMTPSecure = $secure === 'ssl' ? PHPMailer::ENCRYPTION_SMTPS : ($secure === 'tls' ? PHPMailer::ENCRYPTION_STARTTLS : '');
            $mailer->SMTPAuth = $settings->value('username') !== '';
            $mailer->Username = $settings->value('username');
            $mailer->Password = $settings->value('password');
        } else {
            $mailer->isMail();
        }
        return $mailer;
    }

    // Null once sent, else the reason.
    private static function send(PHPMailer $mailer, MailSettings $settings, array $mail): ?string
    {
        try {
            $mailer->clearAllRecipients();
            $mailer->clearReplyTos();
            $mailer->setFrom($settings->value('from'), $settings->value('from_name'));
            if (!PHPMailer::validateAddress((string) $mail['recipient'])) {
                return 'invalid recipient address';
            }
            $mailer->addAddress((string) $mail['recipient']);
            $mailer->Subject = (string) $mail['subject'];
            $mailer->isHTML((int) $mail['is_html'] !== 0);
            $mailer->Body = (string) $mail['body'];
            $mailer->AltBody = (int) $mail['is_html'] !== 0 ? trim(strip_tags((string) $mail['body'])) : '';
            $mailer->send();
            return null;
        } catch (MailerException $e) {
            // A broken connection is opened again for the next e-mail.
            $mailer->smtpClose();
            return $e->getMessage() !== '' ? $e->getMessage() : $mailer->ErrorInfo;
        }
    }
}
