<?php
// Loader of the server half: included first by every entry file ("api_app.php", "shop_index.php").
//
// Classes are found by namespace, one class per file (PSR-4): NXDB\x\Y in NXDB/x/Y.php beside
// this file, App\x\Y in app/x/Y.php of the web folder (beside this file's folder). More folders
// can be added per prefix with NXDB\Autoload::addRoot() (the application's modules, the tests' own handlers).
//
// NXDB_LOADED marks a request that came in through an entry file: every other file of the server
// half stops at its first line without it, so that a file requested on its own does nothing.
// NXDB_CONFIG_FILE is the configuration (database credentials): config.php beside this file
// unless the entry defined another. NXDB_WEB_ROOT is the shop's web folder (where the synchronised
// files live): the folder above this file's.
defined('NXDB_LOADED') || define('NXDB_LOADED', true);
defined('NXDB_CONFIG_FILE') || define('NXDB_CONFIG_FILE', __DIR__ . '/config.php');
defined('NXDB_WEB_ROOT') || define('NXDB_WEB_ROOT', dirname(__DIR__));

require_once __DIR__ . '/NXDB/Autoload.php';

\NXDB\Autoload::addRoot('NXDB\\', __DIR__ . '/NXDB');
\NXDB\Autoload::addRoot('App\\', dirname(__DIR__) . '/app');
\NXDB\Autoload::register();
