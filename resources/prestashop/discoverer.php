<?php
// Lists the PrestaShop configuration files below the scan root (two folders above this one),
// for the program that uploaded this file. Every call must carry, in its POST body (never in
// the address, which the web server logs), the one-time token that the program writes beside
// it: "token.php" beside "discoverer.php", "token_X.php" beside "discoverer_X.php" (each
// discovery uploads both under a new random name, this file filled with its deadline). The
// token file is read as text, never run, so no opcode cache serves an old one. A token serves
// once: this script removes it when PHP may, or remembers it as used in PHP's temporary folder,
// and the program removes it with this file when its discovery ends. At the end the program
// says so first: from then on, and in any case past its deadline (or its life since upload, on
// the host's clock), this script refuses everyone; the marks of used tokens go, and the mark of
// its end goes once the deadline has passed.
//
//   POST token=T&cmd=get_presta_installs
//   POST token=T&cmd=end                  the discovery is over
// JSON answers: {"success": bool, "data": paths or message}; a refusal for time also gives the
// host's clock ("time").

ini_set('html_errors', '0');
ini_set('display_errors', '0');
error_reporting(E_ALL);

const MAX_AGE_SECONDS = $$MAX_AGE_SECONDS$$;
// The last second this copy serves (Unix time), set at upload.
const DEADLINE = $$DEADLINE$$;
define('TOKEN_FILE', __DIR__ . '/token' . substr(basename(__FILE__, '.php'), strlen('discoverer')) . '.php');

// State files of the import's scripts ("tm_presta_...") older than this belong to scripts that
// refuse everyone anyway (ages and idle limits are shorter). An end mark ("tm_presta_end_...")
// holds the deadline of its script and goes once that has passed, not before.
const STALE_STATE_SECONDS = 3600;
const END_MARK_PREFIX = 'tm_presta_end_';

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

// The mark of this script's end, found by any copy of it under the same name.
function endMark()
{
    $folder = stateFolder();
    return $folder === null ? null : $folder . '/' . END_MARK_PREFIX . hash('sha256', basename(__FILE__));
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
        if (!@is_file($file)) {
            continue;
        }
        $deadline = strpos($entry, END_MARK_PREFIX) === 0 ? @file_get_contents($file) : false;
        if ($deadline !== false && ctype_digit($deadline)) {
            $stale = time() > (int) $deadline;
        } else {
            $time = @filemtime($file);
            $stale = $time !== false && time() - $time > STALE_STATE_SECONDS;
        }
        if ($stale || ($own && strpos($entry, $prefix) === 0)) {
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

function answer($success, $data, $extra = [])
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
    $json = json_encode(['success' => $success, 'data' => $data] + $extra, $flags);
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
$deadline = $uploaded === false ? 0 : min(DEADLINE, $uploaded + MAX_AGE_SECONDS);
if (time() > $deadline) {
    sweepStates(false);
    answer(false, 'API Timeout', ['time' => time()]);
}
clearstatcache();
// Told its end: every later call is refused, whatever token it carries.
$endMark = endMark();
if ($endMark !== null && @is_file($endMark)) {
    fail('Ended');
}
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
    if ($endMark !== null) {
        @file_put_contents($endMark, (string) $deadline, LOCK_EX);
    }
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
