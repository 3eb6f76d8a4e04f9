/*
 * Independent text helpers without shared state: they make names and identifiers, encode bytes and
 * prepare numbers and texts for display. All return a new value except replaceFirstOccurrence,
 * which edits its argument in place.
 */
#include "StringUtils.h"

#include "LogUtils.h"

#include <QTextDocument>
#include <QUuid>

QString StringUtils::generateUniqueId(const void*)
{
    // Id128 gives 32 hex digits without braces or hyphens; since the first may be 0 to 9, the "u"
    // supplies the leading letter.
    return QStringLiteral("u") + QUuid::createUuid().toString(QUuid::Id128);
}

QString StringUtils::capitalize(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    // A character above U+FFFF takes two QChars, which have to be converted and replaced together.
    if (result.at(0).isHighSurrogate() && result.size() > 1) {
        const uint code = QChar::surrogateToUcs4(result.at(0), result.at(1));
        const QString upper = QString::fromUcs4(&code, 1).toUpper();
        result.replace(0, 2, upper);
        return result;
    }
    // The upper case can be longer than the original: "ß" becomes "SS".
    result.replace(0, 1, result.left(1).toUpper());
    return result;
}

QString StringUtils::findNoExistantName(const QStringList& existing, const QString& name,
                                        const QString& pattern, const QString& suffix)
{
    auto taken = [&existing](const QString& candidate) {
        return existing.contains(candidate, Qt::CaseInsensitive);
    };
    QString candidate = name + suffix;
    if (!taken(candidate))
        return candidate;
    // A pattern without a place for the number gets it at the end: "-copy" leads to "-copy2".
    const QString numbered = pattern.contains(QLatin1String("%1")) ? pattern
                                                                    : pattern + QStringLiteral("%1");
    // existing holds at most existing.size() names: one of the first size + 1 numbers is free.
    for (int number = 2; number <= existing.size() + 2; ++number) {
        candidate = name + numbered.arg(number) + suffix;
        if (!taken(candidate))
            return candidate;
    }
    return name + numbered.arg(existing.size() + 3) + suffix;
}

QString StringUtils::byteArrayToString(const QByteArray& bytes, int base)
{
    switch (base) {
    case 16:
        return QString::fromLatin1(bytes.toHex());
    case 64:
        return QString::fromLatin1(bytes.toBase64());
    default:
        LOG_STREAM(4) << "byteArrayToString: unsupported base " << base;
        return QString();
    }
}

bool StringUtils::replaceFirstOccurrence(QString& text, const QString& before, const QString& after)
{
    // indexOf finds an empty text at position 0, which would insert after at the front.
    if (before.isEmpty())
        return false;
    const int position = text.indexOf(before);
    if (position < 0)
        return false;
    text.replace(position, before.size(), after);
    return true;
}

QString StringUtils::compactNumber(double value)
{
    // 12.5 starts as "12.500000" and loses its zeros; 3 becomes "3." and then loses the dot too.
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and arrives here as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString StringUtils::plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
