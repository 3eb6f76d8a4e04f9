<?php
namespace NXDB;

defined('NXDB_LOADED') || exit;

// PSR-4 class loading: a namespace prefix maps to folders, the rest of the class name to a
// path below them. Names with anything but letters, digits, "_" and "\" are never looked up.
final class Autoload
{
    /** @var array<string, string[]> */
    private static $roots = [];
    private static $registered = false;

    public static function addRoot(string $prefix, string $folder): void
    {
        $prefix = trim($prefix, '\\') . '\\';
        self::$roots[$prefix][] = rtrim($folder, '/');
    }

    public static function register(): void
    {
        if (!self::$registered) {
            spl_autoload_register([self::class, 'load']);
            self::$registered = true;
        }
    }

    public static function load(string $class): void
    {
        if (preg_match('/\A[A-Za-z_][A-Za-z0-9_]*(\\\\[A-Za-z_][A-Za-z0-9_]*)+\z/', $class) !== 1) {
            return;
        }
        foreach (self::$roots as $prefix => $folders) {
            if (strncmp($class, $prefix, strlen($prefix)) !== 0) {
                continue;
            }
            $relative = str_replace('\\', '/', substr($class, strlen($prefix))) . '.php';
            foreach ($folders as $folder) {
                $file = $folder . '/' . $relative;
                if (is_file($file)) {
                    require_once $file;
                    return;
                }
            }
        }
    }
}
