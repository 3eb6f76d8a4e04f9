/*
 * Writes a tax rule as a PHP class with one constant per customer type, and supplies the module's
 * texts, icon and new settings objects. The rule sets are turned into variants by the settings'
 * own members; this code only places them in the class.
 */
#include "ClassicTaxRule.h"

#include "ClassicTaxRuleSettings.h"
#include "PhpCodeHelpers.h"

#include <QTextStream>

const QString ClassicTaxRule::ID_MODULE = QStringLiteral("taxrule");

QString ClassicTaxRule::label(TypeLabel kind) const
{
    if (kind == LABEL_DESCRIPTION)
        return tr("Description tax rule");
    return tr("Label tax rule default");
}

QString ClassicTaxRule::iconFilePath() const
{
    return QStringLiteral(":/modules/tax_rules/taxes.png");
}

QString ClassicTaxRule::computePhpFile(const Document* doc, const Serializable* settings) const
{
    // The cast gives null for a null pointer as well as for settings of another module.
    const auto* taxRule = dynamic_cast<const ClassicTaxRuleSettings*>(settings);
    if (!taxRule)
        return QString();
    QString result;
    QTextStream stream;
    initStreamPhpClass(stream, result);
    stream << "class Class_" << unid(doc) << " {\n";
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("TAX_PARTICULIERS"), taxRule->taxDefParticuliers.toVariant(),
                                  QString());
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("TAX_PRO"), taxRule->taxDefPros.toVariant(), QString());
    stream << "}\n";
    // The stream still exists at the return, so text it may hold must reach the string first.
    stream.flush();
    return result;
}

ModuleSettings* ClassicTaxRule::newInstanceOfModuleSettings() const
{
    return new ClassicTaxRuleSettings();
}
