/*
 * Turns checked paths into FTP URLs or raw FTP commands and runs them through
 * CurlClient::perform(). Each operation starts with remoteSegments(), which puts the folder of
 * setFolder() in front and fails until setServer() has succeeded. loginOptions() supplies the URL,
 * login and stall limits, and the operation adds its own options on top. Reads and listings may be
 * retried; uploads, removals and renames get one attempt. The start forms run the same blocking
 * calls on a worker thread.
 */
#include "FTPCurl.h"

#include "CurlLibrary.h"
#include "LogUtils.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

FTPCurl::FTPCurl(QObject* parent)
    : CurlClient(parent)
{
}

FTPCurl::~FTPCurl()
{
    // The worker uses members of this class, so it must end here: by the time the base destructor
    // runs, they are already destroyed.
    waitForFinished();
}

bool FTPCurl::setServer(const QString& host, int port)
{
    QUrl check;
    check.setScheme(QStringLiteral("ftp"));
    check.setHost(host, QUrl::StrictMode);
    // A slash or an @ would shift where the host begins or ends in the URL that urlOf() builds.
    if (host.isEmpty() || hasControlCharacter(host) || !check.isValid() || check.host().isEmpty()
        || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@')) || port <= 0 || port > 65535) {
        setError(tr("The FTP server \"%1\" (port %2) is not a valid host name or address.").arg(printable(host)).arg(port));
        return false;
    }
    // The encoded form turns an international name into its ASCII form. Both members change only
    // after the checks, so a refused server leaves the earlier one set.
    mHost = check.host(QUrl::FullyEncoded);
    mPort = port;
    return true;
}

void FTPCurl::setCredentials(const QString& user, const QString& password)
{
    mUser = user;
    mPassword = password;
}

bool FTPCurl::setFolder(const QString& folder)
{
    if (!isSafeRemotePath(folder)) {
        setError(tr("The FTP folder \"%1\" is not allowed: use a plain path without \"..\".").arg(printable(folder)));
        return false;
    }
    // Empty parts are dropped: "/in//box/" becomes in, box. A leading slash therefore has no
    // effect, and an empty folder clears the setting.
    mFolder = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return true;
}

// Compares whole segments, so "a..b" passes while "a/../b" is refused. An empty path passes too;
// callers that need a file name check for that themselves.
bool FTPCurl::isSafeRemotePath(const QString& path)
{
    if (hasControlCharacter(path) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& segment : segments)
        if (segment == QLatin1String("..") || segment == QLatin1String("."))
            return false;
    return true;
}

bool FTPCurl::remoteSegments(const QString& path, QStringList& segments)
{
    if (mHost.isEmpty()) {
        setError(tr("No FTP server is set."));
        return false;
    }
    if (!isSafeRemotePath(path)) {
        setError(tr("The FTP path \"%1\" is not allowed: use a plain path without \"..\".").arg(printable(path)));
        return false;
    }
    // With the folder "in/box", the path "/a.txt" gives in, box, a.txt, and an empty path gives
    // the folder itself.
    segments = mFolder + path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return true;
}

QByteArray FTPCurl::urlOf(const QStringList& segments, bool folder) const
{
    QByteArray url = "ftp://" + mHost.toUtf8() + ':' + QByteArray::number(mPort) + '/';
    QList<QByteArray> encoded;
    for (const QString& segment : segments)
        encoded.append(QUrl::toPercentEncoding(segment));
    url += encoded.join('/');
    if (folder && !segments.isEmpty())
        url += '/';
    return url;
}

CurlClient::Configure FTPCurl::loginOptions(const QByteArray& url) const
{
    // Captured by value below, because the returned function runs later, inside perform(), and
    // again for each retry.
    const QByteArray user = mUser.toUtf8();
    const QByteArray password = mPassword.toUtf8();
    // Whole seconds: 60000 ms gives 60, and 1500 ms gives 1. Under 1000 ms the division gives 0,
    // which would switch libcurl's low-speed check off, hence the minimum of 1.
    const long stall = qMax(1L, long(options().timeoutMsec / 1000));
    return [url, user, password, stall](CURL* handle) {
        curlApi().easy_setopt(handle, CURLOPT_URL, url.constData());
        curlApi().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
        curlApi().easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curlApi().easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
        // A transfer may be long; what times out is a stall.
        curlApi().easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Together with the limit of 1 byte per second, this ends a transfer that has moved
        // practically nothing for `stall` seconds.
        curlApi().easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stall);
        curlApi().easy_setopt(handle, CURLOPT_FTP_RESPONSE_TIMEOUT, stall);
    };
}

bool FTPCurl::putData(const QByteArray& data, const QString& path, bool createMissingFolders)
{
    // QBuffer wants a non-const array; the copy is cheap since QByteArray shares its bytes.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return upload(buffer, data.size(), path, createMissingFolders);
}

bool FTPCurl::putFile(const QString& localPath, const QString& path, bool createMissingFolders)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(tr("The file %1 can't be read: %2").arg(localPath, file.errorString()));
        return false;
    }
    return upload(file, file.size(), path, createMissingFolders);
}

bool FTPCurl::upload(QIODevice& source, qint64 size, const QString& path, bool createMissingFolders)
{
    QStringList segments;
    if (!remoteSegments(path, segments))
        return false;
    // The trailing slash must be tested on the path itself, since splitting drops it: "in/" would
    // otherwise upload a file called in.
    if (segments.isEmpty() || path.endsWith(QLatin1Char('/'))) {
        setError(tr("The FTP path \"%1\" does not name a file.").arg(printable(path)));
        return false;
    }
    LOG_STREAM(3) << "FTP upload " << segments.join(QLatin1Char('/')) << " to " << mHost << " as " << mUser
                  << " password " << LogUtils::secret(mPassword);
    const Configure login = loginOptions(urlOf(segments, false));
    const auto configure = [&](CURL* handle) {
        login(handle);
        curlApi().easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curlApi().easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        // With the retry form libcurl enters the folder again even if creating it failed, so one
        // that another client made in the meantime is no error. The casts matter because
        // easy_setopt is variadic and reads a long.
        curlApi().easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS,
                         createMissingFolders ? long(CURLFTP_CREATE_DIR_RETRY) : long(CURLFTP_CREATE_DIR_NONE));
    };
    // The empty Retryable means one attempt: after a break, part of the file may be on the server
    // and part of the source already consumed.
    const Result result = perform(configure, nullptr, curlFailed, Retryable(), &source);
    if (result.code != CURLE_OK) {
        setCurlError(tr("FTP upload of %1").arg(printable(path)), result);
        return false;
    }
    return true;
}

bool FTPCurl::getData(const QString& path, QByteArray& data)
{
    // Cleared before the path check, so a refused path does not leave an earlier answer behind.
    data.clear();
    QStringList segments;
    if (!remoteSegments(path, segments))
        return false;
    LOG_STREAM(3) << "FTP read " << segments.join(QLatin1Char('/')) << " from " << mHost;
    const Configure configure = loginOptions(urlOf(segments, false));
    const Result result = perform(configure, &data, curlFailed, transientCurlFailure);
    if (result.code != CURLE_OK) {
        setCurlError(tr("FTP read of %1").arg(printable(path)), result);
        return false;
    }
    return true;
}

bool FTPCurl::list(const QString& folder, QStringList& names)
{
    names.clear();
    QStringList segments;
    if (!remoteSegments(folder, segments))
        return false;
    LOG_STREAM(3) << "FTP list " << segments.join(QLatin1Char('/')) << " on " << mHost;
    const Configure login = loginOptions(urlOf(segments, true));
    const auto configure = [&](CURL* handle) {
        login(handle);
        // Asks for names alone, as the layout of a full listing differs between servers.
        curlApi().easy_setopt(handle, CURLOPT_DIRLISTONLY, 1L);
    };
    QByteArray listing;
    const Result result = perform(configure, &listing, curlFailed, transientCurlFailure);
    if (result.code != CURLE_OK) {
        setCurlError(tr("FTP listing of %1").arg(folder.isEmpty() ? QStringLiteral("/") : printable(folder)), result);
        return false;
    }
    // Trimming removes the "\r" of lines that end in CRLF: "in/a.txt\r" gives a.txt. The empty
    // piece after the last line break is skipped.
    for (const QByteArray& line : listing.split('\n')) {
        // Some servers give "folder/name"; keep the name.
        const QString name = QString::fromUtf8(line.trimmed()).section(QLatin1Char('/'), -1);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    return true;
}

bool FTPCurl::remove(const QString& path)
{
    QStringList segments;
    if (!remoteSegments(path, segments))
        return false;
    if (segments.isEmpty()) {
        setError(tr("The FTP path \"%1\" does not name a file.").arg(printable(path)));
        return false;
    }
    LOG_STREAM(3) << "FTP remove " << segments.join(QLatin1Char('/')) << " on " << mHost;
    // A raw command takes the path as plain UTF-8, not percent-encoded as in a URL.
    return runCommands({"DELE " + segments.join(QLatin1Char('/')).toUtf8()}, tr("FTP removal of %1").arg(printable(path)));
}

bool FTPCurl::rename(const QString& from, const QString& to)
{
    QStringList source;
    QStringList target;
    if (!remoteSegments(from, source) || !remoteSegments(to, target))
        return false;
    if (source.isEmpty() || target.isEmpty()) {
        setError(tr("The FTP path \"%1\" does not name a file.").arg(printable(source.isEmpty() ? from : to)));
        return false;
    }
    LOG_STREAM(3) << "FTP rename " << source.join(QLatin1Char('/')) << " to " << target.join(QLatin1Char('/')) << " on " << mHost;
    // RNTO is only valid right after RNFR. libcurl sends the list in order and stops at the first
    // command refused, so a missing source ends the rename there.
    return runCommands({"RNFR " + source.join(QLatin1Char('/')).toUtf8(), "RNTO " + target.join(QLatin1Char('/')).toUtf8()},
                       tr("FTP renaming of %1").arg(printable(from)));
}

bool FTPCurl::runCommands(const QList<QByteArray>& list, const QString& what)
{
    // The commands run from the login folder, before any change of folder. Their paths were
    // checked by remoteSegments: no line break can add a command.
    if (!loadLibrary(what))
        return false;
    // A null list makes the first append start a new one; each append copies its text and returns
    // the head to pass on.
    curl_slist* commands = nullptr;
    for (const QByteArray& command : list)
        commands = curlApi().slist_append(commands, command.constData());
    const Configure login = loginOptions(urlOf(QStringList(), true));
    const auto configure = [&](CURL* handle) {
        login(handle);
        // No body means no listing follows the login: the quoted commands are the whole work.
        curlApi().easy_setopt(handle, CURLOPT_NOBODY, 1L);
        curlApi().easy_setopt(handle, CURLOPT_QUOTE, commands);
    };
    const Result result = perform(configure, nullptr, curlFailed, Retryable());
    // libcurl keeps the pointer to the list rather than a copy, so it can be freed only once
    // perform() has returned, whatever the result.
    curlApi().slist_free_all(commands);
    if (result.code != CURLE_OK) {
        setCurlError(what, result);
        return false;
    }
    return true;
}

void FTPCurl::startPutFile(const QString& localPath, const QString& path)
{
    // The strings are captured by value since the caller's may be gone when the worker runs.
    // Missing remote folders are created.
    startInBackground([this, localPath, path] { return putFile(localPath, path, true); });
}

void FTPCurl::startList(const QString& folder)
{
    // The worker writes mListed, so it should be read only after finished() has arrived.
    startInBackground([this, folder] { return list(folder, mListed); });
}
