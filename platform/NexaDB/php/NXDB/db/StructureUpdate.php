<?php
namespace NXDB\db;

defined('NXDB_LOADED') || exit;

// Brings the shop's schema up to a model's structure, additively: missing tables, columns
// (with their defaults), indexes and foreign keys are made; everything else that differs (a
// column of another type, a column or table the model no longer has) is reported and left as
// it is, rows included. The plan comes from the installer (MariaDbDialect::structurePlan):
//
//   ['prefix' => 'shop_',
//    'tables' => [['name' => ..., 'create' => 'CREATE TABLE ...',
//                  'columns' => [['name' => ..., 'type' => 'VARCHAR(64)', 'add' => 'ALTER TABLE ...'], ...]], ...],
//    'keys' => [['kind' => 'index' | 'foreign_key', 'table' => ..., 'name' => ..., 'sql' => ...,
//                'orphans' => 'DELETE ...' | 'UPDATE ...' (foreign keys: run before 'sql')], ...]]
//
// Each difference: ['kind', 'table', 'name' (column, index or key; '' for a table), 'expected',
// 'found', 'applied']. Kinds: missing_table, missing_column, missing_index, missing_foreign_key
// (applied when asked), type, extra_column, extra_table (never applied).
final class StructureUpdate
{
    // Prefix of the scratch tables of the structure tester, the only ones dropTestTables() drops.
    const TEST_PREFIX_PATTERN = '/\Anxst[0-9a-f]{8}_\z/';

    private $database;

    public function __construct(\PDO $database)
    {
        $this->database = $database;
    }

    public function run(array $plan, bool $apply): array
    {
        $columns = $this->columns();
        $indexes = $this->names('SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS '
            . 'WHERE TABLE_SCHEMA = DATABASE()');
        $keys = $this->names("SELECT TABLE_NAME, CONSTRAINT_NAME FROM information_schema.TABLE_CONSTRAINTS "
            . "WHERE TABLE_SCHEMA = DATABASE() AND CONSTRAINT_TYPE = 'FOREIGN KEY'");
        $differences = [];
        $executed = 0;
        $planned = [];
        foreach ($plan['tables'] ?? [] as $table) {
            $name = (string) $table['name'];
            $planned[$name] = true;
            if (!isset($columns[$name])) {
                $differences[] = $this->difference('missing_table', $name, '', '', '', $apply);
                if ($apply) {
                    $this->database->exec((string) $table['create']);
                    ++$executed;
                }
                continue;
            }
            $wanted = [];
            foreach ($table['columns'] ?? [] as $column) {
                $column_name = (string) $column['name'];
                $wanted[$column_name] = true;
                $expected = self::normalType((string) $column['type']);
                if (!isset($columns[$name][$column_name])) {
                    $differences[] = $this->difference('missing_column', $name, $column_name, $expected, '', $apply);
                    if ($apply) {
                        $this->database->exec((string) $column['add']);
                        ++$executed;
                    }
                    continue;
                }
                $found = self::normalType($columns[$name][$column_name]);
                if ($found !== $expected) {
                    $differences[] = $this->difference('type', $name, $column_name, $expected, $found, false);
                }
            }
            foreach (array_keys($columns[$name]) as $column_name) {
                if (!isset($wanted[$column_name])) {
                    $differences[] = $this->difference('extra_column', $name, $column_name, '', $columns[$name][$column_name], false);
                }
            }
        }
        foreach ($plan['keys'] ?? [] as $key) {
            $table = (string) $key['table'];
            $name = (string) $key['name'];
            $foreign = ($key['kind'] ?? '') === 'foreign_key';
            if (isset(($foreign ? $keys : $indexes)[$table][$name])) {
                continue;
            }
            // A key of a table left out above (not made) is reported with its table only.
            if (!$apply && !isset($columns[$table])) {
                continue;
            }
            $differences[] = $this->difference($foreign ? 'missing_foreign_key' : 'missing_index', $table, $name, '', '', $apply);
            if ($apply) {
                // Rows the new key would refuse go first, as its delete rule would have taken them.
                if ($foreign && (string) ($key['orphans'] ?? '') !== '') {
                    $this->database->exec((string) $key['orphans']);
                }
                $this->database->exec((string) $key['sql']);
                ++$executed;
            }
        }
        $prefix = (string) ($plan['prefix'] ?? '');
        if ($prefix !== '') {
            foreach (array_keys($columns) as $table) {
                if (strncmp($table, $prefix, strlen($prefix)) === 0 && !isset($planned[$table])) {
                    $differences[] = $this->difference('extra_table', $table, '', '', '', false);
                }
            }
        }
        return ['differences' => $differences, 'executed' => $executed];
    }

    // Drops the tables of a structure tester's scratch prefix ("nxst" and 8 hex digits, "_");
    // any other prefix is refused. The number of tables dropped.
    public function dropTestTables(string $prefix): int
    {
        if (!preg_match(self::TEST_PREFIX_PATTERN, $prefix)) {
            throw new \InvalidArgumentException('not a scratch prefix of the structure tester');
        }
        $dropped = 0;
        $this->database->exec('SET FOREIGN_KEY_CHECKS = 0');
        try {
            foreach (array_keys($this->columns()) as $table) {
                if (strncmp($table, $prefix, strlen($prefix)) === 0) {
                    $this->database->exec('DROP TABLE `' . $table . '`');
                    ++$dropped;
                }
            }
        } finally {
            $this->database->exec('SET FOREIGN_KEY_CHECKS = 1');
        }
        return $dropped;
    }

    // "VARCHAR(64) COLLATE utf8mb4_bin" and "varchar(64)" alike; integer display widths dropped.
    public static function normalType(string $type): string
    {
        $type = strtolower(trim($type));
        $space = strpos($type, ' ');
        if ($space !== false) {
            $type = substr($type, 0, $space);
        }
        return preg_replace('/\A(tinyint|smallint|mediumint|int|bigint)\(\d+\)\z/', '$1', $type);
    }

    // Table -> column -> declared type, for every table of the database.
    private function columns(): array
    {
        $columns = [];
        $rows = $this->database->query('SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS '
            . 'WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION');
        foreach ($rows->fetchAll(\PDO::FETCH_NUM) as $row) {
            $columns[$row[0]][$row[1]] = $row[2];
        }
        return $columns;
    }

    // Table -> name -> true.
    private function names(string $sql): array
    {
        $names = [];
        foreach ($this->database->query($sql)->fetchAll(\PDO::FETCH_NUM) as $row) {
            $names[$row[0]][$row[1]] = true;
        }
        return $names;
    }

    private function difference(string $kind, string $table, string $name, string $expected, string $found, bool $applied): array
    {
        return ['kind' => $kind, 'table' => $table, 'name' => $name, 'expected' => $expected, 'found' => $found,
            'applied' => $applied];
    }
}
