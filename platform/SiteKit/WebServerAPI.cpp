/*
 * Builds one remote path from the tm_api root, the base folder and the script name, and uses it
 * for both the FTP upload and the HTTP address. Changing the settings, the base folder or the
 * script's bytes clears mUploaded, so the next init() uploads again; otherwise a repeated init()
 * returns at once. Uploads and removals pass through setUpFtp() first, and putFile() fills the
 * list that removeFromServer() works through. A failure leaves its text in mError, where a later
 * one replaces it.
 */
#include "WebServerAPI.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

WebServerAPI::WebServerAPI(const ServerSettings& settings, QObject* parent)
    : Threadable(parent)
    , mSettings(settings)
{
}

void WebServerAPI::setServerSettings(const ServerSettings& settings)
{
    mSettings = settings;
    mUploaded = false;
}

void WebServerAPI::setAPIFolderBase(const QString& name)
{
    mFolderBase = name;
    mUploaded = false;
}

void WebServerAPI::setResourceFile(const QString& resourcePath)
{
    QFile file(resourcePath);
    // A resource that can't be opened leaves the script empty, which init() then refuses.
    setResourceArray(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    // A name already set is kept, so a second resource is uploaded under the name of the first.
    if (mScriptName.isEmpty())
        mScriptName = QFileInfo(resourcePath).fileName();
}

void WebServerAPI::setResourceArray(const QByteArray& bytes)
{
    mScript = bytes;
    mUploaded = false;
}

QString WebServerAPI::apiFolder() const
{
    return QString::fromLatin1(ROOT_FOLDER) + QLatin1Char('/') + mFolderBase;
}

QString WebServerAPI::apiURL() const
{
    // Nothing is inserted before the folder, so publicFullAdress() has to end with its own slash.
    return mSettings.publicFullAdress() + apiFolder() + QLatin1Char('/') + mScriptName;
}

// Runs again before each operation, so mFtp follows the current mSettings.
bool WebServerAPI::setUpFtp()
{
    if (!ServerSettings::isSafeFtpFolder(mSettings.ftpFolder())) {
        onError(tr("The FTP folder \"%1\" is refused: it may not hold \"..\", \".\" or \"\\\".").arg(mSettings.ftpFolder()));
        return false;
    }
    if (!mFtp.setServer(mSettings.ftpHost(), mSettings.ftpPort()) || !mFtp.setFolder(mSettings.ftpFolder())) {
        onError(mFtp.errorMessage());
        return false;
    }
    mFtp.setCredentials(mSettings.ftpUser(), mSettings.ftpPassword());
    return true;
}

bool WebServerAPI::init()
{
    if (mUploaded)
        return true;
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    // An empty base or script name fails the match too, so both must be set before init().
    if (!plainName.match(mFolderBase).hasMatch() || !plainName.match(mScriptName).hasMatch()) {
        onError(tr("The script's folder or name is not a plain name."));
        return false;
    }
    if (mScript.isEmpty()) {
        onError(tr("The script %1 is missing from the program.").arg(mScriptName));
        return false;
    }
    if (!setUpFtp())
        return false;
    if (!mFtp.putData(mScript, apiFolder() + QLatin1Char('/') + mScriptName, true)) {
        onError(tr("The script %1 can't be put on the host: %2").arg(mScriptName, mFtp.errorMessage()));
        return false;
    }
    mUploaded = true;
    return true;
}

bool WebServerAPI::putFile(const QString& name, const QByteArray& data)
{
    if (!setUpFtp())
        return false;
    // Noted before the upload, so that a file left by a broken transfer is still removed later; a
    // name written twice is listed once.
    if (!mWrittenFiles.contains(name))
        mWrittenFiles << name;
    if (!mFtp.putData(data, apiFolder() + QLatin1Char('/') + name, true)) {
        onError(mFtp.errorMessage());
        return false;
    }
    return true;
}

bool WebServerAPI::removeFromServer()
{
    if (!setUpFtp())
        return false;
    QStringList left;
    const QStringList files = QStringList(mWrittenFiles) << mScriptName;
    for (const QString& name : files) {
        const QString path = apiFolder() + QLatin1Char('/') + name;
        QStringList present;
        // A file already gone (a token the script removed) is not a failure.
        if (mFtp.list(apiFolder(), present) && !present.contains(name))
            continue;
        // Also reached when the listing failed: the removal is then tried anyway and reports its
        // own error.
        if (!mFtp.remove(path))
            left << path + QStringLiteral(" (") + mFtp.errorMessage() + QLatin1Char(')');
    }
    mUploaded = false;
    mWrittenFiles.clear();
    if (!left.isEmpty()) {
        onError(tr("These files could not be removed from the host: %1").arg(left.join(QStringLiteral(", "))));
        return false;
    }
    return true;
}
