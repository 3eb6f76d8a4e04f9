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
// price, read from the server's copy of the shop's tables, in the currency's decimals, as the
// shop's setting "How the shop shows prices" says: including tax (the default), including tax
// marked "incl. tax", or excluding tax marked "excl. tax". A price with tax is Prices::withTax of
// the stored price without tax at the rate of the product's tax rule in the shop's zone; a
// product whose rate is not known there shows its price without tax, marked so. The setting and
// the rates are in the shop's global settings file (DESIGN_PRICES, TAX_RATES), found through its
// row of system_gencode; without it, prices are shown as stored, in the currency's decimals.
//
// Table names are those of the shop's server schema: the model's names behind the database id
// of the configuration ("database_id", "<id>_product"; none when the configuration has no id),
// columns named by type as the model names them ("dbl_price"). Every value is bound; every text
// shown is HTML-escaped. While the shop is paused or locked by an update the answer is the
// maintenance page (503); without configuration, database or install a plain "unavailable"
// page (503), the cause in the server's log only.
final class FrontDispatcher
{
    const SUFFIX_INCLUDING = 'incl. tax';
    const SUFFIX_EXCLUDING = 'excl. tax';
    // The global settings' module: its key and its folder (its type) below the web folder.
    const GLOBAL_SETTINGS_KEY = 'global_serializable';
    const GLOBAL_SETTINGS_FOLDER = 'Modules/5/';

    private $loadConfig;
    private $webRoot;

    // $loadConfig: returns the server's Config (the configuration file by default); $webRoot:
    // the shop's web folder, where the generated files are (NXDB_WEB_ROOT by default).
    public function __construct(?callable $loadConfig = null, ?string $webRoot = null)
    {
        $this->loadConfig = $loadConfig ?? function () {
            return Config::load(NXDB_CONFIG_FILE);
        };
        $this->webRoot = $webRoot ?? NXDB_WEB_ROOT;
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
        $settings = $this->globalSettings($database, $prefix);
        $statement = $database->prepare(
            "SELECT p.sqlid_reserved_id AS id, l.vc_128_loc_name AS name, p.dbl_price AS price, "
            . "g.vc_64_unid_gencode AS tax_rule FROM {$prefix}product p "
            . "LEFT JOIN {$prefix}product_loc l ON l.sqlid_fk_product_id = p.sqlid_reserved_id AND l.sqlid_fk_system_lang_id = ? "
            . "LEFT JOIN {$prefix}system_gencode g ON g.sqlid_reserved_id = p.sqlid_fk_system_gencode_id "
            . 'WHERE p.bool_product_offline = 0 OR p.bool_product_offline IS NULL ORDER BY l.vc_128_loc_name, p.sqlid_reserved_id');
        $statement->execute([$lang === false || $lang === null ? 0 : (int) $lang]);
        $items = '';
        $currency = is_string($currency) ? $currency : '';
        foreach ($statement->fetchAll(\PDO::FETCH_ASSOC) as $row) {
            $price = self::shownPrice((float) $row['price'], $row['tax_rule'], $currency, $settings);
            $items .= '<li class="product"><span class="name">' . self::escape((string) $row['name'])
                . '</span> <span class="price">' . self::escape($price) . "</span></li>\n";
        }
        $list = $items === '' ? "<p>No products yet.</p>\n" : "<ul class=\"products\">\n" . $items . "</ul>\n";
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Shop</title></head>\n<body>\n"
            . "<h1>Products</h1>\n" . $list . "</body></html>\n";
    }

    // The text of a price stored without tax, with the rule (unid) it names, in $currency.
    private static function shownPrice(float $excluding, $taxRule, string $currency, array $settings): string
    {
        $decimals = Prices::currencyDecimals($currency);
        $rates = $settings['rates'];
        $rate = is_string($taxRule) && array_key_exists($taxRule, $rates['rules']) ? $rates['rules'][$taxRule]
            : $rates['default'];
        if ($settings['excluding'] || !is_numeric($rate)) {
            $amount = Prices::roundAmount($excluding, $decimals);
            $suffix = $settings['suffix'] || !is_numeric($rate) ? self::SUFFIX_EXCLUDING : '';
        } else {
            $amount = Prices::withTax($excluding, (float) $rate, $decimals);
            $suffix = $settings['suffix'] ? self::SUFFIX_INCLUDING : '';
        }
        $text = Prices::format($amount, $decimals, ' ');
        foreach ([$currency, $suffix] as $part) {
            if ($part !== '') {
                $text .= ' ' . $part;
            }
        }
        return $text;
    }

    // ['excluding' => bool, 'suffix' => bool, 'rates' => ['default' => ?float, 'rules' => [unid => ?float]]]
    // from the shop's global settings file; prices as stored (a rate of 0, no suffix) without it.
    private function globalSettings(\PDO $database, string $prefix): array
    {
        $settings = ['excluding' => false, 'suffix' => false, 'rates' => ['default' => 0.0, 'rules' => []]];
        $statement = $database->prepare("SELECT vc_64_unid_gencode FROM {$prefix}system_gencode "
            . 'WHERE vc_255_keyfile = ? ORDER BY sqlid_reserved_id LIMIT 1');
        $statement->execute([self::GLOBAL_SETTINGS_KEY]);
        $unid = $statement->fetchColumn();
        // The unid names a file and a class: hexadecimal digits only.
        if (!is_string($unid) || preg_match('/\A[0-9a-f]{1,64}\z/', $unid) !== 1) {
            return $settings;
        }
        $name = self::GLOBAL_SETTINGS_KEY . '_' . $unid;
        $file = $this->webRoot . '/' . self::GLOBAL_SETTINGS_FOLDER . 'mod_' . $name . '.php';
        if (!is_file($file)) {
            return $settings;
        }
        $class = 'Class_' . $name;
        if (!class_exists($class, false)) {
            require_once $file;
        }
        if (!class_exists($class, false)) {
            return $settings;
        }
        $display = defined($class . '::DESIGN_PRICES') ? constant($class . '::DESIGN_PRICES') : [];
        $settings['excluding'] = !empty($display['b_prefer_ht']);
        $settings['suffix'] = !empty($display['b_prefer_suffix']);
        $rates = defined($class . '::TAX_RATES') ? constant($class . '::TAX_RATES') : null;
        if (is_array($rates) && is_array($rates['rules'] ?? null) && array_key_exists('default', $rates)) {
            $settings['rates'] = ['default' => $rates['default'], 'rules' => $rates['rules']];
        }
        return $settings;
    }

    private static function escape(string $text): string
    {
        return htmlspecialchars($text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
    }
}
