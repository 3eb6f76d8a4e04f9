#include "CurrencyUtils.h"

#include <QStringList>

#include "StringUtils.h"

#include <QHash>
#include <QMutex>

#include <cmath>

namespace {
const int MAX_DECIMALS = 6;

QString withCode(const QString& amount, const QString& currency)
{
    const QString code = currency.trimmed();
    return code.isEmpty() ? amount : amount + QLatin1Char(' ') + code;
}

// A full-width sign ("￥", U+FFE5, the Japanese locale's) as its ordinary form ("¥"): the fonts
// of a Latin desktop draw the ordinary form only.
QString narrowed(const QString& symbol)
{
    QString text;
    for (const QChar c : symbol)
        text += c.decompositionTag() == QChar::Wide ? c.decomposition() : QString(c);
    return text;
}
} // namespace

QString CurrencyUtils::formatPrice(double amount, const QString& currency)
{
    return withCode(formatAmount(amount, currencyDecimals(currency)), currency);
}

QString CurrencyUtils::formatAmount(double amount, int decimals)
{
    const int shown = qBound(0, decimals, MAX_DECIMALS);
    const double rounded = roundAmount(amount, shown);
    // An amount that rounds to zero shows no sign ("-0.00" would read as a debt).
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', shown);
}

QString CurrencyUtils::formatExactAmount(double amount, int decimals)
{
    return formatAmount(amount, qMax(decimals, ownDecimals(amount)));
}

QString CurrencyUtils::formatExactPrice(double amount, const QString& currency)
{
    return withCode(formatExactAmount(amount, currencyDecimals(currency)), currency);
}

QString CurrencyUtils::exactPriceToolTip(double amount, const QString& currency)
{
    return ownDecimals(amount) > currencyDecimals(currency) ? formatExactPrice(amount, currency) : QString();
}

int CurrencyUtils::ownDecimals(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const QString text = QString::number(roundAmount(amount, MAX_DECIMALS), 'f', MAX_DECIMALS);
    int decimals = MAX_DECIMALS;
    while (decimals > 0 && text.at(text.size() - MAX_DECIMALS + decimals - 1) == QLatin1Char('0'))
        --decimals;
    return decimals;
}

double CurrencyUtils::roundAmount(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return amount;
    const double unit = std::pow(10.0, decimals);
    const double rounded = std::floor(std::fabs(amount) * unit + 0.5) / unit;
    return amount < 0.0 ? -rounded : rounded;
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
        const QString candidate = narrowed(locale.currencySymbol(format));
        if (candidate.isEmpty())
            continue;
        symbol = candidate;
        if (candidate.size() == 1)
            break;
    }
    cache.insert(key, symbol);
    return symbol;
}

QStringList CurrencyUtils::codesWithDecimals(int decimals)
{
    // ISO 4217 minor units of the currencies that have not two.
    static const QStringList none = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                     "RWF", "UGX", "UYI", "VND", "VUV", "XAF", "XOF", "XPF"};
    static const QStringList three = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
    return decimals == 0 ? none : decimals == 3 ? three : QStringList();
}

int CurrencyUtils::currencyDecimals(const QString& code)
{
    const QString upper = code.trimmed().toUpper();
    if (codesWithDecimals(0).contains(upper))
        return 0;
    if (codesWithDecimals(3).contains(upper))
        return 3;
    return 2;
}

QString CurrencyUtils::formatAmountForInput(double amount, int decimals)
{
    return StringUtils::compactNumber(roundAmount(amount, decimals));
}
