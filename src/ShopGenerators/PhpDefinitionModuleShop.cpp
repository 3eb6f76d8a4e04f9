/*
 * Exports module types and ids from the C++ classes to PHP, so that both sides share the same
 * numbers. constants() builds the map and toFileData() writes it.
 */
#include "PhpDefinitionModuleShop.h"

#include "ModuleGlobalSerializable.h"
#include "ModulePromotionSerializable.h"
#include "ModuleShop.h"

PhpDefinitionModuleShop::PhpDefinitionModuleShop() = default;

PhpDefinitionModuleShop::~PhpDefinitionModuleShop() = default;

QMap<QString, QVariant> PhpDefinitionModuleShop::constants()
{
    QMap<QString, QVariant> map;
    // The keys become PHP constant names: renaming one breaks the server code that reads it, while
    // a changed C++ value follows at the next generation. The cast makes the QVariant hold a plain
    // int.
    map.insert(QStringLiteral("MODULE_MOYEN_PAYMENT"), int(ModuleShop::TYPE_MODULE_PAYMENT));
    map.insert(QStringLiteral("MODULE_REGLES_LIVRAISON"), int(ModuleShop::TYPE_MODULE_DELIVERY));
    map.insert(QStringLiteral("MODULE_REGLES_PROMOTION"), int(ModuleShop::TYPE_MODULE_PROMOTION));
    map.insert(QStringLiteral("MODULE_REGLES_TAX"), int(ModuleShop::TYPE_MODULE_TAX_RULE));
    map.insert(QStringLiteral("MODULE_SINGLE_PARAMETERS"), int(ModuleShop::TYPE_MODULE_SINGLE_PARAMETERS));
    map.insert(QStringLiteral("ID_MODULE_GLOBAL_SERIALIZABLE"), ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE);
    map.insert(QStringLiteral("ID_GLOBAL_PROMOTION_SERIALIZABLE"),
               ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE);
    return map;
}

QByteArray PhpDefinitionModuleShop::toFileData() const
{
    return mapClassFileData(classPhpName(), constants(), 2);
}
