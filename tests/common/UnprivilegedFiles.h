#pragma once
// Checks of unreadable files and read-only folders that also hold when the tests run as root.
// Root's file access ignores permission bits; while an UnprivilegedFiles guard lives, the
// calling thread (and only it: the file-system ids are per thread) opens files as the
// unprivileged user "nobody" instead, so the permission bits apply as for any user. For any
// other user the guard changes nothing.
//
//     QVERIFY(UnprivilegedFiles::handOver(folder));   // owner bits now concern the checked user
//     QFile::setPermissions(file, {});
//     {
//         UnprivilegedFiles guard;
//         QVERIFY(guard.isActive());
//         ... the refused read or write ...
//     }
#include <QFile>
#include <QString>

#include <sys/fsuid.h>
#include <unistd.h>

class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
    {
        if (!isRoot())
            return;
        setfsgid(NOBODY);
        setfsuid(NOBODY);
        // setfsuid reports no error; an invalid id leaves the current one, which it returns.
        mLowered = setfsuid(uid_t(-1)) == int(NOBODY);
    }
    ~UnprivilegedFiles()
    {
        if (isRoot()) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    // False only when, as root, the thread could not give up its rights.
    bool isActive() const { return !isRoot() || mLowered; }

    // Makes the user the guard checks as the owner of `path` (as root; a no-op otherwise),
    // so that its owner permission bits decide. False when that fails.
    static bool handOver(const QString& path)
    {
        return !isRoot() || chown(QFile::encodeName(path).constData(), NOBODY, NOBODY) == 0;
    }

private:
    static bool isRoot() { return geteuid() == 0; }
    static constexpr uid_t NOBODY = 65534;
    bool mLowered = false;
};
