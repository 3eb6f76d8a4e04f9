#pragma once
#include "BaseShopPhpDefinition.h"

// The class MondialZoneDefinition: the world zones of MondialZoneDefinition, in this order:
// "COUNTRIES_BY_REGION" (region code => [country codes]), "COUNTRY_CODES" (every country),
// "STATES_US", "STATES_CA", "STATES_BR" (state code => name).
class PhpMondialZoneDefinition : public BaseShopPhpDefinition
{
public:
    PhpMondialZoneDefinition();
    ~PhpMondialZoneDefinition() override;

    QByteArray toFileData() const override;
    QString classPhpName() const override { return QStringLiteral("MondialZoneDefinition"); }
};
