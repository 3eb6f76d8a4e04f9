/*
 * Compares the files generated from the project with the hashes the host reports, and uploads
 * those that differ. prepare() gathers what is needed into a Preparation, so that sync() does not
 * read the project from the synchronisation thread; the one call back to the model is queued to
 * the project's thread. sync() asks for the host's state over the web service first and opens FTP
 * only when there is something to send. Its findings stay in members that the getters expose until
 * the next run clears them.
 */
#include "SynchroServerFiles.h"

#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "FTPCurl.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "ServerTester.h"
#include "SynchroDataInfos.h"

#include <QJsonObject>
#include <QVersionNumber>

const QString SynchroServerFiles::CLASS_SERVER_FILES = QStringLiteral("ServerFiles");

SynchroServerFiles::Preparation SynchroServerFiles::prepare(const Project* project)
{
    Preparation preparation;
    // The const is cast away because the QPointer is later used to call the model's non-const
    // triggerUpdatePack().
    preparation.project = const_cast<Project*>(project);
    if (!ServerFilesUpload::generate(project, project ? project->activeWebAppUrl() : QString(), preparation.generation,
                                     &preparation.error, true))
        return preparation;
    ConnexionWalletManager wallet;
    // Kept apart from preparation.error: a missing connection matters only if files must be sent,
    // so sync() can still succeed without one.
    if (!wallet.load(project->nexaDBInformation().connexionId(), preparation.connexion))
        preparation.connexionError = tr("the server connection of the project can't be read from the wallet: %1")
                                         .arg(wallet.errorString());
    return preparation;
}

SynchroServerFiles::SynchroServerFiles(ContextOperation context, const WebServiceSettings& settings,
                                       const LocalSqlDatabase* database, const Preparation& preparation)
    : SynchroProcessCommon(context, settings, database, QString()), mPreparation(preparation)
{
    mOptions.timeoutMsec = 60000;
}

void SynchroServerFiles::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TypeTransfertInfo(0));
}

// Sets the code and the text before reporting, and hands back reportTo()'s result so that callers
// can leave with one return statement.
bool SynchroServerFiles::fail(SynchroDataInfos* infos, ServerErrorCode::ErrorCode code, const QString& message)
{
    mServerCode = code;
    setError(message);
    return reportTo(infos, false);
}

bool SynchroServerFiles::sync(SynchroDataInfos* infos)
{
    mIncoherentPacks.clear();
    mSent.clear();
    mUpdatedPacks.clear();
    mServerCode = ServerErrorCode::NO_ERROR;
    // Nothing could be generated on this side and the server was not asked, hence no server error
    // code.
    if (!mPreparation.error.isEmpty())
        return fail(infos, ServerErrorCode::NO_ERROR, mPreparation.error);

    initializeRequest(QJsonObject());
    if (!execAction(QStringLiteral("state"), infos)) {
        mServerCode = request().serverErrorCode();
        return false;
    }
    const QJsonObject state = request().response();
    const QString php = state.value(QStringLiteral("php_version")).toString();
    const QString minimum = ConnexionWalletDialog::defaultServerTesterConfig().minPhpVersion();
    // Compared as version numbers, not as text: 8.10 is later than 8.9, though it sorts before it
    // as a string. With a minimum such as 8.1, a missing php_version parses to a null version and
    // is refused.
    if (!minimum.isEmpty() && QVersionNumber::fromString(php) < QVersionNumber::fromString(minimum))
        return fail(infos, ServerErrorCode::ERROR_PHP_VERSION,
                    ServerTester::tr("The host runs PHP %1; the shop needs PHP %2 or later.").arg(php, minimum));

    // What the host really holds, and what was changed there by other hands.
    const bool hasManifest = state.value(QStringLiteral("manifest")).toBool();
    const QJsonArray hostPacks = state.value(QStringLiteral("packs")).toArray();
    const QJsonObject files = state.value(QStringLiteral("files")).toObject();
    QMap<QString, QString> actual;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QJsonObject file = it.value().toObject();
        const QString real = file.value(QStringLiteral("actual")).toString();
        actual.insert(it.key(), real);
        // A missing "actual" value reads as an empty string, so it differs from any recorded hash
        // and the file counts as changed.
        if (real != file.value(QStringLiteral("sha256")).toString()) {
            // The host's own pack list is preferred, as it describes the files that are there; the
            // generation's list serves when the host gives none.
            const QString pack = ServerFilesUpload::packOf(hostPacks.isEmpty() ? mPreparation.generation.packs : hostPacks, it.key());
            const QString named = pack.isEmpty() ? it.key() : pack;
            // Three changed files of one pack give one entry, not three.
            if (!mIncoherentPacks.contains(named))
                mIncoherentPacks << named;
        }
    }
    // This only warns: the run goes on, and the upload below is decided separately.
    if (!mIncoherentPacks.isEmpty()) {
        LOG_STREAM(2) << "server files changed on the host: " << mIncoherentPacks.join(QStringLiteral(", "));
        emit GlobalNexaDBEventDispatcher::instance()->errorIncoherentPackHash(mIncoherentPacks);
    }

    const QStringList outdated = ServerFilesUpload::outdatedPacks(mPreparation.generation, actual);
    // Chosen before any sending, so that each failing exit below reports the same code.
    const ServerErrorCode::ErrorCode failure = outdated.isEmpty() ? ServerErrorCode::ERROR_UPDATE_FAILED
                                                                  : ServerErrorCode::ERROR_SERVER_OUTDATED;
    // Comes before the connection check on purpose: a project without a usable wallet entry still
    // passes when the host is up to date.
    if (ServerFilesUpload::changedFiles(mPreparation.generation, actual).isEmpty())
        return true;
    if (!mPreparation.connexionError.isEmpty())
        return fail(infos, failure, tr("The shop's server files can't be sent: %1").arg(mPreparation.connexionError));

    FTPCurl ftp;
    ftp.setOptions(mOptions);
    QString why;
    if (!ServerTester::setUpFtp(ftp, mPreparation.connexion, &why))
        return fail(infos, failure, tr("The shop's server files can't be sent: %1").arg(why));
    ServerFilesUpload sender;
    sender.setCancelCheck([this] { return isInterruptionRequested(); });
    // The direct connection runs the lambda on the emitting thread, so progress does not wait for
    // an event loop while upload() blocks.
    connect(&sender, &ServerFilesUpload::progress, this,
            [](qreal done) { emit GlobalNexaDBEventDispatcher::instance()->progressUpdatePack(done); }, Qt::DirectConnection);
    const bool sent = sender.upload(ftp, mPreparation.generation, actual, hasManifest);
    // Read before the result is tested, so that sentFiles() also reflects an upload that failed
    // part way.
    mSent = sender.uploadedFiles();
    if (!sent)
        return fail(infos, failure, tr("The shop's server files can't be sent: %1").arg(sender.errorMessage()));
    LOG_STREAM(1) << "server files sent: " << mSent.join(QStringLiteral(", "));
    mUpdatedPacks = sender.updatedPacks();
    if (!mUpdatedPacks.isEmpty() && mPreparation.project) {
        // The queued lambda may run after this object is gone, so it captures local copies and not
        // members. The database pointer is only compared until it proves to be the project's
        // active one; if the project was closed or switched its database meanwhile, nothing is
        // done.
        const QPointer<Project> project = mPreparation.project;
        const LocalSqlDatabase* database = this->database();
        const QStringList packs = mUpdatedPacks;
        QMetaObject::invokeMethod(project, [project, database, packs] {
            if (project && project->activeLocalDB() == database && project->base_modele())
                project->base_modele()->triggerUpdatePack(database, packs);
        }, Qt::QueuedConnection);
    }
    return true;
}
