#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

// Price texts shown in lists, sheets, reports and messages. Locale-independent so that a price
// reads the same on every machine: "1234.50 EUR", "-3.00 EUR", "1990 JPY" (the currency's
// decimals, two without a code; a dot, no grouping, then a space and the currency code as given;
// no space nor code when it is empty). An amount is shown rounded to its currency's decimals
// (roundAmount); the exact stored value, which may have more (a price without tax worked back
// from one with tax, an import), is for a tooltip (exactPriceToolTip) and the field where it is
// typed.
class CurrencyUtils
{
public:
    static QString formatPrice(double amount, const QString& currency);
    // `amount` rounded to `decimals` decimals: "19.90" and "8.38" for 2, "10" for 0. A dot, no
    // grouping; no sign on what rounds to zero.
    static QString formatAmount(double amount, int decimals);
    // `amount` with `decimals` decimals, or with its own when it has more (up to six, trailing
    // zeros left out): "19.90" and "8.383333" for 2, "10.5" for 0. For what is not money (a
    // weight) and for the exact value of an amount.
    static QString formatExactAmount(double amount, int decimals);
    // `amount` as formatPrice writes it, with its own decimals when it has more than its currency
    // ("49.991667 EUR", "19.90 EUR").
    static QString formatExactPrice(double amount, const QString& currency);
    // formatExactPrice when `amount` has more decimals than its currency; empty when formatPrice
    // shows it whole.
    static QString exactPriceToolTip(double amount, const QString& currency);
    // The currency sign `symbol`, then `amount` (a text, signed or not): "€ +4.50". Next to a
    // right-to-left sign (the dinar's) the digits would be taken right to left too, the amount's
    // own sign drawn after them ("1.364+ د.ك."): the sign and the amount are then each isolated
    // (U+2068 and U+2066 ... U+2069) and so is the whole, left to right, so that a cell, a
    // tooltip or a label draws the currency's sign, then the amount's, then its digits.
    static QString symbolThenAmount(const QString& symbol, const QString& amount);
    // The decimals `amount` has, up to six (what is beyond is float noise): 0 for 20, 1 for 10.5.
    static int ownDecimals(double amount);
    // `amount` rounded to `decimals` decimals, half away from zero, on its decimal value: the
    // amount is first taken to the millionth (the most decimals an amount is stored with), then
    // rounded in integers, so that 2.675 (2.67499.. as a double) gives 2.68. The shop's PHP
    // (app/Front/Prices.php) rounds with the same operations.
    static double roundAmount(double amount, int decimals);
    // The price including tax of `excluding` at `rate` percent, in `decimals` decimals: the one
    // rule of the program and of the shop's PHP. excluding (to the millionth) x (1 + rate / 100)
    // (rate to the thousandth of a percent) is computed exactly in integers and rounded half away
    // from zero, as an invoice does: 2.50 at 19 % gives 2.98, where the double 2.9749999.. is
    // just under the half.
    static double priceWithTax(double excluding, double rate, int decimals);
    // An amount for an input field: up to six decimals, a dot, no trailing zeros, no grouping
    // ("15", "83.333333", "-2.5"); "0" for zero.
    static QString formatPrecisionPriceForInputLineEdit(double amount);
    // How the locales write the currency of ISO code `code` ("EUR" gives "€" as a symbol):
    // the code itself for CurrencyIsoCode or when no locale knows it; empty for an empty code.
    // Among several symbols, one of a single character is preferred. A full-width sign is given
    // in its ordinary form, which the program's font draws ("¥" for JPY, not "￥").
    static QString currencySymbol(const QString& code, QLocale::CurrencySymbolFormat format);
    // The decimals of the currency of ISO code `code` (ISO 4217 minor unit): 0 for JPY, 3 for
    // KWD, 2 for the others and for an empty or unknown code.
    static int currencyDecimals(const QString& code);
    // The codes whose currency has `decimals` decimals, among those that have not two.
    static QStringList codesWithDecimals(int decimals);
};
