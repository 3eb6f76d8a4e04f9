<?php
namespace App\apis;

defined('NXDB_LOADED') || exit;

use NXDB\apis\Handler;

// The program's own web-service actions (behind "api_app.php"); the framework's (Auth,
// Updater) are NXDB\apis\Main's. None yet.
final class HandlerApp extends Handler
{
    public function actions(): array
    {
        return [];
    }
}
