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
    // The name, the description and deep copies of both rule sets.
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
    // Whether the private customers' set is valid in the fiscal zone of the open project's
    // shop (EntityRuleTaxSettings::validate); the professionals' set is checked by the form.
    bool settingsAreCorrectlyFilled() const override;

    QString ruleName() const { return mName; }
    void setRuleName(const QString& name) { mName = name; }
    QString description() const { return mDescription; }
    void setDescription(const QString& description) { mDescription = description; }

    EntityRuleTaxSettings taxDefParticuliers; // "tax_def_particuliers"
    EntityRuleTaxSettings taxDefPros;         // "tax_def_pros"

private:
    QString mName;        // "name"
    QString mDescription; // "description"
};
