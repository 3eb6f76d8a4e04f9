#pragma once
// A new, empty shop project in a temporary folder, opened as the active project in its first
// language.
#include "TestFiles.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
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

// Adds a language to the active project and loads it; its id, or -1 when it can't be saved.
inline long long addProjectLanguage(const QString& code)
{
    ProjectShop* project = ProjectShop::instance();
    LangRecord lang(project->activeLocalDB());
    lang.setLangCode(code);
    if (!lang.saveAndMarkAsUpdated())
        return -1;
    project->loadLangObjects();
    return lang.idlang();
}
