<?php
// The web service of the server half (NXDB\apis\Main) on a real database: request checks,
// install, login, signed requests (unauthenticated, stale, replayed, altered), throttling of
// wrong passwords, and one round trip through PHP's own HTTP server for the body limits and
// the headers. Run: php ServerApiTest.php (exit code 0 when every case passes, 77 to skip).
declare(strict_types=1);

require __DIR__ . '/../../../../platform/NexaDB/php/autoload.php';
require __DIR__ . '/ServerTestDatabase.php';
\NXDB\Autoload::addRoot('App\\', __DIR__ . '/App');

use App\apis\HandlerApp;
use NXDB\apis\Main;
use NXDB\auth\Authenticator;
use NXDB\Config;

const TOKEN = 'install-token-of-the-tests-0123456789';
const PASSWORD = 'correct horse';

$failures = 0;
function check(string $name, bool $passed, $got = null): void
{
    global $failures;
    if (!$passed) {
        $failures++;
        fwrite(STDERR, "FAIL $name" . ($got === null ? '' : ': got ' . json_encode($got)) . "\n");
    }
}

// [status, answer] of one request through Main::handle.
function call(Main $main, array $request, array $headers = [], string $client = '10.0.0.1'): array
{
    return $main->handle(json_encode($request), $headers, $client);
}

function signedHeaders(array $session, string $body, int $time, string $nonce): array
{
    return [
        Authenticator::HEADER_SESSION => $session['session'],
        Authenticator::HEADER_TIMESTAMP => (string) $time,
        Authenticator::HEADER_NONCE => $nonce,
        Authenticator::HEADER_SIGNATURE => Authenticator::signature($session['key'], (string) $time, $nonce, $body),
    ];
}

function isAuthError(array $reply): bool
{
    return $reply[0] === 401 && $reply[1]['code'] === 1 && !isset($reply[1]['result']);
}

$database = new ServerTestDatabase();
ini_set('error_log', $database->folder . '/php-error.log');
try {
    $now = 1700000000;
    $clock = function () use (&$now) {
        return $now;
    };
    $config = new Config(['database' => $database->databaseConfig(), 'install_token' => TOKEN]);
    $main = new Main($config, new HandlerApp(), $clock, [$config, 'connect']);

    // Bodies that are not a request: refused before the database is touched.
    $badBodies = ['not json', '', '"text"', '[]', '{"class":"Shop"}', '{"class":"Shop","action":"echo","parameters":"x"}',
                  '{"class":"Sh op","action":"echo"}', '{"class":"Shop","action":"../x"}', str_repeat('[', 100) . str_repeat(']', 100)];
    $offline = new Main($config, new HandlerApp(), $clock, function () {
        throw new \RuntimeException('no database for a bad request');
    });
    foreach ($badBodies as $body) {
        $reply = $offline->handle($body, [], '10.0.0.1');
        check('bad body ' . substr($body, 0, 40), $reply[0] === 400 && $reply[1]['code'] === 15, $reply);
    }
    $reply = $offline->handle(null, [], '10.0.0.1');
    check('oversized body', $reply[0] === 413 && $reply[1]['code'] === 15, $reply);

    // Nothing works before the install; the install needs the configuration's token.
    check('login before install', isAuthError(call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => PASSWORD]])));
    foreach ([null, '', 'wrong-token-wrong-token-wrong-token', TOKEN . 'x'] as $token) {
        $reply = call($main, ['class' => 'Auth', 'action' => 'install', 'parameters' => ['password' => PASSWORD, 'install_token' => $token]]);
        check('install with token ' . json_encode($token), isAuthError($reply), $reply);
    }
    $reply = call($main, ['class' => 'Auth', 'action' => 'install', 'parameters' => ['password' => 'short', 'install_token' => TOKEN]]);
    check('install with a short password', $reply[0] === 400 && $reply[1]['code'] === 15, $reply);
    $reply = call($main, ['class' => 'Auth', 'action' => 'install', 'parameters' => ['password' => PASSWORD, 'install_token' => TOKEN]]);
    check('install', $reply[0] === 200 && $reply[1]['result'] === ['installed' => true], $reply);
    $stored = $database->connect()->query('SELECT password_hash FROM nxdb_admin')->fetchAll(\PDO::FETCH_COLUMN);
    check('only a hash is stored', count($stored) === 1 && $stored[0] !== PASSWORD && password_verify(PASSWORD, $stored[0]), $stored);
    $reply = call($main, ['class' => 'Auth', 'action' => 'install', 'parameters' => ['password' => 'another password', 'install_token' => TOKEN]]);
    check('second install without authentication', isAuthError($reply), $reply);

    // Login, right and wrong.
    $reply = call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => 'wrong password']]);
    check('wrong password', isAuthError($reply), $reply);
    foreach ([null, 12345678, ['x']] as $password) {
        $reply = call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => $password]], [], '10.0.0.9');
        check('password of type ' . gettype($password), isAuthError($reply), $reply);
    }
    $reply = call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => PASSWORD]]);
    $session = $reply[1]['result'] ?? [];
    check('login', $reply[0] === 200 && preg_match('/\A[0-9a-f]{64}\z/', $session['session'] ?? '') === 1
          && preg_match('/\A[0-9a-f]{64}\z/', $session['key'] ?? '') === 1, $reply);

    // Signed requests.
    $echo = json_encode(['class' => 'Shop', 'action' => 'echo', 'parameters' => ['a' => 1]]);
    $headers = signedHeaders($session, $echo, $now, 'nonce-0000000001');
    $reply = $main->handle($echo, $headers, '10.0.0.1');
    check('signed request', $reply[0] === 200 && $reply[1]['result'] === ['echo' => ['a' => 1]], $reply);
    check('replayed request', isAuthError($main->handle($echo, $headers, '10.0.0.1')));
    check('unauthenticated request', isAuthError($main->handle($echo, [], '10.0.0.1')));
    $altered = json_encode(['class' => 'Shop', 'action' => 'echo', 'parameters' => ['a' => 2]]);
    check('altered body', isAuthError($main->handle($altered, signedHeaders($session, $echo, $now, 'nonce-0000000002'), '10.0.0.1')));
    check('stale request', isAuthError($main->handle($echo, signedHeaders($session, $echo, $now - 301, 'nonce-0000000003'), '10.0.0.1')));
    check('request from the future', isAuthError($main->handle($echo, signedHeaders($session, $echo, $now + 301, 'nonce-0000000004'), '10.0.0.1')));
    $forged = ['session' => $session['session'], 'key' => str_repeat('0', 64)];
    check('wrong key', isAuthError($main->handle($echo, signedHeaders($forged, $echo, $now, 'nonce-0000000005'), '10.0.0.1')));
    check('nonce too short', isAuthError($main->handle($echo, signedHeaders($session, $echo, $now, 'short'), '10.0.0.1')));
    $reply = $main->handle($echo, signedHeaders($session, $echo, $now - 200, 'nonce-0000000006'), '10.0.0.1');
    check('request within the window', $reply[0] === 200, $reply);

    // Without a session only a small body is read; a signature is checked before the body is decoded.
    $large = json_encode(['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => PASSWORD, 'pad' => str_repeat('a', 20000)]]);
    $unknownSession = ['session' => str_repeat('a', 64), 'key' => str_repeat('0', 64)];
    $reply = $main->handle($large, [], '10.0.0.5');
    check('large unsigned body', $reply[0] === 413 && $reply[1]['code'] === 15, $reply);
    check('body limits', $main->bodyLimit([]) === Main::MAX_UNSIGNED_BODY_BYTES
          && $main->bodyLimit(signedHeaders($unknownSession, '', $now, 'nonce-0000000012')) === Main::MAX_UNSIGNED_BODY_BYTES
          && $main->bodyLimit(signedHeaders($session, '', $now, 'nonce-0000000012')) === 8388608);
    check('oversized body of an unknown session', isAuthError($main->handle(null, signedHeaders($unknownSession, '', $now, 'nonce-0000000013'), '10.0.0.1')));
    $reply = $main->handle(null, signedHeaders($session, '', $now, 'nonce-0000000013'), '10.0.0.1');
    check('oversized body of a live session', $reply[0] === 413 && $reply[1]['code'] === 15, $reply);
    check('forged signature over a body that is no request', isAuthError($main->handle('not json', signedHeaders($forged, 'not json', $now, 'nonce-0000000014'), '10.0.0.1')));
    $reply = $main->handle($large, signedHeaders($session, $large, $now, 'nonce-0000000015'), '10.0.0.1');
    check('large signed body', $reply[0] === 200, $reply);

    // A signed body within the size limit whose JSON would decode into millions of values is
    // refused before it is decoded.
    $tiny = '{"class":"Shop","action":"echo","parameters":{"a":[' . rtrim(str_repeat('[0],', 2000000), ',') . ']}}';
    $reply = $main->handle($tiny, signedHeaders($session, $tiny, $now, 'nonce-0000000016'), '10.0.0.1');
    check('signed body of 2,000,000 tiny lists', $reply[0] === 413 && $reply[1]['code'] === 15, [$reply[0], $reply[1]['code'] ?? null]);
    unset($tiny);

    // A database that does not answer is told as such, the login included: never an internal error.
    $socket = stream_socket_server('tcp://127.0.0.1:0');
    $closedPort = (int) substr(strrchr(stream_socket_get_name($socket, false), ':'), 1);
    fclose($socket);
    $down = new Main($config, new HandlerApp(), $clock, function () use ($closedPort) {
        return new \PDO("mysql:host=127.0.0.1;port=$closedPort;dbname=shop", 'shop', 'x', [\PDO::ATTR_ERRMODE => \PDO::ERRMODE_EXCEPTION]);
    });
    $reply = call($down, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => 'the new password']]);
    check('login without a database', $reply[0] === 503 && $reply[1]['code'] === 20
          && $reply[1]['message'] === "the shop's database did not answer", $reply);

    $unknown = json_encode(['class' => 'Shop', 'action' => 'nothing']);
    check('unknown action, unauthenticated', isAuthError($main->handle($unknown, [], '10.0.0.1')));
    $pause = json_encode(['class' => 'Updater', 'action' => 'pause']);
    check('pause, unauthenticated', isAuthError($main->handle($pause, [], '10.0.0.1')));
    $reply = $main->handle($pause, signedHeaders($session, $pause, $now, 'nonce-0000000011'), '10.0.0.1');
    check('pause', $reply[0] === 200 && $reply[1]['result'] === ['paused' => true, 'locked' => false], $reply);
    $reply = $main->handle($unknown, signedHeaders($session, $unknown, $now, 'nonce-0000000007'), '10.0.0.1');
    check('unknown action', $reply[0] === 404 && $reply[1]['code'] === 15, $reply);
    $fail = json_encode(['class' => 'Shop', 'action' => 'fail']);
    $reply = $main->handle($fail, signedHeaders($session, $fail, $now, 'nonce-0000000008'), '10.0.0.1');
    check('failing action', $reply[0] === 500 && $reply[1]['code'] === 15 && strpos(json_encode($reply), 'detail') === false, $reply);

    // An authenticated install sets a new password; the old one no longer logs in.
    $reinstall = json_encode(['class' => 'Auth', 'action' => 'install', 'parameters' => ['password' => 'the new password']]);
    $reply = $main->handle($reinstall, signedHeaders($session, $reinstall, $now, 'nonce-0000000009'), '10.0.0.1');
    check('authenticated install', $reply[0] === 200, $reply);
    check('old password after a new install', isAuthError(call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => PASSWORD]], [], '10.0.0.2')));
    $reply = call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => 'the new password']], [], '10.0.0.2');
    check('new password', $reply[0] === 200, $reply);

    // A session expires after its idle lifetime.
    $now += 3601;
    check('expired session', isAuthError($main->handle($echo, signedHeaders($session, $echo, $now, 'nonce-0000000010'), '10.0.0.1')));

    // Throttling: the fifth wrong password locks the client out, even with the right password;
    // other clients are not locked; each further failure doubles the lock.
    $login = function (string $password, string $client) use ($main) {
        return call($main, ['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => $password]], [], $client);
    };
    for ($attempt = 1; $attempt <= 5; $attempt++) {
        $reply = $login('wrong password', '10.0.0.3');
        check("wrong password $attempt", isAuthError($reply) && ($reply[1]['retry_after'] ?? 0) === ($attempt < 5 ? 0 : 30), $reply);
    }
    $reply = $login('the new password', '10.0.0.3');
    check('right password while locked', isAuthError($reply) && $reply[1]['retry_after'] === 30, $reply);
    check('another client', $login('the new password', '10.0.0.4')[0] === 200);
    $now += 31;
    $reply = $login('wrong password', '10.0.0.3');
    check('failure after the lock', isAuthError($reply) && $reply[1]['retry_after'] === 60, $reply);
    $reply = $login('the new password', '10.0.0.3');
    check('lock doubled', isAuthError($reply) && $reply[1]['retry_after'] === 60, $reply);
    $now += 61;
    check('right password after the lock', $login('the new password', '10.0.0.3')[0] === 200);
    check('count cleared by a right password', !isset($login('wrong password', '10.0.0.3')[1]['retry_after']));

    // Temporary files of uploads abandoned for long are removed from every synchronised folder,
    // subfolders included; an upload under way keeps its own.
    $web = $database->folder . '/web';
    mkdir($web . '/resources/sub/deeper', 0755, true);
    $old = [$web . '/resources/.nxdb-part-old', $web . '/resources/sub/deeper/.nxdb-part-old'];
    $fresh = $web . '/resources/sub/.nxdb-part-fresh';
    foreach (array_merge($old, [$fresh]) as $part) {
        file_put_contents($part, str_repeat('x', 1024));
    }
    foreach ($old as $part) {
        touch($part, time() - \NXDB\apis\HandlerFileSync::PART_MAX_AGE - 60);
    }
    $files = new \NXDB\apis\HandlerFileSync($web, $config);
    $reply = $files->actions()['FileSync']['state'](['paths' => []]);
    check('abandoned uploads removed', $reply === ['files' => []] && !file_exists($old[0]) && !file_exists($old[1])
          && file_exists($fresh));

    // A real round trip: "api_app.php" as generated, PHP's own server, headers and body limits.
    $root = $database->folder . '/www';
    mkdir($root);
    $template = file_get_contents(__DIR__ . '/../../../../resources/server_entry/webapp/api.php');
    file_put_contents($root . '/api_app.php', str_replace('{loader_folder}', realpath(__DIR__ . '/../../../../platform/NexaDB/php'), $template));
    file_put_contents($root . '/prepend.php', '<?php define("NXDB_CONFIG_FILE", ' . var_export($database->folder . '/config.php', true) . ');'
                      . 'require ' . var_export(realpath(__DIR__ . '/../../../../platform/NexaDB/php/autoload.php'), true) . ';'
                      . '\NXDB\Autoload::addRoot("App\\\\", ' . var_export(__DIR__ . '/App', true) . ');');
    file_put_contents($database->folder . '/config.php', "<?php\ndefined('NXDB_LOADED') || exit;\nreturn "
                      . var_export(['database' => $database->databaseConfig(), 'max_body_bytes' => 4096], true) . ";\n");
    $socket = stream_socket_server('tcp://127.0.0.1:0');
    $port = (int) substr(strrchr(stream_socket_get_name($socket, false), ':'), 1);
    fclose($socket);
    $server = proc_open([PHP_BINARY, '-d', 'auto_prepend_file=' . $root . '/prepend.php', '-S', "127.0.0.1:$port", '-t', $root],
                        [0 => ['pipe', 'r'], 1 => ['file', $database->folder . '/http.log', 'w'], 2 => ['file', $database->folder . '/http.log', 'a']], $pipes);
    $post = function (string $body, array $headers = []) use ($port) {
        $lines = ['Content-Type: application/json'];
        foreach ($headers as $name => $value) {
            $lines[] = "$name: $value";
        }
        $context = stream_context_create(['http' => ['method' => 'POST', 'header' => implode("\r\n", $lines), 'content' => $body,
                                                     'ignore_errors' => true, 'timeout' => 30]]);
        $answer = null;
        for ($attempt = 0; $attempt < 100 && $answer === null; $attempt++) {
            $text = @file_get_contents("http://127.0.0.1:$port/api_app.php", false, $context);
            if ($text === false) {
                usleep(100000);
                continue;
            }
            preg_match('{\AHTTP/\S+ (\d+)}', $http_response_header[0], $status);
            $answer = [(int) $status[1], json_decode($text, true)];
        }
        return $answer;
    };
    $reply = $post('not json');
    check('HTTP: not JSON', $reply !== null && $reply[0] === 400 && $reply[1]['code'] === 15, $reply);
    $reply = $post(json_encode(['class' => 'Shop', 'action' => 'echo', 'parameters' => ['x' => str_repeat('a', 5000)]]));
    check('HTTP: over the size limit', $reply !== null && $reply[0] === 413 && $reply[1]['code'] === 15, $reply);
    $reply = $post(str_repeat(' ', 50 * 1024 * 1024));
    check('HTTP: 50 MB body', $reply !== null && $reply[0] === 413 && $reply[1]['code'] === 15, $reply);
    $reply = $post(json_encode(['class' => 'Auth', 'action' => 'login', 'parameters' => ['password' => 'the new password']]));
    check('HTTP: login', $reply !== null && $reply[0] === 200, $reply);
    $httpSession = $reply[1]['result'] ?? ['session' => '', 'key' => ''];
    $headers = signedHeaders($httpSession, $echo, time(), 'http-nonce-000001');
    $reply = $post($echo, ['X-Nxdb-Session' => $headers[Authenticator::HEADER_SESSION], 'X-Nxdb-Timestamp' => $headers[Authenticator::HEADER_TIMESTAMP],
                           'X-Nxdb-Nonce' => $headers[Authenticator::HEADER_NONCE], 'X-Nxdb-Signature' => $headers[Authenticator::HEADER_SIGNATURE]]);
    check('HTTP: signed request', $reply !== null && $reply[0] === 200 && $reply[1]['result'] === ['echo' => ['a' => 1]], $reply);
    check('HTTP: unauthenticated request', ($post($echo)[1]['code'] ?? null) === 1);
    $status = proc_get_status($server);
    posix_kill($status['pid'], SIGTERM);
    proc_close($server);
} finally {
    $database->stop();
}

if ($failures > 0) {
    fwrite(STDERR, "$failures case(s) failed\n");
    exit(1);
}
echo "all cases passed\n";
