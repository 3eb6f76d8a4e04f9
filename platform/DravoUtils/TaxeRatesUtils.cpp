/*
 * Answers VAT questions from a JSON table held as a Qt resource. The public methods read it
 * through table(), which has readTable() load it on the first call and then shares that constant
 * instance. If the resource cannot be opened or parsed, the empty table stays for the rest of the
 * run: rates are -1, and lists and texts are empty.
 */
#include "TaxeRatesUtils.h"

#include "LogUtils.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const TABLE_RESOURCE = ":/dravo_utils/tax/eu_vat_rates.json";

struct Rate
{
    // Marks a rate that does not exist, since 0 is a possible percentage.
    double rate = -1;
    QString source;
    QString since;
};

struct Table
{
    QList<int> categories;
    QHash<QString, QHash<int, Rate>> countries; // lower-case country code
    QString written;
    QStringList sources;
};

Table readTable()
{
    Table table;
    QFile file(QString::fromLatin1(TABLE_RESOURCE));
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_STREAM(2) << "cannot open the VAT table " << TABLE_RESOURCE;
        return table;
    }
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    // Nothing has been filled in yet, so a parse error leaves the table empty, not half read.
    if (error.error != QJsonParseError::NoError) {
        LOG_STREAM(2) << "unreadable VAT table: " << error.errorString();
        return table;
    }
    table.written = root.value(QStringLiteral("written")).toString();
    for (const QJsonValue& source : root.value(QStringLiteral("sources")).toArray()) {
        const QJsonObject object = source.toObject();
        table.sources << object.value(QStringLiteral("name")).toString() + QLatin1Char(' ')
                + object.value(QStringLiteral("version")).toString();
    }
    for (const QJsonValue& category : root.value(QStringLiteral("categories")).toArray())
        table.categories << category.toObject().value(QStringLiteral("id")).toInt();
    const QJsonObject countries = root.value(QStringLiteral("countries")).toObject();
    for (auto it = countries.begin(); it != countries.end(); ++it) {
        // The operator creates the entry, so a country with an empty array still appears among the
        // countries.
        QHash<int, Rate>& rates = table.countries[it.key().toLower()];
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject object = value.toObject();
            Rate rate;
            // A missing or non-numeric rate reads the same as an absent one.
            rate.rate = object.value(QStringLiteral("rate")).toDouble(-1);
            rate.source = object.value(QStringLiteral("source")).toString();
            rate.since = object.value(QStringLiteral("since")).toString();
            // A later entry of the same category replaces the earlier one. An entry without a
            // category goes under -1, so it cannot pass for category 0.
            rates.insert(object.value(QStringLiteral("category")).toInt(-1), rate);
        }
    }
    return table;
}

const Table& table()
{
    // C++ initialises a local static once, even when several threads arrive together; the others
    // wait for it.
    static const Table instance = readTable();
    return instance;
}

Rate rateOf(const QString& countryCode, int category)
{
    // value() inserts nothing, so lookups leave the shared table unchanged: an unknown country
    // gives an empty hash, and that a default Rate. " FR " finds "fr".
    return table().countries.value(countryCode.trimmed().toLower()).value(category);
}

} // namespace

QList<int> TaxeRatesUtils::europeanTaxCategories()
{
    return table().categories;
}

double TaxeRatesUtils::europeanTax(const QString& countryCode, int category)
{
    return rateOf(countryCode, category).rate;
}

QString TaxeRatesUtils::europeanTaxSource(const QString& countryCode, int category)
{
    return rateOf(countryCode, category).source;
}

QString TaxeRatesUtils::europeanTaxSince(const QString& countryCode, int category)
{
    return rateOf(countryCode, category).since;
}

QStringList TaxeRatesUtils::europeanTaxCountries()
{
    QStringList codes = table().countries.keys();
    // QHash returns its keys in no fixed order.
    codes.sort();
    return codes;
}

QString TaxeRatesUtils::europeanTaxTableDate()
{
    return table().written;
}

QStringList TaxeRatesUtils::europeanTaxTableSources()
{
    return table().sources;
}
