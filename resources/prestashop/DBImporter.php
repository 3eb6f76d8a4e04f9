<?php
// Read-only access to the catalogue tables of one PrestaShop shop, for the program that
// uploaded this file. Filled in by the program before upload: the shop's database connection,
// the installation folder, the idle limit, the deadline and a random token that every call must
// carry in its POST body (never in the address, which the web server logs). Each import uploads
// this file under a new random name, so that no opcode cache can serve an earlier upload. The
// program removes this file when its import ends, after telling it so; from then on, once left
// idle too long, and in any case past its deadline (or its life since upload, on the host's
// clock), it refuses everyone, whatever a state file says.
//
//   POST token=T&cmd=sql&table=product_lang&prefix=ps_&offset=0&limit=500   rows as JSON
//   POST token=T&cmd=img&path=img/p/1/2/12.jpg                              one product image
//   POST token=T&cmd=end                                                    the import is over
// JSON answers: {"success": bool, "data": rows or message}; a refusal for time also gives the
// host's clock ("time"), so that a program whose clock is off uploads a copy that lives.

ini_set('html_errors', '0');
ini_set('display_errors', '0');
error_reporting(E_ALL);

const REQUESTER_TOKEN = $$TOKEN$$;
const SQL_HOST = $$SQL_HOST$$;
const SQL_PORT = $$SQL_PORT$$;
const SQL_DATABASE = $$SQL_DATABASE$$;
const SQL_USER = $$SQL_USER$$;
const SQL_PWD = $$SQL_PWD$$;
// The installation's folder below the scan root ("" at the root).
const INSTALL_FOLDER = $$INSTALL_FOLDER$$;

const MAX_IDLE_SECONDS = $$MAX_IDLE_SECONDS$$;
// The last second this copy serves (Unix time), and its life counted from its upload.
const DEADLINE = $$DEADLINE$$;
const MAX_LIFE_SECONDS = $$MAX_LIFE_SECONDS$$;
const MAX_LIMIT = 10000;
// The tables the import reads, each with the columns that order its pages.
const READABLE_TABLES = [
    'lang' => ['id_lang'],
    'attribute_group' => ['id_attribute_group'],
    'attribute_group_lang' => ['id_attribute_group', 'id_lang'],
    'attribute' => ['id_attribute'],
    'attribute_lang' => ['id_attribute', 'id_lang'],
    'feature' => ['id_feature'],
    'feature_lang' => ['id_feature', 'id_lang'],
    'feature_value' => ['id_feature_value'],
    'feature_value_lang' => ['id_feature_value', 'id_lang'],
    'feature_product' => ['id_feature', 'id_product', 'id_feature_value'],
    'category' => ['id_category'],
    'category_lang' => ['id_category', 'id_shop', 'id_lang'],
    'category_product' => ['id_category', 'id_product'],
    'product' => ['id_product'],
    'product_lang' => ['id_product', 'id_shop', 'id_lang'],
    'product_attribute' => ['id_product_attribute'],
    'stock_available' => ['id_stock_available'],
    'product_attribute_combination' => ['id_attribute', 'id_product_attribute'],
    'product_attribute_image' => ['id_product_attribute', 'id_image'],
    'image' => ['id_image'],
    'configuration' => ['id_configuration'],
];
// Tables of which only some rows are served: the shop's configuration holds secrets of its
// modules, the import needs two settings of it.
const TABLE_FILTERS = [
    'configuration' => "`name` IN ('PS_LANG_DEFAULT', 'PS_STOCK_MANAGEMENT')",
];

function answer($success, $data, $extra = [])
{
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

function param($name)
{
    return isset($_POST[$name]) && is_string($_POST[$name]) ? $_POST[$name] : null;
}

function isWholeNumber($text)
{
    return $text !== null && $text !== '' && strlen($text) <= 9 && ctype_digit($text);
}

// State files of the import's scripts ("tm_presta_...") older than this belong to scripts that
// refuse everyone anyway (idle limits and lives are shorter): without its file, a script counts
// from its upload, which is earlier still. An end mark ("tm_presta_end_...") holds the deadline
// of its script and goes once that has passed, not before.
const STALE_STATE_SECONDS = 3600;
const END_MARK_PREFIX = 'tm_presta_end_';

// The first folder PHP may write where the script's state files go (one holding `$name`
// already, else a writable one); null when there is none.
function stateFolderFor($name)
{
    // session.save_path may read "N;MODE;/path".
    $sessions = (string) ini_get('session.save_path');
    $semicolon = strrpos($sessions, ';');
    if ($semicolon !== false) {
        $sessions = substr($sessions, $semicolon + 1);
    }
    foreach ([sys_get_temp_dir(), (string) ini_get('upload_tmp_dir'), $sessions, __DIR__] as $dir) {
        if ($dir === '' || !@is_dir($dir)) {
            continue;
        }
        $dir = rtrim($dir, '/\\');
        if (@is_file($dir . '/' . $name) || @is_writable($dir)) {
            return $dir;
        }
    }
    return null;
}

// The time of the last call, kept in a file named after this script's token in the first
// folder PHP may write: the uploaded file belongs to the FTP account on many hosts, so PHP can't
// renew its time. Null when no folder is writable; the idle time then counts from the upload.
function stateFile($prefix)
{
    $name = $prefix . hash('sha256', REQUESTER_TOKEN);
    $dir = stateFolderFor($name);
    return $dir === null ? null : $dir . '/' . $name;
}

// Removes the state files that scripts killed or expired before their end left in `$dir`, and
// the end marks whose deadline has passed.
function sweepStaleStates($dir)
{
    $entries = @scandir($dir);
    if ($entries === false) {
        return;
    }
    foreach ($entries as $entry) {
        if (strpos($entry, 'tm_presta_') !== 0) {
            continue;
        }
        $file = $dir . '/' . $entry;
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
        if ($stale) {
            @unlink($file);
        }
    }
}

$state = stateFile('tm_presta_');
$endMark = stateFile(END_MARK_PREFIX);
// The hard end: past the deadline set at upload, or past the life since the upload on the
// host's own clock, nothing serves; what this copy kept goes with the stale states.
$uploaded = @filemtime(__FILE__);
$deadline = $uploaded === false ? 0 : min(DEADLINE, $uploaded + MAX_LIFE_SECONDS);
if (time() > $deadline) {
    if ($state !== null) {
        @unlink($state);
        sweepStaleStates(dirname($state));
    }
    answer(false, 'API Timeout', ['time' => time()]);
}
// Idle too long: only authorised calls renew the time.
$stateText = $state !== null && @is_file($state) ? @file_get_contents($state) : false;
$lastCall = $stateText !== false && ctype_digit($stateText) ? (int) $stateText : $uploaded;
if (time() - $lastCall > MAX_IDLE_SECONDS) {
    answer(false, 'API Timeout', ['time' => time()]);
}
$token = param('token');
if (strlen(REQUESTER_TOKEN) < 32 || $token === null || !hash_equals(REQUESTER_TOKEN, $token)) {
    fail('Token');
}
// Told its end: every later call is refused, by this copy and by any copy of it.
if ($endMark !== null && @is_file($endMark)) {
    fail('Ended');
}

$cmd = param('cmd');
if ($cmd === null) {
    fail('cmd not set');
}

// The import is over: its end is marked until the deadline set at upload (a copy the host made
// later lives until then at most, whatever its own time), its state goes; the program then
// removes this file.
if ($cmd === 'end') {
    if ($endMark !== null) {
        @file_put_contents($endMark, (string) DEADLINE, LOCK_EX);
    }
    if ($state !== null && @is_file($state)) {
        @unlink($state);
    }
    if ($endMark !== null) {
        sweepStaleStates(dirname($endMark));
    }
    answer(true, []);
}

if ($state !== null) {
    // The first call of an upload clears what earlier ones left behind.
    if ($stateText === false) {
        sweepStaleStates(dirname($state));
    }
    @file_put_contents($state, (string) time(), LOCK_EX);
}

if ($cmd === 'sql') {
    $table = param('table');
    $prefix = param('prefix');
    $offset = param('offset');
    $limit = param('limit');
    if ($table === null || $prefix === null || $offset === null || $limit === null) {
        fail('sql params not set');
    }
    if (!array_key_exists($table, READABLE_TABLES)) {
        fail('table not allowed');
    }
    if (!preg_match('/^[A-Za-z0-9_]{0,64}$/', $prefix)) {
        fail('prefix not valid');
    }
    if (!isWholeNumber($offset) || !isWholeNumber($limit) || (int) $limit < 1 || (int) $limit > MAX_LIMIT) {
        fail('offset or limit not valid');
    }
    if (!extension_loaded('pdo_mysql')) {
        fail('ko - PDO extension not activated');
    }
    // utf8mb4 first, so that 4-byte characters come through; utf8 for servers older than it.
    $pdo = null;
    foreach (['utf8mb4', 'utf8'] as $charset) {
        try {
            $pdo = new PDO('mysql:host=' . SQL_HOST . ';port=' . SQL_PORT . ';dbname=' . SQL_DATABASE . ';charset=' . $charset,
                           SQL_USER, SQL_PWD, [
                               PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
                               // Every value as text, ids included (PHP 8.1 gives integers otherwise).
                               PDO::ATTR_STRINGIFY_FETCHES => true,
                               PDO::ATTR_EMULATE_PREPARES => true,
                           ]);
            break;
        } catch (Exception $e) {
            if (stripos($e->getMessage(), 'character set') === false) {
                break;
            }
        }
    }
    if ($pdo === null) {
        fail('Database connection failed');
    }
    $order = '`' . implode('`, `', READABLE_TABLES[$table]) . '`';
    $where = isset(TABLE_FILTERS[$table]) ? ' WHERE ' . TABLE_FILTERS[$table] : '';
    $statement = 'SELECT * FROM `' . $prefix . $table . '`' . $where . ' ORDER BY ' . $order
        . ' LIMIT ' . (int) $offset . ', ' . (int) $limit;
    try {
        $rows = $pdo->query($statement)->fetchAll(PDO::FETCH_ASSOC);
    } catch (Exception $e) {
        fail('Wrong request: the table ' . $table . ' can\'t be read');
    }
    answer(true, $rows);
}

if ($cmd === 'img') {
    $path = param('path');
    if ($path === null) {
        fail('img params not set');
    }
    // Only the installation's own product images: a plain relative path below img/.
    if (!preg_match('#^img/(?:[A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\.(?:jpg|jpeg|png|gif|webp)$#', $path)) {
        fail('Wrong image path');
    }
    $installRoot = __DIR__ . '/../..' . (INSTALL_FOLDER === '' ? '' : '/' . INSTALL_FOLDER);
    $imageRoot = realpath($installRoot . '/img');
    $walk = $installRoot;
    foreach (explode('/', $path) as $part) {
        $walk .= '/' . $part;
        if (is_link($walk)) {
            fail('Wrong image path');
        }
    }
    $file = realpath($walk);
    if ($imageRoot === false || $file === false || strpos($file, $imageRoot . '/') !== 0 || !is_file($file)) {
        fail('Wrong image path');
    }
    $info = @getimagesize($file);
    $imageTypes = [IMAGETYPE_JPEG, IMAGETYPE_PNG, IMAGETYPE_GIF, defined('IMAGETYPE_WEBP') ? IMAGETYPE_WEBP : -1];
    if ($info === false || !in_array($info[2], $imageTypes, true)) {
        fail('Not an image');
    }
    header('Content-Type: application/octet-stream');
    header('Content-Transfer-Encoding: Binary');
    header('Content-disposition: attachment; filename="file.jpg"');
    header('Content-Length: ' . filesize($file));
    readfile($file);
    exit;
}

fail('cmd unknown!');
