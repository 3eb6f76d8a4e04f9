/*
 * Builds the text of a PHP file holding one class of constants, from a list of pairs or from a
 * map, and returns it as UTF-8 bytes. Both ways write the file header first, then the blank lines
 * asked for, then the class. A part that can't be written is recorded as a build error without
 * stopping the work.
 */
#include "BaseConstantPhpClass.h"

#include "PhpCodeHelpers.h"

#include <QTextStream>

BaseConstantPhpClass::BaseConstantPhpClass(TypeWebAppResource type) : BaseFilePhp(type)
{
}

BaseConstantPhpClass::~BaseConstantPhpClass() = default;

QByteArray BaseConstantPhpClass::classBodyFileData(const QString& className,
                                                   const Constants& constants,
                                                   int lineFeedCount) const
{
    QString text;
    QTextStream stream(&text, QIODevice::ReadWrite);
    stream.setCodec("UTF-8");
    writeHeaderPhpWithNamespace(stream);
    // A refused name doesn't end the method: bytes are still returned, so the caller must look at
    // the build error before using them.
    checkWritten(PhpCodeHelpers::isValidClassName(className), QStringLiteral("class name ") + className);
    stream << lineFeeds(lineFeedCount) << "class " << className << "\n" << "{" << "\n";
    // Constants are written in the order of the list, each checked by itself, so one failure
    // doesn't keep the next from being written.
    for (const auto& constant : constants)
        checkWritten(PhpCodeHelpers::writeConstant(&stream, constant.first, constant.second, QString()),
                     QStringLiteral("constant ") + constant.first);
    stream << "}" << "\n";
    stream.flush();
    return text.toUtf8();
}

QByteArray BaseConstantPhpClass::mapClassFileData(const QString& className,
                                                  const QMap<QString, QVariant>& map,
                                                  int lineFeedCount) const
{
    QString text;
    QTextStream stream(&text, QIODevice::ReadWrite);
    stream.setCodec("UTF-8");
    writeHeaderPhpWithNamespace(stream);
    stream << lineFeeds(lineFeedCount);
    // Here the helper writes the whole class, braces included, in the key order of the QMap.
    checkWritten(PhpCodeHelpers::writePhpMapAsClassOfConstants(&stream, className, map),
                 QStringLiteral("class of constants ") + className);
    stream.flush();
    return text.toUtf8();
}

bool BaseConstantPhpClass::checkWritten(bool ok, const QString& what) const
{
    if (!ok)
        setBuildError(QStringLiteral("%1 can't be written in PHP").arg(what));
    return ok;
}

QString BaseConstantPhpClass::lineFeeds(int count)
{
    // A negative count gives no line feed, like 0.
    return QString(qMax(0, count), QLatin1Char('\n'));
}
