#include "CurrencyUtils.h"

#include "StringUtils.h"

#include <cmath>

QString CurrencyUtils::formatPrice(double amount, const QString& currency)
{
    QString text = QString::number(amount, 'f', 2);
    // An amount that rounds to zero shows no sign ("-0.00" would read as a debt).
    if (text.startsWith(QLatin1Char('-')) && std::fabs(amount) < 0.005)
        text.remove(0, 1);
    const QString code = currency.trimmed();
    if (code.isEmpty())
        return text;
    return text + QLatin1Char(' ') + code;
}

QString CurrencyUtils::formatPrecisionPriceForInputLineEdit(double amount)
{
    return StringUtils::compactNumber(amount);
}
