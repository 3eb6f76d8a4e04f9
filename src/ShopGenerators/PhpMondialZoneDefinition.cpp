/*
 * Turns the world-zone tables into the constants of a PHP class: a region map is built first, then
 * handed with the country and state lists to classBodyFileData, which gives the file's bytes.
 */
#include "PhpMondialZoneDefinition.h"

#include "MondialZoneDefinition.h"

PhpMondialZoneDefinition::PhpMondialZoneDefinition() = default;

PhpMondialZoneDefinition::~PhpMondialZoneDefinition() = default;

QByteArray PhpMondialZoneDefinition::toFileData() const
{
    // A QMap sorts its keys, so the regions come out in code order whatever order
    // listeMondialRegion gives.
    QMap<QString, QVariant> regions;
    for (const QString& region : MondialZoneDefinition::listeMondialRegion())
        regions.insert(region, MondialZoneDefinition::countriesByRegion(region));
    return classBodyFileData(classPhpName(),
                             Constants{{QStringLiteral("COUNTRIES_BY_REGION"), regions},
                                       {QStringLiteral("COUNTRY_CODES"), MondialZoneDefinition::allCountryCodes()},
                                       {QStringLiteral("STATES_US"), MondialZoneDefinition::statesUScodes()},
                                       {QStringLiteral("STATES_CA"), MondialZoneDefinition::statesCanadaCodes()},
                                       {QStringLiteral("STATES_BR"), MondialZoneDefinition::statesBrazilCodes()}},
                             3);
}
