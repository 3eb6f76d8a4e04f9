#include "PriceImpactValidator.h"
#include "FormProduct.h"
#include "ImpactNumber.h"

#include "DoubleValidator.h"

namespace {

const double AMOUNT_TOP = 1e8;
const double PERCENTAGE_TOP = 1000.0;
const QLatin1Char PERCENT('%');

} // namespace

PriceImpactValidator::PriceImpactValidator(QObject* parent) : QValidator(parent) {}

QValidator::State PriceImpactValidator::validate(QString& input, int& /*pos*/) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    // An amount takes the shop currency's decimals, a percentage its own.
    const bool percentage = input.endsWith(PERCENT);
    return ImpactNumber::validate(cleanSymbols(input), percentage ? PERCENTAGE_TOP : AMOUNT_TOP,
                                  percentage ? FormProduct::doublePrecision() : FormProduct::priceDecimals(), mStrict);
}

QString PriceImpactValidator::cleanSymbols(const QString& text)
{
    QString number = ImpactNumber::withoutSign(text);
    if (number.endsWith(PERCENT))
        number.chop(1);
    return number;
}

PriceImpactValidator::TextFunction PriceImpactValidator::fixupMethod()
{
    return [](QString& text) { ImpactNumber::applyToNumber(text, cleanSymbols(text), DoubleValidator::fixupMethod()); };
}

PriceImpactValidator::TextFunction PriceImpactValidator::preformatMethod()
{
    const TextFunction amount = DoubleValidator::preformatMethod(0.0, AMOUNT_TOP, FormProduct::priceDecimals());
    const TextFunction percentage = DoubleValidator::preformatMethod(0.0, PERCENTAGE_TOP, FormProduct::doublePrecision());
    return [amount, percentage](QString& text) {
        ImpactNumber::applyToNumber(text, cleanSymbols(text), text.endsWith(PERCENT) ? percentage : amount);
    };
}
