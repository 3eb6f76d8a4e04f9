#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The VAT rates of the European Union members, per country and rate category.
//
// The table is resources/tax/eu_vat_rates.json, compiled into this library as the Qt resource
// ":/dravo_utils/tax/eu_vat_rates.json" (so it needs no file beside the program). It is written
// by tools/eu_vat_rates/update.sh from the npm packages sales-tax (standard rates, current, with
// their dates of change) and vatrates (reduced, super-reduced and parking rates); the file names
// the source of every rate, the package versions and the date it was written. Rewrite it with
// that script, never by hand.
//
// Country codes are ISO 3166-1 alpha-2 and compared without regard to case ("fr", "FR");
// Greece is "gr". Rates are percents (20 for 20 %). Read once, on first use; thread-safe.
class TaxeRatesUtils
{
public:
    // Rate categories, the integers every caller passes.
    enum EuropeanTaxCategory {
        EU_TAX_STANDARD = 0,
        EU_TAX_REDUCED_1 = 1,      // the lowest reduced rate
        EU_TAX_REDUCED_2 = 2,      // the second reduced rate
        EU_TAX_SUPER_REDUCED = 3,
        EU_TAX_PARKING = 4
    };

    // The category ids of the table, in display order: 0 to 4.
    static QList<int> europeanTaxCategories();
    // The rate in percent of `category` in that country; -1 when the country has no rate of
    // that category (Denmark has no reduced rate) or is not in the table.
    static double europeanTax(const QString& countryCode, int category);
    // Where that rate comes from: the package and its version ("sales-tax 2.23.0"); empty when
    // there is no such rate.
    static QString europeanTaxSource(const QString& countryCode, int category);
    // The date the rate took effect as the source gives it (ISO 8601); empty when unknown.
    static QString europeanTaxSince(const QString& countryCode, int category);
    // The countries of the table, lower-case, sorted.
    static QStringList europeanTaxCountries();
    // The date the table was written (ISO 8601, "2025-01-31").
    static QString europeanTaxTableDate();
    // The sources of the table: package name, a blank, version.
    static QStringList europeanTaxTableSources();
};
