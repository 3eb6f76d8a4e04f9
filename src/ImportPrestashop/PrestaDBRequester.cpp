#include "PrestaDBRequester.h"

#include "PrestaServerScripts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

QString requesterBodyText(const QByteArray& body)
{
    const int nul = body.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? body.left(2000) : body.left(qMin(nul, 2000)));
}

} // namespace

PrestaDBRequester::PrestaDBRequester(const ServerSettings& settings, const PrestaInstallInfo& install, QObject* parent)
    : WebServerAPI(settings, parent)
    , mInstall(install)
    , mToken(PrestaServerScripts::newToken())
{
    ServerSettings withSql = settings;
    withSql.setSqlSettings(install.sqlSettings());
    setServerSettings(withSql);
    setAPIFolderBase(QString::fromLatin1(PrestaServerScripts::REQUESTER_FOLDER));
    setScriptName(QString::fromLatin1(PrestaServerScripts::REQUESTER_FILE));
    setResourceArray(PrestaServerScripts::requesterScript(install.sqlSettings(), install.folder(), mToken, &mFillError));
}

QString PrestaDBRequester::imagePath(qint64 imageId)
{
    const QString id = QString::number(imageId);
    QString path = QStringLiteral("img/p");
    for (const QChar digit : id)
        path += QLatin1Char('/') + digit;
    return path + QLatin1Char('/') + id + QStringLiteral(".jpg");
}

bool PrestaDBRequester::get(const QString& query, QByteArray& body)
{
    if (!mFillError.isEmpty()) {
        onError(mFillError);
        return false;
    }
    if (!init())
        return false;
    if (isInterruptionRequested()) {
        onError(tr("The import was interrupted."));
        return false;
    }
    body.clear();
    if (!http().getData(apiURL() + QStringLiteral("?token=") + mToken + query, body)) {
        onError(http().errorMessage() + QLatin1Char(' ') + QString::number(http().HTTPResponseCode()));
        return false;
    }
    return true;
}

bool PrestaDBRequester::sendRequest(QJsonArray& rows, const QString& table, int offset, int limit)
{
    if (!PrestaServerScripts::importedTables().contains(table) || !PrestaServerScripts::isValidPrefix(mInstall.prefix())
        || offset < 0 || limit < 1) {
        onError(tr("The request for the table \"%1\" is not valid.").arg(table));
        return false;
    }
    QByteArray body;
    const QString query = QStringLiteral("&cmd=sql&table=%1&prefix=%2&offset=%3&limit=%4")
                              .arg(table, mInstall.prefix())
                              .arg(offset)
                              .arg(limit);
    if (!get(query, body))
        return false;
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (answer.isEmpty()) {
        onError(QStringLiteral("Response not json") + requesterBodyText(body));
        return false;
    }
    if (!answer.value(QStringLiteral("success")).toBool(false)) {
        onError(QStringLiteral("command failed ") + answer.value(QStringLiteral("data")).toString());
        return false;
    }
    rows = answer.value(QStringLiteral("data")).toArray();
    return true;
}

bool PrestaDBRequester::getImage(QByteArray& bytes, qint64 imageId)
{
    if (imageId <= 0) {
        onError(QStringLiteral("Wrong image path"));
        return false;
    }
    QByteArray body;
    const QString query = QStringLiteral("&cmd=img&path=") + QString::fromLatin1(QUrl::toPercentEncoding(imagePath(imageId), "/"));
    if (!get(query, body))
        return false;
    const QJsonObject refusal = QJsonDocument::fromJson(body).object();
    if (body.isEmpty() || refusal.contains(QStringLiteral("success"))) {
        onError(refusal.isEmpty() ? QStringLiteral("Wrong image path")
                                  : QStringLiteral("command failed ") + refusal.value(QStringLiteral("data")).toString());
        return false;
    }
    bytes = body;
    return true;
}
