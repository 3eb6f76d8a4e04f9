#include "CurrencyUtils.h"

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
    QString text = QString::number(amount, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
