/*
 * Writes a "TAXES" constant that maps each country of the EU region to its list of rates.
 */
#include "PhpDefinitionTaxes.h"

#include "MondialZoneDefinition.h"
#include "TaxesDefinition.h"

PhpDefinitionTaxes::PhpDefinitionTaxes() = default;

PhpDefinitionTaxes::~PhpDefinitionTaxes() = default;

QByteArray PhpDefinitionTaxes::toFileData() const
{
    // Read once and used for every country: a rate is identified only by its position, so the
    // second rate of any country belongs to the second category.
    const QList<int> categories = TaxesDefinition::europeanTaxCategories();
    QMap<QString, QVariant> taxes;
    for (const QString& country : MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE)) {
        QVariantList rates;
        for (const int category : categories)
            rates << QVariant(TaxesDefinition::europeanTax(country, category));
        taxes.insert(country, rates);
    }
    return classBodyFileData(classPhpName(), Constants{{QStringLiteral("TAXES"), taxes}}, 3);
}
