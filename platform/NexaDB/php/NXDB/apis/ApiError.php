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
