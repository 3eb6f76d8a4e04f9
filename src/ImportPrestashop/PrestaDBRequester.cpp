/*
 * Fetches table pages and product images through a script uploaded to the shop's host.
 * sendRequest() and getImage() check their arguments and go through call(), which uploads the
 * script when needed, posts the token and fields, and renews an expired script once. call() only
 * brings an answer back; its two callers decide whether that answer is a refusal. prepareUpload()
 * changes the name, token and script text together, since a script answers only to the token
 * written into it.
 */
#include "PrestaDBRequester.h"

#include "PrestaServerScripts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A refusal is a JSON object whose "success" is present and not true. Image bytes don't parse as
// JSON, give an empty object and so are no refusal. With `message`, the refusal's "data" must also
// be exactly that text.
bool isRefusal(const QByteArray& body, const char* message = nullptr)
{
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (!answer.contains(QStringLiteral("success")) || answer.value(QStringLiteral("success")).toBool(false))
        return false;
    return !message || answer.value(QStringLiteral("data")).toString() == QLatin1String(message);
}

} // namespace

PrestaDBRequester::PrestaDBRequester(const ServerSettings& settings, const PrestaInstallInfo& install, QObject* parent)
    : PrestaHostScript(settings, QString::fromLatin1(PrestaServerScripts::REQUESTER_FOLDER), parent)
    , mInstall(install)
    , mIdleSeconds(PrestaServerScripts::REQUESTER_IDLE_SECONDS)
{
    ServerSettings withSql = settings;
    withSql.setSqlSettings(install.sqlSettings());
    setServerSettings(withSql);
    prepareUpload();
}

void PrestaDBRequester::setIdleLimit(int seconds)
{
    // The limit is written into the script's text, so a new value needs a new script, and with it
    // a new name and token.
    mIdleSeconds = seconds;
    prepareUpload();
}

void PrestaDBRequester::prepareUpload()
{
    mToken = PrestaServerScripts::newToken();
    mFillError.clear();
    setUploadName(PrestaServerScripts::uploadName(PrestaServerScripts::REQUESTER_FILE));
    // prepareUpload() returns nothing, so a failure to fill the script waits in mFillError until
    // call() reports it, before anything is uploaded.
    setResourceArray(PrestaServerScripts::requesterScript(mInstall.sqlSettings(), mInstall.folder(), mToken, &mFillError,
                                                          mIdleSeconds, uploadDeadline()));
}

QString PrestaDBRequester::imagePath(qint64 imageId)
{
    const QString id = QString::number(imageId);
    QString path = QStringLiteral("img/p");
    for (const QChar digit : id)
        path += QLatin1Char('/') + digit;
    return path + QLatin1Char('/') + id + QStringLiteral(".jpg");
}

bool PrestaDBRequester::call(const QList<QPair<QString, QString>>& fields, QByteArray& body)
{
    // Runs at most twice. On the second round `renewed` is true and any answer is handed back,
    // even another "API Timeout", so a script that keeps expiring can't loop forever.
    for (bool renewed = false;; renewed = true) {
        if (!mFillError.isEmpty()) {
            onError(mFillError);
            return false;
        }
        if (!upload())
            return false;
        if (isInterruptionRequested()) {
            onError(tr("The import was interrupted."));
            return false;
        }
        if (!post(mToken, fields, body))
            return false;
        if (renewed || !isRefusal(body, "API Timeout"))
            return true;
        // Expired: the copy goes, a fresh one under a new name takes its place, its deadline
        // on the host's clock.
        learnHostClock(body);
        // Calling the base version directly skips the "end" call of this class's
        // removeFromServer(), which an expired script would refuse. prepareUpload() comes after it
        // because it replaces the name and token of the old copy.
        WebServerAPI::removeFromServer();
        prepareUpload();
    }
}

bool PrestaDBRequester::sendRequest(QJsonArray& rows, const QString& table, int offset, int limit)
{
    // Checked before anything is uploaded or posted. Offset 0 is the first page, while a limit of
    // 0 is refused.
    if (!PrestaServerScripts::importedTables().contains(table) || !PrestaServerScripts::isValidPrefix(mInstall.prefix())
        || offset < 0 || limit < 1) {
        onError(tr("The request for the table \"%1\" is not valid.").arg(table));
        return false;
    }
    QByteArray body;
    if (!call({{QStringLiteral("cmd"), QStringLiteral("sql")},
               {QStringLiteral("table"), table},
               {QStringLiteral("prefix"), mInstall.prefix()},
               {QStringLiteral("offset"), QString::number(offset)},
               {QStringLiteral("limit"), QString::number(limit)}},
              body))
        return false;
    // An answer that is not JSON gives an empty object here, so it is reported as a refusal and
    // `rows` keeps its old content.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (!answer.value(QStringLiteral("success")).toBool(false)) {
        onError(PrestaServerScripts::explainRefusal(body));
        return false;
    }
    rows = answer.value(QStringLiteral("data")).toArray();
    return true;
}

bool PrestaDBRequester::getImage(QByteArray& bytes, qint64 imageId)
{
    // Both flags are reset first, so that after a failed upload or post they stay false and the
    // caller can tell a connection failure from a missing or unusable image.
    mImageMissing = false;
    mImageNotAnImage = false;
    if (imageId <= 0) {
        mImageMissing = true;
        onError(tr("The image file is missing on the host."));
        return false;
    }
    QByteArray body;
    if (!call({{QStringLiteral("cmd"), QStringLiteral("img")}, {QStringLiteral("path"), imagePath(imageId)}}, body))
        return false;
    if (body.isEmpty() || isRefusal(body)) {
        mImageMissing = body.isEmpty() || isRefusal(body, "Wrong image path");
        mImageNotAnImage = isRefusal(body, "Not an image");
        onError(body.isEmpty() ? tr("The image file is missing on the host.") : PrestaServerScripts::explainRefusal(body));
        return false;
    }
    bytes = body;
    return true;
}

bool PrestaDBRequester::removeFromServer()
{
    // The script's state on the host goes with it.
    if (isUploaded()) {
        QByteArray body;
        // Sent before the file is removed, while there is still a script to answer. Its result is
        // ignored: the removal is tried either way.
        post(mToken, {{QStringLiteral("cmd"), QStringLiteral("end")}}, body);
    }
    return PrestaHostScript::removeFromServer();
}
