#pragma once
#include "Errorable.h"
#include "LangRecord.h"
#include "NexaDBInformation.h"
#include "NetSqlProjectManager.h"
#include "ProjectLock.h"
#include "WebServiceSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class BaseThreadSynchroGlobal;
class LocalSqlDatabase;
class NetSqlDatabase;
class QWidget;

// The open project (one at a time). The application's singleton derives from it and is held
// in mProjectInstance. Failures are recorded in the project's Errorable and, when a parent
// widget is given, handed to showWarning() with it; the project itself shows nothing (the
// parent is only passed on to the hooks).
//
// Project folder layout:
//   <folder>/project.nexadb   descriptor marking the folder as a project: JSON object
//                             {"format": 1, "application": <GlobalSyncSettings code>,
//                              "database": "local.sqlite", "created": <ISO date-time>,
//                              "developer_mode": <bool, absent: false>}
//   <folder>/local.sqlite     the SQLite database (with -wal/-shm beside it while open), its
//                             format in its header (LocalSqlDatabase::FILE_FORMAT)
//   <folder>/resources/       files attached to rows (paths stored relative to the folder)
//   <folder>/server.nexadb    the shop's server, once installed (NexaDBInformation; no secret)
//   <folder>/project.lock     while a program has the project open (ProjectLock)
// Other files of the folder belong to the application (e.g. its own settings files).
//
// Opening (openProject) runs, in this order: the model from newInstanceOfDatabaseModele(),
// the database file opened (created for a new project), model->initializeDocuments(), the
// schema created or updated, model->initializeBasicDatas(database), the current language checked,
// model->onDatasReady(database, creating, type), then projectOpened(). `creating` is true only when the
// project is being created: an empty folder (TYPE_INIT_CREATE) or a folder freshly copied
// from another project, e.g. a demo (TYPE_INIT_FROM_COPY). A failing step closes the project;
// a project being created in an empty folder leaves the folder empty again.
//
// An existing project (TYPE_INIT_OPEN) whose database lacks tables of the model or has no
// language left is not repaired silently: before the schema is updated, the database is copied
// aside through SQLite ("local.sqlite.damaged", "-2", ... never overwritten) and
// confirmRepair() is asked. Refused, the copy is removed, the database is left as it was and
// the project is not opened (ERROR_REPAIR_REFUSED).
//
// The opening's long work (LongWork: the whole-file check, the first keyword index) can be
// stopped: the project is then closed as it was, nothing said but the log, and its next opening
// does what was stopped (ERROR_STOPPED). A copy's making (TYPE_INIT_FROM_COPY: its change log
// reset, onDatasReady as a creation) is marked pending in its database before anything else
// (LocalSqlDatabase::markMakingPending) and the mark cleared once it is done: an opening that
// finds the mark, whatever its type, makes the copy as its first opening would have.
//
// A project is open in one program at a time: the opening takes the folder's lock (ProjectLock)
// before anything else is done in it, and keeps it until the project closes. A project another
// program holds is not opened (ERROR_IN_USE) and openElsewhere() is told where it is open.
class Project : public QObject, public Errorable
{
    Q_OBJECT
public:
    static const QString DESCRIPTOR_FILE_NAME; // "project.nexadb"
    static const QString DATABASE_FILE_NAME;   // "local.sqlite"
    static const QString RESOURCES_FOLDER;     // "resources/"
    static const int DESCRIPTOR_FORMAT = 1;

    enum ProjectError {
        ERROR_NO_FOLDER = 1,   // empty path, missing folder, a file instead of a folder
        ERROR_NOT_A_PROJECT,   // no or unreadable descriptor, or no database file
        ERROR_NOT_EMPTY,       // a new project in a folder holding other files
        ERROR_READ_ONLY,
        ERROR_TOO_NEW,         // descriptor or database file of a later format
        ERROR_DATABASE,        // the database refused (see LocalSqlDatabase::OpenError)
        ERROR_MODEL,           // no model, a key of it to an undeclared table, or a hook of it failed
        ERROR_REPAIR_REFUSED,  // the user chose not to repair the database (left as it was)
        ERROR_STOPPED,         // the opening's long work was stopped (left as it was)
        ERROR_IN_USE           // open in another program (ProjectLock)
    };

    // What opening an existing project found missing in its database, before recreating it.
    struct Repair
    {
        QStringList missingTables; // SQL names, recreated empty
        bool missingLanguage = false; // no language left: the model adds one
        QString copyPath;          // copy of the database as it was
        bool needed() const { return !missingTables.isEmpty() || missingLanguage; }
    };
    // The question asked before a repair (translated).
    static QString repairQuestion(const Repair& repair);

    static Project* mProjectInstance;
    // The application's project singleton (null before it is made).
    static Project* instance();

    explicit Project(QObject* parent = nullptr);
    ~Project() override;

    // Whether `path` can be opened as a project: an existing project folder, or with
    // `create` a folder for a new project (empty, or holding a copied project). The reason of
    // a refusal is recorded in `error` (logged when it is null).
    static bool checkValidProjectDir(const QString& path, bool create, Errorable* error);
    // True when the folder holds a project descriptor.
    static bool isProjectDir(const QString& path);

    // Opens the project of `path`; with `create`, makes a new project there (an empty folder,
    // TYPE_INIT_CREATE) or takes a copied project as new (TYPE_INIT_FROM_COPY). Closes the
    // project open before.
    bool openProject(const QString& path, bool create, QWidget* parent);
    // Opens with an explicit initialisation type: TYPE_INIT_FROM_COPY opens a copied project
    // folder as a creation whatever `create` says; TYPE_INIT_CREATE needs an empty folder.
    bool openProject(const QString& path, bool create, QWidget* parent,
                     NetSqlProjectManager::TypeProjectInitialisation type);
    bool isOpen() const { return mOpen; }
    // The open project's database (null when none; also set while the model's hooks run).
    LocalSqlDatabase* activeLocalDB() const { return mLocalDB; }
    NetSqlDatabase* base_modele() const { return mModel; }
    // The project folder, ending with "/" (empty when none).
    QString currentProjectDir() const { return mProjectDir; }
    // The folder's name.
    QString currentProjectName() const;
    // A short key of the open project's folder (16 hexadecimal digits; empty without a
    // project), for the user's settings kept per project on this computer.
    QString settingsKey() const;

    // The project's developer mode, stored in its descriptor, off unless switched on for this
    // project: the server files generated from it then carry the developer files and flags.
    // False when no project is open or the descriptor can't be read.
    bool isDeveloperMode() const;
    // Stores the developer mode in the descriptor (rewritten whole). False, with the reason in
    // `error`, when no project is open or the descriptor can't be written.
    bool setDeveloperMode(bool on, Errorable* error);
    static const QString KEY_DEVELOPER_MODE; // "developer_mode"

    QString activeWebAppUrl() const { return mWebServiceSettings.url(); }
    WebServiceSettings webServiceSettings() const { return mWebServiceSettings; }
    void setWebServiceSettings(const WebServiceSettings& settings);

    // What the project knows of its server, as of the last loadNexaDBInformation() (done when
    // the project opens).
    NexaDBInformation nexaDBInformation() const { return mNexaDBInformation; }
    // True once the shop is installed on its server.
    bool isConnectedToCloud() const { return mOpen && mNexaDBInformation.isConnectedToCloud(); }
    // Stores `information` in the project folder, then takes it as loadNexaDBInformation()
    // does. False, with the reason in `error`, when no project is open or it can't be written.
    bool setNexaDBInformation(const NexaDBInformation& information, Errorable* error);
    // Forgets the project's server (the caller asked the user first): the shop on the server is
    // left as it is, and so are the project's data, but not what the project knew of that shop
    // (SqlSynchronizer::startAfresh): the next shop it is installed on receives the whole
    // project, the changes not yet sent included. A count of the synchronisation gives
    // way; a synchronisation under way refuses the detach. False, with the reason in `error`,
    // when it can't be done (nothing changed then).
    bool detachFromServer(Errorable* error);

    // The model's check-up before a synchronisation (false when no project is open).
    bool checkValidityProjectToSynchronize(QWidget* parent) const;

    // The project's synchronisation thread (the application's singleton makes it once); its
    // datasToSynchronizeChanged() is passed on as the project's.
    void setGlobalThread(BaseThreadSynchroGlobal* thread);
    BaseThreadSynchroGlobal* threadSync() const;
    // Starts a synchronisation of the open, installed project with its shop: data, files and the
    // server files that changed, the counts recomputed first (BaseThreadSynchroGlobal::
    // FLAGS_FULL_SYNC and SYNC_SERVER_FILES, prepared here on the GUI thread). False when there
    // is no thread, no project on a server, or a synchronisation already runs (a count of
    // computeDatasToSynchronize() is interrupted instead).
    bool syncServer();
    bool operationThreadRunning() const;

    // SQL ids of the project's languages, read from the database (empty when none).
    QList<long long> langIds() const;
    void loadLangObjects();
    // The languages as of the last loadLangObjects() (done when the project opens).
    QList<LangRecord> langObjects() const { return mLangObjects; }
    // Makes the current edition language one of the project's (the first one when it is not,
    // -1 without languages) and tells the listeners when it changed.
    void checkCurrenLangValidity();

public slots:
    // Closes the open project (waits for the global thread first). True when no project is
    // left open.
    virtual bool closeProject();
    // A new model for a project being opened; the project owns it.
    virtual NetSqlDatabase* newInstanceOfDatabaseModele();
    // Reloads what the project knows of its server from its folder (the web service's address
    // with it), then emits stateNexaDBChanged().
    void loadNexaDBInformation();

protected:
    // Whether to go on with the repair of an existing project's database (see above). The
    // default goes on (logged); an application asks the user on parent.
    virtual bool confirmRepair(QWidget* parent, const Repair& repair);
    // A failure of the opening, for the user, when the caller gave a parent widget. The
    // default only logs it; an application shows it on parent.
    virtual void showWarning(QWidget* parent, const QString& message);
    // The project of `dir` was not opened: another program has it open, as `holder` says. The
    // default shows ProjectLock::inUseMessage() with showWarning(); an application may offer to
    // bring that program's window forward.
    virtual void openElsewhere(QWidget* parent, const QString& dir, const ProjectLock::Holder& holder);

signals:
    void projectOpened();
    void projectClosed();
    void stateNexaDBChanged();
    void datasToSynchronizeChanged();

private:
    // Looks for missing tables and languages; keeps a copy and asks when some are missing.
    // False when the opening must stop (error set).
    bool checkRepair(QWidget* parent);
    bool failOpening(QWidget* parent, int code, const QString& message);
    void releaseDatabase();
    static QString normalizedDir(const QString& path);

    bool mOpen = false;
    QString mProjectDir;
    LocalSqlDatabase* mLocalDB = nullptr;
    NetSqlDatabase* mModel = nullptr;
    // Held from the start of an opening to the close.
    ProjectLock mLock;
    WebServiceSettings mWebServiceSettings;
    NexaDBInformation mNexaDBInformation;
    QPointer<BaseThreadSynchroGlobal> mThread;
    QList<LangRecord> mLangObjects;
    // What a creation in an empty folder made, removed again when it fails.
    QStringList mCreatedFiles;
    QStringList mCreatedFolders;
};
