#pragma once
// Installs (or installs again, or repairs) the open project's shop on its server. Headless:
// the install wizard drives it on a worker thread and shows its progress.
//
// Steps, each stopping the install with a message for the merchant when it fails:
//   1. check the inputs (an http(s) shop address whose path holds only letters, digits and
//      "._~-/", an FTP folder without "..", a saved connection, an admin password) and test
//      the host with ServerTester (FTP, PHP served at the address, PHP version, database);
//   2. generate the project's server files (GeneratedResourceFileManager) into a temporary
//      folder, on the project's thread;
//   3. upload over FTP the packs compiled into the program (":/server_packs/loader/",
//      ":/server_packs/app/"), "loader/.htaccess" (deny all) and the generated files: only those
//      whose SHA-256 differs from the host's MANIFEST_PATH, entry files (top of the folder)
//      last. Each file goes up under a temporary name in its folder and is then renamed over
//      the old one, so a crash at any moment leaves every file whole, old or new. The host's
//      manifest is removed before the first changed file and written after the last one: an
//      upload stopped half-way sends everything again next time;
//   4. write "loader/config.php" (database credentials, the server's database id "database_id",
//      which prefixes the shop's table names: the table prefix without its "_", else "shop"; and a fresh
//      random install token), the same way;
//   5. POST Auth/install {password, install_token} to "api_app.php"; a shop installed before
//      answers with the authentication error, and is then accepted when Auth/login takes the
//      same password (a re-install or a run after a crash). The session opened with the
//      password is kept (AuthenticationCacheManager), so the requests that follow the install
//      do not ask the merchant for it again;
//   6. bring the shop's MariaDB schema up to the model (ServerStructureUpdate on
//      MariaDbDialect::structurePlan): missing tables, columns, indexes and keys are made, so
//      a second run finishes and a newer model's tables and columns are added to an older
//      shop with its rows kept; other differences are reported (structureDifferences(), and
//      the log) and left as they are;
//   7. store the connection in the project (NexaDBInformation: connexion id and address, no
//      secret).
// Passwords and the token go to libcurl and the host only, never to a log.
#include "CurlClient.h"
#include "Errorable.h"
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
    static const QString MANIFEST_PATH;   // "loader/install_manifest.json"
    static const QString CONFIG_PATH;     // "loader/config.php"
    static const QString API_ENTRY;       // "api_app.php"
    static const QString PACKS_RESOURCE;  // ":/server_packs"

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

    // Every file of the packs: path on the host -> content.
    static QMap<QString, QByteArray> packFiles();
    // The text of "loader/config.php" for these values (PHP literals written as var_export does).
    static QByteArray configPhp(const QString& dsn, const QString& user, const QString& password,
                                const QString& databaseId, const QString& installToken);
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
    bool generate(QMap<QString, QByteArray>& files);
    bool upload(FTPCurl& ftp, const QMap<QString, QByteArray>& files);
    bool putWhole(FTPCurl& ftp, const QString& path, const QByteArray& data);
    bool callApi(HTTPCurl& http, const QString& action, const QJsonObject& parameters, QJsonObject& answer, QString& why);
    bool install(const QString& token);
    // Opens a web-service session with the admin password, kept for the requests that follow.
    void keepSession();
    bool updateSchema(FTPCurl& ftp);
    bool store();
    bool cancelled();
    void removeLeftovers(FTPCurl& ftp, const QStringList& folders);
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
};
