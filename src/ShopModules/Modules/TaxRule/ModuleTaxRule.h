#pragma once
#include "ModuleShop.h"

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
};
