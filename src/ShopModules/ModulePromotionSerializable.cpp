#include "ModulePromotionSerializable.h"

const QString ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE =
    QStringLiteral("global_promotion_serializable");
