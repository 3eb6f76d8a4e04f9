<?php
namespace App\Front;

defined('NXDB_LOADED') || exit;

// Prices as the merchant's program computes and shows them (CurrencyUtils), with the same
// operations so that the shop finds the same numbers. An amount is rounded on its decimal value,
// half away from zero: taken to the millionth (the most decimals a price is stored with), then
// rounded in integers (never PHP's round() on a double, which can fall on the other side of a
// half). A price with tax is price without tax (to the millionth) x (1 + rate / 100) (rate to
// the thousandth of a percent), computed exactly in integers and rounded so in the currency's
// decimals: 2.50 at 19 % is 2.98. An amount is shown in its currency's decimals, or with its own
// when it has more (up to six).
final class Prices
{
    const MAX_DECIMALS = 6;
    // Below these, amounts are rounded and prices with tax computed (a rate below
    // MAX_EXACT_RATE percent) exactly in 64-bit integers; a PHP without them (PHP_INT_SIZE 4)
    // rounds the double as it is.
    const MAX_EXACT_AMOUNT = 1e12;
    const MAX_EXACT_PRICE = 1e9;
    const MAX_EXACT_RATE = 1e4;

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
        if ($decimals < 0 || $decimals > self::MAX_DECIMALS || abs($amount) >= self::MAX_EXACT_AMOUNT
            || PHP_INT_SIZE < 8) {
            $unit = (float) (10 ** $decimals);
            $rounded = floor(abs($amount) * $unit + 0.5) / $unit;
            return $amount < 0 ? -$rounded : $rounded;
        }
        $millionths = (int) floor(abs($amount) * 1e6 + 0.5);
        $step = 10 ** (self::MAX_DECIMALS - $decimals);
        $units = intdiv($millionths + intdiv($step, 2), $step);
        $rounded = $units / (float) (10 ** $decimals);
        return $amount < 0 ? -$rounded : $rounded;
    }

    // The price with tax of $excluding at $rate percent, in $decimals decimals.
    public static function withTax(float $excluding, float $rate, int $decimals): float
    {
        if (!is_finite($excluding) || !is_finite($rate) || $decimals < 0 || $decimals > self::MAX_DECIMALS
            || abs($excluding) >= self::MAX_EXACT_PRICE || abs($rate) >= self::MAX_EXACT_RATE || PHP_INT_SIZE < 8) {
            return self::roundAmount($excluding * (1 + $rate / 100), $decimals);
        }
        // $excluding = e / 10^6, 1 + $rate / 100 = f / 10^5: the price is e x f / 10^11, in units
        // of 10^-$decimals e x f / divisor. e = q x divisor + r keeps every product within 64 bits.
        $e = (int) floor(abs($excluding) * 1e6 + 0.5);
        $thousandths = (int) floor(abs($rate) * 1000 + 0.5);
        $f = 100000 + ($rate < 0 ? -$thousandths : $thousandths);
        $negative = ($excluding < 0) !== ($f < 0);
        $factor = abs($f);
        $divisor = 10 ** (self::MAX_DECIMALS + 5 - $decimals);
        $rest = ($e % $divisor) * $factor;
        $units = intdiv($e, $divisor) * $factor + intdiv($rest, $divisor)
            + (2 * ($rest % $divisor) >= $divisor ? 1 : 0);
        $rounded = $units / (float) (10 ** $decimals);
        return $negative ? -$rounded : $rounded;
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
