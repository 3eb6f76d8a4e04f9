#include "ModulePromotionSerializable.h"

#include "ModuleSettings.h"

const QString ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE =
    QStringLiteral("global_promotion_serializable");

ModuleSettings* ModulePromotionSerializable::newInstanceOfModuleSettings() const
{
    return new ModuleSettings();
}
