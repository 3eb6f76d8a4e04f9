<?php
namespace App\Mail;

defined('NXDB_LOADED') || exit;

use NXDB\apis\ApiError;
use PHPMailer\PHPMailer\Exception as MailerException;
use PHPMailer\PHPMailer\PHPMailer;

// The merchant's test e-mail ("EmailTester" / "testMail"): one e-mail sent at once with the
// settings the desktop is editing, not through the pool.
//
// The web service runs it for a signed request only (NXDB\apis\Main), so only the shop's
// authenticated owner chooses the SMTP host; the addresses and the host are checked as the
// configuration's are, and nothing is sent when one is refused. The SMTP password goes to the
// mailer only: scrubbed from every error, never logged, never answered.
//
// Parameters: mail_shop (sender), mail_to, isSMTP, host, has_auth, username, pass, port,
// secure_proto ("" | "tls" | "ssl"), subject, body. Answers {"sent": true}.
final class TestMail
{
    const TIMEOUT = 8; // below the desktop's 10 s
    const MAX_TEXT = 65536;

    private $delaySeconds;

    // $delaySeconds: a pause before sending; for the program's tests only (config key
    // "testing_mail_delay"), 0 otherwise.
    public function __construct(int $delaySeconds = 0)
    {
        $this->delaySeconds = max(0, $delaySeconds);
    }

    public function send(array $parameters): array
    {
        self::loadMailer();
        $password = is_string($parameters['pass'] ?? null) ? $parameters['pass'] : '';
        $from = self::address($parameters, 'mail_shop', 'the sender address is not valid');
        $to = self::address($parameters, 'mail_to', 'the recipient address is not valid');
        $subject = self::text($parameters, 'subject');
        $body = self::text($parameters, 'body');
        $mailer = self::mailer($parameters, $password);
        if ($this->delaySeconds > 0) {
            sleep($this->delaySeconds);
        }
        try {
            $mailer->setFrom($from);
            $mailer->addAddress($to);
            // One line: no header can be slipped in through the subject.
            $mailer->Subject = preg_replace('/[\r\n]+/', ' ', $subject);
            $mailer->Body = $body;
            $mailer->send();
        } catch (MailerException $e) {
            $mailer->smtpClose();
            $reason = $e->getMessage() !== '' ? $e->getMessage() : $mailer->ErrorInfo;
            throw new ApiError(ApiError::COMMUNICATION, self::scrub('the test e-mail was not sent: ' . $reason, $password), 502);
        }
        $mailer->smtpClose();
        return ['sent' => true];
    }

    private static function loadMailer(): void
    {
        $libraries = dirname(__DIR__) . '/PHPLibs/autoload.php';
        if (!is_file($libraries) || !is_file(dirname(__DIR__) . '/PHPLibs/PHPMailer/src/PHPMailer.php')) {
            throw new ApiError(ApiError::SERVER_FILES, 'the mailer library (app/PHPLibs) is missing', 500);
        }
        require_once $libraries;
    }

    private static function mailer(array $parameters, string $password): PHPMailer
    {
        $mailer = new PHPMailer(true);
        $mailer->CharSet = PHPMailer::CHARSET_UTF8;
        $mailer->SMTPDebug = 0;
        $mailer->isHTML(false);
        if (($parameters['isSMTP'] ?? false) !== true) {
            $mailer->isMail();
            return $mailer;
        }
        $host = $parameters['host'] ?? null;
        $port = $parameters['port'] ?? null;
        $secure = $parameters['secure_proto'] ?? '';
        $problem = MailSettings::smtpProblem($host, $port, $secure);
        if ($problem !== null) {
            throw ApiError::badRequest($problem);
        }
        $mailer->isSMTP();
        $mailer->Host = $host;
        $mailer->Port = $port;
        $mailer->Timeout = self::TIMEOUT;
        $mailer->SMTPSecure = $secure === 'ssl' ? PHPMailer::ENCRYPTION_SMTPS : ($secure === 'tls' ? PHPMailer::ENCRYPTION_STARTTLS : '');
        $mailer->SMTPAuth = ($parameters['has_auth'] ?? false) === true;
        if ($mailer->SMTPAuth) {
            $mailer->Username = is_string($parameters['username'] ?? null) ? $parameters['username'] : '';
            $mailer->Password = $password;
        }
        return $mailer;
    }

    private static function address(array $parameters, string $key, string $refusal): string
    {
        $address = $parameters[$key] ?? null;
        if (!is_string($address) || strlen($address) > 254 || !PHPMailer::validateAddress($address)) {
            throw ApiError::badRequest($refusal);
        }
        return $address;
    }

    private static function text(array $parameters, string $key): string
    {
        $text = $parameters[$key] ?? '';
        if (!is_string($text) || strlen($text) > self::MAX_TEXT) {
            throw ApiError::badRequest("the $key of the test e-mail is not a text");
        }
        return $text;
    }

    private static function scrub(string $text, string $password): string
    {
        return $password === '' ? $text : str_replace($password, '***', $text);
    }
}
