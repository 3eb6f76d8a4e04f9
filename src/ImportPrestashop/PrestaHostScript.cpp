/*
 * Puts a script on the merchant's host, calls it and takes it off again, with a local record of
 * what was uploaded. A path goes into mRecord before its file is sent, so a run cut short still
 * leaves a trace of what to remove; the record is dropped once the removal has succeeded. upload()
 * sends the script once per name, and post() then calls it.
 */
#include "PrestaHostScript.h"

#include "PrestaServerScripts.h"

#include <QDateTime>

namespace {

// Clocks that differ by less than this are taken as the same.
const qint64 CLOCK_TOLERANCE_SECONDS = 30;

} // namespace

PrestaHostScript::PrestaHostScript(const ServerSettings& settings, const QString& folderBase, QObject* parent)
    : WebServerAPI(settings, parent)
{
    setAPIFolderBase(folderBase);
}

void PrestaHostScript::setUploadName(const QString& name)
{
    mScriptName = name;
    setScriptName(name);
    mUploaded = false;
}

bool PrestaHostScript::note(const QString& path)
{
    QString why;
    if (!mRecord.note(serverSettings(), path, &why)) {
        onError(why);
        return false;
    }
    return true;
}

bool PrestaHostScript::upload()
{
    if (mUploaded)
        return true;
    if (!note(scriptPath()) || !init())
        return false;
    mUploaded = true;
    return true;
}

bool PrestaHostScript::putNotedFile(const QString& name, const QByteArray& data)
{
    return note(apiFolder() + QLatin1Char('/') + name) && putFile(name, data);
}

bool PrestaHostScript::post(const QString& token, const QList<QPair<QString, QString>>& fields, QByteArray& body)
{
    body.clear();
    if (!http().postData(apiURL(), PrestaServerScripts::callBody(token, fields), body,
                         QByteArrayLiteral("application/x-www-form-urlencoded"))) {
        onError(PrestaServerScripts::explainHttpFailure(http().errorMessage(), http().HTTPResponseCode()));
        return false;
    }
    return true;
}

bool PrestaHostScript::removeFromServer()
{
    // Cleared before the removal is tried, so that even after a failed removal the next upload()
    // sends the script again.
    mUploaded = false;
    if (!WebServerAPI::removeFromServer())
        return false;
    mRecord.forget();
    return true;
}

void PrestaHostScript::setHostClockOffset(qint64 seconds)
{
    mHostClockOffset = seconds;
    if (!mUploaded)
        prepareUpload();
}

qint64 PrestaHostScript::uploadDeadline() const
{
    return QDateTime::currentSecsSinceEpoch() + mHostClockOffset + PrestaServerScripts::SCRIPT_LIFE_SECONDS;
}

bool PrestaHostScript::learnHostClock(const QByteArray& body)
{
    const qint64 host = PrestaServerScripts::hostTimeOf(body);
    if (host < 0)
        return false;
    const qint64 offset = host - QDateTime::currentSecsSinceEpoch();
    // A host at 1000 while this computer reads 400 gives an offset of 600; against a stored 590
    // the gap is 10, within the tolerance, so a fresh upload would change nothing.
    if (qAbs(offset - mHostClockOffset) <= CLOCK_TOLERANCE_SECONDS)
        return false;
    mHostClockOffset = offset;
    return true;
}
