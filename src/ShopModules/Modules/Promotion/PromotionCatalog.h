#pragma once
#include "PromotionRule.h"

#include <QList>

// A discount on chosen products (their prices excluding tax). An empty list of products
// discounts nothing.
class PromotionCatalog : public PromotionRule
{
public:
    PromotionCatalog();
    PromotionCatalog(const PromotionCatalog& other) = default;
    PromotionCatalog& operator=(const PromotionCatalog& other) = default;
    ~PromotionCatalog() override;
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("PromotionCatalog"); }
    QString classNameForInstMap() const override { return QStringLiteral("PromotionCatalog"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "PromotionCatalog"; }
    // Takes every member of another catalogue rule; the list holding this rule, if any, keeps it.
    void copy(const Serializable* other) override;
    // Adds "product_ids", in the rule's order.
    QVariantMap toVariant() const override;
    // "Discount on <n> products".
    QString descriptionRule() const override;
    // "Discount of <value> in products".
    QString descriptionRuleValue(bool exact = false) const override;

    // SQL ids of the products (DOCUMENT_PRODUCT), in the order chosen.
    QList<qint64> productIds() const { return mProductIds; }
    void setProductIds(const QList<qint64>& ids) { mProductIds = ids; }

private:
    QList<qint64> mProductIds;
};
