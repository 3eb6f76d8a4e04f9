#pragma once
#include "ModuleTaxRule.h"

#include <QCoreApplication>

// The shop's tax-rule module: any number of records, each one tax rule. Its PHP file,
// "Modules/4/mod_taxrule_<unid>.php", holds the class "Class_taxrule_<unid>" with the
// constants TAX_PARTICULIERS and TAX_PRO, the two rule sets (EntityRuleTaxSettings::toVariant).
class ClassicTaxRule : public ModuleTaxRule
{
    Q_DECLARE_TR_FUNCTIONS(ModuleTaxRule)
public:
    static const QString ID_MODULE; // "taxrule"

    QString idModule() const override { return ID_MODULE; }
    // One row per tax rule.
    bool isUnique() const override { return false; }
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    // Empty without ClassicTaxRuleSettings.
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    // The tax rule editor (defined with ClassicTaxRuleWidget).
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
