// Test-only program run by tst_sync_two_desktops: a second desktop on another computer (data and
// settings folders of its own under the test folder) synchronising its project with the shop.
//   sync_desktop_child <mode> <project folder> <test folder> <shop url> <connexion id>
//   (the shop's password on standard input)
// Modes: "join": a new project in the folder joined to the shop, then synchronised; "sync": the
// data steps of the project's synchronisation thread; "receive", "send": one step of the data
// exchange. Exit code 0: done; 1: failed (the errors on standard error); 2: no project.
#include "ChildDesktop.h"
#include "ShopProjectServer.h"

#include "BaseThreadSynchroGlobal.h"
#include "ProjectShop.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QStringList modes{QStringLiteral("join"), QStringLiteral("sync"), QStringLiteral("receive"), QStringLiteral("send")};
    if (arguments.size() != 6 || !modes.contains(arguments.at(1))) {
        std::fprintf(stderr, "usage: sync_desktop_child join|sync|receive|send <project folder> <test folder> <url> <connexion id>\n");
        return 2;
    }
    const QString mode = arguments.at(1);
    const QString folder = arguments.at(2);
    startChildDesktop(arguments.at(3));

    ProjectShop* project = ProjectShop::instance();
    QString why;
    if (mode == QLatin1String("join")) {
        Errorable error;
        if (!openNewShopProject(folder, &why) || !setProjectServer(arguments.at(4), true, arguments.at(5), &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 2;
        }
        if (!SqlSynchronizer::prepareToJoin(project->activeLocalDB(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.errorMessages()));
            return 1;
        }
    } else if (!project->openProject(folder, false, nullptr)) {
        std::fprintf(stderr, "%s\n", qPrintable(project->errorMessage()));
        return 2;
    }
    bool done = false;
    QString errors;
    if (mode == QLatin1String("receive") || mode == QLatin1String("send")) {
        SqlSynchronizer synchronizer(project->activeLocalDB(), SqlSynchronizer::CONTEXT_WORKER_THREAD, project->webServiceSettings(),
                                     SyncOptions(), QString());
        SynchroDataInfos infos;
        done = mode == QLatin1String("send") ? synchronizer.sendDatas(&infos) : synchronizer.receiveDatas(&infos);
        errors = infos.string_error();
    } else {
        BaseThreadSynchroGlobal* thread = project->threadSync();
        thread->setContext(project->activeLocalDB(), project->webServiceSettings(), SyncOptions());
        thread->setSyncFlags(BaseThreadSynchroGlobal::SYNC_DATAS);
        thread->start();
        thread->wait();
        done = thread->lastRunSucceeded() && thread->runFailedSteps().isEmpty();
        errors = thread->errorMessages() + QLatin1Char('\n') + thread->runFailedSteps().join(QLatin1Char('\n'));
    }
    if (!done)
        std::fprintf(stderr, "%s\n", qPrintable(errors));
    project->closeProject();
    return done ? 0 : 1;
}
