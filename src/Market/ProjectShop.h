#pragma once
#include "Project.h"

// The process-wide project singleton of the shop: gives the framework a MarketDatabaseModel
// for each project it opens or creates, owns the global synchronisation thread, and writes
// the project information file when a project closes. While a project is open, it listens on the
// project's local channel (ProjectLock::callName) for another program of this computer that
// was asked to open it, and then brings its window forward.
class QLocalServer;

class ProjectShop : public Project
{
    Q_OBJECT
public:
    // Created on first call, parented to the application object, with its synchronisation
    // thread. Null when the framework's project is of another class.
    static ProjectShop* instance();
    static bool checkExistsInstance();

public slots:
    // Writes "infos_project.xml" (the shop's web address) when a database is open, then
    // closes the project.
    bool closeProject() override;
    NetSqlDatabase* newInstanceOfDatabaseModele() override;

protected:
    // Asks with the application's message box on parent; goes on without one.
    bool confirmRepair(QWidget* parent, const Repair& repair) override;
    // A warning box on parent.
    void showWarning(QWidget* parent, const QString& message) override;
    // Says where the project is open; on this computer, offers to bring that window forward.
    void openElsewhere(QWidget* parent, const QString& dir, const ProjectLock::Holder& holder) override;

public:
    // Asks the program that has the project of `dir` open on this computer to bring its window
    // forward; whether it answered that it did.
    static bool callForward(const QString& dir);
    // The program's window the user works in (a modal dialog, or the main window) raised and
    // given the keyboard's focus.
    static void bringWindowForward();

private:
    explicit ProjectShop(QObject* parent);
    void listenForCalls();

    QLocalServer* mCalls = nullptr;
};
