<?php
// Server half of the framework: fills the placeholders of the SQL texts that the desktop
// application generates for the server (the precompiled requests of the constant classes).
//
// Every value becomes SQL text of one fixed form, never the text it came as: ids are written
// as integers, a category list as integers joined by ",", the database id and the key of a
// file as plain identifiers. Any other value is refused with an InvalidArgumentException, and
// so is a placeholder left without a value: the caller never runs half-filled SQL.
declare(strict_types=1);

namespace NexaDB;

final class PrecompiledSql
{
    const PATTERN_DATABASE_ID = '{{nexadb_db_id}}';
    const PATTERN_ID_DOC = '{{id_doc}}';
    const PATTERN_ID_LANG = '{{id_lang}}';
    const PATTERN_ID_SEARCH = '{{id_search}}';
    const PATTERN_CATEGORIES = '{{where_in_categories}}';
    const PATTERN_KEY_RES_FILE = '%key_res_file%';

    // Value names of fill(), by placeholder.
    const VALUE_NAMES = [
        self::PATTERN_DATABASE_ID => 'database_id',
        self::PATTERN_ID_DOC => 'id_doc',
        self::PATTERN_ID_LANG => 'id_lang',
        self::PATTERN_ID_SEARCH => 'id_search',
        self::PATTERN_CATEGORIES => 'categories',
        self::PATTERN_KEY_RES_FILE => 'key_res_file',
    ];

    /**
     * $values: 'database_id' (identifier), 'id_doc', 'id_lang', 'id_search' (integers),
     * 'categories' (array of integers), 'key_res_file' (identifier). Only the placeholders
     * that $sql holds need a value.
     */
    public static function fill(string $sql, array $values): string
    {
        $replacements = [];
        foreach (self::VALUE_NAMES as $pattern => $name) {
            if (strpos($sql, $pattern) === false) {
                continue;
            }
            if (!array_key_exists($name, $values)) {
                throw new \InvalidArgumentException("no value for $name");
            }
            $replacements[$pattern] = self::sqlValue($name, $values[$name]);
        }
        // One pass: a written value is never read again as a placeholder.
        return strtr($sql, $replacements);
    }

    // An integer id, or a string of its decimal digits (with an optional "-").
    public static function integer($value): int
    {
        if (is_int($value)) {
            return $value;
        }
        if (is_string($value) && preg_match('/\A-?[0-9]{1,19}\z/', $value) === 1) {
            $number = filter_var($value, FILTER_VALIDATE_INT);
            if ($number !== false) {
                return $number;
            }
        }
        throw new \InvalidArgumentException('not an integer id: ' . var_export($value, true));
    }

    // "3,12": distinct integers joined by ","; "NULL" for no category, so that "IN (NULL)"
    // matches no row.
    public static function integerList($values): string
    {
        if (!is_array($values)) {
            throw new \InvalidArgumentException('not a list of ids: ' . var_export($values, true));
        }
        $numbers = [];
        foreach ($values as $value) {
            $numbers[self::integer($value)] = true;
        }
        return $numbers ? implode(',', array_keys($numbers)) : 'NULL';
    }

    private static function identifier($value, string $name, int $maximum): string
    {
        if (!is_string($value) || preg_match('/\A[A-Za-z0-9_]{1,' . $maximum . '}\z/', $value) !== 1) {
            throw new \InvalidArgumentException("not a valid $name: " . var_export($value, true));
        }
        return $value;
    }

    private static function sqlValue(string $name, $value): string
    {
        switch ($name) {
            case 'database_id':
                return self::identifier($value, $name, 32);
            case 'categories':
                return self::integerList($value);
            case 'key_res_file':
                return "'" . self::identifier($value, $name, 64) . "'";
            default:
                return (string) self::integer($value);
        }
    }
}
