/*
 * Supplies what generated PHP files share: the folder for a resource type, the namespace derived
 * from the file's path, the opening header, and templates with their folder placeholders filled
 * in. Problems are recorded with setBuildError() while the method still returns, so a caller may
 * hold the text of a file that has already failed. The shop address and developer mode are looked
 * up in the generation's context on each call, not kept here.
 */
#include "BaseFilePhp.h"

#include "GeneratedResourceFileManager.h"
#include "PhpCodeHelpers.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

const QString BaseFilePhp::RES_APP_FOLDER = QStringLiteral("app");
const QString BaseFilePhp::RES_LOADER_FOLDER = QStringLiteral("loader");
const QString BaseFilePhp::PHP_NAMESPACE_ROOT = QStringLiteral("App");

BaseFilePhp::BaseFilePhp(TypeWebAppResource type) : mType(type)
{
}

BaseFilePhp::~BaseFilePhp() = default;

QString BaseFilePhp::baseResFolderPattern() const
{
    return baseResFolderPattern(mType);
}

QString BaseFilePhp::baseResFolderPattern(TypeWebAppResource type)
{
    return type == WEBAPP_RESOURCE ? RES_APP_FOLDER + QLatin1Char('/') : QString();
}

QString BaseFilePhp::phpNamespace() const
{
    // "app/X.php" splits into "app" and "X.php"; without the file name and with the first folder
    // renamed, "App" remains. "api_app.php" has a single segment, hence no namespace.
    QStringList segments = filepath().split(QLatin1Char('/'));
    if (segments.size() < 2 || segments.first() != RES_APP_FOLDER)
        return QString();
    segments.removeLast();
    segments.first() = PHP_NAMESPACE_ROOT;
    return segments.join(QLatin1Char('\\'));
}

void BaseFilePhp::writeHeaderPhpWithNamespace(QTextStream& stream) const
{
    stream << "<?php\n#Generated file\n";
    const QString space = phpNamespace();
    if (!space.isEmpty()) {
        for (const QString& part : space.split(QLatin1Char('\\'))) {
            // The first bad folder is reported and ends only this loop; the rest of the header is
            // still written.
            if (!PhpCodeHelpers::isValidClassName(part)) {
                setBuildError(QStringLiteral("folder not usable as a PHP namespace: %1").arg(part));
                break;
            }
        }
        // PHP takes a namespace declaration only ahead of other statements, so this line must stay
        // above the guard.
        stream << "namespace " << space << ";\n";
    }
    // Only entry files are run directly.
    stream << "if (isset($_SERVER['SCRIPT_FILENAME']) && realpath($_SERVER['SCRIPT_FILENAME']) === __FILE__) {\n"
              "    http_response_code(404);\n"
              "    exit;\n"
              "}\n";
}

QByteArray BaseFilePhp::readResourceContent(const QString& resourcePath) const
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        setBuildError(QStringLiteral("template %1 can't be read").arg(resourcePath));
        return QByteArray();
    }
    QByteArray data = file.readAll();
    data.replace("{loader_folder}", RES_LOADER_FOLDER.toUtf8());
    data.replace("{app_folder}", RES_APP_FOLDER.toUtf8());
    return data;
}

QString BaseFilePhp::applicationBaseUrl()
{
    return GeneratedResourceFileManager::instance()->context().shopUrl();
}

bool BaseFilePhp::developerMode()
{
    return GeneratedResourceFileManager::instance()->context().developerMode();
}
