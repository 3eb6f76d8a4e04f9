/*
 * Keeps the process-wide settings in one shared object: a setter replaces the whole value, never
 * adds to it, and a getter returns a copy, so editing a returned list leaves the stored one
 * unchanged.
 */
#include "GlobalSyncSettings.h"

namespace {

struct Settings
{
    QString code;
    QStringList noSynchronizedFolders;
    QStringList forcedFiles;
    QStringList forcedFolders;
};

// Built on first call, so setters work even during static initialisation; access to the members is
// not locked, so set them before another thread reads.
Settings& settings()
{
    static Settings s;
    return s;
}

} // namespace

void GlobalSyncSettings::setCodeNexaDBApp(const QString& code)
{
    settings().code = code;
}

QString GlobalSyncSettings::codeNexaDBApp()
{
    return settings().code;
}

void GlobalSyncSettings::setNoSynchronizedFolders(const QStringList& folders)
{
    settings().noSynchronizedFolders = folders;
}

QStringList GlobalSyncSettings::noSynchronizedFolders()
{
    return settings().noSynchronizedFolders;
}

void GlobalSyncSettings::setForcedSynchronizedFiles(const QStringList& files)
{
    settings().forcedFiles = files;
}

QStringList GlobalSyncSettings::forcedSynchronizedFiles()
{
    return settings().forcedFiles;
}

void GlobalSyncSettings::setForcedSynchronizedFolders(const QStringList& folders)
{
    settings().forcedFolders = folders;
}

QStringList GlobalSyncSettings::forcedSynchronizedFolders()
{
    return settings().forcedFolders;
}

QString GlobalSyncSettings::serverAppFolder()
{
    return QStringLiteral("webapp");
}
