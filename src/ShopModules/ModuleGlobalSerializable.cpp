#include "ModuleGlobalSerializable.h"

#include "Document.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleTaxRule.h"
#include "PhpCodeHelpers.h"
#include "SystemTables.h"

#include <QTextStream>

const QString ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE = QStringLiteral("global_serializable");

namespace {

// The storefront's TAX_RATES: the rates of ModuleTaxRule::shopZoneRates, "rules" by the rule's
// unid_gencode, "default" for a product naming no rule or one the map lacks; null where no rate
// applies. Without tax rules every price is sold as it is (a default of 0).
QVariantMap storefrontTaxRates(const LocalSqlDatabase* database)
{
    const auto rate = [](double value) { return value >= 0 ? QVariant(value) : QVariant(); };
    ModuleTaxRule::ShopZoneRates rates;
    if (!database || !ModuleTaxRule::shopZoneRates(database, rates))
        return {{QStringLiteral("default"), QVariant()}, {QStringLiteral("rules"), QVariantMap()}};
    QVariantMap rules;
    for (const Document& rule : qAsConst(rates.rules))
        rules.insert(rule.valueString(TableGeneratedCode::F_UNID_GENCODE), rate(rates.rates.value(rule.sqlId(), -1)));
    return {{QStringLiteral("default"), rates.rules.isEmpty() ? QVariant(0.0) : rate(rates.defaultRate)},
            {QStringLiteral("rules"), rules}};
}

} // namespace

ModuleSettings* ModuleGlobalSerializable::newInstanceOfModuleSettings() const
{
    return new ModuleGlobalSerializableSettings();
}

QString ModuleGlobalSerializable::computePhpFile(const Document* doc, const Serializable* settings) const
{
    const auto* global = dynamic_cast<const ModuleGlobalSerializableSettings*>(settings);
    if (!global)
        return QString();
    QString result;
    QTextStream stream;
    initStreamPhpClass(stream, result);
    stream << "class Class_" << unid(doc) << " {\n";
    for (const auto& constant : global->phpConstants())
        PhpCodeHelpers::writeConstant(&stream, constant.first, constant.second, QString());
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("TAX_RATES"),
                                  storefrontTaxRates(doc ? doc->activeSqlDatabase() : nullptr), QString());
    stream << "}\n";
    stream.flush();
    return result;
}
