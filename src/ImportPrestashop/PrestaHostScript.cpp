#include "PrestaHostScript.h"

#include "PrestaServerScripts.h"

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
    mUploaded = false;
    if (!WebServerAPI::removeFromServer())
        return false;
    mRecord.forget();
    return true;
}
