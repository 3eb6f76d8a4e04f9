#include "RuleTaxItem.h"

#include "TaxesDefinition.h"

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
    double rate = -1;
    switch (taxFormula) {
    case TAX_FORMULA_CUSTOM:
        return customTax;
    case TAX_FORMULA_DELIVERY_ZONE:
        TaxesDefinition::tax(deliveryZone, taxRateCategory, rate);
        return rate;
    case TAX_FORMULA_SHOP_ZONE:
        TaxesDefinition::tax(shopZone, taxRateCategory, rate);
        return rate;
    default:
        return -1;
    }
}
