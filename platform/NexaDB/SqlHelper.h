#pragma once
#include "FieldTypeDef.h"

#include <QString>
#include <QVariant>

// SQL literals and LIKE patterns. Queries bind user text as parameters; formatValue is for
// values the program itself writes into SQL text (type numbers, ids, generated code).
class SqlHelper
{
public:
    // An SQL literal: NULL for a null value, integers and booleans (0/1) bare, reals with a
    // '.' and no exponent, everything else as text in single quotes with quotes doubled.
    static QString formatValue(const QVariant& value);
    // The value in the stored form of a column type (see FieldTypeDef::toSqlValue).
    static QVariant formatvalueAccordingType(const QVariant& value, FieldTypeDef::FieldType type);

    // The escape character of the LIKE patterns below: write "LIKE ? ESCAPE '\'".
    static const QChar LIKE_ESCAPE;
    // Text with '\', '%' and '_' escaped so that LIKE matches them literally.
    static QString escapeLike(const QString& text);
    // "%<escaped text>%": a pattern for "contains", to bind to "LIKE ? ESCAPE '\'".
    static QString likeContainsPattern(const QString& text);
};
