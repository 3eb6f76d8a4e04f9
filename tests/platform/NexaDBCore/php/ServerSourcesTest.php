<?php
// The server half's PHP sources (the framework's and the program's server classes): each passes
// `php -l`, uses nothing newer than PHP 7.1, and (but for the loader) stops at its first
// statement when requested on its own.
// Run: php ServerSourcesTest.php (exit code 0 when every file passes).
declare(strict_types=1);

$roots = [realpath(__DIR__ . '/../../../../platform/NexaDB/php'), realpath(__DIR__ . '/../../../../resources/shop_webapp/app')];
// Files that need no guard: the loader that entry files include, and the SQL filling that
// only declares a class and is read by its own test without the loader.
const UNGUARDED = ['autoload.php', 'PrecompiledSql.php'];
const NEWER_FUNCTIONS = ['str_contains', 'str_starts_with', 'str_ends_with', 'array_key_first', 'array_key_last',
                         'array_is_list', 'get_debug_type', 'fdiv', 'mb_str_split', 'is_countable'];

$failures = 0;
foreach ($roots as $root) {
    $files = new RecursiveIteratorIterator(new RecursiveDirectoryIterator($root, FilesystemIterator::SKIP_DOTS));
    foreach ($files as $file) {
        if ($file->getExtension() !== 'php') {
            continue;
        }
        $path = $file->getPathname();
        $problems = [];
        exec(escapeshellarg(PHP_BINARY) . ' -l ' . escapeshellarg($path) . ' 2>&1', $output, $status);
        if ($status !== 0) {
            $problems[] = 'php -l: ' . implode(' ', $output);
        }
        $output = [];
        $tokens = token_get_all(file_get_contents($path));
        foreach ($tokens as $index => $token) {
            if (!is_array($token)) {
                continue;
            }
            $name = token_name($token[0]);
            if (in_array($name, ['T_FN', 'T_MATCH', 'T_NULLSAFE_OBJECT_OPERATOR', 'T_ENUM', 'T_READONLY', 'T_ATTRIBUTE'], true)) {
                $problems[] = "$name on line {$token[2]}";
            }
            if ($token[0] === T_STRING && in_array(strtolower($token[1]), NEWER_FUNCTIONS, true)) {
                $problems[] = "{$token[1]}() on line {$token[2]}";
            }
            // A typed property: a visibility keyword, then a type, then a variable.
            if (in_array($token[0], [T_PRIVATE, T_PROTECTED, T_PUBLIC], true)) {
                $next = array_values(array_filter(array_slice($tokens, $index + 1, 4), function ($t) {
                    return !is_array($t) || $t[0] !== T_WHITESPACE;
                }));
                if (isset($next[1]) && is_array($next[1]) && $next[1][0] === T_VARIABLE && (!is_array($next[0]) || $next[0][0] !== T_STATIC)) {
                    $problems[] = "typed property on line {$token[2]}";
                }
            }
        }
        if (!in_array(basename($path), UNGUARDED, true)
            && preg_match("/\\A<\\?php\\n(namespace [A-Za-z\\\\\\\\]+;\\n\\n)?defined\\('NXDB_LOADED'\\) \\|\\| exit;\\n/", file_get_contents($path)) !== 1) {
            $problems[] = 'no guard at its top';
        }
        foreach ($problems as $problem) {
            $failures++;
            fwrite(STDERR, 'FAIL ' . substr($path, strlen($root) + 1) . ": $problem\n");
        }
    }
}
if ($failures > 0) {
    exit(1);
}
echo "all files passed\n";
