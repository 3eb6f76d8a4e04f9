#pragma once
#include <QHash>
#include <QList>
#include <QString>

class LocalSqlDatabase;

// The prices, excluding tax, at which a product sells: its own price and each combination's,
// the product's price with the combination's impact. The shop can't sell below zero: the
// editors refuse a price, an impact or a discount that would take one there.
namespace ProductPrices {

// The price of a combination: `productPrice` with `impact` applied, an amount ("-2.5", "+3")
// or a percentage of the product's price ("-10%"); an empty impact changes nothing. *ok is
// false (and the product's price returned) when the impact is no number.
double combinationPrice(double productPrice, const QString& impact, bool* ok = nullptr);
// Below zero at the precision of prices: what rounds to zero is zero.
bool isBelowZero(double price);
// An amount in the shop's default currency, as the merchant reads it.
QString formatPrice(double price);
// A combination's price impact as a message quotes it: a percentage as stored ("-10%"), an
// amount signed in the default currency's decimals ("-9.14 EUR", "+5.00 EUR"); the text itself
// when it is no number.
QString formatImpact(const QString& impact);

// The price including tax of a price excluding tax `excluding` at `rate` percent in the shop
// currency's decimals: CurrencyUtils::priceWithTax, the one rule of the program (the products
// list, the editors, a combination's impact) and of the shop's PHP (Prices::withTax).
double priceWithTax(double excluding, double rate);
// The price excluding tax stored for a price including tax `including` at `rate` percent:
// including / (1 + rate / 100) kept to FormProduct::doublePrecision() decimals, so that
// priceWithTax() gives `including` back for every amount in the currency's decimals.
double priceWithoutTax(double including, double rate);

// The lowest price of each stored product of `ids`: its own, or a lower one of its
// combinations; ids of no stored product are left out. False when the database can't be read.
bool lowestStoredPrices(const LocalSqlDatabase* database, const QList<qint64>& ids, QHash<qint64, double>& lowest);

} // namespace ProductPrices
