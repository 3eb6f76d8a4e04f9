#pragma once
// A new, empty shop project in a temporary folder, opened as the active project in its first
// language.
#include "TestFiles.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"

#include <QDir>
#include <QTemporaryDir>

inline bool openFreshShop(const QTemporaryDir& dir)
{
    if (!dir.isValid())
        return false;
    useTestFolders(dir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = dir.filePath(QStringLiteral("shop/"));
    if (!QDir().mkpath(folder) || !ProjectShop::instance()->openProject(folder, true, nullptr))
        return false;
    ProjectShop::instance()->loadLangObjects();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(ProjectShop::instance()->langIds().first());
    return true;
}
