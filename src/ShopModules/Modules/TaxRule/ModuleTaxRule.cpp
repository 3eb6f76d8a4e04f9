/*
 * Finds tax rules stored as generated-code documents and works out their rates for private
 * customers in the shop's fiscal zone. A lookup loads the document, lets a DocumentModuleProcessor
 * rebuild the module from the document's key file and contents, and takes the
 * ClassicTaxRuleSettings out of it; the zone comes from the global shop parameters.
 * shopZoneRates() builds on these lookups to gather a rate for each rule plus a default one.
 */
#include "ModuleTaxRule.h"

#include "ClassicTaxRuleSettings.h"
#include "Document.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "LogUtils.h"
#include "SystemTables.h"

bool ModuleTaxRule::getAllTaxRules(const LocalSqlDatabase* db, QList<Document>& records)
{
    return moduleDocuments(db, TYPE_MODULE_TAX_RULE, records, -1);
}

bool ModuleTaxRule::getTaxRule(const LocalSqlDatabase* db, long long id, ClassicTaxRuleSettings* settings,
                               long long idLang)
{
    if (!settings)
        return false;
    // Only -1 stands for the first rule; other negative ids are logged and refused, and a database
    // without rules gives false without a log line.
    if (id == -1) {
        QList<Document> rules;
        if (!getAllTaxRules(db, rules) || rules.isEmpty())
            return false;
        id = rules.first().sqlId();
    }
    if (id < 0) {
        LOG_STREAM(2) << "getTaxRule invalid id " << id;
        return false;
    }
    Document record(db, DocumentInfos::DOCUMENT_GENERATED_CODE, idLang);
    if (!record.load(id)) {
        LOG_STREAM(2) << "getTaxRule cant load doc ! " << id;
        return false;
    }
    // The module is chosen by the key file first and then filled from the document; the caller's
    // settings are written only once both steps and the cast have succeeded.
    DocumentModuleProcessor processor;
    if (!processor.initializeModule(record.valueString(TableGeneratedCode::F_KEYFILE))) {
        LOG_STREAM(2) << "getTaxRule initializeModule " << id;
        return false;
    }
    if (!processor.initializeModuleFromDoc(&record)) {
        LOG_STREAM(2) << "getTaxRule initializeModuleFromDoc " << id;
        return false;
    }
    const auto* classic = dynamic_cast<const ClassicTaxRuleSettings*>(processor.moduleSettings());
    if (!classic) {
        LOG_STREAM(2) << "getTaxRule classic_settings==0 " << id;
        return false;
    }
    *settings = *classic;
    return true;
}

bool ModuleTaxRule::computeTaxRateForCurrentShopZone(const LocalSqlDatabase* db, long long id, double& rate)
{
    ClassicTaxRuleSettings settings;
    if (!getTaxRule(db, id, &settings, -1))
        return false;
    const DocumentGlobalShopParameters parameters(db, -1);
    // True means that a rule covers the zone, not that its rate is known: a covering rule without
    // a rate gives true and -1.
    return settings.taxDefParticuliers.calculTaxRate(parameters.shopFiscalZone(), rate);
}

bool ModuleTaxRule::getTaxRateForShopZone(const LocalSqlDatabase* db, QString& name, double& rate, long long idLang)
{
    const DocumentGlobalShopParameters parameters(db, -1);
    const long long id = parameters.idDefaultTaxRule();
    if (id < 1)
        return false;
    const DeliveryZoneIdentifier fiscalZone = parameters.shopFiscalZone();
    Document record(db, DocumentInfos::DOCUMENT_GENERATED_CODE, idLang);
    if (!record.load(id)) {
        LOG_STREAM(2) << "getTaxRateForShopZone cant load doc ! " << id;
        return false;
    }
    DocumentModuleProcessor processor;
    if (!processor.initializeModule(record.valueString(TableGeneratedCode::F_KEYFILE))) {
        LOG_STREAM(2) << "getTaxRateForShopZone initializeModule";
        return false;
    }
    if (!processor.initializeModuleFromDoc(&record)) {
        LOG_STREAM(2) << "getTaxRateForShopZone initializeModuleFromDoc";
        return false;
    }
    const auto* classic = dynamic_cast<const ClassicTaxRuleSettings*>(processor.moduleSettings());
    if (!classic) {
        LOG_STREAM(2) << "getTaxRateForShopZone classic_settings==0";
        return false;
    }
    if (!classic->taxDefParticuliers.calculTaxRate(fiscalZone, rate)) {
        // A rule may leave the shop's own zone out: no rate, and no failure either.
        LOG_STREAM(1) << "the default tax rule " << id << " has no rate for the shop's fiscal zone";
        return false;
    }
    name = classic->ruleName();
    return true;
}

bool ModuleTaxRule::ShopZoneRates::anyKnown() const
{
    // A rate of 0 is a known rate; negative values stand for unknown.
    if (defaultRate >= 0)
        return true;
    for (const double rate : rates) {
        if (rate >= 0)
            return true;
    }
    return false;
}

bool ModuleTaxRule::shopZoneRates(const LocalSqlDatabase* db, ShopZoneRates& rates)
{
    // Starts from empty because getAllTaxRules() appends to the list it is given.
    rates = ShopZoneRates();
    if (!getAllTaxRules(db, rates.rules))
        return false;
    for (const Document& rule : qAsConst(rates.rules)) {
        double rate = -1;
        // A rule without a usable rate does not stop the others: with one rule at 20 and one
        // unknown, the hash holds 20 and -1.
        if (!computeTaxRateForCurrentShopZone(db, rule.sqlId(), rate) || rate < 0)
            rate = -1;
        rates.rates.insert(rule.sqlId(), rate);
    }
    QString defaultName;
    double rate = -1;
    // When a default rule is set and fails, the default rate stays unknown; the first rule is used
    // only when no default is set.
    const bool known = DocumentGlobalShopParameters(db, -1).idDefaultTaxRule() > 0
        ? getTaxRateForShopZone(db, defaultName, rate, -1)
        : !rates.rules.isEmpty() && computeTaxRateForCurrentShopZone(db, rates.rules.first().sqlId(), rate);
    rates.defaultRate = known && rate >= 0 ? rate : -1;
    return true;
}
