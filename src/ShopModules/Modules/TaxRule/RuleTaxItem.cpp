/*
 * Turns one rule's zone, formula and category into a rate, into texts for the user and into the
 * choices an editor may offer. The formula decides which zone counts: a custom rate needs none,
 * the delivery formula looks at the zone delivered to and the shop formula at the shop's zone,
 * with rates read from TaxesDefinition. A looked-up rate of -1 means unknown, while 0 is a real
 * rate. Category labels and choices depend on the single world region of the deciding zone.
 */
#include "RuleTaxItem.h"

#include "MondialZoneDefinition.h"
#include "TaxesDefinition.h"

PERSIST_REGISTER_CLASS(RuleTaxItem, "RuleTaxItem");

namespace {

// The text of the reason a rule's rate is unknown, with the suffix telling where.
QString undefinedRate(const char* suffix)
{
    // The suffix stays outside the translated text and tells the cases apart: #1 is a failed
    // lookup in validate(), #2 a lookup there that gave -1, #3 an unknown rate in
    // friendlyTaxRateDescription().
    return RuleTaxItem::tr("Undefined tax rate for this context !") + QLatin1String(suffix);
}

} // namespace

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
    // A new field needs a line here and one in copy(), which assigns the members one by one.
    SContext::syncMember(context(), QStringLiteral("zone"), zone);
    SContext::syncMember<int>(context(), QStringLiteral("tax_formula"), taxFormula);
    SContext::syncMember<int>(context(), QStringLiteral("tax_rate_category"), taxRateCategory);
    SContext::syncMember<double>(context(), QStringLiteral("custom_tax"), customTax);
}

void RuleTaxItem::copy(const Serializable* other)
{
    const auto* rule = dynamic_cast<const RuleTaxItem*>(other);
    // Null, an object of another class and the rule itself all leave this rule as it is.
    if (!rule || rule == this)
        return;
    Serializable::operator=(*rule);
    zone = rule->zone;
    taxFormula = rule->taxFormula;
    taxRateCategory = rule->taxRateCategory;
    customTax = rule->customTax;
}

QStringList RuleTaxItem::mondialRegions() const
{
    return zone.mondialRegions();
}

QString RuleTaxItem::uniqueMondialRegion() const
{
    return zone.uniqueMondialRegion();
}

QString RuleTaxItem::taxFormulaToString(TaxFormula formula)
{
    switch (formula) {
    case TAX_FORMULA_CUSTOM:
        return tr("Custom tax");
    case TAX_FORMULA_DELIVERY_ZONE:
        return tr("According local tax of delivery zone");
    case TAX_FORMULA_SHOP_ZONE:
        return tr("According shop zone tax");
    }
    return QString();
}

QString RuleTaxItem::typeCustomerToString(TypeCustomer type)
{
    switch (type) {
    case TYPE_CUSTOMER_PARTICULIER:
        return tr("Customer particulier");
    case TYPE_CUSTOMER_PRO:
        return tr("Customer pro");
    }
    return QString();
}

QString RuleTaxItem::taxCategoryToString(const DeliveryZoneIdentifier& shopZone, int category) const
{
    QString region;
    if (taxFormula == TAX_FORMULA_DELIVERY_ZONE)
        region = uniqueMondialRegion();
    else if (taxFormula == TAX_FORMULA_SHOP_ZONE)
        region = shopZone.uniqueMondialRegion();
    // The label follows the stored taxFormula, so that has to be set before asking; the custom
    // formula sets no region and gets no label.
    if (region != MondialZoneDefinition::CODE_EUROPA_UE)
        return QString();
    switch (category) {
    case 0:
        return tr("UE Tax Normal");
    case 1:
        return tr("UE Tax reduit 1");
    case 2:
        return tr("UE Tax reduit 2");
    case 3:
        return tr("UE Tax super reduit");
    case 4:
        return tr("UE Tax Parking");
    default:
        return QString();
    }
}

bool RuleTaxItem::validate(const DeliveryZoneIdentifier& shopZone, QString* error) const
{
    if (!zone.isValid()) {
        if (error)
            *error = tr("Zone geo for tax is invalid !");
        return false;
    }
    // The other formulas need no more than a valid zone here: a custom rate is held by the rule,
    // and the country delivered to is not known at this point.
    if (taxFormula != TAX_FORMULA_SHOP_ZONE)
        return true;
    double rate = -1;
    if (!TaxesDefinition::tax(shopZone, taxRateCategory, rate)) {
        if (error)
            *error = undefinedRate(" #1");
        return false;
    }
    // A lookup that succeeds can still leave the rate unknown; -1 has an exact double value, so ==
    // is enough.
    if (rate == -1) {
        if (error)
            *error = undefinedRate(" #2");
        return false;
    }
    return true;
}

QString RuleTaxItem::friendlyTaxZoneDescription() const
{
    return zone.labels().join(QLatin1Char('\n'));
}

double RuleTaxItem::taxRate(const DeliveryZoneIdentifier& shopZone, const DeliveryZoneIdentifier& deliveryZone) const
{
    double rate = -1;
    switch (taxFormula) {
    case TAX_FORMULA_CUSTOM:
        return customTax;
    case TAX_FORMULA_DELIVERY_ZONE:
        // The lookup's result is not tested: rate starts at -1 and keeps it when nothing is
        // written.
        TaxesDefinition::tax(deliveryZone, taxRateCategory, rate);
        return rate;
    case TAX_FORMULA_SHOP_ZONE:
        TaxesDefinition::tax(shopZone, taxRateCategory, rate);
        return rate;
    default:
        return -1;
    }
}

QString RuleTaxItem::friendlyTaxRateDescription(const DeliveryZoneIdentifier& shopZone) const
{
    const QString percent = QStringLiteral("%1 %");
    switch (taxFormula) {
    case TAX_FORMULA_CUSTOM:
        // The 'g' format drops trailing zeros: 20.0 reads "20 %" and 5.5 reads "5.5 %".
        return percent.arg(customTax, 0, 'g');
    case TAX_FORMULA_DELIVERY_ZONE:
        // No number is shown, as the rate depends on the country delivered to; category 0 in an EU
        // zone reads, untranslated, "UE Tax Normal / According local tax of delivery zone".
        return taxCategoryToString(shopZone, taxRateCategory) + QStringLiteral(" / ")
                + taxFormulaToString(TAX_FORMULA_DELIVERY_ZONE);
    case TAX_FORMULA_SHOP_ZONE: {
        double rate = -1;
        TaxesDefinition::tax(shopZone, taxRateCategory, rate);
        return taxFormulaToString(TAX_FORMULA_SHOP_ZONE) + QStringLiteral(" (") + shopZone.friendlyLabel()
                + QLatin1Char(' ') + (rate > -1 ? percent.arg(rate, 0, 'g') : undefinedRate(" #3"))
                + QLatin1Char(')');
    }
    default:
        return QString();
    }
}

QList<int> RuleTaxItem::possibleCategories(TaxFormula formula, const DeliveryZoneIdentifier& shopZone) const
{
    QString region;
    if (formula == TAX_FORMULA_SHOP_ZONE)
        region = shopZone.uniqueMondialRegion();
    else if (formula == TAX_FORMULA_DELIVERY_ZONE)
        region = uniqueMondialRegion();
    if (region != MondialZoneDefinition::CODE_EUROPA_UE)
        return QList<int>();
    return TaxesDefinition::europeanTaxCategories();
}

QList<RuleTaxItem::TaxFormula> RuleTaxItem::possibleTaxFormulas(const DeliveryZoneIdentifier& shopZone) const
{
    QList<TaxFormula> formulas{TAX_FORMULA_CUSTOM};
    double rate = -1;
    // The answer depends on the rule's current category, so it has to be asked again when that
    // changes. With a known shop rate and an EU country as the rule's zone the list is 0, 2, 1: a
    // position in it is not the formula's number.
    if (TaxesDefinition::tax(shopZone, taxRateCategory, rate) && rate > -1)
        formulas.append(TAX_FORMULA_SHOP_ZONE);
    const int type = zone.typeZone();
    if ((type == DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY || type == DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION)
        && uniqueMondialRegion() == MondialZoneDefinition::CODE_EUROPA_UE)
        formulas.append(TAX_FORMULA_DELIVERY_ZONE);
    return formulas;
}
