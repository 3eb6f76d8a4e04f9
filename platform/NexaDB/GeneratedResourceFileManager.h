#pragma once
#include "InstallContextForGeneratedFile.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class Errorable;
class GeneratedResourceFile;
class NetSqlDatabase;

// The registry of the generated server files of one generation, and their writer.
//
// The model declares a generation (NetSqlDatabase::initializeVersionInfos): init() with the
// context, then add() of one object per file in its order, then its packs through
// VersionNexaDBCentralizer. writeAll() then writes everything into a folder in one go:
//   1. every file is built and written into a new folder beside the target
//      ("<parent>/.<name>.new-XXXXXX"), with "manifest.json" beside the files;
//   2. the target, when it exists, is renamed aside ("<parent>/.<name>.old-XXXXXX"), the new
//      folder renamed in, and the old one removed.
// On any failure (a file that cannot be built, a path refused or twice, a write or a rename
// that fails) nothing is left of the new folder and the target stays exactly as it was.
// Leftovers of a generation stopped by a crash are cleared at the next one (an old
// generation set aside is put back first when the target is missing).
//
// manifest.json (UTF-8 JSON, keys sorted, identical for identical generations):
//   {"format": 1,
//    "db_struct_version_application": <int>,
//    "packs": [{"name": ..., "version": <int>, "entries": [<resolved entry>, ...]}, ...],
//    "files": [{"path": <relative path>, "sha256": <hex>, "size": <bytes>}, ...]}
// packs in declaration order, files in registration order; an installer compares the
// hashes with those of the generation it installed last and sends only the files that changed.
//
// One generation at a time, on the thread that generates (the GUI thread).
class GeneratedResourceFileManager
{
    Q_DECLARE_TR_FUNCTIONS(GeneratedResourceFileManager)
public:
    static const QString MANIFEST_FILE_NAME; // "manifest.json"
    static const int MANIFEST_FORMAT = 1;

    static GeneratedResourceFileManager* instance();

    // Frees the registered files (also done when a project closes: they point into its model)
    // and starts a new declaration for `context` (an invalid
    // context when none is given); also resets VersionNexaDBCentralizer.
    void init(const InstallContextForGeneratedFile* context = nullptr);
    // Takes ownership of `file` (null is ignored).
    void add(GeneratedResourceFile* file);
    const QList<GeneratedResourceFile*>& files() const { return mFiles; }
    // The context given to the last init().
    const InstallContextForGeneratedFile& context() const { return mContext; }

    // Writes the registered files and the manifest into `folder` (see above). False, with the
    // reason in `error`, when nothing was changed. With `leaveWaiting`, a file that waits for
    // the merchant on this computer (GeneratedResourceFile::waitsHere) is left out of the
    // generation and listed in waitingFiles() instead of refusing it.
    bool writeAll(const QString& folder, Errorable* error, bool leaveWaiting = false) const;

    // One whole generation: the model declares its files for `context`
    // (model.initializeVersionInfos), the rows of the generated-code table add theirs
    // (GenCodeManager::declareGeneratedFiles), then writeAll(folder, error, leaveWaiting).
    bool generate(const NetSqlDatabase& model, const InstallContextForGeneratedFile& context,
                  const QString& folder, Errorable* error, bool leaveWaiting = false);

    // The files the last writeAll() left out, each with why (the merchant's words).
    struct WaitingFile
    {
        QString path;
        QString why;
    };
    QList<WaitingFile> waitingFiles() const { return mWaiting; }

    ~GeneratedResourceFileManager();

private:
    struct WrittenFile
    {
        QString path;
        QByteArray sha256;
        int size;
    };

    GeneratedResourceFileManager() = default;
    void clearFiles();
    bool writeGeneration(const QString& folder, QString* reason, bool leaveWaiting) const;
    QByteArray manifest(const QList<WrittenFile>& written) const;

    QList<GeneratedResourceFile*> mFiles;
    mutable QList<WaitingFile> mWaiting;
    InstallContextForGeneratedFile mContext;
};
