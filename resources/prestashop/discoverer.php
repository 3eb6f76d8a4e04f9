<?php
// Lists the PrestaShop configuration files below the scan root (two folders above this one),
// for the program that uploaded this file. Every call must carry, in its POST body (never in
// the address, which the web server logs), the one-time token that the program writes beside
// it: "token.php" beside "discoverer.php", "token_X.php" beside "discoverer_X.php" (each
// discovery uploads both under a new random name). The token file is read as text, never run,
// so no opcode cache serves an old one. A token serves once: this script removes it when PHP
// may, or remembers it as used in PHP's temporary folder, and the program removes it with this
// file when its discovery ends. Until then this script refuses everyone once too old. At the
// end the program says so first: the marks of used tokens go, and the last token is left to
// the program, which removes it at once.
//
//   POST token=T&cmd=get_presta_installs
//   POST token=T&cmd=end                  the discovery is over: what it remembered goes
// JSON answers: {"success": bool, "data": paths or message}.

ini_set('html_errors', '0');
ini_set('display_errors', '0');
error_reporting(E_ALL);

const MAX_AGE_SECONDS = 900;
define('TOKEN_FILE', __DIR__ . '/token' . substr(basename(__FILE__, '.php'), strlen('discoverer')) . '.php');

// State files of the import's scripts ("tm_presta_...") older than this belong to scripts that
// refuse everyone anyway (ages and idle limits are shorter).
const STALE_STATE_SECONDS = 3600;

// The first folder PHP may write, where used tokens are remembered; null when there is none.
function stateFolder()
{
    // session.save_path may read "N;MODE;/path".
    $sessions = (string) ini_get('session.save_path');
    $semicolon = strrpos($sessions, ';');
    if ($semicolon !== false) {
        $sessions = substr($sessions, $semicolon + 1);
    }
    foreach ([sys_get_temp_dir(), (string) ini_get('upload_tmp_dir'), $sessions, __DIR__] as $dir) {
        if ($dir !== '' && @is_dir($dir) && @is_writable($dir)) {
            return rtrim($dir, '/\\');
        }
    }
    return null;
}

// The names of this script's marks of used tokens begin with this.
function usedTokenMarkPrefix()
{
    return 'tm_presta_used_' . substr(hash('sha256', __FILE__), 0, 32) . '_';
}

// Where a token that PHP can't remove is remembered as used.
function usedTokenMark($token)
{
    $folder = stateFolder();
    return $folder === null ? null : $folder . '/' . usedTokenMarkPrefix() . hash('sha256', $token);
}

// Removes the state files that scripts killed before their end left behind, and with `$own`
// this script's marks.
function sweepStates($own)
{
    $folder = stateFolder();
    $entries = $folder === null ? false : @scandir($folder);
    if ($entries === false) {
        return;
    }
    $prefix = usedTokenMarkPrefix();
    foreach ($entries as $entry) {
        if (strpos($entry, 'tm_presta_') !== 0) {
            continue;
        }
        $file = $folder . '/' . $entry;
        $time = @filemtime($file);
        $stale = $time !== false && time() - $time > STALE_STATE_SECONDS;
        if (($stale || ($own && strpos($entry, $prefix) === 0)) && @is_file($file)) {
            @unlink($file);
        }
    }
}

// The token written in the token file, which holds exactly <?php $token="hex";
function readToken()
{
    $text = @file_get_contents(TOKEN_FILE);
    return $text !== false && preg_match('/^<\?php \$token="([0-9a-f]{32,256})";$/D', $text, $match) ? $match[1] : null;
}

function answer($success, $data)
{
    global $token, $ending;
    // The token of the last call is left to the program, which removes it with this file.
    if ($token !== null && !@unlink(TOKEN_FILE) && !$ending) {
        $mark = usedTokenMark($token);
        if ($mark !== null) {
            @file_put_contents($mark, '1');
        }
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

$token = null;
$ending = false;
$uploaded = @filemtime(__FILE__);
if ($uploaded === false || time() - $uploaded > MAX_AGE_SECONDS) {
    fail('API Timeout');
}
clearstatcache();
$token = readToken();
$given = isset($_POST['token']) && is_string($_POST['token']) ? $_POST['token'] : null;
$usedMark = $token === null ? null : usedTokenMark($token);
if ($token === null || $given === null || !hash_equals($token, $given) || ($usedMark !== null && @is_file($usedMark))) {
    fail('Token');
}
if (!isset($_POST['cmd']) || !is_string($_POST['cmd'])) {
    fail('no cmd');
}
if ($_POST['cmd'] === 'end') {
    $ending = true;
    sweepStates(true);
    answer(true, []);
}
if ($_POST['cmd'] !== 'get_presta_installs') {
    fail('cmd not valid');
}
sweepStates(false);
chdir(__DIR__);
$found = [];
scanInstalls('../..', basename(__DIR__), $found);
answer(true, $found);
