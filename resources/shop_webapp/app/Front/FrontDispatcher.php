<?php
namespace App\Front;

defined('NXDB_LOADED') || exit;

use NXDB\Config;
use NXDB\db\FrameworkSchema;
use NXDB\maintenance\MaintenancePage;
use NXDB\maintenance\ServerState;

// The storefront behind "shop_index.php": a home page listing the shop's active products
// (not offline) with their name in the shop's default language (its first language, by
// position, then by id) and their
// price, read from the server's copy of the shop's tables, in the currency's decimals (Prices).
//
// Table names are those of the shop's server schema: the model's names behind the database id
// of the configuration ("database_id", "<id>_product"; none when the configuration has no id),
// columns named by type as the model names them ("dbl_price"). Every value is bound; every text
// shown is HTML-escaped. While the shop is paused or locked by an update the answer is the
// maintenance page (503); without configuration, database or install a plain "unavailable"
// page (503), the cause in the server's log only.
final class FrontDispatcher
{
    private $loadConfig;

    // $loadConfig: returns the server's Config (the configuration file by default).
    public function __construct(?callable $loadConfig = null)
    {
        $this->loadConfig = $loadConfig ?? function () {
            return Config::load(NXDB_CONFIG_FILE);
        };
    }

    public function run(): void
    {
        ini_set('display_errors', '0');
        MaintenancePage::send($this->respond());
    }

    // [HTTP status, headers, HTML] of the request.
    public function respond(): array
    {
        try {
            $config = call_user_func($this->loadConfig);
            $database = $config->connect();
            if (!FrameworkSchema::isInstalled($database)) {
                throw new \UnexpectedValueException('the shop is not installed');
            }
            if ((new ServerState($database))->isInMaintenance()) {
                return MaintenancePage::answer(MaintenancePage::MAINTENANCE);
            }
            $html = $this->homePage($database, $config->tablePrefix());
        } catch (\Throwable $e) {
            error_log('nxdb front: ' . get_class($e) . ': ' . $e->getMessage());
            return MaintenancePage::answer(MaintenancePage::UNAVAILABLE);
        }
        return [200, ['Content-Type: text/html; charset=utf-8'], $html];
    }

    private function homePage(\PDO $database, string $prefix): string
    {
        $lang = $database->query("SELECT sqlid_reserved_id FROM {$prefix}system_lang "
            . 'ORDER BY COALESCE(int_reserved_position, 0), sqlid_reserved_id LIMIT 1')->fetchColumn();
        $currency = $database->query("SELECT vc_3_currency FROM {$prefix}global_shop_params ORDER BY sqlid_reserved_id LIMIT 1")
            ->fetchColumn();
        $statement = $database->prepare(
            "SELECT p.sqlid_reserved_id AS id, l.vc_128_loc_name AS name, p.dbl_price AS price FROM {$prefix}product p "
            . "LEFT JOIN {$prefix}product_loc l ON l.sqlid_fk_product_id = p.sqlid_reserved_id AND l.sqlid_fk_system_lang_id = ? "
            . 'WHERE p.bool_product_offline = 0 OR p.bool_product_offline IS NULL ORDER BY l.vc_128_loc_name, p.sqlid_reserved_id');
        $statement->execute([$lang === false || $lang === null ? 0 : (int) $lang]);
        $items = '';
        $decimals = Prices::currencyDecimals(is_string($currency) ? $currency : '');
        foreach ($statement->fetchAll(\PDO::FETCH_ASSOC) as $row) {
            $price = Prices::format((float) $row['price'], $decimals, ' ');
            if (is_string($currency) && $currency !== '') {
                $price .= ' ' . $currency;
            }
            $items .= '<li class="product"><span class="name">' . self::escape((string) $row['name'])
                . '</span> <span class="price">' . self::escape($price) . "</span></li>\n";
        }
        $list = $items === '' ? "<p>No products yet.</p>\n" : "<ul class=\"products\">\n" . $items . "</ul>\n";
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Shop</title></head>\n<body>\n"
            . "<h1>Products</h1>\n" . $list . "</body></html>\n";
    }

    private static function escape(string $text): string
    {
        return htmlspecialchars($text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
    }
}
