/*
 * Rounds amounts, computes prices with tax and writes both as text, with the decimals of their
 * currency. The format methods end in formatAmount(), which rounds through roundAmount() before
 * printing, so a text shows the same value as the calculation. The exact variants first ask
 * ownDecimals() how many decimals the amount really uses. Rounding and tax work on 64-bit integers
 * within the limits below and fall back on doubles beyond them. currencySymbol() searches Qt's
 * locales and shares a cache between threads under a mutex.
 */
#include "CurrencyUtils.h"

#include <QStringList>

#include "StringUtils.h"

#include <QHash>
#include <QMutex>

#include <cmath>

namespace {
const int MAX_DECIMALS = 6;
const double MILLION = 1e6;
// Below these, amounts are rounded (roundAmount) and prices with tax computed (priceWithTax, a
// rate below MAX_EXACT_RATE percent) exactly in 64-bit integers.
const double MAX_EXACT_AMOUNT = 1e12;
const double MAX_EXACT_PRICE = 1e9;
const double MAX_EXACT_RATE = 1e4;

// Stays within 64 bits up to exponent 18; the largest used here is 11, in priceWithTax() for 0
// decimals.
qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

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
    // Characters that are not full-width forms pass through unchanged.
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
    // Never shows fewer decimals than asked: 19.9 with 2 has one of its own and gives "19.90",
    // while 8.383333 has six and keeps them.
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

QString CurrencyUtils::symbolThenAmount(const QString& symbol, const QString& amount)
{
    if (!symbol.isRightToLeft())
        return symbol + QLatin1Char(' ') + amount;
    // U+2066 opens a left-to-right isolate, U+2068 one whose direction follows its first strong
    // character, and U+2069 closes the latest one; each opening needs its own close.
    const QChar leftToRight(0x2066);
    const QChar firstStrong(0x2068);
    const QChar pop(0x2069);
    return leftToRight + (firstStrong + symbol + pop) + QLatin1Char(' ') + (leftToRight + amount + pop) + pop;
}

int CurrencyUtils::ownDecimals(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const QString text = QString::number(roundAmount(amount, MAX_DECIMALS), 'f', MAX_DECIMALS);
    int decimals = MAX_DECIMALS;
    // Walks back over the trailing zeros of the six printed decimals: "10.500000" stops at the 5
    // and gives 1, "20.000000" runs down to 0.
    while (decimals > 0 && text.at(text.size() - MAX_DECIMALS + decimals - 1) == QLatin1Char('0'))
        --decimals;
    return decimals;
}

double CurrencyUtils::roundAmount(double amount, int decimals)
{
    // Infinities and NaN are returned as they are, since converting them to an integer is
    // undefined.
    if (!std::isfinite(amount))
        return amount;
    // Beyond these the millionths don't fit the integers (nor the double's precision).
    if (decimals < 0 || decimals > MAX_DECIMALS || std::fabs(amount) >= MAX_EXACT_AMOUNT) {
        const double unit = std::pow(10.0, decimals);
        const double rounded = std::floor(std::fabs(amount) * unit + 0.5) / unit;
        return amount < 0.0 ? -rounded : rounded;
    }
    // Works on the absolute value and puts the sign back at the end, which makes halves round away
    // from zero on both sides. Below the limit the millionths stay under 10^18, within 64 bits.
    const qint64 millionths = qint64(std::floor(std::fabs(amount) * MILLION + 0.5));
    const qint64 step = powerOfTen(MAX_DECIMALS - decimals);
    // Adding half a step before the integer division rounds half up. For 2.675 at 2 decimals:
    // 2675000 millionths, a step of 10000, (2675000 + 5000) / 10000 = 268, so 2.68. At 6 decimals
    // the step is 1 and nothing changes.
    const qint64 units = (millionths + step / 2) / step;
    const double rounded = double(units) / std::pow(10.0, decimals);
    return amount < 0.0 ? -rounded : rounded;
}

double CurrencyUtils::priceWithTax(double excluding, double rate, int decimals)
{
    // Outside the exact range the price is computed in doubles, then rounded by roundAmount().
    if (!std::isfinite(excluding) || !std::isfinite(rate) || decimals < 0 || decimals > MAX_DECIMALS
        || std::fabs(excluding) >= MAX_EXACT_PRICE || std::fabs(rate) >= MAX_EXACT_RATE)
        return roundAmount(excluding * (1.0 + rate / 100.0), decimals);
    // excluding = e / 10^6, 1 + rate / 100 = f / 10^5: the price is e x f / 10^11, in units of
    // 10^-decimals e x f / divisor. e = q x divisor + r keeps every product within 64 bits.
    const qint64 e = qint64(std::floor(std::fabs(excluding) * MILLION + 0.5));
    const qint64 thousandths = qint64(std::floor(std::fabs(rate) * 1000.0 + 0.5));
    const qint64 f = 100000 + (rate < 0.0 ? -thousandths : thousandths);
    // A rate below -100 percent makes the factor negative, so the result's sign comes from both
    // operands; the integers below are all non-negative.
    const bool negative = (excluding < 0.0) != (f < 0);
    const qint64 factor = f < 0 ? -f : f;
    const qint64 divisor = powerOfTen(MAX_DECIMALS + 5 - decimals);
    // The remainder is below 10^11 and the factor at most about 1.01 x 10^7, so the product stays
    // near 10^18 at most. Raising MAX_EXACT_PRICE, MAX_EXACT_RATE or MAX_DECIMALS means checking
    // these bounds again.
    const qint64 rest = (e % divisor) * factor;
    // For 2.50 at 19 percent and 2 decimals: e = 2500000, factor = 119000, divisor = 10^9. The
    // quotient is 0 and rest is 297500000000, which gives 297 and leaves 500000000; twice that
    // reaches the divisor, so one is added: 298, or 2.98.
    const qint64 units = (e / divisor) * factor + rest / divisor + (2 * (rest % divisor) >= divisor ? 1 : 0);
    const double rounded = double(units) / std::pow(10.0, decimals);
    return negative ? -rounded : rounded;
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
    // Held during the whole search, so a second thread asking for the same symbol waits and then
    // finds it in the cache.
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    // The code stays as the answer when no locale offers a symbol, and that result is cached too,
    // which saves repeating the full search.
    QString symbol = isoCode;
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    for (const QLocale& locale : locales) {
        if (locale.currencySymbol(QLocale::CurrencyIsoCode) != isoCode)
            continue;
        const QString candidate = narrowed(locale.currencySymbol(format));
        if (candidate.isEmpty())
            continue;
        // Each match replaces the one before, so without a single-character symbol the last one
        // found is kept.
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
