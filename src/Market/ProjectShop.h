#pragma once
#include "Project.h"

// The process-wide project singleton of the shop: gives the framework a MarketDatabaseModel
// for each project it opens or creates, owns the global synchronisation thread, and writes
// the project information file when a project closes.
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

private:
    explicit ProjectShop(QObject* parent);
};
