#pragma once
#include "ModuleShop.h"

#include <QHash>

class ClassicTaxRuleSettings;

// Base of the tax-rule modules, with the lookups of tax rules and of their rates.
class ModuleTaxRule : public ModuleShop
{
public:
    int typeModule() const override { return TYPE_MODULE_TAX_RULE; }

    // Appends every tax-rule record of the database (the list is not cleared); false, the
    // list unchanged, when they cannot be read.
    static bool getAllTaxRules(const LocalSqlDatabase* db, QList<Document>& records);
    // Copies the settings of tax rule `id` (the first rule when -1) into `settings`; false
    // (logged) when there is no such rule or its settings cannot be read.
    static bool getTaxRule(const LocalSqlDatabase* db, long long id, ClassicTaxRuleSettings* settings, long long idLang);
    // The rate, for a private customer, of tax rule `id` in the shop's fiscal zone; false,
    // `rate` unchanged, when the rule cannot be loaded or does not cover that zone.
    static bool computeTaxRateForCurrentShopZone(const LocalSqlDatabase* db, long long id, double& rate);
    // The same for the shop's default tax rule, whose name goes to `name`; false, `name` and
    // `rate` unchanged, when the shop has no default rule (not logged), the rule cannot be
    // loaded or it does not cover the shop's fiscal zone (logged). idLang: the language of
    // the rule's document.
    static bool getTaxRateForShopZone(const LocalSqlDatabase* db, QString& name, double& rate, long long idLang);

    // The rates at which products are priced with tax in the shop's own zone, as the product
    // editor prices them: each rule's (by row id), and, for a product that names no rule or a
    // rule that no longer exists, the shop's default rule's, else the first rule's. A rate is
    // -1 where none applies (the rule does not cover the shop's zone, no shop country).
    struct ShopZoneRates
    {
        QList<Document> rules;
        QHash<long long, double> rates;
        double defaultRate = -1;
        bool anyKnown() const;
    };
    // False when the rules can't be read.
    static bool shopZoneRates(const LocalSqlDatabase* db, ShopZoneRates& rates);
};
