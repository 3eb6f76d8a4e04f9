/*
 * Takes address and mode by value, so later project changes don't reach an existing context; the
 * database is only borrowed and must outlive it.
 */
#include "InstallContextForGeneratedFile.h"

#include "Project.h"

InstallContextForGeneratedFile::InstallContextForGeneratedFile(const LocalSqlDatabase* database,
                                                               const QString& shopUrl,
                                                               bool developerMode)
    : mDatabase(database), mShopUrl(shopUrl), mDeveloperMode(developerMode)
{
}

InstallContextForGeneratedFile InstallContextForGeneratedFile::fromProject(const Project* project)
{
    // Tested before any getter is called; the default context's null database makes isValid()
    // false.
    if (!project || !project->isOpen())
        return InstallContextForGeneratedFile();
    return InstallContextForGeneratedFile(project->activeLocalDB(), project->activeWebAppUrl(),
                                          project->isDeveloperMode());
}
