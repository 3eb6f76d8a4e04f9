#include "CurrencyUtils.h"

#include <QStringList>

#include "StringUtils.h"

#include <QHash>
#include <QMutex>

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

QString CurrencyUtils::currencySymbol(const QString& code, QLocale::CurrencySymbolFormat format)
{
    const QString isoCode = code.trimmed().toUpper();
    if (isoCode.isEmpty() || format == QLocale::CurrencyIsoCode)
        return isoCode;
    static QMutex mutex;
    static QHash<QPair<QString, int>, QString> cache;
    const QPair<QString, int> key(isoCode, int(format));
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    QString symbol = isoCode;
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    for (const QLocale& locale : locales) {
        if (locale.currencySymbol(QLocale::CurrencyIsoCode) != isoCode)
            continue;
        const QString candidate = locale.currencySymbol(format);
        if (candidate.isEmpty())
            continue;
        symbol = candidate;
        if (candidate.size() == 1)
            break;
    }
    cache.insert(key, symbol);
    return symbol;
}

int CurrencyUtils::currencyDecimals(const QString& code)
{
    static const QStringList none = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                     "RWF", "UGX", "UYI", "VND", "VUV", "XAF", "XOF", "XPF"};
    static const QStringList three = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
    const QString upper = code.trimmed().toUpper();
    if (none.contains(upper))
        return 0;
    if (three.contains(upper))
        return 3;
    return 2;
}
