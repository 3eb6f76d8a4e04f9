#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

// Price texts shown in lists and reports. Locale-independent so that a price reads the
// same on every machine: "1234.50 EUR", "-3.00 EUR", "1990 JPY" (the currency's decimals,
// two without a code, a dot, no grouping, then a space and the currency code as given; no
// space nor code when it is empty). Only the text is rounded: amounts keep their precision.
class CurrencyUtils
{
public:
    static QString formatPrice(double amount, const QString& currency);
    // An amount for an input field: up to six decimals, a dot, no trailing zeros, no grouping
    // ("15", "83.333333", "-2.5"); "0" for zero.
    static QString formatPrecisionPriceForInputLineEdit(double amount);
    // How the locales write the currency of ISO code `code` ("EUR" gives "€" as a symbol):
    // the code itself for CurrencyIsoCode or when no locale knows it; empty for an empty code.
    // Among several symbols, one of a single character is preferred.
    static QString currencySymbol(const QString& code, QLocale::CurrencySymbolFormat format);
    // The decimals of the currency of ISO code `code` (ISO 4217 minor unit): 0 for JPY, 3 for
    // KWD, 2 for the others and for an empty or unknown code.
    static int currencyDecimals(const QString& code);
    // The codes whose currency has `decimals` decimals, among those that have not two.
    static QStringList codesWithDecimals(int decimals);
    // `amount` rounded to `decimals` digits, written as for an input field: no trailing zeros
    // ("20", "21.5"), "0" for zero.
    static QString formatAmountForInput(double amount, int decimals);
};
