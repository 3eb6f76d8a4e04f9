/*
 * Checks and tidies a signed weight impact by setting the sign apart and handing the magnitude to
 * the shared number helpers.
 */
#include "WeightImpactValidator.h"
#include "FormProduct.h"
#include "ImpactNumber.h"

#include "DoubleValidator.h"

namespace {

const double MAGNITUDE_TOP = 1e8;

} // namespace

WeightImpactValidator::WeightImpactValidator(QObject* parent) : QValidator(parent) {}

QValidator::State WeightImpactValidator::validate(QString& input, int& /*pos*/) const
{
    // Replaced one for one, so the cursor position stays right: "-1,5" becomes "-1.5", and "1.5"
    // is what gets judged.
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return ImpactNumber::validate(cleanSymbols(input), MAGNITUDE_TOP, FormProduct::doublePrecision(), mStrict);
}

QString WeightImpactValidator::cleanSymbols(const QString& text)
{
    return ImpactNumber::withoutSign(text);
}

WeightImpactValidator::TextFunction WeightImpactValidator::fixupMethod()
{
    return [](QString& text) { ImpactNumber::applyToNumber(text, cleanSymbols(text), DoubleValidator::fixupMethod()); };
}

WeightImpactValidator::TextFunction WeightImpactValidator::preformatMethod()
{
    // The precision is read when the function is made, not at each call of it.
    const TextFunction preformat = DoubleValidator::preformatMethod(0.0, MAGNITUDE_TOP, FormProduct::doublePrecision());
    return [preformat](QString& text) { ImpactNumber::applyToNumber(text, cleanSymbols(text), preformat); };
}
