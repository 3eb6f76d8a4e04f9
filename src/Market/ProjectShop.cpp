#include "ProjectShop.h"

#include "InfoProject.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "ThreadSynchroGlobal.h"

#include <QCoreApplication>

ProjectShop::ProjectShop(QObject* parent)
    : Project(parent)
{
}

ProjectShop* ProjectShop::instance()
{
    if (!Project::mProjectInstance) {
        auto* project = new ProjectShop(QCoreApplication::instance());
        Project::mProjectInstance = project;
        auto* thread = new ThreadSynchroGlobal(project);
        project->setGlobalThread(thread);
        connect(thread, &BaseThreadSynchroGlobal::syncFinished, project, &Project::loadNexaDBInformation);
    }
    return qobject_cast<ProjectShop*>(Project::mProjectInstance);
}

bool ProjectShop::checkExistsInstance()
{
    return Project::mProjectInstance != nullptr;
}

bool ProjectShop::closeProject()
{
    LOG_STREAM(1) << "ProjectShop::closeProject()";
    if (activeLocalDB() && isOpen()) {
        InfoProject info;
        info.mUrlAddress = activeWebAppUrl();
        QString error;
        if (!info.write(currentProjectDir() + InfoProject::FILE_NAME, &error))
            LOG_STREAM(2) << "project information file not written: " << error;
    }
    return Project::closeProject();
}

NetSqlDatabase* ProjectShop::newInstanceOfDatabaseModele()
{
    return new MarketDatabaseModel();
}
