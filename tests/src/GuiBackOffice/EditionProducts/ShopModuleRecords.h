#pragma once
// Shop module records (tax rules, delivery ways) stored directly, as the module editors would.
#include "ClassicTaxRule.h"
#include "ClassicTaxRuleSettings.h"
#include "DeliveryZoneIdentifier.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ModuleShop.h"
#include "SystemTables.h"

// A module record of `type` and `key` with its settings text and, when given, its name in the
// current edition language; its SQL id, -1 on failure.
inline long long storeModuleRecord(const LocalSqlDatabase* db, ModuleShop::TypeShopModule type, const QString& key,
                                   const QString& localName, const QString& settings)
{
    Document record(db, DocumentInfos::DOCUMENT_GENERATED_CODE, GlobalNexaDBEventDispatcher::currentIdLang());
    record.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, ModuleShop::TYPE_PROCESSOR_MODULE);
    record.setValue(TableGeneratedCode::F_TYPE_GROUP, type);
    record.setValue(TableGeneratedCode::F_KEYFILE, key);
    record.setValue(TableGeneratedCode::FIELD_SOURCE_CODE, settings);
    if (!localName.isEmpty())
        record.setValue(TableGeneratedCodeLocalized::F_LOC_NAME, localName);
    return record.saveAndMarkAsUpdated() ? record.sqlId() : -1;
}

// A fixed-rate tax rule for France (the shop's country in these tests).
inline long long storeTaxRule(const LocalSqlDatabase* db, const QString& name, double rateInShopCountry)
{
    ClassicTaxRuleSettings settings;
    settings.setRuleName(name);
    auto* rule = new RuleTaxItem();
    rule->zone = DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"));
    rule->customTax = rateInShopCountry;
    settings.taxDefParticuliers.rules.append(rule);
    return storeModuleRecord(db, ModuleShop::TYPE_MODULE_TAX_RULE, ClassicTaxRule::ID_MODULE, QString(),
                             settings.toString());
}
