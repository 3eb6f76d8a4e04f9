#pragma once
#include <QCoreApplication>
#include <QDateTime>
#include <QString>

// One program at a time on a project: a lock file in the project's folder that the program keeps
// locked (flock) as long as the project is open in it, in which it wrote who holds it: its
// process id, its computer's host name and since when. The system lets the lock go when its
// process ends, however it ends (a crash, SIGKILL): a file left behind, or copied with its
// folder, holds nobody and is taken over. Within one program the lock of a folder is taken once
// and shared: a project opened twice in one process does not refuse itself.
class ProjectLock
{
    Q_DECLARE_TR_FUNCTIONS(ProjectLock)

public:
    static const QString FILE_NAME; // "project.lock"

    // Who holds a project's lock, as it wrote it (empty while it has not written it yet).
    struct Holder
    {
        qint64 pid = 0;
        QString host;
        QDateTime since; // UTC
        bool onThisComputer() const;
    };

    ProjectLock() = default;
    ~ProjectLock() { release(); }
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // Takes the lock of the project folder `dir`. False when another program holds it (what it
    // wrote in `holder`, `problem` left empty) or when the lock file can't be made (`problem`).
    bool acquire(const QString& dir, Holder* holder, QString* problem);
    // Lets the lock go; its file is removed once no other user in this program holds it.
    void release();
    bool isHeld() const { return !mPath.isEmpty(); }

    // What the user reads when the project of `dir` is open in another program: where and since when.
    static QString inUseMessage(const QString& dir, const Holder& holder);
    // The name of the local channel (QLocalServer) on which the program that holds the lock of
    // `dir` on this computer listens for a call to bring its window forward.
    static QString callName(const QString& dir);

private:
    QString mPath;
};
