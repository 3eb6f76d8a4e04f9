#pragma once
#include <QList>
#include <QString>

class DeliveryZoneIdentifier;

// The European Union VAT rates of the tax rules, over TaxeRatesUtils' table. Categories are
// TaxeRatesUtils::EuropeanTaxCategory ids (0 standard, 1 and 2 reduced, 3 super-reduced,
// 4 parking); country codes are compared without regard to case.
class TaxesDefinition
{
public:
    TaxesDefinition() = default;

    // True when `zone` is a country zone whose first country lies in the European Union
    // region, with that country's rate of `category` in `rate` (-1 when it has none of that
    // category). False otherwise, `rate` set to -1.
    static bool tax(const DeliveryZoneIdentifier& zone, int category, double& rate);
    // TaxeRatesUtils::europeanTax: the rate in percent, -1 when there is none.
    static double europeanTax(const QString& country, int category);
    // TaxeRatesUtils::europeanTaxCategories: the category ids in display order.
    static QList<int> europeanTaxCategories();
};
