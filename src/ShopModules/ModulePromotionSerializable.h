#pragma once
#include "ModuleShop.h"

// The promotions module: one row per project holding the shop's promotion rules.
class ModulePromotionSerializable : public ModuleShop
{
public:
    // "global_promotion_serializable".
    static const QString ID_GLOBAL_PROMOTION_SERIALIZABLE;

    int typeModule() const override { return TYPE_MODULE_SINGLE_PARAMETERS; }
    QString idModule() const override { return ID_GLOBAL_PROMOTION_SERIALIZABLE; }
    // One above the other modules'.
    int versionTargetCode() const override { return VERSION_TARGET_CODE + 1; }
    ModuleSettings* newInstanceOfModuleSettings() const override;
};
