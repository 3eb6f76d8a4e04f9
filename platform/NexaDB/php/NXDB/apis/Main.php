<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

use NXDB\auth\Authenticator;
use NXDB\Config;
use NXDB\db\FrameworkSchema;
use NXDB\sync\DataExchange;

// The web service behind "api_app.php".
//
// A request is a POST whose body is a JSON object {"class": ..., "action": ..., "parameters":
// {...}} of at most max_body_bytes bytes for a request of a live session, and of at most
// MAX_UNSIGNED_BODY_BYTES without one (only logging in and the first install are answered
// then): a larger body is refused unread. A signed request's signature is checked over the raw
// body before anything of it is decoded. The answer is a JSON object with "code" (0, or one of
// the desktop's server error codes: ApiError), "request_id" (also in the server's log for an
// error), and "result" on success or "message" on error. A body whose JSON holds more lists,
// objects or values than MAX_CONTAINERS and MAX_ELEMENTS is refused (413) before it is decoded,
// signed or not. A database that can't be reached is answered 503 with its own code
// (ApiError::DATABASE_UNAVAILABLE), whichever action asked for it, the login included.
//
// The framework's own actions, class "Auth":
//   "install" {"password", "install_token"}  creates the framework's tables and sets the admin
//       password; before the first install it needs the install_token of the configuration
//       (written there with the uploaded files, so only the installer knows it), afterwards a
//       signed request (see Authenticator);
//   "login" {"password"}  answers {"session", "key", "expires_in"}.
// class "Updater" (HandlerUpdater): the storefront's pause switch and the update lock; class
// "SyncData" (NXDB\sync\DataExchange): the data exchange with the desktop; class "FileSync"
// (HandlerFileSync): the synchronised files; and class "ServerFiles" (HandlerServerFiles): what
// the host holds of the shop's server files. The configuration file is written by the desktop
// over FTP only, never by this server.
// Every other class and action, the program's own (App\apis\HandlerApp) included, needs a signed
// request. An unknown class or action is refused only after the authentication, so that an
// unauthenticated client learns nothing of what exists.
final class Main
{
    const CLASS_AUTH = 'Auth';
    const ACTION_INSTALL = 'install';
    const ACTION_LOGIN = 'login';
    // Largest body of a request without a session: a login or the first install.
    const MAX_UNSIGNED_BODY_BYTES = 16384;
    const JSON_FLAGS = JSON_UNESCAPED_SLASHES | JSON_UNESCAPED_UNICODE;
    // Most lists and objects, and most values in all, of a request's body: a batch of the
    // largest size the exchange takes (5,000 rows, a list each, or an object with two more in
    // the listed form) of up to a hundred columns stays well under them.
    const MAX_CONTAINERS = 100000;
    const MAX_ELEMENTS = 1000000;

    private $config;
    private $handlers;
    private $fileSync;
    private $clock;
    private $connect;
    private $database;

    // $connect: returns the shop's database (opened only for a request that needs it); $webRoot:
    // the shop's web folder, whose synchronised files HandlerFileSync serves and whose server
    // files HandlerServerFiles tells (none without it).
    public function __construct(Config $config, Handler $application, callable $clock, callable $connect,
                                ?string $webRoot = null)
    {
        $this->config = $config;
        $this->handlers = $application->actions();
        unset($this->handlers[self::CLASS_AUTH]);
        $this->handlers = (new HandlerUpdater())->actions() + $this->handlers;
        $exchange = new DataExchange([$config, 'tablePrefix'], [$config->integer('max_removal_records'),
                                                                $config->integer('max_batch_answers')]);
        $this->handlers = $exchange->actions() + $this->handlers;
        if ($webRoot !== null) {
            $this->fileSync = new HandlerFileSync($webRoot, $config);
            $this->handlers = $this->fileSync->actions() + $this->handlers;
            $this->handlers = (new HandlerServerFiles($webRoot))->actions() + $this->handlers;
        }
        $this->clock = $clock;
        $this->connect = $connect;
    }

    public static function run(Handler $application): void
    {
        ini_set('display_errors', '0');
        try {
            $config = Config::load(NXDB_CONFIG_FILE);
        } catch (\Throwable $e) {
            $requestId = self::newRequestId();
            error_log("nxdb api $requestId: " . $e->getMessage());
            self::send(500, self::errorAnswer(new ApiError(ApiError::SERVER_FILES, 'server configuration missing', 500), $requestId));
            return;
        }
        $main = new self($config, $application, 'time', [$config, 'connect'], NXDB_WEB_ROOT);
        if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
            self::send(405, self::errorAnswer(ApiError::badRequest('only POST requests are answered', 405), self::newRequestId()));
            return;
        }
        $headers = self::requestHeaders();
        $reply = $main->handle(self::readBody($main->bodyLimit($headers)), $headers, (string) ($_SERVER['REMOTE_ADDR'] ?? ''));
        self::send($reply[0], $reply[1], $reply[2] ?? null);
    }

    // The largest body read for a request with these headers: max_body_bytes for a live
    // session, MAX_UNSIGNED_BODY_BYTES otherwise.
    public function bodyLimit(array $headers): int
    {
        $limit = $this->config->integer('max_body_bytes');
        return self::isSigned($headers) && $this->isLiveSession($headers) ? $limit : min($limit, self::MAX_UNSIGNED_BODY_BYTES);
    }

    /**
     * Answers one request: $body is null when it was over the size limit (bodyLimit), $headers
     * have lower-case names. Returns [HTTP status, answer], and for a success the answer's JSON
     * text as well (a large result is written once).
     */
    public function handle(?string $body, array $headers, string $client): array
    {
        $requestId = self::newRequestId();
        $what = '';
        try {
            $signed = self::isSigned($headers);
            if ($body === null || (!$signed && strlen($body) > self::MAX_UNSIGNED_BODY_BYTES)) {
                // A session that expired meanwhile is told so: its client logs in again.
                if ($signed && !$this->isLiveSession($headers)) {
                    throw ApiError::authentication();
                }
                throw ApiError::badRequest('the request is too large', 413);
            }
            $database = null;
            $session = null;
            if ($signed) {
                $database = $this->database();
                $session = $this->authenticator($database)->verify($headers, $body);
            }
            self::checkElementCount($body);
            $request = json_decode($body, true, 64);
            if (!is_array($request) || !self::isName($request['class'] ?? null) || !self::isName($request['action'] ?? null)
                || !is_array($request['parameters'] ?? [])) {
                throw ApiError::badRequest('the request is not a JSON object with a class, an action and parameters');
            }
            $what = $request['class'] . '/' . $request['action'];
            $result = $this->dispatch($request['class'], $request['action'], $request['parameters'] ?? [], $database, $session,
                                      $client, $requestId);
            $answer = ['code' => 0, 'request_id' => $requestId, 'result' => $result];
            $text = json_encode($answer, self::JSON_FLAGS);
            if ($text === false) {
                throw new \UnexpectedValueException('the result cannot be written as JSON');
            }
            return [200, $answer, $text];
        } catch (ApiError $e) {
            if ($e->getCode() !== ApiError::AUTHENTICATION) {
                error_log("nxdb api $requestId $what: " . $e->getMessage());
            }
            return [$e->httpStatus(), self::errorAnswer($e, $requestId)];
        } catch (\Throwable $e) {
            error_log("nxdb api $requestId $what: " . get_class($e) . ': ' . $e->getMessage());
            if (ApiError::isDatabaseUnavailable($e)) {
                $error = ApiError::databaseUnavailable();
                return [$error->httpStatus(), self::errorAnswer($error, $requestId)];
            }
            return [500, self::errorAnswer(new ApiError(ApiError::COMMUNICATION, 'internal error', 500), $requestId)];
        }
    }

    // $session: the id of the verified session of a signed request (null for an unsigned one,
    // and then $database too).
    private function dispatch(string $class, string $action, array $parameters, ?\PDO $database, ?string $session,
                              string $client, string $requestId): array
    {
        if ($session === null) {
            $database = $this->database();
            $authenticator = $this->authenticator($database);
            if ($class === self::CLASS_AUTH && $action === self::ACTION_LOGIN) {
                return $authenticator->login($parameters['password'] ?? null, $client);
            }
            if ($class !== self::CLASS_AUTH || $action !== self::ACTION_INSTALL || FrameworkSchema::isInstalled($database)) {
                throw ApiError::authentication();
            }
            $token = $parameters['install_token'] ?? null;
            $expected = $this->installToken();
            if ($expected === null || !is_string($token) || !hash_equals($expected, $token)) {
                throw ApiError::authentication();
            }
            FrameworkSchema::create($database);
            $authenticator->setPassword($parameters['password'] ?? null, false);
            $this->protectUploadFolders();
            return ['installed' => true];
        }
        if ($class === self::CLASS_AUTH && $action === self::ACTION_LOGIN) {
            return $this->authenticator($database)->login($parameters['password'] ?? null, $client);
        }
        if ($class === self::CLASS_AUTH && $action === self::ACTION_INSTALL) {
            FrameworkSchema::create($database);
            $this->authenticator($database)->setPassword($parameters['password'] ?? null, true);
            $this->protectUploadFolders();
            return ['installed' => true];
        }
        $run = $this->handlers[$class][$action] ?? null;
        if (!is_callable($run)) {
            throw ApiError::badRequest("unknown action $class/$action", 404);
        }
        $result = call_user_func($run, $parameters, new RequestContext($database, $session, $requestId));
        return is_array($result) ? $result : [];
    }

    // The shop's database, opened once per request; a database that does not answer is told
    // as such (ApiError::databaseUnavailable), never as an internal error.
    private function database(): \PDO
    {
        if ($this->database === null) {
            try {
                $this->database = call_user_func($this->connect);
            } catch (\PDOException $e) {
                if (ApiError::isDatabaseUnavailable($e)) {
                    error_log('nxdb api: ' . $e->getMessage());
                    throw ApiError::databaseUnavailable();
                }
                throw $e;
            }
        }
        return $this->database;
    }

    // Refuses (413) a body whose JSON would decode into more values than a request needs: PHP
    // takes some hundred bytes for each list or object it decodes (8 MB of "[0]," would take
    // far more memory than a request may), a few dozen for each other value. The count is made
    // on the text (its brackets and separators, strings included: an over-estimate) before
    // anything is decoded.
    private static function checkElementCount(string $body): void
    {
        $containers = substr_count($body, '[') + substr_count($body, '{');
        if ($containers > self::MAX_CONTAINERS || $containers + substr_count($body, ',') > self::MAX_ELEMENTS) {
            throw ApiError::badRequest('the request holds too many values', 413);
        }
    }

    private function authenticator(\PDO $database): Authenticator
    {
        return new Authenticator($database, $this->config, $this->clock);
    }

    // Whether the session header of the request names a live session (its signature unchecked).
    private function isLiveSession(array $headers): bool
    {
        try {
            return $this->authenticator($this->database())->isLive($headers[Authenticator::HEADER_SESSION] ?? '');
        } catch (\Throwable $e) {
            return false; // no database, or not installed yet
        }
    }

    private static function isSigned(array $headers): bool
    {
        return ($headers[Authenticator::HEADER_SESSION] ?? '') !== '';
    }

    private function protectUploadFolders(): void
    {
        if ($this->fileSync !== null) {
            $this->fileSync->protectFolders(true);
        }
    }

    private function installToken(): ?string
    {
        $token = $this->config->value('install_token');
        return is_string($token) && strlen($token) >= 32 ? $token : null;
    }

    private static function isName($value): bool
    {
        return is_string($value) && preg_match('/\A[A-Za-z][A-Za-z0-9_]{0,63}\z/', $value) === 1;
    }

    private static function errorAnswer(ApiError $error, string $requestId): array
    {
        return ['code' => $error->getCode(), 'request_id' => $requestId, 'message' => $error->getMessage()] + $error->extra();
    }

    private static function newRequestId(): string
    {
        return bin2hex(random_bytes(8));
    }

    // The body, or null when it is over $limit bytes (read no further than that).
    private static function readBody(int $limit): ?string
    {
        $length = $_SERVER['CONTENT_LENGTH'] ?? '';
        if (is_numeric($length) && (int) $length > $limit) {
            return null;
        }
        $input = fopen('php://input', 'rb');
        $body = $input === false ? '' : (string) stream_get_contents($input, $limit + 1);
        return strlen($body) > $limit ? null : $body;
    }

    private static function requestHeaders(): array
    {
        $headers = [];
        foreach ($_SERVER as $name => $value) {
            if (is_string($name) && strncmp($name, 'HTTP_', 5) === 0 && is_string($value)) {
                $headers[strtolower(str_replace('_', '-', substr($name, 5)))] = $value;
            }
        }
        return $headers;
    }

    // $text: the answer's JSON text when it is written already.
    private static function send(int $status, array $answer, ?string $text = null): void
    {
        http_response_code($status);
        header('Content-Type: application/json; charset=utf-8');
        header('Cache-Control: no-store');
        echo $text ?? json_encode($answer, self::JSON_FLAGS);
    }
}
