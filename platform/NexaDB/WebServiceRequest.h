#pragma once
// One call of the shop server's web service: a POST of {"class", "action", "parameters"} to an
// entry file of the shop ("api_app.php" unless setIndexFile says otherwise), answered by a JSON
// object {"code", "request_id", "result" | "message"} (platform/NexaDB/php/NXDB/apis/Main.php).
//
// Every call but the login is signed with the session of AuthenticationCacheManager: headers
// X-Nxdb-Session, X-Nxdb-Timestamp (seconds since 1970), X-Nxdb-Nonce (new for each call) and
// X-Nxdb-Signature, the hex HMAC-SHA256 with the session key of timestamp + "\n" + nonce + "\n"
// + body. Without a live session the call first logs in with the shop admin's password (from
// the cache's provider); when the server refuses a session, it is dropped and the call logs in
// once more. Passwords, keys and signatures are never logged.
//
// exec() blocks on HTTPCurl: it is for worker threads, never the GUI thread. It succeeds only
// when the server answered code 0 with a result (response()); otherwise the error is recorded
// (Errorable) and serverErrorCode() tells the code: the server's own, ERROR_SERVER_UNREACHABLE
// when no answer came, ERROR_COMMUNICATION when the answer is not the web service's (an HTML
// page, a PHP error, another site).
//
//   WebServiceRequest request(settings);
//   request.setParameters(QJsonObject{{"id", 12}});
//   if (!request.exec("SyncModificationStock", "modificationStock", QByteArray(), false))
//       report(request.errorMessage(), request.serverErrorCode());
//   int count = request.response().value("traited_obj").toInt();
#include "AuthenticationCacheManager.h"
#include "CurlClient.h"
#include "Errorable.h"
#include "ServerErrorCode.h"
#include "WebServiceSettings.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>
#include <QThread>

#include <functional>

class HTTPCurl;

class WebServiceRequest : public Errorable
{
    Q_DECLARE_TR_FUNCTIONS(WebServiceRequest)
public:
    // Client-side refusals (the server's own are ServerErrorCode values).
    enum Error {
        ERROR_UNID_PROJECT_MISMATCH = 0,      // the shop belongs to another project
        CHECK_VERSION_FAILED_ON_SOFTWARE = 1, // the server needs a newer program
        ERROR_INVALID_ADDRESS = 2,            // the shop's address or entry file is not usable
        ERROR_INVALID_ANSWER = 3,             // the answer is not the web service's
        ERROR_NO_PASSWORD = 4,                // no admin password to log in with
        ERROR_INTERRUPTED = 5                 // the thread was asked to stop
    };

    static const QString DEFAULT_INDEX_FILE; // "api_app.php"
    static const int IN_PROGRESS_POLL_MSEC = 500;
    static const int IN_PROGRESS_WAIT_MSEC = 120000;
    static const int LOGIN_ATTEMPTS = 3;

    explicit WebServiceRequest(const WebServiceSettings& settings = WebServiceSettings());
    ~WebServiceRequest() override;

    WebServiceSettings settings() const { return mSettings; }
    void setSettings(const WebServiceSettings& settings) { mSettings = settings; }
    // The entry file, at the top of the shop's web folder: a plain "*.php" name.
    void setIndexFile(const QString& fileName) { mIndexFile = fileName; }
    QString indexFile() const { return mIndexFile; }
    // Time-out, connect time-out and size cap of each HTTP exchange (retries are exec's own).
    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }
    // The thread whose interruption request stops the call.
    void setThreadForInterrupt(QThread* thread) { mThread = thread; }
    QThread* threadForInterrupt() const { return mThread; }

    // Logs in with `password` instead of asking the cache's provider (a join checks the
    // password the merchant typed). Held in memory only.
    void setPassword(const QString& password) { mPassword = password; }

    // The parameters of the next calls whose jsonParameters is empty.
    void setParameters(const QJsonObject& parameters) { mParameters = parameters; }

    // Called by the next exec once its body is built and signed, just before it is posted:
    // false stops the call there, unsent (exec fails as stopped). A call is so made ready while
    // the one before it is still answered.
    void setBeforePost(std::function<bool()> gate) { mBeforePost = std::move(gate); }

    // Runs `action` of `className` with `jsonParameters` (a JSON object's text; empty: the
    // parameters set before). `repeatable`: running the action twice does what once does, so a
    // failure that may pass (no connection, time-out, 502/503/504, the shop's database not
    // answering) is tried again, with a new signature, after a growing delay, and a call the
    // shop is still running under the same id (ERROR_IN_PROGRESS) is asked again every
    // IN_PROGRESS_POLL_MSEC, for IN_PROGRESS_WAIT_MSEC at most. The login is tried LOGIN_ATTEMPTS
    // times while the shop's database does not answer. True only on the server's success answer.
    bool exec(const QString& className, const QString& action, const QByteArray& jsonParameters = QByteArray(),
              bool repeatable = false);

    // The "result" object of the last successful call (empty otherwise).
    QJsonObject response() const { return mResponse; }
    // The server code of the last call (NO_ERROR after a success).
    ServerErrorCode::ErrorCode serverErrorCode() const { return mServerCode; }
    // The server's own words on the last call's refusal (its answer's "message"; empty when it
    // gave none or the call succeeded). Not translated: a detail under errorMessages().
    QString serverMessage() const { return mServerMessage; }
    // Seconds the server asks to wait before the next login (after repeated wrong passwords).
    int retryAfterSeconds() const { return mRetryAfter; }
    // The HTTP status of the last call's answer (0: none came). A refusal of what was sent is a
    // 4xx; a 5xx or no answer says nothing of it.
    int httpStatus() const { return mHttpStatus; }

    // The web-service address of `settings` for `indexFile`; empty (with the reason) when the
    // shop's address is not an http(s) address of a host with a plain path ([A-Za-z0-9._~/-]),
    // or the entry file not a plain PHP file name.
    static QString endpoint(const WebServiceSettings& settings, const QString& indexFile, QString* problem = nullptr);

private:
    struct Answer
    {
        bool transportOk = false;
        bool transient = false;
        int code = -1; // the answer's "code"; -1 when there is no usable answer
        QJsonObject object;
    };

    bool login(HTTPCurl& http, const QString& url, AuthenticationCacheManager::Session& session);
    Answer post(HTTPCurl& http, const QString& url, const QByteArray& body);
    // Waits `msec` (false as soon as the thread is asked to stop).
    bool pause(int msec) const;
    bool interrupted() const { return mThread && mThread->isInterruptionRequested(); }
    void fail(ServerErrorCode::ErrorCode code, const ErrorableCode& error);
    void failWithAnswer(const Answer& answer, const HTTPCurl& http);

    WebServiceSettings mSettings;
    QString mIndexFile;
    CurlClient::Options mOptions;
    QPointer<QThread> mThread;
    QJsonObject mParameters;
    std::function<bool()> mBeforePost;
    QString mPassword;
    QJsonObject mResponse;
    ServerErrorCode::ErrorCode mServerCode = ServerErrorCode::NO_ERROR;
    QString mServerMessage;
    int mRetryAfter = 0;
    int mHttpStatus = 0;
};
