/*
 * Turns QVariant values into PHP source text and writes them as class constants. The public
 * writers go through writeLine, which checks the stream and the name and has valueLiteral render
 * the value before the line is written. For containers valueLiteral calls itself through
 * listLiteral and mapLiteral, handing down a deeper indent and one shared ok flag that is only
 * ever cleared. A part that cannot be rendered therefore becomes null in its place, the rest is
 * still written, and the caller learns of it from the result.
 */
#include "PhpCodeHelpers.h"

#include "LogUtils.h"

#include <QAssociativeIterable>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSequentialIterable>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString INDENT_UNIT = QStringLiteral("    ");

// Words PHP refuses as class names (keywords and reserved type names).
const QSet<QString>& reservedClassNames()
{
    // Entries must be lower case: isValidClassName looks up the lowered name, so that "Array" is
    // refused through "array".
    static const QSet<QString> words = {
        "abstract", "and", "array", "as", "bool", "break", "callable", "case", "catch", "class",
        "clone", "const", "continue", "declare", "default", "die", "do", "echo", "else",
        "elseif", "empty", "enddeclare", "endfor", "endforeach", "endif", "endswitch",
        "endwhile", "enum", "eval", "exit", "extends", "false", "final", "finally", "float",
        "fn", "for", "foreach", "function", "global", "goto", "if", "implements", "include",
        "include_once", "instanceof", "insteadof", "int", "interface", "isset", "iterable",
        "list", "match", "mixed", "namespace", "never", "new", "null", "object", "or",
        "parent", "print", "private", "protected", "public", "readonly", "require",
        "require_once", "return", "self", "static", "string", "switch", "throw", "trait",
        "true", "try", "unset", "use", "var", "void", "while", "xor", "yield"};
    return words;
}

bool isIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// Keeps spaces and tabs and drops the rest, so that an indent cannot put other text in front of
// the constant. Only an empty argument gives the default: "\t//" yields a tab, while "//" yields
// no indent at all.
QString whitespaceOnly(const QString& indent)
{
    if (indent.isEmpty())
        return INDENT_UNIT;
    QString result;
    for (const QChar c : indent) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            result += c;
    }
    return result;
}

QString integerLiteral(qlonglong value)
{
    // -9223372036854775808 would read as minus a float.
    if (value == std::numeric_limits<qlonglong>::min())
        return QStringLiteral("(-9223372036854775807 - 1)");
    return QString::number(value);
}

// Expects items already rendered for the inner level. The opening bracket gets no indent because
// it follows "NAME = " or "=> " on the same line; the closing one gets the indent of the line that
// opened the container. With an indent of four spaces the items stand at eight and the bracket at
// four. PHP allows the comma after the last item.
QString containerLiteral(const QStringList& items, const QString& indent)
{
    if (items.isEmpty())
        return QStringLiteral("[]");
    const QString inner = indent + INDENT_UNIT;
    QString text = QStringLiteral("[\n");
    for (const QString& item : items)
        text += inner + item + QStringLiteral(",\n");
    text += indent + QLatin1Char(']');
    return text;
}

// Declared ahead because it and the two container functions below call each other.
QString valueLiteral(const QVariant& value, const QString& indent, bool& ok);

// Takes a list of pairs instead of a map so that the caller decides the order. Equal keys are not
// merged here; PHP keeps the last value of a repeated key.
QString mapLiteral(const QList<QPair<QString, QVariant>>& entries, const QString& indent, bool& ok)
{
    const QString inner = indent + INDENT_UNIT;
    QStringList items;
    for (const auto& entry : entries)
        items << PhpCodeHelpers::phpString(entry.first) + QStringLiteral(" => ")
                     + valueLiteral(entry.second, inner, ok);
    return containerLiteral(items, indent);
}

QString listLiteral(const QVariantList& list, const QString& indent, bool& ok)
{
    const QString inner = indent + INDENT_UNIT;
    QStringList items;
    // The item gets the inner indent as its own, so a nested container closes its bracket at the
    // level of its siblings.
    for (const QVariant& item : list)
        items << valueLiteral(item, inner, ok);
    return containerLiteral(items, indent);
}

// Tries the null check first, then the exact types, then the conversions to map, list and text. It
// never sets ok to true: the caller must start with true, and one failure at any depth then
// survives the whole recursion.
QString valueLiteral(const QVariant& value, const QString& indent, bool& ok)
{
    // A null QString / QByteArray is still a (empty) text.
    if (!value.isValid()
        || (value.isNull() && value.userType() != QMetaType::QString
            && value.userType() != QMetaType::QByteArray))
        return QStringLiteral("null");

    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        // The char types count as numbers here, so 'A' is written as 65, whereas a QChar further
        // down becomes text.
        return integerLiteral(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: {
        const qulonglong u = value.toULongLong();
        // Beyond PHP's integer range: PHP would read a float anyway; say so explicitly.
        if (u > qulonglong(std::numeric_limits<qlonglong>::max()))
            return PhpCodeHelpers::phpDouble(double(u));
        return QString::number(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return PhpCodeHelpers::phpDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QUrl:
        return PhpCodeHelpers::phpString(value.toString());
    case QMetaType::QByteArray:
        // The bytes are read as UTF-8; sequences that are not valid UTF-8 turn into replacement
        // characters.
        return PhpCodeHelpers::phpString(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QDate:
        return PhpCodeHelpers::phpString(value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return PhpCodeHelpers::phpString(value.toTime().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        // Qt::ISODate leaves out the milliseconds. A UTC time ends in "Z", a local one carries no
        // offset.
        return PhpCodeHelpers::phpString(value.toDateTime().toString(Qt::ISODate));
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list << s;
        return listLiteral(list, indent, ok);
    }
    case QMetaType::QVariantList:
        return listLiteral(value.toList(), indent, ok);
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QList<QPair<QString, QVariant>> entries;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            entries << qMakePair(it.key(), it.value());
        return mapLiteral(entries, indent, ok);
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QStringList keys = hash.keys();
        // The iteration order of a QHash is unspecified and may differ between runs; sorting gives
        // the same output for the same data.
        std::sort(keys.begin(), keys.end());
        QList<QPair<QString, QVariant>> entries;
        for (const QString& key : qAsConst(keys))
            entries << qMakePair(key, hash.value(key));
        return mapLiteral(entries, indent, ok);
    }
    default:
        break;
    }

    // Other containers (QList<int>, QList<qint64>, QMap<QString, int> ...).
    if (value.canConvert<QVariantMap>() && !value.canConvert<QVariantList>()) {
        // Keys pass through toString(), so the key 7 of a QMap<int, QString> is written as '7'.
        const QAssociativeIterable iterable = value.value<QAssociativeIterable>();
        QList<QPair<QString, QVariant>> entries;
        for (auto it = iterable.begin(); it != iterable.end(); ++it)
            entries << qMakePair(it.key().toString(), it.value());
        return mapLiteral(entries, indent, ok);
    }
    if (value.canConvert<QVariantList>()) {
        QVariantList list;
        // Qt's type-erased view yields each element as a QVariant, so element types need no case
        // of their own here.
        const QSequentialIterable iterable = value.value<QSequentialIterable>();
        for (const QVariant& item : iterable)
            list << item;
        return listLiteral(list, indent, ok);
    }
    // Last resort for a type without a case above that Qt can turn into text, such as QUuid.
    if (value.canConvert<QString>())
        return PhpCodeHelpers::phpString(value.toString());

    // The one place where the flag is cleared. Writing null keeps the surrounding list or map
    // valid PHP.
    ok = false;
    LOG_STREAM(2) << "PHP value of type " << QString::fromLatin1(value.typeName())
                  << " can't be written, null instead";
    return QStringLiteral("null");
}

bool writeLine(QTextStream* stream, const QString& name, const QVariant& value,
               const QString& indent)
{
    // Both checks come before any output, so a refused constant leaves the stream untouched.
    if (!stream) {
        LOG_STREAM(2) << "no stream for PHP constant " << name;
        return false;
    }
    if (!PhpCodeHelpers::isValidConstantName(name)) {
        LOG_STREAM(2) << "invalid PHP constant name refused: " << name;
        return false;
    }
    bool ok = true;
    // A value that fails does not hold back the line: the constant is still defined, and the
    // returned flag tells that some of it is null.
    const QString literal = valueLiteral(value, indent, ok);
    *stream << indent << "const " << name << " = " << literal << ";\n";
    return ok;
}

} // namespace

bool PhpCodeHelpers::writeConstant(QTextStream* stream, const QString& name,
                                   const QVariant& value, const QString& indent)
{
    // The indent comes from the caller here and is filtered; the other writers pass a fixed one.
    return writeLine(stream, name, value, whitespaceOnly(indent));
}

bool PhpCodeHelpers::writePhpArray(QTextStream* stream, const QString& name,
                                   const QList<QVariant>& list)
{
    return writeLine(stream, name, QVariant(list), INDENT_UNIT);
}

bool PhpCodeHelpers::writePhpMap(QTextStream* stream, const QString& name,
                                 const QMap<QString, QVariant>& map)
{
    return writeLine(stream, name, QVariant(map), INDENT_UNIT);
}

bool PhpCodeHelpers::writePhpMapAsClassOfConstants(QTextStream* stream, const QString& className,
                                                   const QMap<QString, QVariant>& map)
{
    // Checked here as well because the class header goes to the stream without passing through
    // writeLine.
    if (!stream)
        return false;
    if (!isValidClassName(className)) {
        LOG_STREAM(2) << "invalid PHP class name refused: " << className;
        return false;
    }
    bool ok = true;
    *stream << "class " << className << "\n{\n";
    // A failed entry does not end the loop, so the closing brace is written in any case and the
    // class stays complete.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!writeLine(stream, it.key(), it.value(), INDENT_UNIT))
            ok = false;
    }
    *stream << "}\n";
    return ok;
}

// The indent is used as given, without the filtering of writeConstant, and applies to the lines
// after the first, as the text begins right at the value.
QString PhpCodeHelpers::phpValue(const QVariant& value, const QString& indent, bool* ok)
{
    // A local flag is needed since ok may be null; it also lets a successful call set *ok to true.
    bool valueOk = true;
    const QString text = valueLiteral(value, indent, valueOk);
    if (ok)
        *ok = valueOk;
    return text;
}

QString PhpCodeHelpers::phpString(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('\'');
    for (const QChar c : text) {
        // The backslash needs escaping too: at the end of a text it would otherwise escape the
        // closing quote. The four characters a\'b come out as 'a\\\'b'.
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('\'');
    return escaped;
}

QString PhpCodeHelpers::phpDouble(double value)
{
    // Handled apart since to_chars would give "nan" or "inf", which are not PHP's constants. The
    // leading backslash names the global constant even inside a namespace.
    if (std::isnan(value))
        return QStringLiteral("\\NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("\\INF") : QStringLiteral("-\\INF");
    char buffer[64];
    // to_chars ignores the locale, so the separator is a dot, and it picks the shortest text that
    // reads back to the same value: 100000 gives "1e+05", 5 gives "5" and needs the ending added
    // below. It writes no terminating NUL, hence the length taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // Keep it a float literal in PHP: "5" would be an integer.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

bool PhpCodeHelpers::isValidConstantName(const QString& name)
{
    // Class constants may be keywords, except "class" (Foo::class is the class name).
    return isIdentifier(name) && name.compare(QLatin1String("class"), Qt::CaseInsensitive) != 0;
}

bool PhpCodeHelpers::isValidClassName(const QString& name)
{
    return isIdentifier(name) && !reservedClassNames().contains(name.toLower());
}
