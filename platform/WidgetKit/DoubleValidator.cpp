/*
 * Checks and tidies decimal numbers written with a point. One pattern splits a text into sign,
 * integer digits and decimals, and validate(), fixupMethod() and preformatMethod() all work from
 * it. validate() judges the text without changing it; the two static methods return functions that
 * rewrite a text in place and need no validator object.
 */
#include "DoubleValidator.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Sign, integer digits, point, decimal digits.
const QRegularExpression& numberPattern()
{
    // Every part may be empty, so "", "-" and "." match too; callers have to check for digits
    // themselves.
    static const QRegularExpression rx(QStringLiteral("^([+-]?)([0-9]*)(\\.?)([0-9]*)$"));
    return rx;
}

// Number of digits of the integer part of |value|.
int integerDigits(double value)
{
    // 999.9 gives 999, whose log10 floors to 2, so 3 digits. Anything below 1 is answered first,
    // since log10(0) is minus infinity.
    const double magnitude = std::floor(std::fabs(value));
    return magnitude < 1.0 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
}

} // namespace

DoubleValidator::DoubleValidator(QObject* parent) : QDoubleValidator(parent)
{
    setLocale(QLocale::c());
    setNotation(QDoubleValidator::StandardNotation);
}

DoubleValidator::DoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    setLocale(QLocale::c());
    setNotation(QDoubleValidator::StandardNotation);
}

QValidator::State DoubleValidator::validate(QString& input, int& /*pos*/) const
{
    const QRegularExpressionMatch match = numberPattern().match(input);
    if (!match.hasMatch())
        return Invalid;

    const QString sign = match.captured(1);
    const QString integerPart = match.captured(2);
    const QString decimalPart = match.captured(4);

    if (sign == QLatin1String("+") || (sign == QLatin1String("-") && bottom() >= 0.0))
        return Invalid;
    // Zeros after the last significant decimal change nothing: "0.00" is a whole amount.
    int significantDecimals = decimalPart.size();
    // With two decimals allowed, "1.500" counts one significant decimal and passes, while "1.505"
    // counts three and is refused.
    while (significantDecimals > 0 && decimalPart.at(significantDecimals - 1) == QLatin1Char('0'))
        --significantDecimals;
    if (significantDecimals > decimals())
        return Invalid;
    if (integerPart.isEmpty() && decimalPart.isEmpty())
        return mStrict ? Invalid : Intermediate;

    // Both sides of the point are filled before parsing: "5." becomes "5.0" and ".5" becomes
    // "0.5".
    const QString normalized = sign + (integerPart.isEmpty() ? QStringLiteral("0") : integerPart)
                               + QLatin1Char('.') + (decimalPart.isEmpty() ? QStringLiteral("0") : decimalPart);
    bool ok = false;
    const double value = QLocale::c().toDouble(normalized, &ok);
    if (!ok)
        return Invalid;
    if (value >= bottom() && value <= top())
        return Acceptable;
    if (mStrict)
        return Invalid;

    // Out of range while typing: worth finishing only if it is not already longer than
    // any number within the bounds.
    const int maxDigits = qMax(integerDigits(bottom()), integerDigits(top()));
    int leadingZeros = 0;
    while (leadingZeros < integerPart.size() && integerPart.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    return integerPart.size() - leadingZeros > maxDigits ? Invalid : Intermediate;
}

void DoubleValidator::fixup(QString& input) const
{
    fixupMethod()(input);
}

DoubleValidator::TextFunction DoubleValidator::fixupMethod()
{
    return [](QString& text) {
        QString s = text.trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        const QRegularExpressionMatch match = numberPattern().match(s);
        if (!match.hasMatch() || s.isEmpty()) {
            text = s;
            return;
        }
        const QString sign = match.captured(1);
        QString integerPart = match.captured(2);
        const QString decimalPart = match.captured(4);
        if (integerPart.isEmpty() && decimalPart.isEmpty()) {
            // Only a sign or a point: nothing to repair.
            text = s;
            return;
        }
        // At least one digit is kept, so "000" becomes "0"; "007,50" ends as "7.50", its trailing
        // decimals untouched.
        while (integerPart.size() > 1 && integerPart.startsWith(QLatin1Char('0')))
            integerPart.remove(0, 1);
        if (integerPart.isEmpty())
            integerPart = QStringLiteral("0");
        text = sign + integerPart;
        if (!decimalPart.isEmpty())
            text += QLatin1Char('.') + decimalPart;
    };
}

DoubleValidator::TextFunction DoubleValidator::preformatMethod(double bottom, double top, int decimals)
{
    // The bounds are captured by value, so the function stays usable after the caller's variables
    // are gone.
    return [bottom, top, decimals](QString& text) {
        fixupMethod()(text);
        if (!numberPattern().match(text).hasMatch())
            return;
        bool ok = false;
        const double value = QLocale::c().toDouble(text, &ok);
        if (!ok || value < bottom || value > top)
            return;
        QString formatted = QString::number(value, 'f', qMax(0, decimals));
        // Zeros are cut only behind a point; otherwise "100" with no decimals would shrink to "1".
        if (formatted.contains(QLatin1Char('.'))) {
            while (formatted.endsWith(QLatin1Char('0')))
                formatted.chop(1);
            if (formatted.endsWith(QLatin1Char('.')))
                formatted.chop(1);
        }
        // A small negative rounds to a signed zero: -0.001 at two decimals gives "-0.00", cut to
        // "-0", then shown as "0".
        if (formatted == QLatin1String("-0"))
            formatted = QStringLiteral("0");
        text = formatted;
    };
}
