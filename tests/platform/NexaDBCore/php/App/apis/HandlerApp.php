<?php
namespace App\apis;

defined('NXDB_LOADED') || exit;

use NXDB\apis\Handler;

// The tests' application handlers: one action that answers its parameters, one that fails.
final class HandlerApp extends Handler
{
    public function actions(): array
    {
        return ['Shop' => [
            'echo' => function (array $parameters) {
                return ['echo' => $parameters];
            },
            'fail' => function () {
                throw new \RuntimeException('detail the client must not see');
            },
        ]];
    }
}
