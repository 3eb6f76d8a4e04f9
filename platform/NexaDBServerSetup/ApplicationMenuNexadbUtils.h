#pragma once
// The database framework's actions of the application's Tools menu, each opening its dialog over
// `widget` (the main window) for the open project:
// - cloudify: the install wizard (WizardInstallDialog), `questionDetach` asked first when the
//   project is connected to a server; an open project must pass the model's check-up before a
//   synchronisation first (Project::checkValidityProjectToSynchronize with `widget`);
// - wallet management: the saved server connections (ConnexionWalletDialog);
// - server management: the shop server's pause (ServerManagementDialog);
// - repair system files: the files of the server that differ from the program's (the host's
//   manifest says which) sent again, with ServerInstallOperation; no data are sent: the message
//   counts the rows that wait for the next synchronisation;
// - join: the join wizard (WizardJoinDialog), `questionDetach` asked first when connected;
// - detach: forgets the project's server after a question (Project::detachFromServer).
// Each action is added to `menu` and returned; its object name says which it is.
#include <QCoreApplication>
#include <QString>

class Project;
class QAction;
class QMenu;
class QWidget;

class ApplicationMenuNexadbUtils
{
    Q_DECLARE_TR_FUNCTIONS(ApplicationMenuNexadbUtils)

public:
    static QAction* insertCloudifyAction(QMenu* menu, QWidget* widget, const QString& questionDetach);
    static QAction* insertWalletManagementAction(QMenu* menu, QWidget* widget);
    static QAction* insertNexadbServerManagementAction(QMenu* menu, QWidget* widget);
    static QAction* insertRepairSystemFilesAction(QMenu* menu, QWidget* widget);
    static QAction* insertJoinCloudAction(QMenu* menu, QWidget* widget, const QString& questionDetach);
    static QAction* insertDetachFromCloudAction(QMenu* menu, QWidget* widget);

    // What the actions run (also for the tests).
    static void repairSystemFiles(QWidget* parent, Project* project);
    static void detachFromCloud(QWidget* parent, Project* project);
};
