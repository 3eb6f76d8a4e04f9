#pragma once
// Names of the framework's own server files, installed with its packs (not generated).
#include <QString>

class FileIndexApi
{
public:
    // Entry of the framework's web service, at the top of the web folder.
    static QString apiIndexFilename() { return QStringLiteral("api.php"); }
};

class FileIndexUpdater
{
public:
    // Entry of the framework's server updater, at the top of the web folder.
    static inline const QString FILE_INDEX_UPDATER = QStringLiteral("updater.php");
};

class AppPackageVersion
{
public:
    // The versions of the installed packs, in the framework's folder.
    static inline const QString FILE_NAME = QStringLiteral("package_version.json");
};
