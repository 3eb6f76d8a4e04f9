#pragma once
// A new shop project in <root>/shop/, opened as the active project once the settings folders
// point into `root`.
#include "TestFiles.h"

#include "MarketDatabaseModel.h"
#include "ProjectShop.h"

#include <QDir>

inline bool openModuleTestShop(const QString& root)
{
    useTestFolders(root);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString project = root + QStringLiteral("/shop/");
    return QDir().mkpath(project) && ProjectShop::instance()->openProject(project, true, nullptr);
}
