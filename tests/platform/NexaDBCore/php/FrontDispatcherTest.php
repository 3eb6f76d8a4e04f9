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

// [status, html] of the storefront with these configuration values, its generated files in $webRoot.
function front(array $values, ?string $webRoot = null): array
{
    $answer = (new FrontDispatcher(function () use ($values) {
        return new Config($values);
    }, $webRoot))->respond();
    return [$answer[0], $answer[2]];
}

// The prices shown on a page, in order.
function shownPrices(string $html): array
{
    preg_match_all('/<span class="price">([^<]*)<\/span>/', $html, $matches);
    return $matches[1];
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
            . 'dbl_price DECIMAL(20,6), sqlid_fk_system_gencode_id BIGINT)',
        'CREATE TABLE s1_system_gencode (sqlid_reserved_id BIGINT NOT NULL PRIMARY KEY, vc_255_keyfile VARCHAR(255), '
            . 'vc_64_unid_gencode VARCHAR(64))',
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
    $pdo->exec('INSERT INTO s1_product VALUES (1, 0, 12.5, NULL), (2, 1, 99, NULL), (3, NULL, 1234.5, NULL), (4, 0, 0, NULL)');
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

    // As the shop's display setting says, from the global settings file and its tax rates: a
    // product of the 20 % rule, one of the 5.5 % rule, one of a rule without a rate in the shop's
    // zone, one without rule (the default rate, 20 %).
    $pdo->exec('DELETE FROM s1_product');
    $pdo->exec('DELETE FROM s1_product_loc');
    $pdo->exec("INSERT INTO s1_system_gencode VALUES (7, 'global_serializable', 'ab12'), (8, 'classic_tax', 'cd34'), "
               . "(9, 'classic_tax', 'ef56'), (10, 'classic_tax', '0a0b')");
    $pdo->exec('INSERT INTO s1_product VALUES (1, 0, 59.9, 8), (2, 0, 4.1625, 8), (3, 0, 1.2125, NULL), (4, 0, 9, 9), '
               . '(5, 0, 49.991667, 10), (6, 0, 0, 8)');
    $pdo->exec("INSERT INTO s1_product_loc VALUES (1, 1, 3, 'A'), (2, 2, 3, 'B'), (3, 3, 3, 'C'), (4, 4, 3, 'D'), "
               . "(5, 5, 3, 'E'), (6, 6, 3, 'F')");
    $webRoot = $database->folder . '/www';
    mkdir($webRoot . '/Modules/5', 0777, true);
    check('no settings file: prices as stored, in the currency decimals', shownPrices(front($config, $webRoot)[1])
        === ['59.90 EUR', '4.16 EUR', '1.21 EUR', '9.00 EUR', '49.99 EUR', '0.00 EUR'], front($config, $webRoot));
    foreach ([
        'including tax, marked' => [false, true, ['71.88 EUR incl. tax', '5.00 EUR incl. tax', '1.46 EUR incl. tax',
            '9.50 EUR incl. tax', '49.99 EUR excl. tax', '0.00 EUR incl. tax']],
        'excluding tax, marked' => [true, true, ['59.90 EUR excl. tax', '4.16 EUR excl. tax', '1.21 EUR excl. tax',
            '9.00 EUR excl. tax', '49.99 EUR excl. tax', '0.00 EUR excl. tax']],
        'including tax' => [false, false, ['71.88 EUR', '5.00 EUR', '1.46 EUR', '9.50 EUR', '49.99 EUR excl. tax', '0.00 EUR']],
    ] as $name => $case) {
        // A file and class of their own for each case: a class is declared once in a run.
        $unid = dechex(crc32($name));
        $pdo->exec("UPDATE s1_system_gencode SET vc_64_unid_gencode = '$unid' WHERE sqlid_reserved_id = 7");
        file_put_contents($webRoot . "/Modules/5/mod_global_serializable_$unid.php", "<?php \nclass Class_global_serializable_$unid {\n"
            . "const DESIGN_PRICES = ['b_prefer_ht' => " . var_export($case[0], true) . ", 'b_prefer_suffix' => "
            . var_export($case[1], true) . "];\n"
            . "const TAX_RATES = ['default' => 20.0, 'rules' => ['cd34' => 20.0, 'ef56' => 5.5, '0a0b' => null]];\n}\n");
        $page = front($config, $webRoot);
        check($name, $page[0] === 200 && shownPrices($page[1]) === $case[2], shownPrices($page[1]));
    }
    // A unid that is no hexadecimal never names a file.
    $pdo->exec("UPDATE s1_system_gencode SET vc_64_unid_gencode = '../../x' WHERE sqlid_reserved_id = 7");
    check('unid not hexadecimal', shownPrices(front($config, $webRoot)[1])[0] === '59.90 EUR');
    $pdo->exec("UPDATE s1_system_gencode SET vc_64_unid_gencode = '$unid' WHERE sqlid_reserved_id = 7");
    // In a currency without decimals, and one with three.
    foreach (['JPY' => ['72 JPY', '5 JPY', '1 JPY', '9 JPY', '50 JPY excl. tax', '0 JPY'],
              'KWD' => ['71.880 KWD', '4.995 KWD', '1.455 KWD', '9.495 KWD', '49.992 KWD excl. tax', '0.000 KWD']] as $code => $expected) {
        $pdo->exec("UPDATE s1_global_shop_params SET vc_3_currency = '$code'");
        $page = front($config, $webRoot);
        check("in $code", $page[0] === 200 && shownPrices($page[1]) === $expected, shownPrices($page[1]));
    }
    $pdo->exec("UPDATE s1_global_shop_params SET vc_3_currency = 'EUR'");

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
