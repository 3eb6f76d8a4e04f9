<?php
// Lists the PrestaShop configuration files below the scan root (two folders above this one),
// for the program that uploaded this file. Every call must carry the one-time token that the
// program writes beside it in token.php; the token is removed after each answer, and a token
// that can't be removed makes the answer a failure. The program removes this file when its
// discovery ends; until then it refuses to serve once left idle too long.
//
//   ?token=T&cmd=get_presta_installs
// JSON answers: {"success": bool, "data": paths or message}.

ini_set('html_errors', '0');
ini_set('display_errors', '0');
error_reporting(E_ALL);

const MAX_IDLE_SECONDS = 900;
const TOKEN_FILE = __DIR__ . '/token.php';

function answer($success, $data)
{
    clearstatcache();
    if (file_exists(TOKEN_FILE) && !@unlink(TOKEN_FILE)) {
        $success = false;
        $data = 'token.php could not be removed';
    }
    header('Content-Type: application/json; charset=utf-8');
    $flags = defined('JSON_INVALID_UTF8_SUBSTITUTE') ? JSON_INVALID_UTF8_SUBSTITUTE : 0;
    $json = json_encode(['success' => $success, 'data' => $data], $flags);
    if ($json === false) {
        $json = json_encode(['success' => false, 'data' => 'Answer not encodable']);
    }
    echo $json;
    exit;
}

function fail($message)
{
    answer(false, $message);
}

// Folders are scanned in listing order; the API folders of this program are skipped, and so
// are links (a link to a parent folder would loop).
function scanInstalls($dir, $skippedName, array &$found)
{
    if (!is_dir($dir)) {
        fail("$dir is not dir");
    }
    $entries = @scandir($dir);
    if ($entries === false) {
        return;
    }
    foreach ($entries as $entry) {
        if ($entry === '.' || $entry === '..') {
            continue;
        }
        $path = $dir . '/' . $entry;
        if (is_link($path)) {
            continue;
        }
        if (is_dir($path)) {
            if ($entry !== $skippedName) {
                scanInstalls($path, $skippedName, $found);
            }
            continue;
        }
        if (strpos($path, 'config/settings.inc.php') !== false) {
            $parameters = $dir . '/../app/config/parameters.php';
            $found[] = file_exists($parameters) ? $parameters : $path;
        }
    }
}

$modified = @filemtime(__FILE__);
if ($modified === false || time() - $modified > MAX_IDLE_SECONDS) {
    fail('API Timeout');
}
$token = null;
if (is_file(TOKEN_FILE)) {
    include TOKEN_FILE;
}
$given = isset($_GET['token']) && is_string($_GET['token']) ? $_GET['token'] : null;
if (!is_string($token) || strlen($token) < 32 || $given === null || !hash_equals($token, $given)) {
    fail('Token');
}
@touch(__FILE__);
if (!isset($_GET['cmd']) || !is_string($_GET['cmd'])) {
    fail('no cmd');
}
if ($_GET['cmd'] !== 'get_presta_installs') {
    fail('cmd not valid');
}
chdir(__DIR__);
$found = [];
scanInstalls('../..', basename(__DIR__), $found);
answer(true, $found);
