/*
 * Builds the theme paths from the server application folder; both relative paths end in "/", so a
 * name can be appended directly.
 */
#include "ThemeConstants.h"

#include "GlobalSyncSettings.h"

QString ThemeConstants::folderName()
{
    return QStringLiteral("themes");
}

QString ThemeConstants::relativeFolder()
{
    return GlobalSyncSettings::serverAppFolder() + QStringLiteral("/") + folderName() + QStringLiteral("/");
}

QStringList ThemeConstants::predefinedFolderThemes()
{
    return QStringList() << relativeFolder() + QStringLiteral("default/");
}
