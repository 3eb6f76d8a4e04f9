/*
 * Gives a shop without tax rules a ready-made one and selects it as the default. The rule sets are
 * filled in the settings held by the module processor, which then writes them into a new
 * generated-code row. The row is saved before the shop parameters because they refer to it by its
 * id, and one transaction covers both.
 */
#include "DemoTaxRules.h"

#include "ClassicTaxRule.h"
#include "ClassicTaxRuleSettings.h"
#include "Document.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "LogUtils.h"
#include "ModuleTaxRule.h"
#include "MondialZoneDefinition.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

namespace {

RuleTaxItem* newRule(const DeliveryZoneIdentifier& zone, int formula, double customTax)
{
    auto* rule = new RuleTaxItem();
    rule->zone = zone;
    rule->taxFormula = RuleTaxItem::TaxFormula(formula);
    // Every demo rule uses this category; callers choose only the zone, the formula and the custom
    // rate.
    rule->taxRateCategory = 0; // the standard rate
    rule->customTax = customTax;
    return rule;
}

} // namespace

QString DemoTaxRules::ruleName()
{
    // Translated when the rule is created; the resulting text is stored as its name.
    return tr("Standard VAT");
}

bool DemoTaxRules::create(const LocalSqlDatabase* db, long long idLang)
{
    QList<Document> rules;
    // A failed read is told apart from an empty list, so existing rules that could not be read are
    // not taken for none.
    if (!db || !ModuleTaxRule::getAllTaxRules(db, rules)) {
        LOG_STREAM(2) << "demo tax rule not created: the tax rules cannot be read";
        return false;
    }
    // The merchant's own tax rules are never replaced.
    if (!rules.isEmpty())
        return true;

    DocumentModuleProcessor processor;
    if (!processor.initializeModule(ClassicTaxRule::ID_MODULE)) {
        LOG_STREAM(2) << "demo tax rule not created: module not available";
        return false;
    }
    // Edited in place: saveProcessorValues() below saves what this object then holds.
    auto* settings = dynamic_cast<ClassicTaxRuleSettings*>(processor.moduleSettings());
    if (!settings)
        return false;
    DocumentGlobalShopParameters parameters(db, -1);
    const DeliveryZoneIdentifier europe(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION,
                                        MondialZoneDefinition::CODE_EUROPA_UE);
    const DeliveryZoneIdentifier world(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, QString());
    settings->setRuleName(ruleName());
    settings->taxDefParticuliers.rules.append(newRule(europe, RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 0.0));
    // A custom formula with a rate of 0.0 means no tax for this zone.
    settings->taxDefParticuliers.rules.append(newRule(world, RuleTaxItem::TAX_FORMULA_CUSTOM, 0.0));
    // Without a valid fiscal zone there is no home rate to apply, so professionals get the
    // worldwide 0% rule alone.
    if (parameters.shopFiscalZone().isValid())
        settings->taxDefPros.rules.append(newRule(parameters.shopFiscalZone(), RuleTaxItem::TAX_FORMULA_SHOP_ZONE, 0.0));
    settings->taxDefPros.rules.append(newRule(world, RuleTaxItem::TAX_FORMULA_CUSTOM, 0.0));

    // Opened before the first write; a return ahead of commit() leaves nothing stored.
    TransactionSqlToken transaction(db);
    Document row(db, DocumentInfos::DOCUMENT_GENERATED_CODE, idLang);
    row.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, ModuleShop::TYPE_PROCESSOR_MODULE);
    row.setValue(TableGeneratedCode::F_TYPE_GROUP, ModuleShop::TYPE_MODULE_TAX_RULE);
    row.setValue(TableGeneratedCode::F_KEYFILE, ClassicTaxRule::ID_MODULE);
    // The order matters: the settings must be in the row before the row is saved.
    if (!processor.saveProcessorValues(&row) || !row.saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "demo tax rule not created: the row cannot be saved";
        return false;
    }
    // The id of the new row is known only after the save above.
    parameters.setIdDefaultTaxRule(row.sqlId());
    // The commit comes last in the condition, so success is reported only once both the rule and
    // the default are stored.
    if (!parameters.saveAndMarkAsUpdated() || !transaction.commit()) {
        LOG_STREAM(2) << "demo tax rule not created: the default tax rule cannot be saved";
        return false;
    }
    return true;
}
