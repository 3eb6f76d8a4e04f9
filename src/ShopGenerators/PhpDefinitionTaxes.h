#pragma once
#include "BaseShopPhpDefinition.h"

// The class Taxes: "TAXES", the VAT rates of every country of the European Union region
// (lower-case country code => [rate of each European tax category, in category order]),
// as TaxesDefinition gives them at generation time (-1 where a country has no rate of that
// category).
class PhpDefinitionTaxes : public BaseShopPhpDefinition
{
public:
    PhpDefinitionTaxes();
    ~PhpDefinitionTaxes() override;

    QByteArray toFileData() const override;
    QString classPhpName() const override { return QStringLiteral("Taxes"); }
};
