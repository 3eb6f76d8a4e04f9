#pragma once
// FTP client on libcurl: whole-file upload (creating missing folders), read, listing and
// removal, within the limits of CurlClient (time-out, size cap, retries of reads and
// listings only, progress).
//
// Paths are relative to the connection's folder (setFolder), itself relative to the folder
// the FTP login lands in. A path with a ".." or "." segment, a backslash or a control
// character is refused before anything is sent, so no call reaches outside that folder.
// The password is only handed to libcurl, never logged.
//
//   FTPCurl ftp;
//   ftp.setServer("ftp.example.com", 21);
//   ftp.setCredentials(user, password);
//   ftp.setFolder("www");
//   if (!ftp.putFile(localPath, "shop/api_app.php")) warn(ftp.errorMessage());

#include "CurlClient.h"

#include <QString>
#include <QStringList>

class FTPCurl : public CurlClient
{
    Q_OBJECT
public:
    explicit FTPCurl(QObject* parent = nullptr);
    ~FTPCurl() override;

    // False (with the error) for a host that is not a plain name or address, or a bad port.
    bool setServer(const QString& host, int port = 21);
    void setCredentials(const QString& user, const QString& password);
    // False (with the error) for a folder with "..", "." or control characters.
    bool setFolder(const QString& folder);

    // Writes `data` as the file `path` (replaced when present); missing folders are created
    // when `createMissingFolders`.
    bool putData(const QByteArray& data, const QString& path, bool createMissingFolders);
    // Uploads the local file `localPath` as `path`, creating missing folders.
    bool putFile(const QString& localPath, const QString& path, bool createMissingFolders = true);
    // Reads the whole file `path`.
    bool getData(const QString& path, QByteArray& data);
    // Names of the entries of the folder `folder` ("" for the connection's folder).
    bool list(const QString& folder, QStringList& names);
    // Removes the file `path`.
    bool remove(const QString& path);
    // Renames the file `from` to `to` (replacing it on servers that allow it, which is what
    // makes an upload under a temporary name then a rename leave either file whole).
    bool rename(const QString& from, const QString& to);

    // The same on a worker thread; finished(bool) follows.
    void startPutFile(const QString& localPath, const QString& path);
    void startList(const QString& folder);
    QStringList listedNames() const { return mListed; }

    // True when `path` has no "..", "." or empty-name trick, backslash or control character.
    static bool isSafeRemotePath(const QString& path);

private:
    // Checks `path` (recording the error) and gives its segments under the connection's folder.
    bool remoteSegments(const QString& path, QStringList& segments);
    QByteArray urlOf(const QStringList& segments, bool folder) const;
    Configure loginOptions(const QByteArray& url) const;
    // Sends raw FTP commands (paths already checked) after the login.
    bool runCommands(const QList<QByteArray>& commands, const QString& what);
    bool upload(QIODevice& source, qint64 size, const QString& path, bool createMissingFolders);

    QString mHost;
    int mPort = 21;
    QString mUser;
    QString mPassword;
    QStringList mFolder;
    QStringList mListed;
};
