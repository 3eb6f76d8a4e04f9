#include "ProjectShop.h"

#include "InfoProject.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ThreadSynchroGlobal.h"

#include <QCoreApplication>
#include <QMessageBox>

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
        // An unreadable file is copied aside before it is replaced.
        if (!info.writeInFolder(currentProjectDir(), &error))
            LOG_STREAM(2) << "project information file not written: " << error;
    }
    return Project::closeProject();
}

bool ProjectShop::confirmRepair(QWidget* parent, const Repair& repair)
{
    if (!parent)
        return Project::confirmRepair(parent, repair);
    return MessageBoxDravo::question(parent, QString(), repairQuestion(repair), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
}

void ProjectShop::showWarning(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QString(), message);
}

NetSqlDatabase* ProjectShop::newInstanceOfDatabaseModele()
{
    return new MarketDatabaseModel();
}
