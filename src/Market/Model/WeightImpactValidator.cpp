#include "WeightImpactValidator.h"
#include "FormProduct.h"

#include "DoubleValidator.h"
#include "StringUtils.h"

namespace {

const double MAGNITUDE_BOTTOM = 0.0;
const double MAGNITUDE_TOP = 1e8;

// Applies `function` to the magnitude inside `text`, keeping what surrounds it.
void applyToMagnitude(QString& text, const WeightImpactValidator::TextFunction& function)
{
    const QString magnitude = WeightImpactValidator::cleanSymbols(text);
    QString fixed = magnitude;
    function(fixed);
    text.replace(magnitude, fixed);
}

} // namespace

WeightImpactValidator::WeightImpactValidator(QObject* parent) : QValidator(parent) {}

QValidator::State WeightImpactValidator::validate(QString& input, int& /*pos*/) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    QString number = cleanSymbols(input);
    DoubleValidator validator(MAGNITUDE_BOTTOM, MAGNITUDE_TOP, FormProduct::doublePrecision(), nullptr);
    validator.setStrict(mStrict);
    int numberPos = 0;
    return validator.validate(number, numberPos);
}

QString WeightImpactValidator::cleanSymbols(const QString& text)
{
    QString number = text;
    if (number.startsWith(QLatin1Char('+')))
        StringUtils::replaceFirstOccurrence(number, QStringLiteral("+"), QString());
    else if (number.startsWith(QLatin1Char('-')))
        StringUtils::replaceFirstOccurrence(number, QStringLiteral("-"), QString());
    return number;
}

WeightImpactValidator::TextFunction WeightImpactValidator::fixupMethod()
{
    return [](QString& text) { applyToMagnitude(text, DoubleValidator::fixupMethod()); };
}

WeightImpactValidator::TextFunction WeightImpactValidator::preformatMethod()
{
    const TextFunction preformat =
        DoubleValidator::preformatMethod(MAGNITUDE_BOTTOM, MAGNITUDE_TOP, FormProduct::doublePrecision());
    return [preformat](QString& text) { applyToMagnitude(text, preformat); };
}
