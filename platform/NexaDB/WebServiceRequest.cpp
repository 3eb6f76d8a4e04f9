/*
 * Sends one signed JSON call to a PHP entry file and turns the outcome into a response or an
 * error. exec builds address and body, takes a cached session or logs in, signs, posts, and then
 * lets the answer's code decide between success, a new login, a wait, a retry or failure. post
 * reduces each exchange to an Answer, which exec and login judge and failWithAnswer translates for
 * the caller. Both use the same HTTPCurl object, so its headers are cleared between posts;
 * sessions are cached under the endpoint address.
 */
#include "WebServiceRequest.h"

#include "HTTPCurl.h"
#include "LogUtils.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

const QString WebServiceRequest::DEFAULT_INDEX_FILE = QStringLiteral("api_app.php");

namespace {

const QString CLASS_AUTH = QStringLiteral("Auth");
const QString ACTION_LOGIN = QStringLiteral("login");
const QByteArray HEADER_SESSION = QByteArrayLiteral("X-Nxdb-Session");
const QByteArray HEADER_TIMESTAMP = QByteArrayLiteral("X-Nxdb-Timestamp");
const QByteArray HEADER_NONCE = QByteArrayLiteral("X-Nxdb-Nonce");
const QByteArray HEADER_SIGNATURE = QByteArrayLiteral("X-Nxdb-Signature");
// Largest code the server answers with (ServerErrorCode); anything else is not its answer.
const int MAX_SERVER_CODE = 31;
// A call signed before it waited to be posted is signed again when the wait took longer.
const qint64 SIGNATURE_AGE_SECONDS = 10;

// Gives access to the transport's list of failures that may pass.
class TransientFailure : public HTTPCurl
{
public:
    static bool of(const ErrorableCode& error, int status)
    {
        // Only an error typed as CURLcode may be cast to one. For other errors the HTTP status
        // decides: 502, 503 and 504 may pass, a 500 does not.
        if (error.typeName() == ErrorableCode::typeNameOf<CURLcode>())
            return isTransient(CURLcode(error.code()));
        return status == 502 || status == 503 || status == 504;
    }
};

bool isHex64(const QString& text)
{
    // \z is used because $ would also accept a trailing newline. Uppercase digits are refused.
    static const QRegularExpression hex(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    return hex.match(text).hasMatch();
}

// 24 random bytes, base64url without padding: 32 characters of [A-Za-z0-9_-].
QByteArray newNonce()
{
    QByteArray bytes(24, Qt::Uninitialized);
    // The generator fills 32-bit words, here 6 of them, so the byte count must stay a multiple of
    // 4.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The session's lapse: a minute (or half its lifetime) before the server's, so a call never
// starts on a session about to lapse.
qint64 lapseOf(int lifetimeSeconds)
{
    // A lifetime of 3600 s lapses here after 3540 s, one of 40 s after 20 s. The product is made
    // in 64 bits, as milliseconds of a long lifetime would overflow an int.
    const int margin = qMin(60, lifetimeSeconds / 2);
    return QDateTime::currentMSecsSinceEpoch() + qint64(lifetimeSeconds - margin) * 1000;
}

} // namespace

WebServiceRequest::WebServiceRequest(const WebServiceSettings& settings)
    : mSettings(settings), mIndexFile(DEFAULT_INDEX_FILE)
{
}

WebServiceRequest::~WebServiceRequest() = default;

QString WebServiceRequest::endpoint(const WebServiceSettings& settings, const QString& indexFile, QString* problem)
{
    static const QRegularExpression plainPath(QStringLiteral("\\A[A-Za-z0-9._~/-]*\\z"));
    static const QRegularExpression phpFile(QStringLiteral("\\A[A-Za-z0-9_-][A-Za-z0-9._-]*\\.php\\z"));
    QString reason;
    const QString base = settings.url().trimmed();
    const QUrl url(base, QUrl::StrictMode);
    // In encoded form a space or an accented letter shows up as a % escape, which plainPath does
    // not admit.
    const QString path = url.path(QUrl::FullyEncoded);
    if (!phpFile.match(indexFile).hasMatch()) {
        reason = tr("The web service's entry file \"%1\" is not a PHP file name.").arg(indexFile.left(100));
    } else if (base.isEmpty()) {
        // The entry file is appended as plain text below, so a query or fragment in the address
        // would swallow it. Only a whole ".." segment is refused; a name such as "a..b" passes.
        reason = tr("The project has no shop address: install or join a shop first.");
    } else if (!HTTPCurl::isAcceptedUrl(base) || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()
               || !plainPath.match(path).hasMatch() || path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        reason = tr("The shop address is not usable: it must be an http:// or https:// address whose path holds "
                    "only letters, digits and the characters . - _ ~ /");
    }
    if (!reason.isEmpty()) {
        if (problem)
            *problem = reason;
        return QString();
    }
    // A base ending in "/shop" gives "/shop/api_app.php"; one ending in "/shop/" gets no second
    // slash.
    return base + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + indexFile;
}

bool WebServiceRequest::exec(const QString& className, const QString& action, const QByteArray& jsonParameters,
                             bool repeatable)
{
    // Everything an earlier call left is cleared before the first check, so that an early failure
    // does not show an old response or status.
    clearError();
    mResponse = QJsonObject();
    mServerCode = ServerErrorCode::NO_ERROR;
    mServerMessage.clear();
    mRetryAfter = 0;
    mHttpStatus = 0;

    QString problem;
    const QString url = endpoint(mSettings, mIndexFile, &problem);
    if (url.isEmpty()) {
        fail(ServerErrorCode::ERROR_COMMUNICATION, ErrorableCode(ERROR_INVALID_ADDRESS, problem));
        return false;
    }
    // Parameters given as text go into the body as they are (a batch of rows is large: it is
    // not parsed and written again).
    const auto bodyWith = [&className, &action](const QJsonObject& parameters) {
        return QJsonDocument(QJsonObject{{QStringLiteral("class"), className},
                                         {QStringLiteral("action"), action},
                                         {QStringLiteral("parameters"), parameters}})
            .toJson(QJsonDocument::Compact);
    };
    QByteArray body;
    if (jsonParameters.isEmpty()) {
        body = bodyWith(mParameters);
    } else {
        const QByteArray parameters = jsonParameters.trimmed();
        // Only the outer braces are looked at: "[1,2]" is refused here, while the text between the
        // braces must already be valid JSON from the caller.
        if (!parameters.startsWith('{') || !parameters.endsWith('}')) {
            fail(ServerErrorCode::ERROR_COMMUNICATION,
                 ErrorableCode(tr("The parameters of %1/%2 are not a JSON object.").arg(className, action)));
            return false;
        }
        // The keys are written sorted: "parameters" comes last, its empty object just before the end.
        body = bodyWith(QJsonObject());
        Q_ASSERT(body.endsWith("\"parameters\":{}}"));
        // Cuts the final "{}}" and closes again: with parameters {"id":1} the body ends in
        // "parameters":{"id":1}}.
        body.chop(3);
        body += parameters + '}';
    }
    LOG_STREAM(3) << "web service " << className << "/" << action;

    HTTPCurl http;
    CurlClient::Options options = mOptions;
    options.retries = 0; // a POST is repeated here only, with a new signature
    http.setOptions(options);
    // A call the shop may get twice (a read, a batch under its id) takes a connection left open:
    // a new one would wait for a free worker of a busy server.
    http.setReusesConnections(repeatable);
    // The direct connection runs the check inside the transfer that emits progress, which is how a
    // post under way can be stopped.
    QObject::connect(&http, &CurlClient::progress, &http, [this, &http] {
        if (interrupted())
            http.abort();
    }, Qt::DirectConnection);

    AuthenticationCacheManager cache;
    // A call that is not repeatable starts with no retries and no waiting time, so it is posted
    // again only after the server refused its session.
    int retriesLeft = repeatable ? mOptions.retries : 0;
    int delay = mOptions.retryDelayMsec;
    int inProgressWait = repeatable ? IN_PROGRESS_WAIT_MSEC : 0;
    bool loggedInAgain = false;
    // Each turn is one whole attempt: session, signature, post, verdict. `continue` asks for
    // another attempt, and the loop is left only by returning.
    for (;;) {
        if (interrupted()) {
            fail(ServerErrorCode::ERROR_COMMUNICATION, ErrorableCode(ERROR_INTERRUPTED, tr("The request was stopped.")));
            return false;
        }
        AuthenticationCacheManager::Session session;
        // Tells a session made in this turn from a cached one. If the server refuses a fresh
        // session, another login would not help and the call fails.
        bool fresh = false;
        if (!cache.session(url, session)) {
            if (!login(http, url, session))
                return false;
            fresh = true;
        }
        QByteArray timestamp;
        QByteArray nonce;
        QByteArray signature;
        // HMAC-SHA256 over timestamp, line feed, nonce, line feed and body. The key is the
        // hexadecimal text as received, not the bytes it spells. Any change to the body after this
        // needs a new signature.
        const auto sign = [&] {
            timestamp = QByteArray::number(QDateTime::currentSecsSinceEpoch());
            nonce = newNonce();
            QMessageAuthenticationCode code(QCryptographicHash::Sha256, session.key);
            code.addData(timestamp + '\n' + nonce + '\n');
            code.addData(body);
            signature = code.result().toHex();
        };
        sign();
        // The gate is taken out of the member before it runs, so it is asked once, before the
        // first post, and not again on a retry. A false answer counts as an interruption.
        if (mBeforePost) {
            const std::function<bool()> gate = std::move(mBeforePost);
            mBeforePost = nullptr;
            if (!gate()) {
                fail(ServerErrorCode::ERROR_COMMUNICATION, ErrorableCode(ERROR_INTERRUPTED, tr("The request was stopped.")));
                return false;
            }
            // Signed again when the wait took the timestamp far from the server's clock.
            if (QDateTime::currentSecsSinceEpoch() - timestamp.toLongLong() > SIGNATURE_AGE_SECONDS)
                sign();
        }
        http.clearHeaders();
        http.setHeader(HEADER_SESSION, session.id.toLatin1());
        http.setHeader(HEADER_TIMESTAMP, timestamp);
        http.setHeader(HEADER_NONCE, nonce);
        http.setHeader(HEADER_SIGNATURE, signature);
        const Answer answer = post(http, url, body);
        // The signature headers must not stay on the object, which the next turn may use for a
        // login.
        http.clearHeaders();

        if (answer.code == ServerErrorCode::ERROR_AUTHENTICATION) {
            // A session the server no longer knows (expired, server reinstalled): one new login.
            cache.removeSession(url);
            if (!fresh && !loggedInAgain) {
                loggedInAgain = true;
                continue;
            }
        } else if (answer.code == 0) {
            // Code 0 alone is not success: without a completed transfer and a "result" object it
            // falls through to failWithAnswer, with no retry.
            const QJsonValue result = answer.object.value(QStringLiteral("result"));
            if (answer.transportOk && result.isObject()) {
                mResponse = result.toObject();
                // Success counts the full lifetime again from now.
                cache.extendSession(url, session.id, lapseOf(session.lifetimeSeconds));
                return true;
            }
        } else if (answer.code == ServerErrorCode::ERROR_IN_PROGRESS && inProgressWait > 0) {
            // Answered by the request still applying it: asked again once that one has ended.
            inProgressWait -= IN_PROGRESS_POLL_MSEC;
            pause(IN_PROGRESS_POLL_MSEC);
            continue; // an interruption meanwhile is reported above
        } else if ((answer.code < 0 || answer.code == ServerErrorCode::ERROR_DATABASE_UNAVAILABLE) && answer.transient
                   && retriesLeft > 0) {
            // A negative code means no usable answer came. With two retries and a first delay of
            // 500 ms, the pauses are 500 and 1000 ms.
            --retriesLeft;
            if (!pause(delay))
                continue; // reports the interruption
            delay *= 2;
            continue;
        }
        failWithAnswer(answer, http);
        return false;
    }
}

bool WebServiceRequest::login(HTTPCurl& http, const QString& url, AuthenticationCacheManager::Session& session)
{
    // A password given to this object goes before the cached one. An empty one from either source
    // ends the login before anything is sent.
    QString password = mPassword;
    if ((password.isEmpty() && !AuthenticationCacheManager().password(mSettings, password)) || password.isEmpty()) {
        fail(ServerErrorCode::ERROR_AUTHENTICATION,
             ErrorableCode(ERROR_NO_PASSWORD, tr("No shop admin password was given: the server was not asked.")));
        return false;
    }
    QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("class"), CLASS_AUTH},
                                                {QStringLiteral("action"), ACTION_LOGIN},
                                                {QStringLiteral("parameters"), QJsonObject{{QStringLiteral("password"), password}}}})
                          .toJson(QJsonDocument::Compact);
    password.fill(QLatin1Char(' '));
    LOG_STREAM(3) << "web service login";
    http.clearHeaders();
    Answer answer = post(http, url, body);
    // A database that does not answer yet (restarting) is given a few more chances.
    for (int attempt = 1, delay = mOptions.retryDelayMsec;
         attempt < LOGIN_ATTEMPTS && answer.code == ServerErrorCode::ERROR_DATABASE_UNAVAILABLE && pause(delay);
         ++attempt, delay *= 2)
        answer = post(http, url, body);
    // Only after the loop, whose attempts send these same bytes.
    body.fill(' ');
    const QJsonObject result = answer.object.value(QStringLiteral("result")).toObject();
    // Missing or mistyped fields become empty strings and 0, so the one check below catches them
    // too.
    session.id = result.value(QStringLiteral("session")).toString();
    session.key = result.value(QStringLiteral("key")).toString().toLatin1();
    session.lifetimeSeconds = result.value(QStringLiteral("expires_in")).toInt();
    if (!answer.transportOk || answer.code != 0 || !isHex64(session.id) || !isHex64(QString::fromLatin1(session.key))
        || session.lifetimeSeconds <= 0) {
        failWithAnswer(answer, http);
        return false;
    }
    session.expiresAtMsec = lapseOf(session.lifetimeSeconds);
    AuthenticationCacheManager().setSession(url, session);
    return true;
}

WebServiceRequest::Answer WebServiceRequest::post(HTTPCurl& http, const QString& url, const QByteArray& body)
{
    // The body is read even when the transfer counts as failed, since an error status can still
    // carry a server code. If nothing acceptable is found, the code keeps its starting value.
    Answer answer;
    http.clearError();
    QByteArray reply;
    answer.transportOk = http.postData(url, body, reply);
    mHttpStatus = http.HTTPResponseCode();
    if (!answer.transportOk)
        answer.transient = TransientFailure::of(http.lastError(), http.HTTPResponseCode());
    // Status 0 means that no HTTP response arrived.
    if (http.HTTPResponseCode() == 0)
        return answer;
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonValue code = document.object().value(QStringLiteral("code"));
    // toInt() gives 0 for a fraction, so 3.5 fails the comparison instead of passing as success. A
    // missing code is no number and is refused as well, as is 32, above the largest code.
    if (document.isObject() && code.isDouble() && code.toDouble() == double(code.toInt()) && code.toInt() >= 0
        && code.toInt() <= MAX_SERVER_CODE) {
        answer.object = document.object();
        answer.code = code.toInt();
    }
    return answer;
}

bool WebServiceRequest::pause(int msec) const
{
    // Sleeps in steps of 50 ms to notice an interruption soon: 120 ms takes three steps, thus
    // about 150 ms. The calling thread is blocked meanwhile.
    for (int waited = 0; waited < msec; waited += 50) {
        if (interrupted())
            return false;
        QThread::msleep(50);
    }
    return !interrupted();
}

void WebServiceRequest::fail(ServerErrorCode::ErrorCode code, const ErrorableCode& error)
{
    // Sets the server code and the error together, so that callers reading either see the same
    // failure.
    mServerCode = code;
    setError(error);
}

void WebServiceRequest::failWithAnswer(const Answer& answer, const HTTPCurl& http)
{
    const QString host = QUrl(mSettings.url()).host();
    // The code's range picks the report: above 0 a refusal by the server, 0 an answer without a
    // usable result, below 0 no recognisable answer, where the HTTP status tells silence from a
    // foreign page.
    if (answer.code > 0) {
        const ServerErrorCode::ErrorCode code = ServerErrorCode::fromServer(answer.code);
        mServerMessage = answer.object.value(QStringLiteral("message")).toString();
        QString message = ServerErrorCode::errorToString(code);
        // A code without a text of its own is still reported, with the number the server sent.
        if (message.isEmpty())
            message = tr("The shop server refused the request (server code %1).").arg(answer.code);
        // An absent or negative value becomes 0, which leaves the message without the waiting
        // time.
        mRetryAfter = qMax(0, answer.object.value(QStringLiteral("retry_after")).toInt());
        if (mRetryAfter > 0)
            message += QLatin1Char(' ')
                       + tr("Too many wrong passwords: try again in %n second(s).", nullptr, mRetryAfter);
        fail(code, ErrorableCode(code, message));
    } else if (answer.code == 0) {
        fail(ServerErrorCode::ERROR_COMMUNICATION,
             ErrorableCode(ERROR_INVALID_ANSWER, tr("The shop server %1 sent an incomplete answer.").arg(host)));
    } else if (http.HTTPResponseCode() == 0) {
        // No answer at all: the transport's own error (a CURLcode) says why.
        addErrors(http);
        // Set directly instead of through fail(), which would set another error over the
        // transport's own.
        mServerCode = ServerErrorCode::ERROR_SERVER_UNREACHABLE;
    } else {
        fail(ServerErrorCode::ERROR_COMMUNICATION,
             ErrorableCode(ERROR_INVALID_ANSWER,
                           tr("%1 did not answer as a shop server (HTTP status %2): check the shop address and that "
                              "the shop is installed there.")
                               .arg(host)
                               .arg(http.HTTPResponseCode())));
    }
}
