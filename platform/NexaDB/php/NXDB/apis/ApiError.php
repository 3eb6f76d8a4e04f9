<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

// An error answered to the client with its code (the desktop's server error codes) and an HTTP
// status. A handler throws it for a refusal the client should see; any other exception is
// answered as an internal error without its message.
class ApiError extends \RuntimeException
{
    const AUTHENTICATION = 1;
    const SERVER_FILES = 14;
    const COMMUNICATION = 15;
    // The shop's database did not answer (down, restarting, out of connections): nothing was
    // done, the request may be made again later.
    const DATABASE_UNAVAILABLE = 20;
    // A batch whose id another request is applying: answered by that one.
    const IN_PROGRESS = 21;
    // The project is behind the oldest change the shop still remembers: it joins the shop again.
    const JOIN_AGAIN = 22;

    private $httpStatus;
    private $extra;

    public function __construct(int $code, string $message, int $httpStatus = 400, array $extra = [])
    {
        parent::__construct($message, $code);
        $this->httpStatus = $httpStatus;
        $this->extra = $extra;
    }

    // One answer for every authentication failure, whatever its cause, so that a client learns
    // nothing of which check refused it; a throttled login says when it may try again.
    public static function authentication(int $retryAfter = 0): self
    {
        return new self(self::AUTHENTICATION, 'authentication failed', 401,
                        $retryAfter > 0 ? ['retry_after' => $retryAfter] : []);
    }

    public static function databaseUnavailable(): self
    {
        return new self(self::DATABASE_UNAVAILABLE, "the shop's database did not answer", 503);
    }

    // MariaDB's client errors for a server it can't reach or that went away mid-request (the
    // SQLSTATE of a refused connection is only "HY000").
    const CONNECTION_ERRORS = [1040, 1053, 1927, 2002, 2003, 2005, 2006, 2013];

    // Whether $e tells that the database can't be reached (rather than refusing a statement).
    public static function isDatabaseUnavailable(\Throwable $e): bool
    {
        if (!$e instanceof \PDOException) {
            return false;
        }
        $driverCode = $e->errorInfo[1] ?? null;
        if ($driverCode === null && preg_match('/SQLSTATE\[\w+\] \[(\d+)\]/', $e->getMessage(), $match) === 1) {
            $driverCode = (int) $match[1]; // a failed connection carries no errorInfo
        }
        return in_array($driverCode, self::CONNECTION_ERRORS, true) || $e->getCode() === '08S01';
    }

    public static function badRequest(string $message, int $httpStatus = 400): self
    {
        return new self(self::COMMUNICATION, $message, $httpStatus);
    }

    public function httpStatus(): int
    {
        return $this->httpStatus;
    }

    public function extra(): array
    {
        return $this->extra;
    }
}
