#include "ClassicTaxRule.h"

#include "ClassicTaxRuleSettings.h"

const QString ClassicTaxRule::ID_MODULE = QStringLiteral("taxrule");

QString ClassicTaxRule::label(TypeLabel kind) const
{
    if (kind == LABEL_DESCRIPTION)
        return tr("Description tax rule");
    return tr("Label tax rule default");
}

ModuleSettings* ClassicTaxRule::newInstanceOfModuleSettings() const
{
    return new ClassicTaxRuleSettings();
}
