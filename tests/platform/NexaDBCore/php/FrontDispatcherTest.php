<?php
// The storefront (App\Front\FrontDispatcher) on a real database: the active products in the
// shop's default language with their price, escaped; the maintenance page while paused or
// locked; a plain unavailable page, never a PHP error, without database, install or a valid
// configuration. And the merchant's optional files (App\Tools\ZEPHLinker).
// Run: php FrontDispatcherTest.php (exit code 0 when every case passes, 77 to skip).
declare(strict_types=1);

define('NXDB_CONFIG_FILE', sys_get_temp_dir() . '/nxdb-front-' . bin2hex(random_bytes(6)) . '/config.php');
require __DIR__ . '/../../../../platform/NexaDB/php/autoload.php';
require __DIR__ . '/ServerTestDatabase.php';
\NXDB\Autoload::addRoot('App\\', __DIR__ . '/../../../../resources/shop_webapp/app');

use App\Front\FrontDispatcher;
use App\Tools\ZEPHLinker;
use NXDB\Config;
use NXDB\db\FrameworkSchema;
use NXDB\maintenance\ServerState;

$failures = 0;
function check(string $name, bool $passed, $got = null): void
{
    global $failures;
    if (!$passed) {
        $failures++;
        fwrite(STDERR, "FAIL $name" . ($got === null ? '' : ': got ' . json_encode($got)) . "\n");
    }
}

// [status, html] of the storefront with these configuration values.
function front(array $values): array
{
    $answer = (new FrontDispatcher(function () use ($values) {
        return new Config($values);
    }))->respond();
    return [$answer[0], $answer[2]];
}

function isUnavailable(array $page): bool
{
    return $page[0] === 503 && strpos($page[1], 'Shop unavailable') !== false && stripos($page[1], 'error') === false;
}

$database = new ServerTestDatabase();
ini_set('error_log', $database->folder . '/php-error.log');
try {
    $config = ['database' => $database->databaseConfig(), 'database_id' => 's1'];
    $pdo = $database->connect();

    // Neither a reachable database nor an install: the unavailable page.
    check('no database', isUnavailable(front(['database' => ['dsn' => 'mysql:unix_socket=/nonexistent;dbname=x']])));
    check('not installed', isUnavailable(front($config)));
    FrameworkSchema::create($pdo);
    $pdo->exec("INSERT INTO nxdb_admin (id, password_hash, changed_at) VALUES (1, 'x', 0)");
    check('installed without the shop tables', isUnavailable(front($config)));

    // The server's tables as the model names them, behind the database id.
    foreach ([
        'CREATE TABLE s1_system_lang (sqlid_reserved_id BIGINT NOT NULL PRIMARY KEY, vc_16_lang_code VARCHAR(16), '
            . 'int_reserved_position INT)',
        'CREATE TABLE s1_global_shop_params (sqlid_reserved_id BIGINT NOT NULL PRIMARY KEY, vc_3_currency VARCHAR(3))',
        'CREATE TABLE s1_product (sqlid_reserved_id BIGINT NOT NULL PRIMARY KEY, bool_product_offline TINYINT(1), '
            . 'dbl_price DECIMAL(20,6))',
        'CREATE TABLE s1_product_loc (sqlid_reserved_id BIGINT NOT NULL PRIMARY KEY, sqlid_fk_product_id BIGINT, '
            . 'sqlid_fk_system_lang_id BIGINT, vc_128_loc_name VARCHAR(128))',
    ] as $statement) {
        $pdo->exec($statement);
    }
    $page = front($config);
    check('no products', $page[0] === 200 && strpos($page[1], 'No products yet.') !== false, $page);

    // The default language is the first by position, then by id: German, though Italian's id is lower.
    $pdo->exec("INSERT INTO s1_system_lang VALUES (3, 'de-de', 0), (5, 'fr-fr', NULL), (1, 'it-it', 2)");
    $pdo->exec("INSERT INTO s1_global_shop_params VALUES (1, 'EUR')");
    $pdo->exec('INSERT INTO s1_product VALUES (1, 0, 12.5), (2, 1, 99), (3, NULL, 1234.5), (4, 0, 0)');
    $pdo->exec("INSERT INTO s1_product_loc VALUES (1, 1, 3, 'Zucker <script>alert(1)</script>'), (2, 1, 5, 'Sucre'), "
               . "(3, 2, 3, 'Offline'), (4, 3, 3, 'Apfel & \"Birne\"'), (5, 4, 5, 'Nur französisch')");
    $page = front($config);
    check('products listed', $page[0] === 200, $page);
    check('escaped', strpos($page[1], 'Zucker &lt;script&gt;alert(1)&lt;/script&gt;') !== false
                     && strpos($page[1], '<script>') === false, $page[1]);
    check('quotes and ampersands', strpos($page[1], 'Apfel &amp; &quot;Birne&quot;') !== false, $page[1]);
    check('default language', strpos($page[1], 'Sucre') === false && strpos($page[1], 'Nur französisch') === false, $page[1]);
    check('offline product left out', strpos($page[1], 'Offline') === false && strpos($page[1], '99.00') === false, $page[1]);
    check('prices', strpos($page[1], '12.50 EUR') !== false && strpos($page[1], '1 234.50 EUR') !== false
                    && strpos($page[1], '0.00 EUR') !== false, $page[1]);
    check('ordered by name', strpos($page[1], 'Apfel') < strpos($page[1], 'Zucker'), $page[1]);

    // Paused, locked: the maintenance page, nothing of the shop.
    $state = new ServerState($pdo);
    foreach (['paused' => [true, false], 'locked' => [false, true], 'both' => [true, true]] as $name => $flags) {
        $state->setPaused($flags[0]);
        $state->setLocked($flags[1]);
        $page = front($config);
        check("$name: maintenance", $page[0] === 503 && strpos($page[1], 'Shop under maintenance') !== false
                                    && strpos($page[1], 'Zucker') === false, $page);
    }
    $state->setPaused(false);
    $state->setLocked(false);
    check('active again', front($config)[0] === 200);

    // A database id that is not an identifier never reaches the SQL.
    foreach (['s1_product; DROP TABLE nxdb_admin; --', ['s1'], 12] as $id) {
        check('database id ' . json_encode($id), isUnavailable(front(['database_id' => $id] + $config)));
    }
    check('admin kept', (int) $pdo->query('SELECT COUNT(*) FROM nxdb_admin')->fetchColumn() === 1);

    // The merchant's optional files, beside the configuration.
    check('no custom config', ZEPHLinker::tryIncludingZEPHConfig() === false);
    check('no custom code', ZEPHLinker::tryExecuteCustomZEPHPHP() === false);
    mkdir(dirname(NXDB_CONFIG_FILE));
    file_put_contents(dirname(NXDB_CONFIG_FILE) . '/zeph_custom.php', "<?php\ndefine('ZEPH_CUSTOM_RAN', true);\n");
    check('custom code', ZEPHLinker::tryExecuteCustomZEPHPHP() === true && defined('ZEPH_CUSTOM_RAN'));
    check('still no custom config', ZEPHLinker::tryIncludingZEPHConfig() === false);
} finally {
    if (is_dir(dirname(NXDB_CONFIG_FILE))) {
        exec('rm -rf ' . escapeshellarg(dirname(NXDB_CONFIG_FILE)));
    }
    $database->stop();
}

if ($failures > 0) {
    fwrite(STDERR, "$failures case(s) failed\n");
    exit(1);
}
echo "all cases passed\n";
