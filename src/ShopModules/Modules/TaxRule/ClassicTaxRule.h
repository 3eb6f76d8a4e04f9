#pragma once
#include "ModuleTaxRule.h"

#include <QCoreApplication>

// The shop's tax-rule module: any number of records, each one tax rule.
class ClassicTaxRule : public ModuleTaxRule
{
    Q_DECLARE_TR_FUNCTIONS(ModuleTaxRule)
public:
    static const QString ID_MODULE; // "taxrule"

    QString idModule() const override { return ID_MODULE; }
    // One row per tax rule.
    bool isUnique() const override { return false; }
    QString label(TypeLabel kind) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
};
