#pragma once
// The servers' sockets and the web server's folders must be reachable whatever TMPDIR is (a long
// path, a folder the web server's user can't enter, or none at all): a benchmark that starts a
// host works in a short folder of its own under /tmp, which every user may enter, made TMPDIR for
// the whole process and removed with everything in it when the object goes. Made first in
// main(), before any temporary folder.
#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

class BenchWorkFolder
{
public:
    explicit BenchWorkFolder(const char* name)
    {
        QByteArray path = QByteArrayLiteral("/tmp/") + name + QByteArrayLiteral("_XXXXXX");
        if (!mkdtemp(path.data())) {
            std::fprintf(stderr, "no working folder under /tmp\n");
            return;
        }
        chmod(path.constData(), 0711);
        mPath = path;
        qputenv("TMPDIR", mPath);
    }
    ~BenchWorkFolder()
    {
        if (!mPath.isEmpty())
            QDir(QString::fromLocal8Bit(mPath)).removeRecursively();
    }
    BenchWorkFolder(const BenchWorkFolder&) = delete;
    BenchWorkFolder& operator=(const BenchWorkFolder&) = delete;

    bool isValid() const { return !mPath.isEmpty(); }

private:
    QByteArray mPath;
};
