#pragma once
#include "EntityRuleTaxSettings.h"
#include "ModuleSettings.h"

// The settings of one tax rule: its name, its description and its rule sets for private
// customers and for professionals.
class ClassicTaxRuleSettings : public ModuleSettings
{
public:
    ClassicTaxRuleSettings();
    ClassicTaxRuleSettings(const ClassicTaxRuleSettings& other);
    ClassicTaxRuleSettings& operator=(const ClassicTaxRuleSettings& other);
    ~ClassicTaxRuleSettings() override;
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("ClassicTaxRuleSettings"); }
    QString classNameForInstMap() const override { return QStringLiteral("ClassicTaxRuleSettings"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "ClassicTaxRuleSettings"; }
    void copy(const Serializable* other) override;

    QString ruleName() const { return mName; }
    void setRuleName(const QString& name) { mName = name; }

    EntityRuleTaxSettings taxDefParticuliers; // "tax_def_particuliers"
    EntityRuleTaxSettings taxDefPros;         // "tax_def_pros"

private:
    QString mName;
    QString mDescription;
};
