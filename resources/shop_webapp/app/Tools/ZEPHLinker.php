<?php
namespace App\Tools;

defined('NXDB_LOADED') || exit;

// The merchant's own PHP for the storefront, optional: "zeph_config.php" (settings) and
// "zeph_custom.php" (code run before the page), both beside the server's configuration file,
// in the folder the web server never serves. Nothing happens when a file is absent; only
// these two fixed names are ever included.
final class ZEPHLinker
{
    const CONFIG_FILE = 'zeph_config.php';
    const CUSTOM_FILE = 'zeph_custom.php';

    public static function tryIncludingZEPHConfig(): bool
    {
        return self::includeIfPresent(self::CONFIG_FILE);
    }

    public static function tryExecuteCustomZEPHPHP(): bool
    {
        return self::includeIfPresent(self::CUSTOM_FILE);
    }

    private static function includeIfPresent(string $name): bool
    {
        $file = dirname(NXDB_CONFIG_FILE) . '/' . $name;
        if (!is_file($file)) {
            return false;
        }
        require_once $file;
        return true;
    }
}
