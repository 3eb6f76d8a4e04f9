/*
 * Computes and formats the prices of products and their combinations. A combination's price is
 * derived from the product's price and a textual impact, through one parser that the database
 * lookup and the impact formatting share. Rounding and currency layout go through CurrencyUtils
 * with the settings of FormProduct. The lookup reads products first, then combinations, because a
 * percentage or an amount gives no price without its product's own.
 */
#include "ProductPrices.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "MarketDatabaseModel.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"

#include "CurrencyUtils.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SqliteQueryMultiThread.h"

#include <QLocale>
#include <QSqlQuery>

#include <cmath>

double ProductPrices::combinationPrice(double productPrice, const QString& impact, bool* ok)
{
    QString number = impact.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool percent = number.endsWith(QLatin1Char('%'));
    if (percent)
        number.chop(1);
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    bool read = true;
    // An empty number, which is also what a lone "%" or "+" leaves, counts as 0 and as read. The C
    // locale keeps the point as decimal separator whatever the user's language.
    const double value = number.isEmpty() ? 0.0 : QLocale::c().toDouble(number, &read);
    if (ok)
        *ok = read;
    if (!read)
        return productPrice;
    // With a product at 50, "-10%" gives 50 * 0.9 = 45 and "-2,5" gives 47.5.
    return percent ? productPrice * (1.0 + value / 100.0) : productPrice + value;
}

bool ProductPrices::isBelowZero(double price)
{
    const double unit = std::pow(10.0, FormProduct::doublePrecision());
    // With two decimals, -0.004 becomes -0.4 and rounds to -0.0, which is not below 0.0; -0.006
    // rounds to -1 and is.
    return std::round(price * unit) < 0.0;
}

QString ProductPrices::formatPrice(double price)
{
    return CurrencyUtils::formatPrice(price, FormProduct::defaultCurrency());
}

double ProductPrices::priceWithTax(double excluding, double rate)
{
    return CurrencyUtils::priceWithTax(excluding, rate, FormProduct::priceDecimals());
}

double ProductPrices::priceWithoutTax(double including, double rate)
{
    return CurrencyUtils::roundAmount(including * (1.0 / (1.0 + rate / 100.0)), FormProduct::doublePrecision());
}

bool ProductPrices::lowestStoredPrices(const LocalSqlDatabase* database, const QList<qint64>& ids,
                                       QHash<qint64, double>& lowest)
{
    lowest.clear();
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const NetSqlTable* products = model ? model->getNsTable(TableProduct::TABLE_NAME) : nullptr;
    const NetSqlTable* combinations = model ? model->getNsTable(TableDeclinaison::TABLE_NAME) : nullptr;
    const Field* price = products ? products->getField(FormProduct::F_PRICE) : nullptr;
    const Field* owner = combinations ? combinations->foreignKeyOnTable(TableProduct::TABLE_NAME) : nullptr;
    const Field* impact = combinations ? combinations->getField(FormDeclinaison::F_PRICE_IMPACT) : nullptr;
    // Checked before the empty list, so a missing table or field gives false even without ids.
    // Every false return leaves `lowest` empty, since it is filled only after both queries have
    // run.
    if (!price || !owner || !impact || !products->fieldId())
        return false;
    if (ids.isEmpty())
        return true;
    QSqlQuery query;
    if (!SqliteQueryMultiThread::initQuery(query, database))
        return false;
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QString::number(id);
    const QString list = numbers.join(QLatin1Char(','));
    // Ids are numbers written here: nothing of the merchant's text reaches the statement.
    if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                        .arg(products->fieldId()->sqlName(), price->sqlName(), products->sqlName(), list)))
        return false;
    // Own prices are copied out first because the same query object runs the second statement and
    // drops this result.
    QHash<qint64, double> own;
    while (query.next())
        own.insert(query.value(0).toLongLong(), query.value(1).toDouble());
    if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                        .arg(owner->sqlName(), impact->sqlName(), combinations->sqlName(), list)))
        return false;
    // A product with combinations sells as its combinations only.
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        const auto product = own.constFind(id);
        bool ok = false;
        // `ok` stays false for an unknown product, so its combinations are skipped like those
        // whose impact is no number.
        const double combination =
            product == own.constEnd() ? 0.0 : combinationPrice(product.value(), query.value(1).toString(), &ok);
        if (!ok)
            continue;
        const auto found = lowest.find(id);
        if (found == lowest.end())
            lowest.insert(id, combination);
        else if (combination < found.value())
            *found = combination;
    }
    // The own price serves only products left with no readable combination: 20 with "+3" and "+5"
    // yields 23, not 20.
    for (auto product = own.constBegin(); product != own.constEnd(); ++product) {
        if (!lowest.contains(product.key()))
            lowest.insert(product.key(), product.value());
    }
    return true;
}

QString ProductPrices::formatImpact(const QString& impact)
{
    QString number = impact.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        return number;
    bool ok = false;
    const double amount = combinationPrice(0.0, number, &ok);
    // An empty impact reads as 0, so it needs its own test to come back as it is and not as a zero
    // price.
    if (!ok || number.isEmpty())
        return impact;
    const QString text = formatPrice(amount);
    // The sign follows the rounded amount: with two decimals, 0.001 gets no "+".
    return CurrencyUtils::roundAmount(amount, FormProduct::priceDecimals()) > 0.0 ? QLatin1Char('+') + text : text;
}
