/*
 * Judges and rewrites a price impact by setting its sign and percent mark aside, so that the
 * number routines see a bare number. Validation turns commas into points in the caller's text,
 * then picks the upper bound from the last character. The two static methods return functions that
 * work on the number inside a text and leave the symbols around it.
 */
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
    // For "-12,5%" the number judged is 12.5, against 1000; without the "%" the bound would be
    // 1e8.
    return ImpactNumber::validate(cleanSymbols(input), input.endsWith(PERCENT) ? PERCENTAGE_TOP : AMOUNT_TOP,
                                  FormProduct::doublePrecision(), mStrict);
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
    const TextFunction preformat = DoubleValidator::preformatMethod(0.0, AMOUNT_TOP, FormProduct::doublePrecision());
    // Captured by value, since the returned function outlives this call.
    return [preformat](QString& text) {
        // An amount in the currency's decimals at least; a percentage with its own.
        const bool percentage = text.endsWith(PERCENT);
        ImpactNumber::applyToNumber(text, cleanSymbols(text), [&preformat, percentage](QString& number) {
            preformat(number);
            if (!percentage)
                FormProduct::writeAsAmount(number);
        });
    };
}
