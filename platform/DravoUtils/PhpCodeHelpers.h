#pragma once
// Writes PHP class constants into a text stream, for the generated server files.
//
// Every writer emits a class member "const NAME = <value>;" (the caller writes the class
// around it), except writePhpMapAsClassOfConstants, which writes the whole class.
// Values, from QVariant:
//   invalid / null       null
//   bool                 true / false
//   integers             decimal (the 64-bit minimum as an expression PHP keeps integral)
//   double, float        shortest text that reads back to the same double, always a float
//                        literal ("5.0", "0.1", "1e+20"); \NAN, \INF, -\INF
//   QString and texts    single-quoted literal escaping only \ and ' : no interpolation,
//                        any character (new lines, NUL, "?>", "$", non-ASCII) is kept as is
//   lists (QVariantList, QStringList, any sequential container)   [v, ...]
//   maps (QVariantMap, QVariantHash, any associative container)   ['key' => v, ...]
//                        (hash keys sorted; note that PHP turns keys such as '12' into ints)
//   QDate / QTime / QDateTime   ISO 8601 text
// A name that is not a PHP identifier ([A-Za-z_][A-Za-z0-9_]*, and not "class") is refused:
// nothing is written and the writer returns false. A value that cannot be rendered is written
// as null and the writer returns false.

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class QTextStream;

class PhpCodeHelpers
{
public:
    // One class constant. indent: the whitespace before the line (empty: four spaces).
    static bool writeConstant(QTextStream* stream, const QString& name, const QVariant& value,
                              const QString& indent = QString());
    // One class constant holding a PHP list.
    static bool writePhpArray(QTextStream* stream, const QString& name, const QList<QVariant>& list);
    // One class constant holding a PHP array keyed by the map's keys, in key order.
    static bool writePhpMap(QTextStream* stream, const QString& name,
                            const QMap<QString, QVariant>& map);
    // "class <className>\n{\n", one constant per entry in key order, "}\n".
    // An entry whose key is not a valid constant name is skipped (and the result is false).
    static bool writePhpMapAsClassOfConstants(QTextStream* stream, const QString& className,
                                              const QMap<QString, QVariant>& map);

    // The PHP literal of a value; nested containers are laid out on several lines, each
    // inner line starting with indent plus four spaces per level. ok, when given, is set to
    // false if part of the value could not be rendered.
    static QString phpValue(const QVariant& value, const QString& indent = QString(),
                            bool* ok = nullptr);
    static QString phpString(const QString& text);
    static QString phpDouble(double value);

    static bool isValidConstantName(const QString& name);
    static bool isValidClassName(const QString& name);
};
