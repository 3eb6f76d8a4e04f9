#pragma once
// The shop server's set-up (this folder, library NexaDBServerSetup): what puts a project's shop
// on its host or connects a project to it. It owns the install and join wizards
// (WizardServerDialog and its two courses), the install and repair (this class), the server
// files' upload (ServerFilesUpload; SynchroServerFiles, the synchronisation's file step), the
// structure update (ServerStructureUpdate; SyncStructureTester, the developer's check of it),
// "loader/config.php" (ServerConfigFile), the admin password's prompt and provider
// (AuthenticationWidget, ServerPasswordProvider), the server management dialog, the Tools menu's
// actions (ApplicationMenuNexadbUtils) and the server packs compiled in (":/server_packs"). It
// stands on the framework's core, the widget kit and the connection wallet, not on the lists.
//
// Threads: the dialogs live on the GUI thread. The work with the host (FTP, HTTP, the schema, a
// join's receive) blocks and runs on a worker thread: the wizard's (runWork(), then finishWork()
// on the GUI thread), a ThreadWorkerDialog's (repair, server management) or the
// synchronisation's (SynchroServerFiles::sync). What needs the project itself (its generation,
// its model's entries, storing its server) is done on the project's thread.
//
// Promises: a failure stops the work with a message for the merchant, and nothing is left
// half-written: every file goes up whole (a temporary name, then a rename) and the schema only
// gains what the model lacks; an install or a join stopped half-way can be run again. Passwords
// and tokens go to libcurl and the host only, never to a log.
//
// Installs (or installs again, or repairs) the open project's shop on its server. Headless:
// the install wizard drives it on a worker thread and shows its progress.
//
// Steps, each stopping the install with a message for the merchant when it fails:
//   1. check the inputs (an http(s) shop address whose path holds only letters, digits and
//      "._~-/", an FTP folder without "..", a saved connection, an admin password) and test
//      the host with ServerTester (FTP, PHP served at the address, PHP version, database);
//   2. read the host's manifest over FTP; when files of the program's packs differ from it,
//      the model is told first (NetSqlDatabase::triggerUpdatePack, on the project's thread), so
//      that what it changes for that (the shop's cache counters) goes up with this install;
//   3. generate the project's server files and take the model's configuration entries
//      (NetSqlDatabase::serverConfigEntries), on the project's thread; a module whose secret
//      can't be opened on this computer refuses the generation, and nothing is sent;
//   4. upload over FTP the packs and the generated files that differ from the host's manifest
//      (ServerFilesUpload);
//   5. write "loader/config.php" whole (ServerConfigFile: database credentials, the server's
//      database id "database_id", which prefixes the shop's table names: the table prefix
//      without its "_", else "shop"; a fresh random install token; the model's entries, such as
//      the shop's e-mail settings), the same way;
//   6. POST Auth/install {password, install_token} to "api_app.php"; a shop installed before
//      answers with the authentication error, and is then accepted when Auth/login takes the
//      same password (a re-install or a run after a crash). The session opened with the
//      password is kept (AuthenticationCacheManager), so the requests that follow the install
//      do not ask the merchant for it again;
//   7. bring the shop's MariaDB schema up to the model (ServerStructureUpdate on
//      MariaDbDialect::structurePlan): missing tables, columns, indexes and keys are made, so
//      a second run finishes and a newer model's tables and columns are added to an older
//      shop with its rows kept; other differences are reported (structureDifferences(), and
//      the log) and left as they are;
//   8. unless the host holds this project's shop (the project is installed at this address and
//      the shop was there before this run), forget what the project knew of another shop
//      (SqlSynchronizer::startAfresh): the whole project waits to be sent, and the next
//      synchronisation fills the shop with it (startedAfresh());
//   9. store the connection in the project (NexaDBInformation: connexion id and address, no
//      secret).
// Passwords and the token go to libcurl and the host only, never to a log.
#include "CurlClient.h"
#include "Errorable.h"
#include "ServerFilesUpload.h"
#include "ServerSettings.h"
#include "ServerStructureUpdate.h"
#include "ServerTesterConfig.h"

#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

class FTPCurl;
class HTTPCurl;
class Project;

class ServerInstallOperation : public QObject, public Errorable
{
    Q_OBJECT
public:
    static const QString MANIFEST_PATH;   // "loader/install_manifest.json" (ServerFilesUpload's)
    static const QString API_ENTRY;       // "api_app.php"

    // `settings` with its passwords (from the wallet); `project` open.
    ServerInstallOperation(const ServerSettings& settings, Project* project, const QString& adminPassword,
                           QObject* parent = nullptr);

    // The host test run first (default: ConnexionWalletDialog's default configuration with
    // every test mandatory).
    void setTesterConfig(const ServerTesterConfig& config) { mTesterConfig = config; }
    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }

    // Runs the whole install (blocking). False with errorMessage() for the user; the shop on
    // the host is then the one before, or one that a new run finishes.
    bool run();
    // Asks a running install to stop; it fails soon after ("cancelled").
    void cancel();

    // Paths sent by the last run (config.php included).
    QStringList uploadedFiles() const { return mUploaded; }
    // What the last run found different between the model and the shop's database, applied
    // (the additive differences) or not.
    QList<StructureDifference> structureDifferences() const { return mStructureDifferences; }
    // Whether the last run made the project forget another shop (step 8): the shop holds none of
    // its data until the next synchronisation.
    bool startedAfresh() const { return mStartedAfresh; }

    // True for an http(s) address with a host, no user, query or fragment, and a path of
    // letters, digits and "._~-/" without "." or ".." segment.
    static bool isAcceptedShopUrl(const QString& url);

signals:
    // Whole install, 0 to 1.
    void progress(qreal done);
    // The step under way, for the user.
    void stepChanged(const QString& text);

private:
    bool checkInputs();
    // Steps 2 and 3; `hostHashes` and `hostHasManifest` say what the host holds.
    bool generate(FTPCurl& ftp, ServerFilesUpload::Generation& generation, QJsonObject& configEntries,
                  QMap<QString, QString>& hostHashes, bool& hostHasManifest);
    bool upload(FTPCurl& ftp, const ServerFilesUpload::Generation& generation, const QMap<QString, QString>& hostHashes,
                bool hostHasManifest);
    bool callApi(HTTPCurl& http, const QString& action, const QJsonObject& parameters, QJsonObject& answer, QString& why);
    bool install(const QString& token);
    // Opens a web-service session with the admin password, kept for the requests that follow.
    void keepSession();
    bool updateSchema(FTPCurl& ftp);
    bool startAfreshUnlessSameShop();
    bool store();
    bool cancelled();
    // The client joins those aborted by cancel() while it lives.
    void watch(CurlClient* client);
    void forget(CurlClient* client);
    // Runs `call` on the project's thread (blocking), where its database and model live.
    void onProjectThread(const std::function<void()>& call);

    ServerSettings mSettings;
    Project* mProject;
    QString mAdminPassword;
    ServerTesterConfig mTesterConfig;
    CurlClient::Options mOptions;
    std::atomic<bool> mCancel { false };
    QMutex mRunningLock;
    QList<CurlClient*> mRunning; // clients to abort on cancel()
    QStringList mUploaded;
    QJsonObject mSchemaPlan;
    QList<StructureDifference> mStructureDifferences;
    QString mDatabaseId;
    bool mShopWasInstalled = false; // the host's shop was installed before this run
    bool mStartedAfresh = false;
};
