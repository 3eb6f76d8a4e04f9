#pragma once
#include "BaseShopPhpDefinition.h"

// The class ShopModules: the module types the server reads (payment, delivery rules,
// promotion rules, tax rules, single parameters) and the ids of the global settings and
// promotions modules, written from a map (constants in key order).
class PhpDefinitionModuleShop : public BaseShopPhpDefinition
{
public:
    PhpDefinitionModuleShop();
    ~PhpDefinitionModuleShop() override;

    QByteArray toFileData() const override;
    QString classPhpName() const override { return QStringLiteral("ShopModules"); }

    static QMap<QString, QVariant> constants();
};
