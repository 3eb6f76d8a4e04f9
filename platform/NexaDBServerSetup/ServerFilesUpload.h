#pragma once
// The shop's server files on its host: the packs compiled into the program (PACKS_RESOURCE:
// the framework's PHP under "loader/", the program's server classes under "app/") and the files
// the project generates (GeneratedResourceFileManager: entry files, constant classes, the
// modules' files), sent over FTP into the shop's folder by what differs from the host.
//
// The host's manifest (MANIFEST_PATH) says what it holds: {"format": 1, "packs": [{"name",
// "version", "entries"}], "files": [{"path", "sha256", "size"}]}. upload() sends only the files
// whose SHA-256 differs from the hashes it is given (the manifest's, or what the host really
// holds), entry files (top of the folder) last, each under a temporary name in its folder then
// renamed over the old one, so a crash at any moment leaves every file whole, old or new. The
// manifest is removed before the first changed file and written after the last: an upload
// stopped half-way sends everything again next time. Leftovers of an upload stopped by a crash
// (temporary files, a schema runner, a probe) are removed first.
//
// Used by the install and repair (ServerInstallOperation) and by the synchronisation
// (SynchroServerFiles). upload() blocks: for a worker thread.
#include "Errorable.h"

#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>

class FTPCurl;
class Project;

class ServerFilesUpload : public QObject, public Errorable
{
    Q_OBJECT
public:
    static const QString MANIFEST_PATH;  // "loader/install_manifest.json"
    static const QString PACKS_RESOURCE; // ":/server_packs"

    // What one generation gives the host.
    struct Generation
    {
        QMap<QString, QByteArray> files; // path on the host -> content, the packs' and the generated files
        QStringList generated;           // the paths of the generated files
        QJsonArray packs;                // the packs declared by the model: {"name", "version", "entries"}
        // The generated files left as the host holds them (they wait for the merchant on this
        // computer: a module's keys), and why, in the merchant's words.
        QStringList waiting;
        QStringList waitingReasons;
    };

    explicit ServerFilesUpload(QObject* parent = nullptr);

    // Every file of the packs compiled in: path on the host -> content.
    static QMap<QString, QByteArray> packFiles();
    // The project's server files for the shop at `shopUrl`, with the packs' files. On the
    // project's thread (where its database and model live). False, with the reason for the
    // user, when they can't be generated (nothing is then to be sent). With `leaveWaiting`, a
    // file that waits for the merchant on this computer is left out (Generation::waiting)
    // rather than refusing the whole generation.
    static bool generate(const Project* project, const QString& shopUrl, Generation& generation, QString* why,
                         bool leaveWaiting = false);
    // Path -> SHA-256 of a manifest's text (empty when it is none).
    static QMap<QString, QString> manifestHashes(const QByteArray& manifest);
    // The pack of `packs` that holds `path` (its most specific entry); empty when none does.
    static QString packOf(const QJsonArray& packs, const QString& path);
    // The packs of the program (not the generated files) of which the host, as `hostHashes`
    // say, holds another version or nothing.
    static QStringList outdatedPacks(const Generation& generation, const QMap<QString, QString>& hostHashes);

    // The files of `generation` whose SHA-256 differs from `hostHashes`, entry files (top of the
    // folder) last: what upload() sends.
    static QStringList changedFiles(const Generation& generation, const QMap<QString, QString>& hostHashes);

    // Asked between two files; true stops the upload with an error.
    void setCancelCheck(const std::function<bool()>& cancelled) { mCancelled = cancelled; }
    // Sends the files of `generation` whose SHA-256 differs from `hostHashes` (what the host
    // holds), then the new manifest; `hostHasManifest`: the host has one, removed first. `ftp`
    // is logged in at the shop's folder. False with errorMessage() when a file can't be sent.
    bool upload(FTPCurl& ftp, const Generation& generation, const QMap<QString, QString>& hostHashes, bool hostHasManifest);
    // The paths the last upload sent, the manifest included.
    QStringList uploadedFiles() const { return mUploaded; }
    // The files the last upload had to send (the manifest left out).
    QStringList changedFiles() const { return mChanged; }
    // The packs of the program whose files the last upload sent.
    QStringList updatedPacks() const { return mUpdatedPacks; }

signals:
    // 0 to 1 through the files to send.
    void progress(qreal done);

private:
    bool put(FTPCurl& ftp, const QString& path, const QByteArray& data);
    void removeLeftovers(FTPCurl& ftp, const QStringList& folders);

    std::function<bool()> mCancelled;
    QStringList mUploaded;
    QStringList mChanged;
    QStringList mUpdatedPacks;
};
