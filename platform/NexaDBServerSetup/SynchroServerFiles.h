#pragma once
// The synchronisation's step for the shop's server files: a change of the project that changes
// a generated file (a module's settings, the taxes, the global settings) reaches the server at
// the next synchronisation, as the program's own packs do after an update of the program.
//
// prepare(), on the GUI thread before the run: the project's generation (ServerFilesUpload::
// generate; the file of a module whose secret doesn't open on this computer is left out, the
// host keeping its own, and named in waitingModules()) and the FTP account of the project's
// connection in the wallet.
// sync(), on the synchronisation thread:
//   1. "ServerFiles"/"state" asks what the host holds: its manifest and the SHA-256 of each file
//      it lists as it really is, and its PHP version (below the version the shop needs:
//      ERROR_PHP_VERSION, nothing sent);
//   2. a file whose real SHA-256 differs from the manifest's was changed on the host by other
//      hands: errorIncoherentPackHash() names its pack (or the file outside every pack);
//   3. the files of the generation that differ from what the host really holds are sent over
//      FTP (ServerFilesUpload, its progress as progressUpdatePack()); nothing else, and no FTP
//      connection when nothing differs. The file changed by hand is thus put right;
//   4. when files of the program's packs went up, the model is told
//      (NetSqlDatabase::triggerUpdatePack, queued to the project's thread: the cache counters
//      it raises reach the server with the next synchronisation).
// A failure sets the step's error and serverCode(): the server's refusal, ERROR_SERVER_OUTDATED
// when the program's packs could not be brought to the host, ERROR_UPDATE_FAILED when other
// files could not.
#include "ServerErrorCode.h"
#include "ServerFilesUpload.h"
#include "ServerSettings.h"
#include "SynchroProcessCommon.h"

#include <QPointer>

class Project;

class SynchroServerFiles : public SynchroProcessCommon
{
    Q_OBJECT
public:
    static const QString CLASS_SERVER_FILES; // "ServerFiles"

    // What the run needs from the GUI thread.
    struct Preparation
    {
        QString error; // why nothing can be generated (the run then fails with it)
        ServerFilesUpload::Generation generation;
        ServerSettings connexion; // with its passwords, when the wallet has it
        QString connexionError;   // why not
        QPointer<Project> project;
    };
    // On the project's thread.
    static Preparation prepare(const Project* project);

    SynchroServerFiles(ContextOperation context, const WebServiceSettings& settings, const LocalSqlDatabase* database,
                       const Preparation& preparation);

    bool sync(SynchroDataInfos* infos) override;
    QString classApiService() const override { return CLASS_SERVER_FILES; }
    void sendSignalSyncInProgress() override;

    // What the last sync() found and did.
    QStringList incoherentPacks() const { return mIncoherentPacks; }
    QStringList sentFiles() const { return mSent; }
    // Why files were left as the host holds them (a module whose keys wait on this computer).
    QStringList waitingModules() const { return mPreparation.generation.waitingReasons; }
    QStringList updatedPacks() const { return mUpdatedPacks; }
    ServerErrorCode::ErrorCode serverCode() const { return mServerCode; }

    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }

private:
    bool fail(SynchroDataInfos* infos, ServerErrorCode::ErrorCode code, const QString& message);

    Preparation mPreparation;
    CurlClient::Options mOptions;
    QStringList mIncoherentPacks;
    QStringList mSent;
    QStringList mUpdatedPacks;
    ServerErrorCode::ErrorCode mServerCode = ServerErrorCode::NO_ERROR;
};
