<?php
// The server's filling of generated SQL: values reach the text only as integers or plain
// identifiers. Run: php PrecompiledSqlTest.php (exit code 0 when every case passes).
declare(strict_types=1);

require __DIR__ . '/../../../../platform/NexaDB/php/PrecompiledSql.php';

use NexaDB\PrecompiledSql;

$failures = 0;
function check(string $name, callable $run, $expected): void
{
    global $failures;
    try {
        $got = $run();
    } catch (\InvalidArgumentException $e) {
        $got = 'refused';
    }
    if ($got !== $expected) {
        $failures++;
        fwrite(STDERR, "FAIL $name: got " . var_export($got, true) . ', expected ' . var_export($expected, true) . "\n");
    }
}

$byId = 'SELECT a FROM {{nexadb_db_id}}_product WHERE fk={{id_doc}} AND lang = {{id_lang}}';
check('ids and database id', fn() => PrecompiledSql::fill($byId, ['database_id' => 'shop_1', 'id_doc' => 42, 'id_lang' => '2']),
      'SELECT a FROM shop_1_product WHERE fk=42 AND lang = 2');
check('negative id is still an integer', fn() => PrecompiledSql::fill('x={{id_doc}}', ['id_doc' => '-3']), 'x=-3');
check('text without placeholders', fn() => PrecompiledSql::fill('SELECT 1', []), 'SELECT 1');
check('unused values are ignored', fn() => PrecompiledSql::fill('SELECT 1', ['id_doc' => 'junk']), 'SELECT 1');
check('missing value', fn() => PrecompiledSql::fill('x={{id_doc}}', []), 'refused');
check('one pass only', fn() => PrecompiledSql::fill('{{id_search}} {{id_doc}}', ['id_search' => 1, 'id_doc' => 2]), '1 2');

// Ids that are not plain integers.
$badIds = ['1 OR 1=1', '2;DROP TABLE x', ' 3', '3 ', "3\n", '1e3', '0x1F', '', '-', '99999999999999999999', '007'];
foreach ($badIds as $bad) {
    check('id ' . var_export($bad, true), fn() => PrecompiledSql::fill('x={{id_doc}}', ['id_doc' => $bad]), 'refused');
}
foreach ([1.5, true, null, [], [1]] as $bad) {
    check('id of type ' . gettype($bad), fn() => PrecompiledSql::fill('x={{id_lang}}', ['id_lang' => $bad]), 'refused');
}

$inCategories = 'c IN ({{where_in_categories}})';
check('category list', fn() => PrecompiledSql::fill($inCategories, ['categories' => [3, '12', 3]]), 'c IN (3,12)');
check('no category', fn() => PrecompiledSql::fill($inCategories, ['categories' => []]), 'c IN (NULL)');
check('category list as text', fn() => PrecompiledSql::fill($inCategories, ['categories' => '1,2']), 'refused');
foreach ([[1, 'x'], ['1 OR 1=1'], [2, '3);DROP TABLE x;--'], [[4]], [null]] as $bad) {
    check('categories ' . json_encode($bad), fn() => PrecompiledSql::fill($inCategories, ['categories' => $bad]), 'refused');
}

check('file key', fn() => PrecompiledSql::fill('k=%key_res_file%', ['key_res_file' => 'logo_shop']), "k='logo_shop'");
foreach (["a' OR '1'='1", 'logo shop', '', str_repeat('k', 65), 5] as $bad) {
    check('file key ' . var_export($bad, true), fn() => PrecompiledSql::fill('k=%key_res_file%', ['key_res_file' => $bad]), 'refused');
}
foreach (['shop;DROP', 'shop-1', 'shop`', '', str_repeat('d', 33)] as $bad) {
    check('database id ' . var_export($bad, true), fn() => PrecompiledSql::fill($byId, ['database_id' => $bad, 'id_doc' => 1, 'id_lang' => 1]), 'refused');
}

if ($failures > 0) {
    fwrite(STDERR, "$failures failure(s)\n");
    exit(1);
}
echo "PrecompiledSql: all cases pass\n";
