/*
 * Lets a range check that starts at 0 serve signed numbers: the sign is taken off, the rest is
 * judged, and its corrected form is put back into the full text.
 */
#include "ImpactNumber.h"

#include "DoubleValidator.h"
#include "StringUtils.h"

QString ImpactNumber::withoutSign(const QString& text)
{
    QString number = text;
    // At most one sign is removed: "--5" becomes "-5".
    if (number.startsWith(QLatin1Char('+')))
        StringUtils::replaceFirstOccurrence(number, QStringLiteral("+"), QString());
    else if (number.startsWith(QLatin1Char('-')))
        StringUtils::replaceFirstOccurrence(number, QStringLiteral("-"), QString());
    return number;
}

QValidator::State ImpactNumber::validate(QString number, double top, int decimals, bool strict)
{
    DoubleValidator validator(0.0, top, decimals, nullptr);
    validator.setStrict(strict);
    int pos = 0;
    return validator.validate(number, pos);
}

void ImpactNumber::applyToNumber(QString& text, const QString& number, const std::function<void(QString&)>& function)
{
    // With text "-1,5", number "1,5" and a function that writes a dot, the text becomes "-1.5".
    QString fixed = number;
    function(fixed);
    text.replace(number, fixed);
}
