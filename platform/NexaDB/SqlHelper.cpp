/*
 * Builds SQL literals and LIKE patterns by string work alone, with no database at hand.
 * likeContainsPattern wraps what escapeLike returns, and the result matches literally only in a
 * query that names LIKE_ESCAPE in its ESCAPE clause.
 */
#include "SqlHelper.h"

#include <QRegularExpression>

const QChar SqlHelper::LIKE_ESCAPE = QLatin1Char('\\');

QString SqlHelper::formatValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (int(value.type())) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return QString::number(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // SQL has no literal for NaN or infinity, so both are written as NULL.
        if (qIsNaN(number) || qIsInf(number))
            return QStringLiteral("NULL");
        // Ten decimals are written, then the trailing zeros go, and the point with them if no
        // digit follows it: 1.5 gives "1.5000000000", then "1.5"; 10 gives "10.0000000000", then
        // "10", as a match must reach the end of the text.
        return QString::number(number, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    }
    default:
        break;
    }
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QVariant SqlHelper::formatvalueAccordingType(const QVariant& value, FieldTypeDef::FieldType type)
{
    return FieldTypeDef::toSqlValue(type, value);
}

QString SqlHelper::escapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // The escape character needs escaping too, or a backslash in the text would swallow the
        // next character's meaning: 5%_a becomes 5\%\_a.
        if (c == LIKE_ESCAPE || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += LIKE_ESCAPE;
        escaped += c;
    }
    return escaped;
}

QString SqlHelper::likeContainsPattern(const QString& text)
{
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}
