/*
 * Turns the promotion settings into the text of a PHP class. computePhpFile() sorts local lists of
 * the cart and catalogue rules with the two comparison methods, converts each rule, then writes
 * the constants and the product index. The index holds positions and not identifiers, so it has to
 * be computed from the same sorted catalogue list that is written to the file.
 */
#include "ModulePromotionSerializable.h"

#include "ModulePromotionSerializableSettings.h"
#include "PhpCodeHelpers.h"

#include <QTextStream>

#include <algorithm>

const QString ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE =
    QStringLiteral("global_promotion_serializable");

ModuleSettings* ModulePromotionSerializable::newInstanceOfModuleSettings() const
{
    return new ModulePromotionSerializableSettings();
}

bool ModulePromotionSerializable::lessThanPromotionCart(const PromotionCart* a, const PromotionCart* b)
{
    // When just one of the two rules has a code, that rule goes first. Past this test both have
    // one or neither has.
    if (a->hasPromoCode() != b->hasPromoCode())
        return a->hasPromoCode();
    if (a->hasPromoCode()) {
        // Codes that differ only in case, such as "SUMMER" and "summer", count as equal and are
        // ordered by the tests below.
        const int codes = a->codePromo().compare(b->codePromo(), Qt::CaseInsensitive);
        if (codes != 0)
            return codes < 0;
    }
    // A rule starting at 100 comes before one starting at 50.
    if (a->discountCart_minimum_amount() != b->discountCart_minimum_amount())
        return a->discountCart_minimum_amount() > b->discountCart_minimum_amount();
    return a->ruleUnid().compare(b->ruleUnid(), Qt::CaseInsensitive) < 0;
}

bool ModulePromotionSerializable::lessThanPromotionCatalog(const PromotionCatalog* a, const PromotionCatalog* b)
{
    return a->ruleUnid().compare(b->ruleUnid(), Qt::CaseInsensitive) < 0;
}

QMap<QString, QVariant> ModulePromotionSerializable::computeIndexedCatalogRules(
    const QList<PromotionCatalog*>& rules) const
{
    QMap<QString, QList<int>> positions;
    for (int i = 0; i < rules.size(); ++i) {
        // If rule 0 lists products 7 and 9 and rule 1 lists product 9, the result is "7" with [0]
        // and "9" with [0, 1].
        for (const qint64 id : rules.at(i)->productIds())
            positions[QString::number(id)] << i;
    }
    QMap<QString, QVariant> index;
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        std::sort(it.value().begin(), it.value().end());
        QVariantList list;
        for (const int position : qAsConst(it.value()))
            list << position;
        index.insert(it.key(), list);
    }
    return index;
}

QString ModulePromotionSerializable::computePhpFile(const Document* doc, const Serializable* settings) const
{
    const auto* promotions = dynamic_cast<const ModulePromotionSerializableSettings*>(settings);
    // Null settings end here too, since the cast of a null pointer is null.
    if (!promotions)
        return QString();
    QList<PromotionCart*> carts = promotions->cartRules.toList();
    // Rules that compare equal keep their stored order, so the same settings give the same file
    // each time. The sort moves pointers in a local list only.
    std::stable_sort(carts.begin(), carts.end(), lessThanPromotionCart);
    QList<PromotionCatalog*> catalogs = promotions->catalogRules.toList();
    std::stable_sort(catalogs.begin(), catalogs.end(), lessThanPromotionCatalog);
    QVariantList cartList;
    for (const PromotionCart* rule : qAsConst(carts))
        cartList << rule->toVariant();
    QVariantList catalogList;
    for (const PromotionCatalog* rule : qAsConst(catalogs))
        catalogList << rule->toVariant();

    QString result;
    QTextStream stream;
    initStreamPhpClass(stream, result);
    stream << "class Class_" << unid(doc) << " {\n";
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("duration_for_new_products"),
                                  promotions->durationForNewProducts(), QString());
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("display_promo_code_box"),
                                  promotions->displayPromoCodeBox(), QString());
    PhpCodeHelpers::writePhpArray(&stream, QStringLiteral("cart_rules"), cartList);
    PhpCodeHelpers::writePhpArray(&stream, QStringLiteral("catalog_rules"), catalogList);
    // Takes the sorted list: if rules B and A are stored in that order, the file holds A then B,
    // and a product of B must point to position 1, not 0.
    PhpCodeHelpers::writePhpMap(&stream, QStringLiteral("map_rulesindex_by_id"), computeIndexedCatalogRules(catalogs));
    stream << "}\n";
    // The stream writes into the local string, so it is flushed before that string is returned.
    stream.flush();
    return result;
}
