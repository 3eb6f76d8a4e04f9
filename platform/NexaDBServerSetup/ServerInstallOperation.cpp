/*
 * Installs a project's shop on its server, or repairs it, as one blocking sequence in run(). The
 * inputs and the server are checked, files and configuration go up over FTP, the web service is
 * told to install, the database structure is brought up to the model, and the project then records
 * the shop. Work on the project or its model goes through onProjectThread(), while transfers stay
 * on the calling thread. cancel() sets a flag and aborts the clients listed in mRunning; the steps
 * test that flag between them. A step that fails sets the error and returns false, and run() stops
 * there.
 */
#include "ServerInstallOperation.h"

#include "ConnexionWalletDialog.h"
#include "Errorable.h"
#include "FTPCurl.h"
#include "HTTPCurl.h"
#include "LogUtils.h"
#include "MariaDbDialect.h"
#include "NetSqlDatabase.h"
#include "NexaDBInformation.h"
#include "Project.h"
#include "ServerConfigFile.h"
#include "ServerErrorCode.h"
#include "ServerStructureUpdate.h"
#include "ServerTester.h"
#include "SqlSynchroContext.h"
#include "SqlSynchronizer.h"
#include "WebServiceRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

const QString ServerInstallOperation::MANIFEST_PATH = ServerFilesUpload::MANIFEST_PATH;
const QString ServerInstallOperation::API_ENTRY = QStringLiteral("api_app.php");

ServerInstallOperation::ServerInstallOperation(const ServerSettings& settings, Project* project,
                                               const QString& adminPassword, QObject* parent)
    : QObject(parent), mSettings(settings), mProject(project), mAdminPassword(adminPassword),
      mTesterConfig(ConnexionWalletDialog::defaultServerTesterConfig())
{
    mTesterConfig.setTestCodesMandatory(ServerTesterConfig::allTestCodes());
    // These options are shared by the server test, the FTP and HTTP clients, the session request
    // and the structure update.
    mOptions.timeoutMsec = 60000;
}

bool ServerInstallOperation::isAcceptedShopUrl(const QString& url)
{
    // The path must end in "/", because callApi() appends the entry file's name directly to the
    // address. "/" and "/shop/" pass; "/shop" and "/a//b/" don't, nor does "/my%20shop/", since
    // "%" is not in the set.
    static const QRegularExpression path(QStringLiteral("\\A(/[A-Za-z0-9._~-]+)*/\\z"));
    const QUrl parsed(url, QUrl::StrictMode);
    // With a query or a fragment, the appended file name would land in that part and not in the
    // path.
    if (!HTTPCurl::isAcceptedUrl(url) || !parsed.isValid() || !parsed.userInfo().isEmpty() || parsed.hasQuery()
        || parsed.hasFragment() || !path.match(parsed.path(QUrl::FullyEncoded)).hasMatch())
        return false;
    // "." and ".." are made of characters the pattern allows, so they need their own test.
    for (const QString& segment : parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

void ServerInstallOperation::cancel()
{
    // Set before the abort, so that when an interrupted transfer returns, cancelled() already
    // reports a cancellation and not a network error.
    mCancel = true;
    // Held during the aborts so that a client can't leave the list, and then be destroyed, while
    // it is being called.
    QMutexLocker lock(&mRunningLock);
    for (CurlClient* client : mRunning)
        client->abort();
}

// Besides answering, this records the cancellation as the outcome, so a caller simply returns
// false after it.
bool ServerInstallOperation::cancelled()
{
    if (!mCancel)
        return false;
    setStopped(tr("The installation was cancelled."));
    return true;
}

// Runs `call` where the project lives and returns once it is done, so lambdas may capture locals
// by reference. A blocking call to the current thread would deadlock, hence the direct branch.
// From a worker, the project's thread must be running its event loop and must not be waiting for
// this worker.
void ServerInstallOperation::onProjectThread(const std::function<void()>& call)
{
    if (QThread::currentThread() == mProject->thread())
        call();
    else
        QMetaObject::invokeMethod(mProject, call, Qt::BlockingQueuedConnection);
}

// Runs before any contact with the host, so a refused input leaves the server untouched.
bool ServerInstallOperation::checkInputs()
{
    if (!mProject || !mProject->isOpen() || !mProject->base_modele()) {
        setError(tr("No project is open."));
        return false;
    }
    if (!isAcceptedShopUrl(mSettings.publicFullAdress())) {
        setError(tr("The shop's address \"%1\" is refused: use an http:// or https:// address whose folder holds only "
                    "letters, digits, \".\", \"_\", \"~\" and \"-\".").arg(mSettings.publicFullAdress().left(200)));
        return false;
    }
    if (!ServerSettings::isSafeFtpFolder(mSettings.ftpFolder()) || !FTPCurl::isSafeRemotePath(mSettings.ftpFolder())) {
        setError(tr("The FTP folder \"%1\" is refused: it may not hold \"..\", \".\" or \"\\\".").arg(mSettings.ftpFolder().left(200)));
        return false;
    }
    // store() writes this id into the project and keepSession() passes it to the web service
    // settings, so it must exist by now.
    if (mSettings.connexionId().isEmpty()) {
        setError(tr("Save the connection in the wallet before installing the shop."));
        return false;
    }
    if (mAdminPassword.isEmpty()) {
        setError(tr("Choose the shop's admin password."));
        return false;
    }
    QString why;
    // Kept in a member because generate() needs it later for the structure plan.
    mDatabaseId = ServerConfigFile::databaseId(mSettings.sqlSettings(), &why);
    if (mDatabaseId.isEmpty()) {
        setError(why);
        return false;
    }
    return true;
}

bool ServerInstallOperation::run()
{
    // Results and the cancel flag of an earlier run are cleared, so the same object can run again.
    clearError();
    mUploaded.clear();
    mStructureDifferences.clear();
    mShopWasInstalled = false;
    mStartedAfresh = false;
    mCancel = false;
    if (!checkInputs())
        return false;

    emit stepChanged(tr("Testing the server"));
    emit progress(0.0);
    {
        // The tester isn't listed in mRunning; a cancellation asked during the test is picked up
        // by the check after this block.
        ServerTester tester(mSettings, mTesterConfig, nullptr);
        tester.setTransferOptions(mOptions);
        if (!tester.runTest()) {
            setError(tester.errorMessage(), tester.errorCode());
            return false;
        }
    }
    if (cancelled())
        return false;

    emit stepChanged(tr("Generating the shop's files"));
    emit progress(0.1);
    FTPCurl ftp;
    ftp.setOptions(mOptions);
    QString why;
    if (!ServerTester::setUpFtp(ftp, mSettings, &why)) {
        setError(why);
        return false;
    }
    ServerFilesUpload::Generation generation;
    QJsonObject configEntries;
    QMap<QString, QString> hostHashes;
    bool hostHasManifest = false;
    if (!generate(ftp, generation, configEntries, hostHashes, hostHasManifest) || cancelled())
        return false;

    emit stepChanged(tr("Sending the shop's files"));
    emit progress(0.2);
    if (!upload(ftp, generation, hostHashes, hostHasManifest))
        return false;

    emit stepChanged(tr("Configuring the shop"));
    emit progress(0.8);
    // One token goes both into the configuration file and into the install request, so the file
    // has to be on the host before install() is called.
    const QString token = ServerTester::randomHex(24);
    const QByteArray config = ServerConfigFile::forConnexion(mSettings, configEntries, token, &why);
    if (config.isEmpty() || !ServerConfigFile::put(ftp, ServerConfigFile::PATH, config, &why)) {
        setError(why);
        return false;
    }
    mUploaded << ServerConfigFile::PATH;

    emit stepChanged(tr("Installing the shop on its server"));
    emit progress(0.85);
    if (!install(token) || cancelled())
        return false;
    // Comes after install(), which has by then either set the admin password or confirmed it with
    // a login.
    keepSession();

    emit stepChanged(tr("Creating the shop's database"));
    emit progress(0.9);
    if (!updateSchema(ftp) || cancelled())
        return false;

    // The order matters: startAfreshUnlessSameShop() compares the server with the shop the project
    // knew, and store() overwrites that knowledge.
    if (!startAfreshUnlessSameShop() || !store())
        return false;
    emit progress(1.0);
    LOG_STREAM(1) << "shop installed at " << mSettings.publicFullAdress() << ", " << mUploaded.size() << " files sent";
    return true;
}

// Makes a client reachable by cancel(). Each call needs its forget() before the client is
// destroyed, or cancel() would abort a dead object.
void ServerInstallOperation::watch(CurlClient* client)
{
    QMutexLocker lock(&mRunningLock);
    mRunning << client;
}

void ServerInstallOperation::forget(CurlClient* client)
{
    QMutexLocker lock(&mRunningLock);
    mRunning.removeAll(client);
}

bool ServerInstallOperation::generate(FTPCurl& ftp, ServerFilesUpload::Generation& generation, QJsonObject& configEntries,
                                      QMap<QString, QString>& hostHashes, bool& hostHasManifest)
{
    QByteArray manifest;
    watch(&ftp);
    // A manifest that can't be fetched counts as none: the hashes stay empty and each file is seen
    // as changed.
    hostHasManifest = ftp.getData(MANIFEST_PATH, manifest);
    forget(&ftp);
    hostHashes = hostHasManifest ? ServerFilesUpload::manifestHashes(manifest) : QMap<QString, QString>();
    bool done = false;
    QString why;
    // Files, configuration entries and structure plan are taken in a single visit to the project's
    // thread, since all of them read its model.
    onProjectThread([&]() {
        done = ServerFilesUpload::generate(mProject, mSettings.publicFullAdress(), generation, &why);
        // The program's packs the host lacks: the model is told, and what it changes for them
        // goes up with this install.
        const QStringList outdated = done ? ServerFilesUpload::outdatedPacks(generation, hostHashes) : QStringList();
        // The model may change its output when told of outdated packs, so the files are generated
        // a second time. ServerFilesUpload::generate() empties `generation` first, so nothing of
        // the first pass remains.
        if (!outdated.isEmpty()) {
            mProject->base_modele()->triggerUpdatePack(mProject->activeLocalDB(), outdated);
            done = ServerFilesUpload::generate(mProject, mSettings.publicFullAdress(), generation, &why);
        }
        // Skipped after a failure, so `why` keeps the first reason.
        done = done && ServerConfigFile::projectEntries(mProject, configEntries, &why);
        const SqlSynchroContext sqlContext(mDatabaseId);
        // Computed now, while on the project's thread, and kept for updateSchema(), which runs
        // after the transfers.
        mSchemaPlan = MariaDbDialect().structurePlan(mProject->base_modele(), &sqlContext);
    });
    if (!done)
        setError(why);
    return done;
}

bool ServerInstallOperation::upload(FTPCurl& ftp, const ServerFilesUpload::Generation& generation,
                                    const QMap<QString, QString>& hostHashes, bool hostHasManifest)
{
    ServerFilesUpload sender;
    // Reads the bare flag; the outcome is recorded once, by cancelled() below.
    sender.setCancelCheck([this] { return bool(mCancel); });
    // Maps the sender's 0 to 1 onto the 0.2 to 0.8 that run() leaves for this step: half-way gives
    // 0.5. The direct connection emits at once on the sending thread, even when this object
    // belongs to another one.
    connect(&sender, &ServerFilesUpload::progress, this, [this](qreal done) { emit progress(0.2 + 0.6 * done); },
            Qt::DirectConnection);
    watch(&ftp);
    const bool sent = sender.upload(ftp, generation, hostHashes, hostHasManifest);
    forget(&ftp);
    // Added on failure too, because files sent before the stop are already on the host.
    mUploaded << sender.uploadedFiles();
    // After a cancellation the transfer error is only its consequence, so the message set by
    // cancelled() is kept.
    if (!sent && !cancelled())
        setError(sender.errorMessage());
    return sent;
}

// True means only that the web service replied in its own format. Whether the action succeeded is
// in the answer's "code", which the caller must read.
bool ServerInstallOperation::callApi(HTTPCurl& http, const QString& action, const QJsonObject& parameters,
                                     QJsonObject& answer, QString& why)
{
    const QJsonObject request{{QStringLiteral("class"), QStringLiteral("Auth")}, {QStringLiteral("action"), action},
                              {QStringLiteral("parameters"), parameters}};
    QByteArray reply;
    http.postData(mSettings.publicFullAdress() + API_ENTRY, QJsonDocument(request).toJson(QJsonDocument::Compact), reply);
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(reply, &parseError);
    // Status 0 means no HTTP response arrived. Other statuses aren't judged here: an error status
    // with a proper JSON answer still reaches the caller.
    if (http.HTTPResponseCode() == 0) {
        why = tr("The shop's web service does not answer: %1").arg(http.errorMessage());
        return false;
    }
    // A host's HTML error page fails this test, as does JSON without a "code".
    if (!json.isObject() || !json.object().contains(QStringLiteral("code"))) {
        why = tr("The shop's web service answered something else than its own answer (HTTP status %1): the host may "
                 "show an error page or not run the uploaded files.").arg(http.HTTPResponseCode());
        return false;
    }
    answer = json.object();
    return true;
}

bool ServerInstallOperation::install(const QString& token)
{
    HTTPCurl http;
    http.setOptions(mOptions);
    {
        QMutexLocker lock(&mRunningLock);
        mRunning << &http;
    }
    // Each return after this point goes through here, so the client leaves mRunning before it is
    // destroyed at the end of the method.
    const auto done = [&](bool result) {
        QMutexLocker lock(&mRunningLock);
        mRunning.removeAll(&http);
        return result;
    };
    QJsonObject answer;
    QString why;
    if (!callApi(http, QStringLiteral("install"),
                 QJsonObject{{QStringLiteral("password"), mAdminPassword}, {QStringLiteral("install_token"), token}}, answer, why)) {
        setError(why);
        return done(false);
    }
    // A code that isn't a number reads as -1 and is treated as a refusal.
    const int code = answer.value(QStringLiteral("code")).toInt(-1);
    if (code == 0)
        return done(true);
    // An authentication error is the one refusal that doesn't end the install: it is taken to mean
    // that an admin password is already set, and the login below tells whether it is the same one.
    if (code != ServerErrorCode::ERROR_AUTHENTICATION) {
        setError(tr("The shop's server refused the installation (code %1): %2")
                     .arg(code).arg(answer.value(QStringLiteral("message")).toString().left(300)));
        return done(false);
    }
    // Installed before (a re-install, or a run after a crash): the same admin password goes on.
    mShopWasInstalled = true;
    // Replaces `answer`, so the code read next is the login's.
    if (!callApi(http, QStringLiteral("login"), QJsonObject{{QStringLiteral("password"), mAdminPassword}}, answer, why)) {
        setError(why);
        return done(false);
    }
    if (answer.value(QStringLiteral("code")).toInt(-1) != 0) {
        setError(tr("The shop is already installed on this server with another admin password."));
        return done(false);
    }
    return done(true);
}

// The state that is asked for isn't used; the request is made for the session it opens. A failure
// is only logged, since the shop is installed by then.
void ServerInstallOperation::keepSession()
{
    WebServiceRequest request(WebServiceSettings(mSettings.publicFullAdress(), mSettings.connexionId()));
    request.setTransferOptions(mOptions);
    request.setPassword(mAdminPassword);
    if (!request.exec(QStringLiteral("Updater"), QStringLiteral("state"), QByteArrayLiteral("{}"), true))
        LOG_STREAM(2) << "no session kept after the install: " << request.errorMessage();
}

bool ServerInstallOperation::updateSchema(FTPCurl& ftp)
{
    ServerStructureUpdate update(mSettings, mOptions);
    if (!update.run(ftp, mSchemaPlan, true)) {
        setError(update.errorMessage());
        return false;
    }
    mStructureDifferences = update.differences();
    // Differences still pending are logged and don't fail the install; those in
    // mStructureDifferences stay available after the run.
    for (const StructureDifference& difference : update.pending())
        LOG_STREAM(2) << "shop's database differs from the model: " << difference.toString();
    return true;
}

bool ServerInstallOperation::startAfreshUnlessSameShop()
{
    bool sameShop = false;
    bool synchronising = false;
    onProjectThread([&]() {
        const NexaDBInformation known = mProject->nexaDBInformation();
        // The address alone isn't enough. If the server accepted a first install,
        // mShopWasInstalled is false and the project starts afresh even at an address it already
        // knew; the same happens when an installed shop is found at a new address.
        sameShop = mShopWasInstalled && known.isConnectedToCloud() && known.shopUrl() == mSettings.publicFullAdress();
        synchronising = mProject->operationThreadRunning();
    });
    if (sameShop)
        return true;
    // Tested only when a fresh start is needed; a re-install of the same shop goes on during a
    // synchronisation.
    if (synchronising) {
        setError(tr("A synchronisation is under way: wait for its end (or stop it), then install the shop again."));
        return false;
    }
    Errorable error;
    if (!SqlSynchronizer::startAfresh(mProject->activeLocalDB(), &mStartedAfresh, &error)) {
        setError(tr("The project could not be made ready to fill the new shop: %1").arg(error.errorMessage()));
        return false;
    }
    if (mStartedAfresh)
        LOG_STREAM(1) << "the shop at " << mSettings.publicFullAdress() << " is not the one the project knew: every row waits to be sent";
    return true;
}

// The last step of run(), so a run that fails earlier leaves the project's record of its shop as
// it was.
bool ServerInstallOperation::store()
{
    NexaDBInformation information;
    information.setConnexionId(mSettings.connexionId());
    information.setShopUrl(mSettings.publicFullAdress());
    information.setInstalled(true);
    bool done = false;
    Errorable error;
    onProjectThread([&]() { done = mProject->setNexaDBInformation(information, &error); });
    if (!done)
        setError(error.errorMessage());
    return done;
}
