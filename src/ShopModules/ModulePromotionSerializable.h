#pragma once
#include <QString>

// The promotions module: one row per project holding the shop's promotion rules.
class ModulePromotionSerializable
{
public:
    // "global_promotion_serializable".
    static const QString ID_GLOBAL_PROMOTION_SERIALIZABLE;
};
