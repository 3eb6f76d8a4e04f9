#pragma once
#include "ModuleShop.h"

#include <QList>
#include <QMap>
#include <QVariant>

class PromotionCart;
class PromotionCatalog;

// The promotions module: one row per project holding the shop's promotion rules
// (ModulePromotionSerializableSettings). Its PHP file, "Modules/5/mod_global_promotion_serializable_<unid>.php",
// holds the class "Class_global_promotion_serializable_<unid>" with the constants
// "duration_for_new_products", "display_promo_code_box", "cart_rules" and "catalog_rules" (the
// rules in the order below, each its PromotionRule::toVariant) and "map_rulesindex_by_id" (for
// each product a catalogue rule lists, the positions of those rules in "catalog_rules").
class ModulePromotionSerializable : public ModuleShop
{
public:
    // "global_promotion_serializable".
    static const QString ID_GLOBAL_PROMOTION_SERIALIZABLE;

    int typeModule() const override { return TYPE_MODULE_SINGLE_PARAMETERS; }
    QString idModule() const override { return ID_GLOBAL_PROMOTION_SERIALIZABLE; }
    // One above the other modules'.
    int versionTargetCode() const override { return VERSION_TARGET_CODE + 1; }
    // Empty for settings of another class. The stored rules keep their order.
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;

    // The order of the rules in the file and in the pages' tables. Cart rules: a rule with a
    // code first; codes in order, case aside; then the larger minimum amount first; then by
    // identifier, case aside.
    static bool lessThanPromotionCart(const PromotionCart* a, const PromotionCart* b);
    // Catalogue rules: by identifier, case aside.
    static bool lessThanPromotionCatalog(const PromotionCatalog* a, const PromotionCatalog* b);
    // Product id (decimal text, keys in text order: "10" before "9") -> the positions in
    // `rules` of the rules listing it, ascending, once per listing (a product twice in one rule
    // gives its position twice).
    QMap<QString, QVariant> computeIndexedCatalogRules(const QList<PromotionCatalog*>& rules) const;
};
