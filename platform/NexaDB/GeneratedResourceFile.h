#pragma once
#include <QByteArray>
#include <QString>

// One file of the server application that the program computes (a PHP class of constants,
// an entry file...). The objects are registered with GeneratedResourceFileManager, which
// owns them and writes every file of a generation in one go.
//
// filepath() is relative to the generation folder, with "/" separators: not absolute, no
// "." or ".." segment, no backslash, and never "manifest.json" at the top (the manager's).
// toFileData() is the whole file. A file that cannot be built says so with
// setBuildError() while toFileData() runs (or by overriding fileData()): the whole
// generation is then refused and the previous one stays as it was.
class GeneratedResourceFile
{
public:
    GeneratedResourceFile();
    virtual ~GeneratedResourceFile();
    GeneratedResourceFile(const GeneratedResourceFile&) = delete;
    GeneratedResourceFile& operator=(const GeneratedResourceFile&) = delete;

    virtual QString filepath() const = 0;
    virtual QByteArray toFileData() const = 0;

    // The file's bytes for a generation: false, with the reason in `error`, when it cannot be
    // built. The default calls toFileData() and fails when it called setBuildError().
    virtual bool fileData(QByteArray* data, QString* error) const;

    // Whether the file can't be built on this computer for a reason the merchant mends here (a
    // module whose keys were saved on another computer), `why` saying so: a synchronisation
    // then leaves the server's copy as it is and sends the rest. False by default.
    virtual bool waitsHere(QString* why) const;

    // Whether `path` is acceptable as a filepath() (see above).
    static bool isValidRelativePath(const QString& path);

protected:
    // Marks the file being built as failed (the first reason is kept); logged at level 2.
    void setBuildError(const QString& reason) const;

private:
    // Set during one build only; the files are built one after another on one thread.
    mutable QString mBuildError;
};
