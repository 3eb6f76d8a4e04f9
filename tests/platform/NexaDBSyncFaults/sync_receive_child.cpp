// Test-only program run by tst_nexadb_sync_faults: opens a project installed on a shop and
// receives the shop's rows with SqlSynchronizer::receiveDatas, one row per transaction, writing
// "commit" to its output after each transaction, so that the test can kill it in the middle.
//   sync_receive_child <project folder> <test folder>   (the shop's password on standard input)
// Exit code 0: the receive ended; 1: it failed; 2: the project did not open.
#include "ChildDesktop.h"

#include "ProjectShop.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: sync_receive_child <project folder> <test folder>\n");
        return 2;
    }
    startChildDesktop(arguments.at(2));
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(arguments.at(1), false, nullptr)) {
        std::fprintf(stderr, "%s\n", qPrintable(project->errorMessage()));
        return 2;
    }
    SyncOptions options;
    options.receiveBatchRows = 5;
    options.receiveBatchMsec = 0;
    SqlSynchronizer synchronizer(project->activeLocalDB(), SqlSynchronizer::CONTEXT_WORKER_THREAD,
                                 project->webServiceSettings(), options, QString());
    QObject::connect(&synchronizer, &SqlSynchronizer::datasChanged, [] {
        std::printf("commit\n");
        std::fflush(stdout);
    });
    SynchroDataInfos infos;
    const bool received = synchronizer.receiveDatas(&infos);
    if (!received)
        std::fprintf(stderr, "%s\n", qPrintable(infos.string_error()));
    project->closeProject();
    return received ? 0 : 1;
}
