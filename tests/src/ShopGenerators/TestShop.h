#pragma once
// A new, empty shop project under `root` (a temporary folder), the program's folders pointed
// into it too.
#include "TestFiles.h"

#include "MarketDatabaseModel.h"
#include "ProjectShop.h"

#include <QDir>

inline bool openTestShop(const QString& root)
{
    useTestFolders(root);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = root + QStringLiteral("/shop/");
    return QDir().mkpath(path) && ProjectShop::instance()->openProject(path, true, nullptr);
}
