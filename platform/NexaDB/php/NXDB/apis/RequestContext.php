<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

// What an action may use of its request: the shop's database and the authenticated session.
final class RequestContext
{
    private $database;
    private $sessionId;
    private $requestId;

    public function __construct(\PDO $database, string $sessionId, string $requestId)
    {
        $this->database = $database;
        $this->sessionId = $sessionId;
        $this->requestId = $requestId;
    }

    public function database(): \PDO
    {
        return $this->database;
    }

    public function sessionId(): string
    {
        return $this->sessionId;
    }

    public function requestId(): string
    {
        return $this->requestId;
    }
}
