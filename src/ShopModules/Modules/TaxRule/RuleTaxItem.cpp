#include "RuleTaxItem.h"

PERSIST_REGISTER_CLASS(RuleTaxItem, "RuleTaxItem");

RuleTaxItem::RuleTaxItem()
    : Serializable(false)
{
}

Serializable* RuleTaxItem::newInstance()
{
    return new RuleTaxItem();
}

void RuleTaxItem::sync()
{
    SContext::syncMember(context(), QStringLiteral("zone"), zone);
    SContext::syncMember<int>(context(), QStringLiteral("tax_formula"), taxFormula);
    SContext::syncMember<int>(context(), QStringLiteral("tax_rate_category"), taxRateCategory);
    SContext::syncMember<double>(context(), QStringLiteral("custom_tax"), customTax);
}

double RuleTaxItem::taxRate(const DeliveryZoneIdentifier& shopZone, const DeliveryZoneIdentifier& deliveryZone) const
{
    Q_UNUSED(shopZone);
    Q_UNUSED(deliveryZone);
    if (taxFormula == TAX_FORMULA_CUSTOM)
        return customTax;
    return -1;
}
