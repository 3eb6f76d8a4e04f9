/*
 * Gives a demo shop one cart rule and one catalogue rule, both running for the same year. The
 * rules are built in memory inside the settings held by the wrapper, and reach the database only
 * through the single save() at the end. A shop with a rule of either kind is left as it is, so a
 * second run adds no duplicates.
 */
#include "DemoPromotions.h"

#include "DocumentPromotionSerializableWrapper.h"
#include "LogUtils.h"
#include "ModulePromotionSerializableSettings.h"

const QString DemoPromotions::DEMO_PROMO_CODE = QStringLiteral("WELCOME10");

bool DemoPromotions::create(const LocalSqlDatabase* db, const QList<long long>& products)
{
    DocumentPromotionSerializableWrapper wrapper(db);
    ModulePromotionSerializableSettings* settings = wrapper.settings();
    if (!settings) {
        LOG_STREAM(2) << "demo promotions not created: the promotions cannot be read";
        return false;
    }
    // The merchant's own rules are never replaced.
    if (!settings->cartRules.isEmpty() || !settings->catalogRules.isEmpty())
        return true;
    // The day is read once, so both rules get the same dates even if midnight passes meanwhile.
    const QDate today = PromotionRule::currentDateTime().date();
    const auto setYear = [today](PromotionRule* rule) {
        rule->setDateStart(QDateTime(today, QTime(0, 0)));
        // Made on 1 March 2024, a rule runs from that day at 00:00 to 1 March 2025 at 23:59.
        rule->setDateEnd(QDateTime(today.addYears(1), QTime(23, 59)));
    };

    auto* cart = new PromotionCart();
    setYear(cart);
    cart->setCodePromo(DEMO_PROMO_CODE);
    cart->setDiscountPercent(10.0);
    cart->setMinimumAmount(50.0);
    // The list owns the rule from here on, so it must not be deleted in this method.
    settings->cartRules.append(cart);

    auto* catalog = new PromotionCatalog();
    setYear(catalog);
    catalog->setDiscountPercent(20.0);
    QList<qint64> ids;
    for (const long long id : products)
        ids << id;
    catalog->setProductIds(ids);
    settings->catalogRules.append(catalog);

    // On failure the two added rules disappear with the wrapper, as they exist only in its
    // settings.
    if (!wrapper.save()) {
        LOG_STREAM(2) << "demo promotions not created: the promotions cannot be saved";
        return false;
    }
    return true;
}
