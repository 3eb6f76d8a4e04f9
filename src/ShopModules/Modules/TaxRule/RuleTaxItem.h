#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Serializable.h"

#include <QCoreApplication>
#include <QList>

// One rule of a tax rule set: a zone and how the rate is obtained there.
class RuleTaxItem : public Serializable
{
    Q_DECLARE_TR_FUNCTIONS(RuleTaxItem)
public:
    enum TaxFormula {
        TAX_FORMULA_CUSTOM = 0,        // "custom_tax"
        TAX_FORMULA_DELIVERY_ZONE = 1, // EU rate of the country delivered to
        TAX_FORMULA_SHOP_ZONE = 2      // EU rate of the shop's fiscal country
    };
    // Whose rule set: ClassicTaxRuleSettings::taxDefParticuliers or taxDefPros.
    enum TypeCustomer { TYPE_CUSTOMER_PARTICULIER = 0, TYPE_CUSTOMER_PRO = 1 };

    RuleTaxItem();
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("RuleTaxItem"); }
    QString classNameForInstMap() const override { return QStringLiteral("RuleTaxItem"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "RuleTaxItem"; }
    // Takes the other rule's values; the list holding this rule, if any, keeps it.
    void copy(const Serializable* other) override;

    DeliveryZoneIdentifier zoneIdentifier() const { return zone; }
    // The zone's world regions (DeliveryZoneIdentifier::mondialRegions), and the one region
    // when there is exactly one, else empty.
    QStringList mondialRegions() const;
    QString uniqueMondialRegion() const;

    // Translated labels; empty for a value outside the enumeration.
    static QString taxFormulaToString(TaxFormula formula);
    static QString typeCustomerToString(TypeCustomer type);
    // The label of an EU category (0 to 4) when the region deciding the rule's rate (the rule
    // zone's for formula 1, the shop zone's for formula 2) is the European Union; else empty.
    QString taxCategoryToString(const DeliveryZoneIdentifier& shopZone, int category) const;

    // Whether the rule is usable: a valid zone, and for formula 2 a known rate in the shop's
    // zone. On failure the reason goes to `error` when it is not null.
    bool validate(const DeliveryZoneIdentifier& shopZone, QString* error) const;

    // The zone's labels, one a line.
    QString friendlyTaxZoneDescription() const;
    // The rate in percent, -1 when none is known: the custom rate, or the European Union rate
    // of the rule's category in the delivery zone (formula 1) or the shop's zone (formula 2).
    double taxRate(const DeliveryZoneIdentifier& shopZone, const DeliveryZoneIdentifier& deliveryZone) const;
    // One line describing the rate for the rules table ("20 %", "UE Tax Normal / ...").
    QString friendlyTaxRateDescription(const DeliveryZoneIdentifier& shopZone) const;

    // The EU categories a formula can use: all of them when its deciding region (see
    // taxCategoryToString) is the European Union, else none.
    QList<int> possibleCategories(TaxFormula formula, const DeliveryZoneIdentifier& shopZone) const;
    // The formulas the rule can take, in the order offered: custom always; the shop zone's
    // rate when it is known for the rule's category; the delivery zone's when the rule's zone
    // lies wholly in the European Union.
    QList<TaxFormula> possibleTaxFormulas(const DeliveryZoneIdentifier& shopZone) const;

    DeliveryZoneIdentifier zone;         // "zone"
    int taxFormula = TAX_FORMULA_CUSTOM; // "tax_formula", a TaxFormula
    int taxRateCategory = 0;             // "tax_rate_category", a TaxeRatesUtils category
    double customTax = 0.0;              // "custom_tax", percent
};
