/*
 * Stores, copies and checks the two rule sets of a tax rule together with its name and
 * description. The copy constructor and copy() both go through operator=, so a new stored member
 * has to be added there as well as in sync().
 */
#include "ClassicTaxRuleSettings.h"

#include "DocumentGlobalShopParameters.h"
#include "Project.h"

PERSIST_REGISTER_CLASS(ClassicTaxRuleSettings, "ClassicTaxRuleSettings");

ClassicTaxRuleSettings::ClassicTaxRuleSettings() = default;

ClassicTaxRuleSettings::ClassicTaxRuleSettings(const ClassicTaxRuleSettings& other)
    : ModuleSettings(other)
{
    *this = other;
}

ClassicTaxRuleSettings& ClassicTaxRuleSettings::operator=(const ClassicTaxRuleSettings& other)
{
    if (this == &other)
        return *this;
    // The base class part must be assigned explicitly, because a hand-written operator does not do
    // it by itself.
    ModuleSettings::operator=(other);
    mName = other.mName;
    mDescription = other.mDescription;
    taxDefParticuliers = other.taxDefParticuliers;
    taxDefPros = other.taxDefPros;
    return *this;
}

ClassicTaxRuleSettings::~ClassicTaxRuleSettings() = default;

Serializable* ClassicTaxRuleSettings::newInstance()
{
    return new ClassicTaxRuleSettings();
}

void ClassicTaxRuleSettings::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("name"), mName);
    SContext::syncMember<QString>(context(), QStringLiteral("description"), mDescription);
    SContext::syncMember(context(), QStringLiteral("tax_def_particuliers"), taxDefParticuliers);
    SContext::syncMember(context(), QStringLiteral("tax_def_pros"), taxDefPros);
}

void ClassicTaxRuleSettings::copy(const Serializable* other)
{
    // A null pointer or an object of another class changes none of the members; the call below
    // runs in either case.
    if (const auto* settings = dynamic_cast<const ClassicTaxRuleSettings*>(other))
        *this = *settings;
    clearSmartListParent();
}

bool ClassicTaxRuleSettings::settingsAreCorrectlyFilled() const
{
    const DocumentGlobalShopParameters parameters(Project::instance()->activeLocalDB(), -1);
    // No message is requested, since only the verdict is returned.
    return taxDefParticuliers.validate(parameters.shopFiscalZone(), nullptr);
}
