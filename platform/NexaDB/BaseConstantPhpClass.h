#pragma once
#include "BaseFilePhp.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QVariant>

// A generated PHP class of constants. The file text is built in memory through a UTF-8
// QTextStream over a string: the header with namespace (writeHeaderPhpWithNamespace), some
// line feeds, then the class in one of two forms:
//   class-body form  "class <name>\n{\n", one constant per (name, value) pair in the given
//                    order (PhpCodeHelpers::writeConstant), "}\n"
//   map form         the map written by PhpCodeHelpers::writePhpMapAsClassOfConstants
//                    (one constant per entry, in key order)
// A constant or class name that PHP would refuse, or a value that cannot be written, fails
// the file (setBuildError): nothing of the generation is written.
class BaseConstantPhpClass : public BaseFilePhp
{
public:
    using Constants = QList<QPair<QString, QVariant>>;

    explicit BaseConstantPhpClass(TypeWebAppResource type = WEBAPP_RESOURCE);
    ~BaseConstantPhpClass() override;

    // The PHP class name.
    virtual QString classPhpName() const = 0;

protected:
    // The class-body form after `lineFeeds` line feeds.
    QByteArray classBodyFileData(const QString& className, const Constants& constants,
                                 int lineFeeds) const;
    // The map form after `lineFeeds` line feeds.
    QByteArray mapClassFileData(const QString& className, const QMap<QString, QVariant>& map,
                                int lineFeeds) const;

    // For subclasses that write with PhpCodeHelpers themselves: fails the file when `ok`
    // is false.
    bool checkWritten(bool ok, const QString& what) const;
    static QString lineFeeds(int count);
};
