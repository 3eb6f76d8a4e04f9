/*
 * Installs a shop on its web host and records the result in the project. run() goes one way
 * through its steps: check the inputs, test the server, build the files in memory, send those
 * whose hash differs from the host's manifest, write the configuration, call the web service to
 * install, update the database structure, then store the outcome. Each step returns false after
 * setting the error, which stops the run. checkInputs() and generate() also leave mDatabaseId and
 * mSchemaPlan for later steps, so the order matters. Project access that needs its thread goes
 * through onProjectThread(), while cancel() works through a flag and the list of running
 * transfers.
 */
#include "ServerInstallOperation.h"

#include "ConnexionWalletDialog.h"
#include "Errorable.h"
#include "FTPCurl.h"
#include "GeneratedResourceFileManager.h"
#include "HTTPCurl.h"
#include "InstallContextForGeneratedFile.h"
#include "LogUtils.h"
#include "MariaDbDialect.h"
#include "NetSqlDatabase.h"
#include "NexaDBInformation.h"
#include "Project.h"
#include "ServerErrorCode.h"
#include "ServerStructureUpdate.h"
#include "ServerTester.h"
#include "SqlSynchroContext.h"
#include "WebServiceRequest.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

const QString ServerInstallOperation::MANIFEST_PATH = QStringLiteral("loader/install_manifest.json");
const QString ServerInstallOperation::CONFIG_PATH = QStringLiteral("loader/config.php");
const QString ServerInstallOperation::API_ENTRY = QStringLiteral("api_app.php");
const QString ServerInstallOperation::PACKS_RESOURCE = QStringLiteral(":/server_packs");

namespace {

// Both prefixes are what removeLeftovers() recognises on the host. Files left under an earlier
// prefix would no longer be cleaned up after a change here.
const char kTempPrefix[] = ".nxdb-tmp-";
const char kProbePrefix[] = "nxdb_probe_";
const char kLoaderHtaccess[] = "# Generated file: nothing of this folder is served; the entry files include it.\n"
                               "Require all denied\n";

// A PHP single-quoted literal, as var_export writes it.
QByteArray phpString(const QString& text)
{
    // Backslashes are doubled before quotes are escaped. In the other order the backslash added in
    // front of a quote would itself be doubled, and the quote would end the literal. A password
    // a\b'c becomes 'a\\b\'c'.
    QByteArray bytes = text.toUtf8();
    bytes.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + bytes + '\'';
}

QByteArray sha256Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QString folderOf(const QString& path)
{
    // "loader/config.php" gives "loader"; "api_app.php" gives an empty string, which stands for
    // the shop's root folder throughout this code.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString temporaryPathFor(const QString& path)
{
    // The temporary file sits in the folder of its target, so putWhole() only has to rename it
    // within one folder. The random part keeps two uploads from sharing a name.
    const QString folder = folderOf(path);
    const QString name = QLatin1String(kTempPrefix) + ServerTester::randomHex(8);
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Host paths -> SHA-256 of the host's manifest (empty when it has none or it is unreadable).
QMap<QString, QString> manifestHashes(const QByteArray& manifest)
{
    // Unparsable JSON gives an empty document, hence an empty array and no hashes: upload() then
    // treats every file as changed and sends it again.
    QMap<QString, QString> hashes;
    for (const QJsonValue& file : QJsonDocument::fromJson(manifest).object().value(QStringLiteral("files")).toArray()) {
        hashes.insert(file.toObject().value(QStringLiteral("path")).toString(),
                      file.toObject().value(QStringLiteral("sha256")).toString());
    }
    return hashes;
}

} // namespace

ServerInstallOperation::ServerInstallOperation(const ServerSettings& settings, Project* project,
                                               const QString& adminPassword, QObject* parent)
    : QObject(parent), mSettings(settings), mProject(project), mAdminPassword(adminPassword),
      mTesterConfig(ConnexionWalletDialog::defaultServerTesterConfig())
{
    // Every test code becomes mandatory for the tester that run() creates, whatever the default
    // configuration asks for.
    mTesterConfig.setTestCodesMandatory(ServerTesterConfig::allTestCodes());
    // One minute, in milliseconds. The same options go to the tester, the FTP and HTTP clients,
    // the session request and the structure update.
    mOptions.timeoutMsec = 60000;
}

QMap<QString, QByteArray> ServerInstallOperation::packFiles()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(PACKS_RESOURCE, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The keys are paths relative to the shop's root: the resource prefix and its slash are
        // cut, so ":/server_packs/loader/a.php" is stored as "loader/a.php".
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(path.mid(PACKS_RESOURCE.size() + 1), file.readAll());
    }
    // Inserted after the loop, so this text replaces a packed file of the same path.
    files.insert(QStringLiteral("loader/.htaccess"), QByteArray(kLoaderHtaccess));
    return files;
}

QByteArray ServerInstallOperation::configPhp(const QString& dsn, const QString& user, const QString& password,
                                             const QString& databaseId, const QString& installToken)
{
    // All variable values pass through phpString(), so a quote in a password can't break the PHP
    // syntax. The "defined" line ends the script when it is requested directly instead of being
    // included by an entry file that defines the constant.
    return "<?php\n"
           "// Generated file: written by the installer, never served (loader/.htaccess denies it).\n"
           "defined('NXDB_LOADED') || exit;\n"
           "return array (\n"
           "  'database' => \n"
           "  array (\n"
           "    'dsn' => " + phpString(dsn) + ",\n"
           "    'user' => " + phpString(user) + ",\n"
           "    'password' => " + phpString(password) + ",\n"
           "  ),\n"
           "  'database_id' => " + phpString(databaseId) + ",\n"
           "  'install_token' => " + phpString(installToken) + ",\n"
           ");\n";
}

bool ServerInstallOperation::isAcceptedShopUrl(const QString& url)
{
    // The path must end with a slash because callApi() appends API_ENTRY directly to the address.
    // "/" and "/shop/" match; "/shop", an empty path and "/a//b/" don't. Matching the encoded form
    // also refuses percent escapes, since "%" is outside the character class.
    static const QRegularExpression path(QStringLiteral("\\A(/[A-Za-z0-9._~-]+)*/\\z"));
    const QUrl parsed(url, QUrl::StrictMode);
    if (!HTTPCurl::isAcceptedUrl(url) || !parsed.isValid() || !parsed.userInfo().isEmpty() || parsed.hasQuery()
        || parsed.hasFragment() || !path.match(parsed.path(QUrl::FullyEncoded)).hasMatch())
        return false;
    // The pattern lets dots through, so "/a/../" would match it; segments made only of one or two
    // dots are refused here.
    for (const QString& segment : parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

void ServerInstallOperation::cancel()
{
    // May be called from another thread while run() works. The flag is set before the transfers
    // are aborted, so a step that sees its transfer fail or end finds it at the next cancelled().
    // Holding the lock while aborting keeps a client from being taken off the list, and then
    // destroyed, in the middle of the call.
    mCancel = true;
    QMutexLocker lock(&mRunningLock);
    for (CurlClient* client : mRunning)
        client->abort();
}

bool ServerInstallOperation::cancelled()
{
    // Sets the error as well as reporting the state. Callers write "!step() || cancelled()" so
    // that a failed step keeps its own message.
    if (!mCancel)
        return false;
    setError(tr("The installation was cancelled."));
    return true;
}

void ServerInstallOperation::onProjectThread(const std::function<void()>& call)
{
    // A blocking queued call to the current thread would deadlock, hence the direct call. From
    // another thread this waits until the call has run, which is why the lambdas may capture
    // locals by reference. The project's thread must be running its event loop and must not itself
    // be waiting for this operation.
    if (QThread::currentThread() == mProject->thread())
        call();
    else
        QMetaObject::invokeMethod(mProject, call, Qt::BlockingQueuedConnection);
}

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
    // keepSession() and store() both use this id, so it has to exist before anything is sent.
    if (mSettings.connexionId().isEmpty()) {
        setError(tr("Save the connection in the wallet before installing the shop."));
        return false;
    }
    if (mAdminPassword.isEmpty()) {
        setError(tr("Choose the shop's admin password."));
        return false;
    }
    // The server's database id, in front of the shop's table names: the table prefix without
    // its trailing "_", "shop" when none.
    mDatabaseId = mSettings.sqlSettings().prefix();
    // "shop1_" and "shop1__" both give "shop1"; "_" alone gives an empty string and falls back to
    // "shop". The result goes both into the structure plan in generate() and into config.php,
    // which must agree on it.
    while (mDatabaseId.endsWith(QLatin1Char('_')))
        mDatabaseId.chop(1);
    if (mDatabaseId.isEmpty())
        mDatabaseId = QStringLiteral("shop");
    // One letter plus up to 15 further characters makes the limit of 16.
    if (!QRegularExpression(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]{0,15}\\z")).match(mDatabaseId).hasMatch()) {
        setError(tr("The table prefix \"%1\" may only hold letters, digits and \"_\" (16 at most), starting with a letter.")
                     .arg(mSettings.sqlSettings().prefix().left(100)));
        return false;
    }
    return true;
}

bool ServerInstallOperation::run()
{
    // Results of an earlier run are dropped, so the same object can run again. Clearing the flag
    // here also means that a cancel counts only once the run has started.
    clearError();
    mUploaded.clear();
    mStructureDifferences.clear();
    mCancel = false;
    if (!checkInputs())
        return false;

    emit stepChanged(tr("Testing the server"));
    emit progress(0.0);
    {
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
    QMap<QString, QByteArray> files;
    if (!generate(files) || cancelled())
        return false;

    emit stepChanged(tr("Sending the shop's files"));
    emit progress(0.2);
    FTPCurl ftp;
    ftp.setOptions(mOptions);
    QString why;
    if (!ServerTester::setUpFtp(ftp, mSettings, &why)) {
        setError(why);
        return false;
    }
    if (!upload(ftp, files))
        return false;

    emit stepChanged(tr("Configuring the shop"));
    emit progress(0.8);
    const QString dsn = ServerTester::mysqlDsn(mSettings.sqlSettings(), &why);
    if (dsn.isEmpty()) {
        setError(why);
        return false;
    }
    // A new token for each run. It is written to config.php first, then sent by install(), so the
    // configuration has to be on the host before that call.
    const QString token = ServerTester::randomHex(24);
    // config.php is not among the files given to upload(), so it is absent from the manifest and
    // is rewritten at each run, even when no other file changed.
    if (!putWhole(ftp, CONFIG_PATH, configPhp(dsn, mSettings.sqlSettings().user(), mSettings.sqlSettings().pwd(), mDatabaseId, token)))
        return false;

    emit stepChanged(tr("Installing the shop on its server"));
    emit progress(0.85);
    if (!install(token) || cancelled())
        return false;
    keepSession();

    emit stepChanged(tr("Creating the shop's database"));
    emit progress(0.9);
    if (!updateSchema(ftp) || cancelled())
        return false;

    // Last, because it marks the shop as installed in the project: a run that fails or is
    // cancelled earlier leaves the project's information as it was.
    if (!store())
        return false;
    emit progress(1.0);
    LOG_STREAM(1) << "shop installed at " << mSettings.publicFullAdress() << ", " << mUploaded.size() << " files sent";
    return true;
}

bool ServerInstallOperation::generate(QMap<QString, QByteArray>& files)
{
    // The folder is deleted when this method returns, so the contents are read into the map rather
    // than kept as paths.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        setError(tr("No temporary folder for the shop's files."));
        return false;
    }
    const QString www = folder.filePath(QStringLiteral("www"));
    bool done = false;
    Errorable error;
    // Files and structure plan are made in one call on the project's thread, from the same model.
    // The plan waits in mSchemaPlan until updateSchema().
    onProjectThread([&]() {
        GeneratedResourceFileManager* manager = GeneratedResourceFileManager::instance();
        const InstallContextForGeneratedFile context(mProject->activeLocalDB(), mSettings.publicFullAdress(),
                                                     mProject->isDeveloperMode());
        done = manager->generate(*mProject->base_modele(), context, www, &error);
        const SqlSynchroContext sqlContext(mDatabaseId);
        mSchemaPlan = MariaDbDialect().structurePlan(mProject->base_modele(), &sqlContext);
    });
    if (!done) {
        setError(tr("The shop's files can't be generated: %1").arg(error.errorMessage()));
        return false;
    }
    files = packFiles();
    // Hidden files are listed too, otherwise generated names starting with a dot would be left
    // out.
    QDirIterator it(www, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(www.size() + 1);
        // The generator's own manifest stays behind; upload() builds the one for the host, which
        // covers the packed files as well.
        if (relative == GeneratedResourceFileManager::MANIFEST_FILE_NAME)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(tr("The generated file %1 can't be read.").arg(relative));
            return false;
        }
        // Generated files are inserted after the packed ones and win when both have the same path.
        files.insert(relative, file.readAll());
    }
    return true;
}

bool ServerInstallOperation::putWhole(FTPCurl& ftp, const QString& path, const QByteArray& data)
{
    const QString temporary = temporaryPathFor(path);
    // The data goes to a temporary name first, so a transfer cut halfway leaves the target file
    // untouched. The error text is read before the temporary file is removed, as that is another
    // operation on the same client.
    if (!ftp.putData(data, temporary, true) || !ftp.rename(temporary, path)) {
        setError(tr("The file %1 can't be sent to the server: %2").arg(path, ftp.errorMessage()));
        ftp.remove(temporary);
        return false;
    }
    mUploaded << path;
    return true;
}

void ServerInstallOperation::removeLeftovers(FTPCurl& ftp, const QStringList& folders)
{
    // Temporary files of an upload stopped by a crash, and the probe or runner of one.
    for (const QString& folder : folders) {
        QStringList names;
        // A folder that can't be listed is skipped without an error: on a first install it may not
        // exist yet.
        if (!ftp.list(folder, names))
            continue;
        for (const QString& name : names) {
            // Temporary files are looked for in each folder, runners and probes only in the root,
            // where the folder is empty.
            if (name.startsWith(QLatin1String(kTempPrefix))
                || (folder.isEmpty() && (name.startsWith(ServerStructureUpdate::RUNNER_PREFIX) || name.startsWith(QLatin1String(kProbePrefix))))) {
                ftp.remove(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
            }
        }
    }
}

bool ServerInstallOperation::upload(FTPCurl& ftp, const QMap<QString, QByteArray>& files)
{
    {
        QMutexLocker lock(&mRunningLock);
        mRunning << &ftp;
    }
    // Its destructor takes the client off mRunning on every way out of upload(), so cancel() can't
    // reach it after this method.
    struct Forget
    {
        ServerInstallOperation* self;
        FTPCurl* ftp;
        ~Forget()
        {
            QMutexLocker lock(&self->mRunningLock);
            self->mRunning.removeAll(ftp);
        }
    } forget{this, &ftp};

    QStringList folders{QString()};
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString folder = folderOf(it.key());
        if (!folders.contains(folder))
            folders << folder;
    }
    removeLeftovers(ftp, folders);

    QByteArray hostManifest;
    const bool hasManifest = ftp.getData(MANIFEST_PATH, hostManifest);
    const QMap<QString, QString> before = hasManifest ? manifestHashes(hostManifest) : QMap<QString, QString>();
    QStringList changed;
    QStringList entries;
    QJsonArray manifestFiles;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString hash = QString::fromLatin1(sha256Hex(it.value()));
        manifestFiles.append(QJsonObject{{QStringLiteral("path"), it.key()}, {QStringLiteral("sha256"), hash},
                                         {QStringLiteral("size"), it.value().size()}});
        // A path missing from the host's manifest gives an empty string, which differs from any
        // hash, so new files count as changed. The manifest entry is added before this test
        // because the new manifest must list unchanged files too.
        if (before.value(it.key()) == hash)
            continue;
        (it.key().contains(QLatin1Char('/')) ? changed : entries) << it.key();
    }
    changed << entries; // the entry files last: they use the others
    // The host already holds this content, so its manifest stays in place.
    if (changed.isEmpty())
        return true;
    // Until the new manifest is written, the host's files may be of either generation.
    if (hasManifest && !ftp.remove(MANIFEST_PATH)) {
        setError(tr("The file %1 can't be sent to the server: %2").arg(MANIFEST_PATH, ftp.errorMessage()));
        return false;
    }
    for (int i = 0; i < changed.size(); ++i) {
        // A stop here leaves the host without a manifest, since the old one was removed above. The
        // next run then finds no hashes and sends every file again.
        if (cancelled() || !putWhole(ftp, changed.at(i), files.value(changed.at(i))))
            return false;
        // Fills the range from 0.2 to 0.8: with three files the values are 0.4, 0.6 and 0.8. The
        // product is a double before the division, so nothing is lost to integer division.
        emit progress(0.2 + 0.6 * (i + 1) / changed.size());
    }
    const QByteArray manifest = QJsonDocument(QJsonObject{{QStringLiteral("format"), 1},
                                                          {QStringLiteral("files"), manifestFiles}}).toJson(QJsonDocument::Compact);
    return putWhole(ftp, MANIFEST_PATH, manifest);
}

bool ServerInstallOperation::callApi(HTTPCurl& http, const QString& action, const QJsonObject& parameters,
                                     QJsonObject& answer, QString& why)
{
    const QJsonObject request{{QStringLiteral("class"), QStringLiteral("Auth")}, {QStringLiteral("action"), action},
                              {QStringLiteral("parameters"), parameters}};
    QByteArray reply;
    // The reply is judged by its content rather than by the transfer's result: status 0 means no
    // answer, and a JSON object with a "code" is accepted whatever the HTTP status, leaving the
    // code to the caller.
    http.postData(mSettings.publicFullAdress() + API_ENTRY, QJsonDocument(request).toJson(QJsonDocument::Compact), reply);
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(reply, &parseError);
    if (http.HTTPResponseCode() == 0) {
        why = tr("The shop's web service does not answer: %1").arg(http.errorMessage());
        return false;
    }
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
    // Each return after the registration must go through this lambda, otherwise mRunning would
    // keep a pointer to the destroyed local client.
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
    // A missing or non-numeric code reads as -1, so it can't pass for the success value 0.
    const int code = answer.value(QStringLiteral("code")).toInt(-1);
    if (code == 0)
        return done(true);
    if (code != ServerErrorCode::ERROR_AUTHENTICATION) {
        setError(tr("The shop's server refused the installation (code %1): %2")
                     .arg(code).arg(answer.value(QStringLiteral("message")).toString().left(300)));
        return done(false);
    }
    // Installed before (a re-install, or a run after a crash): the same admin password goes on.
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

void ServerInstallOperation::keepSession()
{
    WebServiceRequest request(WebServiceSettings(mSettings.publicFullAdress(), mSettings.connexionId()));
    request.setTransferOptions(mOptions);
    request.setPassword(mAdminPassword);
    // A failure is only logged: the shop is installed at this point and the run goes on without a
    // kept session.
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
    // Differences still pending are logged and don't fail the installation; only a failed run() of
    // the update does.
    for (const StructureDifference& difference : update.pending())
        LOG_STREAM(2) << "shop's database differs from the model: " << difference.toString();
    return true;
}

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
