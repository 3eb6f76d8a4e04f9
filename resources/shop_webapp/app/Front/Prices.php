<?php
namespace App\Front;

defined('NXDB_LOADED') || exit;

// Prices as the merchant's program computes and shows them, with the same operations so that
// the shop finds the same numbers: a price with tax is round(price without tax x (1 + rate / 100))
// in the currency's decimals, half away from zero, as floor(|amount| x 10^decimals + 0.5) /
// 10^decimals (never PHP's round(), which pre-rounds and can fall on the other side of a half).
// An amount is shown in its currency's decimals, or with its own when it has more (up to six).
final class Prices
{
    const MAX_DECIMALS = 6;

    // ISO 4217 minor units of the currencies that have not two.
    const NO_DECIMALS = ['BIF', 'CLP', 'DJF', 'GNF', 'ISK', 'JPY', 'KMF', 'KRW', 'PYG', 'RWF', 'UGX', 'UYI', 'VND',
        'VUV', 'XAF', 'XOF', 'XPF'];
    const THREE_DECIMALS = ['BHD', 'IQD', 'JOD', 'KWD', 'LYD', 'OMR', 'TND'];

    public static function currencyDecimals(string $code): int
    {
        $code = strtoupper(trim($code));
        if (in_array($code, self::NO_DECIMALS, true)) {
            return 0;
        }
        return in_array($code, self::THREE_DECIMALS, true) ? 3 : 2;
    }

    public static function roundAmount(float $amount, int $decimals): float
    {
        if (!is_finite($amount)) {
            return $amount;
        }
        $unit = (float) (10 ** $decimals);
        $rounded = floor(abs($amount) * $unit + 0.5) / $unit;
        return $amount < 0 ? -$rounded : $rounded;
    }

    // The price with tax of $excluding at $rate percent, in $decimals decimals.
    public static function withTax(float $excluding, float $rate, int $decimals): float
    {
        return self::roundAmount($excluding * (1 + $rate / 100), $decimals);
    }

    // "19.90", "10.5" for 0 decimals, "8.383333": a dot, thousands grouped by $thousands (none
    // by default), no sign for a zero.
    public static function format(float $amount, int $decimals, string $thousands = ''): string
    {
        $own = rtrim(number_format(self::roundAmount($amount, self::MAX_DECIMALS), self::MAX_DECIMALS, '.', ''), '0');
        $shown = max($decimals, strlen(substr($own, strpos($own, '.') + 1)));
        $shown = min(max($shown, 0), self::MAX_DECIMALS);
        $rounded = self::roundAmount($amount, $shown);
        return number_format($rounded == 0.0 ? 0.0 : $rounded, $shown, '.', $thousands);
    }
}
