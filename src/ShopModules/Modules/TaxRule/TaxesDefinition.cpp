/*
 * Looks up European Union VAT rates through TaxeRatesUtils, adding for a zone the checks that it
 * is a country zone and that its country lies in the Union region.
 */
#include "TaxesDefinition.h"

#include "DeliveryZoneIdentifier.h"
#include "MondialZoneDefinition.h"
#include "TaxeRatesUtils.h"

bool TaxesDefinition::tax(const DeliveryZoneIdentifier& zone, int category, double& rate)
{
    // Set before the checks so that both early returns leave -1.
    rate = -1;
    if (zone.typeZone() != DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY)
        return false;
    const QString country = zone.firstZoneCode();
    if (MondialZoneDefinition::mondialRegionFromCountry(country) != MondialZoneDefinition::CODE_EUROPA_UE)
        return false;
    rate = TaxeRatesUtils::europeanTax(country, category);
    return true;
}

double TaxesDefinition::europeanTax(const QString& country, int category)
{
    return TaxeRatesUtils::europeanTax(country, category);
}

QList<int> TaxesDefinition::europeanTaxCategories()
{
    return TaxeRatesUtils::europeanTaxCategories();
}
