/*
 * Stores, describes and copies a discount on chosen products, which are kept as a list of ids. As
 * in the cart rule, the members of PromotionRule are handled first and the ids are added to them.
 */
#include "PromotionCatalog.h"

#include <QVariantList>

PERSIST_REGISTER_CLASS(PromotionCatalog, "PromotionCatalog");

PromotionCatalog::PromotionCatalog() = default;

PromotionCatalog::~PromotionCatalog() = default;

Serializable* PromotionCatalog::newInstance()
{
    return new PromotionCatalog();
}

void PromotionCatalog::sync()
{
    PromotionRule::sync();
    SContext::syncMember(context(), QStringLiteral("product_ids"), mProductIds);
}

void PromotionCatalog::copy(const Serializable* other)
{
    const auto* rule = dynamic_cast<const PromotionCatalog*>(other);
    // Null, a rule of another class and the rule itself all leave the ids and dates as they are.
    if (rule && rule != this)
        *this = *rule;
}

QVariantMap PromotionCatalog::toVariant() const
{
    QVariantMap map = PromotionRule::toVariant();
    // The ids are put in a QVariantList so that the map holds a generic list, whose elements can
    // be read one by one.
    QVariantList ids;
    for (const qint64 id : mProductIds)
        ids << id;
    map.insert(QStringLiteral("product_ids"), ids);
    return map;
}

QString PromotionCatalog::descriptionRule() const
{
    // %n takes the number of ids and lets a translation choose its plural form: three ids give
    // "Discount on 3 product(s)" when untranslated.
    return QCoreApplication::translate("TablePromoRulesWidget", "Discount on %n product(s)", nullptr, mProductIds.size());
}

QString PromotionCatalog::descriptionRuleValue(bool exact) const
{
    return QCoreApplication::translate("TablePromoRulesWidget", "Discount of %1 in products")
        .arg(discountValueText(exact));
}
